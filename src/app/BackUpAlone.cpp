// The manual backup made of a book the program alone holds: kept for the
// question of the step that leaves the book, which then names that backup as
// holding the book rather than saying that everything is lost.
#include <QFileInfo>
#include <sqlite3.h>

#include "app/BackUpModule.h"
#include "storage/operationDB.h"

namespace BackUpModule {

namespace {

// The book as the connection held it when the backup was made: another
// connection, or a change this one made since, is another book than the
// backup holds. Every step that leaves the book forgets it first
// (ForgetAloneBackup), so that no later opening is taken for this one.
struct Held {
    QString book;
    const sqlite3 *handle = nullptr;
    sqlite3_int64 changes = -1;
    QString file; // where the backup's bytes went
    AloneBackup backup;
};
std::optional<Held> &held()
{
    static std::optional<Held> h;
    return h;
}

sqlite3_int64 changesOf(sqlite3 *h)
{
    return h ? sqlite3_total_changes64(h) : -1;
}

} // namespace

void NoteAloneBackup(const QString &shown, const QString &file, const Typed &took)
{
    sqlite3 *h = operationDB::VededDB.isOpen() ? operationDB::Handle(operationDB::VededDB) : nullptr;
    if (!h) {
        held().reset();
        return;
    }
    held() = Held{operationDB::VededDB.databaseName(), h, changesOf(h), file, AloneBackup{shown, took}};
}

std::optional<AloneBackup> AloneBackupMade()
{
    const std::optional<Held> &h = held();
    if (!h)
        return std::nullopt;
    sqlite3 *now = operationDB::VededDB.isOpen() ? operationDB::Handle(operationDB::VededDB) : nullptr;
    if (!now || now != h->handle || operationDB::VededDB.databaseName() != h->book || changesOf(now) != h->changes ||
        !QFileInfo(h->file).isFile())
        return std::nullopt;
    return h->backup;
}

void ForgetAloneBackup()
{
    held().reset();
}

Typed TypedSince(const Typed &now, const Typed &took)
{
    Typed since;
    for (auto it = now.diaries.cbegin(); it != now.diaries.cend(); ++it)
        if (!took.diaries.contains(it.key()) || took.diaries.value(it.key()) != it.value())
            since.diaries.insert(it.key(), it.value());
    if (now.memo && now.memo != took.memo)
        since.memo = now.memo;
    if (now.settings != took.settings) {
        since.settings = now.settings;
        since.settingsChanged = now.settingsChanged;
    }
    return since;
}

} // namespace BackUpModule

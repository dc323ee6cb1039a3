// Single keys of the two settings tables: Prefs of the open book and AppPrefs
// of the application database, and the saves of many keys that write them as
// one. Neither opens nor closes a connection; the caller has the database open.
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>
#include <sqlite3.h>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"

namespace {

// A save of many keys open on a table (TomekariApp::PrefSave): how deep it
// is nested and the first failure of its writes.
struct OpenSave {
    int depth = 0;
    bool failed = false;
    QString reason;
};

struct PrefTable {
    QSqlDatabase &db;
    QString table;
    QString keyColumn;
    QString valueColumn;
    OpenSave &save;
};

// Prepares, binds and runs one statement; false on any failure.
bool run(QSqlQuery &q, const QString &sql, std::initializer_list<QString> values)
{
    if (!q.prepare(sql))
        return false;
    for (const QString &v : values)
        q.addBindValue(operationDB::TextParam(v));
    return q.exec();
}

OpenSave bookSave;
OpenSave appSave;

// Where the book's keys written are taken rather than written
// (Settings::BookWritesOf); null otherwise.
QList<std::pair<QString, QString>> *bookWritesTaken = nullptr;

bool isBook(const PrefTable &t)
{
    return &t.save == &bookSave;
}

// A write that failed: within a save of many keys the failure is the save's,
// said once when it ends; a single key says at once which settings were not
// stored, the reason after the words.
void writeFailed(const PrefTable &t, const QSqlError &e)
{
    if (t.save.depth == 0) {
        const QString notSaved =
            isBook(t) ? TomekariApp::PrefSave::BookFailedMessage() : TomekariApp::PrefSave::AppFailedMessage();
        HanyoMessageModule::MsgHanyoBox(notSaved + operationDB::ErrorText(e), QString(), QString(), 440, 204);
        return;
    }
    if (!t.save.failed)
        t.save.reason = operationDB::ErrorText(e);
    t.save.failed = true;
}

} // namespace

// The rows of the book's Prefs that a snapshot read, by key (the last row of
// a key wins, as a single read has it), and the keys written since.
struct TomekariApp::PrefSnapshot::Rows {
    QHash<QString, QString> values;
    QSet<QString> written;
    Rows *outer = nullptr; // the snapshot alive before this one
};

namespace {

// The innermost snapshot alive; null when none is.
TomekariApp::PrefSnapshot::Rows *activeSnapshot = nullptr;

// ran (when given) tells a query that ran and broke off from one that did not
// run at all.
TomekariApp::AppLookup lookupKey(const PrefTable &t, const QString &key, bool *ran = nullptr)
{
    using State = TomekariApp::AppLookup::State;
    TomekariApp::AppLookup r;
    if (isBook(t) && activeSnapshot && !activeSnapshot->written.contains(key)) {
        const auto it = activeSnapshot->values.constFind(key);
        r.state = it == activeSnapshot->values.cend() ? State::NoRow : State::Found;
        if (r.found())
            r.value = *it;
        return r;
    }
    QSqlQuery q(t.db);
    bool any = false;
    const bool started =
        run(q, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.valueColumn, t.table, t.keyColumn), {key});
    if (ran)
        *ran = started;
    if (started) {
        // Should a key have several rows, the last one returned wins.
        while (q.next()) {
            any = true;
            r.value = q.value(0).toString();
        }
        if (!operationDB::ReadBrokeOff(q)) {
            r.state = any ? State::Found : State::NoRow;
            if (!any)
                r.value.clear();
            return r;
        }
    }
    r.state = State::Failed;
    r.value.clear();
    r.error = q.lastError();
    r.reason = operationDB::ErrorText(r.error);
    return r;
}

void saveKey(const PrefTable &t, const QString &key, const QString &value)
{
    if (isBook(t) && bookWritesTaken) {
        bookWritesTaken->append({key, value.isNull() ? QStringLiteral("") : value});
        return;
    }
    if (isBook(t)) {
        // A book whose settings could not be read at its login is not open
        // for use: nothing of it is written (its login said why).
        if (Settings::BookUnread())
            return;
        for (auto *r = activeSnapshot; r; r = r->outer)
            r->written.insert(key);
    }
    // A save whose write failed tries no further key: it is rolled back
    // whole (or its caller's transaction decides).
    if (t.save.depth > 0 && t.save.failed)
        return;
    // A null text would bind as NULL; the table keeps texts.
    const QString text = value.isNull() ? QStringLiteral("") : value;
    QSqlQuery find(t.db);
    if (!run(find, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.keyColumn, t.table, t.keyColumn), {key})) {
        writeFailed(t, find.lastError());
        return;
    }
    const bool hasRow = find.next();
    // A look-up that broke off is no missing key: inserting then would
    // give the key a second row.
    if (!hasRow && operationDB::ReadBrokeOff(find)) {
        writeFailed(t, find.lastError());
        return;
    }
    find.finish();

    QSqlQuery write(t.db);
    // Every row of the key takes the value; a failed update leaves the
    // stored value as it was. The insert's failure is reported too, so that
    // a lost setting never passes silently.
    const bool written =
        hasRow
            ? run(write, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(t.table, t.valueColumn, t.keyColumn),
                  {text, key})
            : run(write,
                  QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(t.table, t.keyColumn, t.valueColumn),
                  {key, text});
    if (!written) {
        writeFailed(t, write.lastError());
        return;
    }
    // A key of the book written on its own and kept (no transaction of a
    // caller's left to roll it back) is what the quit compares with from now
    // on, as a save of many keys notes its keys once it is kept.
    if (isBook(t) && t.save.depth == 0)
        if (sqlite3 *h = operationDB::Handle(t.db); h && sqlite3_get_autocommit(h))
            Settings::NoteTextsStored({{key, text}});
}

PrefTable bookTable()
{
    return {operationDB::VededDB, QStringLiteral("Prefs"), QStringLiteral("PrefKey"), QStringLiteral("PrefValue"),
            bookSave};
}
PrefTable appTable()
{
    return {operationDB::AppDB, QStringLiteral("AppPrefs"), QStringLiteral("AppPrefKey"),
            QStringLiteral("AppPrefValue"), appSave};
}

PrefTable tableOf(TomekariApp::PrefSave::Table table)
{
    return table == TomekariApp::PrefSave::Table::Book ? bookTable() : appTable();
}

} // namespace

void TomekariApp::SavePrefKobetu(const QString &key, const QString &value)
{
    saveKey(bookTable(), key, value);
}

TomekariApp::AppLookup TomekariApp::LookupPrefKobetu(const QString &key)
{
    return lookupKey(bookTable(), key);
}

TomekariApp::AppLookup TomekariApp::LookupAppPrefKobetu(const QString &key)
{
    return lookupKey(appTable(), key);
}

void TomekariApp::SaveAppPrefKobetu(const QString &key, const QString &value)
{
    saveKey(appTable(), key, value);
}

TomekariApp::PrefSnapshot::PrefSnapshot() : rows_(std::make_unique<Rows>())
{
    read(operationDB::VededDB);
    if (!rows_)
        return;
    rows_->outer = activeSnapshot;
    activeSnapshot = rows_.get();
}

TomekariApp::PrefSnapshot::PrefSnapshot(const QSqlDatabase &db) : rows_(std::make_unique<Rows>())
{
    read(db);
}

void TomekariApp::PrefSnapshot::read(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // In the order of the table's row IDs, the order a single key's read
    // walks its rows in.
    if (q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs ORDER BY ID"))) {
        while (q.next())
            if (!q.value(0).isNull())
                rows_->values.insert(q.value(0).toString(), q.value(1).toString());
        ok_ = !operationDB::ReadBrokeOff(q);
    }
    if (!ok_) {
        error_ = q.lastError();
        reason_ = operationDB::ErrorText(error_);
        // Part of the table is not the book's settings: nothing is served.
        rows_.reset();
    }
}

TomekariApp::PrefSnapshot::~PrefSnapshot()
{
    if (rows_ && activeSnapshot == rows_.get())
        activeSnapshot = rows_->outer;
}

TomekariApp::AppLookup TomekariApp::PrefSnapshot::lookup(const QString &key) const
{
    AppLookup r;
    if (!rows_) {
        r.reason = reason_;
        r.error = error_;
        return r;
    }
    const auto it = rows_->values.constFind(key);
    r.state = it == rows_->values.cend() ? AppLookup::State::NoRow : AppLookup::State::Found;
    if (r.found())
        r.value = *it;
    return r;
}

QString TomekariApp::PrefSnapshot::FailedMessage()
{
    return QStringLiteral("家計簿の設定を読み込めませんでした。");
}

void TomekariApp::PrefSnapshot::SayFailed(const QString &reason, const QSqlError &error)
{
    SayFailed(reason, error, operationDB::VededDB);
}

void TomekariApp::PrefSnapshot::SayFailed(const QString &reason, const QSqlError &error, const QSqlDatabase &db)
{
    // The box comes at every start on such a book, so it says the way out.
    // It names the book whose settings were read by the name the user gave
    // it in the list of books (the one the book keeps is among the settings
    // that could not be read), so that the user knows which one to restore;
    // by its file where the list gives none.
    QString file = QFileInfo(db.databaseName()).completeBaseName();
    if (file.isEmpty())
        file = App.UserName;
    const QString listed = operationDB::ListedBookName(file);
    const QString book = listed.isEmpty() ? file : listed;
    const QString named = book.isEmpty() ? QString() : QStringLiteral("（家計簿「") + book + QStringLiteral("」）");
    HanyoMessageModule::MsgHanyoBox(FailedMessage() + named, QString(), reason + QChar(10) + operationDB::WayOut(error),
                                    440, 204);
}

QList<std::pair<QString, QString>> Settings::BookWritesOf(const std::function<void()> &writes)
{
    QList<std::pair<QString, QString>> taken;
    QList<std::pair<QString, QString>> *const was = std::exchange(bookWritesTaken, &taken);
    writes();
    bookWritesTaken = was;
    return taken;
}

TomekariApp::PrefSave::PrefSave(Table table, Upgrades upgrades) : table_(table)
{
    const PrefTable t = tableOf(table_);
    // Writes taken rather than written: no transaction, no failure of its own.
    outer_ = t.save.depth == 0 && !(isBook(t) && bookWritesTaken);
    ++t.save.depth;
    if (!outer_)
        return;
    t.save.failed = false;
    t.save.reason.clear();
    // Where the caller has a transaction open already, the writes are part
    // of it and the caller commits them; one that cannot be begun fails the
    // save before any key is written on its own.
    QSqlError notBegun;
    ownTransaction_ = operationDB::Begin(t.db, operationDB::Tx::Writes, &notBegun);
    if (!ownTransaction_ && t.db.isOpen() && !operationDB::InTransaction(t.db))
        fail(operationDB::ErrorText(notBegun));
    if (ownTransaction_ && isBook(t) && upgrades == Upgrades::Carried) {
        QString unread;
        upgradesWritten_ = Settings::WritePendingUpgrades(&unread);
        if (!unread.isEmpty())
            fail(unread);
    }
}

TomekariApp::PrefSave::~PrefSave()
{
    finish();
}

bool TomekariApp::PrefSave::finish()
{
    const PrefTable t = tableOf(table_);
    if (finished_)
        return !t.save.failed;
    finished_ = true;
    --t.save.depth;
    if (!outer_)
        return !t.save.failed;
    if (ownTransaction_) {
        if (t.save.failed) {
            t.db.rollback();
        } else if (QSqlError failure; !operationDB::Commit(t.db, &failure)) {
            t.save.failed = true;
            t.save.reason = operationDB::ErrorText(failure);
            t.db.rollback();
        }
    }
    if (!t.save.failed) {
        if (upgradesWritten_)
            Settings::PendingUpgradesStored();
        return true;
    }
    HanyoMessageModule::MsgHanyoBox(table_ == Table::Book ? BookFailedMessage() : AppFailedMessage(), QString(),
                                    t.save.reason, 440, 204);
    return false;
}

void TomekariApp::PrefSave::fail(const QString &reason)
{
    const PrefTable t = tableOf(table_);
    if (t.save.depth == 0)
        return;
    if (!t.save.failed)
        t.save.reason = reason;
    t.save.failed = true;
}

QString TomekariApp::PrefSave::BookFailedMessage()
{
    return QStringLiteral("家計簿の設定を保存できませんでした。");
}

QString TomekariApp::PrefSave::AppFailedMessage()
{
    return QStringLiteral("アプリケーションの設定を保存できませんでした。");
}

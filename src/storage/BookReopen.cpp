// The book's connection opened again for writing once its file can be
// written: SQLite opens a file it may not write read-only, and keeps the
// connection so for as long as it lives.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <optional>
#include <utility>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Messages.h"
#include "storage/operationDB.h"

namespace operationDB {

namespace {

// A statement stepped and not yet done or reset: a read in progress that a
// close would cut off.
bool statementRunning(sqlite3 *h)
{
    for (sqlite3_stmt *s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        if (sqlite3_stmt_busy(s))
            return true;
    return false;
}

// Whether the file and its folder (for the journal) can be written now, as
// the system says it to this process: the read-only flag of a mount and an
// immutable file count, as do the file modes.
bool writableOnDisk(const QString &file)
{
    const QFileInfo info(file);
    return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0;
}

// The connection that was opened again and still may only be read (the
// file's own header says so): it is not tried again until it is replaced.
sqlite3 *stillReadOnly = nullptr;

// A file as the system knows it, whatever path leads to it.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId &o) const { return dev == o.dev && ino == o.ino; }
};

std::optional<FileId> fileAt(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// The file each connection opened, under the path it was opened by: a sync
// tool or a copy put at the path later is another file, which a reopen by
// path would move the connection to without a word, under the chart and the
// window read from the first.
struct OpenedFile {
    QString path;
    FileId id;
};
QHash<QString, OpenedFile> &openedFiles()
{
    static QHash<QString, OpenedFile> files;
    return files;
}

// Whether the file at db's path is the one it opened (or nothing is known of
// what it opened).
bool sameFileAtPath(const QSqlDatabase &db)
{
    const auto kept = openedFiles().constFind(db.connectionName());
    if (kept == openedFiles().cend() || kept->path != db.databaseName())
        return true;
    const std::optional<FileId> now = fileAt(db.databaseName());
    return now && *now == kept->id;
}

// The connection whose file was found replaced, said once; it stays as it
// is until the book is opened again.
sqlite3 *replacedSaid = nullptr;

void sayReplaced()
{
    HanyoMessageModule::MsgHanyoBox(
        QStringLiteral("家計簿のファイルが、開いたあとで別のファイルに置き換えられています。この家計簿は開いたときの"
                       "ファイルのまま、読み込みだけの状態にしてあり、置き換えたファイルには書き込みません。") +
        QChar(13) +
        QStringLiteral("置き換えたファイルで続けるには、「ファイル」→「家計簿の切替」でほかの家計簿に切り替えてから"
                       "この家計簿を開き直すか、プログラムを終了してから開き直してください。"));
}

enum class Reopened { No, Yes, Replaced };
Reopened reopen(QSqlDatabase &db);

// Before each press of a key or a mouse button, at the top of the event loop
// (no command half-way, no modal box of one open), the book regains writing
// if it can, so that the command the press gives is stored.
class WriteAgainFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (QThread::currentThread()->loopLevel() <= 1 && reopen(VededDB) == Reopened::Replaced) {
                // The press that met the replaced file gives no command: its
                // box is the one the user reads. A key's press follows its
                // shortcut check, and goes with it.
                swallowKey_ = e->type() == QEvent::ShortcutOverride;
                if (swallowKey_)
                    e->accept();
                return true;
            }
            if (e->type() == QEvent::KeyPress && std::exchange(swallowKey_, false))
                return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool swallowKey_ = false;
};

Reopened reopen(QSqlDatabase &db)
{
    sqlite3 *h = Handle(db);
    if (!h || sqlite3_db_readonly(h, "main") != 1 || h == stillReadOnly || h == replacedSaid)
        return Reopened::No;
    // Nothing of the connection may be in use: a transaction or a read in
    // progress stays as it is, and the next press tries again.
    if (sqlite3_get_autocommit(h) == 0 || statementRunning(h))
        return Reopened::No;
    if (!writableOnDisk(db.databaseName()))
        return Reopened::No;
    if (!sameFileAtPath(db)) {
        replacedSaid = h;
        sayReplaced();
        return Reopened::Replaced;
    }
    db.close();
    // A file that opened a moment ago and does not open now is said by the
    // command that meets it, as any book that cannot be opened.
    if (!db.open())
        return Reopened::No;
    if (!sameFileAtPath(db)) {
        // Replaced in the moment between the look and the open: the file
        // the book had open is out of reach, and no connection of the book
        // may come up on the other one.
        db.close();
        db.setDatabaseName(QString());
        sayReplaced();
        return Reopened::Replaced;
    }
    sqlite3 *reopened = Handle(db);
    if (!reopened || sqlite3_db_readonly(reopened, "main") == 1) {
        stillReadOnly = reopened;
        return Reopened::No;
    }
    return Reopened::Yes;
}

} // namespace

bool ReopenForWriting(QSqlDatabase &db)
{
    return reopen(db) == Reopened::Yes;
}

void NoteOpenedFile(const QSqlDatabase &db)
{
    // A book opened anew is tried again, whatever its last connection met.
    replacedSaid = nullptr;
    const std::optional<FileId> id = fileAt(db.databaseName());
    if (id)
        openedFiles().insert(db.connectionName(), OpenedFile{db.databaseName(), *id});
    else
        openedFiles().remove(db.connectionName());
}

void WatchForWritingAgain()
{
    static WriteAgainFilter *filter = nullptr;
    QCoreApplication *app = QCoreApplication::instance();
    if (filter || !app)
        return;
    filter = new WriteAgainFilter(app);
    app->installEventFilter(filter);
}

} // namespace operationDB

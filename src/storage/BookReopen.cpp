// The book's connection opened again for writing once its file can be
// written: SQLite opens a file it may not write read-only, and keeps the
// connection so for as long as it lives.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>
#include <unistd.h>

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
            if (QThread::currentThread()->loopLevel() <= 1)
                ReopenForWriting(VededDB);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

bool ReopenForWriting(QSqlDatabase &db)
{
    sqlite3 *h = Handle(db);
    if (!h || sqlite3_db_readonly(h, "main") != 1 || h == stillReadOnly)
        return false;
    // Nothing of the connection may be in use: a transaction or a read in
    // progress stays as it is, and the next press tries again.
    if (sqlite3_get_autocommit(h) == 0 || statementRunning(h))
        return false;
    if (!writableOnDisk(db.databaseName()))
        return false;
    db.close();
    // A file that opened a moment ago and does not open now is said by the
    // command that meets it, as any book that cannot be opened.
    if (!db.open())
        return false;
    sqlite3 *reopened = Handle(db);
    if (!reopened || sqlite3_db_readonly(reopened, "main") == 1) {
        stillReadOnly = reopened;
        return false;
    }
    return true;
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

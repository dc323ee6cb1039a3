// The book's connection opened again: for writing once its file can be
// written (SQLite opens a file it may not write read-only, and keeps the
// connection so for as long as it lives), and wherever a closed one is
// needed again; only ever on the file it opened. Beside it, the look at
// another book that leaves the open book's connection as it is.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QThread>
#include <cerrno>
#include <optional>
#include <utility>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/BookWriterLock.h"
#include "storage/operationDB.h"
#include "storage/operationDBInternal.h"

namespace operationDB {

using namespace detail;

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

} // namespace

namespace detail {

QHash<QString, OpenedFile> &openedFiles()
{
    static QHash<QString, OpenedFile> files;
    return files;
}

// Whether the file at db's path is the one it opened (or nothing is known of
// what it opened). A file taken away from the path is not it either: an
// open would make a new, empty one there.
bool sameFileAtPath(const QSqlDatabase &db)
{
    const auto kept = openedFiles().constFind(db.connectionName());
    if (kept == openedFiles().cend() || kept->path != db.databaseName())
        return true;
    const std::optional<FileId> now = RegularFileAt(db.databaseName());
    return now && *now == kept->id;
}

} // namespace detail

namespace {

// The path db's book was opened by (or is named by, where nothing was kept).
QString bookPath(const QSqlDatabase &db)
{
    const auto kept = openedFiles().constFind(db.connectionName());
    return kept != openedFiles().cend() ? kept->path : db.databaseName();
}

bool replacedSaid(const QSqlDatabase &db)
{
    const auto kept = openedFiles().constFind(db.connectionName());
    return kept != openedFiles().cend() && kept->replacedSaid;
}

// What a path holds in place of the file a book opened, as the system says
// it: nothing (moved away or deleted), a folder, an empty file, or another
// file (a link leads to what it leads to; a loop of links is something put
// there). A look that failed counts as another file, its error in
// *failedLook where given (else 0).
InPlace inPlaceAt(const QString &path, int *failedLook = nullptr)
{
    struct stat st {};
    if (failedLook)
        *failedLook = 0;
    if (path.isEmpty())
        return InPlace::OtherFile;
    if (lookAtPath(path, &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return InPlace::Nothing;
        if (failedLook && error != ELOOP)
            *failedLook = error;
        return InPlace::OtherFile;
    }
    if (S_ISDIR(st.st_mode))
        return InPlace::Folder;
    return S_ISREG(st.st_mode) && st.st_size == 0 ? InPlace::EmptyFile : InPlace::OtherFile;
}

// The words for what stands at the book's path, and the way on from there:
// where no book's file is there, the program holds the only copy.
QString movedWords(InPlace at)
{
    switch (at) {
    case InPlace::Nothing:
        return HanyoMessageModule::TakenAwayFileWords();
    case InPlace::Folder:
        return HanyoMessageModule::FolderInPlaceWords();
    case InPlace::EmptyFile:
        return HanyoMessageModule::EmptiedFileWords();
    case InPlace::OtherFile:
        break;
    }
    return HanyoMessageModule::ReplacedFileWords();
}

QString movedWayOn(InPlace at)
{
    return at == InPlace::OtherFile ? HanyoMessageModule::ReplacedWayOn() : HanyoMessageModule::TakenAwayWayOn();
}

// Says once for this opening of the book that its file was replaced or
// taken away; its connection stays on the file it opened, read-only.
void sayReplaced(const QSqlDatabase &db)
{
    const auto kept = openedFiles().find(db.connectionName());
    if (kept != openedFiles().end()) {
        if (kept->replacedSaid)
            return;
        kept->replacedSaid = true;
    }
    // A connection closed by its reopen says what its refusal met.
    const InPlace at = db.isOpen() ? inPlaceAt(bookPath(db)) : MovedBookPath(db.lastError());
    const QString nothingWritten =
        at == InPlace::Nothing ? QStringLiteral("元の場所に新しいファイルを作ることはありません。")
        : at == InPlace::Folder    ? QStringLiteral("そのフォルダには何も作りません。")
        : at == InPlace::EmptyFile ? QStringLiteral("空のファイルには書き込みません。")
                                   : QStringLiteral("置き換えたファイルには書き込みません。");
    HanyoMessageModule::MsgHanyoBox(
        movedWords(at) + QStringLiteral("。この家計簿は開いたときのファイルのまま、読み込みだけの状態にしてあり、") +
        nothingWritten + QChar(13) + movedWayOn(at));
}

// QSqlDriver keeps its last error to itself; a connection that refuses to
// come up hands its reason over the way a failed open does.
struct DriverError : QSqlDriver {
    static void set(QSqlDriver *driver, const QSqlError &e) { (driver->*&DriverError::setLastError)(e); }
};

// The refusal's own text says what it met at the path, for the box said
// later, when the connection is closed and the path may have changed again.
const QString kTakenRefusal = QStringLiteral("the file the book opened is no longer at the path");
const QString kFolderRefusal = QStringLiteral("a folder is at the path of the file the book opened");
const QString kEmptyRefusal = QStringLiteral("an empty file is at the path of the file the book opened");
const QString kReplacedRefusal = QStringLiteral("the file at the path is not the file the book opened");

QString refusalFor(InPlace at)
{
    switch (at) {
    case InPlace::Nothing:
        return kTakenRefusal;
    case InPlace::Folder:
        return kFolderRefusal;
    case InPlace::EmptyFile:
        return kEmptyRefusal;
    case InPlace::OtherFile:
        break;
    }
    return kReplacedRefusal;
}

// A closed connection that does not come up on another file at its path:
// the command that needed it fails with SQLite's own code for a file moved
// since it was opened, which ErrorText says as a replaced or a taken-away
// file, with the way on.
void refuseReplaced(QSqlDatabase &db)
{
    if (QSqlDriver *driver = db.driver())
        DriverError::set(driver,
                         QSqlError(QStringLiteral("Error opening database"), refusalFor(inPlaceAt(bookPath(db))),
                                   QSqlError::ConnectionError, QString::number(SQLITE_READONLY_DBMOVED)));
}

enum class Connected { Yes, No, Replaced };

// The connection db open, on the file it opened only: looked at before the
// open (no new file is made at a path the file was taken from) and after it
// (replaced in the moment between).
Connected connectOwnFile(QSqlDatabase &db)
{
    if (!db.isValid())
        return Connected::No;
    if (db.isOpen())
        return Connected::Yes;
    // A connection without a file is no book: its open would come up on an
    // empty database of its own.
    if (db.databaseName().isEmpty())
        return Connected::No;
    if (!sameFileAtPath(db)) {
        refuseReplaced(db);
        return Connected::Replaced;
    }
    // Nothing is made at a path the file was taken from in the moment
    // since the look: that is said as the file taken away. Any other file
    // that does not open is said by the command that needed it, with the
    // open's reason.
    if (!OpenExistingFile(db)) {
        if (inPlaceAt(bookPath(db)) != InPlace::Nothing)
            return Connected::No;
        refuseReplaced(db);
        return Connected::Replaced;
    }
    if (!sameFileAtPath(db)) {
        db.close();
        refuseReplaced(db);
        return Connected::Replaced;
    }
    return Connected::Yes;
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
    if (!h || sqlite3_db_readonly(h, "main") != 1 || h == stillReadOnly || replacedSaid(db))
        return Reopened::No;
    // A book another running copy holds is not taken over behind the user's
    // back: only opening it again reads it afresh as its writer.
    if (db.connectionName() == VededDB.connectionName() && BookWriterLock::HeldElsewhere())
        return Reopened::No;
    // Nothing of the connection may be in use: a transaction or a read in
    // progress stays as it is, and the next press tries again.
    if (sqlite3_get_autocommit(h) == 0 || statementRunning(h))
        return Reopened::No;
    if (!writableOnDisk(db.databaseName()))
        return Reopened::No;
    if (!sameFileAtPath(db)) {
        sayReplaced(db);
        return Reopened::Replaced;
    }
    // The book's connection writes only under the writer's lock of its
    // file, taken while the connection is still open on it (and holds none
    // of SQLite's locks): held by another copy meanwhile, it stays as it is,
    // and its commands say why.
    if (db.connectionName() == VededDB.connectionName()) {
        if (BookWriterLock::Take(db.databaseName()) != BookWriterLock::Found::Here)
            return Reopened::No;
        db.setConnectOptions(BusyTimeoutOption());
    }
    db.close();
    // A file that opened a moment ago and does not open now is said by the
    // command that meets it, as any book that cannot be opened. Replaced in
    // the moment between the look and the open, the file the book had open
    // is out of reach: the connection stays closed, and refuses to come up
    // on the other one whoever asks.
    switch (connectOwnFile(db)) {
    case Connected::No:
        return Reopened::No;
    case Connected::Replaced:
        sayReplaced(db);
        return Reopened::Replaced;
    case Connected::Yes:
        break;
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

bool ConnectOpenBook(QSqlDatabase &db)
{
    return connectOwnFile(db) == Connected::Yes;
}

bool OpenedReadOnly(const QSqlDatabase &db)
{
    sqlite3 *h = db.isOpen() ? Handle(db) : nullptr;
    return h && sqlite3_db_readonly(h, "main") == 1;
}

bool SayReadOnlyOnce(const QSqlDatabase &db)
{
    const auto kept = openedFiles().find(db.connectionName());
    return kept == openedFiles().end() || !std::exchange(kept->readOnlySaid, true);
}

InPlace MovedBookPath(const QSqlError &e)
{
    const QString text = e.databaseText();
    for (const InPlace at : {InPlace::Nothing, InPlace::Folder, InPlace::EmptyFile, InPlace::OtherFile})
        if (text == refusalFor(at))
            return at;
    // A write refused on the open connection: what its path holds now.
    const QSqlDatabase &db = VededDB;
    if (!db.isOpen() || !openedFiles().contains(db.connectionName()))
        return InPlace::OtherFile;
    return inPlaceAt(bookPath(db));
}

QString InPlaceWordsAt(const QString &path)
{
    // A look that failed tells nothing of what stands there: it is said as
    // that, with the system's reason.
    int failedLook = 0;
    const InPlace at = inPlaceAt(path, &failedLook);
    if (failedLook != 0)
        return QStringLiteral("家計簿のファイルの場所を確かめられませんでした（") +
               Platform::SystemErrorText(failedLook) + QStringLiteral("）");
    return movedWords(at);
}

QString MovedFileWords(const QSqlError &e)
{
    return movedWords(MovedBookPath(e));
}

QString MovedWayOn(const QSqlError &e)
{
    return movedWayOn(MovedBookPath(e));
}

bool OpenedFileAtPath(const QSqlDatabase &db)
{
    const auto kept = openedFiles().constFind(db.connectionName());
    return kept != openedFiles().cend() && kept->path == db.databaseName() && sameFileAtPath(db);
}

bool ReadOnlyBookMoved(const QSqlDatabase &db)
{
    return OpenedReadOnly(db) && openedFiles().contains(db.connectionName()) && !sameFileAtPath(db);
}

void NoteOpenedFile(const QSqlDatabase &db)
{
    // A book opened anew is tried again, whatever its last connection met
    // (a new connection may well sit where the last one was).
    stillReadOnly = nullptr;
    const std::optional<FileId> id = RegularFileAt(db.databaseName());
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

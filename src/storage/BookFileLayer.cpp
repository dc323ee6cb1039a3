// The file layer: SQLite's file access as the program stands in front of it
// (the system's failures it logs, the open that makes no file), and the
// journal and file-system helpers.
#include "storage/operationDB.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/SystemError.h"
#include "storage/operationDBInternal.h"

namespace operationDB {

using namespace detail;

namespace detail {

int primaryCode(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : 0;
}

} // namespace detail

namespace {

// SQLITE_READONLY_DIRECTORY: the journal could not be made because the
// folder may not be written.
constexpr int kReadOnlyDirectory = kReadOnly | (6 << 8);
// SQLITE_READONLY_DBMOVED: the file the connection opened is no longer the
// one at its path (renamed over, or taken away), so every write is refused,
// however writable the file and folder are; also the refusal of a book's
// connection to come up on another file at its path (ConnectOpenBook).
constexpr int kReadOnlyDbMoved = kReadOnly | (4 << 8);

} // namespace

namespace detail {

bool fileMoved(const QSqlError &e)
{
    return e.nativeErrorCode().toInt() == kReadOnlyDbMoved;
}

// Whether the failure is a connection's own open (the file itself could not
// be opened) rather than a statement of a connection that is open; the
// driver gives both the same type, only its text tells them apart.
bool failedOpen(const QSqlError &e)
{
    const QString text = e.driverText();
    return text == QLatin1String("Error opening database") ||
           text == QCoreApplication::translate("QSQLiteDriver", "Error opening database");
}

} // namespace detail

namespace {

// The last failure of the system's file access SQLite met, as its error log
// says it ("os_unix.c:NNN: (errno) call(file) - text"): SQLite's result code
// for it, the system's error number and the file. SQLite hands neither the
// number nor the file of a failed sync to the statement that meets it.
struct SystemFailure {
    int code = 0;
    int error = 0;
    QString file;
};
thread_local SystemFailure lastSystemFailure;

// The last open that was to create a file and that the system refused: why,
// and the file. SQLite's file layer, refused a journal, tries the file once
// more for reading alone and logs the number of that try (that there is no
// such file), so the reason the journal could not be made is kept here.
struct RefusedCreation {
    int error = 0;
    std::string file;
};
thread_local RefusedCreation lastRefusedCreation;

using OpenCall = int (*)(const char *, int, int);
OpenCall systemOpen = nullptr;

// SQLite's open of a file, passed on to the system's, the refusal of a
// creation noted; errno is left as the system set it.
int noteOpen(const char *path, int flags, int mode)
{
    const int fd = systemOpen(path, flags, mode);
    const int error = errno;
    if (fd < 0 && (flags & O_CREAT) != 0)
        lastRefusedCreation = RefusedCreation{error, path ? path : ""};
    else if (!path || lastRefusedCreation.file != path)
        lastRefusedCreation = RefusedCreation{};
    errno = error;
    return fd;
}

void noteLogged(void *, int code, const char *text)
{
    static const QRegularExpression form(QStringLiteral("^os_unix\\.c:\\d+: \\((\\d+)\\) ([^(]*)\\((.*)\\) - "),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(QString::fromUtf8(text));
    if (!m.hasMatch())
        return;
    SystemFailure f{code, m.captured(1).toInt(), m.captured(3)};
    // An open that could not make its file: the creation's refusal is why.
    if (m.captured(2) == QLatin1String("open") && !lastRefusedCreation.file.empty() &&
        f.file == QString::fromStdString(lastRefusedCreation.file))
        f.error = lastRefusedCreation.error;
    lastRefusedCreation = RefusedCreation{};
    lastSystemFailure = f;
}

// SQLite takes its log only before its first use.
[[maybe_unused]] const bool logNoted = sqlite3_config(SQLITE_CONFIG_LOG, noteLogged, nullptr) == SQLITE_OK;

// SQLite's own file layer opens through the call it is handed; the
// program's stands in front of the system's, after the log is set (finding
// the layer starts SQLite).
bool noteCreations()
{
    sqlite3_vfs *unixLayer = sqlite3_vfs_find("unix");
    if (!unixLayer || unixLayer->iVersion < 3 || !unixLayer->xGetSystemCall || !unixLayer->xSetSystemCall)
        return false;
    systemOpen = reinterpret_cast<OpenCall>(unixLayer->xGetSystemCall(unixLayer, "open"));
    return systemOpen &&
           unixLayer->xSetSystemCall(unixLayer, "open", reinterpret_cast<sqlite3_syscall_ptr>(noteOpen)) == SQLITE_OK;
}
[[maybe_unused]] const bool creationsNoted = noteCreations();

// The system's number for the file a statement of an open book needed and
// could not open (its journal, made beside the book as a write begins); 0
// where the log noted none for it.
int unopenedFileError(const QSqlError &e)
{
    if (primaryCode(e) != kCantOpen || failedOpen(e))
        return 0;
    const SystemFailure &f = lastSystemFailure;
    return f.file.isEmpty() || f.code != e.nativeErrorCode().toInt() ? 0 : f.error;
}

} // namespace

namespace detail {

// A write refused on a book that is open and reads: SQLite could not make
// its journal beside the book, since the folder cannot be written (a folder
// without the right to write, an immutable folder, a read-only disk).
bool folderUnwritable(const QSqlError &e)
{
    if (e.nativeErrorCode().toInt() == kReadOnlyDirectory)
        return true;
    const int error = unopenedFileError(e);
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace detail

namespace {

// Whether the disk that holds the folder has no byte or no file entry left
// for this process.
bool diskFullAt(const QString &folder)
{
    struct statvfs v {};
    if (::statvfs(QFile::encodeName(folder).constData(), &v) != 0)
        return false;
    const bool root = ::geteuid() == 0;
    const auto bytesLeft = root ? v.f_bfree : v.f_bavail;
    const auto entriesLeft = root ? v.f_ffree : v.f_favail;
    return bytesLeft == 0 || (v.f_files > 0 && entriesLeft == 0);
}

} // namespace

namespace detail {

// A full disk that SQLite says as an I/O error (a sync a file system that
// finds its blocks late refuses) or as a file it cannot open (a journal the
// disk has no room or no entry left for): the system's number says so, or
// the disk of the file that failed has nothing left.
bool fullDisk(const QSqlError &e)
{
    const int code = primaryCode(e);
    if (code != kIoErr && code != kCantOpen)
        return false;
    const SystemFailure &f = lastSystemFailure;
    if (f.file.isEmpty() || f.code != e.nativeErrorCode().toInt())
        return false;
    return f.error == ENOSPC || f.error == EDQUOT || diskFullAt(QFileInfo(f.file).absolutePath());
}

// The words of a file a statement could not open where the system said why
// (a disk error, too many files open, as the journal was made); empty for
// the others. The folder's refusals and a full disk have words of their own.
QString unopenedFileWords(const QSqlError &e)
{
    const int error = unopenedFileError(e);
    return error == 0 ? QString() : Platform::SystemErrorWords(error);
}

} // namespace detail

bool JournalModeDelete(const QSqlDatabase &db, QString *error, QSqlError *failure)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next() &&
        q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return true;
    if (error)
        *error = q.lastError().isValid() ? ErrorText(q.lastError())
                                         : QStringLiteral("journal_mode: ") + q.value(0).toString();
    if (failure)
        *failure = q.lastError();
    return false;
}

namespace {

// SQLite makes a database file that is not there at the open itself, and
// QtSql offers no open that does not; so every connection passes through this
// thin layer over the system's own file access, which makes no main database
// file while an open of a book that must already exist runs (NoCreate). The
// rest (journals, locks, the application database) goes on as before.
sqlite3_vfs *systemVfs = nullptr;
sqlite3_vfs noCreateVfs;
thread_local bool creatingRefused = false;

int openRefusingCreate(sqlite3_vfs *, const char *path, sqlite3_file *file, int flags, int *outFlags)
{
    if (creatingRefused && (flags & SQLITE_OPEN_MAIN_DB))
        flags &= ~SQLITE_OPEN_CREATE;
    return systemVfs->xOpen(systemVfs, path, file, flags, outFlags);
}

bool installNoCreate()
{
    static const bool installed = [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        if (!systemVfs)
            return false;
        noCreateVfs = *systemVfs;
        noCreateVfs.zName = "tomekari-nocreate";
        noCreateVfs.xOpen = openRefusingCreate;
        return sqlite3_vfs_register(&noCreateVfs, 1) == SQLITE_OK;
    }();
    return installed;
}

// In place before the first connection, so that it is the layer every
// connection opens through, and any layer put over it later (the tests' own)
// passes through it.
const bool noCreateAtLoad = installNoCreate();

// For as long as it lives, no connection this thread opens makes its file.
class NoCreate {
public:
    NoCreate()
    {
        if (!installNoCreate())
            qWarning() << "the open without creating is not available";
        creatingRefused = true;
    }
    ~NoCreate() { creatingRefused = false; }
    NoCreate(const NoCreate &) = delete;
    NoCreate &operator=(const NoCreate &) = delete;
};

} // namespace

bool OpenExistingFile(QSqlDatabase &db)
{
    const NoCreate onlyWhatIsThere;
    return db.open();
}

namespace detail {

const char *const kJournalSuffix = "-journal";
const char *const kLogSuffix = "-wal";

// Whether something stands at the path for SQLite to find (or the system
// cannot say that nothing does).
bool besideTheFile(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT;
}

} // namespace detail

namespace {

// The first bytes of a file, as many as it has of n; empty where it cannot
// be read (its open says why).
QByteArray firstBytes(const QString &path, int n)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes(n, '\0');
    const ssize_t got = ::pread(fd, bytes.data(), size_t(n), 0);
    ::close(fd);
    bytes.resize(got < 0 ? 0 : int(got));
    return bytes;
}

} // namespace

namespace detail {

LookWay lookWayFor(const QString &file)
{
    if (besideTheFile(file + QLatin1String(kLogSuffix)))
        return LookWay::Apart;
    // A journal whose header is whole is one SQLite rolls back at the open
    // (an emptied or zeroed one it leaves).
    static const char kJournalMagic[] = {char(0xd9), char(0xd5), char(0x05), char(0xf9),
                                         char(0x20), char(0xa1), char(0x63), char(0xd7)};
    const QString journal = file + QLatin1String(kJournalSuffix);
    if (besideTheFile(journal)) {
        const QByteArray head = firstBytes(journal, sizeof kJournalMagic);
        if (head.size() != int(sizeof kJournalMagic) || std::memcmp(head.constData(), kJournalMagic, head.size()) == 0)
            return LookWay::Apart;
    }
    // The header's versions of writing and reading: 2 is WAL mode.
    const QByteArray header = firstBytes(file, 20);
    if (header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0")) &&
        (header.at(18) == 2 || header.at(19) == 2))
        return LookWay::Apart;
    return LookWay::InPlace;
}

std::optional<FileStamp> stampOf(const QString &file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

} // namespace detail

} // namespace operationDB

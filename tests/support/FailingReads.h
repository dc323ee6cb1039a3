#pragma once
// A disk that fails a read: SQLite's own file layer wrapped so that the Nth
// read of one database file from now on fails with a disk I/O error, once or
// from then on, as a failing disk gives it. The open book's connection is
// reopened on the wrapped layer with an empty page cache, so that every page
// a window needs is read from the file again; other files read as before.
//
// Header-only, like BookFixture.h; the test executable links SQLite (every
// one above the io library does).
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <cstring>
#include <sqlite3.h>

#include "storage/operationDB.h"

namespace FailingReads {

namespace Detail {

struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs *real = nullptr;
    sqlite3_io_methods methods{};
    long long reads = 0;  // reads of database files since Arm
    long long failAt = 0; // 0: none fails
    bool fromThenOn = false;
    long long failed = 0;
    QString file;         // the one file whose reads fail, canonical
    size_t fileKey = 0;   // qHash of file
    size_t folderKey = 0; // qHash of a folder any of whose files' reads fail, 0: none
};

inline State &state()
{
    static State s;
    return s;
}

// One open file: SQLite's file object followed by the real layer's.
struct File {
    sqlite3_file base;
    bool mainDb;
    // qHash of the canonical path opened: a file opened while another one
    // was armed counts once its own is.
    size_t key;
    size_t folderKey; // qHash of the canonical folder of the file
    // the real file follows, szOsFile bytes
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

inline File *file(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f);
}

inline int xClose(sqlite3_file *f)
{
    return file(f)->real()->pMethods ? file(f)->real()->pMethods->xClose(file(f)->real()) : SQLITE_OK;
}
inline int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 offset)
{
    State &s = state();
    if (file(f)->mainDb && s.failAt > 0 &&
        (file(f)->key == s.fileKey || (s.folderKey != 0 && file(f)->folderKey == s.folderKey))) {
        ++s.reads;
        if (s.reads == s.failAt || (s.fromThenOn && s.reads > s.failAt)) {
            ++s.failed;
            return SQLITE_IOERR_READ;
        }
    }
    return file(f)->real()->pMethods->xRead(file(f)->real(), buf, n, offset);
}
inline int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 offset)
{
    return file(f)->real()->pMethods->xWrite(file(f)->real(), buf, n, offset);
}
inline int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return file(f)->real()->pMethods->xTruncate(file(f)->real(), size);
}
inline int xSync(sqlite3_file *f, int flags)
{
    return file(f)->real()->pMethods->xSync(file(f)->real(), flags);
}
inline int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return file(f)->real()->pMethods->xFileSize(file(f)->real(), size);
}
inline int xLock(sqlite3_file *f, int level)
{
    return file(f)->real()->pMethods->xLock(file(f)->real(), level);
}
inline int xUnlock(sqlite3_file *f, int level)
{
    return file(f)->real()->pMethods->xUnlock(file(f)->real(), level);
}
inline int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return file(f)->real()->pMethods->xCheckReservedLock(file(f)->real(), out);
}
inline int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return file(f)->real()->pMethods->xFileControl(file(f)->real(), op, arg);
}
inline int xSectorSize(sqlite3_file *f)
{
    return file(f)->real()->pMethods->xSectorSize(file(f)->real());
}
inline int xDeviceCharacteristics(sqlite3_file *f)
{
    // Without memory mapping every page is read through xRead.
    return file(f)->real()->pMethods->xDeviceCharacteristics(file(f)->real());
}

inline int xOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    State &s = state();
    File *w = file(f);
    w->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name;
    const QFileInfo opened(QString::fromUtf8(w->mainDb ? name : ""));
    w->key = w->mainDb ? qHash(opened.canonicalFilePath()) : 0;
    w->folderKey = w->mainDb ? qHash(opened.dir().canonicalPath()) : 0;
    w->real()->pMethods = nullptr;
    const int rc = s.real->xOpen(s.real, name, w->real(), flags, outFlags);
    // SQLite calls xClose only when xOpen set pMethods.
    w->base.pMethods = w->real()->pMethods ? &s.methods : nullptr;
    (void)vfs;
    return rc;
}
inline int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    return state().real->xDelete(state().real, name, syncDir);
}
inline int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return state().real->xAccess(state().real, name, flags, out);
}
inline int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return state().real->xFullPathname(state().real, name, n, out);
}
inline int xRandomness(sqlite3_vfs *, int n, char *out)
{
    return state().real->xRandomness(state().real, n, out);
}
inline int xSleep(sqlite3_vfs *, int us)
{
    return state().real->xSleep(state().real, us);
}
inline int xCurrentTime(sqlite3_vfs *, double *out)
{
    return state().real->xCurrentTime(state().real, out);
}
inline int xGetLastError(sqlite3_vfs *, int n, char *out)
{
    return state().real->xGetLastError(state().real, n, out);
}

// Puts the wrapped layer in place as SQLite's default, once per process.
inline bool install()
{
    State &s = state();
    if (s.real)
        return true;
    sqlite3_vfs *real = sqlite3_vfs_find(nullptr);
    if (!real)
        return false;
    s.real = real;
    s.methods.iVersion = 1;
    s.methods.xClose = xClose;
    s.methods.xRead = xRead;
    s.methods.xWrite = xWrite;
    s.methods.xTruncate = xTruncate;
    s.methods.xSync = xSync;
    s.methods.xFileSize = xFileSize;
    s.methods.xLock = xLock;
    s.methods.xUnlock = xUnlock;
    s.methods.xCheckReservedLock = xCheckReservedLock;
    s.methods.xFileControl = xFileControl;
    s.methods.xSectorSize = xSectorSize;
    s.methods.xDeviceCharacteristics = xDeviceCharacteristics;
    s.vfs.iVersion = 1;
    s.vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
    s.vfs.mxPathname = real->mxPathname;
    s.vfs.zName = "failing_reads";
    s.vfs.xOpen = xOpen;
    s.vfs.xDelete = xDelete;
    s.vfs.xAccess = xAccess;
    s.vfs.xFullPathname = xFullPathname;
    s.vfs.xDlOpen = nullptr;
    s.vfs.xDlError = nullptr;
    s.vfs.xDlSym = nullptr;
    s.vfs.xDlClose = nullptr;
    s.vfs.xRandomness = xRandomness;
    s.vfs.xSleep = xSleep;
    s.vfs.xCurrentTime = xCurrentTime;
    s.vfs.xGetLastError = xGetLastError;
    return sqlite3_vfs_register(&s.vfs, 1) == SQLITE_OK;
}

} // namespace Detail

// From now on the nth read of db's file fails (every read after it too when
// fromThenOn), and db is reopened with an empty page cache on the failing
// layer. Disarm() gives a sound disk back.
inline ::testing::AssertionResult Arm(long long nth, bool fromThenOn = false, QSqlDatabase &db = operationDB::VededDB)
{
    if (!Detail::install())
        return ::testing::AssertionFailure() << "no SQLite file layer to wrap";
    Detail::State &s = Detail::state();
    s.failAt = 0;
    s.folderKey = 0;
    s.file = QFileInfo(db.databaseName()).canonicalFilePath();
    s.fileKey = qHash(s.file);
    db.close();
    if (!db.open())
        return ::testing::AssertionFailure() << "reopen: " << db.lastError().text().toStdString();
    // The smallest page cache SQLite keeps, so that a command's later reads
    // (a reload after a write, a list after a delete) reach the file too.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = 1"));
    s.reads = 0;
    s.failed = 0;
    s.fromThenOn = fromThenOn;
    s.failAt = nth;
    return ::testing::AssertionSuccess();
}

// The same for a file that no connection holds open now (a book a command
// is about to open, or the application database, opened anew by each of its
// users): its reads from now on are counted and the nth fails.
inline ::testing::AssertionResult ArmFile(const QString &path, long long nth, bool fromThenOn = false)
{
    if (!Detail::install())
        return ::testing::AssertionFailure() << "no SQLite file layer to wrap";
    Detail::State &s = Detail::state();
    s.failAt = 0;
    s.folderKey = 0;
    s.file = QFileInfo(path).canonicalFilePath();
    if (s.file.isEmpty())
        return ::testing::AssertionFailure() << "no such file: " << path.toStdString();
    s.fileKey = qHash(s.file);
    s.reads = 0;
    s.failed = 0;
    s.fromThenOn = fromThenOn;
    s.failAt = nth;
    return ::testing::AssertionSuccess();
}

// The same for every database file in `folder` that is opened from now on
// (a copy the command makes and checks under a name of its own).
inline ::testing::AssertionResult ArmFolder(const QString &folder, long long nth, bool fromThenOn = false)
{
    if (!Detail::install())
        return ::testing::AssertionFailure() << "no SQLite file layer to wrap";
    Detail::State &s = Detail::state();
    s.failAt = 0;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return ::testing::AssertionFailure() << "no such folder: " << folder.toStdString();
    s.file.clear();
    s.fileKey = 0;
    s.folderKey = qHash(canonical);
    s.reads = 0;
    s.failed = 0;
    s.fromThenOn = fromThenOn;
    s.failAt = nth;
    return ::testing::AssertionSuccess();
}

inline void Disarm()
{
    Detail::state().failAt = 0;
}

// Reads of database files since Arm, and how many of them failed.
inline long long Reads()
{
    return Detail::state().reads;
}
inline long long Failed()
{
    return Detail::state().failed;
}

// Disarms at the end of a scope.
struct Guard {
    ~Guard() { Disarm(); }
};

} // namespace FailingReads

#pragma once
// A disk that fails a read: SQLite's own file layer wrapped so that the Nth
// read of one database file from now on fails with a disk I/O error, once or
// from then on, as a failing disk gives it. The open book's connection is
// reopened on the wrapped layer with an empty page cache, so that every page
// a window needs is read from the file again; other files read as before.
// Armed on a folder, or on a folder and the folders in it (a whole disk),
// the reads of all its database files are counted together.
// Every connection to an armed file, the program's own included, keeps the
// smallest page cache, so that its re-reads reach the file too.
//
// The same layer fails writes (FailingWrites.h).
//
// Header-only, like BookFixture.h; the test executable links SQLite (every
// one above the io library does).
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <cstring>
#include <sqlite3.h>

#include "storage/operationDB.h"

namespace FailingReads {

namespace Detail {

// The key of a database file: its canonical path (its canonical folder and
// its name while it does not exist yet).
inline size_t keyOf(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return qHash(canonical.isEmpty() ? info.dir().canonicalPath() + QLatin1Char('/') + info.fileName() : canonical);
}

// The writes a failing disk refuses: how, and which one.
enum class WriteFault {
    IoError,  // SQLITE_IOERR_WRITE / _TRUNCATE / _FSYNC
    DiskFull, // SQLITE_FULL
};

struct State {
    sqlite3_vfs vfs{};
    sqlite3_vfs *real = nullptr;
    sqlite3_io_methods methods{};
    sqlite3_io_methods methodsWithoutIndex{};
    long long reads = 0;  // reads of database files since Arm
    long long failAt = 0; // 0: none fails
    bool fromThenOn = false;
    long long failed = 0;
    QString file;         // the one file whose reads fail, canonical
    size_t fileKey = 0;   // qHash of file
    size_t folderKey = 0; // qHash of a folder any of whose files' reads fail, 0: none
    size_t treeKey = 0;   // a folder whose files and whose folders' files' reads fail, 0: none
    bool quiet = false;   // the layer's own reads (a page cache set up) are not counted

    // Writes and syncs of a database file and its journal (FailingWrites.h).
    long long writes = 0;
    long long writeFailAt = 0; // 0: not armed
    bool writeFromThenOn = false; // every write after the nth fails too
    WriteFault writeFault = WriteFault::IoError;
    long long writesFailed = 0;
    size_t writeFileKey = 0;
    size_t writeFolderKey = 0;
    size_t writeTreeKey = 0; // a folder whose files and whose folders' files are armed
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
    bool journal; // the main database's rollback journal or log
    // keyOf the database file (a journal's: its database's): a file opened
    // while another one was armed counts once its own is.
    size_t key;
    size_t folderKey; // qHash of the canonical folder of the file
    size_t parentKey; // qHash of the folder that holds that folder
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
    const File *r = file(f);
    if (r->mainDb && s.failAt > 0 && !s.quiet &&
        (r->key == s.fileKey || (s.folderKey != 0 && r->folderKey == s.folderKey) ||
         (s.treeKey != 0 && (r->folderKey == s.treeKey || r->parentKey == s.treeKey)))) {
        ++s.reads;
        if (s.reads == s.failAt || (s.fromThenOn && s.reads > s.failAt)) {
            ++s.failed;
            return SQLITE_IOERR_READ;
        }
    }
    return file(f)->real()->pMethods->xRead(file(f)->real(), buf, n, offset);
}
// Whether this write or sync is the one to fail: 0, or the code it fails with.
inline int writeFails(sqlite3_file *f, int ioError)
{
    State &s = state();
    const File *w = file(f);
    if (s.writeFailAt <= 0 || !(w->mainDb || w->journal) ||
        !(w->key == s.writeFileKey || (s.writeFolderKey != 0 && w->folderKey == s.writeFolderKey) ||
          (s.writeTreeKey != 0 && (w->folderKey == s.writeTreeKey || w->parentKey == s.writeTreeKey))))
        return 0;
    if (++s.writes != s.writeFailAt && !(s.writeFromThenOn && s.writes > s.writeFailAt))
        return 0;
    ++s.writesFailed;
    return s.writeFault == WriteFault::DiskFull ? SQLITE_FULL : ioError;
}
inline int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 offset)
{
    if (const int rc = writeFails(f, SQLITE_IOERR_WRITE))
        return rc;
    return file(f)->real()->pMethods->xWrite(file(f)->real(), buf, n, offset);
}
inline int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    if (const int rc = writeFails(f, SQLITE_IOERR_TRUNCATE))
        return rc;
    return file(f)->real()->pMethods->xTruncate(file(f)->real(), size);
}
inline int xSync(sqlite3_file *f, int flags)
{
    if (const int rc = writeFails(f, SQLITE_IOERR_FSYNC))
        return rc;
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

// A log's index, as the real layer keeps it: a book in WAL mode opens
// through the wrapped layer too.
inline int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return file(f)->real()->pMethods->xShmMap(file(f)->real(), region, size, extend, out);
}
inline int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return file(f)->real()->pMethods->xShmLock(file(f)->real(), offset, n, flags);
}
inline void xShmBarrier(sqlite3_file *f)
{
    file(f)->real()->pMethods->xShmBarrier(file(f)->real());
}
inline int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return file(f)->real()->pMethods->xShmUnmap(file(f)->real(), deleteFlag);
}

inline int xOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    State &s = state();
    File *w = file(f);
    w->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name;
    w->journal = (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0 && name;
    QString path = QString::fromUtf8(w->mainDb || w->journal ? name : "");
    if (w->journal)
        path = path.left(path.lastIndexOf(QLatin1Char('-')));
    const QFileInfo opened(path);
    w->key = path.isEmpty() ? 0 : keyOf(path);
    w->folderKey = path.isEmpty() ? 0 : qHash(opened.dir().canonicalPath());
    w->parentKey = path.isEmpty() ? 0 : qHash(QFileInfo(opened.dir().canonicalPath()).absolutePath());
    w->real()->pMethods = nullptr;
    const int rc = s.real->xOpen(s.real, name, w->real(), flags, outFlags);
    // SQLite calls xClose only when xOpen set pMethods; a file whose real
    // layer keeps no index of a log (a temporary one) offers none.
    const sqlite3_io_methods *real = w->real()->pMethods;
    w->base.pMethods = !real ? nullptr : real->iVersion >= 2 && real->xShmMap ? &s.methods : &s.methodsWithoutIndex;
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

// Whether reads of this connection's file are armed.
inline bool readsArmed(sqlite3 *db)
{
    const State &s = state();
    const char *name = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (s.failAt <= 0 || !name || !*name)
        return false;
    const QString path = QString::fromUtf8(name);
    const QString folder = QFileInfo(path).dir().canonicalPath();
    return keyOf(path) == s.fileKey || (s.folderKey != 0 && qHash(folder) == s.folderKey) ||
           (s.treeKey != 0 && (qHash(folder) == s.treeKey || qHash(QFileInfo(folder).absolutePath()) == s.treeKey));
}

// The smallest page cache SQLite keeps, so that a command's later reads (a
// reload after a write, a list after a delete) reach the file too; the
// pragma's own read of the schema is not counted.
inline void smallestCache(sqlite3 *db)
{
    State &s = state();
    s.quiet = true;
    sqlite3_exec(db, "PRAGMA cache_size = 1", nullptr, nullptr, nullptr);
    s.quiet = false;
}

// Run by SQLite as each connection opens.
inline int onConnection(sqlite3 *db, const char **, const void *)
{
    if (readsArmed(db))
        smallestCache(db);
    return SQLITE_OK;
}

inline sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

// The program's connections open on the file (or folder) armed now: opened
// again on the wrapped layer (one opened before it was in place passes it
// by), with the smallest page cache where reads are armed.
inline bool reopenArmed(bool writes)
{
    const State &s = state();
    for (QSqlDatabase *db : {&operationDB::VededDB, &operationDB::AppDB}) {
        if (!db->isValid() || !db->isOpen())
            continue;
        const QString path = db->databaseName();
        const size_t key = keyOf(path);
        const QString folderPath = QFileInfo(path).dir().canonicalPath();
        const size_t folder = qHash(folderPath);
        const size_t parent = qHash(QFileInfo(folderPath).absolutePath());
        const bool armed = writes ? key == s.writeFileKey || (s.writeFolderKey != 0 && folder == s.writeFolderKey) ||
                                        (s.writeTreeKey != 0 && folder == s.writeTreeKey)
                                  : key == s.fileKey || (s.folderKey != 0 && folder == s.folderKey) ||
                                        (s.treeKey != 0 && (folder == s.treeKey || parent == s.treeKey));
        if (!armed)
            continue;
        // Opening again is the arming, not the command: what the open reads
        // of the file is not counted and does not fail.
        State &st = state();
        st.quiet = true;
        db->close();
        const bool opened = db->open();
        st.quiet = false;
        if (!opened)
            return false;
    }
    return true;
}

// Puts the wrapped layer in place as SQLite's default, once per process.
inline bool install()
{
    State &s = state();
    if (s.real)
        return true;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onConnection));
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
    s.methodsWithoutIndex = s.methods;
    s.methods.iVersion = 2;
    s.methods.xShmMap = xShmMap;
    s.methods.xShmLock = xShmLock;
    s.methods.xShmBarrier = xShmBarrier;
    s.methods.xShmUnmap = xShmUnmap;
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
    s.treeKey = 0;
    s.file = QFileInfo(db.databaseName()).canonicalFilePath();
    s.fileKey = Detail::keyOf(db.databaseName());
    db.close();
    if (!db.open())
        return ::testing::AssertionFailure() << "reopen: " << db.lastError().text().toStdString();
    Detail::smallestCache(Detail::handleOf(db));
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
    s.treeKey = 0;
    s.file = QFileInfo(path).canonicalFilePath();
    if (s.file.isEmpty())
        return ::testing::AssertionFailure() << "no such file: " << path.toStdString();
    s.fileKey = Detail::keyOf(s.file);
    s.failAt = nth;
    if (!Detail::reopenArmed(false))
        return ::testing::AssertionFailure() << "a connection to the file could not be opened again";
    s.reads = 0;
    s.failed = 0;
    s.fromThenOn = fromThenOn;
    return ::testing::AssertionSuccess();
}

namespace Detail {

// Arms the reads of the database files of the folder `folder` names, alone
// (tree false) or with the folders right in it.
inline ::testing::AssertionResult armFolder(const QString &folder, long long nth, bool fromThenOn, bool tree)
{
    if (!install())
        return ::testing::AssertionFailure() << "no SQLite file layer to wrap";
    State &s = state();
    s.failAt = 0;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return ::testing::AssertionFailure() << "no such folder: " << folder.toStdString();
    s.file.clear();
    s.fileKey = 0;
    s.folderKey = tree ? 0 : qHash(canonical);
    s.treeKey = tree ? qHash(canonical) : 0;
    s.failAt = nth;
    if (!reopenArmed(false))
        return ::testing::AssertionFailure() << "a connection to a file of the folder could not be opened again";
    s.reads = 0;
    s.failed = 0;
    s.fromThenOn = fromThenOn;
    return ::testing::AssertionSuccess();
}

} // namespace Detail

// The same for every database file in `folder` that is opened from now on
// (a copy the command makes and checks under a name of its own).
inline ::testing::AssertionResult ArmFolder(const QString &folder, long long nth, bool fromThenOn = false)
{
    return Detail::armFolder(folder, nth, fromThenOn, false);
}

// The same for every database file of `folder` and of the folders right in
// it (the data folder: the list of books and each book in its own folder),
// those opened from now on included, their reads counted together: a whole
// disk that fails.
inline ::testing::AssertionResult ArmFolderTree(const QString &folder, long long nth, bool fromThenOn = false)
{
    return Detail::armFolder(folder, nth, fromThenOn, true);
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

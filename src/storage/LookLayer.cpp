// The file layer a look at a file's form opens through: the file and what
// stands beside it are read where they are, and nothing is written to any
// disk. What SQLite writes as it opens (a journal rolled back into the file,
// a log's index, a log's merge) goes into memory kept for the look's
// connection and is gone when the connection closes. Until the look writes
// a file, the file is read as it stands at each read, as SQLite's own layer
// reads it; a log's index is built by the look itself (LookLogIndex.cpp),
// from the -shm beside it where that holds it, or copied from the index
// kept of the same log while the log stays as it was; the look's own copy
// is given back with its connection.
#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "storage/LookLogIndex.h"
#include "storage/operationDBInternal.h"

namespace operationDB::detail {

namespace {

constexpr sqlite3_int64 kBlock = 4096;

// What a file reads as for the look: while the look has written nothing to
// it, the file as it stands at each read and each size asked (through the
// layer below, opened for reading alone), so that a look whose lock waited
// for another program's commit reads the file that commit left. Once the
// look writes it (a journal rolled back into it), the file as it stood then
// with what the look wrote over it, cut to the size the look gave it. A
// file the look made has nothing below it.
struct Overlay {
    bool pinned = false;
    sqlite3_int64 size = 0;
    // The bytes of the file below that still show through: a truncation
    // hides what lay past it, for good.
    sqlite3_int64 below = 0;
    std::map<sqlite3_int64, std::vector<char>> blocks;
};

// The file below a pinned main file as it was when the look first wrote
// over it: while it stays so, what the look wrote still stands for it.
struct BelowStamp {
    FileStamp file;
    std::array<char, 16> counters{}; // the header's change counter and page count
    bool operator==(const BelowStamp &o) const { return file == o.file && counters == o.counters; }
};

// One look's connection: its files by name (the main file, its journal
// and its log), the names it took away, and the log's index. The names
// SQLite hands over for its journal and its log point into the main file's
// name, which tells the looks at one file apart.
struct Session {
    std::string main;
    const char *mainName = nullptr;
    const char *journalName = nullptr;
    const char *logName = nullptr;
    std::map<std::string, std::shared_ptr<Overlay>> files;
    std::set<std::string> removed;
    std::optional<BelowStamp> pinnedAt;
    std::vector<IndexRegion> index;
    // Whether the index was begun: built from the log, or left for SQLite
    // to build.
    bool indexBegun = false;
    ~Session() { letIndexGo(); }
    void letIndexGo()
    {
        index.clear();
        indexBegun = false;
    }
    // Whether the look wrote an overlay of a file other than its main one:
    // the name's record is the look's own.
    bool pinnedBy(const std::string &name) const
    {
        const auto it = files.find(name);
        return it != files.end() && it->second->pinned;
    }
};

std::vector<Session *> &sessions()
{
    static std::vector<Session *> open;
    return open;
}

// The session a name belongs to: the one whose main file, journal or log
// SQLite names by that very name; else one whose main file it names or
// begins with; else the latest (a super-journal).
Session *sessionOf(const char *name)
{
    if (!name)
        return nullptr;
    for (Session *s : sessions())
        if (name == s->mainName || name == s->journalName || name == s->logName)
            return s;
    const std::string n(name);
    for (Session *s : sessions())
        if (n.compare(0, s->main.size(), s->main) == 0)
            return s;
    return sessions().empty() ? nullptr : sessions().back();
}

struct LookFile {
    sqlite3_file base;
    sqlite3_file *lower; // nullptr for a file the look made
    std::shared_ptr<Overlay> overlay;
    Session *session; // owned by the main file
    bool main;
    int lock;
};

LookFile *look(sqlite3_file *f)
{
    return reinterpret_cast<LookFile *>(f);
}

sqlite3_vfs lookVfs;
sqlite3_io_methods lookMethods;

sqlite3_vfs *lowerVfs()
{
    return static_cast<sqlite3_vfs *>(lookVfs.pAppData);
}

// The bytes of [offset, offset + n) inside one block from the file below,
// zeros where it shows nothing.
int readBelow(LookFile *f, char *out, int n, sqlite3_int64 offset)
{
    const Overlay &o = *f->overlay;
    const sqlite3_int64 shown = std::clamp<sqlite3_int64>(o.below - offset, 0, n);
    std::memset(out + shown, 0, size_t(n - shown));
    if (shown == 0 || !f->lower)
        return SQLITE_OK;
    const int rc = f->lower->pMethods->xRead(f->lower, out, int(shown), offset);
    return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_OK : rc;
}

int xClose(sqlite3_file *file)
{
    LookFile *f = look(file);
    int rc = SQLITE_OK;
    if (f->lower) {
        if (f->lower->pMethods)
            rc = f->lower->pMethods->xClose(f->lower);
        sqlite3_free(f->lower);
    }
    if (f->main) {
        auto &open = sessions();
        open.erase(std::remove(open.begin(), open.end(), f->session), open.end());
        delete f->session;
    }
    f->~LookFile();
    return rc;
}

// The file below as it stands now: what the look writes from here on is
// written over it.
int pin(LookFile *f)
{
    Overlay &o = *f->overlay;
    if (o.pinned)
        return SQLITE_OK;
    sqlite3_int64 size = 0;
    if (f->lower)
        if (const int rc = f->lower->pMethods->xFileSize(f->lower, &size); rc != SQLITE_OK)
            return rc;
    o.size = o.below = size;
    o.pinned = true;
    return SQLITE_OK;
}

// The main file below as it stands, for the look to tell whether another
// program changed it since the look wrote over it.
std::optional<BelowStamp> belowStampOf(LookFile *f)
{
    BelowStamp stamp;
    struct stat st {};
    sqlite3_int64 size = 0;
    if (!f->lower || ::stat(f->session->main.c_str(), &st) != 0 ||
        f->lower->pMethods->xFileSize(f->lower, &size) != SQLITE_OK)
        return std::nullopt;
    const int rc = f->lower->pMethods->xRead(f->lower, stamp.counters.data(), int(stamp.counters.size()), 24);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return std::nullopt;
    // The size as the layer below gives it, which is what the look reads.
    stamp.file = FileStamp{st.st_dev, st.st_ino, off_t(size), st.st_mtim, st.st_ctim};
    return stamp;
}

int xRead(sqlite3_file *file, void *buf, int n, sqlite3_int64 offset)
{
    LookFile *f = look(file);
    const Overlay &o = *f->overlay;
    char *out = static_cast<char *>(buf);
    // Most looks write nothing: the file is read as it stands.
    if (!o.pinned && f->lower)
        return f->lower->pMethods->xRead(f->lower, buf, n, offset);
    if (o.blocks.empty() && f->lower && offset + n <= o.size && offset + n <= o.below)
        return f->lower->pMethods->xRead(f->lower, buf, n, offset);
    const sqlite3_int64 end = std::min<sqlite3_int64>(offset + n, o.size);
    for (sqlite3_int64 at = offset; at < end;) {
        const sqlite3_int64 block = at / kBlock;
        const int within = int(at - block * kBlock);
        const int part = int(std::min<sqlite3_int64>(kBlock - within, end - at));
        const auto written = o.blocks.find(block);
        if (written != o.blocks.end()) {
            std::memcpy(out + (at - offset), written->second.data() + within, size_t(part));
        } else if (const int rc = readBelow(f, out + (at - offset), part, at); rc != SQLITE_OK) {
            return rc;
        }
        at += part;
    }
    if (end < offset + n) {
        const sqlite3_int64 from = std::max(end, offset);
        std::memset(out + (from - offset), 0, size_t(offset + n - from));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int xWrite(sqlite3_file *file, const void *buf, int n, sqlite3_int64 offset)
{
    LookFile *f = look(file);
    if (const int rc = pin(f); rc != SQLITE_OK)
        return rc;
    if (f->main && !f->session->pinnedAt)
        f->session->pinnedAt = belowStampOf(f);
    Overlay &o = *f->overlay;
    const char *in = static_cast<const char *>(buf);
    for (sqlite3_int64 at = offset; at < offset + n;) {
        const sqlite3_int64 block = at / kBlock;
        const int within = int(at - block * kBlock);
        const int part = int(std::min<sqlite3_int64>(kBlock - within, offset + n - at));
        auto it = o.blocks.find(block);
        if (it == o.blocks.end()) {
            std::vector<char> bytes(size_t(kBlock), '\0');
            // What the block held, cut at the file's size as the look sees it.
            const int held = int(std::clamp<sqlite3_int64>(o.size - block * kBlock, 0, kBlock));
            if (held > 0)
                if (const int rc = readBelow(f, bytes.data(), held, block * kBlock); rc != SQLITE_OK)
                    return rc;
            it = o.blocks.emplace(block, std::move(bytes)).first;
        }
        std::memcpy(it->second.data() + within, in + (at - offset), size_t(part));
        at += part;
    }
    o.size = std::max(o.size, offset + n);
    return SQLITE_OK;
}

int xTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    LookFile *f = look(file);
    if (const int rc = pin(f); rc != SQLITE_OK)
        return rc;
    if (f->main && !f->session->pinnedAt)
        f->session->pinnedAt = belowStampOf(f);
    Overlay &o = *f->overlay;
    o.size = size;
    o.below = std::min(o.below, size);
    o.blocks.erase(o.blocks.lower_bound((size + kBlock - 1) / kBlock), o.blocks.end());
    if (size % kBlock != 0) {
        const auto last = o.blocks.find(size / kBlock);
        if (last != o.blocks.end())
            std::memset(last->second.data() + size % kBlock, 0, size_t(kBlock - size % kBlock));
    }
    return SQLITE_OK;
}

int xSync(sqlite3_file *, int)
{
    return SQLITE_OK;
}

int xFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    LookFile *f = look(file);
    if (!f->overlay->pinned && f->lower)
        return f->lower->pMethods->xFileSize(f->lower, size);
    *size = f->overlay->size;
    return SQLITE_OK;
}

// What the look wrote over its main file, and what it made of the files
// beside it, given up where another program changed the file while the
// look held no lock on it (a journal rolled back for real, a commit): the
// file and its journal are read as they stand again.
void forgetWhereChanged(LookFile *f)
{
    Session *s = f->session;
    if (!s->pinnedAt || !f->overlay->pinned)
        return;
    const std::optional<BelowStamp> now = belowStampOf(f);
    if (now && *now == *s->pinnedAt)
        return;
    *f->overlay = Overlay{};
    s->pinnedAt.reset();
    for (auto it = s->files.begin(); it != s->files.end();)
        it = it->second != f->overlay && it->second->pinned ? s->files.erase(it) : std::next(it);
    s->removed.clear();
}

// The lock the look holds on the file itself is a reader's alone: no
// writer can change the file under it, and another program can read and
// take its own locks as it would beside any reader; a look whose lock
// waits for another program's commit then reads the file that commit
// left. A writer's locks the look takes (to roll a journal back, to merge
// a log) are its own.
int xLock(sqlite3_file *file, int level)
{
    LookFile *f = look(file);
    if (f->main && f->lower && f->lock == SQLITE_LOCK_NONE && level >= SQLITE_LOCK_SHARED) {
        if (const int rc = f->lower->pMethods->xLock(f->lower, SQLITE_LOCK_SHARED); rc != SQLITE_OK)
            return rc;
        forgetWhereChanged(f);
    }
    f->lock = std::max(f->lock, level);
    return SQLITE_OK;
}

int xUnlock(sqlite3_file *file, int level)
{
    LookFile *f = look(file);
    if (f->main && f->lower && f->lock >= SQLITE_LOCK_SHARED && level == SQLITE_LOCK_NONE)
        if (const int rc = f->lower->pMethods->xUnlock(f->lower, SQLITE_LOCK_NONE); rc != SQLITE_OK)
            return rc;
    f->lock = std::min(f->lock, level);
    return SQLITE_OK;
}

// Whether a writer holds the file: its journal is then its own, not one to
// roll back.
int xCheckReservedLock(sqlite3_file *file, int *out)
{
    LookFile *f = look(file);
    *out = 0;
    if (f->main && f->lower)
        return f->lower->pMethods->xCheckReservedLock(f->lower, out);
    return SQLITE_OK;
}

int xFileControl(sqlite3_file *, int op, void *arg)
{
    if (op == SQLITE_FCNTL_VFSNAME) {
        *static_cast<char **>(arg) = sqlite3_mprintf("%s", lookVfs.zName);
        return SQLITE_OK;
    }
    return SQLITE_NOTFOUND;
}

int xSectorSize(sqlite3_file *file)
{
    LookFile *f = look(file);
    return f->lower ? f->lower->pMethods->xSectorSize(f->lower) : 4096;
}

int xDeviceCharacteristics(sqlite3_file *file)
{
    LookFile *f = look(file);
    const int lower = f->lower ? f->lower->pMethods->xDeviceCharacteristics(f->lower) : 0;
    return lower & SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

// The log the look reads beside its main file.
std::string logOf(const Session &s)
{
    return s.logName ? std::string(s.logName) : s.main + "-wal";
}

// The index of a log lives in the look's memory: no -shm is made or
// changed, and no other connection shares it, so its locks are the look's.
// It begins as SQLite's recovery would build it from the log as it stands,
// built here from the -shm beside the log and the frames after the last
// commit it names, or in one pass over the log; where that is left to
// SQLite (a log the look wrote or took away, one this layer does not take),
// empty, and SQLite builds it.
int xShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    Session *s = look(file)->session;
    *out = nullptr;
    if (!s->indexBegun) {
        s->indexBegun = true;
        const std::string log = logOf(*s);
        if (s->pinnedBy(log) || s->removed.count(log) || !indexLog(log, s->main + "-shm", size, &s->index))
            s->index.clear();
    }
    if (size_t(region) >= s->index.size()) {
        if (!extend)
            return SQLITE_OK;
        while (s->index.size() <= size_t(region)) {
            IndexRegion bytes = newIndexRegion(size_t(size));
            if (!bytes)
                return SQLITE_NOMEM;
            s->index.push_back(std::move(bytes));
        }
    }
    *out = s->index[size_t(region)].get();
    return SQLITE_OK;
}

int xShmLock(sqlite3_file *, int, int, int)
{
    return SQLITE_OK;
}

void xShmBarrier(sqlite3_file *)
{
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
}

int xShmUnmap(sqlite3_file *file, int)
{
    look(file)->session->letIndexGo();
    return SQLITE_OK;
}

// The file below, opened for reading alone into f->lower.
int openBelow(LookFile *f, const char *name, int flags)
{
    sqlite3_vfs *below = lowerVfs();
    f->lower = static_cast<sqlite3_file *>(sqlite3_malloc(below->szOsFile));
    if (!f->lower)
        return SQLITE_NOMEM;
    std::memset(f->lower, 0, size_t(below->szOsFile));
    int readOnly =
        (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE)) |
        SQLITE_OPEN_READONLY;
    // A journal or a log is read as a file of no kind the layer below sets
    // up: opened as a journal, it is given the database's owner where the
    // program runs as the superuser, which changes the file.
    if (!f->main)
        readOnly = (readOnly & ~(SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_TEMP_JOURNAL |
                                 SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB)) |
                   SQLITE_OPEN_SUPER_JOURNAL;
    int lowerFlags = 0;
    return below->xOpen(below, name, f->lower, readOnly, &lowerFlags);
}

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    LookFile *f = new (file) LookFile{};
    f->main = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name;
    if (f->main) {
        f->session = new Session;
        f->session->main = name;
        f->session->mainName = name;
        f->session->journalName = sqlite3_filename_journal(name);
        f->session->logName = sqlite3_filename_wal(name);
        sessions().push_back(f->session);
    } else {
        f->session = sessionOf(name);
    }
    Session *s = f->session;
    const auto fail = [f, file](int rc) {
        if (f->lower) {
            if (f->lower->pMethods)
                f->lower->pMethods->xClose(f->lower);
            sqlite3_free(f->lower);
        }
        if (f->main) {
            sessions().pop_back();
            delete f->session;
        }
        f->~LookFile();
        file->pMethods = nullptr;
        return rc;
    };
    const bool temporary = !name || (flags & (SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL |
                                              SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL)) != 0;
    if (s && name && s->pinnedBy(name)) {
        // Opened again (a journal rolled back, then looked at): what the
        // look wrote stays, and the file below is read through a handle of
        // its own.
        f->overlay = s->files[name];
        if (f->overlay->below > 0)
            if (const int rc = openBelow(f, name, flags); rc != SQLITE_OK)
                return fail(rc);
    } else if (temporary || (s && s->removed.count(name))) {
        if (!temporary && (flags & SQLITE_OPEN_CREATE) == 0)
            return fail(SQLITE_CANTOPEN);
        f->overlay = std::make_shared<Overlay>();
        f->overlay->pinned = true;
    } else {
        int exists = 1;
        if (!f->main)
            if (const int rc = lowerVfs()->xAccess(lowerVfs(), name, SQLITE_ACCESS_EXISTS, &exists); rc != SQLITE_OK)
                return fail(rc);
        f->overlay = std::make_shared<Overlay>();
        if (exists) {
            if (const int rc = openBelow(f, name, flags); rc != SQLITE_OK)
                return fail(rc);
        } else if ((flags & SQLITE_OPEN_CREATE) == 0) {
            return fail(SQLITE_CANTOPEN);
        } else {
            f->overlay->pinned = true;
        }
    }
    if (s && name && !temporary) {
        s->files[name] = f->overlay;
        s->removed.erase(name);
    }
    f->base.pMethods = &lookMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs *, const char *name, int)
{
    Session *s = sessionOf(name);
    if (!s)
        return SQLITE_IOERR_DELETE;
    s->files.erase(name);
    s->removed.insert(name);
    return SQLITE_OK;
}

// A name the look took away or wrote is as the look left it; any other is
// as it stands (a journal another program's commit took away is gone).
int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    if (Session *s = sessionOf(name)) {
        if (s->removed.count(name)) {
            *out = 0;
            return SQLITE_OK;
        }
        if (s->pinnedBy(name)) {
            *out = 1;
            return SQLITE_OK;
        }
    }
    sqlite3_vfs *below = lowerVfs();
    const int rc = below->xAccess(below, name, flags == SQLITE_ACCESS_READWRITE ? SQLITE_ACCESS_EXISTS : flags, out);
    // A log gone gives back the index kept of it.
    if (rc == SQLITE_OK && *out == 0 && flags == SQLITE_ACCESS_EXISTS)
        if (const Session *s = sessionOf(name); s && logOf(*s) == name)
            forgetLogIndex(name);
    return rc;
}

int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out)
{
    return lowerVfs()->xFullPathname(lowerVfs(), name, n, out);
}

int xRandomness(sqlite3_vfs *, int n, char *out)
{
    return lowerVfs()->xRandomness(lowerVfs(), n, out);
}

int xSleep(sqlite3_vfs *, int us)
{
    return lowerVfs()->xSleep(lowerVfs(), us);
}

int xCurrentTime(sqlite3_vfs *, double *out)
{
    return lowerVfs()->xCurrentTime(lowerVfs(), out);
}

int xGetLastError(sqlite3_vfs *, int n, char *out)
{
    return lowerVfs()->xGetLastError ? lowerVfs()->xGetLastError(lowerVfs(), n, out) : 0;
}

} // namespace

const char *lookLayerName()
{
    static const bool registered = [] {
        lookMethods.iVersion = 2;
        lookMethods.xClose = xClose;
        lookMethods.xRead = xRead;
        lookMethods.xWrite = xWrite;
        lookMethods.xTruncate = xTruncate;
        lookMethods.xSync = xSync;
        lookMethods.xFileSize = xFileSize;
        lookMethods.xLock = xLock;
        lookMethods.xUnlock = xUnlock;
        lookMethods.xCheckReservedLock = xCheckReservedLock;
        lookMethods.xFileControl = xFileControl;
        lookMethods.xSectorSize = xSectorSize;
        lookMethods.xDeviceCharacteristics = xDeviceCharacteristics;
        lookMethods.xShmMap = xShmMap;
        lookMethods.xShmLock = xShmLock;
        lookMethods.xShmBarrier = xShmBarrier;
        lookMethods.xShmUnmap = xShmUnmap;
        lookVfs.iVersion = 1;
        lookVfs.zName = "tomekari-look";
        lookVfs.xOpen = xOpen;
        lookVfs.xDelete = xDelete;
        lookVfs.xAccess = xAccess;
        lookVfs.xFullPathname = xFullPathname;
        lookVfs.xRandomness = xRandomness;
        lookVfs.xSleep = xSleep;
        lookVfs.xCurrentTime = xCurrentTime;
        lookVfs.xGetLastError = xGetLastError;
        return sqlite3_vfs_register(&lookVfs, 0) == SQLITE_OK;
    }();
    if (!registered)
        return nullptr;
    // The layer below is the default at each look, so that a layer put over
    // the program's later (the tests' own) sees what the look reads.
    sqlite3_vfs *below = sqlite3_vfs_find(nullptr);
    if (!below || below == &lookVfs)
        return nullptr;
    lookVfs.pAppData = below;
    lookVfs.szOsFile = int(sizeof(LookFile));
    lookVfs.mxPathname = below->mxPathname;
    return lookVfs.zName;
}

} // namespace operationDB::detail

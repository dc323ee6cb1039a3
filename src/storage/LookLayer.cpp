// The file layer a look at a file's form opens through: the file and what
// stands beside it are read where they are, and nothing is written to any
// disk. What SQLite writes as it opens (a journal rolled back into the file,
// a log's index, a log's merge) goes into memory kept for the look's
// connection and is gone when the connection closes.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "storage/operationDBInternal.h"

namespace operationDB::detail {

namespace {

constexpr sqlite3_int64 kBlock = 4096;

// What a file reads as for the look: the file as it stands (through the
// layer below, opened for reading alone), with what the look wrote over
// it, cut to the size the look gave it. A file the look made has nothing
// below it.
struct Overlay {
    sqlite3_int64 size = 0;
    // The bytes of the file below that still show through: a truncation
    // hides what lay past it, for good.
    sqlite3_int64 below = 0;
    std::map<sqlite3_int64, std::vector<char>> blocks;
};

// One look's connection: its files by name (the main file, its journal
// and its log), the names it took away, and the log's index.
struct Session {
    std::string main;
    std::map<std::string, std::shared_ptr<Overlay>> files;
    std::set<std::string> removed;
    std::vector<std::unique_ptr<char[]>> index;
};

std::vector<Session *> &sessions()
{
    static std::vector<Session *> open;
    return open;
}

// The session a name belongs to: the one whose main file it names or
// begins with (its journal, its log); else the latest (a super-journal).
Session *sessionOf(const char *name)
{
    if (!name)
        return nullptr;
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

int xRead(sqlite3_file *file, void *buf, int n, sqlite3_int64 offset)
{
    LookFile *f = look(file);
    const Overlay &o = *f->overlay;
    char *out = static_cast<char *>(buf);
    // Most looks write nothing: the file is read as it stands.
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
    Overlay &o = *look(file)->overlay;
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
    *size = look(file)->overlay->size;
    return SQLITE_OK;
}

// The lock the look holds on the file itself is a reader's alone: no
// writer can change the file under it, and another program can read and
// take its own locks as it would beside any reader. A writer's locks the
// look takes (to roll a journal back, to merge a log) are its own.
int xLock(sqlite3_file *file, int level)
{
    LookFile *f = look(file);
    if (f->main && f->lower && f->lock == SQLITE_LOCK_NONE && level >= SQLITE_LOCK_SHARED)
        if (const int rc = f->lower->pMethods->xLock(f->lower, SQLITE_LOCK_SHARED); rc != SQLITE_OK)
            return rc;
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

// The index of a log lives in the look's memory: no -shm is made, read or
// changed, and no other connection shares it, so its locks are the look's.
int xShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    Session *s = look(file)->session;
    *out = nullptr;
    if (size_t(region) >= s->index.size()) {
        if (!extend)
            return SQLITE_OK;
        while (s->index.size() <= size_t(region)) {
            auto bytes = std::make_unique<char[]>(size_t(size));
            std::memset(bytes.get(), 0, size_t(size));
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
    look(file)->session->index.clear();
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
    const auto kept = s && name ? s->files.find(name) : std::map<std::string, std::shared_ptr<Overlay>>::iterator();
    if (s && name && kept != s->files.end()) {
        // Opened again (a journal looked at, then rolled back): what the
        // look wrote stays, and the file below is read through a handle of
        // its own.
        f->overlay = kept->second;
        if (f->overlay->below > 0)
            if (const int rc = openBelow(f, name, flags); rc != SQLITE_OK)
                return fail(rc);
    } else if (temporary || (s && s->removed.count(name))) {
        if (!temporary && (flags & SQLITE_OPEN_CREATE) == 0)
            return fail(SQLITE_CANTOPEN);
        f->overlay = std::make_shared<Overlay>();
    } else {
        int exists = 1;
        if (!f->main)
            if (const int rc = lowerVfs()->xAccess(lowerVfs(), name, SQLITE_ACCESS_EXISTS, &exists); rc != SQLITE_OK)
                return fail(rc);
        f->overlay = std::make_shared<Overlay>();
        if (exists) {
            if (const int rc = openBelow(f, name, flags); rc != SQLITE_OK)
                return fail(rc);
            sqlite3_int64 size = 0;
            if (const int rc = f->lower->pMethods->xFileSize(f->lower, &size); rc != SQLITE_OK)
                return fail(rc);
            f->overlay->size = size;
            f->overlay->below = size;
        } else if ((flags & SQLITE_OPEN_CREATE) == 0) {
            return fail(SQLITE_CANTOPEN);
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

int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    if (Session *s = sessionOf(name)) {
        if (s->removed.count(name)) {
            *out = 0;
            return SQLITE_OK;
        }
        if (s->files.count(name)) {
            *out = 1;
            return SQLITE_OK;
        }
    }
    sqlite3_vfs *below = lowerVfs();
    const int rc = below->xAccess(below, name, flags == SQLITE_ACCESS_READWRITE ? SQLITE_ACCESS_EXISTS : flags, out);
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

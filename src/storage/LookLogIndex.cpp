// A log's index built for a look as SQLite's recovery builds it, but from
// the log read in large pieces and summed in one pass: the recovery's frame
// by frame reads are most of what the first look beside a large log costs.
// The layout is SQLite's wal-index (3007000): a header in two copies and
// the checkpoint's marks, then per 4096 frames their page numbers and a
// hash of them. The index built is kept for the next looks at the same log
// while the log stays as it was.
#include "storage/LookLogIndex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/operationDBInternal.h"

namespace operationDB::detail {

namespace {

constexpr uint32_t kLogMagic = 0x377f0682;
constexpr uint32_t kVersion = 3007000;
constexpr int kLogHeader = 32;
constexpr int kFrameHeader = 24;
constexpr int kRegion = 32768;
constexpr int kPagesPerRegion = 4096;
constexpr int kSlots = 8192;
constexpr int kIndexHeader = 136; // two copies of the header and the marks
constexpr int kPagesInFirst = kPagesPerRegion - kIndexHeader / 4;
constexpr uint32_t kUnusedMark = 0xffffffff;
constexpr size_t kLargePage = size_t(2) << 20;

std::atomic<long long> heldBytes{0};
std::atomic<long long> keptBytes{0};

uint32_t bigEndian(const unsigned char *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// SQLite's running checksum of a log: pairs of words, read in the byte
// order the log's magic names.
void sum(bool native, const unsigned char *data, size_t n, uint32_t s[2])
{
    uint32_t s1 = s[0], s2 = s[1];
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint32_t a, b;
        std::memcpy(&a, data + i, 4);
        std::memcpy(&b, data + i + 4, 4);
        if (!native) {
            a = __builtin_bswap32(a);
            b = __builtin_bswap32(b);
        }
        s1 += a + s2;
        s2 += b + s1;
    }
    s[0] = s1;
    s[1] = s2;
}

// The header SQLite keeps of a log in its index, native words.
struct IndexHeader {
    uint32_t version;
    uint32_t unused;
    uint32_t change;
    uint8_t isInit;
    uint8_t bigEndianSums;
    uint16_t pageSize;
    uint32_t lastFrame;
    uint32_t pages;
    uint32_t frameSum[2];
    uint32_t salt[2];
    uint32_t headerSum[2];
};
static_assert(sizeof(IndexHeader) == 48);

struct Marks {
    uint32_t backfilled;
    uint32_t readMark[5];
    uint8_t locks[8];
    uint32_t backfillAttempted;
    uint32_t notUsed;
};
static_assert(sizeof(Marks) == 40);

class Index {
public:
    explicit Index(std::vector<IndexRegion> *regions) : regions_(regions) {}

    // Frame 0 only makes the region room. False where there is no memory
    // for it.
    bool add(uint32_t frame, uint32_t page)
    {
        const size_t region = (frame + kPagesPerRegion - kPagesInFirst - 1) / kPagesPerRegion;
        while (regions_->size() <= region) {
            IndexRegion made = newIndexRegion(size_t(kRegion));
            if (!made)
                return false;
            regions_->push_back(std::move(made));
        }
        if (frame == 0)
            return true;
        char *base = (*regions_)[region].get();
        uint32_t *pages = reinterpret_cast<uint32_t *>(base) + (region == 0 ? kIndexHeader / 4 : 0);
        uint16_t *hash = reinterpret_cast<uint16_t *>(base + kPagesPerRegion * 4);
        const uint32_t zero = region == 0 ? 0 : kPagesInFirst + uint32_t(region - 1) * kPagesPerRegion;
        const uint32_t at = frame - zero;
        pages[at - 1] = page;
        uint32_t key = (page * 383) & (kSlots - 1);
        while (hash[key])
            key = (key + 1) & (kSlots - 1);
        hash[key] = uint16_t(at);
        return true;
    }

    // The frames up to `last` alone: the regions past its own go, and its
    // region's hash is made again from its page numbers (a hash has no
    // cheaper way of dropping its latest keys).
    void keepOnly(uint32_t last)
    {
        regions_->resize((last + kPagesPerRegion - kPagesInFirst - 1) / kPagesPerRegion + 1);
        const size_t region = regions_->size() - 1;
        char *base = (*regions_)[region].get();
        uint32_t *pages = reinterpret_cast<uint32_t *>(base) + (region == 0 ? kIndexHeader / 4 : 0);
        const uint32_t zero = region == 0 ? 0 : kPagesInFirst + uint32_t(region - 1) * kPagesPerRegion;
        std::vector<uint32_t> kept(pages, pages + (last - zero));
        std::memset(pages, 0, size_t(kRegion) - size_t(reinterpret_cast<char *>(pages) - base));
        for (uint32_t i = 0; i < kept.size(); ++i)
            (void)add(zero + i + 1, kept[i]); // within its region, made already
    }

    // Whether every frame up to `last` has a page.
    bool paged(uint32_t last) const
    {
        for (size_t region = 0; region < regions_->size(); ++region) {
            const uint32_t *pages =
                reinterpret_cast<const uint32_t *>((*regions_)[region].get()) + (region == 0 ? kIndexHeader / 4 : 0);
            const uint32_t zero = region == 0 ? 0 : kPagesInFirst + uint32_t(region - 1) * kPagesPerRegion;
            const uint32_t held = region == 0 ? kPagesInFirst : kPagesPerRegion;
            const uint32_t count = std::min(held, last > zero ? last - zero : 0);
            if (std::find(pages, pages + count, 0u) != pages + count)
                return false;
        }
        return true;
    }

private:
    std::vector<IndexRegion> *regions_;
};

std::atomic<long long> readBytes{0};

bool readAll(int fd, unsigned char *to, size_t n, off_t at)
{
    readBytes += static_cast<long long>(n);
    while (n > 0) {
        const ssize_t got = ::pread(fd, to, n, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        n -= size_t(got);
        at += got;
    }
    return true;
}

// When the system last started: a file changed since has, in the system's
// memory, exactly the bytes its writers wrote, in the order they wrote them.
time_t bootTime()
{
    static const time_t boot = [] {
        time_t t = 0;
        if (FILE *stat = std::fopen("/proc/stat", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, stat))
                if (std::sscanf(line, "btime %ld", &t) == 1)
                    break;
            std::fclose(stat);
        }
        return t;
    }();
    return boot;
}

// The log's header as the recovery checks it.
struct LogHeader {
    uint32_t pageSize = 0;
    bool bigEndianSums = false;
    bool native = true;
    unsigned char salt[8]{};
    uint32_t sum[2]{};
};

// The index SQLite's writer of the log left in its -shm beside it, taken
// where it is what the recovery would build of the log's frames up to the
// last commit the -shm names: its header whole and of this log (its salts,
// page size and byte order), that commit's frame in the log with the
// running checksum the header holds for it, a page for every frame, and
// the -shm written since the system started (so that what it holds was
// written after the log's frames it indexes, as the writer wrote them).
// The regions up to that frame in *regions and its header in *h, or false.
bool startFromShm(int log, const std::string &shmPath, const LogHeader &lh, uint64_t frames, Index &index,
                  std::vector<IndexRegion> *regions, IndexHeader *h)
{
    const int fd = ::open(shmPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const auto done = [fd](bool taken) {
        ::close(fd);
        return taken;
    };
    struct stat st {};
    IndexHeader copies[2];
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || bootTime() == 0 || st.st_mtime < bootTime() ||
        st.st_size < kRegion || !readAll(fd, reinterpret_cast<unsigned char *>(copies), sizeof copies, 0))
        return done(false);
    IndexHeader &shm = copies[0];
    uint32_t headerSum[2] = {0, 0};
    sum(true, reinterpret_cast<const unsigned char *>(&shm), offsetof(IndexHeader, headerSum), headerSum);
    if (std::memcmp(&copies[0], &copies[1], sizeof shm) != 0 || !shm.isInit || shm.version != kVersion ||
        headerSum[0] != shm.headerSum[0] || headerSum[1] != shm.headerSum[1] ||
        shm.pageSize != uint16_t((lh.pageSize & 0xff00) | (lh.pageSize >> 16)) ||
        shm.bigEndianSums != lh.bigEndianSums || std::memcmp(shm.salt, lh.salt, 8) != 0 || shm.lastFrame > frames)
        return done(false);
    const uint32_t last = shm.lastFrame;
    if (last == 0) {
        if (shm.frameSum[0] != lh.sum[0] || shm.frameSum[1] != lh.sum[1])
            return done(false);
    } else {
        // The commit's frame whole, summed on from the sum the frame before
        // it holds: a frame changed after the -shm was written is read as
        // the recovery would.
        const uint64_t frameSize = kFrameHeader + lh.pageSize;
        std::vector<unsigned char> frame(frameSize);
        uint32_t s[2] = {lh.sum[0], lh.sum[1]};
        unsigned char before[kFrameHeader];
        if (last > 1) {
            if (!readAll(log, before, sizeof before, off_t(kLogHeader + uint64_t(last - 2) * frameSize)))
                return done(false);
            s[0] = bigEndian(before + 16);
            s[1] = bigEndian(before + 20);
        }
        if (!readAll(log, frame.data(), frame.size(), off_t(kLogHeader + uint64_t(last - 1) * frameSize)))
            return done(false);
        sum(lh.native, frame.data(), 8, s);
        sum(lh.native, frame.data() + kFrameHeader, lh.pageSize, s);
        if (std::memcmp(frame.data() + 8, lh.salt, 8) != 0 || bigEndian(frame.data()) == 0 ||
            bigEndian(frame.data() + 4) == 0 || bigEndian(frame.data() + 4) != shm.pages ||
            bigEndian(frame.data() + 16) != shm.frameSum[0] || bigEndian(frame.data() + 20) != shm.frameSum[1] ||
            s[0] != shm.frameSum[0] || s[1] != shm.frameSum[1])
            return done(false);
    }
    const size_t count = (last + kPagesPerRegion - kPagesInFirst - 1) / kPagesPerRegion + 1;
    if (uint64_t(st.st_size) < count * uint64_t(kRegion))
        return done(false);
    // Every region up to the last frame's in one piece of memory, read in
    // one go: the first region holds the piece, the others point into it.
    IndexRegion piece = newIndexRegion(count * size_t(kRegion));
    if (!piece || !readAll(fd, reinterpret_cast<unsigned char *>(piece.get()), count * size_t(kRegion), 0))
        return done(false);
    char *base = piece.get();
    regions->push_back(std::move(piece));
    for (size_t r = 1; r < count; ++r)
        regions->push_back(IndexRegion(base + r * kRegion, IndexRegionGone{0, false}));
    // A writer that changed the -shm while it was read leaves it for the
    // recovery's way.
    IndexHeader after;
    if (!readAll(fd, reinterpret_cast<unsigned char *>(&after), sizeof after, 0) ||
        std::memcmp(&after, &shm, sizeof shm) != 0)
        return done(false);
    index.keepOnly(last);
    if (!index.paged(last))
        return done(false);
    *h = shm;
    return done(true);
}

// The index's header and the checkpoint's marks as the recovery leaves
// them: nothing of the log merged, the first reader's mark at the last
// commit.
bool finish(IndexHeader h, std::vector<IndexRegion> *regions)
{
    h.version = kVersion;
    h.isInit = 1;
    uint32_t headerSum[2] = {0, 0};
    sum(true, reinterpret_cast<const unsigned char *>(&h), offsetof(IndexHeader, headerSum), headerSum);
    h.headerSum[0] = headerSum[0];
    h.headerSum[1] = headerSum[1];
    Marks marks{};
    marks.backfillAttempted = h.lastFrame;
    for (int i = 1; i < 5; ++i)
        marks.readMark[i] = i == 1 && h.lastFrame ? h.lastFrame : kUnusedMark;
    char *first = (*regions)[0].get();
    std::memcpy(first, &h, sizeof h);
    std::memcpy(first + sizeof h, &h, sizeof h);
    std::memcpy(first + 2 * sizeof h, &marks, sizeof marks);
    return true;
}

// A log as it stands: the system's stamp of it and its header, whose salts
// and checksum a log begun anew in place (the same size, even the same
// times) changes.
struct LogStamp {
    FileStamp file;
    std::array<unsigned char, kLogHeader> header{};
    bool operator==(const LogStamp &o) const { return file == o.file && header == o.header; }
};

std::optional<LogStamp> stampOf(int fd)
{
    struct stat st {};
    LogStamp stamp;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kLogHeader ||
        !readAll(fd, stamp.header.data(), stamp.header.size(), 0))
        return std::nullopt;
    stamp.file = FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return stamp;
}

// The frame after the last commit the index takes, as the index was built
// from it: a writer that goes on in a log begun anew in place, over the
// frames of its earlier life, writes there first, and neither the log's
// size nor its times need show it.
struct NextFrame {
    off_t at = 0;
    bool within = false; // in the log as it was stamped
    std::array<unsigned char, kFrameHeader> header{};
    bool operator==(const NextFrame &o) const { return at == o.at && within == o.within && header == o.header; }
};

// The index built from the log as stamped; the frame after its last
// commit in *next.
bool buildFrom(int fd, const LogStamp &stamp, const std::string &shm, std::vector<IndexRegion> *regions,
               NextFrame *next)
{
    const unsigned char *header = stamp.header.data();
    LogHeader lh;
    const uint32_t magic = bigEndian(header);
    lh.pageSize = bigEndian(header + 8);
    if ((magic & ~1u) != kLogMagic || bigEndian(header + 4) != kVersion || lh.pageSize < 512 || lh.pageSize > 65536 ||
        (lh.pageSize & (lh.pageSize - 1)) != 0)
        return false;
    lh.bigEndianSums = (magic & 1) != 0;
    lh.native = lh.bigEndianSums == (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
    sum(lh.native, header, kLogHeader - 8, lh.sum);
    if (lh.sum[0] != bigEndian(header + 24) || lh.sum[1] != bigEndian(header + 28))
        return false;
    std::memcpy(lh.salt, header + 16, 8);
    const bool native = lh.native;
    const uint32_t pageSize = lh.pageSize;
    const size_t frameSize = size_t(kFrameHeader) + pageSize;
    const uint64_t frames = uint64_t(stamp.file.size - kLogHeader) / frameSize;

    regions->clear();
    Index index(regions);
    IndexHeader h{};
    uint32_t running[2] = {lh.sum[0], lh.sum[1]};
    uint32_t added = 0;
    if (startFromShm(fd, shm, lh, frames, index, regions, &h)) {
        // The recovery goes on from the last commit the -shm names: a
        // writer ended between its commit and the -shm's header leaves
        // whole commits after it.
        added = h.lastFrame;
        running[0] = h.frameSum[0];
        running[1] = h.frameSum[1];
    } else {
        regions->clear();
        h = IndexHeader{};
        h.bigEndianSums = lh.bigEndianSums;
        h.pageSize = uint16_t((pageSize & 0xff00) | (pageSize >> 16));
        std::memcpy(h.salt, lh.salt, 8);
        h.frameSum[0] = running[0];
        h.frameSum[1] = running[1];
        if (!index.add(0, 0)) // the first region, which holds the header
            return false;
    }
    h.change = 0;
    const size_t perRead = std::max<size_t>(1, (size_t(1) << 20) / frameSize);
    if (added < frames) {
        // The piece read at a time in memory of its own from the system, as
        // the index's: the heap keeps what a piece this large leaves.
        const size_t pieceSize = perRead * frameSize;
        void *mapped =
            ::mmap(nullptr, pieceSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            return false;
        const std::unique_ptr<unsigned char, IndexRegionGone> piece(static_cast<unsigned char *>(mapped),
                                                                    IndexRegionGone{pieceSize, false});
        bool valid = true;
        for (uint64_t first = added; valid && first < frames; first += perRead) {
            const size_t count = size_t(std::min<uint64_t>(perRead, frames - first));
            if (!readAll(fd, piece.get(), count * frameSize, off_t(kLogHeader + first * frameSize)))
                return false;
            for (size_t i = 0; i < count; ++i) {
                const unsigned char *frame = piece.get() + i * frameSize;
                if (first + i == h.lastFrame) {
                    next->at = off_t(kLogHeader + (first + i) * frameSize);
                    next->within = true;
                    std::memcpy(next->header.data(), frame, kFrameHeader);
                }
                const uint32_t page = bigEndian(frame);
                if (std::memcmp(frame + 8, lh.salt, 8) != 0 || page == 0) {
                    valid = false;
                    break;
                }
                uint32_t s[2] = {running[0], running[1]};
                sum(native, frame, 8, s);
                sum(native, frame + kFrameHeader, pageSize, s);
                if (s[0] != bigEndian(frame + 16) || s[1] != bigEndian(frame + 20)) {
                    valid = false;
                    break;
                }
                running[0] = s[0];
                running[1] = s[1];
                if (!index.add(++added, page))
                    return false;
                if (const uint32_t truncate = bigEndian(frame + 4); truncate != 0) {
                    h.lastFrame = added;
                    h.pages = truncate;
                    h.frameSum[0] = s[0];
                    h.frameSum[1] = s[1];
                }
            }
        }
    }
    index.keepOnly(h.lastFrame);
    // Every frame up to the log's stamped size was read: the one after the
    // last commit too, where there is one.
    const off_t nextAt = off_t(kLogHeader + uint64_t(h.lastFrame) * frameSize);
    if (h.lastFrame >= frames)
        *next = NextFrame{nextAt, false, {}};
    else if (!next->within || next->at != nextAt)
        return false;
    return finish(h, regions);
}

// The index built of a log, kept for the next look at it: its regions in
// one piece of memory of its own from the system.
struct KeptIndex {
    std::string path;
    LogStamp log;
    NextFrame next;
    size_t regions = 0;
    IndexRegion piece;
};

// A few tens of logs, a few tens of megabytes (the index of a log of 745 MB
// is some 1.4 MB); the least lately looked at goes first.
constexpr size_t kKeptLogs = 64;
constexpr long long kKeptBytes = 64LL << 20;

std::mutex &keptMutex()
{
    static std::mutex m;
    return m;
}

// The latest looked at first.
std::list<KeptIndex> &keptIndexes()
{
    static std::list<KeptIndex> kept;
    return kept;
}

std::list<KeptIndex>::iterator keptOf(const std::string &path)
{
    auto &kept = keptIndexes();
    return std::find_if(kept.begin(), kept.end(), [&path](const KeptIndex &k) { return k.path == path; });
}

// The index kept of the log at `path` as it stands, copied into *regions;
// false where none is kept of it, and a kept index of the log as it was
// goes.
bool takeKept(int fd, const std::string &path, const LogStamp &log, std::vector<IndexRegion> *regions)
{
    const std::lock_guard<std::mutex> guard(keptMutex());
    const auto it = keptOf(path);
    if (it == keptIndexes().end())
        return false;
    NextFrame next = it->next;
    if (next.within && !readAll(fd, next.header.data(), kFrameHeader, next.at))
        return false;
    if (!(it->log == log) || !(next == it->next)) {
        keptIndexes().erase(it);
        return false;
    }
    const size_t size = it->regions * size_t(kRegion);
    IndexRegion piece = newIndexRegion(size);
    if (!piece)
        return false;
    std::memcpy(piece.get(), it->piece.get(), size);
    keptIndexes().splice(keptIndexes().begin(), keptIndexes(), it);
    regions->clear();
    char *base = piece.get();
    regions->push_back(std::move(piece));
    for (size_t r = 1; r < it->regions; ++r)
        regions->push_back(IndexRegion(base + r * kRegion, IndexRegionGone{0, false}));
    return true;
}

// The index just built of the log at `path` (open at fd), kept where the
// log still stands as it did when it was first stamped; the kept indexes
// of other logs that changed or went since give their memory back.
void keep(const std::string &path, int fd, const LogStamp &log, const NextFrame &next,
          const std::vector<IndexRegion> &regions)
{
    const size_t size = regions.size() * size_t(kRegion);
    if (regions.empty() || size > size_t(kKeptBytes))
        return;
    const std::optional<LogStamp> now = stampOf(fd);
    if (!now || !(*now == log))
        return;
    IndexRegion piece = newIndexRegion(size, true);
    if (!piece)
        return;
    for (size_t r = 0; r < regions.size(); ++r)
        std::memcpy(piece.get() + r * kRegion, regions[r].get(), size_t(kRegion));
    const std::lock_guard<std::mutex> guard(keptMutex());
    auto &kept = keptIndexes();
    for (auto it = kept.begin(); it != kept.end();) {
        struct stat st {};
        const bool same = it->path != path && ::stat(it->path.c_str(), &st) == 0 &&
                          FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim} == it->log.file;
        it = same ? std::next(it) : kept.erase(it);
    }
    kept.push_front(KeptIndex{path, log, next, regions.size(), std::move(piece)});
    while (kept.size() > kKeptLogs || (kept.size() > 1 && keptBytes.load() > kKeptBytes))
        kept.pop_back();
}

bool build(int fd, const std::string &path, const std::string &shm, std::vector<IndexRegion> *regions)
{
    const std::optional<LogStamp> stamp = stampOf(fd);
    if (!stamp)
        return false;
    if (takeKept(fd, path, *stamp, regions))
        return true;
    NextFrame next;
    if (!buildFrom(fd, *stamp, shm, regions, &next))
        return false;
    keep(path, fd, *stamp, next, *regions);
    return true;
}

} // namespace

bool indexLog(const std::string &path, const std::string &shm, int regionSize, std::vector<IndexRegion> *regions)
{
    if (regionSize != kRegion)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            forgetLogIndex(path);
        return false;
    }
    const bool built = build(fd, path, shm, regions);
    ::close(fd);
    if (!built)
        regions->clear();
    return built;
}

void IndexRegionGone::operator()(void *region) const
{
    if (size == 0)
        return;
    ::munmap(region, size);
    if (counted)
        (kept ? keptBytes : heldBytes) -= static_cast<long long>(size);
}

IndexRegion newIndexRegion(size_t size, bool kept)
{
    std::atomic<long long> &counter = kept ? keptBytes : heldBytes;
    if (size >= kLargePage / 2) {
        // A large index (a log of some 500 MB on) in the system's large
        // pages, each made ready in one step rather than one for every 4 kB:
        // those steps were most of what taking the index from a -shm cost.
        const size_t whole = (size + kLargePage - 1) / kLargePage * kLargePage;
        void *room = ::mmap(nullptr, whole + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room == MAP_FAILED)
            return IndexRegion(nullptr, IndexRegionGone{size, true, kept});
        char *const start = static_cast<char *>(room);
        char *const aligned =
            reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1));
        if (aligned > start)
            ::munmap(start, size_t(aligned - start));
        if (char *const end = aligned + whole; end < start + whole + kLargePage)
            ::munmap(end, size_t(start + whole + kLargePage - end));
        (void)::madvise(aligned, whole, MADV_HUGEPAGE); // where the system has none, small pages as before
        for (size_t at = 0; at < whole; at += kLargePage)
            aligned[at] = 0;
        counter += static_cast<long long>(whole);
        return IndexRegion(aligned, IndexRegionGone{whole, true, kept});
    }
    void *made = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (made == MAP_FAILED)
        return IndexRegion(nullptr, IndexRegionGone{size, true, kept});
    counter += static_cast<long long>(size);
    return IndexRegion(static_cast<char *>(made), IndexRegionGone{size, true, kept});
}

long long lookIndexBytes()
{
    return heldBytes.load();
}

long long keptLogIndexBytes()
{
    return keptBytes.load();
}

void forgetLogIndex(const std::string &path)
{
    const std::lock_guard<std::mutex> guard(keptMutex());
    if (const auto it = keptOf(path); it != keptIndexes().end())
        keptIndexes().erase(it);
}

long long lookLogBytesRead()
{
    return readBytes.load();
}

} // namespace operationDB::detail

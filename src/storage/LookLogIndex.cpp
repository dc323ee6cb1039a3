// A log's index built for a look as SQLite's recovery builds it, but from
// the log read in large pieces and summed in one pass: the recovery's frame
// by frame reads are most of what the first look beside a large log costs.
// The layout is SQLite's wal-index (3007000): a header in two copies and
// the checkpoint's marks, then per 4096 frames their page numbers and a
// hash of them.
#include "storage/LookLogIndex.h"

#include <algorithm>
#include <cstddef>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    explicit Index(std::vector<std::unique_ptr<char[]>> *regions) : regions_(regions) {}

    // Frame 0 only makes the region room.
    void add(uint32_t frame, uint32_t page)
    {
        const size_t region = (frame + kPagesPerRegion - kPagesInFirst - 1) / kPagesPerRegion;
        while (regions_->size() <= region) {
            regions_->push_back(std::make_unique<char[]>(size_t(kRegion)));
            std::memset(regions_->back().get(), 0, size_t(kRegion));
        }
        if (frame == 0)
            return;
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
    }

    // Frames past the last commit are no part of the log SQLite reads: what
    // was added for them is taken out again.
    void cutAfter(uint32_t last, uint32_t added)
    {
        regions_->resize((last + kPagesPerRegion - kPagesInFirst - 1) / kPagesPerRegion + 1);
        if (added == last)
            return;
        // Built again from the frames kept in the last region: a hash has no
        // cheaper way of dropping its latest keys.
        const size_t region = regions_->size() - 1;
        char *base = (*regions_)[region].get();
        uint32_t *pages = reinterpret_cast<uint32_t *>(base) + (region == 0 ? kIndexHeader / 4 : 0);
        const uint32_t zero = region == 0 ? 0 : kPagesInFirst + uint32_t(region - 1) * kPagesPerRegion;
        std::vector<uint32_t> kept(pages, pages + (last - zero));
        std::memset(pages, 0, size_t(kRegion) - size_t(reinterpret_cast<char *>(pages) - base));
        for (uint32_t i = 0; i < kept.size(); ++i)
            add(zero + i + 1, kept[i]);
    }

private:
    std::vector<std::unique_ptr<char[]>> *regions_;
};

bool readAll(int fd, unsigned char *to, size_t n, off_t at)
{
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

bool build(int fd, std::vector<std::unique_ptr<char[]>> *regions)
{
    struct stat st {};
    unsigned char header[kLogHeader];
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kLogHeader ||
        !readAll(fd, header, sizeof header, 0))
        return false;
    const uint32_t magic = bigEndian(header);
    const uint32_t pageSize = bigEndian(header + 8);
    if ((magic & ~1u) != kLogMagic || bigEndian(header + 4) != kVersion || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return false;
    const bool bigEndianSums = (magic & 1) != 0;
    const bool native = bigEndianSums == (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
    uint32_t running[2] = {0, 0};
    sum(native, header, kLogHeader - 8, running);
    if (running[0] != bigEndian(header + 24) || running[1] != bigEndian(header + 28))
        return false;

    IndexHeader h{};
    h.bigEndianSums = bigEndianSums;
    h.pageSize = uint16_t((pageSize & 0xff00) | (pageSize >> 16));
    std::memcpy(h.salt, header + 16, 8);
    h.frameSum[0] = running[0];
    h.frameSum[1] = running[1];

    regions->clear();
    Index index(regions);
    index.add(0, 0); // the first region, which holds the header
    const size_t frameSize = size_t(kFrameHeader) + pageSize;
    const uint64_t frames = uint64_t(st.st_size - kLogHeader) / frameSize;
    const size_t perRead = std::max<size_t>(1, (size_t(1) << 20) / frameSize);
    std::vector<unsigned char> piece(perRead * frameSize);
    uint32_t added = 0;
    bool valid = true;
    for (uint64_t first = 0; valid && first < frames; first += perRead) {
        const size_t count = size_t(std::min<uint64_t>(perRead, frames - first));
        if (!readAll(fd, piece.data(), count * frameSize, off_t(kLogHeader + first * frameSize)))
            return false;
        for (size_t i = 0; i < count; ++i) {
            const unsigned char *frame = piece.data() + i * frameSize;
            const uint32_t page = bigEndian(frame);
            if (std::memcmp(frame + 8, header + 16, 8) != 0 || page == 0) {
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
            index.add(++added, page);
            if (const uint32_t truncate = bigEndian(frame + 4); truncate != 0) {
                h.lastFrame = added;
                h.pages = truncate;
                h.frameSum[0] = s[0];
                h.frameSum[1] = s[1];
            }
        }
    }
    index.cutAfter(h.lastFrame, added);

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

} // namespace

bool indexLog(const std::string &path, int regionSize, std::vector<std::unique_ptr<char[]>> *regions)
{
    if (regionSize != kRegion)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool built = build(fd, regions);
    ::close(fd);
    if (!built)
        regions->clear();
    return built;
}

} // namespace operationDB::detail

// The index of a log (-wal) the look builds for itself, as SQLite's own
// recovery builds it, and what the looks hold of such indexes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace operationDB::detail {

// A region of a log's index in memory of its own from the system, so that
// it goes back to the system with the look rather than staying in the
// program's heap; counted in lookIndexBytes while it lives. A region of
// size 0 points into the memory of the one before it, which holds both.
struct IndexRegionGone {
    size_t size = 0;
    bool counted = true;
    bool kept = false; // counted in keptLogIndexBytes instead
    void operator()(void *region) const;
};
using IndexRegion = std::unique_ptr<char, IndexRegionGone>;

// A region of `size` bytes, all zeros; empty where there is no memory.
IndexRegion newIndexRegion(size_t size, bool kept = false);

// The regions of a log's index, each `regionSize` bytes, as SQLite's
// recovery would leave them for the log at `path`: every frame up to the
// last whole commit, each checked by its salts and its running checksum.
// Where the -shm beside the log (at `shm`) holds that index as the log's writer left
// it, up to a commit of the log, it is taken from there and only the frames
// after it are read.
// False where the recovery is left to SQLite (a log whose header or form
// this build does not take, or one that could not be read here): SQLite
// then reads it through the file layer and says what it meets.
// The index built is kept for the next look at the same log while the log
// stays as it was (the same file, size, times and header, the header's
// salts and checksum read again at each look), in memory bounded by a few
// tens of logs and megabytes, the least lately looked at going first: the
// next look at it copies it rather than reading the log again. A log found
// changed or gone gives its kept index back.
bool indexLog(const std::string &path, const std::string &shm, int regionSize, std::vector<IndexRegion> *regions);

// The bytes the looks now hold in the indexes of logs, given back as each
// look's connection lets its index go.
long long lookIndexBytes();

// The bytes of the indexes kept for the next looks.
long long keptLogIndexBytes();

// The kept index of the log at `path` given back: the log is gone.
void forgetLogIndex(const std::string &path);

// The bytes the looks read of logs and their -shm to build their indexes.
long long lookLogBytesRead();

} // namespace operationDB::detail

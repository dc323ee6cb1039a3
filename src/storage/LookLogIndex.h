// The index of a log (-wal) the look builds for itself, as SQLite's own
// recovery builds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace operationDB::detail {

// The regions of a log's index, each `regionSize` bytes, as SQLite's
// recovery would leave them for the log at `path`: every frame up to the
// last whole commit, each checked by its salts and its running checksum.
// False where the recovery is left to SQLite (a log whose header or form
// this build does not take, or one that could not be read here): SQLite
// then reads it through the file layer and says what it meets.
bool indexLog(const std::string &path, int regionSize, std::vector<std::unique_ptr<char[]>> *regions);

} // namespace operationDB::detail

// The busy time of one command, shared by its statements: SQLite's busy
// handler on the book's connection, counting what it has waited.
#include "storage/CommandWait.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <sqlite3.h>
#include <string>

namespace operationDB {

namespace {

// The connection whose wait a command holds now: the one installed outermost.
sqlite3 *heldBy = nullptr;

// The last wait that ran out in full on a lock it met: its connection and
// the file it had open, and when it gave up. A connection opened since at the
// same address on another file is another book's, which waited for nothing.
struct Spent {
    sqlite3 *handle = nullptr;
    std::string file;
    std::chrono::steady_clock::time_point at;
};
Spent lastSpent;

std::string fileOf(sqlite3 *h)
{
    const char *name = sqlite3_db_filename(h, "main");
    return name ? std::string(name) : std::string();
}

CommandWait::Tally tally;

} // namespace

CommandWait::CommandWait(const QSqlDatabase &db) : db_(db)
{
    sqlite3 *h = Handle(db);
    if (!h || heldBy == h)
        return;
    handle_ = h;
    heldBy = h;
    if (lastSpent.handle == h && lastSpent.file == fileOf(h) &&
        std::chrono::steady_clock::now() - lastSpent.at < std::chrono::milliseconds(JoinsSpentWithinMs))
        waitedUs_ = joinedUs_ = qint64(BusyTimeoutMs) * 1000;
    sqlite3_busy_handler(h, &CommandWait::wait, this);
}

CommandWait::~CommandWait()
{
    if (!handle_)
        return;
    heldBy = nullptr;
    if (joinedUs_ > 0 && waitedUs_ == joinedUs_)
        ++tally.joined;
    else if (ranOut_)
        ++tally.ranOut;
    else if (waitedUs_ > 0)
        ++tally.gotThrough;
    else
        ++tally.metNoLock;
    tally.waitedMs += (waitedUs_ - joinedUs_) / 1000;
    // The connection as every connection is opened, unless the command
    // closed it: a handle closed meanwhile is no longer ours to touch.
    if (Handle(db_) == handle_)
        sqlite3_busy_timeout(handle_, BusyTimeoutMs);
}

int CommandWait::wait(void *self, int count)
{
    auto *w = static_cast<CommandWait *>(self);
    const qint64 left = (qint64(BusyTimeoutMs) * 1000 - w->waitedUs_) / 1000;
    if (left <= 0) {
        // Only a wait of the command's own: one that joined a spent wait
        // would otherwise keep every later command from waiting.
        if (w->waitedUs_ > w->joinedUs_) {
            lastSpent = {w->handle_, fileOf(w->handle_), std::chrono::steady_clock::now()};
            w->ranOut_ = true;
        }
        return 0;
    }
    // Short steps first, as SQLite's own handler takes them: a store that
    // ends within milliseconds is not waited for longer.
    static constexpr std::array<int, 12> steps{1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const int step = int(std::min<qint64>(steps[std::min<std::size_t>(std::size_t(count), steps.size() - 1)], left));
    const auto before = std::chrono::steady_clock::now();
    sqlite3_sleep(step);
    w->waitedUs_ +=
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count();
    return 1;
}

CommandWait::Tally CommandWait::Counted()
{
    return tally;
}

} // namespace operationDB

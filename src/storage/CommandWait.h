#pragma once
// One command's wait for another program's store on the open book: every
// statement the command runs waits for the book's locks within one busy time
// in all, not each its own.
#include <QSqlDatabase>

#include "storage/operationDB.h"

namespace operationDB {

// While it lives, the statements on db wait for a lock another connection
// holds for no more than BusyTimeoutMs together: once that time is spent, a
// statement that meets the lock fails at once (SQLITE_BUSY), as one that
// waited in full does, and the command says what it could not store. A
// command within another (a page's store inside the quit's) joins the outer
// one's time.
//
// A command given as soon as another's wait ran out in full on the same
// book (JoinsSpentWithinMs) joins that wait too, and meets the lock at
// once: it is the same gesture of the user's, given while the program
// waited (the click on another window's × or menu, whose activation first
// stored what the window left; the 終了 that follows), not a try of its own.
class CommandWait {
public:
    explicit CommandWait(const QSqlDatabase &db = VededDB);
    ~CommandWait();
    CommandWait(const CommandWait &) = delete;
    CommandWait &operator=(const CommandWait &) = delete;

    static constexpr int JoinsSpentWithinMs = 1000;

    // How the commands' waits of this run ended, counted as each command
    // ends (the outermost only: a command within another is the other's):
    // a look at what a command waited, by the wait itself.
    struct Tally {
        int metNoLock = 0;   // nothing held the book
        int gotThrough = 0;  // waited, and the lock came free within the time
        int ranOut = 0;      // waited its whole time, and met the lock still held
        int joined = 0;      // joined a wait that ran out just before, and waited no more
        qint64 waitedMs = 0; // the time the waits slept, all together
    };
    static Tally Counted();

private:
    static int wait(void *self, int count);

    QSqlDatabase db_;
    sqlite3 *handle_ = nullptr;
    qint64 waitedUs_ = 0;
    // What the command took over from the wait it joined, spent already.
    qint64 joinedUs_ = 0;
    bool ranOut_ = false;
};

} // namespace operationDB

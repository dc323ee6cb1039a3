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
class CommandWait {
public:
    explicit CommandWait(const QSqlDatabase &db = VededDB);
    ~CommandWait();
    CommandWait(const CommandWait &) = delete;
    CommandWait &operator=(const CommandWait &) = delete;

private:
    static int wait(void *self, int count);

    QSqlDatabase db_;
    sqlite3 *handle_ = nullptr;
    qint64 waitedUs_ = 0;
};

} // namespace operationDB

#pragma once
// Another program's store on a database file, as a second instance of the
// program makes it: on a connection of its own, in a thread of its own, the
// file's write lock is taken (BEGIN IMMEDIATE), held for a while, and a row
// is written and committed. While it holds the lock, a store of this process
// can only wait for it.
//
// Header-only, like FailingWrites.h; the test executable links SQLite.
#include <QFile>
#include <QString>
#include <chrono>
#include <future>
#include <sqlite3.h>
#include <string>
#include <thread>

class OtherWriter {
public:
    // The lock on file taken once the constructor returns (holding() says
    // whether it was), held for holdMs, then `sql` run and committed.
    OtherWriter(const QString &file, int holdMs, const QString &sql = QString())
    {
        std::promise<bool> taken;
        std::future<bool> lockTaken = taken.get_future();
        thread_ = std::thread([this, path = QFile::encodeName(file).toStdString(), holdMs,
                               statement = sql.toStdString(), taken = std::move(taken)]() mutable {
            sqlite3 *db = nullptr;
            bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            taken.set_value(ok);
            if (ok) {
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                ok = statement.empty() || sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
                // Taken with the lock still held: no store of another
                // connection can have ended before it.
                commitTime_ = std::chrono::steady_clock::now();
                ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (!ok)
                    error_ = sqlite3_errmsg(db);
            }
            committed_ = ok;
            sqlite3_close(db);
        });
        holding_ = lockTaken.get();
    }
    ~OtherWriter() { finish(); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    bool holding() const { return holding_; }
    // Waits for the other store's end: whether its write was committed.
    bool finish()
    {
        if (thread_.joinable())
            thread_.join();
        return committed_;
    }
    std::string error() const { return error_; }
    // When the other store gave its COMMIT (steady clock), still holding the
    // lock: a store of this process that waited for it ends after this.
    // Read after finish().
    std::chrono::steady_clock::time_point commitTime() const { return commitTime_; }

private:
    std::thread thread_;
    bool holding_ = false;
    bool committed_ = false;
    std::string error_;
    std::chrono::steady_clock::time_point commitTime_{};
};

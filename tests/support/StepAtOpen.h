#pragma once
// SQLite's file layer with one step run as a connection opens the database
// file of one name, before the open reaches it: the moment between a look at
// a book's path and its open.
//
// Header-only, like BookFixture.h.
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <sqlite3.h>
#include <utility>

// The layer in place before it does everything else, and is in place again
// at the end.
class StepAtOpen {
public:
    StepAtOpen(const QString &file, std::function<void()> step)
    {
        name_ = QFileInfo(file).fileName().toUtf8();
        step_ = std::move(step);
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "step_at_open";
        vfs_.pNext = nullptr;
        vfs_.xOpen = &StepAtOpen::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~StepAtOpen()
    {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        step_ = nullptr;
    }
    static bool stepped() { return !step_; }

private:
    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
    {
        if (step_ && name && (flags & SQLITE_OPEN_MAIN_DB) && QByteArray(name).endsWith('/' + name_))
            std::exchange(step_, nullptr)();
        return real_->xOpen(real_, name, f, flags, outFlags);
    }
    static inline sqlite3_vfs vfs_{};
    static inline sqlite3_vfs *real_ = nullptr;
    static inline QByteArray name_;
    static inline std::function<void()> step_;
};

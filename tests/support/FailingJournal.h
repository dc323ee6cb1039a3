#pragma once
// A journal the system refuses to make: the next journal SQLite creates for
// a database file under the armed folder (or the folders in it) is refused
// by the system's open with a chosen error (EIO as a failing disk gives it,
// ENOSPC as a full disk does), once; every other call goes through. The
// refusal comes from the C library's open itself, as the kill sweep's
// counter defines it in the test executable (KillSweepCalls.h), so SQLite
// and the program meet it as they meet a disk's: below everything they put
// in front of the system's call.
//
// Header-only, like FailingWrites.h; the test executable links SQLite.
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>

#include "support/KillSweepCalls.h"

namespace FailingJournal {

namespace Detail {

using OpenCall = int (*)(const char *, int, int);

struct State {
    OpenCall previous = nullptr; // the open SQLite's file layer used before
    QString folder;              // canonical; empty: not armed
    int error = 0;
    long long refused = 0;
};

inline State &state()
{
    static State s;
    return s;
}

inline bool isJournalToMake(const char *path, int flags)
{
    static const std::string suffix = "-journal";
    const std::string p = path ? path : "";
    struct stat st {};
    return (flags & O_CREAT) != 0 && p.size() > suffix.size() &&
           p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0 && ::lstat(p.c_str(), &st) != 0;
}

inline bool underArmed(const std::string &folder)
{
    const State &s = state();
    const QString canonical = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    return !s.folder.isEmpty() && !canonical.isEmpty() &&
           (canonical == s.folder || canonical.startsWith(s.folder + QLatin1Char('/')));
}

// SQLite's open of a file: a journal to make under the armed folder is
// handed to the system with the counter set to refuse the first change
// there, which is this creation.
inline int open(const char *path, int flags, int mode)
{
    State &s = state();
    if (s.folder.isEmpty() || !isJournalToMake(path, flags))
        return s.previous(path, flags, mode);
    const std::string p = path;
    const std::string folder = p.substr(0, p.rfind('/'));
    if (!underArmed(folder))
        return s.previous(path, flags, mode);
    s.folder.clear();
    KillSweep::Calls::startFailing(1, s.error, {folder});
    const int fd = s.previous(path, flags, mode);
    const int error = errno;
    KillSweep::Calls::stop();
    if (fd < 0 && error == s.error)
        ++s.refused;
    errno = error;
    return fd;
}

// Puts the open above in front of the one SQLite's file layer uses, once
// per process.
inline bool install()
{
    State &s = state();
    if (s.previous)
        return true;
    sqlite3_vfs *unixLayer = sqlite3_vfs_find("unix");
    if (!unixLayer || unixLayer->iVersion < 3 || !unixLayer->xGetSystemCall || !unixLayer->xSetSystemCall)
        return false;
    s.previous = reinterpret_cast<OpenCall>(unixLayer->xGetSystemCall(unixLayer, "open"));
    if (!s.previous)
        return false;
    return unixLayer->xSetSystemCall(unixLayer, "open", reinterpret_cast<sqlite3_syscall_ptr>(&Detail::open)) ==
           SQLITE_OK;
}

} // namespace Detail

// The next journal made under folder is refused with error (an errno value).
inline ::testing::AssertionResult Arm(const QString &folder, int error)
{
    if (!Detail::install())
        return ::testing::AssertionFailure() << "no open of SQLite's file layer to stand in front of";
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return ::testing::AssertionFailure() << "no such folder: " << folder.toStdString();
    Detail::State &s = Detail::state();
    s.error = error;
    s.refused = 0;
    s.folder = canonical;
    return ::testing::AssertionSuccess();
}

inline void Disarm()
{
    Detail::state().folder.clear();
}

// Journals refused since Arm.
inline long long Refused()
{
    return Detail::state().refused;
}

// Disarms at the end of a scope.
struct Guard {
    ~Guard() { Disarm(); }
};

} // namespace FailingJournal

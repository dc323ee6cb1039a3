#pragma once
// A disk that fails the look the guard of the program's own files takes at a
// path (OwnFiles::Of): from the Nth look on, each fails with a disk I/O
// error (or the error given), as a failing disk or a file server gone away
// gives it; the looks before it see the files as they are. Or a folder no
// look may enter: every look at a path inside it fails, as a folder without
// permissions does for anyone but the superuser, and the folder itself is
// seen; or a path whose own look fails too.
//
// Header-only, like FailingReads.h.
#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "storage/OwnFiles.h"

namespace FailingLooks {

namespace Detail {

struct State {
    long long looks = 0;  // looks since Arm
    long long failAt = 0; // 0: none fails
    long long failed = 0;
    int error = EIO;
    std::string inside; // "folder/": every look under it fails; empty: none
    std::string at;     // every look at it fails too; empty: none
};

inline State &state()
{
    static State s;
    return s;
}

inline int look(const char *path, struct stat *st, bool followLinks)
{
    State &s = state();
    if (!s.inside.empty() && (std::string(path).compare(0, s.inside.size(), s.inside) == 0 || path == s.at)) {
        ++s.failed;
        errno = s.error;
        return -1;
    }
    if (s.failAt > 0 && ++s.looks >= s.failAt) {
        ++s.failed;
        errno = s.error;
        return -1;
    }
    return followLinks ? ::stat(path, st) : ::lstat(path, st);
}

} // namespace Detail

// From now on the nth look of the guard and every one after it fail.
inline void Arm(long long nth, int error = EIO)
{
    Detail::state() = Detail::State{0, nth, 0, error, {}, {}};
    OwnFiles::SetLook(&Detail::look);
}

// From now on every look at a path inside folder (its native name, without
// a slash at its end) fails with error; the folder itself is seen.
inline void ArmInside(const std::string &folder, int error = EACCES)
{
    Detail::state() = Detail::State{0, 0, 0, error, folder + '/', {}};
    OwnFiles::SetLook(&Detail::look);
}

// The same, and every look at path itself fails as well.
inline void ArmAt(const std::string &path, int error = EIO)
{
    Detail::state() = Detail::State{0, 0, 0, error, path + '/', path};
    OwnFiles::SetLook(&Detail::look);
}

inline void Disarm()
{
    Detail::state().failAt = 0;
    Detail::state().inside.clear();
    Detail::state().at.clear();
    OwnFiles::SetLook(nullptr);
}

// The looks failed since Arm.
inline long long Failed()
{
    return Detail::state().failed;
}

} // namespace FailingLooks

#pragma once
// A disk that fails the look the guard of the program's own files takes at a
// path (OwnFiles::Of): from the Nth look on, each fails with a disk I/O
// error (or the error given), as a failing disk or a file server gone away
// gives it; the looks before it see the files as they are.
//
// Header-only, like FailingReads.h.
#include <cerrno>
#include <sys/stat.h>

#include "storage/OwnFiles.h"

namespace FailingLooks {

namespace Detail {

struct State {
    long long looks = 0;  // looks since Arm
    long long failAt = 0; // 0: none fails
    long long failed = 0;
    int error = EIO;
};

inline State &state()
{
    static State s;
    return s;
}

inline int look(const char *path, struct stat *st, bool followLinks)
{
    State &s = state();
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
    Detail::state() = Detail::State{0, nth, 0, error};
    OwnFiles::SetLook(&Detail::look);
}

inline void Disarm()
{
    Detail::state().failAt = 0;
    OwnFiles::SetLook(nullptr);
}

// The looks failed since Arm.
inline long long Failed()
{
    return Detail::state().failed;
}

} // namespace FailingLooks

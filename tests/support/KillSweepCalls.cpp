// The C library's writing calls, defined in the test executable so that they
// come before the library's own (and before the sanitizers' wrappers of
// them): each passes the call on to the next definition, and in a child of a
// kill sweep it first counts the calls that change a file under the counted
// folders and ends the process, as a kill, just before the one it was told;
// or, in a write sweep of this process, refuses the one it was told with an
// error, as a failing disk does.
//
// Nothing from Qt here, and no header that renames the calls to their 64-bit
// forms: each symbol is defined once, under its own name.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

#include "support/KillSweepCalls.h"

namespace KillSweep::Calls {

namespace {

struct State {
    std::atomic<bool> active{false};   // a child of a sweep
    std::atomic<bool> counting{false}; // its command has started
    std::atomic<long long> count{0};
    long long killAt = 0; // 0: count only
    long long failAt = 0; // 0: refuse none
    int failError = 0;
    bool full = false;          // only data writes count, refused from failAt on
    const char *only = nullptr; // only calls of this kind count, the failAt-th refused
    std::vector<std::string> folders;
};

State &state()
{
    static State s;
    return s;
}

bool under(const std::string &path)
{
    for (const std::string &f : state().folders) {
        if (path.size() >= f.size() && path.compare(0, f.size(), f) == 0 &&
            (path.size() == f.size() || path[f.size()] == '/'))
            return true;
    }
    return false;
}

std::string linkOf(const char *link)
{
    char buf[4096];
    const ssize_t n = readlink(link, buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, size_t(n));
}

std::string pathOfFd(int fd)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return linkOf(link);
}

std::string pathAt(int dirfd, const char *path)
{
    if (!path)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char buf[4096];
        if (!getcwd(buf, sizeof buf))
            return {};
        base = buf;
    } else {
        base = pathOfFd(dirfd);
    }
    return base + "/" + path;
}

bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// One change to a file under the counted folders is about to be made.
// Whether the call is refused (failAt) rather than made.
bool change(const char *kind = nullptr)
{
    State &s = state();
    if (s.full || (s.only && (!kind || std::strcmp(kind, s.only) != 0)))
        return false;
    const long long n = ++s.count;
    if (s.killAt > 0 && n == s.killAt)
        _exit(KilledCode);
    return s.failAt > 0 && n == s.failAt;
}

// A write of data, which a full disk refuses.
bool dataChange()
{
    State &s = state();
    if (!s.full)
        return change();
    const long long n = ++s.count;
    return s.failAt > 0 && n >= s.failAt;
}

int refused()
{
    errno = state().failError;
    return -1;
}

bool watching()
{
    return state().active.load(std::memory_order_relaxed) && state().counting.load(std::memory_order_relaxed);
}

bool onFd(int fd)
{
    return watching() && under(pathOfFd(fd)) && change();
}

// A sync counts as a sync of a folder ("dirsync") or of a file ("sync").
bool onSync(int fd)
{
    if (!watching() || !under(pathOfFd(fd)))
        return false;
    struct stat st;
    return change(fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? "dirsync" : "sync");
}

bool onData(int fd)
{
    return watching() && under(pathOfFd(fd)) && dataChange();
}

bool onPath(int dirfd, const char *path)
{
    return watching() && under(pathAt(dirfd, path)) && change();
}

// Only a call that changes something counts: a folder made where there was
// none, a name removed or moved that was there.
bool onPathIf(int dirfd, const char *path, bool whenThere, const char *kind = nullptr)
{
    if (!watching())
        return false;
    const std::string p = pathAt(dirfd, path);
    return under(p) && exists(p) == whenThere && change(kind);
}

bool onOpen(int dirfd, const char *path, int flags)
{
    if (!watching() || !(flags & (O_CREAT | O_TRUNC)))
        return false;
    const std::string p = pathAt(dirfd, path);
    if (!under(p))
        return false;
    const bool there = exists(p);
    return ((flags & O_CREAT && !there) || (flags & O_TRUNC && there)) && change();
}

template <typename F> F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

void startFailing(long long failAt, int error, std::vector<std::string> folders)
{
    start(0, std::move(folders), true);
    state().failError = error;
    state().failAt = failAt;
}

void startFull(long long fromWrite, std::vector<std::string> folders)
{
    start(0, std::move(folders), true);
    state().failError = ENOSPC;
    state().full = true;
    state().failAt = fromWrite;
}

void startFailingCall(const char *call, long long nth, int error, std::vector<std::string> folders)
{
    start(0, std::move(folders), true);
    state().failError = error;
    state().only = call;
    state().failAt = nth;
}

void start(long long killAt, std::vector<std::string> folders, bool countNow)
{
    State &s = state();
    s.failAt = 0;
    s.full = false;
    s.only = nullptr;
    s.killAt = killAt;
    s.folders = std::move(folders);
    s.count = 0;
    s.counting = countNow;
    s.active = true;
}

void startCounting()
{
    state().count = 0;
    state().counting = true;
}

void stop()
{
    state().active = false;
    state().failAt = 0;
    state().full = false;
    state().only = nullptr;
}

long long counted()
{
    return state().count;
}

bool counting()
{
    return state().active && state().counting;
}

} // namespace KillSweep::Calls

using namespace KillSweep::Calls;

// Resolved on first use; two threads resolving at once find the same one.
#define NEXT(name)                                                                                                     \
    static decltype(&::name) resolved = nullptr;                                                                       \
    if (!resolved)                                                                                                     \
        resolved = next<decltype(&::name)>(#name);                                                                     \
    const auto real = resolved

extern "C" {

ssize_t write(int fd, const void *buf, size_t n)
{
    NEXT(write);
    if (onData(fd))
        return refused();
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t offset)
{
    NEXT(pwrite);
    if (onData(fd))
        return refused();
    return real(fd, buf, n, offset);
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t offset)
{
    NEXT(pwrite64);
    if (onData(fd))
        return refused();
    return real(fd, buf, n, offset);
}

ssize_t writev(int fd, const struct iovec *iov, int count)
{
    NEXT(writev);
    if (onData(fd))
        return refused();
    return real(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec *iov, int count, off_t offset)
{
    NEXT(pwritev);
    if (onData(fd))
        return refused();
    return real(fd, iov, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec *iov, int count, off64_t offset)
{
    NEXT(pwritev64);
    if (onData(fd))
        return refused();
    return real(fd, iov, count, offset);
}

int ftruncate(int fd, off_t length) __THROW
{
    NEXT(ftruncate);
    if (onFd(fd))
        return refused();
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) __THROW
{
    NEXT(ftruncate64);
    if (onFd(fd))
        return refused();
    return real(fd, length);
}

int truncate(const char *path, off_t length) __THROW
{
    NEXT(truncate);
    if (onPath(AT_FDCWD, path))
        return refused();
    return real(path, length);
}

int truncate64(const char *path, off64_t length) __THROW
{
    NEXT(truncate64);
    if (onPath(AT_FDCWD, path))
        return refused();
    return real(path, length);
}

int fsync(int fd)
{
    NEXT(fsync);
    if (onSync(fd))
        return refused();
    return real(fd);
}

int fdatasync(int fd)
{
    NEXT(fdatasync);
    if (onSync(fd))
        return refused();
    return real(fd);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    NEXT(fallocate);
    if (onData(fd))
        return refused();
    return real(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    NEXT(fallocate64);
    if (onData(fd))
        return refused();
    return real(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length)
{
    NEXT(posix_fallocate);
    if (onData(fd))
        return refused();
    return real(fd, offset, length);
}

int posix_fallocate64(int fd, off64_t offset, off64_t length)
{
    NEXT(posix_fallocate64);
    if (onData(fd))
        return refused();
    return real(fd, offset, length);
}

ssize_t copy_file_range(int in, off64_t *inOffset, int out, off64_t *outOffset, size_t n, unsigned int flags)
{
    NEXT(copy_file_range);
    if (onData(out))
        return refused();
    return real(in, inOffset, out, outOffset, n, flags);
}

ssize_t sendfile(int out, int in, off_t *offset, size_t n) __THROW
{
    NEXT(sendfile);
    if (onData(out))
        return refused();
    return real(out, in, offset, n);
}

ssize_t sendfile64(int out, int in, off64_t *offset, size_t n) __THROW
{
    NEXT(sendfile64);
    if (onData(out))
        return refused();
    return real(out, in, offset, n);
}

// A copy that shares the source's blocks (FICLONE) writes the whole file at
// once on a file system that can.
int ioctl(int fd, unsigned long request, ...) __THROW
{
    NEXT(ioctl);
    va_list ap;
    va_start(ap, request);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    if ((request == FICLONE || request == FICLONERANGE) && onData(fd))
        return refused();
    return real(fd, request, arg);
}

int rename(const char *from, const char *to) __THROW
{
    NEXT(rename);
    if (watching() && (under(pathAt(AT_FDCWD, from)) || under(pathAt(AT_FDCWD, to))) && change("rename"))
        return refused();
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to) __THROW
{
    NEXT(renameat);
    if (watching() && (under(pathAt(fromDir, from)) || under(pathAt(toDir, to))) && change("rename"))
        return refused();
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags) __THROW
{
    NEXT(renameat2);
    if (watching() && (under(pathAt(fromDir, from)) || under(pathAt(toDir, to))) && change("rename"))
        return refused();
    return real(fromDir, from, toDir, to, flags);
}

int link(const char *from, const char *to) __THROW
{
    NEXT(link);
    if (onPathIf(AT_FDCWD, to, false))
        return refused();
    return real(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags) __THROW
{
    NEXT(linkat);
    if (onPathIf(toDir, to, false))
        return refused();
    return real(fromDir, from, toDir, to, flags);
}

int unlink(const char *path) __THROW
{
    NEXT(unlink);
    if (onPathIf(AT_FDCWD, path, true))
        return refused();
    return real(path);
}

int unlinkat(int dir, const char *path, int flags) __THROW
{
    NEXT(unlinkat);
    if (onPathIf(dir, path, true))
        return refused();
    return real(dir, path, flags);
}

int rmdir(const char *path) __THROW
{
    NEXT(rmdir);
    if (onPathIf(AT_FDCWD, path, true, "rmdir"))
        return refused();
    return real(path);
}

int mkdir(const char *path, mode_t mode) __THROW
{
    NEXT(mkdir);
    if (onPathIf(AT_FDCWD, path, false, "mkdir"))
        return refused();
    return real(path, mode);
}

int mkdirat(int dir, const char *path, mode_t mode) __THROW
{
    NEXT(mkdirat);
    if (onPathIf(dir, path, false, "mkdir"))
        return refused();
    return real(dir, path, mode);
}

int open(const char *path, int flags, ...)
{
    NEXT(open);
    mode_t mode = 0;
    if (flags & (O_CREAT | __O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    if (onOpen(AT_FDCWD, path, flags))
        return refused();
    return real(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    NEXT(open64);
    mode_t mode = 0;
    if (flags & (O_CREAT | __O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    if (onOpen(AT_FDCWD, path, flags))
        return refused();
    return real(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    NEXT(openat);
    mode_t mode = 0;
    if (flags & (O_CREAT | __O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    if (onOpen(dir, path, flags))
        return refused();
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...)
{
    NEXT(openat64);
    mode_t mode = 0;
    if (flags & (O_CREAT | __O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = va_arg(ap, mode_t);
        va_end(ap);
    }
    if (onOpen(dir, path, flags))
        return refused();
    return real(dir, path, flags, mode);
}

int creat(const char *path, mode_t mode)
{
    NEXT(creat);
    if (onOpen(AT_FDCWD, path, O_CREAT | O_TRUNC))
        return refused();
    return real(path, mode);
}

int creat64(const char *path, mode_t mode)
{
    NEXT(creat64);
    if (onOpen(AT_FDCWD, path, O_CREAT | O_TRUNC))
        return refused();
    return real(path, mode);
}

} // extern "C"

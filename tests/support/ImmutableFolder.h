#pragma once
// A folder in which nothing can be made or changed, root included: the
// immutable flag of the file system, for tests of a folder that cannot be
// written (a test run as root passes every permission check).
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Immutable {

// Sets or clears the flag of a folder, or of a file when not `folder`;
// false where the file system has none.
inline bool set(const QString &folder, bool on, bool isFolder = true)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | (isFolder ? O_DIRECTORY : O_NONBLOCK));
    int flags = 0;
    const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL),
                       ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0)
        ::close(fd);
    return done;
}

} // namespace Immutable

// The flag set while it lives.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const QString &path) : path_(path) { ok_ = Immutable::set(path_, true); }
    ~ImmutableFolder()
    {
        if (ok_)
            Immutable::set(path_, false);
    }
    ImmutableFolder(const ImmutableFolder &) = delete;
    ImmutableFolder &operator=(const ImmutableFolder &) = delete;
    bool ok() const { return ok_; }

private:
    QString path_;
    bool ok_ = false;
};

// Putting a file written through QSaveFile in place whole (see SaveFile.h).
#include "platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SystemError.h"

namespace Platform {

namespace {

const QString kCopyPrefix = QStringLiteral(".tomekari-save-");

bool stillNamed(int fd, const QByteArray &path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// A save holds an exclusive lock on its copy until the copy is in place (the
// system drops it when the process ends, however it ends), so a copy whose
// lock can be taken is one a killed save left. A file system without locks
// gives no such proof, and its copies stay.
void removeLeftCopies(const QString &folder)
{
    static const QRegularExpression form(QStringLiteral("^\\.tomekari-save-[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!form.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path))
            ::unlink(path.constData());
        ::close(fd);
    }
}

QString randomPart()
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))]);
    return s;
}

} // namespace

bool CommitWhole(QSaveFile &file, QString *reason)
{
    const auto fail = [&](const QString &why) {
        *reason = why;
        file.cancelWriting();
        return false;
    };
    if (!file.flush())
        return fail(SystemErrorText(file));
    const int fd = file.handle();
    if (::fsync(fd) != 0)
        return fail(SystemErrorText(errno));
    // A link chosen as the target stays a link: the file it leads to is
    // replaced, as QSaveFile does.
    QString target = QFileInfo(file.fileName()).absoluteFilePath();
    if (const QFileInfo info(target); info.isSymLink() && !info.canonicalFilePath().isEmpty())
        target = info.canonicalFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    removeLeftCopies(folder);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return fail(SystemErrorText(errno));
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    QByteArray copy;
    for (int tries = 0;; ++tries) {
        copy = QFile::encodeName(QDir(folder).filePath(kCopyPrefix + randomPart()));
        if (::linkat(AT_FDCWD, self, AT_FDCWD, copy.constData(), AT_SYMLINK_FOLLOW) == 0)
            break;
        if (errno != EEXIST || tries == 100)
            return fail(SystemErrorText(errno));
    }
    if (::rename(copy.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(copy.constData());
        return fail(SystemErrorText(error));
    }
    // What QSaveFile wrote is in place under the name; its own file goes.
    file.cancelWriting();
    return true;
}

} // namespace Platform

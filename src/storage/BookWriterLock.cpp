// The writer's lock of a book: flock(2) on a lock file beside the data folder,
// held on one descriptor for as long as this copy has the book open, and
// taken away by its holder as it lets go. A lock file nobody holds (a killed
// run's) keeps nothing read-only.
#include "storage/BookWriterLock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/App.h"

namespace BookWriterLock {

namespace {

struct Held {
    QString file; // the book's file whose lock fd holds
    int fd = -1;
    bool elsewhere = false; // the open book is held elsewhere
    int unlooked = 0;       // the error of the look that failed, 0 for none
};

Held &held()
{
    static Held h;
    return h;
}

LockLook &installedLook()
{
    static LockLook look = nullptr;
    return look;
}

// Beside the data folder, as the instances' locks are, so that nothing is
// made in the data folder: data/Kakeibo_0001/Kakeibo_0001.sqlite is locked
// by .data-Kakeibo_0001.writer next to data.
QByteArray lockPathOf(const QString &file)
{
    const QFileInfo book(file);
    const QFileInfo data(QFileInfo(book.absolutePath()).absolutePath());
    return QFile::encodeName(data.absolutePath() + u'/' + FileName(data.fileName(), book.completeBaseName()));
}

// The lock file of file open on a descriptor of its own (made where it is
// not there yet), or -1 with the reason in *error; -1 with 0 where no lock
// file is there and none can be made (a folder that cannot be written):
// nobody can hold it then.
int openLock(const QString &file, int *error)
{
    *error = 0;
    const QByteArray path = lockPathOf(file);
    struct stat st {};
    const int looked = installedLook() ? installedLook()(path.constData(), &st) : ::lstat(path.constData(), &st);
    if (looked != 0 && errno != ENOENT) {
        *error = errno;
        return -1;
    }
    // Anything but a regular file under the lock's name is no lock the
    // program made: it cannot tell whether another copy holds the book.
    if (looked == 0 && !S_ISREG(st.st_mode)) {
        *error = S_ISLNK(st.st_mode) ? ELOOP : EISDIR;
        return -1;
    }
    const int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(path.constData(), O_RDONLY | flags);
    if (fd < 0 && errno != ENOENT)
        *error = errno;
    return fd;
}

// Locks fd for this copy alone, without waiting: 0, or the error.
int lockAlone(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

// Whether the lock file fd has open is still the one at path.
bool stillAtPath(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

void closeHeld()
{
    Held &h = held();
    // Taken away while still locked, so that no copy finds it free at its
    // path and then loses it (a copy that locked it meanwhile finds it gone
    // and locks the one at the path); closed rather than unlocked, which
    // would end the lock for a copy forked from this one too.
    if (h.fd >= 0) {
        const QByteArray path = lockPathOf(h.file);
        if (stillAtPath(h.fd, path))
            ::unlink(path.constData());
        ::close(h.fd);
    }
    h.fd = -1;
    h.file.clear();
}

} // namespace

QString FileName(const QString &dataFolderName, const QString &bookName)
{
    return u'.' + dataFolderName + u'-' + bookName + QStringLiteral(".writer");
}

Found Take(const QString &file)
{
    Held &h = held();
    const QString absolute = QFileInfo(file).absoluteFilePath();
    if (!h.file.isEmpty() && h.file == absolute)
        return Found::Here;
    closeHeld();
    h.elsewhere = false;
    h.unlooked = 0;
    const QByteArray path = lockPathOf(absolute);
    int error = 0;
    // A lock file taken away by its last holder as this copy locked it is
    // no lock: the one now at the path is locked in its place.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = openLock(absolute, &error);
        if (fd < 0) {
            if (error == 0) {
                h.file = absolute;
                return Found::Here;
            }
            break;
        }
        // A look at the lock by another copy holds it for a moment only.
        int refused = lockAlone(fd);
        for (int wait = 0; refused == EWOULDBLOCK && wait < 3; ++wait) {
            ::usleep(2000);
            refused = lockAlone(fd);
        }
        if (refused != 0) {
            ::close(fd);
            h.elsewhere = true;
            if (refused == EWOULDBLOCK)
                return Found::Elsewhere;
            h.unlooked = refused;
            return Found::Unlooked;
        }
        if (!stillAtPath(fd, path)) {
            ::close(fd);
            continue;
        }
        h.fd = fd;
        h.file = absolute;
        return Found::Here;
    }
    h.elsewhere = true;
    h.unlooked = error != 0 ? error : EAGAIN;
    return Found::Unlooked;
}

void Release()
{
    closeHeld();
    held().elsewhere = false;
    held().unlooked = 0;
}

bool HoldsFor(const QString &file)
{
    return !held().file.isEmpty() && held().file == QFileInfo(file).absoluteFilePath();
}

bool HeldElsewhere()
{
    return held().elsewhere;
}

bool HeldByAnother(const QString &file, QString *unlooked)
{
    if (unlooked)
        unlooked->clear();
    if (HoldsFor(file))
        return false;
    int error = 0;
    const QByteArray path = lockPathOf(file);
    struct stat st {};
    const int looked = installedLook() ? installedLook()(path.constData(), &st) : ::lstat(path.constData(), &st);
    // No lock file: nobody holds the book, and the look makes none.
    if (looked != 0 && errno == ENOENT)
        return false;
    int fd = -1;
    if (looked != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISLNK(st.st_mode) ? ELOOP : EISDIR;
    } else {
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT)
            return false;
        if (fd < 0)
            error = errno;
    }
    if (fd >= 0) {
        // A shared lock taken and let go of at once: free where it is taken.
        int locking = 0;
        while ((locking = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
        }
        const int refused = locking == 0 ? 0 : errno;
        ::close(fd);
        if (refused == 0)
            return false;
        if (refused == EWOULDBLOCK)
            return true;
        error = refused;
    }
    if (unlooked)
        *unlooked = Platform::SystemErrorText(error);
    return true;
}

QString HeldWords(const QString &bookName)
{
    const QString book = QStringLiteral("家計簿「") + bookName + QStringLiteral("」は、");
    const int error = held().unlooked;
    const QString why =
        error == 0 ? QStringLiteral("ほかに起動しているトメカリで開いているため")
                   : QStringLiteral("ほかに起動しているトメカリで開いているかどうかを確かめられなかったため（") +
                         Platform::SystemErrorText(error) + QStringLiteral("）");
    return book + why + QStringLiteral("、読み取り専用で開きました。") + QChar(13) +
           QStringLiteral("ここで変更したことは、そのトメカリで家計簿を閉じたあとに、「家計簿の切替」でこの家計簿を"
                          "選んで開き直すまで保存されません。");
}

QString RefusedWords()
{
    const QString book = QStringLiteral("家計簿「") + App.KakeiboName + QStringLiteral("」は、");
    const QString why = held().unlooked == 0
                            ? QStringLiteral("ほかに起動しているトメカリで開いているため")
                            : QStringLiteral("ほかに起動しているトメカリで開いているかどうかを確かめられなかったため");
    return book + why +
           QStringLiteral(
               "、読み取り専用です。そのトメカリで家計簿を閉じたあとに開き直すまで、ここでの変更は保存されません");
}

bool RefusesWrite(const QString &notDone)
{
    if (!HeldElsewhere())
        return false;
    HanyoMessageModule::CommandFailed(notDone, RefusedWords());
    return true;
}

void SetLockLook(LockLook look)
{
    installedLook() = look;
}

} // namespace BookWriterLock

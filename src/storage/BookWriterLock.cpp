// The writer's lock of a book: an open-file-description lock (F_OFD_SETLK) on
// one byte of the book's file itself, far from the bytes SQLite locks, held
// on a descriptor of this copy's own for as long as it has the book open.
// The lock is the file's, so every path that reaches the file finds it, and
// nothing is made anywhere for it.
#include "storage/BookWriterLock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/App.h"

namespace BookWriterLock {

namespace {

// SQLite's unix files lock the bytes from 0x40000000 on (its pending,
// reserved and shared bytes, 512 in all) with POSIX locks; the writer's
// lock lies at 2^62, beyond any page a book can have (SQLite's largest file
// is below 2^48), so that it never meets SQLite's locks nor covers a page
// SQLite reads or writes (where a file server makes byte-range locks
// binding, a locked page would refuse SQLite's own reads). A lock beyond a
// file's end is a lock all the same.
constexpr off_t kLockByte = off_t(1) << 62;

struct Held {
    int fd = -1;           // the book's file, open on a descriptor of this copy's
    bool writable = false; // fd is open for writing, as the lock needs
    dev_t dev = 0;         // the file fd has open
    ino_t ino = 0;
    bool locked = false; // this copy holds the writer's lock on fd
    // Earlier descriptors of the same file (the read-only one of a book that
    // could not be written then), closed with fd: a close while SQLite holds
    // locks of the file would end them.
    std::vector<int> spare;
    bool elsewhere = false; // the open book is held elsewhere
    int unlooked = 0;       // the error of the look that failed, 0 for none
};

Held &held()
{
    static Held h;
    return h;
}

LockCall &installedCall()
{
    static LockCall call = nullptr;
    return call;
}

// One lock call on fd, as the system makes it unless a test stands in.
int lockCall(int fd, int command, struct flock *lock)
{
    for (;;) {
        const int done = installedCall() ? installedCall()(fd, command, lock) : ::fcntl(fd, command, lock);
        if (done == 0 || errno != EINTR)
            return done;
    }
}

struct flock writerByte(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockByte;
    lock.l_len = 1;
    lock.l_pid = 0; // the system's rule for an open file description's lock
    return lock;
}

int openFile(const QByteArray &path, int mode)
{
    return ::open(path.constData(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

bool sameFile(const struct stat &st)
{
    const Held &h = held();
    return h.fd >= 0 && st.st_dev == h.dev && st.st_ino == h.ino;
}

// Closed only once the book's connection is closed (or before it opens): a
// close ends the locks SQLite holds of the file in this process.
void closeHeld()
{
    Held &h = held();
    if (h.fd >= 0)
        ::close(h.fd);
    for (const int fd : h.spare)
        ::close(fd);
    h.spare.clear();
    h.fd = -1;
    h.writable = false;
    h.locked = false;
    h.dev = 0;
    h.ino = 0;
}

void keep(int fd, const struct stat &st, bool writable)
{
    Held &h = held();
    if (h.fd >= 0)
        h.spare.push_back(h.fd);
    h.fd = fd;
    h.writable = writable;
    h.dev = st.st_dev;
    h.ino = st.st_ino;
}

bool unwritable(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

} // namespace

Found Take(const QString &file)
{
    Held &h = held();
    h.elsewhere = false;
    h.unlooked = 0;
    const QByteArray path = QFile::encodeName(file);
    struct stat st {};
    const bool same = ::stat(path.constData(), &st) == 0 && sameFile(st);
    if (same && h.locked)
        return Found::Here;
    if (!same)
        closeHeld();
    const auto unlooked = [&h](int error) {
        h.elsewhere = true;
        h.unlooked = error;
        return Found::Unlooked;
    };
    if (!h.writable) {
        const int fd = openFile(path, O_RDWR);
        if (fd < 0) {
            const int error = errno;
            if (!unwritable(error))
                return unlooked(error);
            // Nobody can write the book here, this copy included: it opens
            // read-only for that reason, the file kept open to look through.
            if (h.fd < 0) {
                const int readOnly = openFile(path, O_RDONLY);
                if (readOnly >= 0 && ::fstat(readOnly, &st) == 0)
                    keep(readOnly, st, false);
                else if (readOnly >= 0)
                    ::close(readOnly);
            }
            return Found::Unwritable;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            const int error = S_ISREG(opened.st_mode) ? errno : EISDIR;
            ::close(fd);
            return unlooked(error);
        }
        // Another file took the path since the look: that is the one opened.
        if (h.fd >= 0 && !sameFile(opened)) {
            h.spare.push_back(h.fd);
            h.fd = -1;
        }
        keep(fd, opened, true);
    }
    struct flock lock = writerByte(F_WRLCK);
    if (lockCall(h.fd, F_OFD_SETLK, &lock) == 0) {
        h.locked = true;
        return Found::Here;
    }
    const int refused = errno;
    if (refused != EAGAIN && refused != EACCES)
        return unlooked(refused);
    h.elsewhere = true;
    return Found::Elsewhere;
}

void Release()
{
    closeHeld();
    held().elsewhere = false;
    held().unlooked = 0;
}

bool HoldsFor(const QString &file)
{
    struct stat st {};
    return held().locked && ::stat(QFile::encodeName(file).constData(), &st) == 0 && sameFile(st);
}

bool HeldElsewhere()
{
    return held().elsewhere;
}

namespace {

// Where the lock calls fail so, the book's file system takes no locks (a
// network share without its lock service, a file system that has none, a
// system without open-file-description locks): no second open here finds
// the lock, only a data folder on a disk that takes locks.
bool noLocksFor(int error)
{
    switch (error) {
    case ENOLCK:
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
    case EINVAL:
    case ENOSYS:
        return true;
    default:
        return false;
    }
}

QString dataFolder()
{
    return QStringLiteral("データフォルダ「") + QDir::toNativeSeparators(TomekariApp::GetTomekariFolder()) +
           QStringLiteral("」");
}

} // namespace

bool HeldByAnother(const QString &file, QString *unlooked, bool *noLocks)
{
    if (unlooked)
        unlooked->clear();
    if (noLocks)
        *noLocks = false;
    const auto failed = [unlooked, noLocks](int error) {
        if (unlooked)
            *unlooked = Platform::SystemErrorText(error);
        if (noLocks)
            *noLocks = noLocksFor(error);
        return true;
    };
    const QByteArray path = QFile::encodeName(file);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? false : failed(errno);
    // Nothing there that a copy could hold as a book.
    if (!S_ISREG(st.st_mode))
        return false;
    // The file this copy has open, by whatever name: its own lock is no
    // other's, and a look through another descriptor of it would close one
    // that SQLite's locks of it share.
    int fd = -1;
    bool own = false;
    if (sameFile(st)) {
        if (held().locked)
            return false;
        fd = held().fd;
        own = true;
    } else {
        fd = openFile(path, O_RDONLY);
        if (fd < 0)
            return errno == ENOENT ? false : failed(errno);
    }
    struct flock lock = writerByte(F_WRLCK);
    const int looked = lockCall(fd, F_OFD_GETLK, &lock);
    const int error = errno;
    if (!own)
        ::close(fd);
    if (looked != 0)
        return failed(error);
    return lock.l_type != F_UNLCK;
}

bool TakesNoLocks()
{
    return noLocksFor(held().unlooked);
}

QString NoLocksWayOn()
{
    return QStringLiteral("トメカリを終了してから、") + dataFolder() +
           QStringLiteral("をファイルのロックが使えるディスクに置き、起動し直してください");
}

QString HeldWords(const QString &bookName)
{
    const QString book = QStringLiteral("家計簿「") + bookName + QStringLiteral("」は、");
    const int error = held().unlooked;
    if (error == 0)
        return book + QStringLiteral("ほかに起動しているトメカリで開いているため、読み取り専用で開きました。") +
               QChar(13) +
               QStringLiteral("ここで変更したことは、そのトメカリで家計簿を閉じたあとに、「家計簿の切替」でこの家計簿を"
                              "選んで開き直すまで保存されません。");
    const QString opened =
        book + QStringLiteral("ほかに起動しているトメカリで開いているかどうかを確かめられなかったため（") +
        Platform::SystemErrorText(error) + QStringLiteral("）、読み取り専用で開きました。") + QChar(13);
    if (TakesNoLocks())
        return opened +
               QStringLiteral("家計簿のファイルがあるディスクではファイルのロックが使えないため、"
                              "ここで変更したことは保存されません。") +
               QStringLiteral("この家計簿に書き込むには、トメカリを終了してから、") + dataFolder() +
               QStringLiteral("をファイルのロックが使えるディスク（このコンピュータのディスクなど）に置き、"
                              "起動し直してください。");
    return opened +
           QStringLiteral("ここで変更したことは、「家計簿の切替」でこの家計簿を開き直して書き込めるようになるまで"
                          "保存されません。");
}

QString RefusedWords()
{
    const QString book = QStringLiteral("家計簿「") + App.KakeiboName + QStringLiteral("」は、");
    if (TakesNoLocks())
        return book +
               QStringLiteral("家計簿のファイルがあるディスクでファイルのロックが使えないため、読み取り専用です。"
                              "ここでの変更は保存されません。書き込むには、") +
               NoLocksWayOn();
    if (held().unlooked != 0)
        return book + QStringLiteral(
                          "ほかに起動しているトメカリで開いているかどうかを確かめられなかったため、読み取り専用です。"
                          "開き直して書き込めるようになるまで、ここでの変更は保存されません");
    return book +
           QStringLiteral("ほかに起動しているトメカリで開いているため、読み取り専用です。そのトメカリで家計簿を閉じた"
                          "あとに開き直すまで、ここでの変更は保存されません");
}

bool RefusesWrite(const QString &notDone)
{
    if (!HeldElsewhere())
        return false;
    HanyoMessageModule::CommandFailed(notDone, RefusedWords());
    return true;
}

void SetLockCall(LockCall call)
{
    installedCall() = call;
}

bool LockUnlooked()
{
    return held().elsewhere && held().unlooked != 0;
}

} // namespace BookWriterLock

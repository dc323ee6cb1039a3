// The lock files of running instances: the own lock, made under a name no
// other instance can share, locked by the system and renewed for the run, and
// the judgement of the others' locks, which never blocks and never writes to
// them.
#include "app/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimer>
#include <cerrno>
#include <climits>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SystemError.h"
#include "storage/OwnFiles.h"

namespace {

// A lock younger than this may belong to an instance that is writing it just
// now.
constexpr qint64 kLockBeingWrittenMs = 10 * 1000;
// A running instance renews its lock's time this often; where the file lock
// can't tell, a lock renewed within the longer span still counts, one left
// longer does not, whatever it names.
constexpr int kRenewEveryMs = 60 * 1000;
constexpr qint64 kRenewedLatelyMs = 5 * 60 * 1000;
// Another machine may stamp its lock by a clock of its own (where the file
// server takes the time a client sends), which may be this far off the
// folder's either way without its lock passing for a dead run's.
constexpr qint64 kClocksApartMs = 10 * 60 * 1000;
// A lock holds a few short lines; anything longer is not read further.
constexpr qsizetype kLockReadLimit = 512;
// The line of a lock that names the book its instance has open.
constexpr const char *kBookTag = "book:";

InstanceLock::EntryLook &entryLook()
{
    static InstanceLock::EntryLook look = nullptr;
    return look;
}

InstanceLock::FolderList &folderList()
{
    static InstanceLock::FolderList list = nullptr;
    return list;
}

int lookAtEntry(const char *path, struct stat *st)
{
    return entryLook() ? entryLook()(path, st) : ::lstat(path, st);
}

// The names of the locks in folder, or nothing (errno set) where the folder
// cannot be listed: a failed listing tells nothing of who runs. An earlier
// build's writer's lock of a book is one too: such a build runs while it
// holds it, and what it left is taken away as a dead run's lock is.
std::optional<QStringList> lockNames(const QString &folder)
{
    if (folderList())
        return folderList()(folder);
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::nullopt;
    static const QRegularExpression form(
        QRegularExpression::wildcardToRegularExpression(OwnFiles::LockFileWildcard()) + u'|' +
            QRegularExpression::wildcardToRegularExpression(OwnFiles::EarlierWriterLockWildcard()),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(dir);
        if (!e)
            break;
        const QString name = QFile::decodeName(e->d_name);
        if (form.match(name).hasMatch())
            names << name;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        errno = error;
        return std::nullopt;
    }
    return names;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The own lock: its file, the descriptor that keeps it locked and the timer
// that renews it.
struct OwnLock {
    QString folder;
    QString path;
    int fd = -1;
    QPointer<QTimer> renewal; // gone with the application
    bool lost = false;        // gone, and could not be written again so far
    QString book;             // the book this instance has open, empty for none

    ~OwnLock() { release(); }
    // Removed before the descriptor goes, so no one finds it unlocked first;
    // what took its place under its name stays.
    void release()
    {
        delete renewal.data();
        if (fd >= 0) {
            if (inPlace())
                ::unlink(QFile::encodeName(path).constData());
            ::close(fd);
        }
        lost = false;
        fd = -1;
        folder.clear();
        path.clear();
    }
    // Whether the file at path is still the one we lock (someone may have
    // deleted it).
    bool inPlace() const
    {
        struct stat held {};
        struct stat named {};
        return fd >= 0 && ::fstat(fd, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
               sameFile(held, named);
    }
};

OwnLock &own()
{
    static OwnLock lock;
    return lock;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The clock that stamps a folder's files, which may be the file server's
// and a few minutes off this host's: "now" on it is the time the file system
// gives a file there just now, this instance's own lock as it renews it, or
// else a probe made and removed at once. Read once, when first asked; where
// no file there can be stamped, this host's clock stands in.
class FolderClock {
public:
    explicit FolderClock(QString folder) : folder_(std::move(folder)) {}
    struct timespec now()
    {
        if (!now_)
            now_ = stamp();
        return *now_;
    }

private:
    struct timespec stamp() const
    {
        struct stat st {};
        const OwnLock &o = own();
        if (o.fd >= 0 && QFileInfo(o.path).absolutePath() == folder_ && ::futimens(o.fd, nullptr) == 0 &&
            ::fstat(o.fd, &st) == 0)
            return st.st_mtim;
        const QByteArray probe = QFile::encodeName(
            QDir(folder_).filePath(QStringLiteral(".Tomekari-clock-%1.probe")
                                       .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))));
        const Descriptor fd(
            ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
        if (fd.get() >= 0) {
            const bool stamped = ::fstat(fd.get(), &st) == 0;
            ::unlink(probe.constData());
            if (stamped)
                return st.st_mtim;
        }
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return now;
    }

    QString folder_;
    std::optional<struct timespec> now_;
};

// Since when the lock was written or last renewed, on the folder's clock,
// either way (the clock that stamped it may be ahead).
qint64 ageMs(const struct stat &st, FolderClock &clock)
{
    const struct timespec now = clock.now();
    return qAbs((qint64(now.tv_sec) - st.st_mtim.tv_sec) * 1000 + (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000);
}

bool fresh(const struct stat &st, FolderClock &clock)
{
    return ageMs(st, clock) < kLockBeingWrittenMs;
}

// Removes the lock at path, unless another file took its place meanwhile.
void removeIfStill(const QByteArray &path, const struct stat &judged)
{
    struct stat now {};
    if (::lstat(path.constData(), &now) == 0 && sameFile(now, judged))
        ::unlink(path.constData());
}

// The program a process runs, as a lock names it; empty where it can't be
// seen (another user's process).
QString programOf(qint64 pid)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    if (n <= 0 || n >= ssize_t(sizeof target))
        return {};
    QString path = QFile::decodeName(QByteArray(target, n));
    if (path.endsWith(QLatin1String(" (deleted)")))
        path.chop(10);
    return QFileInfo(path).fileName();
}

QString ownProgram()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// What a lock says of its instance, in the lines every instance writes: the
// process, its program, the host, the machine and the boot, and whether that
// is this machine.
struct Named {
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray machine;
    QByteArray boot;
    bool thisMachine = false;
    // The book its instance has open ("" for none); unknown where the lock
    // does not say (an earlier build's, or one being rewritten just now).
    std::optional<QString> book;
};

// Whether a lock was written on this machine: under this host name with this
// machine's id, or, where the lock or this machine has no machine id, since
// this very boot. A host name alone tells nothing (two machines may share
// one), so a lock that can't be told apart counts as another machine's: its
// process is never looked for here, and nobody holding its file lock here
// does not make it a dead run's.
bool writtenHere(const Named &n)
{
    if (n.host != QSysInfo::machineHostName())
        return false;
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!n.machine.isEmpty() && !machine.isEmpty())
        return n.machine == machine;
    const QByteArray boot = QSysInfo::bootUniqueId();
    return !n.boot.isEmpty() && n.boot == boot;
}

std::optional<Named> parse(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || pid > INT_MAX)
        return std::nullopt;
    Named n{pid, QString::fromUtf8(lines.value(1)), QString::fromUtf8(lines.value(2)), lines.value(3), lines.value(4)};
    n.thisMachine = writtenHere(n);
    // The book's line is whole only with the line break after it: a lock
    // read while its instance rewrites it tells nothing of its book.
    const QByteArray bookLine = lines.value(5);
    if (lines.size() > 6 && bookLine.startsWith(kBookTag))
        n.book = QString::fromUtf8(bookLine.mid(qsizetype(std::strlen(kBookTag))));
    return n;
}

// Whether the instance a lock of this machine names may still run: while a
// process of that id lives with that program, since this host's last boot.
// That includes this very process, whose id another instance may have as
// well (every run in a PID namespace of its own gets the same); the lock's
// time tells the rest.
bool namedRuns(const Named &n)
{
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!n.boot.isEmpty() && !boot.isEmpty() && n.boot != boot)
        return false;
    if (::kill(pid_t(n.pid), 0) != 0 && errno != EPERM)
        return false;
    const QString running = programOf(n.pid);
    return n.program.isEmpty() || running.isEmpty() || running == n.program;
}

// Where the file lock can't tell, what a lock names decides, but not for
// good: it counts while it was renewed lately, as a running instance renews
// it, so that a dead run's lock stops the clean-up for a few minutes at
// most, measured on the folder's clock. One of this machine counts only
// while the instance it names may run as well; one of another machine, whose
// processes can't be seen from here, by its time alone, which that machine's
// clock may have stamped a few minutes off. One that names nothing counts
// only while its instance may be writing it.
bool heldByName(const std::optional<Named> &n, const struct stat &st, FolderClock &clock)
{
    if (!n)
        return fresh(st, clock);
    if (!n->thisMachine)
        return ageMs(st, clock) < kRenewedLatelyMs + kClocksApartMs;
    return ageMs(st, clock) < kRenewedLatelyMs && namedRuns(*n);
}

// A lock this user may not open is judged by the process its name carries
// (".Tomekari-<process id>[-<unique part>].lock"), as one a run of another
// user left on this machine, and its time.
bool unreadableHeld(const QString &path, const struct stat &st, FolderClock &clock)
{
    static const QRegularExpression named(QStringLiteral("^\\.Tomekari-(\\d{1,10})(?:-[0-9a-f]+)?\\.lock$"));
    const QRegularExpressionMatch m = named.match(QFileInfo(path).fileName());
    std::optional<Named> n;
    if (m.hasMatch()) {
        n.emplace();
        n->pid = m.captured(1).toLongLong();
        n->thisMachine = true;
        if (n->pid <= 0 || n->pid > INT_MAX)
            return false;
    }
    return heldByName(n, st, clock);
}

QByteArray readBounded(int fd)
{
    QByteArray content(kLockReadLimit, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(fd, content.data() + got, size_t(content.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    content.truncate(got);
    return content;
}

// Locks our fresh file. A start judging it may hold it shared for a moment.
bool lockExclusively(int fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        ::usleep(10 * 1000);
    }
    return false;
}

// What this instance's lock says: the process, its program, the host, the
// machine, the boot and the book it has open.
QByteArray ownContent()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + ownProgram().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n' + kBookTag + own().book.toUtf8() + '\n';
}

// Writes the own lock's lines over what fd holds, from its start.
void writeContent(int fd)
{
    const QByteArray content = ownContent();
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::pwrite(fd, content.constData() + written, size_t(content.size() - written), off_t(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    if (written == content.size())
        (void)::ftruncate(fd, off_t(written));
}

struct Made {
    QString path;
    int fd = -1;
};

// Makes a lock of this instance in folder: a new file under a name with this
// process's id and a random part, so that no other instance shares it even
// where every run gets the same id, and something already lying under a
// name only means another name. Says why where it can't, unless quiet.
std::optional<Made> makeLock(const QString &folder, bool quiet, int *error = nullptr)
{
    QDir().mkpath(folder);
    const qint64 pid = QCoreApplication::applicationPid();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path =
            QDir(folder).filePath(QStringLiteral(".Tomekari-%1-%2.lock")
                                      .arg(pid)
                                      .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')));
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            if (error)
                *error = errno;
            if (!quiet)
                qWarning("Could not create the instance lock %s: %s", qUtf8Printable(path), strerror(errno));
            return std::nullopt;
        }
        // Without the system's lock (a file system that has none) the lines
        // below still tell that this process runs.
        if (!lockExclusively(fd) && !quiet)
            qWarning("Could not lock the instance lock %s: %s", qUtf8Printable(path), strerror(errno));
        writeContent(fd);
        return Made{path, fd};
    }
    if (error)
        *error = EEXIST;
    return std::nullopt;
}

// Makes the own lock, held for the run; false with the system's error.
bool takeOwn(const QString &folder, int *error)
{
    const std::optional<Made> made = makeLock(folder, false, error);
    if (!made)
        return false;
    OwnLock &o = own();
    o.folder = folder;
    o.path = made->path;
    o.fd = made->fd;
    // Renewed for as long as it is held, so that where the file lock can't
    // tell, others see it lives.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        o.renewal = new QTimer(app);
        o.renewal->setObjectName(QStringLiteral("InstanceLockRenewal"));
        o.renewal->setInterval(kRenewEveryMs);
        QObject::connect(o.renewal, &QTimer::timeout, &InstanceLock::renew);
        o.renewal->start();
    }
    return true;
}

// Whether the entry at path is held by another running instance; removes it
// where not. Ages are read on clock, the clock of the entry's folder. Where
// book is given, a held lock leaves there the book its instance has open, as
// the lock names it (nothing where it does not say).
bool judge(const QString &path, FolderClock &clock, std::optional<QString> *book = nullptr, int *unlooked = nullptr)
{
    if (book)
        book->reset();
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    if (lookAtEntry(native.constData(), &entry) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false; // gone meanwhile
        // A lock that cannot be looked at may be a running instance's: it
        // counts as held, by whom and for which book unknown.
        if (unlooked)
            *unlooked = errno;
        return true;
    }
    // No instance makes anything but a regular file. Removing a link removes
    // the link alone; a directory that holds something is left as it is.
    if (S_ISDIR(entry.st_mode)) {
        ::rmdir(native.constData());
        return false;
    }
    if (!S_ISREG(entry.st_mode)) {
        ::unlink(native.constData());
        return false;
    }

    const Descriptor fd(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return false; // gone or replaced by a link meanwhile: no lock
        if (errno != EACCES && errno != EPERM) {
            // can't be judged now: the leftovers stay this once
            if (unlooked)
                *unlooked = errno;
            return true;
        }
        if (unreadableHeld(path, entry, clock))
            return true;
        removeIfStill(native, entry);
        return false;
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return false; // replaced meanwhile by something that is no lock

    // A running instance keeps its lock locked (earlier builds did too),
    // whatever process id it names.
    const std::optional<Named> named = parse(readBounded(fd.get()));
    if (book && named)
        *book = named->book;
    const int locking = ::flock(fd.get(), LOCK_SH | LOCK_NB);
    if (locking != 0 && errno == EWOULDBLOCK)
        return true;
    bool held = false;
    if (locking == 0) {
        // Nobody holds it: on this machine, where the file lock answers, no
        // running instance owns it, whatever it names, unless one created it
        // just now and has yet to lock and write it. Another machine's file
        // locks may not reach here.
        held = named ? !named->thisMachine && heldByName(named, opened, clock) : fresh(opened, clock);
    } else {
        held = heldByName(named, opened, clock); // a file system without file locks
    }
    if (held)
        return true;
    removeIfStill(native, opened);
    return false;
}

} // namespace

namespace InstanceLock {

bool heldByAnother(const QString &path)
{
    FolderClock clock(QFileInfo(path).absolutePath());
    return judge(path, clock);
}

bool onlyInstance(const QString &folder, QString *unmade)
{
    OwnLock &o = own();
    if (o.fd >= 0 && (o.folder != folder || !o.inPlace()))
        o.release();
    if (int error = 0; o.fd < 0 && !takeOwn(folder, &error)) {
        if (unmade)
            *unmade = Platform::SystemErrorText(error) + QChar(10) + QStringLiteral("フォルダ：") +
                      QDir::toNativeSeparators(folder);
        return false;
    }
    if (unmade)
        unmade->clear();
    const QString ownName = QFileInfo(o.path).fileName();
    bool alone = true;
    const QDir dir(folder);
    FolderClock clock(QFileInfo(o.path).absolutePath());
    // A folder that cannot be listed may hold another's lock.
    const std::optional<QStringList> names = lockNames(folder);
    if (!names)
        return false;
    for (const QString &name : *names)
        if (name != ownName && judge(dir.filePath(name), clock))
            alone = false;
    return alone;
}

std::optional<QString> bookOpenElsewhere(const QString &folder, const QString &fileName, QString *unlooked)
{
    if (unlooked)
        unlooked->clear();
    const QString ownName = QFileInfo(own().path).fileName();
    const QDir dir(folder);
    // The locks that cannot be listed may name the book: it may be open.
    const std::optional<QStringList> names = lockNames(folder);
    if (!names) {
        if (unlooked)
            *unlooked = Platform::SystemErrorText(errno);
        return QString();
    }
    FolderClock clock(dir.absolutePath());
    std::optional<QString> open;
    for (const QString &name : *names) {
        if (!own().path.isEmpty() && name == ownName)
            continue;
        std::optional<QString> book;
        int error = 0;
        if (!judge(dir.filePath(name), clock, &book, &error))
            continue;
        if (error != 0 && unlooked && unlooked->isEmpty())
            *unlooked = Platform::SystemErrorText(error);
        // A running instance whose lock does not say its book may have this
        // one open.
        if (!book)
            open = QString();
        else if (book->compare(fileName, Qt::CaseInsensitive) == 0)
            return *book;
    }
    return open;
}

void holdBook(const QString &fileName)
{
    OwnLock &o = own();
    if (o.book == fileName)
        return;
    o.book = fileName;
    if (o.fd >= 0 && o.inPlace())
        writeContent(o.fd);
}

void renew()
{
    OwnLock &o = own();
    if (o.fd < 0)
        return;
    if (o.inPlace()) {
        ::futimens(o.fd, nullptr);
        return;
    }
    // Removed (by a start that took it for a dead run's, or by hand) or
    // replaced: a start would take this instance for gone. Written again as
    // the start writes it, the old descriptor kept till the new one holds;
    // where it can't be, the next renewal tries again, and the log hears of
    // it once.
    const std::optional<Made> made = makeLock(o.folder, o.lost);
    if (!made) {
        o.lost = true;
        return;
    }
    ::close(o.fd);
    o.path = made->path;
    o.fd = made->fd;
    o.lost = false;
}

QString ownLock()
{
    return own().fd >= 0 ? own().path : QString();
}

void SetLooks(EntryLook look, FolderList list)
{
    entryLook() = look;
    folderList() = list;
}

} // namespace InstanceLock

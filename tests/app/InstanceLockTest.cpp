// The lock files of running instances beside the data folder, which keep a
// start from removing the work folders of killed migrations: only the lock of
// a live other instance counts, a dead run's lock goes. Where the file lock
// answers, it decides; where it can't, what a lock names and how lately it
// was renewed decide.
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "AppFixture.h"
#include "app/InstanceLock.h"
#include "app/Startup.h"
#include "platform/Folders.h"

// This host's wall clock as every reader in the tests' process sees it, set
// off by what a test asks for, so that a test can run this host minutes off
// the clock that stamps the folder's files. Every other clock goes through
// as it is.
namespace {
std::atomic<long> hostClockOffsetSeconds{0};
} // namespace

extern "C" int clock_gettime(clockid_t id, struct timespec *ts)
{
    using Real = int (*)(clockid_t, struct timespec *);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(id, ts);
    if (result == 0 && id == CLOCK_REALTIME)
        ts->tv_sec += hostClockOffsetSeconds.load();
    return result;
}

namespace {

enum class Content {
    Empty,
    Garbage,
    ThisProcess,
    LiveOtherProcess,
    ProcessOne,
    OtherHost,
    OtherMachineThisHostName,
    NoMachineId,
    NoMachineIdThisBoot
};

struct LockCase {
    const char *name;
    const char *what;
    bool ownName; // named as this process names its own lock
    Content content;
    qint64 ageSeconds; // since it was written or last renewed, by this host's clock (below 0: ahead of it)
    bool locked;       // someone holds its file lock, as a running instance does
    bool held;
};

void PrintTo(const LockCase &c, std::ostream *os)
{
    *os << c.what;
}

// What a lock of process pid with that executable holds, as QLockFile writes it.
QByteArray lockOf(qint64 pid, const QString &executable)
{
    return QByteArray::number(pid) + '\n' + QFile::encodeName(executable) + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

// The lock of an instance of another host that shares the data folder.
QByteArray lockOfAnotherHost()
{
    return "4242\ntomekari\nelsewhere.example\n0123456789abcdef0123456789abcdef\n"
           "01234567-89ab-cdef-0123-456789abcdef\n";
}

// The lock of an instance on a machine under this host's name, with the
// machine and boot ids given.
QByteArray lockUnderThisHostName(const QByteArray &machine, const QByteArray &boot)
{
    return "4242\ntomekari\n" + QSysInfo::machineHostName().toUtf8() + '\n' + machine + '\n' + boot + '\n';
}

// The program of process 1 of this host, or, where it can't be read (as in
// a container, even for the superuser), that of an instance that is process 1
// in a PID namespace of its own.
QString programOfProcessOne()
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink("/proc/1/exe", target, sizeof target);
    if (n <= 0 || n >= ssize_t(sizeof target))
        return QStringLiteral("tomekari");
    return QFileInfo(QFile::decodeName(QByteArray(target, n))).fileName();
}

// Holds the file lock on path from a description of its own, as a running
// instance holds its lock, till the end of the scope.
class HeldLock {
public:
    explicit HeldLock(const QString &path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

class InstanceLockTest : public AppTest, public ::testing::WithParamInterface<LockCase> {
protected:
    void TearDown() override
    {
        endChild(child_);
        AppTest::TearDown();
    }
    QProcess child_;
};

TEST_P(InstanceLockTest, LeftoverWorkFoldersStayOnlyWhileALiveOtherInstanceHoldsItsLock)
{
    const LockCase &c = GetParam();
    const QDir oldData(TomekariApp::GetTomekari2Folder());
    ASSERT_TRUE(oldData.mkpath(QStringLiteral("A")));
    const QDir beside(Platform::applicationDataFolder());
    const QString leftover = QStringLiteral("Tomekari-migration-Ab12Cd");
    ASSERT_TRUE(beside.mkpath(leftover));

    QByteArray content;
    switch (c.content) {
    case Content::Empty:
        break;
    case Content::Garbage:
        content = QByteArray::fromHex("00ff13e3810a");
        break;
    case Content::ThisProcess:
        content =
            lockOf(QCoreApplication::applicationPid(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        break;
    case Content::LiveOtherProcess:
        child_.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(child_.waitForStarted());
        content = lockOf(child_.processId(), QStringLiteral("sleep"));
        break;
    case Content::ProcessOne:
        content = lockOf(1, programOfProcessOne());
        break;
    case Content::OtherHost:
        content = lockOfAnotherHost();
        break;
    case Content::OtherMachineThisHostName:
        content = lockUnderThisHostName("0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdef");
        break;
    case Content::NoMachineId:
        content = lockUnderThisHostName({}, {});
        break;
    case Content::NoMachineIdThisBoot:
        content = lockUnderThisHostName({}, QSysInfo::bootUniqueId());
        break;
    }
    const QString lockName =
        QStringLiteral(".Tomekari-%1.lock").arg(c.ownName ? QCoreApplication::applicationPid() : 1);
    {
        QFile lock(beside.filePath(lockName));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(content);
        lock.flush();
        ASSERT_TRUE(
            lock.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
    }
    std::optional<HeldLock> held;
    if (c.locked) {
        held.emplace(beside.filePath(lockName));
        ASSERT_TRUE(held->locked());
    }

    Platform::scriptedQuestionAnswers() << 2; // the migration is refused: the start ends
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_EQ(beside.exists(leftover), c.held);
    EXPECT_EQ(beside.exists(lockName), c.held);
    if (c.ownName) {
        qint64 pid = 0;
        EXPECT_TRUE(QLockFile(InstanceLock::ownLock()).getLockInfo(&pid, nullptr, nullptr));
        EXPECT_EQ(pid, QCoreApplication::applicationPid()) << "this instance holds a lock of its own";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, InstanceLockTest,
    ::testing::Values(
        LockCase{"OldEmpty", "an empty lock of a run killed before writing it", false, Content::Empty, 60, false,
                 false},
        LockCase{"OldGarbage", "a lock of garbage", false, Content::Garbage, 60, false, false},
        LockCase{"ThisProcess", "a lock naming this process, left by a run that had its id", false,
                 Content::ThisProcess, 0, false, false},
        LockCase{"OwnName", "this process's own lock name, left by a run that had its id", true, Content::ThisProcess,
                 0, false, false},
        LockCase{"FreshEmpty", "an empty lock just created: its instance may be writing it", false, Content::Empty, 0,
                 false, true},
        LockCase{"LiveOther", "the lock of a live other instance", false, Content::LiveOtherProcess, 3600, true, true},
        LockCase{"LiveProcessUnlocked", "a lock naming a live process of this host that nobody locks", false,
                 Content::LiveOtherProcess, 3600, false, false},
        LockCase{"ProcessOne", "a lock naming process 1 of this host that nobody locks", false, Content::ProcessOne,
                 3600, false, false},
        LockCase{"OtherHostOld", "a lock of another host, not renewed for an hour", false, Content::OtherHost, 3600,
                 false, false},
        LockCase{"OtherHostRenewed", "a lock of another host renewed a minute ago: its file lock may not reach here",
                 false, Content::OtherHost, 60, false, true},
        LockCase{"OtherHostLocked", "a lock of another host, locked", false, Content::OtherHost, 3600, true, true},
        // Another host may stamp its lock by a clock a few minutes off this
        // one's; an hour off is no renewal.
        LockCase{"OtherHostClockAhead", "a lock of another host renewed just now by a clock 6 minutes ahead", false,
                 Content::OtherHost, -360, false, true},
        LockCase{"OtherHostClockBehind", "a lock of another host renewed 30 s ago by a clock 6 minutes behind", false,
                 Content::OtherHost, 390, false, true},
        LockCase{"OtherHostHourAhead", "a lock of another host stamped an hour ahead", false, Content::OtherHost, -3600,
                 false, false},
        // This machine is told by its machine id (without one, by its boot),
        // never by its host name alone, which two machines may share.
        LockCase{"OtherMachineThisHostName", "a lock renewed a minute ago by another machine under this host name",
                 false, Content::OtherMachineThisHostName, 60, false, true},
        LockCase{"OtherMachineThisHostNameOld",
                 "a lock of another machine under this host name, not renewed for an hour", false,
                 Content::OtherMachineThisHostName, 3600, false, false},
        LockCase{"NoMachineId", "a lock renewed a minute ago under this host name that records no machine", false,
                 Content::NoMachineId, 60, false, true},
        LockCase{"NoMachineIdThisBoot", "a lock under this host name without a machine id, written since this boot",
                 false, Content::NoMachineIdThisBoot, 60, false, false}),
    [](const ::testing::TestParamInfo<LockCase> &info) { return std::string(info.param.name); });

// Ends the test run when what it guards has not finished in time, so that a
// start that blocks fails the suite instead of stalling it.
class Deadline {
public:
    Deadline(const char *what, std::chrono::seconds limit)
        : watcher_([this, what, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!finished_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "Not finished after %lld s: %s\n", static_cast<long long>(limit.count()), what);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        watcher_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread watcher_;
};

// Whether some process holds the file at path locked, as instances keep
// their locks.
bool lockedByAnInstance(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// The id of a process that has ended.
qint64 deadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The name earlier builds gave this process's own lock.
QString pidLockName()
{
    return QStringLiteral(".Tomekari-%1.lock").arg(QCoreApplication::applicationPid());
}

class LockStartTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(QDir(TomekariApp::GetTomekari2Folder()).mkpath(QStringLiteral("A")));
        beside_ = QDir(Platform::applicationDataFolder());
        ASSERT_TRUE(beside_.mkpath(leftover_));
    }
    // A start that is offered the migration and refuses it; it clears the
    // leftovers on the way while it runs alone.
    static void startAndRefuse()
    {
        Platform::scriptedQuestionAnswers() << 2;
        EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    }
    QDir beside_;
    const QString leftover_ = QStringLiteral("Tomekari-migration-Ab12Cd");
};

enum class Entry { Fifo, LinkToZero, LinkToFreshFile, EmptyDirectory, FilledDirectory };

struct EntryCase {
    const char *name;
    Entry entry;
    bool stays; // left where it is: it may hold something of the user's
};

void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name;
}

class NotALockTest : public LockStartTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(NotALockTest, NeitherBlocksTheStartNorKeepsTheLeftovers)
{
    const EntryCase &c = GetParam();
    // Under the name this process's lock had, which also left it without one.
    const QString path = beside_.filePath(pidLockName());
    const QByteArray native = QFile::encodeName(path);
    const QString target = QDir(root()).filePath(QStringLiteral("target"));
    switch (c.entry) {
    case Entry::Fifo:
        ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        break;
    case Entry::LinkToZero:
        ASSERT_EQ(::symlink("/dev/zero", native.constData()), 0);
        break;
    case Entry::LinkToFreshFile: {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a lock");
        file.close();
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), native.constData()), 0);
        break;
    }
    case Entry::EmptyDirectory:
        ASSERT_TRUE(beside_.mkdir(pidLockName()));
        break;
    case Entry::FilledDirectory: {
        ASSERT_TRUE(beside_.mkdir(pidLockName()));
        QFile file(QDir(path).filePath(QStringLiteral("kept")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    }

    {
        const Deadline deadline("a start beside something named like a lock", std::chrono::seconds(30));
        startAndRefuse();
    }
    EXPECT_FALSE(beside_.exists(leftover_));
    struct stat st {};
    EXPECT_EQ(::lstat(native.constData(), &st) == 0, c.stays);
    if (c.entry == Entry::LinkToFreshFile) {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "what the link points to stays";
        EXPECT_EQ(file.readAll(), "not a lock");
    }
    if (c.entry == Entry::FilledDirectory)
        EXPECT_TRUE(QFileInfo::exists(QDir(path).filePath(QStringLiteral("kept"))));

    const QString own = InstanceLock::ownLock();
    ASSERT_FALSE(own.isEmpty()) << "this instance holds a lock of its own";
    EXPECT_NE(own, path);
    EXPECT_TRUE(lockedByAnInstance(own));
}

INSTANTIATE_TEST_SUITE_P(Entries, NotALockTest,
                         ::testing::Values(EntryCase{"Fifo", Entry::Fifo, false},
                                           EntryCase{"LinkToZero", Entry::LinkToZero, false},
                                           EntryCase{"LinkToFreshFile", Entry::LinkToFreshFile, false},
                                           EntryCase{"EmptyDirectory", Entry::EmptyDirectory, false},
                                           EntryCase{"FilledDirectory", Entry::FilledDirectory, true}),
                         [](const ::testing::TestParamInfo<EntryCase> &info) { return std::string(info.param.name); });

enum class Unwritable { NoAccess, ReadOnly, LinkToReadOnly };

struct UnwritableCase {
    const char *name;
    Unwritable kind;
    bool processOne;   // names process 1, which lives, instead of a dead one
    qint64 ageSeconds; // since it was written or last renewed
    int result;        // as judge() below gives it
};

void PrintTo(const UnwritableCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnwritableLockTest : public AppTest, public ::testing::WithParamInterface<UnwritableCase> {};

// A lock that the user cannot open for writing: left with no access at all,
// left read-only (as a run under another user leaves it), or reached through
// a link. One that can be read is judged by its file lock like any other, and
// a dead run's goes. One that can't be opened is judged by the process its
// name carries and by its time, which a running instance renews every
// minute: it counts while both tell of a running instance, and not once it
// has gone unrenewed for a few minutes, whatever its name.
TEST_P(UnwritableLockTest, IsJudgedByWhatItNamesAndGoes)
{
    const UnwritableCase &c = GetParam();
    // Run as the superuser, the judgement runs as an ordinary user, who may
    // not write what the superuser made.
    const bool superuser = ::geteuid() == 0;
    const QDir beside(Platform::applicationDataFolder());
    ASSERT_TRUE(beside.mkpath(QStringLiteral(".")));
    const qint64 dead = c.processOne ? 1 : deadProcessId();
    const QString path = beside.filePath(QStringLiteral(".Tomekari-%1.lock").arg(dead));
    const bool link = c.kind == Unwritable::LinkToReadOnly;
    const QString file = link ? QDir(root()).filePath(QStringLiteral("target")) : path;
    const QByteArray content = lockOf(dead, QStringLiteral("tomekari"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.flush();
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
    }
    const mode_t mode = c.kind == Unwritable::NoAccess ? 0 : superuser ? 0644 : 0444;
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
    if (link)
        ASSERT_EQ(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(path).constData()), 0);

    // 0: not held, and gone; 1: held; 2: not held, but still there; 3: no
    // ordinary user to be.
    const auto judge = [&path] {
        if (InstanceLock::heldByAnother(path))
            return 1;
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? 2 : 0;
    };
    int result = 0;
    if (!superuser) {
        result = judge();
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(root()).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(beside.path()).constData(), 0777), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const gid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(3);
            ::_exit(judge());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }
    EXPECT_EQ(result, c.result);
    if (link) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "what the link points to stays";
        EXPECT_EQ(f.readAll(), content);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, UnwritableLockTest,
    ::testing::Values(UnwritableCase{"NoAccess", Unwritable::NoAccess, false, 60, 0},
                      UnwritableCase{"ReadOnly", Unwritable::ReadOnly, false, 60, 0},
                      UnwritableCase{"LinkToReadOnly", Unwritable::LinkToReadOnly, false, 60, 0},
                      UnwritableCase{"ReadOnlyProcessOne", Unwritable::ReadOnly, true, 60, 0},
                      UnwritableCase{"NoAccessProcessOneOld", Unwritable::NoAccess, true, 3600, 0},
                      UnwritableCase{"NoAccessProcessOneRenewed", Unwritable::NoAccess, true, 60, 1}),
    [](const ::testing::TestParamInfo<UnwritableCase> &info) { return std::string(info.param.name); });

// Another instance that runs with a process id another has as well, as every
// run in a PID namespace of its own gets the same: it holds its lock at path,
// with that content, until it is told to quit or killed.
class SameIdInstance {
public:
    SameIdInstance(const QString &path, const QByteArray &content)
    {
        const QByteArray native = QFile::encodeName(path);
        if (::pipe2(ready_, O_CLOEXEC) != 0 || ::pipe2(quit_, O_CLOEXEC) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready_[0]);
            ::close(quit_[1]);
            const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
                ::write(fd, content.constData(), size_t(content.size())) != content.size())
                ::_exit(1);
            char c = 1;
            if (::write(ready_[1], &c, 1) != 1)
                ::_exit(1);
            while (::read(quit_[0], &c, 1) > 0) {
            }
            ::unlink(native.constData());
            ::_exit(0);
        }
        ::close(ready_[1]);
        ::close(quit_[0]);
        char c = 0;
        running_ = child_ > 0 && ::read(ready_[0], &c, 1) == 1;
        ::close(ready_[0]);
    }
    ~SameIdInstance() { quit(); }
    bool running() const { return running_; }
    // Tells it to quit and waits till it has; true where it went as it should.
    bool quit()
    {
        if (child_ <= 0)
            return false;
        ::close(quit_[1]);
        int status = 0;
        const bool waited = ::waitpid(child_, &status, 0) == child_;
        child_ = -1;
        return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Kills it, which leaves its lock unlocked where it was; true where it
    // went so.
    bool kill()
    {
        if (child_ <= 0 || ::kill(child_, SIGKILL) != 0)
            return false;
        int status = 0;
        const bool waited = ::waitpid(child_, &status, 0) == child_;
        child_ = -1;
        ::close(quit_[1]);
        return waited && WIFSIGNALED(status);
    }

private:
    int ready_[2] = {-1, -1};
    int quit_[2] = {-1, -1};
    pid_t child_ = -1;
    bool running_ = false;
};

TEST_F(LockStartTest, AnInstanceWithTheSameProcessIdAsAnotherHoldsALockOfItsOwn)
{
    const QString other = beside_.filePath(pidLockName());
    SameIdInstance first(other, lockOf(QCoreApplication::applicationPid(), QStringLiteral("tomekari")));
    ASSERT_TRUE(first.running());

    startAndRefuse();
    EXPECT_TRUE(beside_.exists(leftover_)) << "another instance runs";
    const QString own = InstanceLock::ownLock();
    ASSERT_FALSE(own.isEmpty()) << "this instance holds a lock of its own";
    EXPECT_NE(own, other);

    // After the first quits, a start with the same id again sees this one.
    ASSERT_TRUE(first.quit());
    EXPECT_TRUE(InstanceLock::heldByAnother(own));
    EXPECT_TRUE(QFileInfo::exists(own));
}

// Two instances, each process 1 of a PID namespace of its own, so that both
// name the same process, which lives for as long as the machine: a killed
// one's lock goes at the next start, and the leftovers stay while the other
// runs; once it is killed too, the next start clears them.
TEST_F(LockStartTest, OfTwoInstancesWithOneProcessIdOnlyTheRunningOneCounts)
{
    const QByteArray content = lockOf(1, programOfProcessOne());
    const QString killedLock = beside_.filePath(QStringLiteral(".Tomekari-1-00000000000000a1.lock"));
    const QString runningLock = beside_.filePath(QStringLiteral(".Tomekari-1-00000000000000b2.lock"));
    SameIdInstance killed(killedLock, content);
    SameIdInstance running(runningLock, content);
    ASSERT_TRUE(killed.running());
    ASSERT_TRUE(running.running());
    ASSERT_TRUE(killed.kill());
    ASSERT_TRUE(QFileInfo::exists(killedLock)) << "a killed instance leaves its lock";

    startAndRefuse();
    EXPECT_TRUE(beside_.exists(leftover_)) << "the other instance runs";
    EXPECT_FALSE(QFileInfo::exists(killedLock));
    EXPECT_TRUE(QFileInfo::exists(runningLock));

    ASSERT_TRUE(running.kill());
    startAndRefuse();
    EXPECT_FALSE(beside_.exists(leftover_));
    EXPECT_FALSE(QFileInfo::exists(runningLock));
}

// The age of the entry at path in seconds, by its time.
qint64 ageOf(const QString &path)
{
    return QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime());
}

// A running instance renews its lock's time every minute, so that where the
// file lock can't tell, its lock never passes for a dead run's.
TEST_F(LockStartTest, ARunningInstanceRenewsItsLockEveryMinute)
{
    startAndRefuse();
    const QString own = InstanceLock::ownLock();
    ASSERT_FALSE(own.isEmpty());
    QTimer *renewal = QCoreApplication::instance()->findChild<QTimer *>(QStringLiteral("InstanceLockRenewal"));
    ASSERT_NE(renewal, nullptr);
    EXPECT_TRUE(renewal->isActive());
    EXPECT_EQ(renewal->interval(), 60 * 1000);

    {
        QFile lock(own);
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ASSERT_GE(ageOf(own), 3600);
    renewal->setInterval(10); // the minute, shortened
    for (int i = 0; i < 100 && ageOf(own) >= 3600; ++i) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    renewal->setInterval(60 * 1000);
    EXPECT_LT(ageOf(own), 60);
}

// What this process, or one forked from it, writes in its lock.
QByteArray instanceLockOf(qint64 pid)
{
    return lockOf(pid, QFileInfo(QCoreApplication::applicationFilePath()).fileName()) + "book:\n";
}

// Another running instance, forked from this one: it takes its lock in a
// folder and renews it when told, till it is told to quit.
class ForkedInstance {
public:
    explicit ForkedInstance(const QString &folder)
    {
        if (::pipe2(orders_, O_CLOEXEC) != 0 || ::pipe2(answers_, O_CLOEXEC) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(orders_[1]);
            ::close(answers_[0]);
            InstanceLock::onlyInstance(folder);
            tell(InstanceLock::ownLock());
            char c = 0;
            while (::read(orders_[0], &c, 1) == 1) {
                InstanceLock::renew();
                tell(InstanceLock::ownLock());
            }
            ::_exit(0);
        }
        ::close(orders_[0]);
        ::close(answers_[1]);
        if (child_ > 0)
            lock_ = hear();
    }
    ~ForkedInstance()
    {
        ::close(orders_[1]);
        ::close(answers_[0]);
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }
    ForkedInstance(const ForkedInstance &) = delete;
    ForkedInstance &operator=(const ForkedInstance &) = delete;
    qint64 pid() const { return child_; }
    // The lock it holds, as it says.
    QString lock() const { return lock_; }
    // Has it renew its lock once, as its timer does every minute.
    QString renew()
    {
        const char c = 'r';
        lock_ = ::write(orders_[1], &c, 1) == 1 ? hear() : QString();
        return lock_;
    }

private:
    void tell(const QString &path) const
    {
        const QByteArray line = QFile::encodeName(path) + '\n';
        if (::write(answers_[1], line.constData(), size_t(line.size())) != line.size())
            ::_exit(1);
    }
    QString hear() const
    {
        QByteArray line;
        char c = 0;
        while (::read(answers_[0], &c, 1) == 1 && c != '\n')
            line += c;
        return QFile::decodeName(line);
    }

    int orders_[2] = {-1, -1};
    int answers_[2] = {-1, -1};
    pid_t child_ = -1;
    QString lock_;
};

enum class LockGone { Removed, Replaced };

struct GoneCase {
    const char *name;
    LockGone how;
};

void PrintTo(const GoneCase &c, std::ostream *os)
{
    *os << c.name;
}

class LockGoneTest : public LockStartTest, public ::testing::WithParamInterface<GoneCase> {};

// The lock of a running instance removed under it (by a start on another
// machine that took it for a dead run's where file locks don't reach, or by a
// user clearing the folder), or a copy put back in its place, which nobody
// locks: at its next renewal the instance writes its lock again, so that a
// later start sees it runs and leaves its leftovers.
TEST_P(LockGoneTest, ARunningInstanceWritesItsLockAgainAtItsNextRenewal)
{
    const GoneCase &c = GetParam();
    ForkedInstance other(beside_.path());
    const QString taken = other.lock();
    ASSERT_FALSE(taken.isEmpty());
    ASSERT_TRUE(lockedByAnInstance(taken));
    const QByteArray content = fileBytes(taken);
    ASSERT_EQ(content, instanceLockOf(other.pid()));

    const QByteArray native = QFile::encodeName(taken);
    ASSERT_EQ(::unlink(native.constData()), 0);
    if (c.how == LockGone::Replaced) {
        QFile copy(taken);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        ASSERT_EQ(copy.write(content), content.size());
    }

    const QString renewed = other.renew();
    ASSERT_FALSE(renewed.isEmpty());
    EXPECT_EQ(fileBytes(renewed).toStdString(), content.toStdString());
    EXPECT_TRUE(lockedByAnInstance(renewed));

    startAndRefuse();
    EXPECT_TRUE(beside_.exists(leftover_)) << "the other instance runs";
    EXPECT_TRUE(QFileInfo::exists(renewed));
}

INSTANTIATE_TEST_SUITE_P(Ways, LockGoneTest,
                         ::testing::Values(GoneCase{"Removed", LockGone::Removed},
                                           GoneCase{"ReplacedByACopy", LockGone::Replaced}),
                         [](const ::testing::TestParamInfo<GoneCase> &info) { return std::string(info.param.name); });

// Where the lock can't be written again just then (a file lies where its
// folder was), the instance goes on without a word and writes it at a later
// renewal.
TEST_F(LockStartTest, ALockThatCannotBeWrittenAgainIsWrittenAtALaterRenewal)
{
    startAndRefuse();
    const QString taken = InstanceLock::ownLock();
    ASSERT_FALSE(taken.isEmpty());
    ASSERT_EQ(::unlink(QFile::encodeName(taken).constData()), 0);
    const QString folder = beside_.path();
    const QString away = folder + QStringLiteral(".away");
    ASSERT_EQ(::rename(QFile::encodeName(folder).constData(), QFile::encodeName(away).constData()), 0);
    {
        QFile blocking(folder);
        ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    }

    InstanceLock::renew();
    InstanceLock::renew();
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(InstanceLock::ownLock()));

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_EQ(::rename(QFile::encodeName(away).constData(), QFile::encodeName(folder).constData()), 0);
    InstanceLock::renew();
    const QString renewed = InstanceLock::ownLock();
    EXPECT_EQ(QFileInfo(renewed).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(fileBytes(renewed).toStdString(), instanceLockOf(QCoreApplication::applicationPid()).toStdString());
    EXPECT_TRUE(InstanceLock::heldByAnother(renewed)) << "a start sees this instance run";
}

// A file that took the own lock's place under its name is someone else's: an
// instance letting its lock go (here for another folder) leaves it.
TEST_F(LockStartTest, WhatTookTheOwnLocksPlaceStaysWhenTheLockIsLetGo)
{
    startAndRefuse();
    const QString taken = InstanceLock::ownLock();
    ASSERT_FALSE(taken.isEmpty());
    ASSERT_EQ(::unlink(QFile::encodeName(taken).constData()), 0);
    {
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const QDir elsewhere(QDir(root()).filePath(QStringLiteral("elsewhere")));
    ASSERT_TRUE(elsewhere.mkpath(QStringLiteral(".")));
    InstanceLock::onlyInstance(elsewhere.path());
    EXPECT_EQ(fileBytes(taken), "kept");
    EXPECT_EQ(QFileInfo(InstanceLock::ownLock()).absolutePath(), elsewhere.absolutePath());
}

// Sets this host's clock off by seconds till the end of the scope.
class HostClockOff {
public:
    explicit HostClockOff(long seconds) { hostClockOffsetSeconds = seconds; }
    ~HostClockOff() { hostClockOffsetSeconds = 0; }
    HostClockOff(const HostClockOff &) = delete;
    HostClockOff &operator=(const HostClockOff &) = delete;
};

struct SkewCase {
    const char *name;
    long hostClockOffSeconds; // how far this host's clock is off the one that stamps the folder's files
    qint64 ageSeconds;        // since the lock was last renewed, on the folder's clock
    bool held;
};

void PrintTo(const SkewCase &c, std::ostream *os)
{
    *os << c.name;
}

class HostClockOffTest : public AppTest, public ::testing::WithParamInterface<SkewCase> {};

// Another machine's lock is judged by how long ago it was renewed on the
// clock that stamps the folder's files (the file server's, say), whatever
// this host's own clock says.
TEST_P(HostClockOffTest, AnotherMachinesLockIsAgedOnTheFoldersClock)
{
    const SkewCase &c = GetParam();
    const QDir beside(Platform::applicationDataFolder());
    ASSERT_TRUE(beside.mkpath(QStringLiteral(".")));
    const QString path = beside.filePath(QStringLiteral(".Tomekari-4242.lock"));
    {
        QFile lock(path);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(lockOfAnotherHost());
        lock.flush();
        // Renewed just now on the folder's clock, or that long before.
        const QDateTime renewed = QFileInfo(path).lastModified().addSecs(-c.ageSeconds);
        ASSERT_TRUE(lock.setFileTime(renewed, QFileDevice::FileModificationTime));
    }

    bool alone = false;
    {
        const HostClockOff off(c.hostClockOffSeconds);
        alone = InstanceLock::onlyInstance(beside.path());
    }
    EXPECT_EQ(alone, !c.held);
    EXPECT_EQ(QFileInfo::exists(path), c.held);
    EXPECT_FALSE(InstanceLock::ownLock().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Clocks, HostClockOffTest,
                         ::testing::Values(SkewCase{"HostAheadRenewedNow", 20 * 60, 0, true},
                                           SkewCase{"HostBehindRenewedNow", -20 * 60, 0, true},
                                           SkewCase{"HostAheadNotRenewedForAnHour", 20 * 60, 3600, false},
                                           SkewCase{"HostBehindNotRenewedForAnHour", -20 * 60, 3600, false}),
                         [](const ::testing::TestParamInfo<SkewCase> &info) { return std::string(info.param.name); });

} // namespace

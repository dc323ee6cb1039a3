// The watchdog of every test (see Watchdog.h): a thread that looks at the
// running test's progress and, once it has made none for the test's limit,
// asks the test's thread to fail the test and end its event loops; the
// process ends where that does not help.
#include "support/Watchdog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace Watchdog {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The share of its limit a process must spend on the CPU for it to count as
// working: one waiting on nothing but a cursor's blink spends well under a
// thousandth of its time there, one working on a machine loaded to four
// times its CPUs still gets a quarter of one.
constexpr int kWorkingShare = 100;
constexpr nanoseconds kLeastWork = milliseconds(5);

// After the limit: the ends of the event loops tried this many times, each
// after this long without progress, before the process ends.
constexpr int kTries = 4;
constexpr std::chrono::seconds kBetweenTries{5};

std::chrono::seconds defaultLimit()
{
    if (const char *s = std::getenv("TOMEKARI_WATCHDOG_SECONDS"); s && std::atoi(s) > 0)
        return std::chrono::seconds(std::atoi(s));
    return std::chrono::seconds(120);
}

nanoseconds cpuClock(clockid_t clock)
{
    timespec t{};
    ::clock_gettime(clock, &t);
    return std::chrono::seconds(t.tv_sec) + nanoseconds(t.tv_nsec);
}

// The first line of a file of the system's (/proc), empty where it cannot
// be read.
std::string firstLine(const std::string &path)
{
    std::string line;
    if (FILE *f = std::fopen(path.c_str(), "re")) {
        char buf[4096];
        if (std::fgets(buf, sizeof buf, f))
            line = buf;
        std::fclose(f);
    }
    return line;
}

// A process's state (R, S, D ...) and the CPU time it and its ended
// children spent, from its line in /proc (the fields after its name, which
// may hold anything, in brackets).
struct ProcessLine {
    char state = '?';
    nanoseconds cpu{0};
};
ProcessLine processLine(const std::string &path)
{
    ProcessLine p;
    const std::string line = firstLine(path);
    const size_t named = line.rfind(')');
    if (named == std::string::npos || named + 2 >= line.size())
        return p;
    p.state = line[named + 2];
    // Fields 14 to 17: utime, stime, cutime, cstime, in clock ticks.
    const char *at = line.c_str() + named + 2;
    long long ticks = 0;
    for (int field = 3; field <= 17 && *at; ++field) {
        if (field >= 14)
            ticks += std::atoll(at);
        at = std::strchr(at, ' ');
        if (!at)
            break;
        ++at;
    }
    static const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (perSecond > 0)
        p.cpu = nanoseconds(ticks * (1000000000LL / perSecond));
    return p;
}

// What the watchdog itself spent looking, which is no work of the test's.
std::atomic<long long> spentLooking{0};

// What the test's process has done so far: the CPU time of its threads and
// of its children, running or ended (a test that waits for a child working
// is working), and whether the test's thread waits on the disk now (a sync
// on a busy disk takes long and little CPU).
struct Work {
    nanoseconds cpu{0};
    bool onDisk = false;
};

Work workNow()
{
    const nanoseconds before = cpuClock(CLOCK_THREAD_CPUTIME_ID);
    Work w;
    w.cpu = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
    rusage ended{};
    if (::getrusage(RUSAGE_CHILDREN, &ended) == 0)
        w.cpu += std::chrono::seconds(ended.ru_utime.tv_sec + ended.ru_stime.tv_sec) +
                 std::chrono::microseconds(ended.ru_utime.tv_usec + ended.ru_stime.tv_usec);
    // The test's thread is the process's first; its children are those it
    // started (QProcess starts them from the thread that asks).
    const std::string self = std::to_string(::getpid());
    w.onDisk = processLine("/proc/self/stat").state == 'D';
    const std::string children = firstLine("/proc/self/task/" + self + "/children");
    for (const char *at = children.c_str(); *at;) {
        const long long child = std::atoll(at);
        if (child > 0)
            w.cpu += processLine("/proc/" + std::to_string(child) + "/stat").cpu;
        at = std::strchr(at, ' ');
        if (!at)
            break;
        ++at;
    }
    spentLooking += (cpuClock(CLOCK_THREAD_CPUTIME_ID) - before).count();
    w.cpu -= nanoseconds(spentLooking.load());
    return w;
}

// Whether a test made no progress for a limit: it spent less than its share
// of the limit on the CPU since it last made progress, and was never seen
// waiting on the disk.
class Progress {
public:
    void restart(nanoseconds limit)
    {
        limit_ = limit;
        budget_ = std::max(limit / kWorkingShare, kLeastWork);
        since_ = Clock::now();
        cpu_ = workNow().cpu;
    }
    // Looks now: whether none was made for the limit.
    bool stalled()
    {
        const Work w = workNow();
        const Clock::time_point now = Clock::now();
        if (w.onDisk || w.cpu - cpu_ >= budget_) {
            since_ = now;
            cpu_ = w.cpu;
            return false;
        }
        return now - since_ >= limit_;
    }
    nanoseconds limit() const { return limit_; }
    // How often to look: often enough that a stall is seen soon after its
    // limit, seldom enough that the looks cost nothing.
    nanoseconds step() const { return std::clamp<nanoseconds>(limit_ / 20, milliseconds(10), milliseconds(1000)); }

private:
    nanoseconds limit_{0};
    nanoseconds budget_{0};
    Clock::time_point since_;
    nanoseconds cpu_{0};
};

// Every process below pid (through each of its threads' children), each
// stopped as it is found, so that none starts another while the rest are
// looked for.
void stopEveryDescendant(pid_t pid, std::vector<pid_t> &found)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = ::opendir(tasks.c_str());
    if (!dir)
        return;
    std::vector<pid_t> children;
    while (const dirent *task = ::readdir(dir)) {
        if (task->d_name[0] == '.')
            continue;
        const std::string line = firstLine(tasks + '/' + task->d_name + "/children");
        for (const char *at = line.c_str(); *at;) {
            if (const long long child = std::atoll(at); child > 0)
                children.push_back(pid_t(child));
            at = std::strchr(at, ' ');
            if (!at)
                break;
            ++at;
        }
    }
    ::closedir(dir);
    for (const pid_t child : children) {
        if (std::find(found.begin(), found.end(), child) != found.end())
            continue;
        ::kill(child, SIGSTOP);
        found.push_back(child);
        stopEveryDescendant(child, found);
    }
}

// The processes the hung test started, and theirs, end with it: no
// QProcess's destructor runs at the process's end here. A child that made a
// process group of its own takes that group with it (what it started and
// left behind); the group the tests run in is left to whoever started them.
void endEveryDescendant()
{
    std::vector<pid_t> found;
    stopEveryDescendant(::getpid(), found);
    const pid_t ours = ::getpgrp();
    for (const pid_t p : found) {
        const pid_t group = ::getpgid(p);
        if (group == p && group != ours)
            ::kill(-group, SIGKILL);
        ::kill(p, SIGKILL);
    }
}

long long secondsOf(nanoseconds d)
{
    return std::chrono::duration_cast<std::chrono::seconds>(d).count();
}

struct State {
    std::mutex m;
    std::condition_variable changed;
    std::string test; // empty between tests
    unsigned long long run = 0;
    Progress progress;
    nanoseconds stalledFor{0}; // how long the test has gone without progress in all
    int tries = 0;
    unsigned long long hungRun = 0; // the run found hung, once it is
};

// Never destroyed: the watching thread waits on it till the process ends.
State &state()
{
    static State *const s = new State;
    return *s;
}

// In the test's thread: the test fails, naming itself, and its loops end.
void failHung(unsigned long long run, long long seconds, bool hard)
{
    QMetaObject::invokeMethod(
        qApp,
        [run, seconds, hard] {
            {
                State &s = state();
                const std::lock_guard lock(s.m);
                if (s.run != run || s.test.empty())
                    return;
            }
            ADD_FAILURE() << "the watchdog found this test hung: no progress for " << seconds
                          << " s, next to no CPU spent and no wait on the disk (its event loops are ended)";
            Detail::endLoops(hard);
        },
        Qt::QueuedConnection);
}

void watch()
{
    State &s = state();
    std::unique_lock lock(s.m);
    while (true) {
        if (s.test.empty()) {
            s.changed.wait(lock);
            continue;
        }
        const unsigned long long run = s.run;
        s.changed.wait_for(lock, s.progress.step());
        if (s.run != run || s.test.empty() || !s.progress.stalled())
            continue;
        s.stalledFor += s.progress.limit();
        const long long seconds = secondsOf(s.stalledFor);
        if (s.tries >= kTries) {
            std::fprintf(stderr, "\n[ WATCHDOG ] %s still hung, %lld s without progress: the tests end here\n",
                         s.test.c_str(), seconds);
            std::fflush(stderr);
            std::fflush(stdout);
            endEveryDescendant();
            std::_Exit(124);
        }
        std::fprintf(stderr,
                     "\n[ WATCHDOG ] %s has made no progress for %lld s, past its limit: it fails, its event "
                     "loops ended\n",
                     s.test.c_str(), seconds);
        std::fflush(stderr);
        s.hungRun = run;
        failHung(run, seconds, s.tries > 0);
        ++s.tries;
        s.progress.restart(kBetweenTries);
    }
}

class Listener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        State &s = state();
        {
            const std::lock_guard lock(s.m);
            s.test = std::string(info.test_suite_name()) + '.' + info.name();
            ++s.run;
            s.progress.restart(defaultLimit());
            s.stalledFor = nanoseconds(0);
            s.tries = 0;
        }
        s.changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        State &s = state();
        {
            const std::lock_guard lock(s.m);
            s.test.clear();
            ++s.run;
        }
        s.changed.notify_all();
    }
};

// Qt's own way to let a thread's loops run again after its exit: the
// thread's exec, which, the exit given, returns at once without running a
// loop. It is QThread's own to call; this reaches it for the thread the
// test runs in, whose QThread is Qt's.
struct ThreadExec : QThread {
    static void clearExit(QThread *thread) { (thread->*(&ThreadExec::exec))(); }
};

// Every loop the thread runs now returns: the thread's exit tells each of
// them, and its exec then clears what the exit would hold against the loops
// started after it (each would return at once, as Qt's docs of
// QThread::exit say, till the next exec). QCoreApplication::exit ends the
// loops the same way but leaves that till its own exec runs again.
void exitEveryLoop(int code)
{
    QThread *thread = QThread::currentThread();
    thread->exit(code);
    ThreadExec::clearExit(thread);
}

} // namespace

void Allow(std::chrono::seconds limit)
{
    State &s = state();
    {
        const std::lock_guard lock(s.m);
        if (s.test.empty())
            return;
        s.progress.restart(limit);
    }
    s.changed.notify_all();
}

bool StillWorking()
{
    State &s = state();
    const std::lock_guard lock(s.m);
    return s.test.empty() || s.hungRun != s.run;
}

struct Deadline::Timer {
    QTimer timer;
    Progress progress;
    bool ranOut = false;
};

Deadline::Deadline(std::chrono::milliseconds limit, const char *what) : timer_(new Timer)
{
    Timer *t = timer_;
    t->progress.restart(limit);
    const std::string said = what ? what : "";
    QObject::connect(&t->timer, &QTimer::timeout, [t, said, limit] {
        if (!t->progress.stalled())
            return;
        t->timer.stop();
        t->ranOut = true;
        ADD_FAILURE() << "not done within " << limit.count() << " ms without progress: " << said
                      << " (its event loops are ended)";
        Detail::endLoops(false);
    });
    t->timer.start(std::chrono::duration_cast<milliseconds>(t->progress.step()));
}

Deadline::~Deadline()
{
    delete timer_;
}

bool Deadline::passed() const
{
    return timer_->ranOut;
}

namespace Detail {

void install()
{
    // A process a test's child started and left behind (a shell's job in
    // the background) is taken over by this process rather than by the
    // system's first one, so that it is among those that end with a hung
    // test.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    std::thread(watch).detach();
}

void endLoops(bool hard)
{
    // The dialogs first, innermost first, so that each exec returns as a
    // rejection; a loop that is no dialog's is told to end itself, and only
    // where no dialog was ended, since every loop running ends with it.
    bool anyDialog = false;
    for (int i = 0; i < 32; ++i) {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        anyDialog = true;
        if (auto *d = qobject_cast<QDialog *>(modal.data()))
            d->reject();
        else
            modal->close();
        if (modal && modal->isVisible() && modal == QApplication::activeModalWidget()) {
            modal->hide();
            if (modal == QApplication::activeModalWidget())
                break;
        }
    }
    if ((hard || !anyDialog) && QThread::currentThread()->loopLevel() > 0)
        exitEveryLoop(1);
}

} // namespace Detail

} // namespace Watchdog

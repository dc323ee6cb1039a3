// The watchdog of every test (see Watchdog.h): a thread that waits for the
// running test's limit and, once it is past, asks the test's thread to fail
// the test and end its event loops; the process ends where that does not
// help.
#include "support/Watchdog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

namespace Watchdog {

namespace {

using Clock = std::chrono::steady_clock;

// Slower builds take longer for the same work.
constexpr int kScale =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    4;
#else
    1;
#endif
#else
    1;
#endif

// After the limit: the ends of the event loops tried this many times, this
// far apart, before the process ends.
constexpr int kTries = 4;
constexpr std::chrono::seconds kBetweenTries{5};

std::chrono::seconds defaultLimit()
{
    if (const char *s = std::getenv("TOMEKARI_WATCHDOG_SECONDS"); s && std::atoi(s) > 0)
        return std::chrono::seconds(std::atoi(s));
    return std::chrono::seconds(120 * kScale);
}

struct State {
    std::mutex m;
    std::condition_variable changed;
    std::string test; // empty between tests
    unsigned long long run = 0;
    Clock::time_point deadline;
    std::chrono::seconds limit{0};
    int tries = 0;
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
            ADD_FAILURE() << "the watchdog found this test still running after " << seconds
                          << " s: it hung (its event loops are ended)";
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
        if (s.changed.wait_until(lock, s.deadline) == std::cv_status::no_timeout || s.run != run || s.test.empty() ||
            Clock::now() < s.deadline)
            continue;
        const long long seconds =
            std::chrono::duration_cast<std::chrono::seconds>(s.limit + kBetweenTries * s.tries).count();
        if (s.tries >= kTries) {
            std::fprintf(stderr, "\n[ WATCHDOG ] %s still hung %lld s after its start: the tests end here\n",
                         s.test.c_str(), seconds);
            std::fflush(stderr);
            std::fflush(stdout);
            std::_Exit(124);
        }
        std::fprintf(stderr, "\n[ WATCHDOG ] %s has run %lld s, past its limit: it fails, its event loops ended\n",
                     s.test.c_str(), seconds);
        std::fflush(stderr);
        failHung(run, seconds, s.tries > 0);
        ++s.tries;
        s.deadline = Clock::now() + kBetweenTries;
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
            s.limit = defaultLimit();
            s.deadline = Clock::now() + s.limit;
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

} // namespace

void Allow(std::chrono::seconds limit)
{
    State &s = state();
    {
        const std::lock_guard lock(s.m);
        if (s.test.empty())
            return;
        s.limit = limit * kScale;
        s.deadline = Clock::now() + s.limit;
    }
    s.changed.notify_all();
}

struct Deadline::Timer {
    QTimer timer;
    bool ranOut = false;
};

Deadline::Deadline(std::chrono::milliseconds limit, const char *what) : timer_(new Timer)
{
    timer_->timer.setSingleShot(true);
    Timer *t = timer_;
    const std::string said = what ? what : "";
    QObject::connect(&t->timer, &QTimer::timeout, [t, said, limit] {
        t->ranOut = true;
        ADD_FAILURE() << "not done within " << limit.count() << " ms: " << said << " (its event loops are ended)";
        Detail::endLoops(false);
    });
    t->timer.start(limit * kScale);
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    std::thread(watch).detach();
}

void endLoops(bool hard)
{
    // The dialogs first, innermost first, so that each exec returns as a
    // rejection; a loop that is no dialog's ends with the application's.
    // That end holds for every loop started after it till the application's
    // own runs again, so it is given first only where no dialog was ended.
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
        QCoreApplication::exit(1);
}

} // namespace Detail

} // namespace Watchdog

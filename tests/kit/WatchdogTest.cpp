// The watchdog every test runs under: a test that works past its limit,
// however slowly, passes; a test hung in a modal dialog's loop, in an event
// loop of its own or in the application's fails with its name within
// seconds of its limit, and the tests after it run as if alone, their
// dialogs and loops waiting for their timers; a test blocked on a child that
// never ends ends the process, its child with it; a deadline shorter than
// the test's limit fails its test at once where nothing moves.
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <numeric>
#include <sys/types.h>
#include <vector>

#include "support/Watchdog.h"

namespace {

// The limit the children below run under, in seconds.
constexpr int kChildLimit = 2;

std::chrono::milliseconds pastTheLimit()
{
    return std::chrono::seconds(3 * kChildLimit);
}

// Some work for the CPU that the compiler cannot leave out.
volatile unsigned long long worked = 0;
void workABit()
{
    std::vector<unsigned long long> v(20000);
    std::iota(v.begin(), v.end(), worked);
    worked = worked + std::accumulate(v.begin(), v.end(), 0ULL);
}

// An event loop that works a little at every tick of a timer for `length`;
// what its exec returns.
int workInEvents(std::chrono::milliseconds length)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [] {
        for (int i = 0; i < 50; ++i)
            workABit();
    });
    tick.start(5);
    QTimer::singleShot(length, &loop, &QEventLoop::quit);
    return loop.exec();
}

// Run only by the test below, in a child copy of this executable with the
// limit above: the slow ones work for three times the limit, in a loop of
// their own, through events and through a child.
TEST(WatchdogSlow, DISABLED_WorksPastTheLimit)
{
    QElapsedTimer took;
    took.start();
    while (took.elapsed() < pastTheLimit().count())
        workABit();
}

TEST(WatchdogSlow, DISABLED_HandlesEventsPastTheLimit)
{
    EXPECT_EQ(workInEvents(pastTheLimit()), 0);
}

// Blocked all the while in the wait for a child that works (the one above).
TEST(WatchdogSlow, DISABLED_WaitsForAChildThatWorks)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WatchdogSlow.DISABLED_WorksPastTheLimit"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
}

// Each hangs till something ends its loop.
TEST(WatchdogHung, DISABLED_InAModalDialog)
{
    QDialog d;
    d.setWindowTitle(QStringLiteral("nobody answers"));
    d.exec();
}

TEST(WatchdogHung, DISABLED_InTheApplicationsLoop)
{
    QCoreApplication::exec();
}

TEST(WatchdogHung, DISABLED_InAnEventLoop)
{
    QEventLoop loop;
    loop.exec();
}

// After them: a dialog a timer accepts and a loop a timer ends each wait
// for their timer, as in a run of their own.
TEST(WatchdogHung, DISABLED_AfterThem)
{
    QElapsedTimer took;
    took.start();
    QDialog d;
    QTimer::singleShot(100, &d, &QDialog::accept);
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_GE(took.elapsed(), 100);

    took.restart();
    QEventLoop loop;
    QTimer::singleShot(100, &loop, [&loop] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
    EXPECT_GE(took.elapsed(), 100);
}

// Blocked in the wait for a child that never ends: nothing ends this but
// the process's end. A shell the test ran left a process of its own behind
// first; its number and the child's go to the output.
TEST(WatchdogBlocked, DISABLED_OnAChildThatNeverEnds)
{
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1000 >/dev/null 2>&1 & echo $!")});
    ASSERT_TRUE(shell.waitForFinished(30000));
    std::printf("grandchild %lld\n", QString::fromLatin1(shell.readAllStandardOutput()).trimmed().toLongLong());
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("1000")});
    ASSERT_TRUE(child.waitForStarted(30000));
    std::printf("child %lld\n", static_cast<long long>(child.processId()));
    std::fflush(stdout);
    child.waitForFinished(-1);
}

void expectGone(pid_t child);

// The test blocked on its child is named, the process ends with 124, and
// the child ends with it: none is left running after the tests.
TEST(WatchdogTest, AHungTestsChildEndsWithIt)
{
    QProcess run;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TOMEKARI_WATCHDOG_SECONDS"), QString::number(kChildLimit));
    for (const char *var : {"GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER"})
        e.remove(QString::fromLatin1(var));
    run.setProcessEnvironment(e);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=WatchdogBlocked.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(run.waitForStarted(30000));
    ASSERT_TRUE(run.waitForFinished(240000)) << "the blocked test was not ended";
    const QString out = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 124) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[ WATCHDOG ] WatchdogBlocked.DISABLED_OnAChildThatNeverEnds")))
        << out.toStdString();
    for (const char *which : {"\\nchild", "grandchild"}) {
        SCOPED_TRACE(which);
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(which) + QStringLiteral(" (\\d+)")).match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        const pid_t child = pid_t(m.captured(1).toLongLong());
        ASSERT_GT(child, 0) << out.toStdString();
        expectGone(child);
    }
}

// The process numbered child, ended with the test's process, then taken by
// whoever took it over, is gone within moments, never a sleep still running.
void expectGone(pid_t child)
{
    QElapsedTimer took;
    took.start();
    const auto running = [child] {
        QFile procStat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!procStat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = procStat.readAll();
        const qsizetype named = line.lastIndexOf(')');
        return named > 0 && named + 2 < line.size() && line.at(named + 2) != 'Z' &&
               line.contains(QByteArrayLiteral("(sleep)"));
    };
    while (running() && took.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_FALSE(running()) << "the child " << child << " still runs";
    if (running())
        ::kill(child, SIGKILL);
}

// With a limit of two seconds: the slow tests pass, unnamed by the
// watchdog; each hung test fails, named by it; the test after them passes;
// the run is over within a minute or so, however loaded the machine.
TEST(WatchdogTest, AHungTestFailsWithItsNameASlowOneWorksOn)
{
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TOMEKARI_WATCHDOG_SECONDS"), QString::number(kChildLimit));
    for (const char *var : {"GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER"})
        e.remove(QString::fromLatin1(var));
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer took;
    took.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WatchdogSlow.*:WatchdogHung.*"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(30000));
    ASSERT_TRUE(child.waitForFinished(240000)) << "the hung tests were not ended";
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_LT(took.elapsed(), 120000);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(child.exitCode(), 0);
    for (const char *slow :
         {"WatchdogSlow.DISABLED_WorksPastTheLimit", "WatchdogSlow.DISABLED_HandlesEventsPastTheLimit",
          "WatchdogSlow.DISABLED_WaitsForAChildThatWorks"}) {
        EXPECT_FALSE(out.contains(QStringLiteral("[ WATCHDOG ] ") + QString::fromLatin1(slow))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[       OK ] ") + QString::fromLatin1(slow))) << out.toStdString();
    }
    for (const char *hung : {"WatchdogHung.DISABLED_InAModalDialog", "WatchdogHung.DISABLED_InTheApplicationsLoop",
                             "WatchdogHung.DISABLED_InAnEventLoop"}) {
        EXPECT_TRUE(out.contains(QStringLiteral("[ WATCHDOG ] ") + QString::fromLatin1(hung))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  FAILED  ] ") + QString::fromLatin1(hung))) << out.toStdString();
    }
    EXPECT_TRUE(out.contains(QStringLiteral("[       OK ] WatchdogHung.DISABLED_AfterThem"))) << out.toStdString();
}

// A deadline that runs out while a dialog's loop waits fails the test (as a
// nonfatal failure, seen here) and ends the loop.
TEST(WatchdogTest, ADeadlineThatRunsOutEndsTheLoopAndFails)
{
    QElapsedTimer took;
    took.start();
    bool ranOut = false;
    EXPECT_NONFATAL_FAILURE(
        {
            const Watchdog::Deadline deadline(std::chrono::milliseconds(200), "the dialog answered");
            QDialog d;
            d.exec();
            ranOut = deadline.passed();
        },
        "not done within 200 ms without progress: the dialog answered");
    EXPECT_TRUE(ranOut);
    EXPECT_LT(took.elapsed(), 20000);
}

// A deadline passes a step that works past it, and the loop after it waits
// for its timer.
TEST(WatchdogTest, ADeadlinePassesAStepThatWorks)
{
    {
        const Watchdog::Deadline deadline(std::chrono::milliseconds(200), "the work done");
        EXPECT_EQ(workInEvents(std::chrono::milliseconds(1000)), 0);
        EXPECT_FALSE(deadline.passed());
    }
    QElapsedTimer took;
    took.start();
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_GE(took.elapsed(), 100);
}

} // namespace

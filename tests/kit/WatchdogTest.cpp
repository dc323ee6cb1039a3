// The watchdog every test runs under: a test hung in a modal dialog's loop
// or in the application's own fails with its name within seconds of its
// limit, and the tests after it run; a deadline shorter than the test's
// limit fails its test at once.
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/Watchdog.h"

namespace {

// Run only by the test below, in a child copy of this executable: each hangs
// till something ends its loop.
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

TEST(WatchdogHung, DISABLED_AfterThem)
{
    SUCCEED();
}

// With a limit of two seconds: both hung tests fail, each named by the
// watchdog, the test after them passes, and the run is over within seconds.
TEST(WatchdogTest, AHungTestFailsWithItsName)
{
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TOMEKARI_WATCHDOG_SECONDS"), QStringLiteral("2"));
    for (const char *var : {"GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER"})
        e.remove(QString::fromLatin1(var));
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer took;
    took.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WatchdogHung.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(30000));
    ASSERT_TRUE(child.waitForFinished(120000)) << "the hung tests were not ended";
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_LT(took.elapsed(), 60000);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(child.exitCode(), 0);
    for (const char *hung : {"WatchdogHung.DISABLED_InAModalDialog", "WatchdogHung.DISABLED_InTheApplicationsLoop"}) {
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
        "not done within 200 ms: the dialog answered");
    EXPECT_TRUE(ranOut);
    EXPECT_LT(took.elapsed(), 20000);
}

} // namespace

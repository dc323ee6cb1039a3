// The lock files of running instances beside the data folder, which keep a
// start from removing the work folders of killed migrations: only the lock of
// a live other instance counts, a dead run's lock goes.
#include <QCoreApplication>
#include <QDateTime>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/Startup.h"
#include "platform/Folders.h"

namespace {

enum class Content { Empty, Garbage, ThisProcess, LiveOtherProcess };

struct LockCase {
    const char *name;
    const char *what;
    bool ownName; // named as this process names its own lock
    Content content;
    qint64 ageSeconds;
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

class InstanceLockTest : public AppTest, public ::testing::WithParamInterface<LockCase> {
protected:
    void TearDown() override
    {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished();
        }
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

    Platform::scriptedQuestionAnswers() << 2; // the migration is refused: the start ends
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_EQ(beside.exists(leftover), c.held);
    if (c.ownName) {
        qint64 pid = 0;
        EXPECT_TRUE(QLockFile(beside.filePath(lockName)).getLockInfo(&pid, nullptr, nullptr));
        EXPECT_EQ(pid, QCoreApplication::applicationPid()) << "taken over as this instance's own";
    } else {
        EXPECT_EQ(beside.exists(lockName), c.held);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, InstanceLockTest,
    ::testing::Values(
        LockCase{"OldEmpty", "an empty lock of a run killed before writing it", false, Content::Empty, 60, false},
        LockCase{"OldGarbage", "a lock of garbage", false, Content::Garbage, 60, false},
        LockCase{"ThisProcess", "a lock naming this process, left by a run that had its id", false,
                 Content::ThisProcess, 0, false},
        LockCase{"OwnName", "this process's own lock name, left by a run that had its id", true, Content::ThisProcess,
                 0, false},
        LockCase{"FreshEmpty", "an empty lock just created: its instance may be writing it", false, Content::Empty, 0,
                 true},
        LockCase{"LiveOther", "the lock of a live other instance", false, Content::LiveOtherProcess, 3600, true}),
    [](const ::testing::TestParamInfo<LockCase> &info) { return std::string(info.param.name); });

} // namespace

// The list of books made anew while the disk refuses one of the new list's
// writes or syncs: the new list goes in place only with every book on disk
// in it, else the damaged list stays as it was and one box says so.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/FailingWrites.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

namespace {

class RemakeWriteFailureTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        FailingWrites::Disarm();
        operationDB::CloseAppDB();
        TempDataFolderTest::TearDown();
    }
    static void makeBook(const QString &name, const QString &shown)
    {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(name));
        App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), shown);
        operationDB::CloseKakeiboDB();
    }
    static QStringList dataEntries(const QString &pattern)
    {
        return QDir(TomekariApp::GetTomekariFolder())
            .entryList({pattern}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(RemakeWriteFailureTest, AListMadeAnewWithAWriteFailingIsWholeOrTheDamagedListStays)
{
    makeBook(QStringLiteral("Kakeibo_0001"), QStringLiteral("一冊目"));
    makeBook(QStringLiteral("Kakeibo_0002"), QStringLiteral("二冊目"));
    const QString file = TomekariApp::GetAppPrefs();
    const QByteArray damaged = QByteArray("this is no list of books, just bytes ").repeated(100);
    FailingWrites::Guard sound;
    for (const FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
        bool reached = false;
        int failedRuns = 0;
        for (int n = 1; n <= 200 && !reached; ++n) {
            SCOPED_TRACE(testing::Message()
                         << (fault == FailingWrites::Fault::DiskFull ? "full disk" : "I/O error") << ", write " << n);
            operationDB::CloseAppDB();
            for (const QString &old : dataEntries(QStringLiteral("TomekariPrefs.sqlite*")))
                QFile::remove(QDir(TomekariApp::GetTomekariFolder()).filePath(old));
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(damaged);
            }
            Platform::recordedMessages().clear();
            ASSERT_TRUE(FailingWrites::ArmFolderTree(TomekariApp::GetTomekariFolder(), n, fault));
            const QString aside = operationDB::RemakeAppDB();
            const long long failed = FailingWrites::Failed();
            FailingWrites::Disarm();
            const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
            if (failed == 0) {
                reached = true;
                EXPECT_FALSE(aside.isEmpty());
            }
            if (!aside.isEmpty()) {
                // Whole: both books listed, said in the box the caller shows.
                ASSERT_TRUE(operationDB::AppDB.isOpen());
                QSqlQuery q(operationDB::AppDB);
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT group_concat(KakeiboFileName || ':' || KakeiboName, ',') "
                                                  "FROM (SELECT * FROM KakeiboList ORDER BY KakeiboID)")));
                ASSERT_TRUE(q.next());
                EXPECT_EQ(q.value(0).toString(), QStringLiteral("Kakeibo_0001:一冊目,Kakeibo_0002:二冊目"));
                EXPECT_TRUE(shown.isEmpty()) << shown.value(0).message.toStdString();
                EXPECT_TRUE(operationDB::RemadeListText().contains(QStringLiteral("すべて一覧に戻しました（2冊）")))
                    << operationDB::RemadeListText().toStdString();
                continue;
            }
            // Refused: the damaged list in place as it was, nothing of the
            // new one left, and one box with the way on.
            ++failedRuns;
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), damaged);
            EXPECT_EQ(dataEntries(QStringLiteral("TomekariPrefs.sqlite*")), QStringList{QFileInfo(file).fileName()});
            EXPECT_TRUE(dataEntries(QStringLiteral(".restore-*")).isEmpty());
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                << shown[0].message.toStdString();
            EXPECT_TRUE(shown[0].message.contains(QStringLiteral("もう一度「一覧を作り直す」を押してください")))
                << shown[0].message.toStdString();
            EXPECT_TRUE(shown[0].explanation.contains(fault == FailingWrites::Fault::DiskFull
                                                          ? QStringLiteral("ディスクの空きがなくなった")
                                                          : QStringLiteral("ディスクの読み書きでエラー")))
                << shown[0].explanation.toStdString();
            EXPECT_TRUE(operationDB::AppDB.isOpen());
            EXPECT_EQ(QFileInfo(operationDB::AppDB.databaseName()).fileName(), QFileInfo(file).fileName());
        }
        EXPECT_TRUE(reached) << "the remake's last write was not reached";
        EXPECT_GT(failedRuns, 0);
    }
}

// The same list found damaged at the start's first open, which makes it anew
// by itself: the list made anew whole is said in its one box; else the open
// fails with the reason for the start to say, and the damaged list stays for
// the next start to make anew.
TEST_F(RemakeWriteFailureTest, AListMadeAnewAtTheStartWithAWriteFailingIsWholeOrTheDamagedListStays)
{
    makeBook(QStringLiteral("Kakeibo_0001"), QStringLiteral("一冊目"));
    makeBook(QStringLiteral("Kakeibo_0002"), QStringLiteral("二冊目"));
    const QString file = TomekariApp::GetAppPrefs();
    const QByteArray damaged = QByteArray("this is no list of books, just bytes ").repeated(100);
    FailingWrites::Guard sound;
    for (const FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
        bool reached = false;
        int failedRuns = 0;
        for (int n = 1; n <= 200 && !reached; ++n) {
            SCOPED_TRACE(testing::Message()
                         << (fault == FailingWrites::Fault::DiskFull ? "full disk" : "I/O error") << ", write " << n);
            operationDB::CloseAppDB();
            for (const QString &old : dataEntries(QStringLiteral("TomekariPrefs.sqlite*")))
                QFile::remove(QDir(TomekariApp::GetTomekariFolder()).filePath(old));
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(damaged);
            }
            Platform::recordedMessages().clear();
            ASSERT_TRUE(FailingWrites::ArmFolderTree(TomekariApp::GetTomekariFolder(), n, fault));
            QString failure;
            const bool opened = operationDB::OpenAppDB(&failure);
            reached = FailingWrites::Failed() == 0;
            FailingWrites::Disarm();
            const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
            if (reached)
                EXPECT_TRUE(opened);
            if (opened) {
                QSqlQuery q(operationDB::AppDB);
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT group_concat(KakeiboFileName || ':' || KakeiboName, ',') "
                                                  "FROM (SELECT * FROM KakeiboList ORDER BY KakeiboID)")));
                ASSERT_TRUE(q.next());
                EXPECT_EQ(q.value(0).toString(), QStringLiteral("Kakeibo_0001:一冊目,Kakeibo_0002:二冊目"));
                ASSERT_EQ(shown.size(), 1);
                EXPECT_TRUE(shown[0].message.contains(QStringLiteral("すべて一覧に戻しました（2冊）")))
                    << shown[0].message.toStdString();
                continue;
            }
            ++failedRuns;
            EXPECT_TRUE(shown.isEmpty()) << shown.value(0).message.toStdString();
            EXPECT_TRUE(failure.contains(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                << failure.toStdString();
            EXPECT_TRUE(failure.contains(fault == FailingWrites::Fault::DiskFull
                                             ? QStringLiteral("ディスクの空きがなくなった")
                                             : QStringLiteral("ディスクの読み書きでエラー")))
                << failure.toStdString();
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), damaged);
            EXPECT_EQ(dataEntries(QStringLiteral("TomekariPrefs.sqlite*")), QStringList{QFileInfo(file).fileName()});
            EXPECT_TRUE(dataEntries(QStringLiteral(".restore-*")).isEmpty());
        }
        EXPECT_TRUE(reached) << "the remake's last write was not reached";
        EXPECT_GT(failedRuns, 0);
    }
}

} // namespace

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
    static QString listedBooks()
    {
        QSqlQuery q(operationDB::AppDB);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT group_concat(KakeiboFileName || ':' || KakeiboName, ',') "
                                          "FROM (SELECT * FROM KakeiboList ORDER BY KakeiboID)")));
        EXPECT_TRUE(q.next());
        return q.value(0).toString();
    }
    static QString diskText(FailingWrites::Fault fault)
    {
        return fault == FailingWrites::Fault::DiskFull ? QStringLiteral("ディスクの空きがなくなった")
                                                       : QStringLiteral("ディスクの読み書きでエラー");
    }
    // Two books listed in a damaged list, made anew by `remake` (true when it
    // says the new list is in place) with each write in turn failing, for each
    // fault, until a run reaches the end with none failing; `check` looks at
    // what each run left, with the boxes it showed.
    template <typename Remake, typename Check> void sweepRemake(Remake remake, Check check)
    {
        makeBook(QStringLiteral("Kakeibo_0001"), QStringLiteral("一冊目"));
        makeBook(QStringLiteral("Kakeibo_0002"), QStringLiteral("二冊目"));
        FailingWrites::Guard sound;
        for (const FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
            bool reached = false;
            int failedRuns = 0;
            for (int n = 1; n <= 200 && !reached; ++n) {
                SCOPED_TRACE(testing::Message() << (fault == FailingWrites::Fault::DiskFull ? "full disk" : "I/O error")
                                                << ", write " << n);
                operationDB::CloseAppDB();
                for (const QString &old : dataEntries(QStringLiteral("TomekariPrefs.sqlite*")))
                    QFile::remove(QDir(TomekariApp::GetTomekariFolder()).filePath(old));
                {
                    QFile f(listFile());
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(damaged());
                }
                Platform::recordedMessages().clear();
                ASSERT_TRUE(FailingWrites::ArmFolderTree(TomekariApp::GetTomekariFolder(), n, fault));
                const bool made = remake();
                reached = FailingWrites::Failed() == 0;
                FailingWrites::Disarm();
                const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
                if (reached)
                    EXPECT_TRUE(made);
                if (!made)
                    ++failedRuns;
                check(fault, made, shown);
                if (HasFatalFailure())
                    return;
            }
            EXPECT_TRUE(reached) << "the remake's last write was not reached";
            EXPECT_GT(failedRuns, 0);
        }
    }
    static QString listFile() { return TomekariApp::GetAppPrefs(); }
    static QByteArray damaged() { return QByteArray("this is no list of books, just bytes ").repeated(100); }
    // The damaged list in place as it was, nothing of the new one left.
    static void expectDamagedListStays()
    {
        QFile f(listFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), damaged());
        EXPECT_EQ(dataEntries(QStringLiteral("TomekariPrefs.sqlite*")), QStringList{QFileInfo(listFile()).fileName()});
        EXPECT_TRUE(dataEntries(QStringLiteral(".restore-*")).isEmpty());
    }
};

TEST_F(RemakeWriteFailureTest, AListMadeAnewWithAWriteFailingIsWholeOrTheDamagedListStays)
{
    sweepRemake(
        [] { return !operationDB::RemakeAppDB().isEmpty(); },
        [](FailingWrites::Fault fault, bool made, const QList<Platform::MessageRecord> &shown) {
            if (made) {
                // Whole: both books listed, said in the box the caller shows.
                ASSERT_TRUE(operationDB::AppDB.isOpen());
                EXPECT_EQ(listedBooks(), QStringLiteral("Kakeibo_0001:一冊目,Kakeibo_0002:二冊目"));
                EXPECT_TRUE(shown.isEmpty()) << shown.value(0).message.toStdString();
                EXPECT_TRUE(operationDB::RemadeListText().contains(QStringLiteral("すべて一覧に戻しました（2冊）")))
                    << operationDB::RemadeListText().toStdString();
                return;
            }
            // Refused: the damaged list stays, and one box with the way on.
            ASSERT_NO_FATAL_FAILURE(expectDamagedListStays());
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                << shown[0].message.toStdString();
            EXPECT_TRUE(shown[0].message.contains(QStringLiteral("もう一度「一覧を作り直す」を押してください")))
                << shown[0].message.toStdString();
            EXPECT_TRUE(shown[0].explanation.contains(diskText(fault))) << shown[0].explanation.toStdString();
            EXPECT_TRUE(operationDB::AppDB.isOpen());
            EXPECT_EQ(QFileInfo(operationDB::AppDB.databaseName()).fileName(), QFileInfo(listFile()).fileName());
        });
}

// The same list found damaged at the start's first open, which makes it anew
// by itself: the list made anew whole is said in its one box; else the open
// fails with the reason for the start to say, and the damaged list stays for
// the next start to make anew.
TEST_F(RemakeWriteFailureTest, AListMadeAnewAtTheStartWithAWriteFailingIsWholeOrTheDamagedListStays)
{
    QString failure;
    sweepRemake([&failure] { return operationDB::OpenAppDB(&failure); },
                [&failure](FailingWrites::Fault fault, bool made, const QList<Platform::MessageRecord> &shown) {
                    if (made) {
                        EXPECT_EQ(listedBooks(), QStringLiteral("Kakeibo_0001:一冊目,Kakeibo_0002:二冊目"));
                        ASSERT_EQ(shown.size(), 1);
                        EXPECT_TRUE(shown[0].message.contains(QStringLiteral("すべて一覧に戻しました（2冊）")))
                            << shown[0].message.toStdString();
                        return;
                    }
                    EXPECT_TRUE(shown.isEmpty()) << shown.value(0).message.toStdString();
                    EXPECT_TRUE(failure.contains(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                        << failure.toStdString();
                    EXPECT_TRUE(failure.contains(diskText(fault))) << failure.toStdString();
                    ASSERT_NO_FATAL_FAILURE(expectDamagedListStays());
                });
}

} // namespace

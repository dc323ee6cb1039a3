// The list of books made anew while the disk refuses one of the new list's
// writes or syncs, or the system its work folder or its move into place: the
// new list goes in place only with every book on disk in it, else the
// damaged list stays as it was and one box says so, and why. A folder's sync
// or the work folder's removal refused once the new list is in place is
// said with it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "app/Restore.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "platform/SystemError.h"
#include "storage/operationDB.h"
#include "support/FailingWrites.h"
#include "support/KillSweepCalls.h"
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

// The system refusing the remake's own steps on the folder, with an I/O error
// or as a full disk: the work folder's making, and the new list's move into
// the place of the damaged one. The damaged list stays, and the one box says
// what was not done and why in Japanese words, the system's text only in
// （…）; at the start the open's failure says the same for the start to say.
TEST_F(RemakeWriteFailureTest, TheWorkFolderOrTheNewListRefusedByTheSystemIsSaidInJapanese)
{
    makeBook(QStringLiteral("Kakeibo_0001"), QStringLiteral("一冊目"));
    const QString data = TomekariApp::GetTomekariFolder();
    const std::vector<std::string> folders{QFileInfo(data).absoluteFilePath().toStdString(),
                                           QFileInfo(data).canonicalFilePath().toStdString()};
    const struct {
        const char *call;
        int error;
        bool atStart;
    } cases[] = {
        {"mkdir", EIO, false},     {"mkdir", ENOSPC, false}, {"rename", EIO, false},
        {"rename", ENOSPC, false}, {"mkdir", EIO, true},     {"rename", EIO, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " failing with " << c.error << (c.atStart ? " at the start" : ""));
        operationDB::CloseAppDB();
        for (const QString &old : dataEntries(QStringLiteral("TomekariPrefs.sqlite*")))
            QFile::remove(QDir(data).filePath(old));
        {
            QFile f(listFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(damaged());
        }
        Platform::recordedMessages().clear();
        QString failure;
        KillSweep::Calls::startFailingCall(c.call, 1, c.error, folders);
        const bool made = c.atStart ? operationDB::OpenAppDB(&failure) : !operationDB::RemakeAppDB().isEmpty();
        const long long seen = KillSweep::Calls::counted();
        KillSweep::Calls::stop();
        ASSERT_EQ(seen, 1) << "the remake made no " << c.call << " in the data folder";
        EXPECT_FALSE(made);
        ASSERT_NO_FATAL_FAILURE(expectDamagedListStays());
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        QString said;
        if (c.atStart) {
            EXPECT_TRUE(shown.isEmpty()) << shown.value(0).message.toStdString();
            said = failure;
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                << shown[0].message.toStdString();
            said = shown[0].explanation;
        }
        EXPECT_TRUE(said.contains(Platform::SystemErrorText(c.error))) << said.toStdString();
        if (qstrcmp(c.call, "rename") == 0)
            EXPECT_TRUE(said.contains(QStringLiteral("新しい一覧を「TomekariPrefs.sqlite」として置けませんでした。")))
                << said.toStdString();
        // The system's own text only inside the Japanese words.
        const QString english = QString::fromLocal8Bit(std::strerror(c.error));
        EXPECT_EQ(said.count(english), said.count(QStringLiteral("（") + english + QStringLiteral("）")))
            << said.toStdString();
    }
}

// The remake with each sync of a folder refused once in turn, and with the
// work folder's removal refused: a sync refused before the new list goes in
// place is the remake's failure, said once, the damaged list staying (or
// one SQLite itself passes over, which the work folder's own sync after it
// makes good); the data folder's sync after the new list went in place, and
// the work folder's removal, are said in the box of the list made anew,
// with the reason and what they mean, and the next start takes the work
// folder away.
TEST_F(RemakeWriteFailureTest, AFolderSyncOrTheWorkFoldersRemovalRefusedIsSaid)
{
    makeBook(QStringLiteral("Kakeibo_0001"), QStringLiteral("一冊目"));
    makeBook(QStringLiteral("Kakeibo_0002"), QStringLiteral("二冊目"));
    const QString data = TomekariApp::GetTomekariFolder();
    const std::vector<std::string> folders{QFileInfo(data).absoluteFilePath().toStdString(),
                                           QFileInfo(data).canonicalFilePath().toStdString()};
    // The remake with the nth call of `call` refused (none for 0): whether
    // the new list went in place, and the calls of that kind seen.
    const auto remake = [&](const char *call, long long nth, bool *made) {
        operationDB::CloseAppDB();
        for (const QString &old : dataEntries(QStringLiteral("TomekariPrefs.sqlite*")))
            QFile::remove(QDir(data).filePath(old));
        {
            QFile f(listFile());
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(damaged());
        }
        Platform::recordedMessages().clear();
        KillSweep::Calls::startFailingCall(call, nth, EIO, folders);
        *made = !operationDB::RemakeAppDB().isEmpty();
        const long long seen = KillSweep::Calls::counted();
        KillSweep::Calls::stop();
        return seen;
    };
    bool made = false;
    const long long syncs = remake("dirsync", 0, &made);
    ASSERT_TRUE(made);
    ASSERT_GE(syncs, 2) << "the work folder's and the data folder's own syncs";
    const QString reason = Platform::SystemErrorText(EIO);
    int refused = 0;
    for (long long n = 1; n <= syncs; ++n) {
        SCOPED_TRACE(testing::Message() << "folder sync " << n << " of " << syncs << " refused");
        remake("dirsync", n, &made);
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        if (!made) {
            ++refused;
            ASSERT_NO_FATAL_FAILURE(expectDamagedListStays());
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                << shown[0].message.toStdString();
            EXPECT_TRUE(shown[0].explanation.contains(reason)) << shown[0].explanation.toStdString();
            continue;
        }
        EXPECT_TRUE(shown.isEmpty()) << shown.value(0).message.toStdString();
        EXPECT_EQ(listedBooks(), QStringLiteral("Kakeibo_0001:一冊目,Kakeibo_0002:二冊目"));
        const QString text = operationDB::RemadeListText();
        // The last is the data folder's, after the new list went in place.
        EXPECT_EQ(text.contains(QStringLiteral("一覧を置きかえたことをディスクに書き込めたか確かめられませんでした。")),
                  n == syncs)
            << text.toStdString();
        if (n == syncs)
            EXPECT_TRUE(text.contains(QStringLiteral("作り直した一覧はこのまま使えます")) && text.contains(reason))
                << text.toStdString();
    }
    EXPECT_EQ(refused, 1) << "the work folder's own sync";

    ASSERT_EQ(remake("rmdir", 1, &made), 1);
    EXPECT_TRUE(made);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
    const QString text = operationDB::RemadeListText();
    const QStringList left = dataEntries(QStringLiteral(".restore-*"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("作業用のフォルダ「") + left[0] +
                              QStringLiteral("」を片付けられませんでした。一覧そのものは作り直したとおりです。")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(reason)) << text.toStdString();
    EXPECT_EQ(listedBooks(), QStringLiteral("Kakeibo_0001:一冊目,Kakeibo_0002:二冊目"));
    operationDB::CloseAppDB();
    // The next start's tidy takes it away.
    EXPECT_TRUE(Restore::RemoveUnfinished().isEmpty());
    EXPECT_TRUE(dataEntries(QStringLiteral(".restore-*")).isEmpty());
}

} // namespace

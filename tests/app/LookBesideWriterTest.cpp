// The look at a book's form beside another instance that grows the book (an
// import, committed a part at a time): a look whose lock waited for that
// instance's commit reads the book the commit left, so the look, the switch
// to the book and the login's guarded open each find the user's book whole.
#include "AppFixture.h"

#include <QProcess>
#include <chrono>
#include <sqlite3.h>
#include <thread>

#include "support/KillSweep.h"
#include "support/PrintQString.h"

namespace {

const char *const StopVar = "TOMEKARI_GROW_STOP";
const QString kGrown = QStringLiteral("Kakeibo_0002");

} // namespace

// Another instance's import into the second book: rows of entries written in
// one transaction after another, each larger than the cache, so that the
// instance holds the file's write lock from its first spill to its commit
// and every commit leaves the file larger, with a pause between two parts.
// "ready" once the first is in; it ends once the stop file is there.
KILL_SWEEP_COMMAND(GrowTheBook)
{
    const QByteArray stop = qgetenv(StopVar);
    const QByteArray file = QFile::encodeName(operationDB::KakeiboDBFile(kGrown));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_busy_timeout(db, 5000), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    bool said = false;
    for (int round = 0; !QFileInfo::exists(QFile::decodeName(stop)) && round < 20000; ++round) {
        ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        ASSERT_EQ(sqlite3_exec(db,
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12) "
                               "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                               "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, TuikaNitiji, "
                               "SyuseiNitiji, Junban, Memo1, Memo2) SELECT 20240501, 3, 1, 100, 1, 1, 100, "
                               "hex(randomblob(1500)), 0, '20240501090000', '20240501090000', 0, '', '' FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        if (!said) {
            std::printf("ready\n");
            std::fflush(stdout);
            said = true;
        }
        // Readers come in between two parts, as beside any writer.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    sqlite3_close(db);
}

namespace {

class LookBesideWriterTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("一冊目"), 1);
        addBook(2, QStringLiteral("取り込み中の本"), 2);
    }
    void TearDown() override
    {
        stopGrowing();
        AppTest::TearDown();
    }

    // The other instance started on the second book, its first part of the
    // import in.
    void startGrowing()
    {
        stop_ = QDir(root()).filePath(QStringLiteral("stop"));
        ASSERT_TRUE(
            KillSweep::StartChild(child_, "GrowTheBook", root(), {QString::fromLatin1(StopVar) + u'=' + stop_}));
        QByteArray out;
        while (!out.contains("ready") && child_.waitForReadyRead(30000))
            out += child_.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready")) << out.toStdString() << child_.readAllStandardError().toStdString();
    }
    // The other instance's end: whether its import went on without a failure
    // the whole time.
    ::testing::AssertionResult stopGrowing()
    {
        if (stop_.isEmpty())
            return ::testing::AssertionSuccess();
        QFile(stop_).open(QIODevice::WriteOnly);
        stop_.clear();
        const bool ended = child_.waitForFinished(30000);
        const QByteArray err = child_.readAllStandardError();
        endChild(child_);
        if (!ended || child_.exitStatus() != QProcess::NormalExit || child_.exitCode() != 0)
            return ::testing::AssertionFailure() << "the other instance: " << err.toStdString();
        return ::testing::AssertionSuccess();
    }
    // The size of the second book's file.
    static qint64 grownSize() { return QFileInfo(operationDB::KakeiboDBFile(kGrown)).size(); }

    QProcess child_;
    QString stop_;
};

TEST_F(LookBesideWriterTest, EveryLookBesideAnImportReadsTheCommittedBook)
{
    ASSERT_NO_FATAL_FAILURE(startGrowing());
    const qint64 before = grownSize();
    int failed = 0;
    QStringList reasons;
    for (int i = 0; i < 200; ++i) {
        QString error;
        qint64 entries = -1;
        const std::optional<bool> book = operationDB::LookAtForm(
            operationDB::KakeiboDBFile(kGrown),
            [&entries](const QSqlDatabase &db) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM VededData")) && q.next())
                    entries = q.value(0).toLongLong();
            },
            &error);
        if (book != std::optional<bool>(true) || entries <= 0) {
            ++failed;
            if (reasons.size() < 3)
                reasons << error;
        }
    }
    EXPECT_EQ(failed, 0) << reasons.join(u'|').toStdString();
    EXPECT_TRUE(stopGrowing());
    // The book grew all the while.
    EXPECT_GT(grownSize(), before);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// The switch to the book another instance is importing into, and the
// login's guarded open of it: each opens the user's book, saying nothing.
TEST_F(LookBesideWriterTest, TheSwitchAndTheLoginOpenTheBookAnotherInstanceGrows)
{
    Kit::windows();
    App.UserName = QStringLiteral("Kakeibo_0001");
    ASSERT_TRUE(App.LogIn());
    ASSERT_NO_FATAL_FAILURE(startGrowing());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        App.ChangeKakeibo(kGrown);
        EXPECT_EQ(App.UserName, kGrown) << shownMessages().join(u'|').toStdString();
        Platform::recordedMessages().clear();
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0001"));
        ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0001")) << shownMessages().join(u'|').toStdString();
    }
    App.LogOut();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        resetApp();
        App.UserName = kGrown;
        EXPECT_TRUE(App.LogIn()) << shownMessages().join(u'|').toStdString();
        EXPECT_TRUE(Platform::recordedMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        Platform::recordedMessages().clear();
        App.LogOut();
    }
    EXPECT_TRUE(stopGrowing());
}

} // namespace

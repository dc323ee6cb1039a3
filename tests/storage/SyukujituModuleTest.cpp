// Holiday rule rows: the column mapping of a rule by its kind and the default
// set of a new application database.
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/SyukujituModule.h"
#include "storage/operationDB.h"
#include "support/HeldCommit.h"
#include "support/OtherWriter.h"
#include "support/TempDataFolder.h"

namespace {

// Checks how holiday rules are written to the Syukujitu table of the application database, one at
// a time through AddDBSyukujitu and as the default set through makeDefaultSyukujitu. SetUp opens a
// new database, whose table already holds the default set, so all tests but the first begin by
// emptying or replacing the table. Results are read back through count and row, and failures
// through the recorded messages. The last two tests let a second connection hold the file, to see
// the store give up and leave nothing behind.
class SyukujituModuleTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        // SQLite creates a missing database file but not its folder, so the folder has to exist
        // before the opening.
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        operationDB::OpenAppDB();
        ASSERT_TRUE(operationDB::AppDB.isOpen());
        // Lets each test count only the messages it causes itself.
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        operationDB::CloseAppDB();
        TempDataFolderTest::TearDown();
    }
    // A failed assertion here ends only this helper; the calling test is marked as failed but runs
    // on.
    static void exec(const QString &sql)
    {
        QSqlQuery q(operationDB::AppDB);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // Gives -1 when the query fails, so that a broken table is not taken for an empty one.
    static int count()
    {
        QSqlQuery q(operationDB::AppDB);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM Syukujitu"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    // A row as "ID|Sitei|Tuki|Niti|Dainan|Youbi|Nannohi|Kaisinen|Syuryonen|Hurikae", NULL as "-".
    static QString row(qint64 id)
    {
        // The cells follow the table's own column order, so a column added or moved changes each
        // expected string.
        QSqlQuery q(operationDB::AppDB);
        q.prepare(QStringLiteral("SELECT * FROM Syukujitu WHERE ID = ?"));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        return cells.join(u'|');
    }
};

TEST_F(SyukujituModuleTest, DefaultRulesAreTheFortyFiveInOrder)
{
    ASSERT_EQ(count(), 45); // filled when the table was created
    EXPECT_EQ(row(1), QStringLiteral("1|0|1|1|-|-|元日|1949|9999|1"));
    EXPECT_EQ(row(2), QStringLiteral("2|0|1|1|-|-|金融機関の休日|0|9999|0"));
    // A rule by weekday has no day: month 1, second occurrence of weekday 2, which is the second
    // Monday of January, from 2000 on.
    EXPECT_EQ(row(6), QStringLiteral("6|1|1|-|2|2|成人の日|2000|9999|1"));
    EXPECT_EQ(row(16), QStringLiteral("16|1|7|-|3|2|海の日|2003|9999|1"));
    EXPECT_EQ(row(22), QStringLiteral("22|1|10|-|2|2|スポーツの日|2020|9999|1"));
    EXPECT_EQ(row(26), QStringLiteral("26|0|12|31|-|-|金融機関の休日|0|9999|0"));
    EXPECT_EQ(row(32), QStringLiteral("32|0|7|24|-|-|スポーツの日（東京五輪対応）|2020|2020|1"));
    // Kind 2 makes a date an ordinary day again. 12 October 2020 was the second Monday of its
    // month, which row 22 would make a holiday, while row 32 puts that year's holiday on 24 July.
    EXPECT_EQ(row(36), QStringLiteral("36|2|10|12|-|-|平日（東京五輪対応）|2020|2020|0"));
    // The rules decided later follow, so that the first 36 keep their IDs.
    EXPECT_EQ(row(37), QStringLiteral("37|0|2|24|-|-|大喪の礼|1989|1989|1"));
    EXPECT_EQ(row(38), QStringLiteral("38|0|11|12|-|-|即位礼正殿の儀|1990|1990|1"));
    EXPECT_EQ(row(39), QStringLiteral("39|0|6|9|-|-|結婚の儀|1993|1993|1"));
    EXPECT_EQ(row(40), QStringLiteral("40|0|7|22|-|-|海の日（東京五輪対応）|2021|2021|1"));
    EXPECT_EQ(row(41), QStringLiteral("41|0|7|23|-|-|スポーツの日（東京五輪対応）|2021|2021|1"));
    EXPECT_EQ(row(42), QStringLiteral("42|0|8|8|-|-|山の日（東京五輪対応）|2021|2021|1"));
    EXPECT_EQ(row(43), QStringLiteral("43|2|7|19|-|-|平日（東京五輪対応）|2021|2021|0"));
    EXPECT_EQ(row(44), QStringLiteral("44|2|8|11|-|-|平日（東京五輪対応）|2021|2021|0"));
    EXPECT_EQ(row(45), QStringLiteral("45|2|10|11|-|-|平日（東京五輪対応）|2021|2021|0"));
    QSqlQuery q(operationDB::AppDB);
    // Each entry reads kind:rows:sum, and 34 + 5 + 6 gives the 45 rows. The sum also covers the
    // last column of rows not compared one by one above.
    q.exec(QStringLiteral("SELECT Sitei, COUNT(*), SUM(Hurikae) FROM Syukujitu GROUP BY Sitei ORDER BY Sitei"));
    QStringList perKind;
    while (q.next())
        perKind << q.value(0).toString() + u':' + q.value(1).toString() + u':' + q.value(2).toString();
    EXPECT_EQ(perKind, (QStringList{QStringLiteral("0:34:30"), QStringLiteral("1:5:5"), QStringLiteral("2:6:0")}));

    // No deletion of its own: a second call doubles the set; after emptying
    // the table the defaults get the IDs 1 to 45 again.
    EXPECT_TRUE(SyukujituModule::makeDefaultSyukujitu());
    EXPECT_EQ(count(), 90);
    // The IDs start at 1 again because SQLite gives a plain integer key the highest present ID
    // plus one; an AUTOINCREMENT key would go on from 91.
    exec(QStringLiteral("DELETE FROM Syukujitu"));
    EXPECT_TRUE(SyukujituModule::makeDefaultSyukujitu());
    EXPECT_EQ(row(1), QStringLiteral("1|0|1|1|-|-|元日|1949|9999|1"));
    EXPECT_EQ(row(45), QStringLiteral("45|2|10|11|-|-|平日（東京五輪対応）|2021|2021|0"));
    EXPECT_EQ(count(), 45);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(SyukujituModuleTest, RuleColumnsFollowTheKind)
{
    exec(QStringLiteral("DELETE FROM Syukujitu"));
    // The closed connection is connected again by the insert.
    operationDB::CloseAppDB();
    struct Case {
        qint64 kind, month, day, occurrence, weekday;
        const char *name;
        qint64 first, last, hurikae;
        const char *stored;
    };
    // Each case passes both a day and an occurrence with a weekday, and the kind decides which are
    // stored. Kinds 0 and 2 keep the day and leave the other two NULL; kind 1 does the reverse.
    // The unknown kind 5 is stored as 1. An empty name stays an empty text, not NULL, and a name
    // with quotes and SQL in it is stored letter for letter.
    const Case cases[] = {
        {0, 3, 9, 4, 5, "fixed", 1, 9999, 2, "1|0|3|9|-|-|fixed|1|9999|2"},
        {1, 5, 9, 5, 7, "nth", 2000, 2010, 1, "2|1|5|-|5|7|nth|2000|2010|1"},
        {2, 8, 12, 1, 2, "", 2021, 2021, 0, "3|2|8|12|-|-||2021|2021|0"},
        {5, 1, 4, 2, 3, "odd kind", -3, 9999, 0, "4|1|1|-|2|3|odd kind|-3|9999|0"},
        {0, 2, 1, 0, 0, "it's; DROP TABLE Syukujitu;--", 0, 9999, 0,
         "5|0|2|1|-|-|it's; DROP TABLE Syukujitu;--|0|9999|0"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(SyukujituModule::AddDBSyukujitu(c.kind, c.month, c.day, c.occurrence, c.weekday,
                                                    QString::fromUtf8(c.name), c.first, c.last, c.hurikae));
    // The table was empty, so the cases have the IDs 1 to 5 in their order.
    for (qint64 i = 0; i < qint64(std::size(cases)); ++i)
        EXPECT_EQ(row(i + 1), QString::fromUtf8(cases[i].stored));
    EXPECT_TRUE(operationDB::AppDB.isOpen());
}

TEST_F(SyukujituModuleTest, RejectedRuleIsReportedAndTheDefaultSetIsAllOrNothing)
{
    exec(QStringLiteral("DROP TABLE Syukujitu"));
    // The check refuses one name that is in the default set but not its first row, so at least one
    // rule is accepted before the refusal.
    exec(
        QStringLiteral("CREATE TABLE Syukujitu (ID INTEGER, Sitei INTEGER, Tuki INTEGER, Niti INTEGER, Dainan INTEGER, "
                       "Youbi INTEGER, Nannohi TEXT CHECK (Nannohi <> 'こどもの日'), Kaisinen INTEGER, "
                       "Syuryonen INTEGER, Hurikae INTEGER, PRIMARY KEY(ID))"));

    EXPECT_FALSE(SyukujituModule::makeDefaultSyukujitu());
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    // Only the beginning is compared, because SQLite's own details of the constraint follow.
    EXPECT_TRUE(Platform::recordedMessages()[0].message.startsWith(
        QStringLiteral("祝日の設定を記録できませんでした。\rデータのファイルの決まりに合わない値のため、書き込めません"
                       "（CHECK constraint failed")))
        << Platform::recordedMessages()[0].message.toStdString();
    // The rules accepted before the refused one are gone too, so the set is stored in one
    // transaction.
    EXPECT_EQ(count(), 0);

    Platform::recordedMessages().clear();
    EXPECT_FALSE(SyukujituModule::AddDBSyukujitu(0, 5, 5, 0, 0, QStringLiteral("こどもの日"), 1949, 9999, 1));
    EXPECT_EQ(Platform::recordedMessages().size(), 1);
}

// Another program reading the application database holds its commit off:
// the rules are not stored, and the box says so in the user's words (the
// database's own text only behind them), never only "database is locked".
TEST_F(SyukujituModuleTest, ACommitHeldOffByAReaderIsSaidInTheUsersWords)
{
    exec(QStringLiteral("DELETE FROM Syukujitu"));
    operationDB::CloseAppDB();
    const int wait = operationDB::BusyTimeoutMs;
    // A short timeout keeps the held commit from slowing the test; the former value is put back
    // below.
    operationDB::BusyTimeoutMs = 50;
    operationDB::OpenAppDB();
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(TomekariApp::GetAppPrefs());
        ASSERT_TRUE(reader.open());
        QSqlQuery hold(reader);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
        // BEGIN alone takes no lock in SQLite. The first read takes a shared one, which the open
        // transaction keeps until its COMMIT, so the store can write its rows but not commit them.
        ASSERT_TRUE(hold.exec(QStringLiteral("SELECT COUNT(*) FROM Syukujitu")) && hold.next());
        Platform::recordedMessages().clear();
        EXPECT_FALSE(SyukujituModule::makeDefaultSyukujitu());
        hold.exec(QStringLiteral("COMMIT"));
    }
    // Qt wants no handle or query left on a connection being removed, which is why reader and hold
    // live in the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    operationDB::BusyTimeoutMs = wait;
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages()[0].message,
              QStringLiteral("祝日の設定を記録できませんでした。\rデータのファイルがほかのプログラムに使われています"
                             "（database is locked）"));
    EXPECT_EQ(count(), 0);
}

// Another instance's store holds the file's write lock past the busy
// timeout: the store of the rules gives up after one wait (not one for its
// begin and another for its first write), says it once in the user's words,
// and leaves no transaction open.
TEST_F(SyukujituModuleTest, AStoreAnotherInstanceHoldsOffGivesUpAfterOneWait)
{
    exec(QStringLiteral("DELETE FROM Syukujitu"));
    constexpr int kWait = 500;
    const HeldCommit::ShortWait wait(kWait);
    // The lock is held for 1500 ms, well past a single wait of 500, so the store cannot succeed by
    // waiting.
    OtherWriter other(TomekariApp::GetAppPrefs(), 3 * kWait);
    ASSERT_TRUE(other.holding());
    Platform::recordedMessages().clear();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(SyukujituModule::makeDefaultSyukujitu());
    const qint64 waited = t.elapsed();
    EXPECT_GE(waited, kWait);
    // One wait ends near 500 ms and two would take 1000, so the limit of 750 tells them apart.
    EXPECT_LT(waited, kWait * 3 / 2);
    EXPECT_FALSE(operationDB::InTransaction(operationDB::AppDB));
    // The other writer has to be done before the rows are counted below.
    EXPECT_TRUE(other.finish()) << other.error();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages()[0].message,
              QStringLiteral("祝日の設定を記録できませんでした。\rデータのファイルがほかのプログラムに使われています"
                             "（database is locked）"));
    EXPECT_EQ(count(), 0);
}

} // namespace

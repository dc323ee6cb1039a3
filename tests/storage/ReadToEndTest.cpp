// A loop over a query's rows tells the end of the rows from a step that
// failed part-way, and says such a failure once.
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "support/ShownBoxes.h"
#include "platform/Messages.h"
#include "storage/operationDB.h"
#include "support/BrokenRead.h"
#include "support/TempDataFolder.h"

namespace {

// Each test reads a table of 600 rows in an SQLite file of its own, through a named connection
// separate from the application's databases.
class ReadToEndTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        Platform::recordedMessages().clear();
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ReadToEndTest"));
        db_.setDatabaseName(QDir(root()).filePath(QStringLiteral("t.sqlite")));
        ASSERT_TRUE(db_.open());
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, g INTEGER, v INTEGER, pad TEXT)")));
        // Row i gets g = i % 3, so groups 0, 1 and 2 hold 200 rows each, with v = 1 throughout.
        // The 100-character pad spreads the table over many pages, so that damage in its middle
        // leaves readable rows before it.
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                                  "INSERT INTO T (g, v, pad) SELECT i % 3, 1, printf('%.100c', 'x') FROM n")));
    }
    void TearDown() override
    {
        db_.close();
        // The member's handle has to be let go before removeDatabase, which otherwise finds the
        // connection still in use.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("ReadToEndTest"));
        Platform::recordedMessages().clear();
        TempDataFolderTest::TearDown();
    }
    // The texts shown once this turn of the event loop is over.
    static QStringList shown() { return ShownBoxes::thisTurn(); }
    QSqlDatabase db_;
};

TEST_F(ReadToEndTest, AReadToTheLastRowIsWholeAndSaysNothing)
{
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM T")));
    int rows = 0;
    while (q.next())
        ++rows;
    EXPECT_EQ(rows, 600);
    // next() returns false both after the last row and on an error, so the loop alone cannot tell
    // them apart; ReadToEnd is asked once the loop has ended.
    EXPECT_TRUE(operationDB::ReadToEnd(q));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ReadToEndTest, ADamagedPageMetPartWayIsOneReadBoxWithTheReason)
{
    ASSERT_TRUE(BrokenRead::DamageMiddle(db_, QStringLiteral("T")));
    // Makes sure that the damage really stops a read between the first and last row; without that
    // the checks below would prove nothing.
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(db_, QStringLiteral("T")));
    // Three broken reads within one turn of the event loop must end in a single box.
    for (int i = 0; i < 3; ++i) {
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM T")));
        int rows = 0;
        while (q.next())
            ++rows;
        // Some rows arrived before the failure, which is why a caller that only counts rows could
        // take the partial result for the whole.
        EXPECT_GT(rows, 0);
        EXPECT_LT(rows, 600);
        EXPECT_TRUE(operationDB::ReadBrokeOff(q));
        EXPECT_FALSE(operationDB::ReadToEnd(q));
    }
    // The box appears only when the event loop runs, so the events are processed before the
    // messages are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message, HanyoMessageModule::ReadBrokeOffMessage());
    EXPECT_TRUE(Platform::recordedMessages().first().explanation.contains(QLatin1String("malformed")));
    Platform::recordedMessages().clear();
}

// The read box names what could not be read by what the statement's tables
// hold, not by the tables its subqueries read for each row.
TEST_F(ReadToEndTest, TheReadBoxNamesWhatTheTablesHold)
{
    QSqlQuery make(db_);
    // A copy of T's 600 rows under a table name that ReadSubject knows, again large enough to be
    // damaged in the middle.
    ASSERT_TRUE(make.exec(QStringLiteral("CREATE TABLE Hiyo AS SELECT id AS HiyoID, pad AS Kamoku FROM T")));
    ASSERT_TRUE(BrokenRead::DamageMiddle(db_, QStringLiteral("Hiyo")));
    {
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT HiyoID, Kamoku FROM Hiyo ORDER BY rowid")));
        // The rows themselves don't matter; the loop only steps the query until it meets the
        // damage.
        while (q.next()) {
        }
        EXPECT_FALSE(operationDB::ReadToEnd(q));
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message, HanyoMessageModule::ReadBrokeOffMessage());
    // The explanation starts with the subject line, ended by \r, and the words about the damaged
    // file follow.
    EXPECT_TRUE(Platform::recordedMessages().first().explanation.startsWith(
        QStringLiteral("読み込めなかったもの：費目\r") + HanyoMessageModule::DamagedFileWords()))
        << Platform::recordedMessages().first().explanation.toStdString();
    Platform::recordedMessages().clear();

    // The second case names Sisan and Husai in the order of the statement but leaves out
    // VededData, which only its subqueries read. The fourth shows that lower-case table names are
    // recognised, and the last that an unknown table gives an empty text without the prefix.
    const struct {
        const char *sql;
        QString subject;
    } cases[] = {
        {"SELECT KakeiboFileName FROM KakeiboList WHERE KakeiboSakujoFrag <> 1", QStringLiteral("家計簿の一覧")},
        {"SELECT 1, a.SisanID, (SELECT SUM(KarikataKingaku) FROM VededData WHERE KarikataKamokuID = a.SisanID) "
         "FROM Sisan a UNION ALL SELECT 2, a.HusaiID, (SELECT SUM(KasikataKingaku) FROM VededData) FROM Husai a",
         QStringLiteral("資産の口座、負債の口座")},
        {"SELECT h.Kamoku FROM Hiyo h JOIN KamokuGroup g ON g.GroupID = h.GroupID",
         QStringLiteral("費目、科目のグループ")},
        {"select count(*) from vededdata", QStringLiteral("家計データ")},
        {"SELECT id FROM T", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        QSqlQuery q(db_);
        // The result is not checked: this file lacks most of these tables, so those statements
        // cannot be prepared, and the subject has to come from the statement's text.
        q.prepare(QString::fromLatin1(c.sql));
        EXPECT_EQ(operationDB::ReadSubject(q),
                  c.subject.isEmpty() ? QString() : QStringLiteral("読み込めなかったもの：") + c.subject);
    }
}

TEST_F(ReadToEndTest, ASumThatOverflowsAtALaterGroupIsTheOneTotalBox)
{
    QSqlQuery w(db_);
    // Ids 2, 5 and 8 get the largest 64-bit integer, so SUM overflows in group 2 alone, while
    // groups 0 and 1 still add up to 200 each.
    ASSERT_TRUE(w.exec(QStringLiteral("UPDATE T SET v = 9223372036854775807 WHERE g = 2 AND id < 10")));
    QSqlQuery q(db_);
    // ORDER BY g puts the overflowing group last, so two good rows are delivered before the step
    // that fails.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT g, SUM(v) FROM T GROUP BY g ORDER BY g")));
    QList<qint64> groups;
    while (q.next())
        groups << q.value(0).toLongLong();
    EXPECT_EQ(groups, (QList<qint64>{0, 1}));
    EXPECT_FALSE(operationDB::ReadToEnd(q));
    // An overflow is reported with the message for totals, not with the one for a read that broke
    // off.
    EXPECT_EQ(shown(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

} // namespace

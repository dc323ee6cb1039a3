// A write of a batch that the disk refuses part-way: SQLite may then end the
// whole transaction by itself, and a step of the batch that goes on writing
// must not store its row on its own, outside it.
#include <gtest/gtest.h>

#include "PostingFixture.h"
#include "core/PostingDb.h"
#include "support/FailingWrites.h"

namespace {

class SavepointWriteFailureTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        execBook(QStringLiteral("CREATE TABLE Batch (v TEXT)"));
    }
    // Rows large enough, and a page cache small enough, that the statements'
    // pages reach the journal and the file before the commit.
    static bool insert(const QString &v)
    {
        const QString filler(3000, u'x');
        PostingDb::Stmt s(PostingDb::book(), QStringLiteral("INSERT INTO Batch (v) VALUES (?)"));
        s.bind(v + filler);
        return s.exec();
    }
};

TEST_F(SavepointWriteFailureTest, ABatchWhoseWriteFailsKeepsEveryRowOrNone)
{
    FailingWrites::Guard sound;
    for (const FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
        for (int n = 1; n <= 40; ++n) {
            SCOPED_TRACE(n);
            execBook(QStringLiteral("DELETE FROM Batch"));
            ASSERT_TRUE(FailingWrites::Arm(n, fault));
            QSqlQuery(operationDB::VededDB).exec(QStringLiteral("PRAGMA cache_size = 2"));
            bool kept = false;
            {
                PostingDb::Savepoint outer;
                ASSERT_TRUE(outer.ok());
                for (int i = 0; i < 10; ++i) {
                    PostingDb::Savepoint inner;
                    // A step whose own write failed; the batch goes on, as
                    // a careless caller would.
                    insert(QString::number(i));
                    inner.release();
                }
                kept = outer.release();
            }
            const long long failed = FailingWrites::Failed();
            FailingWrites::Disarm();
            Platform::recordedMessages().clear();
            EXPECT_FALSE(operationDB::InTransaction(operationDB::VededDB));
            const qint64 rows = count(QStringLiteral("Batch"));
            if (failed == 0) {
                EXPECT_TRUE(kept);
                break;
            }
            EXPECT_FALSE(kept);
            EXPECT_EQ(rows, 0) << "rows stored outside the refused batch";
        }
    }
}

// The same batch right after the book's connection was closed and opened
// again: every kept statement then fails before it reaches SQLite and is
// prepared again and rerun, and a rerun whose write ends the transaction is
// a failed step like any other. Plain inserts, so that no savepoint of a
// step notices for it: the batch is kept whole or refused with nothing of
// it stored, and no transaction stays open.
TEST_F(SavepointWriteFailureTest, ABatchRightAfterAReopenKeepsEveryRowOrNone)
{
    FailingWrites::Guard sound;
    for (const FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
        bool reached = false;
        for (int n = 1; n <= 40; ++n) {
            SCOPED_TRACE(n);
            // The statements of the batch are kept prepared before the
            // reopen that the arming is.
            {
                PostingDb::Savepoint warm;
                ASSERT_TRUE(insert(QStringLiteral("warm")));
                ASSERT_TRUE(warm.release());
            }
            execBook(QStringLiteral("DELETE FROM Batch"));
            ASSERT_TRUE(FailingWrites::Arm(n, fault));
            QSqlQuery(operationDB::VededDB).exec(QStringLiteral("PRAGMA cache_size = 2"));
            bool kept = false;
            {
                PostingDb::Savepoint batch;
                ASSERT_TRUE(batch.ok());
                for (int i = 0; i < 10; ++i)
                    insert(QString::number(i));
                kept = batch.release();
            }
            const long long failed = FailingWrites::Failed();
            FailingWrites::Disarm();
            Platform::recordedMessages().clear();
            EXPECT_FALSE(operationDB::InTransaction(operationDB::VededDB)) << "a transaction left open";
            const qint64 rows = count(QStringLiteral("Batch"));
            if (failed == 0) {
                EXPECT_TRUE(kept);
                EXPECT_EQ(rows, 10);
                reached = true;
                break;
            }
            if (kept)
                EXPECT_EQ(rows, 10) << "said kept with a row missing";
            else
                EXPECT_EQ(rows, 0) << "rows stored outside the refused batch";
        }
        EXPECT_TRUE(reached) << "every write of the batch was not reached";
    }
}

} // namespace

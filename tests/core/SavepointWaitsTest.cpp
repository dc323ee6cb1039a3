// A batch of the posting core on a book another instance is writing: its
// transaction begins as a writer, so that it waits for the other store
// within the busy timeout and then reads and writes, instead of having read
// and then being refused at once.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "PostingFixture.h"
#include "core/PostingDb.h"
#include "support/OtherWriter.h"
#include "support/PrintQString.h"

namespace {

class SavepointWaitsTest : public PostingTest {};

TEST_F(SavepointWaitsTest, ABatchWaitsForAnotherInstancesStoreAndKeepsBoth)
{
    execBook(QStringLiteral("CREATE TABLE Batch (v TEXT)"));
    execBook(QStringLiteral("INSERT INTO Batch (v) VALUES ('first')"));
    OtherWriter other(operationDB::VededDB.databaseName(), 600,
                      QStringLiteral("INSERT INTO Batch (v) VALUES ('other')"));
    ASSERT_TRUE(other.holding());
    bool kept = false;
    {
        PostingDb::Savepoint batch;
        ASSERT_TRUE(batch.ok()) << batch.error().toStdString();
        // What it writes follows from what it read.
        PostingDb::Stmt read(PostingDb::book(), QStringLiteral("SELECT count(*) FROM Batch"));
        ASSERT_TRUE(read.exec() && read.query().next());
        const qint64 before = read.query().value(0).toLongLong();
        read.query().finish();
        PostingDb::Stmt write(PostingDb::book(), QStringLiteral("INSERT INTO Batch (v) VALUES (?)"));
        write.bind(QString::number(before));
        EXPECT_TRUE(write.exec()) << write.query().lastError().text().toStdString();
        kept = batch.release();
        EXPECT_TRUE(kept) << batch.error().toStdString();
    }
    const auto released = std::chrono::steady_clock::now();
    EXPECT_TRUE(other.finish()) << other.error();
    // It waited for the other store, which held the lock until its commit.
    EXPECT_TRUE(released > other.commitTime()) << "the batch ended before the other store's commit";
    EXPECT_FALSE(operationDB::InTransaction(operationDB::VededDB));
    // The other store first, then this batch's, which read it.
    EXPECT_EQ(count(QStringLiteral("Batch")), 3);
    QSqlQuery q(operationDB::VededDB);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT v FROM Batch ORDER BY rowid")));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("first"), QStringLiteral("other"), QStringLiteral("2")}));
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

} // namespace

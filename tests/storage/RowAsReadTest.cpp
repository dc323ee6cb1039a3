// A listed row is changed or deleted only while it is the row that was read:
// another connection's change, or a new row under the same key, is left as it
// is and told apart from a failed statement.
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "storage/RowAsRead.h"
#include "support/TempDataFolder.h"

namespace {

class RowAsReadTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        const QString file = QDir(root()).filePath(QStringLiteral("t.sqlite"));
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("RowAsReadTest"));
        db_.setDatabaseName(file);
        ASSERT_TRUE(db_.open());
        other_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("RowAsReadTestOther"));
        other_.setDatabaseName(file);
        ASSERT_TRUE(other_.open());
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, n INTEGER, s TEXT, memo TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO T (n, s, memo) VALUES (800, '電車', NULL)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO T (n, s, memo) VALUES (500, '', '") + QChar(0xFEFF) +
                           QStringLiteral("x')")));
    }
    void TearDown() override
    {
        db_.close();
        other_.close();
        db_ = other_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("RowAsReadTest"));
        QSqlDatabase::removeDatabase(QStringLiteral("RowAsReadTestOther"));
        TempDataFolderTest::TearDown();
    }
    RowAsRead::Values read(qint64 id)
    {
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("SELECT * FROM T WHERE id = ?"));
        q.addBindValue(id);
        EXPECT_TRUE(q.exec() && q.next());
        return RowAsRead::Of(q.record());
    }
    QString rowNow(qint64 id)
    {
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("SELECT n, s, memo IS NULL, memo FROM T WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return QStringLiteral("(none)");
        return q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString() + u'|' +
               q.value(3).toString();
    }
    void other(const QString &sql)
    {
        QSqlQuery q(other_);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    QSqlDatabase db_;
    QSqlDatabase other_;
};

TEST_F(RowAsReadTest, ARowAsReadIsDeletedAndChangedWithItsNullsAndEmptyTexts)
{
    // Row 1 holds a NULL, row 2 an empty text and a leading byte-order mark:
    // each is matched as it was read.
    const RowAsRead::Values first = read(1);
    EXPECT_TRUE(RowAsRead::Check(db_, QStringLiteral("T"), QStringLiteral("id"), 1, first).done());
    const RowAsRead::Result changed = RowAsRead::Update(db_, QStringLiteral("T"), QStringLiteral("id"), 1, first,
                                                        {{QStringLiteral("n"), 900}, {QStringLiteral("s"), "電車"}});
    EXPECT_TRUE(changed.done());
    EXPECT_EQ(rowNow(1), QStringLiteral("900|電車|1|"));

    const RowAsRead::Values second = read(2);
    EXPECT_TRUE(RowAsRead::Delete(db_, QStringLiteral("T"), QStringLiteral("id"), 2, second).done());
    EXPECT_EQ(rowNow(2), QStringLiteral("(none)"));
}

TEST_F(RowAsReadTest, WhatAnotherConnectionChangedOrPutUnderTheKeyIsLeftAsItIs)
{
    struct Case {
        const char *name;
        QString otherSql;
        QString after;
    };
    const Case cases[] = {
        {"changed", QStringLiteral("UPDATE T SET s = 'B返品' WHERE id = 2"), QStringLiteral("500|B返品|0|m")},
        {"a NULL set", QStringLiteral("UPDATE T SET memo = NULL WHERE id = 2"), QStringLiteral("500||1|")},
        {"deleted", QStringLiteral("DELETE FROM T WHERE id = 2"), QStringLiteral("(none)")},
        // SQLite gives the largest rowid again once its row is deleted.
        {"another row under the key",
         QStringLiteral("DELETE FROM T WHERE id = 2; INSERT INTO T (n, s, memo) VALUES (250000, '給料', '')"),
         QStringLiteral("250000|給料|0|")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        other(QStringLiteral("DELETE FROM T WHERE id >= 2"));
        other(QStringLiteral("INSERT INTO T (id, n, s, memo) VALUES (2, 500, '', 'm')"));
        const RowAsRead::Values asRead = read(2);
        for (const QString &sql : c.otherSql.split(QStringLiteral("; ")))
            other(sql);
        ASSERT_EQ(rowNow(2), c.after);
        EXPECT_TRUE(RowAsRead::Check(db_, QStringLiteral("T"), QStringLiteral("id"), 2, asRead).goneOrChanged());
        EXPECT_TRUE(RowAsRead::Update(db_, QStringLiteral("T"), QStringLiteral("id"), 2, asRead,
                                      {{QStringLiteral("s"), QStringLiteral("外食")}})
                        .goneOrChanged());
        // Nothing the user changed: only looked at, still not as read.
        EXPECT_TRUE(
            RowAsRead::Update(db_, QStringLiteral("T"), QStringLiteral("id"), 2, asRead, asRead).goneOrChanged());
        EXPECT_TRUE(RowAsRead::Delete(db_, QStringLiteral("T"), QStringLiteral("id"), 2, asRead).goneOrChanged());
        EXPECT_EQ(rowNow(2), c.after);
    }
}

TEST_F(RowAsReadTest, OnlyTheColumnsChangedAreWrittenSoAnotherColumnChangedMeanwhileStays)
{
    // Read as (n, s) only: another connection's memo is no part of what was
    // read, and the change of s leaves it.
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT n, s FROM T WHERE id = 1")) && q.next());
    const RowAsRead::Values asRead = RowAsRead::Of(q.record());
    q.finish();
    other(QStringLiteral("UPDATE T SET memo = 'Bのメモ' WHERE id = 1"));
    EXPECT_TRUE(RowAsRead::Update(db_, QStringLiteral("T"), QStringLiteral("id"), 1, asRead,
                                  {{QStringLiteral("n"), 800}, {QStringLiteral("s"), QStringLiteral("バス")}})
                    .done());
    EXPECT_EQ(rowNow(1), QStringLiteral("800|バス|0|Bのメモ"));
}

TEST_F(RowAsReadTest, AFailedStatementIsAFailureWithTheDatabasesErrorNeverGone)
{
    const RowAsRead::Values asRead = read(1);
    // A column that is not there: the statement cannot be prepared.
    const RowAsRead::Result r =
        RowAsRead::Delete(db_, QStringLiteral("T"), QStringLiteral("id"), 1, asRead + RowAsRead::Values{{"nope", 1}});
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error.type(), QSqlError::NoError);
    // Another connection holding the book's write lock: the delete fails as
    // busy, never as a row that is gone.
    db_.close();
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    ASSERT_TRUE(db_.open());
    other(QStringLiteral("BEGIN IMMEDIATE"));
    const RowAsRead::Result busy = RowAsRead::Delete(db_, QStringLiteral("T"), QStringLiteral("id"), 1, asRead);
    EXPECT_TRUE(busy.failed());
    EXPECT_NE(busy.error.type(), QSqlError::NoError);
    other(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(rowNow(1), QStringLiteral("800|電車|1|"));
    const RowAsRead::Result update =
        RowAsRead::Update(db_, QStringLiteral("T"), QStringLiteral("id"), 1, asRead, {{QStringLiteral("nope"), 1}});
    EXPECT_TRUE(update.failed());
}

// A column of the file's own whose name reads as SQL stays a name: the row is
// matched on every column as read, and no other row is touched.
TEST_F(RowAsReadTest, AColumnWhoseNameReadsAsSqlIsMatchedAsAName)
{
    // Added on this copy's own connection: a statement prepared before
    // another connection's change of the table would be stepped against it.
    QSqlQuery q(db_);
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE T ADD COLUMN [s OR 1 = 1 OR s] INTEGER")));
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE T ADD COLUMN [a`b] INTEGER")));
    const RowAsRead::Values asRead = read(1);
    other(QStringLiteral("UPDATE T SET n = 801 WHERE id = 1"));
    const RowAsRead::Result changed = RowAsRead::Delete(db_, QStringLiteral("T"), QStringLiteral("id"), 1, asRead);
    EXPECT_TRUE(changed.goneOrChanged()) << changed.error.text().toStdString();
    EXPECT_EQ(rowNow(1), QStringLiteral("801|電車|1|"));
    const RowAsRead::Result done = RowAsRead::Delete(db_, QStringLiteral("T"), QStringLiteral("id"), 2, read(2));
    EXPECT_TRUE(done.done()) << done.error.text().toStdString();
    EXPECT_EQ(rowNow(2), QStringLiteral("(none)"));
    EXPECT_EQ(rowNow(1), QStringLiteral("801|電車|1|"));
}

} // namespace

// The export's reader of the book: each cell reads as QSqlQuery reads it,
// values bind as QSqlQuery binds them, and a statement that cannot run or
// a read that breaks off is told.
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "CsvBookTest.h"
#include "io/csv/BookRows.h"
#include "platform/Messages.h"
#include "support/PrintQString.h"

namespace {

using CsvExport::BookRows;

// Runs statements through BookRows and, for the cell and binding tests, runs the same statement
// through a QSqlQuery on the same book and takes its answer as the expected one. The order of
// calls is run, then next, and only then the cells. Because next returns false both at the end of
// the rows and after an error, the tests ask failed to tell the two apart. Column names can be
// looked up as soon as run has succeeded. The fixture adds nothing to CsvBookTest, which sets up
// the book.
class BookRowsTest : public CsvBookTest {};

// Every storage class, and texts whose bytes are no well-formed UTF-8 or
// hold characters SQLite does not hand out as they are.
const char *const kCells = "SELECT 42, -9223372036854775808, 2.5, -0.1, 'テキスト', '', NULL, x'00FF2C', x'', "
                           "CAST(x'E381412C80E3818242' AS TEXT), CAST(x'78EFBFBE' AS TEXT), "
                           "CAST(x'F09F9880EDA080C0AF' AS TEXT), CAST(x'F4908080' AS TEXT), "
                           "CAST(x'610062' AS TEXT), ' 12abc', '3.7'";

TEST_F(BookRowsTest, CellsReadAsQSqlQueryReadsThem)
{
    QSqlQuery q(operationDB::VededDB);
    ASSERT_TRUE(q.exec(QString::fromUtf8(kCells)));
    ASSERT_TRUE(q.next());
    BookRows rows(operationDB::VededDB);
    ASSERT_TRUE(rows.run({QString::fromUtf8(kCells), {}})) << rows.error().toStdString();
    ASSERT_TRUE(rows.next());
    // The count comes from the QSqlQuery record, so a cell added to kCells is compared without a
    // number to keep in step here.
    const int n = q.record().count();
    for (int c = 0; c < n; ++c) {
        const QVariant want = q.value(c);
        const QVariant got = rows.value(c);
        SCOPED_TRACE("column " + std::to_string(c));
        // Type and null flag are compared apart from the value because QVariant's == converts
        // between number types: an int 42 equals a qint64 42 and would hide a wrong type.
        EXPECT_EQ(got.typeId(), want.typeId());
        EXPECT_EQ(got.isNull(), want.isNull());
        EXPECT_EQ(got, want);
        EXPECT_EQ(rows.text(c), want.toString());
        EXPECT_EQ(rows.number(c), operationDB::IntOf(want));
    }
    // No such column reads as NULL.
    EXPECT_TRUE(rows.isNull(-1));
    EXPECT_EQ(rows.text(-1), QString());
    EXPECT_EQ(rows.number(-1), 0);
    // The statement yields one row, so this is the plain end of the read. Asking for column -1
    // just before must not have counted as a failure either.
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.failed());
}

TEST_F(BookRowsTest, ValuesBindAsQSqlQueryBindsThem)
{
    // Several entries differ only in how they are empty: no type at all, a null string, an empty
    // string, an empty byte array and a typed int without a value. The length 3 keeps the zero
    // byte inside the array, which would otherwise end after "a".
    const QVariantList values = {QVariant(),
                                 QVariant(QString()),
                                 QVariant(QStringLiteral("")),
                                 QVariant(QStringLiteral("文字")),
                                 QVariant(QString(QChar(0xFEFF)) + QStringLiteral("x")),
                                 QVariant(QByteArray()),
                                 QVariant(QByteArray("a\0b", 3)),
                                 QVariant(QMetaType::fromType<int>()),
                                 QVariant(true),
                                 QVariant(7),
                                 QVariant(2.5),
                                 QVariant(uint(7)),
                                 QVariant::fromValue<qint64>(20240110),
                                 QVariant::fromValue<quint64>(9),
                                 QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))),
                                 QVariant(QTime(3, 4, 5, 6)),
                                 QVariant(QDate(2024, 1, 2)),
                                 QVariant(QChar(u'x'))};
    // typeof names the storage class and quote writes the value as an SQL literal, so the integer
    // 7 and the text '7' cannot pass for each other. Each ? is a parameter of its own, hence the
    // value is bound twice.
    const QString sql = QStringLiteral("SELECT typeof(?), quote(?)");
    for (const QVariant &v : values) {
        SCOPED_TRACE(v.typeName() ? v.typeName() : "invalid");
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.prepare(sql));
        q.addBindValue(v);
        q.addBindValue(v);
        ASSERT_TRUE(q.exec() && q.next());
        BookRows rows(operationDB::VededDB);
        ASSERT_TRUE(rows.run({sql, {v, v}})) << rows.error().toStdString();
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.text(0), q.value(0).toString());
        EXPECT_EQ(rows.text(1), q.value(1).toString());
    }
}

TEST_F(BookRowsTest, ColumnsByName)
{
    BookRows rows(operationDB::VededDB);
    // Column 1 is read from Naiyo but answers only to its alias Memo, so the name Naiyo finds
    // column 2, whose alias is spelled naiyo. Upper and lower case do not matter.
    ASSERT_TRUE(rows.run({QStringLiteral("SELECT Hiduke, Naiyo AS \"Memo\", 1 AS naiyo FROM VededData"), {}}));
    EXPECT_EQ(rows.column(QStringLiteral("hiduke")), 0);
    EXPECT_EQ(rows.column(QStringLiteral("MEMO")), 1);
    EXPECT_EQ(rows.column(QStringLiteral("Naiyo")), 2);
    EXPECT_EQ(rows.column(QStringLiteral("KarikataKanjo")), -1);
    // The table holds no entries, so the look-ups above worked without any row having been read.
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.failed());
}

TEST_F(BookRowsTest, StatementsThatCannotRun)
{
    // The two "SELECT ?" cases miss the single parameter from either side, with no value and with
    // two. Two statements in one text are refused although each could run alone.
    const FindModule::Query cases[] = {
        {QString(), {}},
        {QStringLiteral("SELECT nonsense FROM nowhere"), {}},
        {QStringLiteral("SELECT 1; SELECT 2"), {}},
        {QStringLiteral("SELECT ?"), {}},
        {QStringLiteral("SELECT ?"), {1, 2}},
        {QStringLiteral("   "), {}},
    };
    for (const FindModule::Query &query : cases) {
        SCOPED_TRACE(query.statement.toStdString());
        BookRows rows(operationDB::VededDB);
        EXPECT_FALSE(rows.run(query));
        // A refused statement leaves the same state as a broken read: failed is set, a text is
        // there, and next yields no row.
        EXPECT_TRUE(rows.failed());
        EXPECT_FALSE(rows.error().isEmpty());
        EXPECT_FALSE(rows.next());
    }
    // A closed book runs nothing.
    operationDB::VededDB.close();
    BookRows rows(operationDB::VededDB);
    EXPECT_FALSE(rows.run({QStringLiteral("SELECT 1"), {}}));
    EXPECT_FALSE(rows.error().isEmpty());
}

TEST_F(BookRowsTest, AReadThatBreaksOffIsTold)
{
    // abs() of the least integer is an overflow: the second row fails.
    BookRows rows(operationDB::VededDB);
    // run succeeds because the overflow arises only when the second row is computed. UNION ALL
    // hands the rows over one by one, so the first is delivered before that.
    ASSERT_TRUE(
        rows.run({QStringLiteral("SELECT abs(v) FROM (SELECT 1 AS v UNION ALL SELECT -9223372036854775808)"), {}}));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(0), 1);
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(rows.failed());
    // In the words every read of the book gives an overflow in.
    EXPECT_EQ(rows.error(), HanyoMessageModule::TotalOutOfRangeMessage()) << rows.error().toStdString();
    // Once the read has failed, a further next stays false and does not start it again.
    EXPECT_FALSE(rows.next());
}

} // namespace

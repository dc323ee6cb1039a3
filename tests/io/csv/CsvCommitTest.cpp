// Posting the chosen rows and the older eight-column importer: one
// transaction each, skip rules, the closing message, and the rollback when
// the database refuses a row.
#include <gtest/gtest.h>

#include "CsvBookTest.h"
#include "core/DateModule.h"
#include "io/csv/CsvCommit.h"
#include "support/PrintQString.h"

namespace {

using CsvCommit::PostRow;

// Hands prepared rows to CsvCommit::Post and CSV text to CsvCommit::ImportOld, then compares the
// counts they return with what SQL finds in the book. Both sides are needed, as a returned count
// alone would not show what was stored or undone. Skipped rows leave the result ok; only a refusal
// by the database turns it false. For that case a trigger is created before the import, so that
// one chosen row fails after earlier ones have gone in.
class CsvCommitTest : public CsvBookTest {
protected:
    // The argument is pasted in after FROM, so it may carry a condition behind the table name, as
    // in "VededData WHERE Naiyo = 'a'".
    static qint64 count(const QString &table)
    {
        return bookValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    // Only the description 'boom' is refused, so the rows before it are inserted and there is
    // something to undo. RAISE(ABORT) takes back just the failing statement and leaves the
    // transaction open; clearing the earlier rows therefore depends on the importer's rollback.
    static void failInserts()
    {
        execBook(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VededData WHEN NEW.Naiyo = 'boom' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
};

TEST_F(CsvCommitTest, PostsTheRowsThatPassAndStampsThem)
{
    // Two of the five rows pass, the ones described as card and cash. The others fail on a date
    // code that is no date, a debit class of 0 and an empty date.
    const QList<PostRow> rows = {
        {QStringLiteral("20240105"), 4, 1, 1000, 2, 1, 1000, QStringLiteral("card"), QStringLiteral("S1"),
         QStringLiteral("食費"), QStringLiteral("○○カード")},
        {QStringLiteral("10000100"), 4, 1, 10, 1, 1, 10, QStringLiteral("too early"), QStringLiteral("S1")},
        {QStringLiteral("20240106"), 0, 1, 10, 1, 1, 10, QStringLiteral("no class"), QStringLiteral("S1")},
        {QStringLiteral("20240107"), 4, 2, 300, 1, 1, 300, QStringLiteral("cash"), QStringLiteral("S2"),
         QStringLiteral("水道光熱費"), QStringLiteral("財布")},
        {QString(), 4, 2, 300, 1, 1, 300, QStringLiteral("defective"), QStringLiteral("S3")},
    };
    const auto r = CsvCommit::Post(rows);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.posted, 2);
    // The stamp is that of the last row posted, not of the last row given, which was skipped with
    // S3.
    EXPECT_EQ(r.lastStamp, QStringLiteral("S2"));
    EXPECT_EQ(count(QStringLiteral("VededData WHERE Memo2 = 'S1' AND Naiyo = 'card'")), 1);
    EXPECT_EQ(count(QStringLiteral("VededData")), 2);
    // Only the first row credits class 2; the cash row credits class 1 and gets no payment row.
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 1) << "the card purchase gets its payment row";
    EXPECT_EQ(CsvCommit::PostMessage(r.posted, 0), QStringLiteral("2件のデータを読み込みました。"));
}

TEST_F(CsvCommitTest, ARefusedRowUndoesTheWholeBatch)
{
    failInserts();
    // The first row is valid and would bring a payment row as well, so both tables must be empty
    // again after the second is refused.
    const QList<PostRow> rows = {
        {QStringLiteral("20240105"), 4, 1, 1000, 2, 1, 1000, QStringLiteral("card"), QStringLiteral("S"),
         QStringLiteral("食費"), QStringLiteral("○○カード")},
        {QStringLiteral("20240106"), 4, 1, 10, 1, 1, 10, QStringLiteral("boom"), QStringLiteral("S"),
         QStringLiteral("食費"), QStringLiteral("財布")},
    };
    const auto r = CsvCommit::Post(rows);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(count(QStringLiteral("VededData")), 0);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);
    ASSERT_EQ(Platform::recordedMessages().size(), 1) << "the database message, once";
    EXPECT_TRUE(Platform::recordedMessages().first().message.contains(QStringLiteral("refused")));
}

TEST_F(CsvCommitTest, OlderImporterLinesAndMessage)
{
    // Three lines are read: the first two entries and the one ending in "a,b". The six unread are
    // the header, the unequal amounts, the short date, 30 February, the unknown class name and the
    // blank line. Nothing is counted for the empty end after the last line break.
    const QString text =
        QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n"
                       "2024/01/05,費用,新しい費目,500,資産,財布,500,パン,x,y\n"
                       "2024.01.06,費用,新しい費目,600,資産,財布,600,牛乳,x,y\n"
                       "20240107,費用,食費,100,資産,財布,200,unequal\n"
                       "2024/1/8,費用,食費,100,資産,財布,100,short date\n"
                       "20240230,費用,食費,100,資産,財布,100,no such day\n"
                       "20240109,収入,給料,100,資産,財布,100,bad class\n"
                       "20240110,費用,食費,100,資産,財布,100,a,b\n"
                       "\n");
    const auto r = CsvCommit::ImportOld(text, QStringLiteral("CSV読込20240101000000f.csv"), false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.notRead, 6);
    // The index is the class number, 4 for expenses as in the rows posted above. Two lines name
    // the new item, but the second finds it already there.
    EXPECT_EQ(r.added[4], 1);
    EXPECT_EQ(count(QStringLiteral("Hiyo WHERE Kamoku = '新しい費目'")), 1) << "added once per run";
    EXPECT_EQ(count(QStringLiteral("VededData WHERE Memo2 = 'CSV読込20240101000000f.csv'")), 3);
    EXPECT_EQ(count(QStringLiteral("VededData WHERE Naiyo = 'a'")), 1) << "a comma ends the description";
    EXPECT_EQ(
        CsvCommit::OldImportMessage(r),
        QStringLiteral("3件のデータを読み込みました。\r6件のデータを読み込みませんでした。\r以下の口座又は費目を追加"
                       "しました。\r　資産口座：0件\r　負債口座：0件\r　収入費目：0件\r　支出費目：1件"));
    // With nothing added, the list of new accounts and items is left out altogether and not shown
    // as zeros.
    CsvCommit::OldImportResult none;
    EXPECT_EQ(CsvCommit::OldImportMessage(none),
              QStringLiteral("0件のデータを読み込みました。\r0件のデータを読み込みませんでした。"));
}

TEST_F(CsvCommitTest, OlderImporterReadsOnlyEightAsciiDigitsOnceSlashesAndDotsGo)
{
    struct Case {
        QString field;
        qint64 hiduke; // 0: the line is not read
    };
    // Removing slashes and dots must leave exactly eight digits: "2024/01.05" gives 20240105,
    // while "2024/1/5" gives only 202415. Hyphens and blanks are not removed, and full-width
    // digits do not count. Eight digits must still form a date, which month 13 does not.
    const Case cases[] = {
        {QStringLiteral("20240105"), 20240105},   {QStringLiteral("2024/01/05"), 20240105},
        {QStringLiteral("2024.01.05"), 20240105}, {QStringLiteral("2024/01.05"), 20240105},
        {QStringLiteral("2024-1-5"), 0},          {QStringLiteral("24-01-05"), 0},
        {QStringLiteral("2024年1月5"), 0},        {QStringLiteral("2024/1/5"), 0},
        {QStringLiteral("2024-01-05"), 0},        {QStringLiteral("2024 1 5"), 0},
        {QStringLiteral(" 20240105"), 0},         {QStringLiteral("２０２４０１０５"), 0},
        {QStringLiteral("2024/０1/05"), 0},       {QStringLiteral("00000105"), 0},
        {QStringLiteral("20241305"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        // Emptying the table makes the count below 0 or 1 for this case alone.
        execBook(QStringLiteral("DELETE FROM VededData"));
        const auto r = CsvCommit::ImportOld(c.field + QStringLiteral(",費用,食費,100,資産,財布,100,x"),
                                            QStringLiteral("S"), false);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.posted, c.hiduke ? 1 : 0);
        EXPECT_EQ(r.notRead, c.hiduke ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("VededData")), c.hiduke ? 1 : 0);
        if (c.hiduke)
            EXPECT_EQ(bookValue(QStringLiteral("SELECT Hiduke FROM VededData")).toLongLong(), c.hiduke);
        // The lines of the message are parted by carriage returns; section 1 is the second line,
        // the one for unread data.
        EXPECT_EQ(CsvCommit::OldImportMessage(r).section(u'\r', 1, 1),
                  QString::number(c.hiduke ? 0 : 1) + QStringLiteral("件のデータを読み込みませんでした。"));
    }
}

TEST_F(CsvCommitTest, OlderImporterSubUnitAndRollback)
{
    // The global and the last argument of ImportOld are kept alike throughout this test. In this
    // mode amounts are stored in hundredths, so 12.34 becomes 1234.
    App.Gaika = true;
    auto r = CsvCommit::ImportOld(QStringLiteral("20240105,費用,食費,12.34,資産,財布,12.34,x"), QString(), true);
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData")).toLongLong(), 1234);

    // An amount finer than the mode holds leaves its line unread, in either
    // mode: never booked as the part the mode keeps.
    for (const auto &[line, gaika] : {std::pair{"20240105,費用,食費,12.345,資産,財布,12.345,x", true},
                                      std::pair{"20240105,費用,食費,0.005,資産,財布,0.005,x", true},
                                      std::pair{"20240105,費用,食費,1234.56,資産,財布,1234.56,x", false},
                                      std::pair{"20240105,費用,食費,0.5,資産,財布,0.5,x", false}}) {
        // 1234.56 would fit the mode with hundredths but not the whole-unit one, and 12.345 would
        // need half a hundredth.
        App.Gaika = gaika;
        r = CsvCommit::ImportOld(QString::fromUtf8(line), QString(), gaika);
        EXPECT_TRUE(r.ok) << line;
        EXPECT_EQ(r.posted, 0) << line;
        EXPECT_EQ(r.notRead, 1) << line;
    }
    EXPECT_EQ(count(QStringLiteral("VededData")), 1);
    // The loop ends in whole-unit mode, so the global is set back to match the true passed below.
    App.Gaika = true;

    failInserts();
    // The first line adds both an item and an entry before the second hits the trigger.
    r = CsvCommit::ImportOld(QStringLiteral("20240106,費用,別の費目,1,資産,財布,1,ok\n"
                                            "20240107,費用,食費,1,資産,財布,1,boom\n"),
                             QString(), true);
    EXPECT_FALSE(r.ok);
    // The entry left is the 12.34 one, whose import was a transaction of its own and is not
    // touched by this rollback.
    EXPECT_EQ(count(QStringLiteral("VededData")), 1);
    EXPECT_EQ(count(QStringLiteral("Hiyo WHERE Kamoku = '別の費目'")), 0) << "the added item goes too";
}

} // namespace

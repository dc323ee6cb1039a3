/*
 * Builds the monthly report's first page as plain data, with no window, and compares the cells
 * with figures worked out by hand. Each test picks the visible items, adds entries to the book and
 * then calls GekkeiData::Build, which must come last because the result is a copy of what the book
 * held at that moment. Entries name the debit side first and the credit side second, with 4 for an
 * expense and 3 for income, so an expense on the credit side counts as negative. The closing day
 * lives in the shared App object and shifts the period.
 */
#include "ReportsFixture.h"
#include "ui/reports/GekkeiData.h"

namespace {

class GekkeiDataTest : public ReportsTest {
protected:
    static QStringList cells(const GekkeiData::Row &r, int from = 0) { return r.mid(from); }
};

TEST_F(GekkeiDataTest, ItemTableSharesExamplesAndTotal)
{
    // The two updates below swap the second visible expense item for the third, so item 2 is
    // hidden but still has an entry.
    showItems(2, 2); // 食費, 日用品; 給料, 年金
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 0 WHERE HiyoID = 3"));
    addEntry("20240503", 4, 1, 600, 1, 1, "A");
    addEntry("20240504", 4, 1, 200, 1, 1, "B");
    addEntry("20240505", 4, 1, 100, 1, 1, "A");
    addEntry("20240506", 4, 2, 100, 1, 1, "hidden");   // a hidden item counts in the base
    addEntry("20240507", 1, 1, 300, 4, 3, "refund");   // a refund on the credit side
    addEntry("20240510", 1, 1, 1000, 3, 1, QString()); // income without description
    addEntry("20240511", 1, 1, 500, 3, 1, "bonus");
    addEntry("20240601", 4, 1, 999, 1, 1, "next month"); // outside
    const GekkeiData::PageOne p = GekkeiData::Build(2024, 5);
    ASSERT_TRUE(p.connected);
    EXPECT_EQ(p.first, "20240501");
    EXPECT_EQ(p.last, "20240531");
    EXPECT_EQ(p.incomeBase, 1500);
    // 600 + 200 + 100 + 100 hidden - 300 refund = 700. Shares divide by this base, so 食費 gets 900
    // / 700 = 128.6.
    EXPECT_EQ(p.expenseBase, 700);
    ASSERT_EQ(p.items.size(), 5);
    // The keys are the amount plus 800,000,000 or 400,000,000. Income has the larger offset in the
    // first key and expenses have it in the second, so each key ranks a different side higher. The
    // entry without a description still adds an empty example, hence the leading separator.
    EXPECT_EQ(p.items[0], QStringList({"1", "3", "800001500", "400001500", QStringLiteral("給料"),
                                       QStringLiteral("、bonus"), "1,500", "100.0", "", ""}));
    EXPECT_EQ(p.items[1],
              QStringList({"2", "3", "800000000", "400000000", QStringLiteral("年金"), "", "", ".0", "", ""}));
    EXPECT_EQ(p.items[2], QStringList({"1", "4", "400000900", "800000900", QStringLiteral("食費"),
                                       QStringLiteral("A、B"), "", "", "900", "128.6"}));
    EXPECT_EQ(p.items[3], QStringList({"3", "4", "399999700", "799999700", QStringLiteral("日用品費"), "refund", "", "",
                                       "-300", "-42.9"}));
    // The total adds only the visible items, 900 - 300 = 600, yet its share reads 100.0 and not
    // 600 / 700.
    EXPECT_EQ(p.items[4], QStringList({"5", "5", "999999999", "999999999", QStringLiteral("合計"), "", "1,500", "100.0",
                                       "600", "100.0"}));
}

TEST_F(GekkeiDataTest, SharesBelowOneHaveNoLeadingZero)
{
    showItems(2, 0);
    addEntry("20240503", 4, 1, 995, 1, 1, "A");
    addEntry("20240504", 4, 2, 5, 1, 1, "B");
    const GekkeiData::PageOne p = GekkeiData::Build(2024, 5);
    ASSERT_EQ(p.items.size(), 3);
    EXPECT_EQ(p.items[0][9], QStringLiteral("99.5"));
    EXPECT_EQ(p.items[1][9], QStringLiteral(".5"));
    // Unlike the item table, the description table has no total row, so two descriptions give two
    // rows.
    ASSERT_EQ(p.contents.size(), 2);
    EXPECT_EQ(p.contents[1][4], QStringLiteral("B"));
    EXPECT_EQ(p.contents[1][9], QStringLiteral(".5"));
}

TEST_F(GekkeiDataTest, EmptyMonthLeavesZeroAmountsEmptyWithDashes)
{
    showItems(1, 1);
    const GekkeiData::PageOne p = GekkeiData::Build(2024, 5);
    ASSERT_EQ(p.items.size(), 3);
    // A share has nothing to divide by when its side's base is 0 and becomes a dash. With a base
    // above 0, an item without entries reads ".0" instead.
    EXPECT_EQ(p.items[0].mid(5), QStringList({"", "", "-", "", ""}));
    EXPECT_EQ(p.items[2].mid(4), QStringList({QStringLiteral("合計"), "", "", "-", "", "-"}));
    EXPECT_TRUE(p.contents.isEmpty());
}

TEST_F(GekkeiDataTest, DescriptionTableMergesSidesAndListsItems)
{
    showItems(3, 2);
    addEntry("20240502", 4, 1, 400, 1, 1, QStringLiteral("外食"));
    addEntry("20240503", 4, 3, 100, 1, 1, QStringLiteral("外食"));
    addEntry("20240504", 4, 1, 50, 1, 1, QStringLiteral("外食"));
    addEntry("20240505", 1, 1, 30, 4, 1, QStringLiteral("外食"));   // expense on the credit side: nets
    addEntry("20240506", 1, 1, 1000, 3, 1, QStringLiteral("外食")); // the same text on the income side
    addEntry("20240507", 3, 2, 200, 1, 1, QStringLiteral("返金"));  // income only on the debit side
    addEntry("20240508", 1, 1, 500, 3, 2, QString());
    const GekkeiData::PageOne p = GekkeiData::Build(2024, 5);
    ASSERT_EQ(p.contents.size(), 4);
    // Income: query A groups (ordered), then B's new descriptions.
    EXPECT_EQ(p.contents[0].mid(1),
              QStringList({"3", "800000500", "400000500", "", QStringLiteral("年金"), "500", "38.5", "", ""}));
    EXPECT_EQ(p.contents[1].mid(1), QStringList({"3", "800001000", "400001000", QStringLiteral("外食"),
                                                 QStringLiteral("給料"), "1,000", "76.9", "", ""}));
    EXPECT_EQ(p.contents[2].mid(1), QStringList({"3", "799999800", "399999800", QStringLiteral("返金"),
                                                 QStringLiteral("年金"), "-200", "-15.4", "", ""}));
    // 400 + 100 + 50 - 30 = 520 over two items, both named in the one row.
    EXPECT_EQ(p.contents[3].mid(1), QStringList({"4", "400000520", "800000520", QStringLiteral("外食"),
                                                 QStringLiteral("食費、日用品費"), "", "", "520", "100.0"}));
}

TEST_F(GekkeiDataTest, SortKeysOfTheLargestTotalsHoldInsteadOfWrapping)
{
    // 9,223 entries at the limit and one more: a month's total just below
    // the end of the range, which the key's offset would carry past it.
    showItems(1, 0);
    execBook(QStringLiteral(
                 "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < 9223) "
                 "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                 "SELECT 20240503, 4, 1, ?, 1, 1, ?, 'A', 1 FROM k"),
             {TomekariApp::MaxKingaku, TomekariApp::MaxKingaku});
    addEntry("20240504", 4, 1, 372'036'100'000'000, 1, 1, "B");
    const GekkeiData::PageOne p = GekkeiData::Build(2024, 5);
    ASSERT_EQ(p.items.size(), 2);
    // The sum is 9,223,372,036,099,990,777. Adding 400,000,000 still fits in 64 bits. Adding
    // 800,000,000 would pass 9,223,372,036,854,775,807, so the second key stops at that value.
    EXPECT_EQ(cells(p.items[0], 2).mid(0, 3),
              QStringList({"9223372036499990777", "9223372036854775807", QStringLiteral("食費")}));
    EXPECT_EQ(p.items[0][8], QStringLiteral("9,223,372,036,099,990,777"));
}

TEST_F(GekkeiDataTest, PeriodTextsFollowTheClosingDay)
{
    App.SimeBi = 0;
    EXPECT_EQ(GekkeiData::PeriodText(2024, 5), QStringLiteral("5月1日〜5月31日"));
    App.SimeBi = 25;
    EXPECT_EQ(GekkeiData::PeriodText(2024, 5), QStringLiteral("5月26日〜6月25日"));
    // The years are written out only when the period crosses into another year.
    EXPECT_EQ(GekkeiData::PeriodText(2024, 12), QStringLiteral("2024年12月26日〜2025年1月25日"));
    App.SimeBi = 0;
}

} // namespace

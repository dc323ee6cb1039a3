// The yearly table and the yearly budget list as data, and the period and
// number rules the yearly window uses.
#include "ReportsFixture.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/ReportText.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

// Works on the yearly data functions without opening a window. They read the closing month from
// `App`, so tests set it before each call.
class NenkeiDataTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Set after the base fixture: closing month 12 and closing day 0 make the accounting year
        // the calendar year unless a test changes them.
        App.SimeTuki = 12;
        App.SimeBi = 0;
    }
    // No zero padding, so expected dates are written like "2024-1-9".
    static QString ymd(const DateValue &d)
    {
        return QStringLiteral("%1-%2-%3").arg(d.Year()).arg(d.Month()).arg(d.Day());
    }
};

TEST_F(NenkeiDataTest, MonthHeadingsFollowTheClosingMonth)
{
    // Closing month and the twelve headings it gives for 2020. January carries its year only where
    // it falls inside the accounting year, as "2021/1" does with closing month 3; when January
    // comes first it is a plain "1".
    const struct {
        qint64 sime;
        QStringList headings;
    } cases[] = {
        {12, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {3, {"4", "5", "6", "7", "8", "9", "10", "11", "12", "2021/1", "2", "3"}},
    };
    for (const auto &c : cases) {
        App.SimeTuki = c.sime;
        QStringList h;
        for (int i = 0; i < 12; ++i)
            h << NenkeiData::MonthHeading(2020, i);
        EXPECT_EQ(h, c.headings) << c.sime;
    }
    // The loop has left the closing month at 3, so index 11, counted from 0, is March of the
    // following year.
    EXPECT_EQ(NenkeiData::FiscalMonth(2020, 11).year, 2021);
    EXPECT_EQ(NenkeiData::FiscalMonth(2020, 11).month, 3);
    EXPECT_EQ(NenkeiData::PeriodLabel(2020), QStringLiteral("年（2020/04/01〜2021/03/31）"));
}

TEST_F(NenkeiDataTest, TenthsWithoutLeadingZero)
{
    // One decimal with the zero before the point left out: 0.5 gives ".5" and 0 gives ".0". The
    // flag adds "+" to positive values; a negative value keeps its own sign, so -12.34 gives
    // "-12.3" either way.
    const struct {
        double v;
        bool plus;
        const char *text;
    } cases[] = {{0.5, false, ".5"},  {100, false, "100.0"}, {-0.5, false, "-.5"},    {12.34, false, "12.3"},
                 {25, true, "+25.0"}, {0.5, true, "+.5"},    {-12.34, true, "-12.3"}, {0, false, ".0"}};
    for (const auto &c : cases)
        EXPECT_EQ(ReportText::Tenth(c.v, c.plus), QString::fromLatin1(c.text)) << c.v;
}

TEST_F(NenkeiDataTest, CellPeriodsAndTheirTexts)
{
    App.SimeTuki = 3;
    // Month columns start at 5. With closing month 3 that is April 2020, and column 14, nine
    // months on, is January 2021.
    NenkeiData::Period p = NenkeiData::CellPeriod(2020, 14);
    EXPECT_EQ(p.year, 2021);
    EXPECT_EQ(p.month, 1);
    EXPECT_EQ(NenkeiData::PeriodText(p), QStringLiteral("（2021/01/01〜2021/01/31）"));
    p = NenkeiData::CellPeriod(2020, 5);
    EXPECT_EQ(NenkeiData::PeriodText(p), QStringLiteral("（2020/04/01〜2020/04/30）"));
    // The year's total and its share both stand for the whole year, which is expressed as month
    // 13.
    for (int column : {17, 18}) {
        p = NenkeiData::CellPeriod(2020, column);
        EXPECT_EQ(p.month, 13);
        EXPECT_EQ(NenkeiData::PeriodText(p), QStringLiteral("（2020/04/01〜2021/03/31）"));
    }
    App.SimeTuki = 12;
    // With closing month 12 the last month column, 16, is December of the same year.
    p = NenkeiData::CellPeriod(2020, 16);
    EXPECT_EQ(p.year, 2020);
    EXPECT_EQ(p.month, 12);
}

TEST_F(NenkeiDataTest, TrendStartsAreCalendarSteps)
{
    // Indexed by the unit: 31 points for unit 1 and 5 for unit 4. Units 2 and 3 give 52 and 12
    // points although their entries are 0.
    App.ZanGraphKaisu = {0, 31, 0, 0, 5};
    // The start lies one step less than the number of points before the year's last day. 51 weeks
    // before 2024-12-31 is 2024-1-9. 11 months before 2025-3-31 would be 31 April, which runs over
    // to 2024-5-1.
    const struct {
        qint64 sime;
        int unit;
        const char *start;
        qint64 points;
    } cases[] = {{12, 1, "2024-12-1", 31}, {12, 2, "2024-1-9", 52}, {12, 3, "2024-1-31", 12},
                 {12, 4, "2020-12-31", 5}, {3, 2, "2024-4-8", 52},  {3, 3, "2024-5-1", 12}};
    for (const auto &c : cases) {
        App.SimeTuki = c.sime;
        // Filled by the call; starting from 0 in every round keeps a count from the round before
        // from passing the check.
        qint64 points = 0;
        EXPECT_EQ(ymd(NenkeiData::TrendStart(2024, c.unit, points)), QString::fromLatin1(c.start))
            << c.sime << "/" << c.unit;
        EXPECT_EQ(points, c.points);
    }
}

TEST_F(NenkeiDataTest, YearTableRowsTotalsArraysAndBalance)
{
    App.SimeTuki = 3;
    showItems(2, 1); // 食費, 日用品費; 給料
    // Swaps the two items' states, so that the table lists items 1 and 3 while item 2, which has
    // an entry below, is hidden.
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 0 WHERE HiyoID = 3"));
    addEntry("20230331", 1, 1, 5000, 3, 1, "before the year"); // opening balance
    addEntry("20230405", 4, 1, 1000, 1, 1, "A");
    addEntry("20230410", 4, 2, 1000, 1, 1, "hidden item"); // counts in the totals
    addEntry("20230501", 1, 1, 500, 4, 3, "refund");       // a net refund of 日用品費 in May
    addEntry("20240115", 4, 1, 2000, 1, 1, "B");
    addEntry("20230425", 1, 1, 8000, 3, 1, "pay");
    addEntry("20240401", 4, 1, 999, 1, 1, "next year");

    NenkeiData::YearTable t;
    ASSERT_TRUE(NenkeiData::BuildYear(2023, t));
    // Heading, one income item with its total, two expense items with theirs, then difference and
    // balance.
    ASSERT_EQ(t.rows.size(), 1 + 2 + 3 + 2);
    // Both ends are included: `from` 4, `to` 6 gives three cells.
    const auto cells = [&t](int r, int from, int to) { return t.rows[r].mid(from, to - from + 1); };
    EXPECT_EQ(cells(0, 4, 6), QStringList({QStringLiteral("費目 ＼ 月"), "4", "5"}));
    EXPECT_EQ(t.rows[0][14], QStringLiteral("2024/1"));
    EXPECT_EQ(cells(1, 1, 5), QStringList({"3", "1", "", QStringLiteral("給料"), "8,000"}));
    EXPECT_EQ(cells(1, 17, 18), QStringList({"8,000", "100.0"}));
    // A total row has -1 in place of an item number.
    EXPECT_EQ(cells(2, 1, 4), QStringList({"5", "-1", "", QStringLiteral("収入計")}));
    // 食費 1000 + 2000 of 3500 in all: 85.7%.
    EXPECT_EQ(cells(3, 4, 6), QStringList({QStringLiteral("食費"), "1,000", ""}));
    EXPECT_EQ(t.rows[3][14], QStringLiteral("2,000"));
    EXPECT_EQ(cells(3, 17, 18), QStringList({"3,000", "85.7"}));
    // The refund is booked on the item's credit side, so it counts as a negative expense; its
    // share is -500 / 3,500 = -14.3%.
    EXPECT_EQ(cells(4, 4, 6), QStringList({QStringLiteral("日用品費"), "", "-500"}));
    EXPECT_EQ(cells(4, 17, 18), QStringList({"-500", "-14.3"}));
    // April holds 1,000 of 食費 and 1,000 of the hidden item. For that reason the listed shares,
    // 85.7 and -14.3, do not add up to 100.
    EXPECT_EQ(cells(5, 4, 6), QStringList({QStringLiteral("支出計"), "2,000", "-500"}));
    EXPECT_EQ(cells(5, 17, 18), QStringList({"3,500", "100.0"}));
    // 8,000 - 2,000 = 6,000 in April and 0 - (-500) = 500 in May. A month without entries stays
    // blank.
    EXPECT_EQ(cells(6, 4, 7), QStringList({QStringLiteral("差引"), "6,000", "500", ""}));
    EXPECT_EQ(cells(6, 17, 18), QStringList({"4,500", "-"}));
    // The balance carries on from the 5,000 before the year: 11,000, then 11,500, and it is
    // repeated in June although nothing was booked.
    EXPECT_EQ(cells(7, 1, 7), QStringList({"8", "", "", QStringLiteral("残高"), "11,000", "11,500", "11,500"}));
    // 5,000 + 4,500 = 9,500; the entry of 1 April 2024 is outside the year.
    EXPECT_EQ(cells(7, 17, 18), QStringList({"9,500", "-"}));

    // The arrays use the table's column numbers: 5 is the first month and 17 the year.
    EXPECT_EQ(t.keiSyunyu[5], 8000);
    EXPECT_EQ(t.keiSyunyu[17], 8000);
    EXPECT_EQ(t.keiShisyutsu[5], 2000);
    EXPECT_EQ(t.keiShisyutsu[6], -500);
    EXPECT_EQ(t.keiShisyutsu[17], 3500);
    // Negative expense sums are kept here as positive amounts.
    EXPECT_EQ(t.keiShisyutsuMinus[6], 500);
    EXPECT_EQ(t.keiShisyutsuMinus[17], 500);
    EXPECT_EQ(t.keiSyunyu[0] + t.keiShisyutsu[4], 0);
}

TEST_F(NenkeiDataTest, NoIncomeItemsAndAnEmptyItem)
{
    showItems(1, 0);
    NenkeiData::YearTable t;
    ASSERT_TRUE(NenkeiData::BuildYear(2024, t));
    // Without income items the income total row is left out as well.
    ASSERT_EQ(t.rows.size(), 5); // heading, 食費, 支出計, 差引, 残高
    EXPECT_EQ(t.rows[1].mid(5, 12), QStringList(12, QString()));
    // With no expenses there is nothing to take a share of, so the cell reads "-" and the total is
    // blank.
    EXPECT_EQ(t.rows[1].mid(17), QStringList({"", "-"}));
    EXPECT_EQ(t.rows[2].mid(17), QStringList({"", "-"}));
    EXPECT_EQ(t.rows[3][5], QString());
}

TEST_F(NenkeiDataTest, BudgetListMarksIndividualMonths)
{
    App.SimeTuki = 3;
    showItems(2, 0);
    // The monthly amount that applies wherever a month has no budget of its own: 1,000 for item 1,
    // nothing for the others.
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE WHEN HiyoID = 1 THEN 1000 ELSE 0 END"));
    ASSERT_GT(YosanModule::SetYosan(2024, 4, 1, 1500), 0);
    // A stored 0 is a budget in its own right: August is marked as individual and shows blank, not
    // the usual 1,000.
    ASSERT_GT(YosanModule::SetYosan(2024, 8, 1, 0), 0);
    ASSERT_GT(YosanModule::SetYosan(2025, 3, 1, 700), 0);
    ASSERT_GT(YosanModule::SetYosan(2025, 4, 1, 9999), 0); // next year
    QList<QStringList> rows;
    ASSERT_TRUE(NenkeiData::BuildYosan(2024, rows));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0][4], QStringLiteral("費目 ＼ 月"));
    EXPECT_EQ(rows[0][14], QStringLiteral("2025/1"));
    EXPECT_EQ(rows[0][17], QStringLiteral("年額"));
    // Cell 3 lists the columns with individual budgets in two digits, each followed by a comma:
    // April is 05, August 09 and March 16. The year column 17 is listed too.
    EXPECT_EQ(rows[1].mid(1, 4), QStringList({"4", "1", "05,09,16,17,", QStringLiteral("食費")}));
    EXPECT_EQ(rows[1].mid(5, 5), QStringList({"1,500", "1,000", "1,000", "1,000", ""}));
    EXPECT_EQ(rows[1][16], QStringLiteral("700"));
    EXPECT_EQ(rows[1][17], QStringLiteral("11,200")); // 1500 + 9 × 1000 + 0 + 700
    // Each value is what the store's lookup gives.
    for (int i = 0; i < 12; ++i) {
        const NenkeiData::YearMonth ym = NenkeiData::FiscalMonth(2024, i);
        // The lookup also sets `IntYosanSetteiAri`, which the second check reads, so no other
        // lookup may come between them.
        const qint64 v = YosanModule::LookupHiyoYosan(1, ym.year, ym.month).number;
        EXPECT_EQ(rows[1][i + 5], v == 0 ? QString() : App.AddCommas(v));
        EXPECT_EQ(rows[1][3].contains(App.zeroSet(quint64(i + 5))), YosanModule::IntYosanSetteiAri == 1);
    }
    EXPECT_EQ(rows[2].mid(3, 3), QStringList({"", QStringLiteral("水道光熱費"), ""}));
    EXPECT_EQ(rows[2][17], QString());
    EXPECT_EQ(rows[3].mid(1, 5), QStringList({"6", "-1", "", QStringLiteral("月額計"), "1,500"}));
    // A month total of 0 reads "-", while the item's own cell stays blank.
    EXPECT_EQ(rows[3][9], QStringLiteral("-"));
}

TEST_F(NenkeiDataTest, TotalsBeyondThe64BitRangeReadAsFailed)
{
    // Month sums that a book cannot reach by typing, written straight into
    // the file: a year beyond the range reads 計算不能, and so does the
    // difference formed from it; the user is told once.
    const qint64 big = 5'000'000'000'000'000'000;
    const QString failed = TomekariApp::KeisanHunoText();
    // Expense in April and May, then the year's cell for the item and for the difference. Twice 5
    // × 10^18 passes the signed 64-bit limit of about 9.22 × 10^18 though either month alone fits;
    // opposite signs cancel to 0, which shows blank.
    struct Case {
        qint64 april, may;
        QString itemYear, difference;
    } cases[] = {
        {big, big, failed, failed},
        {-big, -big, failed, failed},
        {big, -big, QString(), QString()},
        {1000, 2000, QStringLiteral("3,000"), QStringLiteral("-3,000")},
    };
    App.SimeTuki = 3;
    showItems(1, 1);
    for (const Case &c : cases) {
        // Empties the book so that a case is not added to the one before.
        execBook(QStringLiteral("DELETE FROM VededData"));
        // A negative amount is a refund: the item on the credit side.
        for (const auto &[day, amount] : {std::pair{"20230405", c.april}, std::pair{"20230505", c.may}}) {
            // Entries are written with positive amounts; the sign is expressed by the side on
            // which the item stands.
            if (amount > 0)
                addEntry(day, 4, 1, amount, 1, 1, "x");
            else
                addEntry(day, 1, 2, -amount, 4, 1, "x");
        }
        Platform::recordedMessages().clear();
        NenkeiData::YearTable t;
        ASSERT_TRUE(NenkeiData::BuildYear(2023, t));
        // Rows are found by name. The pointers refer into `t.rows`, so the table must not change
        // while they are used.
        const QStringList *item = nullptr, *diff = nullptr;
        for (const QStringList &r : t.rows) {
            if (r.value(4) == QStringLiteral("食費"))
                item = &r;
            if (r.value(4) == QStringLiteral("差引"))
                diff = &r;
        }
        ASSERT_TRUE(item && diff);
        EXPECT_EQ(item->value(17), c.itemYear) << c.april << " " << c.may;
        // The array keeps the failure as a marked value, so that later sums can recognise it as
        // one.
        EXPECT_EQ(TomekariApp::IsKeisanHuno(t.keiShisyutsu[17]), c.itemYear == failed) << c.april << " " << c.may;
        EXPECT_EQ(diff->value(17), c.difference) << c.april << " " << c.may;
        // Lets queued events run before the messages are counted. Two cells have failed by then,
        // yet one message is expected.
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages().size(), c.itemYear == failed ? 1 : 0) << c.april << " " << c.may;
    }
}

} // namespace

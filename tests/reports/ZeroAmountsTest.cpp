// Zero amounts in every report list: the shared display text of 0, which is
// empty with whole units and ".00" in the sub-unit mode; only the cells the
// lists mark themselves ("-") say more.
#include "ReportsFixture.h"
#include "ui/reports/GekkeiData.h"
#include "ui/reports/GekkeiViewsData.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/SyuKeiData.h"

namespace {

class ZeroAmountsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeTuki = 12;
        App.SimeBi = 0;
    }
    void TearDown() override
    {
        App.Gaika = false;
        ReportsTest::TearDown();
    }
    // Runs check in both modes with the text that a zero reads as.
    template <class F> static void bothModes(F check)
    {
        for (const bool gaika : {false, true}) {
            SCOPED_TRACE(gaika ? "sub-unit mode" : "whole units");
            App.Gaika = gaika;
            check(gaika ? QStringLiteral(".00") : QString());
        }
    }
};

TEST_F(ZeroAmountsTest, ComparisonView)
{
    showItems(2, 1);
    addEntry("20240505", 4, 1, 1250, 1, 1, "May");
    bothModes([](const QString &zero) {
        QList<QStringList> rows;
        ASSERT_TRUE(GekkeiViewsData::BuildHikaku(2024, 5, 2024, 4, rows));
        ASSERT_EQ(rows.size(), 6);
        // 給料 and 水道光熱費 have no entries in either month.
        EXPECT_EQ(rows[0].mid(4, 5), QStringList({QStringLiteral("給料"), zero, zero, zero, "-"}));
        EXPECT_EQ(rows[1].mid(4, 5), QStringList({QStringLiteral("　収入計"), zero, zero, zero, "-"}));
        EXPECT_EQ(rows[3].mid(4, 5), QStringList({QStringLiteral("水道光熱費"), zero, zero, zero, "-"}));
        // 食費 spent nothing in April.
        EXPECT_EQ(rows[2][6], zero);
    });
    // No shown item at all: the difference row alone.
    showItems(0, 0);
    bothModes([](const QString &zero) {
        QList<QStringList> rows;
        ASSERT_TRUE(GekkeiViewsData::BuildHikaku(2024, 5, 2024, 4, rows));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].mid(4, 5), QStringList({QStringLiteral("　差引（収入−支出）"), zero, zero, zero, "-"}));
    });
}

TEST_F(ZeroAmountsTest, BudgetView)
{
    showItems(2, 0);
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 1 THEN 1000 ELSE 0 END"));
    addEntry("20240505", 4, 2, 300, 1, 1, "no budget");
    bothModes([](const QString &zero) {
        QList<QStringList> rows;
        ASSERT_TRUE(GekkeiViewsData::BuildYosan(2024, 5, rows));
        ASSERT_EQ(rows.size(), 3);
        // A budget with nothing spent, then spending without a budget.
        EXPECT_EQ(rows[0][6], zero);
        EXPECT_EQ(rows[0][8], QStringLiteral(".0"));
        EXPECT_EQ(rows[1].mid(5), QStringList({zero, App.AddCommas(300), "", ""}));
    });
    // An empty book without budgets: the total row alone, budget and
    // spending 0.
    showItems(0, 0);
    execBook(QStringLiteral("DELETE FROM VededData"));
    bothModes([](const QString &zero) {
        QList<QStringList> rows;
        ASSERT_TRUE(GekkeiViewsData::BuildYosan(2024, 5, rows));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].mid(4), QStringList({QStringLiteral("合計"), zero, zero, "-", "-"}));
    });
}

TEST_F(ZeroAmountsTest, MonthlyItemTable)
{
    showItems(1, 2);
    addEntry("20240510", 1, 1, 1000, 3, 1, "pay");
    bothModes([](const QString &zero) {
        const GekkeiData::PageOne p = GekkeiData::Build(2024, 5);
        ASSERT_EQ(p.items.size(), 4);
        // 年金 and 食費 without entries; the expense total 0.
        EXPECT_EQ(p.items[1].mid(4), QStringList({QStringLiteral("年金"), "", zero, ".0", "", ""}));
        EXPECT_EQ(p.items[2].mid(6), QStringList({"", "", zero, "-"}));
        EXPECT_EQ(p.items[3].mid(8), QStringList({zero, "-"}));
    });
}

TEST_F(ZeroAmountsTest, YearlyTableAndBudgetPage)
{
    showItems(2, 0);
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 1 THEN 1000 ELSE 0 END"));
    addEntry("20240105", 4, 1, 500, 1, 1, "January");
    bothModes([](const QString &zero) {
        NenkeiData::YearTable t;
        ASSERT_TRUE(NenkeiData::BuildYear(2024, t));
        ASSERT_EQ(t.rows.size(), 6); // heading, 食費, 水道光熱費, 支出計, 差引, 残高
        // An item without entries: empty months, the year's 0 written.
        EXPECT_EQ(t.rows[2].mid(5, 12), QStringList(12, QString()));
        EXPECT_EQ(t.rows[2].mid(17), QStringList({zero, "-"}));
        // Months without entries: the difference written as 0.
        EXPECT_EQ(t.rows[4][6], zero);

        QList<QStringList> rows;
        ASSERT_TRUE(NenkeiData::BuildYosan(2024, rows));
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[2].mid(5, 12), QStringList(12, QString()));
        EXPECT_EQ(rows[2][17], zero);
    });
    // No budget in any month: "-" in the months, the year's 0 written.
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 0"));
    bothModes([](const QString &zero) {
        QList<QStringList> rows;
        ASSERT_TRUE(NenkeiData::BuildYosan(2024, rows));
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[3].mid(5), QStringList(12, QStringLiteral("-")) << zero);
    });
}

TEST_F(ZeroAmountsTest, WeeklyTable)
{
    showItems(1, 1);
    bothModes([](const QString &zero) {
        const SyuKeiData::Table t = SyuKeiData::BuildWeek(DateValue(2024, 5, 12));
        ASSERT_EQ(t.rows.size(), 4); // 収入計, 食費, 支出計, 繰り越し
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(QStringList(t.rows[r].days.begin(), t.rows[r].days.end()), QStringList(7, QString())) << r;
            EXPECT_EQ(t.rows[r].week, zero) << r;
        }
        // A balance of 0 each day, and a week that nets 0.
        EXPECT_EQ(QStringList(t.rows[3].days.begin(), t.rows[3].days.end()), QStringList(7, zero));
        EXPECT_EQ(t.rows[3].week, zero);
    });
}

} // namespace

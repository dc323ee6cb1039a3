// The monthly comparison and budget pages as data.
#include "ReportsFixture.h"
#include "ui/reports/GekkeiViewsData.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

class GekkeiViewsDataTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeTuki = 12;
        // With 0 the periods are calendar months, so the dates below fall plainly into April or
        // May.
        App.SimeBi = 0;
    }
};

TEST_F(GekkeiViewsDataTest, ComparisonCaptionsRatesAndTypedCounts)
{
    // A positive count goes back in time and a negative one forward. 1 and 12 have wordings of
    // their own, and whole years drop the month part, as 24 does.
    const std::pair<qint64, const char *> captions[] = {{12, "前年同月"}, {1, "前月"},        {0, "同年同月？"},
                                                        {2, "2か月前"},   {13, "1年1か月前"}, {24, "2年前"},
                                                        {-1, "1か月後"},  {-14, "1年2か月後"}};
    for (const auto &[n, text] : captions)
        EXPECT_EQ(GekkeiViewsData::HikakuCaption(n), QString::fromUtf8(text)) << n;

    // The rate is the change from the second figure: (8766 - 10000) / 10000 = -12.34, shown as
    // -12.3%. A base of zero or below gives a dash, and a rate under one loses its leading zero.
    const std::tuple<qint64, qint64, const char *> rates[] = {
        {125, 100, "+25.0%"},    {201, 200, "+.5%"}, {0, 100, "-100.0%"}, {200, 100, "+100.0%"},
        {8766, 10000, "-12.3%"}, {100, 0, "-"},      {100, -5, "-"}};
    for (const auto &[a, b, text] : rates)
        EXPECT_EQ(GekkeiViewsData::Rate(a, b), QString::fromUtf8(text)) << a << "/" << b;

    // A count is used only within 1200 months either way.
    const std::pair<const char *, qint64> typed[] = {{"３", 3},        {"1.5", 1},    {"2*3", 6}, {"-2", -2},
                                                     {"0", 0},         {"100000", 0}, {"abc", 0}, {"1200", 1200},
                                                     {"-1200", -1200}, {"-1201", 0}};
    // Full-width digits and formulas are read, and fractions are cut off, so 1.5 gives 1.
    // Unreadable text and counts out of range give 0 instead of the nearest limit.
    for (const auto &[text, n] : typed)
        EXPECT_EQ(GekkeiViewsData::TypedCount(QString::fromUtf8(text)), n) << text;
}

TEST_F(GekkeiViewsDataTest, ComparisonRowsLeaveHiddenItemsOut)
{
    showItems(2, 1);
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    addEntry("20240505", 4, 1, 1250, 1, 1, "A");
    addEntry("20240405", 4, 1, 1000, 1, 1, "A");
    addEntry("20240406", 4, 2, 700, 1, 1, "hidden");
    addEntry("20240410", 1, 1, 3000, 3, 1, "pay");
    QList<QStringList> rows;
    // The month shown comes first and the month it is compared with second. Differences are the
    // first minus the second.
    ASSERT_TRUE(GekkeiViewsData::BuildHikaku(2024, 5, 2024, 4, rows));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].mid(0, 9),
              QStringList({"1", "3", "1", "", QStringLiteral("給料"), "", "3,000", "-3,000", "-100.0%"}));
    EXPECT_EQ(rows[1].mid(1, 8),
              QStringList({"5", "2", "", QStringLiteral("　収入計"), "", "3,000", "-3,000", "-100.0%"}));
    EXPECT_EQ(rows[2].mid(0, 9),
              QStringList({"1", "4", "3", "", QStringLiteral("食費"), "1,250", "1,000", "+250", "+25.0%"}));
    // April's total is 1,000 and not 1,700, because the hidden item's 700 is left out of the
    // totals as well as the rows.
    EXPECT_EQ(rows[3].mid(4, 5), QStringList({QStringLiteral("　支出計"), "1,250", "1,000", "+250", "+25.0%"}));
    // May gives 0 - 1,250 and April 3,000 - 1,000, a difference of -3,250. The balance row shows a
    // dash for its rate even though its base of 2,000 is positive.
    EXPECT_EQ(rows[4].mid(1, 8),
              QStringList({"7", "5", "", QStringLiteral("　差引（収入−支出）"), "-1,250", "2,000", "-3,250", "-"}));
    // The numeric keys of the amounts and the rate.
    EXPECT_EQ(rows[2].mid(9, 3), QStringList({"1250", "1000", "250"}));
    EXPECT_DOUBLE_EQ(rows[2][12].toDouble(), 25.0);
}

TEST_F(GekkeiViewsDataTest, BudgetRowsRatesAndTotal)
{
    showItems(4, 0);
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 1 THEN 10000 WHEN 2 THEN 3 WHEN 3 THEN 10000 "
                            "ELSE 0 END"));
    // Item 3 also gets a budget for this one month, equal to its standard one. It must replace the
    // standard budget and not add to it, so the row still reads 10,000.
    ASSERT_GT(YosanModule::SetYosan(2024, 5, 3, 10000), 0);
    addEntry("20240502", 4, 1, 12500, 1, 1, "A");
    addEntry("20240503", 4, 2, 1, 1, 1, "B");
    addEntry("20240504", 4, 3, 50, 1, 1, "C");
    addEntry("20240505", 4, 4, 70, 1, 1, "D");
    addEntry("20240506", 4, 5, 30, 1, 1, "hidden item");
    QList<QStringList> rows;
    ASSERT_TRUE(GekkeiViewsData::BuildYosan(2024, 5, rows));
    ASSERT_EQ(rows.size(), 5);
    // The remainder is budget minus spending, so overspending makes it negative, and the rate is
    // 12,500 / 10,000.
    EXPECT_EQ(rows[0], QStringList({"4", "1", "", "", QStringLiteral("食費"), "10,000", "12,500", "-2,500", "125.0"}));
    EXPECT_EQ(rows[1].mid(5), QStringList({"3", "1", "2", "33.3"}));
    EXPECT_EQ(rows[2].mid(5), QStringList({"10,000", "50", "9,950", ".5"}));
    // An item without a budget shows its spending but leaves budget, remainder and rate empty.
    EXPECT_EQ(rows[3].mid(5), QStringList({"", "70", "", ""}));
    // The total spends the hidden item too.
    EXPECT_EQ(rows[4], QStringList({"6", "", "", "", QStringLiteral("合計"), "20,003", "12,651", "7,352", "63.2"}));
}

TEST_F(GekkeiViewsDataTest, BudgetTotalWithoutBudgets)
{
    showItems(1, 0);
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 0"));
    addEntry("20240502", 4, 1, 100, 1, 1, "A");
    QList<QStringList> rows;
    ASSERT_TRUE(GekkeiViewsData::BuildYosan(2024, 5, rows));
    ASSERT_EQ(rows.size(), 2);
    // Without any budget the total row shows dashes for remainder and rate, where an item row
    // leaves them empty.
    EXPECT_EQ(rows[1].mid(5), QStringList({"", "100", "-", "-"}));
}

} // namespace

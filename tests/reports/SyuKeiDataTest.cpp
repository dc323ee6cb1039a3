/*
 * Checks the weekly report's figures and texts without opening its window: where a week starts,
 * how its heading and title are worded, and which rows BuildWeek makes from the book. The week
 * start depends on the global App.KaisiYoubi, which the fixture sets back to 1 (Sunday) before
 * each test.
 */
#include "ReportsFixture.h"
#include "ui/reports/SyuKeiData.h"

namespace {

using SyuKeiData::GetKaisibi;

class SyuKeiDataTest : public ReportsTest {};

TEST_F(SyuKeiDataTest, WeekStartFollowsTheFirstWeekday)
{
    // Wednesday 2024-05-15 10:30.
    struct Case {
        // k is the first weekday, 1 for Sunday to 7 for Saturday, and 0 gives the same as 7.
        // Wednesday is 4, so k = 5 goes back (4 - 5 + 7) % 7 = 6 days, to the 9th.
        qint64 k;
        int day;
    } cases[] = {{1, 12}, {2, 13}, {7, 11}, {0, 11}, {4, 15}, {5, 9}};
    for (const Case &c : cases) {
        App.KaisiYoubi = c.k;
        const DateValue r = GetKaisibi(DateValue(2024, 5, 15, 10, 30, 0));
        EXPECT_EQ(r.Day(), c.day) << c.k;
        EXPECT_EQ(r.Hour(), 10) << "time of day kept";
    }
    App.KaisiYoubi = 2;
    EXPECT_EQ(GetKaisibi(DateValue(2024, 5, 19)).Day(), 13); // Sunday goes back 6 days
    // Back to Sunday weeks, as the clock's week is then 12 to 18 May; with Monday weeks the 19th
    // would still belong to it.
    App.KaisiYoubi = 1;
    EXPECT_TRUE(SyuKeiData::BoolKonsyu(DateValue(2024, 5, 18)));
    EXPECT_FALSE(SyuKeiData::BoolKonsyu(DateValue(2024, 5, 19)));
}

TEST_F(SyuKeiDataTest, HeadingAndTitleForms)
{
    // Week 1 is the one holding 1 January, however short, and numbers change on Sundays: 2020
    // starts on a Wednesday, so week 2 begins on 5 January and 20 December, 50 weeks later, is in
    // week 52.
    EXPECT_EQ(SyuKeiData::WeekOfYear(DateValue(2020, 12, 20)), 52);
    // A Sunday week inside one month.
    auto h = SyuKeiData::WeekHeading(DateValue(2024, 5, 12));
    EXPECT_EQ(QStringList({h.nen2, h.tuki0, h.hiniti0, h.youbi0}), QStringList({"年", "第", "20", "週"}));
    EXPECT_EQ(h.hiniti0Size, 20);
    EXPECT_EQ(SyuKeiData::WeekTitle(DateValue(2024, 5, 12)), QStringLiteral("週間集計：2024年5月12日 - 18日"));
    // A Monday week across two months.
    h = SyuKeiData::WeekHeading(DateValue(2024, 4, 29));
    // Week numbers change on Sunday even for a Monday week: 29 April is in week 18 and its last
    // day, Sunday 5 May, already in 19, so both are shown.
    EXPECT_EQ(QStringList({h.nen2, h.tuki0, h.hiniti0, h.youbi0}), QStringList({"年", "第 18", "-", "19 週"}));
    EXPECT_EQ(h.hiniti0Size, 10);
    EXPECT_EQ(SyuKeiData::WeekTitle(DateValue(2024, 4, 29)), QStringLiteral("週間集計：2024年4月29日 - 5月5日"));
    // A Sunday week into the next year takes the range form.
    h = SyuKeiData::WeekHeading(DateValue(2023, 12, 31));
    EXPECT_EQ(QStringList({h.nen1, h.nen2, h.tuki0, h.hiniti0, h.youbi0}),
              QStringList({"2023", "-  2024 年", "第 53", "-", "1 週"}));
    EXPECT_EQ(SyuKeiData::WeekTitle(DateValue(2023, 12, 31)),
              QStringLiteral("週間集計：2023年12月31日 - 2024年1月6日"));

    // The end date drops what it shares with the start: first the year, then the month too.
    EXPECT_EQ(SyuKeiData::PeriodText(DateValue(2020, 12, 29), DateValue(2021, 1, 4)),
              QStringLiteral(" 2020年12月29日 - 2021年1月4日"));
    EXPECT_EQ(SyuKeiData::PeriodText(DateValue(2021, 4, 28), DateValue(2021, 5, 4)),
              QStringLiteral(" 2021年4月28日 - 5月4日"));
    EXPECT_EQ(SyuKeiData::PeriodText(DateValue(2021, 5, 2), DateValue(2021, 5, 8)),
              QStringLiteral(" 2021年5月2日 - 8日"));
}

TEST_F(SyuKeiDataTest, TableRowsTotalsAndBalance)
{
    showItems(2, 4);
    // Leaves expense items 1 and 3 shown with a hidden one between them, so rows must follow the
    // shown IDs and not a plain count.
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 2"));
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 0 WHERE HiyoID = 3"));
    // The opening 1000 less the 999 spent before the week carries 1 into it, which only the
    // balance row shows.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 1000 WHERE SisanID = 1"));
    addEntry("20240512", 4, 1, 300, 1, 1, "昼");     // 食費 on day 1
    addEntry("20240514", 4, 2, 200, 1, 1, "hidden"); // hidden item: totals only
    addEntry("20240514", 1, 1, 500, 3, 1, "給料");   // income on day 3
    addEntry("20240511", 4, 1, 999, 1, 1, "before"); // the day before the week
    const SyuKeiData::Table t = SyuKeiData::BuildWeek(DateValue(2024, 5, 12));
    ASSERT_TRUE(t.connected);
    ASSERT_EQ(t.rows.size(), 5);
    const auto days = [](const SyuKeiData::Row &r) { return QStringList(r.days.begin(), r.days.end()); };
    EXPECT_EQ(QStringList({t.rows[0].kind, t.rows[0].id, t.rows[0].label}), QStringList({"3", "-1", "収入計"}));
    EXPECT_EQ(days(t.rows[0]), QStringList({"", "", "500", "", "", "", ""}));
    EXPECT_EQ(t.rows[0].week, "500");
    EXPECT_EQ(QStringList({t.rows[1].id, t.rows[1].label}), QStringList({"1", "食費"}));
    EXPECT_EQ(days(t.rows[1]), QStringList({"300", "", "", "", "", "", ""}));
    EXPECT_EQ(t.rows[2].id, "3");
    EXPECT_EQ(days(t.rows[2]), QStringList({"", "", "", "", "", "", ""}));
    EXPECT_EQ(t.rows[2].week, "") << "a week cell is written also when 0, with the display text of 0";
    EXPECT_EQ(QStringList({t.rows[3].kind, t.rows[3].label}), QStringList({"4", "支出計"}));
    EXPECT_EQ(days(t.rows[3]), QStringList({"300", "", "200", "", "", "", ""}));
    EXPECT_EQ(t.rows[3].week, "500");
    EXPECT_EQ(QStringList({t.rows[4].kind, t.rows[4].label}), QStringList({"7", "繰り越し"}));
    // 1 - 300 = -299 on Sunday, then + 500 - 200 = 1 on Tuesday, carried through the empty days.
    // The week's own change is 500 - 500 = 0, hence the blank week cell.
    EXPECT_EQ(days(t.rows[4]), QStringList({"-299", "-299", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(t.rows[4].week, "");
}

TEST_F(SyuKeiDataTest, BalanceStepsByWholeClassesWithoutShownIncome)
{
    // With no item shown even the two total rows go and only the balance is left, yet hidden
    // entries still count in it: 500 on Monday, less 100 on Tuesday, gives 400.
    showItems(0, 0);
    addEntry("20240513", 1, 1, 500, 3, 2, "hidden income");
    addEntry("20240514", 4, 5, 100, 1, 1, "hidden expense");
    const SyuKeiData::Table t = SyuKeiData::BuildWeek(DateValue(2024, 5, 12));
    ASSERT_EQ(t.rows.size(), 1);
    const SyuKeiData::Row &b = t.rows[0];
    EXPECT_EQ(QStringList(b.days.begin(), b.days.end()), QStringList({"", "500", "400", "400", "400", "400", "400"}));
    EXPECT_EQ(b.week, "+400") << "the last day agrees with the week cell";
}

} // namespace

// Page steps, the date-shift menus, arrow help and the Shift-press steps of
// the date labels.
#include <gtest/gtest.h>

#include "core/DateModule.h"
#include "core/PostingFixture.h"
#include "support/ReadSweep.h"
#include "storage/TextModule.h"
#include "ui/main/NavSteps.h"

namespace {

// Checks the Nav helpers against tables of inputs and expected results. stepPage changes the date
// it is given and returns whether the page moved, while shiftMenu, arrowHelp and shiftPressStep
// return a list, a text or a step code to compare. Calendar steps need only the date, so they run
// as plain tests; steps to a page with entries look into the book, so they use a PostingTest
// fixture that books entries first. The menu captions depend on two marks held in TextModule,
// which ShiftMenus replaces for the length of a test.
struct StepCase {
    DateValue from;
    qint64 code;
    bool backward;
    DateValue to;
};

TEST(NavSteps, CalendarStepsCarryAsTheDateTypeDoes)
{
    // A day the target month lacks runs on into the next month and is not cut back to the month's
    // end. 31 January 2023 plus a month is 31 February, three days past the 28th, so 3 March; in
    // 2024 it is two days past the 29th, so 2 March. Year steps from 29 February carry to 1 March
    // the same way.
    const StepCase cases[] = {
        {DateValue(2023, 1, 31), Nav::Month, false, DateValue(2023, 3, 3)},
        {DateValue(2024, 1, 31), Nav::Month, false, DateValue(2024, 3, 2)}, // leap year
        {DateValue(2023, 3, 31), Nav::Month, true, DateValue(2023, 3, 3)},
        {DateValue(2024, 3, 31), Nav::Month, true, DateValue(2024, 3, 2)},
        {DateValue(2024, 1, 15), Nav::Month, true, DateValue(2023, 12, 15)},
        {DateValue(2024, 2, 29), Nav::Year, false, DateValue(2025, 3, 1)},
        {DateValue(2024, 2, 29), Nav::Year, true, DateValue(2023, 3, 1)},
        {DateValue(2023, 12, 31), Nav::Day, false, DateValue(2024, 1, 1)},
        {DateValue(2024, 3, 1), Nav::Day, true, DateValue(2024, 2, 29)},
        {DateValue(2024, 3, 28), Nav::Week, false, DateValue(2024, 4, 4)},
        {DateValue(2024, 1, 3), Nav::Week, true, DateValue(2023, 12, 27)},
        // A damaged step code moves one day either way.
        {DateValue(2024, 3, 5), 9, false, DateValue(2024, 3, 6)},
        {DateValue(2024, 3, 5), 0, true, DateValue(2024, 3, 4)},
    };
    for (const StepCase &c : cases) {
        DateValue d = c.from;
        // Each row must report a move, the damaged codes 9 and 0 included.
        EXPECT_TRUE(Nav::stepPage(d, c.code, c.backward));
        EXPECT_EQ(d, c.to) << c.from.Year() << "-" << c.from.Month() << "-" << c.from.Day() << " code " << c.code;
        EXPECT_EQ(d.Hour(), 0);
    }
}

class NavPageSteps : public PostingTest {};

TEST_F(NavPageSteps, PageWithEntriesWalksFromDayToDayWithEntries)
{
    // The numbers after the date are debit class and item, credit class and item, then the amount.
    book(DateValue(2024, 3, 1), 4, 1, 1, 1, 500);
    book(DateValue(2024, 3, 10), 1, 2, 1, 1, 300); // a transfer counts too
    // The diary lies between the two booked days, so a walk that counted diaries would stop on the
    // 5th and miss the expected 10th.
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240305, 'only a diary')"));

    DateValue d(2024, 3, 1);
    EXPECT_TRUE(Nav::stepPage(d, Nav::PageWithEntries, false));
    EXPECT_EQ(d, DateValue(2024, 3, 10));
    EXPECT_TRUE(Nav::stepPage(d, Nav::PageWithEntries, true));
    EXPECT_EQ(d, DateValue(2024, 3, 1));
    // Successful moves stay silent, so the two messages checked at the end can only come from the
    // refused ones.
    EXPECT_TRUE(shownMessages().isEmpty());

    // The page is now on the earliest entry. A refused step returns false and must leave the date
    // it was given untouched.
    EXPECT_FALSE(Nav::stepPage(d, Nav::PageWithEntries, true));
    EXPECT_EQ(d, DateValue(2024, 3, 1));
    d = DateValue(2024, 3, 10);
    EXPECT_FALSE(Nav::stepPage(d, Nav::PageWithEntries, false));
    EXPECT_EQ(d, DateValue(2024, 3, 10));
    EXPECT_EQ(shownMessages(), QStringList({QStringLiteral("これより前に記帳されたページはありません。"),
                                            QStringLiteral("これより後に記帳されたページはありません。")}));
}

// A step to the page with entries whose read fails is no "no such page":
// the page stays and the move says that it did not happen, once.
TEST_F(NavPageSteps, APageStepWhoseReadFailsStaysAndSaysSoOnce)
{
    book(DateValue(2024, 3, 1), 4, 1, 1, 1, 500);
    ReadSweep::Command c;
    DateValue d;
    // A step that succeeds leaves d on 1 March, where a further step back would find nothing, so
    // the start date has to be set again before the command runs.
    c.setUp = [&] { d = DateValue(2024, 3, 10); };
    c.run = [&] { Nav::stepPage(d, Nav::PageWithEntries, true); };
    // The eight digits tell the outcomes apart: 20240301 for a page that moved, 20240310 for one
    // that stayed.
    c.result = [&] { return DateModule::Get8KetaFromDate(d); };
    c.failureWords = QStringLiteral("前の記帳ページへ移動できませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("20240301"));
    // At least one run must end with the page kept; otherwise the sweep would prove nothing about
    // failed reads.
    EXPECT_GT(s.nothingRuns, 0);
}

// The marks that open each caption are static strings shared by the whole program. Fixed ones are
// put in so that the expected captions hold whatever the marks were before, and the old ones go
// back afterwards so that other tests are not affected.
class ShiftMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both marks must be saved before they are overwritten, as TearDown has no other source
        // for them.
        marker_ = TextModule::AtariMoji;
        filler_ = TextModule::AtariJanaiMoji;
        TextModule::AtariMoji = QStringLiteral("・");
        TextModule::AtariJanaiMoji = QStringLiteral("　");
    }
    void TearDown() override
    {
        TextModule::AtariMoji = marker_;
        TextModule::AtariJanaiMoji = filler_;
    }
    QString marker_, filler_;
};

TEST_F(ShiftMenus, RangesCaptionsAndDatesAroundThePage)
{
    const DateValue page(2021, 3, 5);
    struct Expect {
        Nav::ShiftUnit unit;
        // The page itself plus the same number of steps on both sides: 5 years give 11, 12 months
        // 25, 16 days 33 and 8 weeks 17.
        int size;
        DateValue first;
        DateValue last;
        QString firstCaption;
    };
    const Expect cases[] = {
        {Nav::ShiftUnit::Year, 11, DateValue(2016, 3, 5), DateValue(2026, 3, 5),
         QStringLiteral("　2016年3月5日（5年前）")},
        {Nav::ShiftUnit::Month, 25, DateValue(2020, 3, 5), DateValue(2022, 3, 5),
         QStringLiteral("　2020年3月5日（12ヶ月前）")},
        {Nav::ShiftUnit::Day, 33, DateValue(2021, 2, 17), DateValue(2021, 3, 21),
         QStringLiteral("　2021年2月17日（16日前）")},
        {Nav::ShiftUnit::Week, 17, DateValue(2021, 1, 8), DateValue(2021, 4, 30),
         QStringLiteral("　2021年1月8日（8週間前）")},
    };
    for (const Expect &c : cases) {
        const QList<Nav::ShiftEntry> m = Nav::shiftMenu(page, c.unit);
        // Fatal on purpose: first(), last() and the index below need a list of the expected size.
        ASSERT_EQ(m.size(), c.size);
        EXPECT_EQ(m.first().date, c.first);
        EXPECT_EQ(m.last().date, c.last);
        EXPECT_EQ(m.first().caption, c.firstCaption);
        // The sizes are odd, so integer division finds the page's own entry: 11 / 2 is 5, with
        // five entries before it and five after.
        const Nav::ShiftEntry &mid = m[c.size / 2];
        EXPECT_TRUE(mid.current);
        EXPECT_EQ(mid.caption, QStringLiteral("・2021年3月5日"));
        // Exactly one entry may be marked as current, the middle one.
        for (int i = 0; i < m.size(); ++i)
            EXPECT_EQ(m[i].current, i == c.size / 2);
        if (c.unit == Nav::ShiftUnit::Week)
            for (const Nav::ShiftEntry &e : m)
                EXPECT_EQ(e.date.DayOfWeek(), page.DayOfWeek());
    }
    // The middle of the year menu is index 5, so index 4 is one year back; in the month menu the
    // middle is 12, so 13 is one month ahead.
    EXPECT_EQ(Nav::shiftMenu(page, Nav::ShiftUnit::Year)[4].caption, QStringLiteral("　2020年3月5日（1年前）"));
    EXPECT_EQ(Nav::shiftMenu(page, Nav::ShiftUnit::Month)[13].caption, QStringLiteral("　2021年4月5日（1ヶ月後）"));
}

TEST_F(ShiftMenus, CrossingMonthAndYearEnds)
{
    // The day menu opens 16 days before the page: five days back from 5 January is 31 December,
    // eleven more is the 20th.
    EXPECT_EQ(Nav::shiftMenu(DateValue(2021, 1, 5), Nav::ShiftUnit::Day).first().date, DateValue(2020, 12, 20));
    const QList<Nav::ShiftEntry> nov = Nav::shiftMenu(DateValue(2021, 11, 15), Nav::ShiftUnit::Month);
    EXPECT_EQ(nov[12 + 3].date, DateValue(2022, 2, 15));
    EXPECT_EQ(nov.last().date, DateValue(2022, 11, 15));
    // A day the month lacks carries over; the caption names where it goes.
    const QList<Nav::ShiftEntry> mar31 = Nav::shiftMenu(DateValue(2021, 3, 31), Nav::ShiftUnit::Month);
    // 31 March less one month is 31 February, which 2021 carries to 3 March. The entry still
    // counts as one month before, although it falls in the page's own month.
    EXPECT_EQ(mar31[11].date, DateValue(2021, 3, 3));
    EXPECT_EQ(mar31[11].caption, QStringLiteral("　2021年3月3日（1ヶ月前）"));
    // April has 30 days, so 31 April becomes 1 May.
    EXPECT_EQ(mar31[13].date, DateValue(2021, 5, 1));
}

TEST(NavSteps, ArrowHelpNamesTheShiftStep)
{
    // The flag chooses the next or the previous day, the number is the step taken with Shift. Step
    // 1 is the plain click's own day step and 7 is no known step, so neither adds the part about
    // Shift; 2 to 5 do.
    EXPECT_EQ(Nav::arrowHelp(true, 1), QStringLiteral("翌日のページを開きます。"));
    EXPECT_EQ(Nav::arrowHelp(false, 7), QStringLiteral("前日のページを開きます。"));
    EXPECT_EQ(Nav::arrowHelp(true, 2),
              QStringLiteral("翌日のページ（シフトキー押しながらクリックで一週間後のページ）を開きます。"));
    EXPECT_EQ(Nav::arrowHelp(false, 3),
              QStringLiteral("前日のページ（シフトキー押しながらクリックで一か月前のページ）を開きます。"));
    EXPECT_EQ(Nav::arrowHelp(true, 4),
              QStringLiteral("翌日のページ（シフトキー押しながらクリックで一年後のページ）を開きます。"));
    EXPECT_EQ(Nav::arrowHelp(false, 5),
              QStringLiteral("前日のページ（シフトキー押しながらクリックで前の記帳されたページ）を開きます。"));
}

TEST(NavSteps, ShiftPressOnDateLabelsTogglesOwnStepAndFive)
{
    using L = Nav::DateLabel;
    // Each label has a step of its own: 4 for Nen, 3 for Tuki and Gatu, 2 for Youbi. A press sets
    // that step from any other one, and goes to 5 when it is already set.
    EXPECT_EQ(Nav::shiftPressStep(L::Nen, 2), 4);
    EXPECT_EQ(Nav::shiftPressStep(L::Nen, 4), 5);
    EXPECT_EQ(Nav::shiftPressStep(L::Nen, 3), 4);
    EXPECT_EQ(Nav::shiftPressStep(L::Tuki, 3), 5);
    EXPECT_EQ(Nav::shiftPressStep(L::Gatu, 1), 3);
    EXPECT_EQ(Nav::shiftPressStep(L::Youbi, 2), 5);
    EXPECT_EQ(Nav::shiftPressStep(L::Youbi, 5), 2);
    // The day labels have no step of their own to return to: a press gives 5 even when 5 is
    // already set.
    for (qint64 current : {1, 2, 5})
        for (L l : {L::Niti, L::NitiCaption})
            EXPECT_EQ(Nav::shiftPressStep(l, current), 5);
}

} // namespace

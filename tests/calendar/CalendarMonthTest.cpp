// The month drawing: where the days stand, what a cell says, the range ends,
// today's mark and the colours of holidays.
#include <QColor>
#include <QPalette>

#include "CalendarFixture.h"
#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "ui/calendar/CalendarLayout.h"

namespace {

// A month to ask for and what the calendar must then show. Cells count from 0, seven to a row
// starting on Sunday, so March 2025, which begins on a Saturday, fills cells 6 to 6 + 31 - 1 = 36.
struct Placement {
    qint64 year, month;
    int first, last;
    // The title of the month really drawn, which differs from year and month when those lie
    // outside the range.
    QString title;
};

} // namespace

// Months outside January 1950 to December 2039 are pulled to the nearer end. Asking for June 1949
// draws January 1950, and March 2040 draws December 2039, so those rows repeat the cells and title
// of the end month.
TEST_F(CalendarTest, MonthsStandInTheirCellsAndTheRangeIsKept)
{
    const Placement cases[] = {
        {2026, 2, 0, 27, QStringLiteral("2026年2月")},  {2025, 3, 6, 36, QStringLiteral("2025年3月")},
        {1950, 1, 0, 30, QStringLiteral("1950年1月")},  {2039, 12, 4, 34, QStringLiteral("2039年12月")},
        {1949, 6, 0, 30, QStringLiteral("1950年1月")},  {2040, 3, 4, 34, QStringLiteral("2039年12月")},
        {1800, 12, 0, 30, QStringLiteral("1950年1月")},
    };
    for (const Placement &p : cases) {
        SCOPED_TRACE(p.title.toStdString() + " from " + std::to_string(p.year));
        // The same window is drawn again in each round, so numbers left over from the month before
        // would upset the range and the count below.
        CalendarWindow &c = drawn(false, p.year, p.month);
        int first, last, count;
        filledRange(c, first, last, count);
        EXPECT_EQ(first, p.first);
        EXPECT_EQ(last, p.last);
        // The count equals the span only when no cell between the first and the last is empty.
        EXPECT_EQ(count, p.last - p.first + 1);
        EXPECT_EQ(c.CBtn(first)->text(), QStringLiteral("1"));
        EXPECT_EQ(c.CDate->text(), p.title);
        // The helper sets the date to the 17th, so a 1 here shows that the drawing itself moves it
        // to the first of the month.
        EXPECT_EQ(c.Ctoday.Day(), 1);
        EXPECT_EQ(c.SelRect, -1);
        const QColor peach(255, 224, 204);
        // Comparing two truth values checks both directions: the label is peach at the end of the
        // range and must not be peach in any other month.
        EXPECT_EQ(c.PrevMonth->textColor() == peach, p.title == QStringLiteral("1950年1月"));
        EXPECT_EQ(c.NextMonth->textColor() == peach, p.title == QStringLiteral("2039年12月"));
    }
}

// A cell's text is built in lines: holiday name, income, expense, diary. A day with totals has
// three line breaks even when one total is blank, while a day without totals has two, with the
// diary straight after them.
TEST_F(CalendarTest, CellsShowTotalsDiaryAndHolidayInCalendarMode)
{
    // 1 May: income only; 2 May: expense only; 7 May: a transfer only;
    // 3 May: 憲法記念日 with a long diary; 8 May: both, short diary.
    addEntry(QStringLiteral("20240501"), 1, 1, 250000, 3, 1, QStringLiteral("給料"));
    addEntry(QStringLiteral("20240502"), 4, 1, 1200, 1, 1, QStringLiteral("昼食"));
    // Adds to the entry above on the same day: 1,200 + 800 gives the 2,000 expected for 2 May.
    addEntry(QStringLiteral("20240502"), 4, 2, 800, 1, 1, QStringLiteral("電車"));
    addEntry(QStringLiteral("20240507"), 1, 2, 5000, 1, 1, QStringLiteral("預入"));
    addEntry(QStringLiteral("20240508"), 1, 1, 300, 3, 4, QStringLiteral("利子"));
    addEntry(QStringLiteral("20240508"), 4, 1, 1500, 1, 1, QStringLiteral("夕食"));
    // Ten characters, of which the cell shows the first six.
    addDiary(QStringLiteral("20240503"), QStringLiteral("あいうえおかきくけこ"));
    addDiary(QStringLiteral("20240508"), QStringLiteral("晴れ"));

    CalendarWindow &c = drawn(true, 2024, 5);
    const auto text = [&](int day) { return c.DayText(cellOfDay(c, day))->text(); };
    EXPECT_EQ(text(1), QStringLiteral("\n250,000\n\n"));
    // AddCommas writes a zero total as nothing.
    EXPECT_EQ(text(2), QStringLiteral("\n\n2,000\n"));
    // A transfer is neither income nor expense, so the day takes the shorter form without the
    // amount lines.
    EXPECT_EQ(text(7), QStringLiteral("\n\n"));
    EXPECT_EQ(text(3), QStringLiteral("憲法記念日 \n\nあいうえおか"));
    EXPECT_EQ(text(8), QStringLiteral("\n300\n1,500\n晴れ"));
    EXPECT_EQ(c.DayText(0)->text(), QString()); // 28 April's cell: outside the month
    EXPECT_EQ(c.CBtn(0)->text(), QString());

    // The holiday takes the Sunday colour in the number and the text.
    const QColor red = AppearanceModule::NenDeMojiColor;
    // 3 May 2024 is a Friday, so its red can come only from the holiday and not from its column.
    const int may3 = cellOfDay(c, 3);
    EXPECT_EQ(c.CBtn(may3)->palette().color(QPalette::WindowText), red);
    EXPECT_EQ(c.DayText(may3)->textColor(), red);
    const int may8 = cellOfDay(c, 8); // a Wednesday
    EXPECT_EQ(c.CBtn(may8)->palette().color(QPalette::WindowText), AppearanceModule::MainFontColor);
    EXPECT_EQ(c.CBtn(cellOfDay(c, 11))->palette().color(QPalette::WindowText), AppearanceModule::NenIriMojiColor);

    // Today (15 May) is golden yellow; the cells are framed in the text colour.
    const int today = cellOfDay(c, 15);
    EXPECT_EQ(c.DayRect(today)->FillColor, QColor(255, 203, 0));
    EXPECT_EQ(c.DayRect(today)->BorderTopLeftColor, AppearanceModule::MainFontColor);
    EXPECT_EQ(c.DayRect(may8)->FillColor, AppearanceModule::MainBackColor);
    EXPECT_EQ(c.ThisMonth->text(), QStringLiteral("-"));
    EXPECT_TRUE(shownMessages().isEmpty());
}

// The signs of the sums decide whether totals appear, but the amounts are written without a sign.
// On the 13th the income is 1,000 and the expense -300 + 100 = -200, shown as 200. On the 16th the
// sums are -1,000 and -300, so neither is shown.
TEST_F(CalendarTest, RefundsAndNegativeIncomeShowAsAbsoluteTotals)
{
    struct Entry {
        qint64 kari, kariID, amount, kasi, kasiID;
    };
    struct Case {
        int day;
        QList<Entry> entries;
        QString text;
    };
    const Entry pay{1, 1, 1000, 3, 1};    // income of 1,000
    const Entry refund{4, 1, -300, 1, 1}; // an expense given back
    const Entry lunch{4, 1, 100, 1, 1};
    const Entry clawback{1, 1, -2000, 3, 1}; // income taken back
    const Entry train{4, 2, 700, 1, 1};
    const Case cases[] = {
        {13, {pay, refund, lunch}, QStringLiteral("\n1,000\n200\n")},
        {14, {clawback, train}, QStringLiteral("\n2,000\n700\n")},
        {16, {clawback, pay, refund}, QStringLiteral("\n\n")}, // both below 0: no totals
        {17, {pay, refund}, QStringLiteral("\n1,000\n300\n")},
        {20, {refund}, QStringLiteral("\n\n")}, // totals only when one of them is above 0
        {21, {clawback}, QStringLiteral("\n\n")},
        {22, {clawback, lunch}, QStringLiteral("\n2,000\n100\n")},
    };
    // All the entries go in before the single drawing below. The date pattern does not pad the
    // day, so the cases must keep to two-digit days.
    for (const Case &k : cases)
        for (const Entry &e : k.entries)
            addEntry(QStringLiteral("202405%1").arg(k.day), e.kari, e.kariID, e.amount, e.kasi, e.kasiID,
                     QStringLiteral("x"));

    CalendarWindow &c = drawn(true, 2024, 5);
    for (const Case &k : cases)
        EXPECT_EQ(c.DayText(cellOfDay(c, k.day))->text(), k.text) << "May " << k.day;
}

// In the mini calendar a day of the month has a single line break as its text, without even a
// holiday name, and a cell outside the month has none.
TEST_F(CalendarTest, MiniModeReadsNothingAndShowsOnlyNumbers)
{
    addEntry(QStringLiteral("20240501"), 1, 1, 250000, 3, 1, QStringLiteral("給料"));
    addDiary(QStringLiteral("20240501"), QStringLiteral("日記"));
    // A book that cannot be read would show a message if the mini calendar
    // read it.
    operationDB::CloseKakeiboDB();
    CalendarWindow &c = drawn(false, 2024, 5);
    EXPECT_TRUE(shownMessages().isEmpty());
    const int may3 = cellOfDay(c, 3);
    EXPECT_EQ(c.DayText(cellOfDay(c, 1))->text(), QStringLiteral("\n"));
    EXPECT_EQ(c.DayText(may3)->text(), QStringLiteral("\n"));
    // The holiday colour appears although the book is closed, so it does not depend on reading the
    // book.
    EXPECT_EQ(c.CBtn(may3)->palette().color(QPalette::WindowText), AppearanceModule::NenDeMojiColor);
    EXPECT_EQ(c.DayText(0)->text(), QString());
    const int today = cellOfDay(c, 15);
    EXPECT_EQ(c.DayRect(today)->FillColor, QColor(255, 203, 0));
    // No visible frame in the mini calendar.
    EXPECT_EQ(c.DayRect(today)->BorderTopLeftColor, QColor(255, 203, 0));
    EXPECT_EQ(c.RYobi(3)->BorderTopLeftColor, c.RYobi(3)->FillColor);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
}

TEST_F(CalendarTest, ABookThatCannotBeReadIsReportedOnceAMonth)
{
    operationDB::CloseKakeiboDB();
    // A default-constructed QSqlDatabase is an invalid connection, so nothing can be read through
    // the old handle either.
    operationDB::VededDB = QSqlDatabase();
    drawn(true, 2024, 5);
    // Comparing the whole list proves that one message stands for the month, not one for each of
    // its 31 days.
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("db接続できていない")});
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
}

TEST_F(CalendarTest, UnreadableDaySumsAreReportedOnceAndShowNoAmounts)
{
    addEntry(QStringLiteral("20240501"), 1, 1, 250000, 3, 1, QStringLiteral("給料"));
    addDiary(QStringLiteral("20240501"), QStringLiteral("晴れ"));
    // Renaming the table makes the day sums fail while the book stays open and the Diary table can
    // still be read.
    execBook(QStringLiteral("ALTER TABLE VededData RENAME TO VededDataGone"));
    CalendarWindow &c = drawn(true, 2024, 5);
    // This must stop the test on failure, because the next line takes the first message by index.
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("VededData")));
    // No day shows an amount, and the diaries are still shown.
    EXPECT_EQ(c.DayText(cellOfDay(c, 1))->text(), QStringLiteral("\n\n晴れ"));
    EXPECT_EQ(c.DayText(cellOfDay(c, 2))->text(), QStringLiteral("\n\n"));
    execBook(QStringLiteral("ALTER TABLE VededDataGone RENAME TO VededData"));
}

TEST_F(CalendarTest, DaySumsAtTheEndsOfTheRangeReadExactlyOrAsFailed)
{
    // 9,223 entries of ±999,999,999,999,999 and one of the rest on one day:
    // the day's sum is exactly -2^63 (the value that stands for a failed
    // total) or 2^63 - 1 (the largest that fits).
    constexpr qint64 kLimit = TomekariApp::MaxKingaku, kRest = 372'036'854'785'030;
    const QString failed = TomekariApp::KeisanHunoText();
    const struct {
        const char *what;
        qint64 kari, kasi, amount, rest;
        QString text;
    } cases[] = {
        {"income -2^63", 1, 3, -kLimit, -kRest - 1, QStringLiteral("\n") + failed + QStringLiteral("\n\n")},
        {"expense -2^63", 4, 1, -kLimit, -kRest - 1, QStringLiteral("\n\n") + failed + QStringLiteral("\n")},
        {"income 2^63 - 1", 1, 3, kLimit, kRest, QStringLiteral("\n9,223,372,036,854,775,807\n\n")},
    };
    for (const auto &c : cases) {
        // Every case uses 14 May, so entries of the case before would otherwise be added to this
        // sum.
        execBook(QStringLiteral("DELETE FROM VededData"));
        bulkEntries(9223, 20240514, c.kari, 1, c.kasi, 1, c.amount);
        addEntry(QStringLiteral("20240514"), c.kari, 1, c.rest, c.kasi, 1, QStringLiteral("x"));
        Platform::recordedMessages().clear();
        CalendarWindow &w = drawn(true, 2024, 5);
        QCoreApplication::processEvents();
        // The failure text stands in the line of the total that failed. Unlike an ordinary sum
        // below zero, it is shown even though neither total is above 0.
        EXPECT_EQ(w.DayText(cellOfDay(w, 14))->text(), c.text) << c.what;
        EXPECT_EQ(shownMessages(),
                  c.text.contains(failed) ? QStringList{HanyoMessageModule::TotalOutOfRangeMessage()} : QStringList())
            << c.what;
    }
}

// The override has to be in place before the drawing that picks the colours. Sundays and holidays
// share one dark colour, Saturdays have another, and today's mark is the same as in the light
// look.
TEST_F(CalendarTest, DarkAppearanceGivesTheDarkSundayAndSaturdayColours)
{
    Platform::setDarkAppearanceOverride([] { return true; });
    CalendarWindow &c = drawn(true, 2024, 5);
    EXPECT_EQ(c.TYobi(0)->palette().color(QPalette::WindowText), AppearanceModule::TxtColorKyujitu);
    EXPECT_EQ(c.TYobi(6)->palette().color(QPalette::WindowText), AppearanceModule::TxtColorDoyoubi);
    EXPECT_EQ(c.CBtn(cellOfDay(c, 3))->palette().color(QPalette::WindowText), AppearanceModule::TxtColorKyujitu);
    EXPECT_EQ(c.DayRect(cellOfDay(c, 15))->FillColor, QColor(255, 203, 0));
}

namespace {

// The size asked for (w, h) and the grid that must come out. In these cases width is 7 * column +
// 15 and height is 6 * row + 57, while lefts and tops advance by one less than the column or row,
// so neighbouring cells share a border line.
struct LayoutCase {
    int w, h;
    int width, column;
    std::array<int, 7> lefts;
    int height, row;
    std::array<int, 6> tops;
    bool amounts;
};

} // namespace

// The column is the whole part of (w - 15) / 7. For 396 that is 381 / 7, so 54, and the width
// snaps down to 7 * 54 + 15 = 393. Rows work alike: (343 - 57) / 6 gives 47 and a height of 339.
TEST(CalendarLayoutTest, WorkedExamples)
{
    const LayoutCase cases[] = {
        {225, 185, 225, 30, {10, 39, 68, 97, 126, 155, 184}, 183, 21, {51, 71, 91, 111, 131, 151}, false},
        {396, 343, 393, 54, {10, 63, 116, 169, 222, 275, 328}, 339, 47, {51, 97, 143, 189, 235, 281}, false},
        {400, 350, 400, 55, {10, 64, 118, 172, 226, 280, 334}, 345, 48, {51, 98, 145, 192, 239, 286}, false},
        {652, 400, 652, 91, {10, 100, 190, 280, 370, 460, 550}, 399, 57, {51, 107, 163, 219, 275, 331}, true},
        {1016, 720, 1016, 143, {10, 152, 294, 436, 578, 720, 862}, 717, 110, {51, 160, 269, 378, 487, 596}, true},
    };
    for (const LayoutCase &k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        const CalendarLayout::Grid g = CalendarLayout::compute(k.w, k.h, 11);
        EXPECT_EQ(g.width, k.width);
        EXPECT_EQ(g.column, k.column);
        EXPECT_EQ(g.lefts, k.lefts);
        EXPECT_EQ(g.height, k.height);
        EXPECT_EQ(g.row, k.row);
        EXPECT_EQ(g.tops, k.tops);
        EXPECT_EQ(g.amounts, k.amounts);
        EXPECT_EQ(g.dayNumberSize, k.amounts ? 15 : 13);
        // A snapped width snaps to itself.
        EXPECT_EQ(CalendarLayout::compute(g.width, k.h, 11).width, g.width);
    }
    // Widths move in steps of seven, so 646 to 651 all fall back to 645, and the amounts first
    // appear at the next step, 652.
    for (int w = 646; w <= 651; ++w) {
        EXPECT_EQ(CalendarLayout::compute(w, 400, 11).width, 645) << w;
        EXPECT_FALSE(CalendarLayout::compute(w, 400, 11).amounts) << w;
    }
    for (int w = 652; w <= 658; ++w) {
        EXPECT_EQ(CalendarLayout::compute(w, 400, 11).width, 652) << w;
        EXPECT_TRUE(CalendarLayout::compute(w, 400, 11).amounts) << w;
    }
}

TEST_F(CalendarTest, TheWindowSnapsItsWidthAndShowsAmountsOnlyWhenWide)
{
    // The stored frame is x, y, width and height, and must be set before the opener runs for the
    // window to take it.
    App.CaleWin = {40, 60, 650, 400};
    MainOpeners::openers().openCalendar();
    CalendarWindow *c = CalendarWindow::current();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->contentWidth(), 645);
    // Only the width snaps on the window: the height stays 400 although the grid itself needs 399.
    EXPECT_EQ(c->contentHeight(), 400);
    EXPECT_TRUE(c->DayText(10)->isHidden());
    // Cell 8 is the second column of the second row: left 10 + 89 = 99 and top 51 + 56 = 107, with
    // a column of 90 and a row of 57.
    EXPECT_EQ(c->DayRect(8)->geometry(), QRect(99, 107, 90, 57));
    EXPECT_EQ(c->CBtn(8)->pos(), QPoint(5, 2));

    c->setFrame(40, 60, 655, 400);
    QCoreApplication::processEvents();
    c->ReForm();
    EXPECT_EQ(c->contentWidth(), 652);
    EXPECT_FALSE(c->DayText(10)->isHidden());
    // The text lies in the content's coordinates, 5 right and 2 down from the cell's corner at
    // (100, 107), and is 8 narrower than the column of 91.
    EXPECT_EQ(c->DayText(8)->geometry(), QRect(100 + 5, 107 + 2, 91 - 8, 57));
    // The top-right labels keep their distance from the right edge.
    EXPECT_EQ(c->NextMonth->x(), 652 - 37);
}

TEST_F(CalendarTest, ExclusionDaysStayPlainAndHolidayColoursDoNotCarryOver)
{
    // July 2020: 20 July is excluded, 23 and 24 July are holidays.
    CalendarWindow &c = drawn(true, 2020, 7);
    const int excluded = cellOfDay(c, 20);
    EXPECT_EQ(c.DayText(excluded)->text(), QStringLiteral("\n\n"));
    EXPECT_EQ(c.CBtn(excluded)->palette().color(QPalette::WindowText), AppearanceModule::MainFontColor);
    // July 2020 begins on a Wednesday, cell 3, so the 23rd stands in cell 3 + 22 = 25.
    const int umi = cellOfDay(c, 23);
    EXPECT_EQ(c.DayText(umi)->text(), QStringLiteral("海の日（東京五輪対応） \n\n"));
    EXPECT_EQ(c.DayText(umi)->textColor(), AppearanceModule::NenDeMojiColor);

    // The same cell shows an ordinary Thursday in August 2019: plain again.
    c.Ctoday = DateValue(2019, 8, 1);
    c.CLhyoji();
    // August 2019 begins on a Thursday, cell 4, so cell 25 now holds the 22nd. Without this match
    // the checks below would not be looking at a day that was coloured before.
    ASSERT_EQ(c.CBtn(umi)->text(), QStringLiteral("22"));
    EXPECT_EQ(c.DayText(umi)->text(), QStringLiteral("\n\n"));
    EXPECT_EQ(c.DayText(umi)->textColor(), AppearanceModule::MainFontColor);
    EXPECT_EQ(c.CBtn(umi)->palette().color(QPalette::WindowText), AppearanceModule::MainFontColor);
}

TEST_F(CalendarTest, DrawingAgainEndsTheSelection)
{
    CalendarWindow &c = drawn(false, 2024, 5);
    const int cell = cellOfDay(c, 20);
    c.DayRect_MouseDown(cell);
    ASSERT_EQ(c.SelRect, cell);
    c.CLhyoji();
    EXPECT_EQ(c.SelRect, -1);
    // The 20th is not today, so once the selection ends its fill must be the plain background.
    EXPECT_EQ(c.DayRect(cell)->FillColor, AppearanceModule::MainBackColor);
}

// QString counts UTF-16 units and each of these emoji takes two. Five kana and two emoji are nine
// units; a cut after six units would split the first emoji, while six whole characters keep it,
// making seven units.
TEST_F(CalendarTest, TheDiaryIsCutAfterSixWholeCharacters)
{
    const QString smile = QStringLiteral("😀"), sushi = QStringLiteral("🍣");
    const struct {
        const char *date;
        QString diary, shown;
    } cases[] = {
        {"20240509", QStringLiteral("あいうえお") + smile + smile, QStringLiteral("あいうえお") + smile},
        {"20240510", sushi.repeated(4), sushi.repeated(4)},
        {"20240513", sushi.repeated(7), sushi.repeated(6)},
        {"20240514", QStringLiteral("曇り") + smile, QStringLiteral("曇り") + smile},
    };
    for (const auto &k : cases)
        addDiary(QString::fromLatin1(k.date), k.diary);

    CalendarWindow &c = drawn(true, 2024, 5);
    c.show();
    for (const auto &k : cases) {
        SCOPED_TRACE(k.date);
        // The last two digits become a number, so "09" gives 9 and matches the unpadded day number
        // in the cell.
        const int day = QString::fromLatin1(k.date).right(2).toInt();
        EXPECT_EQ(c.DayText(cellOfDay(c, day))->text(), QStringLiteral("\n\n") + k.shown);
    }
}

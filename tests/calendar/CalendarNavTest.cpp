// Picking a day, the arrow keys, the month and year steps and the calendar's
// lifecycle: the frame it keeps, its headings and its Window-menu item.
#include <QMenuBar>

#include "CalendarFixture.h"
#include "core/DateModule.h"
#include "platform/Keyboard.h"
#include "storage/AppearanceModule.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"

namespace {

// Turns a character code into the one-character string that Event_KeyDown takes. The cases below
// use 28, 29, 30 and 31 for left, right, up and down.
QString key(int code)
{
    return QString(QChar(code));
}

// Gives a date as eight digits, so that 31 January 2024 becomes "20240131" and dates can be
// compared as plain text.
QString dateOf(const DateValue &d)
{
    return DateModule::Get8KetaFromDate(d);
}

} // namespace

// Each link is replaced by a recorder that notes its name and, for the first three, the page date
// at the moment of the call. The list therefore proves both the order of the calls and when the
// page date changes between them.
TEST_F(CalendarTest, PickingADayMovesThePageInOrder)
{
    openMain();
    DateModule::NowPagedate = DateValue(2024, 1, 31);
    QStringList steps;
    // The save must still see the old date. If the page date moved first, this step would read
    // "save 20240210" and the old day's text would go under the new day.
    CalendarPageLink::saveDiary = [&] {
        steps << QStringLiteral("save ") + dateOf(DateModule::NowPagedate);
        return true;
    };
    CalendarPageLink::loadDayFile = [&] {
        steps << QStringLiteral("load ") + dateOf(DateModule::NowPagedate);
        return true;
    };
    CalendarPageLink::openBrauz = [&] { steps << QStringLiteral("show ") + dateOf(DateModule::NowPagedate); };
    CalendarPageLink::showMain = [&] { steps << QStringLiteral("front"); };

    // 1 February 2024 falls in cell 4 of a grid that starts on Sunday, so cells 0 to 3 are blank
    // and the 10th is in cell 13.
    CalendarWindow &c = drawn(false, 2024, 2);
    // A blank cell (before 1 February, a Thursday) does nothing.
    c.DayRect_MouseDown(0);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(c.SelRect, -1);

    const int tenth = cellOfDay(c, 10);
    c.DayRect_MouseDown(tenth);
    // No "front" step is expected here: a first press on a day only turns the page.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("save 20240131"), QStringLiteral("load 20240210"),
                                  QStringLiteral("show 20240210")}));
    EXPECT_EQ(c.SelRect, tenth);
    EXPECT_EQ(c.DayRect(tenth)->FillColor, QColor(204, 204, 204));

    // The same cell again reloads the same day and brings the main window
    // forward; a press on the amount label acts as one on the cell.
    steps.clear();
    c.DayText_MouseDown(tenth);
    // The main window comes forward last, after save, load and show have run again for the 10th,
    // which makes the four steps counted next.
    EXPECT_EQ(steps.last(), QStringLiteral("front"));
    EXPECT_EQ(steps.size(), 4);
    EXPECT_EQ(c.DayRect(tenth)->FillColor, QColor(204, 204, 204));

    // Another cell clears the first; a blank one keeps the selection.
    const int twelfth = cellOfDay(c, 12);
    c.DayRect_MouseDown(twelfth);
    EXPECT_EQ(c.DayRect(tenth)->FillColor, AppearanceModule::MainBackColor);
    // The last of the 42 cells. With 29 days starting in cell 4 the month ends in cell 32, so this
    // one is blank.
    c.DayRect_MouseDown(41);
    EXPECT_EQ(c.SelRect, twelfth);
    EXPECT_EQ(dateOf(DateModule::NowPagedate), QStringLiteral("20240212"));
}

// No link is replaced in this body, so the pick has to show the entry in the main window's own
// list.
TEST_F(CalendarTest, ThePickedDayReachesTheMainWindowsPage)
{
    MainWindow &w = openMain();
    addEntry(QStringLiteral("20240320"), 4, 1, 980, 1, 1, QStringLiteral("弁当"));
    CalendarWindow &c = drawn(true, 2024, 3);
    c.DayRect_MouseDown(cellOfDay(c, 20));
    EXPECT_EQ(dateOf(DateModule::NowPagedate), QStringLiteral("20240320"));
    EXPECT_EQ(w.BrauzHyojiListBox->Cell(0, 0), QStringLiteral("弁当"));
}

namespace {

// One key press: the day picked first, the code of the key and the day that must be selected
// afterwards. The name only labels a failure.
struct KeyCase {
    const char *name;
    DateValue from;
    int code;
    DateValue to;
};

} // namespace

TEST_F(CalendarTest, ArrowKeysMoveTheSelectionAcrossMonthsAndStopAtTheRangeEnds)
{
    // Within the range a step is plain date arithmetic of one or seven days, whatever month it
    // lands in. At the two ends it stays in the month and wraps instead. 1 January 1950 is a
    // Sunday, so up goes to the last Sunday, the 29th, and up from Saturday the 7th goes to the
    // 28th. 25 December 2039 is a Sunday too, so down goes to the first Sunday, the 4th.
    const KeyCase cases[] = {
        {"left within the month", DateValue(2024, 5, 15), 28, DateValue(2024, 5, 14)},
        {"left on the 1st", DateValue(2024, 5, 1), 28, DateValue(2024, 4, 30)},
        {"right on the last day", DateValue(2024, 5, 31), 29, DateValue(2024, 6, 1)},
        {"right on a Saturday", DateValue(2024, 5, 4), 29, DateValue(2024, 5, 5)},
        {"up within the month", DateValue(2024, 5, 15), 30, DateValue(2024, 5, 8)},
        {"up from the first row", DateValue(2024, 5, 3), 30, DateValue(2024, 4, 26)},
        {"up into an empty cell", DateValue(2024, 5, 7), 30, DateValue(2024, 4, 30)},
        {"down within the month", DateValue(2024, 5, 15), 31, DateValue(2024, 5, 22)},
        {"down into an empty cell", DateValue(2024, 5, 27), 31, DateValue(2024, 6, 3)},
        {"down from the last row", DateValue(2024, 3, 31), 31, DateValue(2024, 4, 7)},
        {"left on 1 January 1950", DateValue(1950, 1, 1), 28, DateValue(1950, 1, 31)},
        {"up on 1 January 1950", DateValue(1950, 1, 1), 30, DateValue(1950, 1, 29)},
        {"up on 7 January 1950", DateValue(1950, 1, 7), 30, DateValue(1950, 1, 28)},
        {"right on 31 December 2039", DateValue(2039, 12, 31), 29, DateValue(2039, 12, 1)},
        {"down on 25 December 2039", DateValue(2039, 12, 25), 31, DateValue(2039, 12, 4)},
        {"down on 31 December 2039", DateValue(2039, 12, 31), 31, DateValue(2039, 12, 3)},
    };
    for (const KeyCase &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case draws its own month first, because cellOfDay and the press that follows work
        // on the cells as drawn.
        CalendarWindow &c = drawn(false, k.from.Year(), k.from.Month());
        // The press makes the selection that the key then moves; without one the arrow keys do
        // nothing.
        c.DayRect_MouseDown(cellOfDay(c, int(k.from.Day())));
        c.Event_KeyDown(key(k.code));
        EXPECT_EQ(dateOf(DateModule::NowPagedate), dateOf(k.to));
        // The drawn month has to follow the page date. From 1 May 2024, left must leave April
        // drawn with the 30th selected.
        EXPECT_EQ(c.Ctoday.Year(), k.to.Year());
        EXPECT_EQ(c.Ctoday.Month(), k.to.Month());
        // SelRect is an index in the next two checks, so a lost selection (-1) must end the test
        // here.
        ASSERT_GE(c.SelRect, 0);
        EXPECT_EQ(c.CBtn(int(c.SelRect))->text(), QString::number(k.to.Day()));
        EXPECT_EQ(c.DayRect(int(c.SelRect))->FillColor, QColor(204, 204, 204));
        EXPECT_TRUE(c.PageEffectLabel->isHidden());
    }
}

TEST_F(CalendarTest, KeysWithoutASelectionOrOtherKeysDoNothing)
{
    // The page date lies in the drawn month, yet that alone selects no cell: the arrows need a day
    // that was pressed.
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    CalendarWindow &c = drawn(false, 2024, 5);
    int fronts = 0;
    CalendarPageLink::showMain = [&] { ++fronts; };
    for (int code : {28, 29, 30, 31})
        c.Event_KeyDown(key(code));
    c.Event_KeyDown(QStringLiteral("a"));
    EXPECT_EQ(dateOf(DateModule::NowPagedate), QStringLiteral("20240520"));
    EXPECT_EQ(c.CDate->text(), QStringLiteral("2024年5月"));
    EXPECT_EQ(fronts, 0);
    // Codes 13 and 3 bring the main window forward even with no day selected, one call for each
    // key.
    c.Event_KeyDown(key(13));
    c.Event_KeyDown(key(3));
    EXPECT_EQ(fronts, 2);
}

// The steps change only the drawn month. The page date is set to May 2024 and then moved just
// once, by the press on 9 February 1950, which the last check relies on.
TEST_F(CalendarTest, MonthAndYearStepsKeepToTheRangeAndLeaveThePage)
{
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    CalendarWindow &c = drawn(false, 1950, 1);
    // January 1950 is the first month of the range, so the step back leaves it drawn.
    c.PrevMonth_MouseDown();
    EXPECT_EQ(c.CDate->text(), QStringLiteral("1950年1月"));
    c.NextMonth_MouseDown();
    EXPECT_EQ(c.CDate->text(), QStringLiteral("1950年2月"));

    {
        // While this object lives Shift counts as held and the same two handlers step by a year.
        // The block ends its life, so the steps after it go by months again.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        // In 1950 the year step back does nothing at all: the selection stays.
        c.DayRect_MouseDown(cellOfDay(c, 9));
        // Kept to show that a refused step leaves the selection alone, while the step to 1951 that
        // follows resets it to -1.
        const qint64 sel = c.SelRect;
        c.PrevMonth_MouseDown();
        EXPECT_EQ(c.CDate->text(), QStringLiteral("1950年2月"));
        EXPECT_EQ(c.SelRect, sel);
        c.NextMonth_MouseDown();
        EXPECT_EQ(c.CDate->text(), QStringLiteral("1951年2月"));
        EXPECT_EQ(c.SelRect, -1);

        // Redraws the same window, so c stays valid and shows the new month.
        drawn(false, 2038, 3);
        c.NextMonth_MouseDown();
        EXPECT_EQ(c.CDate->text(), QStringLiteral("2039年3月"));
        c.NextMonth_MouseDown();
        // The two ends differ. A year on from March 2039 is cut to December 2039, the last month,
        // whereas a year back from February 1950 changed nothing.
        EXPECT_EQ(c.CDate->text(), QStringLiteral("2039年12月"));
        drawn(false, 1951, 3);
        c.PrevMonth_MouseDown();
        EXPECT_EQ(c.CDate->text(), QStringLiteral("1950年3月"));
    }

    drawn(false, 2039, 12);
    c.NextMonth_MouseDown();
    EXPECT_EQ(c.CDate->text(), QStringLiteral("2039年12月"));
    // The menu commands keep to the same range as the buttons: of the two MNext calls below, the
    // first returns to December 2039 and the second has no effect.
    c._MPrev_Action();
    EXPECT_EQ(c.CDate->text(), QStringLiteral("2039年11月"));
    c._MNext_Action();
    c._MNext_Action();
    EXPECT_EQ(c.CDate->text(), QStringLiteral("2039年12月"));
    drawn(false, 2024, 12);
    c.NextMonth_MouseDown();
    EXPECT_EQ(c.CDate->text(), QStringLiteral("2025年1月"));
    // The button reads "●" while another month is drawn and "-" once its own month is. The page
    // date is in February 1950 by now, so the jump to May 2024 cannot come from it.
    EXPECT_EQ(c.ThisMonth->text(), QStringLiteral("●"));
    c.ThisMonth_MouseDown();
    EXPECT_EQ(c.CDate->text(), QStringLiteral("2024年5月"));
    EXPECT_EQ(c.ThisMonth->text(), QStringLiteral("-"));
    // Only the day picked in February 1950 moved the page.
    EXPECT_EQ(dateOf(DateModule::NowPagedate), QStringLiteral("19500209"));
}

// One window serves both modes. The test follows it from calendar mode to mini mode and then to
// its closing, checking at each stage what happens to the stored frame in App.CaleWin.
TEST_F(CalendarTest, OpenersSetTheModeFrameAndWindowMenu)
{
    DateModule::NowPagedate = DateValue(2024, 2, 10);
    // Left, top, width and height. The width already fits the grid (15 + 7 * 55 = 400), so the
    // window opens with it unchanged.
    App.CaleWin = {100, 200, 400, 350};
    ASSERT_TRUE(MainOpeners::openers().openCalendar);
    ASSERT_TRUE(MainOpeners::openers().showMiniCalendar);
    MainOpeners::openers().openCalendar();
    CalendarWindow *c = CalendarWindow::current();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->BoolSetSize);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->windowTitle(), QStringLiteral("カレンダー"));
    EXPECT_EQ(c->CDate->text(), QStringLiteral("2024年2月"));
    EXPECT_EQ(c->contentWidth(), 400);
    EXPECT_EQ(c->contentHeight(), 350);
    // The calendar's date is its own: a month step leaves the page date.
    c->YokuGetu();
    EXPECT_EQ(dateOf(DateModule::NowPagedate), QStringLiteral("20240210"));
    EXPECT_NE(WindowModule::WinTitleCheck(QStringLiteral("カレンダー")), nullptr);
    bool listed = false;
    // The slots count from 1 and may be empty, hence the null test on each item.
    for (qint64 i = 1; i <= WindowModule::NumOfW; ++i)
        if (Kit::MenuItem *item = WindowModule::mWin(i))
            listed = listed || item->text() == QStringLiteral("カレンダー");
    EXPECT_TRUE(listed);

    // Deactivation keeps the frame in calendar mode only.
    c->setFrame(120, 210, 500, 400);
    c->Event_Deactivate();
    EXPECT_EQ(App.CaleWin[0], 120);
    // (500 - 15) / 7 is 69 with 2 left over, and 15 + 7 * 69 = 498.
    EXPECT_EQ(App.CaleWin[2], 498); // snapped: 15 plus a multiple of 7
    EXPECT_EQ(App.CaleWin[3], 400);

    MainOpeners::openers().showMiniCalendar(30, 40);
    // The mini opener must reuse the open window, not make a second one.
    EXPECT_EQ(CalendarWindow::current(), c);
    EXPECT_FALSE(c->BoolSetSize);
    EXPECT_EQ(c->contentWidth(), 225);
    EXPECT_EQ(c->contentHeight(), 185);
    // Equal limits mean that the user cannot resize the mini calendar.
    EXPECT_EQ(c->minimumSize(), c->maximumSize());
    EXPECT_TRUE(c->DayText(3)->isHidden());
    EXPECT_EQ(c->CBtn(3)->pos(), QPoint(0, 2));
    c->Event_Deactivate();
    // Had mini mode stored its frame, these would now be 30 and 225 and the next calendar would
    // open at the mini size.
    EXPECT_EQ(App.CaleWin[0], 120);
    EXPECT_EQ(App.CaleWin[2], 498);

    c->close();
    // Closing only schedules the deletion. It has to be carried out here before current() can be
    // null and the Window-menu entry gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CalendarWindow::current(), nullptr);
    EXPECT_EQ(WindowModule::WinTitleCheck(QStringLiteral("カレンダー")), nullptr);
}

// The mini calendar is a popup: no menu bar of its own takes its top, the
// whole 225 x 185 frame holds the month, laid out as the mini size places it
// (header at 34, six rows of 21 from 51, sharing their borders). Back in
// calendar mode the bar shows again above the stored frame.
TEST_F(CalendarTest, TheMiniCalendarShowsNoMenuBarAndItsRowsInPlace)
{
    DateModule::NowPagedate = DateValue(2024, 5, 10);
    App.CaleWin = {100, 200, 400, 350};
    MainOpeners::openers().showMiniCalendar(30, 40);
    CalendarWindow *c = CalendarWindow::current();
    ASSERT_NE(c, nullptr);
    // Lets pending layout work finish, since the checks below read final geometry.
    QCoreApplication::processEvents();
    auto *bar = qobject_cast<QMenuBar *>(c->menuWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 0);
    EXPECT_EQ(c->size(), QSize(225, 185));
    EXPECT_EQ(c->centralWidget()->geometry(), QRect(0, 0, 225, 185));
    for (int k = 0; k < 7; ++k) {
        // Columns lie 29 apart but are 30 wide, and rows 20 apart but 21 high, so neighbours
        // overlap by one pixel. The heading, from 34 to 52, likewise overlaps the first row at 51.
        EXPECT_EQ(c->RYobi(k)->geometry(), QRect(10 + 29 * k, 34, 30, 18)) << k;
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(c->DayRect(7 * j + k)->geometry(), QRect(10 + 29 * k, 51 + 20 * j, 30, 21)) << k << " " << j;
    }

    MainOpeners::openers().openCalendar();
    QCoreApplication::processEvents();
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(c->contentHeight(), 350);
    // The bar now has a height of its own, yet the content keeps the full stored 350: the bar is
    // added on top of it.
    EXPECT_EQ(c->centralWidget()->height(), 350);
    EXPECT_EQ(c->DayRect(0)->y(), 51);
}

TEST_F(CalendarTest, HeadingsAreJapaneseWhenTheLongDateEndsInDay)
{
    {
        CalendarWindow &c = CalendarWindow::instance();
        EXPECT_EQ(c.TYobi(0)->text(), QStringLiteral("Sun"));
        EXPECT_EQ(c.TYobi(6)->text(), QStringLiteral("Sat"));
        EXPECT_EQ(c.SelRect, -1);
        c.close();
        // The first window must really be gone, or instance() below would hand it back with its
        // English headings.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    CalendarWindow &c = CalendarWindow::instance();
    QStringList heads;
    for (int i = 0; i < 7; ++i)
        heads << c.TYobi(i)->text();
    // Sunday comes first in Japanese as in English, matching the column order of the cells.
    EXPECT_EQ(heads.join(QString()), QStringLiteral("日月火水木金土"));
}

TEST_F(CalendarTest, MenuCommandsStepTheMonthWhileTheCalendarIsInFront)
{
    openMain();
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    MainOpeners::openers().openCalendar();
    CalendarWindow *c = CalendarWindow::current();
    ASSERT_NE(c, nullptr);
    // The main window is open as well, and the menu commands are meant for the calendar, so it is
    // put in front first.
    Kit::windows().bringToFront(c);
    Kit::menus().choose(QStringLiteral("MNext"));
    EXPECT_EQ(c->CDate->text(), QStringLiteral("2024年6月"));
    Kit::menus().choose(QStringLiteral("MPrev"));
    Kit::menus().choose(QStringLiteral("MPrev"));
    EXPECT_EQ(c->CDate->text(), QStringLiteral("2024年4月"));
    // The steps through the menu leave the page date alone, like those of the buttons.
    EXPECT_EQ(dateOf(DateModule::NowPagedate), QStringLiteral("20240520"));
}

/*
 * Opens the weekly summary window on chosen dates and compares its start date, label geometry,
 * colours, menus, searches and messages with worked values. The shared page date and the settings
 * in App decide what a new window shows, so tests set them before open() and read them back after
 * clicks or a close. Handlers are called directly instead of through mouse or key events, and
 * Junbi() follows a change of the items or of Kaisibi under an open window. Loops over several
 * windows close each one and flush its deletion before the next.
 */
#include <QFontMetrics>
#include <QMenuBar>

#include "support/DamagedChart.h"
#include "support/BrokenRead.h"
#include "ReportsFixture.h"
#include "platform/Keyboard.h"
#include "ui/kit/WindowRegistry.h"
#include <QPointer>
#include "ui/reports/SyuKeiWindow.h"
#include "support/HolidayDamage.h"
#include "support/LookSwitch.h"

namespace {

class SyuKeiWindowTest : public ReportsTest {
protected:
    // The page date has to be set before the opener runs, since the window takes its week from it:
    // 15 May 2024 gives the week from Sunday 12 May. The new window is expected at the front of
    // the registry. EXPECT_NE only records a failure and still returns, so a caller has to test
    // the pointer before using it.
    SyuKeiWindow *open(const DateValue &page)
    {
        DateModule::NowPagedate = page;
        MainOpeners::openers().openSyu();
        auto *w = qobject_cast<SyuKeiWindow *>(Kit::windows().front());
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The menu bar is taken off by its size hint, so the expected heights do not depend on the
    // style or font of the menu.
    static int contentHeight(SyuKeiWindow *w) { return w->height() - w->menuBar()->sizeHint().height(); }
    static QString first(SyuKeiWindow *w) { return SyuKeiData_first(w); }
    static QString SyuKeiData_first(SyuKeiWindow *w)
    {
        return QStringLiteral("%1-%2-%3").arg(w->Kaisibi.Year()).arg(w->Kaisibi.Month()).arg(w->Kaisibi.Day());
    }
    // Where a text starts and ends in its label, as the label draws it.
    static std::pair<int, int> span(const QLabel *l)
    {
        // The end is exclusive, one past the text. For a label at x 100, 60 wide, with a text of
        // 20, right alignment gives 140 to 160, centred 120 to 140, left 100 to 120. A text wider
        // than a right-aligned label starts left of the label itself, so the drawn text has to be
        // measured and not the label's box.
        const int w = QFontMetrics(l->font()).horizontalAdvance(l->text());
        const int left = l->alignment() & Qt::AlignRight     ? l->width() - w
                         : l->alignment() & Qt::AlignHCenter ? (l->width() - w) / 2
                                                             : 0;
        return std::pair{l->x() + left, l->x() + left + w};
    }
};

TEST_F(SyuKeiWindowTest, HeadingLayoutAndHeights)
{
    showItems(7, 4); // income total, 7 items, expense total, balance: 10 rows
    SyuKeiWindow *w = open(DateValue(2024, 5, 15));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("週間集計：2024年5月12日 - 18日"));
    EXPECT_EQ(w->LBNikkei->ListCount(), 10);
    // The heights follow 22 pixels a row plus 2: 10 rows give 222 here, and 3 rows give 68 at the
    // end of the test. The window adds 85 in both cases, for 307 and 153.
    EXPECT_EQ(w->LBNikkei->height(), 222);
    EXPECT_EQ(contentHeight(w), 307);
    w->resize(720, 500);
    EXPECT_EQ(contentHeight(w), 307) << "the height follows the rows";
    EXPECT_EQ(w->LBNikkei->width(), 680);
    for (int i = 0; i <= 8; ++i) {
        // Nine columns share the table, so the step is 680 / 9 = 75 after truncation; at window
        // width 640 the table is 600 and the step 66.
        EXPECT_EQ(w->lblHiniti[size_t(i)]->x(), 39 + 75 * i) << i;
        EXPECT_EQ(w->lblHiniti[size_t(i)]->y(), 39);
    }
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(w->lblYoubi[size_t(i)]->x(), 75 + 75 * i);
        EXPECT_EQ(w->lblYoubi[size_t(i)]->y(), 45);
        EXPECT_EQ(w->lblTuki[size_t(i)]->x(), 11 + 75 * i);
    }
    EXPECT_EQ(w->lblTuki[0]->x(), 9);
    EXPECT_EQ(w->lblYoubi[0]->x(), 73);
    // Only the first month label shows inside one month.
    EXPECT_TRUE(w->lblTuki[1]->isVisibleTo(w));
    EXPECT_FALSE(w->lblTuki[2]->isVisibleTo(w));
    w->resize(640, 300);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(w->lblHiniti[size_t(i)]->x(), 35 + 66 * i) << i;

    showItems(1, 0); // item, expense total, balance
    w->Junbi();
    EXPECT_EQ(w->LBNikkei->height(), 68);
    EXPECT_EQ(contentHeight(w), 153);
}

TEST_F(SyuKeiWindowTest, MonthLabelsStayClearOfTheTextBeside)
{
    showItems(1, 0);
    // Week 52 in one number, a week running into December, a week into the
    // next year.
    for (const DateValue &page : {DateValue(2024, 12, 25), DateValue(2025, 12, 3), DateValue(2024, 12, 31)}) {
        for (const int width : {640, 720}) {
            // Set anew in each pass, since closing a window stores its own width here and would
            // carry it into the next one.
            App.SyuWinWidth = width;
            SyuKeiWindow *w = open(page);
            ASSERT_TRUE(w);
            int slack = 1000;
            // Starts at 1 because each month label is compared with the weekday label before it,
            // which index 0 does not have.
            for (int i = 1; i < 8; ++i) {
                if (!w->lblTuki[size_t(i)]->isVisibleTo(w))
                    continue;
                const auto month = span(w->lblTuki[size_t(i)]);
                const int before = span(w->lblYoubi[size_t(i - 1)]).second;
                const int day = span(w->lblHiniti[size_t(i)]).first;
                EXPECT_GT(month.first, before) << w->windowTitle().toStdString() << " " << width << " " << i;
                EXPECT_LT(month.second, day) << w->windowTitle().toStdString() << " " << width << " " << i;
                // Counts the free pixels on both sides beyond what the two strict checks need.
                // With the weekday ending at 100, the month from 101 to 130 and the day starting
                // at 131 it is 0 + 0 = 0, and one pixel less would fail a check. The smallest
                // value is kept, as the tightest label sets the window's width.
                slack = std::min(slack, month.first - before - 1 + day - month.second - 1);
            }
            // Widened only by the least that makes the labels fit.
            EXPECT_TRUE(w->width() == width || slack == 0) << w->width() << " " << slack;
            EXPECT_GE(w->minimumWidth(), 640);
            w->close();
            // Deferred deletions normally wait for the event loop, which does not run here;
            // without this the closed window could still exist when the next one opens.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Where the texts fit, the labels keep the places of the layout.
    App.SyuWinWidth = 720;
    SyuKeiWindow *w = open(DateValue(2024, 12, 25));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->width(), 720);
    EXPECT_EQ(w->lblTuki[1]->x(), 11 + 75);
    EXPECT_EQ(w->lblYoubi[0]->x(), 73);
}

TEST_F(SyuKeiWindowTest, LongBalancesFitTheirColumnsWithTheLeastRoom)
{
    showItems(3, 1);
    // The balance of a book kept for many years: wider than a ninth of the
    // table at the least width.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -486014977 WHERE SisanID = 1"));
    // A week inside one month, a week into the next year.
    for (const DateValue &page : {DateValue(2024, 5, 15), DateValue(2024, 12, 31)}) {
        App.SyuWinWidth = 640;
        SyuKeiWindow *w = open(page);
        ASSERT_TRUE(w);
        const std::string week = w->windowTitle().toStdString();
        Kit::ListBox *lb = w->LBNikkei;
        // Guards the checks that follow: the long balance has to stand in the last row under the
        // first day, or the width checks would prove nothing.
        ASSERT_EQ(lb->Cell(lb->LastIndex(), 3), QStringLiteral("-486,014,977"));
        const QFontMetrics fm(lb->font());
        int need = 2 * lb->frameWidth();
        // Columns 0 and 1 hold the account and item codes of the row, so measuring starts at 2:
        // one column ahead of the days, seven days and the week's total. Heading label n belongs
        // to column n + 2, so label 3 heads column 5.
        for (int c = 2; c <= 10; ++c) {
            int widest = 0;
            for (int r = 0; r < lb->ListCount(); ++r) {
                EXPECT_FALSE(lb->CellElided(r, c))
                    << week << " " << r << "," << c << " " << lb->Cell(r, c).toStdString();
                widest = std::max(widest, fm.horizontalAdvance(lb->Cell(r, c)));
            }
            // A day or week column holds its heading's text too.
            const QLabel *h = w->lblHiniti[size_t(c - 2)];
            if (c > 2)
                widest = std::max(widest, span(h).second - span(h).first);
            need += widest + 4;
            // Each day label stays centred over its column.
            const int centre = lb->x() + lb->frameWidth() + lb->columnViewportPosition(c) + lb->columnWidth(c) / 2;
            EXPECT_LE(std::abs(h->x() + h->width() / 2 - centre), 1) << week << " " << c;
        }
        // The heading's texts stay clear of each other.
        int slack = 1000;
        for (int i = 1; i <= 8; ++i) {
            const int before = span(w->lblYoubi[size_t(i - 1)]).second;
            const int day = span(w->lblHiniti[size_t(i)]).first;
            // The test for 8 comes first so that lblTuki is not indexed past 7.
            if (i == 8 || !w->lblTuki[size_t(i)]->isVisibleTo(w)) {
                EXPECT_LT(before, day) << week << " " << i;
                continue;
            }
            const auto month = span(w->lblTuki[size_t(i)]);
            EXPECT_GT(month.first, before) << week << " " << i;
            EXPECT_LT(month.second, day) << week << " " << i;
            slack = std::min(slack, month.first - before - 1 + day - month.second - 1);
        }
        // No more room than the figures take, or than a month label needs.
        EXPECT_GE(w->width(), need + 40) << week;
        // Two things can set the width: the columns, which take need plus the 40 pixels beside the
        // table but at least 640, or a month label that only just fits, which shows as slack 0.
        EXPECT_TRUE(w->width() == std::max(640, need + 40) || slack == 0) << week << " " << w->width() << " " << need;
        EXPECT_EQ(w->minimumWidth(), w->width()) << week;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Figures that fit: the columns share the table equally, as laid out.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 0 WHERE SisanID = 1"));
    App.SyuWinWidth = 720;
    SyuKeiWindow *w = open(DateValue(2024, 5, 15));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->width(), 720);
    EXPECT_EQ(w->minimumWidth(), 640);
    for (int c = 3; c <= 9; ++c)
        EXPECT_EQ(w->LBNikkei->columnWidth(c), w->LBNikkei->columnWidth(2)) << c;
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(w->lblHiniti[size_t(i)]->x(), 39 + 75 * i) << i;
}

TEST_F(SyuKeiWindowTest, AWiderWindowWithLongBalancesNarrowsAgainToTheLeastFittingWidth)
{
    showItems(3, 1);
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -486014977 WHERE SisanID = 1"));
    // The font does not follow the width: the least width is the same from
    // every stored width, for a week inside a month and one into a new year.
    for (const DateValue &page : {DateValue(2024, 5, 15), DateValue(2024, 12, 31)}) {
        int least = 0;
        for (const int stored : {640, 800, 1000, 1400}) {
            App.SyuWinWidth = stored;
            SyuKeiWindow *w = open(page);
            ASSERT_TRUE(w);
            const std::string at = w->windowTitle().toStdString() + " " + std::to_string(stored);
            // The first pass, stored at 640, measures the least width itself, and the later passes
            // must meet that value. With a least width of 750, say, the windows would open at 750,
            // 800, 1000 and 1400.
            if (least == 0) {
                ASSERT_GT(w->width(), 640);
                least = w->width();
            }
            EXPECT_EQ(w->width(), std::max(stored, least)) << at;
            EXPECT_EQ(w->minimumWidth(), least) << at;
            EXPECT_EQ(elidedCells(w->LBNikkei, 2), "") << at;
            for (const int narrower : {least, least - 30}) {
                w->resize(narrower, w->height());
                EXPECT_EQ(w->width(), least) << at << " to " << narrower;
                EXPECT_EQ(w->minimumWidth(), least) << at << " to " << narrower;
                EXPECT_EQ(elidedCells(w->LBNikkei, 2), "") << at << " to " << narrower;
            }
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(App.SyuWinWidth, least) << at;
        }
    }
}

TEST_F(SyuKeiWindowTest, MovesWithAndWithoutShift)
{
    SyuKeiWindow *w = open(DateValue(2024, 3, 6));
    ASSERT_TRUE(w);
    EXPECT_EQ(first(w), "2024-3-3");
    EXPECT_EQ(w->CenterBtn->text(), QStringLiteral("●"));
    w->LeftArrowBtn_MouseDown({});
    EXPECT_EQ(first(w), "2024-2-25");
    w->RightArrowBtn_MouseDown({});
    w->RightArrowBtn_MouseDown({});
    EXPECT_EQ(first(w), "2024-3-10");
    {
        Platform::HeldKeys shift(Qt::ShiftModifier);
        // With Shift held an arrow moves one day and not seven: 10 to 11 March, then two steps
        // back to Saturday the 9th.
        w->RightArrowBtn_MouseDown({});
        EXPECT_EQ(first(w), "2024-3-11");
        w->LeftArrowBtn_MouseDown({});
        w->LeftArrowBtn_MouseDown({});
        EXPECT_EQ(first(w), "2024-3-9");
        // Shift with "●": back to the Sunday within the shown days.
        w->CenterBtn_MouseDown({});
        // The shown days run from 9 to 15 March and hold one Sunday, the 10th, so the start moves
        // forward a day and not back to the 3rd.
        EXPECT_EQ(first(w), "2024-3-10");
        w->CenterBtn_MouseDown({});
        EXPECT_EQ(first(w), "2024-3-10") << "already aligned: nothing moves";
    }
    // Idou(4) shifts the start one day, to Monday 11 March, and Idou(2) adds a week, to the 18th.
    // Idou(1) then drops the shift and lands on a Sunday again.
    w->Idou(4);
    w->Idou(2); // a week move keeps the shift
    EXPECT_EQ(first(w), "2024-3-18");
    w->Idou(1);
    EXPECT_EQ(first(w), "2024-5-12");
    EXPECT_EQ(w->CenterBtn->text(), QStringLiteral("-"));
    w->Idou(9);
    EXPECT_EQ(first(w), "2024-5-12");
    // The help text of "●" names the first weekday on a shifted week.
    w->Idou(3);
    App.KaisiYoubi = 2;
    w->CenterBtn_MouseEnter();
    EXPECT_EQ(
        w->HelpStaticText->text(),
        QStringLiteral(
            "今週の集計を表示します。シフトキーを押しながらクリックすると、集計期間の開始日を月曜日に戻します。"));
    w->CenterBtn_MouseExit();
    EXPECT_EQ(w->HelpStaticText->text(), QString());
}

TEST_F(SyuKeiWindowTest, TheCitizensHolidayIsMarkedAndRulesThatCannotBeReadAreSaidOncePerWeek)
{
    App.HSS = QStringLiteral("0119499999");
    // 21 September 2026 is a Monday holiday and the 23rd the autumn equinox holiday, so the 22nd
    // between them is a day off too, by the Japanese rule for a day enclosed by two holidays.
    SyuKeiWindow *w = open(DateValue(2026, 9, 22));
    ASSERT_TRUE(w);
    ASSERT_EQ(first(w), "2026-9-20");
    const QColor red = AppearanceModule::TxtColorKyujitu;
    // Sunday 20 to Wednesday 23 September read as days off, Thursday not.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(w->lblHiniti[size_t(i)]->palette().color(QPalette::WindowText), red) << i;
    EXPECT_EQ(w->lblHiniti[5]->palette().color(QPalette::WindowText), AppearanceModule::MainFontColor);
    EXPECT_EQ(shownThisTurn(), QStringList());

    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    w->RightArrowBtn_MouseDown({});
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1);
    // What could not be shown comes first, the reason after it.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("週間集計の祝日を表示できませんでした。\r") +
                                         HanyoMessageModule::DamagedFileWords()))
        << shown.first().toStdString();
    w->LeftArrowBtn_MouseDown({});
    // Going back draws the earlier week anew and says the failure again, once. Label 3, red before
    // the damage, now has the ordinary colour: the holidays drop out while the days still show.
    EXPECT_EQ(shownThisTurn().size(), 1);
    EXPECT_EQ(w->lblHiniti[3]->palette().color(QPalette::WindowText), AppearanceModule::MainFontColor);
}

// The day headings take the calendar's colours in both looks: Sunday and a
// holiday (成人の日, Monday 8 January 2024) red, Saturday blue, the other days
// the window's text.
TEST_F(SyuKeiWindowTest, DayHeadingsKeepTheCalendarsColoursInBothLooks)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        LookSwitch look(dark);
        SyuKeiWindow *w = open(DateValue(2024, 1, 10));
        ASSERT_TRUE(w);
        ASSERT_EQ(first(w), "2024-1-7");
        const QColor red = AppearanceModule::TxtColorKyujitu, blue = AppearanceModule::TxtColorDoyoubi;
        EXPECT_GT(red.red(), red.blue());
        EXPECT_GT(blue.blue(), blue.red());
        // Index 0 is a placeholder that is not compared. It keeps the index equal to the label's
        // number, from 1 for Sunday 7 January to 7 for Saturday the 13th.
        const QColor want[8] = {QColor(),
                                red,
                                red,
                                AppearanceModule::MainFontColor,
                                AppearanceModule::MainFontColor,
                                AppearanceModule::MainFontColor,
                                AppearanceModule::MainFontColor,
                                blue};
        for (int i = 1; i <= 7; ++i)
            for (const QLabel *l : std::initializer_list<const QLabel *>{w->lblHiniti[size_t(i)],
                                                                         w->lblYoubi[size_t(i)], w->lblTuki[size_t(i)]})
                EXPECT_EQ(l->palette().color(QPalette::WindowText), want[i])
                    << l->objectName().toStdString() << " " << i;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SyuKeiWindowTest, YearAndWeekMenus)
{
    SyuKeiWindow *w = open(DateValue(2020, 12, 22));
    ASSERT_TRUE(w);
    {
        QMenu m;
        ASSERT_TRUE(w->lblNen1_ConstructContextualMenu(m));
        EXPECT_EQ(menuTexts(m),
                  QStringList({"　2017年", "　2018年", "　2019年", "・2020年", "　2021年", "　2022年", "　2023年"}));
        // 20 December 2018 is a Thursday, so the week that holds the same date starts on Sunday
        // the 16th.
        w->lblNen1_ContextualMenuAction(actionWithText(m, "　2018年"));
        EXPECT_EQ(first(w), "2018-12-16");
    }
    {
        App.KaisiYoubi = 7;
        // 29 February 2020 is a Saturday, the start day set above, and has no counterpart in 2021.
        // Both 28 February and 1 March 2021 lie in the week from Saturday 27 February, the
        // expected start.
        w->Kaisibi = DateValue(2020, 2, 29);
        w->Junbi();
        QMenu m;
        w->lblNen1_ConstructContextualMenu(m);
        w->lblNen1_ContextualMenuAction(actionWithText(m, "　2021年"));
        EXPECT_EQ(first(w), "2021-2-27");
        App.KaisiYoubi = 1;
    }
    {
        w->Kaisibi = DateValue(2020, 12, 20);
        w->Junbi();
        QMenu m;
        ASSERT_TRUE(w->lblHiniti_ConstructContextualMenu(0, m));
        const QStringList t = menuTexts(m);
        // Eight weeks before the shown one, the week itself and eight after it make 17 entries;
        // the separator ahead of the first week starting in 2021 makes 18. From 20 December that
        // reaches back to 25 October and on to 14 February.
        ASSERT_EQ(t.size(), 18);
        EXPECT_EQ(t[0], QStringLiteral("　第44週（2020年10月25日〜）"));
        EXPECT_EQ(t[8], QStringLiteral("・第52週（2020年12月20日〜）"));
        EXPECT_EQ(t[9], QStringLiteral("　第53週（2020年12月27日〜）"));
        EXPECT_EQ(t[10], QStringLiteral("-"));
        EXPECT_EQ(t[17], QStringLiteral("　第8週（2021年2月14日〜）"));
        w->lblHiniti_ContextualMenuAction(0, m.actions()[8]);
        EXPECT_EQ(first(w), "2020-12-20") << "the marked entry changes nothing";
    }
    {
        // Eight weeks before 1 March is 4 January, the first Monday of 2021, so the separator
        // falls at the very top of the menu and the count stays 18.
        w->Kaisibi = DateValue(2021, 3, 1);
        w->Junbi();
        QMenu m;
        w->lblHiniti_ConstructContextualMenu(0, m);
        EXPECT_EQ(menuTexts(m).first(), QStringLiteral("-"));
        EXPECT_EQ(menuTexts(m).size(), 18);
    }
    {
        // Day label 3: two weeks after the clicked day keeps it under label 3.
        QMenu m;
        w->lblHiniti_ConstructContextualMenu(3, m);
        // The separator still leads, so the clicked day stands at 1 + 8 = 9. Label 3 is two days
        // after the start, hence 17 March gives a start on the 15th.
        EXPECT_EQ(menuTexts(m)[9], QStringLiteral("・2021年3月3日（第10週）"));
        w->lblHiniti_ContextualMenuAction(3, actionWithText(m, QStringLiteral("　2021年3月17日（第12週）")));
        EXPECT_EQ(first(w), "2021-3-15");
        QMenu none;
        EXPECT_FALSE(w->lblHiniti_ConstructContextualMenu(8, none));
        EXPECT_TRUE(none.actions().isEmpty());
    }
}

TEST_F(SyuKeiWindowTest, ClicksOpenDaysAndSearchTheWeek)
{
    showItems(2, 4);
    MainWindow &main = openMain();
    SyuKeiWindow *w = open(DateValue(2024, 4, 30));
    ASSERT_TRUE(w);
    (void)main;
    ASSERT_EQ(w->LBNikkei->ListCount(), 5);
    w->LBNikkei_CellClick(4, 5);
    EXPECT_EQ(w->ClickColumn, 5);
    EXPECT_TRUE(DateModule::NowPagedate.sameDay(DateValue(2024, 4, 30)));
    EXPECT_TRUE(w->lblHiniti[3]->font().underline());
    // The week-total cell: the first click selects, the second searches.
    w->LBNikkei_CellClick(1, 10);
    EXPECT_EQ(w->ClickRow, 1);
    EXPECT_TRUE(searches.isEmpty());
    EXPECT_FALSE(w->lblHiniti[3]->font().underline());
    w->LBNikkei_CellClick(1, 10);
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches[0].title, QStringLiteral("費目別明細：食費 2024年4月28日 - 5月4日"));
    EXPECT_EQ(searches[0].request.strKikanKaisi, "20240428");
    EXPECT_EQ(searches[0].request.strKikanSyuryo, "20240504");
    // The request takes its account and item from the clicked row, here 4 and 1, and its dates as
    // eight digits from the first and last day shown.
    EXPECT_EQ(searches[0].request.plKanjo, 4);
    EXPECT_EQ(searches[0].request.plKamoku, 1);
    EXPECT_TRUE(searches[0].request.kasiKariRyouhou);
    // Two clicks again, as the first one on another row only selects. The total rows pass -1 for
    // the item, and the income total asks for account 3.
    w->LBNikkei_CellClick(3, 10);
    w->LBNikkei_CellClick(3, 10);
    EXPECT_EQ(searches.last().title, QStringLiteral("費目別明細：全支出 2024年4月28日 - 5月4日"));
    EXPECT_EQ(searches.last().request.plKamoku, -1);
    w->LBNikkei_CellClick(0, 10);
    w->LBNikkei_CellClick(0, 10);
    EXPECT_EQ(searches.last().title, QStringLiteral("費目別明細：全収入 2024年4月28日 - 5月4日"));
    EXPECT_EQ(searches.last().request.plKanjo, 3);
    w->LBNikkei_CellClick(4, 10);
    w->LBNikkei_CellClick(4, 10);
    EXPECT_EQ(searches.size(), 3) << "the balance row searches nothing";
    w->LBNikkei_CellClick(0, 2);
    EXPECT_EQ(w->ClickColumn, -1);
}

TEST_F(SyuKeiWindowTest, ArrowKeysWrapAtTheWeekEdges)
{
    openMain();
    SyuKeiWindow *w = open(DateValue(2024, 5, 12));
    ASSERT_TRUE(w);
    // Keys arrive as single control characters: 28 is left, 29 right, 31 down.
    w->LBNikkei_KeyDown(QString(QChar(28)));
    EXPECT_EQ(first(w), "2024-5-12") << "nothing selected: no move";
    w->LBNikkei_CellClick(0, 3);
    // Left from the first day, column 3, goes to the last day of the week before, column 9: from
    // Sunday 12 to Saturday 11 May.
    w->LBNikkei_KeyDown(QString(QChar(28)));
    EXPECT_EQ(first(w), "2024-5-5");
    EXPECT_EQ(w->ClickColumn, 9);
    EXPECT_TRUE(DateModule::NowPagedate.sameDay(DateValue(2024, 5, 11)));
    w->LBNikkei_KeyDown(QString(QChar(29)));
    EXPECT_EQ(first(w), "2024-5-12");
    EXPECT_EQ(w->ClickColumn, 3);
    w->LBNikkei_KeyDown(QString(QChar(31)));
    EXPECT_EQ(first(w), "2024-5-19");
    EXPECT_EQ(w->ClickColumn, 3);
    EXPECT_TRUE(DateModule::NowPagedate.sameDay(DateValue(2024, 5, 19)));
    EXPECT_TRUE(w->lblHiniti[1]->font().underline());
}

TEST_F(SyuKeiWindowTest, SameWeekClosesTheOlderWindowAndFrameIsKept)
{
    SyuKeiWindow *a = open(DateValue(2024, 5, 15));
    a->move(300, 200);
    a->resize(900, a->height());
    a->close();
    EXPECT_EQ(App.SyuWinWidth, 900);
    EXPECT_EQ(App.SyuWinLeft, 300);
    SyuKeiWindow *b = open(DateValue(2024, 5, 15));
    EXPECT_EQ(b->width(), 900);
    QPointer<SyuKeiWindow> older(b);
    // 14 May lies in the same week as 15 May, so this has to replace the older window; hidden and
    // deleted both count as closed.
    open(DateValue(2024, 5, 14));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(older.isNull() || !older->isVisible());
}

// The week's search of an item whose name cannot be read: no window titled
// with a blank name opens, and the failure is said once.
TEST_F(SyuKeiWindowTest, AnItemThatCannotBeReadSearchesNothing)
{
    showItems(2, 4);
    openMain();
    SyuKeiWindow *w = open(DateValue(2024, 4, 30));
    ASSERT_TRUE(w);
    // The damage comes after the window has listed its rows from a readable book, so only the
    // later lookup of the name can fail. The 600 added items take the ids 101 to 700, the range
    // then searched for unreadable ones.
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    // The item row now stands for an item on the damaged page.
    ASSERT_EQ(w->LBNikkei->Cell(1, 0), QStringLiteral("4"));
    w->LBNikkei->setCell(1, 1, QString::number(lost.first()));
    Platform::recordedMessages().clear();
    w->LBNikkei_CellClick(1, 10);
    w->LBNikkei_CellClick(1, 10);
    EXPECT_TRUE(searches.isEmpty());
    const QStringList shown = ShownBoxes::thisTurn();
    ASSERT_EQ(shown.size(), 1);
    // SQLite's text for a corrupt database ends in this word, so it shows that the read failed and
    // not that the item was missing.
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("malformed）"))) << shown.first().toStdString();
}

} // namespace

// The monthly report's moves between months and years, its view switch,
// the menus of the year and month labels, the hover texts of the bar, the
// graph buttons and the balance graph commands.
#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

#include "core/DateModule.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/WindowModule.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/RectangleControl.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/ReportMenus.h"
#include "ui/reports/ReportText.h"

namespace {

using ReportText::Atari;
using ReportText::AtariJanai;

} // namespace

// Compares accounting months, not calendar ones: GetGatudo turns today's date into the month it
// belongs to, so around a closing day the answer can differ from the calendar. The budget page
// uses the result to choose the middle button's text.
bool GekkeiWindow::showsThisMonth() const
{
    const DateValue now;
    const DateValue g = DateModule::GetGatudo(DateValue(now.Year(), now.Month(), now.Day()));
    return g.Year() == NowMonth.Year() && g.Month() == NowMonth.Month();
}

void GekkeiWindow::takeTitle(const QString &title)
{
    // Another window that already bears this title is closed first, so that two windows do not
    // show the same month and view. Building the same page again can find this very window, hence
    // the test against this.
    if (QWidget *other = WindowModule::WinTitleCheck(title); other && other != this)
        other->close();
    setWindowTitle(title);
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

// Brings the window menu into step after a rebuild. The caller must read oldTitle before the
// build, because the build retitles the window; read afterwards, both titles would be equal and
// the entry of the old month would not be renamed.
void GekkeiWindow::followUp(const QString &oldTitle)
{
    const QString newTitle = windowTitle();
    // The same month and view shown again (the book's amounts or periods
    // read anew): the window keeps its title and its entry, which a rename
    // to the title it already bears would number as a second one.
    if (newTitle == oldTitle) {
        if (!WindowModule::TukeruCheckWinMenu(newTitle))
            WindowModule::RemakeWinMenu(this);
        return;
    }
    // The rename hands back the title the entry finally got, which the window then takes over so
    // that both agree. An empty result means there was no renamed entry to follow, so the menu is
    // remade with the plain new title.
    const QString t = WindowModule::HenkouWinMenu(oldTitle, newTitle);
    if (t.isEmpty()) {
        setWindowTitle(newTitle);
        WindowModule::RemakeWinMenu(this);
    } else {
        setWindowTitle(t);
    }
}

// p uses the same numbers as page(): 0 normal, 1 comparison, 2 budget. Setting all three buttons
// together keeps exactly one pressed for these values.
void GekkeiWindow::setViewButtons(int p)
{
    PBtnTujo->setChecked(p == 0);
    PBtnHikaku->setChecked(p == 1);
    PBtnYosan->setChecked(p == 2);
}

void GekkeiWindow::setHikakuFromNow()
{
    HikakuMonth = NowMonth;
    // The setting counts months back from the month shown: with 12 and May 2024, the comparison
    // month is May 2023.
    HikakuMonth.addMonths(-App.intGekkeiHikakuTaisyo);
}

void GekkeiWindow::GekkeiHikaku()
{
    // The page is read as one action: a failure its reads all meet is said
    // once.
    HanyoMessageModule::OneAction action;
    // The builder is a hook filled by installViews; while it is empty the call does nothing and
    // the page stays as it is.
    if (views().hikaku)
        views().hikaku(*this);
}

void GekkeiWindow::GekkeiYosan()
{
    // The page is read as one action: a failure its reads all meet is said
    // once.
    HanyoMessageModule::OneAction action;
    if (views().yosan)
        views().yosan(*this);
}

// Rebuilds whichever page is showing from NowMonth, so a move sets NowMonth first and then calls
// this. It does not touch the window menu; callers that need that call followUp afterwards.
void GekkeiWindow::GamennaiOpen()
{
    switch (page()) {
    case 1:
        // The comparison month is derived from NowMonth, so it must be renewed before the build or
        // the page would compare against the month belonging to the previous position.
        setHikakuFromNow();
        GekkeiHikaku();
        break;
    case 2:
        GekkeiYosan();
        break;
    default:
        Gekkei();
        break;
    }
}

void GekkeiWindow::ShowAnew()
{
    const QString old = windowTitle();
    GamennaiOpen();
    followUp(old);
}

namespace {
// The accounting month named year/month moved by months, day 1.
DateValue stepMonth(const DateValue &d, qint64 months)
{
    // The day is set to 1 before stepping, so a day such as the 31st cannot disturb the result in
    // a shorter month. January 2024 moved by -1 gives 1 December 2023.
    DateValue r(d.Year(), d.Month(), 1);
    r.addMonths(months);
    return r;
}
} // namespace

void GekkeiWindow::ZenGetu()
{
    // The title is kept before the page is rebuilt, since followUp needs the one under which the
    // menu entry still stands. The other moves follow the same order.
    const QString old = windowTitle();
    NowMonth = stepMonth(NowMonth, -1);
    GamennaiOpen();
    followUp(old);
}

void GekkeiWindow::YokuGetu()
{
    const QString old = windowTitle();
    NowMonth = stepMonth(NowMonth, 1);
    GamennaiOpen();
    followUp(old);
}

void GekkeiWindow::Kongetu()
{
    const QString old = windowTitle();
    const DateValue now;
    // Today's date goes through GetGatudo, as in showsThisMonth, so the month opened here is the
    // one that the middle button treats as the current one.
    NowMonth = DateModule::GetGatudo(DateValue(now.Year(), now.Month(), now.Day()));
    GamennaiOpen();
    followUp(old);
}

void GekkeiWindow::ZenNen()
{
    const QString old = windowTitle();
    NowMonth = stepMonth(NowMonth, -12);
    GamennaiOpen();
    followUp(old);
}

void GekkeiWindow::YokuNen()
{
    const QString old = windowTitle();
    NowMonth = stepMonth(NowMonth, 12);
    GamennaiOpen();
    followUp(old);
}

void GekkeiWindow::NenKei()
{
    const qint64 y = NowMonth.Year();
    // A fiscal year is named after the calendar year in which it starts, the month after SimeTuki.
    // With SimeTuki 3, March 2024 belongs to 2023 and April 2024 to 2024. With 12 the fiscal and
    // calendar years coincide, so the year is taken unchanged.
    const qint64 year = App.SimeTuki == 12 || NowMonth.Month() > App.SimeTuki ? y : y - 1;
    if (ReportHooks::OpenNenKei)
        ReportHooks::OpenNenKei(year);
}

void GekkeiWindow::PushTujo()
{
    if (page() != 0) {
        const QString old = windowTitle();
        // The page is switched here before Gekkei runs, whereas the budget builder switches to its
        // own page itself.
        setPage(0);
        Gekkei();
        followUp(old);
    }
    // Done even when the page was already showing, because the click may have released the button
    // of the current view.
    setViewButtons(0);
}

void GekkeiWindow::PushHikaku()
{
    if (!views().hikaku) {
        // Without a builder the view cannot change, so the buttons go back to the page still on
        // screen.
        setViewButtons(page());
        return;
    }
    // Pressing the button while the comparison is showing leaves HikakuMonth alone; it is derived
    // afresh only on entering the page.
    if (page() != 1) {
        const QString old = windowTitle();
        setHikakuFromNow();
        GekkeiHikaku();
        followUp(old);
    }
    setViewButtons(1);
}

void GekkeiWindow::PushYosan()
{
    if (!views().yosan) {
        setViewButtons(page());
        return;
    }
    if (page() != 2) {
        const QString old = windowTitle();
        GekkeiYosan();
        followUp(old);
    }
    setViewButtons(2);
}

// ---- menu commands ----

bool GekkeiWindow::_MPrev_Action()
{
    ZenGetu();
    return false;
}
bool GekkeiWindow::_MNext_Action()
{
    YokuGetu();
    return false;
}
bool GekkeiWindow::_MNow_Action()
{
    Kongetu();
    return false;
}
bool GekkeiWindow::_MNen_Action()
{
    // Without the yearly report of a given year, the application's own
    // command runs instead.
    if (!ReportHooks::OpenNenKei)
        return false;
    NenKei();
    return true;
}

namespace {
// The next view from p in the cycle normal, comparison, budget that is
// installed.
int nextView(int p, int step)
{
    // Tries the neighbours in turn and ends at p itself. From 0 with step -1 the order is 2, 1, 0,
    // so without a budget view the comparison is chosen. Adding 3 before the second remainder is
    // needed because % gives a negative result for a negative left side. View 0 needs no hook, so
    // with a step of 1 or -1 a result is found within the three tries.
    for (int i = 1; i <= 3; ++i) {
        const int v = ((p + step * i) % 3 + 3) % 3;
        if (v == 0 || (v == 1 && GekkeiWindow::views().hikaku) || (v == 2 && GekkeiWindow::views().yosan))
            return v;
    }
    return p;
}
} // namespace

bool GekkeiWindow::_MNiniPrev_Action()
{
    const int v = nextView(page(), -1);
    v == 0 ? PushTujo() : v == 1 ? PushHikaku() : PushYosan();
    return true;
}

bool GekkeiWindow::_MNiniNext_Action()
{
    const int v = nextView(page(), 1);
    v == 0 ? PushTujo() : v == 1 ? PushHikaku() : PushYosan();
    return true;
}

// ---- the bar ----

void GekkeiWindow::MButton_MouseEnter(int i)
{
    Kit::LabelButton *b = MButton[size_t(i)];
    // The middle button reads "-" while the current month is showing. Its text thus doubles as the
    // state that the hover and press handlers test.
    const bool dash = b->text() == QStringLiteral("-");
    // The dash does nothing when pressed, so it does not light up either.
    if (!(i == 1 && dash))
        b->setTextColor(AppearanceModule::MouseEnterColor);
    if (!App.OnHelp)
        return;
    QString t = i == 0 ? QStringLiteral("前月") : i == 2 ? QStringLiteral("翌月") : QStringLiteral("今月");
    if (i == 1 && dash)
        t.clear();
    // The sentence is joined from the month word and an ending for the pressed view button: on the
    // budget page, button 0 gives 前月の月間予算を開きます。
    if (!dash) {
        if (PBtnTujo->isChecked())
            t += QStringLiteral("の月間集計を開きます。");
        else if (PBtnHikaku->isChecked())
            t += QStringLiteral("を基準月として、月間集計を比較します。");
        else if (PBtnYosan->isChecked())
            t += QStringLiteral("の月間予算を開きます。");
    }
    helpLabel->setText(t);
}

void GekkeiWindow::MButton_MouseExit(int i)
{
    MButton[size_t(i)]->setTextColor(AppearanceModule::MainFontColor);
    helpLabel->setText(QString());
}

bool GekkeiWindow::MButton_MouseDown(int i, const Kit::Press &p)
{
    Kit::LabelButton *b = MButton[size_t(i)];
    b->setTextColor(AppearanceModule::MouseDownColor);
    helpLabel->setText(QString());
    // Shift counts if either the press event or the keyboard reports it; it turns the outer
    // buttons from month steps into year steps.
    const bool shift = (p.modifiers & Qt::ShiftModifier) || Platform::isShiftDown();
    if (i == 0) {
        shift ? ZenNen() : ZenGetu();
    } else if (i == 2) {
        shift ? YokuNen() : YokuGetu();
    } else if (b->text() != QStringLiteral("-")) {
        Kongetu();
    } else {
        // The dash leads nowhere, so the pressed colour set above is taken back at once.
        b->setTextColor(AppearanceModule::MainFontColor);
    }
    return true;
}

bool GekkeiWindow::helpLabel_MouseDown()
{
    // The number shown is the divider's position before the next line moves it to 300.
    helpLabel->setText(QString::number(DivLine->y()));
    DivLine->move(DivLine->x(), 300);
    SizeAnbun(true, App.TukiWinUeCon);
    return false;
}

bool GekkeiWindow::NenField_ConstructContextualMenu(QMenu &menu)
{
    helpLabel->setText(QString());
    ReportMenus::fillYearMenu(menu, NowMonth.Year());
    return true;
}

bool GekkeiWindow::NenField_ContextualMenuAction(QAction *item)
{
    // An entry without data carries no year to go to, so it is declined before NowMonth is
    // touched.
    if (!item || !item->data().isValid())
        return false;
    NowMonth = DateValue(item->data().toLongLong(), NowMonth.Month(), 1);
    GamennaiOpen();
    return true;
}

// Lists 14 months: the last of the previous fiscal year, the twelve of the year shown, and the
// first of the next. With SimeTuki 3 and May 2024 showing, it runs from March 2024 to April 2025.
bool GekkeiWindow::TukiField_ConstructContextualMenu(QMenu &menu)
{
    helpLabel->setText(QString());
    qint64 y = NowMonth.Year();
    // Up to and including the closing month, the fiscal year shown began in the previous calendar
    // year, so the list starts one year earlier. With SimeTuki 3, February 2024 starts it at March
    // 2023.
    if (NowMonth.Month() <= App.SimeTuki)
        --y;
    qint64 m = App.SimeTuki;
    for (int k = 0; k < 14; ++k) {
        // The wrap is tested before the month is used, so 13 becomes January of the next year and
        // does not reach the menu.
        if (m == 13) {
            m = 1;
            ++y;
        }
        const bool shown = y == NowMonth.Year() && m == NowMonth.Month();
        QAction *a = menu.addAction((shown ? Atari() : AtariJanai()) + QStringLiteral("%1年%2月").arg(y).arg(m));
        // The month already showing gets the mark but no data, which makes the action handler
        // ignore it.
        if (!shown)
            a->setData(QList<QVariant>{y, m});
        // The separators fall after the first and the thirteenth entry and so frame the twelve
        // months of the fiscal year.
        if (k == 0 || k == 12)
            menu.addSeparator();
        ++m;
    }
    return true;
}

bool GekkeiWindow::TukiField_ContextualMenuAction(QAction *item)
{
    if (!item || !item->data().isValid())
        return false;
    // The list holds year, then month, in the order the menu builder stored them.
    const QList<QVariant> ym = item->data().toList();
    NowMonth = DateValue(ym.value(0).toLongLong(), ym.value(1).toLongLong(), 1);
    GamennaiOpen();
    return true;
}

// ---- view and graph buttons ----

void GekkeiWindow::PBtnTujo_Action()
{
    PushTujo();
}
void GekkeiWindow::PBtnHikaku_Action()
{
    PushHikaku();
}
void GekkeiWindow::PBtnYosan_Action()
{
    PushYosan();
}

void GekkeiWindow::viewButton_MouseEnter(QToolButton *b)
{
    // A pressed button describes what is on screen; a released one says what a click would show.
    const bool down = b->isChecked();
    if (b == PBtnTujo)
        helpLabel->setText(down ? QStringLiteral("現在、通常の月間集計を表示しています。")
                                : QStringLiteral("通常の月間集計を表示します。"));
    else if (b == PBtnHikaku)
        helpLabel->setText(down ? QStringLiteral("現在、月間集計の比較を表示しています。")
                                : QStringLiteral("表示中の月を基準として、過去の月間集計と比較します。"));
    else
        helpLabel->setText(down ? QStringLiteral("現在、月間予算を表示しています。")
                                : QStringLiteral("月間予算を表示します。"));
}

void GekkeiWindow::graphButton_MouseEnter(QToolButton *b)
{
    const QString ym = QStringLiteral("%1年%2月").arg(NowMonth.Year()).arg(NowMonth.Month());
    if (b == PBtnGraphTujo)
        helpLabel->setText(ym + QStringLiteral("の支出グラフを表示します。"));
    else if (b == PBtnGraphHikaku)
        helpLabel->setText(
            ym +
            QStringLiteral("と%1年%2月の比較グラフを表示します。").arg(HikakuMonth.Year()).arg(HikakuMonth.Month()));
    else
        helpLabel->setText(ym + QStringLiteral("の予算グラフを表示します。"));
}

void GekkeiWindow::PBtnGraphTujo_Action()
{
    helpLabel->setText(QString());
    if (ReportHooks::MakeBouGraphTukiFromGekkei)
        ReportHooks::MakeBouGraphTukiFromGekkei(*this);
}
void GekkeiWindow::PBtnGraphHikaku_Action()
{
    helpLabel->setText(QString());
    if (ReportHooks::MakeBouGraphHikakuTuki)
        ReportHooks::MakeBouGraphHikakuTuki(*this);
}
void GekkeiWindow::PBtnGraphYosan_Action()
{
    helpLabel->setText(QString());
    if (ReportHooks::MakeBouGraphTukiYosan)
        ReportHooks::MakeBouGraphTukiYosan(*this);
}

bool GekkeiWindow::LblJougeirekae_MouseDown()
{
    // The flag lives in App rather than in the window, so the next page build lays itself out by
    // the same choice.
    App.TukiWinUeCon = !App.TukiWinUeCon;
    SizeAnbun(false, App.TukiWinUeCon);
    return false;
}

// ---- balance graphs of the month ----

bool GekkeiWindow::_MZandakaEnUtiwake_Action()
{
    ReportMenus::openBreakdown(DateModule::GetFinishGatudo(NowMonth.Year(), NowMonth.Month()));
    return true;
}

bool GekkeiWindow::_MZandakaSuiiGraph_Action(int index)
{
    // The lower bound matters as much as the upper one: index later selects an element of
    // ZanGraphKaisu.
    if (index <= 0 || index > 4 || !ReportMenus::balanceGraphsAvailable())
        return true;
    const DateValue end = DateModule::GetFinishGatudo(NowMonth.Year(), NowMonth.Month());
    qint64 n = 0;
    DateValue start = end;
    switch (index) {
    case 1:
        // Both ends count as points, so 31 daily points reach back 30 days from the month's last
        // day.
        n = 31;
        start.addDays(-30);
        break;
    case 2:
        // Five weekly points have four gaps of 7 days, hence 28 days back.
        n = 5;
        start.addDays(-28);
        break;
    default:
        // For 3 and 4 the number of points comes from the settings, and the start is worked out
        // from that same number so that the series finishes at the month's end.
        n = App.ZanGraphKaisu[size_t(index)];
        start = BalanceGraphs::trendStart(end, index, n);
        break;
    }
    ReportMenus::openTrend(start, n, index);
    return true;
}

// The weekly window's moves: the arrow and centre buttons, the menu
// commands, the year menu and the week menus of the day and weekday labels,
// and opening a day in the main window.
#include <QAction>
#include <QMenu>

#include "core/DateModule.h"
#include "platform/Keyboard.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportMenus.h"
#include "ui/reports/ReportText.h"
#include "ui/reports/SyuKeiData.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

using ReportText::Atari;
using ReportText::AtariJanai;

// Rebuilds the value from its year, month and day, so a time of day it carried does not reach the
// week arithmetic.
DateValue dayOnly(const DateValue &d)
{
    return DateValue(d.Year(), d.Month(), d.Day());
}

DateValue plusDays(const DateValue &d, qint64 n)
{
    // Works on a copy, so the caller's date stays as it was; with n = 0 it does no more than drop
    // the time.
    DateValue r = dayOnly(d);
    r.addDays(n);
    return r;
}

} // namespace

// Codes 0 and 2 move a week, 3 and 4 a single day, 1 goes to the current week and 5 puts the start
// back on the configured weekday. An unknown code leaves Kaisibi alone but still runs Junbi, so
// the table is prepared again.
void SyuKeiWindow::Idou(int code)
{
    switch (code) {
    case 0:
        Kaisibi = plusDays(Kaisibi, -7);
        break;
    case 1:
        Kaisibi = GetKaisibi(dayOnly(DateValue()));
        break;
    case 2:
        Kaisibi = plusDays(Kaisibi, 7);
        break;
    case 3:
        Kaisibi = plusDays(Kaisibi, -1);
        break;
    case 4:
        Kaisibi = plusDays(Kaisibi, 1);
        break;
    case 5: {
        // A setting of 0 is compared as 7, the form DayOfWeek is matched against here and in
        // CenterBtn_MouseEnter.
        const qint64 k = App.KaisiYoubi == 0 ? 7 : App.KaisiYoubi;
        // A period already starting on the configured weekday is left alone. Otherwise the
        // period's last day, six days after its start, is what GetKaisibi receives.
        if (Kaisibi.DayOfWeek() != k)
            Kaisibi = GetKaisibi(plusDays(Kaisibi, 6));
        break;
    }
    default:
        break;
    }
    // Read before Junbi, which may change the title: the old one is needed both for the comparison
    // and to find the window's menu entry.
    const QString oldTitle = windowTitle();
    Junbi();
    const QString newTitle = windowTitle();
    // The same period shown again (the book's amounts or periods read anew,
    // or a move to where it stands): the window keeps its title and entry.
    if (newTitle == oldTitle) {
        // If the tick cannot be set for this title, the window menu is rebuilt.
        if (!WindowModule::TukeruCheckWinMenu(newTitle))
            WindowModule::RemakeWinMenu(this);
        return;
    }
    // The title that comes back is the one the window takes, not newTitle itself. An empty answer
    // means no entry was changed, so the window takes newTitle and the menu is rebuilt.
    const QString t = WindowModule::HenkouWinMenu(oldTitle, newTitle);
    if (t.isEmpty()) {
        setWindowTitle(newTitle);
        WindowModule::RemakeWinMenu(this);
    } else {
        setWindowTitle(t);
    }
}

bool SyuKeiWindow::_MPrev_Action()
{
    Idou(0);
    return true;
}
bool SyuKeiWindow::_MNext_Action()
{
    Idou(2);
    return true;
}
bool SyuKeiWindow::_MNow_Action()
{
    Idou(1);
    return true;
}
bool SyuKeiWindow::_MNiniPrev_Action()
{
    Idou(3);
    return true;
}
bool SyuKeiWindow::_MNiniNext_Action()
{
    Idou(4);
    return true;
}

// ---- the three label-buttons ----

void SyuKeiWindow::hover(Kit::LabelButton *b, bool in, const QString &help)
{
    // Shared by the three buttons for entering and leaving. The colour changes in both cases,
    // while the help line is touched only when App.OnHelp is set, and is emptied on leaving.
    b->setTextColor(in ? AppearanceModule::MouseEnterColor : AppearanceModule::MainFontColor);
    if (App.OnHelp)
        HelpStaticText->setText(in ? help : QString());
}

void SyuKeiWindow::CenterBtn_MouseEnter()
{
    // A button showing "-" gets neither highlight nor help.
    if (CenterBtn->text() == QStringLiteral("-"))
        return;
    const qint64 k = App.KaisiYoubi == 0 ? 7 : App.KaisiYoubi;
    QString help = QStringLiteral("今週の集計を表示します。");
    // The Shift hint appears under the same condition in which Idou(5) would change the start, so
    // it is not offered for a period already aligned.
    if (Kaisibi.DayOfWeek() != k)
        help += QStringLiteral("シフトキーを押しながらクリックすると、集計期間の開始日を") +
                DateModule::getYoubiSt(k, 0) + QStringLiteral("曜日に戻します。");
    hover(CenterBtn, true, help);
}
void SyuKeiWindow::CenterBtn_MouseExit()
{
    hover(CenterBtn, false, QString());
}
bool SyuKeiWindow::CenterBtn_MouseDown(const Kit::Press &p)
{
    // Shift counts if either the press or the keyboard state reports it; then the start is
    // realigned (5), otherwise the current week is shown (1).
    Idou((p.modifiers & Qt::ShiftModifier) || Platform::isShiftDown() ? 5 : 1);
    return false;
}
void SyuKeiWindow::LeftArrowBtn_MouseEnter()
{
    hover(LeftArrowBtn, true,
          QStringLiteral(
              "前週の集計を表示します。シフトキーを押しながらクリックすると、一日だけ集計期間を前にずらします。"));
}
void SyuKeiWindow::LeftArrowBtn_MouseExit()
{
    hover(LeftArrowBtn, false, QString());
}
bool SyuKeiWindow::LeftArrowBtn_MouseDown(const Kit::Press &p)
{
    Idou((p.modifiers & Qt::ShiftModifier) || Platform::isShiftDown() ? 3 : 0);
    return false;
}
void SyuKeiWindow::RightArrowBtn_MouseEnter()
{
    hover(RightArrowBtn, true,
          QStringLiteral(
              "翌週の集計を表示します。シフトキーを押しながらクリックすると、一日だけ集計期間を後ろにずらします。"));
}
void SyuKeiWindow::RightArrowBtn_MouseExit()
{
    hover(RightArrowBtn, false, QString());
}
bool SyuKeiWindow::RightArrowBtn_MouseDown(const Kit::Press &p)
{
    Idou((p.modifiers & Qt::ShiftModifier) || Platform::isShiftDown() ? 4 : 2);
    return false;
}

// ---- the year menu ----

bool SyuKeiWindow::lblNen1_ConstructContextualMenu(QMenu &menu)
{
    HelpStaticText->setText(QString());
    ReportMenus::fillYearMenu(menu, Kaisibi.Year());
    return true;
}

bool SyuKeiWindow::lblNen1_ContextualMenuAction(QAction *item)
{
    // An entry without data, or no entry at all, changes nothing.
    if (!item || !item->data().isValid())
        return false;
    DateValue d = dayOnly(Kaisibi);
    d.setYear(item->data().toLongLong()); // 29 February carries into March
    // The same date in the chosen year usually falls on another weekday, so it goes through
    // GetKaisibi to get a week's start.
    Kaisibi = GetKaisibi(d);
    Junbi();
    return false;
}

// ---- the day, weekday and week labels ----

bool SyuKeiWindow::openDay(const DateValue &day)
{
    // There may be no main window. The date is then still set and true returned; false means the
    // diary text could not be stored and the page stayed.
    MainWindow *m = MainWindow::current();
    // A typed diary that cannot be stored keeps the page and its text.
    if (m && !m->diaryKeptFor(QStringLiteral("ページを移動できませんでした。")))
        return false;
    // Set before LoadDayFile, which takes no date of its own.
    DateModule::NowPagedate = day;
    if (m) {
        m->LoadDayFile();
        m->OpenBrauz();
    }
    return true;
}

// Counts from the open page's date, not from Kaisibi, and answers as openDay does.
bool SyuKeiWindow::movePage(qint64 days)
{
    DateValue d = DateModule::NowPagedate;
    d.addDays(days);
    return openDay(d);
}

bool SyuKeiWindow::lblHiniti_MouseDown(int index, const Kit::Press &p)
{
    // Index 0 is the week label, which opens no day; 1 to 7 are the days of the period.
    if (p.contextual || index < 1 || index > 7)
        return false;
    // A refused page change leaves the selected column where it was.
    if (!openDay(plusDays(Kaisibi, index - 1)))
        return false;
    // Labels count from 1 and the table's day columns from 3: label 1 selects column 3, label 7
    // column 9.
    ClickColumn = index + 2;
    SentakuHiduke();
    return false;
}

bool SyuKeiWindow::lblHiniti_ConstructContextualMenu(int index, QMenu &menu)
{
    if (index < 0 || index > 7)
        return false;
    // The week label and the first day both start from Kaisibi; label 4 starts three days later.
    const DateValue base = plusDays(Kaisibi, index == 0 ? 0 : index - 1);
    // Seventeen entries a week apart: eight before the shown week, itself, and eight after.
    for (int n = -8; n <= 8; ++n) {
        const DateValue e = plusDays(base, 7 * n);
        // A separator goes above an entry whose year differs from the week before it: with 30
        // December followed by 6 January, it stands above 6 January.
        if (e.Year() != plusDays(e, -7).Year())
            menu.addSeparator();
        const QString mark = n == 0 ? Atari() : AtariJanai();
        const QString w = QString::number(SyuKeiData::WeekOfYear(e));
        const QString l = SyuKeiData::DateText(e);
        const QString text = index == 0
                                 ? mark + QStringLiteral("第") + w + QStringLiteral("週（") + l + QStringLiteral("〜）")
                                 : mark + l + QStringLiteral("（第") + w + QStringLiteral("週）");
        QAction *a = menu.addAction(text);
        // The entry carries its date; the shown week's entry none.
        if (n != 0)
            a->setData(e.DayNumber());
    }
    return true;
}

bool SyuKeiWindow::lblHiniti_ContextualMenuAction(int index, QAction *item)
{
    // The shown week's entry has no data and so ends here without a reload.
    if (!item || !item->data().isValid() || index < 0 || index > 7)
        return false;
    // The entry's day number counts from 1 January 1904 as day 0, so adding it to that date gives
    // the day back.
    DateValue d(1904, 1, 1);
    d.addDays(item->data().toLongLong());
    // Undoes the offset used when the menu was built: label 4 with 10 July chosen gives a start of
    // 7 July. The start is not passed through GetKaisibi, so a period shifted by single days keeps
    // its weekday.
    Kaisibi = index == 0 ? d : plusDays(d, -(index - 1));
    Junbi();
    return false;
}

// Picking a day in the calendar, and moving it by month and year with the
// arrow labels, the current-month label, the arrow keys and the Move menu.
#include <QLabel>

#include "core/DateModule.h"
#include "platform/Keyboard.h"
#include "storage/AppearanceModule.h"
#include "ui/calendar/CalendarWindow.h"
#include "ui/kit/Menus.h"
#include "ui/main/RectangleControl.h"

// Cells outside the month have no number and ignore the press. The selected cell is passed as the
// one to clear, so pressing the selected day again gives SelADay two equal indexes, which brings
// the main window forward.
bool CalendarWindow::DayRect_MouseDown(int index)
{
    if (!CBtn(index)->text().isEmpty())
        SelADay(SelRect, index);
    return false;
}

bool CalendarWindow::DayText_MouseDown(int index)
{
    return DayRect_MouseDown(index);
}

// Moves the mark from one cell to another and the day page with it; -1 for either index skips that
// half. The diary is stored before NowPagedate changes, while the page still stands on the day it
// belongs to.
void CalendarWindow::SelADay(qint64 clear, qint64 select)
{
    // A typed diary that cannot be stored keeps the page and the selection.
    if (select >= 0 && !CalendarPageLink::saveDiary())
        return;
    if (select >= 0) {
        DateModule::NowPagedate = DateValue(Ctoday.Year(), Ctoday.Month(), CBtn(int(select))->text().toLongLong());
        // A day that cannot be read keeps the page on its day, and the
        // calendar its selection.
        if (!CalendarPageLink::loadDayFile())
            return;
        CalendarPageLink::openBrauz();
    }
    // Clearing comes before marking, so a day that is both cleared and selected ends up marked.
    if (clear >= 0)
        setDayFill(int(clear), AppearanceModule::MainBackColor);
    if (select >= 0) {
        SelRect = select;
        setDayFill(int(select), AppearanceModule::BackColorCalSentaku);
    }
    if (clear == select)
        CalendarPageLink::showMain();
}

// The large arrow over the whole month while the page turns.
void CalendarWindow::showPageEffect(const QString &mark)
{
    PageEffectLabel->setGeometry(0, 0, contentWidth(), contentHeight());
    PageEffectLabel->setAlignment(Qt::AlignCenter);
    PageEffectLabel->setText(QString());
    QFont f = PageEffectLabel->font();
    // The size follows the window: a content height of 343 gives 49 points.
    f.setPointSizeF(contentHeight() / 7.0);
    PageEffectLabel->setFont(f);
    PageEffectLabel->setVisible(true);
    PageEffectLabel->raise();
    PageEffectLabel->setText(mark);
}

void CalendarWindow::hidePageEffect()
{
    PageEffectLabel->setText(QString());
    PageEffectLabel->setVisible(false);
}

void CalendarWindow::Zengetu()
{
    showPageEffect(QStringLiteral("<"));
    // Paints the arrow at once. CLhyoji runs before control returns to the event loop, so a merely
    // scheduled paint would come too late.
    repaint();
    // Day 1 exists in every month, so the change of month cannot meet a missing day such as 31
    // February.
    Ctoday.setDay(1);
    // January passes month 0 here and relies on setMonth carrying into the year before. CLhyoji
    // then holds the result within 1950 to 2039.
    Ctoday.setMonth(Ctoday.Month() - 1);
    CLhyoji();
    hidePageEffect();
}

void CalendarWindow::YokuGetu()
{
    showPageEffect(QStringLiteral(">"));
    Ctoday.setDay(1);
    Ctoday.setMonth(Ctoday.Month() + 1);
    CLhyoji();
    hidePageEffect();
}

void CalendarWindow::Zennen()
{
    if (Ctoday.Year() > 1950) {
        Ctoday.setDay(1);
        Ctoday.setYear(Ctoday.Year() - 1);
        CLhyoji();
    }
}

void CalendarWindow::YokuNen()
{
    if (Ctoday.Year() < 2040) {
        Ctoday.setDay(1);
        Ctoday.setYear(Ctoday.Year() + 1);
        CLhyoji();
    }
}

bool CalendarWindow::PrevMonth_MouseDown()
{
    if (Platform::isShiftDown())
        Zennen();
    else
        Zengetu();
    return false;
}

bool CalendarWindow::NextMonth_MouseDown()
{
    if (Platform::isShiftDown())
        YokuNen();
    else
        YokuGetu();
    return false;
}

bool CalendarWindow::ThisMonth_MouseDown()
{
    Ctoday = DateModule::Today();
    CLhyoji();
    return false;
}

// Expects the single characters that keyPressEvent makes: 28 to 31 for left, right, up and down,
// 13 and 3 for the two Enter keys. The arrows do nothing until a day is selected.
bool CalendarWindow::Event_KeyDown(const QString &key)
{
    if (key.size() != 1)
        return false;
    const int code = key.at(0).unicode();
    if (code == 13 || code == 3) {
        CalendarPageLink::showMain();
        return false;
    }
    if (code < 28 || code > 31)
        return false;
    const qint64 v = SelRect;
    if (v < 0)
        return false;
    // Takes only the mark off; no page is loaded until the target day is known.
    SelADay(v, -1);
    const auto empty = [this](qint64 n) { return CBtn(int(n))->text().isEmpty(); };
    qint64 n = 0;
    qint64 start = 0;
    qint64 step = 0;
    bool back = false;
    bool cross = false;
    switch (code) {
    case 28:
        // Left past the first day starts at cell 41 of the month before and walks back over the
        // empty cells to its last day.
        n = v - 1;
        back = true;
        cross = n < 0 || empty(n);
        start = 41;
        step = -1;
        break;
    case 29:
        n = v + 1;
        cross = n > 41 || empty(n);
        start = 0;
        step = 1;
        break;
    case 30:
        n = v - 7;
        back = true;
        cross = n < 0 || empty(n);
        // Both starts are in the last row, in the column of v: cell 3 gives 38, and cell 10 with
        // an empty cell above it gives 38 too.
        start = n < 0 ? v + 35 : v + 28;
        step = -7;
        break;
    default:
        n = v + 7;
        cross = n > 41 || empty(n);
        // All three starts are in the first row, in the column of v: cells 41, 34 and 27 each give
        // 6.
        start = n > 41 ? v - 35 : (v - 28 < 0 ? v - 21 : v - 28);
        step = 7;
        break;
    }
    // The month must be redrawn before the search, because the emptiness of a cell is read from
    // the numbers now on show.
    if (cross) {
        if (back)
            Zengetu();
        else
            YokuGetu();
        n = start;
        while (n >= 0 && n < kCells && empty(n))
            n += step;
    }
    // The old mark is already gone, so there is no cell to clear.
    if (n >= 0 && n < kCells)
        SelADay(-1, n);
    return false;
}

void CalendarWindow::Event_EnableMenuItems()
{
    for (const char *name : {"MClose", "MPrev", "MNext"})
        if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
            item->setEnabled(true);
}

bool CalendarWindow::_MNext_Action()
{
    YokuGetu();
    return true;
}

bool CalendarWindow::_MPrev_Action()
{
    Zengetu();
    return true;
}

/*
 * Fills the calendar slots of MainOpeners, so that a caller using those slots can open the
 * calendar, the mini calendar and the holiday settings.
 */
#include "ui/calendar/CalendarInstall.h"

#include "ui/calendar/CalendarWindow.h"
#include "ui/calendar/SyukujituWindow.h"
#include "ui/main/MainOpeners.h"

namespace CalendarInstall {

void install()
{
    MainOpeners::Slots &o = MainOpeners::openers();
    o.openCalendar = [] { CalendarWindow::OpenCalendar(); };
    o.showMiniCalendar = [](qint64 left, qint64 top) { CalendarWindow::ShowMiniCalendar(left, top); };
    o.openSyukujitu = [](QWidget *parent) { SyukujituWindow::Open(parent); };
}

} // namespace CalendarInstall

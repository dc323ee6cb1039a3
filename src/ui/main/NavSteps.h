#pragma once
// The date arithmetic and texts of the day page's navigation: page steps,
// the date-shift menus of the date labels, the help texts of the arrows and
// the step that a Shift-press on a date label chooses. Nothing here touches a
// window, so the rules can be checked on their own.
#include <QList>
#include <QString>
#include <QtGlobal>

#include "platform/DateValue.h"

namespace Nav {

// Step codes of the page moves (App.SelInterval keeps one of them).
enum StepCode : qint64 { Day = 1, Week = 2, Month = 3, Year = 4, PageWithEntries = 5 };

// Moves d by one step of the code, in calendar steps: day, seven days, the
// month field or the year field (a day the new month lacks carries into the
// next month: 31 January + 1 month is 3 March). Code 5 moves to the nearest
// earlier or later day with a transaction; when there is none d stays and the
// message of that direction is shown, and when the book cannot be read d
// stays and that is said, once, as the move's failure. A code
// outside 1 to 5 can only come from a damaged setting and moves one day.
// Returns whether d changed.
bool stepPage(DateValue &d, qint64 code, bool backward);

// The four date labels that offer a menu of dates around the page.
enum class ShiftUnit { Year, Month, Day, Week };

// One entry of a date-shift menu. The date travels with the entry; the
// caption is only for the eye.
struct ShiftEntry {
    QString caption;
    DateValue date;
    bool current = false; // the page itself, marked and without effect
};
// The entries of a label's menu, earliest first: years -5..+5, months
// -12..+12, days -16..+16, weeks -8..+8 around the page.
QList<ShiftEntry> shiftMenu(const DateValue &page, ShiftUnit unit);
// The date text of the menus: "2021年3月5日".
QString menuDateText(const DateValue &d);

// The help line of an arrow for the chosen step: "翌日のページ" (or "前日のページ")
// with the Shift hint of the step, then "を開きます。".
QString arrowHelp(bool forward, qint64 selInterval);

// The step a Shift-press on a date label chooses: the year, month and
// weekday labels toggle between their own step and 5; the day labels always
// choose 5.
enum class DateLabel { Nen, Tuki, Niti, Youbi, Gatu, NitiCaption };
qint64 shiftPressStep(DateLabel label, qint64 current);

} // namespace Nav

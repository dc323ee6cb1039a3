#pragma once
// The date helpers that the settings store needs beside the rest of
// DateModule (core/DateModule.h): the two module dates, the date and time
// codes, and the two dates that the book's settings remember.
#include <QString>

#include "platform/DateValue.h"

namespace DateModule {

// The page date: the day the main window shows, today at 00:00:00 after
// initDates.
extern DateValue NowPagedate;
// The undetermined date: 31 December 9999 with the time of day at which
// initDates ran. The parsers give back a date equal to it for input that holds
// no date; callers compare their result with it.
extern DateValue unfixedDate;

// Two dates that the book's settings remember.
extern DateValue tempHikiDate;
extern DateValue tempKaiDate;

// Clears the time of day of d and returns d itself.
DateValue &JikanKirisute(DateValue &d);
// Today at 00:00:00, a new date.
DateValue Today();
// "yyyymmdd": the year padded to four digits (only its last four digits when
// above 9999), month and day to two.
QString Get8KetaFromDate(const DateValue &d);
// "hhmmss".
QString Get6KetaFromTime(const DateValue &d);
// The date at 00:00:00 of an 8-character code, or unfixedDate for a text of
// any other length. The parts are not checked: impossible values carry.
DateValue GetDateFrom8keta(const QString &code);

} // namespace DateModule

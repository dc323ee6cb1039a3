#pragma once
// Dates of the household book: the 8-, 6- and 14-digit codes in which the
// databases keep dates, the date texts shown to and typed by the user,
// accounting months and years derived from the closing-day settings, public
// holidays and the business-day shift.
//
// Every day step here is a calendar step on DateValue, never a count of
// seconds, so a daylight-saving change of the host's time zone never moves a
// date. Dates are returned by value; a function that changes the caller's date
// takes it by non-const reference.
#include <QString>
#include <QtGlobal>
#include <optional>

#include "core/KanjoKamokuModule.h"
#include "platform/DateValue.h"
#include "storage/DateModuleGlobals.h"

namespace DateModule {

// ---- date codes and validity ----
// NowPagedate, unfixedDate, JikanKirisute, Today, Get8KetaFromDate,
// Get6KetaFromTime and GetDateFrom8keta live with the settings store, which
// reads and writes date codes too (storage/DateModuleGlobals.h).

// Creates the two module dates; called once at start-up.
void initDates();
// The moment of a 14-digit stamp (missing time digits read 0), or unfixedDate
// for a stamp shorter than 8 characters.
DateValue GetDateTimeFrom14Keta(const QString &stamp);
// A copy of d (time kept) on the last day of its month.
DateValue GetGetumatuDate(const DateValue &d);
// True for a real date between 1900-01-01 and 2200-12-31.
bool CheckDate(qint64 y, qint64 m, qint64 d);
// The same check on the year, month and day read from characters 1-4, 5-6 and
// 7-8 of a date code.
bool CheckDate(const QString &code);
bool CheckDate(const DateValue &d);
// Gregorian leap year.
bool CheckUruuDosi(qint64 y);

// ---- date texts and typed dates ----

// Weekday name of dayOfWeek (1 Sunday .. 7 Saturday): language 0 Japanese
// ("日"), 1 English ("Sun"); the empty text otherwise.
QString getYoubiSt(qint64 dayOfWeek, qint64 language);
// "2024年3月5日（火）".
QString TomekariLongDate(const DateValue &d);
// Year, month and day without leading zeros joined by separator ("/" when
// empty); the separator "年月日" gives "2024年3月5日" ("3月5日" without year).
QString TomekariShortDate(const DateValue &d, const QString &separator, bool withYear);
// Hour, minute and second, two digits each, joined by separator.
QString tomekariJihunbyo(const DateValue &d, const QString &separator);
// A typed date "y.m.d" (years 0-49 are 2000-2049, 50-99 are 1950-1999),
// "y/m/d" (the year as typed) or "y年m月d日" (blanks ignored), at 00:00:00;
// no validity check, impossible values carry. Any other text gives a date
// equal to unfixedDate.
DateValue GetDate(const QString &text);
// A date typed with one of the separators . / - ・ ／ ー blank, ideographic
// blank or ．(the last of these in that order that occurs is the one used), or
// written with 年月日; full-width digits count and a year below 100 gets 2000
// added. Gives the date at 00:00:00 when it is valid (CheckDate), unfixedDate
// otherwise; a text without separator is read as a date code.
DateValue GetDateFromSepAri(const QString &text);
// The date written as …年…月…日 inside a longer text (a window title), with
// the current time of day; unfixedDate when it is not a valid date.
DateValue GetDateFromTextTochu(const QString &text);
// The date code of the nearest day before (previous) or after the given code
// that has a transaction in the open book, in name (yyyymmdd); NoRow when
// there is none; Failed with the reason when the book cannot be connected or
// read. Says nothing.
KanjoKamokuModule::Lookup LookupPrevNextPage8keta(const QString &code, bool previous);

// ---- accounting months and years ----
// They follow App.SimeBi (closing day, 0 = month end), App.SimeDoniti (0 no
// shift, 1/2 closing day moved back/forward to a business day, 3/4 first day
// moved back/forward) and App.SimeTuki (closing month of the year), read at
// every call. Every result is a new date at 00:00:00.

// First day of the accounting month (year, month).
DateValue GetStartGatudo(qint64 year, qint64 month);
// Last day of the accounting month (year, month): the day before the first
// day of the next one.
DateValue GetFinishGatudo(qint64 year, qint64 month);
// Day 1 of the calendar month that names the accounting month containing d.
// Only the date of d counts, not its time of day.
DateValue GetGatudo(const DateValue &d);
// The accounting year containing d, named after the calendar year of its
// first accounting month.
qint64 GetNendo(const DateValue &d);
DateValue GetStartNendo(qint64 year);
DateValue GetFinishNendo(qint64 year);

// ---- public holidays and business days ----

// The names found by the last intSyukujitu, each followed by one blank, or
// "平日" / "振替休日".
extern QString Syukujitumei;
// Evaluates the holiday rules of the application database for the date of d:
// 0 no holiday, 1 a declared working day (exclusion), 2 a holiday of a
// national-holiday rule or an equinox day, 3 a day off of other rules only,
// 4 a substitute holiday (only when checkSubstitute). Weekends as such are 0.
// With checkSubstitute, a day other than a Sunday that is none of these and
// lies between two days of code 2 is the citizens' holiday, code 2 named
// "国民の休日 " (from 1985-12-27 on); substitute holidays begin on 1973-04-12.
// A date whose rules could not be read (no connection, a select that failed,
// a read that broke off part-way) is 0, with the failure said once for this
// turn of the event loop: the form for callers that only show.
qint64 intSyukujitu(const DateValue &d, bool checkSubstitute);
// The same evaluation for callers that act on it: nothing when the rules
// could not be read (said once for this turn of the event loop, as above).
std::optional<qint64> CheckedSyukujitu(const DateValue &d, bool checkSubstitute);
// d itself when it is a business day; otherwise rule 1 moves back and rule 2
// forward to the nearest business day. Any other rule keeps d. The time of
// day of d is kept. A day whose rules could not be read counts as a business
// day: the form for callers that only show.
DateValue GetEigyoBi(const DateValue &d, qint64 rule);
// The same shift for callers that write the date it gives (a recurring
// entry's posting date, a card payment's date): nothing when a day it had to
// look up could not be evaluated (said once).
std::optional<DateValue> CheckedEigyoBi(const DateValue &d, qint64 rule);

// While one lives, a failure to read the holiday rules is not said by the
// evaluations above but kept in the innermost one (the first reason), for a
// caller that says it in the one box of its own command.
class HeldHolidayFailure {
public:
    HeldHolidayFailure();
    ~HeldHolidayFailure();
    HeldHolidayFailure(const HeldHolidayFailure &) = delete;
    HeldHolidayFailure &operator=(const HeldHolidayFailure &) = delete;
    bool failed() const { return failed_; }
    // The database's reason in the words of operationDB::ErrorText.
    const QString &reason() const { return reason_; }

private:
    friend void holdHolidayFailure(const QString &reason);
    HeldHolidayFailure *outer_ = nullptr;
    bool failed_ = false;
    QString reason_;
};
void holdHolidayFailure(const QString &reason);

} // namespace DateModule

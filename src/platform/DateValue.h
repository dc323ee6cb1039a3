#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// A zone-less calendar date with a time of day. Every field may be set out of
// range and carries into the larger fields (month 13 is January of the next
// year, day 0 the last day of the month before). The seconds count runs from
// 1904-01-01 00:00:00. Day steps are calendar steps: there is no time zone, so
// a daylight-saving change never moves a date.
//
// A value holds the years kMinYear to kMaxYear. A change whose result would
// leave them (whatever its fields, however large) fails: it returns false
// and leaves the value as it was, never wrapping round.
class DateValue {
public:
    static constexpr qint64 kMinYear = -999'999'999;
    static constexpr qint64 kMaxYear = 999'999'999;

    // The current moment of the platform clock.
    DateValue();
    DateValue(qint64 year, qint64 month, qint64 day, qint64 hour = 0, qint64 minute = 0, qint64 second = 0);
    // A result outside the years held gives 1904-01-01, as does a
    // constructor given such fields.
    static DateValue fromTotalSeconds(qint64 seconds);
    static DateValue fromQDateTime(const QDateTime &dt);
    static DateValue fromQDate(const QDate &d);

    qint64 Year() const { return y_; }
    qint64 Month() const { return m_; }
    qint64 Day() const { return d_; }
    qint64 Hour() const { return h_; }
    qint64 Minute() const { return mi_; }
    qint64 Second() const { return s_; }
    // 1 Sunday to 7 Saturday.
    int DayOfWeek() const;
    qint64 TotalSeconds() const;
    // Days since 1904-01-01.
    qint64 DayNumber() const;

    // Each change gives false, and changes nothing, when its result leaves
    // the years held.
    bool setYear(qint64 v);
    bool setMonth(qint64 v);
    bool setDay(qint64 v);
    bool setHour(qint64 v);
    bool setMinute(qint64 v);
    bool setSecond(qint64 v);
    bool setTotalSeconds(qint64 v);
    // Sets every field at once, then carries.
    bool set(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second);

    // Calendar steps.
    bool addDays(qint64 n);
    bool addMonths(qint64 n);
    bool addYears(qint64 n);

    // Number of days in the month of this date.
    int DaysInMonth() const;
    static int DaysInMonth(qint64 year, qint64 month);
    static bool IsLeapYear(qint64 year);

    QDate toQDate() const;
    QDateTime toQDateTime() const;

    bool sameDay(const DateValue &o) const { return y_ == o.y_ && m_ == o.m_ && d_ == o.d_; }
    friend bool operator==(const DateValue &a, const DateValue &b) { return a.TotalSeconds() == b.TotalSeconds(); }
    friend auto operator<=>(const DateValue &a, const DateValue &b) { return a.TotalSeconds() <=> b.TotalSeconds(); }

private:
    friend struct DateFields;
    qint64 y_ = 1904, m_ = 1, d_ = 1, h_ = 0, mi_ = 0, s_ = 0;
};

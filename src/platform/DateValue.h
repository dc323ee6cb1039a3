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
class DateValue {
public:
    // The current moment of the platform clock.
    DateValue();
    DateValue(qint64 year, qint64 month, qint64 day, qint64 hour = 0, qint64 minute = 0, qint64 second = 0);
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

    void setYear(qint64 v);
    void setMonth(qint64 v);
    void setDay(qint64 v);
    void setHour(qint64 v);
    void setMinute(qint64 v);
    void setSecond(qint64 v);
    void setTotalSeconds(qint64 v);
    // Sets every field at once, then carries.
    void set(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second);

    // Calendar steps.
    void addDays(qint64 n) { setDay(d_ + n); }
    void addMonths(qint64 n) { setMonth(m_ + n); }
    void addYears(qint64 n) { setYear(y_ + n); }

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
    void normalize();
    qint64 y_ = 1904, m_ = 1, d_ = 1, h_ = 0, mi_ = 0, s_ = 0;
};

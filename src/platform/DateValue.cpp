#include "platform/DateValue.h"

#include "platform/Clock.h"

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, qint64 &y, qint64 &m, qint64 &d)
{
    z += 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

const qint64 kEpochDays = daysFromCivil(1904, 1, 1);

} // namespace

DateValue::DateValue()
{
    const QDateTime now = Platform::clock().now();
    set(now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
        now.time().second());
}

DateValue::DateValue(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second)
{
    set(year, month, day, hour, minute, second);
}

DateValue DateValue::fromTotalSeconds(qint64 seconds)
{
    DateValue v(1904, 1, 1);
    v.setTotalSeconds(seconds);
    return v;
}

DateValue DateValue::fromQDateTime(const QDateTime &dt)
{
    return DateValue(dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                     dt.time().second());
}

DateValue DateValue::fromQDate(const QDate &d) { return DateValue(d.year(), d.month(), d.day()); }

void DateValue::set(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second)
{
    y_ = year;
    m_ = month;
    d_ = day;
    h_ = hour;
    mi_ = minute;
    s_ = second;
    normalize();
}

void DateValue::normalize()
{
    // Months carry into years first, then everything below the month is a
    // plain count of seconds from the first of that month.
    const qint64 mz = m_ - 1;
    y_ += floorDiv(mz, 12);
    m_ = mz - floorDiv(mz, 12) * 12 + 1;
    const qint64 days = daysFromCivil(y_, m_, 1) + (d_ - 1);
    const qint64 secs = days * 86400 + h_ * 3600 + mi_ * 60 + s_;
    const qint64 dayCount = floorDiv(secs, 86400);
    qint64 rest = secs - dayCount * 86400;
    civilFromDays(dayCount, y_, m_, d_);
    h_ = rest / 3600;
    rest %= 3600;
    mi_ = rest / 60;
    s_ = rest % 60;
}

qint64 DateValue::DayNumber() const { return daysFromCivil(y_, m_, d_) - kEpochDays; }

qint64 DateValue::TotalSeconds() const { return DayNumber() * 86400 + h_ * 3600 + mi_ * 60 + s_; }

void DateValue::setTotalSeconds(qint64 v)
{
    const qint64 days = floorDiv(v, 86400);
    qint64 rest = v - days * 86400;
    civilFromDays(days + kEpochDays, y_, m_, d_);
    h_ = rest / 3600;
    rest %= 3600;
    mi_ = rest / 60;
    s_ = rest % 60;
}

int DateValue::DayOfWeek() const
{
    // 1970-01-01 was a Thursday (5).
    const qint64 z = daysFromCivil(y_, m_, d_);
    return int((z + 4) - floorDiv(z + 4, 7) * 7) + 1;
}

void DateValue::setYear(qint64 v) { set(v, m_, d_, h_, mi_, s_); }
void DateValue::setMonth(qint64 v) { set(y_, v, d_, h_, mi_, s_); }
void DateValue::setDay(qint64 v) { set(y_, m_, v, h_, mi_, s_); }
void DateValue::setHour(qint64 v) { set(y_, m_, d_, v, mi_, s_); }
void DateValue::setMinute(qint64 v) { set(y_, m_, d_, h_, v, s_); }
void DateValue::setSecond(qint64 v) { set(y_, m_, d_, h_, mi_, v); }

bool DateValue::IsLeapYear(qint64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateValue::DaysInMonth(qint64 year, qint64 month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    DateValue first(year, month, 1);
    const int m = int(first.Month());
    return m == 2 && IsLeapYear(first.Year()) ? 29 : days[m - 1];
}

int DateValue::DaysInMonth() const { return DaysInMonth(y_, m_); }

QDate DateValue::toQDate() const { return QDate(int(y_), int(m_), int(d_)); }

QDateTime DateValue::toQDateTime() const
{
    return QDateTime(toQDate(), QTime(int(h_), int(mi_), int(s_)));
}

/*
 * Turns calendar fields into a day or second count and back, which is how out-of-range fields get
 * normalised. The setters and calendar steps pass through DateFields::carry(), which works in 128
 * bits and writes the fields only once the result is known to fit. setTotalSeconds() does the same
 * split from a 64-bit count. Day counts run from 1970 inside the helpers and are shifted to 1904
 * for callers.
 */
#include "platform/DateValue.h"

#include "platform/Clock.h"

namespace {

// Wide enough that no sum or product of carried fields overflows, whatever
// 64-bit values they start from.
__extension__ typedef __int128 Wide;

// C++ division truncates toward zero; this rounds down, so remainders stay non-negative for a
// positive divisor. floorDiv(-1, 86400) is -1, not 0.
template <typename T> constexpr T floorDiv(T a, T b)
{
    T q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
template <typename T> constexpr T daysFromCivil(T y, T m, T d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const T era = floorDiv<T>(y, 400);
    const T yoe = y - era * 400;
    // Day of the March-based year, from 0: 1 March gives 2 / 5 + 0 = 0, 1 April gives 155 / 5 + 0
    // = 31.
    const T doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const T doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days; 719468 is the count from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, qint64 &y, qint64 &m, qint64 &d)
{
    z += 719468;
    const qint64 era = floorDiv<qint64>(z, 146097);
    const qint64 doe = z - era * 146097;
    // Leap days are taken out before dividing. The last day of an era, 146096, gives (146096 - 100
    // + 4 - 1) / 365 = 399, where a plain division would give 400.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

// Comes to -24107, as 1904 lies before 1970.
constexpr qint64 kEpochDays = daysFromCivil<qint64>(1904, 1, 1);
// The first and the last day held, from 1970-01-01. Constants, so that
// dates built while the program starts up already see them.
constexpr qint64 kFirstDay = daysFromCivil<qint64>(DateValue::kMinYear, 1, 1);
constexpr qint64 kLastDay = daysFromCivil<qint64>(DateValue::kMaxYear, 12, 31);

} // namespace

// The fields of a date, carried from fields of any size.
struct DateFields {
    // Months carry into years first, then everything below the month is a
    // plain count of seconds from the first of that month. False, touching
    // nothing, when the result leaves the years held.
    static bool carry(DateValue &v, Wide year, Wide month, Wide day, Wide hour, Wide minute, Wide second)
    {
        // Zero-based, so that month 0 gives mz = -1, hence the year before and m = 12.
        const Wide mz = month - 1;
        const Wide y = year + floorDiv<Wide>(mz, 12);
        const Wide m = mz - floorDiv<Wide>(mz, 12) * 12 + 1;
        const Wide secs = (daysFromCivil<Wide>(y, m, 1) + (day - 1)) * 86400 + hour * 3600 + minute * 60 + second;
        const Wide days = floorDiv<Wide>(secs, 86400);
        // Checked before any write, so a failure leaves v whole; passing it also makes the
        // narrowing to 64 bits below lossless.
        if (days < kFirstDay || days > kLastDay)
            return false;
        qint64 rest = qint64(secs - days * 86400);
        civilFromDays(qint64(days), v.y_, v.m_, v.d_);
        v.h_ = rest / 3600;
        rest %= 3600;
        v.mi_ = rest / 60;
        v.s_ = rest % 60;
        return true;
    }
};

DateValue::DateValue()
{
    // Read once, so that all six fields come from the same moment.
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
    // Explicit fields, since the default constructor would leave the current time in place if the
    // count is refused.
    DateValue v(1904, 1, 1);
    v.setTotalSeconds(seconds);
    return v;
}

DateValue DateValue::fromQDateTime(const QDateTime &dt)
{
    return DateValue(dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                     dt.time().second());
}

DateValue DateValue::fromQDate(const QDate &d)
{
    return DateValue(d.year(), d.month(), d.day());
}

bool DateValue::set(qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second)
{
    return DateFields::carry(*this, year, month, day, hour, minute, second);
}

bool DateValue::addDays(qint64 n)
{
    // Widened before adding, as a large n could overflow 64 bits.
    return DateFields::carry(*this, y_, m_, Wide(d_) + n, h_, mi_, s_);
}
bool DateValue::addMonths(qint64 n)
{
    // The day isn't clamped to the new month: 31 January 2023 plus one month is 31 February, which
    // carries to 3 March.
    return DateFields::carry(*this, y_, Wide(m_) + n, d_, h_, mi_, s_);
}
bool DateValue::addYears(qint64 n)
{
    return DateFields::carry(*this, Wide(y_) + n, m_, d_, h_, mi_, s_);
}

qint64 DateValue::DayNumber() const
{
    return daysFromCivil<qint64>(y_, m_, d_) - kEpochDays;
}

qint64 DateValue::TotalSeconds() const
{
    return DayNumber() * 86400 + h_ * 3600 + mi_ * 60 + s_;
}

bool DateValue::setTotalSeconds(qint64 v)
{
    const qint64 days = floorDiv<qint64>(v, 86400);
    // Dividing by 86400 has already made days small enough that adding kEpochDays can't overflow.
    if (days + kEpochDays < kFirstDay || days + kEpochDays > kLastDay)
        return false;
    qint64 rest = v - days * 86400;
    civilFromDays(days + kEpochDays, y_, m_, d_);
    h_ = rest / 3600;
    rest %= 3600;
    mi_ = rest / 60;
    s_ = rest % 60;
    return true;
}

int DateValue::DayOfWeek() const
{
    // 1970-01-01 was a Thursday (5).
    const qint64 z = daysFromCivil<qint64>(y_, m_, d_);
    // Day 0 gives 4 + 1 = 5. Rounding down keeps earlier dates in range: day -5 gives -1 + 7 + 1 =
    // 7, a Saturday.
    return int((z + 4) - floorDiv<qint64>(z + 4, 7) * 7) + 1;
}

bool DateValue::setYear(qint64 v)
{
    return set(v, m_, d_, h_, mi_, s_);
}
bool DateValue::setMonth(qint64 v)
{
    return set(y_, v, d_, h_, mi_, s_);
}
bool DateValue::setDay(qint64 v)
{
    return set(y_, m_, v, h_, mi_, s_);
}
bool DateValue::setHour(qint64 v)
{
    return set(y_, m_, d_, v, mi_, s_);
}
bool DateValue::setMinute(qint64 v)
{
    return set(y_, m_, d_, h_, v, s_);
}
bool DateValue::setSecond(qint64 v)
{
    return set(y_, m_, d_, h_, mi_, v);
}

bool DateValue::IsLeapYear(qint64 y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateValue::DaysInMonth(qint64 year, qint64 month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Carries the month before the table is indexed: month 13 of 2023 becomes January 2024. A
    // refused year leaves January 1904, hence 31.
    DateValue first(year, month, 1);
    const int m = int(first.Month());
    return m == 2 && IsLeapYear(first.Year()) ? 29 : days[m - 1];
}

int DateValue::DaysInMonth() const
{
    return DaysInMonth(y_, m_);
}

QDate DateValue::toQDate() const
{
    // The years held fit in an int, so the casts lose nothing.
    return QDate(int(y_), int(m_), int(d_));
}

QDateTime DateValue::toQDateTime() const
{
    return QDateTime(toQDate(), QTime(int(h_), int(mi_), int(s_)));
}

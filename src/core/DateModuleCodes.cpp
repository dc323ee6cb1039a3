// Date codes and validity.
#include "core/DateModule.h"

#include "storage/App.h"

namespace DateModule {

// Both get their real values in initDates; these only keep static
// initialisation away from the clock.
DateValue NowPagedate(1904, 1, 1);
DateValue unfixedDate(9999, 12, 31);

void initDates()
{
    DateValue today;
    NowPagedate = JikanKirisute(today);
    DateValue undetermined;
    // Month before day before year, so that no field carries whatever today is.
    undetermined.setMonth(12);
    undetermined.setDay(31);
    undetermined.setYear(9999);
    unfixedDate = undetermined;
}

DateValue &JikanKirisute(DateValue &d)
{
    d.setHour(0);
    d.setMinute(0);
    d.setSecond(0);
    return d;
}

QString Get8KetaFromDate(const DateValue &d)
{
    QString year = TomekariApp::zerozerozeroSet(quint64(qMax<qint64>(d.Year(), 0)));
    if (year.size() > 4)
        year = year.right(4);
    return year + TomekariApp::zeroSet(quint64(d.Month())) + TomekariApp::zeroSet(quint64(d.Day()));
}

QString Get6KetaFromTime(const DateValue &d)
{
    return TomekariApp::zeroSet(quint64(d.Hour())) + TomekariApp::zeroSet(quint64(d.Minute())) +
           TomekariApp::zeroSet(quint64(d.Second()));
}

DateValue GetDateFrom8keta(const QString &code)
{
    if (code.size() != 8)
        return unfixedDate;
    // Built from all three parts at once: the same as day 1, then year, month
    // and day, so today's day never carries into the result.
    return DateValue(TomekariApp::ValInt(QStringView(code).mid(0, 4)), TomekariApp::ValInt(QStringView(code).mid(4, 2)),
                     TomekariApp::ValInt(QStringView(code).mid(6, 2)));
}

DateValue GetDateTimeFrom14Keta(const QString &stamp)
{
    if (stamp.size() < 8)
        return unfixedDate;
    DateValue d = GetDateFrom8keta(stamp.left(8));
    const QStringView s(stamp);
    d.set(d.Year(), d.Month(), d.Day(), TomekariApp::ValInt(s.mid(8, 2)), TomekariApp::ValInt(s.mid(10, 2)),
          TomekariApp::ValInt(s.mid(12, 2)));
    return d;
}

DateValue GetGetumatuDate(const DateValue &d)
{
    DateValue end = d;
    end.setDay(d.DaysInMonth());
    return end;
}

bool CheckDate(qint64 y, qint64 m, qint64 d)
{
    if (y < 1900 || y > 2200 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    switch (m) {
    case 4:
    case 6:
    case 9:
    case 11:
        return d <= 30;
    case 2:
        return d <= (CheckUruuDosi(y) ? 29 : 28);
    default:
        return true;
    }
}

bool CheckDate(const QString &code)
{
    const QStringView s(code);
    return CheckDate(TomekariApp::ValInt(s.mid(0, 4)), TomekariApp::ValInt(s.mid(4, 2)),
                     TomekariApp::ValInt(s.mid(6, 2)));
}

bool CheckDate(const DateValue &d)
{
    return CheckDate(d.Year(), d.Month(), d.Day());
}

bool CheckUruuDosi(qint64 y)
{
    if (y % 400 == 0)
        return true;
    if (y % 100 == 0)
        return false;
    return y % 4 == 0;
}

} // namespace DateModule

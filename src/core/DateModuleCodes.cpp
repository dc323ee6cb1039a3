// Date codes and validity.
#include "core/DateModule.h"

#include "storage/App.h"

namespace DateModule {

void initDates()
{
    NowPagedate = Today();
    DateValue undetermined;
    // Month before day before year, so that no field carries whatever today is.
    undetermined.setMonth(12);
    undetermined.setDay(31);
    undetermined.setYear(9999);
    unfixedDate = undetermined;
}

DateValue GetDateTimeFrom14Keta(const QString &stamp)
{
    if (stamp.size() < 8)
        return unfixedDate;
    DateValue d = GetDateFrom8keta(stamp.left(8));
    const QStringView s(stamp);
    // Positions past the end of the stamp give empty pieces, so "2024030512" becomes 12:00:00 on 5
    // March 2024.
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
    // The day limit of 31 is settled here, so the switch only has to tighten it for the shorter
    // months.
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
    // A code cut short fails by itself: "202403" leaves the day empty, which reads 0 and is below
    // 1. Characters after the eighth are ignored, so a 14-digit stamp is judged by its date alone.
    return CheckDate(TomekariApp::ValInt(s.mid(0, 4)), TomekariApp::ValInt(s.mid(4, 2)),
                     TomekariApp::ValInt(s.mid(6, 2)));
}

bool CheckDate(const DateValue &d)
{
    return CheckDate(d.Year(), d.Month(), d.Day());
}

bool CheckUruuDosi(qint64 y)
{
    // Must come before the test by 100, which would reject 2000 as it does 1900.
    if (y % 400 == 0)
        return true;
    if (y % 100 == 0)
        return false;
    return y % 4 == 0;
}

} // namespace DateModule

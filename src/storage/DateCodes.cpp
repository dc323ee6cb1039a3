// Date codes: the 8-digit date and 6-digit time texts in which the databases
// and the settings keep dates.
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"

namespace DateModule {

// Both get their real values in initDates; these only keep static
// initialisation away from the clock.
DateValue NowPagedate(1904, 1, 1);
DateValue unfixedDate(9999, 12, 31);

DateValue &JikanKirisute(DateValue &d)
{
    d.setHour(0);
    d.setMinute(0);
    d.setSecond(0);
    return d;
}

DateValue Today()
{
    DateValue d;
    return JikanKirisute(d);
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
    const QStringView s(code);
    return DateValue(TomekariApp::ValInt(s.mid(0, 4)), TomekariApp::ValInt(s.mid(4, 2)),
                     TomekariApp::ValInt(s.mid(6, 2)));
}

} // namespace DateModule

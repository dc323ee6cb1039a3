// Accounting months and years. The bounds follow the closing day, its holiday
// rule and the closing month of the open book, read at every call.
#include "core/DateModule.h"

#include "storage/App.h"

namespace DateModule {

namespace {

DateValue dayAfter(DateValue d)
{
    d.addDays(1);
    return d;
}

DateValue dayBefore(DateValue d)
{
    d.addDays(-1);
    return d;
}

} // namespace

DateValue GetStartGatudo(qint64 year, qint64 month)
{
    const qint64 s = App.SimeBi;
    const qint64 r = App.SimeDoniti;
    if (r <= 2) {
        // The day after the (shifted) closing day of the accounting month
        // before: day s of this calendar month, or the last day of the one
        // before when s is 0.
        const DateValue closing = s > 0 ? DateValue(year, month, s) : DateValue(year, month, 0);
        return dayAfter(GetEigyoBi(closing, r));
    }
    // The first day itself is shifted.
    return GetEigyoBi(DateValue(year, month, s > 0 ? s + 1 : 1), r - 2);
}

DateValue GetFinishGatudo(qint64 year, qint64 month)
{
    const qint64 s = App.SimeBi;
    const qint64 r = App.SimeDoniti;
    if (r <= 2) {
        const DateValue closing = s > 0 ? DateValue(year, month + 1, s) : DateValue(year, month + 1, 0);
        return GetEigyoBi(closing, r);
    }
    return dayBefore(GetEigyoBi(DateValue(year, month + 1, s > 0 ? s + 1 : 1), r - 2));
}

DateValue GetGatudo(const DateValue &d)
{
    DateValue g(d.Year(), d.Month(), 1);
    const qint64 s = App.SimeBi;
    if (s != 0 && d.Day() <= s)
        g.addMonths(-1);
    if (App.SimeDoniti > 0) {
        // Only the day counts: a date on the last day of a period belongs to
        // it whatever its time of day.
        const qint64 day = d.DayNumber();
        if (day < GetStartGatudo(g.Year(), g.Month()).DayNumber())
            g.addMonths(-1);
        else if (day > GetFinishGatudo(g.Year(), g.Month()).DayNumber())
            g.addMonths(1);
    }
    return g;
}

qint64 GetNendo(const DateValue &d)
{
    const DateValue g = GetGatudo(d);
    if (App.SimeTuki == 12)
        return g.Year();
    return g.Month() > App.SimeTuki ? g.Year() : g.Year() - 1;
}

DateValue GetStartNendo(qint64 year)
{
    return App.SimeTuki == 12 ? GetStartGatudo(year, 1) : GetStartGatudo(year, App.SimeTuki + 1);
}

DateValue GetFinishNendo(qint64 year)
{
    return App.SimeTuki == 12 ? GetFinishGatudo(year, 12) : GetFinishGatudo(year + 1, App.SimeTuki);
}

} // namespace DateModule

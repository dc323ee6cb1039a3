#include "ui/main/BalanceGraphs.h"

#include <algorithm>

#include "core/DateModule.h"

namespace BalanceGraphs {

namespace {

// d moved by k calendar months or years with its day kept, or the last day
// of the target month when that month is shorter.
DateValue calendarStep(DateValue d, qint64 unit, qint64 k)
{
    const qint64 day = d.Day();
    d.setDay(1);
    if (unit == 3)
        d.addMonths(k);
    else
        d.addYears(k);
    d.setDay(std::min<qint64>(day, d.DaysInMonth()));
    return d;
}

// d itself when its day lies from first to last, otherwise the nearer of the
// two with d's time of day.
DateValue intoPeriod(DateValue d, const DateValue &first, const DateValue &last)
{
    const DateValue *bound = nullptr;
    if (d.DayNumber() < first.DayNumber())
        bound = &first;
    else if (d.DayNumber() > last.DayNumber())
        bound = &last;
    if (bound)
        d.set(bound->Year(), bound->Month(), bound->Day(), d.Hour(), d.Minute(), d.Second());
    return d;
}

} // namespace

DateValue stepPeriods(const DateValue &d, qint64 unit, qint64 k)
{
    DateValue moved = d;
    switch (unit) {
    case 1:
        moved.addDays(k);
        return moved;
    case 2:
        moved.addDays(7 * k);
        return moved;
    case 3: {
        // A calendar step alone can miss the accounting month: with months
        // closing on the 28th, 31 March back one month is 28 February, which
        // still belongs to the month named January, not February's 1 to 28
        // March.
        DateValue g = DateModule::GetGatudo(d);
        g.addMonths(k);
        return intoPeriod(calendarStep(d, unit, k), DateModule::GetStartGatudo(g.Year(), g.Month()),
                          DateModule::GetFinishGatudo(g.Year(), g.Month()));
    }
    case 4: {
        const qint64 year = DateModule::GetNendo(d) + k;
        return intoPeriod(calendarStep(d, unit, k), DateModule::GetStartNendo(year), DateModule::GetFinishNendo(year));
    }
    default:
        return moved;
    }
}

DateValue trendStart(const DateValue &page, qint64 unit, qint64 periods)
{
    return stepPeriods(page, unit, -(periods - 1));
}

std::array<qint64, 4> sheetHighlight(qint64 kanjo1, qint64 kamoku1, qint64 kanjo2, qint64 kamoku2)
{
    std::array<qint64, 4> ids{-1, -1, -1, -1};
    if (kanjo1 <= -4)
        return ids;
    const bool two = kanjo2 > -4;
    if (kanjo1 < 0 || (two && kanjo2 < 0))
        return ids;
    const auto place = [&ids](qint64 kanjo, qint64 kamoku) {
        const int first = kanjo == 1 ? 0 : 2;
        if (kanjo != 1 && kanjo != 2)
            return;
        ids[ids[first] == -1 ? first : first + 1] = kamoku;
    };
    place(kanjo1, kamoku1);
    if (two)
        place(kanjo2, kamoku2);
    return ids;
}

QString unitWord(qint64 unit)
{
    switch (unit) {
    case 1:
        return QStringLiteral("日次");
    case 2:
        return QStringLiteral("週次");
    case 3:
        return QStringLiteral("月次");
    case 4:
        return QStringLiteral("年次");
    default:
        return QString();
    }
}

} // namespace BalanceGraphs

#include "ui/main/BalanceGraphs.h"

#include <algorithm>

namespace BalanceGraphs {

DateValue trendStart(const DateValue &page, qint64 unit, qint64 periods)
{
    DateValue start = page;
    const qint64 back = periods - 1;
    switch (unit) {
    case 1:
        start.addDays(-back);
        break;
    case 2:
        start.addDays(-7 * back);
        break;
    case 3:
    case 4: {
        // Month and year steps keep the day within the target month (31
        // March back one month is 29 February, not 2 March).
        const qint64 day = start.Day();
        start.setDay(1);
        if (unit == 3)
            start.addMonths(-back);
        else
            start.addYears(-back);
        start.setDay(std::min<qint64>(day, start.DaysInMonth()));
        break;
    }
    default:
        break;
    }
    return start;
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

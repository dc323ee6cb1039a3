#pragma once
// What the balance panel asks of the graph window: one request per graph,
// carrying its own copy of every date, and the rules that derive the
// request's figures from the panel's choice of balance series.
#include <QString>
#include <QtGlobal>
#include <array>

#include "platform/DateValue.h"

namespace BalanceGraphs {

struct Request {
    enum class Kind {
        Breakdown,    // rings of the asset and liability balances as of date
        BalanceSheet, // the balance sheet as of date, with highlighted accounts
        Trend,        // the balance trend of one or two series
    };
    Kind kind = Kind::Breakdown;
    DateValue date;     // Breakdown, BalanceSheet
    qint64 layout = 1;  // Breakdown: 1 to 9
    qint64 slices = 14; // Breakdown: accounts per ring with a slice of their own
    qint64 mode = 2;    // BalanceSheet: 2 the highlight mode
    qint64 limit = 99;  // BalanceSheet: accounts per side with a row of their own
    // BalanceSheet: asset 1, asset 2, liability 1, liability 2 (-1 none).
    std::array<qint64, 4> highlight{-1, -1, -1, -1};
    // Trend: the first period shown at first and now, the number of
    // periods, the unit (1 daily, 2 weekly, 3 monthly, 4 yearly), the
    // series (code and account ID; code2 -4 for one series), and whether
    // hidden accounts count in the group totals.
    DateValue initialStart;
    DateValue start;
    qint64 periods = 0;
    qint64 unit = 3;
    qint64 code1 = -3, id1 = -1, code2 = -4, id2 = -1;
    bool includeHidden = true;
};

// A date k periods of the unit (1 day, 2 week, 3 accounting month, 4
// accounting year) after d, k below 0 going back. Days and weeks are day
// steps. Months and years step d by calendar months or years with its day
// kept (the last day of a shorter month), and a date that falls outside the
// accounting month or year k periods from d's own is moved to the nearer end
// of that period, so the result always lies in it whatever the closing day.
DateValue stepPeriods(const DateValue &d, qint64 unit, qint64 k);
// The first period of a trend of n periods of the unit that ends with the
// period holding the page date: the page date moved back n - 1 periods.
DateValue trendStart(const DateValue &page, qint64 unit, qint64 periods);

// The accounts singled out on the balance sheet for the chosen series
// (codes and IDs): only account series (codes 1 and 2) are highlighted, and
// only when no chosen series is a group.
std::array<qint64, 4> sheetHighlight(qint64 kanjo1, qint64 kamoku1, qint64 kanjo2, qint64 kamoku2);

// "日次", "週次", "月次", "年次" for units 1 to 4.
QString unitWord(qint64 unit);

} // namespace BalanceGraphs

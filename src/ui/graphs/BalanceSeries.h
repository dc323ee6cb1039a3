#pragma once
// The balance-trend engine shared by the one- and two-series trends: period
// end dates by unit (calendar steps only), the balance of a series at each
// period end (one indexed sum up to the first end, then the shown periods'
// movements grouped by day), and the axis scale.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/DateValue.h"

namespace BalanceSeries {

// Series kinds: -3 all accounts (net worth), -1 all assets, -2 all
// liabilities, 1 one asset account, 2 one liability account; kinds 1 and 2
// with an ID below 1 take the movements of the whole class (hidden accounts
// too) and no opening balance.
// Units: 1 day, 2 week, 3 accounting month, 4 accounting year.

// The end of the first period: start itself for days and weeks (weeks end on
// start's weekday), the last day of the accounting month or year holding
// start for months and years.
DateValue firstPeriodEnd(const DateValue &start, qint64 unit);
// The end of the period after the one ending on e.
DateValue nextPeriodEnd(const DateValue &e, qint64 unit);
// The ends of min(max(count, 1), 60) periods from start, times cleared.
QList<DateValue> periodEnds(const DateValue &start, qint64 unit, qint64 count);

// The balance of the series at the end of every day of ends (ascending
// yyyymmdd codes): opening balances plus every movement dated on or before
// it; hidden accounts are left out of the group kinds when excludeHidden.
// Liability kinds (2, -2) are negated while App.BoolGraphHusaiPlus is set.
// A balance that leaves the 64-bit range is KeisanHuno, and so is every later
// one of the series. Empty when the book cannot be read (a sum that fails in
// the database included).
std::optional<QList<qint64>> seriesBalances(qint64 kind, qint64 id, const QList<qint64> &ends, bool excludeHidden);
// One as-of balance of the series.
std::optional<qint64> seriesBalanceAt(qint64 kind, qint64 id, const DateValue &date, bool excludeHidden);

// The vertical scale of a series (KeisanHuno balances left out): highest H
// and deepest |L| rounded up,
// axis span S (never below the rounded minScale), grid step G and pixels per
// unit U over an axis of axisHeight pixels.
struct Scale {
    qint64 H = 0, L = 0, S = 0, G = 0;
    double U = 0;
    bool belowZero = false;
};
Scale scaleOf(const QList<qint64> &balances, qint64 minScale, double axisHeight);

} // namespace BalanceSeries

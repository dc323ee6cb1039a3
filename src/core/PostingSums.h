#pragma once
// Sums and balances of many accounts at once, one aggregate query each, for
// the balance panel, the reports and the graphs. Signs as in
// App.GetKanjoKamokuSyukei: debit total minus credit total; assets come out
// positive, debts and income negative.
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace PostingSums {

// Movement of every account or item of one class dated from..to (yyyymmdd,
// both included), by ID; IDs without transactions in the range are absent.
// A failed query or a total beyond the 64-bit range is reported and gives
// an empty result with *ok false (never a total of 0): the caller stops.
QHash<qint64, qint64> GetKamokuBetuSyukei(qint64 kanjo, const QString &fromDate, const QString &toDate,
                                          bool *ok = nullptr);

struct KamokuZandaka {
    qint64 kanjo = 0; // 1 asset, 2 liability
    qint64 kamokuID = 0;
    qint64 zandaka = 0; // opening balance plus the movement up to the date
};
// The balance of every asset and liability account at the end of the day
// date (yyyymmdd), in the order of the class and the account's Junban; shown
// accounts only unless includeHidden. An account whose balance leaves the
// 64-bit range carries KeisanHuno (said once), the others stay exact. Empty
// with *ok false (reported) when the book cannot be read.
QList<KamokuZandaka> GetKamokuBetuZandaka(const QString &date, bool includeHidden, bool *ok = nullptr);

} // namespace PostingSums

#include "ui/main/DayPageRows.h"

#include <algorithm>
#include <limits>

#include "storage/App.h"

namespace DayPageRows {

namespace {
bool isAccount(qint64 k)
{
    return k == 1 || k == 2;
}
} // namespace

Plan plan(qint64 kari, qint64 kasi)
{
    Plan p;
    if (isAccount(kari) && isAccount(kasi)) {
        p.kind = Kind::Transfer;
    } else if (isAccount(kari) && (kasi == 3 || kasi == 4)) {
        // An income credited to its item, or an expense taken back.
        p.kind = Kind::IncomeExpense;
        p.itemSide = Side::Credit;
        p.income = kasi == 3;
        p.reversed = kasi == 4;
    } else if ((kari == 3 || kari == 4) && isAccount(kasi)) {
        // An expense debited to its item, or an income taken back.
        p.kind = Kind::IncomeExpense;
        p.itemSide = Side::Debit;
        p.income = kari == 3;
        p.reversed = kari == 3;
    }
    return p;
}

QString orderKey(qint64 kanjo, qint64 junban)
{
    const QString digits = junban < 0 ? QStringLiteral("00") + QString::number(quint64(junban))
                                      : TomekariApp::zerozeroSet(quint64(junban));
    return QString::number(kanjo) + digits;
}

qint64 amountKey(qint64 amount, bool reversed)
{
    // Worked out in 128 bits and held to the 64-bit range, so that an amount
    // at the very edge (only a damaged book has one) sorts last, never wraps.
    const __int128 key = reversed ? __int128(800000000) - amount : __int128(800000000) + amount;
    return qint64(std::clamp<__int128>(key, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

} // namespace DayPageRows

// The kept balance-trend entry points over the live trend engine.
#include "kept/KeptTrends.h"

#include "ui/graphs/BalanceTrend.h"

namespace Kept {

bool MakeGraphZandakaSuii_1koumoku_bk(GraphWindow &w, const DateValue &firstShownDate, const DateValue &firstDate,
                                      qint64 periodCount, qint64 periodUnit, qint64 itemCode, qint64 accountID,
                                      qint64 /*graphKind*/, bool leaveOutHidden, bool /*spareFlag*/, qint64 rangeFloor)
{
    return BalanceTrend::MakeGraphZandakaSuii_1koumoku(w, firstShownDate, firstDate, periodCount, periodUnit, itemCode,
                                                       accountID, 2, leaveOutHidden, false, rangeFloor);
}

} // namespace Kept

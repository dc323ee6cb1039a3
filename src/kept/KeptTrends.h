#pragma once
// The kept copies of the balance-trend builders: entry points of their own
// names over the live trend engine, which they share. Nothing in the
// application calls them.
#include <QtGlobal>

#include "platform/DateValue.h"

class GraphWindow;

namespace Kept {

// GraphWindow.MakeGraphZandakaSuii_1koumoku_bk: the trend of one series
// (itemCode -3 all accounts, -1 all assets, -2 all liabilities, 1 an asset,
// 2 a liability account) drawn as the live one-series trend draws it; the
// graph kind is always the one-series trend (2) whatever is passed, and
// spareFlag is not read. False when the book could not be read.
bool MakeGraphZandakaSuii_1koumoku_bk(GraphWindow &w, const DateValue &firstShownDate, const DateValue &firstDate,
                                      qint64 periodCount, qint64 periodUnit, qint64 itemCode, qint64 accountID,
                                      qint64 graphKind, bool leaveOutHidden, bool spareFlag, qint64 rangeFloor);

} // namespace Kept

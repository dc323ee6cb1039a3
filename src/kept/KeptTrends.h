#pragma once
// The kept copies of the balance-trend builders: entry points of their own
// names over the live trend engine, which they share. Nothing in the
// application calls them.
#include <QString>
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

// GraphWindow.MakeGraphZandakaSuii_2koumoku_bk: the trend of two series
// drawn as the live two-series trend draws it; the graph kind is always the
// two-series trend (4) whatever is passed, and spareFlag is not read.
bool MakeGraphZandakaSuii_2koumoku_bk(GraphWindow &w, const DateValue &firstShownDate, const DateValue &firstDate,
                                      qint64 periodCount, qint64 periodUnit, qint64 kind1, qint64 kind2, qint64 id1,
                                      qint64 id2, qint64 graphKind, bool leaveOutHidden, bool spareFlag,
                                      qint64 rangeFloor);

// GraphWindow.MakeGraphZandakaSuii_old: the oldest trend of a series of the
// shown accounts, drawn by the live engine with the old frame (plot from 47
// to 367, window 422 high, the right axis from 47 to its layout foot of 362
// with the captions 1 to 10 only), no scale floor (an all-zero series shows
// the no-data window), zero balances 0 high, hover columns over the whole plot,
// the templates' colours for the line and points, no series label, and the
// title naming the series with "_bk". graphType goes to GraphSyurui as
// given. False when the book could not be read.
bool MakeGraphZandakaSuii_old(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                              qint64 unit, qint64 kind, qint64 accountID, qint64 graphType);

// GraphWindow.MakeGraphZandakaSuii_bk: the later kept trend: the live frame
// and series label, no scale floor, hover columns over the whole plot, the
// templates' colours, the help line for liabilities and the "_bk" title.
bool MakeGraphZandakaSuii_bk(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                             qint64 unit, qint64 kind, qint64 accountID, qint64 graphKind, bool excludeHidden);

// The title of the kept trends: "グラフ：" + the series ("全", "全資産",
// "全負債", or the account's name with "(資産)"/"(負債)") + "残高推移" + the
// unit and range + "_bk"; accountName is the account's name as the build read it.
QString TrendTitle_bk(qint64 kind, const QString &accountName, qint64 unit, const DateValue &first,
                      const DateValue &last);

} // namespace Kept

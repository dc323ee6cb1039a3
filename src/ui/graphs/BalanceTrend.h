#pragma once
// The balance trend of one series drawn into a new graph window, and the
// small texts its window and handlers share.
#include <QString>
#include <QtGlobal>

#include "platform/DateValue.h"

class GraphWindow;

namespace BalanceTrend {

// Draws the trend of series kind/id over count periods of unit from start
// into w (a new window), keeps the call in w for the arrows and the clicks,
// titles and registers w. False when the book could not be read (w then
// shows nothing and the caller does not show it).
bool MakeGraphZandakaSuii_1koumoku(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                                   qint64 unit, qint64 kind, qint64 id, qint64 graphKind, bool excludeHidden,
                                   bool spare, qint64 minScale);

// The key of a period: "y<kugiri>m<kugiri>d日 時点 amount unit".
QString periodKey(const DateValue &d, qint64 balance);
// The window title of a trend over the period ends first..last.
QString trendTitle(qint64 kind, qint64 id, qint64 unit, const DateValue &first, const DateValue &last);
// The series label above the plot.
QString seriesLabel(qint64 kind, qint64 id);

} // namespace BalanceTrend

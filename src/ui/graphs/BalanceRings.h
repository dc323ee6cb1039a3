#pragma once
// The balance breakdown rings: the asset and liability rings with their
// legends, painted from the hidden balance lists, with one hit-test for
// hover, painting and presses.
#include <QRect>
#include <QtGlobal>
#include <functional>

#include "platform/DateValue.h"

class GraphWindow;
namespace Kit {
struct Element;
}

namespace BalanceRings {

// Layouts 1-4 side by side (legends right or left of each ring), 5-8 the
// same stacked, 9 the balance sheet. At most maxSlices accounts per ring
// get a slice of their own.
bool MakeEnGraphZandaka_en2(GraphWindow &w, const DateValue &asOf, qint64 layout, qint64 maxSlices);

// The single layout: one ring of both sides inside a band of the two totals,
// with the legends at the right.
bool MakeEnGraphZandaka_en1(GraphWindow &w, const DateValue &asOf);

// The usable area of the main screen the ring size follows (tests fix it).
void setScreenProvider(std::function<QRect()> f);
// The ring size for a usable area of width x height: 320 on a large screen,
// else half the smaller room, never below 120.
int ringSize(int width, int height);

// The clock angle (0 at twelve, clockwise) of (x, y) on a canvas of w x h,
// or -1 outside the circle.
int clockAngle(int w, int h, int x, int y);
// The slice of ring canvas `member` (1 assets, 2 liabilities, 0 both)
// under the clock angle: a PlusList row, 1000 + a MinusList row, or -1.
qint64 sliceAt(const GraphWindow &w, int member, double angle);

void installHandlers();

} // namespace BalanceRings

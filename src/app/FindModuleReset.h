#pragma once
// The reset of the search window's frame that every login runs. The search
// window comes with its own module; until then this is its only piece.
#include <QtGlobal>

namespace FindModule {
// Frame of the search window: left + 140, top + 80, 480 x 420.
void FWinReset(qint64 left, qint64 top);
} // namespace FindModule

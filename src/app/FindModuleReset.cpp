/*
 * Stores the search window's frame in shared state; left 100, top 50 give 240, 130.
 */
#include "app/FindModuleReset.h"

#include "storage/App.h"
#include "storage/FindModuleGlobals.h"

namespace FindModule {
void FWinReset(qint64 left, qint64 top)
{
    App.FWinLeft = left + 140;
    App.FWinTop = top + 80;
    FWinWidth = 480;
    FWinHeight = 420;
}
} // namespace FindModule

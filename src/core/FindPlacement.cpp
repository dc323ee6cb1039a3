// The frame of the next result window: beside the pointer, or as a login
// starts it.
#include "core/FindPlacement.h"

#include <QCursor>

#include "platform/Screens.h"
#include "storage/FindModuleGlobals.h"

namespace FindModule {

Frame ClickFrame(qint64 W, qint64 H, qint64 x, qint64 y, qint64 w, qint64 h)
{
    Frame f;
    if (double(x) < double(W) / 2.0) {
        f.left = x + 25;
        if (f.left + w > W - 10) {
            // The overshoot is measured against the screen's edge, so a
            // window past the margin only grows by half the gap.
            w = qint64(double(w) - double(f.left + w - W) / 2.0);
            f.left = W - w - 10;
        }
    } else {
        f.left = x - 25 - w;
        if (f.left < 10) {
            w = x;
            f.left = 10;
        }
    }
    f.top = y - 35;
    if (f.top + h > H - 10) {
        if (h > H - 20) {
            h = H - 30;
            f.top = 20;
        } else {
            f.top = H - h - 10;
        }
    }
    f.width = w;
    f.height = h;
    return f;
}

void SetClickPosition()
{
    const QRect screen = Platform::screenGeometry(0);
    const QPoint p = QCursor::pos() - screen.topLeft();
    const Frame f = ClickFrame(screen.width(), screen.height(), p.x(), p.y(), FWinWidth, FWinHeight);
    FWinWidth = f.width;
    FWinHeight = f.height;
    FWinLeft = f.left;
    FWinTop = f.top;
}

void FWinReset(qint64 left, qint64 top)
{
    FWinLeft = left + 140;
    FWinTop = top + 80;
    FWinWidth = 480;
    FWinHeight = 420;
}

} // namespace FindModule

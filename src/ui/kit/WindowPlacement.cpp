// Keeps the frames of the windows the program places on a screen.
#include "ui/kit/WindowPlacement.h"

#include <QWidget>
#include <algorithm>

#include "platform/Screens.h"
#include "ui/kit/WindowRegistry.h"

namespace Kit {

namespace {

bool frameless(const QWidget *w)
{
    return w->windowFlags() & Qt::FramelessWindowHint;
}

// The frame around a shown window's contents; zero until the window system
// has decorated it.
QMargins knownFrame(const QWidget *w)
{
    const QRect f = w->frameGeometry(), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// A window that is only about to be shown has no known frame yet: it will get
// the one its open, decorated siblings have.
QMargins expectedFrame(const QWidget *w)
{
    if (frameless(w))
        return {};
    const QMargins own = knownFrame(w);
    if (!own.isNull())
        return own;
    for (QWidget *other : windows().windows()) {
        if (other == w || !other->isVisible() || frameless(other))
            continue;
        const QMargins m = knownFrame(other);
        if (!m.isNull())
            return m;
    }
    return {};
}

QRect frameOf(const QWidget *w)
{
    return w ? w->frameGeometry() : QRect();
}

// The window w was opened from: its parent's window, else the frontmost other
// open window.
QRect anchorOf(const QWidget *w)
{
    if (w->parentWidget())
        return frameOf(w->parentWidget()->window());
    for (QWidget *other : windows().windows())
        if (other != w && other->isVisible())
            return frameOf(other);
    return {};
}

// The size of w's frame, with the frame m around its contents.
QSize frameSizeOf(const QWidget *w, const QMargins &m)
{
    return {w->width() + m.left() + m.right(), w->height() + m.top() + m.bottom()};
}

// Moves w's frame, expected to be m, to `to`. Qt takes a window's position
// as its frame's; while the frame is not known yet, the contents go where
// the frame's inside will be.
void moveFrameTo(QWidget *w, QPoint to, const QMargins &m)
{
    const bool frameUnknown = w->testAttribute(Qt::WA_WState_Created) && knownFrame(w).isNull();
    w->move(frameUnknown ? to + QPoint(m.left(), m.top()) : to);
}

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}

// A window's frame as it will stand (*m around its contents) and the area of
// its screen; false for a window the window system keeps (maximised, full
// screen, minimised) or without screens.
bool placedFrame(QWidget *w, QMargins *m, QRect *frame, QRect *area)
{
    if (!w || !w->isWindow())
        return false;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    *m = expectedFrame(w);
    *frame = QRect(w->pos(), frameSizeOf(w, *m));
    *area = screenAreaFor(*frame, anchorOf(w));
    return !area->isEmpty();
}

} // namespace

QPoint fitFrame(const QRect &frame, const QRect &area)
{
    const auto axis = [](int pos, int size, int lo, int extent) {
        if (pos + size > lo + extent)
            pos = lo + extent - size;
        return std::max(pos, lo);
    };
    return {axis(frame.x(), frame.width(), area.x(), area.width()),
            axis(frame.y(), frame.height(), area.y(), area.height())};
}

QRect screenAreaFor(const QRect &frame, const QRect &anchor)
{
    const int n = Platform::screenCount();
    if (n == 0)
        return {};
    const auto mostOf = [n](const QRect &r) {
        int best = -1;
        qint64 most = 0;
        for (int i = 0; i < n; ++i) {
            const qint64 o = overlap(r, Platform::screenGeometry(i));
            if (o > most) {
                most = o;
                best = i;
            }
        }
        return best;
    };
    int screen = mostOf(frame);
    if (screen < 0 && anchor.isValid())
        screen = mostOf(anchor);
    return Platform::availableGeometry(std::max(screen, 0));
}

void keepOnScreen(QWidget *w)
{
    if (!w || !w->testAttribute(Qt::WA_Moved))
        return;
    QMargins m;
    QRect frame, area;
    if (!placedFrame(w, &m, &frame, &area))
        return;
    if (const QPoint to = fitFrame(frame, area); to != frame.topLeft())
        moveFrameTo(w, to, m);
}

void keepWholeOnScreen(QWidget *w, const QSize &before)
{
    QMargins m;
    QRect frame, area;
    if (!placedFrame(w, &m, &frame, &area))
        return;
    // Along each side, a frame whose far edge was on the screen and that grew
    // past it comes back to the edge, no further than the screen's near edge
    // (the title bar stays on it unless it was off it already). One the user
    // put across the edge stays where it was, however it grows or shrinks.
    const auto axis = [](int pos, int size, int was, int lo, int extent) {
        const int edge = lo + extent;
        if (size <= was || pos + was > edge || pos + size <= edge)
            return pos;
        return std::max(pos - (pos + size - edge), std::min(pos, lo));
    };
    const QSize was = before + QSize(m.left() + m.right(), m.top() + m.bottom());
    const QPoint to(axis(frame.x(), frame.width(), was.width(), area.x(), area.width()),
                    axis(frame.y(), frame.height(), was.height(), area.y(), area.height()));
    if (to != frame.topLeft())
        moveFrameTo(w, to, m);
}

void placeBeside(QWidget *w, const QWidget *other)
{
    if (!w || !other || !w->isWindow())
        return;
    const QMargins m = expectedFrame(w);
    const QSize size = frameSizeOf(w, m);
    const QRect o = frameOf(other);
    const QRect area = screenAreaFor(o);
    const QPoint sides[] = {{o.right() + 1, o.top()},
                            {o.left() - size.width(), o.top()},
                            {o.left(), o.bottom() + 1},
                            {o.left(), o.top() - size.height()}};
    QPoint to = sides[0];
    for (const QPoint &p : sides) {
        const QRect frame(p, size);
        // Kept within the screen along the side, never into other.
        const QRect fitted(fitFrame(frame, area), size);
        if (area.contains(fitted) && !fitted.intersects(o)) {
            to = fitted.topLeft();
            break;
        }
    }
    moveFrameTo(w, to, m);
    keepOnScreen(w);
}

} // namespace Kit

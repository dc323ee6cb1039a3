#pragma once
// How the elements of a graph window read on what lies under them, measured
// from the drawn pixels of the window's view: the window drawn as it is and
// drawn again without the element.
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <algorithm>

#include "SelectionContrast.h"
#include "ui/graphs/GraphWindow.h"

namespace DrawnContrast {

inline QImage shot(GraphWindow *w)
{
    return w->view()->grab().toImage();
}

class Drawn {
public:
    explicit Drawn(GraphWindow *w) : w_(w), full_(shot(w)) {}

    // How an element reads on what lies under it: the pixels it changes are
    // grouped by the colour the window shows there without it (a slice, a
    // band, the window); for each colour under at least a few of them, the
    // strongest contrast of those pixels against it; the weakest of these.
    // With grounds given, only the pixels over those colours count (a grid
    // line reads on the window and the zero line's shade, not on the bars it
    // crosses). -1 when the element draws nothing there.
    double reads(Kit::Element *e, const QSet<QRgb> &grounds = {}) const
    {
        const bool shown = e->Visible;
        e->Visible = false;
        const QImage bare = shot(w_);
        e->Visible = shown;
        QRect box = e->kind == Kit::ElementKind::Line
                        ? QRectF(QPointF(e->X1, e->Y1), QPointF(e->X2, e->Y2)).normalized().toAlignedRect()
                        : QRect(e->Left, e->Top, e->Width, e->Height);
        box = box.adjusted(-4, -4, 4, 4).intersected(full_.rect());
        QHash<QRgb, double> best;
        QHash<QRgb, int> count;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb under = bare.pixel(x, y), drawn = full_.pixel(x, y);
                if (under == drawn || (!grounds.isEmpty() && !grounds.contains(under)))
                    continue;
                ++count[under];
                best[under] = std::max(best.value(under, 1.0), SelectionContrast::contrast(drawn, under));
            }
        double weakest = -1;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() >= 6)
                weakest = weakest < 0 ? best[it.key()] : std::min(weakest, best[it.key()]);
        return weakest;
    }

private:
    GraphWindow *w_;
    QImage full_;
};

// Every line the window shows (on its current page).
inline QList<Kit::Element *> shownLines(GraphWindow *w)
{
    QList<Kit::Element *> r;
    for (const auto &e : w->scene().elements())
        if (e->kind == Kit::ElementKind::Line && w->scene().isShown(*e))
            r << e.get();
    return r;
}

} // namespace DrawnContrast

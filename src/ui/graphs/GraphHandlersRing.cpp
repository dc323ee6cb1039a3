// The share rings (painting and hit-testing) and the band chart with the
// ring/band switch of the item graphs.
#include <QPainter>
#include <cmath>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphicsExtension.h"

using Kit::Element;

namespace {

// A share in tenths of a percent with one decimal and no leading zero.
QString shareText(qint64 tenths)
{
    // Traced: 123 gives "12.3", 5 gives "0.5" and then ".5", 0 ends as ".0", and -5 goes through
    // "-0.5" to "-.5". Only a zero directly before the point is cut, so 100 stays "10.0".
    QString t = QString::number(double(tenths) / 10.0, 'f', 1);
    if (t.startsWith(QStringLiteral("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QStringLiteral("-0.")))
        t.remove(1, 1);
    return t;
}

void outOfRange(qint64 value)
{
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("The value: ") + QString::number(value) +
                                        QStringLiteral(" is out of range!"),
                                    QString(), QString(), 440, 204);
}

} // namespace

bool GraphWindow::frontmost() const
{
    return Kit::isFrontWindow(this);
}

void GraphWindow::repaintRings()
{
    scene_.update();
}

qint64 GraphWindow::itemOfIndex(qint64 i) const
{
    // RNOfDe is the last position, so n is the item count. With RNOfDe -1 the count is 0, and the
    // early return keeps the modulo from dividing by zero.
    const qint64 n = RNOfDe + 1;
    if (n <= 0)
        return RNOfDe;
    // The remainder is taken twice because C++ gives a negative one for i = 0. With n = 5, index 0
    // maps to 4, 1 to 0 and 6 to 0 again.
    return ((i - 1) % n + n) % n;
}

void GraphWindow::setHelpText(const QString &key)
{
    const QString t = HenkanHelp(key);
    // A key that converts to nothing leaves the former tip text standing. Only the text changes
    // here; the ring's move handler sets the width and place.
    if (t.isEmpty())
        return;
    if (Kit::Element *l = el("lblMiniHelp", 1))
        l->Text = t;
}

// ---- rings ----

void GraphWindow::GraphCanvas_Paint(Element &c, QPainter &g)
{
    const qint64 W = c.Width, H = c.Height;
    const int ring = c.index;
    g.setPen(AppearanceModule::MainBackColor);
    g.drawRect(0, 0, int(W), int(H));
    // The frame is drawn before this test, so a ring flagged in BoolOvalZeroHyoji still gets its
    // border. The limit 12 also bounds the arrays: 12 * 23 + 22 = 298, the last entry of
    // BarPercent.
    if (ring < 0 || ring > 12 || BoolOvalZeroHyoji[size_t(ring)])
        return;
    const bool multi = GraphKamoku == -1;
    // With all items shown, the hovered slice is lit in each ring. With one item shown, just that
    // item's slice has a colour, lit in the ring mtEnter alone, and the other slices take the
    // no-data colour.
    auto colourOf = [&](qint64 i) {
        if (multi)
            return i == mEnter ? GraphColorModule::BarKyouchouColor : barColor(i);
        if (i == mEnter)
            return ring == mtEnter ? GraphColorModule::BarKyouchouColor : barColor(i);
        return GraphColorModule::BarNodataColor;
    };
    // Angles are in degrees and start at 90. Slot 22 is laid down first: a value of 30 fills 90 to
    // 120, and slice 21 then starts at 120. This arc does not go through colourOf, so hovering
    // never lights it.
    qint64 e = 90 + BarPercent[size_t(ring * 23 + 22)];
    if (e >= 90) {
        g.setPen(barColor(21));
        GraphicsExtension::FillArc(g, 0, 0, W, H, 90, double(e));
    }
    // Slices run from 21 down to 0, the reverse of the order in which SliceAt adds them up.
    // Changing one order without the other would make the hover pick the wrong slice.
    for (qint64 i = 21; i >= 0; --i) {
        g.setPen(colourOf(i));
        const qint64 v = BarPercent[size_t(ring * 23 + i)];
        // Such a slice covers at least half the circle and is drawn as two arcs meeting at 270.
        // With e = 100 and v = 300 they are 100 to 270 and 270 to 401; the next slice starts at
        // 400 and paints over the extra degree.
        if (e <= 180 && e + v >= 360) {
            GraphicsExtension::FillArc(g, 0, 0, W, H, double(e), 270);
            GraphicsExtension::FillArc(g, 0, 0, W, H, 270, double(e + v + 1));
        } else if (e + v == 360) {
            // A slice ending exactly on 360 is drawn to 361, and e moves along with it. From e =
            // 270 and v = 90 the next slice starts at 361.
            GraphicsExtension::FillArc(g, 0, 0, W, H, double(e), 361);
            e += 1;
        } else {
            GraphicsExtension::FillArc(g, 0, 0, W, H, double(e), double(e + v));
        }
        e += v;
    }
}

qint64 GraphWindow::SliceAt(const Element &c, int x, int y) const
{
    const qint64 dx = qint64(std::trunc(x - c.Width / 2.0));
    const qint64 dy = qint64(std::trunc(y - c.Height / 2.0));
    // Screen y grows downwards, so the angle grows clockwise, and adding 90 puts zero at the top.
    // A point right of the centre gives 90, one to the left 270; one at the upper left gives -45,
    // which becomes 315.
    qint64 a = qint64(std::trunc(std::atan2(double(dy), double(dx)) * 180.0 / 3.141592653589793 + 90.0));
    if (a < 0)
        a += 360;
    const int ring = qBound(0, c.index, 12);
    qint64 sum = 0;
    for (qint64 i = 0; i <= 22; ++i) {
        sum += BarPercent[size_t(ring * 23 + i)];
        // Each slice gives up its last degree to the next one: if slice 0 is 100 wide, 98 still
        // hits it and 99 goes on to slice 1. An angle that no slice claims, as in a ring of zeros,
        // ends at the return of 0.
        if (a < sum - 1)
            return i;
    }
    return 0;
}

void GraphWindow::placeRingHelp(const Element &canvas, int x, int y, bool singleItem)
{
    Element *L = el("lblMiniHelp", 1);
    Element *R = el("RectMiniHelp", 1);
    Element *S = el("RectMiniShadeHelp", 1);
    // The shade may be missing, but without the label or its box nothing is moved or shown.
    if (!L || !R)
        return;
    if (!singleItem) {
        L->Left = canvas.Left + x + 4;
        L->Top = canvas.Top + y - L->Height - 2;
    } else {
        const QPoint m = mousePos();
        L->Left = m.x() + 4;
        // Keeps the tip 5 inside the right edge. At width 510 with a 120 wide label and the mouse
        // at 400, Left would be 404; since 505 < 524 it becomes 385.
        if (Width() - 5 < L->Left + L->Width)
            L->Left = Width() - L->Width - 5;
        L->Top = m.y() - L->Height - 2;
        if (L->Top < 2)
            L->Top = 2;
    }
    L->Visible = true;
    // The frame copies the label's place and size, so it must be fitted after the label has been
    // moved.
    fitTipFrame(*L, *R, S);
    R->Visible = true;
    if (S)
        S->Visible = true;
}

void GraphWindow::GraphCanvas_MouseMove(Element &c, int x, int y)
{
    if (!frontmost())
        return;
    if (c.index < 0 || c.index > 12) {
        outOfRange(c.index);
        return;
    }
    // With one item shown, GraphCanvas_MouseEnter has already set the text and the highlight, so a
    // move only sizes the tip and makes it follow the mouse.
    if (GraphKamoku != -1) {
        Element *L = el("lblMiniHelp", 1);
        if (L && el("RectMiniHelp", 1) && !L->Text.isEmpty()) {
            L->Width = int(WidthOfMiniHelp(L->Text));
            placeRingHelp(c, x, y, true);
        }
        scene_.update();
        return;
    }
    strHelpOval.clear();
    const qint64 h = SliceAt(c, x, y);
    // The pointer can pass from slice to slice without leaving the canvas, so the base colours are
    // restored before the new slice is lit. Absent members come back as nullptr and are skipped.
    for (int i = 0; i <= 23; ++i)
        if (Element *m = el("ModelRectangle", i))
            m->FillColor = barColor(i);
    const qint64 div = RNOfDe + 2;
    for (int p = 1; p <= 273; ++p)
        if (Element *b = el("BarRectangle", p))
            b->FillColor = barColor((p - 1) % div);
    Element *box = el("ModelRectangle", int(h));
    if (!box) {
        scene_.update();
        return;
    }
    box->FillColor = GraphColorModule::BarKyouchouColor;
    for (int p = 1; p <= 273; ++p)
        if ((p - 1) % div == h)
            if (Element *b = el("BarRectangle", p))
                b->FillColor = GraphColorModule::BarKyouchouColor;
    mEnter = h;
    // Both upper limits are needed: RNOfDe is the last item of this graph, 21 the last entry of
    // KariSisyutuKoumoku. Other slices leave strHelpOval empty, so no tip is placed for them.
    if (h <= RNOfDe && h >= 0 && h <= 21)
        strHelpOval = QString::number(GraphYear) + QStringLiteral("<kugiri>") + QString::number(GraphMonth) +
                      QStringLiteral("<kugiri>") + KariSisyutuKoumoku[size_t(h)] + QStringLiteral("<kugiri>") +
                      shareText(RealPercent[size_t(c.index * 23 + h)]) + QStringLiteral("%");
    repaintRings();
    Element *L = el("lblMiniHelp", 1);
    if (!strHelpOval.isEmpty() && L && el("RectMiniHelp", 1)) {
        const QString t = HenkanHelp(strHelpOval);
        // The width is measured again only when the text changes, while the place follows each
        // move.
        if (L->Text != t) {
            L->Text = t;
            L->Width = int(WidthOfMiniHelp(t));
        }
        placeRingHelp(c, x, y, false);
    }
}

void GraphWindow::GraphCanvas_MouseEnter(Element &c)
{
    if (!frontmost() || GraphKamoku == -1)
        return;
    const int ring = c.index;
    if (ring < 0 || ring > 12) {
        outOfRange(ring);
        return;
    }
    // Ring 0 lights the bars of all twelve months, any other ring only the bar with its own index.
    if (ring == 0) {
        for (int p = 1; p <= 12; ++p)
            if (Element *b = el("BarRectangle", p))
                b->FillColor = GraphColorModule::BarKyouchouColor;
    } else if (Element *b = el("BarRectangle", ring)) {
        b->FillColor = GraphColorModule::BarKyouchouColor;
    }
    mtEnter = ring;
    // An item beyond the last position is shown in the slot just after it: with RNOfDe 9, item 20
    // becomes 10. The test below then skips building strHelpOval.
    mEnter = GraphKamoku > RNOfDe ? RNOfDe + 1 : GraphKamoku;
    repaintRings();
    // With App.SimeTuki at 3, ring 9 sums to 12 and stays in wNen, while ring 10 reaches 13 and
    // belongs to the next year. Ring 0 keeps wNen.
    const qint64 Y = (ring >= 1 && ring + App.SimeTuki >= 13) ? wNen + 1 : wNen;
    if (mEnter <= RNOfDe && mEnter >= 0 && mEnter <= 21) {
        QString t = QString::number(Y) + QStringLiteral("年 ");
        if (ring >= 1)
            if (Element *cap = el("NMonthCaption", ring))
                t += cap->Text + QStringLiteral("月 ");
        t += KariSisyutuKoumoku[size_t(mEnter)] + QStringLiteral(" ") +
             shareText(RealPercent[size_t(ring * 23 + mEnter)]) + QStringLiteral("％");
        strHelpOval = t;
    }
    setHelpText(strHelpBarRect[size_t(ring)]);
}

void GraphWindow::GraphCanvas_MouseExit(Element &c)
{
    MouseExitPaint(c.index);
    HideMiniHelp(1);
}

bool GraphWindow::GraphCanvas_MouseDown(Element &c, int, int)
{
    // The clamp matches the 299 entries of strHelpBarRect. A ring's own key comes first;
    // strHelpOval, filled while hovering, is the fallback.
    const int ring = qBound(0, c.index, 298);
    ClickKensaku(!strHelpBarRect[size_t(ring)].isEmpty() ? strHelpBarRect[size_t(ring)] : strHelpOval);
    return false;
}

// ---- band chart and the switch ----

void GraphWindow::enBtn_Action(Element &b)
{
    pushEnBtn(b.index == 0);
}

void GraphWindow::pushEnBtn(bool rings)
{
    // Page, both button values and App.BBarGraph describe the same choice and are set together.
    // Page 0 holds the rings, page 1 the band chart.
    if (Element *panel = el("enPagePanel"))
        panel->PageValue = rings ? 0 : 1;
    if (Element *b0 = el("enBtn", 0))
        b0->Value = rings;
    if (Element *b1 = el("enBtn", 1))
        b1->Value = !rings;
    App.BBarGraph = !rings;
    scene_.update();
}

void GraphWindow::PercentRectangle_MouseEnter(Element &r)
{
    if (!frontmost())
        return;
    const qint64 i = r.index;
    if (GraphKamoku == -1) {
        const qint64 k = itemOfIndex(i);
        if (Element *box = el("ModelRectangle", int(k)))
            box->FillColor = GraphColorModule::BarKyouchouColor;
        for (int j = 1; j <= 286; ++j) {
            // Lights each bar and band of the same item. With RNOfDe 4, index 7 is item 1, so
            // positions 2, 7, 12 and so on light up.
            if (itemOfIndex(j) != k)
                continue;
            if (Element *b = el("BarRectangle", j))
                b->FillColor = GraphColorModule::BarKyouchouColor;
            if (Element *s = el("PercentRectangle", j))
                s->FillColor = GraphColorModule::BarKyouchouColor;
        }
        mEnter = k;
    } else {
        // Indexes above 12 fold back onto the first twelve, so 15 lights 3.
        // PercentRectangle_MouseExit folds the same way and so restores the same pair.
        const int m = int(i <= 12 ? i : i - 12);
        if (Element *b = el("BarRectangle", m))
            b->FillColor = GraphColorModule::BarKyouchouColor;
        if (Element *s = el("PercentRectangle", m))
            s->FillColor = GraphColorModule::BarKyouchouColor;
    }
    if (i >= 0 && i <= 298)
        setHelpText(strHelpBarRect[size_t(i)]);
    scene_.update();
}

// The colour a one-item graph's bar of month m shows when not highlighted.
static QColor singleItemColour(const GraphWindow &w, const Element *bar)
{
    switch (w.GraphKanjo) {
    case 3:
    case 5:
        return AppearanceModule::NenIriMojiColor;
    case 6:
        return AppearanceModule::NenDeMojiColor;
    case 7:
    case 8: {
        // A ZeroIti above 0 picks the grid line that serves as zero; otherwise the bottom axis
        // does. Since y grows downwards, a Top smaller than the line's Y1 means a bar rising above
        // zero.
        const Element *zero = w.ZeroIti > 0 ? w.el("XaLine", int(w.ZeroIti)) : w.el("XLine");
        if (bar && zero && bar->Top < zero->Y1)
            return AppearanceModule::NenIriMojiColor;
        return AppearanceModule::NenDeMojiColor;
    }
    default:
        break;
    }
    const qint64 g = w.GraphKamoku;
    if (g >= 0 && g <= 19)
        return GraphWindow::barColor(g);
    if (g == 20)
        return GraphWindow::barColor(w.RNOfDe + 1);
    return GraphWindow::barColor(20);
}

void GraphWindow::PercentRectangle_MouseExit(Element &r)
{
    // A window that is not in front only hides its tip and leaves the colours as they are.
    if (!frontmost()) {
        HideMiniHelp(1);
        return;
    }
    const qint64 i = r.index;
    if (GraphKamoku == -1) {
        const qint64 k = itemOfIndex(i);
        if (Element *box = el("ModelRectangle", int(k)))
            box->FillColor = barColor(k);
        for (int j = 1; j <= 286; ++j) {
            const QColor c = barColor(itemOfIndex(j));
            if (Element *b = el("BarRectangle", j))
                b->FillColor = c;
            if (Element *s = el("PercentRectangle", j))
                s->FillColor = c;
        }
        // The rings read mEnter while painting, so it is cleared before they are asked to repaint.
        mEnter = -1;
        repaintRings();
    } else {
        const int m = int(i <= 12 ? i : i - 12);
        // The bar is looked up before its colour, because for some classes the colour depends on
        // where the bar stands. The band takes the same colour.
        Element *b = el("BarRectangle", m);
        const QColor c = singleItemColour(*this, b);
        if (b)
            b->FillColor = c;
        if (Element *s = el("PercentRectangle", m))
            s->FillColor = c;
    }
    HideMiniHelp(1);
}

void GraphWindow::PercentRectangle_MouseMove(Element &, int, int)
{
    MouseMove1OnBar(false, 0, 0);
}

bool GraphWindow::PercentRectangle_MouseDown(Element &r, int, int)
{
    if (r.index >= 0 && r.index <= 298)
        ClickKensaku(strHelpBarRect[size_t(r.index)]);
    return false;
}

void GraphWindow::Timer1_Action()
{
    Element *panel = el("enPagePanel");
    if (!panel || panel->PageValue != 0)
        return;
    // Shows the band page for one immediate paint and then returns to the rings. repaint() draws
    // at once whereas update() only queues, so using update() here would leave page 1 undrawn. The
    // buttons and App.BBarGraph are not touched.
    panel->PageValue = 1;
    view_->repaint();
    panel->PageValue = 0;
    view_->update();
}

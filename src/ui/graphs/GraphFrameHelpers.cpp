// What every graph builder shares: axis rounding and the zero line, the
// mini-help popups (creation, text, placement, hiding) and the legends.
#include <cmath>
#include <limits>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "ui/graphs/GraphWindow.h"

// ---- axis ----

qint64 GraphWindow::KiriAgeSage(qint64 value, bool up)
{
    // Only the magnitude is rounded, and the sign goes back on at the end, so rounding up moves a
    // negative value away from zero: -1200 becomes -1500.
    const bool negative = value < 0;
    // Totals of many amounts reach here too; the unsigned negation keeps the
    // smallest value from overflowing.
    const quint64 mag = negative ? quint64(0) - quint64(value) : quint64(value);
    if (mag < 10)
        return value;
    quint64 p = 1;
    // Dividing mag, rather than growing p until it passes mag, keeps p from overflowing. For 1234,
    // p ends at 1000.
    while (mag / p >= 10)
        p *= 10;
    const quint64 q = mag / p;
    // d is the second digit, and it picks the step: the result is the leading digit q, q and a
    // half, or q + 1, times p. For 1234 (q 1, d 2) up gives 1500 and down gives 1000; for 1700 up
    // gives 2000 and down gives 1500.
    const qint64 d = qint64(std::trunc(double(mag) / double(p) * 10.0)) % 10;
    quint64 r;
    if (up) {
        if (d == 0)
            r = q * p;
        else if (d <= 5)
            r = quint64(std::trunc((double(q) + 0.5) * double(p)));
        else
            r = (q + 1) * p;
    } else {
        if (d <= 4)
            r = q * p;
        else
            r = quint64(std::trunc((double(q) + 0.5) * double(p)));
    }
    // A total near the end of the 64-bit range keeps its own value rather
    // than wrapping to the other sign.
    if (r > quint64(std::numeric_limits<qint64>::max()))
        return value;
    return negative ? -qint64(r) : qint64(r);
}

namespace {

// Where the zero line lies for these extents: its grid line z, the steps n
// from it to the larger extent, and the height scale of the bars.
struct ZeroLine {
    int z, n;
    double scale;
};

// Both extents are magnitudes. A side more than three times the other gets eight of the ten grid
// steps; otherwise the zero line sits in the middle. A positive extent of 100 and a negative one
// of 500 give {8, 8, 0.8}, because 500 / 3 is above 100.
ZeroLine zeroLineFor(qint64 positiveMax, qint64 negativeMax)
{
    const double P = double(positiveMax), N = double(negativeMax);
    if (N / 3.0 > P)
        return {8, 8, 0.8};
    if (P / 3.0 > N)
        return {2, 8, 0.8};
    return {5, 5, 0.5};
}

} // namespace

QStringList GraphWindow::ZeroLineCaptions(qint64 positiveMax, qint64 negativeMax)
{
    const qint64 c = qint64(std::trunc(qMax(double(positiveMax), double(negativeMax))));
    const ZeroLine zl = zeroLineFor(positiveMax, negativeMax);
    // The amount text leaves zero empty; the zero line's caption says "0".
    QStringList texts;
    for (int i = 0; i <= 10; ++i) {
        const QString t = axisAmount(qint64(std::trunc(double(i - zl.z) * double(c) / double(zl.n))));
        texts << (t.isEmpty() ? QStringLiteral("0") : t);
    }
    return texts;
}

void GraphWindow::TyouseiZeroLine(qint64 positiveMax, qint64 negativeMax)
{
    // Without negative amounts the captions stay as they are. ZeroIti 0 is the mark for "no zero
    // line" that the hover code tests before it places a share piece.
    if (negativeMax == 0) {
        ZeroIti = 0;
        return;
    }
    if (Kit::Element *c1 = el("DegreesCaption", 1))
        el("DegreesCaption")->Left = c1->Left;
    const ZeroLine zl = zeroLineFor(positiveMax, negativeMax);
    const int z = zl.z;
    const double scale = zl.scale;
    const QStringList texts = ZeroLineCaptions(positiveMax, negativeMax);
    for (int i = 10; i >= 0; --i)
        if (Kit::Element *cap = el("DegreesCaption", i))
            cap->Text = texts[i];
    // Scale and zero position are stored before the elements are checked, so a missing line or
    // background costs only the shading below.
    HenkanHeight = scale;
    ZeroIti = z;
    Kit::Element *zeroLine = el("XaLine", z);
    Kit::Element *axis = el("XLine");
    Kit::Element *back = el("RectZeroikaBack");
    if (!zeroLine || !axis || !back)
        return;
    // The background covers the strip from the zero line down to the lower end of the axis, which
    // is the area for negative amounts.
    back->Left = int(std::trunc(zeroLine->X1));
    back->Width = int(std::trunc(zeroLine->X2 - zeroLine->X1));
    back->Top = int(std::trunc(zeroLine->Y2));
    back->Height = int(std::trunc(axis->Y2 - zeroLine->Y2));
    back->FillColor = AppearanceModule::MainBackKoimeSubColor;
    back->Visible = true;
    scene_.update();
}

// ---- mini-help ----

void GraphWindow::SetMiniHelp(qint64 n)
{
    // The popup code addresses the sets by index 1 and 2; any n other than 2 creates a single set.
    const int count = n == 2 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        clone(QStringLiteral("RectMiniShadeHelp"));
        clone(QStringLiteral("RectMiniHelp"));
        Kit::Element *lbl = clone(QStringLiteral("lblMiniHelp"));
        lbl->TextFont = AppearanceModule::MainFont;
    }
}

// Turns a help key of year, month, name and amount into popup text. Fields 2024, 5, 食費 and 1,200
// become "2024年5月 食費 1,200"; with month 0 the month is left out. Missing fields count as empty,
// and a year of 0 gives an empty text.
QString GraphWindow::HenkanHelp(const QString &key)
{
    const QStringList f = key.split(QStringLiteral("<kugiri>"));
    auto field = [&](int i) { return i < f.size() ? f[i] : QString(); };
    const qint64 year = TomekariApp::ValInt(field(0));
    const qint64 month = TomekariApp::ValInt(field(1));
    if (year == 0)
        return {};
    QString text = QString::number(year) + QStringLiteral("年");
    if (month != 0)
        text += QString::number(month) + QStringLiteral("月 ");
    else
        text += QStringLiteral(" ");
    text += field(2) + QStringLiteral(" ") + field(3);
    // With the name and amount both empty, two spaces trail: the one after the date and the
    // separator. Hence at most two are cut.
    for (int i = 0; i < 2 && text.endsWith(QChar(' ')); ++i)
        text.chop(1);
    return text;
}

QString GraphWindow::axisAmount(qint64 amount)
{
    return amount == 0 && !App.Gaika ? QString() : App.AddCommasInText(amount);
}

// Estimates the width from code points C and UTF-8 bytes B. A one-byte character adds 6.5, a
// three-byte one 3 * 0 - 6.5 + 15.6 = 9.1, and a space 4.5. "5月" has C 2 and B 4, so it gives
// 15.6, cut to 15.
qint64 GraphWindow::WidthOfMiniHelp(const QString &text)
{
    const double C = double(text.toUcs4().size());
    const double B = double(text.toUtf8().size());
    const double N = double(text.count(QChar(' ')));
    return qint64(std::trunc((2 * C - B) * 6.5 + (B - C) * 7.8 - 2 * N));
}

void GraphWindow::MouseMove1OnBar(bool leftOfPoint, qint64 intX, qint64 intY)
{
    Kit::Element *L = el("lblMiniHelp", 1);
    Kit::Element *R = el("RectMiniHelp", 1);
    Kit::Element *S = el("RectMiniShadeHelp", 1);
    if (!L || !R)
        return;
    // An empty text means there is nothing to show for this element, so a popup left over from
    // before is taken down.
    if (L->Text.isEmpty()) {
        HideMiniHelp(1);
        return;
    }
    const QPoint m = mousePos();
    const qint64 W = Width();
    L->Width = int(WidthOfMiniHelp(L->Text));
    qint64 left;
    // An intX or intY of 0 means "place it by the mouse pointer", so 0 cannot be passed as a real
    // coordinate.
    if (intX != 0)
        left = leftOfPoint ? intX - L->Width : intX;
    else
        left = leftOfPoint ? m.x() - L->Width : m.x() + 4;
    // The right edge is corrected first and the left edge last, so a popup wider than the window
    // keeps its beginning visible. With W 400, the pointer at 380 and a label width of 60, left
    // goes from 384 to 335.
    if (left + L->Width > W - 5)
        left = W - L->Width - 5;
    if (left < 0)
        left = 0;
    qint64 top;
    if (intY != 0) {
        top = intY;
    } else {
        const qint64 g = (GraphSyurui >= 1 && GraphSyurui <= 4) ? 4 : 2;
        // The popup stands above the pointer unless there is too little room, in which case it
        // goes below.
        top = m.y() < L->Height + g ? m.y() + 2 : m.y() - L->Height - 2;
    }
    if (top < 2)
        top = 2;
    L->Left = int(left);
    L->Top = int(top);
    L->Visible = true;
    // The frame and shade copy the label's geometry, so this has to come after its width and
    // position are settled.
    fitTipFrame(*L, *R, S);
    R->Visible = true;
    if (S)
        S->Visible = true;
    scene_.update();
}

void GraphWindow::HideMiniHelp(qint64 which)
{
    auto hide = [this](int i) {
        if (Kit::Element *l = el("lblMiniHelp", i)) {
            // Clearing the text matters as much as hiding: a later MouseMove1OnBar finds it empty
            // and does not bring the old popup back.
            l->Text.clear();
            l->Visible = false;
        }
        if (Kit::Element *r = el("RectMiniHelp", i))
            r->Visible = false;
        if (Kit::Element *s = el("RectMiniShadeHelp", i))
            s->Visible = false;
    };
    // A value of 3 hides both popups.
    if (which == 1 || which == 3)
        hide(1);
    if (which == 2 || which == 3)
        hide(2);
    scene_.update();
}

QString GraphWindow::txtDefaultHelp() const
{
    if (GraphSyurui >= 1 && GraphSyurui <= 4)
        return App.BoolGraphHusaiPlus ? QStringLiteral("負債の残高もプラスで表示されています。")
                                      : QStringLiteral("負債の残高はマイナスで表示されています。");
    return {};
}

// ---- legends ----

void GraphWindow::fitTipFrame(const Kit::Element &label, Kit::Element &box, Kit::Element *shade)
{
    box.Top = label.Top;
    box.Left = label.Left;
    box.Height = label.Height;
    box.Width = label.Width;
    if (shade) {
        shade->Height = box.Height;
        shade->Width = box.Width;
        shade->Top = box.Top + 4;
        shade->Left = box.Left + 4;
    }
}

QColor GraphWindow::barColor(qint64 i)
{
    // Clamping keeps any index inside the colour table: a negative one takes colour 0, and one
    // above 30 takes colour 30.
    return GraphColorModule::BarColor[size_t(qBound(qint64(0), i, qint64(30)))];
}

std::optional<qint64> GraphWindow::itemCount(qint64 kanjo)
{
    bool ok = false;
    QString reason;
    const qint64 count = KanjoKamokuModule::GetYukoKamokuSuu(kanjo, ok, &reason);
    if (!ok) {
        // The user is told here, so a caller that gets no count just stops without a second
        // message.
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("費目数を読み込めなかったため、グラフを表示できませんでした。\r") + reason);
        return std::nullopt;
    }
    return count;
}

bool GraphWindow::makeColorModel(bool budget)
{
    const std::optional<qint64> items = itemCount(4);
    if (!items)
        return false;
    const qint64 count = *items;
    // RNOfDe is the highest legend index, not a count, and is capped at 21: 30 items give 22
    // entries, and no items give -1 and an empty loop. The copy in MainModule has to stay equal to
    // it.
    RNOfDe = qMin<qint64>(count - 1, 21);
    MainModule::RNOfDe = RNOfDe;
    const qint64 n = RNOfDe + 1;
    const int W = Width();
    // The gap shrinks as entries are added: 10 entries stand 17 apart, 22 entries stand 5 apart.
    const int g = int(27 - n);
    const QString boxName = budget ? QStringLiteral("ModelYosanJitugakuRectangle") : QStringLiteral("ModelRectangle");
    const double y1 = el("RYLine")->Y1;
    int prevTop = 0, prevHeight = 0, top0 = int(std::trunc(y1 + g - 8));
    for (qint64 i = 0; i < n; ++i) {
        // Entry 0 uses the template itself and later ones are clones, so box index i matches item
        // i in the hover and click handlers.
        Kit::Element *box = i == 0 ? el(boxName) : clone(boxName);
        box->Visible = true;
        box->Width = 14;
        box->Height = 11;
        box->Left = W - (budget ? 96 : 108);
        box->Top = i == 0 ? top0 : prevTop + prevHeight + g;
        prevTop = box->Top;
        prevHeight = box->Height;
        legendCaption(*box, i);
    }
    if (budget) {
        Kit::Element *yb = el("ModelYosanRectangle");
        yb->Visible = true;
        yb->Width = 14;
        yb->Height = 11;
        yb->Left = W - 96;
        // One box height and one gap above entry 0, so the budget entry continues the spacing of
        // the list.
        yb->Top = top0 - 11 - g;
        yb->FillColor = GraphColorModule::BarYosanColor;
        Kit::Element *yc = el("YosanCaption");
        yc->Top = yb->Top;
        yc->Left = yb->Left + 14 + 3;
        yc->Width = el("ColorCaption")->Width;
        yc->Text = QStringLiteral("予算");
        yc->alignment = Qt::AlignLeft;
        yc->Visible = true;
    }
    scene_.update();
    return true;
}

void GraphWindow::legendCaption(Kit::Element &box, qint64 i)
{
    Kit::Element *cap = i == 0 ? el("ColorCaption") : clone(QStringLiteral("ColorCaption"));
    cap->TextColor = AppearanceModule::MainFontColor;
    cap->TextFont = AppearanceModule::MainFont;
    cap->Left = box.Left + box.Width + 3;
    cap->Top = box.Top;
    cap->alignment = Qt::AlignLeft;
    // Cut at its box, so that a long name never runs into the amount beside
    // it; the text itself stays whole.
    cap->clipText = true;
    // The item names must be filled in before the legend is built. An entry without a name hides
    // both its caption and its box.
    if (!KariSisyutuKoumoku[size_t(i)].isEmpty()) {
        cap->Text = KariSisyutuKoumoku[size_t(i)];
    } else {
        cap->Visible = false;
        box.Visible = false;
    }
    box.FillColor = barColor(i);
}

bool GraphWindow::makeColorModel_bk()
{
    const std::optional<qint64> items = itemCount(4);
    if (!items)
        return false;
    const qint64 r = qMin<qint64>(*items - 1, 21);
    MainModule::RNOfDe = r;
    RNOfDe = r;
    const int W = Width();
    int prevTop = 0, prevHeight = 0;
    for (qint64 i = 0; i <= r; ++i) {
        Kit::Element *box = i == 0 ? el("ModelRectangle") : clone(QStringLiteral("ModelRectangle"));
        box->Visible = true;
        box->Width = 14;
        box->Height = 11;
        box->Left = W - 108;
        // Since r is one less than the number of entries, 26 - r is the same gap as 27 - n in
        // makeColorModel; only the starting height differs.
        box->Top = i == 0 ? int(std::trunc(el("RYLine")->Y1)) : int(prevTop + prevHeight + 26 - r);
        prevTop = box->Top;
        prevHeight = box->Height;
        legendCaption(*box, i);
    }
    scene_.update();
    return true;
}

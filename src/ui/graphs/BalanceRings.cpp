// The balance breakdown rings: layout of the two rings and their legends,
// the wedges painted from the hidden balance lists, hover texts and clicks
// through to trends and balance histories.
#include "ui/graphs/BalanceRings.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "core/DateModule.h"
#include "platform/Keyboard.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/BalanceSheet.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphicsExtension.h"

namespace BalanceRings {

namespace {

using Kit::Element;

// The function-local static is built on first use, so it is ready however early setScreenProvider
// or screenArea runs. An empty function means that no provider is set.
std::function<QRect()> &screenProvider()
{
    static std::function<QRect()> f;
    return f;
}

// The area that sizes the rings: the provider's answer wins, then the primary screen's available
// geometry. With neither, the fixed 1280 x 800 applies, for which ringSize gives 301.
QRect screenArea()
{
    if (screenProvider())
        return screenProvider()();
    if (QScreen *s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return QRect(0, 0, 1280, 800);
}

// One wedge. Angles are degrees clockwise from twelve o'clock, the same scale as clockAngle. The
// id is the list row for an asset and 1000 + row for a liability, so one number carries both side
// and row; this holds only while a list has fewer than 1000 rows.
struct Slice {
    qint64 id;
    double start, extent;
};

// The wedges of ring member k in painting order. A ring whose total could
// not be formed has none; the totals were formed by the build, so painting
// forms none itself.
QList<Slice> slicesOf(const GraphWindow &w, int member)
{
    // Member 0 is the combined ring of the single layout, 1 the assets ring and 2 the liabilities
    // ring. Each divides by its own total, so the same account gets a wider wedge on its side's
    // ring than on the combined one.
    QList<Slice> out;
    const Element *plus = w.el("PlusList");
    const Element *minus = w.el("MinusList");
    const qint64 T = member == 1 ? w.ZandakaKeiPlus : member == 2 ? w.ZandakaKeiMinus : w.ZandakaKeiRyouhou;
    if (T == 0 || TomekariApp::IsKeisanHuno(T))
        return out;
    // The running start angle: each wedge begins where the one before it ended. With a total of
    // 1000, rows of 250 and 500 give wedges 0 to 90 and 90 to 270.
    double s = 0;
    if ((member == 0 || member == 1) && plus)
        for (int j = 0; j < plus->ListCount(); ++j) {
            const double a = double(BalanceSheet::listAmountValue(plus->Cell(j, 1))) / double(T) * 360.0;
            out.append({j, s, a});
            s += a;
        }
    if ((member == 0 || member == 2) && minus) {
        // On the combined ring the liabilities run backwards, so that row 0 ends at 360 and meets
        // asset row 0 at twelve o'clock. The id still uses the real row j, so colours and lookups
        // don't depend on the painting order.
        const int n = minus->ListCount();
        for (int i = 0; i < n; ++i) {
            const int j = member == 0 ? n - 1 - i : i;
            const double a = double(BalanceSheet::listAmountValue(minus->Cell(j, 1))) / double(T) * 360.0;
            out.append({1000 + j, s, a});
            s += a;
        }
    }
    return out;
}

// Both palettes hold 12 colours: 0 to 9 for rows, repeating every ten, 10 for the highlight and 11
// for the totals band.
const std::array<QColor, 12> &paletteOf(qint64 id)
{
    return id >= 1000 ? GraphColorModule::TaisyakuHusaiColor : GraphColorModule::TaisyakuSisanColor;
}

// Paints from s over a degrees. The end is capped at 360 because summed fractions can run slightly
// past it. A wedge that starts by 90 and ends beyond 270 is painted in two pieces that meet at
// 270: s 0 with a 300 becomes 0 to 270 and 270 to 300.
void fillWedge(QPainter &g, int w, int h, double s, double a)
{
    const double e = std::min(s + a, 360.0);
    if (s <= 90 && s + a > 270) {
        GraphicsExtension::FillRArc(g, 0, 0, w, h, s, 270);
        GraphicsExtension::FillRArc(g, 0, 0, w, h, 270, e);
    } else {
        GraphicsExtension::FillRArc(g, 0, 0, w, h, s, e);
    }
}

// Besides painting, this stores the screen angle of the slice highlighted from the legend, which
// boxMove reads to place the mini help. A repaint therefore keeps that angle in step with the
// current ring.
void paintRing(GraphWindow &w, Element &c, QPainter &g)
{
    const int member = c.index;
    // Both values are needed: the angle alone doesn't say which of the rings it was measured on.
    const bool hoverHere = member == w.SousaTaisyoEnZandaka && w.MouseKakudoZandaka >= 0;
    for (const Slice &sl : slicesOf(w, member)) {
        // Drops the side offset: id 1012 is liability row 12, which takes colour 2.
        const qint64 row = sl.id % 1000;
        const auto &p = paletteOf(sl.id);
        const bool hovered =
            hoverHere && sl.start < double(w.MouseKakudoZandaka) && double(w.MouseKakudoZandaka) < sl.start + sl.extent;
        QColor colour = p[size_t(row % 10)];
        if (hovered || sl.id == w.mZanHimokuKyouseiEnter) {
            colour = p[10];
            if (sl.id == w.mZanHimokuKyouseiEnter) {
                // Slices count from twelve o'clock while this angle counts from three o'clock,
                // hence the 90. A slice from 0 to 90 has its middle at 45, which gives -45 and,
                // after the correction, 315.
                qint64 m = qint64(std::trunc((sl.start + sl.start + sl.extent) / 2 - 90));
                if (m < 0)
                    m += 360;
                (sl.id >= 1000 ? w.KyoutyouZandakaHusaiKakudo : w.KyoutyouZandakaSisanKakudo) = m;
            }
        }
        g.setPen(colour);
        // A slice of no extent paints nothing, but its highlight angle above has still been
        // stored.
        if (sl.extent > 0)
            fillWedge(g, c.Width, c.Height, sl.start, sl.extent);
    }
}

// The band of the two totals around the single layout's ring.
void paintTotals(GraphWindow &w, Element &c, QPainter &g)
{
    if (TomekariApp::IsKeisanHuno(w.ZandakaKeiRyouhou))
        return;
    // A total of 0 leads to no division when both parts are 0, because part returns on such
    // amounts before it divides.
    const double T = double(w.ZandakaKeiRyouhou);
    double s = 0;
    const auto part = [&](qint64 amount, const std::array<QColor, 12> &p) {
        if (amount <= 0) // KeisanHuno too
            return;
        const double a = double(amount) / T * 360.0;
        // The band lights up only while no ring angle is held, so a pointer on the ring highlights
        // its slice and not the band behind it.
        const bool hovered = Kit::isFrontWindow(&w) && s < double(w.MouseKakudoSisanHusaiZandaka) &&
                             double(w.MouseKakudoSisanHusaiZandaka) < s + a && w.MouseKakudoZandaka < 0;
        g.setPen(p[hovered ? 10 : 11]);
        // The same split at 270 as in fillWedge.
        if (s <= 90 && s + a > 270) {
            GraphicsExtension::FillRArc(g, 0, 0, c.Width, c.Height, s, 270);
            GraphicsExtension::FillRArc(g, 0, 0, c.Width, c.Height, 270, s + a);
        } else {
            GraphicsExtension::FillRArc(g, 0, 0, c.Width, c.Height, s, s + a);
        }
        // Moves the start on for the next call. Assets must be painted first, because totalsMove
        // takes the angles from 0 up to the assets' share as assets.
        s += a;
    };
    part(w.ZandakaKeiPlus, GraphColorModule::TaisyakuSisanColor);
    part(w.ZandakaKeiMinus, GraphColorModule::TaisyakuHusaiColor);
}

void totalsMove(GraphWindow &w, Element &c, int x, int y)
{
    // A window behind another one ignores the pointer; paintTotals makes the same test before it
    // highlights.
    if (!Kit::isFrontWindow(&w))
        return;
    const int theta = clockAngle(c.Width, c.Height, x, y);
    // Totals that could not be formed draw no band to point at.
    if (theta < 0 || TomekariApp::IsKeisanHuno(w.ZandakaKeiRyouhou)) {
        w.HideMiniHelp(1);
        w.MouseKakudoSisanHusaiZandaka = -1;
        w.mZanSisanHusaiEnter = -1;
        w.scene().update();
        return;
    }
    w.MouseKakudoSisanHusaiZandaka = theta;
    // The assets' share in degrees is compared with the pointer's angle. With assets 750 and
    // liabilities 250 the border lies at 270, so 200 names the assets and 300 the liabilities.
    const qint64 total = w.ZandakaKeiRyouhou;
    // With both totals 0 the liabilities half is the one named.
    const bool assets = total != 0 && double(w.ZandakaKeiPlus) / double(total) * 360.0 > theta;
    // 1 stands for assets, 2 for liabilities and -1 for neither.
    w.mZanSisanHusaiEnter = assets ? 1 : 2;
    if (Element *mini = w.el("lblMiniHelp", 1))
        mini->Text = assets ? QStringLiteral("資産残高 ") + App.AddCommasInTextWithTanni(w.ZandakaKeiPlus)
                            : QStringLiteral("負債残高 ") + App.AddCommasInTextWithTanni(w.ZandakaKeiMinus);
    w.MouseMove1OnBar(false, 0, 0);
    w.scene().update();
}

// Tracks the pointer over a ring: it stores the ring and angle that paintRing highlights from,
// then finds the slice for the mini help and the help line. The repaint comes last so that it sees
// the new state.
void ringMove(GraphWindow &w, Element &c, int x, int y)
{
    if (!Kit::isFrontWindow(&w))
        return;
    const int theta = clockAngle(c.Width, c.Height, x, y);
    // The canvas is square, so its corners lie outside the circle. Clearing the ring number is
    // enough to drop the slice highlight, since paintRing compares it with its own index.
    if (theta < 0) {
        w.SousaTaisyoEnZandaka = -1;
        w.scene().update();
        return;
    }
    w.SousaTaisyoEnZandaka = c.index;
    w.MouseKakudoZandaka = theta;
    w.mZanSisanHusaiEnter = -1;
    // The slice under the pointer now, not the one the last paint found.
    const qint64 s = sliceAt(w, c.index, theta);
    w.mZanHimokuEnter = s;
    // An s of -1 falls to the assets list here, and the s < 0 test below stops it before the row,
    // then -1 as well, is used.
    const Element *list = s >= 1000 ? w.el("MinusList") : w.el("PlusList");
    const int row = int(s % 1000);
    Element *mini = w.el("lblMiniHelp", 1);
    Element *help = w.el("HelpStaticText");
    // Also covers a list that is missing or shorter than the slice's row; the texts go back to
    // empty and to the default help.
    if (s < 0 || !list || row >= list->ListCount()) {
        if (mini)
            mini->Text.clear();
        if (help)
            help->Text = w.txtDefaultHelp();
    } else {
        const QString name = list->Cell(row, 0);
        if (mini)
            mini->Text = name + QStringLiteral(" 残高 ") + list->Cell(row, 2) +
                         App.AddCommasInTextWithTanni(BalanceSheet::listAmountValue(list->Cell(row, 1)));
        // The help line is optional, while the mini help above is filled regardless of OnHelp. The
        // line is aligned to the side the slice belongs to.
        if (App.OnHelp && help) {
            help->alignment = s >= 1000 ? Qt::AlignRight : Qt::AlignLeft;
            if (name != GraphColorModule::NameOfGassan)
                help->Text =
                    QStringLiteral("クリックすると、") + name + QStringLiteral("の残高推移グラフ（〜") +
                    DateModule::TomekariShortDate(DateModule::GetDateFrom8keta(list->Cell(row, 4)), QStringLiteral("/"),
                                                  true) +
                    QStringLiteral("）を表示します。シフトを押しながらクリックすると、残高増減履歴を表示します。");
            else
                help->Text = QStringLiteral("クリックすると、") + name + QStringLiteral("の内訳を表示します。");
        }
    }
    // An empty text has nothing to place, so the mini help is moved only when a slice was named.
    if (mini && !mini->Text.isEmpty())
        w.MouseMove1OnBar(false, 0, 0);
    w.scene().update();
}

// Clears the hover state of the ring. mZanHimokuEnter keeps its last value, which does no harm to
// ringDown because it sets the row afresh from the press.
void ringExit(GraphWindow &w, Element &)
{
    w.HideMiniHelp(1);
    w.MouseKakudoZandaka = -1;
    w.SousaTaisyoEnZandaka = -1;
    if (Element *help = w.el("HelpStaticText"))
        help->Text = w.txtDefaultHelp();
    w.scene().update();
}

void ringDown(GraphWindow &w, Element &c, int x, int y)
{
    // The combined ring, member 0, takes no clicks; only the rings of one side open anything.
    const int member = c.index;
    if (member != 1 && member != 2)
        return;
    // A press outside every slice opens nothing.
    const int theta = clockAngle(c.Width, c.Height, x, y);
    const qint64 s = theta < 0 ? -1 : sliceAt(w, member, theta);
    if (s < 0)
        return;
    // The openers get just the window and the side, so the row has to be in the window before they
    // are called.
    w.mZanHimokuEnter = s;
    // Shift opens the balance history, a plain press the trend, as the help texts promise.
    if (Platform::isShiftDown())
        BalanceSheet::ClickZandakaKensaku(w, member);
    else
        BalanceSheet::ClickZandakaSuii(w, member, false);
}

// Legend boxes and names of row i of a side. Entering a box highlights its
// slice; pressing a box opens the row it selected; pressing a name selects
// its row, opens it and forgets it again.
qint64 legendId(const Element &e, bool liability)
{
    // The same numbering as Slice::id, so a legend entry can be compared with a slice directly:
    // liability row 3 is 1003.
    return liability ? 1000 + e.index : e.index;
}

// The screen angle of the middle of a slice (0 at three o'clock,
// clockwise), -1 when the ring has no such slice.
qint64 midAngle(const GraphWindow &w, int member, qint64 id)
{
    for (const Slice &sl : slicesOf(w, member))
        if (sl.id == id) {
            // The same calculation as in paintRing, and the two must stay alike, since both write
            // the angle that boxMove uses. A slice from 200 to 300 gives 250 - 90 = 160.
            qint64 m = qint64(std::trunc((sl.start + sl.start + sl.extent) / 2 - 90));
            if (m < 0)
                m += 360;
            return m;
        }
    // Also the answer for a ring without slices, which boxMove tells apart by testing the total
    // itself.
    return -1;
}

void boxEnter(GraphWindow &w, Element &e, bool liability)
{
    // Held until boxExit. It makes paintRing highlight the slice, and it is the selection a press
    // on the box acts on. The angle is worked out here too, so that boxMove has it before the next
    // repaint.
    w.mZanHimokuKyouseiEnter = legendId(e, liability);
    e.FillColor = (liability ? GraphColorModule::TaisyakuHusaiColor : GraphColorModule::TaisyakuSisanColor)[10];
    (liability ? w.KyoutyouZandakaHusaiKakudo : w.KyoutyouZandakaSisanKakudo) =
        midAngle(w, liability ? 2 : 1, legendId(e, liability));
    const Element *list = w.el(liability ? "MinusList" : "PlusList");
    const Element *label = w.el(liability ? "ModelZanHusaiLabel" : "ModelZanSisanLabel", e.index);
    // The date in the text comes from row 0 of the list, so an empty list gives no help.
    if (App.OnHelp && list && label && list->ListCount() > 0)
        if (Element *help = w.el("HelpStaticText")) {
            help->alignment = liability ? Qt::AlignRight : Qt::AlignLeft;
            const QString name = label->Text;
            help->Text = name != GraphColorModule::NameOfGassan
                             ? QStringLiteral("クリックすると、") + name + QStringLiteral("の残高推移グラフ（〜") +
                                   DateModule::TomekariShortDate(DateModule::GetDateFrom8keta(list->Cell(0, 4)),
                                                                 QStringLiteral("/"), true) +
                                   QStringLiteral("）を表示します。シフトを押しながらクリックすると、残高増減履歴を表示"
                                                  "します。")
                             : QStringLiteral("クリックすると、") + name + QStringLiteral("の内訳を表示します。");
        }
    w.scene().update();
}

// Shows the mini help at the slice that belongs to the box, not at the box itself, so the reader
// sees where on the ring the entry lies.
void boxMove(GraphWindow &w, Element &e, bool liability, int x, int y)
{
    const Element *ring = w.el("GraphZandakaCanvas", liability ? 2 : 1);
    const Element *list = w.el(liability ? "MinusList" : "PlusList");
    const qint64 theta = liability ? w.KyoutyouZandakaHusaiKakudo : w.KyoutyouZandakaSisanKakudo;
    // A ring whose total could not be formed has no slice to point from: the
    // row's balance shows beside the pointer.
    const bool noSlices = TomekariApp::IsKeisanHuno(liability ? w.ZandakaKeiMinus : w.ZandakaKeiPlus);
    // Stops when there is no ring or list, when the row is not in the list, or when the slice has
    // no angle although its total is valid. Only a total that could not be formed lets a missing
    // angle through.
    if (!ring || !list || (theta < 0 && !noSlices) || e.index >= list->ListCount())
        return;
    if (Element *mini = w.el("lblMiniHelp", 1))
        mini->Text = list->Cell(e.index, 0) + QStringLiteral(" 残高 ") + list->Cell(e.index, 2) +
                     App.AddCommasInTextWithTanni(BalanceSheet::listAmountValue(list->Cell(e.index, 1)));
    if (theta < 0) {
        w.MouseMove1OnBar(false, 0, 0);
        return;
    }
    // Finds the point on the ring's edge at the middle of the slice. Screen y grows downwards, so
    // a positive sine goes down and the angle runs clockwise without a change of sign.
    const double r = ring->Width / 2.0;
    const double rad = double(theta) * 3.141592653589793 / 180.0;
    const int dx = int(std::trunc(r * std::cos(rad)));
    const int dy = int(std::trunc(r * std::sin(rad)));
    // True for slices in the right half of the ring; exactly 90 and 270 count as left.
    const bool toLeft = theta < 90 || theta > 270;
    // Half the pointer's offset within the box is added, so the text drifts along with the
    // pointer. With a ring at 30, 30 that is 300 wide, angle 0 and the pointer at 10, 4, the point
    // is 30 + 150 + 150 + 5 = 335 and 30 + 150 + 0 + 2 = 182.
    const qint64 px = qint64(std::trunc(ring->Left + ring->Width / 2.0 + dx + x / 2.0));
    const qint64 py = qint64(std::trunc(ring->Top + ring->Height / 2.0 + dy + y / 2.0));
    w.MouseMove1OnBar(toLeft, px, py);
}

// Undoes boxEnter: selection, box colour, angle and texts. The colour is worked out again from the
// index, so it must follow the same modulo 10 rule that the layouts use when they create the
// boxes.
void boxExit(GraphWindow &w, Element &e, bool liability)
{
    w.mZanHimokuKyouseiEnter = -1;
    e.FillColor =
        (liability ? GraphColorModule::TaisyakuHusaiColor : GraphColorModule::TaisyakuSisanColor)[size_t(e.index % 10)];
    (liability ? w.KyoutyouZandakaHusaiKakudo : w.KyoutyouZandakaSisanKakudo) = -1;
    if (Element *mini = w.el("lblMiniHelp", 1))
        mini->Text.clear();
    w.MouseMove1OnBar(false, 0, 0);
    if (Element *help = w.el("HelpStaticText"))
        help->Text = w.txtDefaultHelp();
    w.scene().update();
}

// Takes no row: the caller must have left the selection in mZanHimokuKyouseiEnter, through
// boxEnter for a box or just before the call for a name.
void openRow(GraphWindow &w, bool liability)
{
    if (Platform::isShiftDown())
        BalanceSheet::ClickZandakaKensaku(w, liability ? 2 : 1);
    else
        BalanceSheet::ClickZandakaSuii(w, liability ? 2 : 1, false);
}

// One ring stage: canvas, legend entries, others mark, centre disc.
void stage(GraphWindow &w, bool liability, int arrangement, bool stacked, int S, int rowsPerColumn, int capacity,
           int &right, int &bottom)
{
    // The side's list must hold at least one row, since row 0 is read without a test. On entry,
    // right is the x already used by an earlier stage; on return it is this stage's right edge,
    // and bottom is the ring's lower edge.
    const Element *list = w.el(liability ? "MinusList" : "PlusList");
    const int rows = list->ListCount();
    const QString boxName = liability ? QStringLiteral("ModelZanHusaiRect") : QStringLiteral("ModelZanSisanRect");
    const QString labelName = liability ? QStringLiteral("ModelZanHusaiLabel") : QStringLiteral("ModelZanSisanLabel");
    const auto &palette = liability ? GraphColorModule::TaisyakuHusaiColor : GraphColorModule::TaisyakuSisanColor;
    // Legend to the right of the ring, or to its left.
    const bool legendRight =
        liability ? (arrangement == 1 || arrangement == 4) : (arrangement == 1 || arrangement == 3);
    // The rings are indexes 1 and 2, so both clones must exist before the first stage is laid out.
    Element *ring = w.el("GraphZandakaCanvas", liability ? 2 : 1);
    ring->Height = S;
    ring->Width = S;
    ring->Visible = true;
    const Element *assetRing = w.el("GraphZandakaCanvas", 1);
    // Stacked, the liabilities ring goes 60 below the assets ring, but only if that one is shown.
    // With a ring size of 320 its top is 30 + 320 + 60 = 410; in the other cases it is 30.
    ring->Top = liability && stacked && assetRing && assetRing->Visible ? assetRing->Top + assetRing->Height + 60 : 30;
    // The template box and label serve as row 0 themselves; only the rows from 1 on are clones.
    Element *box0 = w.el(boxName);
    Element *label0 = w.el(labelName);
    box0->FillColor = palette[0];
    box0->Visible = true;
    label0->Text = list->Cell(0, 0);
    label0->Visible = true;
    box0->Top = ring->Top;
    label0->Top = box0->Top;
    bottom = ring->Top + ring->Height;
    // With the legend on the right, the ring can be placed at once. With it on the left, the ring
    // has to wait until the legend columns are laid out and their width is known.
    if (legendRight) {
        ring->Left = right + 30;
        box0->Left = ring->Left + ring->Width + 30;
        label0->Left = box0->Left + box0->Width + 4;
        right = label0->Left + label0->Width;
    } else {
        label0->Left = right + (liability ? 40 : 30);
        box0->Left = label0->Left + label0->Width + 4;
        // Right-aligned, so that the name ends next to its box.
        label0->alignment = Qt::AlignRight;
        right = box0->Left + box0->Width;
    }
    Element *lastBox = box0;
    Element *lastLabel = label0;
    // Row 0 is already placed, so this adds at most capacity - 1 entries. Rows beyond that get no
    // legend entry but keep their wedge.
    for (int i = 1; i <= std::min(rows - 1, capacity - 1); ++i) {
        Element *b = w.clone(boxName);
        Element *l = w.clone(labelName);
        // Starts the second column at the height of row 0. With 11 rows per column, rows 0 to 10
        // fill the first and row 11 opens the second; the rows after it hang below their
        // predecessor again.
        if (i == rowsPerColumn) {
            b->Top = box0->Top;
            l->Top = label0->Top;
            if (legendRight) {
                b->Left = label0->Left + label0->Width + 14;
                l->Left = b->Left + b->Width + 4;
            } else {
                l->Left = box0->Left + box0->Width + 14;
                b->Left = l->Left + l->Width + 4;
            }
        } else {
            b->Left = lastBox->Left;
            b->Top = lastBox->Top + lastBox->Height + 10;
            l->Left = lastLabel->Left;
            l->Top = b->Top;
        }
        b->FillColor = palette[size_t(i % 10)];
        b->Visible = true;
        l->Text = list->Cell(i, 0);
        l->Visible = true;
        if (legendRight) {
            // The second column can be shorter than the first or absent, so the edge is the
            // largest one met so far.
            right = std::max(right, l->Left + l->Width);
        } else {
            l->alignment = Qt::AlignRight;
            right = std::max(right, b->Left + b->Width);
        }
        lastBox = b;
        lastLabel = l;
    }
    if (rows >= 2) {
        // Cloned hidden, and shown only if the last entry in the legend is the merged rest.
        Element *mark = w.clone("ModelZanSonotaClickLabel");
        mark->Visible = false;
        const int k = std::min(rows - 1, capacity - 1);
        // The merged rest is known by its ID, not by its name.
        if (list->Cell(k, 3) == QLatin1String("-1")) {
            // The mark covers the last box exactly. Its tag carries the entry's id in the Slice
            // numbering, such as 1005 for liability row 5, which the handlers use as the
            // selection.
            mark->Visible = true;
            mark->Left = lastBox->Left;
            mark->Top = lastBox->Top;
            mark->Width = lastBox->Width;
            mark->Height = lastBox->Height;
            mark->tag = liability ? 1000 + k : k;
        }
    }
    // Now that right includes all the legend columns, the ring can go beside them.
    if (!legendRight) {
        ring->Left = right + 30;
        right = ring->Left + ring->Width;
    }
    // The disc and its text are placed last because they are centred on the ring, whose position
    // may only just have been set.
    Element *disc = w.clone("GraphZandakaCapOval");
    Element *cap = w.clone("overLabel");
    disc->FillColor = GraphColorModule::getColorUsui(AppearanceModule::MainBackColor, 10);
    // 40 percent of the ring: a ring of 320 gets a disc of 128, inset by 96 on each side.
    disc->Width = int(std::trunc(ring->Width * 0.4));
    disc->Height = disc->Width;
    disc->Left = int(std::trunc(ring->Left + (ring->Width - disc->Width) / 2.0));
    disc->Top = int(std::trunc(ring->Top + (ring->Height - disc->Height) / 2.0));
    disc->Visible = true;
    cap->Width = disc->Width;
    cap->Height = disc->Height;
    cap->Left = disc->Left;
    cap->Top = disc->Top;
    // When the side's flag is set, the disc says that there is no data in place of showing an
    // amount.
    const bool none = liability ? w.BoolAllKaisimaeHusai : w.BoolAllKaisimaeSisan;
    const QString word = liability ? QStringLiteral("負債") : QStringLiteral("資産");
    cap->Text = word + QChar(13) +
                (none ? QStringLiteral("データなし")
                      : App.AddCommasInTextWithTanni(liability ? w.ZandakaKeiMinus : w.ZandakaKeiPlus));
    cap->Multiline = true;
    cap->TextSize = 14;
    // A large total is set smaller, never cut at the disc's edges.
    cap->fitText = true;
    cap->TextColor = liability ? AppearanceModule::NenDeMojiColor : AppearanceModule::NenIriMojiColor;
    cap->alignment = Qt::AlignCenter;
    // The text lies exactly over the disc, so presses have to pass through it to reach the disc's
    // handler.
    cap->mouseTransparent = true;
    cap->Visible = true;
}

} // namespace

// Replaces the screen area used for sizing; an empty function goes back to the real screen. It
// affects graphs built afterwards, as the size is read during the build.
void setScreenProvider(std::function<QRect()> f)
{
    screenProvider() = std::move(f);
}

// The side length of one ring when two stand next to each other. The legend width adds up to 678:
// 1280 x 800 gives min(602, 720) / 2 = 301, and 1024 x 768 gives min(346, 688) / 2 = 173. If
// either dimension exceeds its limit, the size is fixed at 320.
int ringSize(int width, int height)
{
    const int legendWidth = 154 + 4 * 32 + 4 * 84 + 2 * 30;
    int s;
    if (width > 1280 || height > 800)
        s = 320;
    else
        s = std::min(width - legendWidth, height - 80) / 2;
    // A small screen still gets a readable ring.
    return std::max(s, 120);
}

// Turns a point in a canvas into whole degrees from 0 to 359, clockwise from twelve o'clock, or -1
// on or outside the circle. The radius comes from the width alone, so the canvas has to be square.
int clockAngle(int w, int h, int x, int y)
{
    const int dx = int(std::trunc(x - w / 2.0));
    const int dy = int(std::trunc(y - h / 2.0));
    if (double(dx) * dx + double(dy) * dy >= (w / 2.0) * (w / 2.0))
        return -1;
    // atan2 is 0 at three o'clock, so 90 moves the zero to the top. In a 200 x 200 canvas, the
    // point 150, 100 gives 90, and 50, 50 gives -135 + 90 = -45, which becomes 315.
    int theta = int(std::trunc(std::atan2(double(dy), double(dx)) * 180.0 / 3.141592653589793 + 90.0));
    if (theta < 0)
        theta += 360;
    return theta;
}

// Both ends of a slice are excluded, as in paintRing's hover test, so the slice named in the help
// is the one highlighted. An angle exactly on a border belongs to neither neighbour.
qint64 sliceAt(const GraphWindow &w, int member, double angle)
{
    if (angle < 0)
        return -1;
    for (const Slice &s : slicesOf(w, member))
        if (s.start < angle && angle < s.start + s.extent)
            return s.id;
    return -1;
}

// Chooses the form by layout: -1 is the single combined ring, 9 a table, 1 to 4 two rings side by
// side and 5 to 8 two rings stacked. False means that the graph was not built; a graph without
// balances still returns true.
bool MakeEnGraphZandaka_en2(GraphWindow &w, const DateValue &asOf, qint64 layout, qint64 maxSlices)
{
    if (layout == -1)
        return MakeEnGraphZandaka_en1(w, asOf);
    if (layout == 9)
        return BalanceSheet::MakeTaisyakuTaisyoHyo(w, asOf, 2, 99, -1, -1, -1, -1);
    const bool stacked = layout >= 5 && layout <= 8;
    // Layouts 5 to 8 repeat the legend arrangements 1 to 4, so 7 becomes 3. 1 puts both legends
    // right of their rings, 2 both left, 3 only the assets' right and 4 only the liabilities'
    // right. Any other layout gives 0, which places them like 2.
    const int arrangement = layout >= 5 && layout <= 8 ? int(layout - 4) : layout >= 1 && layout <= 4 ? int(layout) : 0;
    // Has to come first: the row counts, the legends and the wedges below are all read from the
    // lists it fills.
    if (!BalanceSheet::MakeKakusiZandakaList(w, asOf, maxSlices, -1, -1, -1, -1))
        return false;
    for (const char *n : {"YLine", "XLine", "RYLine", "DegreesCaption"})
        w.el(QString::fromLatin1(n))->Visible = false;
    // The palettes must be loaded before stage copies their colours into the boxes.
    GraphColorModule::LoadTaisyakuDefaultColor(3);
    // Two clones for indexes 1 and 2, made even if one side is empty, because stage finds its ring
    // by index. The template, index 0, is the single layout's ring.
    w.clone("GraphZandakaCanvas");
    w.clone("GraphZandakaCanvas");
    const QRect area = screenArea();
    const int S = ringSize(area.width(), area.height());
    // How many boxes fit along the ring, each with a gap of 10, plus one. A ring of 320 with boxes
    // 22 high gives 320 / 32 + 1 = 11, so two columns hold 22 entries.
    const int rowsPerColumn = S / (w.el("ModelZanSisanRect")->Height + 10) + 1;
    const int capacity = 2 * rowsPerColumn;
    int right = 0, bottom = 0, assetBottom = 0;
    const int plusRows = w.el("PlusList")->ListCount();
    const int minusRows = w.el("MinusList")->ListCount();
    int assetRight = 0;
    // The test is required, as stage reads row 0 unconditionally.
    if (plusRows > 0) {
        stage(w, false, arrangement, stacked, S, rowsPerColumn, capacity, right, assetBottom);
        assetRight = right;
    }
    // Stacked, the liabilities start again at the left edge; side by side they continue from the
    // assets' right edge.
    if (stacked && minusRows > 0)
        right = 0;
    if (minusRows > 0)
        stage(w, true, arrangement, stacked, S, rowsPerColumn, capacity, right, bottom);
    if (plusRows == 0 && minusRows == 0) {
        w.hyojiNodata(QStringLiteral("残高がありません"), QStringLiteral("データなし"), 510, 417);
    } else {
        // Stacked, the window takes the wider of the two stages.
        const int width = std::max(right, assetRight) + 30;
        // bottom is still 0 when no liabilities stage was laid out. When there is one, its ring is
        // level with the assets ring or below it, so its lower edge decides the height.
        const int b = minusRows == 0 ? assetBottom : bottom;
        w.setContentSize(width, b + 30);
        w.el("HelpStaticText")->Visible = true;
    }
    w.RegisterTitle(QStringLiteral("グラフ：残高内訳 ") + DateModule::TomekariLongDate(asOf));
    w.SetMiniHelp(1);
    w.scene().update();
    return true;
}

// Builds the single layout: one ring of both sides, a thin band of the two totals around it and
// the legends at the right. It fills the hidden lists itself, so they and the totals are emptied
// first; if the balances can't be had, they stay empty and false is returned.
bool MakeEnGraphZandaka_en1(GraphWindow &w, const DateValue &asOf)
{
    w.setContentSize(840, w.Height());
    Element *plus = w.el("PlusList");
    Element *minus = w.el("MinusList");
    plus->DeleteAllRows();
    minus->DeleteAllRows();
    w.ZandakaKeiPlus = 0;
    w.ZandakaKeiMinus = 0;
    // Every shown account with a balance other than 0, to the side its sign
    // gives it.
    const auto lists = BalanceSheet::shownBalances(asOf);
    if (!lists)
        return false;
    // Each row carries the date as its fifth cell, from which the hover texts and the centre disc
    // read it back.
    const QString key = DateModule::Get8KetaFromDate(asOf);
    for (const BalanceSheet::AccountBalance &a : *lists) {
        if (a.balance == 0)
            continue;
        // A balance that could not be formed stays on its class's side.
        const bool failed = TomekariApp::IsKeisanHuno(a.balance);
        const bool toPlus = failed ? a.kanjo == 1 : a.balance > 0;
        // The lists hold magnitudes, and the side says the sign. An account of class 1 at -500
        // goes to the minus list as 500 and is marked "-" because it stands on the other side; an
        // account of another class at -300 goes there unmarked.
        const qint64 magnitude = a.balance > 0 ? a.balance : TomekariApp::KingakuSa(0, a.balance);
        const bool other = (a.kanjo == 1) != toPlus;
        (toPlus ? plus : minus)
            ->AddRow({a.name, BalanceSheet::listAmount(magnitude), other ? QStringLiteral("-") : QString(),
                      QString::number(a.id), key});
        // A reference, so the sum goes straight into the side's total. KingakuWa may leave it as
        // an amount that could not be formed, which slicesOf and paintTotals test before dividing.
        qint64 &kei = toPlus ? w.ZandakaKeiPlus : w.ZandakaKeiMinus;
        kei = TomekariApp::KingakuWa(kei, magnitude);
    }
    w.ZandakaKeiRyouhou = TomekariApp::KingakuWa(w.ZandakaKeiPlus, w.ZandakaKeiMinus);
    GraphColorModule::LoadTaisyakuDefaultColor(3);
    // All sizes follow the window's height. At 480 the ring is 400 at 40, the separator 404 at 38
    // and the band 420 at 30, which leaves a gap of 2 and a visible band of 8.
    const int H = w.Height();
    Element *ring = w.el("GraphZandakaCanvas");
    ring->Height = H - 60 - 20;
    ring->Width = ring->Height;
    ring->Left = ring->Top = 40;
    ring->Visible = true;
    Element *band = w.el("GraphZandakaSisanHusaiCanvas");
    band->Height = ring->Height + 20;
    band->Width = band->Height;
    band->Left = ring->Left - 10;
    band->Top = ring->Top - 10;
    band->Visible = true;
    Element *sep = w.el("GraphZandakaSakaime");
    sep->Height = ring->Height + 4;
    sep->Width = ring->Width + 4;
    sep->Left = ring->Left - 2;
    sep->Top = ring->Top - 2;
    // The gap between ring and band is the window showing through.
    sep->FillColor = AppearanceModule::MainBackColor;
    sep->Visible = true;
    // A clone of the centre oval: the template lies under the ring in the
    // stacking order and on the bar graphs' page.
    Element *cap = w.clone("capOval");
    cap->page = -1;
    cap->FillColor = GraphColorModule::getColorUsui(AppearanceModule::MainBackColor, 50);
    cap->Width = int(std::trunc(ring->Width * 0.4));
    cap->Height = int(std::trunc(ring->Height * 0.4));
    cap->Left = int(std::trunc(ring->Left + (ring->Width - cap->Width) / 2.0));
    cap->Top = int(std::trunc(ring->Top + (ring->Height - cap->Height) / 2.0));
    cap->Visible = true;
    for (const char *n : {"YLine", "XLine", "RYLine", "DegreesCaption"})
        w.el(QString::fromLatin1(n))->Visible = false;
    const int P = plus->ListCount();
    const int M = minus->ListCount();
    // Plan 0 has no legend, 1 only liabilities, 4 only assets, 3 both in one column with assets on
    // top, and 2 both in two columns. 5 and 4 rows fit one column; 10 and 6 make 16, more than 14,
    // and take two.
    const int plan = P > 0 && M > 0 ? (P + M > 14 ? 2 : 3) : P > 0 ? 4 : M > 0 ? 1 : 0;
    const int x0 = 427, y0 = 30;
    Element *dBox = w.el("ModelZanHusaiRect");
    Element *dLabel = w.el("ModelZanHusaiLabel");
    Element *aBox = w.el("ModelZanSisanRect");
    Element *aLabel = w.el("ModelZanSisanLabel");
    // These plans all have at least one liability and those from 2 on at least one asset, so row 0
    // exists where it is read.
    if (plan == 1 || plan == 2 || plan == 3) {
        dBox->FillColor = GraphColorModule::TaisyakuHusaiColor[0];
        dBox->Visible = true;
        dLabel->Text = minus->Cell(0, 0);
        dLabel->Visible = true;
    }
    if (plan >= 2) {
        aBox->FillColor = GraphColorModule::TaisyakuSisanColor[0];
        aBox->Visible = true;
        aLabel->Text = plus->Cell(0, 0);
        aLabel->Visible = true;
    }
    switch (plan) {
    case 1:
        dBox->Left = x0;
        dBox->Top = y0;
        break;
    case 2:
        dBox->Left = x0;
        dBox->Top = y0;
        // Needed already here, because the assets column is placed from this label's right edge.
        dLabel->Left = dBox->Left + dBox->Width + 4;
        aBox->Left = dLabel->Left + dLabel->Width + 20;
        aBox->Top = y0;
        break;
    case 3:
        dBox->Left = x0;
        // Leaves room for the asset entries above. With 5 assets and boxes 22 high the liabilities
        // start at 30 + 5 * 32 = 190.
        dBox->Top = y0 + std::min(P, 14) * (aBox->Height + 10);
        aBox->Left = x0;
        aBox->Top = y0;
        break;
    case 4:
        aBox->Left = x0;
        aBox->Top = y0;
        break;
    default:
        break;
    }
    // Runs after the switch for both sides, so each label follows wherever its box was put.
    dLabel->Left = dBox->Left + dBox->Width + 4;
    dLabel->Top = dBox->Top;
    aLabel->Left = aBox->Left + aBox->Width + 4;
    aLabel->Top = aBox->Top;
    const auto entries = [&](bool liability, const Element *list) {
        const QString boxName = liability ? QStringLiteral("ModelZanHusaiRect") : QStringLiteral("ModelZanSisanRect");
        const QString labelName =
            liability ? QStringLiteral("ModelZanHusaiLabel") : QStringLiteral("ModelZanSisanLabel");
        const auto &palette = liability ? GraphColorModule::TaisyakuHusaiColor : GraphColorModule::TaisyakuSisanColor;
        const Element *first = w.el(boxName);
        const Element *prev = first;
        // At most 14 entries a side, counting the template as row 0. Further accounts still have
        // their wedge and hover text.
        for (int i = 1; i <= std::min(list->ListCount() - 1, 13); ++i) {
            Element *b = w.clone(boxName);
            b->Left = first->Left;
            b->Top = prev->Top + prev->Height + 10;
            b->FillColor = palette[size_t(i % 10)];
            b->Visible = true;
            Element *l = w.clone(labelName);
            l->Left = b->Left + b->Width + 4;
            l->Top = b->Top;
            l->Text = list->Cell(i, 0);
            l->Visible = true;
            prev = b;
        }
    };
    if (plan == 1 || plan == 2 || plan == 3)
        entries(true, minus);
    if (plan >= 2)
        entries(false, plus);
    // The rightmost legend column sets the width: the liabilities' in plans 1 and 3, the assets'
    // in 2 and 4. Without a legend it ends at 427, where the legend would start.
    int width = x0;
    if (plan == 1 || plan == 3)
        width = dLabel->Left + dLabel->Width + 40;
    else if (plan == 2 || plan == 4)
        width = aLabel->Left + aLabel->Width + 40;
    w.setContentSize(width, H);
    w.RegisterTitle(QStringLiteral("グラフ：残高内訳 ") + DateModule::TomekariLongDate(asOf));
    w.SetMiniHelp(1);
    w.scene().update();
    return true;
}

// Registers the handlers by element name in the hooks that GraphWindow provides. A template and
// its clones share one entry, so the handlers tell them apart by index or tag.
void installHandlers()
{
    auto &hooks = GraphWindow::elementHooks();
    auto &totals = hooks[QStringLiteral("GraphZandakaSisanHusaiCanvas")];
    totals.paint = paintTotals;
    totals.move = totalsMove;
    totals.exit = [](GraphWindow &w, Element &) {
        w.HideMiniHelp(1);
        w.MouseKakudoSisanHusaiZandaka = -1;
        w.scene().update();
    };
    auto &ring = hooks[QStringLiteral("GraphZandakaCanvas")];
    ring.paint = paintRing;
    ring.move = ringMove;
    ring.exit = ringExit;
    ring.down = [](GraphWindow &w, Element &c, int x, int y) {
        ringDown(w, c, x, y);
        return false;
    };
    // The lambdas copy the side; a reference would outlive the loop variable.
    for (const bool liability : {false, true}) {
        auto &box = hooks[liability ? QStringLiteral("ModelZanHusaiRect") : QStringLiteral("ModelZanSisanRect")];
        box.enter = [liability](GraphWindow &w, Element &e) { boxEnter(w, e, liability); };
        box.move = [liability](GraphWindow &w, Element &e, int x, int y) { boxMove(w, e, liability, x, y); };
        box.exit = [liability](GraphWindow &w, Element &e) { boxExit(w, e, liability); };
        box.down = [liability](GraphWindow &w, Element &, int, int) {
            openRow(w, liability);
            return false;
        };
        auto &name = hooks[liability ? QStringLiteral("ModelZanHusaiLabel") : QStringLiteral("ModelZanSisanLabel")];
        name.down = [liability](GraphWindow &w, Element &e, int, int) {
            w.mZanHimokuKyouseiEnter = legendId(e, liability);
            openRow(w, liability);
            // The selection was this press's alone: later ring clicks go by
            // the pointer again.
            w.mZanHimokuKyouseiEnter = -1;
            return false;
        };
    }
    // The centre discs: all assets, all liabilities.
    hooks[QStringLiteral("GraphZandakaCapOval")].down = [](GraphWindow &w, Element &d, int, int) {
        const Element *list = w.el(d.index == 1 ? "PlusList" : "MinusList");
        // The trend ends at the date of the shown lists, or at the current page's date when the
        // list has no row to read it from.
        const DateValue date =
            list && list->ListCount() > 0 ? DateModule::GetDateFrom8keta(list->Cell(0, 4)) : DateModule::NowPagedate;
        const qint64 unit = App.ZandakaOresenGraphKankaku;
        // The unit is used as an index, so a setting outside 1 to 4 gives 0 periods and never
        // reaches the array.
        const qint64 n = unit >= 1 && unit <= 4 ? App.ZanGraphKaisu[size_t(unit)] : 0;
        BalanceGraphs::Request r;
        r.kind = BalanceGraphs::Request::Kind::Trend;
        r.unit = unit;
        r.periods = n;
        r.start = r.initialStart = BalanceGraphs::trendStart(date, unit, n);
        r.code1 = d.index == 1 ? -1 : -2;
        r.id1 = -1;
        BalanceGraphsInstall::open(r);
        return false;
    };
    // The mark of the merged rest opens its breakdown.
    auto &mark = hooks[QStringLiteral("ModelZanSonotaClickLabel")];
    // The tag takes the place of legendId here: the mark's own index says nothing about the row it
    // covers.
    mark.enter = [](GraphWindow &w, Element &m) { w.mZanHimokuKyouseiEnter = m.tag; };
    mark.down = [](GraphWindow &w, Element &m, int, int) {
        const qint64 id = m.tag;
        w.mZanHimokuKyouseiEnter = id;
        // Goes straight to this call without looking at Shift, unlike openRow. The selection is
        // set just before and dropped right after, so later ring clicks go by the pointer.
        BalanceSheet::ClickZandakaKensaku(w, id >= 1000 ? 2 : 1);
        w.mZanHimokuKyouseiEnter = -1;
        return false;
    };
}

} // namespace BalanceRings

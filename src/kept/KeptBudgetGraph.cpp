// The earlier budget-ratio graph: item bars on a percentage scale, the total
// ring and the totals table, on the graph window's templates and helpers.
#include "kept/KeptBudgetGraph.h"

#include <QCursor>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/common/WindowModule.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphicsExtension.h"
#include "ui/kit/ListBox.h"
#include "ui/reports/GekkeiWindow.h"

namespace Kept {

namespace {

// Also sizes the caption table: 3 * 22 = 66 slots, the last item using 63 to 65.
constexpr qint64 kMaxItems = 22; // three name captions each for 22 items

// Cuts toward zero, not down: 3.9 gives 3 and -0.7 gives 0. The bar heights below rely on the
// second case.
int T(double v)
{
    return int(std::trunc(v));
}

// Hue 1.0 is red again; Qt wants it below 1.
QColor hsv(double h, double s, double v)
{
    // fromHsvF gives an invalid colour for parts outside 0 to 1. Hue and saturation are brought
    // into range here; v is passed on as it is, so callers must keep it within 0 to 1.
    return QColor::fromHsvF(float(h >= 1.0 ? 0.0 : h), float(qBound(0.0, s, 1.0)), float(v));
}

// A control the graph window must have; a missing one stops the build as a
// failure that is reported.
Kit::Element *need(Kit::Element *e, const char *what)
{
    // The exception ends in the std::exception handler of MakeBouGraphTukiYosan_bk, which shows
    // the name given in what.
    if (!e)
        throw std::runtime_error(std::string("missing control ") + what);
    return e;
}

// The kept bars answer the mouse with their tooltip only: the budget bars'
// own handlers would repaint them in the shared budget colour.
void tooltipOnly(Kit::Element &e)
{
    // The tooltip is read at each entry, so a text set after this call still counts. A bar without
    // one, such as the remainder of an item spent in full, shows nothing.
    e.onMouseEnter = [](Kit::Element &b) {
        if (!b.toolTip.isEmpty())
            QToolTip::showText(QCursor::pos(), b.toolTip);
    };
    e.onMouseExit = [](Kit::Element &) { QToolTip::hideText(); };
    e.onMouseMove = nullptr;
    e.onMouseDown = nullptr;
}

// The colours this graph gives its ring's two slices; the window's own, so
// the shared palette of later graphs is left as it was.
struct RingColours {
    QColor spent;
    QColor rest;
};

// The graph window's ring painting for slices 0 and 1, in this graph's own
// colours.
void paintRing(GraphWindow &g, const RingColours &colours, Kit::Element &c, QPainter &p)
{
    const qint64 W = c.Width, H = c.Height;
    p.setPen(AppearanceModule::MainBackColor);
    p.drawRect(0, 0, int(W), int(H));
    // Angles are running degrees from 90, shifted by BarPercent[22], which this graph sets to 0.
    // Slice 1 is painted first and slice 0 continues from its end: with 90 spent and 270 left,
    // slice 1 covers 90 to 360 and slice 0 covers 360 to 450, closing the circle.
    qint64 e = 90 + g.BarPercent[22];
    for (qint64 i = 1; i >= 0; --i) {
        // mEnter is read at paint time, so the slice it names takes the emphasis colour at the
        // next repaint. The pen carries the colour, as FillArc is given none.
        p.setPen(i == g.mEnter ? GraphColorModule::BarKyouchouColor : (i == 0 ? colours.spent : colours.rest));
        const qint64 v = g.BarPercent[size_t(i)];
        // A slice that starts by 180 and reaches 360 is painted in two pieces that meet at 270,
        // the second running one degree past its end: 90 with 270 becomes 90 to 270 and 270 to
        // 361.
        if (e <= 180 && e + v >= 360) {
            GraphicsExtension::FillArc(p, 0, 0, W, H, double(e), 270);
            GraphicsExtension::FillArc(p, 0, 0, W, H, 270, double(e + v + 1));
        } else if (e + v == 360) {
            GraphicsExtension::FillArc(p, 0, 0, W, H, double(e), 361);
            e += 1;
        } else if (v > 0) {
            GraphicsExtension::FillArc(p, 0, 0, W, H, double(e), double(e + v));
        }
        e += v;
    }
}

} // namespace

QList<BudgetItem> YosanItems_bk(const QList<QStringList> &rows)
{
    QList<BudgetItem> items;
    // A row with too few cells reads as empty text instead of failing on the index.
    const auto cell = [](const QStringList &r, int c) { return c < r.size() ? r[c] : QString(); };
    for (const QStringList &r : rows) {
        if (cell(r, 0) != QStringLiteral("4"))
            continue;
        const qint64 budget = std::llabs(App.DeleteCommas(cell(r, 5)));
        // Dropping a budget of 0 here is what lets the bar heights and ratios divide by the budget
        // later.
        if (budget <= 0)
            continue;
        const qint64 spent = std::llabs(App.DeleteCommas(cell(r, 6)));
        // With 25 matching rows, items 1 to 21 stay as they are and the 22nd sums rows 22 to 25.
        // The list is full when the other branch runs, so last() exists.
        if (items.size() < kMaxItems) {
            items.append({cell(r, 4), spent, budget});
        } else {
            BudgetItem &last = items.last();
            last.name = GraphColorModule::NameOfGassan;
            last.spent += spent;
            last.budget += budget;
        }
    }
    return items;
}

// Width plus gap shrinks as the count grows, which holds the row of bars together: 8 items take 8
// * 36 = 288, 12 take 12 * 26 = 312 and 22 take 22 * 17 = 374.
YosanBarLayout YosanLayout_bk(qint64 n)
{
    if (n <= 8)
        return {20, 16, 0};
    if (n <= 10)
        return {18, 12, 1};
    if (n <= 12)
        return {17, 9, 2};
    if (n <= 14)
        return {15, 8, 2};
    if (n <= 16)
        return {13, 7, 3};
    return {11, 6, 4};
}

// Expects magnitudes. Then s < b means b is above 0 and s > b means s is above 0, so neither
// division meets a zero. Spending 30 of 40 gives a blue of strength 10 / 40 = 0.25; 50 of 40 gives
// a red of 10 / 50 = 0.2.
QColor YosanSpentColor_bk(qint64 s, qint64 b)
{
    if (s < b)
        return hsv(0.6, qMax(double(b - s) / double(b), 0.05), 1.0);
    if (s > b)
        return hsv(1.0, qMax(double(s - b) / double(s), 0.05), 1.0);
    return hsv(0.13, 1.0, 0.95);
}

// Rounds the magnitude first and puts the sign back last. With one decimal 12.34 gives "12.3",
// -0.5 gives "-.5" and 0 gives ".0".
QString MaskNumber(double value, int decimals)
{
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    if (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1); // "#" shows no insignificant zero
    // True when rounding left only zeros or nothing at all, so that -0.04 with one decimal gives
    // ".0" without a minus. A value that rounds to 0 with no decimals gives an empty text.
    const bool zero = digits.count(QLatin1Char('0')) + digits.count(QLatin1Char('.')) == digits.size();
    return (value < 0 && !zero ? QStringLiteral("-") : QString()) + digits;
}

void MakeBouGraphTukiYosan_bk(GraphWindow &g, GekkeiWindow &source)
{
    QList<QStringList> rows;
    const Kit::ListBox *lb = source.YosanLB;
    for (int r = 0; r < lb->ListCount(); ++r) {
        QStringList cells;
        // Copies the cells as text, so the overload that draws works without the report window. Of
        // the nine, YosanItems_bk reads 0, 4, 5 and 6.
        for (int c = 0; c < 9; ++c)
            cells << lb->Cell(r, c);
        rows << cells;
    }
    MakeBouGraphTukiYosan_bk(g, source.NowMonth.Year(), source.NowMonth.Month(), rows);
}

// Draws in an order the steps depend on: items and totals, axes and scale, bars with their names,
// ring, unit captions, then the legend. Later steps take their positions from elements placed
// earlier. A missing control throws, and the handlers at the end report it.
void MakeBouGraphTukiYosan_bk(GraphWindow &g, qint64 year, qint64 month, const QList<QStringList> &rows)
{
    // Declared outside the try so the handlers can name the item being drawn. It is 0 before the
    // bar loop and the item count after it, so a report with the full count points to the ring or
    // the legend.
    qint64 ItemIndex = 0;
    try {
        const QString unit = App.TukaTanni;
        const QString font = AppearanceModule::MainFont;
        Kit::Element *panel = need(g.el(QStringLiteral("enPagePanel")), "enPagePanel");
        panel->Visible = true;
        panel->PageValue = 0;

        g.wNen = year;
        g.BYosan = true;
        g.wTuki = month;
        const QString title = QStringLiteral("グラフ：%1年%2月").arg(year).arg(month);
        g.RegisterTitle(title);
        Kit::Element *nMonth = need(g.el(QStringLiteral("NMonthCaption")), "NMonthCaption");
        // The caption stays hidden, but its text is used again in the tooltips of the spending
        // bars.
        nMonth->Text = QStringLiteral("%1月").arg(month);
        nMonth->Visible = false;

        const QList<BudgetItem> items = YosanItems_bk(rows);
        const qint64 ItemCount = items.size();
        qint64 SpentTotal = 0, BudgetTotal = 0;
        for (const BudgetItem &it : items) {
            SpentTotal += it.spent;
            BudgetTotal += it.budget;
        }
        const YosanBarLayout L = YosanLayout_bk(ItemCount);
        // Each item has a budget above 0, so an empty list is the one case without a total budget.
        // The early return skips the end of the function, hence the window menu is refreshed here
        // too.
        if (ItemCount < 1) {
            g.hyojiNodata(QStringLiteral("データがありません"), QStringLiteral("データなし"), 510, 417);
            WindowModule::RemakeWinMenu(&g);
            WindowModule::TukeruCheckWinMenu(g.windowTitle());
            return;
        }

        // Window and axes.
        g.setContentSize(960, g.Height());
        // The 110 is added to the width read back after the first call, not to the width the
        // window had before.
        g.setContentSize(g.Width() + 110, g.Height());
        Kit::Element *yLine = need(g.el(QStringLiteral("YLine")), "YLine");
        Kit::Element *xLine = need(g.el(QStringLiteral("XLine")), "XLine");
        Kit::Element *ry = need(g.el(QStringLiteral("RYLine")), "RYLine");
        // The right axis moves to the end of the X axis and takes the left axis' top. Its Y2 is
        // left alone; the ring's size comes from Y2 - Y1 further down.
        ry->Y1 = yLine->Y1;
        ry->X1 = xLine->X2;
        ry->X2 = ry->X1;
        Kit::Element *yrTanI = need(g.el(QStringLiteral("YRTanI")), "YRTanI");
        yrTanI->Visible = false;
        Kit::Element *yTanI = need(g.el(QStringLiteral("YTanI")), "YTanI");
        yTanI->Text = QStringLiteral("支出額／予算額（％）");
        yTanI->Left = 10;

        // Seven steps of 20 % up to 140 %.
        const qint64 GridStep = T((yLine->Y2 - yLine->Y1) / 7.0);
        Kit::Element *deg0 = need(g.el(QStringLiteral("DegreesCaption")), "DegreesCaption");
        // Slot 0 stays null so that index k matches the label k * 20.
        QList<Kit::Element *> DegreeCaptions(8, nullptr), GridLines(8, nullptr);
        for (int k = 1; k <= 7; ++k) {
            Kit::Element *cap = need(g.clone(QStringLiteral("DegreesCaption")), "DegreesCaption");
            cap->TextFont = font;
            Kit::Element *line = need(g.clone(QStringLiteral("XaLine")), "XaLine");
            line->Visible = true;
            line->X1 = xLine->X1;
            line->X2 = xLine->X2;
            // Only the first step is placed from the axis, its caption centred on its line. Each
            // later one is placed from the step before, so the loop must run upward from 1.
            if (k == 1) {
                cap->Top = T((yLine->Y2 - GridStep) - cap->Height / 2.0);
                cap->Left = T(yLine->X1 - deg0->Width - 6);
                line->Y1 = yLine->Y2 - GridStep;
            } else {
                cap->Left = DegreeCaptions[k - 1]->Left;
                cap->Top = int(DegreeCaptions[k - 1]->Top - GridStep);
                line->Y1 = GridLines[k - 1]->Y1 - GridStep;
            }
            cap->Text = QString::number(k * 20);
            line->Y2 = line->Y1;
            DegreeCaptions[k] = cap;
            GridLines[k] = line;
        }

        // Shared with the ring's paint handler, which runs after this function has returned. The
        // spent colour is filled in once the totals have been compared.
        auto colours = std::make_shared<RingColours>();
        colours->rest = QColor(0xFE, 0xF8, 0xD3);

        // Item i owns slots 3 * i to 3 * i + 2, its name captions from top to bottom.
        QList<Kit::Element *> NameCaptions(3 * kMaxItems, nullptr);
        for (int k = 1; k <= 2; ++k) {
            Kit::Element *cap = need(g.clone(QStringLiteral("MonthCaption")), "MonthCaption");
            cap->TextFont = font;
            cap->Left = -250;
            NameCaptions[k] = cap;
        }

        // The item bars.
        const double H = (yLine->Y2 - yLine->Y1) / 7.0 * 5.0;
        Kit::Element *prevSpent = nullptr; // the last spending bar drawn
        for (ItemIndex = 0; ItemIndex < ItemCount; ++ItemIndex) {
            const BudgetItem &it = items[ItemIndex];
            const qint64 S = it.spent, B = it.budget;
            if (B <= 0)
                continue;
            Kit::Element *sb = need(g.clone(QStringLiteral("YosanBar")), "YosanBar");
            Kit::Element *rb = need(g.clone(QStringLiteral("YosanBar")), "YosanBar");
            tooltipOnly(*sb);
            tooltipOnly(*rb);
            // The first bar stands gap + 2 right of the axis, each further one a gap after the
            // previous spending bar. With the axis at 60 and the widest layout the bars start at
            // 78, 114 and 150.
            sb->Left = prevSpent ? prevSpent->Left + prevSpent->Width + int(L.gap) : T(yLine->X1 + L.gap + 2);
            rb->Left = sb->Left;
            sb->Width = int(L.width);
            rb->Width = int(L.width);
            Kit::Element *over = nullptr;
            if (S > 0) {
                sb->Height = T(double(S) * H / double(B));
                // Beyond 140 % the bar stops at the top of the scale and a label gives the real
                // figure: 60 spent of 40 is cut there and labelled 150.
                if (sb->Height > H * 1.4) {
                    sb->Height = T(H * 1.4);
                    over = need(g.clone(QStringLiteral("overLabel")), "overLabel");
                    over->TextFont = font;
                    over->Text = MaskNumber(double(S) / double(B) * 100.0, 0);
                    over->Visible = true;
                }
                if (S >= B) {
                    rb->Height = 0;
                } else {
                    // With little left the product can be below 1, so the difference can drop
                    // under 0 but stays above -1. T cuts that to 0, and the height never turns
                    // negative.
                    rb->Height = T(double(B - S) * H / double(B) - 1);
                    rb->toolTip = QStringLiteral("あと ") + App.AddCommas(B - S, false) + unit;
                }
                sb->toolTip = QStringLiteral("%1年 %2 %3 ").arg(g.wNen).arg(nMonth->Text, it.name) +
                              App.AddCommas(S, false) + unit + QStringLiteral("／") + App.AddCommas(B, false) + unit;
            } else {
                sb->Height = 0;
                // Nothing spent: the remainder alone fills the 100 % height, less the same 1 as
                // above.
                rb->Height = T(H - 1);
                rb->toolTip = QStringLiteral("あと ") + App.AddCommas(B, false) + unit;
            }

            // The first three characters of the name, one under the other.
            const QList<uint> ch = it.name.toUcs4();
            const auto c = [&ch](int k) { return QString::fromUcs4(reinterpret_cast<const char32_t *>(&ch[k]), 1); };
            QString t[3];
            // Two characters go to the outer slots with the middle empty, a single one goes to the
            // middle. Unused slots stay empty but still get a caption, because each caption is
            // placed from the one above it.
            if (ch.size() >= 3) {
                t[0] = c(0), t[1] = c(1), t[2] = c(2);
            } else if (ch.size() == 2) {
                t[0] = c(0), t[2] = c(1);
            } else if (ch.size() == 1) {
                t[1] = c(0);
            }
            for (int k = 0; k < 3; ++k) {
                Kit::Element *cap = need(g.clone(QStringLiteral("MonthCaption")), "MonthCaption");
                cap->TextFont = font;
                // The top caption hangs 6 below the X axis, moved left by the layout's shift; the
                // other two follow it in position, so k = 0 has to come first.
                if (k == 0) {
                    cap->Top = T(xLine->Y1 + 6);
                    cap->Left = int(sb->Left - L.shift);
                } else {
                    const Kit::Element *above = NameCaptions[3 * ItemIndex + k - 1];
                    cap->Top = above->Top + above->Height;
                    cap->Left = above->Left;
                }
                cap->Text = t[k];
                NameCaptions[3 * ItemIndex + k] = cap;
            }

            // Y grows downward and both heights must be final here. With the axis bottom at 400, a
            // spending bar of 192 has its top at 209, and a remainder of 63 stacked on it has its
            // top at 146.
            sb->Top = T(yLine->Y2 - sb->Height + 1);
            rb->Top = sb->Height > 0 ? sb->Top - rb->Height : T(yLine->Y2 - rb->Height + 1);
            sb->Visible = true;
            rb->Visible = true;
            // Placed last because it needs the bar's top. The label is centred on the bar: 40 wide
            // over a bar of 20, it starts 10 further left.
            if (over) {
                over->Left = T(sb->Left - (over->Width - sb->Width) / 2.0);
                over->Top = sb->Top - over->Height + 4;
            }

            sb->FillColor = YosanSpentColor_bk(S, B);
            rb->FillColor = colours->rest;
            rb->BorderTopLeftColor = QColor(0x7F, 0x7F, 0x7F);
            rb->BorderBottomRightColor = QColor(0x7F, 0x7F, 0x7F);
            prevSpent = sb;
        }

        // The total ring. Without a budget there is no ratio: "-" and an
        // empty ring.
        const bool ratio = BudgetTotal > 0;
        // Not capped: 125 spent of 100 reads 125.0% in the centre, while the ring's spent slice
        // stops at 360 degrees.
        const double share = ratio ? double(SpentTotal) / double(BudgetTotal) : 0.0;
        g.BarPercent[22] = 0;
        Kit::Element *canvas = need(g.el(QStringLiteral("GraphCanvas")), "GraphCanvas");
        canvas->Height = T(ry->Y2 - ry->Y1 - 24);
        canvas->Width = canvas->Height;
        canvas->Left = T(ry->X1 + 80);
        canvas->Top = T(ry->Y1 + 16);
        GraphWindow *gw = &g;
        // The handler keeps its own reference to the colours and reads BarPercent when it paints,
        // so the angles and the spent colour may be set after this line.
        canvas->onPaint = [gw, colours](Kit::Element &c, QPainter &p) { paintRing(*gw, *colours, c, p); };
        Kit::Element *hole = need(g.el(QStringLiteral("capOval")), "capOval");
        // The hole is 0.4 of the ring and centred in it: a canvas of 336 gets a hole of 134, set
        // in by 101 on each side.
        hole->Width = T(canvas->Width * 0.4);
        hole->Height = T(canvas->Height * 0.4);
        hole->Left = T(canvas->Left + (canvas->Width - hole->Width) / 2.0);
        hole->Top = T(canvas->Top + (canvas->Height - hole->Height) / 2.0);
        hole->Visible = true;
        Kit::Element *nt = need(g.el(QStringLiteral("NTukiCaption")), "NTukiCaption");
        Kit::Element *nk = need(g.el(QStringLiteral("NKingakuCaption")), "NKingakuCaption");
        const double centre = canvas->Top + canvas->Height / 2.0;
        nt->Width = hole->Width;
        nt->Left = hole->Left;
        // Centres the two captions as one block. With the centre at 300 and heights 20 and 14, the
        // block runs from 283 to 317.
        nt->Top = T(centre - nt->Height / 2.0 - nk->Height / 2.0);
        nt->Text = ratio ? MaskNumber(share * 100.0, 1) + QStringLiteral("%") : QStringLiteral("-");
        nt->TextSize = 13;
        nt->Visible = true;
        nk->Width = nt->Width;
        nk->Left = nt->Left;
        nk->Top = nt->Top + nt->Height;
        nk->TextSize = 10;
        nk->Text =
            App.AddCommas(SpentTotal, false) + unit + QStringLiteral(" / ") + App.AddCommas(BudgetTotal, false) + unit;
        nk->Visible = true;
        g.taihiCenterCaption = nk->Text;
        if (!ratio) {
            g.BarPercent[0] = 0;
            g.BarPercent[1] = 0;
        } else if (SpentTotal < BudgetTotal) {
            // The spent angle is cut to whole degrees and the rest takes what remains, so the two
            // add up to exactly 360: 37 of 100 gives 133 and 227.
            g.BarPercent[0] = qint64(std::trunc(share * 360.0));
            g.BarPercent[1] = 360 - g.BarPercent[0];
            colours->spent = hsv(0.6, double(BudgetTotal - SpentTotal) / double(BudgetTotal), 1.0);
        } else {
            g.BarPercent[0] = 360;
            colours->spent = hsv(1.0, double(SpentTotal - BudgetTotal) / double(SpentTotal), 1.0);
        }

        // Unit captions.
        Kit::Element *xTanI = need(g.el(QStringLiteral("XTanI")), "XTanI");
        xTanI->Text.clear();
        // Slot 1 now holds the middle name caption of the first item, since the bar loop has run
        // at least once, so the unit caption lines up with that row.
        xTanI->Top = need(NameCaptions[1], "NameCaptions(1)")->Top;
        xTanI->Left = T(xLine->X2 - xTanI->Width / 3.0 * 2.0 + 10);
        yTanI->Top = T(yLine->Y1 - yTanI->Height - 2);
        yTanI->Left = DegreeCaptions[1]->Left;
        yTanI->Width = 120;
        yrTanI->Text = QStringLiteral("支出総額 / 予算総額");
        yrTanI->Top = yTanI->Top;
        yrTanI->Left = T(ry->X1 + 24);
        yrTanI->Width = 240;
        yrTanI->Visible = true;

        // The legend and the totals beside it.
        if (!g.makeColorModel(false))
            return; // said once; no legend of a count read in vain
        // Slots are spent, left and total budget. The first two stay null when their ColorCaption
        // does not exist, and the percentage loop then skips that row.
        Kit::Element *amounts[3] = {nullptr, nullptr, nullptr};
        for (int i = 0; i <= 1; ++i) {
            const Kit::Element *cc = g.el(QStringLiteral("ColorCaption"), i);
            if (!cc)
                continue;
            Kit::Element *a = need(g.clone(QStringLiteral("gakust")), "gakust");
            a->TextFont = font;
            a->Width = 64;
            a->Left = cc->Left + cc->Width;
            a->Top = cc->Top;
            // The second amount goes below 0 when more was spent than budgeted; its percentage
            // then shows "-".
            a->Text = App.AddCommas(i == 0 ? SpentTotal : BudgetTotal - SpentTotal, false) + unit;
            a->Visible = true;
            amounts[i] = a;
        }
        for (int i = 0; i <= 1; ++i) {
            const Kit::Element *cc = g.el(QStringLiteral("ColorCaption"), i);
            if (!cc || !amounts[i])
                continue;
            Kit::Element *r = need(g.clone(QStringLiteral("warist")), "warist");
            r->TextFont = font;
            r->Width = 48;
            r->Left = amounts[i]->Left + amounts[i]->Width;
            r->Top = cc->Top;
            if (!ratio) {
                r->Text = QStringLiteral("-");
                r->alignment = Qt::AlignLeft;
            } else if (i == 0) {
                r->Text = MaskNumber(share * 100.0, 1) + QStringLiteral("%");
            } else if (BudgetTotal >= SpentTotal) {
                // Taken from the same share as the row above, so 370 spent of 1000 shows 37.0% and
                // 63.0%.
                r->Text = MaskNumber(100.0 - share * 100.0, 1) + QStringLiteral("%");
            } else {
                r->Text = QStringLiteral("-");
                r->alignment = Qt::AlignLeft;
            }
            r->Visible = true;
        }
        // The total row is placed from YosanCaption. Unlike a missing ColorCaption, which only
        // drops its row, a missing YosanCaption throws and ends the drawing.
        Kit::Element *yc = need(g.el(QStringLiteral("YosanCaption")), "YosanCaption");
        amounts[2] = need(g.clone(QStringLiteral("gakust")), "gakust");
        amounts[2]->TextFont = font;
        amounts[2]->Width = 64;
        amounts[2]->Left = yc->Left + yc->Width;
        amounts[2]->Top = yc->Top;
        amounts[2]->Text = App.AddCommas(BudgetTotal, false) + unit;
        amounts[2]->Visible = true;
        Kit::Element *r2 = need(g.clone(QStringLiteral("warist")), "warist");
        r2->TextFont = font;
        r2->Width = 48;
        r2->Left = amounts[2]->Left + amounts[2]->Width;
        r2->Top = yc->Top;
        // The total budget is the base of both percentages, so this is a fixed 100.0%.
        r2->Text = MaskNumber(100.0, 1) + QStringLiteral("%");
        r2->Visible = true;

        WindowModule::RemakeWinMenu(&g);
        WindowModule::TukeruCheckWinMenu(g.windowTitle());
        // Asks for a repaint now that the angles and colours the ring handler reads are set.
        g.scene().update();
    } catch (const std::out_of_range &) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("The value: %1 is out of range!").arg(ItemIndex), QString(),
                                        QString(), 440, 204);
    } catch (const std::exception &e) {
        // Every failure is told; what was drawn so far stays.
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("The value: %1 stopped the graph: %2").arg(ItemIndex).arg(QString::fromUtf8(e.what())),
            QString(), QString(), 440, 204);
    }
}

} // namespace Kept

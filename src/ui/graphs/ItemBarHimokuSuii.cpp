// One row of the yearly table month by month: twelve bars, and for an
// expense item with a colour of its own thirteen share rings (the months
// around the year) and a band chart of its share of each month's expenses.
#include <cmath>
#include <optional>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

using namespace ItemBarPhases;

namespace {

// The row's name; nothing, said once, for an item whose row cannot be read.
std::optional<QString> rowName(qint64 kind, qint64 id)
{
    switch (kind) {
    case 3:
    case 4: {
        const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kind, id);
        if (!l.failed())
            return l.name;
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("費目名を読み込めなかったため、グラフを表示できませんでした。\r") + l.failureText());
        return std::nullopt;
    }
    case 5:
        return QStringLiteral("収入計");
    case 6:
        return QStringLiteral("支出計");
    case 7:
        return QStringLiteral("差引");
    case 8:
        return QStringLiteral("残高");
    default:
        return {};
    }
}

qint64 calendarMonth(qint64 c)
{
    const qint64 m = App.SimeTuki + c;
    return m > 12 ? m - 12 : m;
}

// Clockwise around a square of four by four cells from its top-left corner.
constexpr int RingCell[13][2] = {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2},
                                 {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}};

} // namespace

namespace ItemBarGraphs {

void MakeBouGraphHimokuSuii(GraphWindow &w, const ReportGraphSource &src, qint64 row)
{
    const int r = int(row);
    // Row, name and colour slot.
    const qint64 kind = TomekariApp::ValInt(src.Cell(r, 1));
    const qint64 id = TomekariApp::ValInt(src.Cell(r, 2));
    w.GraphKanjo = kind;
    w.el(QStringLiteral("enPagePanel"))->Visible = true;
    // The graph is titled by the row's name: an item whose name cannot be
    // read builds no graph.
    const qint64 Y = src.NowYear, s = App.SimeTuki;
    const auto titleOf = [Y, s](const QString &name) {
        return s == 12 ? QStringLiteral("グラフ：%1 %2年　").arg(name).arg(Y)
                       : QStringLiteral("グラフ：%1 %2年%3月〜%4年%5月").arg(name).arg(Y).arg(s + 1).arg(Y + 1).arg(s);
    };
    // A build stopped by a read (said once) leaves the window saying
    // 計算不能, never an empty graph.
    const auto unread = [&w](const QString &title) {
        w.hyojiNodata(TomekariApp::KeisanHunoText(), title, 510, 417);
        endStep(w);
    };
    const std::optional<QString> rowTitle = rowName(kind, id);
    // Without its name the graph has no title of its own: the window keeps
    // the one it was made with.
    if (!rowTitle) {
        unread(w.windowTitle());
        return;
    }
    const QString name = *rowTitle;
    // The slot is the row's place among the expense items, capped at 21; it
    // is worked out in 64 bits so no row number wraps into a valid slot. A
    // count of income items that cannot be read (said once) would give the
    // row another item's slot, so the build stops there.
    const std::optional<qint64> income = GraphWindow::itemCount(3);
    if (!income) {
        unread(titleOf(name));
        return;
    }
    const qint64 incomeItems = *income;
    qint64 slot = row - incomeItems - 2;
    if (slot < 0 || slot > 21)
        slot = 21;
    const bool capped = slot == 21;
    w.GraphKamoku = slot;
    w.mEnter = slot;
    w.wNen = src.NowYear;
    bool minus = false;

    const QString title = titleOf(name);
    w.RegisterTitle(title);
    if (showFailure(w, src, title)) {
        endStep(w);
        return;
    }

    // Month amounts and shares.
    std::array<qint64, 13> amount{}, share{};
    std::array<qint64, 14> expenseTotal{};
    qint64 maxAmount = 0, minAmount = 0;
    bool failed = false;
    for (int c = 5; c <= 16; ++c) {
        const int m = c - 4;
        amount[size_t(m)] = App.DeleteCommas(src.Cell(r, c));
        expenseTotal[size_t(m)] = TomekariApp::KingakuWa(src.KeiShisyutsu[size_t(c)], src.KeiShisyutsuMinus[size_t(c)]);
        // A month whose amount could not be formed has no bar; one whose
        // expenses' total could not be formed has no share.
        if (TomekariApp::IsKeisanHuno(amount[size_t(m)])) {
            failed = true;
            w.BoolOvalZeroHyoji[size_t(m)] = true;
            continue;
        }
        if (amount[size_t(m)] < 0)
            minus = true;
        if (kind == 4 && !capped) {
            if (expenseTotal[size_t(m)] != 0 && !TomekariApp::IsKeisanHuno(expenseTotal[size_t(m)]) &&
                amount[size_t(m)] >= 1)
                share[size_t(m)] =
                    qint64(std::trunc(double(amount[size_t(m)]) / double(expenseTotal[size_t(m)]) * 1000.0));
        } else if (kind == 3 && src.KeiSyunyu[size_t(c)] > 0) { // a failed income total is not above 0
            share[size_t(m)] =
                qint64(std::trunc(double(amount[size_t(m)]) / double(src.KeiSyunyu[size_t(c)]) * 1000.0));
        }
        if (share[size_t(m)] == 0)
            w.BoolOvalZeroHyoji[size_t(m)] = true;
        maxAmount = qMax(maxAmount, amount[size_t(m)]);
        minAmount = qMin(minAmount, amount[size_t(m)]);
    }
    minAmount = -minAmount;
    if (maxAmount == 0 && minAmount == 0 && !failed) {
        showNoData(w);
        endStep(w);
        return;
    }

    // Left axis; months that all failed keep a scale of 10, so every place
    // stays finite.
    maxAmount = GraphWindow::KiriAgeSage(maxAmount, true);
    minAmount = GraphWindow::KiriAgeSage(minAmount, true);
    const LeftAxis axis = buildLeftAxis(w, qMax(maxAmount, minAmount) > 0 ? qMax(maxAmount, minAmount) : 10, false, 0);

    // Month bars.
    Kit::Element *yLine = w.el(QStringLiteral("YLine"));
    Kit::Element *xLine = w.el(QStringLiteral("XLine"));
    Kit::Element *ryLine = w.el(QStringLiteral("RYLine"));
    std::array<Kit::Element *, 13> bars{}, caps{};
    const QString sep = QStringLiteral("<kugiri>");
    for (int m = 1; m <= 12; ++m) {
        Kit::Element *bar = w.clone(QStringLiteral("BarRectangle"));
        bars[size_t(m)] = bar;
        // The bar's drawn colour, for the pointer's leave: 0 for the income
        // colour, -1 for the loss colour (差引 and 残高 below zero).
        bar->tag = 0;
        if (kind == 3 || kind == 5 || kind == 7 || kind == 8)
            bar->FillColor = AppearanceModule::NenIriMojiColor;
        else if (kind == 4)
            bar->FillColor = GraphWindow::barColor(slot);
        else if (kind == 6)
            bar->FillColor = AppearanceModule::NenDeMojiColor;
        bar->Left =
            m == 1 ? int(std::trunc(yLine->X1 + 10)) : bars[size_t(m - 1)]->Left + bars[size_t(m - 1)]->Width + 10;
        const qint64 a = amount[size_t(m)];
        bar->Height = a != 0 && !TomekariApp::IsKeisanHuno(a)
                          ? int(std::trunc(std::fabs(double(a) * axis.pixelsPerUnit) + 1))
                          : 0;
        Kit::Element *cap = w.clone(QStringLiteral("MonthCaption"));
        caps[size_t(m)] = cap;
        cap->TextColor = AppearanceModule::MainFontColor;
        cap->TextFont = AppearanceModule::MainFont;
        cap->Top = int(std::trunc(xLine->Y1 + 6));
        cap->Left = bar->Left;
        const qint64 n = calendarMonth(m);
        cap->Text = QString::number(n);
        const qint64 year = (s != 12 && n <= s) ? Y + 1 : Y;
        w.strHelpBarRect[size_t(m)] =
            QString::number(year) + sep + cap->Text + sep + name + sep + App.AddCommasInTextWithTanni(a);
        bar->Top = int(std::trunc(yLine->Y2 - bar->Height + 1));
    }

    // Zero line; unless negatives hang from it, every bar rises from the x
    // axis, and the zero's own grid line is the one coloured and used.
    if (minus) {
        w.TyouseiZeroLine(maxAmount, minAmount);
        Kit::Element *zeroLine = axis.gridLines[size_t(qBound(qint64(1), w.ZeroIti, qint64(10)))];
        const int Z = int(std::trunc(zeroLine->Y1 - 1));
        for (int m = 1; m <= 12; ++m) {
            const qint64 a = amount[size_t(m)];
            if (a == 0 || TomekariApp::IsKeisanHuno(a))
                continue;
            Kit::Element *bar = bars[size_t(m)];
            bar->Height = int(std::trunc(bar->Height * w.HenkanHeight));
            if (a > 0) {
                bar->Top = Z - bar->Height;
            } else {
                bar->Top = Z + 1;
                if (kind == 7 || kind == 8) {
                    bar->FillColor = AppearanceModule::NenDeMojiColor;
                    bar->tag = -1;
                }
            }
        }
        if (!App.BoolGraphZeroSita) {
            zeroLine->BorderColor = AppearanceModule::NenDeMojiColor;
            for (int m = 1; m <= 12; ++m) {
                Kit::Element *bar = bars[size_t(m)];
                const qint64 a = amount[size_t(m)];
                if (TomekariApp::IsKeisanHuno(a))
                    continue;
                const int y = a > 0 ? bar->Top : a < 0 ? bar->Top + bar->Height : int(std::trunc(zeroLine->Y1));
                bar->Height = int(std::trunc(xLine->Y1 - y));
                bar->Top = y;
            }
        }
    }

    const bool rings = kind == 4 && !capped;
    Kit::Element *yrt = w.el(QStringLiteral("YRTanI"));
    const QString yearCell = src.Cell(r, 17);
    if (rings) {
        // Ring shares: the item's slice and the rest of the expenses, each
        // share kept within 0..1000 per mille.
        const qint64 K = slot;
        for (int c = 1; c <= 12; ++c) {
            const qint64 sh = qBound(qint64(0), share[size_t(c)], qint64(1000));
            w.BarPercent[size_t(c * 23 + K)] = std::llround(double(sh) / 1000.0 * 360.0);
            w.BarPercent[size_t(c * 23 + 21)] = 360 - w.BarPercent[size_t(c * 23 + K)];
            w.RealPercent[size_t(c * 23 + K)] = sh;
            w.RealPercent[size_t(c * 23 + 21)] = 1000 - sh;
        }
        // The year ring stays empty when the year's expenses or the row's
        // total are not above zero.
        expenseTotal[13] = TomekariApp::KingakuWa(src.KeiShisyutsu[17], src.KeiShisyutsuMinus[17]);
        const qint64 T = App.DeleteCommas(yearCell);
        if (expenseTotal[13] > 0 && T > 0) { // neither is KeisanHuno
            const double q = qMin(1.0, double(T) / double(expenseTotal[13]));
            w.BarPercent[size_t(K)] = std::llround(q * 360.0);
            w.RealPercent[size_t(K)] = std::llround(q * 1000.0);
            w.BarPercent[21] = 360 - w.BarPercent[size_t(K)];
            w.RealPercent[21] = 1000 - w.RealPercent[size_t(K)];
        }
        w.setContentSize(920, w.Height());

        // Twelve month rings around the year ring.
        const int L = int(std::trunc(ryLine->X1 + 64));
        QColor disc = GraphColorModule::BarNodataColor;
        disc.setAlpha(255 - 50);
        // The month numbers stand in a hole of the window's colour at each
        // ring's centre, where they read whatever the slices' colours.
        const QColor hole = AppearanceModule::MainBackColor;
        for (int c = 1; c <= 12; ++c) {
            Kit::Element *canvas = w.clone(QStringLiteral("GraphCanvas"));
            canvas->Visible = true;
            canvas->Width = 72;
            canvas->Height = 68;
            canvas->Left = L + 92 * RingCell[c][0];
            canvas->Top = 36 + 92 * RingCell[c][1];
            Kit::Element *d = w.clone(QStringLiteral("DammyOval"));
            if (w.BoolOvalZeroHyoji[size_t(c)]) {
                canvas->Visible = false;
                d->FillColor = disc;
                d->Left = canvas->Left;
                d->Top = canvas->Top;
                d->Width = canvas->Width;
                d->Height = canvas->Height;
                d->Visible = true;
            }
            Kit::Element *cap = w.clone(QStringLiteral("capOval"));
            cap->FillColor = hole;
            cap->Visible = true;
            cap->Width = canvas->Width - 48;
            cap->Height = canvas->Height - 48;
            cap->Top = canvas->Top + 24;
            cap->Left = canvas->Left + 24;
            Kit::Element *mc = w.clone(QStringLiteral("NMonthCaption"));
            mc->TextColor = AppearanceModule::MainFontColor;
            mc->TextFont = AppearanceModule::MainFont;
            mc->Width = cap->Width;
            mc->Left = cap->Left;
            mc->Top = int(std::trunc(cap->Top + cap->Height / 2.0 - mc->Height / 2.0 + 4));
            mc->Text = QString::number(calendarMonth(c));
            mc->Visible = true;
        }
        Kit::Element *yc = w.el(QStringLiteral("GraphCanvas"));
        yc->Width = yc->Height = 164;
        yc->Left = L + 92;
        yc->Top = 128;
        // The year ring's caption likewise, on a disc that lets the pointer
        // through to the ring (the template, which lies between the ring and
        // the caption).
        Kit::Element *yearHole = w.el(QStringLiteral("capOval"));
        yearHole->FillColor = hole;
        yearHole->mouseTransparent = true;
        yearHole->Visible = true;
        yearHole->Width = int(std::trunc(yc->Width * 0.4));
        yearHole->Height = int(std::trunc(yc->Height * 0.4));
        yearHole->Left = int(std::trunc(yc->Left + (yc->Width - yearHole->Width) / 2.0));
        yearHole->Top = int(std::trunc(yc->Top + (yc->Height - yearHole->Height) / 2.0));
        Kit::Element *ym = w.el(QStringLiteral("NMonthCaption"));
        ym->Width = yc->Width;
        ym->Height *= 2;
        ym->Left = yc->Left;
        ym->Top = int(std::trunc(yc->Top + yc->Height / 2.0 - ym->Height / 2.0 - 2));
        ym->Text = QString::number(Y);
        ym->Visible = true;
        // The year's amount is said in the help: a zero the table leaves
        // blank reads 0.
        w.strHelpBarRect[0] =
            QString::number(Y) + sep + sep + name + sep + App.AddCommasInTextWithTanni(App.DeleteCommas(yearCell));
        yrt->Visible = true;
        yrt->Text = QStringLiteral("全支出に占める ") + name + QStringLiteral(" の割合");
    } else {
        yrt->Visible = false;
    }

    // Unit captions.
    ryLine->Y1 = yLine->Y1;
    Kit::Element *xt = w.el(QStringLiteral("XTanI"));
    xt->Text = QStringLiteral("(月)");
    xt->Top = caps[12]->Top;
    xt->Left = int(std::trunc(xLine->X2 - xt->Width / 3.0 * 2.0 + 20));
    Kit::Element *yt = w.el(QStringLiteral("YTanI"));
    yt->Text =
        (kind == 4 ? QStringLiteral("支出額（") : QStringLiteral("金額（")) + App.TukaTanni + QStringLiteral(")");
    yt->Top = int(std::trunc(yLine->Y1 - yt->Height - 10));
    yt->Left = axis.degreeCaptions[1]->Left;
    yrt->Top = int(std::trunc(ryLine->Y1 - yrt->Height - 10));
    yrt->Left = int(std::trunc(ryLine->X1 + 24));
    yrt->Width = 240;

    Kit::Element *pry = w.el(QStringLiteral("PRYLine"));
    if (rings) {
        // Band chart of the monthly shares.
        Kit::Element *yp = w.el(QStringLiteral("YPLine"));
        Kit::Element *xp = w.el(QStringLiteral("XPLine"));
        bandFrame(w, 58);

        const double H = yp->Y2 - ryLine->Y1;
        std::array<Kit::Element *, 11> grid{};
        for (int l = 1; l <= 10; ++l) {
            Kit::Element *g = w.clone(QStringLiteral("PXaLine"));
            grid[size_t(l)] = g;
            g->X1 = xp->X1;
            g->X2 = xp->X2;
            g->Y1 = g->Y2 = (l == 1 ? xp->Y1 : grid[size_t(l - 1)]->Y1) - H / 10.0;
            g->Visible = true;
        }
        Kit::Element *p0 = w.el(QStringLiteral("PDegreesCaption"));
        p0->Top = w.el(QStringLiteral("DegreesCaption"))->Top;
        p0->Left = int(std::trunc(yp->X1 - p0->Width - 6));
        p0->Text = QStringLiteral("0");
        for (int l = 1; l <= 10; ++l) {
            Kit::Element *pc = w.clone(QStringLiteral("PDegreesCaption"));
            pc->TextColor = AppearanceModule::MainFontColor;
            pc->TextFont = AppearanceModule::MainFont;
            pc->Top = int(std::trunc(grid[size_t(l)]->Y1 - pc->Height / 2.0));
            pc->Left = int(std::trunc(yp->X1 - p0->Width - 6));
            pc->Text = QString::number(10 * l);
            pc->Visible = true;
        }
        std::array<Kit::Element *, 13> item{};
        for (int m = 1; m <= 12; ++m) {
            Kit::Element *seg = w.clone(QStringLiteral("PercentRectangle"));
            item[size_t(m)] = seg;
            seg->FillColor = GraphWindow::barColor(slot);
            seg->Visible = true;
            seg->Left =
                m == 1 ? int(std::trunc(yp->X1 + 10)) : item[size_t(m - 1)]->Left + item[size_t(m - 1)]->Width + 10;
            const qint64 rp = w.RealPercent[size_t(23 * m + slot)];
            if (amount[size_t(m)] != 0 && !TomekariApp::IsKeisanHuno(amount[size_t(m)])) {
                seg->Height = int(std::trunc(H * (double(qBound(qint64(0), rp, qint64(1000))) / 1000.0)));
            } else {
                seg->Height = 0;
                seg->Visible = false;
            }
            Kit::Element *pm = w.clone(QStringLiteral("PMonthCaption"));
            pm->TextColor = AppearanceModule::MainFontColor;
            pm->TextFont = AppearanceModule::MainFont;
            pm->Top = int(std::trunc(xp->Y1 + 6));
            pm->Left = seg->Left;
            pm->Visible = true;
            pm->Text = QString::number(calendarMonth(m));
            const double p = double(rp) / 10.0;
            w.strHelpBarRect[size_t(m)] +=
                p > 0 ? QStringLiteral("（") + FormatFixed(p, 0, 6, true, false) + QStringLiteral("%）")
                      : QStringLiteral("（ - ）");
        }
        for (int m = 1; m <= 12; ++m) {
            Kit::Element *rest = w.clone(QStringLiteral("PercentRectangle"));
            rest->FillColor = GraphColorModule::BarNodataColor;
            rest->Visible = expenseTotal[size_t(m)] > 0;
            rest->Left = item[size_t(m)]->Left;
            if (expenseTotal[size_t(m)] > 0)
                rest->Height = qBound(0, int(std::trunc(H)) - item[size_t(m)]->Height, int(std::trunc(H)));
            rest->Top = int(std::trunc(yp->Y1 - 1));
            item[size_t(m)]->Top = rest->Top + rest->Height;
        }
    }

    // View buttons and the hover popup.
    Kit::Element *b1 = w.el(QStringLiteral("enBtn"), 1);
    Kit::Element *b0 = w.el(QStringLiteral("enBtn"), 0);
    b1->Left = int(std::trunc(pry->X1 - b1->Width));
    b1->Top = yrt->Top;
    b0->Left = b1->Left - b0->Width - 4;
    b0->Top = b1->Top;
    b1->Visible = true;
    b0->Visible = true;
    w.SetMiniHelp(1);
    endStep(w);
}

} // namespace ItemBarGraphs

// All expense items of an accounting year: thirteen stacked columns (the
// twelve months and the monthly average) with one segment per item, and a
// band chart of each item's share of every month and of the year.
#include <cmath>
#include <stdexcept>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

using namespace ItemBarPhases;

namespace {

struct Missing : std::runtime_error {
    Missing() : std::runtime_error("missing control") {}
};

// A count or an ID the build needs could not be read (and has been said).
struct Unread : std::runtime_error {
    Unread() : std::runtime_error("count not read") {}
};

// A control the build cannot go on without.
Kit::Element *need(Kit::Element *e)
{
    if (!e)
        throw Missing();
    return e;
}

// Replaces the weights (none below zero, their sum above zero) by whole
// parts of total in their proportion: every weight its truncated share,
// the pixels left over one each to the largest remainders, the lower slot
// first among equal ones.
void apportionTotal(qint64 *weights, int count, qint64 total)
{
    qint64 sum = 0;
    for (int k = 0; k < count; ++k)
        sum += weights[k];
    std::array<double, 22> rest{};
    qint64 given = 0;
    for (int k = 0; k < count; ++k) {
        const double e = double(weights[k]) / double(sum) * double(total);
        weights[k] = qint64(std::trunc(e));
        rest[size_t(k)] = e - double(weights[k]);
        given += weights[k];
    }
    for (qint64 left = total - given; left > 0; --left) {
        int best = 0;
        for (int k = 1; k < count; ++k)
            if (rest[size_t(k)] > rest[size_t(best)])
                best = k;
        ++weights[best];
        rest[size_t(best)] = -1;
    }
}

// The window title of the accounting year y.
QString yearTitle(qint64 y)
{
    const qint64 s = App.SimeTuki;
    return s == 12 ? QStringLiteral("グラフ：全費目 %1年").arg(y)
                   : QStringLiteral("グラフ：全費目 %1年%2月〜%3年%4月").arg(y).arg(s + 1).arg(y + 1).arg(s);
}

// The calendar month of fiscal column c (1-12).
qint64 monthOfColumn(qint64 c)
{
    const qint64 m = App.SimeTuki + c;
    return m > 12 ? m - 12 : m;
}

class Builder {
public:
    Builder(GraphWindow &w, const ReportGraphSource &src, const ItemBarGraphs::ZenkamokuOptions &opt)
        : w(w), src(src), opt(opt)
    {
    }
    void run();
    // The loop counters shown by the failure report.
    qint64 i = 0, j = 0;

private:
    Kit::Element *el(const char *name, int index = 0) { return need(w.el(QLatin1String(name), index)); }
    Kit::Element *clone(const char *name) { return need(w.clone(QLatin1String(name))); }

    GraphWindow &w;
    const ReportGraphSource &src;
    const ItemBarGraphs::ZenkamokuOptions &opt;
};

void Builder::run()
{
    // Set-up: the band chart is the page shown first; opening the graph does
    // not change the stored choice of page.
    w.GraphYear = src.NowYear;
    w.GraphKanjo = 4;
    el("enPagePanel")->Visible = true;
    const bool stored = App.BBarGraph;
    w.pushEnBtn(false);
    App.BBarGraph = stored;

    std::array<qint64, 286> amount{};
    std::array<Kit::Element *, 14> monthCaps{}, bandCaps{};
    std::array<Kit::Element *, 286> bars{}, segs{};
    std::array<Kit::Element *, 11> bandGrid{};
    // A count that cannot be read (said once) stops the build rather than
    // drawing the year without its items.
    const std::optional<qint64> count = GraphWindow::itemCount(4);
    if (!count)
        throw Unread();
    const qint64 last = qMin<qint64>(*count - 1, 21);
    setLastPosition(w, last);
    const qint64 n = last + 1;
    for (QString &s : w.KariSisyutuKoumoku)
        s.clear();
    w.wNen = src.NowYear;
    for (i = 0; i < 286; ++i) {
        bars[size_t(i)] = clone("BarRectangle");
        bars[size_t(i)]->Height = 0;
        bars[size_t(i)]->Visible = false;
    }

    Kit::Element *xLine = el("XLine");
    Kit::Element *yLine = el("YLine");
    Kit::Element *ryLine = el("RYLine");
    xLine->X2 = xLine->X1 + 372;
    ryLine->X1 = ryLine->X2 = xLine->X2;

    const qint64 s = App.SimeTuki;
    const QString title = yearTitle(src.NowYear);
    w.RegisterTitle(title);
    if (showFailure(w, src, title))
        return;

    // The month totals: the expenses above zero of each column (5-17) are
    // its net expenses and the magnitudes below zero together. A column
    // whose totals could not be formed is not drawn; neither is the
    // average when a month's total is unknown, as the months it divides by
    // are then unknown too.
    std::array<qint64, 18> gross{};
    bool monthsKnown = true;
    for (int c = 5; c <= 17; ++c) {
        gross[size_t(c)] = TomekariApp::KingakuWa(src.KeiShisyutsu[size_t(c)], src.KeiShisyutsuMinus[size_t(c)]);
        if (c <= 16 && TomekariApp::IsKeisanHuno(src.KeiShisyutsu[size_t(c)]))
            monthsKnown = false;
    }
    const auto columnFailed = [&](qint64 c) {
        return TomekariApp::IsKeisanHuno(gross[size_t(c + 4)]) || (c == 13 && !monthsKnown);
    };

    // Axis maximum from the month totals.
    qint64 maxPlus = 0, maxMinus = 0;
    bool anyFailed = false;
    for (int c = 5; c <= 16; ++c) {
        if (columnFailed(c - 4)) {
            anyFailed = true;
            continue;
        }
        maxPlus = qMax(maxPlus, gross[size_t(c)]);
        maxMinus = qMax(maxMinus, src.KeiShisyutsuMinus[size_t(c)]);
    }
    maxPlus = GraphWindow::KiriAgeSage(maxPlus, true);
    maxMinus = GraphWindow::KiriAgeSage(maxMinus, true);
    qint64 axisMax = qMax(maxPlus, maxMinus);
    if (axisMax == 0 && !anyFailed) {
        showNoData(w);
        return;
    }
    // Months that all failed keep a scale of 10, so every place stays finite.
    if (axisMax == 0)
        axisMax = 10;

    // Left axis: lines a tenth of its height apart, line k labelled with k
    // tenths of the maximum.
    const double scale = (yLine->Y2 - yLine->Y1) / double(axisMax);
    const double t = double(axisMax) * scale / 10.0;
    std::array<Kit::Element *, 11> degree{}, grid{};
    for (i = 1; i <= 10; ++i) {
        Kit::Element *cap = clone("DegreesCaption");
        cap->TextColor = AppearanceModule::MainFontColor;
        cap->TextFont = AppearanceModule::MainFont;
        Kit::Element *line = clone("XaLine");
        line->Visible = true;
        line->X1 = xLine->X1;
        line->X2 = xLine->X2;
        if (i == 1) {
            cap->Top = int(std::trunc(yLine->Y2 - t - cap->Height / 2.0));
            cap->Left = int(std::trunc(yLine->X1 - el("DegreesCaption")->Width - 6));
            cap->Text = GraphWindow::axisAmount(axisMax / 10);
            line->Y1 = line->Y2 = yLine->Y2 - t;
        } else {
            cap->Text = GraphWindow::axisAmount(qint64(std::trunc(double(axisMax) / 10.0 * double(i))));
            cap->Left = degree[size_t(i - 1)]->Left;
            cap->Top = int(std::trunc(degree[size_t(i - 1)]->Top - t));
            line->Y1 = line->Y2 = grid[size_t(i - 1)]->Y1 - t;
        }
        degree[size_t(i)] = cap;
        grid[size_t(i)] = line;
    }
    qint64 monthCount = 0;
    for (int c = 5; c <= 16; ++c)
        if (src.KeiShisyutsu[size_t(c)] > 0)
            ++monthCount;

    // Item rows and names; rows beyond the last slot merge into it.
    qint64 first = 0, lastRow = 0;
    for (int r = 0; r < src.RowCount(); ++r)
        if (src.Cell(r, 1) == QLatin1String("4")) {
            first = r;
            break;
        }
    for (int r = 0; r < src.RowCount(); ++r)
        if (src.Cell(r, 1) == QLatin1String("4"))
            lastRow = r;
    const bool merged = lastRow - first > 21;
    for (j = 0; j <= last; ++j) {
        QString &name = w.KariSisyutuKoumoku[size_t(j)];
        if (merged && j == last) {
            name = GraphColorModule::NameOfGassan + QStringLiteral("（");
            w.sonotaList = QStringLiteral(",");
            for (qint64 r = first + j; r <= lastRow; ++r) {
                const QString nm = src.Cell(int(r), 4);
                name += nm + QStringLiteral(" ");
                // The merged search needs every ID: one that cannot be read
                // (said once) builds no graph; a name no item carries any
                // more matches nothing.
                const KanjoKamokuModule::Lookup id = KanjoKamokuModule::LookupKamokuID(4, nm, true);
                if (id.failed()) {
                    ItemScan unread;
                    unread.nameFailure = id.failureText();
                    showNameFailure(w, unread, title);
                    throw Unread();
                }
                w.sonotaList += QString::number(id.found() ? id.number : -1) + QStringLiteral(",");
            }
            name += QStringLiteral("）");
        } else {
            name = src.Cell(int(first + j), 4);
        }
    }

    // Month columns.
    const QString sep = QStringLiteral("<kugiri>");
    auto rowSum = [&](qint64 k, int column) {
        if (!(merged && k == last))
            return App.DeleteCommas(src.Cell(int(first + k), column));
        qint64 sum = 0;
        for (qint64 r = first + k; r <= lastRow; ++r)
            sum = TomekariApp::KingakuWa(sum, App.DeleteCommas(src.Cell(int(r), column)));
        return sum;
    };
    for (i = 1; i <= 13; ++i) {
        const qint64 c = i;
        std::array<bool, 22> roundedUp{};
        qint64 stack = 0;
        for (j = 0; j <= last; ++j) {
            const qint64 p = (c - 1) * n + j;
            Kit::Element *bar = bars[size_t(p)];
            amount[size_t(p)] = 0;
            bar->Width = 18;
            if (c == 1) {
                bar->Left = int(std::trunc(yLine->X1 + 9));
            } else {
                const Kit::Element *prev = bars[size_t((c - 2) * n + j)];
                bar->Left = prev->Left + bars[size_t((c - 2) * n)]->Width + (c == 13 ? 21 : 9);
            }
            if (src.KeiShisyutsu[size_t(c + 4)] == 0 || columnFailed(c)) {
                bar->Height = 0;
                continue;
            }
            qint64 h = 0;
            double exact = 0; // the height before truncation
            if (c <= 12) {
                amount[size_t(p)] = rowSum(j, int(c + 4));
                exact = TomekariApp::IsKeisanHuno(amount[size_t(p)]) ? 0 : double(amount[size_t(p)]) * scale;
                h = qint64(std::trunc(exact));
                const qint64 m = monthOfColumn(c);
                const qint64 y = (s != 12 && m <= s) ? w.wNen + 1 : w.wNen;
                w.strHelpBarRect[size_t(p + 1)] = QString::number(y) + sep + QString::number(m) + sep +
                                                  w.KariSisyutuKoumoku[size_t(j)] + sep +
                                                  App.AddCommasInTextWithTanni(amount[size_t(p)]);
            } else if (monthCount >= 1) {
                const qint64 year = rowSum(j, 17);
                if (TomekariApp::IsKeisanHuno(year)) {
                    amount[size_t(p)] = year;
                } else {
                    amount[size_t(p)] = qint64(std::trunc(double(year) / double(monthCount)));
                    exact = double(year) / double(monthCount) * scale;
                    h = opt.roundHalfUp ? qint64(std::trunc(exact))
                                        : qint64(std::trunc(double(amount[size_t(p)]) * scale));
                }
                w.strHelpBarRect[size_t(p + 1)] =
                    QString::number(w.wNen) + sep + sep + w.KariSisyutuKoumoku[size_t(j)] + sep +
                    QStringLiteral("（年平均） ") + App.AddCommasInTextWithTanni(amount[size_t(p)]);
            }
            // An amount that could not be formed has no segment.
            if (TomekariApp::IsKeisanHuno(amount[size_t(p)])) {
                bar->Height = 0;
                continue;
            }
            if (opt.sharesPerColumn) {
                // Shares of the column total, 23 entries a column.
                const qint64 T = src.KeiShisyutsu[size_t(c + 4)];
                const double V = c <= 12 ? double(amount[size_t(p)]) : double(rowSum(j, 17));
                const auto k = size_t((c - 1) * 23 + j);
                w.BarPercent[k] = qint64(std::trunc(V / double(T) * 360.0));
                w.RealPercent[k] = std::llround(V / double(T) * 1000.0);
            }
            if (opt.roundHalfUp && exact > 0 && std::llround((exact - double(h)) * 100.0) >= 50) {
                ++h;
                roundedUp[size_t(j)] = true;
            }
            bar->Height = int(h);
            bar->FillColor = GraphWindow::barColor(j);
            bar->Visible = true;
            stack += bar->Height;
        }
        // One pass evens the column out to its total's height: rounded-up
        // segments give a pixel back, the others take one.
        if (opt.roundHalfUp && src.KeiShisyutsu[size_t(c + 4)] > 0) {
            const double total = c <= 12          ? double(src.KeiShisyutsu[size_t(c + 4)])
                                 : monthCount > 0 ? double(src.KeiShisyutsu[17]) / double(monthCount)
                                                  : 0.0;
            qint64 E = stack - std::llround(total * scale);
            for (j = 0; j <= last && E != 0; ++j) {
                Kit::Element *bar = bars[size_t((c - 1) * n + j)];
                if (bar->Height < 1)
                    continue;
                if (E > 0 && roundedUp[size_t(j)]) {
                    --bar->Height;
                    --E;
                } else if (E < 0 && !roundedUp[size_t(j)]) {
                    ++bar->Height;
                    ++E;
                }
            }
        }
        Kit::Element *cap = clone("MonthCaption");
        monthCaps[size_t(c)] = cap;
        cap->TextColor = AppearanceModule::MainFontColor;
        cap->TextFont = AppearanceModule::MainFont;
        cap->Top = int(std::trunc(xLine->Y1 + 6));
        cap->Left = bars[size_t(qMax<qint64>(0, (c - 1) * n))]->Left;
        if (c == 13) {
            cap->Text = QStringLiteral("平均");
            cap->Width = 24;
        } else {
            cap->Text = QString::number(monthOfColumn(c));
        }
    }

    // Stacking on the zero line: positives upward, negatives (paler) downward.
    w.TyouseiZeroLine(maxPlus, maxMinus);
    const double zeroY = w.ZeroIti > 0 ? el("XaLine", int(w.ZeroIti))->Y1 : xLine->Y1;
    const int base = int(std::trunc(zeroY - 1));
    for (i = 13; i >= 1; --i) {
        int upper = base, lower = base + 1;
        for (j = last; j >= 0; --j) {
            Kit::Element *bar = bars[size_t((i - 1) * n + j)];
            const int h = int(std::trunc(bar->Height * w.HenkanHeight));
            bar->Height = h;
            if (h > 0) {
                bar->Top = upper - h;
                upper = bar->Top;
            } else if (h < 0) {
                bar->Height = -h;
                bar->Top = lower;
                lower += -h;
                bar->FillColor = GraphColorModule::getColorUsui(bar->FillColor, 100);
            }
        }
        j = -1;
        if (double(lower) > xLine->Y1) {
            Kit::Element *cap = el("MonthCaption", int(i));
            cap->Top = lower;
            if (w.Height() - cap->Height < cap->Top)
                cap->Top = w.Height() - cap->Height;
        }
    }

    // Band-chart frame.
    i = 0;
    Kit::Element *yp = el("YPLine");
    Kit::Element *xp = el("XPLine");
    Kit::Element *pry = el("PRYLine");
    bandFrame(w, opt.bandOffset);
    for (i = 1; i <= 10; ++i) {
        Kit::Element *g = clone("PXaLine");
        bandGrid[size_t(i)] = g;
        g->X1 = xp->X1;
        g->X2 = xp->X2;
        g->Y1 = g->Y2 = (i == 1 ? xp->Y1 : bandGrid[size_t(i - 1)]->Y1) - 32;
        g->Visible = true;
    }
    i = 11;
    Kit::Element *p0 = el("PDegreesCaption");
    p0->Top = el("DegreesCaption")->Top;
    p0->Left = int(std::trunc(yp->X1 - p0->Width - 6));
    p0->Text = QStringLiteral("0");
    for (i = 1; i <= 10; ++i) {
        Kit::Element *pc = clone("PDegreesCaption");
        bandCaps[size_t(i)] = pc;
        if (opt.bandCaptionWidth > 0)
            pc->Width = opt.bandCaptionWidth;
        pc->Top = degree[size_t(i)]->Top;
        pc->Left = int(std::trunc(yp->X1 - pc->Width - 6));
        pc->Text = QString::number(i * 10);
        pc->TextColor = AppearanceModule::MainFontColor;
        pc->TextFont = AppearanceModule::MainFont;
        pc->Visible = true;
    }
    for (i = 0; i < 286; ++i) {
        segs[size_t(i)] = clone("PercentRectangle");
        segs[size_t(i)]->Height = 0;
        segs[size_t(i)]->Visible = false;
    }
    i = 286;
    segs[0]->Left = int(std::trunc(yp->X1 + 9));

    // Band columns: each item's share of the column, the stack evened out to
    // the full height.
    const int H = int(yp->Y2 - yp->Y1);
    std::array<qint64, 14> totals{};
    std::array<Kit::Element *, 14> colCaps{};
    for (i = 1; i <= 13; ++i) {
        const qint64 c = i;
        // A column whose total could not be formed has no band, as one
        // without expenses.
        qint64 T = columnFailed(c) ? 0 : gross[size_t(c + 4)];
        if (c == 13)
            T = monthCount > 0 ? qint64(std::trunc(double(T) / double(monthCount))) : 0;
        totals[size_t(c)] = T;
        qint64 S = 0;
        for (j = 0; j <= last; ++j) {
            const qint64 p = (c - 1) * n + j;
            Kit::Element *seg = segs[size_t(p)];
            seg->Width = 18;
            if (c == 1) {
                seg->Left = int(std::trunc(yp->X1 + 9));
            } else {
                const Kit::Element *prev = segs[size_t(p - n)];
                seg->Left = prev->Left + prev->Width + (c == 13 ? 14 : 9);
            }
            if (T == 0) {
                seg->Height = 0;
                continue;
            }
            const qint64 a = amount[size_t(p)];
            // An amount that could not be formed has no share.
            if (TomekariApp::IsKeisanHuno(a)) {
                seg->Height = 0;
                continue;
            }
            const double share = a > 0 ? double(a) / double(T) : 0.0;
            if (!opt.bandByShares)
                w.strHelpBarRect[size_t(p + 1)] += QStringLiteral("（") +
                                                   FormatFixed(share * 100.0, 0, 6, true, false).left(5) +
                                                   QStringLiteral("%）");
            seg->Height = int(std::llround(H * share));
            seg->FillColor = GraphWindow::barColor(j);
            S += seg->Height;
        }
        if (T != 0 && opt.bandByShares) {
            // The column's per-mille shares shared out over the full height
            // by largest remainders; a share below zero counts as none.
            std::array<qint64, 22> pm{};
            qint64 sum = 0;
            for (j = 0; j <= last; ++j) {
                pm[size_t(j)] = qMax<qint64>(0, w.RealPercent[size_t((c - 1) * 23 + j)]);
                sum += pm[size_t(j)];
            }
            std::array<qint64, 22> heights{};
            if (sum > 0) {
                for (j = 0; j <= last; ++j)
                    heights[size_t(j)] = pm[size_t(j)];
                apportionTotal(heights.data(), int(last + 1), H);
            }
            for (j = 0; j <= last; ++j) {
                const qint64 p = (c - 1) * n + j;
                Kit::Element *seg = segs[size_t(p)];
                seg->Height = int(heights[size_t(j)]);
                if ((c == 13 && monthCount < 1) || TomekariApp::IsKeisanHuno(amount[size_t(p)]))
                    continue;
                const QString pct =
                    QString::number(double(w.RealPercent[size_t((c - 1) * 23 + j)]) / 10.0) + QStringLiteral("%");
                const qint64 m = monthOfColumn(c);
                const qint64 y = (s != 12 && m <= s) ? w.wNen + 1 : w.wNen;
                seg->toolTip =
                    c == 13 ? QStringLiteral("%1年度 年間 %2 ").arg(w.wNen).arg(w.KariSisyutuKoumoku[size_t(j)]) + pct
                            : QStringLiteral("%1年 %2月 %3 ").arg(y).arg(m).arg(w.KariSisyutuKoumoku[size_t(j)]) + pct;
            }
        } else if (T != 0) {
            const double threshold = double(S) * 0.02;
            const int step = S > H ? -1 : 1;
            qint64 count = S > H ? S - H : H - S;
            for (j = 0; j <= last && count > 0; ++j) {
                Kit::Element *seg = segs[size_t((c - 1) * n + j)];
                if (double(seg->Height) > threshold) {
                    seg->Height += step;
                    --count;
                }
            }
        }
        for (j = 0; j <= last; ++j) {
            const qint64 p = (c - 1) * n + j;
            Kit::Element *seg = segs[size_t(p)];
            seg->Top =
                j == 0 ? int(std::trunc(bandGrid[10]->Y1)) : segs[size_t(p - 1)]->Top + segs[size_t(p - 1)]->Height;
            if (seg->Height > 0)
                seg->Visible = true;
        }
        j = -1;
        Kit::Element *cap = clone("PMonthCaption");
        colCaps[size_t(c)] = cap;
        cap->Top = int(std::trunc(xp->Y1 + 6));
        cap->Left = segs[size_t(qMax<qint64>(0, (c - 1) * n))]->Left;
        cap->TextColor = AppearanceModule::MainFontColor;
        cap->TextFont = AppearanceModule::MainFont;
        cap->Visible = true;
        cap->Text = c == 13 ? QStringLiteral("年間") : QString::number(monthOfColumn(c));
    }

    // Finishing: width for both charts, legend, axis tops, unit captions.
    w.setContentSize(opt.width, w.Height());
    colorModel(w, last, false);
    yLine->Y1 -= 10;
    ryLine->Y1 = yp->Y1 = yLine->Y1;
    pry->Y1 = yp->Y1;
    Kit::Element *xt = el("XTanI");
    xt->Text = QStringLiteral("(月)");
    xt->Top = monthCaps[1]->Top;
    xt->Left = monthCaps[13]->Left + monthCaps[13]->Width + 8;
    Kit::Element *yt = el("YTanI");
    yt->Text = QStringLiteral("支出額（") + App.TukaTanni + QStringLiteral("）");
    yt->Top = int(std::trunc(yLine->Y1 - yt->Height));
    yt->Left = degree[1]->Left;
    Kit::Element *xrt = el("XRTanI");
    xrt->Text = QStringLiteral("(月)");
    xrt->Top = colCaps[1]->Top;
    xrt->Left = int(std::trunc(xp->X2 - xrt->Width * 2.0 / 3.0));
    Kit::Element *yrt = el("YRTanI");
    yrt->Text = QStringLiteral("全支出に占める割合（％）");
    yrt->Top = int(std::trunc(ryLine->Y1 - yrt->Height));
    yrt->Left = int(std::trunc(ryLine->X1 + 24));
    yrt->Width = 240;
    w.SetMiniHelp(1);
    w.scene().update();
}

} // namespace

namespace ItemBarPhases {
QString failureMessage(qint64 i, qint64 j, qint64 lastPosition)
{
    return QStringLiteral("%1/%2/%3/%4").arg((i - 1) * (lastPosition + 1) + j).arg(lastPosition).arg(j).arg(i);
}
} // namespace ItemBarPhases

namespace ItemBarGraphs {

void MakeBouGraphZenkamokuOfTheYear(GraphWindow &w, const ReportGraphSource &src, const ZenkamokuOptions &options)
{
    Builder b(w, src, options);
    try {
        b.run();
    } catch (const Unread &) {
        // Said where the read failed; the window says 計算不能 under the
        // graph's title rather than keeping what was begun.
        w.hyojiNodata(TomekariApp::KeisanHunoText(), yearTitle(src.NowYear), 510, 417);
    } catch (const std::exception &) {
        // What was built stays; the report says how far the build got.
        HanyoMessageModule::MsgHanyoBox(failureMessage(b.i, b.j, MainModule::RNOfDe), QString(), QString(), 440, 204);
    }
}

} // namespace ItemBarGraphs

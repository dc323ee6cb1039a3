// The expense-by-item bar graph of one month or year with its share pie,
// from the monthly report's list or from one column of the yearly table.
#include <cmath>

#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

using namespace ItemBarPhases;

namespace {

// Builds the page of an expense item graph: the window's month and title, a bar, legend row and
// amount per item, the axes, and a share pie or a pale disc beside them. The two public functions
// choose the rows, columns, reader and options for build. The steps depend on each other: names go
// into the window before the legend reads them, the axis gives the scale the bars use, and bars
// are first drawn upward from the x axis, then moved when an amount is below zero. Every way out
// passes through endStep.
void build(GraphWindow &w, qint64 year, qint64 month, int firstRow, int amountColumn, const RowReader &reader,
           const ReportGraphSource &src, const ItemBarGraphs::TukiOptions &opt = {})
{
    // Entry.
    w.GraphYear = year;
    w.GraphMonth = month;
    w.GraphKanjo = 4;
    Kit::Element *panel = w.el(QStringLiteral("enPagePanel"));
    panel->Visible = true;
    panel->PageValue = 0;
    // Cleared before the first exit, so a report that fails leaves no item names from an earlier
    // graph behind.
    for (QString &s : w.KariSisyutuKoumoku)
        s.clear();
    Kit::Element *nMonth = w.el(QStringLiteral("NMonthCaption"));
    // A month above 12 means the whole year: wTuki becomes 0 and the caption keeps its text.
    if (month <= 12) {
        nMonth->Text = QString::number(month) + QStringLiteral("月");
        w.wTuki = month;
    } else {
        w.wTuki = 0;
    }
    nMonth->Visible = false;
    w.RegisterTitle(monthTitle(year, month));
    if (showFailure(w, src, monthTitle(year, month))) {
        endStep(w);
        return;
    }
    // Slots 0 to 21 belong to item positions; slot 22 lies beyond them and is zeroed again once
    // the sweeps are settled.
    for (int i = 0; i <= 22; ++i)
        w.BarPercent[size_t(i)] = w.RealPercent[size_t(i)] = 0;

    // Item data. The positions drawn are the rows read, so totals and
    // shares cover exactly the drawn items.
    const ItemScan scan = scanExpenseRows(src, firstRow, amountColumn, reader);
    if (showNameFailure(w, scan, monthTitle(year, month))) {
        endStep(w);
        return;
    }
    for (int i = 0; i < 22; ++i)
        w.KariSisyutuKoumoku[size_t(i)] = scan.name[size_t(i)];
    w.sonotaList = scan.sonotaList;
    const qint64 last = scan.lastPosition();
    setLastPosition(w, last);
    qint64 total = scan.total;
    // The pie shares 360 degrees over the amounts above zero alone, even
    // where the total shown counts the negative ones too.
    qint64 pieTotal = total;
    // For 300, 100 and -100 the total shown becomes 300 while the pie still divides 400.
    if (opt.totalWithNegatives) {
        total = 0;
        pieTotal = 0;
        for (qint64 i = 0; i <= last; ++i) {
            const qint64 a = scan.amount[size_t(i)];
            total = TomekariApp::KingakuWa(total, a);
            // An amount that failed may be one above zero: the pie fails too.
            if (a > 0 || TomekariApp::IsKeisanHuno(a))
                pieTotal = TomekariApp::KingakuWa(pieTotal, a);
        }
    }
    const BarGeometry geo = barGeometry(last);
    // Amounts that failed do not count as no data, so such a list goes on and shows its names and
    // amount texts without bars.
    if (scan.noData()) {
        showNoData(w);
        endStep(w);
        return;
    }

    // Scale and axes.
    w.setContentSize(970, w.Height());
    // The legend is placed from the window's width, here 970; the 130 pixels added afterwards
    // leave room on its right for the amounts (64 wide) and the shares (48 wide).
    colorModel(w, last, false);
    w.setContentSize(w.Width() + 130, w.Height());
    // Both extremes are magnitudes, so the larger one sets a scale that holds bars of either sign.
    const qint64 kMax = GraphWindow::KiriAgeSage(scan.max, true);
    const qint64 kMin = GraphWindow::KiriAgeSage(scan.min, true);
    // Items that all failed keep a scale of 10, so every place stays finite.
    const qint64 axisMax = qMax(kMax, kMin) > 0 ? qMax(kMax, kMin) : 10;
    const LeftAxis axis = buildLeftAxis(w, axisMax, true, total);
    std::array<Kit::Element *, 66> itemCaptions{};
    for (int k = 1; k <= 2; ++k) {
        Kit::Element *c = w.clone(QStringLiteral("MonthCaption"));
        c->TextColor = AppearanceModule::MainFontColor;
        c->TextFont = AppearanceModule::MainFont;
        c->Left = -250;
        itemCaptions[size_t(k)] = c;
    }

    // One pass per item position.
    Kit::Element *yLine = w.el(QStringLiteral("YLine"));
    const Kit::Element *xLine = w.el(QStringLiteral("XLine"));
    std::array<Kit::Element *, 22> bars{}, amountLabels{};
    const QString monthField = month <= 12 ? QString::number(month) : QString();
    // The help text of a bar has four fields: year, month, name and amount. A year's graph leaves
    // the month empty but keeps its separators, so the later fields stay in place.
    const QString sep = QStringLiteral("<kugiri>");
    for (qint64 i = 0; i <= last; ++i) {
        const auto u = size_t(i);
        const qint64 a = scan.amount[u];
        Kit::Element *bar = w.clone(QStringLiteral("BarRectangle"));
        bars[u] = bar;
        // The first bar stands a gap and 2 pixels behind the axis, each later one a gap behind its
        // neighbour.
        bar->Left = i == 0 ? int(std::trunc(yLine->X1 + double(geo.barGap) + 2))
                           : int(bars[u - 1]->Left + bars[u - 1]->Width + geo.barGap);
        bar->Width = int(geo.barWidth);
        // Kept in tenths of a percent: 50 of 200 is 250, shown later as 25.0%. A total of 0 or
        // below leaves every share at 0.
        if (total > 0)
            w.RealPercent[u] = std::llround(double(a) / double(total) * 1000.0);
        // An amount that failed has no bar.
        if (a != 0 && !TomekariApp::IsKeisanHuno(a)) {
            // Negative amounts get the height of their magnitude here and are moved below zero
            // later. The extra pixel matches the + 1 in Top: an amount 150 pixels high gets height
            // 151 and a top 150 above the axis end.
            bar->Height = int(std::trunc(std::fabs(double(a)) * axis.pixelsPerUnit + 1));
            // Only amounts above zero get degrees, so no sweep handed to the pie is negative. The
            // rounded values need not add up to 360 yet.
            if (a > 0 && pieTotal > 0)
                w.BarPercent[u] = std::llround(double(a) / double(pieTotal) * 360.0);
        } else {
            bar->Height = 0;
        }
        const QString amountText = App.AddCommasInTextWithTanni(a);
        if (opt.barTooltips)
            bar->toolTip = QString::number(year) + QStringLiteral("年 ") +
                           (monthField.isEmpty() ? QString() : monthField + QStringLiteral("月 ")) +
                           w.KariSisyutuKoumoku[u] + QStringLiteral(" ") + amountText;
        else
            w.strHelpBarRect[u + 1] =
                QString::number(year) + sep + monthField + sep + w.KariSisyutuKoumoku[u] + sep + amountText;
        if (Kit::Element *cc = w.el(QStringLiteral("ColorCaption"), int(i))) {
            Kit::Element *g = w.clone(QStringLiteral("gakust"));
            amountLabels[u] = g;
            g->TextColor = AppearanceModule::MainFontColor;
            g->TextFont = AppearanceModule::MainFont;
            g->Width = 64;
            g->Left = cc->Left + cc->Width;
            g->Top = cc->Top;
            g->Text = amountText;
            g->Visible = true;
        }
        // Name under the bar, one character a row.
        const std::array<QString, 3> rows = verticalCaption(w.KariSisyutuKoumoku[u]);
        Kit::Element *prev = nullptr;
        for (int r = 0; r < 3; ++r) {
            Kit::Element *c = w.clone(QStringLiteral("MonthCaption"));
            itemCaptions[size_t(3 * i + r)] = c;
            c->TextColor = AppearanceModule::MainFontColor;
            c->TextFont = AppearanceModule::MainFont;
            c->Top = prev ? prev->Top + prev->Height : int(std::trunc(xLine->Y1 + 6));
            // Narrower bars shift their captions further left, from 0 pixels at width 20 to 4 at
            // width 11.
            c->Left = prev ? prev->Left : int(bar->Left - geo.captionShift);
            c->Text = rows[size_t(r)];
            prev = c;
        }
        bar->FillColor = GraphWindow::barColor(i);
        bar->Top = int(std::trunc(yLine->Y2 - bar->Height + 1));
    }

    // Axis ends, unit captions and the zero line.
    Kit::Element *ryLine = w.el(QStringLiteral("RYLine"));
    // Lengthened only now, after the scale was taken from the axis height; the pie further down is
    // sized with the longer right axis.
    yLine->Y1 -= 10;
    ryLine->Y1 = yLine->Y1;
    Kit::Element *xt = w.el(QStringLiteral("XTanI"));
    xt->Text = QStringLiteral("(費目)");
    xt->Top = itemCaptions[1]->Top;
    xt->Left =
        opt.unitCaptionInset ? int(std::trunc(xLine->X2 - xt->Width / 3.0 * 2.0 + 20.0)) : int(std::trunc(xLine->X2));
    Kit::Element *yt = w.el(QStringLiteral("YTanI"));
    yt->Text = QStringLiteral("支出額（") + App.TukaTanni + QStringLiteral(")");
    yt->Top = int(std::trunc(yLine->Y1 - yt->Height));
    yt->Left = axis.degreeCaptions[1]->Left;
    Kit::Element *yrt = w.el(QStringLiteral("YRTanI"));
    yrt->Width = 240;
    yrt->Text = QStringLiteral("割合（％)");
    yrt->Top = int(std::trunc(ryLine->Y1 - yrt->Height));
    yrt->Left = axis.percentCaptions[1]->Left;
    if (scan.minusAri && opt.symmetricNegativeAxis) {
        // Zero in the middle: each of the ten steps spans two of the old
        // ones, from minus to plus the old top.
        std::array<qint64, 11> old{};
        Kit::Element *c0 = w.el(QStringLiteral("DegreesCaption"));
        // All old amounts are read before a numbered caption is rewritten, because caption 6 takes
        // old[2] when caption 2 has already changed.
        old[0] = App.DeleteCommas(c0->Text);
        for (int k = 1; k <= 10; ++k)
            old[size_t(k)] = App.DeleteCommas(axis.degreeCaptions[size_t(k)]->Text);
        c0->Left = axis.degreeCaptions[1]->Left;
        c0->Text = GraphWindow::axisAmount(TomekariApp::KingakuSa(0, old[10]));
        // With old captions of 10000 to 100000, captions 1 to 4 become -80000 to -20000, caption 5
        // zero, and 6 to 10 become 20000 to 100000.
        for (int k = 1; k <= 10; ++k)
            axis.degreeCaptions[size_t(k)]->Text = GraphWindow::axisAmount(
                k < 5 ? TomekariApp::KingakuSa(0, old[size_t(10 - 2 * k)]) : old[size_t(2 * (k - 5))]);
        // The amount text leaves zero empty; the middle line's caption says "0".
        if (axis.degreeCaptions[5]->Text.isEmpty())
            axis.degreeCaptions[5]->Text = QStringLiteral("0");
        Kit::Element *middle = axis.gridLines[5];
        for (qint64 i = 0; i <= last; ++i) {
            const qint64 a = scan.amount[size_t(i)];
            if (a == 0 || TomekariApp::IsKeisanHuno(a))
                continue;
            Kit::Element *bar = bars[size_t(i)];
            // The same height now covers twice the range, so a bar is half as high; it grows up
            // from the middle line or hangs down from it.
            bar->Height /= 2;
            bar->Top = a > 0 ? int(std::trunc(middle->Y1 - bar->Height)) : int(std::trunc(middle->Y1));
        }
        if (!App.BoolGraphZeroSita) {
            middle->BorderColor = AppearanceModule::NenDeMojiColor;
            // Every bar reaches from the level of its value down to the x axis.
            for (qint64 i = 0; i <= last; ++i) {
                const qint64 a = scan.amount[size_t(i)];
                if (TomekariApp::IsKeisanHuno(a))
                    continue;
                Kit::Element *bar = bars[size_t(i)];
                // The value's level is the top of a positive bar and the lower end of a negative
                // one; with the middle line at 250 and the x axis at 400, a negative bar of 50
                // becomes one from 300 to 400. A zero amount gets a bar from the middle line down.
                const int y = a > 0 ? bar->Top : a < 0 ? bar->Top + bar->Height : int(std::trunc(middle->Y1));
                bar->Height = int(std::trunc(xLine->Y1 - y));
                bar->Top = y;
            }
        }
    } else if (scan.minusAri) {
        // ZeroIti and HenkanHeight are read after this call. ZeroIti picks the grid line that
        // stands for zero, and 0 means the x axis itself.
        w.TyouseiZeroLine(kMax, kMin);
        const Kit::Element *zl = w.ZeroIti > 0 ? w.el(QStringLiteral("XaLine"), int(w.ZeroIti)) : xLine;
        const qint64 zeroLineY = qint64(std::trunc(zl->Y1 - 1));
        for (qint64 i = 0; i <= last; ++i) {
            const qint64 a = scan.amount[size_t(i)];
            if (a == 0 || TomekariApp::IsKeisanHuno(a))
                continue;
            Kit::Element *bar = bars[size_t(i)];
            bar->Height = int(std::trunc(bar->Height * w.HenkanHeight));
            bar->Top = a > 0 ? int(zeroLineY - bar->Height) : int(zeroLineY + 1);
        }
        // The shares were worked out for an axis that starts at zero, so they are emptied together
        // with their unit caption.
        for (int k = 1; k <= 10; ++k)
            axis.percentCaptions[size_t(k)]->Text.clear();
        yrt->Text.clear();
    }

    // Share pie, or the pale disc when nothing is above zero or the shares'
    // total could not be formed.
    Kit::Element *canvas = w.el(QStringLiteral("GraphCanvas"));
    Kit::Element *nTuki = w.el(QStringLiteral("NTukiCaption"));
    Kit::Element *nKingaku = w.el(QStringLiteral("NKingakuCaption"));
    const bool pieFailed = TomekariApp::IsKeisanHuno(pieTotal);
    if (!scan.plusNasi && !pieFailed) {
        // Seven equal items have 51 degrees each, 357 in all; apportion360 gives the first three
        // one more to close the circle. wholeDegrees, when given, takes its place on the same
        // array.
        if (opt.wholeDegrees)
            opt.wholeDegrees(w.BarPercent.data());
        else
            apportion360(w.BarPercent.data(), 22);
        w.BarPercent[22] = 0;
        canvas->Height = int(std::trunc(ryLine->Y2 - ryLine->Y1)) - 24;
        canvas->Width = canvas->Height;
        canvas->Left = int(std::trunc(ryLine->X1 + 80));
        canvas->Top = int(std::trunc(ryLine->Y1 + 16));
        Kit::Element *cap = w.el(QStringLiteral("capOval"));
        cap->Width = int(std::trunc(canvas->Width * 0.4));
        cap->Height = int(std::trunc(canvas->Height * 0.4));
        cap->Left = int(std::trunc(canvas->Left + (canvas->Width - cap->Width) / 2.0));
        cap->Top = int(std::trunc(canvas->Top + (canvas->Height - cap->Height) / 2.0));
        // The month and its total stand on a disc of the window's colour at
        // the centre, so that they read whatever slices meet there; the
        // pointer passes through it to the slices.
        cap->FillColor = AppearanceModule::MainBackColor;
        cap->mouseTransparent = true;
        cap->Visible = true;
        nTuki->Width = cap->Width;
        nTuki->Left = cap->Left;
        // The two captions are centred as a pair: with the centre at 200 and heights of 16 and 20
        // the first starts at 182 and the second ends at 218.
        nTuki->Top = int(std::trunc(canvas->Top + canvas->Height / 2.0 - nTuki->Height / 2.0 - nKingaku->Height / 2.0));
        nTuki->Text = month > 12           ? QString::number(year)
                      : opt.centreWithUnit ? QStringLiteral("%1年%2").arg(year).arg(month)
                                           : QStringLiteral("%1/%2").arg(year).arg(month);
        nTuki->TextSize = 11;
        nTuki->Visible = true;
        nKingaku->Width = nTuki->Width;
        nKingaku->Left = nTuki->Left;
        nKingaku->Top = nTuki->Top + nTuki->Height;
        // This is the total the shares refer to; with totalWithNegatives it can be lower than the
        // sum the slices divide.
        nKingaku->Text = opt.centreWithUnit ? App.AddCommasInTextWithTanni(total) : App.AddCommasInText(total);
        nKingaku->TextSize = 14;
        nKingaku->Visible = true;
        w.taihiCenterCaption = nKingaku->Text;

        // Share labels beside the legend rows.
        for (qint64 i = 0; i <= last; ++i) {
            const Kit::Element *cc = w.el(QStringLiteral("ColorCaption"), int(i));
            const Kit::Element *g = amountLabels[size_t(i)];
            if (!cc || !g)
                continue;
            Kit::Element *s = w.clone(QStringLiteral("warist"));
            s->TextFont = AppearanceModule::MainFont;
            s->Width = 48;
            s->Left = g->Left + g->Width;
            s->Top = cc->Top;
            // Still in tenths, 283 reading "28.3%"; a negative share shows "-", and so does zero
            // unless zeroShareText is set.
            const qint64 rp = w.RealPercent[size_t(i)];
            s->Text = rp > 0 || (opt.zeroShareText && rp == 0)
                          ? FormatFixed(double(rp) / 10.0, 1, 1) + QStringLiteral("%")
                          : QStringLiteral("-");
            s->Visible = true;
            s->TextColor = AppearanceModule::MainFontColor;
        }
        w.MouseExitPaint(0);
    } else {
        canvas->Visible = false;
        Kit::Element *d = w.el(QStringLiteral("DammyOval"));
        // The disc takes the size and place the pie would have, so the page keeps its layout.
        d->Height = int(std::trunc(ryLine->Y2 - ryLine->Y1)) - 24;
        d->Width = d->Height;
        d->Left = int(std::trunc(ryLine->X1 + 80));
        d->Top = int(std::trunc(ryLine->Y1 + 16));
        QColor c = GraphColorModule::BarNodataColor;
        c.setAlpha(255 - 50);
        d->FillColor = c;
        d->Visible = true;
        nTuki->Width = d->Width;
        nTuki->Left = d->Left;
        nTuki->Top = int(std::trunc(d->Top + d->Height / 2.0 - nTuki->Height / 2.0));
        nTuki->Text = pieFailed ? TomekariApp::KeisanHunoText() : QStringLiteral("表示できるデータがありません");
        nTuki->TextColor = AppearanceModule::TxtColorGraphOnPale; // on the pale disc
        nTuki->TextSize = 11;
        nTuki->Visible = true;
    }
    w.SetMiniHelp(1);
    endStep(w);
}

} // namespace

namespace ItemBarGraphs {

// Reads the amounts from column 8 of the monthly list, with names looked up from the IDs by
// gekkeiReader.
void MakeBouGraphTukiFromGekkei(GraphWindow &w, qint64 year, qint64 month, const ReportGraphSource &src,
                                const TukiOptions &options)
{
    // The monthly list has no heading row: its first row may be an expense row.
    build(w, year, month, 0, 8, gekkeiReader(), src, options);
}

// Row 0 of the yearly table is skipped. The caller picks the amount column and must pass the month
// that belongs to it, because month only steers titles and texts here; the default options apply.
void MakeBouGraphTukiFromNenkei(GraphWindow &w, qint64 year, qint64 month, qint64 column, const ReportGraphSource &src)
{
    build(w, year, month, 1, int(column), nenkeiReader(), src);
}

} // namespace ItemBarGraphs

// Budget against spending of one accounting month: per item the budget bar
// behind the bar of the money spent, the legend amounts and the marks of the
// items over budget.
#include <cmath>

#include "core/KanjoKamokuModule.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

using namespace ItemBarPhases;

namespace {

struct YosanLayout {
    qint64 barHaba, barKankaku, captionZurasi;
    qint64 yosanZurasi() const { return qint64(std::trunc(-double(barKankaku) / 2.0)); }
    qint64 yosanHaba() const { return barKankaku + barHaba - 1; }
};

YosanLayout yosanLayout(qint64 last)
{
    if (last <= 9)
        return {22, 18, -1};
    if (last <= 11)
        return {20, 14, 0};
    if (last <= 13)
        return {19, 11, 1};
    if (last <= 15)
        return {17, 10, 1};
    if (last <= 17)
        return {15, 10, 2};
    return {13, 10, 3};
}

} // namespace

namespace ItemBarGraphs {

void MakeBouGraphTukiYosan(GraphWindow &w, qint64 year, qint64 month, const ReportGraphSource &src)
{
    // Set-up and title.
    w.GraphYear = year;
    w.GraphMonth = month;
    w.GraphKanjo = 4;
    w.el(QStringLiteral("enPagePanel"))->Visible = false;
    for (QString &s : w.KariSisyutuKoumoku)
        s.clear();
    const QString title = QStringLiteral("グラフ：%1年%2月予算").arg(year).arg(month);
    w.RegisterTitle(title);
    if (showFailure(w, src, title)) {
        endStep(w);
        return;
    }

    // Intake: item rows (kind "4" in column 0) in list order; from the 23rd
    // on, added into position 21. Spent in column 6, budget in column 5.
    const ItemScan scan = scanExpenseRows(src, 0, 6, yosanReader(), 5);
    if (showNameFailure(w, scan, title)) {
        endStep(w);
        return;
    }
    const std::array<qint64, 22> &J = scan.amount, &Y = scan.amount2;
    for (int i = 0; i < 22; ++i)
        w.KariSisyutuKoumoku[size_t(i)] = scan.name[size_t(i)];
    w.sonotaList = scan.sonotaList;
    const qint64 k = scan.rowsRead;
    qint64 saidai = 0, saisyou = 0;
    // An amount that could not be formed has no bar and leaves the scale alone.
    bool failed = false;
    for (int i = 0; i < 22; ++i)
        for (const qint64 v : {J[size_t(i)], Y[size_t(i)]}) {
            if (TomekariApp::IsKeisanHuno(v)) {
                failed = true;
                continue;
            }
            saidai = qMax(saidai, v);
            saisyou = qMin(saisyou, v);
        }
    // The positions drawn are the rows read.
    const qint64 last = qMin<qint64>(k, 22) - 1;
    setLastPosition(w, last);
    const YosanLayout lay = yosanLayout(last);

    saisyou = std::llabs(saisyou);
    if (saidai <= 0 && saisyou <= 0 && !failed) {
        showNoData(w);
        endStep(w);
        return;
    }

    // Frame, legend and scale. The axis starts at 0; with nothing above
    // zero it keeps a scale of 10 so every place stays finite.
    Kit::Element *yLine = w.el(QStringLiteral("YLine"));
    Kit::Element *xLine = w.el(QStringLiteral("XLine"));
    Kit::Element *ryLine = w.el(QStringLiteral("RYLine"));
    xLine->X2 = xLine->X1 + double((last + 2) * (lay.barHaba + lay.barKankaku));
    ryLine->X1 = ryLine->X2 = xLine->X2;
    w.setContentSize(int(std::trunc(xLine->X2 + 130)), w.Height());
    colorModel(w, last, true);
    w.setContentSize(w.Width() + 130, w.Height());
    saidai = GraphWindow::KiriAgeSage(saidai, true);
    if (saidai <= 0)
        saidai = 10;
    const double tani = (yLine->Y2 - yLine->Y1) / double(saidai);
    const qint64 memori = qint64(std::trunc(double(saidai) / 10.0));
    const LeftAxis axis = buildLeftAxis(w, memori, memori, tani, false, 0);

    // One pass per position.
    const QString sep = QStringLiteral("<kugiri>");
    const QString head = QString::number(year) + sep + QString::number(month) + sep;
    Kit::Element *prevBar = nullptr;
    Kit::Element *middle0 = nullptr;
    for (qint64 i = 0; i <= last; ++i) {
        const auto u = size_t(i);
        Kit::Element *yb = w.clone(QStringLiteral("YosanBar"));
        Kit::Element *jb = w.clone(QStringLiteral("YosanJitugakuBar"));
        jb->Left = prevBar ? int(prevBar->Left + prevBar->Width + lay.barKankaku)
                           : int(std::trunc(yLine->X1 + double(lay.barKankaku) + 2));
        jb->Width = int(lay.barHaba);
        yb->Left = int(jb->Left + lay.yosanZurasi());
        yb->Width = int(lay.yosanHaba());
        if (J[u] > 0) {
            jb->Height = int(std::trunc(double(J[u]) * tani + 1));
            jb->Visible = true;
        } else {
            jb->Height = 0;
        }
        yb->FillColor = GraphColorModule::BarYosanColor;
        jb->Top = int(std::trunc(yLine->Y2 - jb->Height));
        if (Y[u] > 0) {
            yb->Height = int(std::trunc(double(Y[u]) * tani + 1));
            yb->Top = int(std::trunc(yLine->Y2 - yb->Height));
            yb->Visible = true;
        } else {
            yb->Height = 0;
        }
        // Spending or a budget that could not be formed is never called over
        // the budget.
        const bool known = !TomekariApp::IsKeisanHuno(J[u]) && !TomekariApp::IsKeisanHuno(Y[u]);
        // The look's within and over colours in full, as the legend's, so
        // that the bar reads where it rises over the window; its edge reads
        // on the budget bar behind it.
        w.BoolJitugakuBarOver[u] = known && J[u] >= Y[u];
        jb->FillColor =
            w.BoolJitugakuBarOver[u] ? AppearanceModule::GraphYosanDeColor : AppearanceModule::GraphYosanIriColor;
        jb->BorderColor = AppearanceModule::GraphYosanBarEdgeColor;
        jb->BorderWidth = 1;
        const QString &name = w.KariSisyutuKoumoku[u];
        w.strHelpBarRect[u + 1] = head + name + sep + App.AddCommasInTextWithTanni(J[u]);
        w.strHelpYosanRect[u + 1] =
            head + name + sep + QStringLiteral("（予算額）") + App.AddCommasInTextWithTanni(Y[u]);
        if (const Kit::Element *cc = w.el(QStringLiteral("ColorCaption"), int(i))) {
            Kit::Element *g = w.clone(QStringLiteral("gakust"));
            g->TextColor = AppearanceModule::MainFontColor;
            g->TextFont = AppearanceModule::MainFont;
            g->Width = 64;
            g->Left = cc->Left + cc->Width;
            g->Top = cc->Top;
            g->Text = App.AddCommasInTextWithTanni(J[u]);
            g->Visible = true;
            Kit::Element *box = w.el(QStringLiteral("ModelYosanJitugakuRectangle"), int(i));
            if (known && Y[u] < J[u]) {
                Kit::Element *mark = w.clone(QStringLiteral("LblYosanTyouka"));
                mark->Text = QStringLiteral("予算超過");
                mark->TextFont = g->TextFont;
                mark->TextSize = g->TextSize;
                mark->TextColor = AppearanceModule::TxtColorKyoutyou;
                mark->Left = g->Left + g->Width + 12;
                mark->Top = g->Top;
                mark->Height = g->Height;
                if (box)
                    box->FillColor = AppearanceModule::GraphYosanDeColor;
                w.BoolYosanOver[u] = true;
            } else {
                if (box)
                    box->FillColor = AppearanceModule::GraphYosanIriColor;
                w.BoolYosanOver[u] = false;
            }
        }
        // Name under the bars.
        const std::array<QString, 3> rows = verticalCaption(name);
        Kit::Element *prev = nullptr;
        for (int r = 0; r < 3; ++r) {
            Kit::Element *c = w.clone(QStringLiteral("MonthCaption"));
            c->TextColor = AppearanceModule::MainFontColor;
            c->TextFont = AppearanceModule::MainFont;
            c->Top = prev ? prev->Top + prev->Height : int(std::trunc(xLine->Y1 + 6));
            c->Left = prev ? prev->Left : int(jb->Left - lay.captionZurasi);
            c->Text = rows[size_t(r)];
            if (i == 0 && r == 1)
                middle0 = c;
            prev = c;
        }
        prevBar = jb;
    }

    // Axis tops and unit captions.
    yLine->Y1 -= 10;
    ryLine->Y1 = yLine->Y1;
    Kit::Element *xt = w.el(QStringLiteral("XTanI"));
    xt->Text = QStringLiteral("(費目)");
    if (middle0)
        xt->Top = middle0->Top;
    xt->Left = int(std::trunc(xLine->X2 - 10));
    Kit::Element *yt = w.el(QStringLiteral("YTanI"));
    yt->Text = QStringLiteral("支出額（") + App.TukaTanni + QStringLiteral(")");
    yt->Top = int(std::trunc(yLine->Y1 - yt->Height));
    yt->Left = axis.degreeCaptions[1]->Left;
    w.SetMiniHelp(1);
    endStep(w);
}

} // namespace ItemBarGraphs

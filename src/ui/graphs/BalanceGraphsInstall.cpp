// The balance graphs reached from the rest of the program: the balance
// panel's opener, the balance-trend menu items of the graph window, the
// period arrows, and the hover and click of a trend's periods.
#include "ui/graphs/BalanceGraphsInstall.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "core/DateModule.h"
#include "platform/Keyboard.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/main/BalanceGraphs.h"
#include "ui/graphs/BalanceRings.h"
#include "ui/graphs/BalanceSheet.h"
#include "ui/graphs/BalanceTrend.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"

namespace BalanceGraphsInstall {

namespace {

using Kit::Element;

// Shows a built window, or drops one whose build failed. The window shows
// itself when it is made, so a failed build closes it at once (its title
// leaves the Window menu) rather than leaving an empty window up until its
// deletion.
GraphWindow *finish(GraphWindow *w, bool built)
{
    if (!built) {
        Kit::closeWindow(w);
        return nullptr;
    }
    w->show();
    // The window takes the size its graph gave the view.
    w->adjustSize();
    return w;
}

// The as-of date of the rings shown in w (column 4 of the first row of its
// hidden balance lists), else the page date.
DateValue ringDate(GraphWindow &w)
{
    for (const char *list : {"PlusList", "MinusList"}) {
        const Element *l = w.el(QString::fromLatin1(list));
        if (l && l->ListCount() > 0) {
            const QString c = l->Cell(0, 4);
            if (c.size() == 8)
                return DateValue(c.left(4).toLongLong(), c.mid(4, 2).toLongLong(), c.right(2).toLongLong());
        }
    }
    return DateModule::NowPagedate;
}

void moveStart(DateValue &d, qint64 unit, qint64 k)
{
    // Months and years page by accounting periods, as the trend's start is
    // formed, so that a page never slips into the period before its own.
    d = BalanceGraphs::stepPeriods(d, unit, k);
}

void pageBy(GraphWindow &w, Element &arrow, qint64 direction)
{
    arrow.TextColor = AppearanceModule::MouseDownColor;
    if (!Platform::isShiftDown())
        moveStart(w.GraphKaisibi, w.GraphKankaku, direction * w.GraphKaisuu);
    rebuildPage(w);
}

// The period buttons as label-buttons: the caption lights up under the mouse
// and, with help on, the help line says what a press opens; leaving restores
// both, and so also ends the pressed colour of a press that opened nothing.
void arrowEnter(GraphWindow &w, Element &b, const QString &help)
{
    b.TextColor = AppearanceModule::MouseEnterColor;
    if (App.OnHelp)
        if (Element *h = w.el("HelpStaticText"))
            h->Text = help;
    w.scene().update();
}

void arrowExit(GraphWindow &w, Element &b)
{
    b.TextColor = AppearanceModule::MainFontColor;
    if (App.OnHelp)
        if (Element *h = w.el("HelpStaticText"))
            h->Text = w.txtDefaultHelp();
    w.scene().update();
}

bool trendWindow(const GraphWindow &w)
{
    return w.GraphSyurui >= 1 && w.GraphSyurui <= 4;
}

// The second mini-help beside the second series' point of period i, kept
// apart from the first when the two points lie close.
void MouseMove2OnBar(GraphWindow &w, int i, bool rightAligned, int x, int y)
{
    Element *L = w.el("lblMiniHelp", 2);
    Element *R = w.el("RectMiniHelp", 2);
    Element *S = w.el("RectMiniShadeHelp", 2);
    if (!L || !R)
        return;
    if (L->Text.isEmpty()) {
        w.HideMiniHelp(2);
        return;
    }
    const QPoint m = w.mousePos();
    L->Width = int(GraphWindow::WidthOfMiniHelp(L->Text));
    int left = x != 0 ? (rightAligned ? x - L->Width : x) : (rightAligned ? m.x() - L->Width : m.x() + 4);
    if (left + L->Width > w.Width() - 5)
        left = w.Width() - L->Width - 5;
    if (left < 0)
        left = 0;
    int top = y != 0 ? y : m.y() - L->Height - 2;
    if (top < 2)
        top = 2;
    L->Left = left;
    L->Top = top;
    L->Visible = true;
    GraphWindow::fitTipFrame(*L, *R, S);
    const Element *a = w.el("barPoint", i);
    const Element *b = w.el("barPoint2", i);
    Element *L1 = w.el("lblMiniHelp", 1);
    Element *R1 = w.el("RectMiniHelp", 1);
    Element *S1 = w.el("RectMiniShadeHelp", 1);
    if (a && b && L1 && R1) {
        const int d = std::abs(a->Top - b->Top) - a->Height;
        if (d <= R1->Height + 10) {
            const bool firstAbove = a->Top <= b->Top;
            L1->Top = firstAbove ? a->Top - L1->Height - 10 : a->Top + a->Height + 6;
            L->Top = firstAbove ? b->Top + b->Height + 6 : b->Top - L->Height - 10;
            R1->Top = L1->Top;
            if (S1)
                S1->Top = L1->Top + 4;
        }
    }
    R->Top = L->Top;
    R->Visible = true;
    if (S) {
        S->Top = R->Top + 4;
        S->Visible = true;
    }
}

void hoverMove(GraphWindow &w, Element &r, int x, int y)
{
    if (!trendWindow(w))
        return;
    const int i = r.index;
    if (i < 1 || i > 60)
        return;
    const QString t = GraphWindow::HenkanHelp(w.strHelpBarRect[size_t(i)]);
    if (!t.isEmpty())
        if (Element *l = w.el("lblMiniHelp", 1))
            l->Text = t;
    Element *p = w.el("barPoint", i);
    if (p)
        p->FillColor = w.ColorBarKyoutyou;
    // The period's caption lights up on the window: the emphasis text
    // colour of the look, or the second series' yellow, which reads there.
    const bool twoSeries = w.GraphSyurui == 3 || w.GraphSyurui == 4;
    if (Element *c = w.el("MonthCaption", i))
        c->TextColor = twoSeries ? w.ColorBarKyoutyou : AppearanceModule::TxtColorKyoutyou;
    if (App.OnHelp)
        if (Element *h = w.el("HelpStaticText"))
            h->Text = w.GraphKamoku == -1
                          ? QStringLiteral("クリックすると、") + t + QStringLiteral("の口座内訳円グラフを開きます。")
                          : QStringLiteral("クリックすると、") +
                                DateModule::TomekariLongDate(GraphWindow::DateOfHelpKey(w.strHelpBarRect[size_t(i)])) +
                                QStringLiteral("時点の口座内訳円グラフを開きます。");
    const bool two = w.GraphSyurui == 3 || w.GraphSyurui == 4;
    Element *p2 = two ? w.el("barPoint2", i) : nullptr;
    if (two) {
        const QString t2 = GraphWindow::HenkanHelp(w.strHelpBarRect[size_t(100 + i)]);
        if (!t2.isEmpty())
            if (Element *l = w.el("lblMiniHelp", 2))
                l->Text = t2;
        if (p2)
            p2->FillColor = w.ColorBarKyoutyou;
    }
    // The popup sits on the side of the point away from the pointer.
    const auto anchor = [&](const Element *pt, int &left, int &top) {
        left = int(std::trunc(pt->Left + pt->Width + x / 5.0 - 20));
        top = pt->Top < r.Top + y ? int(std::trunc(pt->Top - y / 20.0 - 20))
                                  : int(std::trunc(pt->Top + pt->Height + y / 20.0));
    };
    // A period whose balance could not be formed has no point, but its help
    // says so beside the pointer.
    const auto failed = [&](int key) { return w.strHelpBarRect[size_t(key)].endsWith(TomekariApp::KeisanHunoText()); };
    if (p && p->Visible) {
        int left = 0, top = 0;
        anchor(p, left, top);
        w.MouseMove1OnBar(false, left, top);
    } else if (p && failed(i)) {
        w.MouseMove1OnBar(false, 0, 0);
    } else {
        w.HideMiniHelp(1);
    }
    if (two) {
        if (p2 && p2->Visible) {
            int left = 0, top = 0;
            anchor(p2, left, top);
            MouseMove2OnBar(w, i, false, left, top);
        } else if (p2 && failed(100 + i)) {
            MouseMove2OnBar(w, i, false, 0, 0);
        } else {
            w.HideMiniHelp(2);
        }
    }
    w.scene().update();
}

void hoverExit(GraphWindow &w, Element &r)
{
    if (!trendWindow(w))
        return;
    if (Element *p = w.el("barPoint", r.index))
        p->FillColor = w.ColorBar1;
    if (w.GraphSyurui == 3 || w.GraphSyurui == 4)
        if (Element *p2 = w.el("barPoint2", r.index))
            p2->FillColor = w.ColorBar2;
    if (Element *c = w.el("MonthCaption", r.index))
        c->TextColor = AppearanceModule::MainFontColor;
    w.HideMiniHelp(3);
    if (Element *h = w.el("HelpStaticText"))
        h->Text = w.txtDefaultHelp();
    w.scene().update();
}

void periodClick(GraphWindow &w, Element &r)
{
    if (!trendWindow(w) || r.index < 1 || r.index > 60)
        return;
    const DateValue d = GraphWindow::DateOfHelpKey(w.strHelpBarRect[size_t(r.index)]);
    if (Platform::isShiftDown()) {
        if (GraphHooks::jumpToDay)
            GraphHooks::jumpToDay(d);
        return;
    }
    BalanceGraphs::Request q;
    q.date = d;
    if (App.ZandakaEnGraphRayout == 9) {
        q.kind = BalanceGraphs::Request::Kind::BalanceSheet;
        q.mode = 2;
        q.limit = 99;
        q.highlight = {w.Oresen1Kanjo == 1 ? w.Oresen1Kamoku : -1, w.Oresen2Kanjo == 1 ? w.Oresen2Kamoku : -1,
                       w.Oresen1Kanjo == 2 ? w.Oresen1Kamoku : -1, w.Oresen2Kanjo == 2 ? w.Oresen2Kamoku : -1};
    } else {
        q.kind = BalanceGraphs::Request::Kind::Breakdown;
        q.layout = App.ZandakaEnGraphRayout;
        q.slices = 14;
    }
    open(q);
}

// The balance-trend menu items of a graph window: all accounts from the
// as-of date of its rings.
bool zandakaSuii(GraphWindow &w, int index)
{
    if (index <= 0 || index > 4)
        return true;
    if (Platform::isShiftDown()) {
        static const char *const words[] = {"日数", "週数", "月数", "年数"};
        const QString answer =
            AllPurposeAnswerWindow::Ask(QStringLiteral("残高表示回数の変更"),
                                        QStringLiteral("残高表示する") + QString::fromUtf8(words[index - 1]) +
                                            QStringLiteral("を入力してください。"),
                                        QString::number(App.ZanGraphKaisu[size_t(index)]));
        // Only a whole number of periods the graph can draw is taken.
        bool ok = false;
        const qint64 count = answer.trimmed().toLongLong(&ok);
        if (ok && count >= 2 && count <= 60)
            App.ZanGraphKaisu[size_t(index)] = count;
    }
    const qint64 n = App.ZanGraphKaisu[size_t(index)];
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Trend;
    r.start = BalanceGraphs::trendStart(ringDate(w), index, n);
    r.initialStart = r.start;
    r.periods = n;
    r.unit = index;
    r.code1 = -3;
    r.id1 = -1;
    open(r);
    return true;
}

} // namespace

GraphWindow *open(const BalanceGraphs::Request &r)
{
    switch (r.kind) {
    case BalanceGraphs::Request::Kind::Trend: {
        auto *w = new GraphWindow();
        const bool ok =
            r.code2 > -4
                ? BalanceTrend::MakeGraphZandakaSuii_2koumoku(*w, r.initialStart, r.start, r.periods, r.unit, r.code1,
                                                              r.code2, r.id1, r.id2, 3, r.includeHidden, true, 0)
                : BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, r.initialStart, r.start, r.periods, r.unit, r.code1,
                                                              r.id1, 1, r.includeHidden, false, 0);
        return finish(w, ok);
    }
    case BalanceGraphs::Request::Kind::BalanceSheet: {
        auto *w = new GraphWindow();
        const bool ok = BalanceSheet::MakeTaisyakuTaisyoHyo(*w, r.date, r.mode, r.limit, r.highlight[0], r.highlight[1],
                                                            r.highlight[2], r.highlight[3]);
        return finish(w, ok);
    }
    case BalanceGraphs::Request::Kind::Breakdown: {
        auto *w = new GraphWindow();
        const bool ok = BalanceRings::MakeEnGraphZandaka_en2(*w, r.date, r.layout, r.slices);
        return finish(w, ok);
    }
    }
    return nullptr;
}

GraphWindow *rebuildPage(GraphWindow &old)
{
    // The frame is taken before the build: a page of the same title closes
    // the old window while the new one registers.
    const QRect frame = old.geometry();
    QPointer<GraphWindow> guard(&old);
    auto *w = new GraphWindow();
    bool ok = true;
    if (old.GraphSyurui == 3 || old.GraphSyurui == 4)
        ok = BalanceTrend::MakeGraphZandakaSuii_2koumoku(
            *w, old.GraphTousyoKaisibi, old.GraphKaisibi, old.GraphKaisuu, old.GraphKankaku, old.GraphKanjo,
            old.GraphKanjo2, old.GraphKamoku, old.GraphKamoku2, old.GraphSyurui, true, true, old.zanteiMax);
    else if (old.GraphSyurui == 1 || old.GraphSyurui == 2)
        ok = BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, old.GraphTousyoKaisibi, old.GraphKaisibi, old.GraphKaisuu,
                                                         old.GraphKankaku, old.GraphKanjo, old.GraphKamoku,
                                                         old.GraphSyurui, true, false, old.zanteiMax);
    else
        w->hyojiNodata(QStringLiteral("データがありません"), QStringLiteral("データなし"), 510, 417);
    if (!ok) {
        Kit::closeWindow(w);
        return nullptr;
    }
    w->setGeometry(frame);
    w->show();
    // Closed once: the build may have closed it already.
    if (guard && guard->isVisible())
        Kit::closeWindow(guard);
    return w;
}

void install()
{
    MainOpeners::openers().openBalanceGraph = [](const BalanceGraphs::Request &r) { open(r); };
    GraphWindow::zandakaSuiiHook() = zandakaSuii;
    auto &hooks = GraphWindow::elementHooks();
    hooks[QStringLiteral("BtnLeftArrow")].down = [](GraphWindow &w, Element &e, int, int) {
        pageBy(w, e, -1);
        return true;
    };
    hooks[QStringLiteral("BtnRightArrow")].down = [](GraphWindow &w, Element &e, int, int) {
        pageBy(w, e, 1);
        return true;
    };
    hooks[QStringLiteral("BtnLeftArrow")].enter = [](GraphWindow &w, Element &e) {
        arrowEnter(w, e, QStringLiteral("前期間のグラフを開きます。"));
    };
    hooks[QStringLiteral("BtnRightArrow")].enter = [](GraphWindow &w, Element &e) {
        arrowEnter(w, e, QStringLiteral("翌期間のグラフを開きます。"));
    };
    // On the first page the centre has nothing to open and stays quiet.
    hooks[QStringLiteral("BtnCenter")].enter = [](GraphWindow &w, Element &e) {
        if (e.Text != QLatin1String("-"))
            arrowEnter(w, e, QStringLiteral("当初表示されていた期間のグラフを開きます。"));
    };
    for (const char *n : {"BtnLeftArrow", "BtnCenter", "BtnRightArrow"})
        hooks[QString::fromLatin1(n)].exit = arrowExit;
    hooks[QStringLiteral("BtnCenter")].down = [](GraphWindow &w, Element &e, int, int) {
        e.TextColor = AppearanceModule::MouseDownColor;
        if (w.GraphTousyoKaisibi.TotalSeconds() == w.GraphKaisibi.TotalSeconds())
            return true;
        w.GraphKaisibi = w.GraphTousyoKaisibi;
        rebuildPage(w);
        return true;
    };
    BalanceSheet::installHandlers();
    BalanceRings::installHandlers();
    // The second series' bars (hidden once their points stand).
    auto &b2 = hooks[QStringLiteral("BarRectangle2")];
    b2.enter = [](GraphWindow &w, Element &b) {
        if (!Kit::isFrontWindow(&w) || b.index < 1 || b.index > 60)
            return;
        const QString t = GraphWindow::HenkanHelp(w.strHelpBarRect[size_t(100 + b.index)]);
        if (!t.isEmpty())
            if (Element *l = w.el("lblMiniHelp", 1))
                l->Text = t;
    };
    b2.move = [](GraphWindow &w, Element &, int, int) { w.MouseMove1OnBar(false, 0, 0); };
    b2.exit = [](GraphWindow &w, Element &) { w.HideMiniHelp(1); };
    b2.down = [](GraphWindow &w, Element &b, int, int) {
        if (b.index >= 1 && b.index <= 60 && GraphHooks::jumpToDay)
            GraphHooks::jumpToDay(GraphWindow::DateOfHelpKey(w.strHelpBarRect[size_t(100 + b.index)]));
        return false;
    };
    auto &k = hooks[QStringLiteral("KakusiRectangle")];
    k.move = hoverMove;
    k.exit = hoverExit;
    k.down = [](GraphWindow &w, Element &e, int, int) {
        periodClick(w, e);
        return false;
    };
}

} // namespace BalanceGraphsInstall

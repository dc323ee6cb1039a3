// Hover, highlight and click of the item bars, the legend boxes, the budget
// graph's bars and legend, and the comparison graph's total bars.
#include <cmath>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/graphs/GraphFind.h"
#include "ui/graphs/GraphWindow.h"

using Kit::Element;

namespace {

QString field(const QString &key, int i)
{
    // Splits one field out of a help key. A key with too few fields, or an empty key, gives an
    // empty string, so callers need no check of their own.
    const QStringList f = key.split(QStringLiteral("<kugiri>"));
    return i < f.size() ? f[i] : QString();
}

QString withoutFirst(QString text, const QString &part)
{
    // An empty part, such as a currency unit that is not set, leaves the text unchanged.
    if (part.isEmpty())
        return text;
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}

} // namespace

// ---- bars ----

void GraphWindow::BarRectangle_MouseEnter(Element &b)
{
    if (!frontmost())
        return;
    const qint64 l = b.index;
    if (GraphSyurui == 1 || GraphSyurui == 2) {
        // balance-trend bars keep their colours
    } else if (BHikaku) {
        // Odd bars belong to comparison total 0 and even bars to total 1. The keys of the two
        // totals are kept at 200 and 201 of strHelpBarRect, apart from those of the item bars.
        const int h = l % 2 == 1 ? 0 : 1;
        // The amounts are read back from the popup keys, so the label and the currency unit must
        // go before the commas are removed. The texts cut here have to match the ones the keys are
        // built with.
        const qint64 d = App.DeleteCommas(withoutFirst(
            withoutFirst(field(strHelpBarRect[size_t(200 + h)], 3), QStringLiteral(" 支出計 ")), App.TukaTanni));
        const qint64 e = App.DeleteCommas(
            withoutFirst(field(l >= 0 && l <= 298 ? strHelpBarRect[size_t(l)] : QString(), 3), App.TukaTanni));
        Element *piece = el("wariaiBar");
        Element *total = el("HikakuBarRectangle", h);
        if (d == 0 || TomekariApp::IsKeisanHuno(d) || TomekariApp::IsKeisanHuno(e)) {
            // A month without expenses has no shares, nor has a total that
            // could not be formed: no piece.
            piece->Visible = false;
        } else if (total) {
            piece->Width = total->Width;
            piece->Left = total->Left;
            // The piece shows the item's share on the total bar. An item of 3000 in a total of
            // 12000 on a bar 200 high gives 200 * 3000 / 12000 + 1 = 51. The absolute values keep
            // the height positive for negative amounts.
            piece->Height = int(std::trunc(double(total->Height) * std::fabs(double(e)) / std::fabs(double(d)) + 1));
            if (ZeroIti != 0) {
                const Element *zero = el("XaLine", int(ZeroIti));
                const double zy = zero ? zero->Y1 : 0;
                // With a zero line, a positive amount stands on it and a negative one hangs down
                // from it.
                piece->Top = e > 0 ? int(std::trunc(zy - piece->Height - 1)) : int(std::trunc(zy));
            } else {
                piece->Top = int(std::trunc(el("XLine")->Y1 - piece->Height - 1));
            }
            piece->FillColor = GraphColorModule::BarKyouchouColor;
            piece->Visible = true;
        }
        b.FillColor = GraphColorModule::BarKyouchouColor;
    } else if (GraphKamoku == -1) {
        const qint64 a = itemOfIndex(l);
        if (Element *box = el("ModelRectangle", int(a)))
            box->FillColor = GraphColorModule::BarKyouchouColor;
        // The whole item lights up: its legend box, its bar in each group and its percentage
        // boxes. The loop may run past the bars that exist, because an index without an element is
        // skipped.
        for (int i = 1; i <= 286; ++i) {
            if (itemOfIndex(i) != a)
                continue;
            if (Element *bar = el("BarRectangle", i))
                bar->FillColor = GraphColorModule::BarKyouchouColor;
            if (Element *s = el("PercentRectangle", i))
                s->FillColor = GraphColorModule::BarKyouchouColor;
        }
        // mEnter holds the item that is lit, and -1 when there is none; it is set before the rings
        // are repainted.
        mEnter = a;
        repaintRings();
    } else if (el("GraphCanvas", int(l))) {
        // A graph of a single item with a ring for this bar: only this bar and its ring light up,
        // so mtEnter keeps the bar's index beside the item in mEnter.
        b.FillColor = GraphColorModule::BarKyouchouColor;
        if (Element *s = el("PercentRectangle", int(l)))
            s->FillColor = GraphColorModule::BarKyouchouColor;
        mtEnter = l;
        mEnter = GraphKamoku;
        repaintRings();
    } else {
        b.FillColor = GraphColorModule::BarKyouchouColor;
    }
    // The popup text is set for each kind of graph, including those whose bars keep their colours.
    // The popup itself appears with the next mouse move.
    if (l >= 0 && l <= 298)
        setHelpText(strHelpBarRect[size_t(l)]);
    scene_.update();
}

void GraphWindow::BarRectangle_MouseMove(Element &, int, int)
{
    // Zero coordinates make the popup follow the pointer.
    MouseMove1OnBar(false, 0, 0);
}

void GraphWindow::BarRectangle_MouseExit(Element &b)
{
    // Behind another window the colours are left alone, but the popup still has to go.
    if (!frontmost()) {
        HideMiniHelp(1);
        return;
    }
    const qint64 n = b.index;
    if (BHikaku) {
        el("wariaiBar")->Visible = false;
        // Both bars of a pair share an item colour: bars 1 and 2 take colour 0, bars 3 and 4 take
        // colour 1.
        b.FillColor = barColor((n - 1) / 2);
    } else {
        switch (GraphKanjo) {
        case 3:
        case 5:
            b.FillColor = AppearanceModule::NenIriMojiColor;
            break;
        case 6:
            b.FillColor = AppearanceModule::NenDeMojiColor;
            break;
        case 7:
        case 8:
            // The colour it was drawn in: where every bar stands on the x
            // axis, a month of 0 reaches the zero line as a loss does, so
            // its place cannot tell.
            b.FillColor = b.tag < 0 ? AppearanceModule::NenDeMojiColor : AppearanceModule::NenIriMojiColor;
            break;
        case 4:
            if (GraphKamoku == -1) {
                const qint64 a = itemOfIndex(n);
                if (Element *box = el("ModelRectangle", int(a)))
                    box->FillColor = barColor(a);
                // Entering lit bars all over the graph, so leaving puts every bar back to its
                // item's colour, not just the one under the mouse.
                for (int i = 1; i <= 286; ++i) {
                    const QColor c = barColor(itemOfIndex(i));
                    if (Element *bar = el("BarRectangle", i))
                        bar->FillColor = c;
                    if (Element *s = el("PercentRectangle", i))
                        s->FillColor = c;
                }
                mEnter = -1;
                repaintRings();
            } else {
                const qint64 g = GraphKamoku;
                if (el("GraphCanvas", int(n))) {
                    // Item 20 takes the colour of the last legend entry, RNOfDe; a number outside
                    // 0 to 20 takes colour 20, and the others take their own.
                    const QColor c = (g < 0 || g > 20) ? barColor(20) : g == 20 ? barColor(RNOfDe) : barColor(g);
                    b.FillColor = c;
                    if (Element *s = el("PercentRectangle", int(n)))
                        s->FillColor = c;
                    mtEnter = -1;
                    repaintRings();
                } else {
                    b.FillColor = barColor(g);
                }
            }
            break;
        default:
            break;
        }
    }
    // This also updates the scene, so the colour changes above need no update of their own.
    HideMiniHelp(1);
}

DateValue GraphWindow::DateOfHelpKey(const QString &key)
{
    const qint64 y = TomekariApp::ValInt(field(key, 0));
    const qint64 m = TomekariApp::ValInt(field(key, 1));
    const QString dayField = field(key, 2).trimmed();
    // Only the leading digits of the day field count, so "15日" gives 15. A field that does not
    // begin with a digit gives day 0.
    qsizetype digits = 0;
    while (digits < dayField.size() && dayField[digits].isDigit())
        ++digits;
    const qint64 d = dayField.left(digits).toLongLong();
    return DateValue(y, m, d);
}

bool GraphWindow::BarRectangle_MouseDown(Element &b, int, int)
{
    const qint64 c = b.index;
    const QString key = c >= 0 && c <= 298 ? strHelpBarRect[size_t(c)] : QString();
    // The balance-trend graphs jump to the day of the clicked bar, if a hook is installed; the
    // other graphs start a search from the same kind of key.
    if (GraphSyurui == 1 || GraphSyurui == 2) {
        if (GraphHooks::jumpToDay)
            GraphHooks::jumpToDay(DateOfHelpKey(key));
    } else {
        ClickKensaku(key);
    }
    return false;
}

void GraphWindow::MouseExitPaint(qint64 index)
{
    if (!frontmost())
        return;
    if (GraphKamoku == -1) {
        for (int i = 0; i <= 23; ++i)
            if (Element *box = el("ModelRectangle", i))
                box->FillColor = barColor(i);
        const qint64 div = RNOfDe + 2;
        for (int k = 1; k <= 273; ++k)
            if (Element *bar = el("BarRectangle", k))
                bar->FillColor = barColor((k - 1) % div);
        mEnter = -1;
        repaintRings();
        // taihiCenterCaption keeps the caption to put back after a hover has replaced it; when it
        // is empty there is nothing to restore.
        if (!taihiCenterCaption.isEmpty())
            if (Element *cap = el("NKingakuCaption"); cap && cap->Text != taihiCenterCaption)
                cap->Text = taihiCenterCaption;
    } else {
        const QColor c = barColor(GraphKamoku);
        // Index 0 stands for no particular bar, and bars 1 to 12 are then all repainted.
        if (index != 0) {
            if (Element *bar = el("BarRectangle", int(index)))
                bar->FillColor = c;
        } else {
            for (int k = 1; k <= 12; ++k)
                if (Element *bar = el("BarRectangle", k))
                    bar->FillColor = c;
        }
        mtEnter = -1;
        repaintRings();
    }
}

// ---- legend ----

void GraphWindow::ModelRectangle_MouseEnter(Element &box)
{
    // The legend reacts only in the graph of all items, which GraphKamoku -1 marks.
    if (!frontmost() || GraphKamoku != -1)
        return;
    const qint64 b = box.index;
    const qint64 n = RNOfDe + 1;
    box.FillColor = GraphColorModule::BarKyouchouColor;
    // Legend boxes count from 0 and bars from 1, hence the b + 1. With n 22, box 0 lights bars 1,
    // 23, 45 and so on; box 21 gives remainder 0 and lights 22, 44 and so on. The test on n avoids
    // a division by zero when there are no items.
    const qint64 c = n > 0 ? (b + 1) % n : 0;
    for (int j = 1; j <= 286; ++j) {
        if ((n > 0 ? j % n : 0) != c)
            continue;
        if (Element *bar = el("BarRectangle", j))
            bar->FillColor = GraphColorModule::BarKyouchouColor;
        if (Element *s = el("PercentRectangle", j))
            s->FillColor = GraphColorModule::BarKyouchouColor;
    }
    mEnter = b;
    repaintRings();
}

void GraphWindow::ModelRectangle_MouseExit(Element &box)
{
    if (!frontmost() || GraphKamoku != -1)
        return;
    box.FillColor = barColor(box.index);
    for (int j = 1; j <= 286; ++j) {
        const QColor c = barColor(itemOfIndex(j));
        if (Element *bar = el("BarRectangle", j))
            bar->FillColor = c;
        if (Element *s = el("PercentRectangle", j))
            s->FillColor = c;
    }
    mEnter = -1;
    repaintRings();
}

QList<qint64> GraphWindow::sonotaIDs() const
{
    QList<qint64> ids;
    // The list "3,7,12," gives 3, 7 and 12. Empty parts are skipped, and a part that is not a
    // number is dropped without a message.
    for (const QString &f : sonotaList.split(QChar(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = f.trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

// The merged search of the "others" entry over the graph's month or year;
// false when sonotaList names no item (the entry is then an ordinary item).
static bool mergedSearch(const GraphWindow &w)
{
    // This test comes before anything is run, so after a false the caller can still open the
    // ordinary item detail.
    const QList<qint64> ids = w.sonotaIDs();
    if (ids.isEmpty())
        return false;
    GraphFind::Request r;
    // A GraphMonth outside 1 to 12 makes the period the whole accounting year.
    r.setPeriod(w.GraphYear, w.GraphMonth);
    r.intFindKariKanjo = 4;
    // No single item is named; the request carries the list of merged IDs instead.
    r.intFindKariKamoku = -1;
    r.setKoredake(ids);
    GraphFind::run(r, GraphColorModule::NameOfGassan);
    return true;
}

static void openDetail(qint64 kanjo, qint64 kamoku, qint64 nen, qint64 tuki)
{
    // Without an installed hook the click has no effect.
    if (GraphHooks::openKamokuTuki)
        GraphHooks::openKamokuTuki(kanjo, kamoku, nen, tuki);
}

// The per-item detail of the item the graph names: its ID is looked up by the
// name (shown items only). A name that cannot be looked up, or that no item
// carries any more, opens no detail, said once; never a detail of no item.
static void openDetailOf(qint64 kanjo, const QString &name, qint64 nen, qint64 tuki)
{
    const KanjoKamokuModule::Lookup id = KanjoKamokuModule::LookupKamokuID(kanjo, name, false);
    // A failed lookup and a name that no longer exists are told apart, because only the first has
    // a reason to show. id.number is used only once both tests are passed.
    if (id.failed()) {
        HanyoMessageModule::CommandFailed(QStringLiteral("費目を読み込めなかったため、明細を表示できませんでした。\r") +
                                          id.failureText());
        return;
    }
    if (!id.found()) {
        HanyoMessageModule::CommandFailed(
            QStringLiteral("「%1」が見つからないため、明細を表示できませんでした。").arg(name));
        return;
    }
    openDetail(kanjo, id.number, nen, tuki);
}

static qint64 detailMonth(qint64 graphMonth)
{
    // The detail window gets 13 for a whole year, so a GraphMonth of 0 is turned into 13 here.
    return graphMonth >= 1 && graphMonth <= 12 ? graphMonth : 13;
}

bool GraphWindow::ModelRectangle_MouseDown(Element &box, int, int)
{
    const int b = box.index;
    // Entry 21 can be either the merged "others" or a normal item. The merged search is tried
    // first, and a false result falls through to the detail by name.
    if (b == 21 && mergedSearch(*this))
        return false;
    if (b >= 0 && b <= 21)
        openDetailOf(4, KariSisyutuKoumoku[size_t(b)], GraphYear, detailMonth(GraphMonth));
    return false;
}

// ---- budget graph ----

void GraphWindow::YosanBar_MouseEnter(Element &b)
{
    // BoolEnterJitugaku is set while the pointer is on an actual-amount bar. The budget bar then
    // keeps quiet, so that it does not take over the highlight and the popup text.
    if (BoolEnterJitugaku || !frontmost())
        return;
    b.FillColor = GraphColorModule::BarKyouchouColor;
    if (b.index >= 0 && b.index <= 30)
        setHelpText(strHelpYosanRect[size_t(b.index)]);
    scene_.update();
}

void GraphWindow::YosanBar_MouseMove(Element &b, int, int)
{
    if (BoolEnterJitugaku)
        return;
    // Makes up for an enter that was ignored while the actual-amount bar held the pointer. The
    // fill colour serves as the mark that the highlight and text are already set, so this runs
    // once and not on each move.
    if (frontmost() && b.FillColor != GraphColorModule::BarKyouchouColor) {
        b.FillColor = GraphColorModule::BarKyouchouColor;
        if (b.index >= 0 && b.index <= 30)
            setHelpText(strHelpYosanRect[size_t(b.index)]);
    }
    MouseMove1OnBar(false, 0, 0);
}

void GraphWindow::YosanBar_MouseExit(Element &b)
{
    if (!frontmost())
        return;
    b.FillColor = GraphColorModule::BarYosanColor;
    HideMiniHelp(1);
}

bool GraphWindow::YosanBar_MouseDown(Element &b, int, int)
{
    if (b.index >= 0 && b.index <= 30)
        ClickKensaku(strHelpYosanRect[size_t(b.index)]);
    return false;
}

QColor GraphWindow::jitugakuBarColor(int position) const
{
    // A position outside the flag array counts as not over budget and gets the normal colour.
    const bool over = position >= 0 && position <= 30 && BoolJitugakuBarOver[size_t(position)];
    return over ? AppearanceModule::GraphYosanDeColor : AppearanceModule::GraphYosanIriColor;
}

void GraphWindow::YosanJitugakuBar_MouseEnter(Element &b)
{
    // Set before the window test, as the flag has to follow the pointer even when the window is
    // not in front.
    BoolEnterJitugaku = true;
    if (!frontmost())
        return;
    b.FillColor = GraphColorModule::BarKyouchouColor;
    if (b.index >= 0 && b.index <= 298)
        setHelpText(strHelpBarRect[size_t(b.index)]);
    // The budget bar of the same index may still be lit from the pointer crossing it, so it gets
    // its own colour back.
    if (Element *y = el("YosanBar", b.index); y && y->FillColor != GraphColorModule::BarYosanColor)
        y->FillColor = GraphColorModule::BarYosanColor;
    scene_.update();
}

void GraphWindow::YosanJitugakuBar_MouseMove(Element &, int, int)
{
    MouseMove1OnBar(false, 0, 0);
}

void GraphWindow::YosanJitugakuBar_MouseExit(Element &b)
{
    // Cleared before the window test as well; left set, it would keep the budget bars from
    // reacting.
    BoolEnterJitugaku = false;
    if (!frontmost())
        return;
    // Bars count from 1 and the flags from 0, so bar 1 reads flag 0.
    b.FillColor = jitugakuBarColor(b.index - 1);
    HideMiniHelp(1);
}

bool GraphWindow::YosanJitugakuBar_MouseDown(Element &b, int, int)
{
    if (b.index >= 0 && b.index <= 298)
        ClickKensaku(strHelpBarRect[size_t(b.index)]);
    return false;
}

void GraphWindow::ModelYosanRectangle_MouseEnter(Element &box)
{
    if (!frontmost())
        return;
    box.FillColor = GraphColorModule::BarKyouchouColor;
    // Runs to RNOfDe + 1 because bar indexes are one ahead of the legend's; an index without a bar
    // is skipped.
    for (qint64 j = 0; j <= RNOfDe + 1; ++j)
        if (Element *y = el("YosanBar", int(j)))
            y->FillColor = GraphColorModule::BarKyouchouColor;
    scene_.update();
}

void GraphWindow::ModelYosanRectangle_MouseExit(Element &box)
{
    if (!frontmost())
        return;
    box.FillColor = GraphColorModule::BarYosanColor;
    for (qint64 j = 0; j <= RNOfDe + 1; ++j)
        if (Element *y = el("YosanBar", int(j)))
            y->FillColor = GraphColorModule::BarYosanColor;
    scene_.update();
}

void GraphWindow::ModelYosanJitugakuRectangle_MouseEnter(Element &box)
{
    if (!frontmost())
        return;
    box.FillColor = GraphColorModule::BarKyouchouColor;
    // Legend box k belongs to actual-amount bar k + 1.
    if (Element *bar = el("YosanJitugakuBar", box.index + 1))
        bar->FillColor = GraphColorModule::BarKyouchouColor;
    scene_.update();
}

void GraphWindow::ModelYosanJitugakuRectangle_MouseExit(Element &box)
{
    if (!frontmost())
        return;
    const int k = box.index;
    // The box and its bar go back to colours from two separate flag arrays: BoolYosanOver for the
    // box, and BoolJitugakuBarOver, through jitugakuBarColor, for the bar. Both have to be filled
    // for the legend to agree with the graph.
    box.FillColor = (k >= 0 && k <= 30 && BoolYosanOver[size_t(k)]) ? AppearanceModule::GraphYosanDeColor
                                                                    : AppearanceModule::GraphYosanIriColor;
    if (Element *bar = el("YosanJitugakuBar", k + 1))
        bar->FillColor = jitugakuBarColor(k);
    scene_.update();
}

bool GraphWindow::ModelYosanJitugakuRectangle_MouseDown(Element &box, int, int)
{
    const int k = box.index;
    // The same order as in ModelRectangle_MouseDown: the merged search first, then the detail of
    // the named item.
    if (k == 21 && mergedSearch(*this))
        return false;
    if (k >= 0 && k <= 21)
        openDetailOf(4, KariSisyutuKoumoku[size_t(k)], GraphYear, detailMonth(GraphMonth));
    return false;
}

// ---- comparison totals ----

void GraphWindow::HikakuBarRectangle_MouseEnter(Element &b)
{
    if (!frontmost())
        return;
    const int m = b.index;
    for (int i = 0; i <= 42; ++i)
        if (i % 2 != m)
            if (Element *bar = el("BarRectangle", i))
                bar->FillColor = GraphColorModule::BarKyouchouColor;
    b.FillColor = GraphColorModule::BarKyouchouColor;
    const QString t = HenkanHelp(strHelpBarRect[size_t(200 + qBound(0, m, 1))]);
    // The text goes straight into the label and nothing is shown yet; the following mouse move
    // sizes, places and shows the popup.
    if (!t.isEmpty() && el("lblMiniHelp", 1) && el("RectMiniHelp", 1))
        el("lblMiniHelp", 1)->Text = t;
    scene_.update();
}

void GraphWindow::HikakuBarRectangle_MouseExit(Element &b)
{
    const int m = b.index;
    for (int i = 0; i <= 42; ++i)
        if (i % 2 != m)
            if (Element *bar = el("BarRectangle", i))
                bar->FillColor = barColor(m == 0 ? i / 2 : (i - 1) / 2);
    // The two totals share a base colour and differ only in the second argument, which has to stay
    // tied to the same index to tell them apart.
    b.FillColor = GraphColorModule::getColorUsui(AppearanceModule::NenDeMojiColor, m == 0 ? 200 : 100);
    HideMiniHelp(1);
}

void GraphWindow::HikakuBarRectangle_MouseMove(Element &, int, int)
{
    MouseMove1OnBar(false, 0, 0);
}

bool GraphWindow::HikakuBarRectangle_MouseDown(Element &b, int, int)
{
    // The bound keeps the key at 200 or 201 whatever index the bar has.
    ClickKensaku(strHelpBarRect[size_t(200 + qBound(0, b.index, 1))]);
    return false;
}

// ---- click to search results ----

void GraphWindow::ClickKensaku(const QString &key)
{
    // A bar without a key has nothing to search for, so the click is ignored.
    if (key.isEmpty())
        return;
    const qint64 year = TomekariApp::ValInt(field(key, 0));
    const qint64 month = TomekariApp::ValInt(field(key, 1));
    const QString name = field(key, 2);
    // Month 0 or 13 in a key means the whole year, the same rule that setPeriod applies to the
    // dates.
    const bool wholeYear = month < 1 || month > 12;
    // The whole key is searched for the name of the merged entry, not just its name field.
    const bool gassan = key.contains(GraphColorModule::NameOfGassan);
    const QString y = QString::number(year) + QStringLiteral("年");
    // A whole-year key names no month in its title.
    const QString ym = wholeYear ? y : y + QString::number(month) + QStringLiteral("月");
    const QString head = QStringLiteral("費目別明細：");
    GraphFind::Request r;
    r.setPeriod(year, month);
    // The order of the branches matters. An empty name, as a key for a total has, is settled
    // first, and the merged entry comes before the tests on GraphKanjo, since it needs the ID
    // list. Fields 2024, 5 and an empty name search under "費目別明細：全支出 2024年5月".
    if (name.isEmpty()) { // A
        r.BoolOnlySisyutu = true;
        GraphFind::run(r, head + QStringLiteral("全支出 ") + ym);
    } else if (wholeYear && gassan) { // B
        r.intFindKariKanjo = 4;
        r.intFindKariKamoku = -1;
        r.setKoredake(sonotaIDs());
        GraphFind::run(r, head + name + QStringLiteral(" ") + y);
    } else if (wholeYear) { // C
        // A single item over a year opens its detail with month 13 and leaves the request r
        // unused.
        openDetailOf(4, name, year, 13);
    } else if (gassan) { // D
        r.intFindKariKanjo = 4;
        r.intFindKariKamoku = -1;
        r.setKoredake(sonotaIDs());
        GraphFind::run(r, head + name + QStringLiteral(" ") + ym);
    } else if (GraphKanjo == 5) { // E
        // The monthly totals of income and expenses differ only in the account put into the
        // request, 3 here and 4 in the next branch, and in the title.
        r.BoolFindKasiKariRyouhou = true;
        r.intFindKasiKariPLKanjo = 3;
        GraphFind::run(r, head + QStringLiteral("全収入 ") + ym);
    } else if (GraphKanjo == 6) { // F
        r.BoolFindKasiKariRyouhou = true;
        r.intFindKasiKariPLKanjo = 4;
        GraphFind::run(r, head + QStringLiteral("全支出 ") + ym);
    } else if (GraphKanjo == 7 || GraphKanjo == 8) { // G
        r.BoolOnlyAndAllSyusi = true;
        GraphFind::run(r, head + QStringLiteral("全収入・全支出 ") + ym);
    } else { // H
        // What remains is one item in one month, so the detail is looked up under the graph's own
        // account, not a fixed 4.
        openDetailOf(GraphKanjo, name, year, month);
    }
}

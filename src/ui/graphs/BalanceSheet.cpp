// The balance sheet: the hidden balance lists read with one aggregate query,
// the two stacked columns with the net assets or deficit, its hover help,
// clicks through to trends and balance histories, and the switch from the
// highlight view to the detail view.
#include "ui/graphs/BalanceSheet.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "storage/operationDB.h"
#include "platform/Keyboard.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"

namespace BalanceSheet {

namespace {

using Kit::Element;

// The text form is what column 4 of both lists holds; shownBalances() turns the same text into a
// number to compare with Hiduke.
QString code8(const DateValue &d)
{
    return DateModule::Get8KetaFromDate(d);
}

// In highlight mode the mark from column 5 alone picks the colour and the row number plays no
// part; otherwise the row number alone picks it. Since nothing else enters, sideExit() can restore
// a segment's colour by calling this again with the same row.
QColor segmentColour(const GraphWindow &w, const std::array<QColor, 12> &p, qint64 row, const QString &mark)
{
    if (w.BoolTaisyakuHighlightMode) {
        if (mark == QLatin1String("1"))
            return p[size_t(w.HighlightColor1)];
        if (mark == QLatin1String("2"))
            return p[size_t(w.HighlightColor2)];
        return p[size_t(w.HighlightNot)];
    }
    // Colours repeat down the column: with TaisyakuIrokazu at 5, row 7 takes p[2]. The lower bound
    // of 1 keeps the remainder from dividing by zero.
    return p[size_t(row % std::max<qint64>(1, w.TaisyakuIrokazu))];
}

// The as-of date of the lists: column 4 of the first row of PlusList, else
// of MinusList, else today.
DateValue listDate(GraphWindow &w)
{
    const Element *p = w.el("PlusList");
    if (p && p->ListCount() > 0 && !p->Cell(0, 4).isEmpty())
        return DateModule::GetDateFrom8keta(p->Cell(0, 4));
    // PlusList can be empty although accounts exist: when each shown asset has a negative balance
    // and no liability a positive one, all rows stand in MinusList, and no placeholder row is
    // inserted.
    const Element *m = w.el("MinusList");
    if (m && m->ListCount() > 0 && !m->Cell(0, 4).isEmpty())
        return DateModule::GetDateFrom8keta(m->Cell(0, 4));
    return DateModule::Today();
}

// Column amount, sides and layout of one column of the sheet.
int stack(GraphWindow &w, const QString &segName, const QString &listName, const std::array<QColor, 12> &palette, int x,
          double scale, int &rightEdge)
{
    const Element *list = w.el(listName);
    // Row 0 uses the named element itself and each later row a clone of it, made in row order. The
    // mouse handlers take a segment's index as its row in the list, so the loop must not skip a
    // row or change the order.
    Element *seg0 = w.el(segName);
    seg0->Left = x;
    seg0->Top = 0;
    seg0->Width = 240;
    // Set before the early return, so that an empty asset list still keeps its 240 pixels and the
    // liabilities column starts beside them.
    rightEdge = seg0->Left + seg0->Width;
    if (!list || list->ListCount() == 0)
        return 0;
    // Every row is drawn, the merged one included.
    int bottom = 0;
    for (int i = 0; i < list->ListCount(); ++i) {
        Element *s = i == 0 ? seg0 : w.clone(segName);
        const qint64 a = listAmountValue(list->Cell(i, 1));
        const double amount = TomekariApp::IsKeisanHuno(a) ? 0 : std::fabs(double(a));
        s->Left = x;
        s->Top = bottom;
        s->Width = 240;
        s->FillColor = segmentColour(w, palette, i, list->Cell(i, 5));
        // Heights are cut down to whole pixels, but a row with an amount never falls below 1, so
        // small accounts can still be pointed at. With a scale of 0.5, an amount of 301 gives 150
        // pixels and an amount of 1 gives 1. Row 0 gets its pixel even at zero; later rows at zero
        // get no height. Through this rounding a stack can end a little off amount times scale.
        s->Height = i == 0 || amount > 0 ? int(std::floor(std::max(amount * scale, 1.0))) : 0;
        s->Visible = true;
        bottom = s->Top + s->Height;
    }
    // The height in pixels of the whole stack; the caller compares the two results to find the gap
    // the net segment fills.
    return bottom;
}

// Opens the balance history up to the day end8. For an account, a row limit of zero or less is
// replaced by 1500; the call for all accounts (kanjo 0) passes the setting on as it stands.
// Nothing happens while no opener is installed.
void openHistory(qint64 kanjo, qint64 id, const QString &end8)
{
    const qint64 limit = FindModule::intKouzaZandakaRirekiJougen > 0 ? FindModule::intKouzaZandakaRirekiJougen : 1500;
    if (const auto &open = MainOpeners::openers().openZandakaRireki)
        open(kanjo, id, end8, kanjo >= 1 ? limit : FindModule::intKouzaZandakaRirekiJougen);
}

// Segment hover and clicks of one side (1 assets, 2 liabilities).
void sideEnter(GraphWindow &w, Element &s, int side)
{
    // The list and the palette follow the column the segment stands in, not the class of its
    // account: an overdrawn asset shown among the liabilities takes its name, amount and colours
    // from that side.
    const Element *list = w.el(side == 1 ? "PlusList" : "MinusList");
    const auto &p = side == 1 ? GraphColorModule::TaisyakuSisanColor : GraphColorModule::TaisyakuHusaiColor;
    if (list && s.index < list->ListCount())
        if (Element *l = w.el("lblMiniHelp", 1))
            l->Text = list->Cell(s.index, 0) + QStringLiteral(" ") +
                      App.AddCommasInTextWithTanni(listAmountValue(list->Cell(s.index, 1)));
    s.FillColor = p[10];
    w.scene().update();
}

void sideMove(GraphWindow &w, Element &s, int side)
{
    // Segments without a list row got no help text on entry, so their moves are not passed on
    // either.
    const Element *list = w.el(side == 1 ? "PlusList" : "MinusList");
    if (list && s.index < list->ListCount())
        w.MouseMove1OnBar(false, 0, 0);
}

void sideExit(GraphWindow &w, Element &s, int side)
{
    const Element *list = w.el(side == 1 ? "PlusList" : "MinusList");
    const auto &p = side == 1 ? GraphColorModule::TaisyakuSisanColor : GraphColorModule::TaisyakuHusaiColor;
    w.HideMiniHelp(1);
    // The highlight colour depends on the mark in the list and so needs a valid row; the cycling
    // colour needs just the index, and the mark given to it is ignored.
    if (w.BoolTaisyakuHighlightMode) {
        if (list && s.index < list->ListCount())
            s.FillColor = segmentColour(w, p, s.index, list->Cell(s.index, 5));
    } else {
        s.FillColor = segmentColour(w, p, s.index, QString());
    }
    w.scene().update();
}

// Records the pressed row in mZanHimokuKyouseiEnter before either click routine runs, as both find
// their row through enteredRow(). One number holds side and row: assets use the index, liabilities
// the index plus 1000, so the third liability segment is 1002.
void sideDown(GraphWindow &w, Element &s, int side)
{
    if (side == 1) {
        w.mZanHimokuKyouseiEnter = s.index;
        // The placeholder row put in when there is no shown asset has ID -1 and no name, and
        // pressing it opens nothing. The ID alone would not tell it apart, because the merged row
        // carries -1 too.
        const Element *plus = w.el("PlusList");
        if (s.index == 0 && plus && plus->ListCount() > 0 && plus->Cell(0, 3) == QLatin1String("-1") &&
            plus->Cell(0, 0).isEmpty())
            return;
    } else {
        w.mZanHimokuKyouseiEnter = s.index + 1000;
    }
    if (Platform::isShiftDown())
        ClickZandakaKensaku(w, side);
    else
        ClickZandakaSuii(w, side, false);
}

} // namespace

// Amounts travel through the lists as text. A failed one is stored as its marker text, which
// listAmountValue() turns back into KeisanHuno.
QString listAmount(qint64 magnitude)
{
    return TomekariApp::IsKeisanHuno(magnitude) ? TomekariApp::KeisanHunoText() : QString::number(magnitude);
}

// Reads an optional sign and the digits after it and ignores the rest: "1200x" gives 1200, while
// an empty cell or a lone sign gives 0. A number too large for 64 bits also gives 0, the result of
// a failed toLongLong().
qint64 listAmountValue(const QString &cell)
{
    // Tested ahead of the digits, so that a failed balance comes back as failed and not as an
    // ordinary number.
    if (cell == TomekariApp::KeisanHunoText())
        return TomekariApp::KeisanHuno;
    int i = 0;
    if (i < cell.size() && (cell[i] == u'-' || cell[i] == u'+'))
        ++i;
    const int digits = i;
    while (i < cell.size() && cell[i].isDigit())
        ++i;
    return i > digits ? cell.left(i).toLongLong() : 0;
}

// Reads both classes in one query and returns the accounts whose Sakujo is not 1, those with NULL
// there included. An account without movements by the date is returned too, with begun false; the
// caller decides what it counts for. An empty optional means a failed read, an empty list a book
// with no shown accounts.
std::optional<QList<AccountBalance>> shownBalances(const DateValue &asOf)
{
    // A balance that cannot be read is reported here, once, and gives no
    // list: the graph is not drawn rather than drawn with zeros.
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return std::nullopt;
    }
    // Per shown account: name, whether it has begun by the date, opening
    // balance and the two sides up to the date, each an index range. The
    // three are put together here, where a balance beyond the 64-bit range
    // fails: the database would turn it into an inexact real.
    const QString account = QStringLiteral(
        "SELECT %1, a.%2, a.Kamoku, "
        "EXISTS (SELECT 1 FROM VededData WHERE KarikataKanjo = %1 AND KarikataKamokuID = a.%2 AND Hiduke <= :d) "
        "OR EXISTS (SELECT 1 FROM VededData WHERE KasikataKanjo = %1 AND KasikataKamokuID = a.%2 AND Hiduke <= :d), "
        "IFNULL(a.KaisiZandaka, 0), "
        "IFNULL((SELECT SUM(KarikataKingaku) FROM VededData WHERE KarikataKanjo = %1 AND KarikataKamokuID = a.%2 "
        "AND Hiduke >= 0 AND Hiduke <= :d), 0), "
        "IFNULL((SELECT SUM(KasikataKingaku) FROM VededData WHERE KasikataKanjo = %1 AND KasikataKamokuID = a.%2 "
        "AND Hiduke >= 0 AND Hiduke <= :d), 0), a.Junban FROM %3 a WHERE a.Sakujo IS NOT 1");
    // The first arg() uses up %1, so the following pair lands on %2 and %3. The order is class,
    // Junban, then ID; it matters beyond looks, since MakeKakusiZandakaList() gives the first
    // accounts their own rows and merges the later ones.
    const QString sql =
        account.arg(1).arg(QStringLiteral("SisanID"), QStringLiteral("Sisan")) + QStringLiteral(" UNION ALL ") +
        account.arg(2).arg(QStringLiteral("HusaiID"), QStringLiteral("Husai")) + QStringLiteral(" ORDER BY 1, 8, 2");
    QSqlQuery q(PostingDb::book());
    bool read = q.prepare(sql);
    if (read) {
        // One binding by name serves each date test in both halves of the union. It is bound as a
        // number so that Hiduke is compared numerically.
        q.bindValue(QStringLiteral(":d"), code8(asOf).toLongLong());
        read = q.exec();
    }
    if (!read) {
        PostingDb::box(QStringLiteral("残高を読み込めなかったため、グラフを表示できませんでした。\r") +
                       PostingDb::errorText(q));
        return std::nullopt;
    }
    QList<AccountBalance> out;
    while (q.next()) {
        // Debits less credits for both classes, so a liability that is owed comes out negative.
        // With an opening balance of 1000, debits of 500 and credits of 200 the balance is 1300; a
        // liability with nothing but credits of 5000 stands at -5000.
        const qint64 movement =
            TomekariApp::KingakuSa(TomekariApp::KingakuOfSql(q.value(5)), TomekariApp::KingakuOfSql(q.value(6)));
        out.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                    q.value(3).toLongLong() != 0,
                    TomekariApp::KingakuWa(TomekariApp::KingakuOfSql(q.value(4)), movement)});
    }
    // A side's sum that fails stops the rows early: the accounts read so far
    // are not the list.
    if (operationDB::ReadBrokeOff(q)) {
        PostingDb::box(QStringLiteral("残高を読み込めなかったため、グラフを表示できませんでした。\r") +
                       PostingDb::errorText(q));
        return std::nullopt;
    }
    return out;
}

// Fills the two hidden lists that drawing, hover and clicks read afterwards. Columns: 0 name, 1
// amount without sign, 2 "-" when the account stands on the side opposite to its class, 3 ID (-1
// for the placeholder and merged rows), 4 the date, 5 the highlight mark. When the read fails,
// both lists are left empty and both totals at 0.
bool MakeKakusiZandakaList(GraphWindow &w, const DateValue &asOf, qint64 maxRows, qint64 asset1, qint64 asset2,
                           qint64 liability1, qint64 liability2)
{
    Element *plus = w.el("PlusList");
    Element *minus = w.el("MinusList");
    plus->DeleteAllRows();
    minus->DeleteAllRows();
    const QString key = code8(asOf);
    w.ZandakaKeiPlus = 0;
    w.ZandakaKeiMinus = 0;
    // Both flags start true and are cleared by the first account of the class that has begun, so a
    // class with no accounts stays true.
    w.BoolAllKaisimaeSisan = true;
    w.BoolAllKaisimaeHusai = true;
    const auto accounts = shownBalances(asOf);
    if (!accounts)
        return false;
    qint64 restPlus = 0, restMinus = 0;
    bool anyAsset = false;
    for (const AccountBalance &a : *accounts) {
        const qint64 kanjo = a.kanjo;
        const qint64 id = a.id;
        qint64 balance = 0;
        // An account not begun by the date counts 0.
        if (a.begun) {
            balance = a.balance;
            (kanjo == 1 ? w.BoolAllKaisimaeSisan : w.BoolAllKaisimaeHusai) = false;
        }
        if (kanjo == 1)
            anyAsset = true;
        // A balance that could not be formed stays on its class's side; its
        // sign is unknown.
        const bool failed = TomekariApp::IsKeisanHuno(balance);
        // The sign decides the side. An asset at -300 goes to MinusList as 300 with "-" in column
        // 2, and a liability at +300 goes to PlusList likewise. Zero stays with its own class,
        // hence >= for assets and > for liabilities.
        const bool toPlus = failed ? kanjo == 1 : kanjo == 1 ? balance >= 0 : balance > 0;
        const bool otherSide = kanjo == 1 ? !toPlus : toPlus;
        Element *list = toPlus ? plus : minus;
        const qint64 magnitude = balance < 0 ? TomekariApp::KingakuSa(0, balance) : balance;
        // The limit applies to each list separately. With maxRows at 99, the hundredth account of
        // a side gets no row, and its amount goes into that side's merged sum.
        if (list->ListCount() >= maxRows) {
            qint64 &rest = toPlus ? restPlus : restMinus;
            rest = TomekariApp::KingakuWa(rest, magnitude);
        } else {
            // The wanted IDs are chosen by the account's class, not by the list it lands in:
            // assets and liabilities are numbered in separate tables, so the same ID can occur in
            // both.
            const qint64 m1 = kanjo == 1 ? asset1 : liability1;
            const qint64 m2 = kanjo == 1 ? asset2 : liability2;
            const QString mark = id == m1 ? QStringLiteral("1") : id == m2 ? QStringLiteral("2") : QString();
            list->AddRow({a.name, listAmount(magnitude), otherSide ? QStringLiteral("-") : QString(),
                          QString::number(id), key, mark});
        }
        // Merged accounts count here as well, so each total covers the whole side whatever maxRows
        // is.
        qint64 &kei = toPlus ? w.ZandakaKeiPlus : w.ZandakaKeiMinus;
        kei = TomekariApp::KingakuWa(kei, magnitude);
    }
    // A book without shown assets still gets a first row; it carries the
    // date so that the graph's later clicks know the day.
    if (!anyAsset)
        plus->rows.insert(0,
                          QStringList{QString(), QStringLiteral("0"), QString(), QStringLiteral("-1"), key, QString()});
    // A failed sum is tested for by itself, since the comparison with zero is not meant to
    // recognise it. The merged row is added after the loop and comes on top of maxRows; its ID of
    // -1 makes a press open the full breakdown instead of one account.
    if (restPlus > 0 || TomekariApp::IsKeisanHuno(restPlus))
        plus->AddRow(
            {GraphColorModule::NameOfGassan, listAmount(restPlus), QString(), QStringLiteral("-1"), key, QString()});
    if (restMinus > 0 || TomekariApp::IsKeisanHuno(restMinus))
        minus->AddRow(
            {GraphColorModule::NameOfGassan, listAmount(restMinus), QString(), QStringLiteral("-1"), key, QString()});
    w.SumTaisyakuPlus = w.ZandakaKeiPlus;
    w.SumTaisyakuMinus = w.ZandakaKeiMinus;
    return true;
}

// Builds the sheet in a fixed order: lists and totals first, then the scale from the totals, the
// two stacks, and the net segment from the stack heights. Mode 2 is the highlight view, which
// hands over to the detail view by timer. False means the balances could not be read and nothing
// was drawn.
bool MakeTaisyakuTaisyoHyo(GraphWindow &w, const DateValue &asOf, qint64 mode, qint64 maxRows, qint64 asset1,
                           qint64 asset2, qint64 liability1, qint64 liability2)
{
    // Colour count and highlight settings must stand before stack() runs, because segmentColour()
    // reads them for each segment.
    w.TaisyakuIrokazu = 5;
    w.HighlightColor1 = 0;
    w.HighlightColor2 = 1;
    w.HighlightNot = 8;
    w.BoolTaisyakuHighlightMode = mode == 2;
    w.SumTaisyakuPlus = 0;
    w.SumTaisyakuMinus = 0;
    if (!MakeKakusiZandakaList(w, asOf, maxRows, asset1, asset2, liability1, liability2))
        return false;
    const qint64 A = w.SumTaisyakuPlus;
    const qint64 L = w.SumTaisyakuMinus;
    const bool noData = A == 0 && L == 0;
    // A total that could not be formed gives the columns no scale: they are
    // not drawn, and the sheet says 計算不能 instead.
    const bool failed = TomekariApp::IsKeisanHuno(A) || TomekariApp::IsKeisanHuno(L);
    // The larger total fills 480 pixels and both columns share the scale. With assets of 960 and
    // liabilities of 300 it is 0.5, giving single-row columns of 480 and 150 pixels. With no data
    // the division by zero is avoided.
    const double scale = noData || failed ? 0.0 : 480.0 / double(std::max(A, L));
    for (const char *n : {"YLine", "XLine", "RYLine", "DegreesCaption"})
        w.el(QString::fromLatin1(n))->Visible = false;
    GraphColorModule::LoadTaisyakuDefaultColor(3);
    int assetRight = 0, debtRight = 0, a = 0, l = 0;
    if (!failed) {
        a = stack(w, QStringLiteral("BarTaisyakuSisan"), QStringLiteral("PlusList"),
                  GraphColorModule::TaisyakuSisanColor, 0, scale, assetRight);
        l = stack(w, QStringLiteral("BarTaisyakuHusai"), QStringLiteral("MinusList"),
                  GraphColorModule::TaisyakuHusaiColor, std::max(assetRight, 0), scale, debtRight);
    } else {
        w.el("BarTaisyakuSisan")->Visible = false;
        w.el("BarTaisyakuHusai")->Visible = false;
    }
    Element *net = w.el("BarTaisyakuJunsisan");
    net->Width = 240;
    bool netShown = false;
    // The net segment fills the gap under the shorter column: on the right for net assets, on the
    // left for a deficit. In the example of 480 and 150 pixels it starts at 150 and is 330 high.
    // Totals and pixel heights must agree on which side is larger, as rounding can turn the
    // heights around or make them equal, and the height must not be negative.
    if (L < A && l < a) {
        net->Left = assetRight;
        net->Top = l;
        net->Height = a - l;
        netShown = true;
    } else if (A < L && a < l) {
        net->Left = 0;
        net->Top = a;
        net->Height = l - a;
        netShown = true;
    }
    // Totals that differ but stacks that end on one pixel (or the other way
    // round) draw no net-assets segment.
    net->Visible = netShown;
    w.setContentSize(std::max(assetRight, debtRight), std::max(a, l));
    if (w.BoolTaisyakuHighlightMode && !noData && !failed) {
        net->FillColor = GraphColorModule::TaisyakuJunsisanColor[0];
        // One second after the highlight view is built, the timer opens the detail view through
        // timer2Hook(). The other branch stops it, so that a timer started by an earlier build of
        // this window does not fire.
        w.Timer2.setSingleShot(true);
        w.Timer2.setInterval(1000);
        w.Timer2.start();
    } else {
        net->FillColor = GraphColorModule::TaisyakuJunsisanColor[2];
        w.Timer2.stop();
        if (noData)
            w.hyojiNodata(QStringLiteral("資産も負債も残高がありません。"), QStringLiteral("データなし"), 510, 417);
        else if (failed)
            w.hyojiNodata(TomekariApp::KeisanHunoText(), QString(), 510, 417);
    }
    constexpr int kCaptionMargin = 4;
    const Element *targets[] = {w.el("BarTaisyakuSisan"), w.el("BarTaisyakuHusai"), net};
    const QString texts[] = {QStringLiteral("資産"), QStringLiteral("負債"), QStringLiteral("純資産")};
    for (int k = 1; k <= 3; ++k) {
        // Each caption is a clone placed at the top left of its column's first segment or of the
        // net segment. Pressing one opens the detail view.
        Element *c = w.clone("BarTaisyakuClickLabel");
        c->Visible = true;
        c->Text = texts[k - 1];
        c->Left = targets[k - 1]->Left;
        c->Top = targets[k - 1]->Top;
        // Right-aligned: a small margin keeps the last character off the
        // column's edge, which for the right column is the window's edge.
        c->Width = std::max(targets[k - 1]->Width - kCaptionMargin, 0);
        c->Height = 20;
        if (k == 3 && !netShown)
            c->Visible = false;
        if (noData || failed)
            c->Visible = false;
    }
    w.RegisterTitle(QStringLiteral("貸借対照表：") + DateModule::TomekariLongDate(asOf));
    w.SetMiniHelp(1);
    w.scene().update();
    return true;
}

// Builds the detail view as a new window: mode 1, up to 99 rows a side, and -1 for the four IDs so
// that no account is marked. The day comes from this window's lists, and the new window takes this
// one's position. Returns null when the balances cannot be read.
GraphWindow *ClickTaisyakuSyosai(GraphWindow &w)
{
    const DateValue d = listDate(w);
    auto *n = new GraphWindow();
    // The new window shows itself when made: a failed build closes it at
    // once rather than leaving it up, empty, until its deletion.
    if (!MakeTaisyakuTaisyoHyo(*n, d, 1, 99, -1, -1, -1, -1)) {
        Kit::closeWindow(n);
        return nullptr;
    }
    n->move(w.pos());
    n->show();
    return n;
}

// Stands in for a trend or a history when the row has ID -1 and so no single account behind it.
// Asking for 99 slices lets merged accounts appear on their own.
void openAllBreakdown(GraphWindow &w, const DateValue &d)
{
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Breakdown;
    r.date = d;
    r.layout = App.ZandakaEnGraphRayout;
    r.slices = 99;
    if (GraphWindow *n = BalanceGraphsInstall::open(r))
        n->move(w.pos());
}

// Turns the recorded number back into a row of the given side. A pressed row wins over a hovered
// one. For side 2, 1002 means row 2, while an asset row such as 3 becomes -997 and yields nothing.
// The class returned is the account's own: "-" in column 2 flips it, so an asset listed among the
// liabilities is still opened as an asset.
std::optional<SideRow> enteredRow(const GraphWindow &w, qint64 side)
{
    const qint64 r = w.mZanHimokuKyouseiEnter >= 0 ? w.mZanHimokuKyouseiEnter : w.mZanHimokuEnter;
    const Element *list = w.el(side == 1 ? "PlusList" : "MinusList");
    const qint64 row = side == 1 ? r : r - 1000;
    if (!list || row < 0 || row >= list->ListCount())
        return std::nullopt;
    qint64 kanjo = side;
    if (list->Cell(int(row), 2) == QLatin1String("-"))
        kanjo = side == 1 ? 2 : 1;
    return SideRow{list, list->Cell(int(row), 3).toLongLong(), kanjo};
}

// Opens the balance trend for the pressed row, or for side 3 one of total assets (-1) against
// total liabilities (-2). With b set, the class code is negated, which stands for the whole class
// instead of one account.
void ClickZandakaSuii(GraphWindow &w, qint64 side, bool b)
{
    const qint64 unit = App.ZandakaOresenGraphKankaku;
    // The range test also guards the index into ZanGraphKaisu; a unit outside 1 to 4 asks for 0
    // periods.
    const qint64 n = unit >= 1 && unit <= 4 ? App.ZanGraphKaisu[size_t(unit)] : 0;
    BalanceGraphs::Request t;
    t.kind = BalanceGraphs::Request::Kind::Trend;
    t.unit = unit;
    t.periods = n;
    if (side == 3) {
        t.start = t.initialStart = BalanceGraphs::trendStart(listDate(w), unit, n);
        t.code1 = -1;
        t.id1 = -1;
        t.code2 = -2;
        t.id2 = -1;
        BalanceGraphsInstall::open(t);
        return;
    }
    const std::optional<SideRow> e = enteredRow(w, side);
    if (!e)
        return;
    // Row 0 serves for whichever row was pressed, as all rows of a list carry the same date.
    const DateValue d = DateModule::GetDateFrom8keta(e->list->Cell(0, 4));
    if (e->id <= -1) {
        openAllBreakdown(w, d);
        return;
    }
    t.start = t.initialStart = BalanceGraphs::trendStart(d, unit, n);
    // The whole class instead of the account on request.
    t.code1 = b ? -e->kanjo : e->kanjo;
    t.id1 = e->id;
    BalanceGraphsInstall::open(t);
}

// Opens the balance history up to the sheet's day; side 3 asks for all accounts with class and ID
// 0. If both lists are empty, the end stays at 99999999, which lies after any yyyymmdd date.
void ClickZandakaKensaku(GraphWindow &w, qint64 side)
{
    if (side == 3) {
        const Element *p = w.el("PlusList");
        const Element *m = w.el("MinusList");
        QString end = QStringLiteral("99999999");
        if (p && p->ListCount() > 0)
            end = p->Cell(0, 4);
        else if (m && m->ListCount() > 0)
            end = m->Cell(0, 4);
        openHistory(0, 0, end);
        return;
    }
    const std::optional<SideRow> e = enteredRow(w, side);
    if (!e)
        return;
    if (e->id <= -1) {
        openAllBreakdown(w, DateModule::GetDateFrom8keta(e->list->Cell(0, 4)));
        return;
    }
    openHistory(e->kanjo, e->id, e->list->Cell(0, 4));
}

void installHandlers()
{
    // Handlers are registered by element name rather than by window, and the window concerned is
    // handed to each call. They therefore keep no window of their own and capture just the side,
    // by value, since they outlive this loop.
    auto &hooks = GraphWindow::elementHooks();
    for (int side : {1, 2}) {
        auto &h = hooks[side == 1 ? QStringLiteral("BarTaisyakuSisan") : QStringLiteral("BarTaisyakuHusai")];
        h.enter = [side](GraphWindow &w, Element &s) { sideEnter(w, s, side); };
        h.move = [side](GraphWindow &w, Element &s, int, int) { sideMove(w, s, side); };
        h.exit = [side](GraphWindow &w, Element &s) { sideExit(w, s, side); };
        h.down = [side](GraphWindow &w, Element &s, int, int) {
            sideDown(w, s, side);
            return false;
        };
    }
    auto &net = hooks[QStringLiteral("BarTaisyakuJunsisan")];
    net.enter = [](GraphWindow &w, Element &s) {
        // With totals of 960 and 300 the help shows net assets of 660, with 300 and 960 a deficit
        // of 660. The smaller is always taken from the larger, so the amount has no sign.
        const qint64 p = w.SumTaisyakuPlus, m = w.SumTaisyakuMinus;
        // Two totals of magnitudes, both formed: the difference is in range.
        if (p == m || TomekariApp::IsKeisanHuno(p) || TomekariApp::IsKeisanHuno(m))
            return;
        if (Element *l = w.el("lblMiniHelp", 1))
            l->Text = (m < p ? QStringLiteral("純資産 ") : QStringLiteral("債務超過 ")) +
                      App.AddCommasInTextWithTanni(m < p ? TomekariApp::KingakuSa(p, m) : TomekariApp::KingakuSa(m, p));
        s.FillColor = GraphColorModule::TaisyakuJunsisanColor[0];
        w.scene().update();
    };
    net.move = [](GraphWindow &w, Element &, int, int) { w.MouseMove1OnBar(false, 0, 0); };
    net.exit = [](GraphWindow &w, Element &s) {
        w.HideMiniHelp(1);
        s.FillColor = GraphColorModule::TaisyakuJunsisanColor[2];
        w.scene().update();
    };
    // Side 3 stands for the whole sheet, so neither call looks up a pressed row.
    net.down = [](GraphWindow &w, Element &, int, int) {
        if (Platform::isShiftDown())
            ClickZandakaKensaku(w, 3);
        else
            ClickZandakaSuii(w, 3, false);
        return false;
    };
    hooks[QStringLiteral("BarTaisyakuClickLabel")].down = [](GraphWindow &w, Element &, int, int) {
        ClickTaisyakuSyosai(w);
        return false;
    };
    // The hook is shared by all graph windows, so the mode is checked again when the timer fires.
    GraphWindow::timer2Hook() = [](GraphWindow &w) {
        if (w.BoolTaisyakuHighlightMode)
            ClickTaisyakuSyosai(w);
    };
}

} // namespace BalanceSheet

// The two-month comparison bars: per item a pair of bars (the report's month
// left, the month compared with right) on one amount axis, and a pair of
// total bars on which the left month's total counts as 100.
#include <cmath>

#include "core/KanjoKamokuModule.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

using namespace ItemBarPhases;

namespace {

// Pixels. A pair with the gap before it takes 15 + 11 + 1 + 11 = 38, the pitch used for the
// window's width.
constexpr qint64 BarWidth = 11, ItemGap = 15, PairGap = 1;

// Joins year, month, name and value with the separator into one help text. The total bars pass an
// empty name, so the text still has four fields.
QString key(const DateValue &m, const QString &name, const QString &value)
{
    const QString sep = QStringLiteral("<kugiri>");
    return QString::number(m.Year()) + sep + QString::number(m.Month()) + sep + name + sep + value;
}

// The ID text of an expense item for the merged search, hidden ones included;
// "-1" (matching nothing) for a name no item carries. A read that fails
// leaves its reason in failure.
QString idOf(const QString &name, QString &failure)
{
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuID(4, name, true);
    // Only the first reason is kept. A later failed lookup still returns "-1" but doesn't
    // overwrite it.
    if (l.failed() && failure.isEmpty())
        failure = l.failureText();
    return QString::number(l.found() ? l.number : -1);
}

} // namespace

namespace ItemBarGraphs {

// Works in two walks over the same rows. The first sums the amounts and finds the scale, the
// second creates the bars with heights measured from the x axis. Only then is the zero line
// settled and each bar rescaled and moved to it, so these stages can't change places.
void MakeBouGraphHikakuTuki(GraphWindow &w, const ReportGraphSource &src)
{
    // Set-up.
    w.GraphKanjo = 4;
    const DateValue &m1 = src.NowMonth, &m2 = src.HikakuMonth;
    const QString title =
        QStringLiteral("グラフ：%1年%2月／%3年%4月 比較").arg(m1.Year()).arg(m1.Month()).arg(m2.Year()).arg(m2.Month());
    // The counts size the legend and the bars: one that cannot be read
    // (said once) builds no graph, and the window says 計算不能 under the
    // graph's title, as for a list whose sums failed.
    const std::optional<qint64> income = GraphWindow::itemCount(3);
    // The expense count is read only once the income count has succeeded. The one test below
    // therefore covers both failures, and both values can be dereferenced after it.
    const std::optional<qint64> expense = income ? GraphWindow::itemCount(4) : std::nullopt;
    if (!expense) {
        w.hyojiNodata(TomekariApp::KeisanHunoText(), title, 510, 417);
        return;
    }
    MainModule::RNOfIri = *income;
    MainModule::RNOfDe = *expense;
    w.BHikaku = true;
    w.el(QStringLiteral("GraphCanvas"))->Visible = false;
    w.el(QStringLiteral("XTanI"))->Visible = false;
    w.el(QStringLiteral("enPagePanel"))->Visible = false;
    const int n = src.RowCount();
    w.RegisterTitle(title);
    if (showFailure(w, src, title))
        return;
    w.el(QStringLiteral("NMonthCaption"))->Visible = false;

    // Intake: the first 22 expense rows take positions 0..21, later ones
    // are added into 21.
    std::array<qint64, 22> A{}, B{};
    std::array<QString, 22> names;
    // last is the highest position filled, -1 while there is none. itemRows counts the merged rows
    // as well: 24 expense rows give last = 21 and itemRows = 24.
    qint64 last = -1, itemRows = 0;
    bool merged = false;
    QString idFailure;
    qint64 largest = 0, smallest = 0, leftTotal = 0, rightTotal = 0;
    for (int r = 0; r < n; ++r) {
        const QString kind = src.Cell(r, 1);
        if (kind == QLatin1String("4")) {
            ++itemRows;
            if (last < 21) {
                ++last;
                names[size_t(last)] = src.Cell(r, 4);
            } else if (!merged) {
                // Reached at the 23rd expense row. Position 21 already holds the 22nd item, so the
                // list starts with that item's ID as well as this row's, for example ",30,31,".
                w.sonotaList = QStringLiteral(",") + idOf(names[21], idFailure) + QStringLiteral(",") +
                               idOf(src.Cell(r, 4), idFailure) + QStringLiteral(",");
                merged = true;
            } else {
                // Each further ID brings its own commas, so ",30,31," becomes ",30,31,,32,". Every
                // ID stays enclosed by commas on both sides.
                w.sonotaList += QStringLiteral(",") + idOf(src.Cell(r, 4), idFailure) + QStringLiteral(",");
            }
            const auto p = size_t(last);
            A[p] = TomekariApp::KingakuWa(A[p], App.DeleteCommas(src.Cell(r, 5)));
            B[p] = TomekariApp::KingakuWa(B[p], App.DeleteCommas(src.Cell(r, 6)));
            // The test is on the running sum, not on the single row. While rows merge into 21,
            // each intermediate sum enters the scale: 500 followed by -300 leaves 200, but largest
            // stays at 500 or more.
            for (qint64 v : {A[p], B[p]}) {
                // An amount that failed has no bar and leaves the scale alone.
                if (TomekariApp::IsKeisanHuno(v))
                    continue;
                largest = qMax(largest, v);
                smallest = qMin(smallest, v);
            }
        } else if (kind == QLatin1String("6")) {
            // Without a row of kind 6 both totals stay 0, and the total bars further down are
            // skipped.
            leftTotal = App.DeleteCommas(src.Cell(r, 5));
            rightTotal = App.DeleteCommas(src.Cell(r, 6));
        }
    }
    // The merged search needs every ID of the rows it merges.
    if (!idFailure.isEmpty()) {
        ItemScan unread;
        unread.nameFailure = idFailure;
        showNameFailure(w, unread, title);
        return;
    }
    // smallest starts at 0 and only falls, so its negation is the size of the deepest negative
    // amount, or 0 when there is none.
    const qint64 posMax = GraphWindow::KiriAgeSage(largest, true);
    const qint64 negMax = GraphWindow::KiriAgeSage(-smallest, true);
    const qint64 M = GraphWindow::KiriAgeSage(qMax(posMax, negMax), true);
    // The handlers of this window count the drawn pairs, not the chart's items.
    w.RNOfDe = last;
    // Must come before the scale is worked out: with M at 0, s is 0 too and the division by M - s
    // has a zero divisor.
    if (M <= 0) {
        showNoData(w);
        return;
    }

    // Width and scale: room for the pairs read.
    Kit::Element *yLine = w.el(QStringLiteral("YLine"));
    Kit::Element *xLine = w.el(QStringLiteral("XLine"));
    const qint64 pitch = PairGap + ItemGap + 2 * BarWidth;
    // Rows beyond 22 share the last pair and need no width of their own. Ten rows reserve (10 + 3)
    // * 38 = 494 pixels besides the margins; the total bars stand at the right end of that space.
    const int width = int(2 * yLine->X1 + double((qMin<qint64>(itemRows, 22) + 3) * pitch) + 32);
    w.setContentSize(width, w.Height());
    xLine->X2 = width - 60;
    // s is the amount at the first grid step, and the remaining nine steps share M - s. For M =
    // 1000 on an axis 300 pixels high, s = 100, u = 0.9 * 300 / 900 = 0.3 pixels per unit and d =
    // 100.
    const qint64 s = qint64(std::trunc(double(M) / 10.0));
    const double u = 0.9 * (yLine->Y2 - yLine->Y1) / double(M - s);
    const qint64 d = qint64(std::trunc(double(M - s) / 9.0));

    // Axis and grid.
    const LeftAxis axis = buildLeftAxis(w, s, d, u, false, 0);
    const qint64 topGrid = qint64(std::trunc(axis.gridLines[10]->Y1));

    // Item walk.
    std::array<Kit::Element *, 23> L{}, R{};
    std::array<Kit::Element *, 69> captions{};
    qint64 e = 0, p = -1;
    const double g = xLine->Y1 - axis.gridLines[1]->Y1;
    // The first step has the height g and the rest grows by u. With s = 100, u = 0.3 and g = 30,
    // an amount of 400 gives 300 * 0.3 + 30 + 1 = 121. The sign is dropped here and decides the
    // direction later.
    auto height = [&](qint64 amount) {
        if (amount == 0 || TomekariApp::IsKeisanHuno(amount))
            return 0;
        return int(std::trunc(double(std::llabs(amount) - s) * u + g + 1));
    };
    // The expense rows come in the same order as in the intake, so the p-th one here belongs to
    // A[p] and B[p].
    for (int r = 0; r < n; ++r) {
        if (src.Cell(r, 1) == QLatin1String("4")) {
            ++e;
            ++p;
            const auto k = size_t(e), pp = size_t(p);
            L[k] = w.clone(QStringLiteral("BarRectangle"));
            R[k] = w.clone(QStringLiteral("BarRectangle"));
            L[k]->Width = R[k]->Width = int(BarWidth);
            // Each pair follows the previous one, wherever its row stands.
            L[k]->Left =
                e == 1 ? int(std::trunc(yLine->X1 + ItemGap)) : int(R[k - 1]->Left + R[k - 1]->Width + ItemGap);
            R[k]->Left = int(L[k]->Left + L[k]->Width + PairGap);
            L[k]->Height = height(A[pp]);
            R[k]->Height = height(B[pp]);
            // Exactly 22 expense rows merge nothing, so the last pair then keeps its own item's
            // name.
            const bool rest = p == 21 && merged;
            const QString name = rest ? GraphColorModule::NameOfGassan : src.Cell(r, 4);
            // Pair e fills the help slots 2e - 1 and 2e, at most 43 and 44, well clear of the
            // total bars' 200 and 201.
            w.strHelpBarRect[size_t(2 * e - 1)] = key(m1, name, App.AddCommasInTextWithTanni(A[pp]));
            w.strHelpBarRect[size_t(2 * e)] = key(m2, name, App.AddCommasInTextWithTanni(B[pp]));

            // Name under the pair.
            const std::array<QString, 3> rows =
                rest ? std::array<QString, 3>{QStringLiteral("そ"), QStringLiteral("の"), QStringLiteral("他")}
                     : verticalCaption(name);
            Kit::Element *prev = nullptr;
            for (int i = 0; i < 3; ++i) {
                Kit::Element *c = w.clone(QStringLiteral("MonthCaption"));
                captions[size_t(3 * e + i)] = c;
                c->TextColor = AppearanceModule::MainFontColor;
                c->TextFont = AppearanceModule::MainFont;
                if (prev) {
                    c->Top = prev->Top + prev->Height;
                    c->Left = prev->Left;
                } else {
                    c->Top = int(std::trunc(xLine->Y1 + 6));
                    // Centres the caption on the whole pair, from the left bar's left edge to the
                    // right bar's right edge (11 + 1 + 11 = 23 pixels).
                    c->Left =
                        int(std::trunc(L[k]->Left + ((R[k]->Left + R[k]->Width - L[k]->Left) / 2.0 - c->Width / 2.0)));
                }
                c->Text = rows[size_t(i)];
                prev = c;
            }
            // A provisional place on the foot of the axis. Bars with a zero or failed amount are
            // passed over by the next loop and keep it for now.
            L[k]->Top = int(std::trunc(yLine->Y2 - L[k]->Height));
            R[k]->Top = int(std::trunc(yLine->Y2 - R[k]->Height));
            // Both months share the colour of position p; only the second argument, 50 or 100,
            // tells them apart.
            L[k]->FillColor = GraphColorModule::getColorUsui(GraphWindow::barColor(p), 50);
            R[k]->FillColor = GraphColorModule::getColorUsui(GraphWindow::barColor(p), 100);
        }
        // Position 21 already holds the sum of all later rows. Going on would create a pair 23,
        // beyond the ends of L, R and captions.
        if (p >= 21)
            break;
    }
    const qint64 N = e;
    w.TyouseiZeroLine(posMax, negMax);
    // ZeroIti above 0 is the index of the grid line that stands for zero; otherwise zero lies on
    // the x axis.
    const double zeroY = w.ZeroIti > 0 ? w.el(QStringLiteral("XaLine"), int(w.ZeroIti))->Y1 : xLine->Y1;
    const qint64 base = qint64(std::trunc(zeroY - 1));

    // Bars to the zero line, then (unless negatives hang) up from the x axis.
    for (qint64 k = 1; k <= N; ++k)
        for (int side = 0; side < 2; ++side) {
            Kit::Element *bar = side == 0 ? L[size_t(k)] : R[size_t(k)];
            const qint64 a = side == 0 ? A[size_t(k - 1)] : B[size_t(k - 1)];
            if (a == 0 || TomekariApp::IsKeisanHuno(a))
                continue;
            // The heights were worked out for an axis with zero at its foot, so HenkanHeight fits
            // them to the settled zero line. With base = 199, a positive bar of 50 has its top at
            // 149 and a negative one starts at 200.
            bar->Height = int(std::trunc(bar->Height * w.HenkanHeight));
            bar->Top = a > 0 ? int(base - bar->Height) : int(base + 1);
        }
    if (!App.BoolGraphZeroSita) {
        if (w.ZeroIti > 0)
            axis.gridLines[size_t(w.ZeroIti)]->BorderColor = AppearanceModule::NenDeMojiColor;
        for (int side = 0; side < 2; ++side)
            for (qint64 k = 1; k <= N; ++k) {
                Kit::Element *bar = side == 0 ? L[size_t(k)] : R[size_t(k)];
                const qint64 a = side == 0 ? A[size_t(k - 1)] : B[size_t(k - 1)];
                if (TomekariApp::IsKeisanHuno(a))
                    continue;
                // foot is the edge that shows the amount, so the loop above must have placed the
                // bars. With zero at 200 and the x axis at 300, a bar hanging down to 240 becomes
                // 60 high, and a zero amount becomes 100 high.
                const int foot = a > 0 ? bar->Top : a < 0 ? bar->Top + bar->Height : int(std::trunc(zeroY));
                bar->Height = int(std::trunc(xLine->Y1 - foot));
                bar->Top = foot;
            }
    }

    // Axes and the unit caption naming both months.
    Kit::Element *ryLine = w.el(QStringLiteral("RYLine"));
    // Lengthened only now, because u was derived from the axis before this change.
    yLine->Y1 -= 10;
    ryLine->Y1 = yLine->Y1;
    ryLine->X1 = ryLine->X2 = xLine->X2;
    ryLine->Y2 = yLine->Y2;
    Kit::Element *yt = w.el(QStringLiteral("YTanI"));
    yt->Text =
        QStringLiteral("　　支出額（") + App.TukaTanni + QStringLiteral(")") +
        QStringLiteral("　　左：%1年%2月　右：%3年%4月").arg(m1.Year()).arg(m1.Month()).arg(m2.Year()).arg(m2.Month());
    yt->Top = int(std::trunc(yLine->Y1 - yt->Height));
    yt->Left = axis.degreeCaptions[1]->Left;
    yt->Width = w.Width();
    yt->alignment = Qt::AlignLeft;

    // Total bars, the left month counting as 100. A total that could not be
    // formed gives no ratio: neither bar is drawn, and its caption says so.
    if (leftTotal != 0 && rightTotal != 0) {
        Kit::Element *t0 = w.el(QStringLiteral("HikakuBarRectangle"), 0);
        Kit::Element *t1 = w.el(QStringLiteral("HikakuBarRectangle"), 1);
        Kit::Element *c0 = w.el(QStringLiteral("HiKakuCap"), 0);
        Kit::Element *c1 = w.el(QStringLiteral("HiKakuCap"), 1);
        const bool leftFailed = TomekariApp::IsKeisanHuno(leftTotal);
        const bool rightFailed = TomekariApp::IsKeisanHuno(rightTotal);
        const bool failed = leftFailed || rightFailed;
        t0->Visible = t1->Visible = !failed;
        t0->Width = t1->Width = int(BarWidth);
        const double T = topGrid == 0 ? yLine->Y1 : double(topGrid);
        const int H = int(std::trunc(yLine->Y2 - T));
        // Sizes are compared without signs, and the larger total gets the full height H. For 200
        // and 250 with H = 300, the left bar is 240, the right one 300 and the ratio 125. A ratio
        // formed from a failed total is never shown.
        const double a = std::fabs(double(leftTotal)), b = std::fabs(double(rightTotal));
        const double ratio = b / a * 100.0;
        c0->Text = QStringLiteral("100");
        if (failed) {
            t0->Height = t1->Height = 0;
            if (leftFailed)
                c0->Text = TomekariApp::KeisanHunoText();
            // With only the left total failed the right caption stays blank, since there is
            // nothing to compare with. With only the right one failed the left caption keeps its
            // 100.
            c1->Text = rightFailed ? TomekariApp::KeisanHunoText() : QString();
        } else if (a >= b) {
            t0->Height = H;
            t1->Height = int(std::trunc(H * b / a));
            c1->Text = RatioText(ratio, 4);
        } else {
            t0->Height = int(std::trunc(H * a / b));
            t1->Height = H;
            c1->Text = RatioText(ratio, 5);
        }
        for (int i = 0; i < 2; ++i) {
            Kit::Element *t = i == 0 ? t0 : t1;
            Kit::Element *c = i == 0 ? c0 : c1;
            t->Height = int(std::trunc(t->Height * w.HenkanHeight));
            if (!failed && (i == 0 ? leftTotal : rightTotal) < 0) {
                c->Text = QStringLiteral("-") + c->Text;
                t->Top = int(base + 1);
            } else {
                t->Top = int(base - t->Height);
            }
        }
        const double X = xLine->X2;
        // Placed from the right end of the x axis inwards. For X = 800 the right bar starts at 774
        // and the left one at 761, which leaves 2 pixels between them.
        t1->Left = int(std::trunc(X - ItemGap - t1->Width));
        t0->Left = int(std::trunc(X - 2 * PairGap - ItemGap - t1->Width - t0->Width));
        w.strHelpBarRect[200] =
            key(m1, QString(), QStringLiteral(" 支出計 ") + App.AddCommasInTextWithTanni(leftTotal));
        w.strHelpBarRect[201] =
            key(m2, QString(), QStringLiteral(" 支出計 ") + App.AddCommasInTextWithTanni(rightTotal));
        t0->FillColor = GraphColorModule::getColorUsui(AppearanceModule::NenDeMojiColor, 200);
        t1->FillColor = GraphColorModule::getColorUsui(AppearanceModule::NenDeMojiColor, 100);

        for (int i = 0; i < 2; ++i) {
            Kit::Element *t = i == 0 ? t0 : t1;
            Kit::Element *c = i == 0 ? c0 : c1;
            c->Left = int(std::trunc(t->Left + (t->Width - c->Width) / 2.0));
            c->Top = t->Top - c->Height - 4;
            c->Visible = true;
            if (!failed && (i == 0 ? leftTotal : rightTotal) < 0)
                c->Top = t->Top + t->Height;
        }
        if (c0->Top < c1->Top)
            c1->Left += 4;
        // The bars stand so close that captions at similar heights would overlap. The higher one
        // moves up by a full caption height: tops of 100 and 95 with a height of 12 become 100 and
        // 88. At equal tops the left one moves.
        if (c0->Height > std::abs(c0->Top - c1->Top)) {
            if (c1->Top < c0->Top)
                c1->Top = c0->Top - c0->Height;
            else
                c0->Top = c1->Top - c1->Height;
        }

        // Year and month under each total bar, and the column "総支出比".
        const QString texts[12] = {QString::number(m1.Year()).right(2),
                                   QStringLiteral("年"),
                                   QString::number(m1.Month()),
                                   QStringLiteral("月"),
                                   QString::number(m2.Year()).right(2),
                                   QStringLiteral("年"),
                                   QString::number(m2.Month()),
                                   QStringLiteral("月"),
                                   QStringLiteral("総"),
                                   QStringLiteral("支"),
                                   QStringLiteral("出"),
                                   QStringLiteral("比")};
        std::array<Kit::Element *, 12> pc{};
        // Captions 0 to 3 go under the left bar, 4 to 7 under the right, and 8 to 11 form a column
        // to the left of them. That column reads pc[0], which the first pass has already placed.
        for (int i = 0; i < 12; ++i) {
            pc[size_t(i)] = w.el(QStringLiteral("PHikakuCaption"), i);
            Kit::Element *c = pc[size_t(i)];
            c->Visible = true;
            if (i < 8) {
                const Kit::Element *t = i < 4 ? t0 : t1;
                c->Left = int(std::trunc(t->Left + (t->Width - c->Width) / 2.0));
            } else {
                c->Left = pc[0]->Left - c->Width;
            }
        }
        // captions[3] is the top name caption of pair 1 (3 * 1 + 0), so the dates line up with the
        // item names.
        pc[0]->Top = captions[3]->Top - 1;
        for (int i = 1; i < 4; ++i)
            pc[size_t(i)]->Top = pc[size_t(i - 1)]->Top + pc[size_t(i - 1)]->Height;
        // i % 4 picks the caption of the same line in the first column: 4 and 8 take the height of
        // 0, 7 and 11 that of 3.
        for (int i = 4; i < 12; ++i)
            pc[size_t(i)]->Top = pc[size_t(i % 4)]->Top;
        for (int i = 0; i < 12; ++i)
            pc[size_t(i)]->Text = texts[i];
    }
    w.SetMiniHelp(1);
    w.scene().update();
}

} // namespace ItemBarGraphs

// The one-series balance trend builder: frame and stored call, the period
// pass through the balance engine, the period loop with its bands and
// captions, axis labels and grid, the line with its points and hover columns,
// and the axis captions, title and registration.
#include "ui/graphs/BalanceTrend.h"

#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "storage/GraphColorModule.h"
#include "ui/graphs/BalanceSeries.h"
#include "ui/graphs/GraphWindow.h"

namespace BalanceTrend {

namespace {

using Kit::Element;

int trunc(double v)
{
    return int(std::trunc(v));
}

// Packs a date into one number that sorts in date order: 5 March 2024 becomes 20240305. It is
// compared with the result of firstDate, so both must keep this form.
qint64 code8(const DateValue &d)
{
    return d.Year() * 10000 + d.Month() * 100 + d.Day();
}

// The series are drawn on the pale period bands: the appearance table gives
// their colours for that in each look.
QColor seriesColour(qint64 kind)
{
    // The sign tells a whole side from a single account of it, and both take the side's colour; -3
    // and any other kind fall to the balance colour.
    switch (kind) {
    case -1:
    case 1:
        return AppearanceModule::GraphTrendIriColor;
    case -2:
    case 2:
        return AppearanceModule::GraphTrendDeColor;
    default:
        return AppearanceModule::GraphTrendZanColor;
    }
}

// The text of the label beside the line. With two series -3 gets the longer name, and an unknown
// kind gives an empty text.
QString seriesName(qint64 kind, const QString &accountName, bool two)
{
    switch (kind) {
    case -3:
        return two ? QStringLiteral("全口座") : QStringLiteral("全");
    case -1:
        return QStringLiteral("全資産");
    case -2:
        return QStringLiteral("全負債");
    case 1:
    case 2:
        return accountName;
    default:
        return QString();
    }
}

// Colours of two series: the side's colour and, for a second series of the
// same side, its alternate. A second series the rule leaves without colour
// (first series all accounts) gets its side's colour.
void seriesColours(qint64 kind1, qint64 kind2, QColor &c1, QColor &c2)
{
    const auto asset = [](qint64 k) { return k == -1 || k == 1; };
    const auto debt = [](qint64 k) { return k == -2 || k == 2; };
    // Black stands until a rule below sets the second colour. The two tests for -3 come first
    // because the branches for an asset or debt first series say nothing of a second series of all
    // accounts.
    c2 = QColor(0, 0, 0);
    if (kind1 == -3)
        c1 = AppearanceModule::GraphTrendZanColor;
    if (kind2 == -3)
        c2 = AppearanceModule::GraphTrendZanColor;
    if (asset(kind1)) {
        c1 = AppearanceModule::GraphTrendIriColor;
        if (asset(kind2))
            c2 = AppearanceModule::GraphTrendIriDaitaiColor;
        else if (debt(kind2))
            c2 = AppearanceModule::GraphTrendDeColor;
    } else if (debt(kind1)) {
        c1 = AppearanceModule::GraphTrendDeColor;
        if (asset(kind2))
            c2 = AppearanceModule::GraphTrendIriColor;
        else if (debt(kind2))
            c2 = AppearanceModule::GraphTrendDeDaitaiColor;
    } else if (kind1 == -3 && kind2 != -3) {
        // Reached when the first series is all accounts and the second is not, so the second can
        // take its side's main colour without clashing with the first.
        c2 = asset(kind2)  ? AppearanceModule::GraphTrendIriColor
             : debt(kind2) ? AppearanceModule::GraphTrendDeColor
                           : AppearanceModule::GraphTrendZanColor;
    }
}

// One half of a pair's label. The second half carries the closing 残高 for both, except for all
// accounts, whose name already ends in it: kinds 1 and -2 with account A join to "A(資産)／全負債 残高".
QString pairPart(qint64 kind, const QString &accountName, bool second)
{
    const QString tail = second ? QStringLiteral(" 残高") : QString();
    switch (kind) {
    case 1:
        return accountName + QStringLiteral("(資産)") + tail;
    case 2:
        return accountName + QStringLiteral("(負債)") + tail;
    case -1:
        return QStringLiteral("全資産") + tail;
    case -2:
        return QStringLiteral("全負債") + tail;
    default:
        return QStringLiteral("全残高");
    }
}

// The names the graph is titled and labelled by, read once for the build:
// an account whose row cannot be read is said once and no graph is built.
// Another kind of series has no name to read.
std::optional<std::pair<QString, QString>> readNames(qint64 kind, qint64 id, qint64 kind2, qint64 id2)
{
    std::pair<QString, QString> names;
    // Each tuple carries a pointer to the name it fills, so one loop serves both series. The first
    // failure returns at once, which keeps it to one message even if the second read would fail
    // too.
    for (const auto &[k, i, out] : {std::tuple{kind, id, &names.first}, std::tuple{kind2, id2, &names.second}}) {
        // Kinds 1 and 2 are the ones that stand for a single account. The caller passes -4 for an
        // absent second series, which is skipped here and leaves its name empty.
        if (k != 1 && k != 2)
            continue;
        const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(k, i);
        if (l.failed()) {
            HanyoMessageModule::MsgHanyoBox(
                QStringLiteral("口座名を読み込めなかったため、グラフを表示できませんでした。\r") + l.failureText());
            return std::nullopt;
        }
        *out = l.name;
    }
    return names;
}

// The first date of a series' transactions as a number; 99999999 when it has
// none. A date that cannot be read is said once and no graph is built.
std::optional<qint64> firstDate(qint64 kind, qint64 id)
{
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupJissituKaisiDate(kind, id);
    if (l.failed()) {
        HanyoMessageModule::MsgHanyoBox(
            QStringLiteral("最初の記帳日を読み込めなかったため、グラフを表示できませんでした。\r") + l.failureText());
        return std::nullopt;
    }
    // 99999999 is larger than the code8 of any four-digit year, so a series without transactions
    // counts as not yet begun in every period.
    return l.found() ? l.number : 99999999;
}

// Names the month that has just ended, as a band is closed by the first period of the next one: 5
// March gives "2月", while 3 February 2024 gives "2024年 1月" because January carries its year. The
// day is set to 1 before the month is stepped back, so a 31st cannot meet a shorter month.
QString monthBandText(const DateValue &d, bool withYear)
{
    DateValue m = d;
    DateModule::JikanKirisute(m);
    m.setDay(1);
    m.addMonths(-1);
    if (m.Month() == 1 || withYear)
        return QStringLiteral("%1年 %2月").arg(m.Year()).arg(m.Month());
    return QStringLiteral("%1月").arg(m.Month());
}

} // namespace

// The hover text of a period when one series is drawn. The separator stands after the year and
// after the month, and the day runs straight on into the text: 2024<kugiri>3<kugiri>31日 時点, then
// the amount with its unit.
QString periodKey(const DateValue &d, qint64 balance)
{
    const QString k = QStringLiteral("<kugiri>");
    return QString::number(d.Year()) + k + QString::number(d.Month()) + k + QString::number(d.Day()) +
           QStringLiteral("日 時点 ") + App.AddCommasInTextWithTanni(balance);
}

// The heading of a one-series graph. Unlike titleSeriesName it does not add the side in brackets
// after an account's name.
QString seriesLabel(qint64 kind, const QString &accountName)
{
    switch (kind) {
    case 1:
    case 2:
        return accountName;
    case -1:
        return QStringLiteral("全資産");
    case -2:
        return QStringLiteral("全負債");
    default:
        return QStringLiteral("全残高");
    }
}

// The caller supplies the wording for all accounts through allName, which any kind outside the
// four listed also receives.
QString titleSeriesName(qint64 kind, const QString &accountName, const QString &allName)
{
    switch (kind) {
    case 1:
        return accountName + QStringLiteral("(資産)");
    case 2:
        return accountName + QStringLiteral("(負債)");
    case -1:
        return QStringLiteral("全資産");
    case -2:
        return QStringLiteral("全負債");
    default:
        return allName;
    }
}

// The tail of a window title, led by the unit's mark. Days and weeks give full dates, months give
// year and month, years give the year alone, and another unit gives an empty text so that the
// title simply ends earlier.
QString periodRange(qint64 unit, const DateValue &first, const DateValue &last)
{
    switch (unit) {
    case 1:
    case 2:
        return (unit == 1 ? QStringLiteral("(日) ") : QStringLiteral("(週) ")) + DateModule::TomekariLongDate(first) +
               QStringLiteral(" 〜") + DateModule::TomekariLongDate(last);
    case 3:
        return QStringLiteral("(月) %1年%2月 〜%3年%4月")
            .arg(first.Year())
            .arg(first.Month())
            .arg(last.Year())
            .arg(last.Month());
    case 4:
        return QStringLiteral("(年) %1年 〜%2年").arg(first.Year()).arg(last.Year());
    default:
        return {};
    }
}

// Joins the series name and the period range; for all assets by month from April 2023 to March
// 2024 it reads "グラフ：全資産残高推移(月) 2023年4月 〜2024年3月". The trailing " +" shows that BoolGraphHusaiPlus
// is on.
QString trendTitle(qint64 kind, const QString &accountName, qint64 unit, const DateValue &first, const DateValue &last)
{
    QString t = QStringLiteral("グラフ：") + titleSeriesName(kind, accountName, QStringLiteral("全口座")) +
                QStringLiteral("残高推移") + periodRange(unit, first, last);
    if (App.BoolGraphHusaiPlus)
        t += QStringLiteral(" +");
    return t;
}

// The form used when two series are drawn: the name before the amount tells which line the hover
// text belongs to.
QString periodKey(const DateValue &d, const QString &name, qint64 balance)
{
    const QString k = QStringLiteral("<kugiri>");
    return QString::number(d.Year()) + k + QString::number(d.Month()) + k + QString::number(d.Day()) +
           QStringLiteral("日 時点 ") + name + QStringLiteral(" ") + App.AddCommasInTextWithTanni(balance);
}

// Shared by the heading and the window title of a pair, so the two stay worded alike.
QString pairLabel(qint64 kind1, const QString &name1, qint64 kind2, const QString &name2)
{
    return pairPart(kind1, name1, false) + QStringLiteral("／") + pairPart(kind2, name2, true);
}

QString pairTitle(qint64 kind1, const QString &name1, qint64 kind2, const QString &name2, qint64 unit,
                  const DateValue &first, const DateValue &last)
{
    QString t = QStringLiteral("グラフ：") + pairLabel(kind1, name1, kind2, name2) + QStringLiteral("推移");
    t += periodRange(unit, first, last);
    if (App.BoolGraphHusaiPlus)
        t += QStringLiteral(" +");
    return t;
}

namespace {

// The trend of one series, or of two (kind2 above -4): one engine for both.
bool buildTrend(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count, qint64 unit,
                qint64 kind, qint64 id, qint64 kind2, qint64 id2, bool excludeHidden, qint64 minScale,
                const Options &opt = {})
{
    // A second kind of -4 or below means there is one series. The values from -3 to 2 are real
    // kinds, so the test must stay at -4.
    const bool two = kind2 > -4;
    // The names and first dates are read before w is touched, so a failure up to here returns
    // false with the window as it was. The balances are read later, after the frame has been set
    // up.
    const auto names = readNames(kind, id, two ? kind2 : -4, id2);
    if (!names)
        return false;
    const QString &accountName = names->first, &accountName2 = names->second;
    const std::optional<qint64> first1 = firstDate(kind, id);
    if (!first1)
        return false;
    // With one series this holds 0 so that the failure test below passes; the value is then not
    // used.
    const std::optional<qint64> first2 = two ? firstDate(kind2, id2) : std::optional<qint64>(0);
    if (!first2)
        return false;
    const qint64 F = *first1, F2 = *first2;
    // ---- frame and stored call ----
    w.Oresen1Kanjo = kind;
    w.Oresen1Kamoku = id;
    // The Oresen2 pair is written in both cases, with -1 for no second series, so nothing from an
    // earlier graph is left in it. GraphKanjo2 and GraphKamoku2 are written for a pair alone.
    w.Oresen2Kanjo = two ? kind2 : -1;
    w.Oresen2Kamoku = two ? id2 : -1;
    if (two) {
        w.GraphKanjo2 = kind2;
        w.GraphKamoku2 = id2;
        w.ColorBarKyoutyou = QColor(0xE7, 0xC7, 0x1A);
    }
    Element *yLine = w.el("YLine");
    Element *xLine = w.el("XLine");
    Element *ryLine = w.el("RYLine");
    // The plot is 320 pixels high, and the X axis lies one pixel below the foot of the Y axis.
    // Column tops, grid lines and bands are all worked out from these two lines.
    yLine->Y1 = opt.axisTop;
    yLine->Y2 = opt.axisTop + 320;
    xLine->Y1 = opt.axisTop + 321;
    xLine->Y2 = opt.axisTop + 321;
    // The call is kept in the window: the start now shown and the start first asked for are held
    // apart, and their difference decides the mark on the centre button at the end.
    w.GraphKaisibi = start;
    w.GraphTousyoKaisibi = initialStart;
    w.GraphKaisuu = count;
    w.GraphKankaku = unit;
    w.GraphKanjo = kind;
    w.GraphKamoku = id;
    // An explicit kind from the options wins; otherwise 4 stands for a pair and 2 for a single
    // series.
    w.GraphSyurui = opt.graphKind.value_or(two ? 4 : 2);
    for (const char *n : {"BtnCenter", "BtnRightArrow", "BtnLeftArrow"})
        w.el(QString::fromLatin1(n))->Visible = true;
    if (opt.zanTitle) {
        // Emptied now and filled at the end, once the final axis positions are known. When the
        // no-data notice ends the build early, it stays empty.
        w.el("LblZanTitle")->Text.clear();
        w.el("LblZanTitle")->Visible = true;
    }
    w.el("enPagePanel")->Visible = false;
    const QColor windowBack(0xEF, 0xED, 0xEB);
    const QColor bandColour(0xEE, 0xE0, 0xCD);
    w.setStyleSheet(QStringLiteral("QMainWindow { background: #EFEDEB; }"));
    const int axisHeight = trunc(yLine->Y2 - yLine->Y1);
    const int axisTop = trunc(yLine->Y1);
    // The distance from one column to the next is gap plus barW: 32 pixels normally, and 80 for
    // fewer than 8 periods so that a short trend is not squeezed to the left.
    int gap = 12, barW = 20;
    if (count < 8) {
        gap = 30;
        barW = 50;
    }
    if (two)
        seriesColours(kind, kind2, w.ColorBar1, w.ColorBar2);
    else
        w.ColorBar1 = seriesColour(kind);
    // Slots 1 to 19 are used and slot 0 stays null. Band 1 backs the whole plot, and the month or
    // year bands start at 2.
    std::array<Element *, 20> bands{};
    for (int k = 1; k <= 19; ++k)
        bands[size_t(k)] = w.clone("RectZandakaBack");
    const QString name = seriesName(kind, accountName, two);
    const QString name2 = two ? seriesName(kind2, accountName2, true) : QString();

    // ---- period pass ----
    const QList<DateValue> ends = BalanceSeries::periodEnds(start, unit, count);
    QList<qint64> codes;
    for (const DateValue &e : ends)
        codes.append(code8(e));
    const auto series = BalanceSeries::seriesBalances(kind, id, codes, excludeHidden);
    if (!series)
        return false;
    const QList<qint64> &B = *series;
    QList<qint64> B2;
    if (two) {
        const auto second = BalanceSeries::seriesBalances(kind2, id2, codes, excludeHidden);
        if (!second)
            return false;
        B2 = *second;
    }
    const int N = int(ends.size());
    const auto zero = [](qint64 b) { return b == 0; };
    // An all-zero graph is replaced by the notice and still counts as built, hence true. B2 is
    // empty for one series and passes the test by itself. With scaleFloor the zero line is drawn
    // instead.
    if (!opt.scaleFloor && std::all_of(B.cbegin(), B.cend(), zero) && std::all_of(B2.cbegin(), B2.cend(), zero)) {
        w.hyojiNodata(QStringLiteral("データがありません"), QStringLiteral("データなし"), 510, 417);
        w.Timer1.start();
        return true;
    }
    // Both series go into one scale so that they share the axis. U turns an amount into pixels and
    // G is the amount between two grid lines. Without scaleFloor the minimum passed is 0.
    const BalanceSeries::Scale sc =
        BalanceSeries::scaleOf(B + B2, opt.scaleFloor ? minScale : 0, yLine->Y2 - yLine->Y1);
    qint64 H = sc.H, L = sc.L;
    w.zanteiMax = sc.S;
    const double U = sc.U;
    const qint64 G = sc.G;

    std::array<Element *, 12> caps{};
    std::array<Element *, 12> grid{};
    caps[0] = w.el("DegreesCaption");
    caps[1] = w.clone("DegreesCaption");
    caps[1]->TextColor = AppearanceModule::MainFontColor;
    caps[1]->TextFont = AppearanceModule::MainFont;
    // The left axis stands far enough right for its longest caption: the
    // captions keep their design width unless one is wider, and then they
    // widen and the plot moves right by the difference, so that a caption
    // such as "-187,500,000" never starts left of the window.
    QStringList axisTexts;
    if (sc.belowZero) {
        // The limits are rounded exactly as they are before the zero line is placed further down;
        // the widths measured here must belong to the captions of that same range.
        axisTexts = GraphWindow::ZeroLineCaptions(GraphWindow::KiriAgeSage(H, true), GraphWindow::KiriAgeSage(L, true));
    } else {
        axisTexts << caps[0]->Text;
        for (int k = 1; k <= 10; ++k)
            axisTexts << GraphWindow::axisAmount(qint64(k) * G);
    }
    int captionWidth = caps[0]->Width;
    // Index 0 is the design caption in its own font and 1 to 10 are the grid lines, so axisTexts
    // must hold at least eleven entries in either branch.
    for (int k = 0; k <= 10; ++k) {
        const QFontMetricsF m(caps[k == 0 ? 0 : 1]->font());
        captionWidth = std::max(captionWidth, qCeil(m.horizontalAdvance(axisTexts[k])));
    }
    // Must come before any column is placed, since columns start from the Y axis. If the widest
    // text needs 14 pixels more than the design width, the Y axis and the left end of the X axis
    // move 14 to the right; the right end is set later from the last column.
    if (const int widen = captionWidth - caps[0]->Width; widen > 0) {
        yLine->X1 += widen;
        yLine->X2 += widen;
        xLine->X1 += widen;
    }
    caps[0]->Width = caps[1]->Width = captionWidth;
    // Stays hidden unless RectZeroikaBack turns out visible after the zero line has been placed.
    Element *zeroShade = w.clone("RectZeroikaBack");
    zeroShade->Visible = false;
    for (int k = 1; k <= 10; ++k) {
        grid[size_t(k)] = w.clone("XaLine");
        grid[size_t(k)]->Visible = true;
        grid[size_t(k)]->BorderColor = AppearanceModule::GraphTrendGridColor;
    }

    // ---- period loop ----
    std::array<Element *, 61> bars{};
    std::array<Element *, 61> dateCaps{};
    std::array<Element *, 20> bandCaps{};
    // Starts at 2 because band 1 is kept for the backing of the plot.
    int bandIndex = 2;
    // The periods at which the latest bands were closed, 0 for none. They give the left edge of
    // the next band, and whether mark2 is 0 decides its colour, which makes the bands alternate.
    int mark1 = 0, mark2 = 0;
    bool firstStartsMonth = false;
    // A balance that could not be formed has no column and no point.
    const auto columnHeight = [&](qint64 b) {
        // Otherwise the height is the scaled size of the amount plus one pixel, so a tiny balance
        // still gets a height: 100.4 pixels become 101. Zero gets 0, or 1 when zeroColumnHeight1
        // is set.
        if (TomekariApp::IsKeisanHuno(b) || (b == 0 && !opt.zeroColumnHeight1))
            return 0;
        return trunc(std::fabs(double(b) * U) + 1.0);
    };
    int rightEdge = 0;
    // Called when period i opens a new month or year; it draws the band of the columns before i.
    // For days from 20 January the first call comes at i = 13, 1 February: band 2 covers columns 1
    // to 12 from the axis on, and the next band starts half a gap before column 13.
    const auto closeBand = [&](int i, const QString &caption) {
        Element *band = bands[size_t(bandIndex)];
        if (mark1 == 0) {
            mark1 = i;
            if (i == 1) {
                // No column lies before the first one, so this band gets no width or caption yet.
                // The flag has it turned into a filler strip after the loop.
                firstStartsMonth = true;
            } else {
                band->Left = trunc(yLine->X1 + 1.0);
                band->FillColor = bandColour;
            }
        } else if (mark2 == 0) {
            band->Left = trunc(std::max(bars[size_t(mark1)]->Left - gap / 2.0, yLine->X1 + 1.0));
            band->FillColor = windowBack;
            mark2 = i;
        } else {
            band->Left = trunc(std::max(bars[size_t(mark2)]->Left - gap / 2.0, yLine->X1 + 1.0));
            band->FillColor = bandColour;
            mark1 = i;
            mark2 = 0;
        }
        if (i > 1) {
            // The band ends half a gap beyond the last column it covers, which is where the next
            // band begins, so neighbours meet without a slit: with a gap of 12 that is 6 pixels
            // past the column.
            const Element *prev = bars[size_t(i - 1)];
            // A band of negative width is hidden rather than drawn backwards.
            band->Width = std::max(0, trunc(prev->Left + prev->Width + gap / 2.0 - band->Left));
            Element *c = w.clone("YearCaption");
            bandCaps[size_t(bandIndex)] = c;
            // Uses the date caption of period i, so the period loop has to place that caption
            // before it calls closeBand.
            c->Top = dateCaps[size_t(i)]->Top + dateCaps[size_t(i)]->Height + 8;
            c->Left = band->Left;
            c->Width = band->Width;
            c->Visible = true;
            c->Text = caption;
        }
        band->Top = axisTop;
        band->Height = axisHeight;
        band->Visible = true;
        // Stops at 19, the last slot of the array.
        if (bandIndex < 19)
            ++bandIndex;
    };
    // The columns set up here are not shown in the end. Their left edge, width and top are the
    // geometry from which the points, segments and hover columns are drawn.
    for (int i = 1; i <= N; ++i) {
        const DateValue &D = ends[i - 1];
        Element *bar = w.clone("BarRectangle");
        bars[size_t(i)] = bar;
        bar->Width = barW;
        // With a gap of 12 and a width of 20 the columns start 12, 44 and 76 pixels right of the
        // axis.
        bar->Left = i == 1 ? trunc(yLine->X1 + gap) : bars[size_t(i - 1)]->Left + bars[size_t(i - 1)]->Width + gap;
        bar->Height = columnHeight(B[i - 1]);
        Element *dc = w.clone("MonthCaption");
        dateCaps[size_t(i)] = dc;
        dc->TextColor = AppearanceModule::MainFontColor;
        dc->TextFont = AppearanceModule::MainFont;
        dc->Top = trunc(xLine->Y1 + 6.0);
        // As wide as a whole column step and begun half a gap earlier, so the centred text sits
        // under the middle of its column and neighbouring captions touch without overlapping.
        dc->Width = barW + gap;
        dc->Left = trunc(bar->Left - gap / 2.0);
        dc->alignment = Qt::AlignHCenter;
        switch (unit) {
        case 1:
        case 2:
            dc->Text = QString::number(D.Day());
            // With ends seven days apart just one of them falls on days 1 to 7 of a month, and
            // that one marks the change of month. For weeks the first band's caption carries its
            // year.
            if ((unit == 1 && D.Day() == 1) || (unit == 2 && D.Day() <= 7))
                closeBand(i, monthBandText(D, unit == 2 && bandIndex == 2));
            break;
        case 3: {
            // The month the period is counted to may differ from that of its end date, so the
            // caption and the year change both go by GetGatudo. When January comes up the band
            // just ended belongs to the year before, hence the minus 1.
            const DateValue g = DateModule::GetGatudo(D);
            dc->Text = QString::number(g.Month());
            if (g.Month() == 1)
                closeBand(i, QString::number(g.Year() - 1));
            break;
        }
        case 4: {
            const QString y = QString::number(DateModule::GetNendo(D));
            const qint64 yn = DateModule::GetNendo(D);
            // From 8 periods on the years are cut to two digits for lack of room, except the first
            // and 2000: 1998, 99, 2000, 01.
            dc->Text = (i == 1 || count < 8 || yn == 2000) ? y : y.right(2);
            break;
        }
        default:
            break;
        }
        // The first series uses slots 1 to 60 and the second starts at 101, so the two sets of
        // help texts cannot meet.
        w.strHelpBarRect[size_t(i)] = two ? periodKey(D, name, B[i - 1]) : periodKey(D, B[i - 1]);
        // The foot of the column comes to rest on the X axis, one pixel below Y2: a height of 101
        // with Y2 at 400 gives a top of 300.
        bar->Top = trunc(yLine->Y2 - bar->Height + 1.0);
        rightEdge = bar->Left + bar->Width;
    }

    // The second series' bars share the columns of the first.
    std::array<Element *, 61> bars2{};
    if (two)
        for (int i = 1; i <= N; ++i) {
            Element *b = w.clone("BarRectangle2");
            bars2[size_t(i)] = b;
            b->Width = barW;
            b->Left = bars[size_t(i)]->Left;
            b->Height = columnHeight(B2[i - 1]);
            w.strHelpBarRect[size_t(100 + i)] = periodKey(ends[i - 1], name2, B2[i - 1]);
            b->Top = trunc(yLine->Y2 - b->Height + 1.0);
        }

    // ---- axes, labels, grid, last band ----
    if (rightEdge > 0)
        xLine->X2 = rightEdge + gap;
    ryLine->X1 = xLine->X2;
    ryLine->X2 = ryLine->X1;
    // The grid distance in pixels: a G of 10,000 at a U of 0.0032 gives 32, so the tenth line lies
    // 320 above the foot of the axis.
    const double step = double(G) * U;
    caps[0]->Top = trunc(yLine->Y2 - caps[0]->Height / 2.0);
    caps[0]->Left = trunc(yLine->X1 - caps[0]->Width - 6.0);
    caps[1]->Top = trunc(yLine->Y2 - step - caps[1]->Height / 2.0);
    caps[1]->Left = caps[0]->Left;
    caps[1]->Text = GraphWindow::axisAmount(G);
    grid[1]->X1 = xLine->X1;
    grid[1]->X2 = xLine->X2;
    grid[1]->Y1 = grid[1]->Y2 = yLine->Y2 - step;
    // Each caption and line is placed from the one below it, so number 1 has to be complete before
    // this loop.
    for (int k = 2; k <= 10; ++k) {
        Element *c = w.clone("DegreesCaption");
        caps[size_t(k)] = c;
        c->Width = captionWidth;
        c->TextColor = AppearanceModule::MainFontColor;
        c->TextFont = AppearanceModule::MainFont;
        c->Text = GraphWindow::axisAmount(qint64(k) * G);
        c->Left = caps[size_t(k - 1)]->Left;
        c->Top = trunc(caps[size_t(k - 1)]->Top - step);
        grid[size_t(k)]->X1 = xLine->X1;
        grid[size_t(k)]->X2 = xLine->X2;
        grid[size_t(k)]->Y1 = grid[size_t(k)]->Y2 = grid[size_t(k - 1)]->Y1 - step;
    }
    if (bandIndex > 1 && bandIndex <= 19) {
        // The first band proper begins half a gap before column 1. Band 2 then fills the strip
        // between the axis and that edge: 5 pixels with a gap of 12.
        if (firstStartsMonth) {
            Element *b2 = bands[2];
            b2->FillColor = windowBack;
            b2->Left = trunc(yLine->X1 + 1.0);
            b2->Width = std::max(0, trunc(bands[3]->Left - (yLine->X1 + 1.0)));
        }
        // The last month or year is still open when the loop ends, so its band is drawn here up to
        // the right axis. Yearly trends have no bands, and with no change of month or year in the
        // whole range there is nothing to set apart.
        if (unit >= 1 && unit <= 3 && mark1 != 0) {
            Element *b = bands[size_t(bandIndex)];
            const Element *p = bands[size_t(bandIndex - 1)];
            b->Left = trunc(std::max(double(p->Left + p->Width), yLine->X1 + 1.0));
            b->Width = std::max(0, trunc(ryLine->X1 - b->Left));
            // A mark2 of 0 means the band before this one was the tinted one, so this one takes
            // the window's colour; otherwise the reverse.
            b->FillColor = mark2 == 0 ? windowBack : bandColour;
            b->Top = axisTop;
            b->Height = axisHeight;
            b->Visible = true;
            Element *c = w.clone("YearCaption");
            bandCaps[size_t(bandIndex)] = c;
            c->Top = dateCaps[size_t(N)]->Top + dateCaps[size_t(N)]->Height + 8;
            c->Left = b->Left;
            c->Width = b->Width;
            const DateValue &last = ends[N - 1];
            // This band holds the last period itself, so the caption takes that period's own month
            // or year, not the one before it as closeBand does.
            if (unit == 3)
                c->Text = QString::number(DateModule::GetGatudo(last).Year());
            else
                c->Text = last.Month() == 1 ? QStringLiteral("%1年 1月").arg(last.Year())
                                            : QStringLiteral("%1月").arg(last.Month());
            // Too narrow a band shows no caption: with 32-pixel steps one column leaves 38 pixels
            // and hides it, two leave 70 and show it.
            c->Visible = c->Width >= 60;
        }
    }
    int zeroBase = 0;
    if (sc.belowZero) {
        H = GraphWindow::KiriAgeSage(H, true);
        L = GraphWindow::KiriAgeSage(L, true);
        // ZeroIti and HenkanHeight are read after this call, so it must come before the columns
        // are moved. A ZeroIti of 0 means zero lies on the X axis itself, otherwise it is the
        // number of a grid line.
        w.TyouseiZeroLine(H, L);
        const Element *zl = w.ZeroIti > 0 ? grid[size_t(w.ZeroIti)] : xLine;
        zeroBase = trunc(zl->Y1 - 1.0);
    }

    // ---- the series ----
    const auto spanFromZero = [&](std::array<Element *, 61> &bs, const QList<qint64> &bal) {
        // Moves the columns from the foot of the plot to the zero line and shrinks them to the
        // rescaled axis: at a factor of 0.5 a height of 101 becomes 50. Positive balances stand on
        // the line and negative ones hang below it; zero and unformed balances rest at the line,
        // their height unchanged.
        for (int i = 1; i <= N; ++i) {
            Element *bar = bs[size_t(i)];
            const qint64 b = bal[i - 1];
            if (b != 0 && !TomekariApp::IsKeisanHuno(b)) {
                bar->Height = trunc(bar->Height * w.HenkanHeight);
                bar->Top = b > 0 ? zeroBase - bar->Height : zeroBase + 1;
            } else {
                bar->Top = zeroBase + 1;
            }
        }
    };
    if (sc.belowZero) {
        spanFromZero(bars, B);
        if (two)
            spanFromZero(bars2, B2);
        if (!App.BoolGraphZeroSita) {
            // The zero grid line, not the middle one, carries zero in this
            // mode; the points keep the heights of the geometry above. It
            // lies on the pale plot in both looks: the liabilities' red
            // reads there.
            Element *zl = w.ZeroIti > 0 ? grid[size_t(w.ZeroIti)] : xLine;
            zl->BorderColor = AppearanceModule::GraphTrendDeColor;
        }
    }
    // The plot keeps the window's pale colour behind the bands, in both
    // looks, so that a trend without bands (the yearly one) draws its series
    // on the same ground as the others: the first band, never a period's,
    // backs the whole plot.
    Element *backing = bands[1];
    // Spans the plot up to the right axis, so it can be sized only now that the axis has its
    // place.
    backing->Left = trunc(yLine->X1 + 1.0);
    backing->Width = std::max(0, trunc(ryLine->X1 - backing->Left));
    backing->Top = axisTop;
    backing->Height = axisHeight;
    backing->FillColor = windowBack;
    backing->Visible = true;
    const Element *shade0 = w.el("RectZeroikaBack");
    if (shade0->Visible) {
        // Starts one pixel further right and is one narrower, which keeps the right edge where it
        // was and leaves the Y axis uncovered.
        zeroShade->Left = shade0->Left + 1;
        zeroShade->Width = shade0->Width - 1;
        zeroShade->Top = shade0->Top;
        zeroShade->Height = shade0->Height;
        zeroShade->FillColor = Kit::designColor(0xEEA75B, 200);
        zeroShade->Visible = true;
    }
    // Made once and shared by both series; drawSeries gives those of the N periods their place and
    // shows them.
    std::array<Element *, 61> hover{};
    for (int i = 1; i <= 60; ++i)
        hover[size_t(i)] = w.clone("KakusiRectangle");
    // Segments and points of one series; the hover column of a period
    // spans the points of both series.
    const auto drawSeries = [&](std::array<Element *, 61> &bs, const QList<qint64> &bal, qint64 first,
                                const QString &lineName, const QString &pointName, const QColor &colour,
                                std::array<Element *, 61> &points, bool second) {
        // Segment i joins the point of period i - 1 to that of period i, so segment 1 and those
        // beyond N stay hidden.
        std::array<Element *, 61> segs{};
        for (int i = 1; i <= 60; ++i) {
            segs[size_t(i)] = w.clone(lineName);
            segs[size_t(i)]->Visible = false;
        }
        qint64 px = 0, py = 0;
        for (int i = 1; i <= N; ++i) {
            Element *bar = bs[size_t(i)];
            const qint64 b = bal[i - 1];
            // The end of the column away from zero: the top for a balance of zero or more, the
            // lower edge for a negative one that hangs below the zero line.
            const int level = b >= 0 ? bar->Top : bar->Top + bar->Height;
            Element *seg = segs[size_t(i)];
            if (i > 1) {
                seg->Visible = true;
                seg->X1 = double(px);
                seg->Y1 = double(py);
                seg->X2 = bar->Left + bar->Width / 2.0;
                seg->Y2 = level;
            }
            // Kept for the next segment's start. The point is 9 pixels wide and begins 4 before
            // this position, so its middle pixel lies on the line.
            px = trunc(bar->Left + bar->Width / 2.0);
            py = level;
            Element *pt = w.clone(pointName);
            points[size_t(i)] = pt;
            pt->Width = 9;
            pt->Height = 9;
            pt->Left = trunc(px - 4.0);
            pt->Top = trunc(py - 4.0);
            pt->Visible = true;
            bar->Visible = false;
            Element *hc = hover[size_t(i)];
            if (opt.plotHoverColumns) {
                // The column is 23 wide, 7 more than the point on either side. That is less than
                // the smallest step of 32, so neighbouring columns do not overlap. In this mode it
                // runs from 30 above the plot to 30 below, whatever the point's height.
                hc->Width = pt->Width + 14;
                hc->Left = pt->Left - 7;
                hc->Top = axisTop - 30;
                hc->Height = axisHeight + 60;
            } else if (!second) {
                hc->Width = pt->Width + 14;
                hc->Left = pt->Left - 7;
                // From 50 above the point's top to 60 below it, 110 pixels in all.
                hc->Top = pt->Top - 50;
                hc->Height = pt->Top + 60 - hc->Top;
            } else {
                // The first series must already be drawn, since its point of the same period is
                // looked up here and the column widened to hold both. With point tops at 100 and
                // 180 it runs from 50 down to 240.
                const Element *p1 = w.el("barPoint", i);
                const int top = std::min(p1 ? p1->Top : pt->Top, pt->Top) - 50;
                hc->Width = pt->Width + 14;
                hc->Left = pt->Left - 7;
                hc->Top = top;
                hc->Height = std::max(p1 ? p1->Top : pt->Top, pt->Top) + 60 - top;
            }
            hc->FillColor = GraphColorModule::getColorUsui(windowBack, 255);
            hc->Visible = true;
            if (opt.seriesColours) {
                pt->FillColor = colour;
                seg->BorderColor = GraphColorModule::getColorUsui(colour, AppearanceModule::GraphTrendLineUsui);
            }
            // The end of the period is compared with the first transaction, so the period in which
            // that transaction falls is already shown.
            if (opt.hideBeforeFirstEntry && code8(ends[i - 1]) < first) {
                pt->Visible = false;
                if (i > 1)
                    seg->Visible = false;
            } else if (i > 1 && !points[size_t(i - 1)]->Visible && !TomekariApp::IsKeisanHuno(bal[i - 2])) {
                // The segment into the first shown period needs a point to start from, so the one
                // before it is brought back. With a first entry on 10 March and month ends from
                // January, January stays hidden, while February is hidden and then shown again
                // when March is drawn.
                points[size_t(i - 1)]->Visible = true;
            }
            // No point for a balance that could not be formed, nor a line to
            // or from it; its period's help still says 計算不能.
            if (TomekariApp::IsKeisanHuno(b)) {
                // Comes after the two rules above so that it has the last word on this period's
                // point and segment.
                pt->Visible = false;
                seg->Visible = false;
            } else if (i > 1 && TomekariApp::IsKeisanHuno(bal[i - 2])) {
                seg->Visible = false;
            }
        }
    };
    std::array<Element *, 61> points{};
    std::array<Element *, 61> points2{};
    // The first series goes first: the second pass reads its points to size the shared hover
    // columns.
    drawSeries(bars, B, F, QStringLiteral("barLine"), QStringLiteral("barPoint"), w.ColorBar1, points, false);
    if (two)
        drawSeries(bars2, B2, F2, QStringLiteral("barLine2"), QStringLiteral("barPoint2"), w.ColorBar2, points2, true);
    // A series whose line starts late: its label moves to the last hidden
    // point before the first shown one; with no shown point it reads
    // "：データなし". True for no data. A period whose balance could not be
    // formed has data, though no point.
    const auto lateStart = [&](Element *lbl, std::array<Element *, 61> &pts, const QList<qint64> &bal) {
        // An unformed balance counts as shown here, so such a period is not taken for one without
        // data.
        const auto shown = [&](int i) { return pts[size_t(i)]->Visible || TomekariApp::IsKeisanHuno(bal[i - 1]); };
        const Element *p1 = pts[1];
        if (shown(1))
            return false;
        // Stays 0 if period 2 is already shown, and the label then keeps its place. With periods 1
        // to 3 hidden and 4 shown, it ends as the left edge of point 3.
        int lastLeft = 0;
        bool noData = false;
        for (int i = 2; i <= N; ++i) {
            if (shown(i)) {
                noData = false;
                break;
            }
            noData = true;
            lastLeft = pts[size_t(i)]->Left;
        }
        if (lastLeft > 0) {
            lbl->Left = lastLeft;
            if (noData) {
                // Room for the longer text; the label also goes back to the start of the plot, as
                // no line follows it.
                lbl->Width = 300;
                lbl->Text += QStringLiteral("：データなし");
                lbl->Left = p1->Left - 4;
            }
        }
        return noData;
    };
    // The height by which the no-data labels are spread: a third is 144, the half 217, two thirds
    // 289.
    const int height = 434;
    if (!opt.nameLabel) {
        // No series name beside the lines.
    } else if (!two) {
        // The line label beside the first point, or the no-data notice.
        if (Element *p1 = points[1]) {
            Element *lbl = w.clone("lblHanyo");
            lbl->mouseTransparent = true; // over the hover columns
            lbl->Left = p1->Left - 4;
            lbl->Text = name;
            lbl->Visible = true;
            lbl->Width = 84;
            lbl->TextColor = w.ColorBar1;
            bool above = true;
            const int gapL = 2;
            const Element *p2 = N >= 2 ? points[2] : nullptr;
            // If the label would not fit between the top of the plot and the point it goes below;
            // near the foot it goes above. In between it avoids the line: below when the line
            // falls away downwards is wrong, so a rising line puts it below and a falling one
            // above.
            if (yLine->Y1 + lbl->Height > p1->Top)
                above = false;
            else if (p1->Top > yLine->Y2 - lbl->Height - 2)
                above = true;
            else if (p2 && p2->Top < p1->Top)
                above = false;
            else if (p2 && p1->Top < p2->Top)
                above = true;
            // Above leaves 6 pixels between label and point, below leaves 2.
            lbl->Top = above ? p1->Top - lbl->Height - 4 - gapL : p1->Top + p1->Height + gapL;
            if (lateStart(lbl, points, B))
                lbl->Top = trunc(height / 3.0);
        }
    } else if (points[1] && points2[1]) {
        Element *p1 = points[1];
        Element *q1 = points2[1];
        Element *l1 = w.clone("lblHanyo");
        Element *l2 = w.clone("lblHanyo");
        l1->Left = p1->Left - 4;
        l2->Left = q1->Left - 4;
        l1->Text = name;
        l2->Text = name2;
        l1->Visible = l2->Visible = true;
        l1->mouseTransparent = l2->mouseTransparent = true; // over the hover columns
        l1->Width = l2->Width = 84;
        l1->TextColor = w.ColorBar1;
        l2->TextColor = w.ColorBar2;
        bool above1 = true, above2 = true;
        // Both labels stacked with 2 pixels between them, against the free space between the first
        // two points. For labels 20 high and points at 100 and 180, 42 is needed and 71 is there.
        const int need = l1->Height + l2->Height + 2;
        const int room = std::abs(p1->Top - q1->Top) - p1->Height;
        if (room > need) {
            // With enough room both labels go into the space between the points. This stands for a
            // flat start; otherwise the slope of each line decides, as for a single series.
            if (p1->Top < q1->Top) {
                above1 = false;
                above2 = true;
            } else {
                above1 = true;
                above2 = false;
            }
            const auto slope = [&](std::array<Element *, 61> &pts, bool &above) {
                if (N < 2 || !pts[2])
                    return;
                if (pts[2]->Top < pts[1]->Top)
                    above = false;
                else if (pts[1]->Top < pts[2]->Top)
                    above = true;
            };
            slope(points, above1);
            slope(points2, above2);
        } else if (q1->Top < p1->Top) {
            // Too little room between the points, so the labels go outwards: the higher point's
            // above it, the lower one's below. At equal height the first goes above and the second
            // below.
            above1 = false;
            above2 = true;
        } else {
            above1 = true;
            above2 = false;
        }
        l1->Top = above1 ? p1->Top - l1->Height - 4 - 2 : p1->Top + p1->Height + 2;
        l2->Top = above2 ? q1->Top - l2->Height - 4 - 2 : q1->Top + q1->Height + 2;
        const bool none1 = lateStart(l1, points, B);
        const bool none2 = lateStart(l2, points2, B2);
        if (none1 || none2) {
            if (none1)
                l1->Top = trunc(height / 3.0);
            if (none2)
                l2->Top = trunc(height / 2.0);
            // A no-data label may land on the other series' label. It then moves to the half of
            // the height where the other is not: to 289 if the other lies above 217, else to 144.
            if (l1->Height > std::abs(l1->Top - l2->Top)) {
                if (none1)
                    l1->Top = height / 2.0 > l2->Top ? trunc(height / 3.0 * 2) : trunc(height / 3.0);
                else
                    l2->Top = height / 2.0 > l1->Top ? trunc(height / 3.0 * 2) : trunc(height / 3.0);
            }
        }
    }
    ryLine->Y1 = yLine->Y1;
    if (opt.rightAxisToXAxis)
        ryLine->Y2 = yLine->Y2;

    // ---- captions, title, registration ----
    Element *xTan = w.el("XTanI");
    switch (unit) {
    case 1:
    case 2:
        xTan->Text = QStringLiteral("(日)");
        break;
    case 3:
        xTan->Text = QStringLiteral("(月)");
        break;
    case 4:
        xTan->Text = QStringLiteral("(年)");
        break;
    default:
        xTan->Text.clear();
    }
    xTan->Top = dateCaps[1]->Top;
    xTan->Left = trunc(xLine->X2);
    Element *yTan = w.el("YTanI");
    yTan->Text = QStringLiteral("金額（") + App.TukaTanni + QStringLiteral(")");
    yTan->Top = trunc(yLine->Y1 - yTan->Height - 10);
    yTan->Left = caps[1]->Left;
    Element *yrTan = w.el("YRTanI");
    yrTan->Top = trunc(ryLine->Y1 - yrTan->Height - 10);
    yrTan->Left = trunc(ryLine->X1 + 37);
    yrTan->Width = 240;
    std::array<Element *, 11> rcaps{};
    for (int i = 1; i <= 10; ++i) {
        Element *r = w.clone("RDegreesCaption");
        rcaps[size_t(i)] = r;
        r->TextColor = AppearanceModule::MainFontColor;
        r->TextFont = AppearanceModule::MainFont;
        // Taken over from the left captions, so this loop must stay behind the zero-line
        // adjustment and the placing of those captions.
        r->Top = caps[size_t(i)]->Top;
        r->Left = trunc(xLine->X2 + 6);
        r->Text = caps[size_t(i)]->Text;
        // An estimate of 7 pixels a character plus 12, by the first caption for the whole row:
        // "10,000" gives 54.
        r->Width = 7 * int(rcaps[1]->Text.size()) + 12;
        r->alignment = Qt::AlignLeft;
    }
    if (opt.rightCaptionZero) {
        Element *r0 = w.el("RDegreesCaption");
        r0->Visible = true;
        r0->TextColor = caps[0]->TextColor;
        r0->TextFont = caps[0]->TextFont;
        r0->Top = caps[0]->Top;
        r0->Left = trunc(xLine->X2 + 6);
        r0->Text = caps[0]->Text;
        r0->Width = rcaps[1]->Width;
        r0->alignment = Qt::AlignLeft;
    }
    // Axis line and unit captions again, above the bands and bars.
    xLine->Visible = false;
    // The copy takes its ends from the original, which therefore has to be final by now.
    Element *x2 = w.clone("XLine");
    x2->mouseTransparent = true; // the kept trends' columns cross it
    x2->Visible = true;
    x2->X1 = xLine->X1;
    x2->X2 = xLine->X2;
    x2->Y1 = xLine->Y1;
    x2->Y2 = xLine->Y2;
    for (Element *t : {xTan, yTan}) {
        t->Visible = false;
        // Text and position are copied by hand, so later changes to the hidden originals would not
        // be seen on screen.
        Element *c = w.clone(t->name);
        c->Text = t->Text;
        c->Top = t->Top;
        c->Left = t->Left;
        c->Visible = true;
    }
    // With captions on the right the window ends 12 pixels after them; otherwise the right margin
    // equals the left one: an axis at 90 ending at 500 gives 590.
    const int width = rcaps[1]->Visible ? rcaps[1]->Left + rcaps[1]->Width + 12 : trunc(yLine->X1 + xLine->X2);
    w.setContentSize(width, opt.windowHeight);
    // The period buttons stay within reach: a hover column that would lie
    // over one of them (a high point of the last periods) starts below it.
    for (const char *n : {"BtnLeftArrow", "BtnCenter", "BtnRightArrow"}) {
        const Element *b = w.el(QString::fromLatin1(n));
        const int bottom = b->Top + b->Height;
        for (int i = 1; i <= N; ++i) {
            Element *hc = hover[size_t(i)];
            if (hc->Left < b->Left + b->Width && b->Left < hc->Left + hc->Width && hc->Top < bottom &&
                b->Top < hc->Top + hc->Height) {
                // The height is cut before the top is moved because it is worked out from the old
                // top. A column from 40 to 150 under a button ending at 60 becomes one from 60 to
                // 150, and one wholly covered gets height 0.
                hc->Height = std::max(0, hc->Top + hc->Height - bottom);
                hc->Top = bottom;
            }
        }
    }
    w.SetMiniHelp(two ? 2 : 1);
    // The dot shows that the graph has been moved away from the start it was opened with; the dash
    // means it still stands there.
    w.el("BtnCenter")->Text = w.GraphTousyoKaisibi.TotalSeconds() != w.GraphKaisibi.TotalSeconds()
                                  ? QStringLiteral("●")
                                  : QStringLiteral("-");
    Element *help = w.el("HelpStaticText");
    help->Visible = true;
    if (!opt.helpText.isEmpty())
        help->Text = opt.helpText;
    if (opt.zanTitle) {
        Element *title = w.el("LblZanTitle");
        title->Text = two ? pairLabel(kind, accountName, kind2, accountName2) : seriesLabel(kind, accountName);
        // Placed directly under the help line and as wide as the plot, so it follows the help text
        // and both axes.
        title->Top = help->Top + help->Height;
        title->Left = trunc(yLine->X1);
        title->Width = trunc(ryLine->X1 - yLine->X1);
        title->TextFont = AppearanceModule::MainFont;
    }
    // A title function in the options replaces both standard titles. It is given the first series'
    // account name, which is empty for a whole side, and the first and last period ends.
    w.RegisterTitle(opt.title ? opt.title(accountName, ends.first(), ends.last())
                    : two     ? pairTitle(kind, accountName, kind2, accountName2, unit, ends.first(), ends.last())
                              : trendTitle(kind, accountName, unit, ends.first(), ends.last()));
    w.Timer1.start();
    w.scene().update();
    return true;
}

} // namespace

// The -4 and -1 passed on tell the shared builder that there is no second series.
bool MakeGraphZandakaSuii_1koumoku(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                                   qint64 unit, qint64 kind, qint64 id, qint64 /*graphKind*/, bool excludeHidden,
                                   bool /*spare*/, qint64 minScale, const Options &opt)
{
    return buildTrend(w, initialStart, start, count, unit, kind, id, -4, -1, excludeHidden, minScale, opt);
}

// Takes both kinds and then both ids, while buildTrend wants kind and id in pairs. All four are
// qint64, so the compiler would not notice a mix-up.
bool MakeGraphZandakaSuii_2koumoku(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                                   qint64 unit, qint64 kind1, qint64 kind2, qint64 id1, qint64 id2,
                                   qint64 /*graphKind*/, bool excludeHidden, bool /*spare*/, qint64 minScale,
                                   const Options &opt)
{
    // A second series of no known kind stands for all accounts.
    return buildTrend(w, initialStart, start, count, unit, kind1, id1, kind2 > -4 ? kind2 : -3, id2, excludeHidden,
                      minScale, opt);
}

} // namespace BalanceTrend

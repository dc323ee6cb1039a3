// The shared phases of the item bar graphs (see ItemBarPhases.h).
#include "ui/graphs/ItemBarPhases.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "ui/graphs/GraphWindow.h"

namespace ItemBarPhases {

// Supplies the steps an item bar graph is assembled from, between a report's cells and a
// GraphWindow's elements. A RowReader tells scanExpenseRows where names and IDs stand; the
// resulting ItemScan gives the last position that barGeometry and colorModel lay out and the
// extremes an axis is scaled from. buildLeftAxis draws that axis and formats its shares through
// FormatFixed and CompleteDot, while apportion360 settles the degrees of a pie. colorModel reads
// the names held in the window, so they must be stored there first.
QString FormatFixed(double value, int minDecimals, int maxDecimals, bool leadingZero, bool keepPoint)
{
    // An infinite or undefined value, such as a ratio over zero, is written as zero instead of
    // "inf" or "nan".
    if (!std::isfinite(value))
        value = 0;
    QString s = QString::number(std::fabs(value), 'f', maxDecimals);
    // The sign is decided on the rounded digits, so -0.04 with one decimal kept gives ".0" and not
    // "-.0".
    const bool negative = value < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    int dot = int(s.indexOf(QChar('.')));
    // With maxDecimals 0 the number has no point; one is added because the decimals below are
    // counted from it.
    if (dot < 0) {
        s += QChar('.');
        dot = int(s.size()) - 1;
    }
    // Optional decimals go when they are zero.
    while (s.size() - dot - 1 > minDecimals && s.endsWith(QChar('0')))
        s.chop(1);
    // "#" places before the point show only significant digits.
    if (!leadingZero && s.startsWith(QStringLiteral("0")))
        s.remove(0, 1);
    if (!keepPoint && s.endsWith(QChar('.')))
        s.chop(1);
    return negative ? QStringLiteral("-") + s : s;
}

// The number is cut, not rounded, so 66.666667 at cut 4 reads "66.6". A minus sign counts as a
// character. A cut just behind the point leaves it bare, 123.456 at 4 giving "123.", the form
// CompleteDot finishes.
QString RatioText(double ratio, int cut)
{
    const QString t = FormatFixed(ratio, 0, 6, true, false);
    const qsizetype point = t.indexOf(QChar('.'));
    const qsizetype whole = point < 0 ? t.size() : point;
    return t.left(qMax<qsizetype>(cut, whole));
}

QString CompleteDot(const QString &text)
{
    return text.endsWith(QChar('.')) ? text + QStringLiteral("0") : text;
}

// ---- expense rows ----

namespace {
// An expense item's name by the ID text, hidden ones included.
QString hiyoMei(const QString &id, QString *failure)
{
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(4, TomekariApp::ValInt(id));
    if (l.failed())
        *failure = l.failureText();
    return l.name;
}
// An expense item's ID text by its name, hidden ones included; "-1" for none.
QString hiyoID(const QString &name, QString *failure)
{
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuID(4, name, true);
    // A look-up that fails fills failure and returns an empty text; a name without an ID is an
    // ordinary result of "-1".
    if (l.failed()) {
        *failure = l.failureText();
        return QString();
    }
    return QString::number(l.found() ? l.number : -1);
}
} // namespace

RowReader gekkeiReader()
{
    RowReader r;
    r.name = [](const ReportGraphSource &s, int row, QString *failure) { return hiyoMei(s.Cell(row, 0), failure); };
    r.id = [](const ReportGraphSource &s, int row, QString *) { return s.Cell(row, 0); };
    r.idOfName = hiyoID;
    return r;
}

RowReader nenkeiReader()
{
    RowReader r;
    r.name = [](const ReportGraphSource &s, int row, QString *) { return s.Cell(row, 4); };
    r.id = [](const ReportGraphSource &s, int row, QString *failure) { return hiyoID(s.Cell(row, 4), failure); };
    r.idOfName = hiyoID;
    return r;
}

RowReader yosanReader()
{
    RowReader r = gekkeiReader();
    r.kindColumn = 0;
    r.name = [](const ReportGraphSource &s, int row, QString *failure) { return hiyoMei(s.Cell(row, 1), failure); };
    r.id = [](const ReportGraphSource &s, int row, QString *) { return s.Cell(row, 1); };
    return r;
}

namespace {
// Takes one drawn position into the totals and extremes. Since max and min both start at 0, a list
// of positive amounts alone leaves min at 0 and a list of negative ones leaves max at 0.
void check(ItemScan &s, qint64 a)
{
    // Adding the failed amount carries the failure into the total; the return keeps it out of max,
    // min and the sign flags.
    if (TomekariApp::IsKeisanHuno(a)) {
        s.failed = true;
        s.total = TomekariApp::KingakuWa(s.total, a);
        return;
    }
    if (a > 0) {
        s.total = TomekariApp::KingakuWa(s.total, a);
        s.plusNasi = false;
    }
    if (a > s.max)
        s.max = a;
    if (a < s.min)
        s.min = a;
    if (a < 0)
        s.minusAri = true;
}
} // namespace

// The first 22 expense rows get a position each; from the 23rd on they are added to position 21,
// whose name and ID list grow with them. An early return on nameFailure leaves the sums unfinished
// and min not yet turned into a magnitude.
ItemScan scanExpenseRows(const ReportGraphSource &src, int firstRow, int amountColumn, const RowReader &reader,
                         int amountColumn2)
{
    ItemScan s;
    for (int row = qMax(0, firstRow); row < src.RowCount(); ++row) {
        if (src.Cell(row, reader.kindColumn) != QLatin1String("4"))
            continue;
        const qint64 amount = App.DeleteCommas(src.Cell(row, amountColumn));
        const qint64 amount2 = amountColumn2 >= 0 ? App.DeleteCommas(src.Cell(row, amountColumn2)) : 0;
        const QString name = reader.name(src, row, &s.nameFailure);
        if (!s.nameFailure.isEmpty())
            return s;
        if (s.rowsRead <= 21) {
            const auto p = size_t(s.rowsRead);
            s.amount[p] = amount;
            s.amount2[p] = amount2;
            s.name[p] = name;
            // Position 21 is filled here but not checked, because later rows may still change its
            // amount.
            if (p <= 20)
                check(s, amount);
        } else {
            s.amount[21] = TomekariApp::KingakuWa(s.amount[21], amount);
            s.amount2[21] = TomekariApp::KingakuWa(s.amount2[21], amount2);
            if (!s.merged) {
                s.merged = true;
                // The item already at position 21 is known only by its name by now, so its ID is
                // looked up before the merged name overwrites it.
                const QString first = reader.idOfName(s.name[21], &s.nameFailure);
                if (!s.nameFailure.isEmpty())
                    return s;
                const QString id = reader.id(src, row, &s.nameFailure);
                if (!s.nameFailure.isEmpty())
                    return s;
                // Commas on both sides of every ID let a search for ",5," miss 15 and 51; items 5
                // and 9 give ",5,9,".
                s.sonotaList = QStringLiteral(",") + first + QStringLiteral(",") + id + QStringLiteral(",");
                s.name[21] = GraphColorModule::NameOfGassan + QStringLiteral("（") + s.name[21] + QStringLiteral(" ") +
                             name + QStringLiteral(" ");
            } else {
                const QString id = reader.id(src, row, &s.nameFailure);
                if (!s.nameFailure.isEmpty())
                    return s;
                s.sonotaList += id + QStringLiteral(",");
                s.name[21] += name + QStringLiteral(" ");
            }
        }
        ++s.rowsRead;
    }
    // Position 21 is checked once, with its final amount.
    check(s, s.amount[21]);
    if (s.merged) {
        s.name[21].chop(1);
        s.name[21] += QStringLiteral("）");
    }
    // Until here min is a value of 0 or less, so -300 becomes the magnitude 300.
    s.min = -s.min;
    return s;
}

// ---- layout ----

BarGeometry barGeometry(qint64 last)
{
    // Thinner bars for more items keep the row about equally wide: 10 items take 10 × (20 + 16) =
    // 360 pixels, 14 take 14 × 26 = 364 and 22 take 22 × 16 = 352.
    if (last <= 9)
        return {20, 16, 0};
    if (last <= 11)
        return {18, 12, 1};
    if (last <= 13)
        return {17, 9, 2};
    if (last <= 15)
        return {15, 8, 2};
    if (last <= 17)
        return {13, 7, 3};
    return {11, 5, 4};
}

std::array<QString, 3> verticalCaption(const QString &name)
{
    // Code points are used because a rare kanji can take two QChars, which must not be split over
    // two rows.
    const QList<uint> c = name.toUcs4();
    auto ch = [&](int i) { return QString::fromUcs4(reinterpret_cast<const char32_t *>(&c[i]), 1); };
    const qsizetype n = c.size();
    if (n == 0)
        return {};
    if (n == 1)
        return {QString(), ch(0), QString()};
    if (n == 2)
        return {ch(0), QString(), ch(1)};
    return {ch(0), ch(1), ch(2)};
}

void setLastPosition(GraphWindow &w, qint64 last)
{
    w.RNOfDe = last;
    MainModule::RNOfDe = last;
}

void colorModel(GraphWindow &w, qint64 last, bool budget)
{
    setLastPosition(w, last);
    const qint64 n = last + 1;
    const int W = w.Width();
    // The gap shrinks as rows are added: 10 items (last 9) get 17 pixels and a row pitch of 28, 22
    // items get 5 and a pitch of 16.
    const int g = int(26 - last);
    const QString boxName = budget ? QStringLiteral("ModelYosanJitugakuRectangle") : QStringLiteral("ModelRectangle");
    const double y1 = w.el(QStringLiteral("RYLine"))->Y1;
    const int top0 = int(std::trunc(y1 + g - 8));
    int prevTop = 0, prevHeight = 0;
    for (qint64 i = 0; i < n; ++i) {
        Kit::Element *box = i == 0 ? w.el(boxName) : w.clone(boxName);
        box->Visible = true;
        box->Width = 14;
        box->Height = 11;
        box->Left = W - (budget ? 96 : 108);
        box->Top = i == 0 ? top0 : prevTop + prevHeight + g;
        prevTop = box->Top;
        prevHeight = box->Height;
        box->FillColor = GraphWindow::barColor(i);
        Kit::Element *cap = i == 0 ? w.el(QStringLiteral("ColorCaption")) : w.clone(QStringLiteral("ColorCaption"));
        cap->TextColor = AppearanceModule::MainFontColor;
        cap->TextFont = AppearanceModule::MainFont;
        cap->Left = box->Left + box->Width + 3;
        cap->Top = box->Top;
        cap->alignment = Qt::AlignLeft;
        // The amount and the over-budget mark stand right of the name: a
        // long name (the merged rest) is cut at its box, never drawn over
        // them. Its text stays whole for the handlers that read it.
        cap->clipText = true;
        // A position without a name keeps its row empty and hidden.
        cap->Text = w.KariSisyutuKoumoku[size_t(i)];
        cap->Visible = !cap->Text.isEmpty();
        box->Visible = cap->Visible;
    }
    if (budget) {
        Kit::Element *yb = w.el(QStringLiteral("ModelYosanRectangle"));
        yb->Visible = true;
        yb->Width = 14;
        yb->Height = 11;
        yb->Left = W - 96;
        // One row pitch above the first item, matching the spacing of the rows below it.
        yb->Top = top0 - 11 - g;
        yb->FillColor = GraphColorModule::BarYosanColor;
        Kit::Element *yc = w.el(QStringLiteral("YosanCaption"));
        yc->Top = yb->Top;
        yc->Left = yb->Left + 14 + 3;
        yc->Width = w.el(QStringLiteral("ColorCaption"))->Width;
        yc->Text = QStringLiteral("予算");
        yc->alignment = Qt::AlignLeft;
        yc->Visible = true;
    }
}

// ---- left axis ----

namespace {
Kit::Element *textClone(GraphWindow &w, const QString &name)
{
    Kit::Element *e = w.clone(name);
    e->TextColor = AppearanceModule::MainFontColor;
    e->TextFont = AppearanceModule::MainFont;
    return e;
}

QString shareText(qint64 amount, qint64 total)
{
    // The result still ends in a bare point when the decimal is zero, 50 of 200 giving "25."; the
    // total is a divisor, so the axis first tests that it is above zero.
    return FormatFixed(double(amount) / double(total) * 1000.0 / 10.0, 0, 1);
}
} // namespace

// Works upward from the bottom of the axis, each caption and line placed from the one before. The
// arrays are filled at 1 to 10 to match k; entries 0 and 11 stay null.
LeftAxis buildLeftAxis(GraphWindow &w, qint64 first, qint64 increment, double pixelsPerUnit, bool withShares,
                       qint64 shareTotal)
{
    LeftAxis a;
    const Kit::Element *y = w.el(QStringLiteral("YLine"));
    const Kit::Element *x = w.el(QStringLiteral("XLine"));
    const Kit::Element *ry = w.el(QStringLiteral("RYLine"));
    a.axisStep = increment;
    a.pixelsPerUnit = pixelsPerUnit;
    const double stepPx = double(increment) * pixelsPerUnit;
    const QString C = QStringLiteral("DegreesCaption"), R = QStringLiteral("RDegreesCaption"),
                  L = QStringLiteral("XaLine");
    for (int k = 1; k <= 10; ++k) {
        Kit::Element *cap = textClone(w, C);
        a.degreeCaptions[size_t(k)] = cap;
        Kit::Element *pc = nullptr;
        if (k == 1 && withShares)
            pc = textClone(w, R);
        Kit::Element *line = w.clone(L);
        line->Visible = true;
        line->X1 = x->X1;
        line->X2 = x->X2;
        if (k == 1) {
            cap->Top = int(std::trunc(y->Y2 - stepPx - cap->Height / 2.0));
            cap->Left = int(std::trunc(y->X1 - w.el(C)->Width - 6));
            cap->Text = GraphWindow::axisAmount(first);
            line->Y1 = line->Y2 = y->Y2 - stepPx;
        } else {
            const Kit::Element *prev = a.degreeCaptions[size_t(k - 1)];
            // The running amount is read back from the previous caption, so what axisAmount writes
            // must be text that DeleteCommas turns into the same number.
            cap->Text = GraphWindow::axisAmount(TomekariApp::KingakuWa(App.DeleteCommas(prev->Text), increment));
            cap->Left = prev->Left;
            cap->Top = int(std::trunc(prev->Top - stepPx));
            line->Y1 = line->Y2 = a.gridLines[size_t(k - 1)]->Y1 - stepPx;
            if (withShares)
                pc = textClone(w, R);
        }
        a.gridLines[size_t(k)] = line;
        if (!withShares)
            continue;
        a.percentCaptions[size_t(k)] = pc;
        // A total that could not be formed gives no shares.
        pc->Text = shareTotal > 0 ? CompleteDot(shareText(App.DeleteCommas(cap->Text), shareTotal)) : QString();
        pc->Top = cap->Top;
        pc->Left = k == 1 ? int(std::trunc(ry->X1 - 20)) : a.percentCaptions[size_t(k - 1)]->Left;
    }
    return a;
}

LeftAxis buildLeftAxis(GraphWindow &w, qint64 axisMax, bool withShares, qint64 shareTotal)
{
    const Kit::Element *y = w.el(QStringLiteral("YLine"));
    const double u = (y->Y2 - y->Y1) / double(axisMax);
    const qint64 step = qint64(std::trunc(double(axisMax) / 10.0));
    LeftAxis a = buildLeftAxis(w, step, step, u, withShares, shareTotal);
    a.axisMax = axisMax;
    return a;
}

// ---- band chart ----

void bandFrame(GraphWindow &w, double offset)
{
    const Kit::Element *ry = w.el(QStringLiteral("RYLine"));
    const Kit::Element *x = w.el(QStringLiteral("XLine"));
    Kit::Element *yp = w.el(QStringLiteral("YPLine"));
    Kit::Element *xp = w.el(QStringLiteral("XPLine"));
    Kit::Element *pry = w.el(QStringLiteral("PRYLine"));
    yp->Visible = true;
    yp->X1 = yp->X2 = ry->X1 + offset;
    yp->Y1 = ry->Y1;
    yp->Y2 = ry->Y2;
    xp->Visible = true;
    xp->X1 = yp->X1;
    xp->X2 = xp->X1 + (x->X2 - x->X1);
    xp->Y1 = xp->Y2 = yp->Y2;
    pry->Visible = true;
    pry->X1 = pry->X2 = xp->X2;
    pry->Y1 = yp->Y1;
    pry->Y2 = yp->Y2;
}

// ---- pie ----

bool apportion360(qint64 *sweeps, int count)
{
    // Sweeps rounded one by one may add up to 359 or 361, so they are treated as weights: 200, 100
    // and 61 have S = 361 and exact shares of 199.45, 99.72 and 60.83.
    qint64 S = 0;
    for (int i = 0; i < count; ++i)
        S += sweeps[i];
    struct Rest {
        double r;
        int slot;
    };
    std::vector<Rest> rests;
    qint64 T = 0;
    for (int i = 0; i < count; ++i) {
        // Empty slots take no part, so an item without a slice never picks up a leftover degree.
        if (sweeps[i] <= 0)
            continue;
        const double exact = double(sweeps[i]) / double(S) * 360.0;
        // Truncating gives 199, 99 and 60, T = 358; the two missing degrees go to the remainders
        // .83 and .72, ending at 199, 100 and 61.
        sweeps[i] = qint64(std::trunc(exact));
        rests.push_back({exact - double(sweeps[i]), i});
        T += sweeps[i];
    }
    if (rests.empty())
        return false;
    // Largest remainders first; the lower slot first among equal ones.
    std::stable_sort(rests.begin(), rests.end(), [](const Rest &a, const Rest &b) { return a.r > b.r; });
    qint64 leftover = 360 - T;
    for (size_t k = 0; leftover > 0 && !rests.empty(); k = (k + 1) % rests.size(), --leftover)
        ++sweeps[rests[k].slot];
    return true;
}

// ---- title and exits ----

QString monthTitle(qint64 year, qint64 month)
{
    if (month <= 12)
        return QStringLiteral("グラフ：%1年%2月").arg(year).arg(month);
    return QStringLiteral("グラフ：%1年（年間）").arg(year);
}

void showNoData(GraphWindow &w)
{
    w.hyojiNodata(QStringLiteral("データがありません"), QStringLiteral("データなし"), 510, 417);
}

bool showFailure(GraphWindow &w, const ReportGraphSource &src, const QString &title)
{
    if (src.failure.isEmpty())
        return false;
    HanyoMessageModule::MsgHanyoBox(src.failure, QString(), QString(), 440, 204);
    w.hyojiNodata(TomekariApp::KeisanHunoText(), title, 510, 417);
    return true;
}

// To be asked straight after the scan. On true the caller must stop building, because the scan
// ended part way and its amounts are incomplete.
bool showNameFailure(GraphWindow &w, const ItemScan &scan, const QString &title)
{
    if (scan.nameFailure.isEmpty())
        return false;
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("費目名を読み込めなかったため、グラフを表示できませんでした。\r") +
                                    scan.nameFailure);
    w.hyojiNodata(TomekariApp::KeisanHunoText(), title, 510, 417);
    return true;
}

// Early exits of a build come here as well, so a message standing in for the graph is drawn like a
// finished one.
void endStep(GraphWindow &w)
{
    w.scene().update();
    w.Timer1.start();
}

} // namespace ItemBarPhases

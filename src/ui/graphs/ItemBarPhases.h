#pragma once
// The phases the item bar graphs share: the scan of a report's expense rows
// into at most 22 positions (the 22nd collecting the rest), the bar layout
// by item count, the three-character vertical captions, the left amount axis
// with its grid and share captions, the colour legend for a given count, the
// largest-remainder sweeps of a share pie, the fixed-point share texts, and
// the title, no-data and end steps.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

#include "ui/graphs/ReportGraphSource.h"

class GraphWindow;
namespace Kit {
struct Element;
}

namespace ItemBarPhases {

// ---- number texts ----
// A value in fixed point with at least minDecimals and at most maxDecimals
// decimals (rounded to maxDecimals), no leading zero before the point, the
// point always written: (10, 0, 1) "10.", (28.35, 0, 1) "28.4",
// (0.5, 1, 1) ".5", (100, 1, 1) "100.0". Never an exponent. The plain form
// (leadingZero, no bare point) writes 0.5 as "0.5" and 100 as "100".
QString FormatFixed(double value, int minDecimals, int maxDecimals, bool leadingZero = false, bool keepPoint = true);
// The ratio text of a total bar: the plain fixed-point form cut to `cut`
// characters, never inside the whole digits (33.33… cut 4 "33.3",
// 123456.7 cut 5 "123456").
QString RatioText(double ratio, int cut);
// A text ending in the point gets a "0" after it ("10." -> "10.0").
QString CompleteDot(const QString &text);

// ---- expense rows ----
struct ItemScan {
    std::array<qint64, 22> amount{};
    std::array<qint64, 22> amount2{}; // a second amount column, when read
    std::array<QString, 22> name;
    QString sonotaList;  // ",id,id," of the rows merged into position 21
    bool merged = false; // position 21 collects the 22nd row and later ones
    qint64 rowsRead = 0; // expense rows read, merged ones included
    qint64 total = 0;    // sum of the amounts above zero; KeisanHuno when it cannot be formed
    qint64 max = 0;      // largest amount, 0 when none is above zero
    qint64 min = 0;      // magnitude of the smallest amount, 0 when none below
    bool plusNasi = true;
    bool minusAri = false;
    // A drawn position holds a total that could not be formed (KeisanHuno):
    // it has no bar and leaves out of the extremes.
    bool failed = false;
    // The reason of the first name or ID of the rows that could not be read
    // (as a box says it): the scan stops there and no graph is built from
    // it.
    QString nameFailure;
    // The last drawn position: rows read - 1, at most 21; -1 none.
    qint64 lastPosition() const { return qMin<qint64>(rowsRead, 22) - 1; }
    bool noData() const { return max == 0 && min == 0 && !failed; }
};
// How a row's name and its ID for sonotaList are read. A look-up that fails
// shows nothing, gives the empty text and leaves its reason in *failure.
struct RowReader {
    int kindColumn = 1; // the column that marks an expense row with "4"
    std::function<QString(const ReportGraphSource &, int row, QString *failure)> name;
    std::function<QString(const ReportGraphSource &, int row, QString *failure)> id;
    // The ID of the item standing at position 21 when the first row merges.
    std::function<QString(const QString &name, QString *failure)> idOfName;
};
// The monthly report's list: ID in column 0, name looked up by it.
RowReader gekkeiReader();
// The yearly table: name in column 4, ID looked up by name.
RowReader nenkeiReader();
// The monthly budget list: kind in column 0, ID in column 1.
RowReader yosanReader();
// Reads the rows of kind "4" from firstRow on, the amount from amountColumn
// (and amount2 from amountColumn2 when it is 0 or more); merged names read
// NameOfGassan + "（A B）". The totals and extremes cover `amount`; a cell
// reading 計算不能, or a merged sum that cannot be formed, is KeisanHuno.
ItemScan scanExpenseRows(const ReportGraphSource &src, int firstRow, int amountColumn, const RowReader &reader,
                         int amountColumn2 = -1);
// Says the scan's nameFailure once, as the failure of the graph, over the
// graph's place titled `title`; false (nothing said) when every name was read.
bool showNameFailure(GraphWindow &w, const ItemScan &scan, const QString &title);

// ---- layout ----
struct BarGeometry {
    qint64 barWidth, barGap, captionShift;
};
BarGeometry barGeometry(qint64 lastPosition);
// The three rows of an item's vertical caption.
std::array<QString, 3> verticalCaption(const QString &name);
// Sets the window's and the module's last item position.
void setLastPosition(GraphWindow &w, qint64 last);
// The colour legend (ModelRectangle and ColorCaption rows 0..last) at the
// window's current width, as GraphWindow::makeColorModel lays it out, for
// positions 0..last.
void colorModel(GraphWindow &w, qint64 last, bool budget);

// ---- left axis ----
struct LeftAxis {
    qint64 axisMax = 0;
    qint64 axisStep = 0;
    double pixelsPerUnit = 0;
    std::array<Kit::Element *, 12> degreeCaptions{};
    std::array<Kit::Element *, 12> percentCaptions{};
    std::array<Kit::Element *, 12> gridLines{};
};
// Ten amount captions and grid lines above the zero caption: caption 1 reads
// `first`, each next one `increment` more, lines and captions
// increment × pixelsPerUnit apart. With withShares, a share caption of
// shareTotal beside each (empty unless shareTotal is above zero: a total
// that could not be formed gives no shares).
LeftAxis buildLeftAxis(GraphWindow &w, qint64 first, qint64 increment, double pixelsPerUnit, bool withShares,
                       qint64 shareTotal);
// The usual scale: up to axisMax in ten equal steps over the axis height.
LeftAxis buildLeftAxis(GraphWindow &w, qint64 axisMax, bool withShares, qint64 shareTotal);

// ---- band chart ----
// Shows the band chart's three axes `offset` pixels right of the bar chart's
// right axis: as high as that axis, as wide as the bar chart's x axis.
void bandFrame(GraphWindow &w, double offset);

// ---- pie ----
// Evens whole-degree sweeps out to 360: every slot above zero gets its exact
// share of the degree total truncated, and the leftover degrees go one each
// to the largest remainders (the lower slot first among equal ones). Slots
// at zero or below are left alone. Returns false when no slot is positive.
bool apportion360(qint64 *sweeps, int count);

// ---- title and exits ----
// "グラフ：2024年3月", or "グラフ：2024年（年間）" for a month above 12.
QString monthTitle(qint64 year, qint64 month);
// The no-data display of an item graph.
void showNoData(GraphWindow &w);
// The display of an item graph whose report could not read the sums of its
// list (src.failure): says again what the report said (a sum beyond the
// range: the one box of totals that failed) and shows 計算不能 where the
// graph would stand, under the graph's own title. False, with nothing done,
// when the report read its sums.
bool showFailure(GraphWindow &w, const ReportGraphSource &src, const QString &title);
// The failure report of the all-items graph: "p/last/j/i" with the outer
// counter i, the inner j and the position p = (i - 1) * (last + 1) + j.
QString failureMessage(qint64 i, qint64 j, qint64 lastPosition);
// The last step of every build: the page is drawn once the timer fires.
void endStep(GraphWindow &w);

} // namespace ItemBarPhases

#pragma once
// The earlier budget-ratio graph of a monthly report: for every item with a
// budget, its spending as a percentage of the budget on a 0-140 % scale with
// the remaining budget stacked on it, the item's name written downward, a
// ring of the month's total spending against the total budget and a small
// table of the totals. Built on a fresh graph window from the report's
// budget list; nothing in the application calls it.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class GekkeiWindow;
class GraphWindow;

namespace Kept {

struct BudgetItem {
    QString name;
    qint64 spent = 0;
    qint64 budget = 0;
};

// The items of the budget list's rows: expense item rows (kind "4" in column
// 0) with a budget other than 0, name from column 4, budget from 5, spending
// from 6, both as magnitudes. Beyond 22 items the rest are merged into the
// 22nd, which takes the name of the merged remainder.
QList<BudgetItem> YosanItems_bk(const QList<QStringList> &rows);

// Bar width, gap and caption shift by the number of items.
struct YosanBarLayout {
    qint64 width = 0, gap = 0, shift = 0;
};
YosanBarLayout YosanLayout_bk(qint64 itemCount);

// The fill of an item's spending bar: a blue whose strength is the share of
// the budget left, a red whose strength is the overrun's share of the
// spending (each at least 0.05), an amber when spent exactly.
QColor YosanSpentColor_bk(qint64 spent, qint64 budget);

// A value under a number mask of "#" digits and `decimals` "0" digits after
// the point: rounded, no leading zero before the point, no separators.
QString MaskNumber(double value, int decimals);

// GraphWindow.MakeBouGraphTukiYosan_bk over the rows of a budget list (nine
// cells each) of the accounting month year/month.
void MakeBouGraphTukiYosan_bk(GraphWindow &g, qint64 year, qint64 month, const QList<QStringList> &rows);
// The same, reading the source report window's month and budget list.
void MakeBouGraphTukiYosan_bk(GraphWindow &g, GekkeiWindow &source);

} // namespace Kept

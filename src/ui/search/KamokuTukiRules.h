#pragma once
// The per-item detail list's colours and key columns as functions of its
// cells, so the painting can be checked without drawing.
#include <QColor>
#include <QString>

namespace Kit {
class ListBox;
}

namespace KamokuTukiRules {

QColor background(const Kit::ListBox &lb, int row, int column);
// balance: balance-history mode; kanjo: the window's KTKanjo.
QColor text(const Kit::ListBox &lb, int row, int column, bool balance, qint64 kanjo);
// Key column of a clicked heading, -1 for none.
int keyColumn(int column);
// What a row sorts by in a column. In detail mode the amount key (7) counts
// by the signed amount it stands for, so that a larger refund sorts below a
// smaller one; a balance history's keys are all 800000000 plus the change
// and sort as they are, as does every other column.
QString sortKey(const Kit::ListBox &lb, int row, int column, bool balance);

} // namespace KamokuTukiRules

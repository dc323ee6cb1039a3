#pragma once
// The per-item detail list's colours and key columns as functions of its
// cells, so the painting can be checked without drawing.
#include <QColor>

namespace Kit {
class ListBox;
}

namespace KamokuTukiRules {

QColor background(const Kit::ListBox &lb, int row, int column);
// balance: balance-history mode; kanjo: the window's KTKanjo.
QColor text(const Kit::ListBox &lb, int row, int column, bool balance, qint64 kanjo);
// Key column of a clicked heading, -1 for none.
int keyColumn(int column);

} // namespace KamokuTukiRules

#pragma once
// Whether a list draws a cell's text whole: its cell, where the list lays it
// out, is as wide as the text measured afresh in the cell's font (bold
// included) with the cell's margins, and lies inside the list.
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <gtest/gtest.h>

#include "ui/kit/ListBox.h"

inline ::testing::AssertionResult shownWhole(Kit::ListBox *lb, int row, int column)
{
    const QRect cell = lb->cellRect(row, column);
    const QString text = lb->Cell(row, column);
    const std::string where =
        lb->objectName().toStdString() + " column " + std::to_string(column) + " row " + std::to_string(row) + ": ";
    if (text.isEmpty())
        return ::testing::AssertionFailure() << where << "empty";
    QFont font = lb->font();
    font.setBold(lb->CellBold(row, column));
    const int need = 2 + QFontMetrics(font).horizontalAdvance(text) + 2;
    if (cell.width() < need)
        return ::testing::AssertionFailure()
               << where << text.toStdString() << " needs " << need << " px, its cell is " << cell.width();
    if (cell.left() < 0 || cell.right() >= lb->viewport()->width())
        return ::testing::AssertionFailure() << where << text.toStdString() << " lies outside the list: " << cell.left()
                                             << ".." << cell.right() << " of " << lb->viewport()->width();
    return ::testing::AssertionSuccess();
}

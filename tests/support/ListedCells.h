#pragma once
// A list's cells as one text: a row a line, the cells of a row joined by '|'.
#include <QString>
#include <QStringList>

#include "ui/kit/ListBox.h"

// The cells of the list from row `from` on; "" for no list or no such row.
inline QString listedCells(const Kit::ListBox *lb, int from = 0)
{
    if (!lb)
        return {};
    QStringList rows;
    for (int r = from; r < lb->ListCount(); ++r) {
        QStringList row;
        for (int c = 0; c < lb->ColumnCount(); ++c)
            row << lb->Cell(r, c);
        rows << row.join(u'|');
    }
    return rows.join(u'\n');
}

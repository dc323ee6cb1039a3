#pragma once
// A list's cells as one text: a row a line, the cells of a row joined by '|'.
#include <QString>
#include <QStringList>

#include "storage/App.h"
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

// Whether the cells got are want's, row for row and cell for cell, but for
// cells of got that say 計算不能 (a figure that could not be counted) or,
// with blankToo, are blank.
inline bool cellsOrUncounted(const QString &got, const QString &want, bool blankToo = false)
{
    const QStringList gotRows = got.split(u'\n'), wantRows = want.split(u'\n');
    if (gotRows.size() != wantRows.size())
        return false;
    for (qsizetype r = 0; r < gotRows.size(); ++r) {
        const QStringList g = gotRows[r].split(u'|'), w = wantRows[r].split(u'|');
        if (g.size() != w.size())
            return false;
        for (qsizetype k = 0; k < g.size(); ++k)
            if (g[k] != w[k] && g[k] != TomekariApp::KeisanHunoText() && !(blankToo && g[k].isEmpty()))
                return false;
    }
    return true;
}

// Selects the row of lb whose cell in `column` reads text (the last such),
// as a click on it would; a list without one keeps its selection.
inline void selectRowWith(Kit::ListBox *lb, int column, const QString &text)
{
    for (int r = 0; lb && r < lb->ListCount(); ++r)
        if (lb->Cell(r, column) == text)
            lb->setListIndex(r);
}

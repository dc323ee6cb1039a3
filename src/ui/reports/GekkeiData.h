#pragma once
// The monthly report's normal page as data: the item table and the
// description table of one accounting month, with their hidden columns,
// built from grouped aggregates over the month's transactions. No widgets.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace GekkeiData {

// The ten cells of a row of either table (columns 0 to 3 hidden: ID or
// insertion number, kind "3"/"4"/"5", the two sort keys).
using Row = QStringList;

struct PageOne {
    bool connected = false;
    QString first, last; // yyyymmdd of the accounting month
    qint64 incomeBase = 0, expenseBase = 0;
    // The sums of the listed income and expense rows (the total row's), set
    // once the item sums have been read.
    bool summed = false;
    qint64 incomeSum = 0, expenseSum = 0;
    // The message said when the item sums or the expense items could not be
    // read (the item table then lacks them); empty when they were read.
    QString failure;
    QList<Row> items;    // income rows, expense rows, the total row
    QList<Row> contents; // income descriptions, expense descriptions
};

// Both tables of the accounting month named year/month.
PageOne Build(qint64 year, qint64 month);

// "（5月1日〜5月31日）" without the brackets: the period of the accounting
// month, with both years when it crosses the year end.
QString PeriodText(qint64 year, qint64 month);

// The separator of the example lists.
inline QString sep()
{
    return QStringLiteral("、");
}

} // namespace GekkeiData

#pragma once
// The yearly report's tables as data: the table of one accounting year
// (items by accounting month, totals, difference, balance) and the yearly
// budget list, built from grouped aggregates. No widgets; the window, its
// CSV export and the graphs read the rows by column.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

#include "platform/DateValue.h"

namespace NenkeiData {

// The calendar year and month of month i (0 to 11) of accounting year
// `year`.
struct YearMonth {
    qint64 year = 0, month = 0;
};
YearMonth FiscalMonth(qint64 year, int i);
// The heading of month i: the month number, or "2021/1" for a January that
// follows a December of the same accounting year.
QString MonthHeading(qint64 year, int i);
// "年（2020/4/1〜2021/3/31）": the label beside the year.
QString PeriodLabel(qint64 year);

// The period a cell of the yearly table stands for: month columns 5 to 16
// name an accounting month, any other column the whole year (month 13).
struct Period {
    qint64 year = 0, month = 13;
    DateValue first, last;
};
Period CellPeriod(qint64 nowYear, int column);
// "（2020/4/1〜2020/4/30）".
QString PeriodText(const Period &p);

// The first point of the balance trend of unit (1 day, 2 week, 3 month, 4
// year) that ends on the last day of accounting year `year`, by calendar
// steps, and its number of points.
DateValue TrendStart(qint64 year, int unit, qint64 &points);

// The yearly table: 19 cells a row (Part of the window's interface: column
// 1 the row kind, 2 the item ID, 4 the name, 5 to 16 the months, 17 the
// year, 18 the share).
struct YearTable {
    QList<QStringList> rows;
    std::array<qint64, 18> keiSyunyu{}, keiShisyutsu{}, keiShisyutsuMinus{};
    // The message said when the month sums or the items could not be read
    // (the table then lacks them); empty when they were read.
    QString failure;
};
// The table of accounting year `year`; false when a query failed (the
// table then holds what was built so far).
bool BuildYear(qint64 year, YearTable &t);

// The yearly budget list: 18 cells a row (column 1 the kind "1"/"4"/"6", 2
// the item ID, 3 the months set individually ("05,09,17,"), 4 the name, 5
// to 16 the months, 17 the year).
bool BuildYosan(qint64 year, QList<QStringList> &rows);

} // namespace NenkeiData

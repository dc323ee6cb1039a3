#pragma once
// The item bar graphs the report windows open: a month's (or a year's)
// expenses by item with a share pie. Each builder runs once on a graph window
// just created and reads the report through a ReportGraphSource.
#include <QtGlobal>

#include "ui/graphs/ReportGraphSource.h"

class GraphWindow;

namespace ItemBarGraphs {

// The expense items of the monthly report's list (amounts in column 8) for
// the accounting month year/month.
void MakeBouGraphTukiFromGekkei(GraphWindow &w, qint64 year, qint64 month, const ReportGraphSource &src);
// The expense items of the yearly table, amounts in `column`; month 13 is the
// whole accounting year (column 17).
void MakeBouGraphTukiFromNenkei(GraphWindow &w, qint64 year, qint64 month, qint64 column, const ReportGraphSource &src);

// The expenses of two accounting months item by item: src.NowMonth left,
// src.HikakuMonth right, from the comparison list (kind column 1, name 4,
// amounts 5 and 6), with a pair of total bars on which the left month is 100.
void MakeBouGraphHikakuTuki(GraphWindow &w, const ReportGraphSource &src);
// Budget against spending of the accounting month year/month, from the
// budget list (kind column 0, ID 1, budget 5, spent 6).
void MakeBouGraphTukiYosan(GraphWindow &w, qint64 year, qint64 month, const ReportGraphSource &src);

// Every expense item of the accounting year src.NowYear from the yearly table:
// thirteen stacked columns (the months and the monthly average) and a band
// chart of each item's share of every month and of the year.
void MakeBouGraphZenkamokuOfTheYear(GraphWindow &w, const ReportGraphSource &src);

// Fills the report windows' graph hooks (called from GraphsInstall::install).
void install();

} // namespace ItemBarGraphs

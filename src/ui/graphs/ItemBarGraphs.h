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

// Fills the report windows' graph hooks (called from GraphsInstall::install).
void install();

} // namespace ItemBarGraphs

#pragma once
// Colours shared by the report windows' lists.
#include <QColor>
#include <QString>

namespace ReportPaint {

// The text colour of a row of the yearly table and the monthly comparison
// list by its kind cell: income items (3) and expense items (4) in their
// colours, the income and expense totals (5, 6) light on their coloured band
// (the balance colour in the dark appearance), the difference (7) in the
// balance colour, any other row in the main font colour.
QColor KindPen(const QString &kind);
// The background of such a row: the income and expense totals (5, 6) on
// their coloured band, every other row on its stripe (row even: the
// alternate colour).
QColor KindBack(const QString &kind, int row);
// The text colour of the clicked cell on its mark (BackColorYellow), in both
// appearances: dark, so that it reads on the orange; a dark red where the
// cell's text is red off the mark (an expense, an overspent budget, a budget
// of its own).
QColor MarkPen(bool red);

} // namespace ReportPaint

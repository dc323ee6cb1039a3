#pragma once
// The result lists' rules as functions of the list's cells: which hit a
// selection names, the stripes and class colours, the reversed cells of a
// replaced row, the repeated date parts that vanish, and the key column a
// heading sorts by. The window's paint and selection handlers only apply
// them.
#include <QColor>
#include <QString>
#include <QtGlobal>

namespace Kit {
class ListBox;
}

namespace FindResultRules {

// Result codes of a bulk replacement, kept as the tag of a row's column 1.
// ChangedElsewhere: the row under the hit's id is not the entry listed (another
// copy of the program changed it, or its new entry took the id): left as it is.
enum ResultCode { NotRun = 0, Replaced = 1, Failed = 2, NotReplaced = 3, Missing = 4, ChangedElsewhere = 5 };
int resultCode(const Kit::ListBox &lb, int row);
void setResultCode(Kit::ListBox &lb, int row, int code);
QString resultText(int code);

// The account class a key names: its first digit ("1234" → 1), 0 for none.
int keyClass(const QString &key);
// Whether text is an 8-digit code of a real date.
bool isDate8(const QString &text);

// The ID of the hit a selection names, 0 when it names none: exactly one row
// selected, its ID above 0 and its date cell (column 6) a real date.
qint64 selectedHit(const Kit::ListBox &lb);

// Row stripes: even rows the sub colour, odd rows the main background.
QColor stripe(int row);

// Colours of a cell of the income and expense list; an invalid colour
// leaves the list's own.
QColor syusiBackground(const Kit::ListBox &lb, int row, int column, bool dark);
QColor syusiText(const Kit::ListBox &lb, int row, int column, bool dark);
// The same for the transfer list.
QColor idouBackground(const Kit::ListBox &lb, int row, int column);
QColor idouText(const Kit::ListBox &lb, int row, int column);
// The diary list hides a year repeated within the month.
QColor nikkiText(const Kit::ListBox &lb, int row, int column);
// The condition header's checkerboard.
QColor midasiBackground(int row, int column);

// Key column of a clicked heading, -1 for none.
int syusiKeyColumn(int column);
int idouKeyColumn(int column);
// What a row of the income and expense list sorts by in a column: the
// amount keys (7 and 8) by the signed amount they stand for, so that a
// larger refund sorts below a smaller one; every other column by its text.
QString syusiSortKey(const Kit::ListBox &lb, int row, int column);

} // namespace FindResultRules

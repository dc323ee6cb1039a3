#pragma once
// Switching the book's decimal sub-unit mode: every stored amount is
// rewritten x100 (switching on) or /100 truncated toward zero (switching
// off), budgets included and each amount column from its own value, together
// with the stored "Gaika" key, in one transaction. App.Gaika changes only
// after the commit; a book holding an amount stored as no whole number is
// refused before anything is written.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

namespace GaikaSwitch {

struct TableCount {
    QString label; // "家計データ：" …
    qint64 rows = 0;
    qint64 done = 0;
};

enum class Result {
    Done,           // everything rewritten, the mode switched
    NotWhole,       // an amount is stored as no whole number (either way); nothing written
    TooLarge,       // switching on would take an amount beyond the amount range; nothing written
    TotalsTooLarge, // switching on would let a total pass a 64-bit integer; nothing written
    Failed,         // the database refused; everything rolled back
};

struct Outcome {
    Result result = Result::Failed;
    QString error; // the database's text when Failed
    QList<TableCount> counts;
};

// Rewrites the open book's amounts for the mode opposite to App.Gaika.
Outcome Rescale();

// The amount a stored amount becomes: x100 when switching on, /100
// truncated toward zero when switching off.
qint64 Convert(qint64 amount, bool switchingOn);

// Runs f after every switch that was done, by this copy or by another copy
// or program that wrote the book (App.Gaika holds the new mode; the notice
// is BookAnew's), for as long as context lives: a window open across the switch takes the
// new form of its amount fields there, with what was typed in them.
void OnSwitched(QObject *context, std::function<void()> f);

// A row as PostingDb::rowText gave it before the switch, as it reads after
// it: the table's amount columns rewritten as Rescale rewrote them. A window
// that writes only over the row it read keeps knowing that row.
QString SwitchedRowText(const QString &table, const QString &row, bool switchedOn);

} // namespace GaikaSwitch

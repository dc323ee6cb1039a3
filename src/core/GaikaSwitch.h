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

} // namespace GaikaSwitch

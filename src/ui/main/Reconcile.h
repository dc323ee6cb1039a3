#pragma once
// Reconciling an account's balance with the real one, from a double click
// on the balance panel: the real-balance dialog, the search for or booking of
// the difference (match mode) and the forcing of the opening balance (force
// mode, with Shift).
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "platform/DateValue.h"

class AllPurposeKingakuWindow;

namespace Reconcile {

enum class Mode { Match, Force };

// The listed balance text of a row turned back into the book's sense (a
// liability's debt negative): "12,000" of a liability gives -12000; "-" 0;
// "計算不能" KeisanHuno.
qint64 bookBalanceFromText(const QString &text, qint64 kanjo);

// Prepares the amount dialog: title and question of the mode, the note of
// the balance date when the page is not today (the dialog then grows by 20
// points), the listed figure (shown sense) as preset, OK as default, the
// currency unit.
void setUpDialog(AllPurposeKingakuWindow &dlg, Mode mode, const QString &accountName, const QString &heading,
                 qint64 listedFigure, const DateValue &pageDate, const DateValue &today);
// Shows the prepared dialog; the typed amount (shown sense) or nothing after
// Cancel.
std::optional<qint64> askRealBalance(AllPurposeKingakuWindow &dlg);

// The amount bounds of the widened search: a - a*0.1 and a + a*0.1,
// truncated toward zero.
struct Bounds {
    qint64 lower = 0;
    qint64 upper = 0;
};
Bounds widenedBounds(qint64 absDifference);

// What match mode needs of other windows.
struct MatchServices {
    // The search results window: entries of exactly `amount` that name the
    // account (kanjo, id) on either side when amount >= 0, else entries of
    // any account whose amount lies in lower..upper; returns the hit count.
    std::function<qint64(const QString &title, qint64 amount, qint64 kanjo, qint64 id, qint64 lower, qint64 upper)>
        search;
    // The entry window with its presets (MainWindow::OpenInput).
    std::function<void(qint64, qint64, qint64, qint64, qint64, bool)> openInput;
};
// Match mode once the real balance is known: no difference, or the choice
// between searching and booking the difference.
void matchDifference(qint64 difference, qint64 kanjo, qint64 id, const MatchServices &services);

// An account's figures from the book: its stored opening balance and its
// movement from the start up to date8. Nothing when either could not be
// read, said once as the failure of forcing the opening balance. The balance
// is KeisanHuno, said once, when it leaves the 64-bit range.
struct BookFigures {
    qint64 opening = 0;
    qint64 movement = 0;
    qint64 balance() const;
};
std::optional<BookFigures> readBookFigures(qint64 kanjo, qint64 id, const QString &date8);

// Force mode: sets the opening balance so that the account's balance at
// date8, computed from the book, equals realBalance (book sense), and
// reports the old and new opening balance. A zero difference writes nothing,
// nor does a new opening balance beyond the amount range (after the range
// message). The update must change exactly one row, else it is reported as
// failed.
void forceOpeningBalance(qint64 kanjo, qint64 id, qint64 realBalance, const QString &date8, const QString &accountName);

} // namespace Reconcile

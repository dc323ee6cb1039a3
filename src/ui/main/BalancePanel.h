#pragma once
// The balance panel of the day page: the balance of every shown asset and
// liability account as of one date, written into the plain list or into the
// list with check boxes, the choice of balance series that the graph buttons
// draw, and the colours of the rows. The functions take the list boxes, so
// the main window's members only route to them.
//
// Columns of both lists: 0 the row kind ("1" asset, "2" liability, "-1" and
// "-2" the subtotals of the check-box list, "-3" the total), 1 the class
// caption written downwards, 2 the name (a check box in the check-box list),
// 3 the balance text, 4 the account ID.
#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/DateValue.h"

class QLabel;
namespace Kit {
class ListBox;
}

namespace BalancePanel {

// One shown account with its balance in the book's sense (debit minus
// credit: a debt is negative). An account counts only from the day of its
// first transaction on; before that (and without any transaction) it shows
// "-" and adds nothing to the totals, its opening balance included.
struct Account {
    qint64 kanjo = 0;
    qint64 id = 0;
    QString idText;
    QString name;
    qint64 balance = 0;
    bool counts = false;
};
struct Balances {
    bool connected = false;
    QList<Account> assets;
    QList<Account> liabilities;
};
// Every shown account of both classes in display order, with its balance at
// the end of the day date8 (yyyymmdd): the balances of all accounts come from
// one aggregate of the posting core, never a query per account.
Balances read(const QString &date8);

// The date of the panel: the page date, or today when the panel is set to
// show today's balances (App.intGenzaidakaHyoji not 0).
DateValue balanceDate();
// "口座残高（2024年3月5日 現在）".
QString headingText(const DateValue &d);

// Rows of the class caption of a block of n rows from row s: the whole word
// in row s for n = 1, else the first character in row s + n/2 - 1 and the
// second in row s + n/2 + n%2. Empty for n = 0.
QList<int> captionRows(int start, int n);

// Rebuilds the plain list and the heading for the balance date. Gives false
// when the book could not be read (the list then has its columns only).
bool fillPlain(Kit::ListBox &list, QLabel &heading);
// Rebuilds the list with check boxes (subtotal rows and the net-assets row
// included). With keepTicks the ticks of up to two rows survive by (kind,
// ID); when two are ticked again, limitTicks runs. False when the book could
// not be read.
bool fillChecked(Kit::ListBox &list, QLabel &heading, bool keepTicks);

// The balance series chosen in a list: kind and ID of up to two series
// (-4 and -1 when none). Kinds: 1 asset, 2 liability, -1 all assets, -2 all
// liabilities, -3 all accounts.
struct Choice {
    qint64 kanjo1 = -4, kamoku1 = -1, kanjo2 = -4, kamoku2 = -1;
    qint64 count() const { return kanjo1 <= -4 ? 0 : (kanjo2 > -4 ? 2 : 1); }
};
// From the ticked rows of the check-box list, top first (nothing when the
// list is hidden or empty).
Choice choiceFromTicks(const Kit::ListBox &list);
// From the selected rows of the plain list.
Choice choiceFromSelection(const Kit::ListBox &list);
// Whether the balance history can show the choice.
bool historyAvailable(const Choice &c);
// Keeps the check-box list to two ticked rows: with two ticked, the other
// rows lose their check box (name indented 20 points); with fewer, every row
// has one again. Clears the row selection.
void limitTicks(Kit::ListBox &list);

// Colours of a cell by the row kind in column 0 (checkList: the list with
// check boxes); rows at or past the row count take the alternate background.
QColor backgroundColor(const Kit::ListBox &list, int row, int column, bool checkList);
QColor textColor(const Kit::ListBox &list, int row, int column, bool checkList);

} // namespace BalancePanel

#pragma once
// The data half of the chart-of-accounts window: the texts its account and
// item lists show (payment rule, first-use date, colour slots) and the one
// write that needs care, the move of a row by its display order.
#include <QList>
#include <QString>
#include <QVariantMap>

#include <QVariant>
#include <QtGlobal>
#include <optional>

class QSqlQuery;
namespace Kit {
class ListBox;
}

namespace KamokuListData {

// The payment-rule text of a liability: closing day s and payment day k as
// stored (k above 100: the month after), then the paying account's name.
// "15日締め 翌月10日払い ○○銀行".
QString PaymentRuleText(qint64 simeBi, qint64 kessaiBi, const QString &payingAccount);

// The SQL expression of the date of the first transaction of the account or
// item of class kanjo whose ID is idExpr (a column of the list's own query),
// 99999999 when it has none: one indexed look-up per side of the transaction
// table, read in the list's own statement, so that a look-up that fails
// fails the list's read.
QString FirstUseColumn(qint64 kanjo, const QString &idExpr);
// The list's text of such a date as the statement gives it.
QString FirstUseText(const QVariant &stored);
// "-" for "", "99999999" and "00000000", else the short Japanese date.
QString DateText(const QString &date8);

// Runs a list's statement. When it fails, the read box says so (once for
// this turn, with the database's reason) and the result is false: a list
// whose read fails or breaks off (operationDB::ReadToEnd) shows nothing.
bool RunListQuery(QSqlQuery &q, const QString &sql);

// The columns of a listed row that its editor guards, as the book held them
// (a NULL kept as NULL, never as the 0 the list shows): kept as the row's tag,
// so that the editor's store asks the row for what was read, not for what
// was shown.
QVariantMap Held(const QSqlQuery &q, const QList<QString> &columns);
QVariant HeldValue(const QVariant &rowTag, const QString &column);

// The colour slots of the expense list, row by row: the place of each shown
// item among the shown items, -1 for a hidden one (flag text "1").
QList<qint64> ColourSlots(const QList<QString> &hiddenFlags);

// A listed row: its ID and its display order as the book held it (a NULL
// kept as NULL, never as the 0 the list shows).
struct ListedOrder {
    qint64 id = 0;
    QVariant junban;
};
// The rows of a list of the window in their listed order, from the ID in
// column 0 and the order kept in the row's tag.
QList<ListedOrder> ListedOrders(const Kit::ListBox &list);

// One display order to write: the row at `row` of the listed rows takes
// `junban`.
struct OrderWrite {
    int row = 0;
    qint64 junban = 0;
};
// The orders that make listed rows s and n (neighbours, listed as the book
// sorts them: by order, a NULL first, then by ID) change places and leave
// every other row where it is listed. Where both have an order and the two
// orders tell them apart, they exchange them. A row without one (a book of
// an older build or another tool) reads as the 0 the list shows, and the two
// exchange what they show where that tells them apart; where it does not
// (two rows without an order, or two that share one), the rows from the top
// keep their orders as far as they still sort below the row above them and
// take the next order past it otherwise, a moved row without one always
// taking one. nullopt only where an order would pass the largest number an
// order can hold.
std::optional<QList<OrderWrite>> PlanMove(const QList<ListedOrder> &listed, int s, int n);

// Moves listed row s to n's place (its neighbour) in one transaction by the
// orders PlanMove gives, each row written only while it still holds the
// order listed (a NULL as NULL): a row deleted or moved elsewhere (another
// copy of the program, on the same book) leaves every row as it is, with
// *elsewhere set, so that the list and the book never part. The empty text
// on success or such a refusal, else the database's error message (nothing
// changed).
QString MoveJunban(qint64 kanjo, const QList<ListedOrder> &listed, int s, int n, bool *elsewhere);
// How an exchange ended: done, refused for rows changed elsewhere (whose box
// promises the list shown again), or failed, the book as listed.
enum class Exchanged { Done, Elsewhere, Failed };
// Says an exchange that did not happen, once: refused for rows changed
// elsewhere, or failed with `failure`.
Exchanged SayNotExchanged(const QString &failure, bool elsewhere);

} // namespace KamokuListData

#pragma once
// The data half of the chart-of-accounts window: the texts its account and
// item lists show (payment rule, first-use date, colour slots) and the one
// write that needs care, the exchange of two display-order values.
#include <QList>
#include <QString>
#include <QVariantMap>

class QSqlQuery;
class QVariant;
#include <QtGlobal>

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

// Exchanges the display orders of two rows of one class's table (1-4) in one
// database transaction: row idA, listed with junB, takes junA, and row idB,
// listed with junA, takes junB. Only while both rows still hold the orders
// listed: a row deleted elsewhere, or moved there (another copy of the
// program, on the same book), leaves both as they are, with *elsewhere set,
// so that no two rows ever share one order. The empty text on success or
// such a refusal, else the database's error message (nothing changed).
QString ExchangeJunban(qint64 kanjo, qint64 idA, qint64 junA, qint64 idB, qint64 junB, bool *elsewhere);
// How an exchange ended: done, refused for rows changed elsewhere (whose box
// promises the list shown again), or failed, the book as listed.
enum class Exchanged { Done, Elsewhere, Failed };
// Says an exchange that did not happen, once: refused for rows changed
// elsewhere, or failed with `failure`.
Exchanged SayNotExchanged(const QString &failure, bool elsewhere);

} // namespace KamokuListData

#pragma once
// The rows a search shows, built from its hits without any window: the
// income and expense list and the transfer list of the result window, and
// the per-item detail list with its running totals or balance steps. The
// search engine writes these rows into the windows' lists; the column
// contracts are described in ui/search/FindResultWindow.h and
// ui/search/KamokuTukiWindow.h.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "core/FindQuery.h"

namespace FindRows {

// One row of VededData as the lists need it.
struct Hit {
    QString id; // VededDataID as text
    qint64 kariKanjo = 0;
    qint64 kariID = 0;
    qint64 kasiKanjo = 0;
    qint64 kasiID = 0;
    QString kariIDText;
    QString kasiIDText;
    QString hiduke;    // yyyymmdd as stored
    qint64 amount = 0; // KarikataKingaku
    QString naiyo;
};

enum class Kind { Transfer, Expense, MinusExpense, Income, MinusIncome };
Kind KindOf(qint64 kariKanjo, qint64 kasiKanjo);

// Runs the query on the book, binding its values in order. False (and no
// hits) when the book refuses the statement, with the database's text in
// *error, or breaks off while its rows are read, said already and *error
// empty: a failed search is no search without hits.
bool ReadHits(const FindModule::Query &query, QList<Hit> &hits, QString *error = nullptr);
// The names and display orders of the accounts and items a list names,
// each read once per build with the checked look-ups. A row that is not
// there reads as no name (and sorts after every order of its class), as the
// lists show it; a read that fails is no blank name: the first failure is
// kept, every later answer is empty and the builder that asked shows no rows.
class Names {
public:
    QString name(qint64 kanjo, qint64 id);
    // Class digit followed by the display order as three digits.
    QString sortKey(qint64 kanjo, qint64 id);
    bool failed() const { return !failure_.isEmpty(); }
    // The failed look-up's reason.
    const QString &failure() const { return failure_; }

private:
    QHash<QPair<qint64, qint64>, QString> names_;
    QHash<QPair<qint64, qint64>, QString> keys_;
    QString failure_;
};
// The words that say a list was not shown because a name of it could not
// be read; the failure follows on the next line.
QString NamesFailedMessage();
// The number of rows the query selects (0 for an empty query); -1 when the
// book refuses it, with the database's text in *error.
qint64 CountHits(const FindModule::Query &query, QString *error = nullptr);

// ---- result window ----
struct ResultLists {
    QList<QStringList> syusi; // 19 columns; the total row last when not empty
    QList<QStringList> idou;  // 18 columns
    qint64 income = 0;        // totals of the rows the only-these filters keep;
    qint64 expense = 0;       // KeisanHuno when one leaves the 64-bit range
    // A name or display order that could not be read (its reason):
    // both lists are then empty.
    QString failure;
};
// Sorts the hits into the two lists, applies the only-these filters of the
// request (strFindKariKoredake / strFindKasiKoredake) and appends the total
// row ("-1" in column 0, totals in 15 and 16) to a non-empty income and
// expense list. bikouNissu writes the days since the previous hit into the
// remarks column.
ResultLists BuildResultLists(const QList<Hit> &hits, bool bikouNissu);

// ---- per-item detail ----
enum class Layout { BalanceHistory, ExpenseDetail, Standard };
struct DetailRun {
    Layout layout = Layout::Standard;
    qint64 budget = 0;        // expense detail: the item's budget for the period
    qint64 opening = 0;       // balance history: balance before the first hit
    qint64 rowsBefore = 0;    // rows already in the list (the opening row)
    qint64 historyKanjo = -1; // balance history: the account shown (0: all)
    qint64 historyKamoku = -1;
    qint64 bsKanjo = -1; // the request's either-side account class
};
// Column count of a layout (18 for the expense detail, else 17).
int DetailColumnCount(Layout layout);
// No rows, with the failed look-up's reason in *failure, when a
// name of them cannot be read.
QList<QStringList> BuildDetailRows(const QList<Hit> &hits, const DetailRun &run, QString *failure = nullptr);

// The text a transfer row carries in place of its description.
QString TransferPlaceholder();
// 800000000 + v as decimal text (past the 64-bit range where v is near its
// top); a failed total (KeisanHuno) keys as its text, 計算不能.
QString Key(qint64 v);
// The signed amount an income or expense amount key stands for, as its row
// shows the amount: a key below zero is a reversed entry's (a refund's)
// amount less 800000000, shown negated; "0" marks the side a row has no
// amount on and counts as zero; any other key is 800000000 plus the amount.
// False for a text that is no whole number, such as an empty cell.
bool KeyAmount(const QString &key, qint64 &amount);
// The text an amount key sorts by: the signed amount it stands for, or the
// key itself when it is no whole number.
QString AmountSortKey(const QString &key);

} // namespace FindRows

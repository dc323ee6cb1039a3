#pragma once
// The hidden per-account balance lists of the balance graphs, the balance
// sheet built from them, and the clicks that the rings and the sheet share
// (balance trend, balance history, breakdown of all accounts).
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/DateValue.h"

class GraphWindow;
class KamokuTukiWindow;
namespace Kit {
struct Element;
}

namespace BalanceSheet {

// The balance of a shown asset or liability account as of a day: opening
// balance plus every movement dated on or before it (signs by class), and
// whether it has any transaction by then. A balance beyond the 64-bit range
// is KeisanHuno.
struct AccountBalance {
    qint64 kanjo = 0;
    qint64 id = 0;
    QString name;
    bool begun = false;
    qint64 balance = 0;
};
// Every shown account, assets then liabilities, each in display order; one
// aggregate query. Empty when the book cannot be read.
std::optional<QList<AccountBalance>> shownBalances(const DateValue &asOf);

// A magnitude as the hidden lists hold it in column 1: its digits, or
// 計算不能 for one that could not be formed.
QString listAmount(qint64 magnitude);
// A hidden list's column 1 read back: KeisanHuno for 計算不能, the leading
// whole number otherwise ("-" and other text give 0).
qint64 listAmountValue(const QString &cell);

// Fills PlusList and MinusList of w with the balances of every shown asset
// and liability account as of asOf (one aggregate query); beyond maxRows
// rows per list the rest is merged into one row. Marks column 5 "1"/"2" for
// the accounts named. A balance that could not be formed stays on its own
// class's side, and the totals (ZandakaKeiPlus, ZandakaKeiMinus) it is part
// of are KeisanHuno. False when the book could not be read.
bool MakeKakusiZandakaList(GraphWindow &w, const DateValue &asOf, qint64 maxRows, qint64 asset1, qint64 asset2,
                           qint64 liability1, qint64 liability2);

// The balance sheet as of asOf: mode 2 the highlight view (switches to the
// detail view after a second), any other the detail view.
bool MakeTaisyakuTaisyoHyo(GraphWindow &w, const DateValue &asOf, qint64 mode, qint64 maxRows, qint64 asset1,
                           qint64 asset2, qint64 liability1, qint64 liability2);

// The detail view of the sheet shown in w, in a new window at w's place.
GraphWindow *ClickTaisyakuSyosai(GraphWindow &w);
// Side 1 a PlusList row, 2 a MinusList row (mZanHimokuKyouseiEnter, else
// mZanHimokuEnter), 3 the net assets: the balance trend of the account (all
// accounts' breakdown for a merged row; both sides' trend for 3).
void ClickZandakaSuii(GraphWindow &w, qint64 side, bool b);
// The same rows: the account's balance history up to the lists' date.
void ClickZandakaKensaku(GraphWindow &w, qint64 side);

// The row the pointer is on in a side's list (1 assets, 2 debts): its
// account ID and class (a "-" row holds the other class); none off the list.
struct SideRow {
    const Kit::Element *list;
    qint64 id;
    qint64 kanjo;
};
std::optional<SideRow> enteredRow(const GraphWindow &w, qint64 side);
// The rings of all accounts on day d, in a new window at w's place.
void openAllBreakdown(GraphWindow &w, const DateValue &d);

// The earlier form of the balance-history opener (no caller): the history
// window of the row's account, its start found by counting hits back in
// 365-day steps against 1500; the rings of all accounts for a merged row.
KamokuTukiWindow *ClickZandakaKensaku_bk(GraphWindow &w, qint64 side);

// Binds the sheet's hover, clicks and timer.
void installHandlers();

} // namespace BalanceSheet

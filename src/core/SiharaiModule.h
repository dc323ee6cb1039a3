#pragma once
// Outstanding payments of purchases and refunds booked on a liability (a
// credit card): one SiharaiMisai row per such transaction, dated by the card's
// closing day, payment day and weekend rules; its upkeep, the bulk
// re-derivation and the due check. Everything works on operationDB::VededDB.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "core/KanjoKamokuModule.h"
#include "platform/DateValue.h"

#include "storage/RowAsRead.h"

namespace SiharaiModule {

// True when the outstanding payments may have changed since the payments
// window last loaded them. Every writer of SiharaiMisai sets it; the openers
// and the window's refresh clear it.
extern bool BoolSiharaiSyuseiAri;

// ---- schedule ----

// The payment rule of a liability, as stored in Husai.
struct PaymentRule {
    qint64 kessaiKouzaID = 0; // paying asset account, below 1 none
    qint64 simeBi = 0;        // closing day 1-28, other values the month end
    qint64 simeDoniti = 0;    // 0 keep, 1 previous / 2 next business day
    qint64 kessaiBi = 0;      // payment day, +100 for the second payment day
    qint64 kessaiDoniti = 0;  // weekend rule of the payment day
};

// The payment date of a purchase made on `purchase` under `rule`: the first
// payment day after the (shifted) closing date that the purchase falls into,
// or the second one for a next-but-one rule. Only the calendar date counts;
// the result is at 00:00:00. The paying account is not looked at.
DateValue GetSiharaiBi(const DateValue &purchase, const PaymentRule &rule);

// Creates or rewrites the outstanding payment of one transaction (-1: the
// transaction inserted last on the book connection). 1 inserted, 2 the unpaid
// row rewritten, 3 the row is paid and was left alone, -1 nothing written (no
// connection, no such or no qualifying transaction, a liability below 1) or
// a read it needs or the write failed (after its message).
qint64 SetSiharaiData(qint64 vededDataID);
// Deletes every outstanding payment of the transaction, paid or not; an ID of
// 0 or less does nothing.
void SakujoSiharaiDataByVededID(qint64 vededDataID);

// ---- upkeep and due check ----

// Found when an unpaid row has a payment date on or before the date, NoRow
// when none has, Failed (with the reason) when the book could not be read.
// Says nothing.
KanjoKamokuModule::Lookup CheckSiharai(const DateValue &date);
// Writes the payment date and paying account of one row. A paying account of
// -1 (none) or a date outside 1900-2200 stores the no-date 99999999. True
// when the statement ran without a database error. A failure is said in its
// own box, or, given failure, not said and its reason left there for the
// caller's one box.
bool SyuseiSiharaiData(qint64 siharaiMisaiID, const DateValue &date, qint64 siharaiSisanID, QString *failure = nullptr);
// Deletes one row, paid or not; false when the statement failed, said as
// SyuseiSiharaiData says it.
bool SakujoSiharaiDataBySiharaiID(qint64 siharaiMisaiID, QString *failure = nullptr);
// The payments window's drop of one row it listed: deleted only while the
// book holds it as read (asRead: its columns as the window read them, NULL
// as NULL). GoneOrChanged where another copy of the program paid, moved,
// changed or dropped it since: nothing is deleted. A failure leaves its
// reason in *failure, said by the caller.
RowAsRead::Outcome SakujoSiharaiDataAsListed(qint64 siharaiMisaiID, const RowAsRead::Values &asRead, QString *failure);
// The payments window's change of one listed row's payment date and paying
// account, as SyuseiSiharaiData writes them, only while the book holds the
// row as read; said as SakujoSiharaiDataAsListed.
RowAsRead::Outcome SyuseiSiharaiDataAsListed(qint64 siharaiMisaiID, const RowAsRead::Values &asRead,
                                             const DateValue &date, qint64 siharaiSisanID, QString *failure);
// Re-derives the outstanding payments of every qualifying transaction dated
// from..to (yyyymmdd, both included) of one liability (above 0) or of all,
// in one database transaction, and reports the counts in a message. When a
// read it needs fails, that is said once and the run leaves the book as it
// was, with no counts.
void SetMatometeSiharaiData(const QString &from, const QString &to, qint64 husaiID);

// ---- the outstanding-payments window ----

// What an opener asks of the payments window: the load request of its
// refresh, its title, and whether to show the hint panel and select the first
// summary row.
struct WindowRequest {
    qint64 intMisai = 0;
    qint64 intTourai = 2; // 0 later than, 1 on or before, 3 equal to StrHiduke
    QString StrHiduke;
    qint64 intHusai = 0;
    qint64 intSisan = 0;
    QString title;
    bool showHint = false;
    bool selectFirstSummaryRow = false;
};
// Installed by the payments window: sets its load request, refreshes, shows
// itself and rebuilds the Window menu. Until it is installed the openers only
// clear the flag.
extern std::function<void(const WindowRequest &)> OpenWindowHook;

// The window on the rows due by the date (title "支払未済一覧：<date>時点支払日到来分").
void OpenSiharaibiTouraibun(const DateValue &date);
// The window on every unpaid row (title "支払未済一覧：全未済分").
void OpenSiharaiMisai();

// The login's question after the main window is shown: when a payment is due
// on the date, asks "期日の到来した支払があります。…" ("表示" / "表示しない") and
// opens the due view on "表示". True when it opened the window. A check that
// cannot be made is said ("期日の到来した支払を確認できませんでした。"), or,
// where unchecked is given, handed back in it (the reason) unsaid, for a
// login that has said its first failure already.
bool OfferDuePayments(const DateValue &date, QString *unchecked = nullptr);

} // namespace SiharaiModule

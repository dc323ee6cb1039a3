#pragma once
// The forms of the outstanding-payment writers that tell a database failure
// apart from "nothing to write"; the transaction writers use them to undo the
// transaction row together with a failed payment row.
#include <QString>
#include <QtGlobal>

namespace SiharaiModule::Detail {

// The words a payment row's box begins with: what did not happen.
QString NotRegisteredWords();
QString NotChangedWords();
QString NotRemovedWords();
// The reason in a box of the payment rows (said, or held for the caller's
// own box), without the words that begin it.
QString HeldReason(const QString &said);

// What setSiharaiData and setSiharaiDataFor give when a read they need failed
// or broke off part-way (said once); *dbError is true then as well, so that
// nothing is written from what was, or was not, read.
inline constexpr qint64 ReadFailed = -2;
// SetSiharaiData; *dbError becomes true when a write of SiharaiMisai failed
// or a read failed or broke off.
qint64 setSiharaiData(qint64 vededDataID, bool *dbError);
// The sides of a stored transaction, as the outstanding payment reads them.
struct StoredSides {
    qint64 hiduke = 0;
    qint64 kariKanjo = 0, kariKamokuID = 0, kariKingaku = 0;
    qint64 kasiKanjo = 0, kasiKamokuID = 0, kasiKingaku = 0;
};
// Whether a transaction of these sides has an outstanding payment: a
// purchase or other move paid from a liability, or income credited to one
// (a refund onto a card).
bool HasPaymentForm(qint64 kariKanjo, qint64 kasiKanjo);
// SetSiharaiData for transaction `id` whose stored sides the caller has just
// written itself (and so knows without reading them back).
qint64 setSiharaiDataFor(qint64 id, const StoredSides &sides, bool *dbError);
// SakujoSiharaiDataByVededID; false (after its message) when there is no
// connection or the look-up or the delete failed.
bool sakujoSiharaiDataByVededID(qint64 vededDataID);

} // namespace SiharaiModule::Detail

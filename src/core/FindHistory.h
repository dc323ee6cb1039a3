#pragma once
// The request of a balance history: the account, the end date and the cut
// that keeps it to a row limit, and the balance before its first entry.
#include <QString>
#include <QtGlobal>

namespace FindModule {

// Resets the request and sets it to the entries of one account (kanjo 1 or
// 2 with its ID) or of all accounts (kanjo 0) up to endDate, starting the
// day after the entry at place maxRows + 1 from the newest, so that at most
// maxRows entries and only whole days are listed. Returns the opening
// amount: the balance (what is owed, for a liability; the net assets, for
// all accounts) before the first listed entry. A cut or a sum that cannot be
// read, or an opening beyond the 64-bit range, is reported and gives 0 with
// *ok false: the caller opens no history.
qint64 PrepareZandakaRireki(qint64 kanjo, qint64 kamokuID, const QString &endDate, qint64 maxRows, bool *ok = nullptr);

} // namespace FindModule

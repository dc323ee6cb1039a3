#pragma once
// Month totals of every account, kept beside the open book for the sums and
// balances; not for other modules.
//
// The table temp.PostingMonthSum holds, per account class, account ID and
// month (yyyymm = Hiduke / 100), the debit total minus the credit total of
// the transactions of that month. It lives in the connection's temporary
// database only, so the book file is untouched, and three temporary triggers
// on VededData keep it in step with every insert, delete and change of a
// date, side or amount made through the connection, by any module. Writes
// that are rolled back take their month totals back with them. A sum over
// many months then reads a few hundred month totals instead of every
// transaction, and only its two partial end months from VededData.
//
// Only rows with an integer date of 0 or later count in the month totals;
// every writer of the book stores dates as yyyymmdd integers.
#include <QtGlobal>

namespace PostingSumCache {

// Makes sure that the month totals of the open book's connection are there,
// building them from the transactions when the connection has none yet (a
// new or reopened connection, or a write that dropped them). False when they
// cannot be had; the callers then sum the transactions themselves.
bool ensure();

// The month of a date bound yyyymmdd.
inline qint64 monthOf(qint64 date)
{
    return date / 100;
}

} // namespace PostingSumCache

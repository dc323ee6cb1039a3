#pragma once
// The public-holiday rules: rows of Syukujitu in the application database,
// shared by every book.
#include <QString>
#include <QtGlobal>

namespace SyukujituModule {

// Inserts one rule through operationDB::AppDB, connecting it first (the
// connection is left open). Kind 0 (fixed date) and 2 (excluded date) store
// the day; any other kind is stored as 1 (n-th weekday) with the occurrence
// and the weekday. Returns false, after showing "Error:" with the database's
// message, when the insert is rejected; false without a message when the
// database cannot be connected.
bool AddDBSyukujitu(qint64 kind, qint64 month, qint64 day, qint64 occurrence, qint64 weekday, const QString &name,
                    qint64 firstYear, qint64 lastYear, qint64 hurikae);

// Inserts the 45 default rules in one transaction (or in the caller's, when
// one is already running); deletes nothing. False, with the rows of this call
// undone, when the database cannot be connected or rejects a rule.
bool makeDefaultSyukujitu();

} // namespace SyukujituModule

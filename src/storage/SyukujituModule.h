#pragma once
// The public-holiday rules: rows of Syukujitu in the application database,
// shared by every book.
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

namespace SyukujituModule {

// Inserts one rule through operationDB::AppDB, connecting it first (the
// connection is left open). Kind 0 (fixed date) and 2 (excluded date) store
// the day; any other kind is stored as 1 (n-th weekday) with the occurrence
// and the weekday. Returns false, after showing 「祝日の設定を記録できません
// でした。」 with the database's reason, when the insert is rejected (where
// failure is given, no box: the reason is handed back in it); false without a
// message when the database cannot be connected.
bool AddDBSyukujitu(qint64 kind, qint64 month, qint64 day, qint64 occurrence, qint64 weekday, const QString &name,
                    qint64 firstYear, qint64 lastYear, qint64 hurikae, QString *failure = nullptr);

// Inserts the 45 default rules in one transaction (or in the caller's, when
// one is already running); deletes nothing. False, with the rows of this call
// undone, when the database cannot be connected or rejects a rule: said, or
// handed back in failure as AddDBSyukujitu does.
bool makeDefaultSyukujitu(QString *failure = nullptr);

// Deletes the rule with the ID while it is still as asRead holds it (every
// column as read); false with the database's reason in failure, or, where the
// rule is gone or no longer as read (another rule may have its ID), with
// *gone set and the words of that in failure.
bool DeleteSyukujitu(qint64 id, const QSqlRecord &asRead, QString *failure, bool *gone);

// The words of a rule that is no longer as this copy listed it, said after
// what did not happen.
QString GoneElsewhereWords();

} // namespace SyukujituModule

#pragma once
// Shared helpers of the chart-of-accounts functions; not for other modules.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

namespace KanjoKamokuModule::Detail {

// The open book's connection.
QSqlDatabase book();
// Brings the book connection up when it is down; false when it cannot be.
bool connectBook();
// The OK box with the message only, 440 x 204.
void box(const QString &message);
// Prepares sql, binds the values in order and runs it. On failure the
// query's lastError() is the database's own error, also when the statement
// could not be prepared (a missing table, say).
bool run(QSqlQuery &q, const QString &sql, const QVariantList &values = {});

// Table and ID column of an account class; nullptr outside 1-4.
struct ClassTable {
    const char *table;
    const char *idColumn;
};
const ClassTable *classTable(qint64 kanjo);

} // namespace KanjoKamokuModule::Detail

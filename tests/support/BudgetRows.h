#pragma once
// The open book's budgets as one text, for the budget commands' sweeps.
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "storage/operationDB.h"

// "year/month item: amount", a row a line, in the order of year, month and
// item.
inline QString budgetRows()
{
    QStringList rows;
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT Nen, Getu, HiyoID, Yosangaku FROM Yosan ORDER BY Nen, Getu, HiyoID"));
    while (q.next())
        rows << QStringLiteral("%1/%2 %3: %4")
                    .arg(q.value(0).toLongLong())
                    .arg(q.value(1).toLongLong())
                    .arg(q.value(2).toLongLong())
                    .arg(q.value(3).toLongLong());
    return rows.join(u'\n');
}

#pragma once
// A chart of accounts whose items or accounts table spans many pages, for
// damaging its middle page with BrokenRead::DamageMiddle: the rows that lay
// on that page can no longer be read by ID, the others still can.
//
// Header-only, like BookFixture.h.
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "core/KanjoKamokuModule.h"
#include "storage/operationDB.h"

namespace DamagedChart {

// Adds n shown rows to the table of the class (1 assets, 4 expense items),
// IDs and order from `first` on, named prefix + a four-digit number. A few
// hundred rows span enough pages for the damage.
inline ::testing::AssertionResult AddMany(qint64 kanjo, int n, qint64 first = 101,
                                          const QString &prefix = QStringLiteral("費目"))
{
    QString sql;
    if (kanjo == 4)
        sql = QStringLiteral("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
                             "SELECT ? + i, ? || printf('%04d', i), 0, 0, ? + i, 0 FROM n");
    else if (kanjo == 1)
        sql = QStringLiteral("INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, "
                             "SaisyuZandaka, SyuryoHiduke, Junban, Sakujo) "
                             "SELECT ? + i, ? || printf('%04d', i), 0, 1, 0, 0, 0, 0, ? + i, 0 FROM n");
    else
        return ::testing::AssertionFailure() << "class " << kanjo << " is not made here";
    QSqlQuery q(operationDB::VededDB);
    if (!q.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ") +
                   sql))
        return ::testing::AssertionFailure() << q.lastError().text().toStdString();
    for (const QVariant &v : QVariantList{n - 1, first, prefix, first})
        q.addBindValue(v);
    if (!q.exec())
        return ::testing::AssertionFailure() << q.lastError().text().toStdString();
    return ::testing::AssertionSuccess();
}

// The IDs from `from` to `to` of the class whose row can no longer be read.
inline QList<qint64> Unreadable(qint64 kanjo, qint64 from, qint64 to)
{
    QList<qint64> ids;
    for (qint64 id = from; id <= to; ++id)
        if (KanjoKamokuModule::LookupKamokuMei(kanjo, id).failed())
            ids << id;
    return ids;
}

} // namespace DamagedChart

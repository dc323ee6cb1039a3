#pragma once
// Holiday rules that cannot be read: the table Syukujitu of the application
// database filled past its default rules with rules that match no day, over
// many pages, and its middle page damaged, so that every read of the rules
// that gets there breaks off or fails.
//
// Header-only, like BrokenRead.h.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "storage/operationDB.h"
#include "support/BrokenRead.h"

namespace HolidayDamage {

// Damages the rules of operationDB::AppDB (connected first); the default
// rules stay on the first page, before the damage.
inline void damageRules()
{
    QSqlDatabase &db = operationDB::AppDB;
    ASSERT_TRUE(db.isOpen() || db.open()) << db.lastError().text().toStdString();
    {
        // 31 June never comes: these rules change no day.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 400) "
            "INSERT INTO Syukujitu (Sitei, Tuki, Niti, Nannohi, Kaisinen, Syuryonen, Hurikae) "
            "SELECT 0, 6, 31, 'filler ' || x || ' ' || substr(hex(zeroblob(150)), 1, 300), 0, 9999, 1 FROM n")))
            << q.lastError().text().toStdString();
    }
    ASSERT_TRUE(BrokenRead::DamageMiddle(db, QStringLiteral("Syukujitu")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(db, QStringLiteral("Syukujitu")));
}

} // namespace HolidayDamage

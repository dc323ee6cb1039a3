// Sums of an account over a date range and balances, all computed by the
// database's aggregates over the account and date indexes.
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "core/PostingSums.h"
#include "storage/App.h"

namespace {

using PostingDb::toInt64;

// The total of one side. Absent rows and a failed query count as 0.
qint64 sideTotal(bool debit, qint64 kanjo, qint64 kamokuID, qint64 from, qint64 to)
{
    const QString side = debit ? QStringLiteral("Karikata") : QStringLiteral("Kasikata");
    QString sql = QStringLiteral("SELECT SUM(%1Kingaku) FROM VededData WHERE %1Kanjo = ?").arg(side);
    if (kamokuID >= 1)
        sql += QStringLiteral(" AND %1KamokuID = ?").arg(side);
    sql += QStringLiteral(" AND Hiduke >= ? AND Hiduke <= ?");
    PostingDb::Stmt q(PostingDb::book(), sql);
    q.bind(kanjo);
    if (kamokuID >= 1)
        q.bind(kamokuID);
    q.bind(from).bind(to);
    if (!q.exec() || !q.query().next())
        return 0;
    return toInt64(q.query().value(0));
}

// Date bounds compare as numbers, as the INTEGER column holds them.
qint64 bound(const QString &date)
{
    return PostingDb::toInt64(date);
}

} // namespace

qint64 TomekariApp::GetKanjoKamokuSyukei(qint64 kanjo, qint64 kamokuID, const QString &fromDate, const QString &toDate)
{
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return 0;
    }
    const qint64 from = bound(fromDate), to = bound(toDate);
    return sideTotal(true, kanjo, kamokuID, from, to) - sideTotal(false, kanjo, kamokuID, from, to);
}

qint64 TomekariApp::GetAllZandaka(const DateValue &date, bool includeHidden)
{
    if (!PostingDb::connectBook())
        return 0;
    // Every account's movement counts from its start date, which is
    // "00000000" for every account.
    const QString shown = includeHidden ? QString() : QStringLiteral(" WHERE Sakujo <> 1");
    const QString sql =
        QStringLiteral("SELECT "
                       "(SELECT SUM(KaisiZandaka) FROM Sisan%1), "
                       "(SELECT SUM(KarikataKingaku) FROM VededData WHERE KarikataKanjo = 1 AND Hiduke >= 0 AND "
                       "Hiduke <= :d AND KarikataKamokuID IN (SELECT SisanID FROM Sisan%1)), "
                       "(SELECT SUM(KasikataKingaku) FROM VededData WHERE KasikataKanjo = 1 AND Hiduke >= 0 AND "
                       "Hiduke <= :d AND KasikataKamokuID IN (SELECT SisanID FROM Sisan%1)), "
                       "(SELECT SUM(KaisiZandaka) FROM Husai%1), "
                       "(SELECT SUM(KarikataKingaku) FROM VededData WHERE KarikataKanjo = 2 AND Hiduke >= 0 AND "
                       "Hiduke <= :d AND KarikataKamokuID IN (SELECT HusaiID FROM Husai%1)), "
                       "(SELECT SUM(KasikataKingaku) FROM VededData WHERE KasikataKanjo = 2 AND Hiduke >= 0 AND "
                       "Hiduke <= :d AND KasikataKamokuID IN (SELECT HusaiID FROM Husai%1))")
            .arg(shown);
    QSqlQuery q(PostingDb::book());
    q.prepare(sql);
    q.bindValue(QStringLiteral(":d"), DateModule::Get8KetaFromDate(date).toLongLong());
    if (!q.exec() || !q.next())
        return 0;
    return toInt64(q.value(0)) + toInt64(q.value(1)) - toInt64(q.value(2)) + toInt64(q.value(3)) + toInt64(q.value(4)) -
           toInt64(q.value(5));
}

bool TomekariApp::GetKanjoKamokuAriNasi(qint64 kanjo, qint64 kamokuID, const QString &fromDate, const QString &toDate)
{
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return false;
    }
    for (const QString &side : {QStringLiteral("Karikata"), QStringLiteral("Kasikata")}) {
        QString sql = QStringLiteral("SELECT 1 FROM VededData WHERE %1Kanjo = ?").arg(side);
        if (kamokuID != -1)
            sql += QStringLiteral(" AND %1KamokuID = ?").arg(side);
        sql += QStringLiteral(" AND Hiduke >= ? AND Hiduke <= ? LIMIT 1");
        QSqlQuery q(PostingDb::book());
        q.prepare(sql);
        q.addBindValue(kanjo);
        if (kamokuID != -1)
            q.addBindValue(kamokuID);
        q.addBindValue(bound(fromDate));
        q.addBindValue(bound(toDate));
        if (q.exec() && q.next())
            return true;
    }
    return false;
}

namespace PostingSums {

QHash<qint64, qint64> GetKamokuBetuSyukei(qint64 kanjo, const QString &fromDate, const QString &toDate)
{
    QHash<qint64, qint64> sums;
    if (!PostingDb::connectBook())
        return sums;
    QSqlQuery q(PostingDb::book());
    q.prepare(QStringLiteral("SELECT KarikataKamokuID, SUM(KarikataKingaku) FROM VededData WHERE KarikataKanjo = ? "
                             "AND Hiduke >= ? AND Hiduke <= ? GROUP BY KarikataKamokuID "
                             "UNION ALL "
                             "SELECT KasikataKamokuID, -SUM(KasikataKingaku) FROM VededData WHERE KasikataKanjo = ? "
                             "AND Hiduke >= ? AND Hiduke <= ? GROUP BY KasikataKamokuID"));
    for (int i = 0; i < 2; ++i) {
        q.addBindValue(kanjo);
        q.addBindValue(bound(fromDate));
        q.addBindValue(bound(toDate));
    }
    if (!q.exec())
        return sums;
    while (q.next())
        sums[toInt64(q.value(0))] += toInt64(q.value(1));
    return sums;
}

QList<KamokuZandaka> GetKamokuBetuZandaka(const QString &date, bool includeHidden)
{
    QList<KamokuZandaka> result;
    if (!PostingDb::connectBook())
        return result;
    const QString shown = includeHidden ? QString() : QStringLiteral(" WHERE a.Sakujo <> 1");
    const QString movement =
        QStringLiteral("LEFT JOIN (SELECT KarikataKamokuID AS id, SUM(KarikataKingaku) AS t FROM VededData "
                       "WHERE KarikataKanjo = %1 AND Hiduke >= 0 AND Hiduke <= :d GROUP BY KarikataKamokuID) dr "
                       "ON dr.id = a.%2 "
                       "LEFT JOIN (SELECT KasikataKamokuID AS id, SUM(KasikataKingaku) AS t FROM VededData "
                       "WHERE KasikataKanjo = %1 AND Hiduke >= 0 AND Hiduke <= :d GROUP BY KasikataKamokuID) cr "
                       "ON cr.id = a.%2");
    const QString sql =
        QStringLiteral("SELECT 1, a.SisanID, IFNULL(a.KaisiZandaka, 0) + IFNULL(dr.t, 0) - IFNULL(cr.t, 0), a.Junban "
                       "FROM Sisan a ") +
        movement.arg(1).arg(QStringLiteral("SisanID")) + shown +
        QStringLiteral(" UNION ALL SELECT 2, a.HusaiID, IFNULL(a.KaisiZandaka, 0) + IFNULL(dr.t, 0) - "
                       "IFNULL(cr.t, 0), a.Junban FROM Husai a ") +
        movement.arg(2).arg(QStringLiteral("HusaiID")) + shown + QStringLiteral(" ORDER BY 1, 4, 2");
    QSqlQuery q(PostingDb::book());
    q.prepare(sql);
    q.bindValue(QStringLiteral(":d"), bound(date));
    if (!q.exec())
        return result;
    while (q.next())
        result.append(KamokuZandaka{toInt64(q.value(0)), toInt64(q.value(1)), toInt64(q.value(2))});
    return result;
}

} // namespace PostingSums

// Sums of an account over a date range and balances, all computed by the
// database's aggregates: over the account and date indexes for the days of
// partial months, over the month totals of core/PostingSumCache.h for the
// whole months in between.
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "core/PostingSumCache.h"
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

qint64 directMovement(qint64 kanjo, qint64 kamokuID, qint64 from, qint64 to)
{
    if (from > to)
        return 0;
    return sideTotal(true, kanjo, kamokuID, from, to) - sideTotal(false, kanjo, kamokuID, from, to);
}

// The month totals of the months strictly between two months.
qint64 monthsBetween(qint64 kanjo, qint64 kamokuID, qint64 afterMonth, qint64 beforeMonth)
{
    QString sql = QStringLiteral("SELECT SUM(Total) FROM temp.PostingMonthSum WHERE Kanjo = ?");
    if (kamokuID >= 1)
        sql += QStringLiteral(" AND KamokuID = ?");
    sql += QStringLiteral(" AND Nengetu > ? AND Nengetu < ?");
    PostingDb::Stmt q(PostingDb::book(), sql);
    q.bind(kanjo);
    if (kamokuID >= 1)
        q.bind(kamokuID);
    q.bind(afterMonth).bind(beforeMonth);
    if (!q.exec() || !q.query().next())
        return 0;
    return toInt64(q.query().value(0));
}

// Debit total minus credit total dated from..to: the days of the first and
// the last month from the transactions, the months in between from their
// month totals.
qint64 movement(qint64 kanjo, qint64 kamokuID, qint64 from, qint64 to)
{
    const qint64 fm = PostingSumCache::monthOf(from), tm = PostingSumCache::monthOf(to);
    if (from < 0 || fm + 1 >= tm || !PostingSumCache::ensure())
        return directMovement(kanjo, kamokuID, from, to);
    return directMovement(kanjo, kamokuID, from, fm * 100 + 99) + monthsBetween(kanjo, kamokuID, fm, tm) +
           directMovement(kanjo, kamokuID, tm * 100, to);
}

} // namespace

qint64 TomekariApp::GetKanjoKamokuSyukei(qint64 kanjo, qint64 kamokuID, const QString &fromDate, const QString &toDate)
{
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return 0;
    }
    return movement(kanjo, kamokuID, bound(fromDate), bound(toDate));
}

qint64 TomekariApp::GetAllZandaka(const DateValue &date, bool includeHidden)
{
    if (!PostingDb::connectBook())
        return 0;
    qint64 total = 0;
    for (const PostingSums::KamokuZandaka &z :
         PostingSums::GetKamokuBetuZandaka(DateModule::Get8KetaFromDate(date), includeHidden))
        total += z.zandaka;
    return total;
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
        PostingDb::Stmt q(PostingDb::book(), sql);
        q.bind(kanjo);
        if (kamokuID != -1)
            q.bind(kamokuID);
        q.bind(bound(fromDate)).bind(bound(toDate));
        if (q.exec() && q.query().next())
            return true;
    }
    return false;
}

namespace PostingSums {

void Prepare()
{
    PostingSumCache::ensure();
}

namespace {

// Adds the movement per ID of one class dated from..to, from the
// transactions. The class test is kept off the account indexes ("+") so
// that the date index reads only the days asked for.
void addDirectByID(QHash<qint64, qint64> &sums, qint64 kanjo, qint64 from, qint64 to)
{
    if (from > to)
        return;
    PostingDb::Stmt q(
        PostingDb::book(),
        QStringLiteral("SELECT KarikataKamokuID, SUM(KarikataKingaku) FROM VededData "
                       "WHERE +KarikataKanjo = ? AND Hiduke >= ? AND Hiduke <= ? GROUP BY KarikataKamokuID "
                       "UNION ALL "
                       "SELECT KasikataKamokuID, -SUM(KasikataKingaku) FROM VededData "
                       "WHERE +KasikataKanjo = ? AND Hiduke >= ? AND Hiduke <= ? GROUP BY KasikataKamokuID"));
    q.bind(kanjo).bind(from).bind(to).bind(kanjo).bind(from).bind(to);
    if (!q.exec())
        return;
    while (q.query().next())
        sums[toInt64(q.query().value(0))] += toInt64(q.query().value(1));
}

} // namespace

QHash<qint64, qint64> GetKamokuBetuSyukei(qint64 kanjo, const QString &fromDate, const QString &toDate)
{
    QHash<qint64, qint64> sums;
    if (!PostingDb::connectBook())
        return sums;
    const qint64 from = bound(fromDate), to = bound(toDate);
    const qint64 fm = PostingSumCache::monthOf(from), tm = PostingSumCache::monthOf(to);
    if (from < 0 || fm + 1 >= tm || !PostingSumCache::ensure()) {
        addDirectByID(sums, kanjo, from, to);
        return sums;
    }
    addDirectByID(sums, kanjo, from, fm * 100 + 99);
    addDirectByID(sums, kanjo, tm * 100, to);
    PostingDb::Stmt q(PostingDb::book(), QStringLiteral("SELECT KamokuID, SUM(Total) FROM temp.PostingMonthSum "
                                                        "WHERE Kanjo = ? AND Nengetu > ? AND Nengetu < ? "
                                                        "GROUP BY KamokuID"));
    q.bind(kanjo).bind(fm).bind(tm);
    if (q.exec()) {
        while (q.query().next())
            sums[toInt64(q.query().value(0))] += toInt64(q.query().value(1));
    }
    // Accounts whose months cancel out are no different from accounts
    // without transactions.
    for (auto it = sums.begin(); it != sums.end();)
        it = it.value() == 0 ? sums.erase(it) : std::next(it);
    return sums;
}

QList<KamokuZandaka> GetKamokuBetuZandaka(const QString &date, bool includeHidden)
{
    QList<KamokuZandaka> result;
    if (!PostingDb::connectBook())
        return result;
    const qint64 to = bound(date);
    // With the month totals the transactions are read only from the first
    // day of the date's month on, through the date index ("+" keeps the
    // class test off the account indexes, which would read every row of the
    // class).
    const bool months = to >= 0 && PostingSumCache::ensure();
    const qint64 lo = months ? PostingSumCache::monthOf(to) * 100 : 0;
    const QString shown = includeHidden ? QString() : QStringLiteral(" WHERE a.Sakujo <> 1");
    QString joins = QStringLiteral(
        "LEFT JOIN (SELECT KarikataKamokuID AS id, SUM(KarikataKingaku) AS t FROM VededData "
        "WHERE +KarikataKanjo = %1 AND Hiduke >= :lo AND Hiduke <= :d GROUP BY KarikataKamokuID) dr ON dr.id = a.%2 "
        "LEFT JOIN (SELECT KasikataKamokuID AS id, SUM(KasikataKingaku) AS t FROM VededData "
        "WHERE +KasikataKanjo = %1 AND Hiduke >= :lo AND Hiduke <= :d GROUP BY KasikataKamokuID) cr ON cr.id = a.%2 ");
    if (months)
        joins += QStringLiteral("LEFT JOIN (SELECT KamokuID AS id, SUM(Total) AS t FROM temp.PostingMonthSum "
                                "WHERE Kanjo = %1 AND Nengetu < :m GROUP BY KamokuID) mo ON mo.id = a.%2 ");
    const QString monthPart = months ? QStringLiteral(" + IFNULL(mo.t, 0)") : QString();
    const QString sql =
        QStringLiteral("SELECT 1, a.SisanID, IFNULL(a.KaisiZandaka, 0) + IFNULL(dr.t, 0) - IFNULL(cr.t, 0)") +
        monthPart + QStringLiteral(", a.Junban FROM Sisan a ") + joins.arg(1).arg(QStringLiteral("SisanID")) + shown +
        QStringLiteral(
            " UNION ALL SELECT 2, a.HusaiID, IFNULL(a.KaisiZandaka, 0) + IFNULL(dr.t, 0) - IFNULL(cr.t, 0)") +
        monthPart + QStringLiteral(", a.Junban FROM Husai a ") + joins.arg(2).arg(QStringLiteral("HusaiID")) + shown +
        QStringLiteral(" ORDER BY 1, 4, 2");
    QSqlQuery q(PostingDb::book());
    q.prepare(sql);
    q.bindValue(QStringLiteral(":lo"), lo);
    q.bindValue(QStringLiteral(":d"), to);
    if (months)
        q.bindValue(QStringLiteral(":m"), PostingSumCache::monthOf(to));
    if (!q.exec())
        return result;
    while (q.next())
        result.append(KamokuZandaka{toInt64(q.value(0)), toInt64(q.value(1)), toInt64(q.value(2))});
    return result;
}

} // namespace PostingSums

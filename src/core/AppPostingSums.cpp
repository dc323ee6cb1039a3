// Sums of an account over a date range and balances, all computed by the
// database's aggregates over the covering indexes of the two sides of a
// transaction, (side class, side ID, Hiduke, side amount): the sum of one
// account is a single index range, and a class is summed account by account
// over the IDs found in that index, so that no query reads the transactions
// outside the dates asked for. The database gives the sums only: every amount
// it gives is read as a whole number, and balances and totals are formed here,
// where a total beyond the 64-bit range fails instead of turning into an
// inexact real.
#include <QSqlError>
#include <QSqlQuery>
#include <limits>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "platform/Messages.h"
#include "core/PostingSums.h"
#include "storage/App.h"

namespace {

using PostingDb::toInt64;

QString sideName(bool debit)
{
    return debit ? QStringLiteral("Karikata") : QStringLiteral("Kasikata");
}

// True when the book can be read. The sums read the side indexes over long
// ranges (about 12 MB on a book of twenty years); with SQLite's default page
// cache of 2 MB every balance would read them from the file again. The
// setting belongs to the connection, not to the file, and costs next to
// nothing when it is already made.
bool readyToSum()
{
    if (!PostingDb::connectBook())
        return false;
    PostingDb::Stmt(PostingDb::book(), QStringLiteral("PRAGMA cache_size = -65536")).exec();
    return true;
}

// Date bounds compare as numbers, as the INTEGER column holds them.
qint64 bound(const QString &date)
{
    return PostingDb::toInt64(date);
}

// Reports a failed sum once and marks it for the caller. A sum whose query
// failed is never taken as 0: the caller gets ok false and stops.
void failed(bool *ok, const QString &error)
{
    PostingDb::box(QStringLiteral("金額の合計を計算できませんでした。") + QChar(13) + error);
    if (ok)
        *ok = false;
}

// The caller's ok made false for a total that could not be formed; the total
// functions have said it already.
void notFormed(bool *ok)
{
    if (ok)
        *ok = false;
}

// The total of one side of one account; absent rows count as 0. False
// (reported) when the query failed or the total is no amount.
bool accountSideTotal(bool debit, qint64 kanjo, qint64 kamokuID, qint64 from, qint64 to, qint64 &total, bool *ok)
{
    PostingDb::Stmt q(PostingDb::book(), QStringLiteral("SELECT SUM(%1Kingaku) FROM VededData WHERE %1Kanjo = ? AND "
                                                        "%1KamokuID = ? AND Hiduke >= ? AND Hiduke <= ?")
                                             .arg(sideName(debit)));
    q.bind(kanjo).bind(kamokuID).bind(from).bind(to);
    if (!q.exec() || !q.query().next()) {
        failed(ok, PostingDb::errorText(q.query()));
        return false;
    }
    total = TomekariApp::KingakuOfSql(q.query().value(0));
    if (TomekariApp::IsKeisanHuno(total)) {
        notFormed(ok);
        return false;
    }
    return true;
}

// The totals of one side of every ID of a class dated from..to: one row per
// ID that the class has on that side (NULL IDs as one row of their own),
// NULL where the ID has no transaction in the range. The IDs are walked in
// the side's index one seek at a time, and each is summed over its own date
// range of that index. Bound values: class, class, class, from, to, class,
// from, to.
QString classSideSql(bool debit)
{
    return QStringLiteral("WITH RECURSIVE ids(i) AS ("
                          "SELECT (SELECT %1KamokuID FROM VededData WHERE %1Kanjo = ? AND %1KamokuID IS NOT NULL "
                          "ORDER BY %1KamokuID LIMIT 1) "
                          "UNION ALL SELECT (SELECT %1KamokuID FROM VededData WHERE %1Kanjo = ? AND %1KamokuID > ids.i "
                          "ORDER BY %1KamokuID LIMIT 1) FROM ids WHERE ids.i IS NOT NULL) "
                          "SELECT i, (SELECT SUM(%1Kingaku) FROM VededData WHERE %1Kanjo = ? AND %1KamokuID = ids.i "
                          "AND Hiduke >= ? AND Hiduke <= ?) FROM ids WHERE i IS NOT NULL "
                          "UNION ALL SELECT NULL, (SELECT SUM(%1Kingaku) FROM VededData WHERE %1Kanjo = ? "
                          "AND %1KamokuID IS NULL AND Hiduke >= ? AND Hiduke <= ?)")
        .arg(sideName(debit));
}

// Adds the debit totals and subtracts the credit totals of every ID of a
// class dated from..to into sums; IDs without transactions in the range
// stay absent. False (reported) when a query failed or a total left the
// range.
bool addClassByID(QHash<qint64, qint64> &sums, qint64 kanjo, qint64 from, qint64 to, bool *ok)
{
    if (from > to)
        return true;
    for (const bool debit : {true, false}) {
        PostingDb::Stmt q(PostingDb::book(), classSideSql(debit));
        q.bind(kanjo).bind(kanjo).bind(kanjo).bind(from).bind(to).bind(kanjo).bind(from).bind(to);
        if (!q.exec()) {
            failed(ok, PostingDb::errorText(q.query()));
            return false;
        }
        while (q.query().next()) {
            if (q.query().value(1).isNull())
                continue;
            const qint64 t = TomekariApp::KingakuOfSql(q.query().value(1));
            qint64 &sum = sums[toInt64(q.query().value(0))];
            sum = debit ? TomekariApp::KingakuWa(sum, t) : TomekariApp::KingakuSa(sum, t);
            if (TomekariApp::IsKeisanHuno(sum)) {
                notFormed(ok);
                return false;
            }
        }
        // A read that broke off has said it (a sum beyond the range as the
        // one total box); the sums of part of the IDs are no result.
        if (!operationDB::ReadToEnd(q.query())) {
            notFormed(ok);
            return false;
        }
    }
    return true;
}

// Debit total minus credit total dated from..to of one account, or of the
// whole class when kamokuID is below 1; 0 with ok false when it failed.
qint64 movement(qint64 kanjo, qint64 kamokuID, qint64 from, qint64 to, bool *ok)
{
    if (from > to)
        return 0;
    if (kamokuID >= 1) {
        qint64 debit = 0, credit = 0;
        if (!accountSideTotal(true, kanjo, kamokuID, from, to, debit, ok) ||
            !accountSideTotal(false, kanjo, kamokuID, from, to, credit, ok))
            return 0;
        const qint64 net = TomekariApp::KingakuSa(debit, credit);
        if (TomekariApp::IsKeisanHuno(net)) {
            notFormed(ok);
            return 0;
        }
        return net;
    }
    QHash<qint64, qint64> sums;
    if (!addClassByID(sums, kanjo, from, to, ok))
        return 0;
    // The accounts come in the hash's order, which changes from run to run:
    // the running total keeps every partial sum, so the class's total fails
    // exactly when it leaves the range, whatever the order.
    TomekariApp::KingakuRuikei total;
    for (const qint64 v : std::as_const(sums))
        total.add(v);
    const qint64 t = total.value();
    if (TomekariApp::IsKeisanHuno(t)) {
        notFormed(ok);
        return 0;
    }
    return t;
}

} // namespace

qint64 TomekariApp::GetKanjoKamokuSyukei(qint64 kanjo, qint64 kamokuID, const QString &fromDate, const QString &toDate,
                                         bool *ok)
{
    if (ok)
        *ok = true;
    if (!readyToSum()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        if (ok)
            *ok = false;
        return 0;
    }
    return movement(kanjo, kamokuID, bound(fromDate), bound(toDate), ok);
}

qint64 TomekariApp::GetAllZandaka(const DateValue &date, bool includeHidden, bool *ok)
{
    if (ok)
        *ok = true;
    bool read = true;
    const QList<PostingSums::KamokuZandaka> all =
        PostingSums::GetKamokuBetuZandaka(DateModule::Get8KetaFromDate(date), includeHidden, &read);
    if (!read) {
        if (ok)
            *ok = false;
        return 0;
    }
    // A balance that cannot be formed, or a net worth beyond the range, makes
    // the net worth KeisanHuno, said once; the book was read, so ok stays true
    // and the caller shows 計算不能 where the total goes. Large assets against
    // large debts fail nothing that fits.
    TomekariApp::KingakuRuikei total;
    for (const PostingSums::KamokuZandaka &z : all)
        total.add(z.zandaka);
    return total.value();
}

bool TomekariApp::GetKanjoKamokuAriNasi(qint64 kanjo, qint64 kamokuID, const QString &fromDate, const QString &toDate,
                                        bool *ok)
{
    if (ok)
        *ok = true;
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        if (ok)
            *ok = false;
        return false;
    }
    for (const bool debit : {true, false}) {
        QString sql = QStringLiteral("SELECT 1 FROM VededData WHERE %1Kanjo = ?").arg(sideName(debit));
        if (kamokuID != -1)
            sql += QStringLiteral(" AND %1KamokuID = ?").arg(sideName(debit));
        sql += QStringLiteral(" AND Hiduke >= ? AND Hiduke <= ? LIMIT 1");
        PostingDb::Stmt q(PostingDb::book(), sql);
        q.bind(kanjo);
        if (kamokuID != -1)
            q.bind(kamokuID);
        q.bind(bound(fromDate)).bind(bound(toDate));
        if (!q.exec()) {
            failed(ok, PostingDb::errorText(q.query()));
            return false;
        }
        if (q.query().next())
            return true;
        if (q.query().lastError().isValid()) {
            failed(ok, PostingDb::errorText(q.query()));
            return false;
        }
    }
    return false;
}

namespace PostingSums {

QHash<qint64, qint64> GetKamokuBetuSyukei(qint64 kanjo, const QString &fromDate, const QString &toDate, bool *ok)
{
    if (ok)
        *ok = true;
    QHash<qint64, qint64> sums;
    if (!readyToSum()) {
        failed(ok, PostingDb::connectionError());
        return sums;
    }
    if (!addClassByID(sums, kanjo, bound(fromDate), bound(toDate), ok))
        sums.clear();
    return sums;
}

QList<KamokuZandaka> GetKamokuBetuZandaka(const QString &date, bool includeHidden, bool *ok)
{
    if (ok)
        *ok = true;
    QList<KamokuZandaka> result;
    if (!readyToSum()) {
        failed(ok, PostingDb::connectionError());
        return result;
    }
    // Per account its opening balance and the two sides dated from the
    // first day up to the date, each a range of its covering index. The three
    // come as they are and are put together below: the database's + and -
    // would turn a balance beyond the 64-bit range into an inexact real.
    const QString shown = includeHidden ? QString() : QStringLiteral(" WHERE a.Sakujo IS NOT 1");
    const QString account = QStringLiteral(
        "SELECT %1, a.%2, a.KaisiZandaka, "
        "(SELECT SUM(KarikataKingaku) FROM VededData WHERE KarikataKanjo = %1 AND KarikataKamokuID = a.%2 "
        "AND Hiduke >= 0 AND Hiduke <= ?), "
        "(SELECT SUM(KasikataKingaku) FROM VededData WHERE KasikataKanjo = %1 AND KasikataKamokuID = a.%2 "
        "AND Hiduke >= 0 AND Hiduke <= ?), a.Junban FROM %3 a");
    const QString sql = account.arg(1).arg(QStringLiteral("SisanID"), QStringLiteral("Sisan")) + shown +
                        QStringLiteral(" UNION ALL ") +
                        account.arg(2).arg(QStringLiteral("HusaiID"), QStringLiteral("Husai")) + shown +
                        QStringLiteral(" ORDER BY 1, 6, 2");
    const qint64 to = bound(date);
    PostingDb::Stmt q(PostingDb::book(), sql);
    q.bind(to).bind(to).bind(to).bind(to);
    if (!q.exec()) {
        failed(ok, PostingDb::errorText(q.query()));
        return result;
    }
    while (q.query().next()) {
        // An account whose balance cannot be formed carries KeisanHuno, said
        // once; the others stay exact.
        const QSqlQuery &r = q.query();
        const qint64 movement =
            TomekariApp::KingakuSa(TomekariApp::KingakuOfSql(r.value(3)), TomekariApp::KingakuOfSql(r.value(4)));
        result.append(KamokuZandaka{toInt64(r.value(0)), toInt64(r.value(1)),
                                    TomekariApp::KingakuWa(TomekariApp::KingakuOfSql(r.value(2)), movement)});
    }
    if (!operationDB::ReadToEnd(q.query())) {
        notFormed(ok);
        result.clear();
    }
    return result;
}

} // namespace PostingSums

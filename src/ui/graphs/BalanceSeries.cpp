// Balance series of the balance trends: period stepping by calendar units and
// the as-of balances of a series, each series read with one aggregate query
// that groups its movements by day up to the last period end.
#include "ui/graphs/BalanceSeries.h"

#include <algorithm>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "ui/graphs/GraphWindow.h"

namespace BalanceSeries {

namespace {

DateValue dayOnly(const DateValue &d)
{
    DateValue c = d;
    DateModule::JikanKirisute(c);
    return c;
}

qint64 code8(const DateValue &d)
{
    return d.Year() * 10000 + d.Month() * 100 + d.Day();
}

// The movement of one side of the series: kanjo's rows (one account when id
// >= 1), hidden accounts left out on request, as "day, sum" rows where every
// day up to first is folded into day 0.
QString sideSelect(const QString &side, qint64 kanjo, bool oneAccount, bool excludeHidden)
{
    const QString table = kanjo == 1 ? QStringLiteral("Sisan") : QStringLiteral("Husai");
    const QString idCol = kanjo == 1 ? QStringLiteral("SisanID") : QStringLiteral("HusaiID");
    QString sql =
        QStringLiteral("SELECT CASE WHEN Hiduke <= ? THEN 0 ELSE Hiduke END AS d, %2%1Kingaku AS v FROM VededData "
                       "WHERE %1Kanjo = %3")
            .arg(side, side == QLatin1String("Karikata") ? QString() : QStringLiteral("-"))
            .arg(kanjo);
    if (oneAccount)
        sql += QStringLiteral(" AND %1KamokuID = ?").arg(side);
    else if (excludeHidden)
        sql += QStringLiteral(" AND (%1KamokuID IS NULL OR %1KamokuID NOT IN (SELECT %2 FROM %3 WHERE Sakujo = 1))")
                   .arg(side, idCol, table);
    sql += QStringLiteral(" AND Hiduke <= ?");
    return sql;
}

// Opening balance of the part: the account's own, or the sum over the class.
std::optional<qint64> opening(qint64 kanjo, qint64 id, bool oneAccount, bool excludeHidden)
{
    const QString table = kanjo == 1 ? QStringLiteral("Sisan") : QStringLiteral("Husai");
    const QString idCol = kanjo == 1 ? QStringLiteral("SisanID") : QStringLiteral("HusaiID");
    QString sql = QStringLiteral("SELECT IFNULL(SUM(KaisiZandaka), 0) FROM %1").arg(table);
    if (oneAccount)
        sql += QStringLiteral(" WHERE %1 = ?").arg(idCol);
    else if (excludeHidden)
        sql += QStringLiteral(" WHERE Sakujo IS NULL OR Sakujo <> 1");
    PostingDb::Stmt q(PostingDb::book(), sql);
    if (oneAccount)
        q.bind(id);
    if (!q.exec() || !q.query().next()) {
        PostingDb::box(QStringLiteral("Error: ") + PostingDb::errorText(q.query()));
        return std::nullopt;
    }
    return PostingDb::toInt64(q.query().value(0));
}

} // namespace

DateValue firstPeriodEnd(const DateValue &start, qint64 unit)
{
    switch (unit) {
    case 3: {
        const DateValue g = DateModule::GetGatudo(start);
        return DateModule::GetFinishGatudo(g.Year(), g.Month());
    }
    case 4:
        return DateModule::GetFinishNendo(DateModule::GetNendo(start));
    default:
        return start;
    }
}

DateValue nextPeriodEnd(const DateValue &e, qint64 unit)
{
    DateValue n = e;
    switch (unit) {
    case 1:
        n.addDays(1);
        return n;
    case 2:
        n.addDays(7);
        return n;
    case 3: {
        n.addDays(1);
        const DateValue g = DateModule::GetGatudo(n);
        return DateModule::GetFinishGatudo(g.Year(), g.Month());
    }
    case 4:
        n.addDays(1);
        return DateModule::GetFinishNendo(DateModule::GetNendo(n));
    default:
        return n;
    }
}

QList<DateValue> periodEnds(const DateValue &start, qint64 unit, qint64 count)
{
    const qint64 n = std::clamp<qint64>(count, 1, 60);
    QList<DateValue> ends;
    ends.reserve(n);
    DateValue e = firstPeriodEnd(start, unit);
    for (qint64 i = 0; i < n; ++i) {
        ends.append(dayOnly(e));
        e = nextPeriodEnd(e, unit);
    }
    return ends;
}

std::optional<QList<qint64>> seriesBalances(qint64 kind, qint64 id, const QList<qint64> &ends, bool excludeHidden)
{
    QList<qint64> out(ends.size(), 0);
    if (ends.isEmpty())
        return out;
    QList<qint64> classes;
    bool oneAccount = false;
    switch (kind) {
    case -3:
        classes = {1, 2};
        break;
    case -1:
        classes = {1};
        break;
    case -2:
        classes = {2};
        break;
    case 1:
    case 2:
        classes = {kind};
        oneAccount = true;
        break;
    default:
        return out;
    }
    // A failed read is reported here, once, and gives no series.
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return std::nullopt;
    }
    const qint64 first = ends.first();
    const qint64 last = ends.last();
    qint64 base = 0;
    // Movements after the first period end, by day, ascending.
    QList<std::pair<qint64, qint64>> days;
    for (const qint64 kanjo : classes) {
        const std::optional<qint64> o = opening(kanjo, id, oneAccount, excludeHidden);
        if (!o)
            return std::nullopt;
        base = TomekariApp::KingakuWa(base, *o);
        const QString sql = QStringLiteral("SELECT d, SUM(v) FROM (") +
                            sideSelect(QStringLiteral("Karikata"), kanjo, oneAccount, excludeHidden) +
                            QStringLiteral(" UNION ALL ") +
                            sideSelect(QStringLiteral("Kasikata"), kanjo, oneAccount, excludeHidden) +
                            QStringLiteral(") GROUP BY d ORDER BY d");
        PostingDb::Stmt q(PostingDb::book(), sql);
        for (int side = 0; side < 2; ++side) {
            q.bind(first);
            if (oneAccount)
                q.bind(id);
            q.bind(last);
        }
        if (!q.exec()) {
            PostingDb::box(QStringLiteral("Error: ") + PostingDb::errorText(q.query()));
            return std::nullopt;
        }
        while (q.query().next()) {
            const qint64 d = PostingDb::toInt64(q.query().value(0));
            const qint64 v = PostingDb::toInt64(q.query().value(1));
            if (d == 0)
                base = TomekariApp::KingakuWa(base, v);
            else
                days.append({d, v});
        }
    }
    std::sort(days.begin(), days.end());
    // The running sum from the opening balance, one step per period end.
    qint64 running = base;
    qsizetype k = 0;
    for (qsizetype i = 0; i < ends.size(); ++i) {
        while (k < days.size() && days[k].first <= ends[i])
            running = TomekariApp::KingakuWa(running, days[k++].second);
        out[i] = running;
    }
    if ((kind == 2 || kind == -2) && App.BoolGraphHusaiPlus)
        for (qint64 &b : out)
            b = -b;
    return out;
}

std::optional<qint64> seriesBalanceAt(qint64 kind, qint64 id, const DateValue &date, bool excludeHidden)
{
    const auto r = seriesBalances(kind, id, {code8(date)}, excludeHidden);
    if (!r)
        return std::nullopt;
    return r->first();
}

Scale scaleOf(const QList<qint64> &balances, qint64 minScale, double axisHeight)
{
    Scale s;
    qint64 H = minScale, L = -minScale;
    for (const qint64 b : balances) {
        if (b < 0)
            s.belowZero = true;
        H = std::max(H, b);
        L = std::min(L, b);
    }
    L = L < 0 ? -L : L;
    if (H == 0 && L == 0)
        H = 10000;
    s.H = GraphWindow::KiriAgeSage(H, true);
    s.L = GraphWindow::KiriAgeSage(L, true);
    s.S = std::max(s.H, s.L);
    s.U = s.S != 0 ? axisHeight / double(s.S) : 0;
    s.G = s.S / 10;
    return s;
}

} // namespace BalanceSeries

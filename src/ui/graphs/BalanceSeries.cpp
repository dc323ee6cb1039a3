// Balance series of the balance trends: period stepping by calendar units and
// the as-of balances of a series, read as one sum of everything up to the
// first period end and the movements of the shown periods grouped by day.
#include "ui/graphs/BalanceSeries.h"

#include <QSqlError>
#include <QStringList>
#include <algorithm>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/graphs/GraphWindow.h"

namespace BalanceSeries {

namespace {

// The one box of a balance read that failed or broke off: the graph is not
// shown.
void sayUnread(const QSqlQuery &q)
{
    PostingDb::box(QStringLiteral("残高を読み込めなかったため、グラフを表示できませんでした。\r") +
                   PostingDb::errorText(q));
}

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

QString accountTable(qint64 kanjo)
{
    return kanjo == 1 ? QStringLiteral("Sisan") : QStringLiteral("Husai");
}

QString accountIdColumn(qint64 kanjo)
{
    return kanjo == 1 ? QStringLiteral("SisanID") : QStringLiteral("HusaiID");
}

// The hidden accounts of a class, for an IN test on a side's account column.
QString hiddenIds(qint64 kanjo)
{
    return QStringLiteral("(SELECT %1 FROM %2 WHERE Sakujo = 1)").arg(accountIdColumn(kanjo), accountTable(kanjo));
}

// Opening balance of the part: the account's own, or the sum over the class.
std::optional<qint64> opening(qint64 kanjo, qint64 id, bool oneAccount, bool excludeHidden)
{
    QString sql = QStringLiteral("SELECT IFNULL(SUM(KaisiZandaka), 0) FROM %1").arg(accountTable(kanjo));
    if (oneAccount)
        sql += QStringLiteral(" WHERE %1 = ?").arg(accountIdColumn(kanjo));
    else if (excludeHidden)
        sql += QStringLiteral(" WHERE Sakujo IS NOT 1");
    PostingDb::Stmt q(PostingDb::book(), sql);
    if (oneAccount)
        q.bind(id);
    if (!q.exec() || !q.query().next()) {
        sayUnread(q.query());
        return std::nullopt;
    }
    return TomekariApp::KingakuOfSql(q.query().value(0));
}

// The movements of the part dated on or before first, debits less credits.
// Every sum reads a side's index on (class, account, date, amount) alone: one
// account's range up to first, or the class's part of it with the date tested
// in the index. Hidden accounts come off as sums over their own ranges, so
// rows without an account, or of an account the book no longer lists, stay in
// the class total.
std::optional<qint64> movementsUpTo(qint64 kanjo, qint64 id, bool oneAccount, bool excludeHidden, qint64 first)
{
    QStringList sums;
    for (const QString &side : {QStringLiteral("Karikata"), QStringLiteral("Kasikata")}) {
        const QString sum =
            QStringLiteral("(SELECT SUM(%1Kingaku) FROM VededData WHERE %1Kanjo = %2").arg(side).arg(kanjo);
        if (oneAccount) {
            sums << sum + QStringLiteral(" AND %1KamokuID = ? AND Hiduke <= ?)").arg(side);
        } else {
            sums << sum + QStringLiteral(" AND Hiduke <= ?)");
            if (excludeHidden)
                sums << sum + QStringLiteral(" AND %1KamokuID IN %2 AND Hiduke <= ?)").arg(side, hiddenIds(kanjo));
        }
    }
    PostingDb::Stmt q(PostingDb::book(), QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")));
    for (qsizetype i = 0; i < sums.size(); ++i) {
        if (oneAccount)
            q.bind(id);
        q.bind(first);
    }
    if (!q.exec() || !q.query().next()) {
        sayUnread(q.query());
        return std::nullopt;
    }
    // Columns: debits [, hidden debits], credits [, hidden credits].
    const qsizetype perSide = sums.size() / 2;
    TomekariApp::KingakuRuikei total;
    for (qsizetype i = 0; i < sums.size(); ++i) {
        const qint64 v = TomekariApp::KingakuOfSql(q.query().value(int(i)));
        const bool debit = i < perSide;
        const bool hidden = i % perSide == 1;
        if (debit != hidden)
            total.add(v);
        else
            total.sub(v);
    }
    return total.value();
}

// Whether a side's row belongs to one of the classes, hidden accounts left
// out on request.
QString sideOfClasses(const QString &side, const QList<qint64> &classes, bool excludeHidden)
{
    QStringList parts;
    for (const qint64 kanjo : classes) {
        QString part = QStringLiteral("(%1Kanjo = %2").arg(side).arg(kanjo);
        if (excludeHidden)
            part += QStringLiteral(" AND (%1KamokuID IS NULL OR %1KamokuID NOT IN %2)").arg(side, hiddenIds(kanjo));
        parts << part + QLatin1Char(')');
    }
    return parts.join(QStringLiteral(" OR "));
}

// The movements after first up to last, as ascending days with their debits
// and credits. One account reads its two index ranges on (class,
// account, date); the classes read the days in order from the date index, one
// pass over the shown range for both sides.
struct DayMovement {
    qint64 day, debits, credits;
};

std::optional<QList<DayMovement>> movementsByDay(const QList<qint64> &classes, qint64 id, bool oneAccount,
                                                 bool excludeHidden, qint64 first, qint64 last)
{
    QString sql;
    if (oneAccount) {
        const QString side = QStringLiteral("FROM VededData WHERE %1Kanjo = %2 AND %1KamokuID = ? AND Hiduke > ? "
                                            "AND Hiduke <= ?");
        sql = QStringLiteral("SELECT Hiduke, SUM(d), SUM(c) FROM (SELECT Hiduke, KarikataKingaku AS d, NULL AS c ") +
              side.arg(QStringLiteral("Karikata")).arg(classes.first()) +
              QStringLiteral(" UNION ALL SELECT Hiduke, NULL, KasikataKingaku ") +
              side.arg(QStringLiteral("Kasikata")).arg(classes.first()) +
              QStringLiteral(") GROUP BY Hiduke ORDER BY Hiduke");
    } else {
        sql = QStringLiteral("SELECT Hiduke, SUM(CASE WHEN %1 THEN KarikataKingaku END), "
                             "SUM(CASE WHEN %2 THEN KasikataKingaku END) FROM VededData "
                             "WHERE Hiduke > ? AND Hiduke <= ? GROUP BY Hiduke ORDER BY Hiduke")
                  .arg(sideOfClasses(QStringLiteral("Karikata"), classes, excludeHidden),
                       sideOfClasses(QStringLiteral("Kasikata"), classes, excludeHidden));
    }
    PostingDb::Stmt q(PostingDb::book(), sql);
    for (int side = 0; side < (oneAccount ? 2 : 1); ++side) {
        if (oneAccount)
            q.bind(id);
        q.bind(first);
        q.bind(last);
    }
    if (!q.exec()) {
        sayUnread(q.query());
        return std::nullopt;
    }
    QList<DayMovement> days;
    while (q.query().next())
        days.append({PostingDb::toInt64(q.query().value(0)), TomekariApp::KingakuOfSql(q.query().value(1)),
                     TomekariApp::KingakuOfSql(q.query().value(2))});
    // A day's sum that fails stops the rows early: the days read so far are
    // not the series.
    if (operationDB::ReadBrokeOff(q.query())) {
        sayUnread(q.query());
        return std::nullopt;
    }
    return days;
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
    bool wholeClass = false;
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
        // No account (an ID below 1) stands for the class's movements as a
        // whole, every row of it counted, with no opening balance.
        oneAccount = id >= 1;
        wholeClass = id < 1;
        break;
    default:
        return out;
    }
    if (wholeClass)
        excludeHidden = false;
    // A failed read is reported here, once, and gives no series.
    if (!PostingDb::connectBook()) {
        PostingDb::box(QStringLiteral("db接続できていない"));
        return std::nullopt;
    }
    const qint64 first = ends.first();
    const qint64 last = ends.last();
    // The balance at the first period end: opening balances and every
    // movement up to it, summed over index ranges; then the movements of the
    // shown periods by day.
    TomekariApp::KingakuRuikei running;
    for (const qint64 kanjo : classes) {
        const std::optional<qint64> o =
            wholeClass ? std::optional<qint64>(0) : opening(kanjo, id, oneAccount, excludeHidden);
        if (!o)
            return std::nullopt;
        const std::optional<qint64> m = movementsUpTo(kanjo, id, oneAccount, excludeHidden, first);
        if (!m)
            return std::nullopt;
        running.add(*o).add(*m);
    }
    const auto days = movementsByDay(classes, id, oneAccount, excludeHidden, first, last);
    if (!days)
        return std::nullopt;
    // The running sum from the opening balance, read at each period end: a
    // day between two ends whose balance passes the range fails no end whose
    // balance fits.
    qsizetype k = 0;
    for (qsizetype i = 0; i < ends.size(); ++i) {
        for (; k < days->size() && (*days)[k].day <= ends[i]; ++k)
            running.add((*days)[k].debits).sub((*days)[k].credits);
        out[i] = running.value();
    }
    if ((kind == 2 || kind == -2) && App.BoolGraphHusaiPlus)
        for (qint64 &b : out)
            b = TomekariApp::KingakuSa(0, b);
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
        // A balance that could not be formed has no point to make room for.
        if (TomekariApp::IsKeisanHuno(b))
            continue;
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

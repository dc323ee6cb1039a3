// The comparison and budget pages of the monthly report: per item sums of
// each month from one grouped query, budgets from the month's budget rows
// and the items' standard budgets.
#include "ui/reports/GekkeiViewsData.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/main/NavDb.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/ReportText.h"

namespace GekkeiViewsData {

namespace {

qint64 num(const QVariant &v)
{
    return operationDB::IntOf(v);
}

using ReportItems::Item;
using ReportItems::shownItems;

// Debit minus credit per (class, item) of the income and expense classes
// over the accounting month y/m.
bool monthSums(qint64 y, qint64 m, QHash<QPair<qint64, qint64>, qint64> &sums, QString *said)
{
    const qint64 first = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(y, m)).toLongLong();
    const qint64 last = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(y, m)).toLongLong();
    QSqlQuery q(operationDB::VededDB);
    if (!ReportItems::prepareItemSums(q, said) || !ReportItems::runItemSums(q, first, last, said))
        return false;
    while (q.next()) {
        qint64 &sum = sums[{num(q.value(0)), num(q.value(1))}];
        sum = TomekariApp::KingakuWa(sum, ReportItems::signedSum(q, 2));
    }
    // A group that fails ends the rows early: the month has no sums then, as
    // when the statement fails.
    return ReportItems::readToEnd(q, said);
}

QStringList row(int n)
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << QString();
    return r;
}

// The rate as a sort key; a rate shown as "-" or blank sorts below every
// rate.
QString rateKey(qint64 a, qint64 b, bool rate)
{
    if (!rate || b <= 0 || !ReportText::BothFormed(a, b))
        return QStringLiteral("-1000000000000000");
    return QString::number(double(a) / double(b) * 100.0 - 100.0, 'f', 6);
}

void setAmounts(QStringList &r, qint64 a, qint64 b, bool rate)
{
    const qint64 change = TomekariApp::KingakuSa(a, b);
    r[5] = App.AddCommas(a);
    r[6] = App.AddCommas(b);
    r[7] = App.AddCommas(change, true);
    r[8] = rate ? Rate(a, b) : QStringLiteral("-");
    // A failed total's key is the lowest number: it sorts below every figure.
    r[9] = QString::number(a);
    r[10] = QString::number(b);
    r[11] = QString::number(change);
    r[12] = rateKey(a, b, rate);
}

// The share of the budget spent: blank without a figure to take it of.
QString used(qint64 spent, qint64 budget)
{
    if (!ReportText::BothFormed(spent, budget))
        return QString();
    return ReportText::Tenth(double(spent) / double(budget) * 100.0);
}

} // namespace

QString HikakuCaption(qint64 n)
{
    if (n == 12)
        return QStringLiteral("前年同月");
    if (n == 1)
        return QStringLiteral("前月");
    if (n == 0)
        return QStringLiteral("同年同月？");
    const qint64 y = n / 12, m = n - 12 * y;
    QString s;
    if (y != 0)
        s += QString::number(std::llabs(y)) + QStringLiteral("年");
    if (m != 0)
        s += QString::number(std::llabs(m)) + QStringLiteral("か月");
    return s + (n > 0 ? QStringLiteral("前") : QStringLiteral("後"));
}

QString Rate(qint64 a, qint64 b)
{
    if (!ReportText::BothFormed(a, b))
        return QString();
    if (b <= 0)
        return QStringLiteral("-");
    return ReportText::Tenth(double(a) / double(b) * 100.0 - 100.0, true) + QStringLiteral("%");
}

qint64 TypedCount(const QString &text)
{
    const qint64 n = App.ToHankaku(text);
    return n >= -1200 && n <= 1200 ? n : 0;
}

bool BuildHikaku(qint64 y, qint64 m, qint64 hy, qint64 hm, QList<QStringList> &rows, QString *said)
{
    rows.clear();
    if (!NavDb::bookConnected())
        return true;
    QHash<QPair<qint64, qint64>, qint64> now, then;
    if (!monthSums(y, m, now, said) || !monthSums(hy, hm, then, said))
        return false;
    qint64 total[2][2] = {{0, 0}, {0, 0}};
    for (int kanjo : {3, 4}) {
        const bool in = kanjo == 3;
        QList<Item> items;
        if (!shownItems(in ? QStringLiteral("Syueki") : QStringLiteral("Hiyo"),
                        in ? QStringLiteral("SyuekiID") : QStringLiteral("HiyoID"), false, items, said)) {
            // No comparison of one class without the other.
            rows.clear();
            return false;
        }
        if (items.isEmpty())
            continue;
        const int s = in ? 0 : 1;
        for (const Item &item : items) {
            // Income is credit less debit.
            const auto sided = [in](qint64 v) { return in ? TomekariApp::KingakuSa(0, v) : v; };
            const qint64 a = sided(now.value({kanjo, item.id}));
            const qint64 b = sided(then.value({kanjo, item.id}));
            QStringList r = row(13);
            r[0] = QString::number(item.id);
            r[1] = QString::number(kanjo);
            r[2] = QString::number(rows.size() + 1);
            r[4] = item.name;
            setAmounts(r, a, b, true);
            rows << r;
            total[s][0] = TomekariApp::KingakuWa(total[s][0], a);
            total[s][1] = TomekariApp::KingakuWa(total[s][1], b);
        }
        QStringList r = row(13);
        r[1] = in ? QStringLiteral("5") : QStringLiteral("6");
        r[2] = QString::number(rows.size() + 1);
        r[4] = in ? QStringLiteral("　収入計") : QStringLiteral("　支出計");
        setAmounts(r, total[s][0], total[s][1], true);
        rows << r;
    }
    QStringList r = row(13);
    r[1] = QStringLiteral("7");
    r[2] = QString::number(rows.size() + 1);
    r[4] = QStringLiteral("　差引（収入−支出）");
    setAmounts(r, TomekariApp::KingakuSa(total[0][0], total[1][0]), TomekariApp::KingakuSa(total[0][1], total[1][1]),
               false);
    rows << r;
    return true;
}

bool BuildYosan(qint64 y, qint64 m, QList<QStringList> &rows, QString *said)
{
    rows.clear();
    if (!NavDb::bookConnected())
        return true;
    QHash<QPair<qint64, qint64>, qint64> sums;
    if (!monthSums(y, m, sums, said))
        return false;
    qint64 spentAll = 0;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (it.key().first == 4)
            spentAll = TomekariApp::KingakuWa(spentAll, it.value());
    QList<Item> items;
    if (!shownItems(QStringLiteral("Hiyo"), QStringLiteral("HiyoID"), true, items, said))
        return false;
    QHash<qint64, qint64> own;
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT HiyoID, Yosangaku FROM Yosan WHERE Nen = ? AND Getu = ?"));
    q.addBindValue(y);
    q.addBindValue(m);
    // Reported, and no row rather than standard budgets in place of the
    // month's own.
    if (q.lastError().isValid() || !q.exec()) {
        ReportItems::sayFailed(q, said);
        return false;
    }
    while (q.next())
        own.insert(num(q.value(0)), TomekariApp::KingakuOfSql(q.value(1)));
    if (!ReportItems::readToEnd(q, said))
        return false;
    qint64 budgetAll = 0;
    for (const Item &item : items) {
        const qint64 budget = own.value(item.id, item.standard);
        const qint64 spent = sums.value({4, item.id});
        QStringList r = row(9);
        r[0] = QStringLiteral("4");
        r[1] = QString::number(item.id);
        r[4] = item.name;
        r[5] = App.AddCommas(budget);
        r[6] = App.AddCommas(spent);
        if (budget > 0) {
            r[7] = App.AddCommas(TomekariApp::KingakuSa(budget, spent));
            r[8] = used(spent, budget);
        }
        budgetAll = TomekariApp::KingakuWa(budgetAll, budget);
        rows << r;
    }
    QStringList r = row(9);
    r[0] = QStringLiteral("6");
    r[4] = QStringLiteral("合計");
    r[5] = App.AddCommas(budgetAll);
    r[6] = App.AddCommas(spentAll);
    // A budget total that could not be formed leaves no remainder either.
    if (budgetAll > 0 || TomekariApp::IsKeisanHuno(budgetAll)) {
        r[7] = App.AddCommas(TomekariApp::KingakuSa(budgetAll, spentAll));
        r[8] = used(spentAll, budgetAll);
    } else {
        r[7] = r[8] = QStringLiteral("-");
    }
    rows << r;
    return true;
}

} // namespace GekkeiViewsData

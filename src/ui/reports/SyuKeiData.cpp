// The weekly summary's week rules and its table, one grouped query for the
// seven days of both classes.
#include "ui/reports/SyuKeiData.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/main/NavDb.h"
#include "ui/reports/ReportItems.h"

namespace SyuKeiData {

DateValue GetKaisibi(const DateValue &d)
{
    const qint64 k = App.KaisiYoubi == 0 ? 7 : App.KaisiYoubi;
    const qint64 back = ((d.DayOfWeek() - k) % 7 + 7) % 7;
    DateValue r = d;
    r.addDays(-back);
    return r;
}

bool BoolKonsyu(const DateValue &d)
{
    const DateValue now;
    const DateValue a = GetKaisibi(DateValue(now.Year(), now.Month(), now.Day()));
    const DateValue b = GetKaisibi(DateValue(d.Year(), d.Month(), d.Day()));
    return a.sameDay(b);
}

qint64 WeekOfYear(const DateValue &d)
{
    const DateValue jan1(d.Year(), 1, 1);
    const qint64 dayOfYear = d.DayNumber() - jan1.DayNumber();
    return (dayOfYear + jan1.DayOfWeek() - 1) / 7 + 1;
}

QString DateText(const DateValue &d)
{
    return QStringLiteral("%1年%2月%3日").arg(d.Year()).arg(d.Month()).arg(d.Day());
}

namespace {

// The "+" before a class column keeps SQLite on the date index: the range of
// one week or month is small, while a class covers the whole book.
DateValue lastOf(const DateValue &first)
{
    DateValue last(first.Year(), first.Month(), first.Day());
    last.addDays(6);
    return last;
}
} // namespace

Heading WeekHeading(const DateValue &first)
{
    const DateValue last = lastOf(first);
    const QString w1 = QString::number(WeekOfYear(first));
    const QString w2 = QString::number(WeekOfYear(last));
    Heading h;
    h.nen1 = QString::number(first.Year());
    const bool oneYear = first.Year() == last.Year();
    h.nen2 =
        oneYear ? QStringLiteral("年") : QStringLiteral("-  ") + QString::number(last.Year()) + QStringLiteral(" 年");
    if (oneYear && first.DayOfWeek() == 1) {
        h.tuki0 = QStringLiteral("第");
        h.hiniti0 = w1;
        h.hiniti0Size = 20;
        h.youbi0 = QStringLiteral("週");
    } else {
        h.tuki0 = QStringLiteral("第 ") + w1;
        h.hiniti0 = QStringLiteral("-");
        h.hiniti0Size = 10;
        h.youbi0 = w2 + QStringLiteral(" 週");
    }
    return h;
}

QString WeekTitle(const DateValue &first)
{
    const DateValue last = lastOf(first);
    QString middle;
    if (first.Year() != last.Year())
        middle = QStringLiteral("%1年%2月").arg(last.Year()).arg(last.Month());
    else if (first.Month() != last.Month())
        middle = QStringLiteral("%1月").arg(last.Month());
    return QStringLiteral("週間集計：") + DateText(first) + QStringLiteral(" - ") + middle +
           QString::number(last.Day()) + QStringLiteral("日");
}

QString PeriodText(const DateValue &first, const DateValue &last)
{
    QString end;
    if (first.Year() != last.Year())
        end = DateText(last);
    else if (first.Month() != last.Month())
        end = QStringLiteral("%1月%2日").arg(last.Month()).arg(last.Day());
    else
        end = QStringLiteral("%1日").arg(last.Day());
    return QStringLiteral(" ") + DateText(first) + QStringLiteral(" - ") + end;
}

namespace {

bool failed(const QSqlQuery &q)
{
    NavDb::box(ReportItems::FailedText(operationDB::ErrorText(q.lastError())));
    return false;
}

// Debit minus credit per (day, class, item) of the income and expense
// classes over the week, keyed by day index 0..6: the sums of each side come
// from SQL, the difference is formed here.
struct Movements {
    // day -> item ID -> amount, per class
    std::array<QHash<qint64, qint64>, 7> income, expense;
    std::array<qint64, 7> incomeTotal{}, expenseTotal{};
};

bool readMovements(const DateValue &first, Movements &m)
{
    const QString from = DateModule::Get8KetaFromDate(first);
    const QString to = DateModule::Get8KetaFromDate(lastOf(first));
    QHash<qint64, int> dayIndex;
    for (int k = 0; k < 7; ++k) {
        DateValue d(first.Year(), first.Month(), first.Day());
        d.addDays(k);
        dayIndex.insert(DateModule::Get8KetaFromDate(d).toLongLong(), k);
    }
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "SELECT Hiduke, KarikataKanjo, KarikataKamokuID, 0, SUM(KarikataKingaku) FROM VededData "
            "WHERE Hiduke >= ? AND Hiduke <= ? AND +KarikataKanjo IN (3, 4) GROUP BY 1, 2, 3 "
            "UNION ALL SELECT Hiduke, KasikataKanjo, KasikataKamokuID, 1, SUM(KasikataKingaku) FROM VededData "
            "WHERE Hiduke >= ? AND Hiduke <= ? AND +KasikataKanjo IN (3, 4) GROUP BY 1, 2, 3")))
        return failed(q);
    q.addBindValue(from.toLongLong());
    q.addBindValue(to.toLongLong());
    q.addBindValue(from.toLongLong());
    q.addBindValue(to.toLongLong());
    if (!q.exec())
        return failed(q);
    while (q.next()) {
        const auto it = dayIndex.constFind(operationDB::IntOf(q.value(0)));
        if (it == dayIndex.constEnd())
            continue;
        const int k = *it;
        const qint64 kanjo = operationDB::IntOf(q.value(1));
        const qint64 id = operationDB::IntOf(q.value(2));
        const qint64 v = ReportItems::signedSum(q, 3);
        if (kanjo == 3) {
            m.income[k][id] = TomekariApp::KingakuWa(m.income[k][id], v);
            m.incomeTotal[k] = TomekariApp::KingakuWa(m.incomeTotal[k], v);
        } else {
            m.expense[k][id] = TomekariApp::KingakuWa(m.expense[k][id], v);
            m.expenseTotal[k] = TomekariApp::KingakuWa(m.expenseTotal[k], v);
        }
    }
    // A group that fails ends the rows early: the week has no sums then, as
    // when the statement fails.
    return operationDB::ReadToEnd(q);
}

} // namespace

namespace {

Row totalRow(const QString &kind, const QString &label, const std::array<qint64, 7> &days)
{
    Row r{kind, QStringLiteral("-1"), label, {}, {}};
    qint64 sum = 0;
    for (int k = 0; k < 7; ++k) {
        if (days[k] != 0)
            r.days[k] = App.AddCommas(days[k]);
        sum = TomekariApp::KingakuWa(sum, days[k]);
    }
    r.week = App.AddCommas(sum);
    return r;
}

} // namespace

Table BuildWeek(const DateValue &first)
{
    Table t;
    if (!NavDb::bookConnected())
        return t;
    t.connected = true;

    QSqlQuery shown(operationDB::VededDB);
    if (!shown.exec(QStringLiteral("SELECT COUNT(*) FROM Syueki WHERE Sakujo IS NOT 1")))
        return failed(shown), t;
    const bool hasIncome = shown.next() && operationDB::IntOf(shown.value(0)) > 0;

    struct Item {
        qint64 id;
        QString name;
    };
    QList<Item> items;
    QSqlQuery hiyo(operationDB::VededDB);
    if (!hiyo.exec(QStringLiteral("SELECT HiyoID, Kamoku FROM Hiyo WHERE Sakujo IS NOT 1 ORDER BY Junban")))
        return failed(hiyo), t;
    while (hiyo.next())
        items.append({operationDB::IntOf(hiyo.value(0)), hiyo.value(1).toString()});
    if (!operationDB::ReadToEnd(hiyo))
        return t;

    Movements m;
    if (!readMovements(first, m))
        return t;

    std::array<qint64, 7> income{}, expense{};
    if (hasIncome) {
        for (int k = 0; k < 7; ++k)
            income[k] = TomekariApp::KingakuSa(0, m.incomeTotal[k]);
        t.rows.append(totalRow(QStringLiteral("3"), QStringLiteral("収入計"), income));
    }
    if (!items.isEmpty()) {
        for (const Item &item : std::as_const(items)) {
            std::array<qint64, 7> days{};
            for (int k = 0; k < 7; ++k)
                days[k] = m.expense[k].value(item.id);
            Row r = totalRow(QStringLiteral("4"), item.name, days);
            r.id = QString::number(item.id);
            t.rows.append(r);
        }
        expense = m.expenseTotal;
        t.rows.append(totalRow(QStringLiteral("4"), QStringLiteral("支出計"), expense));
    }

    // The balance steps by the whole classes of each day, whatever rows are
    // shown, so that the last day agrees with the week cell.
    Row balance{QStringLiteral("7"), QStringLiteral("-1"), QStringLiteral("繰り越し"), {}, {}};
    DateValue before(first.Year(), first.Month(), first.Day());
    before.addDays(-1);
    bool summed = true;
    TomekariApp::KingakuRuikei b(ReportItems::balanceBefore(before, summed));
    TomekariApp::KingakuRuikei change;
    for (int k = 0; k < 7; ++k) {
        // Each item's debits less credits of the day take from the balance:
        // a day beyond the range fails no later day whose balance fits, and
        // a class total beyond the range fails no balance that fits, as the
        // account balances form it.
        for (const auto *items : {&m.income[k], &m.expense[k]})
            for (const qint64 v : *items) {
                b.sub(v);
                change.sub(v);
            }
        // A balance before the week that cannot be formed (said by the
        // sum) makes every day's balance read 計算不能, said no second time;
        // the week's change is its own.
        balance.days[k] = summed ? App.AddCommas(b.value()) : TomekariApp::KeisanHunoText();
    }
    balance.week = App.AddCommas(change.value(), true);
    t.rows.append(balance);
    return t;
}

} // namespace SyuKeiData

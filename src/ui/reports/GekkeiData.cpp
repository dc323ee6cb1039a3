// The normal page of the monthly report: per item and per description
// sums, shares of the class totals, and the example lists, each read by one
// grouped query over the month's transactions.
#include "ui/reports/GekkeiData.h"

#include <optional>

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <limits>

#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/main/NavDb.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/ReportText.h"

namespace GekkeiData {

namespace {

// The "+" before a class column keeps SQLite on the date index: the range of
// one week or month is small, while a class covers the whole book.

using ReportText::Share;

qint64 num(const QVariant &v)
{
    return operationDB::IntOf(v);
}

using ReportItems::Item;

// The shown items of the table; nothing when the query fails (said, and
// kept in *said): a page without one class's items is no page.
std::optional<QList<Item>> shownItems(const QString &table, const QString &idColumn, QString *said)
{
    QList<Item> items;
    if (!ReportItems::shownItems(table, idColumn, false, items, said))
        return std::nullopt;
    return items;
}

// Every name of the table by ID; nothing when they cannot be read (said).
std::optional<QHash<qint64, QString>> allNames(const QString &table, const QString &idColumn)
{
    QHash<qint64, QString> names;
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1, Kamoku FROM %2").arg(idColumn, table))) {
        ReportItems::sayFailed(q);
        return std::nullopt;
    }
    while (q.next())
        names.insert(num(q.value(0)), q.value(1).toString());
    // Part of the names is no list of names.
    if (!operationDB::ReadToEnd(q))
        return std::nullopt;
    return names;
}

// Appends text to a list text that starts and ends with the separator,
// unless it is already listed between two separators.
void addExample(QString &list, const QString &text)
{
    if (!list.contains(sep() + text + sep()))
        list += text + sep();
}

// The list text without its outer separators; empty when nothing but
// separators remain.
QString finishExamples(QString list)
{
    if (list.startsWith(sep()))
        list.remove(0, 1);
    if (list.endsWith(sep()))
        list.chop(1);
    bool onlySeps = true;
    for (const QChar c : std::as_const(list))
        if (QString(c) != sep())
            onlySeps = false;
    return onlySeps ? QString() : list;
}

// The sort key of an amount moved by offset. A key only orders the rows: one
// beyond the range is held at its end instead of wrapping.
QString sortKey(qint64 amount, qint64 offset)
{
    qint64 key;
    if (__builtin_add_overflow(amount, offset, &key))
        key = std::numeric_limits<qint64>::max();
    return QString::number(key);
}

// The share of 100 a class total has of itself: "-" for no total, blank for
// one that could not be formed.
QString wholeShare(qint64 total)
{
    if (!ReportText::BothFormed(total, total))
        return QString();
    return total > 0 ? QStringLiteral("100.0") : QStringLiteral("-");
}

Row itemRow(qint64 id, qint64 kind, qint64 amount, const QString &name, const QString &examples, qint64 base)
{
    const bool income = kind == 3;
    Row r;
    r << QString::number(id) << QString::number(kind) << sortKey(amount, income ? 800000000 : 400000000)
      << sortKey(amount, income ? 400000000 : 800000000) << name << examples;
    if (income)
        r << App.AddCommas(amount) << Share(amount, base) << QString() << QString();
    else
        r << QString() << QString() << App.AddCommas(amount) << Share(amount, base);
    return r;
}

// Debit minus credit per (class, item) of the income and expense classes.
bool itemMovements(PageOne &p, QHash<qint64, qint64> &income, QHash<qint64, qint64> &expense)
{
    QSqlQuery q(operationDB::VededDB);
    if (!ReportItems::prepareItemSums(q, &p.failure) ||
        !ReportItems::runItemSums(q, p.first.toLongLong(), p.last.toLongLong(), &p.failure))
        return false;
    while (q.next()) {
        qint64 &sum = (num(q.value(0)) == 3 ? income : expense)[num(q.value(1))];
        sum = TomekariApp::KingakuWa(sum, ReportItems::signedSum(q, 2));
    }
    // A group that fails ends the rows early: no item has its sum then.
    return ReportItems::readToEnd(q, &p.failure);
}

// The distinct descriptions of each item, in the order of their first
// entry in the month; nothing when they cannot be read (said, and kept in
// p.failure): no item is listed without its descriptions.
std::optional<QHash<QPair<qint64, qint64>, QString>> itemExamples(PageOne &p)
{
    QHash<QPair<qint64, qint64>, QString> lists;
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    const bool prepared = q.prepare(
        QStringLiteral("SELECT k, id, n FROM ("
                       "SELECT KarikataKanjo AS k, KarikataKamokuID AS id, IFNULL(Naiyo, '') AS n, VededDataID AS v "
                       "FROM VededData WHERE Hiduke >= ? AND Hiduke <= ? AND +KarikataKanjo IN (3, 4) "
                       "UNION ALL SELECT KasikataKanjo, KasikataKamokuID, IFNULL(Naiyo, ''), VededDataID "
                       "FROM VededData WHERE Hiduke >= ? AND Hiduke <= ? AND +KasikataKanjo IN (3, 4)) "
                       "GROUP BY k, id, n ORDER BY MIN(v)"));
    for (int i = 0; i < 2; ++i) {
        q.addBindValue(p.first.toLongLong());
        q.addBindValue(p.last.toLongLong());
    }
    if (!prepared || !q.exec()) {
        p.failure = ReportItems::FailedText(operationDB::ErrorText(q.lastError()));
        HanyoMessageModule::MsgHanyoBox(p.failure, QString(), QString(), 440, 204);
        return std::nullopt;
    }
    while (q.next()) {
        QString &list = lists[{num(q.value(0)), num(q.value(1))}];
        if (list.isEmpty())
            list = sep();
        addExample(list, q.value(2).toString());
    }
    if (!ReportItems::readToEnd(q, &p.failure))
        return std::nullopt;
    return lists;
}

// False (reported) when the sums could not be read.
bool buildItems(PageOne &p)
{
    QHash<qint64, qint64> income, expense;
    if (!itemMovements(p, income, expense))
        return false;
    for (const qint64 v : std::as_const(income))
        p.incomeBase = TomekariApp::KingakuSa(p.incomeBase, v);
    for (const qint64 v : std::as_const(expense))
        p.expenseBase = TomekariApp::KingakuWa(p.expenseBase, v);
    const auto examples = itemExamples(p);
    if (!examples)
        return false;
    const auto incomeItems = shownItems(QStringLiteral("Syueki"), QStringLiteral("SyuekiID"), &p.failure);
    if (!incomeItems)
        return false;
    const auto expenseItems = shownItems(QStringLiteral("Hiyo"), QStringLiteral("HiyoID"), &p.failure);
    if (!expenseItems)
        return false;
    qint64 incomeSum = 0, expenseSum = 0;
    for (const Item &i : *incomeItems) {
        const qint64 amount = TomekariApp::KingakuSa(0, income.value(i.id));
        p.items.append(itemRow(i.id, 3, amount, i.name, finishExamples(examples->value({3, i.id})), p.incomeBase));
        incomeSum = TomekariApp::KingakuWa(incomeSum, amount);
    }
    for (const Item &i : *expenseItems) {
        const qint64 amount = expense.value(i.id);
        p.items.append(itemRow(i.id, 4, amount, i.name, finishExamples(examples->value({4, i.id})), p.expenseBase));
        expenseSum = TomekariApp::KingakuWa(expenseSum, amount);
    }
    Row total;
    total << QString::number(p.items.size() + 1) << QStringLiteral("5") << QStringLiteral("999999999")
          << QStringLiteral("999999999") << QStringLiteral("合計") << QString() << App.AddCommas(incomeSum)
          << wholeShare(incomeSum) << App.AddCommas(expenseSum) << wholeShare(expenseSum);
    p.items.append(total);
    p.summed = true;
    p.incomeSum = incomeSum;
    p.expenseSum = expenseSum;
    return true;
}

// One side's description sums: the groups of the side's own column first,
// then those of the opposite column not already listed, each description
// once with its net amount.
bool addDescriptions(PageOne &p, qint64 kind, int &insertion)
{
    const bool income = kind == 3;
    // Income: credit side of class 3 counts plus, debit side minus; expense
    // the reverse.
    const QString plus = income ? QStringLiteral("Kasikata") : QStringLiteral("Karikata");
    const QString minus = income ? QStringLiteral("Karikata") : QStringLiteral("Kasikata");
    QList<QString> order;
    QHash<QString, qint64> sums;
    QHash<QString, int> firstInsertion; // the first group's running number
    for (const QString &side : {plus, minus}) {
        QSqlQuery q(operationDB::VededDB);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT IFNULL(Naiyo, ''), SUM(%1Kingaku) FROM VededData WHERE Hiduke >= ? AND "
                                 "Hiduke <= ? AND +%1Kanjo = ? GROUP BY 1 ORDER BY 1")
                      .arg(side));
        q.addBindValue(p.first.toLongLong());
        q.addBindValue(p.last.toLongLong());
        q.addBindValue(kind);
        if (q.lastError().isValid() || !q.exec()) {
            NavDb::box(ReportItems::FailedText(operationDB::ErrorText(q.lastError())));
            return false;
        }
        while (q.next()) {
            const QString n = q.value(0).toString();
            const qint64 v = TomekariApp::KingakuOfSql(q.value(1));
            ++insertion;
            if (!sums.contains(n)) {
                order.append(n);
                sums.insert(n, 0);
                firstInsertion.insert(n, insertion);
            }
            sums[n] = side == plus ? TomekariApp::KingakuWa(sums[n], v) : TomekariApp::KingakuSa(sums[n], v);
        }
        if (!operationDB::ReadToEnd(q))
            return false;
    }
    const qint64 base = income ? p.incomeBase : p.expenseBase;
    for (const QString &n : std::as_const(order)) {
        Row r = itemRow(0, kind, sums.value(n), n, QString(), base);
        r[0] = QString::number(firstInsertion.value(n));
        p.contents.append(r);
    }
    return true;
}

// The items booked under each description on each side, in the order of
// their first entry.
bool addDescriptionExamples(PageOne &p)
{
    if (p.contents.isEmpty())
        return true;
    const auto incomeNames = allNames(QStringLiteral("Syueki"), QStringLiteral("SyuekiID"));
    if (!incomeNames)
        return false;
    const auto expenseNames = allNames(QStringLiteral("Hiyo"), QStringLiteral("HiyoID"));
    if (!expenseNames)
        return false;
    QHash<QPair<qint64, QString>, QString> lists;
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    const bool prepared = q.prepare(
        QStringLiteral("SELECT s, n, id FROM ("
                       "SELECT 3 AS s, IFNULL(Naiyo, '') AS n, CASE WHEN KasikataKanjo = 3 THEN KasikataKamokuID "
                       "ELSE KarikataKamokuID END AS id, VededDataID AS v FROM VededData "
                       "WHERE Hiduke >= ? AND Hiduke <= ? AND (+KasikataKanjo = 3 OR +KarikataKanjo = 3) "
                       "UNION ALL SELECT 4, IFNULL(Naiyo, ''), CASE WHEN KarikataKanjo = 4 THEN KarikataKamokuID "
                       "ELSE KasikataKamokuID END, VededDataID FROM VededData "
                       "WHERE Hiduke >= ? AND Hiduke <= ? AND (+KarikataKanjo = 4 OR +KasikataKanjo = 4)) "
                       "GROUP BY s, n, id ORDER BY MIN(v)"));
    for (int i = 0; i < 2; ++i) {
        q.addBindValue(p.first.toLongLong());
        q.addBindValue(p.last.toLongLong());
    }
    // A read that fails is said, and the page shows nothing.
    if (!prepared || !q.exec()) {
        ReportItems::sayFailed(q);
        return false;
    }
    while (q.next()) {
        const qint64 s = num(q.value(0));
        QString &list = lists[{s, q.value(1).toString()}];
        if (list.isEmpty())
            list = sep();
        const qint64 id = num(q.value(2));
        addExample(list, (s == 3 ? *incomeNames : *expenseNames).value(id));
    }
    // Nothing rather than the examples of part of the rows.
    if (!operationDB::ReadToEnd(q))
        return false;
    for (Row &r : p.contents) {
        QString list = lists.value({r[1].toLongLong(), r[4]});
        if (list.startsWith(sep()))
            list.remove(0, 1);
        if (list.endsWith(sep()))
            list.chop(1);
        r[5] = list;
    }
    return true;
}

} // namespace

PageOne Build(qint64 year, qint64 month)
{
    PageOne p;
    p.first = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(year, month));
    p.last = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(year, month));
    if (!NavDb::bookConnected())
        return p;
    p.connected = true;
    // A sum that cannot be read (reported) leaves its part of the page empty.
    if (!buildItems(p))
        return p;
    int insertion = 0;
    if (!addDescriptions(p, 3, insertion) || !addDescriptions(p, 4, insertion)) {
        // The page's two lists come from one reading: neither is shown
        // without the other.
        p.contents.clear();
        p.items.clear();
        p.summed = false;
        return p;
    }
    if (!addDescriptionExamples(p)) {
        p.contents.clear();
        p.items.clear();
        p.summed = false;
    }
    return p;
}

QString PeriodText(qint64 year, qint64 month)
{
    const DateValue start = DateModule::GetStartGatudo(year, month);
    const DateValue end = DateModule::GetFinishGatudo(year, month);
    const bool withYear = start.Year() != end.Year();
    return DateModule::TomekariShortDate(start, QStringLiteral("年月日"), withYear) + QStringLiteral("〜") +
           DateModule::TomekariShortDate(end, QStringLiteral("年月日"), withYear);
}

} // namespace GekkeiData

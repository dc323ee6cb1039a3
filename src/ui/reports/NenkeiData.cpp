// The yearly table and the yearly budget list as rows of cells: the month
// sums of every item come from one grouped query over the year's
// transactions, the budgets from one query over the year's budget rows.
#include "ui/reports/NenkeiData.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/main/NavDb.h"
#include "ui/reports/ReportItems.h"
#include "ui/reports/ReportText.h"

namespace NenkeiData {

namespace {

qint64 num(const QVariant &v)
{
    return operationDB::IntOf(v);
}

using ReportItems::Item;
using ReportItems::shownItems;
using ReportText::Tenth;

// Debit minus credit per (class, item, month of the year) for the income
// and expense classes: one grouped query per accounting month, each on its
// range of the date index.
using Sums = QHash<QPair<qint64, qint64>, std::array<qint64, 12>>;

bool monthSums(qint64 year, Sums &sums, QString *said)
{
    QSqlQuery q(operationDB::VededDB);
    if (!ReportItems::prepareItemSums(q, said))
        return false;
    for (int i = 0; i < 12; ++i) {
        const YearMonth ym = FiscalMonth(year, i);
        const qint64 first = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(ym.year, ym.month)).toLongLong();
        const qint64 last = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(ym.year, ym.month)).toLongLong();
        if (!ReportItems::runItemSums(q, first, last, said))
            return false;
        while (q.next()) {
            auto it = sums.find({num(q.value(0)), num(q.value(1))});
            if (it == sums.end())
                it = sums.insert({num(q.value(0)), num(q.value(1))}, std::array<qint64, 12>{});
            (*it)[size_t(i)] = TomekariApp::KingakuWa((*it)[size_t(i)], ReportItems::signedSum(q, 2));
        }
        // A group that fails ends the rows early: the month lacks the items
        // after it, so the year has no sums, as when the statement fails.
        if (!ReportItems::readToEnd(q, said))
            return false;
    }
    return true;
}

// The platform's short date in the Japanese form, as the monthly report
// writes it.
QString shortDate(const DateValue &d)
{
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(d.toQDate(), QLocale::ShortFormat);
}

QString blankIfZero(qint64 v)
{
    return v == 0 ? QString() : App.AddCommas(v, false);
}

QString share(qint64 amount, qint64 base)
{
    if (!ReportText::BothFormed(amount, base))
        return QString();
    if (base <= 0 || amount == 0)
        return QStringLiteral("-");
    return Tenth(double(amount) / double(base) * 100.0);
}

QStringList emptyRow(int n)
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << QString();
    return r;
}

} // namespace

YearMonth FiscalMonth(qint64 year, int i)
{
    qint64 m = (App.SimeTuki == 12 ? 1 : App.SimeTuki + 1) + i;
    qint64 y = year;
    if (m > 12) {
        m -= 12;
        ++y;
    }
    return {y, m};
}

QString MonthHeading(qint64 year, int i)
{
    const YearMonth ym = FiscalMonth(year, i);
    if (ym.year != year && ym.month == 1)
        return QStringLiteral("%1/1").arg(ym.year);
    return QString::number(ym.month);
}

QString PeriodLabel(qint64 year)
{
    return QStringLiteral("年（") + shortDate(DateModule::GetStartNendo(year)) + QStringLiteral("〜") +
           shortDate(DateModule::GetFinishNendo(year)) + QStringLiteral("）");
}

Period CellPeriod(qint64 nowYear, int column)
{
    Period p;
    if (column >= 5 && column <= 16) {
        const YearMonth ym = FiscalMonth(nowYear, column - 5);
        p.year = ym.year;
        p.month = ym.month;
        p.first = DateModule::GetStartGatudo(ym.year, ym.month);
        p.last = DateModule::GetFinishGatudo(ym.year, ym.month);
    } else {
        p.year = nowYear;
        p.month = 13;
        p.first = DateModule::GetStartNendo(nowYear);
        p.last = DateModule::GetFinishNendo(nowYear);
    }
    return p;
}

QString PeriodText(const Period &p)
{
    return QStringLiteral("（") + shortDate(p.first) + QStringLiteral("〜") + shortDate(p.last) + QStringLiteral("）");
}

DateValue TrendStart(qint64 year, int unit, qint64 &points)
{
    const DateValue last = DateModule::GetFinishNendo(year);
    DateValue d(last.Year(), last.Month(), last.Day());
    switch (unit) {
    case 1:
        points = App.ZanGraphKaisu[1];
        d.addDays(-(points - 1));
        break;
    case 2:
        points = 52;
        d.addDays(-357);
        break;
    case 3:
        points = 12;
        d.addMonths(-11);
        break;
    default:
        points = App.ZanGraphKaisu[4];
        d.addYears(-(points - 1));
        break;
    }
    return DateValue(d.Year(), d.Month(), d.Day());
}

bool BuildYear(qint64 year, YearTable &t)
{
    t = YearTable();
    QStringList head = emptyRow(19);
    head[1] = QStringLiteral("1");
    head[4] = QStringLiteral("費目 ＼ 月");
    for (int i = 0; i < 12; ++i)
        head[i + 5] = MonthHeading(year, i);
    head[17] = QStringLiteral("計");
    head[18] = QStringLiteral("比率");
    t.rows << head;
    if (!NavDb::bookConnected())
        return true;

    Sums sums;
    if (!monthSums(year, sums, &t.failure))
        return false;
    // Class totals over every item, hidden ones included.
    std::array<qint64, 12> income{}, expense{};
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        for (int i = 0; i < 12; ++i)
            (it.key().first == 3 ? income : expense)[size_t(i)] =
                TomekariApp::KingakuWa((it.key().first == 3 ? income : expense)[size_t(i)], it.value()[size_t(i)]);
    for (auto &v : income)
        v = TomekariApp::KingakuSa(0, v);
    qint64 incomeYear = 0, expenseYear = 0;
    for (int i = 0; i < 12; ++i) {
        incomeYear = TomekariApp::KingakuWa(incomeYear, income[size_t(i)]);
        expenseYear = TomekariApp::KingakuWa(expenseYear, expense[size_t(i)]);
    }

    std::array<qint64, 13> inc{}, exp{};
    for (int kanjo : {3, 4}) {
        QList<Item> items;
        const bool in = kanjo == 3;
        if (!shownItems(in ? QStringLiteral("Syueki") : QStringLiteral("Hiyo"),
                        in ? QStringLiteral("SyuekiID") : QStringLiteral("HiyoID"), false, items, &t.failure)) {
            // No table of one class without the other: the heading only.
            t.rows = {head};
            return false;
        }
        if (items.isEmpty())
            continue;
        const qint64 base = in ? incomeYear : expenseYear;
        qint64 negativeYears = 0;
        for (const Item &item : items) {
            QStringList r = emptyRow(19);
            r[1] = QString::number(kanjo);
            r[2] = QString::number(item.id);
            r[4] = item.name;
            const std::array<qint64, 12> m = sums.value({kanjo, item.id});
            qint64 total = 0;
            for (int i = 0; i < 12; ++i) {
                const qint64 v = in ? TomekariApp::KingakuSa(0, m[size_t(i)]) : m[size_t(i)];
                r[i + 5] = blankIfZero(v);
                if (!in && v < 0)
                    t.keiShisyutsuMinus[size_t(i + 5)] = TomekariApp::KingakuSa(t.keiShisyutsuMinus[size_t(i + 5)], v);
                total = TomekariApp::KingakuWa(total, v);
            }
            r[17] = App.AddCommas(total);
            r[18] = share(total, base);
            // A year that could not be formed may be below 0 too: then so
            // is the sum of the years below 0.
            if (!in && total < 0)
                negativeYears = TomekariApp::KingakuSa(negativeYears, total);
            t.rows << r;
        }
        QStringList r = emptyRow(19);
        r[1] = in ? QStringLiteral("5") : QStringLiteral("6");
        r[2] = QStringLiteral("-1");
        r[4] = in ? QStringLiteral("収入計") : QStringLiteral("支出計");
        const std::array<qint64, 12> &cls = in ? income : expense;
        std::array<qint64, 13> &work = in ? inc : exp;
        std::array<qint64, 18> &kei = in ? t.keiSyunyu : t.keiShisyutsu;
        qint64 total = 0;
        for (int i = 0; i < 12; ++i) {
            const qint64 v = cls[size_t(i)];
            r[i + 5] = blankIfZero(v);
            total = TomekariApp::KingakuWa(total, v);
            work[size_t(i)] = v;
            kei[size_t(i + 5)] = v;
        }
        work[12] = total;
        kei[17] = total;
        if (!in)
            t.keiShisyutsuMinus[17] = negativeYears;
        r[17] = App.AddCommas(total);
        r[18] = !ReportText::BothFormed(base, base) ? QString() : base > 0 ? Tenth(100.0) : QStringLiteral("-");
        t.rows << r;
    }

    QStringList d = emptyRow(19);
    d[1] = QStringLiteral("7");
    d[2] = QStringLiteral("-1");
    d[4] = QStringLiteral("差引");
    for (int i = 0; i <= 12; ++i)
        d[i + 5] = App.AddCommas(TomekariApp::KingakuSa(inc[size_t(i)], exp[size_t(i)]));
    d[18] = QStringLiteral("-");
    t.rows << d;

    DateValue before = DateModule::GetStartNendo(year);
    before = DateValue(before.Year(), before.Month(), before.Day());
    before.addDays(-1);
    bool summed = true;
    const qint64 opening = ReportItems::balanceBefore(before, summed);
    QStringList b = emptyRow(19);
    b[1] = QStringLiteral("8");
    b[4] = QStringLiteral("残高");
    b[18] = QStringLiteral("-");
    if (!summed) {
        // Reported by the sum: without the balance before the year no month's
        // balance can be formed, and the row says so rather than going.
        for (int i = 5; i <= 17; ++i)
            b[i] = TomekariApp::KeisanHunoText();
        t.rows << b;
        return false;
    }
    // Each month's balance from the one before, stepped by every item's
    // movement in the running total: a month beyond the range fails no later
    // month whose balance fits, and a class total beyond the range fails no
    // balance that fits, as the account balances form it.
    TomekariApp::KingakuRuikei running(opening);
    for (int i = 0; i < 12; ++i) {
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            running.sub(it.value()[size_t(i)]);
        b[i + 5] = App.AddCommas(running.value());
    }
    b[17] = b[16];
    t.rows << b;
    return true;
}

bool BuildYosan(qint64 year, QList<QStringList> &rows)
{
    rows.clear();
    QStringList head = emptyRow(18);
    head[1] = QStringLiteral("1");
    head[4] = QStringLiteral("費目 ＼ 月");
    for (int i = 0; i < 12; ++i)
        head[i + 5] = MonthHeading(year, i);
    head[17] = QStringLiteral("年額");
    rows << head;
    if (!NavDb::bookConnected())
        return true;
    QList<Item> items;
    if (!shownItems(QStringLiteral("Hiyo"), QStringLiteral("HiyoID"), true, items))
        return false;
    // The individual budgets of the year's twelve months.
    QHash<QPair<qint64, qint64>, int> monthIndex;
    for (int i = 0; i < 12; ++i) {
        const YearMonth ym = FiscalMonth(year, i);
        monthIndex.insert({ym.year, ym.month}, i);
    }
    QHash<qint64, std::array<std::optional<qint64>, 12>> own;
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT HiyoID, Nen, Getu, Yosangaku FROM Yosan WHERE Nen >= ? AND Nen <= ?"));
    q.addBindValue(year);
    q.addBindValue(year + 1);
    // Without the individual budgets no month can be told: reported, and the
    // list stays without items rather than showing standard budgets alone.
    if (q.lastError().isValid() || !q.exec()) {
        NavDb::box(ReportItems::FailedText(operationDB::ErrorText(q.lastError())));
        return false;
    }
    while (q.next()) {
        const auto it = monthIndex.constFind({num(q.value(1)), num(q.value(2))});
        if (it != monthIndex.cend())
            own[num(q.value(0))][size_t(*it)] = TomekariApp::KingakuOfSql(q.value(3));
    }
    if (!operationDB::ReadToEnd(q))
        return false;
    if (items.isEmpty())
        return true;
    std::array<qint64, 12> sums{};
    for (const Item &item : items) {
        QStringList r = emptyRow(18);
        r[1] = QStringLiteral("4");
        r[2] = QString::number(item.id);
        r[4] = item.name;
        const auto mine = own.value(item.id);
        qint64 total = 0;
        for (int i = 0; i < 12; ++i) {
            const qint64 v = mine[size_t(i)].value_or(item.standard);
            if (mine[size_t(i)])
                r[3] += App.zeroSet(quint64(i + 5)) + QStringLiteral(",");
            r[i + 5] = blankIfZero(v);
            total = TomekariApp::KingakuWa(total, v);
            sums[size_t(i)] = TomekariApp::KingakuWa(sums[size_t(i)], v);
        }
        r[17] = App.AddCommas(total);
        if (!r[3].isEmpty())
            r[3] += QStringLiteral("17,");
        rows << r;
    }
    QStringList r = emptyRow(18);
    r[1] = QStringLiteral("6");
    r[2] = QStringLiteral("-1");
    r[4] = QStringLiteral("月額計");
    qint64 total = 0;
    for (int i = 0; i < 12; ++i) {
        r[i + 5] = sums[size_t(i)] == 0 ? QStringLiteral("-") : App.AddCommas(sums[size_t(i)], false);
        total = TomekariApp::KingakuWa(total, sums[size_t(i)]);
    }
    r[17] = App.AddCommas(total);
    rows << r;
    return true;
}

} // namespace NenkeiData

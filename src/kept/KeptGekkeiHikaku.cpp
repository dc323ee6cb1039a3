// The earlier comparison page of the monthly report window.
#include "kept/KeptGekkeiHikaku.h"

#include <QLabel>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QVariant>
#include <cmath>

#include "core/DateModule.h"
#include "core/PostingSums.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/ListBox.h"
#include "ui/reports/GekkeiWindow.h"

namespace Kept {

namespace {

// Compares the income and expense items of two accounting months and puts the result into a report
// window's list. GekkeiHikaku_bk takes both months from the window, LoadHikaku_bk reads the items
// and their sums from the open book, and HikakuRows_bk turns those values into text cells. The
// row, rate and caption functions read neither the book nor the window, so they can be run on
// plain values. A month travels to the sums as a pair of date strings, the first and last day of
// its accounting period.
struct Period {
    QString first, last;
};

Period periodOf(qint64 year, qint64 month)
{
    return {DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(year, month)),
            DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(year, month))};
}

// The shown items of a class in their order; empty when the statement fails
// or its read breaks off.
QList<HikakuItem> shownItems(const QString &table, const QString &idColumn)
{
    QList<HikakuItem> items;
    QSqlQuery q(operationDB::VededDB);
    q.setForwardOnly(true);
    // The table and column names go in by arg because SQL cannot bind identifiers; the callers
    // pass fixed literals. A row whose Sakujo is NULL is left out too, since NULL <> 1 is not
    // true.
    if (!q.exec(QStringLiteral("SELECT %1, Kamoku FROM %2 WHERE Sakujo <> 1 ORDER BY Junban").arg(idColumn, table)))
        return items;
    // Both amounts start at 0 here and are set afterwards by fill in LoadHikaku_bk.
    while (q.next())
        items.append({operationDB::IntOf(q.value(0)), q.value(1).toString(), 0, 0});
    // Part of the items is not the list: none, the read said once.
    if (!operationDB::ReadToEnd(q))
        items.clear();
    return items;
}

QString monthText(qint64 year, qint64 month)
{
    return QStringLiteral("%1年%2月").arg(year).arg(month);
}

} // namespace

HikakuData LoadHikaku_bk(qint64 shownYear, qint64 shownMonth, qint64 comparedYear, qint64 comparedMonth)
{
    HikakuData d;
    const Period s = periodOf(shownYear, shownMonth);
    const Period c = periodOf(comparedYear, comparedMonth);
    const auto fill = [](QList<HikakuItem> &items, qint64 kanjo, const Period &s, const Period &c) {
        // With no items the sums would go nowhere, so both aggregates are skipped.
        if (items.isEmpty())
            return;
        const QHash<qint64, qint64> shown = PostingSums::GetKamokuBetuSyukei(kanjo, s.first, s.last);
        const QHash<qint64, qint64> compared = PostingSums::GetKamokuBetuSyukei(kanjo, c.first, c.last);
        // Income is a credit balance: its amount is the negated movement.
        const qint64 sign = kanjo == 3 ? -1 : 1;
        for (HikakuItem &i : items) {
            // An item without postings in a period is missing from the hash; value() then gives 0,
            // so the item still gets its row. For class 3 a movement of -5000 becomes 5000.
            i.shown = TomekariApp::KingakuSeki(shown.value(i.id), sign);
            i.compared = TomekariApp::KingakuSeki(compared.value(i.id), sign);
        }
    };
    d.income = shownItems(QStringLiteral("Syueki"), QStringLiteral("SyuekiID"));
    fill(d.income, 3, s, c);
    d.expense = shownItems(QStringLiteral("Hiyo"), QStringLiteral("HiyoID"));
    fill(d.expense, 4, s, c);
    return d;
}

QString HikakuRate_bk(qint64 shown, qint64 compared)
{
    // Zero would divide by zero, and a negative base would turn the sign round: 50 against -100
    // would come out as -150 percent although the amount rose.
    if (compared <= 0)
        return QStringLiteral("-");
    // 1500 against 1200 gives 125 - 100, shown as "+25.00".
    const double rate = double(shown) / double(compared) * 100.0 - 100.0;
    QString digits = QString::number(std::fabs(rate), 'f', 2);
    // No digit before the point when the whole part is 0.
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    // The test is on the rounded text, so a very small change loses its sign as well: 100001
    // against 100000 is 0.001 percent and gives ".00".
    if (digits == QStringLiteral(".00"))
        return digits; // no change: neither sign
    return (rate > 0 ? QStringLiteral("+") : QStringLiteral("-")) + digits;
}

QList<QStringList> HikakuRows_bk(const HikakuData &d)
{
    QList<QStringList> rows;
    const auto add = [&rows](const QString &id, const QString &kind, const QString &label, qint64 s, qint64 c,
                             const QString &rate) {
        // The number is taken before the row is appended, so counting starts at 1 and runs on
        // through the totals. The compared month comes before the shown one, matching headings 5
        // and 6 in GekkeiHikaku_bk.
        rows.append({id, kind, QString::number(rows.size() + 1), QString(), label, App.AddCommas(c, false),
                     App.AddCommas(s, false), App.AddCommas(s - c, true), rate});
    };
    qint64 incomeS = 0, incomeC = 0, expenseS = 0, expenseC = 0;
    // The totals are references to the sums above, because the difference row needs them after
    // both sections are done. A class without items leaves its sums at 0.
    const auto section = [&](const QList<HikakuItem> &items, const QString &kind, const QString &totalKind,
                             const QString &totalLabel, qint64 &totalS, qint64 &totalC) {
        if (items.isEmpty())
            return;
        for (const HikakuItem &i : items) {
            add(QString::number(i.id), kind, i.name, i.shown, i.compared, HikakuRate_bk(i.shown, i.compared));
            totalS += i.shown;
            totalC += i.compared;
        }
        // The total's rate is worked out from the two sums, not from the rates of the items.
        add(QString(), totalKind, totalLabel, totalS, totalC, HikakuRate_bk(totalS, totalC));
    };
    section(d.income, QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("　収入計"), incomeS, incomeC);
    section(d.expense, QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("　支出計"), expenseS, expenseC);
    // Added even when both classes are empty, so the table has at least this row. Income of 300000
    // and expenses of 250000 give 50000.
    add(QString(), QStringLiteral("7"), QStringLiteral("　差引（収入−支出）"), incomeS - expenseS, incomeC - expenseC,
        QStringLiteral("-"));
    return rows;
}

QString HikakuPhrase_bk(qint64 t)
{
    if (t < 0)
        return QString();
    if (t == 0)
        return QStringLiteral("同年同月");
    QString phrase;
    // Whole years and remaining months are separate parts, and a part that is 0 is left out: 24
    // gives "2年前", 5 gives "5か月前".
    if (t / 12 > 0)
        phrase += QStringLiteral("%1年").arg(t / 12);
    if (t % 12 > 0)
        phrase += QStringLiteral("%1か月").arg(t % 12);
    return phrase + QStringLiteral("前");
}

QString HikakuCaption_bk(qint64 comparedYear, qint64 comparedMonth, qint64 monthsBack)
{
    // An empty phrase means a negative distance; the caption then drops the brackets as well.
    const QString phrase = HikakuPhrase_bk(monthsBack);
    const QString month = monthText(comparedYear, comparedMonth);
    return phrase.isEmpty() ? month + QStringLiteral("との比較")
                            : month + QStringLiteral("（") + phrase + QStringLiteral("）との比較");
}

// GekkeiHikaku_bk also uses this text to find another window with the same comparison, so both
// months have to be in it.
QString HikakuTitle_bk(qint64 comparedYear, qint64 comparedMonth, qint64 shownYear, qint64 shownMonth)
{
    return QStringLiteral("月間比較：") + monthText(comparedYear, comparedMonth) + QStringLiteral("／") +
           monthText(shownYear, shownMonth);
}

void GekkeiHikaku_bk(GekkeiWindow &w)
{
    Kit::ListBox *lb = w.HikakuListBox;
    const qint64 sy = w.NowMonth.Year(), sm = w.NowMonth.Month();
    const qint64 cy = w.HikakuMonth.Year(), cm = w.HikakuMonth.Month();

    lb->DeleteAllRows();
    lb->setColumnCount(9);
    // Columns 0 to 3 have no width: they carry the ID, the kind, the row number and an empty cell
    // out of sight. The other five share the full 100 percent.
    lb->setColumnWidths(QStringLiteral("0,0,0,0,30%,20%,20%,15%,15%"));
    lb->setHeading(4, QStringLiteral("費目"));
    lb->setHeading(5, monthText(cy, cm));
    lb->setHeading(6, monthText(sy, sm));
    lb->setHeading(7, QStringLiteral("増減額"));
    lb->setHeading(8, QStringLiteral("増減率"));
    for (int c = 4; c <= 8; ++c)
        lb->setColumnAlignment(c, Kit::ListBox::Align::Center);

    w.setPage(1);
    App.TukiWinSyurui = 1;

    // With the book closed the list stays without rows, while the headings, captions and title
    // below are still set.
    if (operationDB::VededDB.isOpen()) {
        for (const QStringList &r : HikakuRows_bk(LoadHikaku_bk(sy, sm, cy, cm)))
            lb->AddRow(r);
    }
    // Alignment, weight and borders are set per cell, so this has to run after the rows are added.
    for (int r = 0; r < lb->ListCount(); ++r) {
        lb->setCellAlignment(r, 4, Kit::ListBox::Align::Left);
        for (int c = 5; c <= 8; ++c)
            lb->setCellAlignment(r, c, Kit::ListBox::Align::Right);
        lb->setCellBold(r, 6, true);
        for (int c = 0; c <= 7; ++c)
            lb->setCellBorderRight(r, c, Kit::ListBox::Border::ThinDotted);
    }

    const DateValue first = DateModule::GetStartGatudo(sy, sm);
    const DateValue last = DateModule::GetFinishGatudo(sy, sm);
    // True only when the accounting month crosses a year end, as from 26 December to 25 January;
    // both dates get the same flag.
    const bool years = first.Year() != last.Year();
    w.NangatuST->setText(QStringLiteral("（") + DateModule::TomekariShortDate(first, QStringLiteral("年月日"), years) +
                         QStringLiteral("〜") + DateModule::TomekariShortDate(last, QStringLiteral("年月日"), years) +
                         QStringLiteral("）"));
    // The distance in months comes from App and is not worked out from the two months, so it has
    // to agree with HikakuMonth before this call.
    w.HikakuSt->setText(HikakuCaption_bk(cy, cm, App.intGekkeiHikakuTaisyo));
    w.TukiField->setText(QString::number(sm));
    w.NenField->setText(QStringLiteral("%1年").arg(sy));

    // One window per title: another showing the same comparison goes.
    const QString title = HikakuTitle_bk(cy, cm, sy, sm);
    // On a refill w may already bear this title, and the pointer test keeps it from closing
    // itself.
    if (QWidget *other = WindowModule::WinTitleCheck(title); other && other != &w)
        other->close();
    w.setWindowTitle(title);
    WindowModule::TukeruCheckWinMenu(title);

    // The calendar month of today, not the accounting month containing it.
    const DateValue today = DateModule::Today();
    w.MButton[1]->setText(today.Month() != sm || today.Year() != sy ? QStringLiteral("●") : QStringLiteral("-"));

    w.SizeAnbun(false, App.TukiWinUeCon);
}

} // namespace Kept

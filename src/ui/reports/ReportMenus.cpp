/*
 * Works on the shared menu bar by item name and starts the balance graphs through the opener slot
 * in MainOpeners. Captions and enabled states go through a lookup that may find nothing, and then
 * nothing happens. The two open functions fill a request and hand it to the slot, and test the
 * slot themselves, so they may be called whatever state the menu items show.
 */
#include "ui/reports/ReportMenus.h"

#include <QAction>
#include <QMenu>

#include "storage/App.h"
#include "ui/kit/Menus.h"
#include "ui/main/BalanceGraphs.h"
#include "ui/main/MainOpeners.h"
#include "ui/reports/ReportText.h"

namespace ReportMenus {

void setCaption(const char *name, const QString &text)
{
    if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
        item->setText(text);
}

void setEnabled(const char *name, bool on)
{
    if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
        item->setEnabled(on);
}

void fillYearMenu(QMenu &menu, qint64 y)
{
    // With y = 2024 the entries run from 2021 to 2027.
    for (qint64 n = y - 3; n <= y + 3; ++n) {
        QAction *a = menu.addAction((n == y ? ReportText::Atari() : ReportText::AtariJanai()) + QString::number(n) +
                                    QStringLiteral("年"));
        // The shown year's entry keeps an invalid QVariant, by which a handler can tell it from a
        // year to switch to.
        if (n != y)
            a->setData(n);
    }
}

bool balanceGraphsAvailable()
{
    return bool(MainOpeners::openers().openBalanceGraph);
}

void enableBalanceGraphs()
{
    const bool graphs = balanceGraphsAvailable();
    setEnabled("MZandakaEnUtiwake", graphs);
    // The trend items share one name and are told apart by an index that starts at 1.
    for (int i = 1; i <= 4; ++i)
        if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("MZandakaSuiiGraph"), i))
            item->setEnabled(graphs);
}

void openBreakdown(const DateValue &date)
{
    const auto &open = MainOpeners::openers().openBalanceGraph;
    if (!open)
        return;
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Breakdown;
    r.date = date;
    r.layout = App.ZandakaEnGraphRayout;
    r.slices = 14;
    open(r);
}

void openTrend(const DateValue &start, qint64 periods, qint64 unit)
{
    const auto &open = MainOpeners::openers().openBalanceGraph;
    if (!open)
        return;
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Trend;
    r.start = start;
    // Both starts are equal when the graph opens.
    r.initialStart = start;
    r.periods = periods;
    r.unit = unit;
    r.code1 = -3;
    r.id1 = -1;
    r.code2 = -4;
    r.id2 = -1;
    r.includeHidden = true;
    open(r);
}

} // namespace ReportMenus

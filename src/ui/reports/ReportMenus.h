#pragma once
// What the weekly, monthly and yearly report windows share about the menu
// bar: menu captions and enabled states by item name, the balance graph
// commands' enabled state, and the balance graphs those commands open.
#include <QString>
#include <QtGlobal>

class DateValue;
class QMenu;

namespace ReportMenus {

// Sets the caption of the named menu item, when there is one.
void setCaption(const char *name, const QString &text);
// Sets the enabled state of the named menu item, when there is one.
void setEnabled(const char *name, bool on);
// The year label's menu: the three years before and after the shown year y,
// each "<mark>2024年"; every entry but the shown year's carries its year.
void fillYearMenu(QMenu &menu, qint64 y);

// Whether the balance graph window is in reach (its opener is filled).
bool balanceGraphsAvailable();
// Enables the balance breakdown and the four balance trend items while the
// balance graph window is in reach, else disables them.
void enableBalanceGraphs();
// The rings of the asset and liability balances as of date, in the chosen
// layout; nothing while the graph window is out of reach.
void openBreakdown(const DateValue &date);
// The trend of all assets against all liabilities, hidden accounts included:
// periods of unit (1 daily, 2 weekly, 3 monthly, 4 yearly) from start.
void openTrend(const DateValue &start, qint64 periods, qint64 unit);

} // namespace ReportMenus

#pragma once
// The windows the report windows open but that live in later parts of the
// program: the graph builders and the per-item detail window fill these at
// start-up. While a hook is empty its button or command is disabled.
#include <QtGlobal>
#include <functional>

class GekkeiWindow;

namespace ReportHooks {

// A new graph window with the expense bars of the monthly report's item
// table (its year and month are the window's NowMonth).
extern std::function<void(GekkeiWindow &)> MakeBouGraphTukiFromGekkei;
// A new graph window comparing the month with HikakuMonth, from the
// comparison list.
extern std::function<void(GekkeiWindow &)> MakeBouGraphHikakuTuki;
// A new graph window of budget against spending, from the budget list.
extern std::function<void(GekkeiWindow &)> MakeBouGraphTukiYosan;

// A new per-item detail window listing the entries of item id of class
// kanjo (3 income, 4 expenses) in the accounting month year/month.
extern std::function<void(qint64 kanjo, qint64 id, qint64 year, qint64 month)> OpenKamokuTuki;

// A new yearly report window of accounting year `year` (named after the
// calendar year it starts in), listed in the Window menu.
extern std::function<void(qint64 year)> OpenNenKei;

// Empties every hook (tests).
void reset();

} // namespace ReportHooks

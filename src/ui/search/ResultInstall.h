#pragma once
// Fills the slots through which the menus and the day page reach the result
// windows: the per-item detail of the "費目別明細" commands.
#include <QtGlobal>

class KamokuTukiWindow;

namespace SearchResultsInstall {

void install();

// A new per-item detail window of class kanjo (3 income, 4 expenses) on the
// item chosen last for that class, at the accounting month of the day page
// (kind 2) or its accounting year (kind 1); nullptr when its search failed.
KamokuTukiWindow *OpenKamoNenTuki(qint64 kanjo, qint64 kind);

} // namespace SearchResultsInstall

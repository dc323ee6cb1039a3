// The openers of the result windows.
#include "ui/search/ResultInstall.h"

#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "ui/common/WindowModule.h"
#include "ui/main/MainOpeners.h"
#include "ui/reports/ReportHooks.h"
#include "ui/search/KamokuTukiWindow.h"

namespace SearchResultsInstall {

KamokuTukiWindow *OpenKamoNenTuki(qint64 kanjo, qint64 kind)
{
    // The four KT fields are filled before SakuseiNentuki, whose search depends on them; the
    // window is shown and entered in the Window menu only once that search has succeeded.
    auto *w = new KamokuTukiWindow();
    w->KTKanjo = kanjo;
    w->KTKamoku = kanjo == 3 ? App.SelSyuNyuKomoku : App.SelShiShutuKomoku;
    const DateValue page = DateModule::NowPagedate;
    if (kind == 2) {
        // Year and month both come from the accounting month, not from the page date, so they stay
        // a pair when that month lies in another calendar year than the page.
        const DateValue m = DateModule::GetGatudo(page);
        w->KTNen = m.Year();
        w->KTTuki = m.Month();
    } else {
        // The accounting year that holds the page date.
        w->KTNen = DateModule::GetNendo(page);
        // Month 13 lies outside 1 to 12 and marks the whole accounting year; any kind other than 2
        // ends up here.
        w->KTTuki = 13;
    }
    if (!w->SakuseiNentuki())
        return nullptr;
    w->show();
    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    return w;
}

void install()
{
    // The slot returns nothing, so the window pointer is dropped here.
    MainOpeners::openers().openKamoNenTuki = [](qint64 kanjo, qint64 kind) { OpenKamoNenTuki(kanjo, kind); };
    // The report windows' drill-downs into one item of a month or year.
    ReportHooks::OpenKamokuTuki = [](qint64 kanjo, qint64 id, qint64 year, qint64 month) {
        auto *w = new KamokuTukiWindow();
        w->KTKanjo = kanjo;
        w->KTKamoku = id;
        w->KTNen = year;
        w->KTTuki = month;
        if (!w->SakuseiNentuki())
            return;
        w->show();
        WindowModule::RemakeWinMenu(w);
        WindowModule::TukeruCheckWinMenu(w->windowTitle());
    };
}

} // namespace SearchResultsInstall

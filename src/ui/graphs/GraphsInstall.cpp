#include "ui/graphs/GraphsInstall.h"

#include "storage/DateModuleGlobals.h"
#include "ui/common/WindowModule.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/search/KamokuTukiWindow.h"

namespace GraphsInstall {

void install()
{
    // A click on an item opens a new per-item detail window.
    GraphHooks::openKamokuTuki = [](qint64 kanjo, qint64 kamoku, qint64 nen, qint64 tuki) {
        auto *w = new KamokuTukiWindow();
        w->KTKanjo = kanjo;
        w->KTKamoku = kamoku;
        w->KTNen = nen;
        w->KTTuki = tuki;
        if (!w->SakuseiNentuki())
            return;
        w->show();
        WindowModule::RemakeWinMenu(w);
        WindowModule::TukeruCheckWinMenu(w->windowTitle());
    };
    ItemBarGraphs::install();
    // A balance-trend bar turns the main window to its day.
    GraphHooks::jumpToDay = [](const DateValue &day) {
        MainWindow &mw = MainWindow::instance();
        // The day page leaves its day only once its typed diary is stored;
        // one that cannot be stored keeps the page, said once.
        if (!mw.diaryKeptFor(QStringLiteral("ページを移動できませんでした。")))
            return;
        DateModule::NowPagedate = day;
        mw.LoadDayFile();
        mw.OpenBrauz();
        Kit::windows().bringToFront(&mw);
    };
    BalanceGraphsInstall::install();
}

} // namespace GraphsInstall

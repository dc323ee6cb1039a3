#include "ui/graphs/GraphsInstall.h"

#include "storage/DateModuleGlobals.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"

namespace GraphsInstall {

void install()
{
    ItemBarGraphs::install();
    // A balance-trend bar turns the main window to its day.
    GraphHooks::jumpToDay = [](const DateValue &day) {
        MainWindow &mw = MainWindow::instance();
        mw.SaveDiary();
        DateModule::NowPagedate = day;
        mw.LoadDayFile();
        mw.OpenBrauz();
        Kit::windows().bringToFront(&mw);
    };
    BalanceGraphsInstall::install();
}

} // namespace GraphsInstall

#include "ui/reports/ReportsInstall.h"

#include "core/DateModule.h"
#include "storage/DateModuleGlobals.h"
#include "ui/main/MainOpeners.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/SyuKeiWindow.h"

namespace ReportsInstall {

void install()
{
    MainOpeners::Slots &o = MainOpeners::openers();
    o.openSyu = [] { SyuKeiWindow::Open(); };
    GekkeiWindow::installViews();
    o.openTuki = [](qint64 kind) { GekkeiWindow::Open(kind); };
    o.openNen = [] { NenkeiWindow::OpenNenkei(DateModule::GetNendo(DateModule::NowPagedate)); };
    o.openNenYosan = [](qint64 year) { NenkeiWindow::OpenYosan(year); };
    ReportHooks::OpenNenKei = [](qint64 year) { NenkeiWindow::OpenNenkei(year); };
}

} // namespace ReportsInstall

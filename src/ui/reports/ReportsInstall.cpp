/*
 * Assigns two opener slots with lambdas that capture nothing, so calling it again merely sets the
 * same openers.
 */
#include "ui/reports/ReportsInstall.h"

#include "ui/main/MainOpeners.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"

namespace ReportsInstall {

void install()
{
    MainOpeners::Slots &o = MainOpeners::openers();
    o.openSyu = [] { SyuKeiWindow::Open(); };
    o.openTuki = [](qint64 kind) { GekkeiWindow::Open(kind); };
}

} // namespace ReportsInstall

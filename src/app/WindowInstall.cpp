#include "app/WindowInstall.h"

#include "ui/calendar/CalendarInstall.h"
#include "ui/graphs/GraphsInstall.h"
#include "ui/payments/PaymentsInstall.h"
#include "ui/reports/ReportsInstall.h"
#include "ui/search/SearchInstall.h"
#include "ui/settings/SettingsInstall.h"

namespace WindowInstall {

void installAll()
{
    PaymentsInstall::install();
    CalendarInstall::install();
    ReportsInstall::install();
    SearchInstall::install();
    SettingsInstall::install();
    GraphsInstall::install();
}

} // namespace WindowInstall

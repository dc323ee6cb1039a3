#include "ui/reports/ReportsInstall.h"

namespace ReportsInstall {

void install() {}

} // namespace ReportsInstall

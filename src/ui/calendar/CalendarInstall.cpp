#include "ui/calendar/CalendarInstall.h"

namespace CalendarInstall {

void install() {}

} // namespace CalendarInstall

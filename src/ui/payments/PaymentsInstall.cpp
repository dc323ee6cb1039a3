#include "ui/payments/PaymentsInstall.h"

#include "core/SiharaiModule.h"
#include "ui/payments/SiharaiMisaiWindow.h"

namespace PaymentsInstall {

// The openers of the posting core reach the outstanding-payments window here;
// with the hook filled, its menu commands, the main window's shortcut button
// and the login's due-payment offer come alive.
void install()
{
    SiharaiModule::OpenWindowHook = [](const SiharaiModule::WindowRequest &r) { SiharaiMisaiWindow::Open(r); };
}

} // namespace PaymentsInstall

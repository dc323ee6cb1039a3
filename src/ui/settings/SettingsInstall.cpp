#include "ui/settings/SettingsInstall.h"

#include "ui/main/MainOpeners.h"
#include "ui/settings/SettingWindow.h"

namespace SettingsInstall {

void install()
{
    MainOpeners::openers().openSetting = [] { return static_cast<QWidget *>(SettingWindow::Open()); };
}

} // namespace SettingsInstall

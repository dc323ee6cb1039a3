#include "ui/settings/SettingsInstall.h"

namespace SettingsInstall {

void install() {}

} // namespace SettingsInstall

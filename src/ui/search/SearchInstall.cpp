#include "ui/search/SearchInstall.h"

namespace SearchInstall {

void install() {}

} // namespace SearchInstall

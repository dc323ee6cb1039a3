#include "ui/graphs/GraphsInstall.h"

namespace GraphsInstall {

void install() {}

} // namespace GraphsInstall

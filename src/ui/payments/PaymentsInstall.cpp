#include "ui/payments/PaymentsInstall.h"

namespace PaymentsInstall {

void install() {}

} // namespace PaymentsInstall

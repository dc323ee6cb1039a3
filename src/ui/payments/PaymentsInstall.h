#pragma once
// Fills the slots and hooks through which the rest of the program reaches the
// payments windows; called once at start-up and by the tests that use them.

namespace PaymentsInstall {

void install();

} // namespace PaymentsInstall

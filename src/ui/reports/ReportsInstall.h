#pragma once
// Fills the slots and hooks through which the rest of the program reaches the
// reports windows; called once at start-up and by the tests that use them.

namespace ReportsInstall {

void install();

} // namespace ReportsInstall

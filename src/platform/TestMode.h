#pragma once

namespace Platform {

// True while the test harness runs (it turns on QStandardPaths' test mode).
// The services that would reach outside the process (browser, trash, sound,
// file dialogs) then default to recording stand-ins.
bool isTestMode();

} // namespace Platform

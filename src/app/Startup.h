#pragma once
class QApplication;

namespace Startup {
// Runs the program: start-up, the event loop and shut-down. Returns the exit code.
int run(QApplication &qapp);
} // namespace Startup

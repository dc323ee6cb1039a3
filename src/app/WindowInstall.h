#pragma once
// Lets every window library above the main window fill its opener slots and
// hooks, once, before the first window opens.

namespace WindowInstall {

void installAll();

} // namespace WindowInstall

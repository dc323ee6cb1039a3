#pragma once
// The openers of the entry windows, as the main window and the application's
// commands call them.
#include <QtGlobal>

namespace EntryWindows {

// Opens the income and expense window, or brings it to the front. With the
// main window's modify flag set the window is closed first, so that modify
// mode starts from a new window. A window in new mode then takes the presets:
// kind 3 income or 4 expense (-1 none), the account of class 1 or 2 and ID
// (applied when useKouza is 0 or more), the amount (-1 none) and whether it
// closes after one booking; each preset control is disabled.
void OpenInput(qint64 kind, qint64 kanjo, qint64 kouzaID, qint64 useKouza, qint64 amount, bool closeAfter);
// Opens the transfer window in the mode the main window's flag asks for.
void OpenYobarai();

} // namespace EntryWindows

#pragma once
// Globals of the main module shared across the program.
#include <QString>
#include <QtGlobal>

namespace MainModule {

// Progress code that the start-up failure report shows; risky steps set it
// before they run (4821-4829 the palette, 4831-4880 the settings load).
extern qint64 errpoint;

// The main window's title: "vavir : " and the display name of the open book.
QString StrMainTitle();

} // namespace MainModule

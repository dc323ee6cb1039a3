#pragma once
#include <QIcon>
#include <QString>

// The pictures of the main window's graph buttons, by name: "graph7" (the
// breakdown rings), "graph10" (the balance sheet), "graph9" (the trend line)
// and "rireki" (the history), in the appearance table's picture colours.
// Each is drawn once per look, 18 x 18, and then shared; an unknown name
// gives an empty icon.
QIcon MainPicture(const QString &name);

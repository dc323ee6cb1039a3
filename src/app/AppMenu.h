#pragma once
// The application's side of the menu bar: the table that binds item names to
// the application's handlers, its enabling event, and the installation of
// both at start-up.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace AppMenu {

// One row of the application's handler table. An indexed handler serves a
// group of items that share the name and receives the chosen item's index.
struct Binding {
    QString name;
    bool indexed = false;
    std::function<bool(qint64 index)> handler;
};

// The 46 bindings in the order they are registered.
const QList<Binding> &HandlerTable();

// Builds the bar (once), binds the handler table and installs the enabling
// event. Runs at start-up before the first window opens; calling it again
// builds nothing twice.
void Install();

// The application's enabling event, run whenever the menu states are brought
// up to date: the About and manual items, the Window menu's list, the book
// list, the Close / Close All swap by the Option key, the commands whose
// window is not available, and the commands a dialog in front shuts off.
void Event_EnableMenuItems();

// Whether the window that the application's command of this name leads to is
// available; true for commands that open no such window.
bool CommandAvailable(const QString &name);

} // namespace AppMenu

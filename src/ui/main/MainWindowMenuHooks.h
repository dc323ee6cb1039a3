#pragma once
// The day page's reach into the application's menus and Window menu.
#include <QString>

namespace MainMenuHooks {

// Enables or disables a menu item by name (and element of an item array).
void enable(const QString &item, bool on, int index = -1);
void setMenuCaption(const QString &item, const QString &caption);
// Ticks the Window menu's entry of the window with this title.
void tickWindowMenu(const QString &title);

} // namespace MainMenuHooks

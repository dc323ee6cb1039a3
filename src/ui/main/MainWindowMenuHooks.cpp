#include "ui/main/MainWindowMenuHooks.h"

#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"

namespace MainMenuHooks {

// Items the menu bar does not have (yet) are left alone.
void enable(const QString &item, bool on, int index)
{
    Kit::MenuItem *m = index < 0 ? Kit::menus().item(item) : Kit::menus().item(item, index);
    if (m)
        m->setEnabled(on);
}

void setMenuCaption(const QString &item, const QString &caption)
{
    if (Kit::MenuItem *m = Kit::menus().item(item))
        m->setText(caption);
}

void tickWindowMenu(const QString &title)
{
    WindowModule::TukeruCheckWinMenu(title);
}

} // namespace MainMenuHooks

#include "app/Menu.h"

#include <QAction>

#include "app/MenuTable.h"
#include "ui/kit/Menus.h"

namespace {

QAction::MenuRole role(MenuTable::ItemKind k)
{
    switch (k) {
    case MenuTable::ItemKind::Quit:
        return QAction::QuitRole;
    case MenuTable::ItemKind::Preferences:
        return QAction::PreferencesRole;
    case MenuTable::ItemKind::About:
        return QAction::AboutRole;
    default:
        return QAction::NoRole;
    }
}

} // namespace

Menu::Menu()
{
    Build(model());
}

Menu &Menu::instance()
{
    static Menu m;
    return m;
}

Kit::MenuModel &Menu::model() const
{
    return Kit::menus();
}

void Menu::Build(Kit::MenuModel &model)
{
    // Each item's parent is found by name, so a parent always comes before
    // its items in the table and the order of appending is the menu order.
    for (const MenuTable::Item &t : MenuTable::items()) {
        Kit::MenuItem *it = nullptr;
        if (t.isTopMenu())
            it = model.addMenu(t.name, t.caption);
        else if (t.isSeparator())
            it = model.addSeparator(t.parent, t.name);
        else
            it = model.addItem(t.parent, t.name, t.caption, t.shortcut, t.autoEnable, int(t.index));
        if (!it)
            continue;
        it->setVisible(t.visible);
        if (QAction *a = it->action())
            a->setMenuRole(role(t.kind));
    }
}

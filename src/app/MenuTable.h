#pragma once
// The items of the application's menu bar as data: every top menu, submenu
// parent, command item and separator in menu order, with the attributes the
// bar is built from. Nothing here creates a widget; the builder (Menu.h)
// walks this list.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace MenuTable {

enum class ItemKind {
    Plain,       // an ordinary item
    Quit,        // the platform's quit item (FileQuit)
    Preferences, // the platform's preferences item (MKakeiboKanri)
    About        // the platform's application-menu item (aboutMI)
};

struct Item {
    QString name;
    QString caption;   // "-" for a separator
    QString shortcut;  // "Cmd+Shift+E" form; empty for none
    QString parent;    // the top menu or submenu parent it is appended to; empty for a top menu
    qint64 index = -1; // position in a control array, -1 for a plain item
    bool autoEnable = true;
    bool visible = true;
    ItemKind kind = ItemKind::Plain;

    bool isSeparator() const { return caption == QLatin1String("-"); }
    bool isTopMenu() const { return parent.isEmpty(); }
};

// Every item of the bar in building order: each top menu followed by its
// items, a submenu parent directly followed by its own items.
const QList<Item> &items();

// The names of the eight top menus in bar order.
QStringList topMenus();

// The item of that name (and index, for a control array); nullptr when the
// table has none. Names compare without regard to letter case.
const Item *find(const QString &name, qint64 index = -1);

} // namespace MenuTable

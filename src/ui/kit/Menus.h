#pragma once
#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace Kit {

class MenuModel;

// A menu command handler; index is the item's index in its item array, -1
// for a plain item. True means handled.
using MenuHandler = std::function<bool(int index)>;

// One item of the application's menu model: a top menu, a submenu parent, a
// command or a separator. Its states belong to the program; the Qt action
// shows them while a menu is open.
class MenuItem : public QObject {
    Q_OBJECT
public:
    QString name() const { return name_; }
    // Index within its item array, -1 for a plain item.
    int index() const { return index_; }
    // The caption as the program knows it ("&" is an ordinary character;
    // the menu shows it doubled for Qt).
    QString text() const { return text_; }
    // A plain command item's caption set while a window is in front belongs
    // to that window: with any other window in front the item shows its
    // caption from when it was made again (see MenuModel::refresh).
    void setText(const QString &text);
    // The caption the item was made with.
    QString madeText() const { return madeText_; }
    // "Cmd+Shift+E" form: Cmd (Ctrl here), Shift, Option (Alt here) and a
    // key ("W", "[", "delete"). A key without modifier words takes Cmd.
    QString shortcut() const { return shortcut_; }
    void setShortcut(const QString &shortcut);
    QKeySequence keySequence() const;
    bool autoEnable() const { return autoEnable_; }
    void setAutoEnable(bool on) { autoEnable_ = on; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool checked() const { return checked_; }
    void setChecked(bool on);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    bool isSeparator() const { return separator_; }
    bool isTopMenu() const { return parent_ == nullptr; }
    // Top menus and submenu parents.
    bool hasSubmenu() const { return menu_ != nullptr; }
    MenuItem *parentItem() const { return parent_; }
    QList<MenuItem *> children() const { return children_; }
    // The Qt action shared by every menu bar.
    QAction *action() const { return action_; }
    // The Qt menu of a top menu or submenu parent, else nullptr.
    QMenu *menu() const { return menu_; }
    // Enabled and visible, and so are all its parents.
    bool available() const;

private:
    friend class MenuModel;
    MenuItem(MenuModel *model, const QString &name, int index, MenuItem *parent);
    void applyText();

    MenuModel *model_;
    QString name_;
    int index_ = -1;
    QString text_;
    QString madeText_;
    QString shortcut_;
    bool autoEnable_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    bool visible_ = true;
    bool separator_ = false;
    MenuItem *parent_ = nullptr;
    QList<MenuItem *> children_;
    QAction *action_ = nullptr;
    QMenu *menu_ = nullptr;
};

// The one menu model of the application: top menus, items found by name
// (letter case ignored) and index, and the handlers bound to the names.
//
// Bringing the states up to date (refresh) first gives every plain command
// item the caption the front window last set for it, or else the caption it
// was made with; then it gives every command item that is
// auto-enabled the enabled state when a handler for it is in reach (App's or
// the front window's) and disables the others; then App's enabling handler
// runs, then the front window's. This happens before a menu opens and before
// a chosen item or a shortcut is carried out; an item that is then not
// available is not carried out.
//
// A command goes to the front window's handler first (the front of the
// window registry); App's handler runs when that window binds no handler of
// the name or its handler answers false. A handler that throws is stopped at
// the dispatcher and the failure is shown in the message box.
class MenuModel : public QObject {
    Q_OBJECT
public:
    static MenuModel &instance();

    // ---- building ----
    MenuItem *addMenu(const QString &name, const QString &caption);
    // Appends an item to the top menu or submenu parent named parentName
    // (a parent becomes a submenu parent with its first child). index >= 0
    // makes the item a member of the item array of that name. A caption of
    // "-" makes a separator. Returns nullptr when the parent does not exist.
    MenuItem *addItem(const QString &parentName, const QString &name, const QString &caption,
                      const QString &shortcut = QString(), bool autoEnable = true, int index = -1);
    MenuItem *addSeparator(const QString &parentName, const QString &name = QString());
    // A further member of an existing item array, placed after its last
    // member, with the given index or (with -1) the highest index in use plus
    // one. Returns nullptr for a name that never had a member.
    MenuItem *appendArrayItem(const QString &name, const QString &caption, int index = -1);
    // Takes the item (and its children) out of the menus; a lookup of its
    // name and index finds nothing afterwards. Safe inside the item's own
    // handler.
    void removeItem(MenuItem *item);
    // Removes every item and binding (tests, rebuilding the bar).
    void clear();

    // ---- lookups ----
    // The plain item of that name, or the array member with the lowest index.
    MenuItem *item(const QString &name) const;
    MenuItem *item(const QString &name, int index) const;
    // The members of an item array in index order.
    QList<MenuItem *> arrayItems(const QString &name) const;
    QList<MenuItem *> topMenus() const { return tops_; }
    QList<MenuItem *> allItems() const;

    // ---- showing ----
    // A menu bar with every top menu, for one document window. A QMainWindow
    // gets it installed; for other windows place it in the layout.
    // A narrow window (hideWhenNarrow, and every floating window) shows no
    // bar while it is narrower than the whole bar, rather than squeezing it
    // behind an overflow button; its commands and shortcuts work as before.
    QMenuBar *createMenuBar(QWidget *window, bool hideWhenNarrow = false);

    // ---- handlers ----
    void bindApp(const QString &name, MenuHandler handler);
    void setAppEnabler(std::function<void()> enabler);
    void bindWindow(QWidget *window, const QString &name, MenuHandler handler);
    void setWindowEnabler(QWidget *window, std::function<void()> enabler);
    bool windowHandles(QWidget *window, const QString &name) const;
    bool appHandles(const QString &name) const;

    // ---- running ----
    void refresh();
    // The user's choice of an item: refresh, then dispatch when available.
    // Returns whether a handler answered true.
    bool choose(MenuItem *item);
    bool choose(const QString &name, int index = -1);
    // Straight to the handlers (front window, then App).
    bool dispatch(const QString &name, int index = -1);
    // How many menus are open now.
    int openMenus() const { return openMenus_; }

signals:
    // After every change of the set of items.
    void itemsChanged();

private:
    friend class MenuItem;
    MenuModel();
    MenuItem *create(const QString &name, int index, MenuItem *parent, const QString &caption);
    void makeSubmenu(MenuItem *item);
    void insertAction(MenuItem *parent, MenuItem *item, MenuItem *before);
    void watchMenu(QMenu *menu);
    void menuShown();
    void menuHidden();
    void applyAll();
    void relaxAll();
    void apply(MenuItem *item);
    bool callHandler(const MenuHandler &h, const QString &name, int index, bool &failed);
    void forget(MenuItem *item);
    bool ownsCaption(const MenuItem *item) const;
    void noteCaption(MenuItem *item);
    void restoreCaptions(QWidget *front);
    static QString key(const QString &name) { return name.toCaseFolded(); }

    struct WindowBindings {
        QHash<QString, MenuHandler> handlers;
        std::function<void()> enabler;
    };
    struct ArrayPlace {
        MenuItem *parent = nullptr;
        QPointer<MenuItem> next; // the item that followed the last member
    };

    QList<MenuItem *> tops_;
    QHash<QString, QList<MenuItem *>> byName_;
    QHash<QString, ArrayPlace> arrays_;
    QHash<QString, MenuHandler> appHandlers_;
    std::function<void()> appEnabler_;
    QHash<QWidget *, WindowBindings> windowBindings_;
    // Captions of plain command items set while a window (or none) was in
    // front, by that window.
    QHash<QWidget *, QHash<MenuItem *, QString>> windowCaptions_;
    QList<QPointer<QMenuBar>> bars_;
    int openMenus_ = 0;
};

inline MenuModel &menus()
{
    return MenuModel::instance();
}

// A window's own handlers and enabling handler, removed with the window.
inline void bindMenu(QWidget *window, const QString &name, MenuHandler handler)
{
    menus().bindWindow(window, name, std::move(handler));
}
inline void setMenuEnabler(QWidget *window, std::function<void()> enabler)
{
    menus().setWindowEnabler(window, std::move(enabler));
}

// A window that shows no menu bar of its own (a narrow window, a popup such
// as the mini calendar) folds its bar to no height rather than hiding it, so
// that the bar's shortcuts keep working; unfolding shows it again.
void setMenuBarFolded(QMenuBar *bar, bool folded);
bool menuBarFolded(const QMenuBar *bar);
// The height a window's menu bar takes from it: 0 for none or a folded one.
int menuBarHeight(const QWidget *window);

// A modal window, which shows no menu bar and so no shortcut of the bars
// behind it, takes the shortcut of the one item named while it is in front;
// its choice goes the way of the menu's (the front window's handler first).
void takeShortcut(QWidget *window, const QString &name);

// "Cmd+Shift+E" → Ctrl+Shift+E, as described at MenuItem::setShortcut.
QKeySequence parseShortcut(const QString &text);
// Doubles every "&" so Qt shows it as written.
QString menuCaption(const QString &text);

} // namespace Kit

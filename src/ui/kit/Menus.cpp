/*
 * Keeps one tree of menu items with their Qt menus and actions, and runs the handler bound to a
 * chosen item's name, looking in the front window's bindings before the application's. A refresh
 * settles captions, then enabled flags, then lets the enabler callbacks adjust them; it runs when
 * a menu is about to show and again before a choice is carried out. Enabled and checked flags
 * reach the Qt actions while a menu is open. With all menus closed the actions are left enabled so
 * that shortcuts still arrive, and the choice itself is checked against the fresh flags.
 */
#include "ui/kit/Menus.h"

#include "platform/Messages.h"
#include "ui/kit/WindowRegistry.h"

#include <QDebug>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <exception>

namespace Kit {

// Qt takes a single ampersand as the mark of a mnemonic key, so "R&D" has to be passed as "R&&D"
// to show as written.
QString menuCaption(const QString &text)
{
    QString out = text;
    out.replace(u'&', QStringLiteral("&&"));
    return out;
}

// Modifier names may come in any order and case, and the last part that is not a modifier is the
// key. "shift+cmd+n" gives Control and Shift with N; Qt's Control modifier is the Command key on
// macOS. Text that yields no key gives an empty sequence.
QKeySequence parseShortcut(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QKeySequence();
    QStringList parts = t.split(u'+');
    // "Cmd++" names the plus key.
    if (t.endsWith(QStringLiteral("++"))) {
        // Splitting "Cmd++" gives "Cmd" and two empty parts; one is dropped and the other becomes
        // "+".
        parts.removeLast();
        parts.last() = QStringLiteral("+");
    }
    int mods = 0;
    QString keyPart;
    for (const QString &raw : parts) {
        const QString p = raw.trimmed();
        const QString lower = p.toLower();
        if (lower == u"cmd" || lower == u"command" || lower == u"ctrl" || lower == u"control")
            mods |= Qt::ControlModifier;
        else if (lower == u"shift")
            mods |= Qt::ShiftModifier;
        else if (lower == u"option" || lower == u"opt" || lower == u"alt")
            mods |= Qt::AltModifier;
        else
            keyPart = p;
    }
    // "Cmd+" or "Shift" alone ends here, with no key to attach the modifiers to.
    if (keyPart.isEmpty())
        return QKeySequence();
    // A menu shortcut always involves Command; a bare key would fire while
    // typing in a list.
    if (mods == 0)
        mods = Qt::ControlModifier;
    const QString lower = keyPart.toLower();
    Qt::Key key = Qt::Key_unknown;
    if (lower == u"delete" || lower == u"del")
        key = Qt::Key_Delete;
    else if (lower == u"return" || lower == u"enter")
        key = Qt::Key_Return;
    else if (lower == u"esc" || lower == u"escape")
        key = Qt::Key_Escape;
    else {
        const QKeySequence k = QKeySequence::fromString(keyPart.size() == 1 ? keyPart.toUpper() : keyPart);
        if (k.isEmpty())
            return QKeySequence();
        // Only the first combination counts, and only its key: the modifiers were collected above.
        key = k[0].key();
    }
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(mods), key));
}

// ---- MenuItem ----

MenuItem::MenuItem(MenuModel *model, const QString &name, int index, MenuItem *parent)
    : QObject(model), model_(model), name_(name), index_(index), parent_(parent)
{
}

void MenuItem::applyText()
{
    if (menu_)
        menu_->setTitle(menuCaption(text_));
    // A separator keeps its "-" in the model only: some styles draw a
    // separator's text beside its line.
    if (action_)
        action_->setText(separator_ ? QString() : menuCaption(text_));
}

void MenuItem::setText(const QString &text)
{
    text_ = text;
    applyText();
    // The caption is also recorded for the window now in front, so that it returns whenever that
    // window is in front again.
    model_->noteCaption(this);
}

void MenuItem::setShortcut(const QString &shortcut)
{
    shortcut_ = shortcut;
    // The text is stored in every case, so keySequence() still answers for a separator or submenu
    // although its action gets no shortcut.
    if (action_ && !separator_ && !menu_)
        action_->setShortcut(parseShortcut(shortcut));
}

QKeySequence MenuItem::keySequence() const
{
    return parseShortcut(shortcut_);
}

// The flag lasts only until the next refresh(), which computes it afresh. A lasting rule therefore
// belongs in an enabler, which runs after that computation. With menus closed only the flag
// changes, because a disabled Qt action would swallow its shortcut before choose() could decide.
void MenuItem::setEnabled(bool on)
{
    enabled_ = on;
    if (model_->openMenus_ > 0)
        model_->apply(this);
}

void MenuItem::setChecked(bool on)
{
    checked_ = on;
    if (model_->openMenus_ > 0)
        model_->apply(this);
}

void MenuItem::setVisible(bool on)
{
    visible_ = on;
    // Top menus stand in the bar even when nothing is open, so their visibility is applied at
    // once; relaxAll() leaves them alone.
    if (model_->openMenus_ > 0 || isTopMenu())
        model_->apply(this);
}

// An item counts as available only if its whole chain of parents is: one hidden ancestor or one
// disabled submenu rules it out. The enabled flag of a top menu is not considered.
bool MenuItem::available() const
{
    for (const MenuItem *p = this; p; p = p->parent_)
        if (!p->visible_ || (!p->isTopMenu() && !p->enabled_))
            return false;
    return true;
}

// ---- MenuModel ----

MenuModel &MenuModel::instance()
{
    // Never deleted, so the model does not depend on the order in which static objects are
    // destroyed at exit.
    static MenuModel *m = new MenuModel;
    return *m;
}

MenuModel::MenuModel() = default;

// Makes the item and its Qt objects and enters it in the name index, but does not place it in the
// tree. The caller must do that, through tops_ or insertAction(). A top item uses its menu's own
// action; any other gets an action owned by the item.
MenuItem *MenuModel::create(const QString &name, int index, MenuItem *parent, const QString &caption)
{
    auto *it = new MenuItem(this, name, index, parent);
    if (!parent) {
        it->menu_ = new QMenu;
        it->action_ = it->menu_->menuAction();
        watchMenu(it->menu_);
    } else {
        it->action_ = new QAction(it);
        it->action_->setShortcutContext(Qt::ApplicationShortcut);
        // Without this, Qt on macOS may move an item to the application menu on the strength of
        // its text.
        it->action_->setMenuRole(QAction::NoRole);
        if (caption == u"-") {
            it->separator_ = true;
            it->action_->setSeparator(true);
        }
        QPointer<MenuItem> guard(it);
        connect(it->action_, &QAction::triggered, this, [this, guard] {
            if (guard)
                choose(guard);
        });
    }
    it->text_ = caption;
    // This first caption is what restoreCaptions() falls back to. The text is applied directly,
    // not through setText(), which would record it as a renaming by the front window.
    it->madeText_ = caption;
    it->applyText();
    byName_[key(name)].append(it);
    return it;
}

void MenuModel::watchMenu(QMenu *menu)
{
    connect(menu, &QMenu::aboutToShow, this, &MenuModel::menuShown);
    connect(menu, &QMenu::aboutToHide, this, &MenuModel::menuHidden);
}

// An item turns into a submenu when it gets its first child; later calls do nothing. Its shortcut
// is removed because choose() refuses items that have a menu.
void MenuModel::makeSubmenu(MenuItem *item)
{
    if (item->menu_)
        return;
    item->menu_ = new QMenu;
    item->menu_->setTitle(menuCaption(item->text_));
    item->action_->setMenu(item->menu_);
    item->action_->setShortcut(QKeySequence());
    watchMenu(item->menu_);
}

void MenuModel::insertAction(MenuItem *parent, MenuItem *item, MenuItem *before)
{
    // The child list and the Qt menu must keep the same order, since positions found in children_
    // decide where array members go. A missing or foreign neighbour means the end of the menu.
    const qsizetype at = before ? parent->children_.indexOf(before) : -1;
    if (at >= 0) {
        parent->children_.insert(at, item);
        parent->menu_->insertAction(before->action_, item->action_);
    } else {
        parent->children_.append(item);
        parent->menu_->addAction(item->action_);
    }
}

MenuItem *MenuModel::addMenu(const QString &name, const QString &caption)
{
    MenuItem *it = create(name, -1, nullptr, caption);
    tops_.append(it);
    // Bars that already exist get the new menu here; later ones pick it up from tops_ in
    // createMenuBar().
    for (const QPointer<QMenuBar> &bar : bars_)
        if (bar)
            bar->addMenu(it->menu_);
    emit itemsChanged();
    return it;
}

MenuItem *MenuModel::addItem(const QString &parentName, const QString &name, const QString &caption,
                             const QString &shortcut, bool autoEnable, int index)
{
    MenuItem *parent = item(parentName);
    if (!parent || parent->separator_) {
        qWarning().noquote() << "menu item" << name << "has no parent" << parentName;
        return nullptr;
    }
    makeSubmenu(parent);
    MenuItem *it = create(name, index, parent, caption);
    it->autoEnable_ = autoEnable;
    it->setShortcut(shortcut);
    insertAction(parent, it, nullptr);
    // The first indexed member registers the array's place, which lets appendArrayItem() refill
    // the array after its last member has been removed.
    if (index >= 0 && !arrays_.contains(key(name)))
        arrays_.insert(key(name), ArrayPlace{parent, nullptr});
    emit itemsChanged();
    return it;
}

MenuItem *MenuModel::addSeparator(const QString &parentName, const QString &name)
{
    return addItem(parentName, name, QStringLiteral("-"), QString(), false);
}

// Adds a member right after the array's last one. Without a given index it takes the highest index
// plus one: members 0, 1 and 3 are followed by 4, and an empty array starts at 0. A name that
// never had indexed members answers null.
MenuItem *MenuModel::appendArrayItem(const QString &name, const QString &caption, int index)
{
    const QList<MenuItem *> members = arrayItems(name);
    if (members.isEmpty() && !arrays_.contains(key(name)))
        return nullptr;
    MenuItem *parent = nullptr;
    MenuItem *before = nullptr;
    int next = 0;
    if (!members.isEmpty()) {
        parent = members.first()->parent_;
        qsizetype last = -1;
        for (MenuItem *m : members) {
            last = std::max(last, parent->children_.indexOf(m));
            next = std::max(next, m->index_ + 1);
        }
        // With children A, w0, w1, B the last member is at position 2, so the new one goes before
        // B. At the end of the menu this is null, which appends.
        before = parent->children_.value(last + 1, nullptr);
    } else {
        const ArrayPlace place = arrays_.value(key(name));
        parent = place.parent;
        // The remembered neighbour counts only while it is still under the same parent; otherwise
        // the member goes last.
        if (place.next && place.next->parent_ == parent)
            before = place.next;
    }
    if (!parent)
        return nullptr;
    MenuItem *it =
        create(members.isEmpty() ? name : members.first()->name_, index >= 0 ? index : next, parent, caption);
    insertAction(parent, it, before);
    emit itemsChanged();
    return it;
}

// Plain command items only: the members of item arrays (books, windows) and
// the menu titles carry data of their own, whoever sets it.
bool MenuModel::ownsCaption(const MenuItem *item) const
{
    return item->parent_ && !item->separator_ && !item->menu_ && item->index_ < 0;
}

void MenuModel::noteCaption(MenuItem *item)
{
    if (!ownsCaption(item))
        return;
    QWidget *front = windows().front();
    // Connected before the insertion below creates the window's entry, so normally once per
    // window. The pointer serves only as a key, and the entry must go with the window because a
    // later window could get the same address.
    if (front && !windowCaptions_.contains(front))
        connect(front, &QObject::destroyed, this, [this, front] { windowCaptions_.remove(front); });
    windowCaptions_[front].insert(item, item->text_);
}

// A window that renames items (前週, 前年, ...) does so for itself; the next
// window in front that does not name them shows the items' own captions.
void MenuModel::restoreCaptions(QWidget *front)
{
    const QHash<MenuItem *, QString> set = windowCaptions_.value(front);
    for (MenuItem *m : allItems()) {
        if (!ownsCaption(m))
            continue;
        const QString text = set.value(m, m->madeText_);
        if (m->text_ != text) {
            // Set directly: setText() would note the caption as the front window's own, and it
            // would no longer follow madeText_.
            m->text_ = text;
            m->applyText();
        }
    }
}

// Takes the item and everything below it out of the caption sets and the name index, so that no
// lookup finds an item on its way to deletion.
void MenuModel::forget(MenuItem *item)
{
    for (auto &set : windowCaptions_)
        set.remove(item);
    for (MenuItem *c : item->children_)
        forget(c);
    QList<MenuItem *> &same = byName_[key(item->name_)];
    same.removeAll(item);
    if (same.isEmpty())
        byName_.remove(key(item->name_));
}

void MenuModel::removeItem(MenuItem *item)
{
    if (!item)
        return;
    forget(item);
    if (MenuItem *parent = item->parent_) {
        const qsizetype at = parent->children_.indexOf(item);
        // forget() has already taken the item out of the index, so an empty result means it was
        // the last member. The sibling after it marks the place for new members, and has to be
        // read before the item leaves children_.
        if (item->index_ >= 0 && arrays_.contains(key(item->name_)) && arrayItems(item->name_).isEmpty())
            arrays_[key(item->name_)].next = parent->children_.value(at + 1, nullptr);
        parent->children_.removeAll(item);
        if (parent->menu_)
            parent->menu_->removeAction(item->action_);
    } else {
        tops_.removeAll(item);
        for (const QPointer<QMenuBar> &bar : bars_)
            if (bar)
                bar->removeAction(item->action_);
    }
    // An item array whose place goes with the item (a member or the menu
    // that held it) has no place left to grow in.
    for (auto place = arrays_.begin(); place != arrays_.end();) {
        bool inside = false;
        // Climbs from the array's parent to the top; meeting the removed item on the way means the
        // place lies inside it.
        for (MenuItem *p = place->parent; p && !inside; p = p->parent_)
            inside = p == item;
        place = inside ? arrays_.erase(place) : std::next(place);
    }
    // The item may be the one whose handler runs right now.
    if (item->menu_)
        item->menu_->deleteLater();
    item->deleteLater();
    emit itemsChanged();
}

void MenuModel::clear()
{
    // Loops over a copy because removeItem() changes tops_. The list of bars is kept, so menus
    // added afterwards appear in the existing bars.
    for (MenuItem *top : QList<MenuItem *>(tops_))
        removeItem(top);
    byName_.clear();
    arrays_.clear();
    appHandlers_.clear();
    appEnabler_ = nullptr;
    windowBindings_.clear();
    windowCaptions_.clear();
}

// An item without an index wins at once. Otherwise the member with the lowest index answers: of 2
// and 5, the one with 2.
MenuItem *MenuModel::item(const QString &name) const
{
    MenuItem *best = nullptr;
    for (MenuItem *m : byName_.value(key(name))) {
        if (m->index_ < 0)
            return m;
        if (!best || m->index_ < best->index_)
            best = m;
    }
    return best;
}

MenuItem *MenuModel::item(const QString &name, int index) const
{
    for (MenuItem *m : byName_.value(key(name)))
        if (m->index_ == index)
            return m;
    return nullptr;
}

QList<MenuItem *> MenuModel::arrayItems(const QString &name) const
{
    QList<MenuItem *> out;
    for (MenuItem *m : byName_.value(key(name)))
        if (m->index_ >= 0)
            out.append(m);
    // Ordered by index, which need not be the order in the menu.
    std::sort(out.begin(), out.end(), [](MenuItem *a, MenuItem *b) { return a->index_ < b->index_; });
    return out;
}

// Lists parents before their children, top menus in bar order.
QList<MenuItem *> MenuModel::allItems() const
{
    QList<MenuItem *> out;
    std::function<void(MenuItem *)> walk = [&](MenuItem *m) {
        out.append(m);
        for (MenuItem *c : m->children_)
            walk(c);
    };
    for (MenuItem *t : tops_)
        walk(t);
    return out;
}

namespace {

// Shows the bar only while its window is wide enough for all of it. A
// narrow window's bar keeps no height rather than being hidden: Qt fires a
// command's shortcut only while some bar holding it is visible.
class NarrowWindowBar : public QObject {
public:
    // Owned by the bar, so the filter ends with it. The window may already have its size, hence
    // the first fit without waiting for an event.
    NarrowWindowBar(QWidget *window, QMenuBar *bar) : QObject(bar), window_(window), bar_(bar)
    {
        window->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    void fit()
    {
        // With a bar that needs 420 points, a window 419 wide folds it and one 420 wide shows it.
        // The height is touched only when that answer changes.
        const bool wide = window_->width() >= bar_->sizeHint().width();
        if (wide != !menuBarFolded(bar_))
            setMenuBarFolded(bar_, !wide);
    }
    QWidget *window_;
    QMenuBar *bar_;
};

} // namespace

// Qt fires an action's shortcut only through widgets the action was added to, so this serves a
// window that has no bar holding it.
void takeShortcut(QWidget *window, const QString &name)
{
    // The item's own action: its shortcut and its choice stay the model's.
    if (MenuItem *it = menus().item(name); window && it && it->action())
        window->addAction(it->action());
}

void setMenuBarFolded(QMenuBar *bar, bool folded)
{
    if (!bar)
        return;
    if (folded) {
        bar->setFixedHeight(0);
    } else {
        // setFixedHeight(0) set both limits to zero, so both have to be released.
        bar->setMinimumHeight(0);
        bar->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// The maximum height is the only record of folding; any other code that sets it to zero makes the
// bar count as folded.
bool menuBarFolded(const QMenuBar *bar)
{
    return bar && bar->maximumHeight() == 0;
}

// Answers 0 for a window that is no main window, has no bar or has it folded. The size hint is
// used because it does not depend on the layout having run.
int menuBarHeight(const QWidget *window)
{
    const auto *main = qobject_cast<const QMainWindow *>(window);
    const auto *bar = main ? qobject_cast<const QMenuBar *>(main->menuWidget()) : nullptr;
    return bar && !menuBarFolded(bar) ? bar->sizeHint().height() : 0;
}

QMenuBar *MenuModel::createMenuBar(QWidget *window, bool hideWhenNarrow)
{
    auto *bar = new QMenuBar(window);
    // Keeps the bar inside its window on platforms with a global menu bar. All bars share the same
    // QMenu objects, so one change to the tree shows in every window.
    bar->setNativeMenuBar(false);
    for (MenuItem *t : tops_)
        bar->addMenu(t->menu_);
    bars_.removeIf([](const QPointer<QMenuBar> &b) { return !b; });
    bars_.append(bar);
    if (auto *mw = qobject_cast<QMainWindow *>(window))
        mw->setMenuBar(bar);
    // Floating windows get the folding whatever the caller asked for.
    if (hideWhenNarrow || windowKind(window) == WindowKind::Floating)
        new NarrowWindowBar(window, bar);
    return bar;
}

// ---- handlers ----

void MenuModel::bindApp(const QString &name, MenuHandler handler)
{
    appHandlers_.insert(key(name), std::move(handler));
}

void MenuModel::setAppEnabler(std::function<void()> enabler)
{
    appEnabler_ = std::move(enabler);
}

void MenuModel::bindWindow(QWidget *window, const QString &name, MenuHandler handler)
{
    if (!window)
        return;
    // Whichever of bindWindow() and setWindowEnabler() comes first for a window makes its entry
    // and ties it to the window's life.
    if (!windowBindings_.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] { windowBindings_.remove(window); });
    windowBindings_[window].handlers.insert(key(name), std::move(handler));
}

void MenuModel::setWindowEnabler(QWidget *window, std::function<void()> enabler)
{
    if (!window)
        return;
    if (!windowBindings_.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] { windowBindings_.remove(window); });
    windowBindings_[window].enabler = std::move(enabler);
}

bool MenuModel::windowHandles(QWidget *window, const QString &name) const
{
    const auto it = windowBindings_.constFind(window);
    return window && it != windowBindings_.constEnd() && it->handlers.contains(key(name));
}

bool MenuModel::appHandles(const QString &name) const
{
    return appHandlers_.contains(key(name));
}

// ---- running ----

namespace {
void reportFailure(const QString &what, const QString &detail)
{
    qWarning().noquote() << "menu command failed:" << what << detail;
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("「%1」の処理中にエラーが発生しました。\n%2").arg(what, detail));
}
} // namespace

void MenuModel::refresh()
{
    QWidget *front = windows().front();
    // The order matters: captions come first so that an enabler can rename items, and the computed
    // flags come before the enablers so that these have the last word.
    restoreCaptions(front);
    for (MenuItem *m : allItems()) {
        if (m->separator_)
            m->enabled_ = false;
        else if (m->menu_)
            m->enabled_ = true;
        else
            m->enabled_ = m->autoEnable_ && (appHandles(m->name_) || windowHandles(front, m->name_));
    }
    // Exceptions stop here, so a failing application enabler does not keep the window's from
    // running and nothing is thrown through Qt's event code.
    const auto runEnabler = [](const std::function<void()> &f) {
        if (!f)
            return;
        try {
            f();
        } catch (const std::exception &e) {
            reportFailure(QStringLiteral("メニューの更新"), QString::fromLocal8Bit(e.what()));
        } catch (...) {
            reportFailure(QStringLiteral("メニューの更新"), QString());
        }
    };
    runEnabler(appEnabler_);
    // Runs after the application's enabler and can overrule it. The function is a copy, since the
    // enabler may replace or drop its own binding.
    if (front && windowBindings_.contains(front))
        runEnabler(std::function<void()>(windowBindings_.value(front).enabler));
    if (openMenus_ > 0)
        applyAll();
}

// Passes on the handler's answer; an exception is reported and counts as handled. The caption is
// looked up by name afterwards because the handler may have removed the item, in which case the
// name is shown.
bool MenuModel::callHandler(const MenuHandler &h, const QString &name, int index, bool &failed)
{
    try {
        return h(index);
    } catch (const std::exception &e) {
        failed = true;
        const MenuItem *it = item(name, index);
        reportFailure(it ? it->text() : name, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failed = true;
        const MenuItem *it = item(name, index);
        reportFailure(it ? it->text() : name, QString());
    }
    return true;
}

// True means handled. A window handler that answers false passes the command on to the
// application's handler, whereas one that throws ends the search.
bool MenuModel::dispatch(const QString &name, int index)
{
    bool failed = false;
    QWidget *front = windows().front();
    if (front && windowHandles(front, name)) {
        // A copy: the handler may close its window and so drop its bindings.
        const MenuHandler h = windowBindings_.value(front).handlers.value(key(name));
        if (callHandler(h, name, index, failed) || failed)
            return true;
    }
    if (appHandles(name)) {
        const MenuHandler h = appHandlers_.value(key(name));
        return callHandler(h, name, index, failed) || failed;
    }
    return false;
}

bool MenuModel::choose(MenuItem *item)
{
    if (!item)
        return false;
    QPointer<MenuItem> guard(item);
    // With menus closed the flags may be stale, and a shortcut arrives whatever they say, so they
    // are renewed before the test below.
    refresh();
    if (!guard || !item->available() || item->separator_ || item->menu_)
        return false;
    // Copied because the handler may remove the item while it runs.
    const QString name = item->name_;
    const int index = item->index_;
    return dispatch(name, index);
}

bool MenuModel::choose(const QString &name, int index)
{
    // A negative index leaves the choice to item(name): the item without an index, else the lowest
    // member.
    return choose(index >= 0 ? item(name, index) : item(name));
}

void MenuModel::apply(MenuItem *m)
{
    if (!m->action_)
        return;
    if (m->isTopMenu()) {
        m->action_->setVisible(m->visible_);
        return;
    }
    m->action_->setEnabled(m->enabled_ && !m->separator_);
    m->action_->setVisible(m->visible_);
    // Only a checked item is checkable. Qt flips a checkable action when it is triggered, and the
    // next apply() sets it back to the model's flag.
    m->action_->setCheckable(m->checked_);
    m->action_->setChecked(m->checked_);
}

void MenuModel::applyAll()
{
    for (MenuItem *m : allItems())
        apply(m);
}

// With every menu closed, the actions stay enabled and visible so that Qt
// passes their shortcuts on; choose() decides with fresh states.
void MenuModel::relaxAll()
{
    for (MenuItem *m : allItems()) {
        if (m->isTopMenu() || !m->action_)
            continue;
        // Only the Qt actions are loosened; the model's flags keep their values, and applyAll()
        // puts them back when a menu opens.
        m->action_->setEnabled(!m->separator_);
        m->action_->setVisible(true);
    }
}

void MenuModel::menuShown()
{
    // Submenus count too: a menu and its open submenu make 2. Counting comes before refresh() so
    // that setters called by the enablers reach the actions.
    ++openMenus_;
    refresh();
    applyAll();
}

void MenuModel::menuHidden()
{
    // Held at zero so that an unmatched hide cannot upset later counts. The actions are loosened
    // only when the last open menu closes.
    openMenus_ = std::max(openMenus_ - 1, 0);
    if (openMenus_ == 0)
        relaxAll();
}

} // namespace Kit

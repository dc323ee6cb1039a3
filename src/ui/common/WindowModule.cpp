#include "ui/common/WindowModule.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <optional>
#include <vector>

#include "storage/App.h"
#include "storage/MainModule.h"
#include "ui/kit/WindowRegistry.h"

namespace WindowModule {

qint64 NumOfW = 0;
qint64 winMenuRenban = 0;

namespace {
constexpr int kMaxEmptySlots = 5;

WinMenuItem firstItem()
{
    return WinMenuItem{QStringLiteral("vavir"), false, true, QString()};
}

// Slot i holds entry i; a removed entry leaves its slot empty until the next
// rebuild. Slot 0 is never emptied.
std::vector<std::optional<WinMenuItem>> &winSlots()
{
    static std::vector<std::optional<WinMenuItem>> s{firstItem()};
    return s;
}

// The existing entries with an index from 0 to NumOfW.
template <class F> void forEachEntry(F f)
{
    auto &s = winSlots();
    for (qint64 i = 0; i <= NumOfW && i < qint64(s.size()); ++i)
        if (s[size_t(i)])
            f(i, *s[size_t(i)]);
}

bool rebuildNeeded()
{
    const auto &s = winSlots();
    for (QWidget *w : Kit::windows().windows()) {
        int empty = 0;
        for (qint64 i = 0; i <= NumOfW && i < qint64(s.size()); ++i) {
            if (!s[size_t(i)]) {
                if (++empty > kMaxEmptySlots)
                    return true;
            } else if (s[size_t(i)]->text == w->windowTitle()) {
                return true;
            }
        }
    }
    return false;
}

qint64 addEntry(const QString &title)
{
    const qint64 i = NewWinItem();
    mWin(i)->text = title;
    ++NumOfW;
    return i;
}
} // namespace

WinMenuItem *mWin(qint64 index)
{
    auto &s = winSlots();
    if (index < 0 || index >= qint64(s.size()) || !s[size_t(index)])
        return nullptr;
    return &*s[size_t(index)];
}

qint64 NewWinItem()
{
    winSlots().push_back(firstItem());
    return qint64(winSlots().size()) - 1;
}

void RemoveWinItem(qint64 index)
{
    auto &s = winSlots();
    if (index <= 0 || index >= qint64(s.size()))
        return;
    s[size_t(index)].reset();
}

void ResetWinMenu()
{
    winSlots().assign(1, firstItem());
    NumOfW = 0;
    winMenuRenban = 0;
}

void RemakeWinMenu(QWidget *window)
{
    if (App.BLogOut)
        return;
    if (rebuildNeeded()) {
        DelAllWinMenu();
        NumOfW = 0;
        winSlots().resize(1);
        const QString mainTitle = MainModule::StrMainTitle();
        const QList<QWidget *> open = Kit::windows().windows();
        for (qint64 i = open.size() - 1; i >= 0; --i) {
            QWidget *w = open[i];
            if (CheckWinMenuType(w) && w->windowTitle() != mainTitle)
                addEntry(w->windowTitle());
        }
        return;
    }
    if (window) {
        addEntry(window->windowTitle());
        TukeruCheckWinMenu(window->windowTitle());
    }
}

void ChangeWin(qint64 index)
{
    const WinMenuItem *item = mWin(index);
    const QString title = item ? item->text : QString();
    bool found = false;
    // Bringing a window forward reorders the open windows: visit a copy.
    for (QWidget *w : Kit::windows().windows()) {
        if (w->windowTitle() == title) {
            Kit::windows().bringToFront(w);
            found = true;
        }
    }
    if (!found)
        RemakeWinMenu(nullptr);
}

void DelAllWinMenu()
{
    for (qint64 i = 1; i <= NumOfW; ++i)
        if (mWin(i))
            winSlots()[size_t(i)].reset();
}

bool CheckWinMenuType(QWidget *window)
{
    switch (Kit::windowKind(window)) {
    case Kit::WindowKind::MovableModal:
    case Kit::WindowKind::Modal:
    case Kit::WindowKind::Floating:
    case Kit::WindowKind::Sheet:
        return false;
    default:
        return true;
    }
}

bool CheckWinModal(QWidget *window)
{
    return !Kit::isModalKind(Kit::windowKind(window));
}

bool TukeruCheckWinMenu(const QString &title)
{
    bool ticked = false;
    forEachEntry([&](qint64, WinMenuItem &item) {
        item.checked = item.text == title;
        ticked = ticked || item.checked;
    });
    return ticked;
}

QString StrTyouhukuTitle(const QString &title)
{
    bool taken = false;
    forEachEntry([&](qint64, WinMenuItem &item) { taken = taken || item.text == title; });
    if (!taken)
        return title;
    ++winMenuRenban;
    return title + QStringLiteral("(") + TomekariApp::zerozeroSet(quint64(winMenuRenban)) + QStringLiteral(")");
}

QString HenkouWinMenu(const QString &oldTitle, const QString &newTitle)
{
    const QString use = StrTyouhukuTitle(newTitle);
    bool found = false;
    forEachEntry([&](qint64, WinMenuItem &item) {
        if (item.text == oldTitle) {
            item.text = use;
            item.checked = true;
            found = true;
        } else {
            item.checked = false;
        }
    });
    return found ? use : QString();
}

void DelWinMenu(const QString &title)
{
    const qint64 n = NumOfW;
    for (qint64 i = 0; i <= n; ++i) {
        const WinMenuItem *item = mWin(i);
        if (!item || item->text != title)
            continue;
        if (i == 0)
            RemakeWinMenu(nullptr);
        else
            RemoveWinItem(i);
        return;
    }
}

QWidget *WinTitleCheck(const QString &title)
{
    return Kit::windows().findByTitle(title);
}

// ---- the menu ----

WindowMenuBinding::WindowMenuBinding(QMenu *menu) : QObject(menu), menu_(menu)
{
    connect(menu, &QMenu::aboutToShow, this, &WindowMenuBinding::refresh);
    refresh();
}

void WindowMenuBinding::refresh()
{
    for (auto &[index, a] : actions_) {
        menu_->removeAction(a);
        a->deleteLater();
    }
    actions_.clear();
    const auto &s = winSlots();
    for (qint64 i = 0; i < qint64(s.size()); ++i) {
        if (!s[size_t(i)])
            continue;
        const WinMenuItem &item = *s[size_t(i)];
        // "&" is shown as it is written.
        QString caption = item.text;
        caption.replace(u'&', QStringLiteral("&&"));
        auto *a = new QAction(caption, menu_);
        a->setObjectName(QStringLiteral("mWin"));
        a->setCheckable(true);
        a->setChecked(item.checked);
        a->setEnabled(item.enabled);
        if (!item.shortcut.isEmpty())
            a->setShortcut(QKeySequence(item.shortcut));
        connect(a, &QAction::triggered, this, [i] { ChangeWin(i); });
        menu_->addAction(a);
        actions_.append({i, a});
    }
}

QAction *WindowMenuBinding::action(qint64 index) const
{
    for (const auto &[i, a] : actions_)
        if (i == index)
            return a;
    return nullptr;
}

} // namespace WindowModule

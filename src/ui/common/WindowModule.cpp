/*
 * Keeps the entries of the Window menu in step with the open windows, using the title text as the
 * link between the two. RemakeWinMenu either rebuilds the entries or appends one, and the other
 * calls find an entry by comparing its text. Indexes are not reused between rebuilds, so loops run
 * from 0 through NumOfW and must allow for empty slots. Code that changes a window's title has to
 * show the text HenkouWinMenu returns, or later lookups by title miss the entry.
 */
#include "ui/common/WindowModule.h"

#include <QWidget>

#include "storage/App.h"
#include "storage/MainModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"

namespace WindowModule {

qint64 NumOfW = 0;
qint64 winMenuRenban = 0;

namespace {
constexpr int kMaxEmptySlots = 5;
const QString kItemName = QStringLiteral("mWin");

// The existing entries with an index from 0 to NumOfW.
template <class F> void forEachEntry(F f)
{
    for (qint64 i = 0; i <= NumOfW; ++i)
        if (Kit::MenuItem *item = mWin(i))
            f(item);
}

// A rebuild is due as soon as one open window's title is already in the list, or when more than
// kMaxEmptySlots slots are empty: five gaps are tolerated, the sixth returns true. The gaps are
// counted anew for each window, and with no open window the answer is false.
bool rebuildNeeded()
{
    for (QWidget *w : Kit::windows().windows()) {
        int empty = 0;
        for (qint64 i = 0; i <= NumOfW; ++i) {
            const Kit::MenuItem *item = mWin(i);
            if (!item) {
                if (++empty > kMaxEmptySlots)
                    return true;
            } else if (item->text() == w->windowTitle()) {
                return true;
            }
        }
    }
    return false;
}

// A new entry after the existing ones, at the next index.
void addEntry(const QString &title)
{
    if (Kit::MenuItem *item = Kit::menus().appendArrayItem(kItemName, QStringLiteral("vavir"), int(NumOfW + 1)))
        item->setText(title);
    // The index counts as used even when no item came back; loops then treat it as an empty slot.
    ++NumOfW;
}
} // namespace

Kit::MenuItem *mWin(qint64 index)
{
    return Kit::menus().item(kItemName, int(index));
}

void ResetWinMenu()
{
    // Goes by the items that exist rather than by NumOfW, so entries go whatever the counter says.
    for (Kit::MenuItem *item : Kit::menus().arrayItems(kItemName))
        if (item->index() > 0)
            Kit::menus().removeItem(item);
    if (Kit::MenuItem *first = mWin(0)) {
        first->setText(QStringLiteral("vavir"));
        first->setChecked(false);
    }
    NumOfW = 0;
    winMenuRenban = 0;
}

void RemakeWinMenu(QWidget *window)
{
    if (App.BLogOut)
        return;
    if (rebuildNeeded()) {
        // DelAllWinMenu loops up to NumOfW, so the counter may be cleared only after it; addEntry
        // then starts again at index 1.
        DelAllWinMenu();
        NumOfW = 0;
        const QString mainTitle = MainModule::StrMainTitle();
        const QList<QWidget *> open = Kit::windows().windows();
        // From the last window to the first, so the frontmost one ends up at the bottom of the
        // menu. The window argument plays no part here: it gets an entry if it is among the open
        // windows.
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
    const Kit::MenuItem *item = mWin(index);
    const QString title = item ? item->text() : QString();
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
        Kit::menus().removeItem(mWin(i));
}

bool CheckWinMenuType(QWidget *window)
{
    switch (Kit::windowKind(window)) {
    case Kit::WindowKind::MovableModal:
    case Kit::WindowKind::Modal:
    case Kit::WindowKind::Floating:
    case Kit::WindowKind::Sheet:
        return false;
    // Kinds not named above are listed, so a new kind gets an entry unless it is added to the
    // cases.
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
    forEachEntry([&](Kit::MenuItem *item) {
        item->setChecked(item->text() == title);
        ticked = ticked || item->checked();
    });
    return ticked;
}

QString StrTyouhukuTitle(const QString &title)
{
    bool taken = false;
    forEachEntry([&](Kit::MenuItem *item) { taken = taken || item->text() == title; });
    if (!taken)
        return title;
    // One counter serves all titles: if the first clash gives "A(001)", a later clash on "B" gives
    // "B(002)".
    ++winMenuRenban;
    return title + QStringLiteral("(") + TomekariApp::zerozeroSet(quint64(winMenuRenban)) + QStringLiteral(")");
}

QString HenkouWinMenu(const QString &oldTitle, const QString &newTitle)
{
    // Runs while the entry still has its old text, so passing the same text as old and new counts
    // as a clash and adds a suffix.
    const QString use = StrTyouhukuTitle(newTitle);
    bool found = false;
    forEachEntry([&](Kit::MenuItem *item) {
        if (item->text() == oldTitle) {
            item->setText(use);
            item->setChecked(true);
            found = true;
        } else {
            item->setChecked(false);
        }
    });
    return found ? use : QString();
}

void DelWinMenu(const QString &title)
{
    const qint64 n = NumOfW;
    for (qint64 i = 0; i <= n; ++i) {
        Kit::MenuItem *item = mWin(i);
        if (!item || item->text() != title)
            continue;
        // Entry 0 stays; a removed entry leaves its index empty.
        if (i == 0)
            RemakeWinMenu(nullptr);
        else
            Kit::menus().removeItem(item);
        // Stops at the first match; a further entry with the same title stays.
        return;
    }
}

QWidget *WinTitleCheck(const QString &title)
{
    return Kit::windows().findByTitle(title);
}

} // namespace WindowModule

#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>

class QAction;
class QMenu;
class QWidget;

// The window list at the end of the Window menu "ウインドウ": one entry per
// open document or plain-box window, by title, with a tick on the active one.
// Entry 0 always stands for the main window. The list knows windows only by
// their titles; every listed window calls in when it opens, is activated,
// changes its title and closes.
namespace WindowModule {

// One entry of the window list (an "mWin" item of the menu).
struct WinMenuItem {
    QString text;
    bool checked = false;
    bool enabled = true;
    // Shortcut of the entry in QKeySequence form; start-up gives entry 0 one.
    QString shortcut;
};

// Highest index in use since the last rebuild; removing an entry does not
// lower it.
extern qint64 NumOfW;
// Running number of the suffixes that make titles unique; never reset.
extern qint64 winMenuRenban;

// The entry at index, or nullptr for an empty slot or an index never used.
WinMenuItem *mWin(qint64 index);
// Appends a new entry with the text "vavir" after the existing slots and
// returns its index.
qint64 NewWinItem();
void RemoveWinItem(qint64 index);

// Rebuilds the list from the open windows (back to front, leaving out the
// main window's title and every kind that gets no entry), or appends the given
// window when no rebuild is needed. Does nothing while App.BLogOut is set.
void RemakeWinMenu(QWidget *window);
// Brings every window titled as the entry at index to the front; rebuilds the
// list when there is none.
void ChangeWin(qint64 index);
// Removes entries 1 to NumOfW (entry 0 stays, NumOfW is kept).
void DelAllWinMenu();
// Whether the window's kind gets an entry: documents and plain boxes.
bool CheckWinMenuType(QWidget *window);
// False for modal, movable-modal and sheet windows.
bool CheckWinModal(QWidget *window);
// Renames the entry of a window whose title changes; returns the title to
// use (made unique against the list), or the empty text when no entry had the
// old title.
QString HenkouWinMenu(const QString &oldTitle, const QString &newTitle);
// Ticks the entries with this title and unticks all others; true when one
// was ticked.
bool TukeruCheckWinMenu(const QString &title);
// The title, or with a running number "(001)" when an entry has it already.
QString StrTyouhukuTitle(const QString &title);
// Removes the entry of a closing window; entry 0 is never removed (the list is
// rebuilt instead).
void DelWinMenu(const QString &title);
// The frontmost open window with exactly this title, or nullptr.
QWidget *WinTitleCheck(const QString &title);

// Starts the list again from entry 0 alone ("vavir", no tick), with both
// counters at 0: the state at application start.
void ResetWinMenu();

// Shows the window list at the end of menu: one checkable action per existing
// entry, in index order, refreshed whenever the menu is about to show;
// choosing one runs ChangeWin with its index.
class WindowMenuBinding : public QObject {
    Q_OBJECT
public:
    explicit WindowMenuBinding(QMenu *menu);
    // Brings the actions in line with the entries.
    void refresh();
    // The action of the entry at index, or nullptr.
    QAction *action(qint64 index) const;

private:
    QMenu *menu_;
    QList<QPair<qint64, QAction *>> actions_;
};

} // namespace WindowModule

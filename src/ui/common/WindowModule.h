#pragma once
#include <QString>
#include <QtGlobal>

class QWidget;
namespace Kit {
class MenuItem;
}

// The window list at the end of the Window menu "ウインドウ": the item array
// "mWin" of the menu model, one entry per open document or plain-box window,
// by title, with a tick on the active one. Entry 0, built with the menu bar,
// always stands for the main window. The list knows windows only by
// their titles; every listed window calls in when it opens, is activated,
// changes its title and closes.
namespace WindowModule {

// Highest index in use since the last rebuild; removing an entry does not
// lower it.
extern qint64 NumOfW;
// Running number of the suffixes that make titles unique; never reset.
extern qint64 winMenuRenban;

// The entry at index, or nullptr for an empty slot or an index never used.
Kit::MenuItem *mWin(qint64 index);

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

// Takes the list back to entry 0 alone ("vavir", no tick) with both
// counters at 0: the state at application start.
void ResetWinMenu();

} // namespace WindowModule

#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace Kit {

// The one seam through which every modal question of the program runs.
// In the application execModal() shows the dialog and waits for the user.
// A test scripts the answers beforehand: each scripted step receives the
// dialog, already built and filled, may type into it or press its buttons,
// and returns the dialog's result code. Steps are used in order; a dialog
// that finds no step is rejected and recorded as unexpected, so a test can
// assert that no question was left unanswered or asked by surprise.
// Under test with no script running, a dialog is rejected (and recorded as
// unexpected) at once instead of waiting for a user who is not there; so is
// every dialog of an end nobody answers (Platform::unattended), a plain
// alert's words written where that end's boxes go.
using ModalStep = std::function<int(QDialog &)>;

// Shows dlg modally (window-modal on its parent when sheet is true) and
// returns its result code. While a scripted step runs, the dialog stands at
// the front of the window registry (as a sheet or a modal window unless it
// declared its kind), as it would while shown.
int execModal(QDialog &dlg, bool sheet = false);

// The dialog execModal shows now, the innermost where one asks over another;
// nullptr when none is up. A box said from a dialog's press stands over it.
QDialog *frontModal();

// Shows a contextual menu at a global position and returns the chosen item,
// or nullptr. Under a script the answer comes from Script::pushMenuChoice.
QAction *execContextMenu(QMenu &menu, const QPoint &globalPos);

namespace Script {
// Turns scripting on and clears any steps left over. While scripting is on,
// the platform's own dialogs (file dialogs) run through execModal as well.
void begin();
// Turns scripting off; returns the number of steps (and menu choices) never
// used.
int end();
bool active();
void push(ModalStep step);
// Titles (window titles, or object names when untitled) of dialogs that
// arrived with no step left; contextual menus without a choice appear as
// "menu".
QStringList unexpected();
// Titles of every dialog shown since begin(), in order.
QStringList shown();

// The next contextual menu chooses the item with this text (mnemonic "&"
// ignored; items of submenus count too); the empty text dismisses it.
void pushMenuChoice(const QString &itemText);

// ---- helpers for steps ----
// Clicks the enabled button whose text (without "&") or object name is
// given. False when there is none.
bool pressButton(QDialog &dlg, const QString &textOrName);
// Types into the n-th line edit of the dialog (creation order, hidden ones
// skipped) as the keyboard would: the old text is replaced unless append.
bool typeText(QDialog &dlg, int n, const QString &text, bool append = false);
// Selects a row of the n-th list box / popup menu of the dialog from code
// (their change handlers run).
bool chooseRow(QDialog &dlg, int row, int n = 0);
bool choosePopupRow(QDialog &dlg, int row, int n = 0);
// Answers a file dialog with this path and accepts it.
bool chooseFile(QDialog &dlg, const QString &path);

// ---- ready-made steps ----
// Presses the button and returns the dialog's result.
ModalStep press(const QString &textOrName);
// Types into the n-th line edit, then presses the button.
ModalStep typeAndPress(const QString &text, const QString &button, int field = 0);
// Chooses a row of the first list box, then presses the button.
ModalStep chooseRowAndPress(int row, const QString &button);
// Closes the dialog with this result code, pressing nothing.
ModalStep done(int result);
// Answers a file dialog with a path; the empty path cancels it.
ModalStep file(const QString &path);
} // namespace Script

} // namespace Kit

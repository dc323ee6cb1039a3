#pragma once
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace Kit {

// The one seam through which every modal question of the program runs.
// In the application execModal() shows the dialog and waits for the user.
// A test scripts the answers beforehand: each scripted step receives the
// dialog, already built and filled, may type into it or press its buttons,
// and returns the dialog's result code. Steps are used in order; a dialog
// that finds no step is rejected and recorded as unexpected, so a test can
// assert that no question was left unanswered or asked by surprise.
using ModalStep = std::function<int(QDialog &)>;

// Shows dlg modally (window-modal on its parent when sheet is true) and
// returns its result code.
int execModal(QDialog &dlg, bool sheet = false);

namespace Script {
// Turns scripting on and clears any steps left over.
void begin();
// Turns scripting off; returns the number of steps never used.
int end();
bool active();
void push(ModalStep step);
// Titles (window titles, or object names when untitled) of dialogs that
// arrived with no step left.
QStringList unexpected();
// Titles of every dialog shown since begin(), in order.
QStringList shown();
} // namespace Script

} // namespace Kit

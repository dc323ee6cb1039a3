#pragma once
#include <QString>
#include <exception>

class QApplication;

namespace Startup {

// How the start-up ended.
enum class Status {
    Running, // a book is open and the main window shown: the event loop may run
    Quit,    // a quit was requested (App.BooAtAppStart tells whether a book is open)
    Failed   // a failure escaped; it was reported with its code, and the program ends
};

// The code a failure is reported with: 1 invalid conversion, 2 missing
// object, 3 index out of bounds, 5 key not found, 6 memory exhausted,
// 7 regular-expression failure, 8 invalid pattern, 10 type mismatch,
// 11 unsupported format; 0 for every other kind.
int FailureCode(const std::exception_ptr &e);
// The message of a failure: the fixed text, a line break, an ideographic
// space, the code, "-" and the progress code.
QString FailureMessage(int code, qint64 errpoint);

// The program ends because of a failure (no book could be opened, its
// version stamp stops the login): run() returns a non-zero exit code.
void EndsOnFailure();

// No book is open in the run (a way back that could not go back): the
// chooser comes up as at the start after a book that did not open, and the
// book chosen is logged in; its 終了 ends the program.
void ChooseBook();

// Runs the application's open event under the failure handler. A failure is
// reported, App.BooAtAppStart is set and the status is Failed.
Status start();

// Runs the program: start-up, the event loop and shut-down. Returns the exit
// code.
int run(QApplication &qapp);

} // namespace Startup

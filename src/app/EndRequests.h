#pragma once
// The ends the program is asked for from outside: SIGTERM, SIGINT and SIGHUP,
// and the session manager's request to save. Each is the program's 終了 (the
// front window's, as the menu gives it), with its one store; only a session
// that allows it may ask the user.
#include <functional>

class QGuiApplication;

namespace EndRequests {

// While it lives, the three signals and the session manager's request end
// the program as above. A signal's handler only writes to a pipe that the
// event loop reads, so the end runs there, never inside the handler: one
// that comes while no loop runs (the start's steps) waits for the next, and
// one that comes while a modal dialog's loop runs ends that loop with the
// program. A signal the program was started with ignored (nohup, a
// background job) stays ignored. The handlers that were there before are
// put back as it goes.
//
// The display's connection lost (the X server ended, or the session gone
// without its request): Qt ends the process itself from inside its event
// loop, right after it says so in a warning. That warning is the end nobody
// answers, run whole before Qt goes on to end the process: EndUnattended,
// then afterLoop (what the program runs once its loop has returned: the
// logout, its automatic backup, the end's words on the standard error).
class Installed {
public:
    explicit Installed(QGuiApplication &app, std::function<void()> afterLoop = {});
    ~Installed();
    Installed(const Installed &) = delete;
    Installed &operator=(const Installed &) = delete;
};

// The end nobody answers (a signal, a session that allows no question): the
// program's 終了 with every box and question on the standard error in place
// of a window, the quit's question taking the answer that goes on, and every
// modal loop ended with the program. A second end while one runs, or after
// the program's end began, only keeps that end unattended and ends its
// loops.
void EndUnattended();

// Between steps that run no event loop (the start's): a signal that came
// since the last loop ends the program now, as it would in a loop. Returns
// whether the program's end was asked for (App.QuitRequested).
bool EndIfAsked();

// The answer to the session manager's request to save: where allowInteraction
// says the user may be asked, the program's 終了 as the user gives it (its
// question included); false when the user went back from it, the program
// then going on and the session's end to be cancelled. Otherwise the end
// nobody answers. allowInteraction is asked once, only while no end runs.
bool AnswerSession(const std::function<bool()> &allowInteraction);

} // namespace EndRequests

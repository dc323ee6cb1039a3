#pragma once
// A test that hangs fails with its name instead of holding up the suite till
// CTest's time runs out. Every test has a limit (120 s, four times that
// under the sanitizers; TOMEKARI_WATCHDOG_SECONDS sets another). Past it the
// watchdog says on the standard error which test hung, fails it and ends the
// event loops running (a modal dialog's, the program's own), so that the test
// goes on to its end; a test still hung a few seconds later, or one whose
// thread never returns to an event loop, ends the process with 124.
//
// The shared main installs it for every test executable; a test that takes
// long on purpose raises its own limit with Allow.
#include <chrono>

namespace Watchdog {

// The running test may take this long from now (scaled as the default is).
void Allow(std::chrono::seconds limit);

// Within the next `limit` from now, `what` must have happened, or the test
// fails at once, its event loops ended as above: a deadline of seconds for a
// step that must never wait (a question nobody can answer), far shorter than
// the test's own limit. Only from the test's thread, with its event loop
// running meanwhile; the deadline goes with the object.
class Deadline {
public:
    Deadline(std::chrono::milliseconds limit, const char *what);
    ~Deadline();
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;
    // Whether it ran out (the test has failed then).
    bool passed() const;

private:
    struct Timer;
    Timer *timer_;
};

namespace Detail {
// Called once by the shared main, after the children of the kill sweeps
// have gone their way.
void install();
// Ends the event loops the test's thread runs now: modal dialogs rejected,
// and the loops themselves where no dialog was there or `hard`.
void endLoops(bool hard);
} // namespace Detail

} // namespace Watchdog

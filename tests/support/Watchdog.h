#pragma once
// A test that hangs fails with its name instead of holding up the suite till
// CTest's time runs out. A test is hung when it makes no progress for its
// limit (120 s; TOMEKARI_WATCHDOG_SECONDS sets another): its process spends
// next to nothing on the CPU (its children's included) and its thread never
// waits on the disk, as a test does that waits for a question nobody answers
// or for a lock nobody gives up. A test that works, however slowly a loaded
// machine lets it, is never stopped. Past the limit the watchdog says on the
// standard error which test hung, fails it and ends the event loops running
// (a modal dialog's, the program's own), so that the test goes on to its end
// and the tests after it run as if alone; a test still hung a few seconds
// later, or one whose thread never returns to an event loop, ends the
// process with 124.
//
// The processes the test started, and theirs, end with it at that exit,
// those its children started and left behind included (the test's process
// takes them over).
//
// The shared main installs it for every test executable; a test that may
// wait long on purpose raises its own limit with Allow. A wait on another
// process is made in short steps while StillWorking: it then ends where the
// test is found hung, and the test with it.
#include <chrono>

namespace Watchdog {

// The running test may go this long without progress from now on.
void Allow(std::chrono::seconds limit);

// False once the running test has gone without progress past its limit
// (it fails then): a wait that is to end with the test asks it between its
// steps.
bool StillWorking();

// Within `limit` of no progress (as above) from now on, `what` must have
// happened, or the test fails at once, its event loops ended as above: a
// deadline for a step that must never wait (a question nobody can answer),
// far shorter than the test's own limit. Only from the test's thread, with
// its event loop running meanwhile; the deadline goes with the object.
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
// and the loops themselves where no dialog was there or `hard`; the loops
// started after it run as they would have.
void endLoops(bool hard);
} // namespace Detail

} // namespace Watchdog

#pragma once
// The counter behind the kill sweep's child (see KillSweep.h): the writing
// calls of the C library, as the test executable defines them over the
// library's own, count each change to a file under the given folders once
// start() is called, and end the process with KilledCode just before the
// killAt-th (never when killAt is 0); or refuse the failAt-th with an error
// (startFailing), every write from some point on (startFull), or the nth call
// of one kind (startFailingCall).
#include <string>
#include <vector>

namespace KillSweep::Calls {

constexpr int KilledCode = 86;

// countNow false: the count starts at startCounting().
void start(long long killAt, std::vector<std::string> folders, bool countNow);
// Counts from now on, as start(0, folders, true) does, and refuses the
// failAt-th change (returns -1 with errno set to error) instead of making it.
void startFailing(long long failAt, int error, std::vector<std::string> folders);
// Counts the data writes (write, pwrite, writev, fallocate, copies) from now
// on, as a disk that stays full sees them: every one from the fromWrite-th on
// is refused with ENOSPC; the calls that need no room (a sync, a rename, a
// link, a truncation, a folder made) are made and not counted.
void startFull(long long fromWrite, std::vector<std::string> folders);
// Refuses the nth call of one kind ("mkdir" or "rename", their *at forms
// with them; "dirsync", a sync of a folder; "rmdir") with error, and makes
// every other call; counted() gives the calls of that kind seen (none is
// refused for nth 0).
void startFailingCall(const char *call, long long nth, int error, std::vector<std::string> folders);
void startCounting();
void stop();
long long counted();
bool counting();

} // namespace KillSweep::Calls

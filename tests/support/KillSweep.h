#pragma once
// A kill at every write: a command run in a child copy of this test
// executable that ends at once (no clean-up, as a kill or a power cut does)
// just before its Nth write or sync of any file under the data folder, for
// N = 1, 2, … until it completes, each run from the same prepared folder.
// After each kill the test looks at the folder as the kill left it (runs the
// program's own start on it and checks what it finds).
//
// A command is registered at static-init time:
//   KILL_SWEEP_COMMAND(NewBookFromTheMenu) { ... }
// Its body runs in the child with the special folders below the folder the
// parent prepared (Platform::applicationDataFolder() is that folder); it sets
// up what it needs itself (the list of books, a login, scripted answers) and
// then gives the user's command. Writes during its own set-up are left out of
// the count by calling KillSweep::StartCounting() just before the command;
// a body that never calls it is counted from its start. A failed expectation
// in the body fails the sweep.
//
// What counts: write, pwrite, writev, ftruncate, truncate, fsync, fdatasync,
// fallocate, copy_file_range, sendfile, a cloning ioctl, rename, link,
// unlink, rmdir, mkdir and an open that creates or empties a file, on a file
// under the data folder's root (its special folders) or under
// c.extraFolders; a call that changes nothing (a folder made that is there,
// a name removed that is not) does not.
#include <QString>
#include <QStringList>

class QProcess;
#include <functional>
#include <gtest/gtest.h>

namespace KillSweep {

struct Command {
    const char *name; // as registered
    // Fills the fresh data folder, once; its bytes (the whole root of the
    // special folders, and the extra folders) are put back before every run.
    std::function<void(const QString &folder)> prepare;
    // The folder as the kill before the nth write left it.
    std::function<::testing::AssertionResult(const QString &folder, int n)> afterKill;
    // The folder as the run that was not killed left it.
    std::function<::testing::AssertionResult(const QString &folder)> afterComplete;
    QStringList extraFolders; // e.g. where a backup file lies
    int maxRuns = 2000;       // safety bound
};

// Runs the sweep. During prepare, afterKill and afterComplete the special
// folders of this process lie below the folder too. Fails naming the N's
// whose check failed (the first few in full), when the child crashes or ends
// otherwise, or when the command writes nothing there.
::testing::AssertionResult Sweep(const Command &c);

// In the child: the count of writes starts here.
void StartCounting();

// Starts the registered command once in a child copy of this executable,
// its special folders below root and nothing killed, with env added to its
// environment; the caller talks to the child (a signal) and waits for its
// end. The child ends with 0, or 87 where an expectation of its body failed.
::testing::AssertionResult StartChild(QProcess &child, const char *name, const QString &root,
                                      const QStringList &env = {});

namespace Detail {
using Body = void (*)();
struct Registrar {
    Registrar(const char *name, Body body);
};
// In a child of a sweep (its environment says so): runs the command and ends
// the process; otherwise returns.
void runChildIfAsked();
} // namespace Detail

} // namespace KillSweep

#define KILL_SWEEP_COMMAND(NAME)                                                                                       \
    static void killSweepBody_##NAME();                                                                                \
    static const ::KillSweep::Detail::Registrar killSweepRegistrar_##NAME(#NAME, &killSweepBody_##NAME);               \
    static void killSweepBody_##NAME()

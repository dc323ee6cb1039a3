#pragma once
// A backup of the open book in a child process, stopped just before its copy
// is put in place: for the tests of what a killed backup leaves.
#include <QString>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "storage/operationDB.h"

namespace BackupChild {

// The backup of the open book to target in a child, stopped just before its
// copy is put in place: killed there, as a kill, a crash or a power cut ends
// it, or held there (its copy open and locked, a byte written on ready)
// until the parent kills it.
inline pid_t backUpInChild(const QString &target, bool hold, int ready)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    QString why;
    BackUpModule::WriteBackup(operationDB::VededDB, target, &why, [hold, ready](const QString &) {
        if (hold) {
            const char c = 1;
            (void)!::write(ready, &c, 1);
            for (;;)
                ::pause();
        }
        ::raise(SIGKILL);
    });
    ::_exit(3); // the backup failed before its copy was whole
}

inline bool killedBySignal(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace BackupChild

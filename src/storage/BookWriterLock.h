#pragma once
// One running copy writes a book at a time: the copy that opens a book first
// holds the file lock of a lock file beside the data folder for as long as it
// has the book open; the system lets go of it when the process ends, however
// it ends. Another copy that finds it held opens the book read-only.
#include <QString>
#include <sys/stat.h>

namespace BookWriterLock {

// What the open of a book found of its writer's lock.
enum class Found {
    Here,      // this copy holds it (or nobody can, as no lock file can be made)
    Elsewhere, // another running copy holds it
    Unlooked,  // it could not be looked at: counted as held elsewhere
};

// The name of the lock file of the book bookName ("Kakeibo_0001") of the data
// folder named dataFolderName, which lies beside that folder; made by the
// open alone.
QString FileName(const QString &dataFolderName, const QString &bookName);

// Takes the writer's lock of the book whose file is `file`, for this copy,
// letting go of the lock of any other book it held. A lock this copy holds
// for the same book stays held (a window's reconnect, the open after a
// password check). Where it is held elsewhere or cannot be looked at, this
// copy holds no book's lock and the open book counts as held elsewhere
// (HeldElsewhere()) until the next Take or Release.
Found Take(const QString &file);
// Lets go of the lock this copy holds (the book closed).
void Release();
// Whether this copy holds the writer's lock of the book whose file is file.
bool HoldsFor(const QString &file);
// Whether the open book was opened read-only because another running copy
// holds its lock, or because the lock could not be looked at.
bool HeldElsewhere();
// Whether the book whose file is `file` is held by another running copy, as
// a look now finds its lock (taken and let go of at once where free): the
// look that failed counts as held; this copy's own lock is no other's.
bool HeldByAnother(const QString &file, QString *unlooked = nullptr);

// The words of a book held elsewhere, for the open's one box and for every
// command there that would write: the book's name, that another running copy
// has it open (or that its lock could not be looked at, with the system's
// reason), and that nothing done here is stored until it is opened again
// after that copy has left it.
QString HeldWords(const QString &bookName);
// The same for a command that did not happen: what the book's held state
// means to it, without the open's own sentence.
QString RefusedWords();
// Whether this copy may not write its open book, as another running copy
// holds it: then the command that would have written says so in its one box
// (notDone, with RefusedWords), before it asks or changes anything. The one
// question every command that writes the book and asks first puts at its
// head.
bool RefusesWrite(const QString &notDone);

// How the lock file's path is looked at before it is opened, as lstat(2)
// does. The system's own unless a test puts one in its place (nullptr: the
// system's again).
using LockLook = int (*)(const char *path, struct stat *st);
void SetLockLook(LockLook look);

} // namespace BookWriterLock

#pragma once
// One running copy writes a book at a time: the copy that opens a book first
// holds a lock on the book's file itself for as long as it has the book open,
// so that every path that reaches the file (a link, a second name of it, a
// mount, a folder shared with the book) finds it; the system lets go of it
// when the process ends, however it ends. Another copy that finds it held
// opens the book read-only.
#include <QString>
#include <fcntl.h>

namespace BookWriterLock {

// What the open of a book found of its writer's lock.
enum class Found {
    Here,       // this copy holds it
    Elsewhere,  // another running copy holds it
    Unlooked,   // it could not be looked at: counted as held elsewhere
    Unwritable, // the file cannot be opened for writing here: nobody's to take, the book is read-only
};

// Takes the writer's lock of the book whose file is `file` (by the file
// itself: whatever path leads to it), for this copy, letting go of the lock
// of any other book it held. A lock this copy holds for the same file stays
// held (a window's reconnect, the open after a password check, the book
// under another listed name). Where it is held elsewhere or cannot be
// looked at, this copy holds no book's lock and the open book counts as
// held elsewhere (HeldElsewhere()) until the next Take or Release. Called
// before the book's connection opens the file, or while it holds no lock of
// it; the file stays open on a descriptor of this copy's until Release.
Found Take(const QString &file);
// Lets go of the lock this copy holds (the book closed), once the book's
// connection is closed: closing a descriptor of the file ends every lock
// SQLite holds of it in this process.
void Release();
// Whether this copy holds the writer's lock of the file at `file`.
bool HoldsFor(const QString &file);
// Whether the open book was opened read-only because another running copy
// holds its lock, or because the lock could not be looked at.
bool HeldElsewhere();
// Whether the book whose file is `file` is held by another running copy, as
// a look now finds its lock (the look takes nothing): the look that failed
// counts as held (noLocks: because the file's disk takes no locks); this
// copy's own lock is no other's.
bool HeldByAnother(const QString &file, QString *unlooked = nullptr, bool *noLocks = nullptr);

// The words of a book held elsewhere, for the open's one box and for every
// command there that would write: the book's name, that another running copy
// has it open (or that its lock could not be looked at, with the system's
// reason), and the way on: that nothing done here is stored until it is
// opened again, or, where its disk takes no locks (TakesNoLocks), until the
// data folder is kept on a disk that does.
QString HeldWords(const QString &bookName);
// The same for a command that did not happen: what the book's held state
// means to it, without the open's own sentence.
QString RefusedWords();
// Whether the open book's lock could not be looked at because the disk of
// its file takes no locks: no open of it again in this copy writes it.
bool TakesNoLocks();
// The way on where the book's disk takes no locks: the data folder kept on a
// disk that does (no full stop, for the words it ends).
QString NoLocksWayOn();
// Whether this copy may not write its open book, as another running copy
// holds it: then the command that would have written says so in its one box
// (notDone, with RefusedWords), before it asks or changes anything. The one
// question every command that writes the book and asks first puts at its
// head.
bool RefusesWrite(const QString &notDone);

// How the lock is taken and looked at, as fcntl(2) does with F_OFD_SETLK and
// F_OFD_GETLK. The system's own unless a test puts one in its place
// (nullptr: the system's again).
using LockCall = int (*)(int fd, int command, struct flock *lock);
void SetLockCall(LockCall call);

// Whether the open book counts as held elsewhere because its lock could not
// be looked at (not because another running copy holds it).
bool LockUnlooked();

} // namespace BookWriterLock

#pragma once
// The lock files that running instances hold beside the data folder, so that
// a start clears the work folders of killed runs only while no other runs.
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <optional>

namespace InstanceLock {

// Takes this instance's own lock in folder, held for the run (one folder at a
// time) and renewed every minute, and tells whether it is the only running
// instance there. What lies under a lock's name but is held by no running
// instance goes on the way. Without a lock of its own the instance never
// counts as alone: *unmade then says why it could not be made, in the
// user's words (empty where the lock is in place).
bool onlyInstance(const QString &folder, QString *unmade = nullptr);

// Whether the entry at path, named like a lock, is the lock of a running
// instance other than this one. Only a regular file, never a link, is a lock.
// A lock is this machine's when it names this machine's host and machine id
// (or, without machine ids, this boot); a host name alone tells nothing.
// Where the file lock answers, it decides for a lock of this machine: a lock
// is held while its instance keeps it locked, or for a few seconds after it
// was made while it is still empty. Where it can't (a file system without
// file locks, a lock this user may not open, another machine's lock), a lock
// of this machine is held while the instance it names may run and its time
// was renewed within the last few minutes; one of another machine by its time
// alone, with room for that machine's clock to be some minutes off. Times are
// measured on the clock that stamps the folder's files, read from a file
// stamped there just now. An entry no running instance holds is removed (a
// link itself, never what it points to; a directory only while empty).
bool heldByAnother(const QString &path);

// Renews the own lock's time, as the timer does every minute. Where the lock
// is no longer in place (gone, or another file under its name), writes it
// again as a start does, under a new name; where that fails, the next
// renewal tries again.
void renew();

// Records in the own lock the book this instance has open (its file name,
// "Kakeibo_0001"; empty for none), so that another instance leaves it alone.
// Kept for a lock made later, as the start makes it.
void holdBook(const QString &fileName);

// Whether another running instance, by the locks in folder, may have the book
// of fileName open: the name as that instance's lock records it, or an empty
// text where a running instance's lock does not say which book it has open
// (an earlier build's, one this user may not read); nothing where none has.
// Locks no running instance holds go on the way, as at a start.
// A lock that cannot be looked at (its lstat or open failing), or a folder
// that cannot be listed, counts as a running instance's that may hold any
// book: the system's reason is left in *unlooked where given.
std::optional<QString> bookOpenElsewhere(const QString &folder, const QString &fileName, QString *unlooked = nullptr);

// The lock this instance holds, or an empty text while it holds none.
QString ownLock();

// How the others' locks are looked at (as lstat(2)) and their folder listed
// (the names of lock form in it, nothing with errno set where it cannot be
// listed): the system's own unless a test puts its own in their place
// (nullptr: the system's again).
using EntryLook = int (*)(const char *path, struct stat *st);
using FolderList = std::optional<QStringList> (*)(const QString &folder);
void SetLooks(EntryLook look, FolderList list);

} // namespace InstanceLock

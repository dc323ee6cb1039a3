#pragma once
// Checking a backup file before it becomes a book, and clearing away what a
// restore that never ended left behind.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace Restore {

enum class FileCheck {
    Book,             // a sound book database
    NotABook,         // no SQLite file, damaged, or without a book's tables
    OtherColumns,     // a book's table names with other columns
    HasTriggers,      // carries triggers or views, which a book never has
    OtherDefinition,  // a book's columns with other types or constraints, or
                      // an index that could refuse rows
    StoppedStamp,     // a version stamp at which login stops the program
    AmountOutOfRange, // an amount beyond the amount range, or one that is no
                      // whole number, which no sum could take
    NotAFile,         // no regular file: a folder, a device, a pipe
    Unreadable,       // the file could not be read (a read error of the disk,
                      // a file another program holds): no verdict on it
};
// What the file is: only a sound SQLite database holding a book's tables,
// each defined as a new book defines it (less the columns that login adds
// to any book that lacks them, whatever its version stamp), with no index
// that could refuse a row and nothing that runs by itself, is a book. A book
// that login would then stop at, or holding an amount beyond the range or not
// a whole number, is refused as well: restored, it could never be used. Large
// totals are no reason: the entry windows build a book whose amounts sum past
// 64 bits, and its backup comes back like any other.
// A read that fails says nothing of the file: it gives Unreadable, and a
// file found damaged gives NotABook, each with the reason in *reason (the
// database's or the system's, in the user's words). A file that is no
// regular file is never opened for reading, so a pipe cannot hold the
// check up.
FileCheck CheckBookFile(const QString &path, QString *reason = nullptr);
bool IsBookFile(const QString &path);

// Whether login stops the program at a book carrying this version stamp
// (the settings key "lstver", read as login reads it).
bool StampStopsLogin(qint64 stamp);

// Removes what restores that never ended (a killed process) left in the
// data folder: their work folders, and a book folder moved into place but
// never listed; a book folder that was listed only loses the mark of its
// move. Nothing else is touched: no listed book, no folder a restore did not
// mark, nothing a link leads to. The caller makes sure no other instance of
// the application runs, whose restore may be under way. Gives the folders
// that could not be removed.
QStringList RemoveUnfinished();

// The points of a restore after which a killed process leaves something on
// disk. Tests stop a restore there, as a kill would, through the hook, which
// also gets the path of the copied database file.
enum class Step { Copied, Moved, Registered };
void SetStepHook(std::function<void(Step step, const QString &copy)> hook);

} // namespace Restore

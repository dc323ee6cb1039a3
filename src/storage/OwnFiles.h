#pragma once
// The program's own files, which no file the user chooses to write (a
// backup, an export) may land on: the open book's file, the list of books,
// everything in the data folder (every listed book's file and folder) or in
// the open book's folder, and the running instances' lock files beside the
// data folder, whatever path leads there. Where the guard cannot look, it
// refuses the targets that what it could not see might be.
#include <QString>

struct stat;

namespace OwnFiles {

// Which of the program's own files a write at file would replace or add to.
enum class Own {
    None,         // none: the user's file or folder
    OpenBook,     // the open book's file, by any name of it
    BookList,     // the list of books (TomekariPrefs.sqlite)
    DataBook,     // another book's file of the data folder
    DataFile,     // another file of the data folder
    Folder,       // a name inside the data folder, a book's folder or the open
                  // book's folder
    InstanceLock, // a running instance's lock file, or a name of a lock's
                  // form beside the data folder
    Unseen,       // none of the above found, and a look at the file, its
                  // folders or what it is compared with failed, or at an
                  // entry of the program's folders the file could be
};

// What file is: file is where a write lands, links already followed
// (Platform::LinkedFile), or a folder chosen to write into. The same file is
// the same device and inode, the same folder too, so that a second name of a
// file, a link on the way, a bind mount or another spelling of the name
// leads to the same answer. A file that is not there is none of them (a new
// name), and its folder still counts. A failed look at the file, at a folder
// on its way up, at the data folder, the open book's file or folder, the list
// or the lock files' folder leaves it Unseen, the system's error in *error
// and what could not be looked at in *where, unless it was found to be one
// of them all the same; a loop of links at one of those is no file, and
// nothing chosen is it. A failed look at one entry of those folders (a link
// the system follows to no file is none) leaves Unseen only a file that is
// there and could be that entry: any file where the entry may be a link,
// else a file with more names than one.
Own Of(const QString &file, int *error = nullptr, QString *where = nullptr);
// The words that tell the user what the chosen file is (「選んだファイルは、
// …です。」), for Unseen with what could not be looked at (where) and the
// system's reason (error); empty for None.
QString Named(Own own, int error = 0, const QString &where = QString());
// Why no file the user chose may be written as file: what it is, then what
// to do instead, intoFolder for a name inside the program's folders and
// ontoFile for a file of the program's; empty where it may be written.
QString RefusalWith(const QString &file, const QString &intoFolder, const QString &ontoFile);
// The same in the exports' words: the check every export's write makes
// (Platform::SetChosenFileCheck).
QString Refusal(const QString &file);

// The form of the running instances' lock files' names beside the data
// folder, as a wildcard (".Tomekari-<process id>[-<unique part>].lock"):
// the one form the locks are made, judged and guarded by.
QString LockFileWildcard();
// The form of the writer's locks earlier builds made beside the data folder
// (".Tomekari-Kakeibo_0001.writer"): they hold nothing now, and a start
// takes them away as it takes a dead run's lock.
QString EarlierWriterLockWildcard();

// How the guard looks at a path: as stat(2) (lstat(2) where links are not
// to be followed) does, 0 or -1 with errno. The system's own unless a test
// puts one in its place that fails (nullptr: the system's again).
using Look = int (*)(const char *path, struct stat *st, bool followLinks);
void SetLook(Look look);

} // namespace OwnFiles

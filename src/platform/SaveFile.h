#pragma once
// The one write of the files the user chooses (every export, the backups'
// target): the file is put in the place of the one the user chose only once
// every byte reached the disk, a save killed before that leaves nothing the
// next one into the folder does not take away, and a file of the program's
// own is never written over.
#include <QString>
#include <functional>

class QSaveFile;

namespace Platform {

// The file that writing at path reaches, as the system finds it: path
// itself, or, where it is a symbolic link (or a chain of them), the file at
// the end of the chain (which need not exist yet). Each link's text is read
// relative to the folder the link itself lies in, after that folder's own
// links; a chain longer than the system follows, a folder that is not there
// and a folder in place of the file give the system's error in *error.
bool LinkedFile(const QString &path, QString *file, int *error);

// Why no file the user chose may be written as file (where the write lands,
// links followed), in the user's words, or empty. The application installs
// the judgement of its own files (the books, the list of books, the data
// folder) at start-up; platform cannot know them.
using ChosenFileCheck = std::function<QString(const QString &file)>;
void SetChosenFileCheck(ChosenFileCheck check);
// What the installed check says of the file a write at path reaches; empty
// where nothing is installed or the path cannot be followed (the write then
// fails with the system's own reason).
QString ChosenFileRefusal(const QString &path);
// The same for a folder chosen to write into, as it is (the check follows
// its links).
QString ChosenFolderRefusal(const QString &folder);

// Opens file, named as the user chose, for writing: refused (reason says
// why) before anything is made beside it where the name reaches a file of
// the program's own; otherwise reason holds the system's failure of the
// open.
bool OpenChosen(QSaveFile &file, QString *reason);

// Writes out what the file still buffers, syncs it and puts it in place
// under its name. QSaveFile's own commit puts it there even when the last of
// its buffer could not be written or the sync failed (a short or empty file
// where the old one was), and a kill during it leaves a copy under a name of
// Qt's that no one can tell from the user's own files. Here the copy is
// named and locked as ours (.tomekari-save-XXXXXX) until it is in place, and
// copies that saves killed before that left in the folder go first. The name
// is checked again as OpenChosen checks it just before the copy is made
// beside the file, so that a link turned meanwhile to a file of the
// program's own is caught too. On failure the file is discarded, the old one
// stays, and reason holds the refusal or the system's failure in the user's
// words.
bool CommitWhole(QSaveFile &file, QString *reason);
// The same for a file the program writes into its own data folder (never
// one the user chose), which the check of the user's choice would refuse.
bool CommitOwnWhole(QSaveFile &file, QString *reason);

} // namespace Platform

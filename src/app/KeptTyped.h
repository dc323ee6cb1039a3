#pragma once
// What an end nobody answered could keep neither in the book nor in a
// backup (the diary and the memo typed, the book's settings changed): a
// text file of the program's own in the data folder, named with the book
// and the time, and said once by the next start.
#include <QString>
#include <QStringList>

namespace BackUpModule {
struct Typed;
}

namespace KeptTyped {

// The folder in the data folder that holds such files; it is no book's and
// no work folder's, so no start lists or tidies it.
QString Folder();

// The diary of each day and the memo under their names, with the settings
// (key＝value) where withSettings, closed by a line of its own: the body of
// the file, and of the standard error's words where no file can be made.
QStringList Lines(const BackUpModule::Typed &typed, bool withSettings);

// Writes typed, whole (UTF-8, synced), into a new file of Folder() named
// "yyyymmddhhmmss_<book>.txt" (or "…_<book>_2.txt" and on where that is
// taken: no other end, copy or process gets the same name, and no file is
// written over), with the note that the next start has yet to say it. The
// file's path; empty where it could not be written, *why then saying why in
// the user's words.
QString Write(const QString &bookName, const BackUpModule::Typed &typed, QString *why);

// The files whose note says they were not said yet, oldest first. What a
// kill left half put in place (a note holding the text without its file, a
// copy an earlier build's save left) is put in place first and counted
// among them; a note that holds nothing typed is taken away, and one an end
// is writing now is left to it.
QStringList Unsaid();
// The start's one box naming each file not said yet; each is marked said
// once the box has been shown: a kill before then says it again at the next
// start rather than not at all.
void SayUnsaid();

} // namespace KeptTyped

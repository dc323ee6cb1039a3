#pragma once
// The program's own files, which no file the user chooses to write (a
// backup, an export) may land on: the open book's file, the list of books,
// and everything in the data folder (every listed book's file and folder) or
// in the open book's folder, whatever path leads there.
#include <QString>

namespace OwnFiles {

// Which of the program's own files a write at file would replace or add to.
enum class Own {
    None,     // none: the user's file or folder
    OpenBook, // the open book's file, by any name of it
    BookList, // the list of books (TomekariPrefs.sqlite)
    DataBook, // another book's file of the data folder
    DataFile, // another file of the data folder
    Folder,   // a name inside the data folder, a book's folder or the open
              // book's folder
};

// What file is: file is where a write lands, links already followed
// (Platform::LinkedFile), or a folder chosen to write into. The same file is
// the same device and inode, the same folder too, so that a second name of a
// file, a link on the way, a bind mount or another spelling of the name
// leads to the same answer. A file that cannot be looked at is no file of
// the program's; its folder still counts.
Own Of(const QString &file);
// The words that tell the user what the chosen file is (「選んだファイルは、
// …です。」); empty for None.
QString Named(Own own);
// Why no file the user chose may be written as file: what it is and where
// to write instead; empty where it may. The check every export's write
// makes (Platform::SetChosenFileCheck).
QString Refusal(const QString &file);

} // namespace OwnFiles

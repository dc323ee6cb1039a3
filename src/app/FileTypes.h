#pragma once
// The file types the program declares: CSV files, book database files and
// backup files. Open dialogs name a type by its name (compared without regard
// to letter case) and offer only the files of its extensions; no save dialog
// sets a filter, the writers add the extension themselves.
#include <QList>
#include <QString>
#include <QStringList>

namespace FileTypes {

struct FileType {
    QString name;
    QStringList extensions; // with their leading dot
    QString macType;
    QString macCreator;
    QString mimeType;
    QStringList conformsTo;
    bool imported = true;
};

// Declares the three types once; later calls change nothing.
void init();
const FileType &Untitled();  // "CSV", ".csv"
const FileType &Untitled1(); // "sqlite", ".sqlite"
const FileType &Untitled2(); // "tomekaribk", ".tomekaribk"
// Every type, in the order of definition.
const QList<FileType> &all();

// The type of that name (letter case ignored), or nullptr.
const FileType *find(const QString &name);
// The name filter of a file dialog for the type of that name, such as
// "tomekaribk (*.tomekaribk)"; empty for an unknown name.
QString dialogFilter(const QString &name);

} // namespace FileTypes

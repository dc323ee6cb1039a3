#pragma once
// Checking a backup file before it becomes a book.
#include <QString>

namespace Restore {

enum class FileCheck {
    Book,            // a sound book database
    NotABook,        // no SQLite file, damaged, or without a book's tables
    OtherColumns,    // a book's table names with other columns
    HasTriggers,     // carries triggers or views, which a book never has
    OtherDefinition, // a book's columns with other types or constraints, or
                     // an index that could refuse rows
};
// What the file is: only a sound SQLite database holding a book's tables,
// each defined as a new book defines it (less the columns that login adds
// to any book that lacks them, whatever its version stamp), with no index that could refuse a row and nothing that
// runs by itself, is a book.
FileCheck CheckBookFile(const QString &path);
bool IsBookFile(const QString &path);

} // namespace Restore

#pragma once
#include <QString>

namespace Restore {
// Whether the file is a sound SQLite database holding a book's tables.
bool IsBookFile(const QString &path);
} // namespace Restore

#pragma once
// Who is told which book the program's own connection holds: the instance's
// lock records it, so that another instance leaves that book alone.
#include <QString>

namespace operationDB {

// Told the file name of every book the program's own connection goes to open
// (before the open, whether or not it opens) and an empty text at its close.
// Installed once at the start; none by default.
void SetBookHoldingHook(void (*hook)(const QString &name));

} // namespace operationDB

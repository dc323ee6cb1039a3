#pragma once
// The automatic-backup settings of the book.
#include <QString>
#include <QtGlobal>

namespace BackUpModule {

// Native path of the folder of the automatic backups; empty while none has
// been chosen. Loading sets it from a non-empty stored path without checking
// that the folder exists; what a missing folder means belongs to the backup.
extern QString FolderBackUp;
// Mode of the automatic backup at logout; 0 off.
extern qint64 intAutoBackUp;

} // namespace BackUpModule

#pragma once
// Writes recurring entries in the previous version's recurring-entry file
// form ("bank/regular" of an old user), the form the migration reads back.
// Nothing in the program calls it. Its namespace is not the recurring
// entries window's class name, so a file may include both.
#include <QList>
#include <QString>

#include "migration/LegacyFiles.h"

namespace TeikiFile {

// Writes the records, in order, as the old user's "regular" file. No records:
// nothing is written and an existing file stays as it is. False when the user
// is empty or the file could not be written completely.
bool SaveRegular(const QString &user, const QList<LegacyFiles::RegularRecord> &records);

} // namespace TeikiFile

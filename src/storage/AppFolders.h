#pragma once
// The folder last used for each kind of file in the file dialogs, kept in the
// application settings (AppPrefs), so that every book starts from it.
#include <QString>

namespace AppFolders {

// The settings key of a kind of file: "csv" is kept under "LastFolder_csv".
QString key(const QString &kind);
// The folder kept for the kind; empty when none was kept or the settings
// cannot be read.
QString load(const QString &kind);
void save(const QString &kind, const QString &folder);
// Has the file dialogs keep their folders here (at start).
void install();

} // namespace AppFolders

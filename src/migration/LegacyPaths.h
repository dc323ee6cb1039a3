#pragma once
// Where the previous version kept its data: the old data folder (one folder
// per user) and the Preferences folder with the application-wide settings
// file. Everything that reads the old tree asks here; tests point both at a
// temporary tree.
#include <QString>

namespace LegacyPaths {

// The old data folder, "Library/Tomekari" beside the desktop folder, unless
// overridden.
QString oldDataFolder();
// The folder that holds "Tomekari Preferences".
QString preferencesFolder();
// Empty texts restore the platform's folders.
void setOverride(const QString &oldDataFolder, const QString &preferencesFolder);

// The old user folder of a user, and its settings folder "prefs".
QString userFolder(const QString &user);
QString prefFolder(const QString &user);
// The user's account folder "bank".
QString bankFolder(const QString &user);
// The application-wide settings file "Tomekari Preferences".
QString appPrefsFile();

} // namespace LegacyPaths

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace LegacyPaths {
// The whole content of a file opened read-only; nothing when it is no
// readable file.
std::optional<QByteArray> readFile(const QString &path);
// The names of a folder's items (hidden ones too), in one fixed order: by name
// ignoring case, then by the exact text, so every run numbers alike.
QStringList sortedItems(const QString &folder);
} // namespace LegacyPaths

#pragma once
#include <QString>

namespace Platform {

// The special folders of the user, as native paths. Tests call
// setFolderRoot() so that every one of them lies below a temporary folder.
QString applicationDataFolder();
QString desktopFolder();
QString documentsFolder();
QString preferencesFolder();

// With a non-empty root, the folders above become root/ApplicationData,
// root/Desktop, root/Documents and root/Preferences (created on demand).
void setFolderRoot(const QString &root);
QString folderRoot();

// Flushes a folder's own entries (names made, moved or removed in it) to the
// disk. False when the folder cannot be opened or flushed, the system's error
// number in *error where given.
bool SyncFolder(const QString &folder, int *error = nullptr);

} // namespace Platform

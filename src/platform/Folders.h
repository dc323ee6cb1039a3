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

} // namespace Platform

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

// One item of a folder, listed from the bytes of its name on disk. Qt's own
// listing leaves out a name that is not UTF-8, and the previous version wrote
// its names in CP932.
struct FolderItem {
    // The name (UTF-8, else CP932); for a name that is neither, its bytes
    // written out.
    QString name;
    // A path that reaches the item: its own, or a link to it when the name
    // is no UTF-8 (paths are UTF-8 for Qt); empty when nothing reaches it.
    QString path;
    bool isDir = false;
    bool isFile = false;
    // The name was read as CP932: a UTF-8 name of the same text may stand
    // beside it, and another CP932 name written with other codes.
    bool cp932Name = false;
    // The name's bytes on disk.
    QByteArray raw;
    // A CP932 name written at its text's own codes (not the NEC-selected
    // extension codes for the IBM ones).
    bool ownCodes = false;
    // The bytes read as another name too, in CP932, and which of the two was
    // meant cannot be told: that other reading; empty where it can.
    QString otherReading;
    bool readable() const { return !path.isEmpty(); }
};
// A folder's items in the order of sortedItems; of two names of one text, the
// one written in UTF-8 comes first.
QList<FolderItem> folderItems(const QString &folder);
// A name's bytes for the summary: printable ASCII as it is, every other byte
// as \xNN.
QString bytesWrittenOut(const QByteArray &raw);
// Where folderItems makes its links; empty (the default) makes none, and an
// item whose name is no UTF-8 is then unreadable.
void setLinkFolder(const QString &folder);
// Reaches a user's folder through another path (a link) while that user is
// migrated; an empty user clears it.
void setUserFolderPath(const QString &user, const QString &path);
} // namespace LegacyPaths

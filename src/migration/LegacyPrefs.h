#pragma once
// The previous version's settings: the per-user settings file "Prefs", the
// graph colours "gcolor" and the application-wide start-up choice, read into
// the same properties and module globals that a book's settings fill.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace LegacyPrefs {

// Reads "Prefs" of the old user (missing file: the fixed defaults), then the
// load clamps. False when the file exists but is unreadable or short (what
// was read is kept and the clamps still run).
bool LoadPrefFile_old(const QString &user);
// The same over the file's bytes; nullptr stands for a missing file.
bool ApplyPrefFile(const QByteArray *data);

// Fills the graph palette from "gcolor", or with the default palette when
// the user has none. False when the file exists but cannot be read: the
// palette is then the default one as well.
bool LoadGraphColors_old(const QString &user);
// The same over the file's bytes; nullptr stands for a missing file.
void ApplyGraphColors(const QByteArray *data);

// Reads "Tomekari Preferences" into App.AppKidouji and App.AppKidouKakeiboID
// (the start book looked up by its file name in the book list). A missing
// file changes nothing. False when the file is unreadable or short.
bool LoadAppPrefs_old();
// KakeiboID of the book with exactly that file name (the highest of several),
// -1 when there is none or the application database fails. Opens and closes
// the application database.
qint64 GetKakeiboIDFromKakeiboFileName(const QString &fileName);

} // namespace LegacyPrefs

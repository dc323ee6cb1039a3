#pragma once
// What the preferences window needs of the application layer above it: the
// book's rename and password change, the password state, and the choice of
// the backup folder. The application fills these at start-up; tests set
// their own.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace SettingHooks {

// App.DoChangeName: true when the book was renamed.
inline std::function<bool()> ChangeName;
// App.DoChangePassword: sets a password or removes it. The state it leaves:
// true a password is set; nothing when the state could not be read (said
// once, nothing changed).
inline std::function<std::optional<bool>()> ChangePassword;
// Whether the open book has a password, read where the book is (it is not
// closed for it); nothing when it could not be read (said once).
inline std::function<std::optional<bool>()> PassAriNasi;
// BackUpModule.SetBackupFolder: the folder dialog; sets the folder only when
// one was chosen.
inline std::function<void()> SetBackupFolder;

} // namespace SettingHooks

#pragma once
// What the preferences window needs of the application layer above it: the
// book's rename and password change, the password state, and the choice of
// the backup folder. The application fills these at start-up; tests set
// their own.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

namespace SettingHooks {

// App.DoChangeName: true when the book was renamed.
inline std::function<bool()> ChangeName;
// App.DoChangePassword: sets a password or removes it.
inline std::function<void()> ChangePassword;
// PasswordModule.GetPassAriNasi for the open book: 1 a password is set.
inline std::function<qint64()> PassAriNasi;
// BackUpModule.SetBackupFolder: the folder dialog; sets the folder only when
// one was chosen.
inline std::function<void()> SetBackupFolder;

} // namespace SettingHooks

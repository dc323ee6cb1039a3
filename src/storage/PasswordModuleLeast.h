#pragma once
// The protection flag of a book ("ASM" in its Prefs): the stored number is
// r * AsmMultiplier + code, r a random six-digit number and code 1 for a book
// with a password, 2 for one without; reading takes the number modulo
// AsmMultiplier (0 for a missing or unreadable value). The password dialogs
// and the digest come with the password module; the settings store only needs
// to record a new book as unprotected.
#include <QtGlobal>

namespace PasswordModule {

inline constexpr qint64 AsmMultiplier = 787;
inline constexpr qint64 AsmRandomLowest = 100000;
inline constexpr qint64 AsmRandomHighest = 999999;

// Records in the open book whether it has a password.
void SetPassAriNasi(bool present);

} // namespace PasswordModule

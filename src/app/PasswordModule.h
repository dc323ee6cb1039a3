#pragma once
// The password of a book. A book keeps, in its own Prefs table, the password's
// hash under "XoDiary" (Argon2id through libsodium, with its own random salt)
// and a separate, scrambled protection flag under "ASM". The password itself
// is never stored. Every function works on the book database that is open when
// it runs, except GetPassAriNasi and CheckPassWord, which open the book named
// by App.UserName themselves, and the functions given a connection of
// another book's.
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace HanyoMessageModule {
class HeldMessages;
}

// SetPassAriNasi and the stored form of the flag live with the settings
// store, which records every new book as unprotected.
#include "storage/PasswordModuleLeast.h"

namespace PasswordModule {

// Outcome of the last password prompt: 0 none yet, 1 accepted, 2 wrong (the
// dialog gave up), 3 cancelled, 4 not checked: the book's stored password
// could not be read (said once; never a wrong password). Nothing resets it
// between prompts.
extern qint64 IntOkPassWord;
inline constexpr qint64 kPassNotChecked = 4;
// Wrong tries in the password dialog that is open now.
extern qint64 IntPassMiss;

// The stored form of a password: an Argon2id hash string with its own random
// salt, so hashing one password twice gives two different texts. The empty
// password gives the empty text, as does a failure of the hashing itself.
QString getHash(const QString &password);
// Whether stored is a hash of password (constant-time check of the library);
// false for an empty password or a stored text that is no hash.
bool VerifyHash(const QString &stored, const QString &password);

// Stores the hash of password in the open book and marks the book protected.
// False (and nothing marked) when the hash could not be made or the book
// could not be written (said once; neither key is kept then).
bool SetPassWord(const QString &password);
// SetPassAriNasi (storage/PasswordModuleLeast.h) writes the protection flag
// of the open book at once; only the flag, the stored hash is not touched.
// Removes the password of the open book: the flag says unprotected and the
// stored hash is cleared, so that no earlier password can come back. Both
// or neither: false (said once, the book keeps its password) when the book
// could not be written.
bool RemovePassWord();

// The protection flag of the book named by App.UserName: 1 protected, 2 not
// protected, 0 no flag stored yet. Callers test for 1 only. A flag that can't
// be read (a database failure, a book that can't be opened, a damaged value)
// counts as protected, and so does a book with a stored hash, whatever its
// flag says.
// closeAfter false: closes the open book first and leaves the named book open
// as operationDB::VededDB. closeAfter true: opens the named book, reads and
// closes it again, so that no book is left open.
qint64 GetPassAriNasi(bool closeAfter);

// What the settings of the book named by App.UserName say of its password,
// opened and left as GetPassAriNasi leaves it. Unreadable: the settings
// could not be read (a failed read, one that broke off, a book that can't be
// opened), said once; such a book is neither opened nor asked for its
// password. A stored flag of no known form, or a stored hash, is Protected.
enum class PassState { Unprotected, Protected, Unreadable };
PassState GetPassState(bool closeAfter);
// The flag of the book open now, read as GetPassAriNasi reads it.
qint64 ReadPassAriNasi();
// The state of the book open now, read where it is: the book is neither
// closed nor opened again, so that no failed reopen leaves it closed.
// Unreadable is said once.
PassState OpenBookPassState();
// The state of the book on db (a look at another book on its own
// connection, operationDB::OtherBook), read as OpenBookPassState reads the
// open book's; Unreadable is said once, naming that book.
PassState BookPassState(const QSqlDatabase &db);

// Sets a password on the open book or removes the one it has (the settings
// window's password button; App.DoChangePassword). Gives the state it leaves:
// true protected, false not, nothing when the book's state could not be read
// (said once, nothing asked or changed). The state is never read again after
// a write: what was stored, or not, says it.
std::optional<bool> ChangePassword();

// The one box of a password command that did not happen: what, then the
// first box its steps said (held), with that box's reason.
void SayNotDone(const HanyoMessageModule::HeldMessages &held, const QString &what);

// Checks typed against the hash stored in the book named by App.UserName
// (opened when operationDB::VededDB is not already that book, and left open).
// Sets IntOkPassWord to 1 or 2, or to kPassNotChecked when the book or its
// settings could not be read (said once). With App.UserName empty: false,
// and IntOkPassWord keeps its value.
bool CheckPassWord(const QString &typed);
// The same check against the book on db (a look at another book on its own
// connection); the book named by App.UserName is not looked at.
bool CheckPassWordOn(const QSqlDatabase &db, const QString &typed);

// The cost of the hash. The defaults are libsodium's interactive limits;
// tests may lower them to save time.
void SetHashLimits(unsigned long long opsLimit, size_t memLimit);

// The flag code of a stored "ASM" text: 1 protected, 2 not protected, 0 for
// the empty text, -1 for a text that is not a stored flag.
qint64 DecodeFlag(const QString &stored);

} // namespace PasswordModule

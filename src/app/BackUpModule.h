#pragma once
// Backups: copies of the open book's database as its connection holds it,
// in files with the extension ".tomekaribk", by hand or automatically at
// logout. The settings themselves (BackUpModule::intAutoBackUp,
// BackUpModule::FolderBackUp) live with the book's settings.
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "storage/BackUpModuleGlobals.h"

class DateValue;

namespace BackUpModule {

// "yyyymmddhhmmss_<name>.tomekaribk", the name made safe and cut to fit a
// file name (Platform::FileNameWith).
QString ManualBackupName(const DateValue &t, const QString &bookName);
// "yyyymmddhhmmssc_<name>.tomekaribk", the database file's name standing in
// for an empty book name; the name made safe and cut as above.
QString AutoBackupName(const DateValue &t, const QString &bookName, const QString &dbFileName);
// Whether fileName has the form of an automatic backup with a real date; the
// date (at 00:00:00) goes to *date.
bool IsAutoBackupName(const QString &fileName, DateValue *date = nullptr);

// Copies the file source to target (replacing target) and checks that
// target then holds exactly the bytes read from source. On failure nothing
// is left at target and *error says, in the user's words, which file could
// not be read or written and the system's reason.
bool CopyChecked(const QString &source, const QString &target, QString *error = nullptr);
// The database file of the open book, or empty when none is open.
QString OpenBookFile();

// How a backup's write ended.
enum class Written {
    Done,      // the copy is at the target and passes the restore's check
    Failed,    // the copy could not be made
    Untrusted, // the copy is whole but fails the restore's check: the book
               // itself is damaged, and no copy of it is a backup
};
// Writes the backup of the book db holds open to target: the copy is read
// through the connection (the file the book opened, never another file put
// at its path since; a book whose file was moved away or deleted is still
// backed up whole), made beside the target, checked by the restore's own check
// (Restore::CheckBookFile), and put in place (replacing target) only when it
// passes, after `beforePlacing` has run. Otherwise the copy goes and target
// stays as it was; *why says, in the user's words, what failed. A target that
// is a symbolic link (or a chain of them) is written where the chain ends as
// the system follows it, the link kept; *resolved gets that file. A target
// that is the open book's file, the application database or any file of the
// data folder (by any name of it), or that lies anywhere inside the data
// folder or the open book's folder (a new name, the book's side files), is
// refused before anything is written.
// After the rename the folder is synced. Copies that backups killed before
// putting them in place left beside the target go first, but for the copy of
// a book whose file is gone, which is left unread for the next start to
// settle (SettleLeftCopies); one that another running backup is writing is
// locked and stays.
// writeInto, where given, writes into the copy once its bytes are checked and
// before the restore's check (its own connection on the copy, closed again):
// empty when done, else the reason, and the backup fails with it.
Written WriteBackup(const QSqlDatabase &book, const QString &target, QString *why,
                    const std::function<void(const QString &copy)> &beforePlacing = nullptr,
                    QString *resolved = nullptr,
                    const std::function<QString(const QString &copy)> &writeInto = nullptr);

// The copies that backups killed before putting them in place left,
// wherever they lie (each backup keeps a note of its copy in the data
// folder while it runs): each is taken away, or, where it is a whole book
// and the book it copies is no longer at its path, put in place under the
// name it was to have (the first free name numbered after it, where a file
// has that name by now); said in one box. The copy of a backup another
// instance is writing stays, and so does one that cannot be read just now.
// A whole book whose file is gone that cannot be put in place (the folder
// refuses it, or every name is taken) stays too, named in the box with the
// way to its entries, at every start until it is gone.
void SettleLeftCopies();

// What the quit's one store would write into the open book, as it stands
// now, the windows' notes taken first: every diary typed and not stored, by
// day, the memo typed, and the book's settings that changed since they were
// loaded (none where they were not read: they are not the book's);
// settingsChanged where one of them is the user's, not a note the program
// makes by itself.
struct Typed {
    QMap<qint64, QString> diaries;
    std::optional<QString> memo;
    QHash<QString, QString> settings;
    bool settingsChanged = false;
};
Typed TypedNow();
// Writes typed into the book's file at copy, on a connection of its own, in
// one transaction: empty when done, else the reason in the user's words.
QString WriteTyped(const QString &copy, const Typed &typed);
// The text that says a backup of the open book is no backup because the book
// is damaged; manual or automatic.
QString UntrustedMessage(bool automatic, const QString &why);

// The manual backup: a save dialog, the copy and its report. withTyped: the
// backup is the book as the quit would leave it, what TypedNow holds written
// into the copy before it is put in place (the way on from a book the
// program alone holds, whose store cannot write it; there it is always made
// so, by whichever command). The path the backup was made at, as shown to
// the user; empty where none was made.
QString DoBackupKobetu(bool withTyped = false);

// The last manual backup made of the book the program alone holds: where it
// was made (as shown) and what of the typed texts it took (TypedNow then).
struct AloneBackup {
    QString shown;
    Typed took;
};
// Notes a backup just made of the book the program alone holds, against the
// book as its connection holds it now (DoBackupKobetu's).
void NoteAloneBackup(const QString &shown, const QString &file, const Typed &took);
// That backup, while it still holds the book as the program holds it: the
// same opening of the book, no change made to it since, and the backup's
// file still there. Else none.
std::optional<AloneBackup> AloneBackupMade();
// Forgets it, as the book is left.
void ForgetAloneBackup();
// What of now the backup's took does not hold: each day's diary it holds
// another text of (or none), a memo it holds another of, the book's settings
// where they differ.
Typed TypedSince(const Typed &now, const Typed &took);
// The folder of the automatic backups, chosen in a folder dialog; a folder
// inside the data folder or the open book's folder is refused with a box.
void SetBackupFolder();
// The automatic backup at logout: 1 written, 0 switched off, -2 no folder or
// the folder is missing, -1 the copy failed (*why says why), -3 the copy
// failed the restore's check (the book is damaged), which is said here:
// nothing is written, and old automatic backups are not swept away.
qint64 DoBackUpAuto(QString *why = nullptr);
// Keeps, for the automatic backup of the end under way, what the quit's one
// store would write (TypedNow): an end nobody answers gives up what that
// store cannot write, and the backup is then the one copy of it (all of it
// where the program alone holds the book, else what the quit gave up: a file
// or folder that takes no writes). Taken once per end, before anything is
// given up; the next automatic backup writes it into its copy and forgets
// it.
void KeepTypedForEnd();
// After the automatic backup of such an end, on a book at its path: says
// where the typed texts the quit gave up went (the backup that holds them),
// or, where it holds none, writes them out themselves with why.
void SayWhereTypedWent();
// Whether the automatic backup at logout is switched on.
bool AutoBackupOn();
// The folder DoBackUpAuto writes into: empty where it is switched off, or
// no folder is set, or the folder is missing.
QString AutoBackupFolder();
// Moves the automatic backups older than 30 days in the backup folder to the
// trash; only regular files named as automatic backups with a real date are
// touched. The number moved.
qint64 DoBackUpDeleteAuto();

} // namespace BackUpModule

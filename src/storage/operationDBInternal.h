#pragma once
// What the files of operationDB share among themselves and with no one else.
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include "storage/operationDB.h"

namespace operationDB::detail {

// operationDB.cpp

void message(const QString &text);

// AppDatabase.cpp

// What a list made anew says of a book folder's place that holds something
// else (a sync tool's conflict copy of the folder's name): its kind.
QString notAFolderWords(mode_t mode);

// BookFileLayer.cpp

// SQLite's primary result codes of the failures a book meets in use. The
// driver hands the code over as the error's native code; an extended code
// (SQLITE_IOERR_READ, SQLITE_READONLY_DIRECTORY ...) keeps its primary code in
// the low byte.
enum SqliteCode {
    kInternal = 2,
    kPerm = 3,
    kAbort = 4,
    kBusy = 5,
    kLocked = 6,
    kNoMem = 7,
    kReadOnly = 8,
    kInterrupt = 9,
    kIoErr = 10,
    kCorrupt = 11,
    kNotFound = 12,
    kFull = 13,
    kCantOpen = 14,
    kProtocol = 15,
    kEmpty = 16,
    kSchema = 17,
    kTooBig = 18,
    kConstraint = 19,
    kMismatch = 20,
    kMisuse = 21,
    kNoLfs = 22,
    kAuth = 23,
    kFormat = 24,
    kRange = 25,
    kNotADb = 26,
    kNotice = 27,
    kWarning = 28,
};

// SQLite's extended codes of the constraints a change may break.
enum SqliteConstraint {
    kConstraintCheck = kConstraint | (1 << 8),
    kConstraintForeignKey = kConstraint | (3 << 8),
    kConstraintNotNull = kConstraint | (5 << 8),
    kConstraintPrimaryKey = kConstraint | (6 << 8),
    kConstraintUnique = kConstraint | (8 << 8),
};

int primaryCode(const QSqlError &e);
bool fileMoved(const QSqlError &e);
bool failedOpen(const QSqlError &e);
bool folderUnwritable(const QSqlError &e);
bool fullDisk(const QSqlError &e);
QString unopenedFileWords(const QSqlError &e);

// Whether an open of the file may write at its place, so that its form is
// looked at apart first. SQLite's open acts on what it finds beside a
// database: it merges a log (-wal) into the file and takes it away, rolls a
// journal of a write cut short back into the file, and for a file in WAL
// mode makes a log and an index of it (-shm) beside it, even where it only
// reads. A file in rollback-journal mode, as a book is kept, with no log
// and no journal to roll back beside it, is judged on its own connection.
enum class LookWay { InPlace, Apart };

extern const char *const kJournalSuffix;
extern const char *const kLogSuffix;

bool besideTheFile(const QString &path);
LookWay lookWayFor(const QString &file);

// A file as the system knows it down to its last change: the form judged of
// it holds for as long as every part of this stays (a write changes the
// time of change, which nobody can set back).
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp &o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &file);

// BookForm.cpp

struct BookTable {
    const char *name;
    const char *create; // empty for the obsolete table that is only dropped
};

extern const BookTable kBookTables[14];

// What stands at a listed book's path in place of its book; Unlooked: the
// look at its form apart could not be made, so what stands there is not
// known.
enum class NoBook { None, Missing, Empty, Other, Unlooked };

NoBook lookInside(const QSqlDatabase &db, std::optional<QStringList> *tables, QString *error, QSqlError *failure);

// The books judged by their form, by path: the file each was judged of and
// the tables it lists. One open of a book opens it more than once (its look,
// its password's, its login), and the file it finds each time is judged
// once.
struct Judged {
    FileStamp stamp;
    QStringList tables;
};
QHash<QString, Judged> &judgedBooks();

// GuardedOpen.cpp

QString noBookMessage(NoBook found, const QString &shownName, const QString &file, const QString &why = QString());
// beforeOpen runs once the file is found a book, just before db opens it.
NoBook openExisting(QSqlDatabase &db, const QString &file, std::optional<QStringList> *tables, QString *error,
                    QSqlError *failure, const std::function<void(QSqlDatabase &)> &beforeOpen = {});
// The book at file, open on a connection that found it one, is a book to
// the next guarded open of the same file for as long as the file stays as
// it is now (after the open's own writes: its journal mode, its indexes).
void noteOpenedBook(const QString &file);
// As openExisting, db opened through the look (openThroughLook) rather than
// for writing: for a connection that only reads.
NoBook lookExisting(QSqlDatabase &db, const QString &file, std::optional<QStringList> *tables, QString *error,
                    QSqlError *failure);

// OtherBookLook.cpp

QString lookFailedWords();
bool openThroughLook(QSqlDatabase &db, const QString &file, QString *reason, QSqlError *unread);
std::optional<bool> lookAt(const QString &file, const std::function<void(const QSqlDatabase &)> &read, QString *error,
                           QSqlError *failure);

// LookLayer.cpp

// The name of the file layer a look opens through (for a URI's vfs=), put
// over the default layer of the moment; nullptr where it cannot be.
const char *lookLayerName();

// BookReopen.cpp

// The file each connection opened, under the path it was opened by: a sync
// tool or a copy put at the path later is another file, which an open by
// path would move the connection to without a word, under the chart and the
// window read from the first. replacedSaid: the box that says so was shown
// for this opening of the book; it is not shown again until the book is
// opened anew.
struct OpenedFile {
    QString path;
    FileId id;
    bool replacedSaid = false;
    // A store refused for the book's read-only state said so, for this
    // opening (SayReadOnlyOnce).
    bool readOnlySaid = false;
};
QHash<QString, OpenedFile> &openedFiles();
bool sameFileAtPath(const QSqlDatabase &db);

// BookHeld.cpp

// The look at the file at a book's path (SetPathLook).
int lookAtPath(const QString &path, struct stat *st);

} // namespace operationDB::detail

#pragma once
// The two database connections of the program: the open book (held from login
// to logout) and the application database (opened and closed around each use).
// Callers run their own statements on these globals between an open and a
// close, and test each statement's error state themselves.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <QVariant>

struct sqlite3;
struct stat;

namespace operationDB {

// Connection names under which the two globals are registered with QtSql.
inline constexpr const char *VededDBConnectionName = "VededDB";
inline constexpr const char *AppDBConnectionName = "AppDB";
// The key under which a book keeps its own display name in its Prefs, so
// that a list of books made anew can name it.
inline constexpr const char *KakeiboNamePrefKey = "KakeiboName";

// The open book. Empty until the first open; a close leaves the closed
// connection here (a user may open it again on the same file); each open
// replaces it with a new connection.
extern QSqlDatabase VededDB;
// The application database, with the same life cycle as VededDB.
extern QSqlDatabase AppDB;

// The open of what makes a book (the first start, a new book, the
// migration): opens the book whose file name is `name` ("Kakeibo_" and four
// digits), creating its folder, its file and every missing table. True when
// the connection came up with every table; false (with a message) for an
// empty or malformed name, a file that cannot be opened or a table that
// cannot be made. Where unopened is given, no box: the reason, naming the
// book, is handed back in it for the command the open serves to say.
bool OpenKakeiboDB(const QString &name, QString *unopened = nullptr);
// Every other open of a book (the login, the password check): as
// OpenKakeiboDB, but only of a file that is there and holds a book by its
// form (HoldsABook), of whatever older layout: only such a file is brought up
// to date, the tables it lacks made as OpenKakeiboDB makes them; another
// program's file is never written. Nothing is made in its folder
// or at its path: a file not there (or its folder), an empty one, or one
// that is no book is said once, naming the book by its name in the list,
// with the way on (the file put back, or a backup restored), and gives
// false.
bool OpenListedKakeiboDB(const QString &name, QString *unopened = nullptr);
void CloseKakeiboDB();
// A book opened while its file could not be written may only be read for as
// long as its connection lives. Opens db again for writing when it may only
// be read, the file and its folder can now be written, and nothing of it is
// in use (no transaction, no read in progress); true when it was so opened.
// Only the file db opened (by device and inode, as NoteOpenedFile kept it)
// is opened again: another file put at its path meanwhile is said once, and
// db stays on the file it has open, read-only.
bool ReopenForWriting(QSqlDatabase &db = VededDB);
// The one way a closed connection of the open book comes up again (a
// window's or a command's reconnect, the reopen for writing): true when db
// is open. A closed one is opened again on the file it opened only (by
// device and inode, as NoteOpenedFile kept it); while its path holds another
// file, or none, it stays closed, and its lastError() says the file was
// replaced (ErrorText's words and the way on) for the command that needed it
// to say once. A connection with no file (no book open) gives false and
// says nothing.
bool ConnectOpenBook(QSqlDatabase &db = VededDB);
// Keeps which file db has just opened, for ReopenForWriting and
// ConnectOpenBook: the regular file at its path (RegularFileAt), or none.
void NoteOpenedFile(const QSqlDatabase &db);
// Whether db is open and may only be read (SQLite opened it read-only).
bool OpenedReadOnly(const QSqlDatabase &db = VededDB);
// Whether a store refused for the book's read-only state is the first of
// this opening of the book (then noted): a book that may only be read says
// so once, not at each page left. True for a connection nothing was kept of.
bool SayReadOnlyOnce(const QSqlDatabase &db = VededDB);
// Who holds the book db has open, judged by the file itself (its device and
// inode as NoteOpenedFile kept them, against what stands at its path now):
// AtItsPath, the file at the path is the one the connection reads (or no
// book is open); Alone, the path holds anything else (nothing, a folder, an
// empty file, a link, another book, an older copy renamed over it), and the
// program holds the only copy of the book; Emptied, the connection's own
// file was cut to nothing by another program, so that neither the file nor
// the program holds the book any more.
enum class BookHeld { AtItsPath, Alone, Emptied };
BookHeld WhoHoldsBook(const QSqlDatabase &db = VededDB);
// How the file at a book's path is looked at, to note it and to judge it
// against the one noted: as stat(2) does, 0 or -1 with errno. The system's
// own unless a test puts one in its place (nullptr: the system's again).
using PathLook = int (*)(const char *path, struct stat *st);
void SetPathLook(PathLook look);
// What a book's path holds in place of the file the book opened.
enum class InPlace { OtherFile, Nothing, Folder, EmptyFile };
// What a refused write or reconnect of the open book (ErrorText's moved
// file) met at the book's path: the reconnect's refusal says what it met;
// a write refused on the open connection, what its path holds now.
InPlace MovedBookPath(const QSqlError &e);
// Whether db's path holds the very file NoteOpenedFile kept for it (false
// where another file or none is there, or nothing was kept).
bool OpenedFileAtPath(const QSqlDatabase &db = VededDB);

// A file as the system knows it, whatever path leads to it.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId &o) const { return dev == o.dev && ino == o.ino; }
};
// The regular file path leads to (links followed), through the same look at a
// book's path the judgement of who holds the book takes; none where nothing
// or something else stands there.
std::optional<FileId> RegularFileAt(const QString &path);
// Whether db may only be read and the file it opened is no longer at its
// path: its refused writes are that file's move, not a file that cannot be
// written.
bool ReadOnlyBookMoved(const QSqlDatabase &db = VededDB);
// The words for the open book's file no longer at its path, and the way on,
// for the failure e, by what MovedBookPath met: taken away
// (HanyoMessageModule::TakenAwayFileWords), a folder or an empty file in its
// place (FolderInPlaceWords, EmptiedFileWords; each with TakenAwayWayOn), or
// replaced (ReplacedFileWords).
QString MovedFileWords(const QSqlError &e);
// The words for what stands at path in place of a book's file: nothing, a
// folder, an empty file or another file (a loop of links among them); a look
// that fails is neither, and is said as a look that failed, with the
// system's reason in "（…）".
QString InPlaceWordsAt(const QString &path);
QString MovedWayOn(const QSqlError &e);
// Has the book's connection tried for writing again before each key or mouse
// press the user gives at the top of the event loop; installed once.
void WatchForWritingAgain();
// A look at another book than the open one (its password in the book
// management window, whether it can be read at all), on a connection of its
// own that nothing else uses: the open book's connection (VededDB) is never
// pointed at it, so whatever runs meanwhile (a quit, a session's end) acts
// on the open book. The book is opened as OpenListedKakeiboDB opens a listed
// book, and nothing of it is made: a name of no book's form, a book still
// marked unfinished (storage/UnfinishedBook.h), a file that is not there, is
// empty or holds no book, or one that does not open (stays locked) is said
// once, naming the book (shownName, else its name in the list, else the file
// name), and isOpen() is false.
class OtherBook {
public:
    explicit OtherBook(const QString &name, const QString &shownName = QString());
    ~OtherBook();
    OtherBook(const OtherBook &) = delete;
    OtherBook &operator=(const OtherBook &) = delete;
    bool isOpen() const { return open_; }
    // The look's own connection, open while isOpen(), and its name.
    QSqlDatabase db() const;
    QString connectionName() const { return connection_; }

private:
    QString connection_;
    bool open_ = false;
};
// Whether the book's file can be read: an OtherBook that opened.
bool ProbeKakeiboDB(const QString &name, const QString &shownName = QString());
// Whether nothing at all is left of a listed book at its place: its folder
// gone, or the folder there and nothing at the file's path. A link that
// leads nowhere (a drive not mounted), or a path the system cannot look at,
// is something: false.
bool BookFileGone(const QString &name);

// The columns of one of a book's tables as a new book has them; empty for a
// name that is no table of a book.
QStringList BookTableColumns(const QString &table);
// The statements that create the tables of a new book, in the order an open
// runs them.
QStringList BookTableStatements();

// How long a statement waits for a lock another connection holds; every
// connection is opened with it (tests shorten it).
extern int BusyTimeoutMs;
QString BusyTimeoutOption();
// The tables of the database as sqlite_master lists them; nothing (with the
// database's reason in *error) when it cannot be read: a locked file, or
// one that is no database; *failure gets the error itself.
std::optional<QStringList> TableNames(const QSqlDatabase &db, QString *error = nullptr, QSqlError *failure = nullptr);
// The column names of a table (PRAGMA table_info); empty for a missing
// table, nothing when the schema cannot be read (*failure gets the error).
std::optional<QStringList> ColumnNames(const QSqlDatabase &db, const QString &table, QString *error = nullptr,
                                       QSqlError *failure = nullptr);
// Whether the database open on db holds a book by its form: its entries, its
// accounts of every class and its settings, each table with every column a
// book's reads take (save those the login's upgrade adds to an older book),
// and no table of a book's name with a column a book's table has not. A file of
// another program holding a table of one of those names is no book, whatever
// else it holds. False for a file SQLite finds no database; nothing where the
// tables or their columns cannot be read (the reason in *error, the error in
// *failure).
std::optional<bool> HoldsABook(const QSqlDatabase &db, QString *error = nullptr, QSqlError *failure = nullptr);
// A look at the form of the database file at `file` (HoldsABook) that
// writes nothing to any disk, in any journal mode: the file and its journal
// or log are read where they stand, and a journal's rollback or a log's
// index is kept in memory, so no log is merged or taken away, no journal
// rolled back, no index of a log left beside it, and no temporary folder is
// used. Where it holds a book, `read` runs on the look's own connection
// before it closes (what it writes stays in memory). Nothing where the file
// cannot be read (the reason, in the look's own words, in *error, the error
// in *failure).
std::optional<bool> LookAtForm(const QString &file, const std::function<void(const QSqlDatabase &)> &read = {},
                               QString *error = nullptr, QSqlError *failure = nullptr);
// db, added and not yet open, opened on `file` as the look at a file's form
// opens it (LookAtForm): read where it stands, in any journal mode, with
// nothing written to any disk, for a check of its own that only reads.
// False where it could not be opened (the reason in *reason, in the look's
// words, and the error in *failure).
bool OpenForLook(QSqlDatabase &db, const QString &file, QString *reason, QSqlError *failure);
// Takes away what the look at a file's form of an earlier build left in the
// temporary folder (a copy of a book or of another program's file, in a
// folder of its own that a kill or a failed removal left), where it is this
// user's and has not changed for a minute; anything else there stays.
void TakeAwayLeftLookCopies();
// Opens db on the file it names only where a file is there: SQLite's own open
// makes an empty database at a path that holds none, so every open of a book
// that must be there already goes through this one. False with the open's
// reason in db.lastError().
bool OpenExistingFile(QSqlDatabase &db);
// Puts the database in rollback-journal mode; false with the reason when it
// stays in another mode (*failure gets the error, if any).
bool JournalModeDelete(const QSqlDatabase &db, QString *error = nullptr, QSqlError *failure = nullptr);

// The login's upgrade of a book saved by an older program: adds the columns
// its tables lack (Hiyo.Yosan, Sisan and Husai KaisiHiduke and
// SyuryoHiduke), whatever its version stamp says, each only when the table,
// read back, lacks it; tables this opening has just created
// (App.Bool*TuikaZumi) are left alone. It stops at its first failure, false:
// a table whose columns cannot be read (SchemaUnreadMessage, nothing added)
// or a column the book refuses to take (UpgradeRefusedMessage, with the way
// on: a book that may only be read is made writable and opened again). The
// book is then not to be used. Where failure is given, the box's text is
// handed back in it for the caller to say; otherwise it is shown.
bool UpgradeBookSchema(QString *failure = nullptr);
// The box of an upgrade whose column check could not read a table's columns.
QString SchemaUnreadMessage(const QString &table, const QString &reason);
// The box of an upgrade the book refused: the reason and the way on.
QString UpgradeRefusedMessage(const QString &reason, const QString &wayOn);

// Opens the application database, creating the file and every missing table
// (and the default holiday rules with a new Syukujitu table). Failures are
// shown to the user, or, where failure is given, handed to the caller in it
// (the database's reason, no box) for the command it serves to say; true when
// the database is open. The connection stays open for the caller to close.
bool OpenAppDB(QString *failure = nullptr);
void CloseAppDB();
// The name the user gave the book fileName in the list of books, for a box
// that names it; read on a connection of its own (the list's connection, open
// or not, stays as it is), without a box or a wait. Empty where the list
// cannot be read or does not list the book.
QString ListedBookName(const QString &fileName);
// Makes the application database anew where its list of books is damaged:
// the file is moved aside (kept for a look), made again and the books found
// in the data folder listed in it, each under the name its own settings
// keep; the holiday rules and the application settings that can still be
// read from the old file are carried over; the connection is left open. A
// book is listed only where its folder holds a regular file that is a book by
// its form (nothing else is opened, so nothing is waited on); any other book
// folder is left as it is and named in the box, with why. The
// new list takes the old one's place only with every book found in it: a
// write of it that fails leaves the old list in place (open again) and is
// said in one box. The name the old file was kept under, or empty when the
// list was not made anew.
QString RemakeAppDB();
// The box of the last RemakeAppDB that went through: the books listed again,
// what of the holiday rules and the application settings the old file still
// gave, and the name it was kept under.
QString RemadeListText();

// The text of a database failure as the messages show it. For the failures
// a user can do something about (a damaged file, a file that is no book, a
// book or folder that cannot be written, missing permission, a full disk, a
// read or write error of the device, a file another program holds, a file
// that cannot be opened) the Japanese words of what happened come first,
// chosen by SQLite's result code, and the database's own message follows in
// "（…）" for support: "データのファイルが壊れています（database disk image is
// malformed）"; so does a write refused because the book's file was replaced
// after it was opened or taken from its path (MovedFileWords, whose way on
// every box adds; a read-only book's refused write says it too where its
// file is no longer at its path); so do SQLite's general errors a book meets in use (a table
// that is not there, a transaction the database ended itself). Any other
// failure reads as the database's own message (QtSql's text where the
// database gave none). A SUM
// beyond 64 bits reads as HanyoMessageModule::TotalOutOfRangeMessage. A
// caller's box says before it what did not happen.
QString ErrorText(const QSqlError &e);
// The words of a failure for want of memory (SQLITE_NOMEM), which a caller
// tells apart from a file that cannot be read.
QString OutOfMemoryWords();
// What a transaction does to the file: only reads, or may write.
enum class Tx { Reads, Writes };
// The one way a transaction begins on db; false where db is closed (its own
// lastError() in *failure) or a transaction is open on it already (the
// caller's, which the statements then join), as QSqlDatabase::transaction()
// answers. One that may write a file another instance writes (a book, the
// list of books) begins as a writer (BEGIN IMMEDIATE): SQLite waits for a
// store in progress elsewhere, within the busy timeout, only where the lock
// is taken at the begin; a transaction begun as a reader that has read and
// then writes is refused at once while another holds the lock. Where the
// file may only be read, the transaction is begun all the same, as a
// reader, so that the caller's statements stay one transaction and the
// first write meets the refusal and says it (what became of the file);
// another writer still holding the lock past the busy timeout, which the
// begin has waited for in full, is false, as is any other failure of the
// begin (a read of the file, the write of a new file's first page), with
// SQLite's own code in *failure for ErrorText to say (the busy file as
// "データのファイルがほかのプログラムに使われています"). One that only reads
// (Tx::Reads) begins deferred and takes no write lock.
bool Begin(const QSqlDatabase &db, Tx kind = Tx::Writes, QSqlError *failure = nullptr);
// Commits the transaction open on db. A failure (a book another program
// reads, a full disk, a folder that cannot be written) keeps SQLite's own
// code in *failure, so that ErrorText says it in the user's words, and ends
// the transaction whole: SQLite leaves a transaction whose COMMIT was refused
// open, and the next command would then write inside it and lose everything
// at the next close. A caller's own rollback afterwards does nothing. Every
// commit goes through here, never through QSqlDatabase::commit().
bool Commit(const QSqlDatabase &db, QSqlError *failure = nullptr);
// SQLite's own handle of an open connection, nullptr for none.
sqlite3 *Handle(const QSqlDatabase &db);
// Whether db is inside a transaction (SQLite is not in autocommit mode).
bool InTransaction(const QSqlDatabase &db);
// Ends whatever transaction is open on db (ROLLBACK); nothing when none is.
void EndTransaction(const QSqlDatabase &db);
// What the user can do about a book that cannot be opened or whose settings
// cannot be read, by the failure's kind: close the program that holds the
// file, or make a new book and restore the last backup into it.
QString WayOut(const QSqlError &e);
// The box for a book that cannot be opened: the reason (ErrorText), the
// book's name and the way out.
QString OpenFailedMessage(const QString &reason, const QString &shownName, const QSqlError &e);

// Whether the rows of q were read to their end. QSqlQuery::next() gives
// false both after the last row and where a later step failed (a disk error,
// a damaged page met in the middle of a table, a SUM that passed 64 bits at
// a later group); this tells them apart. Every loop over a query's rows asks
// it once the loop has ended:
//     while (q.next()) { ... }
//     if (!operationDB::ReadToEnd(q)) return false;   // nothing is used
// A read that broke off is said once for this turn of the event loop: a sum
// beyond the range as the one total box, any other failure as the one read
// box (HanyoMessageModule::ReadBrokeOff) that names what could not be read
// (ReadSubject). The caller says nothing more and
// neither shows nor acts on the rows it read.
bool ReadToEnd(const QSqlQuery &q);
// The same without a word, for callers that report in their own way (a
// start-up check, a file writer whose own message names the file).
bool ReadBrokeOff(const QSqlQuery &q);
// What a read of q could not read to its end, as the read box says it before
// the reason ("読み込めなかったもの：費目"): what the tables it reads hold;
// empty for a statement of tables without such words.
QString ReadSubject(const QSqlQuery &q);

// Puts a new, unopened SQLite connection under the fixed name into `global`,
// dropping the one it held.
QSqlDatabase &ReplaceConnection(QSqlDatabase &global, const char *connectionName);

// A stored number as a whole number: integers as they are, reals truncated
// toward zero, texts by their leading number (TomekariApp::ValInt); NULL and
// text without a number read as 0.
qint64 IntOf(const QVariant &v);
// A text to bind as a parameter: never NULL, so that "" is stored and matched
// as "". The form to bind every text in: a text is stored exactly, a leading
// U+FEFF included, after CleanText. Apply it once per value.
QVariant TextParam(const QString &s);
// s with every lone surrogate, and the noncharacters U+FFFE and U+FFFF
// (which SQLite reads back as U+FFFD), replaced by U+FFFD.
QString CleanText(const QString &s);

// The book database file of a book name: data folder / name / name + ".sqlite".
QString KakeiboDBFile(const QString &name);
// Whether `name` has the one form a book's folder and file are named by:
// "Kakeibo_" followed by four ASCII digits.
bool IsKakeiboFileName(const QString &name);

} // namespace operationDB

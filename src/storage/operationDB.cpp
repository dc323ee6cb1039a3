#include "storage/operationDB.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "storage/SettingsKeys.h"
#include "storage/UnfinishedBook.h"

namespace operationDB {

QSqlDatabase VededDB;
QSqlDatabase AppDB;

namespace {

void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

// The globals are plain handles; they must let go of their drivers before
// QtSql's own registry goes away at exit.
void releaseConnections()
{
    VededDB = QSqlDatabase();
    AppDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(QString::fromLatin1(VededDBConnectionName));
    QSqlDatabase::removeDatabase(QString::fromLatin1(AppDBConnectionName));
}

} // namespace

// Replaces the global with a new, unopened connection under the fixed name.
// The old connection is dropped without a separate close.
QSqlDatabase &ReplaceConnection(QSqlDatabase &global, const char *connectionName)
{
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        qAddPostRoutine(releaseConnections);
        cleanupRegistered = true;
    }
    const QString name = QString::fromLatin1(connectionName);
    global = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    global = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    return global;
}

namespace {

// SQLite's primary result codes of the failures a book meets in use. The
// driver hands the code over as the error's native code; an extended code
// (SQLITE_IOERR_READ, SQLITE_READONLY_DIRECTORY ...) keeps its primary code in
// the low byte.
enum SqliteCode {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kNoMem = 7,
    kReadOnly = 8,
    kIoErr = 10,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kNotADb = 26,
};

int primaryCode(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : 0;
}

// SQLITE_READONLY_DIRECTORY: the journal could not be made because the
// folder may not be written.
constexpr int kReadOnlyDirectory = kReadOnly | (6 << 8);
// SQLITE_READONLY_DBMOVED: the file the connection opened is no longer the
// one at its path (renamed over, or taken away), so every write is refused,
// however writable the file and folder are; also the refusal of a book's
// connection to come up on another file at its path (ConnectOpenBook).
constexpr int kReadOnlyDbMoved = kReadOnly | (4 << 8);

bool fileMoved(const QSqlError &e)
{
    return e.nativeErrorCode().toInt() == kReadOnlyDbMoved;
}

// Whether the failure is a connection's own open (the file itself could not
// be opened) rather than a statement of a connection that is open; the
// driver gives both the same type, only its text tells them apart.
bool failedOpen(const QSqlError &e)
{
    const QString text = e.driverText();
    return text == QLatin1String("Error opening database") ||
           text == QCoreApplication::translate("QSQLiteDriver", "Error opening database");
}

// The last failure of the system's file access SQLite met, as its error log
// says it ("os_unix.c:NNN: (errno) call(file) - text"): SQLite's result code
// for it, the system's error number and the file. SQLite hands neither the
// number nor the file of a failed sync to the statement that meets it.
struct SystemFailure {
    int code = 0;
    int error = 0;
    QString file;
};
thread_local SystemFailure lastSystemFailure;

// The last open that was to create a file and that the system refused: why,
// and the file. SQLite's file layer, refused a journal, tries the file once
// more for reading alone and logs the number of that try (that there is no
// such file), so the reason the journal could not be made is kept here.
struct RefusedCreation {
    int error = 0;
    std::string file;
};
thread_local RefusedCreation lastRefusedCreation;

using OpenCall = int (*)(const char *, int, int);
OpenCall systemOpen = nullptr;

// SQLite's open of a file, passed on to the system's, the refusal of a
// creation noted; errno is left as the system set it.
int noteOpen(const char *path, int flags, int mode)
{
    const int fd = systemOpen(path, flags, mode);
    const int error = errno;
    if (fd < 0 && (flags & O_CREAT) != 0)
        lastRefusedCreation = RefusedCreation{error, path ? path : ""};
    else if (!path || lastRefusedCreation.file != path)
        lastRefusedCreation = RefusedCreation{};
    errno = error;
    return fd;
}

void noteLogged(void *, int code, const char *text)
{
    static const QRegularExpression form(QStringLiteral("^os_unix\\.c:\\d+: \\((\\d+)\\) ([^(]*)\\((.*)\\) - "),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(QString::fromUtf8(text));
    if (!m.hasMatch())
        return;
    SystemFailure f{code, m.captured(1).toInt(), m.captured(3)};
    // An open that could not make its file: the creation's refusal is why.
    if (m.captured(2) == QLatin1String("open") && !lastRefusedCreation.file.empty() &&
        f.file == QString::fromStdString(lastRefusedCreation.file))
        f.error = lastRefusedCreation.error;
    lastRefusedCreation = RefusedCreation{};
    lastSystemFailure = f;
}

// SQLite takes its log only before its first use.
[[maybe_unused]] const bool logNoted = sqlite3_config(SQLITE_CONFIG_LOG, noteLogged, nullptr) == SQLITE_OK;

// SQLite's own file layer opens through the call it is handed; the
// program's stands in front of the system's, after the log is set (finding
// the layer starts SQLite).
bool noteCreations()
{
    sqlite3_vfs *unixLayer = sqlite3_vfs_find("unix");
    if (!unixLayer || unixLayer->iVersion < 3 || !unixLayer->xGetSystemCall || !unixLayer->xSetSystemCall)
        return false;
    systemOpen = reinterpret_cast<OpenCall>(unixLayer->xGetSystemCall(unixLayer, "open"));
    return systemOpen &&
           unixLayer->xSetSystemCall(unixLayer, "open", reinterpret_cast<sqlite3_syscall_ptr>(noteOpen)) == SQLITE_OK;
}
[[maybe_unused]] const bool creationsNoted = noteCreations();

// The system's number for the file a statement of an open book needed and
// could not open (its journal, made beside the book as a write begins); 0
// where the log noted none for it.
int unopenedFileError(const QSqlError &e)
{
    if (primaryCode(e) != kCantOpen || failedOpen(e))
        return 0;
    const SystemFailure &f = lastSystemFailure;
    return f.file.isEmpty() || f.code != e.nativeErrorCode().toInt() ? 0 : f.error;
}

// A write refused on a book that is open and reads: SQLite could not make
// its journal beside the book, since the folder cannot be written (a folder
// without the right to write, an immutable folder, a read-only disk).
bool folderUnwritable(const QSqlError &e)
{
    if (e.nativeErrorCode().toInt() == kReadOnlyDirectory)
        return true;
    const int error = unopenedFileError(e);
    return error == EACCES || error == EPERM || error == EROFS;
}

// Whether the disk that holds the folder has no byte or no file entry left
// for this process.
bool diskFullAt(const QString &folder)
{
    struct statvfs v {};
    if (::statvfs(QFile::encodeName(folder).constData(), &v) != 0)
        return false;
    const bool root = ::geteuid() == 0;
    const auto bytesLeft = root ? v.f_bfree : v.f_bavail;
    const auto entriesLeft = root ? v.f_ffree : v.f_favail;
    return bytesLeft == 0 || (v.f_files > 0 && entriesLeft == 0);
}

// A full disk that SQLite says as an I/O error (a sync a file system that
// finds its blocks late refuses) or as a file it cannot open (a journal the
// disk has no room or no entry left for): the system's number says so, or
// the disk of the file that failed has nothing left.
bool fullDisk(const QSqlError &e)
{
    const int code = primaryCode(e);
    if (code != kIoErr && code != kCantOpen)
        return false;
    const SystemFailure &f = lastSystemFailure;
    if (f.file.isEmpty() || f.code != e.nativeErrorCode().toInt())
        return false;
    return f.error == ENOSPC || f.error == EDQUOT || diskFullAt(QFileInfo(f.file).absolutePath());
}

// The words of a file a statement could not open where the system said why
// (a disk error, too many files open, as the journal was made); empty for
// the others. The folder's refusals and a full disk have words of their own.
QString unopenedFileWords(const QSqlError &e)
{
    const int error = unopenedFileError(e);
    return error == 0 ? QString() : Platform::SystemErrorWords(error);
}

// A write refused because the book's file is no longer at its path: no
// permission the user could mend, the way on goes under it in every box
// (MovedWayOn). A book left read-only meets the same move as the plain
// refusal of a read-only file, which no way on would mend.
bool refusedForMove(const QSqlError &e)
{
    return fileMoved(e) || (e.nativeErrorCode().toInt() == kReadOnly && ReadOnlyBookMoved());
}

// The system's reason for what stands at a moved book's path, in its
// words: nothing there, or a folder; none for a file.
QString movedSystemText(const QSqlError &e)
{
    switch (MovedBookPath(e)) {
    case InPlace::Nothing:
        return Platform::SystemErrorText(ENOENT);
    case InPlace::Folder:
        return Platform::SystemErrorText(EISDIR);
    case InPlace::EmptyFile:
    case InPlace::OtherFile:
        break;
    }
    return QString();
}

// What happened, in the user's words, for the failures a book meets in use
// (by their kind, or SQLite's general error by its text); empty for the
// others (a statement of the program's own that failed), whose reason only
// support can read. The words name no book: the application database meets
// the same failures.
QString kindWords(const QSqlError &e)
{
    if (fullDisk(e))
        return QStringLiteral("ディスクの空きがなくなったため書き込めません");
    if (folderUnwritable(e))
        return QStringLiteral("データのファイルがあるフォルダに書き込めないため、変更を記録できません");
    if (const QString words = unopenedFileWords(e); !words.isEmpty())
        return words;
    if (refusedForMove(e))
        return MovedFileWords(e);
    switch (primaryCode(e)) {
    case kCorrupt:
        return HanyoMessageModule::DamagedFileWords();
    case kNotADb:
        return HanyoMessageModule::NotOurFileWords();
    case kReadOnly:
        return QStringLiteral("データのファイルまたはフォルダに書き込めない状態です");
    case kPerm:
        return QStringLiteral("データのファイルを使う権限がありません");
    case kFull:
        return QStringLiteral("ディスクの空きがなくなったため書き込めません");
    case kIoErr:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case kBusy:
    case kLocked:
        return QStringLiteral("データのファイルがほかのプログラムに使われています");
    case kCantOpen:
        // A statement's: a file the write makes beside the book (its
        // journal), for a reason the system did not say.
        return failedOpen(e) ? QStringLiteral("データのファイルを開けません")
                             : QStringLiteral("変更を記録するためのファイルを作成できません");
    case kNoMem:
        return OutOfMemoryWords();
    default:
        break;
    }
    // SQLite's general error: the few of its messages a book meets in use
    // are told apart by their text.
    const QString db = e.databaseText();
    if (db.startsWith(QLatin1String("no such table")) || db.startsWith(QLatin1String("no such column"))) {
        // The open book's own file cut to nothing by another program reads
        // as a database without tables: said as what happened to it.
        if (WhoHoldsBook(VededDB) == BookHeld::Emptied)
            return HanyoMessageModule::EmptiedInPlaceWords();
        return QStringLiteral("データのファイルに必要な表または列がありません");
    }
    // The database ended the transaction itself (a write or read that failed
    // on the way), so what was written in it is gone and the end finds none.
    if (db.startsWith(QLatin1String("cannot commit")) || db.startsWith(QLatin1String("cannot rollback")) ||
        db.startsWith(QLatin1String("no such savepoint")))
        return QStringLiteral("データベースが途中で変更を取り消したため、変更を記録できませんでした");
    return QString();
}

} // namespace

QString OutOfMemoryWords()
{
    return QStringLiteral("メモリが足りないため、続けられませんでした");
}

QString ErrorText(const QSqlError &e)
{
    const QString db = e.databaseText();
    // SQLite's SUM stops at a total beyond 64 bits: the user reads why.
    if (db.contains(QLatin1String("integer overflow")))
        return HanyoMessageModule::TotalOutOfRangeMessage();
    // SQLite's word for a moved file is that the database may only be read,
    // which is no reason the user could act on: the system's word for what
    // the path holds now stands in its place, where it has one.
    const QString own = refusedForMove(e) ? movedSystemText(e) : db.isEmpty() ? e.text() : db;
    // The database's own words stay behind the user's, for support.
    const QString words = kindWords(e);
    const QString reason =
        words.isEmpty() || own.isEmpty() ? words + own : words + QStringLiteral("（") + own + QStringLiteral("）");
    // Every statement of an action that meets this failure says it through
    // this text; the action's first box says it, the others keep quiet.
    HanyoMessageModule::NoteFailureReason(reason);
    return reason;
}

QString OpenFailedMessage(const QString &reason, const QString &shownName, const QSqlError &e)
{
    return QStringLiteral("データベースの接続に失敗しました。") + reason + QChar(10) + QStringLiteral("（家計簿「") +
           shownName + QStringLiteral("」）") + QChar(10) + WayOut(e);
}

QString WayOut(const QSqlError &e)
{
    const int code = primaryCode(e);
    if (code == kBusy || code == kLocked)
        return QStringLiteral("家計簿のファイルを使っているほかのプログラムを終了してから、もう一度開いてください。");
    return HanyoMessageModule::DamagedWayBack();
}

bool Commit(const QSqlDatabase &db, QSqlError *failure)
{
    // QSqlDatabase::commit() hands its failure over without SQLite's code;
    // the statement keeps it, and ErrorText finds the words by it.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("COMMIT")))
        return true;
    if (failure)
        *failure = q.lastError();
    EndTransaction(db);
    return false;
}

sqlite3 *Handle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

bool InTransaction(const QSqlDatabase &db)
{
    sqlite3 *handle = Handle(db);
    return handle && sqlite3_get_autocommit(handle) == 0;
}

void EndTransaction(const QSqlDatabase &db)
{
    if (InTransaction(db))
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

bool ReadBrokeOff(const QSqlQuery &q)
{
    return q.lastError().type() != QSqlError::NoError;
}

QString ReadSubject(const QSqlQuery &q)
{
    // What the tables hold, in the user's words.
    static const QHash<QString, QString> held{
        {QStringLiteral("sisan"), QStringLiteral("資産の口座")},
        {QStringLiteral("husai"), QStringLiteral("負債の口座")},
        {QStringLiteral("syueki"), QStringLiteral("収入の科目")},
        {QStringLiteral("hiyo"), QStringLiteral("費目")},
        {QStringLiteral("kamokugroup"), QStringLiteral("科目のグループ")},
        {QStringLiteral("tuka"), QStringLiteral("通貨")},
        {QStringLiteral("vededdata"), QStringLiteral("家計データ")},
        {QStringLiteral("siharaimisai"), QStringLiteral("支払未済データ")},
        {QStringLiteral("teiki"), QStringLiteral("定期の記帳")},
        {QStringLiteral("yokuaru"), QStringLiteral("いつもの記帳")},
        {QStringLiteral("yosan"), QStringLiteral("予算")},
        {QStringLiteral("diary"), QStringLiteral("日記")},
        {QStringLiteral("prefs"), QStringLiteral("設定")},
        {QStringLiteral("syukujitu"), QStringLiteral("祝日")},
        {QStringLiteral("kakeibolist"), QStringLiteral("家計簿の一覧")},
    };
    // The tables the statement itself reads (FROM and JOIN outside any
    // parentheses); a subquery's tables are read for each of their rows.
    const QString sql = q.lastQuery();
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z_0-9]*|[()]"));
    QStringList names;
    int depth = 0;
    bool tableNext = false;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QString t = it.next().captured(0);
        if (t == QLatin1String("(")) {
            ++depth;
            tableNext = false;
            continue;
        }
        if (t == QLatin1String(")")) {
            --depth;
            continue;
        }
        if (depth != 0)
            continue;
        if (tableNext) {
            const QString name = held.value(t.toLower());
            if (!name.isEmpty() && !names.contains(name))
                names << name;
            tableNext = false;
            continue;
        }
        tableNext = t.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 ||
                    t.compare(QLatin1String("JOIN"), Qt::CaseInsensitive) == 0;
    }
    return names.isEmpty() ? QString() : QStringLiteral("読み込めなかったもの：") + names.join(QStringLiteral("、"));
}

bool ReadToEnd(const QSqlQuery &q)
{
    if (!ReadBrokeOff(q))
        return true;
    const QString reason = ErrorText(q.lastError());
    if (reason == HanyoMessageModule::TotalOutOfRangeMessage()) {
        HanyoMessageModule::TotalOutOfRange();
    } else {
        const QString subject = ReadSubject(q);
        HanyoMessageModule::ReadBrokeOff(subject.isEmpty() ? reason : subject + QChar(13) + reason);
    }
    return false;
}

bool IsKakeiboFileName(const QString &name)
{
    static const QRegularExpression form(QStringLiteral("^Kakeibo_[0-9]{4}$"));
    return form.match(name).hasMatch();
}

QString KakeiboDBFile(const QString &name)
{
    return QDir(QDir(TomekariApp::GetTomekariFolder()).filePath(name)).filePath(name + QStringLiteral(".sqlite"));
}

namespace {

struct BookTable {
    const char *name;
    const char *create; // empty for the obsolete table that is only dropped
};

// The tables of a book in the order an open tests them.
const BookTable kBookTables[] = {
    {"VededData",
     "CREATE TABLE VededData (VededDataID INTEGER, Hiduke INTEGER, KarikataKanjo INTEGER, KarikataKamokuID INTEGER, "
     "KarikataKingaku INTEGER, KasikataKanjo INTEGER, KasikataKamokuID INTEGER, KasikataKingaku INTEGER, Naiyo TEXT, "
     "TukaID INTEGER, TuikaNitiji TEXT, SyuseiNitiji TEXT, Junban INTEGER, Memo1 TEXT, Memo2 TEXT, "
     "PRIMARY KEY(VededDataID));"},
    {"Sisan", "CREATE TABLE Sisan (SisanID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, KaisiHiduke INTEGER, "
              "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, SyuryoHiduke INTEGER, Junban INTEGER, Sakujo INTEGER, "
              "PRIMARY KEY(SisanID));"},
    {"Husai", "CREATE TABLE Husai (HusaiID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, KaisiHiduke INTEGER, "
              "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, SyuryoHiduke INTEGER, KessaiKouzaID INTEGER, "
              "HyojunSimeBi INTEGER, HyojunSimeDoniti INTEGER, HyojunKessaiBi INTEGER, HyojunKessaiDoniti INTEGER, "
              "Junban INTEGER, Sakujo INTEGER, PRIMARY KEY(HusaiID));"},
    {"Syueki", "CREATE TABLE Syueki (SyuekiID INTEGER, Kamoku TEXT, GroupID INTEGER, Junban INTEGER, Sakujo INTEGER, "
               "PRIMARY KEY(SyuekiID));"},
    {"Hiyo", "CREATE TABLE Hiyo (HiyoID INTEGER, Kamoku TEXT, GroupID INTEGER, Yosan INTEGER, Junban INTEGER, "
             "Sakujo INTEGER, PRIMARY KEY(HiyoID));"},
    {"TukaKanri", "CREATE TABLE TukaKanri (TukaID INTEGER, Tuka TEXT, Syosu INTEGER, Junban INTEGER, Sakujo INTEGER, "
                  "PRIMARY KEY(TukaID));"},
    {"Diary",
     "CREATE TABLE Diary (Hiduke INTEGER, Nikki TEXT, TuikaNitiji TEXT, SyuseiNitiji TEXT, PRIMARY KEY(Hiduke));"},
    {"Prefs", "CREATE TABLE Prefs (ID INTEGER, PrefKey TEXT, PrefValue TEXT, PRIMARY KEY(ID));"},
    {"Teiki", "CREATE TABLE Teiki (TeikiID INTEGER, KessaiBi INTEGER, KessaiDoniti INTEGER, KarikataKanjo INTEGER, "
              "KarikataKamokuID INTEGER, KarikataKingaku INTEGER, KasikataKanjo INTEGER, KasikataKamokuID INTEGER, "
              "KasikataKingaku INTEGER, Naiyo TEXT, TukaID INTEGER, JikaiNengetu INTEGER, Sakujo INTEGER, "
              "PRIMARY KEY(TeikiID));"},
    {"Mikessai", ""},
    {"KamokuGroup", "CREATE TABLE KamokuGroup (GroupID INTEGER, Kanjo INTEGER, GroupName TEXT, Memo TEXT, "
                    "PRIMARY KEY(GroupID));"},
    {"Yokuaru", "CREATE TABLE Yokuaru (YokuaruID INTEGER, KarikataKanjo INTEGER, KarikataKamokuID INTEGER, "
                "KarikataKingaku INTEGER, KasikataKanjo INTEGER, KasikataKamokuID INTEGER, KasikataKingaku INTEGER, "
                "Naiyo TEXT, TukaID INTEGER, Junban INTEGER, PRIMARY KEY(YokuaruID));"},
    {"SiharaiMisai", "CREATE TABLE SiharaiMisai (SiharaiMisaiID INTEGER, VededDataID INTEGER, SiharaiHiduke INTEGER, "
                     "HensaiHusaiID INTEGER, SiharaiSisanID INTEGER, SiharaiKingaku INTEGER, SiharaiSumi INTEGER, "
                     "PRIMARY KEY(SiharaiMisaiID));"},
    {"Yosan", "CREATE TABLE Yosan (Nen INTEGER, Getu INTEGER, HiyoID INTEGER, Yosangaku INTEGER, "
              "PRIMARY KEY(Nen,Getu,HiyoID));"},
};

struct Upgrade {
    bool TomekariApp::*done;
    const char *table;
    const char *column;
    const char *sql;
};

// The columns that books saved by older programs lack, in the order they are
// added.
const Upgrade kUpgrades[] = {
    {&TomekariApp::BoolYosanTuikaZumi, "Hiyo", "Yosan", "ALTER TABLE Hiyo ADD COLUMN Yosan INTEGER;"},
    {&TomekariApp::BoolSisanKaisiHidukeTuikaZumi, "Sisan", "KaisiHiduke",
     "ALTER TABLE Sisan ADD COLUMN KaisiHiduke INTEGER;"},
    {&TomekariApp::BoolSisanKaisiHidukeTuikaZumi, "Sisan", "SyuryoHiduke",
     "ALTER TABLE Sisan ADD COLUMN SyuryoHiduke INTEGER;"},
    {&TomekariApp::BoolHusaiKaisiHidukeTuikaZumi, "Husai", "KaisiHiduke",
     "ALTER TABLE Husai ADD COLUMN KaisiHiduke INTEGER;"},
    {&TomekariApp::BoolHusaiKaisiHidukeTuikaZumi, "Husai", "SyuryoHiduke",
     "ALTER TABLE Husai ADD COLUMN SyuryoHiduke INTEGER;"},
};

// Indexes for the lookups that run on every page and report: transactions by
// date and by account and date on either side, the latter carrying the
// side's amount so that sums and balances read the index alone, and
// outstanding payments by their transaction and by paid state and date. They
// change nothing a reader of the file relies on, so every open adds those
// still missing.
struct BookIndex {
    const char *table;
    const char *create;
};
const BookIndex kBookIndexes[] = {
    {"VededData", "CREATE INDEX IF NOT EXISTS VededData_Hiduke ON VededData (Hiduke)"},
    {"VededData", "CREATE INDEX IF NOT EXISTS VededData_KarikataSum ON VededData "
                  "(KarikataKanjo, KarikataKamokuID, Hiduke, KarikataKingaku)"},
    {"VededData", "CREATE INDEX IF NOT EXISTS VededData_KasikataSum ON VededData "
                  "(KasikataKanjo, KasikataKamokuID, Hiduke, KasikataKingaku)"},
    {"SiharaiMisai", "CREATE INDEX IF NOT EXISTS SiharaiMisai_VededDataID ON SiharaiMisai (VededDataID)"},
    {"SiharaiMisai",
     "CREATE INDEX IF NOT EXISTS SiharaiMisai_Sumi_Hiduke ON SiharaiMisai (SiharaiSumi, SiharaiHiduke)"},
};

// Runs one schema statement; on failure the database's error is left in
// *failure. True on success.
bool runSchemaStatement(QSqlDatabase &db, const QString &sql, QSqlError *failure)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *failure = q.lastError();
    return false;
}

} // namespace

QStringList BookTableColumns(const QString &table)
{
    // Read once from the statements: every look at a book's form asks.
    static const QHash<QString, QStringList> byTable = [] {
        QHash<QString, QStringList> out;
        for (const BookTable &t : kBookTables) {
            if (!*t.create)
                continue;
            QStringList &columns = out[QString::fromLatin1(t.name)];
            const QString create = QString::fromLatin1(t.create);
            const qsizetype open = create.indexOf(u'(');
            const QStringList parts = create.mid(open + 1).split(QStringLiteral(", "));
            for (const QString &part : parts) {
                const QString word = part.section(u' ', 0, 0);
                if (word == QLatin1String("PRIMARY"))
                    break;
                columns << word;
            }
        }
        return out;
    }();
    return byTable.value(table);
}

QStringList BookTableStatements()
{
    QStringList statements;
    for (const BookTable &t : kBookTables)
        if (*t.create)
            statements << QString::fromLatin1(t.create);
    return statements;
}

int BusyTimeoutMs = 5000;

QString BusyTimeoutOption()
{
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(BusyTimeoutMs);
}

std::optional<QStringList> TableNames(const QSqlDatabase &db, QString *error, QSqlError *failure)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList names;
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        while (q.next())
            names << q.value(0).toString();
        if (!ReadBrokeOff(q))
            return names;
    }
    if (error)
        *error = ErrorText(q.lastError());
    if (failure)
        *failure = q.lastError();
    return std::nullopt;
}

std::optional<QStringList> ColumnNames(const QSqlDatabase &db, const QString &table, QString *error, QSqlError *failure)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList names;
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    q.addBindValue(table);
    if (q.exec()) {
        while (q.next())
            names << q.value(0).toString();
        if (!ReadBrokeOff(q))
            return names;
    }
    if (error)
        *error = ErrorText(q.lastError());
    if (failure)
        *failure = q.lastError();
    return std::nullopt;
}

bool JournalModeDelete(const QSqlDatabase &db, QString *error, QSqlError *failure)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next() &&
        q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return true;
    if (error)
        *error = q.lastError().isValid() ? ErrorText(q.lastError())
                                         : QStringLiteral("journal_mode: ") + q.value(0).toString();
    if (failure)
        *failure = q.lastError();
    return false;
}

namespace {

// SQLite makes a database file that is not there at the open itself, and
// QtSql offers no open that does not; so every connection passes through this
// thin layer over the system's own file access, which makes no main database
// file while an open of a book that must already exist runs (NoCreate). The
// rest (journals, locks, the application database) goes on as before.
sqlite3_vfs *systemVfs = nullptr;
sqlite3_vfs noCreateVfs;
thread_local bool creatingRefused = false;

int openRefusingCreate(sqlite3_vfs *, const char *path, sqlite3_file *file, int flags, int *outFlags)
{
    if (creatingRefused && (flags & SQLITE_OPEN_MAIN_DB))
        flags &= ~SQLITE_OPEN_CREATE;
    return systemVfs->xOpen(systemVfs, path, file, flags, outFlags);
}

bool installNoCreate()
{
    static const bool installed = [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        if (!systemVfs)
            return false;
        noCreateVfs = *systemVfs;
        noCreateVfs.zName = "tomekari-nocreate";
        noCreateVfs.xOpen = openRefusingCreate;
        return sqlite3_vfs_register(&noCreateVfs, 1) == SQLITE_OK;
    }();
    return installed;
}

// In place before the first connection, so that it is the layer every
// connection opens through, and any layer put over it later (the tests' own)
// passes through it.
const bool noCreateAtLoad = installNoCreate();

// For as long as it lives, no connection this thread opens makes its file.
class NoCreate {
public:
    NoCreate()
    {
        if (!installNoCreate())
            qWarning() << "the open without creating is not available";
        creatingRefused = true;
    }
    ~NoCreate() { creatingRefused = false; }
    NoCreate(const NoCreate &) = delete;
    NoCreate &operator=(const NoCreate &) = delete;
};

// What stands at a listed book's path in place of its book.
enum class NoBook { None, Missing, Empty, Other };

// What the file system alone says of a book's file: not there (nor, maybe,
// its folder; a link that leads nowhere), empty, or no file at all. A file
// that cannot be looked at is left to the open, which says why.
NoBook lookAtFile(const QString &file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? NoBook::Missing : NoBook::None;
    if (!S_ISREG(st.st_mode))
        return NoBook::Other;
    return st.st_size == 0 ? NoBook::Empty : NoBook::None;
}

// The tables every layout of a book holds: its entries, its accounts of each
// class and its settings. The others came with later versions, and an open
// makes those a book lacks.
const char *const kCoreTables[] = {"VededData", "Sisan", "Husai", "Syueki", "Hiyo", "Prefs"};

// Whether the login's upgrade adds the column to the table where a book
// lacks it: an older book's table is none of another kind for its lack.
bool addedByUpgrade(const QString &table, const QString &column)
{
    for (const Upgrade &u : kUpgrades)
        if (table == QLatin1String(u.table) && column.compare(QLatin1String(u.column), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The name of a book's table as a book spells it, for a name SQLite takes
// for it (in any case); empty for a table of the file's own.
QString bookTableNamed(const QString &table)
{
    for (const BookTable &t : kBookTables)
        if (*t.create && table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.name);
    return QString();
}

bool isCoreTable(const QString &table)
{
    for (const char *core : kCoreTables)
        if (table == QLatin1String(core))
            return true;
    return false;
}

// What a file's schema says of its form: the tables it lists, and whether
// they make a book (HoldsABook).
struct Form {
    QStringList tables;
    bool book = false;
};

// The tables, views and indexes of the file, with the columns of each table
// that bears a book table's name, in one statement: a name SQLite takes for
// a book table's (in other letters, or a view's or an index's) makes no
// book, since a book's open could neither read that table as its own nor
// make it.
std::optional<Form> readForm(const QSqlDatabase &db, QString *error, QSqlError *failure)
{
    QStringList names, creates;
    for (const BookTable &t : kBookTables) {
        if (!*t.create)
            continue;
        names << QString::fromLatin1(t.name);
        // SQLite keeps a table's statement without its semicolon.
        creates << QString::fromLatin1(t.create).chopped(1);
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The columns of a table made by a book's own statement are that
    // statement's, and no other table's columns are asked for: a table of
    // another program's own (a virtual one of a module not here) may not
    // say them.
    const QString marks = QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const bool prepared = q.prepare(
        QStringLiteral("SELECT m.type, m.name, m.sql, p.name FROM (SELECT type, name, sql FROM sqlite_master WHERE type "
                       "IN ('table', 'view', 'index')) AS m LEFT JOIN pragma_table_info(CASE WHEN m.type = 'table' "
                       "AND m.name IN (") +
        marks + QStringLiteral(") AND m.sql NOT IN (") + marks + QStringLiteral(") THEN m.name END) AS p"));
    for (const QString &v : names + creates)
        q.addBindValue(v);
    Form form;
    QHash<QString, QStringList> columns;
    bool otherLetters = false;
    if (prepared && q.exec()) {
        while (q.next()) {
            const QString type = q.value(0).toString();
            const QString name = q.value(1).toString();
            if (type == QLatin1String("table") && (form.tables.isEmpty() || form.tables.constLast() != name))
                form.tables << name;
            const QString book = bookTableNamed(name);
            if (!q.value(3).isNull())
                columns[name] << q.value(3).toString();
            else if (type == QLatin1String("table") && name == book && creates.contains(q.value(2).toString()))
                columns[name] = BookTableColumns(name);
            if (!book.isEmpty() && (type != QLatin1String("table") || name != book))
                otherLetters = true;
        }
        if (!ReadBrokeOff(q)) {
            form.book = !otherLetters;
            for (const char *core : kCoreTables)
                form.book = form.book && form.tables.contains(QLatin1String(core));
            for (const QString &table : std::as_const(form.tables)) {
                if (!form.book)
                    break;
                if (bookTableNamed(table).isEmpty())
                    continue;
                const QStringList &has = columns[table];
                const QStringList book = BookTableColumns(table);
                for (const QString &c : has)
                    form.book = form.book && book.contains(c, Qt::CaseInsensitive);
                // A core table lacking a column the reads take would fail
                // every read of it; a later table is read by the columns it
                // has.
                if (!isCoreTable(table))
                    continue;
                for (const QString &c : book)
                    form.book = form.book && (has.contains(c, Qt::CaseInsensitive) || addedByUpgrade(table, c));
            }
            return form;
        }
    }
    if (error)
        *error = ErrorText(q.lastError());
    if (failure)
        *failure = q.lastError();
    return std::nullopt;
}

} // namespace

std::optional<bool> HoldsABook(const QSqlDatabase &db, QString *error, QSqlError *failure)
{
    QSqlError unread;
    const std::optional<Form> form = readForm(db, error, &unread);
    if (failure)
        *failure = unread;
    if (!form)
        return primaryCode(unread) == kNotADb ? std::optional<bool>(false) : std::nullopt;
    return form->book;
}

bool OpenExistingFile(QSqlDatabase &db)
{
    const NoCreate onlyWhatIsThere;
    return db.open();
}

namespace {

// What a file that opened says of itself: no database (SQLite's own verdict)
// or a database that is no book by its form is no book; a file whose tables
// or columns cannot be read is the open's failure to say (*tables then
// holds nothing).
NoBook lookInside(const QSqlDatabase &db, std::optional<QStringList> *tables, QString *error, QSqlError *failure)
{
    const std::optional<Form> form = readForm(db, error, failure);
    if (!form) {
        tables->reset();
        return primaryCode(*failure) == kNotADb ? NoBook::Other : NoBook::None;
    }
    *tables = form->tables;
    return form->book ? NoBook::None : NoBook::Other;
}

// How a look at a file's form reads it so that nothing at its place is
// written. SQLite's open acts on what it finds beside a database: it merges
// a log (-wal) into the file and takes it away, rolls a journal of a write
// cut short back into the file, and for a file in WAL mode makes a log and
// an index of it (-shm) beside it, even where it only reads. So the file is
// read where it stands only where none of that can happen (a file in
// rollback-journal mode, as a book is kept, with no log and no journal to
// roll back beside it); a file in WAL mode with no log beside it holds the
// whole of itself and is read as a file that never changes (no lock, no
// log, no index); anything else is read in a copy of its own, with its log
// or its journal, which SQLite may merge or roll back as it likes.
enum class LookWay { InPlace, Unchanging, Copy };

const char *const kJournalSuffix = "-journal";
const char *const kLogSuffix = "-wal";

// Whether something stands at the path for SQLite to find (or the system
// cannot say that nothing does).
bool besideTheFile(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT;
}

// The first bytes of a file, as many as it has of n; empty where it cannot
// be read (its open says why).
QByteArray firstBytes(const QString &path, int n)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes(n, '\0');
    const ssize_t got = ::pread(fd, bytes.data(), size_t(n), 0);
    ::close(fd);
    bytes.resize(got < 0 ? 0 : int(got));
    return bytes;
}

LookWay lookWayFor(const QString &file)
{
    if (besideTheFile(file + QLatin1String(kLogSuffix)))
        return LookWay::Copy;
    // A journal whose header is whole is one SQLite rolls back at the open
    // (an emptied or zeroed one it leaves).
    static const char kJournalMagic[] = {char(0xd9), char(0xd5), char(0x05), char(0xf9),
                                         char(0x20), char(0xa1), char(0x63), char(0xd7)};
    const QString journal = file + QLatin1String(kJournalSuffix);
    if (besideTheFile(journal)) {
        const QByteArray head = firstBytes(journal, sizeof kJournalMagic);
        if (head.size() != int(sizeof kJournalMagic) || std::memcmp(head.constData(), kJournalMagic, head.size()) == 0)
            return LookWay::Copy;
    }
    // The header's versions of writing and reading: 2 is WAL mode.
    const QByteArray header = firstBytes(file, 20);
    if (header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0")) &&
        (header.at(18) == 2 || header.at(19) == 2))
        return LookWay::Unchanging;
    return LookWay::InPlace;
}

// A copy of one file, whole; false with the reason.
bool copyWhole(const QString &from, const QString &to, QString *reason)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *reason = Platform::SystemErrorText(source);
        return false;
    }
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *reason = Platform::SystemErrorText(target);
        return false;
    }
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty())
        if (target.write(chunk) != chunk.size()) {
            *reason = Platform::SystemErrorText(target);
            return false;
        }
    if (source.error() != QFileDevice::NoError) {
        *reason = Platform::SystemErrorText(source);
        return false;
    }
    return true;
}

QString formLookConnection()
{
    static quint64 looks = 0;
    return QStringLiteral("FormLook_") + QString::number(++looks);
}

// The look at the file's form the way says, on a read-only connection of
// its own; `read` runs on it where the file holds a book. Nothing where the
// file cannot be read or copied (the reason in *error and *failure).
std::optional<bool> lookAt(const QString &file, LookWay way, const std::function<void(const QSqlDatabase &)> &read,
                           QString *error, QSqlError *failure)
{
    QString target = file;
    QTemporaryDir apart;
    if (way == LookWay::Copy) {
        QString reason = apart.isValid() ? QString() : Platform::SystemErrorText(apart.errorString());
        if (reason.isEmpty()) {
            target = QDir(apart.path()).filePath(QStringLiteral("look.sqlite"));
            for (const char *side : {"", kLogSuffix, kJournalSuffix}) {
                const QString from = file + QLatin1String(side);
                if ((*side && !besideTheFile(from)) || copyWhole(from, target + QLatin1String(side), &reason))
                    continue;
                break;
            }
        }
        if (!reason.isEmpty()) {
            const QString text =
                QStringLiteral("ファイルの中身を、書き換えずに確かめるための写しを作れませんでした。") + reason;
            if (error)
                *error = text;
            if (failure)
                *failure = QSqlError(text, QString(), QSqlError::ConnectionError);
            return std::nullopt;
        }
    }
    const QString connection = formLookConnection();
    std::optional<bool> book;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        const auto uri = [](const QString &path) {
            return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
        };
        if (way == LookWay::Unchanging) {
            db.setDatabaseName(uri(file) + QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        } else if (way == LookWay::Copy && systemVfs) {
            // The copy is the look's alone: SQLite may merge its log or roll
            // its journal back, as an open of the file itself would, through
            // the system's own file layer (a log needs its shared memory).
            db.setDatabaseName(uri(target) + QStringLiteral("?vfs=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(systemVfs->zName))));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;") + BusyTimeoutOption());
        } else {
            db.setDatabaseName(target);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + BusyTimeoutOption());
        }
        QSqlError unread;
        QString reason;
        if (!OpenExistingFile(db)) {
            unread = db.lastError();
            reason = ErrorText(unread);
        } else {
            std::optional<QStringList> tables;
            const NoBook found = lookInside(db, &tables, &reason, &unread);
            if (found == NoBook::Other)
                book = false;
            else if (tables)
                book = true;
            if (book.value_or(false) && read)
                read(db);
        }
        if (!book) {
            if (error)
                *error = reason;
            if (failure)
                *failure = unread;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return book;
}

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

std::optional<FileStamp> stampOf(const QString &file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The books judged by their form, by path: the file each was judged of and
// the tables it lists. One open of a book opens it more than once (its look,
// its password's, its login), and the file it finds each time is judged
// once.
struct Judged {
    FileStamp stamp;
    QStringList tables;
};
QHash<QString, Judged> &judgedBooks()
{
    static QHash<QString, Judged> judged;
    return judged;
}

} // namespace

std::optional<bool> LookAtForm(const QString &file, const std::function<void(const QSqlDatabase &)> &read,
                               QString *error, QSqlError *failure)
{
    return lookAt(file, lookWayFor(file), read, error, failure);
}

namespace {

// The one box of a listed book whose file is not there or holds no book:
// what was found, and the way on (the file put back at its place, or the
// last backup restored).
QString noBookMessage(NoBook found, const QString &shownName, const QString &file)
{
    const QString book = QStringLiteral("家計簿「") + shownName + QStringLiteral("」のファイル");
    QString what;
    switch (found) {
    case NoBook::Missing:
        what = book + QStringLiteral("が見つかりません。");
        break;
    case NoBook::Empty:
        what = book + QStringLiteral("は中身が空で、家計簿のファイルではありません。");
        break;
    default:
        what = book + QStringLiteral("は家計簿のファイルではありません。");
        break;
    }
    return what + QChar(10) + QStringLiteral("家計簿のファイルを元の場所（") + QDir::toNativeSeparators(file) +
           QStringLiteral("）に戻してから開き直すか、バックアップから復元してください。") + QChar(10) +
           HanyoMessageModule::DamagedWayBack();
}

// The name a box gives a book: the name it has in the list, else its file.
QString nameToShow(const QString &name, const QString &shownName)
{
    if (!shownName.isEmpty())
        return shownName;
    const QString listed = ListedBookName(name);
    return listed.isEmpty() ? name : listed;
}

// Opens db on a book's file that must be there already, making nothing:
// what stands at the path in place of a book, if anything. Where there is
// none, db is open or its lastError() says why not, and *tables holds the
// tables the file lists, or nothing (the reason in *error and *failure).
NoBook openExisting(QSqlDatabase &db, const QString &file, std::optional<QStringList> *tables, QString *error,
                    QSqlError *failure)
{
    if (const NoBook found = lookAtFile(file); found != NoBook::None)
        return found;
    // A file that SQLite's open would write into is judged apart first; a
    // book found so is then opened as any book is (its log merged, or its
    // journal rolled back, as SQLite does for its own file).
    const LookWay way = lookWayFor(file);
    if (way != LookWay::InPlace) {
        const std::optional<bool> book = lookAt(file, way, {}, error, failure);
        if (!book)
            return NoBook::None;
        if (!*book)
            return NoBook::Other;
    }
    const std::optional<FileStamp> before = way == LookWay::InPlace ? stampOf(file) : std::nullopt;
    if (!OpenExistingFile(db)) {
        *failure = db.lastError();
        *error = ErrorText(*failure);
        // Gone between the look and the open.
        return lookAtFile(file) == NoBook::Missing ? NoBook::Missing : NoBook::None;
    }
    // The file the connection opened is the one judged before where it is
    // the same before the open and after it.
    const auto judged = judgedBooks().constFind(file);
    if (before && judged != judgedBooks().cend() && judged->stamp == *before && stampOf(file) == before) {
        *tables = judged->tables;
        return NoBook::None;
    }
    judgedBooks().remove(file);
    const NoBook found = lookInside(db, tables, error, failure);
    if (found != NoBook::None)
        db.close();
    else if (before && *tables && stampOf(file) == before)
        judgedBooks().insert(file, Judged{*before, **tables});
    return found;
}

bool openBook(const QString &name, QString *unopened, bool making)
{
    if (unopened)
        unopened->clear();
    // The name becomes a folder and a file name; only the book form is accepted.
    if (name.isEmpty() || !IsKakeiboFileName(name)) {
        if (unopened)
            *unopened = QStringLiteral("DBの指定がありません");
        else
            message(QStringLiteral("DBの指定がありません"));
        return false;
    }

    // Whatever the book opened before could not read, this one starts anew;
    // its login's load decides.
    Settings::SetBookUnread(false);
    const QString file = KakeiboDBFile(name);
    // The failure names the book by the name the user gave it in the list
    // (a new book's too, listed before its first open), so that the user
    // knows which one to leave; where the list gives none, by the name the
    // login took, or else by its file.
    const auto shownName = [&name] {
        const QString listed = ListedBookName(name);
        if (!listed.isEmpty())
            return listed;
        return App.KakeiboName.isEmpty() ? name : App.KakeiboName;
    };
    // A listed book's file that is not there, or holds no book, is said as
    // that: nothing is made in its place, and nothing is written into its
    // folder.
    const auto noBook = [&](NoBook found) {
        const QString text = noBookMessage(found, shownName(), file);
        if (unopened)
            *unopened = text;
        else
            message(text);
        return false;
    };
    if (making) {
        QDir data(TomekariApp::GetTomekariFolder());
        if (!data.exists())
            QDir().mkpath(data.path());
        if (!data.exists(name))
            data.mkdir(name);
    }

    QSqlDatabase &db = ReplaceConnection(VededDB, VededDBConnectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(BusyTimeoutOption());
    const auto failed = [&shownName, unopened](const QString &reason, const QSqlError &e) {
        if (unopened)
            *unopened = reason + QStringLiteral("（家計簿「") + shownName() + QStringLiteral("」）");
        else
            message(OpenFailedMessage(reason, shownName(), e));
    };
    // The tables present, as the file itself lists them. A file that is no
    // database, or one that another program keeps locked longer than the
    // wait, cannot be read: that is a failed open, reported once, never a
    // book whose every table is missing.
    QString error;
    QSqlError failure;
    std::optional<QStringList> listed;
    if (!making) {
        if (const NoBook found = openExisting(db, file, &listed, &error, &failure); found != NoBook::None)
            return noBook(found);
        if (!db.isOpen()) {
            failed(error, failure);
            return false;
        }
    } else if (db.open()) {
        listed = TableNames(db, &error, &failure);
    }
    if (!db.isOpen()) {
        failed(ErrorText(db.lastError()), db.lastError());
        return false;
    }
    // A book is kept in rollback-journal mode, so that a copy of the file at
    // rest is the whole book.
    if (!listed || !JournalModeDelete(db, &error, &failure)) {
        failed(error, failure);
        db.close();
        return false;
    }

    // The tables a book lacks (all of them for a new book) are made in one
    // transaction: a create that fails is the open's failure, with nothing of
    // the schema kept, never a book opened without one of its tables.
    const QStringList present = *listed;
    QStringList missing;
    const bool dropMikessai = present.contains(QStringLiteral("Mikessai"));
    for (const BookTable &t : kBookTables) {
        const QString table = QString::fromLatin1(t.name);
        if (table != QLatin1String("Mikessai") && !present.contains(table))
            missing << table;
    }
    if (dropMikessai || !missing.isEmpty()) {
        QSqlError schemaFailure;
        bool made = db.transaction();
        if (!made)
            schemaFailure = db.lastError();
        if (made && dropMikessai)
            made = runSchemaStatement(db, QStringLiteral("DROP TABLE Mikessai;"), &schemaFailure);
        for (const BookTable &t : kBookTables)
            if (made && missing.contains(QString::fromLatin1(t.name)))
                made = runSchemaStatement(db, QString::fromLatin1(t.create), &schemaFailure);
        if (made)
            made = Commit(db, &schemaFailure);
        else
            db.rollback();
        if (!made) {
            failed(ErrorText(schemaFailure), schemaFailure);
            db.close();
            return false;
        }
    }
    for (const BookTable &t : kBookTables) {
        const QString table = QString::fromLatin1(t.name);
        if (table == QLatin1String("Mikessai"))
            continue;
        const bool isNew = missing.contains(table);
        // A new table already has the columns that login adds to old books.
        if (table == QLatin1String("Sisan"))
            App.BoolSisanKaisiHidukeTuikaZumi = isNew;
        else if (table == QLatin1String("Husai"))
            App.BoolHusaiKaisiHidukeTuikaZumi = isNew;
        else if (table == QLatin1String("Hiyo"))
            App.BoolYosanTuikaZumi = isNew;
        else if (table == QLatin1String("Prefs"))
            App.BooSakuseiTablePref = isNew;
    }
    QStringList existing = present;
    existing << missing;

    // An index only speeds lookups up: a table of some older layout that
    // cannot take one is no failure of the open.
    for (const BookIndex &ix : kBookIndexes) {
        if (!existing.contains(QString::fromLatin1(ix.table)))
            continue;
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(ix.create)))
            qWarning().noquote() << "index not created:" << ErrorText(q.lastError());
    }
    // A book opened while it could not be written takes writes again once
    // it can (ReopenForWriting), on this file only.
    NoteOpenedFile(db);
    WatchForWritingAgain();
    return true;
}

} // namespace

bool OpenKakeiboDB(const QString &name, QString *unopened)
{
    return openBook(name, unopened, true);
}

bool OpenListedKakeiboDB(const QString &name, QString *unopened)
{
    return openBook(name, unopened, false);
}

namespace {

// What a table holds, as the user knows it.
QString tableWords(const QString &table)
{
    if (table == QLatin1String("Hiyo"))
        return QStringLiteral("支出費目");
    if (table == QLatin1String("Sisan"))
        return QStringLiteral("資産口座");
    if (table == QLatin1String("Husai"))
        return QStringLiteral("負債口座");
    return table;
}

// What the user can do about an upgrade the book refused.
QString upgradeWayOn(const QSqlError &e)
{
    if (fileMoved(e))
        return MovedWayOn(e);
    if (folderUnwritable(e) || primaryCode(e) == kReadOnly || primaryCode(e) == kPerm)
        return QStringLiteral("家計簿のフォルダとファイルを書き込めるようにしてから、もう一度開いてください。");
    if (primaryCode(e) == kFull)
        return QStringLiteral("ディスクの空きを増やしてから、もう一度開いてください。");
    return WayOut(e);
}

} // namespace

QString SchemaUnreadMessage(const QString &table, const QString &reason)
{
    return QStringLiteral("家計簿の構造（") + tableWords(table) +
           QStringLiteral("の項目）を読み込めなかったため、確認できませんでした。") + reason;
}

QString UpgradeRefusedMessage(const QString &reason, const QString &wayOn)
{
    return QStringLiteral("以前のバージョンの家計簿を今のバージョンの形式に更新できなかったため、開けません。") +
           reason + QChar(10) + wayOn;
}

// A stamp can be lost, or claim columns the tables do not have (a restored
// file, a book edited by other tools), and a missing column would fail every
// read of it; so the tables themselves decide. The upgrade stops at its first
// failure: a book without its later columns is never used as if it had them.
bool UpgradeBookSchema(QString *failure)
{
    if (failure)
        failure->clear();
    const auto failed = [failure](const QString &text) {
        if (failure)
            *failure = text;
        else
            message(text);
        return false;
    };
    for (const Upgrade &u : kUpgrades) {
        if (App.*(u.done))
            continue;
        QString error;
        const std::optional<QStringList> columns = ColumnNames(VededDB, QString::fromLatin1(u.table), &error);
        // Columns that cannot be read are no reason to add any: a read of
        // the schema that failed says so once, as a check that could not be
        // made (nothing was added), and no statement runs.
        if (!columns)
            return failed(SchemaUnreadMessage(QString::fromLatin1(u.table), error));
        if (columns->contains(QLatin1String(u.column), Qt::CaseInsensitive))
            continue;
        QSqlQuery q(VededDB);
        if (!q.exec(QString::fromLatin1(u.sql)))
            return failed(UpgradeRefusedMessage(ErrorText(q.lastError()), upgradeWayOn(q.lastError())));
    }
    return true;
}

namespace {

// Every look at another book has a connection of its own, so that no two
// looks (nor the open book) ever share one.
QString otherBookConnection()
{
    static quint64 looks = 0;
    return QStringLiteral("OtherBook_") + QString::number(++looks);
}

// Whether something stands at path itself (a link that leads nowhere
// included); nothing where the system says it cannot look.
enum class Entry { None, Directory, Other, Unknown };
Entry entryAt(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Entry::None : Entry::Unknown;
    return S_ISDIR(st.st_mode) ? Entry::Directory : Entry::Other;
}

} // namespace

OtherBook::OtherBook(const QString &name, const QString &shownName) : connection_(otherBookConnection())
{
    if (!IsKakeiboFileName(name)) {
        message(QStringLiteral("DBの指定がありません"));
        return;
    }
    // A book still marked is being made, or was cut short: it is no book to
    // look at, whether its file is there or not.
    if (IsUnfinishedBook(name)) {
        message(QStringLiteral("家計簿「") + (shownName.isEmpty() ? name : shownName) +
                QStringLiteral("」は作成が終わっていないため、開けません。"));
        return;
    }
    // Opened as a listed book is: only where its file is there and holds a
    // book, and nothing is made in its place.
    const QString file = KakeiboDBFile(name);
    QString error;
    QSqlError failure;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(file);
    db.setConnectOptions(BusyTimeoutOption());
    std::optional<QStringList> tables;
    const NoBook found = openExisting(db, file, &tables, &error, &failure);
    open_ = found == NoBook::None && db.isOpen() && tables;
    if (open_)
        return;
    db.close();
    if (found != NoBook::None)
        message(noBookMessage(found, nameToShow(name, shownName), file));
    else
        message(OpenFailedMessage(error, nameToShow(name, shownName), failure));
}

OtherBook::~OtherBook()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase OtherBook::db() const
{
    return QSqlDatabase::database(connection_, false);
}

bool ProbeKakeiboDB(const QString &name, const QString &shownName)
{
    return OtherBook(name, shownName).isOpen();
}

bool BookFileGone(const QString &name)
{
    if (!IsKakeiboFileName(name))
        return false;
    const QString file = KakeiboDBFile(name);
    // The book's folder itself, not where a link would lead: a link to a
    // drive not mounted is no folder the user deleted.
    switch (entryAt(QFileInfo(file).absolutePath())) {
    case Entry::None:
        return true;
    case Entry::Directory:
        return entryAt(file) == Entry::None;
    default:
        return false;
    }
}

void CloseKakeiboDB()
{
    VededDB.close();
}

} // namespace operationDB

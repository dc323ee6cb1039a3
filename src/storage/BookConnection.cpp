// The connection: the global handles, their replacement, and the open and
// close of the book.
#include "storage/operationDB.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

#include "storage/App.h"
#include "storage/BookHolding.h"
#include "storage/BookWriterLock.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDBInternal.h"

namespace operationDB {

using namespace detail;

QSqlDatabase VededDB;
QSqlDatabase AppDB;

namespace {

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

void (*bookHoldingHook)(const QString &name) = nullptr;

void tellHolding(const QString &name)
{
    if (bookHoldingHook)
        bookHoldingHook(name);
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
    const auto noBook = [&](NoBook found, const QString &why = QString()) {
        const QString text = noBookMessage(found, shownName(), file, why);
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

    // Said before the file is touched: another instance never takes the
    // book for one nobody has open while this one opens it.
    tellHolding(name);
    QSqlDatabase &db = ReplaceConnection(VededDB, VededDBConnectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(BusyTimeoutOption());
    const auto failed = [&shownName, unopened](const QString &reason, const QSqlError &e) {
        if (unopened)
            *unopened = reason + QStringLiteral("（家計簿「") + shownName() + QStringLiteral("」）");
        else
            message(OpenFailedMessage(reason, shownName(), e));
    };
    // One running copy writes a book at a time: the one that holds its
    // writer's lock. Another opens it read-only, as a book whose file cannot
    // be written is, and the login says why.
    // The lock is taken on the file itself (by device and inode, as the
    // guarded open judges it) before the connection opens it: where another
    // copy holds it, it cannot be looked at, or nobody may write the file
    // here, the connection may only read.
    const auto readOnly = [](QSqlDatabase &d) {
        d.setConnectOptions(BusyTimeoutOption() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
    };
    const auto takeWriter = [&file, &readOnly](QSqlDatabase &d) {
        if (BookWriterLock::Take(file) != BookWriterLock::Found::Here)
            readOnly(d);
    };
    // The tables present, as the file itself lists them. A file that is no
    // database, or one that another program keeps locked longer than the
    // wait, cannot be read: that is a failed open, reported once, never a
    // book whose every table is missing.
    QString error;
    QSqlError failure;
    std::optional<QStringList> listed;
    if (!making) {
        if (const NoBook found = openExisting(db, file, &listed, &error, &failure, takeWriter); found != NoBook::None)
            return noBook(found, error);
        if (!db.isOpen()) {
            failed(error, failure);
            return false;
        }
    } else {
        // A book made anew has no file to lock before SQLite makes it; the
        // lock is taken before anything is read or written of it.
        const bool there = RegularFileAt(file).has_value();
        if (there)
            takeWriter(db);
        if (db.open() && !there && BookWriterLock::Take(file) != BookWriterLock::Found::Here) {
            db.close();
            readOnly(db);
            db.open();
        }
        if (db.isOpen())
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
        bool made = Begin(db, Tx::Writes, &schemaFailure);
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
    // cannot take one, or a book that may only be read, is no failure of
    // the open. It is noted once a run for each book's file, however often
    // the book is opened again.
    QString unindexed;
    for (const BookIndex &ix : kBookIndexes) {
        if (!existing.contains(QString::fromLatin1(ix.table)))
            continue;
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(ix.create)) && unindexed.isEmpty())
            unindexed = ErrorText(q.lastError());
    }
    static QSet<QString> unindexedSaid;
    if (!unindexed.isEmpty() && !unindexedSaid.contains(file)) {
        unindexedSaid.insert(file);
        qWarning().noquote() << QStringLiteral("家計簿「") + shownName() +
                                    QStringLiteral("」に検索用の索引を作れなかったため、表示や集計に時間がかかることが"
                                                   "あります（") +
                                    unindexed + QStringLiteral("）");
    }
    // A book opened while it could not be written takes writes again once
    // it can (ReopenForWriting), on this file only.
    NoteOpenedFile(db);
    noteOpenedBook(file);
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

void CloseKakeiboDB()
{
    VededDB.close();
    BookWriterLock::Release();
    tellHolding(QString());
}

void SetBookHoldingHook(void (*hook)(const QString &name))
{
    bookHoldingHook = hook;
}

} // namespace operationDB

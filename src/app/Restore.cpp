// Restoring a backup file as a new book.
#include "app/Restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "app/FileTypes.h"
#include "platform/Folders.h"
#include "platform/DateValue.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/SystemError.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/main/MainWindow.h"

namespace {
void message(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

// The reason of the first box a step said while it was held: its
// explanation, or its text from the database's words on ("Error: …").
QString heldReason(const HanyoMessageModule::HeldMessages &held)
{
    if (held.held().isEmpty())
        return QString();
    const Platform::MessageRecord &m = held.held().first();
    if (!m.explanation.isEmpty())
        return m.explanation;
    const qsizetype lead = m.message.indexOf(QLatin1String("Error: "));
    return lead < 0 ? m.message : m.message.mid(lead + 7);
}

QString notRestored(const QString &sourceName)
{
    return QStringLiteral("バックアップファイル「") + sourceName + QStringLiteral("」を復元できませんでした。");
}

// The restore stops at the list of books: one box, with the read's reason.
void listFailed(const QString &what, const QString &reason)
{
    HanyoMessageModule::CommandFailed(QStringLiteral("バックアップを復元できませんでした。") + what, reason);
}
} // namespace

namespace Restore {

namespace {

// The columns that login adds to a book that lacks them, whatever its
// version stamp says, as "table.column".
const QStringList &addedColumns()
{
    static const QStringList added = {QStringLiteral("Hiyo.Yosan"), QStringLiteral("Sisan.KaisiHiduke"),
                                      QStringLiteral("Sisan.SyuryoHiduke"), QStringLiteral("Husai.KaisiHiduke"),
                                      QStringLiteral("Husai.SyuryoHiduke")};
    return added;
}

// The columns a table of a restored book must have: those of the program's
// own table, less the ones that login adds where they are missing.
QStringList requiredColumns(const QString &table)
{
    QStringList columns = operationDB::BookTableColumns(table);
    columns.removeIf([&](const QString &c) { return addedColumns().contains(table + u'.' + c); });
    return columns;
}

// A table's stored CREATE statement, folded so that only what SQLite reads
// from it counts: letters to lower case and runs of blanks to one blank
// outside quotes, no blank beside a bracket or comma. The part before the
// column list, and the columns and constraints of the list (split at its own
// commas), come apart; anything after the list's closing bracket, or a text
// that never closes it, gives nothing.
struct Definition {
    QString head;
    QStringList parts;
};

std::optional<Definition> foldDefinition(const QString &sql)
{
    Definition out;
    QString cur;
    int depth = 0;
    bool closed = false, blank = false;
    QChar quote; // the character that ends the quoted text we are in
    const auto put = [&](QChar c) {
        if (blank && !cur.isEmpty() && !cur.endsWith(u'(') && !cur.endsWith(u','))
            cur += u' ';
        blank = false;
        cur += c;
    };
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (closed)
            return std::nullopt;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
            put(c);
        } else if (c == u'(' && depth++ == 0) {
            out.head = cur;
            cur.clear();
            blank = false;
        } else if (c == u')' && depth > 0 && --depth == 0) {
            out.parts << cur;
            closed = true;
        } else if (c == u',' && depth == 1) {
            out.parts << cur;
            cur.clear();
            blank = false;
        } else if (c == u'(' || c == u')' || c == u',') {
            blank = false;
            cur += c;
        } else {
            put(c.toLower());
        }
    }
    if (!closed || !quote.isNull())
        return std::nullopt;
    return out;
}

// A query of the file that failed: nothing, with the database's reason.
template <class T> std::optional<T> failed(const QSqlQuery &q, QString *reason)
{
    if (reason)
        *reason = operationDB::ErrorText(q.lastError());
    return std::nullopt;
}

// The tables' CREATE statements as the database stores them, by table name.

std::optional<QHash<QString, QString>> tableStatements(const QSqlDatabase &db, QString *reason = nullptr)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'")))
        return failed<QHash<QString, QString>>(q, reason);
    QHash<QString, QString> out;
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    if (operationDB::ReadBrokeOff(q))
        return failed<QHash<QString, QString>>(q, reason);
    return out;
}

// The tables of a new book, defined by the program's own statements in a
// database of its own in memory, as SQLite stores them.
const QHash<QString, QString> &newBookStatements()
{
    static const QHash<QString, QString> statements = [] {
        QHash<QString, QString> out;
        const QString connection =
            QStringLiteral("RestoreNewBook_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                bool ok = true;
                for (const QString &sql : operationDB::BookTableStatements())
                    ok = QSqlQuery(db).exec(sql) && ok;
                if (ok)
                    out = tableStatements(db).value_or(QHash<QString, QString>());
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return out;
    }();
    return statements;
}

// Whether the file's table is defined as a new book's, every column and
// constraint the same, save the columns that login adds to older books
// (added, from its list, where they are missing).
bool sameDefinition(const QString &table, const QString &sql)
{
    const std::optional<Definition> theirs = foldDefinition(sql);
    const std::optional<Definition> ours = foldDefinition(newBookStatements().value(table));
    if (!theirs || !ours || theirs->head != ours->head)
        return false;
    QStringList expected = ours->parts;
    for (const QString &part : theirs->parts)
        if (!expected.removeOne(part))
            return false;
    for (const QString &left : expected)
        if (!addedColumns().contains(table + u'.' + left.section(u' ', 0, 0), Qt::CaseInsensitive))
            return false;
    return true;
}

// Whether an index of the file only speeds lookups up: one that makes rows
// unique, covers only some rows, is built from expressions or uses a
// collation the program does not have could refuse a row the program writes.
std::optional<bool> onlyHarmlessIndexes(const QSqlDatabase &db, const QString &table, QString *reason)
{
    QSqlQuery list(db);
    list.setForwardOnly(true);
    list.prepare(QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?)"));
    list.addBindValue(table);
    if (!list.exec())
        return failed<bool>(list, reason);
    QStringList plain;
    while (list.next()) {
        // The primary key's own index comes with the table's definition.
        if (list.value(2).toString() == QLatin1String("pk"))
            continue;
        if (list.value(1).toLongLong() != 0 || list.value(3).toLongLong() != 0)
            return false;
        plain << list.value(0).toString();
    }
    if (operationDB::ReadBrokeOff(list))
        return failed<bool>(list, reason);
    static const QStringList collations = {QStringLiteral("BINARY"), QStringLiteral("NOCASE"), QStringLiteral("RTRIM")};
    for (const QString &index : plain) {
        QSqlQuery keys(db);
        keys.setForwardOnly(true);
        keys.prepare(QStringLiteral("SELECT cid, coll FROM pragma_index_xinfo(?) WHERE key = 1"));
        keys.addBindValue(index);
        if (!keys.exec())
            return failed<bool>(keys, reason);
        while (keys.next())
            if (keys.value(0).toLongLong() < 0 || !collations.contains(keys.value(1).toString(), Qt::CaseInsensitive))
                return false;
        if (operationDB::ReadBrokeOff(keys))
            return failed<bool>(keys, reason);
    }
    return true;
}

// The book's version stamp as login reads it: the value of the last row of
// the key, as a whole number; 0 when there is none.
std::optional<qint64> storedStamp(const QSqlDatabase &db, QString *reason)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = ?")))
        return failed<qint64>(q, reason);
    q.addBindValue(operationDB::TextParam(QStringLiteral("lstver")));
    if (!q.exec())
        return failed<qint64>(q, reason);
    QString value;
    while (q.next())
        value = q.value(0).toString();
    if (operationDB::ReadBrokeOff(q))
        return failed<qint64>(q, reason);
    return TomekariApp::ValInt(value);
}

// The stored amounts that the program sums or that become summed amounts:
// the transactions, the accounts' opening balances, the recurring entries and
// the templates, the outstanding payments and the budgets.
struct AmountColumns {
    const char *table;
    QStringList columns;
};
const QList<AmountColumns> &amountColumns()
{
    static const QList<AmountColumns> list{
        {"VededData", {QStringLiteral("KarikataKingaku"), QStringLiteral("KasikataKingaku")}},
        {"Sisan", {QStringLiteral("KaisiZandaka")}},
        {"Husai", {QStringLiteral("KaisiZandaka")}},
        {"Teiki", {QStringLiteral("KarikataKingaku"), QStringLiteral("KasikataKingaku")}},
        {"Yokuaru", {QStringLiteral("KarikataKingaku"), QStringLiteral("KasikataKingaku")}},
        {"SiharaiMisai", {QStringLiteral("SiharaiKingaku")}},
        {"Hiyo", {QStringLiteral("Yosan")}},
        {"Yosan", {QStringLiteral("Yosangaku")}},
    };
    return list;
}

// Whether every stored amount is a whole number within the amount range, or
// none. SQLite's sum stops at a total beyond 64 bits and sums a text or a
// fraction as a floating-point number, so any other value would fail or
// bend every balance it enters. The bounds are compared as they are; the
// absolute value of the smallest 64-bit number would itself overflow.
std::optional<bool> amountsInRange(const QSqlDatabase &db, const QStringList &tables, QString *reason)
{
    for (const AmountColumns &a : amountColumns()) {
        const QString table = QLatin1String(a.table);
        if (!tables.contains(table, Qt::CaseInsensitive))
            continue;
        const std::optional<QStringList> present = operationDB::ColumnNames(db, table, reason);
        if (!present)
            return std::nullopt;
        QStringList outside;
        for (const QString &c : a.columns)
            if (present->contains(c, Qt::CaseInsensitive))
                outside << QStringLiteral("(%1 IS NOT NULL AND (typeof(%1) <> 'integer' OR %1 > ? OR %1 < ?))").arg(c);
        if (outside.isEmpty())
            continue;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)")
                           .arg(table, outside.join(QStringLiteral(" OR ")))))
            return failed<bool>(q, reason);
        for (qsizetype i = 0; i < outside.size(); ++i) {
            q.addBindValue(TomekariApp::MaxKingaku);
            q.addBindValue(-TomekariApp::MaxKingaku);
        }
        if (!q.exec() || !q.next())
            return failed<bool>(q, reason);
        if (q.value(0).toLongLong() != 0)
            return false;
    }
    return true;
}

// A read of the file that failed, with its reason: a file found damaged is
// no book; any other failure (a read error of the disk, a file another
// program holds) says nothing of the file.
FileCheck readFailed(const QString &reason)
{
    return reason.isEmpty() || HanyoMessageModule::SaysDamaged(reason) ? FileCheck::NotABook : FileCheck::Unreadable;
}

// What the check found wrong with the file. The check tells a page it could
// not read by the error's code, in its own text: a read error of the disk
// (or any failure that is no damage) says nothing of the file.
FileCheck checkFound(const QString &found, QString *reason)
{
    static const QRegularExpression code(QStringLiteral("error code[= ]([0-9]+)"));
    const QString detail = found.section(u'\n', found.startsWith(QLatin1String("***")) ? 1 : 0).simplified();
    for (auto it = code.globalMatch(found); it.hasNext();) {
        const QString number = it.next().captured(1);
        const int primary = number.toInt() & 0xff;
        if (primary != 11 && primary != 26) {
            *reason = operationDB::ErrorText(QSqlError(QString(), detail, QSqlError::StatementError, number));
            return FileCheck::Unreadable;
        }
    }
    *reason = HanyoMessageModule::DamagedFileWords() + QStringLiteral("（") + detail + QStringLiteral("）");
    return FileCheck::NotABook;
}

FileCheck checkOpen(QSqlDatabase &db, QString *reason)
{
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check;")) || !check.next())
        return readFailed(*reason = operationDB::ErrorText(check.lastError()));
    if (const QString found = check.value(0).toString(); found != QLatin1String("ok"))
        return checkFound(found, reason);
    check.finish();
    if (!check.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view')")) ||
        !check.next())
        return readFailed(*reason = operationDB::ErrorText(check.lastError()));
    if (check.value(0).toLongLong() != 0)
        return FileCheck::HasTriggers;
    check.finish();
    const std::optional<QStringList> tables = operationDB::TableNames(db, reason);
    if (!tables)
        return readFailed(*reason);
    for (const char *t : {"VededData", "Sisan", "Husai", "Syueki", "Hiyo", "Prefs"})
        if (!tables->contains(QLatin1String(t)))
            return FileCheck::NotABook;
    const std::optional<QHash<QString, QString>> statements = tableStatements(db, reason);
    if (!statements)
        return readFailed(*reason);
    for (const QString &table : *tables) {
        const QStringList required = requiredColumns(table);
        if (required.isEmpty())
            continue; // not a table of the program's: left as it is
        const std::optional<QStringList> columns = operationDB::ColumnNames(db, table, reason);
        if (!columns)
            return readFailed(*reason);
        for (const QString &c : required)
            if (!columns->contains(c, Qt::CaseInsensitive))
                return FileCheck::OtherColumns;
        // The right names are not enough: a type, a default or a constraint
        // of the file's own would hold for every row the program writes.
        if (!sameDefinition(table, statements->value(table)))
            return FileCheck::OtherDefinition;
        const std::optional<bool> indexes = onlyHarmlessIndexes(db, table, reason);
        if (!indexes)
            return readFailed(*reason);
        if (!*indexes)
            return FileCheck::OtherDefinition;
    }
    // A book that login would stop at, or holding an amount no sum could
    // take, could only ever be restored, never used.
    const std::optional<qint64> stamp = storedStamp(db, reason);
    if (!stamp)
        return readFailed(*reason);
    if (StampStopsLogin(*stamp))
        return FileCheck::StoppedStamp;
    const std::optional<bool> amounts = amountsInRange(db, *tables, reason);
    if (!amounts)
        return readFailed(*reason);
    if (!*amounts)
        return FileCheck::AmountOutOfRange;
    reason->clear();
    return FileCheck::Book;
}

} // namespace

FileCheck CheckBookFile(const QString &path, QString *reason)
{
    QString ignored;
    if (!reason)
        reason = &ignored;
    reason->clear();
    {
        // Without waiting for a writer: a pipe is refused, never read.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            *reason = Platform::SystemErrorText(error);
            return error == EISDIR ? FileCheck::NotAFile : FileCheck::Unreadable;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return FileCheck::NotAFile;
        }
        char head[16];
        const ssize_t n = ::read(fd, head, sizeof head);
        const int error = errno;
        ::close(fd);
        if (n < 0) {
            *reason = Platform::SystemErrorText(error);
            return FileCheck::Unreadable;
        }
        if (n != qint64(sizeof head) || std::memcmp(head, "SQLite format 3\0", sizeof head) != 0)
            return FileCheck::NotABook;
    }
    FileCheck result = FileCheck::NotABook;
    const QString connection = QStringLiteral("RestoreCheck_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // Read as every look at a file's form reads it: a file of another
        // program in WAL mode gets no log or index made beside it, and a
        // journal beside it is neither rolled back nor taken away.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        QSqlError failure;
        if (operationDB::OpenForLook(db, path, nullptr, &failure)) {
            result = checkOpen(db, reason);
            db.close();
        } else {
            *reason = operationDB::ErrorText(failure);
            result = readFailed(*reason);
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

bool IsBookFile(const QString &path)
{
    return CheckBookFile(path) == FileCheck::Book;
}

bool StampStopsLogin(qint64 stamp)
{
    // The stamp that marks a book found inconsistent.
    return stamp == 300000020;
}

// Makes a restored copy a book of its own: in rollback-journal mode, as
// every book is kept, and with the name it is listed under in its own
// settings (the name a list made anew gives it), as one write that SQLite
// syncs to the disk before it is said done.
bool prepareCopy(const QString &file, const QString &name, QString *error)
{
    bool ok = false;
    const QString connection = QStringLiteral("RestoreCopy_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(operationDB::BusyTimeoutOption());
        ok = db.open();
        if (!ok)
            *error = operationDB::ErrorText(db.lastError());
        ok = ok && operationDB::JournalModeDelete(db, error);
        if (ok) {
            QSqlError failure;
            const QVariant key = operationDB::TextParam(QString::fromLatin1(operationDB::KakeiboNamePrefKey));
            QSqlQuery q(db);
            ok = operationDB::Begin(db, operationDB::Tx::Writes, &failure);
            // Every row of the key takes the name, as the login's store of it.
            if (ok && q.prepare(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = ?"))) {
                q.addBindValue(operationDB::TextParam(name));
                q.addBindValue(key);
                ok = q.exec();
            } else if (ok) {
                ok = false;
            }
            if (ok && q.numRowsAffected() == 0) {
                ok = q.prepare(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES (?, ?)"));
                if (ok) {
                    q.addBindValue(key);
                    q.addBindValue(operationDB::TextParam(name));
                    ok = q.exec();
                }
            }
            if (!ok && !failure.isValid())
                failure = q.lastError();
            q = QSqlQuery();
            if (ok)
                ok = operationDB::Commit(db, &failure);
            else
                operationDB::EndTransaction(db);
            if (!ok)
                *error = QStringLiteral("復元した家計簿に名前を書き込めませんでした。") + QChar(13) +
                         operationDB::ErrorText(failure);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// Whether the chosen file's book, as every look (the check's too) reads it,
// may be more than its own bytes: a log beside it, whose commits the look
// reads with it, or a journal, which the look rolls back in its memory.
bool readWithWhatIsBeside(const QString &source)
{
    const QString file = QFileInfo(source).canonicalFilePath();
    for (const char *side : {"-wal", "-journal"}) {
        struct stat st {};
        if (::lstat(QFile::encodeName((file.isEmpty() ? source : file) + QLatin1String(side)).constData(), &st) == 0)
            return true;
    }
    return false;
}

// The book as the look reads it written whole into the new file `target`,
// page by page through SQLite's backup: the chosen file with the commits of
// its log, or with its journal rolled back, as the check read it. Nothing
// is written beside the chosen file, nor is its log merged. A read or a
// write that fails leaves no target, and *error says which and why.
bool copyAsLooked(const QString &source, const QString &target, QString *error)
{
    const QString cantRead =
        QStringLiteral("「") + QFileInfo(source).fileName() + QStringLiteral("」を読み込めませんでした。");
    const QString cantWrite =
        QStringLiteral("「") + QFileInfo(target).fileName() + QStringLiteral("」に書き込めませんでした。");
    bool ok = false;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString lookName = QStringLiteral("RestoreLook_") + id, outName = QStringLiteral("RestoreOut_") + id;
    {
        QSqlDatabase look = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lookName);
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), outName);
        QSqlError failure;
        if (!operationDB::OpenForLook(look, source, nullptr, &failure)) {
            *error = cantRead + QChar(13) + operationDB::ErrorText(failure);
        } else {
            out.setDatabaseName(target);
            if (!out.open()) {
                *error = cantWrite + QChar(13) + operationDB::ErrorText(out.lastError());
            } else {
                sqlite3 *to = operationDB::Handle(out);
                sqlite3_backup *backup = sqlite3_backup_init(to, "main", operationDB::Handle(look), "main");
                const int stepped = backup ? sqlite3_backup_step(backup, -1) : sqlite3_extended_errcode(to);
                const int finished = backup ? sqlite3_backup_finish(backup) : stepped;
                ok = stepped == SQLITE_DONE && finished == SQLITE_OK;
                if (!ok) {
                    const int code = stepped == SQLITE_DONE ? finished : stepped;
                    // A page that could not be read is the chosen file's;
                    // any other failure is the new file's.
                    const int primary = code & 0xff;
                    const bool read = code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ ||
                                      primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
                    *error = (read ? cantRead : cantWrite) + QChar(13) +
                             operationDB::ErrorText(QSqlError(QString(), QString::fromUtf8(sqlite3_errstr(code)),
                                                              QSqlError::StatementError, QString::number(code)));
                }
                out.close();
            }
        }
        look.close();
    }
    QSqlDatabase::removeDatabase(lookName);
    QSqlDatabase::removeDatabase(outName);
    if (!ok)
        for (const char *side : {"", "-journal"})
            QFile::remove(target + QLatin1String(side));
    return ok;
}

// The chosen file made the new book's file: its bytes copied and checked,
// or, where what lies beside it is read with it, the book as the check
// read it.
bool copyBook(const QString &source, const QString &target, QString *error)
{
    return readWithWhatIsBeside(source) ? copyAsLooked(source, target, error)
                                        : BackUpModule::CopyChecked(source, target, error);
}

// Puts the names of a folder's entries (a file made in it, a folder moved
// into it) on the disk: the restore is not said done on names a power cut
// may take back.
bool syncedFolder(const QString &folder, QString *error)
{
    int failure = 0;
    const bool synced = Platform::SyncFolder(folder, &failure);
    if (!synced)
        *error =
            QStringLiteral("家計簿のフォルダを作成できませんでした。") + QChar(13) + Platform::SystemErrorText(failure);
    return synced;
}

namespace {

// A restore copies the backup into a work folder inside the data folder and
// moves the book's folder into place only when the copy is whole, so that no
// partial copy ever lies where books are looked for (the relisting of a
// damaged book list included). The moved folder carries a mark until the
// book is listed: a marked folder that the list does not name never became a
// book.
const QString kWorkPrefix = QStringLiteral(".restore-");
const QString kMark = QStringLiteral(".restore-unlisted");

std::function<void(Step, const QString &)> &stepHook()
{
    static std::function<void(Step, const QString &)> hook;
    return hook;
}

void reached(Step step, const QString &copy)
{
    if (stepHook())
        stepHook()(step, copy);
}

bool writeMark(const QString &folder, QString *error)
{
    QFile mark(QDir(folder).filePath(kMark));
    if (mark.open(QIODevice::WriteOnly))
        return true;
    *error = Platform::SystemErrorText(mark.errorString());
    return false;
}

// The file names of every book in the list, hidden ones included; nothing
// when the list cannot be read.
std::optional<QSet<QString>> listedBooks()
{
    std::optional<QSet<QString>> out;
    operationDB::OpenAppDB();
    if (operationDB::AppDB.isOpen()) {
        QSqlQuery q(operationDB::AppDB);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT KakeiboFileName FROM KakeiboList"))) {
            QSet<QString> names;
            while (q.next())
                names.insert(q.value(0).toString());
            if (!operationDB::ReadBrokeOff(q))
                out = names;
        }
    }
    operationDB::CloseAppDB();
    return out;
}

} // namespace

void SetStepHook(std::function<void(Step step, const QString &copy)> hook)
{
    stepHook() = std::move(hook);
}

QStringList RemoveUnfinished()
{
    static const QRegularExpression work(QRegularExpression::anchoredPattern(QRegularExpression::escape(kWorkPrefix) +
                                                                             QStringLiteral("[A-Za-z0-9]{6}")));
    const QDir data(TomekariApp::GetTomekariFolder());
    QStringList kept, marked;
    for (const QFileInfo &info :
         data.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QFileInfo mark(QDir(info.filePath()).filePath(kMark));
        if (work.match(info.fileName()).hasMatch()) {
            // Links inside are removed as links, never followed.
            if (!QDir(info.filePath()).removeRecursively())
                kept << info.filePath();
        } else if (operationDB::IsKakeiboFileName(info.fileName()) && mark.isFile() && !mark.isSymLink()) {
            marked << info.fileName();
        }
    }
    // Without the list no marked folder can be told apart from a restored
    // book: they wait for a start that can read it. Nor is a list made anew
    // for them.
    if (marked.isEmpty() || !QFileInfo::exists(TomekariApp::GetAppPrefs()))
        return kept;
    const std::optional<QSet<QString>> listed = listedBooks();
    if (!listed)
        return kept;
    for (const QString &name : std::as_const(marked)) {
        const QString folder = data.filePath(name);
        if (listed->contains(name)) {
            if (!QFile::remove(QDir(folder).filePath(kMark)))
                kept << QDir(folder).filePath(kMark);
        } else if (!QDir(folder).removeRecursively()) {
            kept << folder;
        }
    }
    return kept;
}

} // namespace Restore

void TomekariApp::LoadBackUp()
{
    if (MainWindow *mw = MainWindow::current())
        mw->SaveDiary();

    const QString question =
        QStringLiteral("バックアップファイルからデータを読み込み、家計簿を復元します。") + QChar(13) +
        QStringLiteral("新しい家計簿を作成し、そこに復元します。新しく作成する家計簿の名前を入力してください。");
    const QString name =
        AllPurposeAnswerWindow::Ask(QStringLiteral("バックアップ復元"), question, QString(), QStringLiteral("OK"));
    if (name.isEmpty())
        return;
    bool unread = false;
    bool free = false;
    {
        HanyoMessageModule::HeldMessages held;
        free = CheckKakeiboName(name, &unread);
        if (unread) {
            listFailed(QStringLiteral("家計簿の一覧を読み込めませんでした。"), heldReason(held));
            return;
        }
    }
    if (!free) {
        message(QStringLiteral("「") + name + QStringLiteral("」はすでに使用されています。他の名前にしてください。"));
        return;
    }
    // The same limit as for a new book, in characters.
    if (name.toUcs4().size() > kLongestKakeiboName) {
        message(QStringLiteral("長いです…64文字以内でお願いしたいです…"));
        return;
    }
    const QString source = Platform::chooseFile(MainWindow::current(),
                                                {.kind = Platform::FileRequest::Open,
                                                 .caption = QStringLiteral("ファイル選択"),
                                                 .filter = FileTypes::dialogFilter(QStringLiteral("tomekaribk")),
                                                 .prompt = QStringLiteral("バックアップファイルを選択してください。")});
    if (source.isEmpty())
        return;
    const QString sourceName = QFileInfo(source).fileName();
    const QString noFile = notRestored(sourceName) + QChar(13) +
                           QStringLiteral("選んだものは通常のファイルではありません（フォルダ、装置、パイプなど）。");
    // Links are followed as the system follows them.
    if (!QFileInfo(source).isFile()) {
        message(noFile);
        return;
    }
    const qint64 answer =
        HanyoMessageModule::MsgHanyoBox(2, QStringLiteral("「") + name + QStringLiteral("」を作成し、そこに「") +
                                               sourceName + QStringLiteral("」を読み込みます。よろしいですか。"));
    if (answer == 2)
        return;

    // Only a book database becomes a book.
    QString why;
    switch (Restore::CheckBookFile(source, &why)) {
    case Restore::FileCheck::Book:
        break;
    case Restore::FileCheck::NotAFile:
        message(noFile);
        return;
    case Restore::FileCheck::Unreadable:
        // A read that failed says nothing of the file.
        message(notRestored(sourceName) + QChar(13) + QStringLiteral("「") + sourceName +
                QStringLiteral("」を読み込めませんでした。") + QChar(13) + why);
        return;
    case Restore::FileCheck::NotABook:
        message(QStringLiteral("「") + sourceName + QStringLiteral("」は家計簿のバックアップファイルではありません。") +
                (why.isEmpty() ? QString() : QString(QChar(10)) + why));
        return;
    case Restore::FileCheck::OtherColumns:
        message(QStringLiteral("「") + sourceName + QStringLiteral("」は家計簿のバックアップファイルではありません。") +
                QChar(10) + QStringLiteral("表の項目が家計簿のものと違います。"));
        return;
    case Restore::FileCheck::HasTriggers:
        message(QStringLiteral("「") + sourceName + QStringLiteral("」は家計簿のバックアップファイルではありません。") +
                QChar(10) + QStringLiteral("家計簿にないトリガーまたはビューが含まれています。"));
        return;
    case Restore::FileCheck::OtherDefinition:
        message(QStringLiteral("「") + sourceName + QStringLiteral("」は家計簿のバックアップファイルではありません。") +
                QChar(10) + QStringLiteral("表の定義（型・制約・索引）が家計簿のものと違います。"));
        return;
    case Restore::FileCheck::StoppedStamp:
        message(
            QStringLiteral("バックアップファイル「") + sourceName + QStringLiteral("」を復元できませんでした。") +
            QChar(13) +
            QStringLiteral("この家計簿は、記録されているバージョンの情報に不整合があるため、開くことができません。"));
        return;
    case Restore::FileCheck::AmountOutOfRange:
        message(QStringLiteral("バックアップファイル「") + sourceName + QStringLiteral("」を復元できませんでした。") +
                QChar(13) +
                QStringLiteral("この家計簿には、扱える範囲（±999,999,999,999,999）を超える金額、または数値でない金額が"
                               "含まれています。"));
        return;
    }
    // No number left and a list that could not be read are two things: the
    // second is said with the read's reason, once (the list's own box is
    // held for it).
    AppLookup number, order;
    {
        HanyoMessageModule::HeldMessages held;
        number = LookupKakeiboFileName();
        if (number.failed()) {
            listFailed(QStringLiteral("新しい家計簿の番号を取得できませんでした。"),
                       number.reason.isEmpty() ? heldReason(held) : number.reason);
            return;
        }
        if (number.found())
            order = LookupKakeiboMaxJunban();
        if (order.failed() && number.found()) {
            listFailed(QStringLiteral("新しい家計簿の番号を取得できませんでした。"),
                       order.reason.isEmpty() ? heldReason(held) : order.reason);
            return;
        }
    }
    if (!number.found() || !order.found()) {
        message(QStringLiteral("新しい家計簿の番号を取得できませんでした。復元を中止します。"));
        return;
    }
    const QString fileName = number.value;
    const qint64 junban = order.number;
    const DateValue now;

    // The copy is made in a work folder and moved into place whole, and the
    // book is listed last. On a failure what was made here goes at once; a
    // killed process leaves it for the next start (Restore::RemoveUnfinished).
    const QDir data(GetTomekariFolder());
    const QString folder = data.filePath(fileName);
    const QString dbName = fileName + QStringLiteral(".sqlite");
    QString error;
    QDir().mkpath(data.path());
    QTemporaryDir work(data.filePath(Restore::kWorkPrefix + QStringLiteral("XXXXXX")));
    work.setAutoRemove(false); // a failure removes it below, a kill leaves it to the next start
    if (!work.isValid())
        error = Platform::SystemErrorText(work.errorString());
    const QString staged = QDir(work.path()).filePath(fileName);
    const auto madeFolder = [&error](const QString &path) {
        if (::mkdir(QFile::encodeName(path).constData(), 0755) == 0)
            return true;
        error =
            QStringLiteral("家計簿のフォルダを作成できませんでした。") + QChar(13) + Platform::SystemErrorText(errno);
        return false;
    };
    const bool copied = work.isValid() && madeFolder(staged) && Restore::writeMark(staged, &error) &&
                        Restore::copyBook(source, QDir(staged).filePath(dbName), &error) &&
                        Restore::prepareCopy(QDir(staged).filePath(dbName), name, &error) &&
                        Restore::syncedFolder(staged, &error);
    if (copied)
        Restore::reached(Restore::Step::Copied, QDir(staged).filePath(dbName));
    // The number was free when it was taken; a folder that came since stays.
    bool placed = false, moved = false;
    if (copied) {
        if (QFileInfo(folder).exists() || QFileInfo(folder).isSymLink())
            error = QStringLiteral("家計簿のフォルダを作成できませんでした。") + QChar(13) +
                    QStringLiteral("同じ名前のフォルダがすでにあります。");
        else if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(folder).constData()) != 0)
            error = QStringLiteral("家計簿のフォルダを作成できませんでした。") + QChar(13) +
                    Platform::SystemErrorText(errno);
        else
            placed = true;
        moved = placed && Restore::syncedFolder(data.path(), &error);
    }
    if (moved)
        Restore::reached(Restore::Step::Moved, QDir(folder).filePath(dbName));
    const QString memo = QLocale().toString(now.toQDate(), QLocale::ShortFormat) + QStringLiteral(" 復元");
    bool listed = false;
    if (moved) {
        HanyoMessageModule::HeldMessages held;
        QString listError;
        listed = AddToKakeiboList(fileName, name, junban, now, memo, &listError);
        if (!listed)
            error = QStringLiteral("家計簿の一覧に登録できませんでした。") + QChar(13) +
                    (listError.isEmpty() ? heldReason(held) : listError);
    }
    if (!listed) {
        if (placed)
            QDir(folder).removeRecursively();
        if (work.isValid())
            QDir(work.path()).removeRecursively();
        message(notRestored(sourceName) + (error.isEmpty() ? QString() : QString(QChar(13)) + error));
        return;
    }
    Restore::reached(Restore::Step::Registered, QDir(folder).filePath(dbName));
    // Listed: the mark and the work folder have done their part. What stays
    // of them goes at the next start.
    QFile::remove(QDir(folder).filePath(Restore::kMark));
    QDir(work.path()).removeRecursively();
    // Done: the chooser follows. Should it fail before it is shown (the list
    // not opened or not read), one box says the restore done and what then
    // could not be done.
    const HanyoMessageModule::FollowUp chooser(
        QStringLiteral("バックアップファイル「") + sourceName + QStringLiteral("」を、家計簿「") + name +
            QStringLiteral("」として復元しました。"),
        QStringLiteral("家計簿の一覧を最後まで読み込めなかったため、家計簿を切り替えられませんでした。"));
    ChangeKakeibo(QString());
}

bool TomekariApp::_MFLoadBackUp_Action()
{
    LoadBackUp();
    return true;
}

// What a book's file holds that its user stored, for the start's tidy of the
// books still marked unfinished.
#include "app/BookHoldings.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "app/PasswordModule.h"
#include "storage/operationDB.h"

namespace BookHoldings {

namespace {

const QString kConnection = QStringLiteral("BookHoldings");

// SQLITE_READONLY_ROLLBACK: a journal a kill left beside the file (a
// transaction cut short) that a read-only connection may not roll back.
constexpr int kReadOnlyRollback = 8 | (3 << 8);

// The settings that hold what the user stored: the memo (the memo window's
// key), the password's hash and its protection flag (the password module's
// keys), and the book's own name.
const char *const kMemoKey = "VededMemo";
const char *const kHashKey = "XoDiary";
const char *const kFlagKey = "ASM";

// The tables whose rows the user stored, with the rows that count. A new
// book's making writes its chart (Sisan, Husai, Syueki, Hiyo, TukaKanri),
// its graph colours and factory settings, none of which counts; only an
// item's standard budget carried with the open book's chart does, which
// keeps a new book cut short after it was stored whole, and listed. A diary
// page emptied keeps its row, without text.
struct Kind {
    const char *table;
    const char *column; // a column the condition needs, which older books may lack
    const char *where;
};
const Kind kKinds[] = {
    {"VededData", nullptr, nullptr},    // entries
    {"Diary", "Nikki", "Nikki <> ''"},  // the diary
    {"Yokuaru", nullptr, nullptr},      // templates
    {"Teiki", nullptr, nullptr},        // recurring entries
    {"Yosan", nullptr, nullptr},        // monthly budgets
    {"Hiyo", "Yosan", "Yosan <> 0"},    // an item's standard budget
    {"SiharaiMisai", nullptr, nullptr}, // outstanding payments
};

// A read that failed: the database's error, or the reason in the user's
// words where only that was given.
struct Failure {
    QSqlError error;
    QString reason;
};

Failure failureOf(const QSqlError &e)
{
    return Failure{e, QString()};
}

// What one look at an open connection found; false when a read failed.
bool look(const QSqlDatabase &db, Look *found, Failure *failure)
{
    QSqlError error;
    const std::optional<QStringList> tables = operationDB::TableNames(db, nullptr, &error);
    if (!tables) {
        *failure = failureOf(error);
        return false;
    }
    found->held = Held::Nothing;
    found->ownName.clear();

    if (tables->contains(QStringLiteral("Prefs"))) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs WHERE PrefKey IN (?, ?, ?, ?)"));
        for (const char *key : {kMemoKey, kHashKey, kFlagKey, operationDB::KakeiboNamePrefKey})
            q.addBindValue(QString::fromLatin1(key));
        if (!q.exec()) {
            *failure = failureOf(q.lastError());
            return false;
        }
        // Every row of a key counts, should a key be there twice.
        while (q.next()) {
            const QString key = q.value(0).toString();
            const QString value = q.value(1).toString();
            if (key == QLatin1String(kMemoKey) && !value.isEmpty())
                found->held = Held::Stored;
            // A stored hash asks for the password whatever the flag says,
            // and a flag of no known form counts as protected, as the
            // password module reads them.
            else if (key == QLatin1String(kHashKey) && value.startsWith(QLatin1String("$argon2")))
                found->held = Held::Stored;
            else if (key == QLatin1String(kFlagKey) && PasswordModule::DecodeFlag(value) != 0 &&
                     PasswordModule::DecodeFlag(value) != 2)
                found->held = Held::Stored;
            else if (key == QLatin1String(operationDB::KakeiboNamePrefKey) && !value.trimmed().isEmpty())
                found->ownName = value;
        }
        if (operationDB::ReadBrokeOff(q)) {
            *failure = failureOf(q.lastError());
            return false;
        }
    }

    for (const Kind &k : kKinds) {
        if (found->held == Held::Stored)
            break;
        const QString table = QString::fromLatin1(k.table);
        if (!tables->contains(table))
            continue;
        if (k.column) {
            const std::optional<QStringList> columns = operationDB::ColumnNames(db, table, &failure->reason);
            if (!columns)
                return false;
            if (!columns->contains(QString::fromLatin1(k.column)))
                continue;
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + table +
                            (k.where ? QStringLiteral(" WHERE ") + QString::fromLatin1(k.where) : QString()) +
                            QStringLiteral(")");
        if (!q.exec(sql) || !q.next()) {
            *failure = failureOf(q.lastError());
            return false;
        }
        if (q.value(0).toLongLong() != 0)
            found->held = Held::Stored;
    }
    return true;
}

// Opens the file on the look's own connection (read-only unless told) and
// looks; false when it did not open or a read failed.
bool openAndLook(const QString &file, bool readOnly, Look *found, Failure *failure)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(file);
        db.setConnectOptions((readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;") : QString()) +
                             operationDB::BusyTimeoutOption());
        if (!db.open())
            *failure = failureOf(db.lastError());
        else
            done = look(db, found, failure);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
    return done;
}

} // namespace

Look LookInside(const QString &fileName)
{
    Look found;
    const QString file = operationDB::KakeiboDBFile(fileName);
    // No file is no book: a making cut short before it opened one.
    if (!QFileInfo::exists(file)) {
        found.held = Held::Nothing;
        return found;
    }
    Failure failure;
    bool read = openAndLook(file, true, &found, &failure);
    // A transaction a kill cut short is rolled back by a connection that
    // may write, as the book's own open would; only reads run on it.
    if (!read && failure.error.nativeErrorCode().toInt() == kReadOnlyRollback)
        read = openAndLook(file, false, &found, &failure);
    if (!read) {
        found.held = Held::Unread;
        found.ownName.clear();
        found.reason = failure.reason.isEmpty() ? operationDB::ErrorText(failure.error) : failure.reason;
    }
    return found;
}

} // namespace BookHoldings

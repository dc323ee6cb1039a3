// What a book's file holds that its user stored, for the start's tidy of the
// books still marked unfinished.
#include "app/BookHoldings.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "app/PasswordModule.h"
#include "core/DefaultChart.h"
#include "storage/SettingsKeys.h"
#include "storage/UnfinishedBook.h"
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
// its graph colours and factory settings, judged apart (chartAsMade,
// settingAsMade); it never writes a group. Only an item's standard budget
// carried with the open book's chart counts here, which keeps a new book
// cut short after it was stored whole, and listed. A diary page emptied
// keeps its row, without text.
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
    {"KamokuGroup", nullptr, nullptr},  // groups of accounts or items, with their memos
};

// What a making writes into Prefs, by key: every setting and graph colour as
// that making computed them, which its mark records (the backup folder it
// carried, its appearance's colours, its build's stamp), else as this
// build's making computes them (Settings::NewBookTexts); and the tidy's
// flag. A key it does not write, or writes with another text, is the user's.
// The memo, the password's hash and its flag, and the book's own name are
// judged by what they hold; the rows of the making's moment by the moment.
QHash<QString, QString> makingTexts(const std::optional<QHash<QString, QString>> &recorded)
{
    static const QHash<QString, QString> thisBuilds = Settings::NewBookTexts();
    QHash<QString, QString> t = recorded ? *recorded : thisBuilds;
    t.insert(QStringLiteral("intKamokuSeiri"), QStringLiteral("1"));
    return t;
}

// The making stamps its date and time once (SKD, SKT) and, a moment before,
// the remembered dates with its day: each as the making writes it, the day
// before the stamp's where the making ran over midnight.
struct Moment {
    QString date, time;
    QStringList days;
};
const QString kStampDate = QStringLiteral("SKD");
const QString kStampTime = QStringLiteral("SKT");
const QStringList kMomentDays = {QStringLiteral("tempHikiDate"), QStringLiteral("tempKaiDate")};

bool momentAsMade(const Moment &m)
{
    const QDate stamp = QDate::fromString(m.date, QStringLiteral("yyyyMMdd"));
    if (m.date.isNull() && m.time.isNull() && m.days.isEmpty())
        return true;
    if (!stamp.isValid() || m.date.size() != 8 || m.time.size() != 6 ||
        !QTime::fromString(m.time, QStringLiteral("HHmmss")).isValid())
        return false;
    const QString day = stamp.toString(QStringLiteral("yyyyMMdd"));
    const QString dayBefore = stamp.addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    return std::all_of(m.days.cbegin(), m.days.cend(), [&](const QString &d) { return d == day || d == dayBefore; });
}

// Whether a row of Prefs is one the making wrote.
bool settingAsMade(const QHash<QString, QString> &making, const QString &key, const QString &value)
{
    const auto it = making.constFind(key);
    return it != making.cend() && *it == value;
}

// The chart's tables: the names a new book's default chart gives each, and
// what no making ever writes into any of them, the open book's chart carried
// included (every row shown, no group, opening balance 0 from "00000000", no
// closing). A default chart's liabilities keep its paying rule too.
using Names = QStringList KanjoKamokuModule::DefaultNames::*;
struct ChartTable {
    const char *table;
    Names names;
    const char *setUp;
    const char *changedDefault;
};
const char *const kAccountSetUp =
    "IFNULL(GroupID, 0) <> 0 OR IFNULL(Sakujo, 0) <> 0 OR IFNULL(KaisiZandaka, 0) <> 0 OR "
    "IFNULL(SaisyuZandaka, 0) <> 0 OR IFNULL(KaisiHiduke, 0) <> 0 OR "
    "IFNULL(SyuryoHiduke, 0) <> 0";
const ChartTable kChart[] = {
    {"Sisan", &KanjoKamokuModule::DefaultNames::sisan, kAccountSetUp, nullptr},
    {"Husai", &KanjoKamokuModule::DefaultNames::husai, kAccountSetUp,
     "IFNULL(KessaiKouzaID, 0) <> 0 OR IFNULL(HyojunSimeBi, 0) <> -1 OR IFNULL(HyojunSimeDoniti, 0) <> -1 OR "
     "IFNULL(HyojunKessaiBi, 0) <> 0 OR IFNULL(HyojunKessaiDoniti, 0) <> 0"},
    {"Syueki", &KanjoKamokuModule::DefaultNames::syueki, "IFNULL(GroupID, 0) <> 0 OR IFNULL(Sakujo, 0) <> 0", nullptr},
    {"Hiyo", &KanjoKamokuModule::DefaultNames::hiyo, "IFNULL(GroupID, 0) <> 0 OR IFNULL(Sakujo, 0) <> 0", nullptr},
    {"TukaKanri", &KanjoKamokuModule::DefaultNames::tuka, "IFNULL(Sakujo, 0) <> 0", "IFNULL(Syosu, 0) <> 0"},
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

// Whether the chart is one a making writes: none yet (a making cut short
// before its chart), or the default chart as made. Any other chart keeps
// the book: the user's, or the open book's carried into a new one, which a
// look cannot tell apart. Sets found->held to Stored where it is not; false
// when a read failed.
bool chartAsMade(const QSqlDatabase &db, const QStringList &tables, Look *found, Failure *failure)
{
    const auto exists = [&db, failure](const QString &sql, bool *yes) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql) || !q.next()) {
            *failure = failureOf(q.lastError());
            return false;
        }
        *yes = q.value(0).toLongLong() != 0;
        return true;
    };
    bool empty = true, asDefault = true;
    for (const ChartTable &c : kChart) {
        const QString table = QString::fromLatin1(c.table);
        if (!tables.contains(table))
            continue;
        bool setUp = false;
        if (!exists(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(table, QLatin1String(c.setUp)),
                    &setUp))
            return false;
        if (setUp) {
            found->held = Held::Stored;
            return true;
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString name = table == QLatin1String("TukaKanri") ? QStringLiteral("Tuka") : QStringLiteral("Kamoku");
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY Junban, rowid").arg(name, table))) {
            *failure = failureOf(q.lastError());
            return false;
        }
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        if (operationDB::ReadBrokeOff(q)) {
            *failure = failureOf(q.lastError());
            return false;
        }
        empty = empty && names.isEmpty();
        asDefault = asDefault && names == KanjoKamokuModule::DefaultKamokuNames().*c.names;
        if (asDefault && c.changedDefault) {
            bool changed = false;
            if (!exists(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)")
                            .arg(table, QLatin1String(c.changedDefault)),
                        &changed))
                return false;
            asDefault = !changed;
        }
    }
    if (!empty && !asDefault)
        found->held = Held::Stored;
    return true;
}

// What one look at an open connection found, the settings judged against
// making; false when a read failed. Where the settings alone are not as
// made, *settingsOnly says so.
bool look(const QSqlDatabase &db, const QHash<QString, QString> &making, bool *settingsOnly, Look *found,
          Failure *failure)
{
    *settingsOnly = false;
    QSqlError error;
    const std::optional<QStringList> tables = operationDB::TableNames(db, nullptr, &error);
    if (!tables) {
        *failure = failureOf(error);
        return false;
    }
    found->held = Held::Nothing;
    found->ownName.clear();
    bool settingsChanged = false;

    if (tables->contains(QStringLiteral("Prefs"))) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs"))) {
            *failure = failureOf(q.lastError());
            return false;
        }
        // Every row of a key counts, should a key be there twice.
        Moment moment;
        bool momentTwice = false;
        const auto once = [&momentTwice](QString *into, const QString &value) {
            momentTwice = momentTwice || !into->isNull();
            *into = value.isNull() ? QStringLiteral("") : value;
        };
        while (q.next()) {
            const QString key = q.value(0).toString();
            const QString value = q.value(1).toString();
            if (key == QLatin1String(kMemoKey)) {
                if (!value.isEmpty())
                    found->held = Held::Stored;
            } else if (key == QLatin1String(kHashKey)) {
                // A stored hash asks for the password whatever the flag
                // says, and a flag of no known form counts as protected, as
                // the password module reads them.
                if (value.startsWith(QLatin1String("$argon2")))
                    found->held = Held::Stored;
            } else if (key == QLatin1String(kFlagKey)) {
                if (PasswordModule::DecodeFlag(value) != 0 && PasswordModule::DecodeFlag(value) != 2)
                    found->held = Held::Stored;
            } else if (key == QLatin1String(operationDB::KakeiboNamePrefKey)) {
                if (!value.trimmed().isEmpty())
                    found->ownName = value;
            } else if (key == kStampDate) {
                once(&moment.date, value);
            } else if (key == kStampTime) {
                once(&moment.time, value);
            } else if (kMomentDays.contains(key)) {
                moment.days << value;
            } else if (!q.value(0).isNull() && !settingAsMade(making, key, value)) {
                // A setting or colour changed, or one no making writes.
                settingsChanged = true;
            }
        }
        if (operationDB::ReadBrokeOff(q)) {
            *failure = failureOf(q.lastError());
            return false;
        }
        if (momentTwice || !momentAsMade(moment))
            settingsChanged = true;
    }
    // Told apart from the rest, which the user alone stores.
    if (settingsChanged && found->held != Held::Stored) {
        found->held = Held::Stored;
        *settingsOnly = true;
    }

    for (const Kind &k : kKinds) {
        if (found->held == Held::Stored && !*settingsOnly)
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
        if (q.value(0).toLongLong() != 0) {
            found->held = Held::Stored;
            *settingsOnly = false;
        }
    }
    if (*settingsOnly || found->held != Held::Stored) {
        Look chart;
        chart.held = Held::Nothing;
        if (!chartAsMade(db, *tables, &chart, failure))
            return false;
        if (chart.held == Held::Stored) {
            found->held = Held::Stored;
            *settingsOnly = false;
        }
    }
    return true;
}

// Opens the file on the look's own connection (read-only unless told) and
// looks; false when it did not open or a read failed.
bool openAndLook(const QString &file, bool readOnly, const QHash<QString, QString> &making, bool *settingsOnly,
                 Look *found, Failure *failure)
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
            done = look(db, making, settingsOnly, found, failure);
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
    // What its making wrote, as its mark records it: a mark that cannot be
    // read proves nothing either.
    QString unread;
    const std::optional<operationDB::UnfinishedMark> mark = operationDB::ReadUnfinishedMark(fileName, &unread);
    if (!mark) {
        found.held = Held::Unread;
        found.reason = unread;
        return found;
    }
    const QHash<QString, QString> making = makingTexts(mark->making);
    Failure failure;
    bool settingsOnly = false;
    bool read = openAndLook(file, true, making, &settingsOnly, &found, &failure);
    // A transaction a kill cut short is rolled back by a connection that
    // may write, as the book's own open would; only reads run on it.
    if (!read && failure.error.nativeErrorCode().toInt() == kReadOnlyRollback)
        read = openAndLook(file, false, making, &settingsOnly, &found, &failure);
    if (!read) {
        found.held = Held::Unread;
        found.ownName.clear();
        found.reason = failure.reason.isEmpty() ? operationDB::ErrorText(failure.error) : failure.reason;
    } else if (settingsOnly && !mark->making) {
        // Judged by this build's making, which an earlier one's need not be.
        found.held = Held::Unjudged;
    }
    return found;
}

} // namespace BookHoldings

// What a book's file holds that its user stored, for the start's tidy of the
// books still marked unfinished.
#include "app/BookHoldings.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "app/PasswordModule.h"
#include "core/DefaultChart.h"
#include "storage/GraphColorModule.h"
#include "storage/SettingsKeys.h"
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

// What a making writes into Prefs: the keys it gives a fixed text (the
// factory value of a setting, the factory graph colours, the tidy's flag),
// and the keys whose text it takes from what is in memory (window frames
// without a factory value, the version, today's date, the appearance's
// colours, the graph colours past the factory palette's 22, the book's own
// name), which a look cannot tell from the user's. The memo, the password's
// hash and its flag are judged by what they hold.
struct MakingTexts {
    QHash<QString, QString> fixed;
    QSet<QString> any;
};

std::optional<QString> factoryText(const Settings::KeyDef &k)
{
    using Settings::Factory;
    using Settings::Store;
    if (k.factory.kind == Factory::Text)
        return QString::fromUtf16(k.factory.text);
    if (k.factory.kind != Factory::Number)
        return std::nullopt;
    // As the making stores it: corrected as its next load would correct it.
    const qint64 n = std::holds_alternative<qint64 *>(k.target) ? Settings::Corrected(k, k.factory.number)
                                                                 : k.factory.number;
    switch (k.store) {
    case Store::TrueOneFalseTwo:
        return n != 0 ? QStringLiteral("1") : QStringLiteral("2");
    case Store::TrueZeroFalseOne:
        return n != 0 ? QStringLiteral("0") : QStringLiteral("1");
    case Store::Plain:
        if (std::holds_alternative<bool *>(k.target))
            return n != 0 ? QStringLiteral("1") : QStringLiteral("0");
        if (std::holds_alternative<qint8 *>(k.target))
            return QString::number(int(qint8(n)));
        return QString::number(n);
    default:
        return std::nullopt;
    }
}

const MakingTexts &makingTexts()
{
    static const MakingTexts texts = [] {
        MakingTexts t;
        for (const Settings::KeyDef &k : Settings::keyTable()) {
            const QString key = QString::fromLatin1(k.key);
            if (std::holds_alternative<QColor *>(k.target)) {
                for (const QChar c : {u'H', u'S', u'V'})
                    t.any.insert(key + c);
            } else if (const std::optional<QString> text = factoryText(k)) {
                t.fixed.insert(key, *text);
            } else {
                t.any.insert(key);
            }
        }
        // The minus check's mark is the program's own: the making stores it
        // done, an older making did not.
        for (const char *key :
             {kMemoKey, kHashKey, kFlagKey, operationDB::KakeiboNamePrefKey, "intMinusHoseiV2"})
            t.any.insert(QString::fromLatin1(key));
        t.fixed.insert(QStringLiteral("intKamokuSeiri"), QStringLiteral("1"));

        // The factory palette, as the making computes and stores it; the
        // colours in memory are put back as they were.
        namespace G = GraphColorModule;
        const auto bars = G::BarColor;
        const QColor kyouchou = G::BarKyouchouColor, nodata = G::BarNodataColor, yosan = G::BarYosanColor;
        G::makeDefaultGraphColors(QString());
        const auto colour = [&t](const QString &stem, const QColor &c, const QString &position, bool fixed) {
            const int rgb[] = {c.red(), c.green(), c.blue()};
            for (int i = 0; i < 3; ++i) {
                const QString key = stem + QChar(u"RGB"[i]) + position;
                if (fixed)
                    t.fixed.insert(key, QString::number(rgb[i]));
                else
                    t.any.insert(key);
            }
        };
        for (int i = 0; i < int(G::BarColor.size()); ++i)
            colour(QStringLiteral("BarColor"), G::BarColor[i], QString::number(i), i < 22);
        colour(QStringLiteral("BarKyouchouColor"), G::BarKyouchouColor, QString(), true);
        colour(QStringLiteral("BarNodataColor"), G::BarNodataColor, QString(), true);
        colour(QStringLiteral("BarYosanColor"), G::BarYosanColor, QString(), true);
        G::BarColor = bars;
        G::BarKyouchouColor = kyouchou;
        G::BarNodataColor = nodata;
        G::BarYosanColor = yosan;
        return t;
    }();
    return texts;
}

// Whether a row of Prefs is one a making writes.
bool settingAsMade(const QString &key, const QString &value)
{
    const MakingTexts &t = makingTexts();
    if (t.any.contains(key))
        return true;
    const auto it = t.fixed.constFind(key);
    return it != t.fixed.cend() && *it == value;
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
        if (!q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs"))) {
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
            // A setting or colour changed, or one no making writes.
            else if (!q.value(0).isNull() && !settingAsMade(key, value))
                found->held = Held::Stored;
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
    if (found->held != Held::Stored && !chartAsMade(db, *tables, found, failure))
        return false;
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

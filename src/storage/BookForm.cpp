// The book's form: its tables and their columns as a new book has them, the
// look at what a file's tables and columns make of it, the books judged so,
// and the upgrade of an older book's columns.
#include "storage/operationDB.h"

#include <QHash>
#include <QSqlQuery>
#include <functional>
#include <QStringList>
#include <optional>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDBInternal.h"

namespace operationDB {

using namespace detail;

namespace detail {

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

} // namespace detail

namespace {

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

namespace {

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
    const bool prepared =
        q.prepare(QStringLiteral(
                      "SELECT m.type, m.name, m.sql, p.name FROM (SELECT type, name, sql FROM sqlite_master WHERE type "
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

bool OpenForLook(QSqlDatabase &db, const QString &file, QString *reason, QSqlError *failure)
{
    QString why;
    QSqlError unread;
    if (openThroughLook(db, file, &why, &unread))
        return true;
    if (reason)
        *reason = lookFailedWords() + why;
    if (failure)
        *failure = unread;
    return false;
}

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

namespace detail {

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

QHash<QString, Judged> &judgedBooks()
{
    static QHash<QString, Judged> judged;
    return judged;
}

} // namespace detail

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

namespace {

// A column's declaration in the table's own statement ("Nikki TEXT"), and
// whether it is of the table's primary key.
struct Declared {
    QString declaration;
    bool key = false;
};
Declared declared(const BookTable &t, const QString &column)
{
    const QString create = QString::fromLatin1(t.create);
    Declared d;
    for (const QString &part : create.mid(create.indexOf(u'(') + 1).split(QStringLiteral(", "))) {
        if (part.section(u' ', 0, 0) == column)
            d.declaration = part;
        if (part.startsWith(QLatin1String("PRIMARY KEY(")))
            d.key = part.mid(12).section(u')', 0, 0).split(u',').contains(column);
    }
    return d;
}

// The value a column the open adds gives the rows already there, where the
// program's reads take a row by that column: a row is shown unless Sakujo is
// 1 and unpaid unless SiharaiSumi is 1, and NULL passes neither "<> 1", so
// the rows are given, in the transaction that adds the column, the value
// they were written to read as. (A default would do the same but make the
// table's statement another than a new book's, which a restore refuses.) A
// column that names something (a day, a month, a class) has no value to
// give and reads NULL, as its own reads expect of a row without it.
struct Live {
    const char *table;
    const char *column;
    const char *value;
};
const Live kLiveValues[] = {
    {"Teiki", "Sakujo", "0"},
    {"TukaKanri", "Sakujo", "0"},
    {"SiharaiMisai", "SiharaiSumi", "0"},
};

std::optional<QString> liveFill(const QString &table, const QString &column)
{
    for (const Live &l : kLiveValues)
        if (table == QLatin1String(l.table) && column == QLatin1String(l.column))
            return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ") +
                   QLatin1String(l.value);
    return std::nullopt;
}

// The columns a later table of the book lacks (a table is judged a book's by
// the columns it has, and an older layout may lack some the program
// writes): added as the columns of the upgrade above are, in one
// transaction. A column of the table's key cannot be added so: such a book
// is said at its open as one that cannot be used, never opened to fail at
// each store.
bool addLaterColumns(const std::function<bool(const QString &)> &failed)
{
    QStringList adds;
    for (const BookTable &t : kBookTables) {
        const QString table = QString::fromLatin1(t.name);
        if (!*t.create || isCoreTable(table))
            continue;
        QString error;
        const std::optional<QStringList> has = ColumnNames(VededDB, table, &error);
        if (!has)
            return failed(SchemaUnreadMessage(table, error));
        if (has->isEmpty())
            continue;
        for (const QString &column : BookTableColumns(table)) {
            if (has->contains(column, Qt::CaseInsensitive))
                continue;
            const Declared d = declared(t, column);
            if (d.key || d.declaration.isEmpty())
                return failed(QStringLiteral("家計簿の表「") + table + QStringLiteral("」に列「") + column +
                              QStringLiteral("」がなく、この列は追加できないため、この家計簿は使えません。") +
                              QChar(10) + HanyoMessageModule::DamagedWayBack());
            adds << QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + d.declaration;
            if (const std::optional<QString> fill = liveFill(table, column))
                adds << *fill;
        }
    }
    if (adds.isEmpty())
        return true;
    QSqlError failure;
    bool done = Begin(VededDB, Tx::Writes, &failure);
    for (const QString &sql : std::as_const(adds)) {
        QSqlQuery q(VededDB);
        if (done && !q.exec(sql)) {
            failure = q.lastError();
            done = false;
        }
    }
    if (done)
        done = Commit(VededDB, &failure);
    else if (InTransaction(VededDB))
        QSqlQuery(VededDB).exec(QStringLiteral("ROLLBACK"));
    if (!done)
        return failed(UpgradeRefusedMessage(ErrorText(failure), upgradeWayOn(failure)));
    return true;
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
    return addLaterColumns(failed);
}

} // namespace operationDB

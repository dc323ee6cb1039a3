// The book database: its tables as created, the upgrade of existing books,
// the schema flags and the failure paths of an open.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/HeldCommit.h"
#include "support/ImmutableFolder.h"
#include "support/TempDataFolder.h"
#include "support/UnwritableBook.h"

namespace {

// Serves as the folder's name and the file's stem alike, and has the one form the open takes:
// Kakeibo_ and four digits.
const QString kBook = QStringLiteral("Kakeibo_0001");

// The look at a book's path failing with this error; 0: the system's look.
int failedLookError = 0;
// Put in place of the system's look by operationDB::SetPathLook, so a refused permission or a disk
// error can be met without causing one. It keeps stat's contract: -1 as the result and the reason
// in errno.
int lookFailing(const char *path, struct stat *st)
{
    if (failedLookError == 0)
        return ::stat(path, st);
    errno = failedLookError;
    return -1;
}

// The creating statements a book's tables must carry, as stored in the file.
const std::pair<const char *, const char *> kExpectedTables[] = {
    {"VededData",
     "CREATE TABLE VededData (VededDataID INTEGER, Hiduke INTEGER, KarikataKanjo INTEGER, KarikataKamokuID INTEGER, "
     "KarikataKingaku INTEGER, KasikataKanjo INTEGER, KasikataKamokuID INTEGER, KasikataKingaku INTEGER, Naiyo TEXT, "
     "TukaID INTEGER, TuikaNitiji TEXT, SyuseiNitiji TEXT, Junban INTEGER, Memo1 TEXT, Memo2 TEXT, "
     "PRIMARY KEY(VededDataID))"},
    {"Sisan", "CREATE TABLE Sisan (SisanID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, KaisiHiduke INTEGER, "
              "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, SyuryoHiduke INTEGER, Junban INTEGER, Sakujo INTEGER, "
              "PRIMARY KEY(SisanID))"},
    {"Husai", "CREATE TABLE Husai (HusaiID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, KaisiHiduke INTEGER, "
              "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, SyuryoHiduke INTEGER, KessaiKouzaID INTEGER, "
              "HyojunSimeBi INTEGER, HyojunSimeDoniti INTEGER, HyojunKessaiBi INTEGER, HyojunKessaiDoniti INTEGER, "
              "Junban INTEGER, Sakujo INTEGER, PRIMARY KEY(HusaiID))"},
    {"Syueki", "CREATE TABLE Syueki (SyuekiID INTEGER, Kamoku TEXT, GroupID INTEGER, Junban INTEGER, Sakujo INTEGER, "
               "PRIMARY KEY(SyuekiID))"},
    {"Hiyo", "CREATE TABLE Hiyo (HiyoID INTEGER, Kamoku TEXT, GroupID INTEGER, Yosan INTEGER, Junban INTEGER, "
             "Sakujo INTEGER, PRIMARY KEY(HiyoID))"},
    {"TukaKanri", "CREATE TABLE TukaKanri (TukaID INTEGER, Tuka TEXT, Syosu INTEGER, Junban INTEGER, Sakujo INTEGER, "
                  "PRIMARY KEY(TukaID))"},
    {"Diary",
     "CREATE TABLE Diary (Hiduke INTEGER, Nikki TEXT, TuikaNitiji TEXT, SyuseiNitiji TEXT, PRIMARY KEY(Hiduke))"},
    {"Prefs", "CREATE TABLE Prefs (ID INTEGER, PrefKey TEXT, PrefValue TEXT, PRIMARY KEY(ID))"},
    {"Teiki", "CREATE TABLE Teiki (TeikiID INTEGER, KessaiBi INTEGER, KessaiDoniti INTEGER, KarikataKanjo INTEGER, "
              "KarikataKamokuID INTEGER, KarikataKingaku INTEGER, KasikataKanjo INTEGER, KasikataKamokuID INTEGER, "
              "KasikataKingaku INTEGER, Naiyo TEXT, TukaID INTEGER, JikaiNengetu INTEGER, Sakujo INTEGER, "
              "PRIMARY KEY(TeikiID))"},
    {"KamokuGroup",
     "CREATE TABLE KamokuGroup (GroupID INTEGER, Kanjo INTEGER, GroupName TEXT, Memo TEXT, PRIMARY KEY(GroupID))"},
    {"Yokuaru", "CREATE TABLE Yokuaru (YokuaruID INTEGER, KarikataKanjo INTEGER, KarikataKamokuID INTEGER, "
                "KarikataKingaku INTEGER, KasikataKanjo INTEGER, KasikataKamokuID INTEGER, KasikataKingaku INTEGER, "
                "Naiyo TEXT, TukaID INTEGER, Junban INTEGER, PRIMARY KEY(YokuaruID))"},
    {"SiharaiMisai", "CREATE TABLE SiharaiMisai (SiharaiMisaiID INTEGER, VededDataID INTEGER, SiharaiHiduke INTEGER, "
                     "HensaiHusaiID INTEGER, SiharaiSisanID INTEGER, SiharaiKingaku INTEGER, SiharaiSumi INTEGER, "
                     "PRIMARY KEY(SiharaiMisaiID))"},
    {"Yosan", "CREATE TABLE Yosan (Nen INTEGER, Getu INTEGER, HiyoID INTEGER, Yosangaku INTEGER, "
              "PRIMARY KEY(Nen,Getu,HiyoID))"},
};

// Gives each test its own start for state that outlives a test: the connection VededDB, the flags
// in App and the recorded message boxes. The helpers read the open book through VededDB, while
// makeOldBook writes a file through a connection of its own, before the program's open sees it.
class OperationDBTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        Platform::recordedMessages().clear();
        // App lives as long as the test program, so a flag raised by an earlier test would still
        // be up. Lowered here, a flag found up was raised within the test itself.
        App.BoolSisanKaisiHidukeTuikaZumi = App.BoolHusaiKaisiHidukeTuikaZumi = false;
        App.BoolYosanTuikaZumi = App.BooSakuseiTablePref = false;
    }
    void TearDown() override
    {
        // Closed before the base's teardown, so that the program's connection holds no file in the
        // test's folder when that runs.
        operationDB::CloseKakeiboDB();
        TempDataFolderTest::TearDown();
    }

    // For Kakeibo_0001 this gives Kakeibo_0001/Kakeibo_0001.sqlite under the data folder.
    static QString bookFile(const QString &name = kBook)
    {
        return TomekariApp::GetTomekariFolder() + u'/' + name + u'/' + name + QStringLiteral(".sqlite");
    }
    // table name -> creating statement, as the file holds them.
    static QMap<QString, QString> tables()
    {
        QSqlQuery q(operationDB::VededDB);
        // SQLite keeps the text of each CREATE TABLE here, so comparing it covers columns, types,
        // their order and the key at once. Views and indexes have another type and are left out.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'")));
        QMap<QString, QString> m;
        while (q.next())
            m.insert(q.value(0).toString(), q.value(1).toString());
        return m;
    }
    static QStringList columns(const QString &table)
    {
        QSqlQuery q(operationDB::VededDB);
        // Field 1 of each row is the column's name. A table that does not exist gives no rows and
        // no error, so the list is then empty.
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
        QStringList c;
        while (q.next())
            c << q.value(1).toString();
        return c;
    }
    // A failed ASSERT leaves only this function, not the test that called it: the failure is
    // recorded and the caller goes on with its next line.
    static void exec(QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
    }
    static QStringList messages()
    {
        QStringList list;
        for (const auto &m : Platform::recordedMessages())
            list << m.message;
        return list;
    }
    // Writes a book file of an older program with the given statements.
    static void makeOldBook(const QStringList &statements)
    {
        QDir().mkpath(QFileInfo(bookFile()).path());
        {
            // A connection name of its own keeps VededDB untouched. The inner block ends the
            // handle before removeDatabase is called, since Qt warns about a connection that is
            // removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("oldbook"));
            db.setDatabaseName(bookFile());
            ASSERT_TRUE(db.open());
            for (const QString &s : statements)
                exec(db, s);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("oldbook"));
    }
};

TEST_F(OperationDBTest, NewBookGetsItsFolderFileAndAllThirteenTablesAsSpecified)
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    EXPECT_TRUE(QFile::exists(bookFile()));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();

    const QMap<QString, QString> t = tables();
    // The count catches a table too many, the loop below a missing or different one: a name not in
    // the map gives an empty string, which equals no expected statement.
    EXPECT_EQ(t.size(), 13) << t.keys().join(u',').toStdString();
    for (const auto &[name, sql] : kExpectedTables)
        EXPECT_EQ(t.value(QString::fromLatin1(name)), QString::fromLatin1(sql)) << name;

    // These three go up when the open itself made the tables with their later columns in place. An
    // older table that is kept as it stands leaves its flag down, as the older book's test shows.
    EXPECT_TRUE(App.BoolSisanKaisiHidukeTuikaZumi);
    EXPECT_TRUE(App.BoolHusaiKaisiHidukeTuikaZumi);
    EXPECT_TRUE(App.BoolYosanTuikaZumi);
    EXPECT_TRUE(App.BooSakuseiTablePref);
    EXPECT_EQ(operationDB::VededDB.connectionName(), QStringLiteral("VededDB"));
}

TEST_F(OperationDBTest, AccountLookupsByDateRunOnIndexes)
{
    // The tables stay empty on purpose: the plan is asked for, not the rows, and it is chosen from
    // the schema and its indexes.
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    const auto onIndex = [](const QString &sql) {
        QSqlQuery q(operationDB::VededDB);
        // Field 3 of each row is the step in words, such as "SEARCH VededData USING INDEX ..."; a
        // walk through the whole table says SCAN without an index. A lookup by "USING INTEGER
        // PRIMARY KEY" matches neither text looked for below.
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
        QString text;
        while (q.next())
            text += q.value(3).toString() + u'\n';
        // An index that holds every column read is as good (a covering one).
        return text.contains(QStringLiteral("USING INDEX")) || text.contains(QStringLiteral("USING COVERING INDEX"));
    };
    // Two columns fixed and the date as a range: one index can serve all three conditions if the
    // date comes after the other two.
    EXPECT_TRUE(onIndex(QStringLiteral("SELECT Total(KarikataKingaku) FROM VededData WHERE KarikataKanjo = 1 AND "
                                       "KarikataKamokuID = 2 AND Hiduke BETWEEN 20240101 AND 20241231")));
    EXPECT_TRUE(onIndex(QStringLiteral("SELECT Total(KasikataKingaku) FROM VededData WHERE KasikataKanjo = 1 AND "
                                       "KasikataKamokuID = 2 AND Hiduke <= 20241231")));
    EXPECT_TRUE(onIndex(QStringLiteral("SELECT * FROM VededData WHERE Hiduke = 20240105")));
    // VededDataID is not the key of SiharaiMisai, so without an index on it each such lookup would
    // read the whole table.
    EXPECT_TRUE(onIndex(QStringLiteral("SELECT * FROM SiharaiMisai WHERE VededDataID = 7")));
}

TEST_F(OperationDBTest, ReopeningCreatesNothingClearsTheFlagsAndCloseKeepsTheConnection)
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    // A row to tell the two opens apart: had the second one made Prefs anew, the row would be
    // gone.
    exec(operationDB::VededDB, QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('k', 'v')"));
    operationDB::CloseKakeiboDB();
    // Closing shuts the file but keeps the connection registered with its file name, so code that
    // asks VededDB for its path still gets the last book's.
    EXPECT_TRUE(operationDB::VededDB.isValid());
    EXPECT_FALSE(operationDB::VededDB.isOpen());
    EXPECT_EQ(operationDB::VededDB.databaseName(), bookFile());

    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(tables().size(), 13);
    // The first open in this test raised all four, so finding them down shows that each open sets
    // them afresh and does not leave the last book's values.
    EXPECT_FALSE(App.BoolSisanKaisiHidukeTuikaZumi);
    EXPECT_FALSE(App.BoolHusaiKaisiHidukeTuikaZumi);
    EXPECT_FALSE(App.BoolYosanTuikaZumi);
    EXPECT_FALSE(App.BooSakuseiTablePref);
    QSqlQuery q(operationDB::VededDB);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'k'")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("v"));
}

TEST_F(OperationDBTest, OlderBookGetsOnlyItsMissingTablesAndLosesTheObsoleteOne)
{
    // A layout too old to take the lookup indexes: that alone is no failure.
    makeOldBook({
        QStringLiteral("CREATE TABLE VededData (VededDataID INTEGER, Hiduke INTEGER, PRIMARY KEY(VededDataID))"),
        QStringLiteral("CREATE TABLE Sisan (SisanID INTEGER, Kamoku TEXT, PRIMARY KEY(SisanID))"),
        QStringLiteral("CREATE TABLE Husai (HusaiID INTEGER, Kamoku TEXT, PRIMARY KEY(HusaiID))"),
        QStringLiteral("CREATE TABLE Syueki (SyuekiID INTEGER, Kamoku TEXT, PRIMARY KEY(SyuekiID))"),
        QStringLiteral("CREATE TABLE Hiyo (HiyoID INTEGER, Kamoku TEXT, PRIMARY KEY(HiyoID))"),
        QStringLiteral("CREATE TABLE TukaKanri (TukaID INTEGER, Tuka TEXT, PRIMARY KEY(TukaID))"),
        QStringLiteral("CREATE TABLE Diary (Hiduke INTEGER, Nikki TEXT, PRIMARY KEY(Hiduke))"),
        QStringLiteral("CREATE TABLE Prefs (ID INTEGER, PrefKey TEXT, PrefValue TEXT, PRIMARY KEY(ID))"),
        QStringLiteral("CREATE TABLE Teiki (TeikiID INTEGER, PRIMARY KEY(TeikiID))"),
        QStringLiteral("CREATE TABLE KamokuGroup (GroupID INTEGER, PRIMARY KEY(GroupID))"),
        QStringLiteral("CREATE TABLE Yokuaru (YokuaruID INTEGER, PRIMARY KEY(YokuaruID))"),
        QStringLiteral("CREATE TABLE Mikessai (ID INTEGER)"),
        QStringLiteral("CREATE TABLE Unrelated (ID INTEGER, Note TEXT)"),
        QStringLiteral("INSERT INTO Sisan (Kamoku) VALUES ('財布')"),
    });

    // Only SiharaiMisai and Yosan are missing from this book. The Yosan table is therefore made
    // here, next to tables that keep their short layout.
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    const QMap<QString, QString> t = tables();
    // Mikessai goes because it is known by name; Unrelated stays, so a table that the program does
    // not know is no reason to drop it.
    EXPECT_FALSE(t.contains(QStringLiteral("Mikessai")));
    EXPECT_TRUE(t.contains(QStringLiteral("Unrelated")));
    // Taken by position in kExpectedTables: 12 is Yosan and 11 is SiharaiMisai. A row put in
    // before them shifts both numbers.
    EXPECT_EQ(t.value(QStringLiteral("Yosan")), QString::fromLatin1(kExpectedTables[12].second));
    EXPECT_EQ(t.value(QStringLiteral("SiharaiMisai")), QString::fromLatin1(kExpectedTables[11].second));
    // Existing tables keep their columns; login's upgrade adds what they lack.
    EXPECT_EQ(columns(QStringLiteral("Sisan")), (QStringList{QStringLiteral("SisanID"), QStringLiteral("Kamoku")}));
    EXPECT_EQ(columns(QStringLiteral("Hiyo")), (QStringList{QStringLiteral("HiyoID"), QStringLiteral("Kamoku")}));
    EXPECT_FALSE(App.BoolSisanKaisiHidukeTuikaZumi);
    EXPECT_FALSE(App.BoolHusaiKaisiHidukeTuikaZumi);
    // Down although the Yosan table was just made: the flag does not follow that table. Hiyo is an
    // old one here and still lacks its Yosan column, which the upgrade has to add.
    EXPECT_FALSE(App.BoolYosanTuikaZumi);
    EXPECT_FALSE(App.BooSakuseiTablePref);
    QSqlQuery q(operationDB::VededDB);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Kamoku FROM Sisan")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("財布"));
}

// A table that cannot be made is the open's failure: the reason once (to the
// caller that takes it, else in one box), no table of the schema kept, and
// no book left open without one of its tables.
TEST_F(OperationDBTest, ATableThatCannotBeMadeFailsTheOpenAndKeepsNoneOfTheSchema)
{
    // The same refusal is met twice, as the null pointer alone decides where the reason goes: into
    // the caller's string with no box, or into a single box.
    for (const bool takesReason : {true, false}) {
        SCOPED_TRACE(takesReason ? "reason to the caller" : "said in a box");
        // The second round needs an empty place: with the first round's file still there, creating
        // the two views again would fail.
        QDir(QFileInfo(bookFile()).path()).removeRecursively();
        // Views of these names are not tables, so the open tries to create
        // them, after most of the others.
        makeOldBook({QStringLiteral("CREATE VIEW Teiki AS SELECT 1 AS x"),
                     QStringLiteral("CREATE VIEW Prefs AS SELECT 1 AS x")});
        Platform::recordedMessages().clear();
        // Lowered again for each round, so that the check below speaks of this open: one that
        // failed must not report a Prefs table as made.
        App.BooSakuseiTablePref = false;
        QString reason;
        EXPECT_FALSE(operationDB::OpenKakeiboDB(kBook, takesReason ? &reason : nullptr));
        EXPECT_FALSE(operationDB::VededDB.isOpen());
        const QStringList m = messages();
        if (takesReason) {
            EXPECT_TRUE(m.isEmpty()) << m.join(u'|').toStdString();
            // Tables and views share one set of names in SQLite, so creating a table called Teiki
            // or Prefs is refused with these words while the view stands.
            EXPECT_TRUE(reason.contains(QStringLiteral("already exists"))) << reason.toStdString();
        } else {
            ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
            EXPECT_TRUE(m[0].contains(QStringLiteral("already exists"))) << m[0].toStdString();
        }
        EXPECT_FALSE(App.BooSakuseiTablePref);
        {
            // Looked at through a separate connection, because the program's own open would try to
            // make the schema again before anything could be read.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("oldbook"));
            db.setDatabaseName(bookFile());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT group_concat(name) FROM sqlite_master")) && q.next());
            // The query does not filter by type, so a leftover index would show as well as a
            // table. Just the two views remain: what was made ahead of the refusal has been taken
            // back.
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("Teiki,Prefs"));
            // The statement has stepped to its row but not past it, and SQLite counts it as
            // running until it is finished; it would then stand in the way of closing the
            // connection.
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("oldbook"));
    }
}

TEST_F(OperationDBTest, OnlyBookNamesOfTheFixedFormBecomePaths)
{
    // A good open comes first for two reasons: the data folder has a known content to compare
    // with, and VededDB has a file name that a rejected open could wrongly replace.
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    operationDB::CloseKakeiboDB();
    const QStringList before =
        QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The name is put into a path twice, as folder and as file, so one with a slash or dots could
    // lead out of the data folder. The other rows miss the form by a little: too few or too many
    // digits, a small k, a letter, full-width digits, which a Unicode digit test would let
    // through, and a space at the end.
    const QString rejected[] = {QString(),
                                QStringLiteral("Kakeibo_1"),
                                QStringLiteral("Kakeibo_00012"),
                                QStringLiteral("kakeibo_0001"),
                                QStringLiteral("Kakeibo_00a1"),
                                QStringLiteral("Kakeibo_０００１"),
                                QStringLiteral("../Kakeibo_0001"),
                                QStringLiteral("Kakeibo_0001/../../x"),
                                QStringLiteral("/tmp/Kakeibo_0001"),
                                QStringLiteral("Kakeibo_0001 ")};
    for (const QString &name : rejected) {
        Platform::recordedMessages().clear();
        EXPECT_FALSE(operationDB::OpenKakeiboDB(name)) << name.toStdString();
        // Comparing the whole list asks for exactly one box. A second message, for example from an
        // open tried after the refusal, would fail here as well.
        EXPECT_EQ(messages(), QStringList{QStringLiteral("DBの指定がありません")}) << name.toStdString();
    }
    // No folder or file may appear for a rejected name, so the refusal has to come before any path
    // is made.
    EXPECT_EQ(QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The connection of the last good open is left alone.
    EXPECT_EQ(operationDB::VededDB.databaseName(), bookFile());
}

TEST_F(OperationDBTest, FileThatCannotBeOpenedIsReportedWithTheDatabaseMessage)
{
    // A folder where the book file should be.
    ASSERT_TRUE(QDir().mkpath(bookFile()));

    EXPECT_FALSE(operationDB::OpenKakeiboDB(kBook));
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 1);
    const QString prefix = QStringLiteral("データベースの接続に失敗しました。");
    // The box is built in three parts: that the connection failed, the reason with the database's
    // own words in brackets, and then, on a new line, the way back.
    EXPECT_TRUE(m[0].startsWith(prefix + QStringLiteral("データのファイルを開けません（"))) << m[0].toStdString();
    // The way back to the records.
    EXPECT_TRUE(m[0].endsWith(QStringLiteral(
        "」）\n家計簿のウインドウの「ファイル」→「読み込み」→「バックアップ復元…」で最後のバックアップから新しい家計簿"
        "を作り、続いて出る家計簿の選択画面でその家計簿を開いてください（家計簿のウインドウがないときは、先に家計簿の選"
        "択画面でほかの家計簿を開くか、ほかに家計簿がなければ「家計簿作成」で作って開いてください）。")))
        << m[0].toStdString();
    // The failed open still leaves a registered connection behind, closed, so later calls on
    // VededDB meet a closed database and not an invalid one.
    EXPECT_TRUE(operationDB::VededDB.isValid());
    EXPECT_FALSE(operationDB::VededDB.isOpen());
}

} // namespace

namespace {

TEST_F(OperationDBTest, ABookInWalModeIsPutBackInRollbackJournalMode)
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    QSqlQuery q(operationDB::VededDB);
    // WAL mode is written into the file itself and outlasts the connection that set it. That is
    // how the next open comes to meet a book in this mode.
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
    ASSERT_EQ(q.value(0).toString(), QStringLiteral("wal"));
    q.finish();
    operationDB::CloseKakeiboDB();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    QSqlQuery check(operationDB::VededDB);
    ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA journal_mode")) && check.next());
    // "delete" is SQLite's name for the rollback journal that is removed at the end of each
    // transaction.
    EXPECT_EQ(check.value(0).toString(), QStringLiteral("delete"));
}

TEST_F(OperationDBTest, ABookThatCannotBeReadIsOneFailedOpenNeverAnEmptyBook)
{
    // Random bytes in place of the book.
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    operationDB::CloseKakeiboDB();
    {
        QFile f(bookFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 24 bytes a hundred times make 2400, well past the 100 bytes of a database header, so
        // SQLite has a whole header to refuse. A file of no bytes would not do: SQLite takes that
        // for a new, empty database.
        f.write(QByteArray("garbage, not a database ").repeated(100));
    }
    Platform::recordedMessages().clear();
    // The box is expected to call the book by this name. It is cleared right after the open,
    // because App is shared with the tests that follow.
    App.KakeiboName = QStringLiteral("壊れた家計簿");
    EXPECT_FALSE(operationDB::OpenKakeiboDB(kBook));
    App.KakeiboName.clear();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    const QString m = Platform::recordedMessages().first().message;
    EXPECT_TRUE(m.contains(QStringLiteral("壊れた家計簿")) && m.contains(QStringLiteral("not a database")))
        << m.toStdString();
    EXPECT_FALSE(operationDB::VededDB.isOpen());

    // A book another connection keeps locked: no table is created over it.
    QFile::remove(bookFile());
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    operationDB::CloseKakeiboDB();
    const int oldTimeout = operationDB::BusyTimeoutMs;
    // The open waits this long for a lock before it gives up, and the lock below does not go away
    // by itself. The old value is put back before the last open.
    operationDB::BusyTimeoutMs = 100;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        db.setDatabaseName(bookFile());
        ASSERT_TRUE(db.open());
        // An exclusive transaction keeps out readers too, so the open fails at its first read and
        // cannot get as far as creating a table.
        QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        // Dropped only within the open transaction; the ROLLBACK below brings Yosan back. The last
        // open then finds a complete book and has nothing to say.
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE Yosan"));
        Platform::recordedMessages().clear();
        EXPECT_FALSE(operationDB::OpenKakeiboDB(kBook));
        ASSERT_EQ(Platform::recordedMessages().size(), 1);
        // A file another program holds is got back by closing that program.
        EXPECT_TRUE(Platform::recordedMessages()[0].message.endsWith(
            QStringLiteral("家計簿のファイルを使っているほかのプログラムを終了してから、もう一度開いてください。")))
            << Platform::recordedMessages()[0].message.toStdString();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    operationDB::BusyTimeoutMs = oldTimeout;
    Platform::recordedMessages().clear();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// The login's upgrade of an older book while another program holds the book
// locked: its first column check fails, is said once, and no column is
// added; once the lock is gone the upgrade adds what the book lacks.
TEST_F(OperationDBTest, AnUpgradeWhoseColumnCheckFailsSaysItOnceAndAddsNothing)
{
    // Nearly the full layout: Hiyo lacks Yosan, and Sisan and Husai lack KaisiHiduke and
    // SyuryoHiduke. Those are the columns left for the upgrade to add.
    makeOldBook({QStringLiteral("CREATE TABLE Hiyo (HiyoID INTEGER, Kamoku TEXT, GroupID INTEGER, Junban INTEGER, "
                                "Sakujo INTEGER, PRIMARY KEY(HiyoID))"),
                 QStringLiteral("CREATE TABLE Sisan (SisanID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, "
                                "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, Junban INTEGER, Sakujo INTEGER, "
                                "PRIMARY KEY(SisanID))"),
                 QStringLiteral("CREATE TABLE Husai (HusaiID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, "
                                "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, KessaiKouzaID INTEGER, "
                                "HyojunSimeBi INTEGER, HyojunSimeDoniti INTEGER, HyojunKessaiBi INTEGER, "
                                "HyojunKessaiDoniti INTEGER, Junban INTEGER, Sakujo INTEGER, PRIMARY KEY(HusaiID))")});
    const int wait = operationDB::BusyTimeoutMs;
    // Shortened around the open, since the connection made here is the one on which the upgrade
    // later runs into the lock.
    operationDB::BusyTimeoutMs = 100;
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    operationDB::BusyTimeoutMs = wait;
    // With the flags down the open made none of these three tables itself, so there are old
    // columns for the upgrade to check.
    ASSERT_FALSE(App.BoolYosanTuikaZumi || App.BoolSisanKaisiHidukeTuikaZumi || App.BoolHusaiKaisiHidukeTuikaZumi);
    Platform::recordedMessages().clear();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(bookFile());
        ASSERT_TRUE(other.open());
        exec(other, QStringLiteral("BEGIN EXCLUSIVE"));
        // The lock shuts out reading as well as writing, so it is the look at the columns that
        // fails here, before any column could be added.
        EXPECT_FALSE(operationDB::UpgradeBookSchema());
        exec(other, QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // One box, and it is about Hiyo, the first table checked. Going on to Sisan and Husai after
    // that would have added a box for each.
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("家計簿の構造（支出費目の項目）を読み込めなかったため、確認できませんでした。"
                                         "データのファイルがほかのプログラムに使われています"
                                         "（database is locked）")});
    EXPECT_FALSE(columns(QStringLiteral("Hiyo")).contains(QStringLiteral("Yosan")));

    Platform::recordedMessages().clear();
    // The same connection is used again with no new open: the failed try leaves nothing behind
    // that keeps a later one from succeeding.
    EXPECT_TRUE(operationDB::UpgradeBookSchema());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_TRUE(columns(QStringLiteral("Hiyo")).contains(QStringLiteral("Yosan")));
    EXPECT_TRUE(columns(QStringLiteral("Husai")).contains(QStringLiteral("SyuryoHiduke")));
}

// An old book that cannot take its later columns (its file may only be read,
// or its folder takes no journal) is no upgraded book: the upgrade stops at
// the first column refused, adds nothing after it, and hands back one text in
// words with the way on; once the book can be written, the same upgrade adds
// every column.
TEST_F(OperationDBTest, AnUpgradeTheBookRefusesStopsAndSaysTheWayOn)
{
    // Each table has exactly two columns, so a count of two after the refused upgrade shows that
    // none was added.
    const QStringList oldTables{
        QStringLiteral("CREATE TABLE Hiyo (HiyoID INTEGER, Kamoku TEXT, PRIMARY KEY(HiyoID))"),
        QStringLiteral("CREATE TABLE Sisan (SisanID INTEGER, Kamoku TEXT, PRIMARY KEY(SisanID))"),
        QStringLiteral("CREATE TABLE Husai (HusaiID INTEGER, Kamoku TEXT, PRIMARY KEY(HusaiID))")};
    const QString wayOn =
        QStringLiteral("家計簿のフォルダとファイルを書き込めるようにしてから、もう一度開いてください。");
    // refuse makes the book unwritable and allow undoes it. They are run as a pair, so the next
    // case can delete the file and the teardown meets a folder that can be changed again.
    struct Case {
        const char *name;
        std::function<bool(OperationDBTest &)> refuse; // false: not possible here
        std::function<void(OperationDBTest &)> allow;
        QString reason;
    };
    const QList<Case> cases{
        {"a file that may only be read", [](OperationDBTest &) { return bool(UnwritableBook::MakeReadOnly()); },
         [](OperationDBTest &) { EXPECT_TRUE(UnwritableBook::MakeWritable()); },
         QStringLiteral(
             "データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベースに書き込もうとしました）")},
        {"a folder that takes no journal",
         [](OperationDBTest &t) { return Immutable::set(QFileInfo(t.bookFile()).path(), true); },
         [](OperationDBTest &t) { EXPECT_TRUE(Immutable::set(QFileInfo(t.bookFile()).path(), false)); },
         QStringLiteral("データのファイルがあるフォルダに書き込めないため、変更を記録できません")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        operationDB::CloseKakeiboDB();
        QFile::remove(bookFile());
        makeOldBook(oldTables);
        // Opened while the book can still be written: the open itself creates the missing tables
        // and would otherwise be the step that fails, not the upgrade.
        ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
        // A system on which the state cannot be brought about counts as a failure, not as a silent
        // pass. The other case is still tried, and allow is left out, as there is nothing to undo.
        if (!c.refuse(*this)) {
            ADD_FAILURE() << "cannot make the book unwritable here";
            continue;
        }
        Platform::recordedMessages().clear();
        QString failure;
        // With a string to fill, the upgrade hands its text to the caller and shows no box; the
        // call without one further down must show that same text.
        EXPECT_FALSE(operationDB::UpgradeBookSchema(&failure));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_TRUE(failure.startsWith(
            QStringLiteral("以前のバージョンの家計簿を今のバージョンの形式に更新できなかったため、開けません。") +
            c.reason))
            << failure.toStdString();
        // The reason differs between the two cases but the way on is the same, and it stands on a
        // line of its own at the end.
        EXPECT_TRUE(failure.endsWith(u'\n' + wayOn)) << failure.toStdString();
        EXPECT_FALSE(failure.contains(QStringLiteral("Error")));
        for (const char *table : {"Hiyo", "Sisan", "Husai"})
            EXPECT_EQ(columns(QLatin1String(table)).size(), 2) << table;
        // Shown when no text is asked for.
        EXPECT_FALSE(operationDB::UpgradeBookSchema());
        EXPECT_EQ(messages(), QStringList{failure});

        c.allow(*this);
        Platform::recordedMessages().clear();
        EXPECT_TRUE(operationDB::UpgradeBookSchema(&failure));
        // failure still holds the text of the refused try, so finding it empty shows that a
        // successful upgrade clears the caller's string.
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_TRUE(columns(QStringLiteral("Hiyo")).contains(QStringLiteral("Yosan")));
        EXPECT_TRUE(columns(QStringLiteral("Husai")).contains(QStringLiteral("SyuryoHiduke")));
    }
}

// A commit that another program's read holds off ends the transaction whole:
// the connection is back in autocommit, what it wrote is gone, and the next
// write is kept.
TEST_F(OperationDBTest, ACommitHeldOffEndsTheTransactionAndTheNextWriteIsKept)
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    QSqlDatabase &db = operationDB::VededDB;
    // A count that could not be read gives -1, so a failing query cannot pass for an empty table
    // in the check for 0.
    const auto count = [&] {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT count(*) FROM Diary")) && q.next() ? q.value(0).toLongLong() : -1;
    };
    {
        // Both objects last to the end of this block. The second transaction below therefore
        // starts with the reader gone.
        const HeldCommit::ShortWait wait;
        HeldCommit::Reader reader(bookFile());
        ASSERT_TRUE(reader.holding());
        ASSERT_TRUE(db.transaction());
        // In rollback journal mode one writer may work beside a reader, so this insert goes
        // through. It is the commit that needs the file to itself and finds the reader there.
        exec(db, QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240101, '元日')"));
        QSqlError failure;
        EXPECT_FALSE(operationDB::Commit(db, &failure));
        EXPECT_TRUE(operationDB::ErrorText(failure).contains(QStringLiteral("database is locked")))
            << operationDB::ErrorText(failure).toStdString();
        // SQLite leaves a transaction open when its COMMIT is refused as busy. If Commit did not
        // end it, the db.transaction() below would fail, being a BEGIN within a transaction.
        EXPECT_FALSE(operationDB::InTransaction(db));
        EXPECT_EQ(count(), 0);
    }
    ASSERT_TRUE(db.transaction());
    exec(db, QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240102, '二日')"));
    EXPECT_TRUE(operationDB::Commit(db));
    // Opened again so that the count comes from the file and not from work still pending on the
    // connection. The one row is the entry of 20240102; that of 20240101 went with the refused
    // commit.
    db.close();
    ASSERT_TRUE(db.open());
    EXPECT_EQ(count(), 1);
}

// What stands at a book's path, in words: nothing (or a file where a folder
// on the way should be), a folder, an empty file, another file, a loop of
// links (something put there, as the guard of the program's own files takes
// it); a look that fails is said as a look that failed, with the system's
// reason, never as another file in the book's place.
TEST_F(OperationDBTest, WhatStandsAtABooksPathIsSaidAndALookThatFailedIsSaidAsThat)
{
    const QString path = bookFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The POSIX calls below take the path as bytes in the file system's encoding, not as a
    // QString.
    const QByteArray native = QFile::encodeName(path);
    // Gives back a step to be run later in the loop. The bytes are copied into it, as the argument
    // is gone by then, while path outlives the loop and is taken by reference.
    const auto fileOf = [&path](const QByteArray &bytes) {
        return [&path, bytes] {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
    };
    const QString unseen = QStringLiteral("家計簿のファイルの場所を確かめられませんでした");
    const struct {
        const char *what;
        std::function<void()> put;
        // The error the look is made to fail with, or 0 for a real look. The loop of links is a
        // real one with 0 here: stat itself fails on it with ELOOP, and the answer is still that
        // something else stands there.
        int error;
        QString words;
    } cases[] = {
        {"nothing", {}, 0, HanyoMessageModule::TakenAwayFileWords()},
        {"a file on the way", {}, ENOTDIR, HanyoMessageModule::TakenAwayFileWords()},
        {"a folder", [&path] { ASSERT_TRUE(QDir().mkdir(path)); }, 0, HanyoMessageModule::FolderInPlaceWords()},
        {"an empty file", fileOf(QByteArray()), 0, HanyoMessageModule::EmptiedFileWords()},
        {"another file", fileOf("another"), 0, HanyoMessageModule::ReplacedFileWords()},
        {"a loop of links", [&native] { ASSERT_EQ(::symlink(native.constData(), native.constData()), 0); }, 0,
         HanyoMessageModule::ReplacedFileWords()},
        {"a look refused", {}, EACCES, unseen + QStringLiteral("（ファイルまたはフォルダを使う権限がありません）")},
        {"a look the disk failed", {}, EIO, unseen + QStringLiteral("（ディスクの読み書きでエラーが起きました）")},
    };
    operationDB::SetPathLook(&lookFailing);
    // Each round first clears the path in both ways, since rmdir takes a folder and unlink a file
    // or link. The call that does not fit simply fails, and its result is not looked at.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ::rmdir(native.constData());
        ::unlink(native.constData());
        // Cases without a step leave the path empty, so their answer comes from the error alone:
        // ENOTDIR reads as a file taken away, EACCES and EIO as a look that failed.
        if (c.put)
            c.put();
        failedLookError = c.error;
        EXPECT_EQ(operationDB::InPlaceWordsAt(path), c.words);
        failedLookError = 0;
    }
    // The look is set for the whole program, so it is put back to the system's for the tests that
    // follow. A failed ASSERT within a step leaves just that step, so this line is still reached.
    operationDB::SetPathLook(nullptr);
}

} // namespace

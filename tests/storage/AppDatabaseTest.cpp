// The application database: its tables, the default holiday rules of a new
// Syukujitu table and the two application settings.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/BrokenRead.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

namespace {

class AppDatabaseTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        operationDB::CloseAppDB();
        TempDataFolderTest::TearDown();
    }
    static QString scalar(const QString &sql)
    {
        QSqlQuery q(operationDB::AppDB);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    static void exec(const QString &sql)
    {
        QSqlQuery q(operationDB::AppDB);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    static QStringList messages()
    {
        QStringList list;
        for (const auto &m : Platform::recordedMessages())
            list << m.message;
        return list;
    }
};

TEST_F(AppDatabaseTest, FirstOpenCreatesTheFileTheThreeTablesAndTheDefaultRules)
{
    operationDB::OpenAppDB();
    ASSERT_TRUE(operationDB::AppDB.isOpen());
    EXPECT_EQ(operationDB::AppDB.connectionName(), QStringLiteral("AppDB"));
    EXPECT_EQ(TomekariApp::GetAppPrefs(), TomekariApp::GetTomekariFolder() + QStringLiteral("/TomekariPrefs.sqlite"));
    EXPECT_TRUE(QFile::exists(TomekariApp::GetAppPrefs()));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();

    const auto sql = [](const char *table) {
        return scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1'")
                          .arg(QLatin1String(table)));
    };
    EXPECT_EQ(sql("KakeiboList"),
              QStringLiteral("CREATE TABLE KakeiboList (KakeiboID INTEGER, KakeiboFileName TEXT, KakeiboName TEXT, "
                             "KakeiboJunban INTEGER, KakeiboTuikaNitiji TEXT, KakeiboLastOpenNitiji TEXT, "
                             "KakeiboSakujoNitiji TEXT, KakeiboSakujoFrag INTEGER, KakeiboMemo TEXT, "
                             "PRIMARY KEY(KakeiboID))"));
    EXPECT_EQ(
        sql("AppPrefs"),
        QStringLiteral("CREATE TABLE AppPrefs (ID INTEGER, AppPrefKey TEXT, AppPrefValue TEXT, PRIMARY KEY(ID))"));
    EXPECT_EQ(sql("Syukujitu"),
              QStringLiteral("CREATE TABLE Syukujitu (ID INTEGER, Sitei INTEGER, Tuki INTEGER, Niti INTEGER, Dainan "
                             "INTEGER, Youbi INTEGER, Nannohi TEXT, Kaisinen INTEGER, Syuryonen INTEGER, Hurikae "
                             "INTEGER, PRIMARY KEY(ID))"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")), QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Syukujitu")), QStringLiteral("45"));
}

TEST_F(AppDatabaseTest, LaterOpensAddOnlyMissingTablesAndRefillOnlyANewSyukujitu)
{
    operationDB::OpenAppDB();
    operationDB::CloseAppDB();
    operationDB::OpenAppDB();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Syukujitu")), QStringLiteral("45"));

    // An existing but empty table is the user's choice and stays empty.
    exec(QStringLiteral("DELETE FROM Syukujitu"));
    operationDB::OpenAppDB();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Syukujitu")), QStringLiteral("0"));

    exec(QStringLiteral("DROP TABLE Syukujitu"));
    exec(QStringLiteral("DROP TABLE AppPrefs"));
    operationDB::OpenAppDB();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Syukujitu")), QStringLiteral("45"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AppPrefs")), QStringLiteral("0"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(AppDatabaseTest, MissingDataFolderIsReportedWithTheDatabaseMessage)
{
    QDir(TomekariApp::GetTomekariFolder()).removeRecursively();
    operationDB::OpenAppDB();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral(
        "データベースの接続に失敗しました。データのファイルを開けません（データベースのファイルを開けませんでした")))
        << messages()[0].toStdString();
    EXPECT_FALSE(operationDB::AppDB.isOpen());
}

// The settings' read and write on an application database that does not
// open: one box each, saying which did not happen, the reason below it.
TEST_F(AppDatabaseTest, SettingsThatCannotBeReachedAreSaidOnceInWords)
{
    QDir(TomekariApp::GetTomekariFolder()).removeRecursively();
    const struct {
        const char *what;
        std::function<void()> run;
        QString words;
    } cases[] = {
        {"read", [] { App.LoadAppPrefs(); }, QStringLiteral("アプリケーションの設定を読み込めませんでした。")},
        {"write", [] { App.SaveAppPrefs(); }, QStringLiteral("アプリケーションの設定を保存できませんでした。")},
    };
    for (const auto &c : cases) {
        Platform::recordedMessages().clear();
        c.run();
        ASSERT_EQ(messages(), QStringList{c.words}) << c.what;
        EXPECT_TRUE(Platform::recordedMessages()[0].explanation.startsWith(
            QStringLiteral("データのファイルを開けません（データベースのファイルを開けませんでした")))
            << Platform::recordedMessages()[0].explanation.toStdString();
        EXPECT_FALSE(operationDB::AppDB.isOpen());
    }
}

TEST_F(AppDatabaseTest, SettingsRoundTripKeepsTheWholeBookID)
{
    const qint64 ids[] = {0, 1, 127, 128, 300, 5000000000LL, std::numeric_limits<qint64>::max()};
    for (qint64 id : ids) {
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = id;
        App.SaveAppPrefs();
        EXPECT_TRUE(operationDB::AppDB.isValid());
        EXPECT_FALSE(operationDB::AppDB.isOpen());
        App.AppKidouji = 0;
        App.AppKidouKakeiboID = -9;
        App.LoadAppPrefs();
        EXPECT_FALSE(operationDB::AppDB.isOpen());
        EXPECT_EQ(App.AppKidouji, 1);
        EXPECT_EQ(App.AppKidouKakeiboID, id);
    }
    operationDB::OpenAppDB();
    // Stored as before: decimal text, one row per key.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AppPrefValue FROM AppPrefs WHERE AppPrefKey = 'AppKidouKakeiboID'")),
              QStringLiteral("9223372036854775807"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AppPrefs")), QStringLiteral("2"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
}

TEST_F(AppDatabaseTest, StoredTextsReadAsTheirLeadingNumber)
{
    App.AppKidouji = 5;
    App.AppKidouKakeiboID = 5;
    App.LoadAppPrefs(); // a new database has no rows
    EXPECT_EQ(App.AppKidouji, 0);
    EXPECT_EQ(App.AppKidouKakeiboID, 0);

    struct Case {
        const char *kidouji, *bookID;
        qint8 expectKidouji;
        qint64 expectBookID;
    };
    const Case cases[] = {
        {"1", "12", 1, 12},   {"0", "4.9", 0, 4},       {"", "abc", 0, 0},
        {"257", "-3", 1, -3}, {"1xyz", "  42 ", 1, 42}, {"-1", "129", -1, 129},
    };
    for (const Case &c : cases) {
        operationDB::OpenAppDB();
        exec(QStringLiteral("DELETE FROM AppPrefs"));
        QSqlQuery q(operationDB::AppDB);
        q.prepare(QStringLiteral("INSERT INTO AppPrefs (AppPrefKey, AppPrefValue) VALUES ('AppKidouji', ?), "
                                 "('AppKidouKakeiboID', ?)"));
        q.addBindValue(QString::fromLatin1(c.kidouji));
        q.addBindValue(QString::fromLatin1(c.bookID));
        ASSERT_TRUE(q.exec());
        operationDB::CloseAppDB();
        App.LoadAppPrefs();
        EXPECT_EQ(App.AppKidouji, c.expectKidouji) << c.kidouji;
        EXPECT_EQ(App.AppKidouKakeiboID, c.expectBookID) << c.bookID;
    }
}

} // namespace

namespace {

// Makes a book file in the data folder the way a new book has it, keeping
// its display name when one is given.
void makeBook(const QString &name, const QString &shown = QString())
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(name));
    if (!shown.isEmpty())
        App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), shown);
    operationDB::CloseKakeiboDB();
}

TEST_F(AppDatabaseTest, ADamagedFileIsMovedAsideReportedOnceAndTheBooksAreListedAgain)
{
    const QByteArray random = QByteArray("this is no database at all, just bytes ").repeated(200);
    const struct {
        const char *what;
        QByteArray content;
    } cases[] = {{"empty", QByteArray()},
                 {"random", random},
                 {"truncated", QByteArray("SQLite format 3\0", 16) + random.left(50)}};
    for (const auto &c : cases) {
        operationDB::CloseAppDB();
        QDir(TomekariApp::GetTomekariFolder()).removeRecursively();
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        makeBook(QStringLiteral("Kakeibo_0002"), QStringLiteral("わが家"));
        makeBook(QStringLiteral("Kakeibo_0005"));
        QDir().mkpath(TomekariApp::GetTomekariFolder() + QStringLiteral("/Kakeibo_0007")); // no book file inside
        const QString file = TomekariApp::GetAppPrefs();
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        Platform::recordedMessages().clear();
        operationDB::OpenAppDB();
        EXPECT_EQ(messages().size(), 1) << c.what << ": " << messages().join(u'|').toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(KakeiboFileName || ':' || KakeiboName || ':' || "
                                        "KakeiboID || ':' || KakeiboJunban, ',') FROM KakeiboList")),
                  QStringLiteral("Kakeibo_0002:わが家:2:1,Kakeibo_0005:Kakeibo_0005:5:2"))
            << c.what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Syukujitu")), QStringLiteral("45")) << c.what;
        // The damaged file is kept under a new name, whole.
        const QStringList aside = QDir(TomekariApp::GetTomekariFolder())
                                      .entryList({QStringLiteral("TomekariPrefs.sqlite.damaged-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << c.what;
        // The box says the list is made again, names the folder without a
        // book file and the kept file in full; it gives no way back, for no
        // book is lost.
        const Platform::MessageRecord said = Platform::recordedMessages().value(0);
        EXPECT_TRUE(
            said.message.startsWith(QStringLiteral("アプリケーションのデータベースが壊れていたため、家計簿の一覧"
                                                   "を作り直しました。データフォルダにある家計簿を一覧に戻しました（2"
                                                   "冊）。次のフォルダの家計簿は一覧に戻せませんでした。フォルダはその"
                                                   "まま残してあります。\n「Kakeibo_0007」：家計簿のファイルがありませ"
                                                   "ん。\n")))
            << said.message.toStdString();
        EXPECT_TRUE(said.message.contains(QStringLiteral("「") + aside.first() + QStringLiteral("」"))) << c.what;
        EXPECT_TRUE(said.wayBack.isEmpty()) << said.wayBack.toStdString();
        QFile kept(QDir(TomekariApp::GetTomekariFolder()).filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content) << c.what;
        // The next open finds a sound file and says nothing.
        operationDB::CloseAppDB();
        Platform::recordedMessages().clear();
        operationDB::OpenAppDB();
        EXPECT_TRUE(messages().isEmpty()) << c.what;
    }
}

TEST_F(AppDatabaseTest, ALockedFileIsReportedAndLeftAsItIs)
{
    operationDB::OpenAppDB();
    operationDB::CloseAppDB();
    const int oldTimeout = operationDB::BusyTimeoutMs;
    operationDB::BusyTimeoutMs = 100;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        db.setDatabaseName(TomekariApp::GetAppPrefs());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO AppPrefs (AppPrefKey, AppPrefValue) VALUES ('a', 'b')"));
        Platform::recordedMessages().clear();
        operationDB::OpenAppDB();
        EXPECT_EQ(messages().size(), 1);
        EXPECT_TRUE(QDir(TomekariApp::GetTomekariFolder())
                        .entryList({QStringLiteral("TomekariPrefs.sqlite.damaged-*")}, QDir::Files)
                        .isEmpty());
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    operationDB::BusyTimeoutMs = oldTimeout;
}

// The list remade from a file damaged on a page of one table: the books come
// back under the names their own files keep, and of the holiday rules and the
// application settings what the damaged file still reads is kept (a table
// read whole as it was; of one that breaks off, the rows before the break);
// the box says what came back and what did not, and no way back.
TEST_F(AppDatabaseTest, TheRemadeListKeepsTheRulesTheSettingsAndTheNamesItCanRead)
{
    const QString ownRule =
        QStringLiteral("INSERT INTO Syukujitu (Sitei, Tuki, Niti, Dainan, Youbi, Nannohi, Kaisinen, "
                       "Syuryonen, Hurikae) VALUES (0, 6, 1, 0, 0, 'わが家の記念日', 2020, 9999, 0)");
    const QString ownSetting =
        QStringLiteral("INSERT INTO AppPrefs (AppPrefKey, AppPrefValue) VALUES ('AppKidouji', '1')");
    const auto filler = [](const char *table, const char *insert) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                              "INSERT INTO %1 %2 FROM n")
            .arg(QLatin1String(table), QLatin1String(insert));
    };
    const struct {
        const char *damaged;
        QString many;
        bool rulesWhole, settingsWhole;
    } cases[] = {
        {"KakeiboList",
         filler("KakeiboList", "(KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, KakeiboSakujoFrag, "
                               "KakeiboMemo) SELECT 100 + i, 'gone' || i, 'gone' || i, i, 1, printf('%.100c', 'm')"),
         true, true},
        {"Syukujitu",
         filler("Syukujitu", "(Sitei, Tuki, Niti, Dainan, Youbi, Nannohi, Kaisinen, Syuryonen, Hurikae) "
                             "SELECT 0, 7, 1 + i % 28, 0, 0, printf('%.100c', 'h'), 2000, 9999, 0"),
         false, true},
        {"AppPrefs", filler("AppPrefs", "(AppPrefKey, AppPrefValue) SELECT 'Filler' || i, printf('%.100c', 'v')"), true,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damaged);
        operationDB::CloseAppDB();
        QDir(TomekariApp::GetTomekariFolder()).removeRecursively();
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        makeBook(QStringLiteral("Kakeibo_0001"), QStringLiteral("本"));
        makeBook(QStringLiteral("Kakeibo_0003"));
        operationDB::OpenAppDB();
        exec(ownRule);
        exec(ownSetting);
        // A book whose own file keeps no name is named as the list named it.
        exec(QStringLiteral("INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban) "
                            "VALUES (3, 'Kakeibo_0003', 'リストの名', 2)"));
        exec(c.many);
        // What a read of the damaged tables still gives, in the order the
        // remake reads them.
        ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::AppDB, QLatin1String(c.damaged)));
        ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::AppDB, QLatin1String(c.damaged)));
        QStringList rulesRead;
        {
            QSqlQuery q(operationDB::AppDB);
            q.exec(QStringLiteral("SELECT Nannohi FROM Syukujitu ORDER BY ID"));
            while (q.next())
                rulesRead << q.value(0).toString();
        }
        Platform::recordedMessages().clear();

        const QString aside = operationDB::RemakeAppDB();
        ASSERT_FALSE(aside.isEmpty());
        ASSERT_TRUE(operationDB::AppDB.isOpen());
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(KakeiboFileName || ':' || KakeiboName, ',') FROM "
                                        "KakeiboList")),
                  QStringLiteral("Kakeibo_0001:本,Kakeibo_0003:リストの名"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Syukujitu WHERE Nannohi = 'わが家の記念日'")),
                  QStringLiteral("1"));
        // The default rules stay whole; of the user's rules those read.
        const qint64 ownRead = rulesRead.size() - 45;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Syukujitu")),
                  QString::number(c.rulesWhole ? 46 : 45 + ownRead));
        EXPECT_EQ(scalar(QStringLiteral("SELECT AppPrefValue FROM AppPrefs WHERE AppPrefKey = 'AppKidouji'")),
                  QStringLiteral("1"));
        const qint64 fillers = scalar(QStringLiteral("SELECT COUNT(*) FROM AppPrefs")).toLongLong() - 1;
        if (c.settingsWhole)
            EXPECT_EQ(fillers, QLatin1String(c.damaged) == QLatin1String("AppPrefs") ? 400 : 0);
        else
            EXPECT_GT(fillers, 0);

        const QString text = operationDB::RemadeListText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("家計簿の一覧を作り直しました。データフォルダにある家計簿は、"
                                                   "すべて一覧に戻しました（2冊）。")))
            << text.toStdString();
        // Every book comes back shown, in folder order, without its memo.
        EXPECT_TRUE(text.contains(
            QStringLiteral("隠していた家計簿も表示される状態で戻り、一覧の並び順とメモは引き継いでいません。")))
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("祝日の設定は元のファイルから引き継ぎました。")), c.rulesWhole)
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("アプリケーションの設定は元のファイルから引き継ぎました。")),
                  c.settingsWhole)
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("元のファイルは「") + QFileInfo(aside).fileName() +
                                  QStringLiteral("」として残してあります。")))
            << text.toStdString();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        // Shown, it gets no way back: the books are all there.
        HanyoMessageModule::MsgHanyoBox(text);
        ASSERT_EQ(Platform::recordedMessages().size(), 1);
        EXPECT_TRUE(Platform::recordedMessages()[0].wayBack.isEmpty());
    }
}

// Two books that keep one name in their own files (a copy restored by an
// older version keeps the name of the book it came from): the old list's
// readable row decides which keeps it, and the other takes the name its row
// gives, else its folder; with no row for the name, the first folder keeps it.
TEST_F(AppDatabaseTest, TheRemadeListGivesANameTwoBooksKeepToTheBookTheOldListNamesSo)
{
    const struct {
        const char *rows; // the old list's rows, as (file, name) pairs of an INSERT
        const char *listed;
    } cases[] = {
        {"('Kakeibo_0001', '本'), ('Kakeibo_0002', '本の復元')",
         "Kakeibo_0001:本,Kakeibo_0002:本の復元,Kakeibo_0004:Kakeibo_0004"},
        {"('Kakeibo_0001', '古い名'), ('Kakeibo_0002', '本')",
         "Kakeibo_0001:古い名,Kakeibo_0002:本,Kakeibo_0004:Kakeibo_0004"},
        {"('Kakeibo_0002', '本の復元')", "Kakeibo_0001:本,Kakeibo_0002:本の復元,Kakeibo_0004:Kakeibo_0004"},
        {"('Kakeibo_0004', '本')", "Kakeibo_0001:Kakeibo_0001,Kakeibo_0002:Kakeibo_0002,Kakeibo_0004:本"},
        {nullptr, "Kakeibo_0001:本,Kakeibo_0002:Kakeibo_0002,Kakeibo_0004:Kakeibo_0004"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows ? c.rows : "no rows");
        operationDB::CloseAppDB();
        QDir(TomekariApp::GetTomekariFolder()).removeRecursively();
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        makeBook(QStringLiteral("Kakeibo_0001"), QStringLiteral("本"));
        makeBook(QStringLiteral("Kakeibo_0002"), QStringLiteral("本"));
        makeBook(QStringLiteral("Kakeibo_0004"));
        operationDB::OpenAppDB();
        if (c.rows)
            exec(QStringLiteral("INSERT INTO KakeiboList (KakeiboFileName, KakeiboName) VALUES ") +
                 QString::fromUtf8(c.rows));
        ASSERT_FALSE(operationDB::RemakeAppDB().isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(KakeiboFileName || ':' || KakeiboName, ',') FROM "
                                        "(SELECT * FROM KakeiboList ORDER BY KakeiboFileName)")),
                  QString::fromUtf8(c.listed));
    }
}

// A list remade whose settings, read whole from the damaged file, cannot be
// written into the new one (two rows of one ID, which the new table refuses):
// its one box says that they were not written, and the write's reason, never
// that they could not be read.
TEST_F(AppDatabaseTest, TheRemadeListSaysTheSettingsItCouldNotWriteAndWhy)
{
    makeBook(QStringLiteral("Kakeibo_0001"), QStringLiteral("本"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old list"));
        db.setDatabaseName(TomekariApp::GetAppPrefs());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE AppPrefs (ID INTEGER, AppPrefKey TEXT, "
                                                      "AppPrefValue TEXT)")));
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("INSERT INTO AppPrefs VALUES (1, 'a', '1'), (1, 'b', '2')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old list"));
    Platform::recordedMessages().clear();

    operationDB::OpenAppDB();
    ASSERT_TRUE(operationDB::AppDB.isOpen());
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(KakeiboFileName || ':' || KakeiboName) FROM KakeiboList")),
              QStringLiteral("Kakeibo_0001:本"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AppPrefs")), QStringLiteral("0"));
    ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
    const QString text = messages().first();
    EXPECT_TRUE(text.contains(QStringLiteral("アプリケーションの設定は新しいファイルに書き込めなかったため引き継げず、"
                                             "最初の設定（起動時に開く家計簿など）になっています。")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("アプリケーションの設定は元のファイルから読めなかった")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n同じ値がすでに記録されているため、書き込めません"
                                             "（UNIQUE constraint failed: AppPrefs.ID）")))
        << text.toStdString();
}

} // namespace

// Login of a book: the schema upgrades by the stored version stamp, the stop
// for an inconsistent book, and the questions about due entries and payments.
#include "AppFixture.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlRecord>

#include "core/PostingHooks.h"
#include "platform/Clock.h"
#include "platform/WaitCursor.h"
#include "storage/FindModuleGlobals.h"
#include "ui/kit/ListBox.h"
#include "ui/main/MainWindow.h"

namespace {

// Checks what App.LogIn does to a book by preparing the book's database first, logging in, and
// then reading the global state left behind. App, the operationDB connections, the Platform
// records and the dialog scripts are shared by fixture, tests and login alike, so the order
// matters: rows and settings are written and the book closed again before the login, and answers
// to questions are queued before it too. Afterwards the tests query VededDB while the book is
// still open, and TearDown logs out.
class LoginTest : public AppTest {
protected:
    // The messages are cleared after the book is added, so that whatever a test finds recorded
    // comes from its own steps and not from the preparation.
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("本"), 1);
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        // Logs out only where a login left a book open. A start that was stopped leaves
        // BooAtAppStart set, and then there is no completed login to undo.
        if (!App.UserName.isEmpty() && !App.BooAtAppStart)
            App.LogOut();
        AppTest::TearDown();
    }
    // Opens and closes the book on its own, so the login that follows opens it afresh and reads
    // the stamp from the stored settings.
    static void setStamp(const QString &stamp)
    {
        operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001"));
        App.SavePrefKobetu(QStringLiteral("lstver"), stamp);
        operationDB::CloseKakeiboDB();
    }
    // The result of LogIn is dropped on purpose of the callers: they judge the login by messages,
    // windows and App's flags.
    static void login()
    {
        App.UserName = QStringLiteral("Kakeibo_0001");
        App.LogIn();
    }
};

TEST_F(LoginTest, AnOlderOrLostStampAddsOnlyTheColumnsTheBookLacks)
{
    // The book has every column already: whatever its stamp says (an empty
    // one included, as when the settings lost it), login adds nothing and
    // shows nothing, at every login.
    for (const char *stamp : {"300000008", "300000009", "300000018", "", "300000019"}) {
        setStamp(QLatin1String(stamp));
        // The second round logs in with whatever stamp the first one left in the book, so a login
        // that is quiet only once would be caught.
        for (int round = 0; round < 2; ++round) {
            Platform::recordedMessages().clear();
            login();
            EXPECT_TRUE(shownMessages().isEmpty()) << stamp << ": " << shownMessages().join(u'/').toStdString();
            EXPECT_NE(MainWindow::current(), nullptr);
            App.LogOut();
        }
    }
}

TEST_F(LoginTest, ABookOfAnOlderSchemaGetsItsColumnsQuietly)
{
    // A book of an older layout that has no settings yet: its entries, its
    // accounts before the budget and the accounts' dates came, its settings
    // table, and none of the tables later versions added.
    const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
    // Book 2 was never added by the fixture, and SQLite creates a missing file but not a missing
    // directory.
    QDir().mkpath(QFileInfo(file).path());
    QStringList older;
    // Takes today's statements for the three tables whose layout is not under test. The match
    // includes the space and the opening parenthesis, so a table whose name merely begins the same
    // way is not picked up.
    for (const QString &sql : operationDB::BookTableStatements())
        for (const char *table : {"VededData", "Syueki", "Prefs"})
            if (sql.startsWith(QStringLiteral("CREATE TABLE %1 (").arg(QLatin1String(table))))
                older << sql;
    older << QStringLiteral("CREATE TABLE Hiyo (HiyoID INTEGER, Kamoku TEXT, GroupID INTEGER, Junban INTEGER, "
                            "Sakujo INTEGER, PRIMARY KEY(HiyoID))")
          << QStringLiteral("CREATE TABLE Sisan (SisanID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, "
                            "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, Junban INTEGER, Sakujo INTEGER, "
                            "PRIMARY KEY(SisanID))")
          << QStringLiteral("CREATE TABLE Husai (HusaiID INTEGER, Kamoku TEXT, GroupID INTEGER, TukaID INTEGER, "
                            "KaisiZandaka INTEGER, SaisyuZandaka INTEGER, KessaiKouzaID INTEGER, HyojunSimeBi "
                            "INTEGER, HyojunSimeDoniti INTEGER, HyojunKessaiBi INTEGER, HyojunKessaiDoniti INTEGER, "
                            "Junban INTEGER, Sakujo INTEGER, PRIMARY KEY(HusaiID))");
    // Three statements picked from the list plus the three written out above. A changed spelling
    // in the list would leave fewer, and the test stops here instead of building a wrong book.
    ASSERT_EQ(older.size(), 6);
    {
        // The block ends the life of the connection object before removeDatabase is called; Qt
        // warns about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const QString &sql : older)
            ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    App.UserName = QStringLiteral("Kakeibo_0002");
    App.LogIn();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'/').toStdString();
    EXPECT_TRUE(operationDB::VededDB.record(QStringLiteral("Hiyo")).contains(QStringLiteral("Yosan")));
    for (const char *table : {"Sisan", "Husai"})
        EXPECT_TRUE(operationDB::VededDB.record(QLatin1String(table)).contains(QStringLiteral("SyuryoHiduke")))
            << table;
    // Six tables were created above, so thirteen means the login brought seven more. A failed
    // listing falls back to an empty list and counts as 0, which fails here.
    EXPECT_EQ(operationDB::TableNames(operationDB::VededDB).value_or(QStringList()).size(), 13);
    // Not in the book list: the title names no book.
    EXPECT_EQ(MainWindow::current()->windowTitle(), QStringLiteral("vavir : "));
}

TEST_F(LoginTest, AnInconsistentStampStopsTheProgram)
{
    // One above 300000019, the highest stamp that logs in quietly in the first test.
    setStamp(QStringLiteral("300000020"));
    QString alert;
    // Has to be pushed before the login, which runs the dialog. EXPECT_NE does not leave the
    // lambda, hence the separate null check before the text is read.
    Kit::Script::push([&alert](QDialog &d) {
        auto *box = qobject_cast<QMessageBox *>(&d);
        EXPECT_NE(box, nullptr);
        if (box)
            alert = box->text();
        return int(QMessageBox::Ok);
    });
    login();
    EXPECT_EQ(alert, QStringLiteral("不整合の検知\r起動時\rバージョン"));
    EXPECT_TRUE(App.BooAtAppStart);
    EXPECT_TRUE(App.QuitRequested);
    EXPECT_EQ(MainWindow::current(), nullptr);
    // The opening was recorded before the stop.
    operationDB::OpenAppDB();
    QSqlQuery q(operationDB::AppDB);
    q.exec(QStringLiteral("SELECT KakeiboLastOpenNitiji FROM KakeiboList WHERE KakeiboID = 1"));
    ASSERT_TRUE(q.next());
    // Checks the length only, since the moment itself depends on the clock.
    EXPECT_EQ(q.value(0).toString().size(), 14);
}

TEST_F(LoginTest, DueRecurringEntriesAndPaymentsAreOffered)
{
    operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001"));
    // The entry is due on day 1 of 202001, long past, so the login has something to ask about.
    QSqlQuery(operationDB::VededDB)
        .exec(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                             "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                             "JikaiNengetu, Sakujo) VALUES (1, 0, 4, 1, 500, 1, 1, 500, '家賃', 1, 202001, 0)"));
    QSqlQuery(operationDB::VededDB)
        .exec(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                             "SiharaiKingaku, SiharaiSumi) VALUES (1, 20200110, 1, 1, 300, 0)"));
    operationDB::CloseKakeiboDB();

    Platform::scriptedQuestionAnswers() = {2, -1}; // "今は実行しない", then Esc
    login();
    QStringList asked;
    for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
        asked << q.message;
    // Comparing the whole list also fixes the order of the two questions and rules out a third.
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("毎月の記帳で、記帳日の到来したものがあります。予定どおり記帳しますか。"),
                           QStringLiteral("期日の到来した支払があります。到来分の明細を表示しますか？")}));
    EXPECT_FALSE(App.BLogOut);
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM VededData"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 0); // nothing posted
}

TEST_F(LoginTest, AcceptedRecurringEntriesArePostedUnderTheWaitCursor)
{
    operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001"));
    QSqlQuery(operationDB::VededDB)
        .exec(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                             "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                             "JikaiNengetu, Sakujo) VALUES (1, 0, 4, 1, 500, 1, 1, 500, '家賃', 1, 202001, 0)"));
    operationDB::CloseKakeiboDB();

    const auto saved = PostingHooks::ShowRegularBatch;
    // Stays at -1 if the hook is never called, so the check for a depth above 0 also proves that
    // the posting went through it.
    int depthWhilePosting = -1;
    PostingHooks::ShowRegularBatch = [&](const QString &, const QString &) {
        depthWhilePosting = Platform::waitCursorDepth();
        return true;
    };
    Platform::scriptedQuestionAnswers() = {1};
    login();
    // Restored before the checks: ASSERT_TRUE may return early, and the lambda refers to a local
    // variable that is gone once the test ends.
    PostingHooks::ShowRegularBatch = saved;

    EXPECT_GT(depthWhilePosting, 0);
    EXPECT_EQ(Platform::waitCursorDepth(), 0);
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM VededData"));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toLongLong(), 0);
}

} // namespace

namespace {

TEST_F(LoginTest, TheDayPageShowsWhatTheRecurringPostingsBooked)
{
    // Due today, so the page the login opens on gets the entry.
    const int today = Platform::clock().now().date().day();
    operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001"));
    QSqlQuery ins(operationDB::VededDB);
    ins.prepare(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                               "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                               "JikaiNengetu, Sakujo) VALUES (?, 0, 4, 1, 500, 1, 1, 500, '家賃', 1, ?, 0)"));
    ins.addBindValue(today);
    ins.addBindValue(Platform::clock().now().date().toString(QStringLiteral("yyyyMM")).toLongLong());
    ASSERT_TRUE(ins.exec());
    operationDB::CloseKakeiboDB();

    Platform::scriptedQuestionAnswers() = {1};
    login();
    MainWindow *m = MainWindow::current();
    ASSERT_NE(m, nullptr);
    bool shown = false;
    // Searches every cell, so the test does not depend on the row or column the text lands in. An
    // empty list leaves shown false and fails.
    for (int r = 0; r < m->BrauzHyojiListBox->ListCount(); ++r)
        for (int c = 0; c < m->BrauzHyojiListBox->ColumnCount(); ++c)
            shown = shown || m->BrauzHyojiListBox->Cell(r, c) == QStringLiteral("家賃");
    EXPECT_TRUE(shown);
}

} // namespace

namespace {

TEST_F(LoginTest, LoginResetsTheResultWindowFrameBeforeTheBookSettings)
{
    operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001"));
    App.SavePrefKobetu(QStringLiteral("FWinLeft"), QStringLiteral("333"));
    App.SavePrefKobetu(QStringLiteral("FWinTop"), QStringLiteral("222"));
    App.SavePrefKobetu(QStringLiteral("FWinWidth"), QStringLiteral("500"));
    operationDB::CloseKakeiboDB();
    // Neither -1 nor the stored 333 and 222 equals the expected 140 and 80, so those values can
    // only come from the login's reset.
    FindModule::FWinLeft = FindModule::FWinTop = -1;
    login();
    EXPECT_EQ(FindModule::FWinLeft, 140);
    EXPECT_EQ(FindModule::FWinTop, 80);
    // The book's settings follow: the result window's size and the search
    // window's own place.
    EXPECT_EQ(FindModule::FWinWidth, 500);
    // The stored FWinLeft and FWinTop arrive in App's fields, while FindModule's fields of the
    // same names keep the reset values.
    EXPECT_EQ(App.FWinLeft, 333);
    EXPECT_EQ(App.FWinTop, 222);
}

} // namespace

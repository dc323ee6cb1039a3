// Quitting through the File menu while the book or the application database
// can no longer be written: one question names what cannot be stored, and
// given up the program ends without a box; the logout and the program's end
// say their failures in one box.
#include "AppFixture.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/AppMenu.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "support/FailingWrites.h"
#include "support/FullDisk.h"
#include "support/HeldCommit.h"
#include "support/ImmutableFolder.h"
#include "support/QuestionsAsBoxes.h"
#include "support/ReadSweep.h"
#include "support/ShownBoxes.h"
#include "storage/SettingsKeys.h"
#include "support/UnwritableBook.h"
#include "ui/kit/Menus.h"

namespace {

class QuitTest : public AppTest {
protected:
    // The book's connection opened again with SQLite's read-only open, as a
    // folder turned read-only leaves it (file modes do not bind the tests,
    // which run as root).
    static void bookReadOnly()
    {
        QSqlDatabase &db = operationDB::VededDB;
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;") + operationDB::BusyTimeoutOption());
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    // The book as left on an earlier day than the page shown, opening as
    // `opening` says (KidoujiOpenDate): stored, and loaded so.
    static void leftOnAnEarlierDay(qint64 opening = 0)
    {
        QSqlQuery q(operationDB::VededDB);
        for (const auto &[key, value] : {std::pair{"KidoujiZenkaiSyuryoDate", QStringLiteral("20200101")},
                                         std::pair{"KidoujiOpenDate", QString::number(opening)}}) {
            q.prepare(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = ?"));
            q.addBindValue(value);
            q.addBindValue(QString::fromLatin1(key));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            ASSERT_EQ(q.numRowsAffected(), 1) << key;
        }
        ASSERT_TRUE(Settings::LoadBookSettings({}));
        ASSERT_EQ(App.KidoujiOpenDate, opening);
    }
    // The application database is opened anew for each use; its file's
    // write version (header byte 18) above 2 makes SQLite open it read-only
    // on every connection.
    static void appDatabaseReadOnly()
    {
        operationDB::CloseAppDB();
        QFile f(dataPath(QStringLiteral("TomekariPrefs.sqlite")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        ASSERT_EQ(f.write("\x03", 1), 1);
    }
};

// 終了 with the book, the application database or both unwritable, and with
// a setting of each changed or the diary typed: one question names the
// texts and the settings that changed; 破棄する ends the program without a
// box. Nothing changed, nothing is written: the program ends without a
// question or a box.
TEST_F(QuitTest, ASettingsSaveThatCannotWriteIsAskedOnceAndGivenUpTheProgramEnds)
{
    const auto both = [] {
        bookReadOnly();
        appDatabaseReadOnly();
    };
    const auto book = [] { App.MisaiCheckNisuu = App.MisaiCheckNisuu == 9 ? 8 : 9; };
    const auto app = [] { App.AppKidouji = App.AppKidouji == 1 ? 0 : 1; };
    const auto none = [] {};
    const struct {
        const char *name;
        std::function<void()> unwritable;
        std::function<void()> change;
        bool diary;
        QString asked; // none where nothing is to be stored
    } cases[] = {
        {"book", bookReadOnly, book, false,
         QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？")},
        {"application database", appDatabaseReadOnly, [&] { book(), app(); }, false,
         QStringLiteral("アプリケーションの設定を保存できませんでした。破棄して終了しますか？")},
        {"both", both, [&] { book(), app(); }, false,
         QStringLiteral("家計簿の設定とアプリケーションの設定を保存できませんでした。破棄して終了しますか？")},
        {"book, the diary typed", bookReadOnly, book, true,
         QStringLiteral("入力した日記（%1）と家計簿の設定を保存できませんでした。破棄して終了しますか？")},
        {"book, the diary typed, no setting changed", bookReadOnly, none, true,
         QStringLiteral("入力した日記（%1）を保存できませんでした。破棄して終了しますか？")},
        {"book, nothing changed", bookReadOnly, none, false, QString()},
        {"application database, nothing changed", appDatabaseReadOnly, none, false, QString()},
        {"both, nothing changed", both, none, false, QString()},
        // Opened on today, the day after the page the book was last left
        // on: a page left that no opening reads is no change to ask about.
        {"book, nothing changed, left on an earlier day", [] { leftOnAnEarlierDay(), bookReadOnly(); }, none, false,
         QString()},
        // Set to open on the page left, and left on another page: a book
        // opened read-only keeps no page left, and the user set nothing.
        {"book, opening on the page left, another page left", [] { leftOnAnEarlierDay(2), bookReadOnly(); }, none,
         false, QString()},
        // The same with a setting changed: only that is asked about.
        {"book, opening on the page left, another page left, a setting changed",
         [] { leftOnAnEarlierDay(2), bookReadOnly(); }, book, false,
         QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c == &cases[0])
            answerName(QStringLiteral("本")); // the first run creates the book
        QString asked = c.asked;
        QTimer::singleShot(0, [&c, &asked] {
            // run() installed the real message window; the boxes of the
            // quit are recorded instead.
            Platform::setMessageService(nullptr);
            Platform::recordedMessages().clear();
            Platform::recordedQuestions().clear();
            c.unwritable();
            c.change();
            if (c.diary) {
                MainWindow::current()->NikkiField->setPlainText(QStringLiteral("終了前"));
                const DateValue &d = DateModule::NowPagedate;
                asked = asked.arg(QStringLiteral("%1年%2月%3日").arg(d.Year()).arg(d.Month()).arg(d.Day()));
            }
            // 破棄する, should anything be asked.
            Platform::scriptedQuestionAnswers() = {2};
            Kit::menus().choose(QStringLiteral("FileQuit"));
        });
        EXPECT_EQ(Startup::run(*qApp), 0);
        Platform::setMessageService(nullptr);
        EXPECT_TRUE(App.QuitRequested);
        EXPECT_FALSE(operationDB::VededDB.isOpen());
        EXPECT_TRUE(App.UserName.isEmpty());
        QCoreApplication::processEvents();
        if (asked.isEmpty()) {
            EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
                << Platform::recordedQuestions().value(0).message.toStdString();
            Platform::scriptedQuestionAnswers().clear();
        } else {
            ASSERT_EQ(Platform::recordedQuestions().size(), 1);
            EXPECT_EQ(Platform::recordedQuestions()[0].message, asked);
            EXPECT_EQ(Platform::recordedQuestions()[0].explanation,
                      QStringLiteral("データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベース"
                                     "に書き込もうとしました）"));
        }
        EXPECT_TRUE(ShownBoxes::messages().isEmpty()) << shownMessages().join(u'|').toStdString();
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        closeAllWindows();
        resetApp();
        // The next case starts on an application database that takes
        // writes again (the book is opened anew by the start).
        QFile f(dataPath(QStringLiteral("TomekariPrefs.sqlite")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x01", 1) == 1);
    }
}

// The logout and the program's end on books and folders that take no
// writes, with a setting changed and the automatic backup on: the backup's
// failure and the settings' are one box naming them all.
class LogoutBoxesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        Kit::windows();
        AppMenu::Install();
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        bookFolder = QFileInfo(operationDB::VededDB.databaseName()).absolutePath();
        backups = dataPath(QStringLiteral("バックアップ"));
        ASSERT_TRUE(QDir().mkpath(backups));
        BackUpModule::intAutoBackUp = 1;
        BackUpModule::FolderBackUp = backups;
        App.MisaiCheckNisuu = 9; // differs from the stored setting
    }
    void TearDown() override
    {
        Immutable::set(backups, false);
        Immutable::set(bookFolder, false);
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        closeAllWindows();
        AppTest::TearDown();
    }
    QString bookFolder, backups;
};

TEST_F(LogoutBoxesTest, TheBackupAndTheSettingsNotStoredAreOneBox)
{
    enum class How { ReadOnly, Immutable, Full };
    const struct {
        const char *name;
        How how;
    } cases[] = {
        {"a read-only book", How::ReadOnly}, {"an immutable folder", How::Immutable}, {"a full disk", How::Full}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FullDisk> full;
        switch (c.how) {
        case How::ReadOnly:
            ASSERT_TRUE(UnwritableBook::MakeReadOnly());
            if (!Immutable::set(backups, true))
                GTEST_SKIP() << "this file system has no immutable folders";
            break;
        case How::Immutable:
            if (!Immutable::set(bookFolder, true) || !Immutable::set(backups, true))
                GTEST_SKIP() << "this file system has no immutable folders";
            break;
        case How::Full:
            BackUpModule::FolderBackUp = bookFolder;
            full.emplace(bookFolder);
            if (!full->ok())
                GTEST_SKIP() << "no right to mount a file system here";
            break;
        }
        // As a switch or a new book leaves it: the box names the book left.
        App.LogOut();
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(shown[0].message,
                  QStringLiteral("自動バックアップに失敗しました。家計簿「A」の設定を保存できませんでした。"));
        EXPECT_FALSE(shown[0].explanation.isEmpty());
        Platform::recordedMessages().clear();
        full.reset();
        Immutable::set(backups, false);
        Immutable::set(bookFolder, false);
        if (c.how == How::ReadOnly)
            ASSERT_TRUE(UnwritableBook::MakeWritable());
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        Platform::recordedMessages().clear();
        // The login read the book's own backup settings.
        BackUpModule::intAutoBackUp = 1;
        BackUpModule::FolderBackUp = backups;
        App.MisaiCheckNisuu = 9;
    }
}

// The program's end reached with the settings not given up (the question's
// stores went through, the disk filled since): the book's settings, the
// application's and the backup are one box.
TEST_F(LogoutBoxesTest, TheEndsStoresThatFailAreOneBox)
{
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    if (!Immutable::set(backups, true))
        GTEST_SKIP() << "this file system has no immutable folders";
    operationDB::CloseAppDB();
    {
        QFile f(dataPath(QStringLiteral("TomekariPrefs.sqlite")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x03", 1) == 1);
    }
    App.Event_Close();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(shown[0].message, QStringLiteral("自動バックアップに失敗しました。家計簿の設定とアプリケーションの設定を"
                                               "保存できませんでした。"));
    Platform::recordedMessages().clear();
    QFile f(dataPath(QStringLiteral("TomekariPrefs.sqlite")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x01", 1) == 1);
}

// The quit's one store: what changed of the book's settings (the day
// page's frame and the page left among them) and of the application's,
// each in one transaction before its question; the program's end after it
// writes nothing more.
class QuitStoreTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        Kit::windows();
        AppMenu::Install();
        // The book as a logout leaves it, and the start settings stored: the
        // quit starts from settings nobody changed.
        logIn();
        App.LogOut();
        App.SaveAppPrefs();
        logIn();
    }
    void TearDown() override
    {
        FailingWrites::Disarm();
        App.QuitRequested = false;
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        closeAllWindows();
        AppTest::TearDown();
    }
    static void logIn()
    {
        App.QuitRequested = false;
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        ASSERT_TRUE(MainWindow::current());
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    }
    // A setting, the day page moved and another page shown.
    static void change()
    {
        App.MisaiCheckNisuu = 9;
        MainWindow &mw = *MainWindow::current();
        mw.move(mw.x() + 37, mw.y() + 23);
        DateModule::NowPagedate = DateValue(2024, 3, 4);
        mw.LoadDayFile();
    }
    // 終了 as the program runs it: its store and question, then the end.
    static void quit()
    {
        Kit::menus().choose(QStringLiteral("FileQuit"));
        App.Event_Close();
    }
    // The keys change() touches, as A's file holds them.
    static QString stored()
    {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("quit_store_look"));
            db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
            QSqlQuery q(db);
            if (db.open() && q.exec(QStringLiteral("SELECT PrefKey, PrefValue FROM Prefs WHERE PrefKey IN "
                                                   "('MisaiCheckNisuu', 'MainWinLeft', 'MainWinTop', "
                                                   "'KidoujiZenkaiSyuryoDate') ORDER BY PrefKey, rowid")))
                while (q.next())
                    out << q.value(0).toString() + u'=' + q.value(1).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("quit_store_look"));
        return out.join(u' ');
    }
};

// The writes of the book and of the list of books, counted across 終了: all
// of them the quit's own store, none the end's; the book holds what changed.
TEST_F(QuitStoreTest, TheQuitStoresWhatChangedOnceAndTheEndWritesNothingMore)
{
    const struct {
        const char *name;
        QString file;
    } cases[] = {
        {"the book", operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"))},
        {"the list of books", TomekariApp::GetAppPrefs()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0])
            logIn();
        change();
        const qint64 left = MainWindow::current()->x();
        const qint64 top = MainWindow::current()->y();
        App.AppKidouji = App.AppKidouji == 1 ? 0 : 1;
        ASSERT_TRUE(FailingWrites::ArmFile(c.file, 1LL << 40));
        Kit::menus().choose(QStringLiteral("FileQuit"));
        const long long byTheQuit = FailingWrites::Writes();
        App.Event_Close();
        const long long byTheEnd = FailingWrites::Writes() - byTheQuit;
        FailingWrites::Disarm();
        EXPECT_GT(byTheQuit, 0);
        EXPECT_EQ(byTheEnd, 0);
        EXPECT_TRUE(App.QuitRequested);
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
            << Platform::recordedQuestions().value(0).message.toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(stored(), QStringLiteral("KidoujiZenkaiSyuryoDate=20240304 MainWinLeft=%1 MainWinTop=%2 "
                                           "MisaiCheckNisuu=9")
                                .arg(left)
                                .arg(top));
    }
}

// 終了 with each read of the book failing in turn, with the book held by
// another reader across the store, and with each of its writes failing in
// turn: what changed is stored whole by the quit, or nothing of it and the
// quit's one question says so (破棄する ends the program without a box).
TEST_F(QuitStoreTest, TheQuitsOneStoreIsWholeOrAskedOnce)
{
    const QuestionsAsBoxes giveUp(2);
    ReadSweep::Command c;
    c.setUp = [] {
        if (!MainWindow::current())
            logIn();
        change();
    };
    c.run = [] { quit(); };
    c.result = [] { return stored(); };
    c.tearDown = [] {
        App.QuitRequested = false;
        closeAllWindows();
    };
    c.failureWords = QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("KidoujiZenkaiSyuryoDate=20240304")))
        << s.intactResult.toStdString();
    HeldCommit::Summary h;
    EXPECT_TRUE(HeldCommit::Sweep(c, &h));
    EXPECT_GT(h.writes, 0);
}

} // namespace

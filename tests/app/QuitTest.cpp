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
#include "support/FullDisk.h"
#include "support/ImmutableFolder.h"
#include "support/ShownBoxes.h"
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
// the diary typed: one question names the texts and the settings; 破棄する
// ends the program without a box.
TEST_F(QuitTest, ASettingsSaveThatCannotWriteIsAskedOnceAndGivenUpTheProgramEnds)
{
    const auto both = [] {
        bookReadOnly();
        appDatabaseReadOnly();
    };
    const struct {
        const char *name;
        std::function<void()> unwritable;
        bool diary;
        QString asked;
    } cases[] = {
        {"book", bookReadOnly, false, QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？")},
        {"application database", appDatabaseReadOnly, false,
         QStringLiteral("アプリケーションの設定を保存できませんでした。破棄して終了しますか？")},
        {"both", both, false,
         QStringLiteral("家計簿の設定とアプリケーションの設定を保存できませんでした。破棄して終了しますか？")},
        {"book, the diary typed", bookReadOnly, true,
         QStringLiteral("入力した日記（%1）と家計簿の設定を保存できませんでした。破棄して終了しますか？")},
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
            if (c.diary) {
                MainWindow::current()->NikkiField->setPlainText(QStringLiteral("終了前"));
                const DateValue &d = DateModule::NowPagedate;
                asked = asked.arg(QStringLiteral("%1年%2月%3日").arg(d.Year()).arg(d.Month()).arg(d.Day()));
            }
            Platform::scriptedQuestionAnswers() = {2};
            Kit::menus().choose(QStringLiteral("FileQuit"));
        });
        EXPECT_EQ(Startup::run(*qApp), 0);
        Platform::setMessageService(nullptr);
        EXPECT_TRUE(App.QuitRequested);
        EXPECT_FALSE(operationDB::VededDB.isOpen());
        EXPECT_TRUE(App.UserName.isEmpty());
        QCoreApplication::processEvents();
        ASSERT_EQ(Platform::recordedQuestions().size(), 1);
        EXPECT_EQ(Platform::recordedQuestions()[0].message, asked);
        EXPECT_EQ(Platform::recordedQuestions()[0].explanation,
                  QStringLiteral(
                      "データのファイルまたはフォルダに書き込めない状態です（attempt to write a readonly database）"));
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
        App.LogOut();
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(shown[0].message,
                  QStringLiteral("自動バックアップに失敗しました。家計簿の設定を保存できませんでした。"));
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

} // namespace

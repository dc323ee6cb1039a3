// Quitting through the File menu while the book or the application database
// can no longer be written: the settings save says so once and the program
// still ends.
#include "AppFixture.h"

#include <QTimer>

#include "app/Startup.h"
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

TEST_F(QuitTest, ASettingsSaveThatCannotWriteSaysItOnceAndTheProgramEnds)
{
    const struct {
        const char *name;
        void (*unwritable)();
        QString message;
    } cases[] = {
        {"book", bookReadOnly, TomekariApp::PrefSave::BookFailedMessage()},
        {"application database", appDatabaseReadOnly, TomekariApp::PrefSave::AppFailedMessage()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unwritable == bookReadOnly)
            answerName(QStringLiteral("本")); // the first run creates the book
        QTimer::singleShot(0, [&c] {
            // run() installed the real message window; the boxes of the
            // quit are recorded instead.
            Platform::setMessageService(nullptr);
            Platform::recordedMessages().clear();
            c.unwritable();
            Kit::menus().choose(QStringLiteral("FileQuit"));
        });
        EXPECT_EQ(Startup::run(*qApp), 0);
        Platform::setMessageService(nullptr);
        EXPECT_TRUE(App.QuitRequested);
        EXPECT_FALSE(operationDB::VededDB.isOpen());
        EXPECT_TRUE(App.UserName.isEmpty());
        QCoreApplication::processEvents();
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        EXPECT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
        if (!shown.isEmpty()) {
            EXPECT_EQ(shown[0].message, c.message);
            EXPECT_EQ(
                shown[0].explanation,
                QStringLiteral(
                    "データのファイルまたはフォルダに書き込めない状態です（attempt to write a readonly database）"));
        }
        Platform::recordedMessages().clear();
        closeAllWindows();
        resetApp();
    }
}

} // namespace

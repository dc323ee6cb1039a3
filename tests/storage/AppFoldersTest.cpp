// The last folder of each kind of file in the application settings.
#include <QDir>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppFolders.h"
#include "storage/operationDB.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

namespace {

// Runs the folder store against a real settings database in a temporary data folder. Each test
// saves folders by kind and reads them back, either through AppFolders directly or, once install()
// has run, through the file dialogs' start folder. The database connection, folder memory and
// recorded messages are shared state, so SetUp and TearDown reset them around each test.
class AppFoldersTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        // Drops the folder memory, so that what the dialog test installs does not carry over into
        // a later test.
        Platform::setFolderMemory({});
        // The first test ends with the connection still open, so it is closed here before the base
        // class tears down.
        operationDB::CloseAppDB();
        TempDataFolderTest::TearDown();
    }
};

TEST_F(AppFoldersTest, EachKindKeepsItsFolderInTheApplicationSettings)
{
    EXPECT_TRUE(AppFolders::load(QStringLiteral("csv")).isEmpty());
    AppFolders::save(QStringLiteral("csv"), QStringLiteral("/data/家計/書き出し"));
    AppFolders::save(QStringLiteral("txt"), QStringLiteral("/data/日記"));
    AppFolders::save(QStringLiteral("csv"), QStringLiteral("/data/取り込み"));
    EXPECT_FALSE(operationDB::AppDB.isOpen()) << "opened for the key and closed again";
    EXPECT_EQ(AppFolders::load(QStringLiteral("csv")), QStringLiteral("/data/取り込み"));
    EXPECT_EQ(AppFolders::load(QStringLiteral("txt")), QStringLiteral("/data/日記"));

    // A caller's open connection is used and left open.
    operationDB::OpenAppDB();
    EXPECT_EQ(AppFolders::load(QStringLiteral("txt")), QStringLiteral("/data/日記"));
    EXPECT_TRUE(operationDB::AppDB.isOpen());
    QSqlQuery q(operationDB::AppDB);
    // Sorted, so the comparison does not hang on insertion order. Three saves leave two rows
    // because the second csv save replaced the first.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT AppPrefKey FROM AppPrefs ORDER BY AppPrefKey")));
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("LastFolder_csv"), QStringLiteral("LastFolder_txt")}));
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(AppFoldersTest, FileDialogsStartFromTheKeptFolder)
{
    const QString exports = QDir(root()).filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(exports));
    AppFolders::save(QStringLiteral("csv"), exports);
    AppFolders::install();
    EXPECT_EQ(Platform::startFolder({.kind = Platform::FileRequest::Open, .filter = QStringLiteral("CSV (*.csv)")}),
              exports);
}

} // namespace

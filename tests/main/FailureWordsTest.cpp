// Failures of the day page's commands said in the user's words: a delete
// whose commit another program holds off, and a diary that cannot be stored
// because the book's folder cannot be written, said once however often the
// page is left.
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "MainWindowFixture.h"
#include "platform/Messages.h"
#include "support/ImmutableFolder.h"

namespace {

class FailureWordsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Platform::scriptedQuestionAnswers().clear();
        // The waits for a lock stay short.
        QSqlQuery(operationDB::VededDB).exec(QStringLiteral("PRAGMA busy_timeout = 50"));
    }
    void TearDown() override
    {
        Platform::scriptedQuestionAnswers().clear();
        MainWindowTest::TearDown();
    }
    static QString bookFolder() { return QFileInfo(operationDB::VededDB.databaseName()).absolutePath(); }
    static qint64 entries() { return bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong(); }
};

// The commit of the delete meets another program reading the book: the box
// says so in Japanese (SQLite's own text only behind it), and the entry stays.
TEST_F(FailureWordsTest, ADeleteHeldOffByAnotherProgramSaysSoInTheUsersWords)
{
    addEntry("20240515", 4, 1, 1200, 1, 1, "お昼");
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 15));
    QStringList said;
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(operationDB::VededDB.databaseName());
        ASSERT_TRUE(reader.open());
        QSqlQuery hold(reader);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(hold.exec(QStringLiteral("SELECT COUNT(*) FROM VededData")) && hold.next());
        w.BrauzHyojiListBox->setSelected(0, true);
        App.whfocus = 1;
        Platform::scriptedQuestionAnswers() = {1};
        Platform::recordedMessages().clear();
        w.DeleteButton_MouseDown(w.DeleteButton, Kit::Press{});
        QCoreApplication::processEvents();
        said = shownMessages();
        hold.exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    EXPECT_EQ(said,
              QStringList{QStringLiteral("削除できませんでした。データのファイルがほかのプログラムに使われています（"
                                         "database is locked）")});
    EXPECT_EQ(entries(), 1);
}

// A book whose folder cannot be written (no journal can be made beside it):
// the diary is said not saved, naming the diary and the folder, once, though
// leaving the page stores it again each time (the settings window, a page
// switch, quitting). Once the folder can be written, the next store keeps it.
TEST_F(FailureWordsTest, ADiaryThatCannotBeStoredIsSaidOnceNamingTheDiaryAndTheFolder)
{
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 15));
    w.NikkiField->setPlainText(QStringLiteral("書けない日の日記"));
    Platform::recordedMessages().clear();
    if (!Immutable::set(bookFolder(), true))
        GTEST_SKIP() << "this file system has no immutable folders";
    for (int leaving = 0; leaving < 3; ++leaving)
        w.SaveDiary();
    QCoreApplication::processEvents();
    const QStringList said = shownMessages();
    ASSERT_TRUE(Immutable::set(bookFolder(), false));
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("日記を保存できませんでした。データのファイルがあるフォルダに書き込め"
                                                  "ないため、変更を記録できません（")))
        << said[0].toStdString();
    w.SaveDiary();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240515")).toString(),
              QStringLiteral("書けない日の日記"));
}

} // namespace

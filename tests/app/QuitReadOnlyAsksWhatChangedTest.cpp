// 終了 of a book opened read-only that is set to open on the page left, run
// as main runs it: the page moves the user made set no setting, so the
// quit's question names only what was typed or set, and nothing changed
// asks nothing.
#include "InstalledAppFixture.h"

#include <QPlainTextEdit>
#include <QSqlQuery>
#include <functional>

#include "support/UnwritableBook.h"
#include "ui/kit/Menus.h"

namespace {

class QuitReadOnlyAsksWhatChangedTest : public InstalledAppTest {
protected:
    // A's file, on a connection of the test's own: set to open on the page
    // left, and read-only (or writable again).
    void readOnly(bool on) const
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read_only"));
            db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
            ASSERT_TRUE(db.open());
            if (on) {
                QSqlQuery q(db);
                ASSERT_TRUE(
                    q.exec(QStringLiteral("UPDATE Prefs SET PrefValue = '2' WHERE PrefKey = 'KidoujiOpenDate'")));
                q.finish();
                ASSERT_TRUE(UnwritableBook::MakeReadOnly(db));
            } else {
                ASSERT_TRUE(UnwritableBook::MakeWritable(db));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("read_only"));
    }
};

TEST_F(QuitReadOnlyAsksWhatChangedTest, TheQuitNamesTheSettingsOnlyWhereOneChanged)
{
    const auto moves = [] {
        Kit::menus().choose(QStringLiteral("MNext"));
        Kit::menus().choose(QStringLiteral("MNext"));
    };
    const auto typed = [] {
        MainWindow::current()->NikkiField->setPlainText(QStringLiteral("読むだけの家計簿の日記"));
    };
    const auto set = [] { App.MisaiCheckNisuu = App.MisaiCheckNisuu == 9 ? 8 : 9; };
    const struct {
        const char *name;
        std::function<void()> during;
        QString asked; // none: nothing is asked
    } cases[] = {
        {"nothing done", [] {}, QString()},
        {"two page moves", moves, QString()},
        {"two page moves and back, a diary typed",
         [&] {
             moves();
             Kit::menus().choose(QStringLiteral("MPrev"));
             typed();
         },
         QStringLiteral("入力した日記（")},
        {"a setting changed", set, QStringLiteral("家計簿の設定を保存できませんでした。")},
        {"two page moves, a setting changed",
         [&] {
             moves();
             set();
         },
         QStringLiteral("家計簿の設定を保存できませんでした。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(readOnly(true));
        QStringList asked;
        bool wasReadOnly = false;
        EXPECT_EQ(runGuarded([&] {
                      wasReadOnly = operationDB::OpenedReadOnly();
                      c.during();
                      Platform::recordedMessages().clear();
                      // 破棄する, should a question come.
                      Platform::scriptedQuestionAnswers() = {2};
                      Kit::menus().choose(QStringLiteral("FileQuit"));
                      for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
                          asked << q.message;
                      Platform::scriptedQuestionAnswers().clear();
                  }),
                  0);
        EXPECT_TRUE(wasReadOnly);
        if (c.asked.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
        } else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].startsWith(c.asked)) << asked[0].toStdString();
        }
        // Only a setting changed names the settings.
        if (!asked.isEmpty())
            EXPECT_EQ(asked[0].contains(QStringLiteral("家計簿の設定")), c.asked.contains(QStringLiteral("設定")))
                << asked[0].toStdString();
        closeAllWindows();
        resetApp();
        ASSERT_NO_FATAL_FAILURE(readOnly(false));
    }
}

} // namespace

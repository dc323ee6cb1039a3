// 終了 of a book whose file was deleted while it was open, the program run as
// main runs it: the program holds the only copy, so the quit says that
// ending gives up every entry and offers the backup made from what it holds
// before anything is given up; the backup so made, restored as a new book,
// keeps every entry, and so does the automatic backup of the quit the user
// goes on with. Where no question may be asked, the standard error says it.
#include "InstalledAppFixture.h"

#include <QTimer>
#include <functional>
#include <unistd.h>

#include "app/AppCommands.h"
#include "app/BackUpModule.h"
#include "support/ReadSweep.h"
#include "ui/kit/Menus.h"

namespace {

class QuitBookFileGoneTest : public InstalledAppTest {
protected:
    static constexpr int kEntries = 41;

    void SetUp() override
    {
        InstalledAppTest::SetUp();
        file_ = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        ASSERT_NO_FATAL_FAILURE(addEntries(kEntries));
        operationDB::CloseKakeiboDB();
        resetApp();
    }
    void TearDown() override
    {
        Platform::setMessageService(nullptr);
        InstalledAppTest::TearDown();
    }

    // The book's file deleted while it is open, and, where `changed`, a
    // setting of the book changed since its start (no store can keep it).
    void deleteWhileOpen(bool changed) const
    {
        ASSERT_TRUE(MainWindow::current());
        ASSERT_EQ(::unlink(QFile::encodeName(file_).constData()), 0);
        if (changed)
            App.MisaiCheckNisuu = 42;
    }

    // The quit's question for the book whose file is gone, as asked.
    static bool asksAboutTheGoneFile(const Platform::QuestionRecord &q)
    {
        return q.message.startsWith(HanyoMessageModule::TakenAwayFileWords()) &&
               q.message.contains(QStringLiteral("家計簿「A」の内容がすべて失われます")) &&
               q.explanation.contains(QStringLiteral("「バックアップ復元…」")) &&
               q.actionCaption == QStringLiteral("バックアップ…") && q.alternateCaption == QStringLiteral("終了") &&
               q.cancelCaption == QStringLiteral("戻る");
    }

    QString file_;
};

// 終了, untouched and after a change: asked first, バックアップ… makes the
// backup outside the data folder from what the program holds and asks again;
// 戻る keeps the program; the backup restored as a new book holds every
// entry, and that book then quits without a question.
TEST_F(QuitBookFileGoneTest, TheQuitOffersTheBackupAndItsWayOnKeepsEveryEntry)
{
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a setting changed" : "untouched");
        const QString backup = QDir(root()).filePath(changed ? QStringLiteral("changed.tomekaribk")
                                                             : QStringLiteral("untouched.tomekaribk"));
        const QString made = changed ? QStringLiteral("Kakeibo_0003") : QStringLiteral("Kakeibo_0002");
        const QString madeName = changed ? QStringLiteral("変更のあと戻した本") : QStringLiteral("戻した本");
        QList<Platform::QuestionRecord> asked;
        QString shownAfterBackup;
        bool stayed = false;
        EXPECT_EQ(runAsMain([&] {
                      deleteWhileOpen(changed);
                      Platform::scriptedQuestionAnswers() = {1, 2};
                      files_->push(backup);
                      Kit::menus().choose(QStringLiteral("FileQuit"));
                      asked = Platform::recordedQuestions();
                      shownAfterBackup = shownMessages().join(u'|');
                      stayed = !App.QuitRequested && MainWindow::current();
                      Platform::recordedQuestions().clear();
                      Platform::recordedMessages().clear();
                      // The way on: the restore into a new book, opened from
                      // the chooser that follows; the switch then gives up
                      // the settings the gone file could not store.
                      answerName(madeName);
                      files_->push(backup);
                      // The restore's question, OK; then the switch's own
                      // question of the book the program alone holds,
                      // 切り替える.
                      Platform::scriptedQuestionAnswers() = {1, 3};
                      chooseBook(made);
                      Kit::menus().choose(QStringLiteral("MFLoadBackUp"));
                      EXPECT_EQ(App.UserName, made) << shownMessages().join(u'|').toStdString();
                      Platform::recordedQuestions().clear();
                      Kit::menus().choose(QStringLiteral("FileQuit"));
                      EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
                          << Platform::recordedQuestions().value(0).message.toStdString();
                      // A failed step above leaves the program running: it
                      // ends here all the same.
                      if (!App.QuitRequested)
                          App.RequestQuit();
                  }),
                  0);
        ASSERT_EQ(asked.size(), 2);
        EXPECT_TRUE(asksAboutTheGoneFile(asked[0]))
            << asked[0].message.toStdString() << " / " << asked[0].explanation.toStdString();
        // Asked again after the backup, the question names the backup that
        // now keeps the book.
        const Platform::QuestionRecord &again = asked[1];
        EXPECT_TRUE(again.message.startsWith(HanyoMessageModule::TakenAwayFileWords())) << again.message.toStdString();
        EXPECT_TRUE(again.message.contains(QStringLiteral("作成したバックアップ「") + QDir::toNativeSeparators(backup) +
                                           QStringLiteral("」に残っています。")))
            << again.message.toStdString();
        EXPECT_FALSE(again.message.contains(QStringLiteral("すべて失われます"))) << again.message.toStdString();
        EXPECT_EQ(again.alternateCaption, QStringLiteral("終了"));
        EXPECT_TRUE(shownAfterBackup.startsWith(QStringLiteral("バックアップ作成完了しました。")))
            << shownAfterBackup.toStdString();
        EXPECT_TRUE(stayed);
        EXPECT_EQ(entriesIn(backup), kEntries);
        EXPECT_EQ(entriesIn(operationDB::KakeiboDBFile(made)), kEntries);
        EXPECT_FALSE(QFileInfo::exists(file_));
        // The next run starts on A again, its file back.
        closeAllWindows();
        ASSERT_TRUE(QFile::copy(backup, file_));
        resetApp();
    }
}

// 終了 chosen on the question, given by the menu or by the day page's ×: the
// program ends, asked nothing more (the store's own question does not
// follow, after a change either); the automatic backup of the quit, where it
// is on, is made from what the program holds.
TEST_F(QuitBookFileGoneTest, TheQuitGoneOnWithMakesTheAutomaticBackupFromWhatTheProgramHolds)
{
    const QString folder = QDir(root()).filePath(QStringLiteral("auto"));
    const auto byMenu = [] { Kit::menus().choose(QStringLiteral("FileQuit")); };
    const auto byClose = [] { MainWindow::current()->close(); };
    const struct {
        const char *name;
        std::function<void()> end;
        bool changed;
    } cases[] = {
        {"終了, untouched", byMenu, false},
        {"終了, a setting changed", byMenu, true},
        {"the day page's ×, untouched", byClose, false},
        {"the day page's ×, a setting changed", byClose, true},
    };
    for (const auto &[name, end, changed] : cases) {
        SCOPED_TRACE(name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        QList<Platform::QuestionRecord> asked;
        EXPECT_EQ(runAsMain([&] {
                      deleteWhileOpen(changed);
                      BackUpModule::intAutoBackUp = 1;
                      BackUpModule::FolderBackUp = folder;
                      Platform::scriptedQuestionAnswers() = {3};
                      end();
                      asked = Platform::recordedQuestions();
                      if (!App.QuitRequested)
                          QTimer::singleShot(0, [] { App.RequestQuit(); });
                  }),
                  0);
        EXPECT_TRUE(App.QuitRequested);
        ASSERT_EQ(asked.size(), 1) << asked.value(1).message.toStdString();
        EXPECT_TRUE(asksAboutTheGoneFile(asked[0])) << asked[0].message.toStdString();
        const QStringList made = QDir(folder).entryList(QDir::Files);
        ASSERT_EQ(made.size(), 1) << made.join(u' ').toStdString();
        EXPECT_EQ(entriesIn(QDir(folder).filePath(made[0])), kEntries);
        closeAllWindows();
        ASSERT_TRUE(QFile::copy(QDir(folder).filePath(made[0]), file_));
        resetApp();
    }
}

// Where nobody can answer (a signal's end), the quit goes on and says on the
// standard error what it gave up, in words true once the program has ended
// (no button to press); with the file at its path it says nothing.
TEST_F(QuitBookFileGoneTest, UnattendedTheStandardErrorSaysWhatTheQuitGivesUp)
{
    App.UserName = QStringLiteral("Kakeibo_0001");
    ASSERT_TRUE(App.LogIn());
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the file deleted" : "the file there");
        if (gone)
            ASSERT_EQ(::unlink(QFile::encodeName(file_).constData()), 0);
        Platform::recordedQuestions().clear();
        Platform::setUnattended(true);
        testing::internal::CaptureStderr();
        const bool goesOn = AppCommands::QuitWithBookFileGone();
        const QString said = QString::fromUtf8(testing::internal::GetCapturedStderr());
        Platform::setUnattended(false);
        EXPECT_TRUE(goesOn);
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        EXPECT_EQ(said.contains(HanyoMessageModule::TakenAwayFileWords()), gone) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("家計簿「A」の内容は、保存する場所がないまま失われました")), gone)
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("「バックアップ…」で"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("として続けました"))) << said.toStdString();
    }
}

// バックアップ… of the question with each read of the book failing in turn:
// the backup holds every entry or is not made, said once, and the question
// comes again.
TEST_F(QuitBookFileGoneTest, TheBackupOfTheQuitWithEachReadFailingIsWholeOrNothing)
{
    App.UserName = QStringLiteral("Kakeibo_0001");
    ASSERT_TRUE(App.LogIn());
    const QString target = QDir(root()).filePath(QStringLiteral("sweep.tomekaribk"));
    ReadSweep::Command c;
    c.setUp = [&] {
        files_->push(target);
        Platform::scriptedQuestionAnswers() = {1, 2};
    };
    // Deleted once the failing disk is armed, which opens the book again.
    c.run = [this] {
        ::unlink(QFile::encodeName(file_).constData());
        Platform::recordedQuestions().clear();
        EXPECT_FALSE(AppCommands::QuitWithBookFileGone());
        EXPECT_EQ(Platform::recordedQuestions().size(), 2);
    };
    c.result = [&] {
        return QFileInfo::exists(target) ? QString::number(entriesIn(target)) : QStringLiteral("no file");
    };
    c.tearDown = [&] {
        QFile::remove(target);
        Platform::scriptedQuestionAnswers().clear();
    };
    c.failureWords = QStringLiteral("バックアップ");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
}

} // namespace

// The ends of a book the program alone holds (its file replaced), run as
// main runs them: one question and nothing before or after it, whichever
// way the end comes (the focus leaving the diary before 終了, the window
// system's quit with the memo open, 戻る at the question); a signal's end
// keeps in its automatic backup what the quit's backup keeps; a book that
// cannot be written offers the backup of what was typed at 終了; a book
// whose file was emptied says its balances' failure once.
#include "AloneHeldFixture.h"
#include "WindowQuestions.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "core/DateModule.h"
#include "storage/DateModuleGlobals.h"
#include "platform/DateValue.h"
#include "support/ImmutableFolder.h"
#include "support/PrintQString.h"
#include "ui/kit/Menus.h"
#include "ui/main/MemoWindow.h"

namespace {

using AnsweredInAWindow = WindowQuestions;

class OneQuestionAtEndTest : public AloneHeldTest {
protected:
    // The older copy renamed over A's path, as a sync tool puts one back.
    void replaceFile() const { renameOver(older_, file_); }

    static void activate(QWidget *w)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }

    // The memo window open with text typed into it.
    static void typeMemo(const QString &text)
    {
        MemoWindow::Open();
        ASSERT_TRUE(MemoWindow::current());
        MemoWindow::current()->memoEditField->setPlainText(text);
    }
};

// The diary typed, the focus leaving it for the memo window and coming back,
// then the end from the menu's 終了, the day page's × or Ctrl+Q: the one
// question alone, no box of the diary's store before it or after it.
TEST_F(OneQuestionAtEndTest, TheDiaryTypedAndTheFocusMovedThenQuitAsksOneQuestionOnly)
{
    const struct {
        const char *name;
        std::function<void(MainWindow *)> end;
    } ends[] = {
        {"終了 from the menu", [](MainWindow *) { Kit::menus().choose(QStringLiteral("FileQuit")); }},
        {"the day page's ×", [](MainWindow *mw) { mw->close(); }},
        {"Ctrl+Q", [](MainWindow *mw) { QTest::keyClick(mw, Qt::Key_Q, Qt::ControlModifier); }},
    };
    for (const auto &e : ends) {
        SCOPED_TRACE(e.name);
        QList<Platform::QuestionRecord> asked;
        QStringList shown;
        EXPECT_EQ(runGuarded([&] {
                      MainWindow *mw = MainWindow::current();
                      ASSERT_NO_FATAL_FAILURE(activate(mw));
                      mw->NikkiField->setFocus();
                      QTest::keyClicks(mw->NikkiField, QStringLiteral("nikki"));
                      ASSERT_NO_FATAL_FAILURE(replaceFile());
                      // The focus leaves the diary, and its window.
                      MemoWindow::Open();
                      ASSERT_NO_FATAL_FAILURE(activate(MemoWindow::current()));
                      ASSERT_NO_FATAL_FAILURE(activate(mw));
                      Platform::setMessageService(std::make_unique<AnsweredInAWindow>(QList<qint64>{3}));
                      e.end(mw);
                      QCoreApplication::processEvents();
                      asked = Platform::recordedQuestions();
                      shown = shownMessages();
                  }),
                  0);
        EXPECT_TRUE(App.QuitRequested);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asksAlone(asked[0], QStringLiteral("終了"))) << asked[0].message.toStdString();
        EXPECT_TRUE(asked[0].message.contains(QStringLiteral("入力した日記"))) << asked[0].message.toStdString();
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        EXPECT_TRUE(Platform::recordedMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        Platform::setMessageService(nullptr);
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        ASSERT_NO_FATAL_FAILURE(putBack());
    }
}

// The window system's quit (a log-out) with the memo typed: the program's
// 終了, its one question first and nothing else, whatever order the window
// system would close the windows in (it differs from run to run).
TEST_F(OneQuestionAtEndTest, TheWindowSystemsQuitWithTheMemoOpenAsksTheOneQuestionOnly)
{
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE(run);
        QList<Platform::QuestionRecord> asked;
        QStringList shown;
        EXPECT_EQ(runGuarded([&] {
                      ASSERT_NO_FATAL_FAILURE(typeMemo(QStringLiteral("ログアウト前のメモ")));
                      ASSERT_NO_FATAL_FAILURE(replaceFile());
                      Platform::scriptedQuestionAnswers() = {3};
                      QCoreApplication::quit();
                      QCoreApplication::processEvents();
                      asked = Platform::recordedQuestions();
                      shown = shownMessages();
                  }),
                  0);
        Platform::scriptedQuestionAnswers().clear();
        EXPECT_TRUE(App.QuitRequested);
        ASSERT_EQ(asked.size(), 1) << asked.value(0).message.toStdString();
        EXPECT_TRUE(asksAlone(asked[0], QStringLiteral("終了"))) << asked[0].message.toStdString();
        EXPECT_TRUE(asked[0].message.contains(QStringLiteral("メモ"))) << asked[0].message.toStdString();
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        QCoreApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(putBack());
    }
}

// 戻る at the one question, asked in a window of its own over the diary and
// the memo typed: the program goes on with both as typed, and no box of
// their stores comes, then or at the next activation.
TEST_F(OneQuestionAtEndTest, GoingBackAtTheQuestionBringsNoBoxOfTheDiaryOrTheMemo)
{
    QList<Platform::QuestionRecord> asked;
    QStringList shown;
    bool wentOn = true;
    QString diary, memo;
    EXPECT_EQ(runGuarded([&] {
                  MainWindow *mw = MainWindow::current();
                  ASSERT_NO_FATAL_FAILURE(typeMemo(QStringLiteral("戻る前のメモ")));
                  ASSERT_NO_FATAL_FAILURE(activate(MemoWindow::current()));
                  mw->NikkiField->setPlainText(QStringLiteral("戻る前の日記"));
                  ASSERT_NO_FATAL_FAILURE(replaceFile());
                  // The memo loses its activation to the day page.
                  ASSERT_NO_FATAL_FAILURE(activate(mw));
                  Platform::setMessageService(std::make_unique<AnsweredInAWindow>(QList<qint64>{2}));
                  Kit::menus().choose(QStringLiteral("FileQuit"));
                  wentOn = App.QuitRequested;
                  ASSERT_NO_FATAL_FAILURE(activate(MemoWindow::current()));
                  ASSERT_NO_FATAL_FAILURE(activate(mw));
                  asked = Platform::recordedQuestions();
                  shown = shownMessages();
                  diary = mw->NikkiField->toPlainText();
                  memo = MemoWindow::current()->memoEditField->toPlainText();
                  // The run's own end, nobody there to answer.
                  Platform::setMessageService(nullptr);
                  Platform::setUnattended(true);
              }),
              0);
    Platform::setUnattended(false);
    EXPECT_FALSE(wentOn);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asksAlone(asked[0], QStringLiteral("終了"))) << asked[0].message.toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    EXPECT_EQ(diary, QStringLiteral("戻る前の日記"));
    EXPECT_EQ(memo, QStringLiteral("戻る前のメモ"));
}

// SIGTERM with the automatic backup on, the diary and the memo typed and a
// setting changed: the end's automatic backup is the book as the quit would
// have left it, as the quit's own backup is.
TEST_F(OneQuestionAtEndTest, ASignalsAutomaticBackupHoldsTheDiaryTheMemoAndTheSettingTyped)
{
    const QString folder = QDir(root()).filePath(QStringLiteral("auto"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString diary = QStringLiteral("シグナル前の日記");
    const QString memo = QStringLiteral("シグナル前のメモ");
    qint64 day = 0;
    testing::internal::CaptureStderr();
    const int rc = runGuarded(
        [&] {
            BackUpModule::intAutoBackUp = 1;
            BackUpModule::FolderBackUp = folder;
            MainWindow *mw = MainWindow::current();
            day = DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
            mw->NikkiField->setPlainText(diary);
            ASSERT_NO_FATAL_FAILURE(typeMemo(memo));
            App.MisaiCheckNisuu = 42;
            ASSERT_NO_FATAL_FAILURE(replaceFile());
            ::raise(SIGTERM);
        },
        true);
    const QString said = QString::fromUtf8(testing::internal::GetCapturedStderr());
    EXPECT_EQ(rc, 0);
    const QStringList made = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1) << made.join(u' ').toStdString() << said.toStdString();
    const QString backup = QDir(folder).filePath(made[0]);
    EXPECT_EQ(entriesIn(backup), kEntries);
    EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day)), diary);
    EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")), memo);
    EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
              QStringLiteral("42"));
    // The book's path holds the older copy, as it was put.
    EXPECT_EQ(entriesIn(file_), 0);
}

// 終了 on a book whose folder cannot be written, a diary typed: the question
// of what could not be stored offers the backup of it beside 戻る and
// 破棄する; the backup made from it holds the diary, and the question comes
// again, 破棄する then ending the program.
TEST_F(OneQuestionAtEndTest, AQuitOnABookThatCannotBeWrittenOffersTheBackupOfWhatWasTyped)
{
    const QString backup = QDir(root()).filePath(QStringLiteral("locked.tomekaribk"));
    const QString diary = QStringLiteral("書けない本の日記");
    QList<Platform::QuestionRecord> asked;
    QStringList shown;
    qint64 day = 0;
    bool locked = true;
    EXPECT_EQ(runGuarded([&] {
                  MainWindow *mw = MainWindow::current();
                  day = DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
                  const ImmutableFolder folder(QFileInfo(file_).path());
                  if (!(locked = folder.ok()))
                      return;
                  mw->NikkiField->setPlainText(diary);
                  files_->push(backup);
                  Platform::scriptedQuestionAnswers() = {3, 2};
                  Kit::menus().choose(QStringLiteral("FileQuit"));
                  asked = Platform::recordedQuestions();
                  shown = shownMessages();
              }),
              0);
    Platform::scriptedQuestionAnswers().clear();
    if (!locked)
        GTEST_SKIP() << "this file system has no immutable folders";
    ASSERT_EQ(asked.size(), 2);
    for (const Platform::QuestionRecord &q : asked) {
        EXPECT_TRUE(q.message.startsWith(QStringLiteral("入力した日記"))) << q.message.toStdString();
        EXPECT_EQ(q.type, 3);
        EXPECT_EQ(q.actionCaption, QStringLiteral("戻る"));
        EXPECT_EQ(q.cancelCaption, QStringLiteral("破棄する"));
        EXPECT_EQ(q.alternateCaption, QStringLiteral("バックアップ…"));
    }
    EXPECT_TRUE(asked[1].explanation.contains(QStringLiteral("作成したバックアップ「") +
                                              QDir::toNativeSeparators(backup) + QStringLiteral("」")))
        << asked[1].explanation.toStdString();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("バックアップ作成完了しました。"))) << shown[0].toStdString();
    EXPECT_TRUE(App.QuitRequested);
    EXPECT_EQ(entriesIn(backup), kEntries);
    EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day)), diary);
}

// The open book's file emptied in place by another program: the balances
// that can no longer be shown are said once, not at every click on the day
// page's rows after it.
TEST_F(OneQuestionAtEndTest, AnEmptiedBooksBalancesAreSaidOnceNotAtEveryClick)
{
    QStringList shown;
    EXPECT_EQ(runGuarded([&] {
                  MainWindow *mw = MainWindow::current();
                  // The day of the entries.
                  DateModule::NowPagedate = DateValue(2024, 3, 1);
                  mw->LoadDayFile();
                  ASSERT_GE(mw->BrauzHyojiListBox->ListCount(), 3);
                  ASSERT_NO_FATAL_FAILURE(activate(mw));
                  ASSERT_EQ(::truncate(QFile::encodeName(file_).constData(), 0), 0);
                  Platform::recordedMessages().clear();
                  QWidget *list = mw->BrauzHyojiListBox->viewport();
                  for (int row = 0; row < 3; ++row) {
                      const QRect cell =
                          mw->BrauzHyojiListBox->visualRect(mw->BrauzHyojiListBox->model()->index(row, 0));
                      QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, cell.center());
                      QCoreApplication::processEvents();
                  }
                  shown = shownMessages();
                  Platform::setUnattended(true);
              }),
              0);
    Platform::setUnattended(false);
    EXPECT_EQ(shown.filter(QStringLiteral("残高を表示できませんでした")).size(), 1) << shown.join(u'|').toStdString();
}

} // namespace

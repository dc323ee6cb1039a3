// The program alone holding the open book, the program run as main runs it:
// whatever stands at the book's path instead of the file its connection
// reads (an older copy renamed over it, another book, a link), every end and
// the switch ask first and offer the backup of what the program holds, and
// that way on followed to its end (the backup restored as a new book) keeps
// every entry; the backup is the book as the end would have left it (the
// diary and the memo typed, the settings changed); a file another program
// emptied in place is said as that, with no backup offered.
#include "AloneHeldFixture.h"

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <utility>
#include <unistd.h>

#include "app/BookMenu.h"
#include "storage/DateModuleGlobals.h"
#include "support/PrintQString.h"
#include "ui/kit/Menus.h"
#include "ui/main/MemoWindow.h"

namespace {

class AloneHeldBookTest : public AloneHeldTest {
protected:
    // Another file renamed over the book's path, as a sync tool puts one.
    void renameOver(const QString &from) const { ::renameOver(from, file_); }
    // A link renamed over the book's path, leading to a copy of B.
    void linkOver() const
    {
        const QString target = QDir(root()).filePath(QStringLiteral("linked.sqlite"));
        const QString link = file_ + QStringLiteral(".link");
        QFile::remove(target);
        QFile::remove(link);
        ASSERT_TRUE(QFile::copy(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")), target));
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::rename(QFile::encodeName(link).constData(), QFile::encodeName(file_).constData()), 0);
    }

    // The way on's end: the backup restored as a new book, in a run of its
    // own, opened from the chooser that follows; the restored book's file.
    QString restore(const QString &backup, const QString &name)
    {
        QString made;
        EXPECT_EQ(runGuarded([&] {
                      answerName(name);
                      files_->push(backup);
                      // The restore's own question.
                      Platform::scriptedQuestionAnswers() = {1};
                      Kit::Script::push([name](QDialog &d) {
                          auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
                          EXPECT_NE(w, nullptr) << d.metaObject()->className();
                          if (!w)
                              return int(QDialog::Rejected);
                          selectRowWith(w->SelectListBox, 3, QStringLiteral("　") + name);
                          w->OKBtn->click();
                          return d.result();
                      });
                      Kit::menus().choose(QStringLiteral("MFLoadBackUp"));
                      if (App.KakeiboName == name)
                          made = operationDB::KakeiboDBFile(App.UserName);
                      Platform::scriptedQuestionAnswers().clear();
                  }),
                  0);
        EXPECT_FALSE(made.isEmpty()) << shownMessages().join(u'|').toStdString();
        return made;
    }
};

// Every end and the switch, with an older copy of A, another book, or a
// link put at A's path: the question comes first, バックアップ… makes the
// backup from what the program holds, the step goes on; a signal's end, which
// nobody answers, says on the standard error where the entries went (the
// end's automatic backup). Each backup restored as a new book holds every
// entry.
TEST_F(AloneHeldBookTest, EveryEndAndTheSwitchOfferTheBackupAndItsWayOnKeepsEveryEntry)
{
    const struct {
        const char *name;
        std::function<void()> end;
        QString step; // the question's button for the step; none: unattended
    } ends[] = {
        {"終了", [] { Kit::menus().choose(QStringLiteral("FileQuit")); }, QStringLiteral("終了")},
        {"the day page's ×", [] { MainWindow::current()->close(); }, QStringLiteral("終了")},
        {"Ctrl+Q",
         [] {
             MainWindow *mw = MainWindow::current();
             mw->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(mw));
             QTest::keyClick(mw, Qt::Key_Q, Qt::ControlModifier);
         },
         QStringLiteral("終了")},
        {"the window system's quit", [] { QCoreApplication::quit(); }, QStringLiteral("終了")},
        {"the switch to B",
         [] {
             Kit::menus().choose(QStringLiteral("MSelectedKakeibo"),
                                 int(BookMenu::MSelectedKakeibo.indexOf(QStringLiteral("B"))));
             EXPECT_EQ(App.KakeiboName, QStringLiteral("B"));
             App.RequestQuit();
         },
         QStringLiteral("切り替える")},
        {"SIGTERM", [] { ::raise(SIGTERM); }, QString()},
    };
    const struct {
        const char *name;
        std::function<void()> put;
    } puts[] = {
        {"an older copy renamed over", [this] { renameOver(older_); }},
        {"another book renamed over",
         [this] { renameOver(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"))); }},
        {"a link", [this] { linkOver(); }},
    };
    const QString folder = QDir(root()).filePath(QStringLiteral("auto"));
    int n = 0;
    for (const auto &e : ends) {
        for (const auto &p : puts) {
            SCOPED_TRACE(std::string(e.name) + ", " + p.name);
            ++n;
            const bool unattended = e.step.isEmpty();
            QString backup = QDir(root()).filePath(QStringLiteral("way%1.tomekaribk").arg(n));
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
            QList<Platform::QuestionRecord> asked;
            QStringList shown;
            if (unattended)
                testing::internal::CaptureStderr();
            // A signal's end comes from the event loop.
            const int rc = runGuarded(
                [&] {
                    ASSERT_NO_FATAL_FAILURE(p.put());
                    if (unattended) {
                        BackUpModule::intAutoBackUp = 1;
                        BackUpModule::FolderBackUp = folder;
                    } else {
                        files_->push(backup);
                        Platform::scriptedQuestionAnswers() = {1, 3};
                    }
                    e.end();
                    asked = Platform::recordedQuestions();
                    shown = shownMessages();
                },
                unattended);
            const QString said = unattended ? QString::fromUtf8(testing::internal::GetCapturedStderr()) : QString();
            EXPECT_EQ(rc, 0);
            Platform::scriptedQuestionAnswers().clear();
            if (unattended) {
                EXPECT_TRUE(asked.isEmpty());
                EXPECT_TRUE(said.contains(HanyoMessageModule::ReplacedFileWords())) << said.toStdString();
                EXPECT_TRUE(said.contains(QStringLiteral("家計簿「A」の内容は、終了時の自動バックアップとして")))
                    << said.toStdString();
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(folder))) << said.toStdString();
                EXPECT_FALSE(said.contains(QStringLiteral("「バックアップ…」で"))) << said.toStdString();
                const QStringList made = QDir(folder).entryList(QDir::Files);
                ASSERT_EQ(made.size(), 1) << made.join(u' ').toStdString();
                backup = QDir(folder).filePath(made[0]);
            } else {
                ASSERT_EQ(asked.size(), 2) << asked.value(0).message.toStdString();
                EXPECT_TRUE(asksAlone(asked[0], e.step)) << asked[0].message.toStdString();
                EXPECT_TRUE(asksKept(asked[1], e.step, backup)) << asked[1].message.toStdString();
                EXPECT_TRUE(asked[0].message.startsWith(HanyoMessageModule::ReplacedFileWords()))
                    << asked[0].message.toStdString();
                ASSERT_FALSE(shown.isEmpty());
                EXPECT_TRUE(shown[0].startsWith(QStringLiteral("バックアップ作成完了しました。")))
                    << shown.join(u'|').toStdString();
            }
            EXPECT_EQ(entriesIn(backup), kEntries);
            // The way on to its end, from the start that opens what is at
            // A's path now, in a fresh process: what the run left for its
            // loop (the end of the window system's quit) goes first.
            QCoreApplication::processEvents();
            closeAllWindows();
            resetApp();
            const QString made = restore(backup, QStringLiteral("戻した本%1").arg(n));
            EXPECT_EQ(entriesIn(made), kEntries);
            ASSERT_NO_FATAL_FAILURE(putBack());
        }
    }
}

// 終了 with a diary and a memo typed and a setting changed, the book's file
// deleted: one question, before anything is given up, that names them;
// バックアップ… makes the backup as the quit would have left the book (the
// diary, the memo and the setting written into it), 終了 ends with nothing
// more asked or said; the backup restored as a new book holds them all and
// every entry.
TEST_F(AloneHeldBookTest, TheBackupOfTheQuitHoldsTheDiaryTheMemoAndTheSettingsTyped)
{
    const QString backup = QDir(root()).filePath(QStringLiteral("typed.tomekaribk"));
    const QString diary = QStringLiteral("消える前に書いた日記");
    const QString memo = QStringLiteral("買い物のメモ");
    QList<Platform::QuestionRecord> asked;
    QStringList shown;
    qint64 day = 0;
    EXPECT_EQ(runGuarded([&] {
                  MainWindow *mw = MainWindow::current();
                  day = DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
                  mw->NikkiField->setPlainText(diary);
                  MemoWindow::Open();
                  ASSERT_TRUE(MemoWindow::current());
                  MemoWindow::current()->memoEditField->setPlainText(memo);
                  App.MisaiCheckNisuu = 42;
                  ASSERT_EQ(::unlink(QFile::encodeName(file_).constData()), 0);
                  files_->push(backup);
                  Platform::scriptedQuestionAnswers() = {1, 3};
                  mw->activateWindow();
                  Kit::menus().choose(QStringLiteral("FileQuit"));
                  QCoreApplication::processEvents();
                  asked = Platform::recordedQuestions();
                  shown = shownMessages();
              }),
              0);
    // Asked before the backup and after it; nothing else asked or said.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asksAlone(asked[0], QStringLiteral("終了"))) << asked[0].message.toStdString();
    EXPECT_TRUE(asked[0].message.contains(QStringLiteral("入力した日記とメモと家計簿の設定も失われます")))
        << asked[0].message.toStdString();
    EXPECT_TRUE(
        asked[0].explanation.contains(QStringLiteral("入力した日記とメモと家計簿の設定もバックアップに含めます")))
        << asked[0].explanation.toStdString();
    // After the backup: where the book is kept now, what was typed with it.
    EXPECT_TRUE(asksKept(asked[1], QStringLiteral("終了"), backup)) << asked[1].message.toStdString();
    EXPECT_TRUE(asked[1].message.contains(QStringLiteral("（入力した日記とメモと家計簿の設定を含めて）")))
        << asked[1].message.toStdString();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("バックアップ作成完了しました。"))) << shown[0].toStdString();
    EXPECT_EQ(entriesIn(backup), kEntries);
    ASSERT_TRUE(QFile::copy(whole_, file_));
    closeAllWindows();
    resetApp();
    const QString made = restore(backup, QStringLiteral("日記の本"));
    EXPECT_EQ(entriesIn(made), kEntries);
    EXPECT_EQ(valueIn(made, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day)), diary);
    EXPECT_EQ(valueIn(made, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")), memo);
    EXPECT_EQ(valueIn(made, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
              QStringLiteral("42"));
}

// A setting the user set and set back to the value this run loaded, where
// another instance stored its own into the book's file meanwhile: the
// backup holds what the quit's store would write, the user's last word.
TEST_F(AloneHeldBookTest, TheBackupOfTheQuitHoldsASettingSetBackOverAnotherInstances)
{
    const QString backup = QDir(root()).filePath(QStringLiteral("set-back.tomekaribk"));
    const QString key = QStringLiteral("MisaiCheckNisuu");
    QString loaded;
    EXPECT_EQ(runGuarded([&] {
                  loaded = QString::number(App.MisaiCheckNisuu);
                  // The other instance, on the file the book has open.
                  {
                      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                      db.setDatabaseName(file_);
                      ASSERT_TRUE(db.open());
                      QSqlQuery q(db);
                      q.prepare(QStringLiteral("UPDATE Prefs SET PrefValue = '5' WHERE PrefKey = ?"));
                      q.addBindValue(key);
                      ASSERT_TRUE(q.exec() && q.numRowsAffected() == 1);
                  }
                  QSqlDatabase::removeDatabase(QStringLiteral("other"));
                  const qint64 was = std::exchange(App.MisaiCheckNisuu, App.MisaiCheckNisuu == 9 ? 8 : 9);
                  // The program waits for the user once in between.
                  QEventLoop wait;
                  QTimer::singleShot(30, &wait, &QEventLoop::quit);
                  wait.exec();
                  App.MisaiCheckNisuu = was;
                  ASSERT_EQ(::unlink(QFile::encodeName(file_).constData()), 0);
                  files_->push(backup);
                  Platform::scriptedQuestionAnswers() = {1, 3};
                  MainWindow::current()->activateWindow();
                  Kit::menus().choose(QStringLiteral("FileQuit"));
              }),
              0);
    ASSERT_NE(loaded, QStringLiteral("5"));
    EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = '%1'").arg(key)), loaded);
    EXPECT_EQ(entriesIn(backup), kEntries);
}

// The book's own file cut to nothing by another program: the backup says so
// rather than a damaged book, and 終了 asks one question that says what it is
// (nothing of the book left to copy, the way on a restore of an earlier
// backup) with no backup offered; 終了 on it ends with nothing more asked.
TEST_F(AloneHeldBookTest, AFileEmptiedInPlaceIsSaidAsThatWithTheRestoreAsTheWayOn)
{
    const QString target = QDir(root()).filePath(QStringLiteral("emptied.tomekaribk"));
    QList<Platform::QuestionRecord> asked;
    QStringList shown;
    EXPECT_EQ(runGuarded([&] {
                  MainWindow::current()->NikkiField->setPlainText(QStringLiteral("空にされたあとの日記"));
                  ASSERT_EQ(::truncate(QFile::encodeName(file_).constData(), 0), 0);
                  // The diary's store, as a move of the page makes it, meets
                  // a file without tables: said as the file emptied.
                  Platform::recordedMessages().clear();
                  MainWindow::current()->SaveDiary();
                  const QStringList stored = shownMessages();
                  ASSERT_EQ(stored.size(), 1) << stored.join(u'|').toStdString();
                  EXPECT_TRUE(stored[0].contains(HanyoMessageModule::EmptiedInPlaceWords())) << stored[0].toStdString();
                  EXPECT_FALSE(stored[0].contains(QStringLiteral("必要な表または列"))) << stored[0].toStdString();
                  Platform::recordedMessages().clear();
                  files_->push(target);
                  Kit::menus().choose(QStringLiteral("MFSaveBackUp"));
                  shown = shownMessages();
                  Platform::recordedMessages().clear();
                  Platform::scriptedQuestionAnswers() = {2};
                  Kit::menus().choose(QStringLiteral("FileQuit"));
                  asked = Platform::recordedQuestions();
                  shown << shownMessages();
              }),
              0);
    EXPECT_TRUE(App.QuitRequested);
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].contains(HanyoMessageModule::EmptiedInPlaceWords())) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains(QStringLiteral("信頼できません"))) << shown[0].toStdString();
    ASSERT_EQ(asked.size(), 1);
    const Platform::QuestionRecord &q = asked[0];
    EXPECT_TRUE(q.message.startsWith(HanyoMessageModule::EmptiedInPlaceWords())) << q.message.toStdString();
    EXPECT_FALSE(q.message.contains(QStringLiteral("このプログラムだけが持っている"))) << q.message.toStdString();
    EXPECT_EQ(q.explanation, HanyoMessageModule::EmptiedInPlaceWayOn());
    EXPECT_TRUE(q.explanation.contains(QStringLiteral("「バックアップ復元…」")));
    EXPECT_EQ(q.type, 2);
    EXPECT_EQ(q.cancelCaption, QStringLiteral("終了"));
    EXPECT_NE(q.actionCaption, QStringLiteral("バックアップ…"));
    EXPECT_NE(q.alternateCaption, QStringLiteral("バックアップ…"));
}

} // namespace

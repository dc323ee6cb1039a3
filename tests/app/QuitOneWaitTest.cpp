// 終了 while another program reads the book past the busy time, with a
// diary and a memo typed and a setting changed: the quit's stores wait for
// it once, within the busy time in all, before the one question; what the
// question names is what is not in the book, and once the reader is gone
// the next 終了 stores it all.
#include "InstalledAppFixture.h"
#include "WindowQuestions.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <functional>
#include <future>
#include <sqlite3.h>
#include <thread>

#include "core/DateModule.h"
#include "storage/CommandWait.h"
#include "ui/kit/Menus.h"
#include "ui/main/MemoWindow.h"

namespace {

// Another program reading the file: a read transaction of its own, in a
// thread of its own, holding the file's shared lock for holdMs; no write of
// another connection can be committed meanwhile.
class OtherReader {
public:
    OtherReader(const QString &file, int holdMs)
    {
        std::promise<bool> taken;
        std::future<bool> held = taken.get_future();
        thread_ =
            std::thread([path = QFile::encodeName(file).toStdString(), holdMs, taken = std::move(taken)]() mutable {
                sqlite3 *db = nullptr;
                sqlite3_stmt *st = nullptr;
                bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                          sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                          sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
                          sqlite3_step(st) == SQLITE_ROW;
                sqlite3_finalize(st);
                taken.set_value(ok);
                if (ok)
                    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            });
        holding_ = held.get();
    }
    ~OtherReader() { finish(); }
    OtherReader(const OtherReader &) = delete;
    OtherReader &operator=(const OtherReader &) = delete;
    bool holding() const { return holding_; }
    void finish()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
    bool holding_ = false;
};

// Each question recorded with the time it came, answered 戻る.
class TimedQuestions : public Platform::MessageService {
public:
    void okBox(const Platform::MessageRecord &m) override { Platform::recordedMessages().append(m); }
    qint64 questionBox(const Platform::QuestionRecord &q) override
    {
        Platform::recordedQuestions().append(q);
        times.append(std::chrono::steady_clock::now());
        return 1;
    }
    QList<std::chrono::steady_clock::time_point> times;
};

using Clock = std::chrono::steady_clock;

// 終了 chosen from the window's own menu bar with the mouse: the ファイル
// menu opened by a click, then its item clicked.
void clickQuitIn(QWidget *w)
{
    QMenuBar *bar = w->findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    QAction *fileMenu = bar->actions().value(0);
    ASSERT_TRUE(fileMenu && fileMenu->menu());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileMenu).center());
    QMenu *m = fileMenu->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    QAction *quit = nullptr;
    for (QAction *a : m->actions())
        if (a->text().contains(QStringLiteral("終了")))
            quit = a;
    ASSERT_TRUE(quit);
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(quit).center());
}

class QuitOneWaitTest : public InstalledAppTest {
protected:
    // The quit's question once after one wait, within the busy time, naming
    // the diary, the memo and the book's settings.
    static void expectOneWaitThenQuestion(qint64 waited, const QList<Platform::QuestionRecord> &asked)
    {
        EXPECT_GE(waited, operationDB::BusyTimeoutMs - 100);
        EXPECT_LT(waited, operationDB::BusyTimeoutMs + 1000);
        ASSERT_EQ(asked.size(), 1) << asked.value(1).message.toStdString();
        EXPECT_TRUE(asked[0].message.startsWith(QStringLiteral("入力した日記（")) &&
                    asked[0].message.contains(QStringLiteral("）とメモと家計簿の設定を保存できませんでした。")))
            << asked[0].message.toStdString();
    }
    // The reader gone, the next 終了 stores it all without a question;
    // true when the program then ends.
    static bool quitStoresAllOnceFree(OtherReader &reader)
    {
        reader.finish();
        Platform::recordedQuestions().clear();
        Platform::recordedMessages().clear();
        Kit::menus().choose(QStringLiteral("FileQuit"));
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
            << Platform::recordedQuestions().value(0).message.toStdString();
        const bool ended = App.QuitRequested;
        if (!App.QuitRequested)
            App.RequestQuit();
        return ended;
    }
    // What the book holds after the program's end: the diary of the page,
    // the memo and the setting.
    static void expectStored(const QString &diary, const QString &memo, int setting)
    {
        const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
        const QString day = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
        EXPECT_EQ(valueIn(file, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day)), diary);
        EXPECT_EQ(valueIn(file, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")), memo);
        EXPECT_EQ(valueIn(file, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
                  QString::number(setting));
    }
};

TEST_F(QuitOneWaitTest, TheQuitWaitsForAReaderOnceBeforeItsOneQuestion)
{
    Watchdog::Allow(std::chrono::seconds(120));
    const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    for (const int holdMs : {8000, 12000}) {
        SCOPED_TRACE(holdMs);
        std::unique_ptr<OtherReader> reader;
        qint64 waited = -1;
        QList<Platform::QuestionRecord> asked;
        QStringList shown;
        bool quitAfter = false;
        const QString diary = QStringLiteral("読まれている間の日記%1").arg(holdMs);
        const QString memo = QStringLiteral("読まれている間のメモ%1").arg(holdMs);
        EXPECT_EQ(
            runAsMain([&] {
                MainWindow *mw = MainWindow::current();
                ASSERT_TRUE(mw);
                MemoWindow::Open();
                ASSERT_TRUE(MemoWindow::current());
                Kit::windows().bringToFront(mw);
                QCoreApplication::processEvents();
                reader = std::make_unique<OtherReader>(file, holdMs);
                ASSERT_TRUE(reader->holding());
                // Typed while the other program reads: no store has
                // been tried yet.
                mw->NikkiField->setPlainText(diary);
                MemoWindow::current()->memoEditField->setPlainText(memo);
                App.MisaiCheckNisuu = holdMs / 1000;
                auto service = std::make_unique<TimedQuestions>();
                TimedQuestions *questions = service.get();
                Platform::setMessageService(std::move(service));
                const auto began = std::chrono::steady_clock::now();
                Kit::menus().choose(QStringLiteral("FileQuit"));
                asked = Platform::recordedQuestions();
                shown = shownMessages();
                if (!questions->times.isEmpty())
                    waited =
                        std::chrono::duration_cast<std::chrono::milliseconds>(questions->times.first() - began).count();
                Platform::setMessageService(nullptr);
                EXPECT_FALSE(App.QuitRequested);
                quitAfter = quitStoresAllOnceFree(*reader);
            }),
            0);
        ASSERT_NO_FATAL_FAILURE(expectOneWaitThenQuestion(waited, asked));
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        EXPECT_TRUE(quitAfter);
        expectStored(diary, memo, holdMs / 1000);
        closeAllWindows();
        resetApp();
    }
}

// The same with the quit given by a click on the day page while the memo
// window is in front, the memo typed into it: the click activates the day
// page first, and the memo's store on leaving its window meets the reader's
// lock; then the day page's × or 終了 from its menu. The store on leaving
// the memo and the quit's are one wait: the one question comes within the
// busy time, naming all it could not store, and once the reader is gone the
// next 終了 stores it all.
TEST_F(QuitOneWaitTest, AQuitWhoseClickActivatesTheDayPageWaitsOnceInAll)
{
    Watchdog::Allow(std::chrono::seconds(240));
    const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    const struct {
        const char *name;
        std::function<void(MainWindow *)> end;
    } ends[] = {
        {"終了 from the day page's menu", [](MainWindow *mw) { clickQuitIn(mw); }},
        {"the day page's ×", [](MainWindow *mw) { mw->windowHandle()->close(); }},
    };
    for (const auto &e : ends)
        for (const int holdMs : {8000, 12000}) {
            SCOPED_TRACE(e.name);
            SCOPED_TRACE(holdMs);
            std::unique_ptr<OtherReader> reader;
            qint64 waited = -1;
            QList<Platform::QuestionRecord> asked;
            bool quitAfter = false;
            const QString diary = QStringLiteral("日記%1").arg(holdMs);
            const QString memo = QStringLiteral("memo%1").arg(holdMs);
            EXPECT_EQ(runAsMain([&] {
                          MainWindow *mw = MainWindow::current();
                          ASSERT_TRUE(mw);
                          MemoWindow::Open();
                          MemoWindow *mo = MemoWindow::current();
                          ASSERT_TRUE(mo);
                          mo->activateWindow();
                          ASSERT_TRUE(QTest::qWaitForWindowActive(mo));
                          mo->memoEditField->setFocus();
                          QCoreApplication::processEvents();
                          // The memo's earlier text (the case before) taken away.
                          mo->memoEditField->clear();
                          QTest::keyClicks(mo->memoEditField, memo);
                          // Typed on the day page before, not stored yet.
                          mw->NikkiField->setPlainText(diary);
                          App.MisaiCheckNisuu = holdMs / 1000;
                          reader = std::make_unique<OtherReader>(file, holdMs);
                          ASSERT_TRUE(reader->holding());
                          auto service = std::make_unique<WindowQuestions>(QList<qint64>{1});
                          WindowQuestions *questions = service.get();
                          Platform::setMessageService(std::move(service));
                          const auto began = Clock::now();
                          // The press on the day page activates it first;
                          // its release gives the command.
                          mw->activateWindow();
                          EXPECT_TRUE(QTest::qWaitForWindowActive(mw));
                          e.end(mw);
                          QCoreApplication::processEvents();
                          asked = Platform::recordedQuestions();
                          if (!questions->called.isEmpty())
                              waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                           questions->called.first() - began)
                                           .count();
                          Platform::setMessageService(nullptr);
                          EXPECT_FALSE(App.QuitRequested);
                          quitAfter = quitStoresAllOnceFree(*reader);
                      }),
                      0);
            ASSERT_NO_FATAL_FAILURE(expectOneWaitThenQuestion(waited, asked));
            EXPECT_TRUE(quitAfter);
            expectStored(diary, memo, holdMs / 1000);
            closeAllWindows();
            resetApp();
        }
}

// The stores on leaving a window, no quit following: the diary's as the
// memo window takes the activation and the memo's as the day page takes it
// back each wait for a reader that lets go within the busy time, and store;
// one a moment after a wait that ran out in full (its gesture over) waits
// afresh, not at once refused.
TEST_F(QuitOneWaitTest, TheStoresOnLeavingAWindowWaitForAReaderAsBefore)
{
    Watchdog::Allow(std::chrono::seconds(120));
    const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    QString day, diaryStored, memoStored, diaryAfterSpent;
    QStringList shownBefore, shownAfter;
    EXPECT_EQ(runAsMain([&] {
                  MainWindow *mw = MainWindow::current();
                  ASSERT_TRUE(mw);
                  day = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
                  MemoWindow::Open();
                  MemoWindow *mo = MemoWindow::current();
                  ASSERT_TRUE(mo);
                  mw->activateWindow();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(mw));
                  mw->NikkiField->setFocus();
                  QCoreApplication::processEvents();
                  QTest::keyClicks(mw->NikkiField, QStringLiteral("short"));
                  {
                      OtherReader reader(file, 1500);
                      ASSERT_TRUE(reader.holding());
                      mo->activateWindow();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(mo));
                      QCoreApplication::processEvents();
                  }
                  diaryStored = valueIn(file, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day));
                  mo->memoEditField->setFocus();
                  QTest::keyClicks(mo->memoEditField, QStringLiteral("short"));
                  {
                      OtherReader reader(file, 1500);
                      ASSERT_TRUE(reader.holding());
                      mw->activateWindow();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(mw));
                      QCoreApplication::processEvents();
                  }
                  memoStored =
                      valueIn(file, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'"));
                  shownBefore = shownMessages();
                  // A reader past the busy time: the diary's store on
                  // leaving the page runs out its wait and says so.
                  mw->NikkiField->setFocus();
                  QTest::keyClicks(mw->NikkiField, QStringLiteral("long"));
                  auto reader = std::make_unique<OtherReader>(file, operationDB::BusyTimeoutMs + 2500);
                  ASSERT_TRUE(reader->holding());
                  mo->activateWindow();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(mo));
                  QCoreApplication::processEvents();
                  // The user reads the box, then goes back to the day page:
                  // its diary's store waits for the reader again, and
                  // stores once it is gone.
                  QTest::qWait(operationDB::CommandWait::JoinsSpentWithinMs + 300);
                  mo->activateWindow();
                  mw->activateWindow();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(mw));
                  mo->activateWindow();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(mo));
                  QCoreApplication::processEvents();
                  reader.reset();
                  diaryAfterSpent =
                      valueIn(file, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day));
                  shownAfter = shownMessages();
                  App.RequestQuit();
              }),
              0);
    EXPECT_EQ(diaryStored, QStringLiteral("short"));
    EXPECT_EQ(memoStored, QStringLiteral("short"));
    EXPECT_TRUE(shownBefore.isEmpty()) << shownBefore.join(u'|').toStdString();
    EXPECT_EQ(diaryAfterSpent, QStringLiteral("shortlong"));
    // The spent wait's box alone: the later store went through.
    EXPECT_EQ(shownAfter.size(), 1) << shownAfter.join(u'|').toStdString();
}

} // namespace

// 終了 while another program reads the book past the busy time, with a
// diary and a memo typed and a setting changed: the quit's stores wait for
// it once, within the busy time in all, before the one question; what the
// question names is what is not in the book, and once the reader is gone
// the next 終了 stores it all.
#include "InstalledAppFixture.h"

#include <QPlainTextEdit>
#include <chrono>
#include <future>
#include <sqlite3.h>
#include <thread>

#include "core/DateModule.h"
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

class QuitOneWaitTest : public InstalledAppTest {};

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
                // The reader gone: the quit stores it all.
                reader->finish();
                Platform::recordedQuestions().clear();
                Kit::menus().choose(QStringLiteral("FileQuit"));
                EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
                    << Platform::recordedQuestions().value(0).message.toStdString();
                quitAfter = App.QuitRequested;
                if (!App.QuitRequested)
                    App.RequestQuit();
            }),
            0);
        // One wait, within the busy time, before the one question.
        EXPECT_GE(waited, operationDB::BusyTimeoutMs - 100);
        EXPECT_LT(waited, operationDB::BusyTimeoutMs + 1000);
        ASSERT_EQ(asked.size(), 1) << asked.value(1).message.toStdString();
        EXPECT_TRUE(asked[0].message.startsWith(QStringLiteral("入力した日記（")) &&
                    asked[0].message.contains(QStringLiteral("）とメモと家計簿の設定を保存できませんでした。")))
            << asked[0].message.toStdString();
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        EXPECT_TRUE(quitAfter);
        const QString day = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
        EXPECT_EQ(valueIn(file, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day)), diary);
        EXPECT_EQ(valueIn(file, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")), memo);
        EXPECT_EQ(valueIn(file, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
                  QString::number(holdMs / 1000));
        closeAllWindows();
        resetApp();
    }
}

} // namespace

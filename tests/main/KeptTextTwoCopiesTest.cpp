// Two copies of the program on one book, and a diary or memo this copy kept
// because its store failed: shown again or brought back after a step that
// did not happen, its store compares with what this copy read before it was
// typed, so the other copy's text stored meanwhile is asked about; where the
// book takes no write, nothing is asked and the failure is said once; and
// the stores of one command wait for the other copy once in all.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

#include "MainWindowFixture.h"
#include "storage/CommandWait.h"
#include "support/OtherCopy.h"
#include "support/ImmutableFolder.h"
#include "support/OtherWriter.h"
#include "support/UnwritableBook.h"
#include "ui/main/MemoWindow.h"
#include "ui/main/TypedText.h"

namespace {

const QString kTwoCopies =
    QStringLiteral("は、ここで読み込んだ後に、ほかで（同じ家計簿を開いている別のプログラムなどで）変更"
                   "されています。");

class KeptTextTwoCopiesTest : public MainWindowTest {
protected:
    static constexpr int kBusyMs = 400;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A short busy time, on the open connection as on every one opened
        // from here: a wait is seen without a test waiting seconds for it.
        busyBefore_ = operationDB::BusyTimeoutMs;
        operationDB::BusyTimeoutMs = kBusyMs;
        sqlite3_busy_timeout(operationDB::Handle(operationDB::VededDB), kBusyMs);
        execBook(QStringLiteral("DELETE FROM Diary"));
    }
    void TearDown() override
    {
        if (MemoWindow *m = MemoWindow::current())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        operationDB::BusyTimeoutMs = busyBefore_;
        sqlite3_busy_timeout(operationDB::Handle(operationDB::VededDB), busyBefore_);
        MainWindowTest::TearDown();
    }

    static QString diaryOf(int day)
    {
        return bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day)).toString();
    }
    static QString memo()
    {
        return bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")).toString();
    }
    // The page of 2024-05-15 showing this copy's stored diary 晴れ.
    static MainWindow &pageWithStoredDiary()
    {
        MainWindow &w = openMain();
        showPage(w, DateValue(2024, 5, 15));
        w.NikkiField->setPlainText(QStringLiteral("晴れ"));
        EXPECT_TRUE(w.SaveDiary());
        EXPECT_EQ(diaryOf(20240515), QStringLiteral("晴れ"));
        return w;
    }
    static QString file() { return operationDB::VededDB.databaseName(); }

    int busyBefore_ = 5000;
};

// The diary typed while the other copy held the book past the busy time:
// its store fails and it is kept; the other copy then stores its own text,
// and the page is loaded again (as a command's refresh loads it), showing
// the kept text. Its store asks, and each answer does what it says.
TEST_F(KeptTextTwoCopiesTest, ADiaryKeptPastABusyStoreAndShownAgainAsksAboutTheOtherCopysText)
{
    const struct {
        const char *name;
        qint64 answer;
        QString stored;
    } cases[] = {
        {"両方残す", 1, QStringLiteral("晴れ\nBの追記\nAの追記")},
        {"上書きする", 2, QStringLiteral("晴れ\nAの追記")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow &w = pageWithStoredDiary();
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        w.NikkiField->setPlainText(QStringLiteral("晴れ\nAの追記"));
        {
            OtherWriter other(file(), 3 * kBusyMs,
                              QStringLiteral("UPDATE Diary SET Nikki = '晴れ' || char(10) || 'Bの追記' "
                                             "WHERE Hiduke = 20240515"));
            ASSERT_TRUE(other.holding());
            const operationDB::CommandWait::Tally before = operationDB::CommandWait::Counted();
            EXPECT_FALSE(w.SaveDiary());
            // The store met the other's lock: its wait ran out, or joined
            // the one that just did.
            const operationDB::CommandWait::Tally after = operationDB::CommandWait::Counted();
            EXPECT_EQ((after.ranOut - before.ranOut) + (after.joined - before.joined), 1);
            EXPECT_TRUE(other.finish()) << other.error();
        }
        ASSERT_EQ(shownMessages().size(), 1);
        EXPECT_TRUE(shownMessages()[0].startsWith(QStringLiteral("日記を保存できませんでした。")))
            << shownMessages()[0].toStdString();
        w.LoadDayFile();
        w.OpenBrauz();
        ASSERT_EQ(w.NikkiField->toPlainText(), QStringLiteral("晴れ\nAの追記"));
        Platform::scriptedQuestionAnswers() << c.answer;
        EXPECT_TRUE(w.SaveDiary());
        ASSERT_EQ(Platform::recordedQuestions().size(), 1);
        EXPECT_TRUE(Platform::recordedQuestions()[0].message.contains(QStringLiteral("この日の日記") + kTwoCopies))
            << Platform::recordedQuestions()[0].message.toStdString();
        EXPECT_EQ(diaryOf(20240515), c.stored);
        EXPECT_EQ(w.NikkiField->toPlainText(), c.stored);
        EXPECT_TRUE(w.unsavedDiaryDays().isEmpty());
        EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        Platform::scriptedQuestionAnswers().clear();
        closeMain();
        execBook(QStringLiteral("DELETE FROM Diary"));
    }
}

// The diary and the memo given up at the question of a switch (the book
// took no writes), the switch not happening: the book is shown again (its
// page loaded, the memo window opened anew), the other copy having stored
// its own texts meanwhile, and they are brought back. Each store asks about
// the other copy's text, and each answer does what it says.
TEST_F(KeptTextTwoCopiesTest, TextsBroughtBackAfterASwitchThatDidNotHappenAskAboutTheOtherCopysTexts)
{
    const struct {
        const char *name;
        qint64 answer;
        QString diary, memo;
    } cases[] = {
        {"両方残す", 1, QStringLiteral("晴れ\nBの追記\nAの追記"), QStringLiteral("買う物\n牛乳\n卵")},
        {"上書きする", 2, QStringLiteral("晴れ\nAの追記"), QStringLiteral("買う物\n卵")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        execBook(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'VededMemo'"));
        execBook(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', ?)"),
                 {QStringLiteral("買う物")});
        MainWindow &w = pageWithStoredDiary();
        MemoWindow::Open();
        ASSERT_TRUE(MemoWindow::current());
        ASSERT_EQ(MemoWindow::current()->memoEditField->toPlainText(), QStringLiteral("買う物"));
        w.NikkiField->setPlainText(QStringLiteral("晴れ\nAの追記"));
        MemoWindow::current()->memoEditField->setPlainText(QStringLiteral("買う物\n卵"));

        ASSERT_TRUE(UnwritableBook::MakeReadOnly());
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers() = {2}; // 破棄する
        TypedText::GivenUpText given;
        ASSERT_TRUE(TypedText::KeptOrDiscarded(TypedText::SwitchThen(), nullptr, &given));
        ASSERT_EQ(Platform::recordedQuestions().size(), 1);
        ASSERT_EQ(given.diaries.value(20240515), QStringLiteral("晴れ\nAの追記"));
        ASSERT_EQ(given.memo, std::optional(QStringLiteral("買う物\n卵")));
        ASSERT_TRUE(UnwritableBook::MakeWritable());

        {
            OtherCopy other;
            other.exec(QStringLiteral("UPDATE Diary SET Nikki = ? WHERE Hiduke = 20240515"),
                       {QStringLiteral("晴れ\nBの追記")});
            other.exec(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = 'VededMemo'"),
                       {QStringLiteral("買う物\n牛乳")});
        }
        // The book shown again as its login shows it: the memo window made
        // anew, the page loaded.
        MemoWindow::current()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w.LoadDayFile();
        w.OpenBrauz();
        TypedText::BringBack(given);
        MemoWindow *m = MemoWindow::current();
        ASSERT_TRUE(m);
        ASSERT_EQ(w.NikkiField->toPlainText(), QStringLiteral("晴れ\nAの追記"));
        ASSERT_EQ(m->memoEditField->toPlainText(), QStringLiteral("買う物\n卵"));

        Platform::recordedQuestions().clear();
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers() = {c.answer, c.answer};
        EXPECT_TRUE(w.SaveDiary());
        m->SaveMemo();
        ASSERT_EQ(Platform::recordedQuestions().size(), 2);
        EXPECT_TRUE(Platform::recordedQuestions()[0].message.contains(QStringLiteral("この日の日記") + kTwoCopies))
            << Platform::recordedQuestions()[0].message.toStdString();
        EXPECT_TRUE(Platform::recordedQuestions()[1].message.contains(QStringLiteral("メモ") + kTwoCopies))
            << Platform::recordedQuestions()[1].message.toStdString();
        EXPECT_EQ(diaryOf(20240515), c.diary);
        EXPECT_EQ(memo(), c.memo);
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        Platform::scriptedQuestionAnswers().clear();
        m->close();
        closeMain();
        execBook(QStringLiteral("DELETE FROM Diary"));
    }
}

// A book that takes no writes (its file may only be read, or its folder
// takes no journal), whose diary of the day the other copy changed since
// this copy read it: the text typed over it meets three page moves. The
// failure is said once; no question is asked, for no answer could be
// stored; the text stays kept and the other copy's stays in the book.
TEST_F(KeptTextTwoCopiesTest, ABookThatTakesNoWritesAsksNothingAtThreePageMovesAndSaysItsFailureOnce)
{
    const QString folder = QFileInfo(file()).absolutePath();
    const struct {
        const char *name;
        std::function<bool()> refuse, allow;
        QString words;
    } cases[] = {
        {"the file read-only", [] { return bool(UnwritableBook::MakeReadOnly()); },
         [] { return bool(UnwritableBook::MakeWritable()); }, QStringLiteral("読み取り専用")},
        {"the folder immutable", [&folder] { return Immutable::set(folder, true); },
         [&folder] { return Immutable::set(folder, false); }, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow &w = pageWithStoredDiary();
        OtherCopy().exec(QStringLiteral("UPDATE Diary SET Nikki = ? WHERE Hiduke = 20240515"),
                         {QStringLiteral("晴れ\nBの追記")});
        if (!c.refuse()) {
            std::printf("%s cannot be made here: left out\n", c.name);
            closeMain();
            continue;
        }
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        w.NikkiField->setPlainText(QStringLiteral("晴れ\nAの追記"));
        for (int day : {16, 17, 18})
            showPage(w, DateValue(2024, 5, day));
        const QList<Platform::QuestionRecord> asked = Platform::recordedQuestions();
        const QStringList shown = shownMessages();
        const QList<qint64> kept = w.unsavedDiaryDays();
        ASSERT_TRUE(c.allow());
        EXPECT_TRUE(asked.isEmpty()) << asked[0].message.toStdString();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("日記を保存できませんでした。"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(c.words)) << shown[0].toStdString();
        EXPECT_EQ(kept, (QList<qint64>{20240515}));
        EXPECT_EQ(diaryOf(20240515), QStringLiteral("晴れ\nBの追記"));
        w.discardTypedDiaries();
        closeMain();
        execBook(QStringLiteral("DELETE FROM Diary"));
    }
}

// Three days' diaries kept (the book took no writes while they were typed),
// then the book writable again and the other copy holding it past the busy
// time: a page move with nothing typed on the page, and the quit's store with
// a setting changed, each wait for it once, not once per day and setting, as
// the waits themselves count it; the quit then asks its one question naming
// every kept day.
TEST_F(KeptTextTwoCopiesTest, ThreeKeptDaysWaitForTheOtherCopyOncePerCommand)
{
    using operationDB::CommandWait;
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 15));
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    for (int day : {15, 16, 17}) {
        showPage(w, DateValue(2024, 5, day));
        w.NikkiField->setPlainText(QStringLiteral("日記%1").arg(day));
    }
    showPage(w, DateValue(2024, 5, 18));
    ASSERT_EQ(w.unsavedDiaryDays(), (QList<qint64>{20240515, 20240516, 20240517}));
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    // The stores below meet the other copy's lock, not a book that still
    // takes no writes: the connection is open for writing before they run.
    ASSERT_FALSE(operationDB::OpenedReadOnly());
    sqlite3_busy_timeout(operationDB::Handle(operationDB::VededDB), kBusyMs);
    Platform::recordedMessages().clear();
    Platform::recordedQuestions().clear();

    OtherWriter other(file(), 8 * kBusyMs);
    ASSERT_TRUE(other.holding());
    const CommandWait::Tally before = CommandWait::Counted();
    EXPECT_TRUE(w.SaveDiary());
    const CommandWait::Tally moved = CommandWait::Counted();
    // One wait, run out in full on the lock: the three days' stores shared it.
    EXPECT_EQ(moved.ranOut - before.ranOut, 1);
    EXPECT_EQ(moved.joined - before.joined, 0);
    EXPECT_EQ(moved.gotThrough - before.gotThrough, 0);
    EXPECT_GE(moved.waitedMs - before.waitedMs, kBusyMs - 50);
    EXPECT_LT(moved.waitedMs - before.waitedMs, kBusyMs + kBusyMs / 2);
    EXPECT_EQ(w.unsavedDiaryDays(), (QList<qint64>{20240515, 20240516, 20240517}));
    App.MisaiCheckNisuu = 44;
    Platform::scriptedQuestionAnswers() = {1}; // 戻る
    EXPECT_FALSE(TypedText::QuitKeptOrDiscarded());
    const CommandWait::Tally quit = CommandWait::Counted();
    // The quit's stores wait once in all: joined to the page move's wait
    // given just before, or, given later, a wait of its own.
    EXPECT_EQ((quit.ranOut - moved.ranOut) + (quit.joined - moved.joined), 1);
    EXPECT_EQ(quit.gotThrough - moved.gotThrough, 0);
    EXPECT_LT(quit.waitedMs - moved.waitedMs, kBusyMs + kBusyMs / 2);
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_TRUE(Platform::recordedQuestions()[0].message.startsWith(
        QStringLiteral("入力した日記（2024年5月15日、2024年5月16日、2024年5月17日）と家計簿の設定を保存できませんでし"
                       "た。")))
        << Platform::recordedQuestions()[0].message.toStdString();
    EXPECT_TRUE(other.finish()) << other.error();
    Platform::scriptedQuestionAnswers().clear();
    // Kept, and stored once the book takes writes again.
    EXPECT_TRUE(w.SaveDiary());
    EXPECT_TRUE(w.unsavedDiaryDays().isEmpty());
    EXPECT_EQ(diaryOf(20240516), QStringLiteral("日記16"));
}

} // namespace

// The store of a diary and a memo the other copy of the program changed
// meanwhile, answered at its question, with each of its reads failing once in
// turn and with its commit held off by another program reading the book: the
// book holds the answer's text or the other copy's, never part of a write,
// said in one box that names the diary or the memo.
#include <QPlainTextEdit>

#include "MainWindowFixture.h"
#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/OtherCopy.h"
#include "support/ReadSweep.h"
#include "ui/main/MemoWindow.h"

namespace {

class TwoCopiesDiarySweepTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        FailingReads::Disarm();
        closeMemo();
        MainWindowTest::TearDown();
    }
    static void closeMemo()
    {
        if (MemoWindow *m = MemoWindow::current()) {
            m->discardMemo();
            m->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString stored(const QString &sql)
    {
        const auto rows = bookRows(sql);
        return rows ? rows->join(u'|') : QStringLiteral("unreadable");
    }
};

TEST_F(TwoCopiesDiarySweepTest, TheDiaryAnsweredIsStoredWholeOrNotAtAllSaidOnce)
{
    for (const auto &[answer, intact] : {std::pair{qint64(1), QStringLiteral("晴れ\nBの追記\nAの追記")},
                                         {qint64(2), QStringLiteral("晴れ\nAの追記")}}) {
        SCOPED_TRACE(answer);
        ReadSweep::Command c;
        c.setUp = [answer] {
            MainWindow &w = openMain();
            showPage(w, DateValue(2024, 5, 15));
            w.NikkiField->setPlainText(QStringLiteral("晴れ"));
            w.SaveDiary();
            OtherCopy other;
            other.exec(QStringLiteral("UPDATE Diary SET Nikki = ? WHERE Hiduke = 20240515"),
                       {QStringLiteral("晴れ\nBの追記")});
            w.NikkiField->setPlainText(QStringLiteral("晴れ\nAの追記"));
            Platform::scriptedQuestionAnswers().clear();
            Platform::scriptedQuestionAnswers() << answer;
        };
        c.run = [] { MainWindow::current()->SaveDiary(); };
        c.result = [] {
            return stored(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240515")) + QStringLiteral(" / ") +
                   MainWindow::current()->NikkiField->toPlainText();
        };
        c.tearDown = [] {
            MainWindow::current()->discardTypedDiaries();
            closeMain();
        };
        c.failureWords = QStringLiteral("日記を保存できませんでした。");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult, intact + QStringLiteral(" / ") + intact);
        HeldCommit::Summary h;
        EXPECT_TRUE(HeldCommit::Sweep(c, &h));
    }
}

TEST_F(TwoCopiesDiarySweepTest, TheMemoAnsweredIsStoredWholeOrNotAtAllSaidOnce)
{
    execBook(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', ?)"),
             {QStringLiteral("買う物")});
    for (const auto &[answer, intact] :
         {std::pair{qint64(1), QStringLiteral("買う物\n牛乳\n卵")}, {qint64(2), QStringLiteral("買う物\n卵")}}) {
        SCOPED_TRACE(answer);
        ReadSweep::Command c;
        // Each run from the memo this window reads, which the other copy then
        // changes.
        c.setUp = [answer] {
            closeMemo();
            execBook(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = 'VededMemo'"),
                     {QStringLiteral("買う物")});
            MemoWindow::Open();
            OtherCopy other;
            other.exec(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = 'VededMemo'"),
                       {QStringLiteral("買う物\n牛乳")});
            MemoWindow::current()->memoEditField->setPlainText(QStringLiteral("買う物\n卵"));
            Platform::scriptedQuestionAnswers().clear();
            Platform::scriptedQuestionAnswers() << answer;
        };
        c.run = [] { MemoWindow::current()->SaveMemo(); };
        c.result = [] {
            return stored(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")) +
                   QStringLiteral(" / ") + MemoWindow::current()->memoEditField->toPlainText();
        };
        c.tearDown = closeMemo;
        c.failureWords = QStringLiteral("メモを保存できませんでした。");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult, intact + QStringLiteral(" / ") + intact);
        HeldCommit::Summary h;
        EXPECT_TRUE(HeldCommit::Sweep(c, &h));
    }
}

} // namespace

// The memo window (メモ) with each of its reads failing once in turn, and its
// store with its write held off by another program reading the book: the
// memo is shown whole or not at all, and stored whole or not at all, said in
// one box that names the memo.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "support/BookFixture.h"
#include "support/FailingReads.h"
#include "support/HeldCommit.h"
#include "support/QuestionsAsBoxes.h"
#include "support/ReadSweep.h"
#include "ui/main/MemoWindow.h"

namespace {

class MemoSweepTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        execBook(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', '買うもの：牛乳')"));
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        closeMemo();
        BookTest::TearDown();
    }
    static void closeMemo()
    {
        if (MemoWindow *w = MemoWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString stored()
    {
        const auto rows = bookRows(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'"));
        return rows ? rows->join(u'|') : QStringLiteral("unreadable");
    }
    // What the window shows, and whether it holds the memo as read.
    static QString shown()
    {
        const MemoWindow *w = MemoWindow::current();
        if (!w)
            return QString();
        const QString text = w->memoEditField->toPlainText();
        return w->memoLoaded() ? QStringLiteral("memo: ") + text : text;
    }
};

} // namespace

TEST_F(MemoSweepTest, TheMemoIsShownWholeOrNotAtAll)
{
    ReadSweep::Command c;
    c.run = [] { MemoWindow::Open(); };
    c.result = shown;
    c.nothing = [] { return QString(); };
    c.tearDown = closeMemo;
    c.failureWords = QStringLiteral("メモを読み込めませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_EQ(s.intactResult, QStringLiteral("memo: 買うもの：牛乳"));
}

// The memo typed and the window closed: the book holds the new memo and the
// window is gone, or the book holds the old memo and the window stays open
// with the text typed, asked once (the user goes back).
TEST_F(MemoSweepTest, TheMemoClosedIsStoredWholeOrNotAtAll)
{
    const QuestionsAsBoxes goBack(1);
    ReadSweep::Command c;
    c.setUp = [] {
        MemoWindow::Open();
        ASSERT_TRUE(MemoWindow::current() && MemoWindow::current()->memoLoaded());
        MemoWindow::current()->memoEditField->setPlainText(QStringLiteral("買うもの：パン"));
    };
    c.run = [] {
        MemoWindow::current()->close();
        QCoreApplication::processEvents();
    };
    c.result = [] {
        return stored() + QStringLiteral(" / ") + (MemoWindow::current() ? shown() : QStringLiteral("closed"));
    };
    // What is left after the close is the closed window's: the text typed
    // is not stored after it.
    c.tearDown = [] {
        if (MemoWindow *w = MemoWindow::current())
            w->discardMemo();
        closeMemo();
    };
    c.failureWords = QStringLiteral("メモを保存できませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_EQ(s.intactResult, QStringLiteral("買うもの：パン / closed"));
    HeldCommit::Summary h;
    EXPECT_TRUE(HeldCommit::Sweep(c, &h));
    EXPECT_EQ(h.heldBoxes.value(0), QStringLiteral("入力したメモを保存できませんでした。破棄して閉じますか？"));
}

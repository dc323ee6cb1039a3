// The memo window: its text round trip through the book's settings.
#include <QTest>
#include <QLayout>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "support/BookFixture.h"
#include "support/BrokenRead.h"
#include "support/UnwritableBook.h"
#include "ui/main/MemoWindow.h"
#include "ui/main/TypedText.h"

namespace {

class MemoWindowTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        App.MemoWinLeft = 200;
        App.MemoWinTop = 100;
        App.MemoWinWidth = 240;
        App.MemoWinHeight = 210;
    }
    void TearDown() override
    {
        if (MemoWindow *w = MemoWindow::current())
            w->close();
        BookTest::TearDown();
    }
    static QString stored()
    {
        return bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")).toString();
    }
};

TEST_F(MemoWindowTest, TextIsStoredUnchangedAndShownAgain)
{
    MemoWindow::Open();
    MemoWindow *w = MemoWindow::current();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("メモ"));
    EXPECT_TRUE(w->memoEditField->toPlainText().isEmpty());
    const QString text = QStringLiteral("'quote' \"double\"\n二行目　全角");
    w->memoEditField->setPlainText(text);
    w->resize(140, 100);
    w->show();
    w->centralWidget()->layout()->activate();
    EXPECT_EQ(w->memoEditField->geometry(), w->centralWidget()->rect().adjusted(10, 10, -10, -10));
    w->close();
    EXPECT_EQ(stored(), text);
    EXPECT_EQ(App.MemoWinWidth, 140);
    EXPECT_FALSE(MemoWindow::current());

    MemoWindow::Open();
    EXPECT_EQ(MemoWindow::current()->memoEditField->toPlainText(), text);
    // Opening an open window keeps the text on screen.
    MemoWindow::current()->memoEditField->setPlainText(QStringLiteral("typed"));
    MemoWindow::Open();
    EXPECT_EQ(MemoWindow::current()->memoEditField->toPlainText(), QStringLiteral("typed"));
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(MemoWindowTest, AMemoThatCouldNotBeReadIsNotOverwritten)
{
    App.SavePrefKobetu(QStringLiteral("VededMemo"), QStringLiteral("大事なメモ"));
    execBook(QStringLiteral("ALTER TABLE Prefs RENAME TO PrefsAway"));
    MemoWindow::Open();
    EXPECT_FALSE(MemoWindow::current()->memoLoaded());
    ASSERT_EQ(shownMessages().size(), 1);
    // The statement could not be prepared: the database's reason, in （…）.
    EXPECT_EQ(
        shownMessages()[0],
        QStringLiteral(
            "メモを読み込めませんでした。データのファイルに必要な表または列がありません（表「Prefs」がありません）"));
    // As the diary that was not read, it takes no typing: nothing typed
    // there is lost at the end.
    QTest::keyClicks(MemoWindow::current()->memoEditField, QStringLiteral("new"));
    EXPECT_TRUE(MemoWindow::current()->memoEditField->toPlainText().isEmpty());
    EXPECT_TRUE(MemoWindow::current()->memoEditField->isReadOnly());
    execBook(QStringLiteral("ALTER TABLE PrefsAway RENAME TO Prefs"));
    MemoWindow::current()->close();
    EXPECT_EQ(stored(), QStringLiteral("大事なメモ"));
}

// A memo whose read breaks off part-way (a damaged page of the book between
// the rows of its key; the last row is the memo) is not shown from the rows
// before the damage nor stored back on closing: the read is said once.
TEST_F(MemoWindowTest, AMemoWhoseReadBreaksOffIsNeitherShownNorStoredBack)
{
    execBook(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', '古いメモ')"));
    execBook(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                       "INSERT INTO Prefs (PrefKey, PrefValue) SELECT 'Filler' || i, printf('%.100c', 'x') FROM n"));
    execBook(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', 'メモの本文')"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Prefs")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Prefs")));
    Platform::recordedMessages().clear();
    MemoWindow::Open();
    ASSERT_TRUE(MemoWindow::current());
    EXPECT_TRUE(MemoWindow::current()->memoEditField->toPlainText().isEmpty());
    MemoWindow::current()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
    Platform::recordedMessages().clear();
}

// A memo typed on a book that cannot be written (a read-only folder, a full
// disk): the stores as the window goes to the back say it once for the text;
// the window's close asks, and stays open with the text unless the user
// discards it.
TEST_F(MemoWindowTest, AMemoThatCannotBeStoredStaysOpenUnlessDiscarded)
{
    const struct {
        const char *name;
        ::testing::AssertionResult (*unwritable)();
    } cases[] = {
        {"read-only", [] { return UnwritableBook::MakeReadOnly(); }},
        {"full", [] { return UnwritableBook::MakeFull(0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.SavePrefKobetu(QStringLiteral("VededMemo"), QStringLiteral("古いメモ"));
        MemoWindow::Open();
        MemoWindow *w = MemoWindow::current();
        ASSERT_TRUE(c.unwritable());
        w->memoEditField->setPlainText(QStringLiteral("新しいメモ") + QString(200000, u'x'));
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        for (int i = 0; i < 2; ++i) {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(w, &deactivate);
        }
        ASSERT_EQ(shownMessages().size(), 1);
        EXPECT_TRUE(shownMessages()[0].startsWith(QStringLiteral("メモを保存できませんでした。")));
        Platform::recordedMessages().clear();
        for (const qint64 answer : {qint64(1), qint64(-1), qint64(2)}) {
            Platform::scriptedQuestionAnswers() = {answer};
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        ASSERT_EQ(Platform::recordedQuestions().size(), 3);
        EXPECT_EQ(Platform::recordedQuestions()[0].message,
                  QStringLiteral("入力したメモを保存できませんでした。破棄して閉じますか？"));
        EXPECT_FALSE(MemoWindow::current());
        ASSERT_TRUE(UnwritableBook::MakeWritable());
        EXPECT_EQ(stored(), QStringLiteral("古いメモ"));
    }
}

// A memo shown and not typed into (or typed back to what the book holds) on
// a book that cannot be written: nothing is stored, said or asked, and the
// window closes.
TEST_F(MemoWindowTest, AMemoNotTypedIntoIsNeitherStoredNorAskedAbout)
{
    const struct {
        const char *name;
        ::testing::AssertionResult (*unwritable)();
        bool typedBack;
    } cases[] = {
        {"read-only", [] { return UnwritableBook::MakeReadOnly(); }, false},
        {"full", [] { return UnwritableBook::MakeFull(0); }, false},
        {"read-only, typed back", [] { return UnwritableBook::MakeReadOnly(); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.SavePrefKobetu(QStringLiteral("VededMemo"), QStringLiteral("古いメモ"));
        MemoWindow::Open();
        MemoWindow *w = MemoWindow::current();
        ASSERT_TRUE(c.unwritable());
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        QEvent deactivate(QEvent::WindowDeactivate);
        if (c.typedBack) {
            w->memoEditField->setPlainText(QStringLiteral("書きかけ"));
            QCoreApplication::sendEvent(w, &deactivate);
            EXPECT_EQ(shownMessages().size(), 1);
            Platform::recordedMessages().clear();
            w->memoEditField->setPlainText(QStringLiteral("古いメモ"));
        }
        QCoreApplication::sendEvent(w, &deactivate);
        Platform::scriptedQuestionAnswers() = {1};
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(MemoWindow::current());
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        Platform::scriptedQuestionAnswers().clear();
        ASSERT_TRUE(UnwritableBook::MakeWritable());
        EXPECT_EQ(stored(), QStringLiteral("古いメモ"));
    }
}

// A memo given up at a step's question while the window stays open: what
// is typed into it afterwards is stored again.
TEST_F(MemoWindowTest, AMemoTypedAfterItWasGivenUpIsStored)
{
    App.SavePrefKobetu(QStringLiteral("VededMemo"), QStringLiteral("古いメモ"));
    MemoWindow::Open();
    MemoWindow *w = MemoWindow::current();
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    w->memoEditField->setPlainText(QStringLiteral("破棄するメモ"));
    Platform::scriptedQuestionAnswers() = {2};
    EXPECT_TRUE(TypedText::KeptOrDiscarded(TypedText::SwitchThen()));
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(w, &deactivate);
    EXPECT_EQ(stored(), QStringLiteral("古いメモ"));
    w->memoEditField->setPlainText(QStringLiteral("後のメモ"));
    QCoreApplication::sendEvent(w, &deactivate);
    EXPECT_EQ(stored(), QStringLiteral("後のメモ"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
}

} // namespace

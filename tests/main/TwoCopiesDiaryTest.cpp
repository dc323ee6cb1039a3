// Two copies of the program on one book, the same day's diary and the memo
// typed in both: a store that finds the book's text changed by the other
// copy since this one read it asks before it writes, and keeps both texts
// joined unless told to write over them.
#include <QPlainTextEdit>

#include "MainWindowFixture.h"
#include "support/OtherCopy.h"
#include "support/UnwritableBook.h"
#include "ui/main/MemoWindow.h"

namespace {

const QString kDiaryQuestion =
    QStringLiteral("　この日の日記は、ここで読み込んだ後に、ほかで（同じ家計簿を開いている別のプログラムなどで）変更されて"
                   "います。\n\n"
                   "　「両方残す」：ほかで保存された内容のあとに、ここで入力した内容をつなげて保存します。\n"
                   "　「上書きする」：ここで入力した内容だけを保存します。ほかで保存された内容は残りません。");

class TwoCopiesDiaryTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        if (MemoWindow *m = MemoWindow::current())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }
    static QString diary()
    {
        return bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240515")).toString();
    }
    // The day page of 2024-05-15 open, this copy's diary 晴れ stored, then
    // the other copy's text stored over it.
    MainWindow &storedThenChangedElsewhere(const QString &other)
    {
        execBook(QStringLiteral("DELETE FROM Diary"));
        MainWindow &w = openMain();
        showPage(w, DateValue(2024, 5, 15));
        w.NikkiField->setPlainText(QStringLiteral("晴れ"));
        w.SaveDiary();
        EXPECT_EQ(diary(), QStringLiteral("晴れ"));
        OtherCopy copy;
        copy.exec(QStringLiteral("UPDATE Diary SET Nikki = ? WHERE Hiduke = 20240515"), {other});
        return w;
    }
    static QString memo()
    {
        return bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")).toString();
    }
};

// A stores its diary, B adds to it and stores, A (still showing its own
// text) adds and stores: asked, both additions are kept, or A's text alone
// on the user's word; the page shows what the book holds.
TEST_F(TwoCopiesDiaryTest, TheDiaryTheOtherCopyStoredIsNotWrittenOverUnasked)
{
    const struct {
        const char *name;
        qint64 answer;
        QString stored;
    } cases[] = {
        {"both kept", 1, QStringLiteral("晴れ\nBの追記\nAの追記")},
        {"closed with Esc: both kept", -1, QStringLiteral("晴れ\nBの追記\nAの追記")},
        {"written over", 2, QStringLiteral("晴れ\nAの追記")},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        MainWindow &w = storedThenChangedElsewhere(QStringLiteral("晴れ\nBの追記"));
        Platform::recordedQuestions().clear();
        w.NikkiField->setPlainText(QStringLiteral("晴れ\nAの追記"));
        Platform::scriptedQuestionAnswers() << k.answer;
        w.SaveDiary();
        ASSERT_EQ(Platform::recordedQuestions().size(), 1);
        EXPECT_EQ(Platform::recordedQuestions().first().message, kDiaryQuestion);
        EXPECT_EQ(Platform::recordedQuestions().first().actionCaption, QStringLiteral("両方残す"));
        EXPECT_EQ(Platform::recordedQuestions().first().cancelCaption, QStringLiteral("上書きする"));
        EXPECT_EQ(diary(), k.stored);
        EXPECT_EQ(w.NikkiField->toPlainText(), k.stored);
        // What the book holds now is this copy's own: the next store asks
        // nothing.
        w.NikkiField->setPlainText(k.stored + QStringLiteral("\n夜"));
        w.SaveDiary();
        EXPECT_EQ(diary(), k.stored + QStringLiteral("\n夜"));
        EXPECT_EQ(Platform::recordedQuestions().size(), 1);
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        closeMain();
    }
}

// Nothing typed here since this copy stored its diary, the other copy then
// storing its own: this copy's next store (its window losing the focus)
// asks nothing and writes nothing over it; the page shows the other text.
TEST_F(TwoCopiesDiaryTest, AStoreWithNothingTypedLeavesTheOtherCopysTextUnasked)
{
    MainWindow &w = storedThenChangedElsewhere(QStringLiteral("雨"));
    Platform::recordedQuestions().clear();
    w.SaveDiary();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty()) << Platform::recordedQuestions().first().message.toStdString();
    EXPECT_EQ(diary(), QStringLiteral("雨"));
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("雨"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
}

// The other copy stored a diary where this page showed none; this copy's
// text is joined after it. The same text stored by both asks nothing.
TEST_F(TwoCopiesDiaryTest, ADiaryTheOtherCopyBeganIsKeptBeforeThisOne)
{
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 15));
    OtherCopy other;
    other.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES (20240515, ?, "
                              "'20240515100000', '20240515100000')"),
               {QStringLiteral("Bの日記")});
    w.NikkiField->setPlainText(QStringLiteral("Aの日記"));
    Platform::scriptedQuestionAnswers() << 1;
    w.SaveDiary();
    EXPECT_EQ(diary(), QStringLiteral("Bの日記\nAの日記"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Diary")).toInt(), 1);

    Platform::recordedQuestions().clear();
    other.exec(QStringLiteral("UPDATE Diary SET Nikki = ?"), {QStringLiteral("同じ")});
    w.NikkiField->setPlainText(QStringLiteral("同じ"));
    w.SaveDiary();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(diary(), QStringLiteral("同じ"));
}

// The memo: as the diary, asked at its store, both kept.
TEST_F(TwoCopiesDiaryTest, TheMemoTheOtherCopyStoredIsNotWrittenOverUnasked)
{
    execBook(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', ?)"),
             {QStringLiteral("買う物")});
    MemoWindow::Open();
    MemoWindow *m = MemoWindow::current();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->memoEditField->toPlainText(), QStringLiteral("買う物"));
    {
        OtherCopy other;
        other.exec(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = 'VededMemo'"),
                   {QStringLiteral("買う物\n牛乳")});
    }
    m->memoEditField->setPlainText(QStringLiteral("買う物\n卵"));
    Platform::scriptedQuestionAnswers() << 1;
    m->SaveMemo();
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_TRUE(Platform::recordedQuestions().first().message.startsWith(
        QStringLiteral("　メモは、ここで読み込んだ後に、ほかで（同じ家計簿を開いている別のプログラムなどで）変更されて"
                       "います。")));
    EXPECT_EQ(memo(), QStringLiteral("買う物\n牛乳\n卵"));
    EXPECT_EQ(m->memoEditField->toPlainText(), QStringLiteral("買う物\n牛乳\n卵"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
}

// A memo brought back into a window whose open could not read the book's
// memo: the book's text was never read here, so no other copy is said to
// have changed it; the typed text is stored unasked.
TEST_F(TwoCopiesDiaryTest, AMemoBroughtBackOverAnUnreadMemoIsStoredUnasked)
{
    execBook(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', ?)"),
             {QStringLiteral("買う物")});
    execBook(QStringLiteral("ALTER TABLE Prefs RENAME TO PrefsAway"));
    MemoWindow::Open();
    MemoWindow *m = MemoWindow::current();
    ASSERT_TRUE(m);
    ASSERT_EQ(shownMessages().size(), 1);
    execBook(QStringLiteral("ALTER TABLE PrefsAway RENAME TO Prefs"));
    Platform::recordedMessages().clear();
    Platform::recordedQuestions().clear();
    m->keepTyped(QStringLiteral("買う物\n卵"));
    m->SaveMemo();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty()) << Platform::recordedQuestions().first().message.toStdString();
    EXPECT_EQ(memo(), QStringLiteral("買う物\n卵"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
}

// A day's text kept since its store failed, the page moved on, the other
// copy then storing that day's diary: the kept text's store, when the book
// takes writes again, asks naming its day and keeps both.
TEST_F(TwoCopiesDiaryTest, AKeptDaysStoreMeetingTheOtherCopysTextAsksNamingItsDay)
{
    MainWindow &w = storedThenChangedElsewhere(QStringLiteral("晴れ"));
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    w.NikkiField->setPlainText(QStringLiteral("晴れ\nAの追記"));
    Platform::recordedMessages().clear();
    w.SaveDiary();
    ASSERT_EQ(shownMessages().size(), 1);
    showPage(w, DateValue(2024, 5, 16));
    ASSERT_EQ(w.unsavedDiaryDays(), (QList<qint64>{20240515}));

    ASSERT_TRUE(UnwritableBook::MakeWritable());
    OtherCopy().exec(QStringLiteral("UPDATE Diary SET Nikki = ? WHERE Hiduke = 20240515"),
                     {QStringLiteral("晴れ\nBの追記")});
    Platform::recordedQuestions().clear();
    Platform::recordedMessages().clear();
    w.NikkiField->setPlainText(QStringLiteral("曇り"));
    Platform::scriptedQuestionAnswers() << 1;
    w.SaveDiary();
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(Platform::recordedQuestions().first().message,
              QString(kDiaryQuestion).replace(QStringLiteral("この日の日記"), QStringLiteral("2024年5月15日の日記")));
    EXPECT_EQ(diary(), QStringLiteral("晴れ\nBの追記\nAの追記"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240516")).toString(),
              QStringLiteral("曇り"));
    EXPECT_TRUE(w.unsavedDiaryDays().isEmpty());
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
}

} // namespace

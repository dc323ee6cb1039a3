// The diary of the page: stored only when it differs from what was loaded,
// under the page it belongs to, with its time stamps.
#include "MainWindowFixture.h"
#include "support/ReadSweep.h"
#include "support/UnwritableBook.h"

namespace {

class DayPageDiaryTest : public MainWindowTest {
protected:
    static QVariant diary(const QString &column, qint64 day = 20240515)
    {
        return bookValue(QStringLiteral("SELECT %1 FROM Diary WHERE Hiduke = ?").arg(column), {day});
    }
    static void at(int h, int m)
    {
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(h, m))));
    }
};

TEST_F(DayPageDiaryTest, StoresChangesWithTheirStampsAndNothingElse)
{
    MainWindow &w = openMain();

    // An empty day with an empty field writes nothing; nor does a text typed
    // and taken back.
    w.SaveDiary();
    w.NikkiField->setPlainText(QStringLiteral("x"));
    w.NikkiField->setPlainText(QString());
    w.SaveDiary();
    EXPECT_FALSE(diary(QStringLiteral("Hiduke")).isValid());

    // A new text creates the row with both stamps.
    const QString text = QStringLiteral("It's \"fine\"\n二行目\tタブ");
    w.NikkiField->setPlainText(text);
    w.SaveDiary();
    EXPECT_EQ(diary(QStringLiteral("Nikki")).toString(), text);
    EXPECT_EQ(diary(QStringLiteral("TuikaNitiji")).toString(), QStringLiteral("20240515103000"));
    EXPECT_EQ(diary(QStringLiteral("SyuseiNitiji")).toString(), QStringLiteral("20240515103000"));

    // The loaded text is still the empty one, so each further store writes
    // again and only renews the modification stamp.
    at(11, 5);
    w.Event_Deactivate();
    EXPECT_EQ(diary(QStringLiteral("TuikaNitiji")).toString(), QStringLiteral("20240515103000"));
    EXPECT_EQ(diary(QStringLiteral("SyuseiNitiji")).toString(), QStringLiteral("20240515110500"));

    // After a reload the stored text is the loaded one: nothing is written.
    showPage(w, DateModule::NowPagedate);
    EXPECT_EQ(w.NikkiField->toPlainText(), text);
    execBook(QStringLiteral("UPDATE Diary SET SyuseiNitiji = 'untouched'"));
    w.SaveDiary();
    EXPECT_EQ(diary(QStringLiteral("SyuseiNitiji")).toString(), QStringLiteral("untouched"));
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(DayPageDiaryTest, CaseOnlyEditsAndClearedTextsAreStored)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                            "VALUES (20240515, 'Tokyo', '20240101000000', '20240101000000')"));
    MainWindow &w = openMain();
    ASSERT_EQ(w.NikkiField->toPlainText(), QStringLiteral("Tokyo"));

    struct Step {
        QString typed;
        QString stored;
    };
    for (const Step &s : {Step{QStringLiteral("TOKYO"), QStringLiteral("TOKYO")},
                          Step{QStringLiteral("tokyo"), QStringLiteral("tokyo")}, Step{QString(), QString()}}) {
        w.NikkiField->setPlainText(s.typed);
        w.SaveDiary();
        EXPECT_EQ(diary(QStringLiteral("Nikki")).toString(), s.stored);
        EXPECT_FALSE(diary(QStringLiteral("Nikki")).isNull()) << "an empty diary is an empty text";
    }
    EXPECT_EQ(diary(QStringLiteral("TuikaNitiji")).toString(), QStringLiteral("20240101000000"));
}

TEST_F(DayPageDiaryTest, LeavingThePageStoresUnderThePageShown)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                            "VALUES (20240516, '明日の日記', '20240101000000', '20240101000000')"));
    MainWindow &w = openMain();
    w.NikkiField->setPlainText(QStringLiteral("今日の日記"));
    showPage(w, DateValue(2024, 5, 16));
    EXPECT_EQ(diary(QStringLiteral("Nikki"), 20240515).toString(), QStringLiteral("今日の日記"));
    EXPECT_EQ(diary(QStringLiteral("Nikki"), 20240516).toString(), QStringLiteral("明日の日記"));
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("明日の日記"));
    EXPECT_EQ(w.inhon, QStringLiteral("明日の日記"));
}

TEST_F(DayPageDiaryTest, AStoreThatFailsIsReportedAndTriedAgain)
{
    MainWindow &w = openMain();
    execBook(QStringLiteral("ALTER TABLE Diary RENAME TO DiaryAway"));
    w.NikkiField->setPlainText(QStringLiteral("消えない"));
    Platform::recordedMessages().clear();
    w.SaveDiary();
    ASSERT_EQ(shownMessages().size(), 1);
    // Words first, the database's own text in （…）, no step code.
    EXPECT_EQ(
        shownMessages().first(),
        QStringLiteral(
            "日記を保存できませんでした。データのファイルに必要な表または列がありません（表「Diary」がありません）"));
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("消えない"));

    execBook(QStringLiteral("ALTER TABLE DiaryAway RENAME TO Diary"));
    w.SaveDiary();
    EXPECT_EQ(diary(QStringLiteral("Nikki")).toString(), QStringLiteral("消えない"));
}

// Texts typed on several days of a book that cannot be written, each page
// left by a window's jump (the calendar's day click): every day's text is
// kept and shown again on its page, and each is stored once the book takes
// writes.
TEST_F(DayPageDiaryTest, EveryDaysTextThatCouldNotBeStoredIsKeptAndStoredLater)
{
    MainWindow &w = openMain();
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    const struct {
        DateValue day;
        QString text;
    } typed[] = {{DateValue(2024, 5, 15), QStringLiteral("一日目")},
                 {DateValue(2024, 5, 16), QStringLiteral("二日目")}};
    for (const auto &t : typed) {
        DateModule::NowPagedate = t.day;
        w.LoadDayFile();
        w.NikkiField->setPlainText(t.text);
        Platform::recordedMessages().clear();
        w.SaveDiary();
        // The book's read-only state is said once, at the first day's store.
        EXPECT_EQ(shownMessages().size(), &t == typed ? 1 : 0);
    }
    DateModule::NowPagedate = DateValue(2024, 5, 17);
    w.LoadDayFile();
    EXPECT_EQ(w.unsavedDiaryDays(), (QList<qint64>{20240515, 20240516}));
    for (const auto &t : typed) {
        DateModule::NowPagedate = t.day;
        w.LoadDayFile();
        EXPECT_EQ(w.NikkiField->toPlainText(), t.text);
    }

    // Writable again: the store of the page takes the other day's with it.
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    w.SaveDiary();
    EXPECT_EQ(bookValue(QStringLiteral("SELECT GROUP_CONCAT(Hiduke || ':' || Nikki, ' ') FROM "
                                       "(SELECT * FROM Diary ORDER BY Hiduke)"))
                  .toString(),
              QStringLiteral("20240515:一日目 20240516:二日目"));
    EXPECT_TRUE(w.unsavedDiaryDays().isEmpty());
}

// The loaded text typed back after the page stored another over it: the
// book holds the other, so the loaded one is stored again.
TEST_F(DayPageDiaryTest, TheLoadedTextTypedBackAfterAStoreIsStored)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                            "VALUES (20240515, '元の日記', '20240101000000', '20240101000000')"));
    MainWindow &w = openMain();
    w.NikkiField->setPlainText(QStringLiteral("書き直し"));
    ASSERT_TRUE(w.SaveDiary());
    w.NikkiField->setPlainText(QStringLiteral("元の日記"));
    EXPECT_TRUE(w.SaveDiary());
    EXPECT_EQ(diary(QStringLiteral("Nikki")).toString(), QStringLiteral("元の日記"));
    EXPECT_TRUE(shownMessages().isEmpty());
}

// A text whose store failed, typed back to the one the page stored last: the
// book holds what the field shows, and the failed text is kept no more, to
// come back on the day's page or be stored over it later.
TEST_F(DayPageDiaryTest, ATextTypedBackToTheOneStoredIsKeptNoMore)
{
    MainWindow &w = openMain();
    w.NikkiField->setPlainText(QStringLiteral("保存済み"));
    ASSERT_TRUE(w.SaveDiary());
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    w.NikkiField->setPlainText(QStringLiteral("書きかけ"));
    Platform::recordedMessages().clear();
    EXPECT_FALSE(w.SaveDiary());
    EXPECT_EQ(shownMessages().size(), 1);
    w.NikkiField->setPlainText(QStringLiteral("保存済み"));
    EXPECT_TRUE(w.SaveDiary());
    EXPECT_TRUE(w.unsavedDiaryDays().isEmpty());
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    w.LoadDayFile();
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("保存済み"));
    EXPECT_EQ(shownMessages().size(), 1);
}

// A text given up (破棄する at a switch or the quit) after the page stored
// another over the loaded one: the field goes back to what the book holds,
// not to the loaded text, so nothing is stored over the stored text and
// nothing is said of a text never typed.
TEST_F(DayPageDiaryTest, ATextGivenUpGoesBackToTheOneTheBookHolds)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                            "VALUES (20240515, '元の日記', '20240101000000', '20240101000000')"));
    MainWindow &w = openMain();
    w.NikkiField->setPlainText(QStringLiteral("保存済み"));
    ASSERT_TRUE(w.SaveDiary());
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    w.NikkiField->setPlainText(QStringLiteral("書きかけ"));
    EXPECT_FALSE(w.SaveDiary());
    Platform::recordedMessages().clear();
    w.discardTypedDiaries();
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("保存済み"));
    EXPECT_TRUE(w.SaveDiary());
    EXPECT_TRUE(shownMessages().isEmpty());
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    EXPECT_TRUE(w.SaveDiary());
    EXPECT_EQ(diary(QStringLiteral("Nikki")).toString(), QStringLiteral("保存済み"));
}

// Storing an edited diary with each read failing once: the day's one row
// rewritten, or left as it was and said once; never a second row beside it.
TEST_F(DayPageDiaryTest, AStoreWithEachReadFailingRewritesTheOneRowOrNothing)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240515, '晴れ')"));
    MainWindow &w = openMain();
    ReadSweep::Command c;
    c.setUp = [&] {
        w.LoadDayFile();
        w.NikkiField->setPlainText(QStringLiteral("雨"));
    };
    c.run = [&] { w.SaveDiary(); };
    c.result = [] {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(Hiduke || ':' || Nikki) FROM Diary")).toString();
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("20240515:雨"));
}

} // namespace

// Searches that cannot run: a word the book cannot search for is refused
// with a message before searching, and a search the book refuses is shown
// with the database's text and fills no window, on every path.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "FindEngineFixture.h"
#include "ui/search/FindInputWindow.h"
#include "ui/search/ResultInstall.h"

namespace {

class FindFailureTest : public FindEngineTest {
protected:
    void TearDown() override
    {
        if (FindInputWindow *w = FindInputWindow::current())
            w->close();
        FindEngineTest::TearDown();
    }
    static void countOnly(const QString &word, bool exact)
    {
        FM::ResetFindProperties();
        FM::BoolFindContent = true;
        FM::BoolNaiyoAllSame = exact;
        FM::strFindContent = word;
    }
    // The table's name away, so that every search of it fails.
    static void away(const QString &table) { execBook(QStringLiteral("ALTER TABLE %1 RENAME TO %1Away").arg(table)); }
    // The one message shown since the last clear.
    static QString oneMessage()
    {
        const QStringList m = shownMessages();
        return m.size() == 1 ? m.first() : QStringLiteral("<%1 messages>").arg(m.size());
    }
};

const QString NulWord = QString(QChar(0)) + QStringLiteral("nul");

TEST_F(FindFailureTest, WordsTheBookCannotSearchForAreRefusedBeforeSearching)
{
    // Seventeen rows: one holds the NUL word, one a 50,000-character word.
    for (int i = 0; i < 15; ++i)
        entry(20240501 + i, 4, 1, 1, 1, 100 + i, QStringLiteral("昼食"));
    entry(20240520, 4, 1, 1, 1, 100, NulWord);
    entry(20240521, 4, 1, 1, 1, 100, QString(50000, u'a'));

    struct Case {
        QString word;
        bool exact;
        qint64 count; // -1: refused with a message holding `because`
        const char *because;
    };
    const Case cases[] = {
        // The longest word whose pattern SQLite runs: 49,998 bytes and the two "%".
        {QString(49998, u'a'), false, 1, ""},
        {QString(49999, u'a'), false, -1, "長すぎる"},
        {QString(16667, u'あ'), false, -1, "長すぎる"},
        {QString(16666, u'あ'), false, 0, ""},
        // A NUL would end the pattern and find every row; a whole description
        // is compared as stored, NUL included.
        {NulWord, false, -1, "NUL"},
        {QStringLiteral("昼食") + NulWord, false, -1, "NUL"},
        {NulWord, true, 1, ""},
        {QString(60000, u'a'), true, 0, ""},
    };
    for (const Case &c : cases) {
        Platform::recordedMessages().clear();
        countOnly(c.word, c.exact);
        EXPECT_EQ(FM::DoFind(QString(), true, true, 0, true), c.count) << c.word.size() << " " << c.exact;
        if (c.count < 0)
            EXPECT_TRUE(oneMessage().contains(QString::fromUtf8(c.because))) << oneMessage().toStdString();
        else
            EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join("|").toStdString();
        // A refused word opens no window either.
        EXPECT_EQ(FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true) < 0, c.count < 0);
        EXPECT_EQ(open<FindResultWindow>().isEmpty(), c.count < 0);
        closeAll();
    }

    // The diary word likewise.
    diary(20240501, QStringLiteral("散歩"));
    for (const QString &word : {NulWord, QString(49999, u'a')}) {
        Platform::recordedMessages().clear();
        FM::DoFindFromDiary(word, false);
        EXPECT_EQ(shownMessages().size(), 1) << word.size();
        EXPECT_TRUE(open<FindResultWindow>().isEmpty()) << word.size();
        closeAll();
    }
}

TEST_F(FindFailureTest, SearchWindowRefusesAWordTooLongAndOpensNoResult)
{
    const QString word(20000, u'あ'); // 60,000 bytes: more than a pattern may hold
    entry(20240501, 4, 1, 1, 1, 100, word + QStringLiteral("の話"));
    FindInputWindow *w = FindInputWindow::OpenKensaku();
    w->ContentCB->click();
    w->ContentEditField->setText(word);
    ASSERT_TRUE(w->FindBtn->isEnabled());
    Platform::recordedMessages().clear();
    w->FindBtn->click();
    EXPECT_TRUE(oneMessage().contains(QStringLiteral("長すぎる"))) << oneMessage().toStdString();
    EXPECT_TRUE(open<FindResultWindow>().isEmpty());
    EXPECT_EQ(FindInputWindow::current(), w);
}

TEST_F(FindFailureTest, ASearchTheBookRefusesIsShownAndFillsNoWindow)
{
    entry(20240502, 4, 1, 1, 1, 100, QStringLiteral("昼食"));
    diary(20240502, QStringLiteral("散歩"));
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    App.SelShiShutuKomoku = 1;
    // Words that say the search did not happen come first, the database's
    // reason on the line below them, and no tag after it.
    const auto failed = [](const QString &words) {
        const QString m = oneMessage();
        return m.startsWith(words) && m.contains(QStringLiteral("。\r")) && m.contains(QStringLiteral("VededData")) &&
               !m.contains(u'/');
    };
    const QString listed = QStringLiteral("家計データを検索できなかったため、「");

    // Windows open before the failure, to be refilled after it.
    MainOpeners::openers().openGekkan();
    FindResultWindow *month = qobject_cast<FindResultWindow *>(Kit::windows().front());
    ASSERT_TRUE(month);
    ASSERT_EQ(month->FRSyusiLB->ListCount(), 2);
    KamokuTukiWindow *item = SearchResultsInstall::OpenKamoNenTuki(4, 2);
    ASSERT_TRUE(item);
    ASSERT_EQ(item->LBMeisai->ListCount(), 1);
    away(QStringLiteral("VededData"));

    Platform::recordedMessages().clear();
    FM::BoolFindContent = true;
    FM::strFindContent = QStringLiteral("昼食");
    EXPECT_EQ(FM::DoFind(QString(), true, true, 0, true), -1);
    EXPECT_TRUE(failed(QStringLiteral("家計データを検索できませんでした。\r"))) << oneMessage().toStdString();

    Platform::recordedMessages().clear();
    EXPECT_EQ(FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true), -1);
    EXPECT_TRUE(failed(QStringLiteral("家計データを検索できなかったため、「家計検索結果」を表示できませんでした。\r")))
        << oneMessage().toStdString();
    EXPECT_EQ(open<FindResultWindow>(), QList<FindResultWindow *>{month});

    // A refill that fails leaves no month or item showing rows it does not hold.
    const QList<std::function<void()>> refills{[&] { month->Zengetu(); }, [&] { item->IdouNengetu(0); }};
    for (const auto &refill : refills) {
        Platform::recordedMessages().clear();
        refill();
        EXPECT_TRUE(failed(listed)) << oneMessage().toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open<FindResultWindow>().isEmpty());
    EXPECT_TRUE(open<KamokuTukiWindow>().isEmpty());

    // New per-item windows, the balance history and the diary search combined
    // with the household criteria open nothing.
    const QList<std::function<void()>> opens{
        [] { EXPECT_EQ(SearchResultsInstall::OpenKamoNenTuki(4, 2), nullptr); },
        [] { FM::DoFindZandakaRireki(1, 1, QStringLiteral("20241231"), 100); },
        [] {
            FM::ResetFindProperties();
            FM::BoolFindGakuKagen = true;
            FM::intFindKagenGaku = 1;
            FM::DoFindFromDiary(QStringLiteral("散歩"), true);
        },
    };
    for (const auto &run : opens) {
        Platform::recordedMessages().clear();
        run();
        EXPECT_TRUE(failed(QStringLiteral("家計データを検索でき"))) << oneMessage().toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(open<FindResultWindow>().isEmpty());
        EXPECT_TRUE(open<KamokuTukiWindow>().isEmpty());
    }

    // The diary itself unreadable.
    away(QStringLiteral("Diary"));
    Platform::recordedMessages().clear();
    FM::DoFindFromDiary(QStringLiteral("散歩"), false);
    EXPECT_TRUE(oneMessage().contains(QStringLiteral("Diary"))) << oneMessage().toStdString();
    EXPECT_TRUE(oneMessage().startsWith(QStringLiteral("日記を検索できませんでした。\r")))
        << oneMessage().toStdString();
    EXPECT_TRUE(open<FindResultWindow>().isEmpty());
}

} // namespace

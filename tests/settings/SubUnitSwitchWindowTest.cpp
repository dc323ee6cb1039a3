// The sub-unit switch of the preferences window with the main window open on
// the book: what the day page and the balance panel show afterwards, and what
// a refused or cancelled switch leaves behind.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <gtest/gtest.h>

#include "main/MainWindowFixture.h"
#include "support/BrokenRead.h"
#include "support/PrintQString.h"
#include "support/UnwritableBook.h"
#include "ui/kit/ListBox.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace {

// The switch's own box begins with what did not happen.
const QString kNotSwitched = QStringLiteral("補助単位の切り替えができませんでした。金額は変更していません。");

class SubUnitSwitchWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.Gaika = false;
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedQuestions().clear();
        SettingsInstall::install();
        // 財布 opens with 10,000 and pays 1,980 for food on the page's day.
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
        addEntry(QStringLiteral("20240515"), 4, 1, 1980, 1, 1, QStringLiteral("食料品"));
    }
    void TearDown() override
    {
        delete SettingWindow::current();
        MainWindowTest::TearDown();
        App.Gaika = false;
    }

    static SettingWindow &openSettings()
    {
        MainOpeners::openers().openSetting();
        return *SettingWindow::current();
    }
    // The amount of the day's expense row and the purse's balance as shown.
    static QString dayAmount(MainWindow &w) { return w.BrauzListBox->Cell(0, 7); }
    static QString purseBalance(MainWindow &w) { return w.ZanListBox->Cell(0, 3); }
    static qint64 stored(const char *sql) { return bookValue(QString::fromUtf8(sql)).toLongLong(); }
    static QString storedMode()
    {
        return bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'Gaika'")).toString();
    }
    // Rows the book's connection has changed since it was opened.
    static qint64 changes() { return stored("SELECT total_changes()"); }
};

TEST_F(SubUnitSwitchWindowTest, OkReloadsTheDayPageAndTheBalances)
{
    MainWindow &w = openMain();
    ASSERT_EQ(dayAmount(w), QStringLiteral("1,980"));
    ASSERT_EQ(purseBalance(w), QStringLiteral("8,020"));
    w.NikkiField->setPlainText(QStringLiteral("特売日"));
    SettingWindow &s = openSettings();

    Platform::scriptedQuestionAnswers() = {1};
    s.PBSyousuuHenkou->click();
    EXPECT_TRUE(App.Gaika);
    EXPECT_EQ(storedMode(), QStringLiteral("1"));
    EXPECT_EQ(stored("SELECT KarikataKingaku FROM VededData"), 198000);
    EXPECT_EQ(stored("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1"), 1000000);
    // The page and the panel read the book again in the new unit.
    EXPECT_EQ(dayAmount(w), QStringLiteral("1,980.00"));
    EXPECT_EQ(purseBalance(w), QStringLiteral("8,020.00"));
    EXPECT_EQ(s.lblSyosuu->text(), QStringLiteral("補助単位：有"));
    // The diary typed before the switch is kept and shown again.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240515")).toString(),
              QStringLiteral("特売日"));
    EXPECT_EQ(w.NikkiField->toPlainText(), QStringLiteral("特売日"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("補助単位を使用するための切り替え処理が完了しました。\r")});

    // And back: the page shows whole amounts again.
    Platform::scriptedQuestionAnswers() = {1};
    s.PBSyousuuHenkou->click();
    EXPECT_FALSE(App.Gaika);
    EXPECT_EQ(dayAmount(w), QStringLiteral("1,980"));
    EXPECT_EQ(purseBalance(w), QStringLiteral("8,020"));
    EXPECT_EQ(s.lblSyosuu->text(), QStringLiteral("補助単位：無"));
}

TEST_F(SubUnitSwitchWindowTest, CancelOrEscChangesAndWritesNothing)
{
    MainWindow &w = openMain();
    SettingWindow &s = openSettings();
    const QString modeBefore = storedMode();
    for (const qint64 answer : {qint64(2), qint64(-1)}) {
        w.NikkiField->setPlainText(QStringLiteral("まだ保存していない"));
        const qint64 before = changes();
        Platform::scriptedQuestionAnswers() = {answer};
        s.PBSyousuuHenkou->click();
        EXPECT_EQ(Platform::recordedQuestions().size(), 1) << answer;
        EXPECT_EQ(changes(), before) << "nothing written, the diary included: " << answer;
        EXPECT_FALSE(App.Gaika);
        EXPECT_EQ(storedMode(), modeBefore);
        EXPECT_EQ(stored("SELECT KasikataKingaku FROM VededData"), 1980);
        EXPECT_FALSE(bookValue(QStringLiteral("SELECT COUNT(*) FROM Diary")).toLongLong() > 0) << answer;
        EXPECT_EQ(dayAmount(w), QStringLiteral("1,980"));
        EXPECT_EQ(s.lblSyosuu->text(), QStringLiteral("補助単位：無"));
        EXPECT_TRUE(shownMessages().isEmpty());
        Platform::recordedQuestions().clear();
    }
}

TEST_F(SubUnitSwitchWindowTest, AmountsTooLargeForHundredthsAreRefusedWithTheirMessage)
{
    // The largest amount that may be typed has no room for two decimals;
    // neither has one that would overflow outright.
    for (const qint64 big : {TomekariApp::MaxKingaku / 100 + 1, Q_INT64_C(92233720368547759)}) {
        execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = ?, KasikataKingaku = ?"), {big, big});
        MainWindow &w = openMain();
        SettingWindow &s = openSettings();
        const QString modeBefore = storedMode();
        Platform::recordedMessages().clear();

        Platform::scriptedQuestionAnswers() = {1};
        s.PBSyousuuHenkou->click();
        EXPECT_EQ(shownMessages(),
                  QStringList{QStringLiteral("金額が大きすぎるため補助単位を使用するように切り替えられません。")})
            << big;
        EXPECT_FALSE(App.Gaika);
        EXPECT_EQ(storedMode(), modeBefore);
        EXPECT_EQ(stored("SELECT KarikataKingaku FROM VededData"), big);
        EXPECT_EQ(stored("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1"), 10000);
        EXPECT_EQ(s.lblSyosuu->text(), QStringLiteral("補助単位：無"));
        EXPECT_FALSE(purseBalance(w).contains(u'.')) << "the page keeps whole amounts";
        delete SettingWindow::current();
        closeMain();
    }

    // One hundredth below the limit still switches.
    execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = ?, KasikataKingaku = ?"),
             {TomekariApp::MaxKingaku / 100, TomekariApp::MaxKingaku / 100});
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 0"));
    openMain();
    SettingWindow &s = openSettings();
    Platform::recordedMessages().clear();
    Platform::scriptedQuestionAnswers() = {1};
    s.PBSyousuuHenkou->click();
    EXPECT_TRUE(App.Gaika);
    EXPECT_EQ(stored("SELECT KasikataKingaku FROM VededData"), TomekariApp::MaxKingaku / 100 * 100);
}

// The asset accounts are damaged (a page in the middle of their table): the
// switch cannot read them, writes nothing and says so once, as the switch's
// failure, not again by the page it would reload.
TEST_F(SubUnitSwitchWindowTest, AccountsThatCannotBeReadAreSaidOnceAsTheSwitchsFailure)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                            "INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                            "Sakujo) SELECT 100 + i, printf('%.100c', 'a'), 0, 1, 0, 0, 100 + i, 0 FROM n"));
    MainWindow &w = openMain();
    SettingWindow &s = openSettings();
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Sisan")));
    const QString modeBefore = storedMode();
    shownThisTurn();

    Platform::scriptedQuestionAnswers() = {1};
    s.PBSyousuuHenkou->click();
    EXPECT_EQ(shownThisTurn(),
              QStringList{kNotSwitched + QStringLiteral("\rデータのファイルが壊れています（database disk image is "
                                                        "malformed）")});
    EXPECT_FALSE(App.Gaika);
    EXPECT_EQ(storedMode(), modeBefore);
    EXPECT_EQ(stored("SELECT KarikataKingaku FROM VededData"), 1980);
    EXPECT_EQ(dayAmount(w), QStringLiteral("1,980"));
    EXPECT_EQ(s.lblSyosuu->text(), QStringLiteral("補助単位：無"));
}

// A book that can no longer be written, with a diary typed on the page: the
// diary's store fails on the way and says so, and the switch, refused for
// the same reason, still says that it did not happen.
TEST_F(SubUnitSwitchWindowTest, ASwitchTheBookRefusesIsSaidAfterTheDiarysFailure)
{
    MainWindow &w = openMain();
    SettingWindow &s = openSettings();
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    w.NikkiField->setPlainText(QStringLiteral("特売日"));
    shownThisTurn();

    Platform::scriptedQuestionAnswers() = {1};
    s.PBSyousuuHenkou->click();
    const QString readOnly =
        QStringLiteral("データのファイルまたはフォルダに書き込めない状態です（読み取り専用のデータベースに書き込もうとしました）");
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("日記を保存できませんでした。") + readOnly)) << shown[0].toStdString();
    EXPECT_EQ(shown[1], kNotSwitched + u'\r' + readOnly);
    EXPECT_FALSE(App.Gaika);
    EXPECT_EQ(s.lblSyosuu->text(), QStringLiteral("補助単位：無"));
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    EXPECT_EQ(stored("SELECT KarikataKingaku FROM VededData"), 1980);
}

} // namespace

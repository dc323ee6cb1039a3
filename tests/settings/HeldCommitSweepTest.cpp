// The sub-unit switch of the preferences window with another program reading
// the book across its commit: nothing is rewritten, one box names the switch,
// and the switch run again is stored and still there after the book is
// reopened; and with each read failing in turn, the day page reloaded in the
// new unit included. (The chart's editors are tried held off in
// EditorReadSweepTest.cpp, beside their read sweeps.)
#include <QPushButton>

#include "main/MainWindowFixture.h"
#include "support/HeldCommit.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace {

class HeldCommitSubUnitSweep : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.Gaika = false;
        SettingsInstall::install();
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE HiyoID = 1"));
        addEntry(QStringLiteral("20240515"), 4, 1, 1980, 1, 1, QStringLiteral("食料品"));
    }
    void TearDown() override
    {
        delete SettingWindow::current();
        MainWindowTest::TearDown();
        App.Gaika = false;
    }
    static ReadSweep::Command switchCommand(MainWindow &w);
};

} // namespace

// The switch from the preferences window with the day page open, run from
// whole amounts to hundredths.
ReadSweep::Command HeldCommitSubUnitSweep::switchCommand(MainWindow &w)
{
    ReadSweep::Command c;
    c.setUp = [&w] {
        App.Gaika = false;
        w.LoadDayFile();
        MainOpeners::openers().openSetting();
        Platform::scriptedQuestionAnswers() = {1};
    };
    c.run = [] { SettingWindow::current()->PBSyousuuHenkou->click(); };
    c.result = [] {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(KarikataKingaku || '/' || KasikataKingaku) FROM "
                                        "VededData"))
                   .toString() +
               u'#' + bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toString() + u'#' +
               bookValue(QStringLiteral("SELECT Yosan FROM Hiyo WHERE HiyoID = 1")).toString() + u'#' +
               bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'Gaika'")).toString() +
               (App.Gaika ? QStringLiteral("#on") : QStringLiteral("#off"));
    };
    c.tearDown = [] {
        delete SettingWindow::current();
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedQuestions().clear();
        App.Gaika = false;
    };
    c.failureWords = QStringLiteral("補助単位の切り替えができませんでした。");
    return c;
}

const QString kSwitched = QStringLiteral("198000/198000#1000000#3000000#1#on");

TEST_F(HeldCommitSubUnitSweep, TheSwitchRewritesEveryAmountOrNone)
{
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(switchCommand(openMain()), &s));
    EXPECT_EQ(s.intactResult, kSwitched);
}

// With each read failing once, the page's reload after the switch included:
// the switch whole and said done, or nothing switched, said once; a page that
// cannot be shown again in the new unit is said in the done box.
TEST_F(HeldCommitSubUnitSweep, TheSwitchWithEachReadFailingIsWholeOrNothingSaidOnce)
{
    ReadSweep::Command c = switchCommand(openMain());
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return result == kSwitched && boxes.size() == 1 &&
               boxes.first().startsWith(QStringLiteral("補助単位を使用するための切り替え処理が完了しました。")) &&
               boxes.first().contains(QStringLiteral("ただし、切り替え後の記帳ページと残高を表示できませんでした。"));
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_EQ(s.intactResult, kSwitched);
}

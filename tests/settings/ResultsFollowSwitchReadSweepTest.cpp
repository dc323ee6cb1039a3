// 補助単位's 切替 with 家計検索結果 open, each read of the switch and of the
// search the window runs again failing once in turn: the window lists the
// book in its new unit, or the switch did not happen and the window is as it
// was, or the window closed; each said once.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <gtest/gtest.h>

#include "core/FindRun.h"
#include "main/MainWindowFixture.h"
#include "storage/FindModuleGlobals.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/search/FindInputWindow.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/SearchInstall.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace FM = FindModule;

namespace {

class ResultsFollowSwitchReadSweepTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.TukaTanni = QStringLiteral("円");
        FM::ResetFindProperties();
        FM::FWinWidth = 480;
        FM::FWinHeight = 420;
        SettingsInstall::install();
        SearchInstall::install();
        addEntry(QStringLiteral("20240502"), 4, 1, 2500, 1, 1, QStringLiteral("パン屋"));
        addEntry(QStringLiteral("20240512"), 1, 1, 3000, 1, 2, QStringLiteral("引き出し"));
    }
    void TearDown() override
    {
        closeAll();
        FM::ResetFindProperties();
        FM::DoFindHook = nullptr;
        FM::intFwinGakuKagen = FM::intFwinGakuJogen = 0;
        FM::BoolFWinGaku = false;
        MainWindowTest::TearDown();
        App.Gaika = false;
    }
    static void closeAll()
    {
        delete SettingWindow::current();
        if (FindInputWindow *f = FindInputWindow::current())
            f->close();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ResultsFollowSwitchReadSweepTest, EachReadFailingListsTheBookAsItIsOrSaysSoOnce)
{
    openMain();
    QPointer<FindResultWindow> w;
    ReadSweep::Command cmd;
    cmd.setUp = [&] {
        closeAll();
        App.Gaika = false; // the book as put back
        FM::intFwinGakuKagen = FM::intFwinGakuJogen = 0;
        FindInputWindow *f = FindInputWindow::OpenKensaku();
        if (!f->GakuCheckBox->isChecked())
            f->GakuCheckBox->click();
        f->Gaku1EditField->setText(QStringLiteral("1000"));
        f->Gaku2EditField->setText(QStringLiteral("5000"));
        f->FindBtn->click();
        f->close();
        for (QWidget *x : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<FindResultWindow *>(x); r && r->isVisible())
                w = r;
        MainOpeners::openers().openSetting();
    };
    cmd.run = [] {
        Platform::scriptedQuestionAnswers() = {1};
        SettingWindow::current()->PBSyousuuHenkou->click();
    };
    const auto intact = std::make_shared<QString>();
    const std::function<QString()> shown = [&] {
        if (!w || !w->isVisible())
            return QStringLiteral("(closed)");
        return listedCells(w->MidasiLB) + u'\n' + listedCells(w->FRSyusiLB) + u'\n' + listedCells(w->FRidouLB);
    };
    cmd.nothing = shown;
    cmd.result = ReadSweep::keepingIntact(shown, intact);
    cmd.tearDown = [] { closeAll(); };
    // The switch done, said in its one box with what could not be shown: the
    // search run again (the window, whose rows the book no longer holds,
    // closed), or the day page (the window lists the book).
    cmd.alsoSound = [intact](const QString &result, const QStringList &boxes) {
        if (boxes.size() != 1 || !boxes.first().contains(QStringLiteral("切り替え処理が完了しました")))
            return false;
        if (result == QStringLiteral("(closed)"))
            return boxes.first().contains(QStringLiteral("検索結果"));
        return result == *intact && boxes.first().contains(QStringLiteral("記帳ページと残高を表示できませんでした"));
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("2,500.00"))) << s.intactResult.toStdString();
    EXPECT_TRUE(s.intactResult.contains(QStringLiteral("1,000.00円 以上 5,000.00円 以下")))
        << s.intactResult.toStdString();
}

} // namespace

// 補助単位's 切替 with 家計検索結果 open, each read of the switch and of the
// search the window runs again failing once in turn: the window lists the
// book in its new unit, or the switch did not happen and the window is as it
// was, or the window closed; each said once. And another copy's switch or
// currency unit, read before the next command, is listed and said alike.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <gtest/gtest.h>

#include "core/FindRun.h"
#include "main/MainWindowFixture.h"
#include "storage/BookShownAnew.h"
#include "storage/FindModuleGlobals.h"
#include "storage/SettingsKeys.h"
#include "support/ListedCells.h"
#include "support/OtherCopy.h"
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
    // 検索 from the search window with amounts 1000 to 5000; the result
    // window it opened, or nullptr.
    static FindResultWindow *searchByAmount()
    {
        FindInputWindow *f = FindInputWindow::OpenKensaku();
        if (!f->GakuCheckBox->isChecked())
            f->GakuCheckBox->click();
        f->Gaku1EditField->setText(QStringLiteral("1000"));
        f->Gaku2EditField->setText(QStringLiteral("5000"));
        f->FindBtn->click();
        f->close();
        for (QWidget *x : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<FindResultWindow *>(x); r && r->isVisible())
                return r;
        return nullptr;
    }
    // The heading and both lists as the result window shows them.
    static QString figures(const FindResultWindow *w)
    {
        return listedCells(w->MidasiLB) + u'\n' + listedCells(w->FRSyusiLB) + u'\n' + listedCells(w->FRidouLB);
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
        w = searchByAmount();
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
        return figures(w);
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

// Another copy switches the mode on, or sets another currency unit, as its
// commands write the book; 家計検索結果 open here lists the book so before its
// next command, as the same search run afresh does.
TEST_F(ResultsFollowSwitchReadSweepTest, AnotherCopysSwitchOrUnitIsListedBeforeTheNextCommand)
{
    const struct {
        const char *name;
        std::vector<const char *> writes;
        const char *shown;
    } cases[] = {
        {"the switch on",
         {"UPDATE VededData SET KarikataKingaku = KarikataKingaku * 100, KasikataKingaku = KasikataKingaku * 100",
          "UPDATE Sisan SET KaisiZandaka = IFNULL(KaisiZandaka, 0) * 100",
          "UPDATE Husai SET KaisiZandaka = IFNULL(KaisiZandaka, 0) * 100",
          "UPDATE Prefs SET PrefValue = '1' WHERE PrefKey = 'Gaika'"},
         "1,000.00円 以上 5,000.00円 以下"},
        {"the currency unit",
         {"DELETE FROM Prefs WHERE PrefKey = 'TukaTanni'",
          "INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('TukaTanni', 'ドル')"},
         "1,000ドル 以上 5,000ドル 以下"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.Gaika = false;
        App.TukaTanni = QStringLiteral("円");
        App.SavePrefFile();
        ASSERT_TRUE(Settings::LoadBookSettings([] {}));
        MainWindow &m = openMain();
        m.show();
        FindResultWindow *w = searchByAmount();
        ASSERT_TRUE(w);
        {
            OtherCopy o;
            ASSERT_TRUE(o.open());
            o.exec(QStringLiteral("BEGIN IMMEDIATE"));
            for (const char *sql : c.writes)
                o.exec(QString::fromUtf8(sql));
            o.exec(QStringLiteral("COMMIT"));
        }
        Platform::recordedMessages().clear();
        QTest::mouseClick(w->FRSyusiLB->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        const QString kept = figures(w);
        EXPECT_TRUE(kept.contains(QString::fromUtf8(c.shown))) << kept.toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FM::intFwinGakuKagen = FM::intFwinGakuJogen = 0;
        FindResultWindow *fresh = searchByAmount();
        ASSERT_TRUE(fresh);
        EXPECT_EQ(kept, figures(fresh));
        closeAll();
        // The book as it was for the next case.
        execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = ?, KasikataKingaku = ? WHERE Naiyo = 'パン屋'"),
                 {2500, 2500});
        execBook(
            QStringLiteral("UPDATE VededData SET KarikataKingaku = ?, KasikataKingaku = ? WHERE Naiyo = '引き出し'"),
            {3000, 3000});
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 0"));
        execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = 0"));
    }
}

} // namespace

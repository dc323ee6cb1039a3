// The report windows left open across this copy's own change of the book's
// periods in 一般設定 (the closing day, the closing month, the first weekday)
// or its own switch of the sub-unit mode show the book as it now counts it:
// the monthly, yearly and weekly reports and their budget pages, and the
// per-item detail.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/GaikaSwitch.h"
#include "reports/ReportsFixture.h"
#include "core/FindRun.h"
#include "storage/FindModuleGlobals.h"
#include "ui/search/FindEngine.h"
#include "support/PrintQString.h"
#include "ui/kit/PopupMenu.h"
#include "ui/reports/GekkeiData.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"
#include "ui/search/KamokuTukiWindow.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace {

class ReportsFollowPeriodsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        App.SimeDoniti = 0;
        App.Gaika = false;
        SettingsInstall::install();
        showItems(3, 1);
        DateModule::NowPagedate = DateValue(2024, 5, 10);
        addEntry("20240510", 4, 1, 1000, 1, 1, "昼食");
        addEntry("20240528", 4, 1, 2000, 1, 1, "夕食");
        addEntry("20250210", 4, 1, 400, 1, 1, "茶");
    }
    void TearDown() override
    {
        delete SettingWindow::current();
        ReportsTest::TearDown();
        App.SimeBi = 0;
        App.SimeTuki = 12;
        App.KaisiYoubi = 1;
        App.Gaika = false;
    }
    // The user's choice in 一般設定's page 集計, as the popup takes it.
    static void choose(Kit::PopupMenu *SettingWindow::*popup, int row)
    {
        MainOpeners::openers().openSetting();
        SettingWindow *s = SettingWindow::current();
        ASSERT_TRUE(s);
        (s->*popup)->setListIndex(row);
    }
    static QString spent(const Kit::ListBox *lb) { return cell(lb, 4, QStringLiteral("食費"), 8); }
};

// 月間集計 open on May, each view: the closing day set from 末 to 25, the
// window's period and sums are the book's new May (26 May to 25 June).
TEST_F(ReportsFollowPeriodsTest, TheMonthlyReportTakesTheNewClosingDay)
{
    for (const qint64 view : {0, 1, 2}) {
        SCOPED_TRACE(view);
        App.SimeBi = 0;
        MainOpeners::openers().openTuki(view);
        auto *w = front<GekkeiWindow>();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->page(), int(view));
        EXPECT_EQ(w->NangatuST->text(), QStringLiteral("（5月1日〜5月31日）"));
        choose(&SettingWindow::shimebiPopupMenu, 24);
        ASSERT_EQ(App.SimeBi, 25);
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(w->NangatuST->text(), QStringLiteral("（5月26日〜6月25日）"));
        EXPECT_EQ(w->NangatuST->text(), QStringLiteral("（") + GekkeiData::PeriodText(2024, 5) + u'）');
        if (view == 0)
            EXPECT_EQ(spent(w->ItemsListBox), QStringLiteral("2,000"));
        if (view == 2)
            EXPECT_EQ(cell(w->YosanLB, 4, QStringLiteral("食費"), 6), QStringLiteral("2,000"));
        delete SettingWindow::current();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// 年間集計 and its budget page open on 2024: the closing month set to 3, the
// year is April 2024 to March 2025, its table's months and sums with it.
TEST_F(ReportsFollowPeriodsTest, TheYearlyReportTakesTheNewClosingMonth)
{
    for (const bool budget : {false, true}) {
        SCOPED_TRACE(budget ? "budget page" : "table");
        App.SimeTuki = 12;
        NenkeiWindow *w = budget ? NenkeiWindow::OpenYosan(2024) : NenkeiWindow::OpenNenkei(2024);
        ASSERT_TRUE(w);
        const QString before = w->infoSt2->text();
        choose(&SettingWindow::shimeTukiPopupMenu, 2);
        ASSERT_EQ(App.SimeTuki, 3);
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_NE(w->infoSt2->text(), before);
        EXPECT_EQ(w->infoSt2->text(), NenkeiData::PeriodLabel(2024));
        EXPECT_EQ(w->infoSt2->text(), QStringLiteral("年（2024/04/01〜2025/03/31）"));
        if (!budget) {
            // 食費's year: 1,000 + 2,000 in May, 400 in the February after.
            EXPECT_EQ(cell(w->NListBox, 4, QStringLiteral("食費"), 17), QStringLiteral("3,400"));
        }
        delete SettingWindow::current();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// 週間集計 open on the week from Sunday: the week set to begin on Monday, the
// week shown begins on Monday; a week the user shifted keeps its days when
// only the closing day changes.
TEST_F(ReportsFollowPeriodsTest, TheWeeklyReportTakesTheNewFirstWeekday)
{
    DateModule::NowPagedate = DateValue(2024, 5, 15);
    MainOpeners::openers().openSyu();
    auto *w = front<SyuKeiWindow>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Kaisibi.Day(), 12);
    choose(&SettingWindow::PMKaisiYoubi, 0);
    ASSERT_EQ(App.KaisiYoubi, 2);
    EXPECT_EQ(w->Kaisibi.Day(), 13);
    EXPECT_EQ(w->lblHiniti[1]->text(), QStringLiteral("13"));
    w->Idou(4); // one day on: the 14th, a Tuesday
    choose(&SettingWindow::shimebiPopupMenu, 24);
    EXPECT_EQ(w->Kaisibi.Day(), 14);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
}

// The sub-unit switch: the monthly and yearly reports and the item's detail
// open across it show 2,000.00 and the detail its period as the book has it.
TEST_F(ReportsFollowPeriodsTest, TheReportsTakeThisCopysSubUnitSwitch)
{
    MainOpeners::openers().openTuki(0);
    auto *m = front<GekkeiWindow>();
    ASSERT_TRUE(m);
    NenkeiWindow *y = NenkeiWindow::OpenNenkei(2024);
    ASSERT_TRUE(y);
    EXPECT_EQ(spent(m->ItemsListBox), QStringLiteral("3,000"));
    ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
    ASSERT_TRUE(App.Gaika);
    EXPECT_EQ(spent(m->ItemsListBox), QStringLiteral("3,000.00"));
    EXPECT_EQ(cell(y->NListBox, 4, QStringLiteral("食費"), 17), QStringLiteral("3,000.00"));
    ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
    EXPECT_EQ(spent(m->ItemsListBox), QStringLiteral("3,000"));
}

// The item's detail of May: the closing day set to 25, it searches the new May.
TEST_F(ReportsFollowPeriodsTest, TheItemsDetailTakesTheNewClosingDay)
{
    FindModule::DoFindHook = FindModule::DoFindRun;
    auto *k = new KamokuTukiWindow();
    k->KTKanjo = 4;
    k->KTKamoku = 1;
    k->KTNen = 2024;
    k->KTTuki = 5;
    ASSERT_TRUE(k->SakuseiNentuki());
    k->show();
    // The days it lists (the search request is left as whoever set it).
    const auto days = [k] {
        QStringList d;
        for (int r = 0; r < k->LBMeisai->ListCount(); ++r)
            d << k->LBMeisai->Cell(r, 6);
        return d.join(u',');
    };
    EXPECT_EQ(days(), QStringLiteral("20240510,20240528"));
    choose(&SettingWindow::shimebiPopupMenu, 24);
    EXPECT_EQ(days(), QStringLiteral("20240528"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    k->close();
    FindModule::DoFindHook = nullptr;
}

// Nothing chosen anew tells nothing: the report is not read again.
TEST_F(ReportsFollowPeriodsTest, TheSamePeriodChosenAgainReadsNothing)
{
    MainOpeners::openers().openTuki(0);
    auto *w = front<GekkeiWindow>();
    ASSERT_TRUE(w);
    w->ItemsListBox->setCell(0, 8, QStringLiteral("marked"));
    choose(&SettingWindow::shimebiPopupMenu, 28); // 末, as it is
    EXPECT_EQ(w->ItemsListBox->Cell(0, 8), QStringLiteral("marked"));
}

} // namespace

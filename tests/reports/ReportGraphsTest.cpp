/*
 * Checks the balance graph requests that the weekly and monthly windows send, and how the monthly
 * window's graph buttons, help line and choice of comparison month behave. No graph is drawn:
 * lambdas placed in MainOpeners, ReportHooks and GekkeiWindow::views() record the calls instead. A
 * trend request carries a first date and a number of periods, and the expected values are chosen
 * so that the last period falls on the end of the week or month shown.
 */
#include <QToolButton>

#include "ReportsFixture.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

class ReportGraphsTest : public ReportsTest {
protected:
    QList<BalanceGraphs::Request> graphs;

    void SetUp() override
    {
        ReportsTest::SetUp();
        // Indexed by the unit of the trend graph: 26 periods for unit 2, 24 for unit 3, 5 for unit
        // 4. The daily graphs below take their length from the week or month shown, not from the
        // 30.
        App.ZanGraphKaisu = {0, 30, 26, 24, 5};
        App.ZandakaEnGraphRayout = 3;
        App.SimeBi = 0;
        App.TukiWinWidth = 553;
        App.TukiWinHeight = 449;
        App.TukiWinTumami = 150;
    }
    static QString day(const DateValue &d)
    {
        return QStringLiteral("%1-%2-%3").arg(d.Year()).arg(d.Month()).arg(d.Day());
    }
    QString trend(int i) const
    {
        const BalanceGraphs::Request &r = graphs[i];
        return QStringLiteral("%1 %2 u%3 k%4").arg(day(r.start)).arg(r.periods).arg(r.unit).arg(r.code1);
    }
};

TEST_F(ReportGraphsTest, DisabledUntilTheGraphWindowIsInstalled)
{
    DateModule::NowPagedate = DateValue(2021, 3, 30);
    MainOpeners::openers().openSyu();
    auto *w = qobject_cast<SyuKeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(w);
    EXPECT_FALSE(SyuKeiWindow::graphsAvailable());
    MainOpeners::openers().openTuki(0);
    auto *g = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->PBtnGraphTujo->isEnabled());
    EXPECT_FALSE(g->PBtnHikaku->isEnabled());
    EXPECT_FALSE(g->PBtnYosan->isEnabled());
}

TEST_F(ReportGraphsTest, WeeklyBalanceGraphsEndWithTheWeek)
{
    MainOpeners::openers().openBalanceGraph = [this](const BalanceGraphs::Request &r) { graphs.append(r); };
    DateModule::NowPagedate = DateValue(2021, 3, 30);
    MainOpeners::openers().openSyu();
    auto *w = qobject_cast<SyuKeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(w);
    w->_MZandakaEnUtiwake_Action();
    ASSERT_EQ(graphs.size(), 1);
    EXPECT_EQ(graphs[0].kind, BalanceGraphs::Request::Kind::Breakdown);
    EXPECT_EQ(day(graphs[0].date), "2021-4-3");
    EXPECT_EQ(graphs[0].layout, 3);
    EXPECT_EQ(graphs[0].slices, 14);
    // Index 0 sends no request, so the loop starts at 1 and graphs[i] is the request of unit i.
    w->_MZandakaSuiiGraph_Action(0);
    EXPECT_EQ(graphs.size(), 1);
    for (int i = 1; i <= 4; ++i)
        w->_MZandakaSuiiGraph_Action(i);
    ASSERT_EQ(graphs.size(), 5);
    // All four end on 3 April 2021, the Saturday of the week. The first date counts as a period:
    // 10 October plus 25 weeks makes 26, 3 May 2019 plus 23 months makes 24.
    EXPECT_EQ(trend(1), "2021-3-28 7 u1 k-3");
    EXPECT_EQ(trend(2), "2020-10-10 26 u2 k-3");
    EXPECT_EQ(trend(3), "2019-5-3 24 u3 k-3");
    EXPECT_EQ(trend(4), "2017-4-3 5 u4 k-3");
}

TEST_F(ReportGraphsTest, MonthlyBalanceGraphsEndWithTheMonth)
{
    MainOpeners::openers().openBalanceGraph = [this](const BalanceGraphs::Request &r) { graphs.append(r); };
    DateModule::NowPagedate = DateValue(2024, 4, 10);
    MainOpeners::openers().openTuki(0);
    auto *g = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(g);
    g->_MZandakaEnUtiwake_Action();
    EXPECT_EQ(day(graphs[0].date), "2024-4-30");
    for (int i = 1; i <= 4; ++i)
        g->_MZandakaSuiiGraph_Action(i);
    ASSERT_EQ(graphs.size(), 5);
    // The last date is 30 April each time. The daily graph begins one day before the month, hence
    // 31 periods; the weekly one has 5, four steps of 7 days from 2 April, and not the 26 set.
    EXPECT_EQ(trend(1), "2024-3-31 31 u1 k-3");
    EXPECT_EQ(trend(2), "2024-4-2 5 u2 k-3");
    EXPECT_EQ(trend(3), "2022-5-30 24 u3 k-3");
    EXPECT_EQ(trend(4), "2020-4-30 5 u4 k-3");
}

TEST_F(ReportGraphsTest, GraphButtonsAndHoverTexts)
{
    int bars = 0;
    ReportHooks::MakeBouGraphTukiFromGekkei = [&bars](GekkeiWindow &w) {
        EXPECT_EQ(w.helpLabel->text(), QString()) << "the help line is cleared first";
        ++bars;
    };
    // Twelve months back from January 2024 is the January 2023 of the hover text.
    App.intGekkeiHikakuTaisyo = 12;
    DateModule::NowPagedate = DateValue(2024, 1, 10);
    MainOpeners::openers().openTuki(0);
    auto *g = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->PBtnGraphTujo->isEnabled());
    g->graphButton_MouseEnter(g->PBtnGraphTujo);
    EXPECT_EQ(g->helpLabel->text(), QStringLiteral("2024年1月の支出グラフを表示します。"));
    g->graphButton_MouseEnter(g->PBtnGraphHikaku);
    EXPECT_EQ(g->helpLabel->text(), QStringLiteral("2024年1月と2023年1月の比較グラフを表示します。"));
    // The help line still holds the comparison text at this point, so the empty text seen in the
    // hook proves that the action clears it first.
    g->PBtnGraphTujo_Action();
    EXPECT_EQ(bars, 1);
    g->viewButton_MouseEnter(g->PBtnTujo);
    EXPECT_EQ(g->helpLabel->text(), QStringLiteral("現在、通常の月間集計を表示しています。"));
    App.OnHelp = true;
    g->MButton_MouseEnter(2);
    EXPECT_EQ(g->helpLabel->text(), QStringLiteral("翌月の月間集計を開きます。"));
    g->MButton_MouseExit(2);
    EXPECT_EQ(g->helpLabel->text(), QString());
    // The hook refers to the local counter and must not outlive the test.
    ReportHooks::reset();
}

TEST_F(ReportGraphsTest, OtherMonthsBackSelectedWithoutRebuilding)
{
    int changes = 0;
    GekkeiWindow::views().selHikakuTaisyoChange = [&changes](GekkeiWindow &) { ++changes; };
    App.intGekkeiHikakuTaisyo = 4;
    DateModule::NowPagedate = DateValue(2024, 1, 10);
    MainOpeners::openers().openTuki(0);
    auto *g = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->PMSelHikakuTaisyo->ListIndex(), 5);
    // Opening selects the entry for 4 months back, September 2023, without calling the change
    // function; a later change of the selection does call it.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(g->HikakuMonth.Month(), 9);
    g->PMSelHikakuTaisyo->setListIndex(0);
    EXPECT_EQ(changes, 1);
    // This fixture has no TearDown of its own, and the function installed above refers to a local
    // variable.
    GekkeiWindow::views() = {};
}

} // namespace

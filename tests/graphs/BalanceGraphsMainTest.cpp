// The balance panel's graph buttons of the day page, through the installed
// opener, to an open graph window of each kind and every rings layout.
#include <QToolButton>

#include "main/MainWindowFixture.h"
#include "platform/Keyboard.h"
#include "ui/graphs/BalanceRings.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphsInstall.h"

namespace {

// Clicks the two balance graph buttons of the main window and checks the graph windows that
// appear. Setup installs the opener and fixes the graph settings; a test then sets the layout
// before clicking, since it decides between rings and balance sheet, and looks for the result
// among the visible top-level windows. Teardown closes those windows before the base fixture ends.
class PanelGraphs : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        GraphsInstall::install();
        // With interval 1 the trend takes the 31 here as its length in days: 15 April to 15 May,
        // both ends counted, as the first test's title expects.
        App.ZanGraphKaisu = {0, 31, 26, 24, 5};
        App.ZandakaOresenGraphKankaku = 1;
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<GraphWindow *>(w))
                w->close();
        // No event loop runs here, so deletions queued with deleteLater need this explicit flush.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }
    static QStringList graphTitles()
    {
        QStringList t;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w); g && g->isVisible())
                t << g->windowTitle();
        // Qt promises no order for top-level widgets, so sorting keeps list comparisons stable.
        t.sort();
        return t;
    }
};

TEST_F(PanelGraphs, ButtonsOpenTheTrendAndTheBalanceSheet)
{
    addEntry("20240510", 1, 1, 5000, 3, 1, "給料");
    MainWindow &w = openMain();
    ASSERT_TRUE(w.PBtnZandakaSuiiGraph->isEnabled());
    ASSERT_TRUE(w.PBtnEnGraphZandaka->isEnabled());
    w.PBtnZandakaSuiiGraph->click();
    EXPECT_EQ(graphTitles(), QStringList{"グラフ：全口座残高推移(日) 2024年4月15日（月） 〜2024年5月15日（水）"});
    // Layout 9 makes the same button open the balance sheet instead of the rings.
    App.ZandakaEnGraphRayout = 9;
    w.PBtnEnGraphZandaka->click();
    EXPECT_TRUE(graphTitles().contains("貸借対照表：2024年5月15日（水）"));
    {
        Platform::HeldKeys keys(Qt::ShiftModifier | Qt::ControlModifier);
        w.PBtnEnGraphZandaka->click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two clicks, the second with Shift and Ctrl held, must still leave a single visible sheet.
    EXPECT_EQ(graphTitles().count("貸借対照表：2024年5月15日（水）"), 1);
}

// Layouts 1 to 4 set the rings side by side, 5 to 8 one above the other;
// within each four, the legends stand right of both rings, left of both,
// right of the asset ring only, right of the liability ring only.
TEST_F(PanelGraphs, TheBreakdownButtonOpensTheRingsInEveryLayout)
{
    // A fixed screen keeps ring size and placement independent of the display the test runs on.
    BalanceRings::setScreenProvider([] { return QRect(0, 0, 1920, 1080); });
    // Seventeen asset accounts with a balance: fourteen slices and the rest.
    for (int i = 3; i <= 17; ++i) {
        execBook("INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, Sakujo) "
                 "VALUES (?, ?, 0, 1, 0, 100, ?, 0)",
                 {i, QStringLiteral("口座%1").arg(i), i});
        addEntry("20240101", 1, i, 0, 3, 1, "開始");
    }
    addEntry("20240510", 1, 1, 5000, 3, 1, "給料");
    // Paying an expense from a liability account gives the second ring a balance to draw.
    addEntry("20240511", 4, 1, 800, 2, 1, "食費");
    MainWindow &w = openMain();
    struct Case {
        qint64 layout;
        bool stacked, assetLegendRight, liabilityLegendRight;
    } cases[] = {
        {1, false, true, true}, {2, false, false, false}, {3, false, true, false}, {4, false, false, true},
        {5, true, true, true},  {6, true, false, false},  {7, true, true, false},  {8, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        App.ZandakaEnGraphRayout = c.layout;
        w.PBtnEnGraphZandaka->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Every layout has the same title, so a one-item list also proves that the previous
        // layout's window is gone, and the search below can match only one.
        ASSERT_EQ(graphTitles(), QStringList{"グラフ：残高内訳 2024年5月15日（水）"});
        GraphWindow *g = nullptr;
        for (QWidget *x : QApplication::topLevelWidgets())
            if (auto *gw = qobject_cast<GraphWindow *>(x); gw && gw->isVisible())
                g = gw;
        ASSERT_TRUE(g);
        const Kit::Element *plus = g->el("PlusList");
        // Rows count from 0: 0 to 13 are single accounts, and row 14 is the merged rest, marked by
        // -1.
        ASSERT_EQ(plus->ListCount(), 15);
        EXPECT_EQ(plus->Cell(14, 3), "-1");
        EXPECT_EQ(plus->Cell(0, 4), "20240515");
        const Kit::Element *ring1 = g->el("GraphZandakaCanvas", 1);
        const Kit::Element *ring2 = g->el("GraphZandakaCanvas", 2);
        ASSERT_TRUE(ring1 && ring2 && ring1->Visible && ring2->Visible);
        // Comparing with the flag tests both directions: stacked rings must clear each other
        // vertically and must not do so horizontally.
        EXPECT_EQ(ring2->Top > ring1->Top + ring1->Height, c.stacked);
        EXPECT_EQ(ring2->Left > ring1->Left + ring1->Width, !c.stacked);
        EXPECT_EQ(g->el("ModelZanSisanRect")->Left > ring1->Left, c.assetLegendRight);
        EXPECT_EQ(g->el("ModelZanHusaiRect")->Left > ring2->Left, c.liabilityLegendRight);
    }
    BalanceRings::setScreenProvider({});
}

} // namespace

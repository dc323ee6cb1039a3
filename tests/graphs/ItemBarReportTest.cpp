// The monthly report's graph button opens the item bar graph of its month.
#include <QToolButton>

#include "reports/ReportsFixture.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphsInstall.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"

namespace {

class ItemBarReport : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeBi = 0;
        App.SimeTuki = 12;
        App.TukiWinWidth = 553;
        App.TukiWinHeight = 449;
        App.TukiWinTumami = 150;
        GraphsInstall::install();
    }
    static GraphWindow *graphTitled(const QString &title)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w); g && g->windowTitle() == title)
                return g;
        return nullptr;
    }
};

TEST_F(ItemBarReport, MonthlyReportButtonOpensItsMonthsGraph)
{
    addEntry("20240502", 4, 1, 400, 1, 1, QStringLiteral("外食"));
    addEntry("20240503", 4, 3, 600, 1, 1, QStringLiteral("電気"));
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    MainOpeners::openers().openTuki(0);
    auto *r = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->PBtnGraphTujo->isEnabled());
    r->PBtnGraphTujo->click();
    GraphWindow *g = graphTitled(QStringLiteral("グラフ：2024年5月"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->KariSisyutuKoumoku[0], "食費");
    EXPECT_EQ(g->el("NKingakuCaption")->Text, "1,000");
    EXPECT_EQ(g->el("warist", 1)->Text, "40.0%");
    EXPECT_EQ(g->el("warist", 3)->Text, "60.0%");
    EXPECT_EQ(g->RNOfDe, 14); // the default chart's 15 expense items
    QCoreApplication::processEvents();
    g->view()->grab().save(QStringLiteral("/tmp/itembar_month.png"));
}

} // namespace

// The monthly report's graph button opens the item bar graph of its month.
#include <QToolButton>

#include "reports/ReportsFixture.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphsInstall.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"

namespace {

// Puts entries or list rows into a monthly report, clicks one of its graph buttons and looks up
// the GraphWindow that appears by its title, so the exact title is part of what is checked. SetUp
// runs the base fixture first, then fixes the closing settings and window size and installs the
// graphs before a report is opened.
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
        // The title must match exactly and the first hit wins. Without a match the result is null,
        // so callers assert it before use.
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
    // Set before openTuki: May 2024 is the month that the graph's title must carry.
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    MainOpeners::openers().openTuki(0);
    auto *r = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->PBtnGraphTujo->isEnabled());
    r->PBtnGraphTujo->click();
    GraphWindow *g = graphTitled(QStringLiteral("グラフ：2024年5月"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->KariSisyutuKoumoku[0], "食費");
    // 400 + 600 = 1,000, so item 1 holds 40.0% and item 3 holds 60.0%. The labels count from 1,
    // KariSisyutuKoumoku from 0.
    EXPECT_EQ(g->el("NKingakuCaption")->Text, "1,000");
    EXPECT_EQ(g->el("warist", 1)->Text, "40.0%");
    EXPECT_EQ(g->el("warist", 3)->Text, "60.0%");
    EXPECT_EQ(g->RNOfDe, 14); // the default chart's 15 expense items
    QCoreApplication::processEvents();
    g->view()->grab().save(QStringLiteral("/tmp/itembar_month.png"));
}

// The comparison and budget lists are filled by their pages; here by hand, as
// those pages leave them.
TEST_F(ItemBarReport, ComparisonAndBudgetButtonsOpenTheirGraphs)
{
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    MainOpeners::openers().openTuki(0);
    auto *r = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(r);
    r->HikakuMonth = DateValue(2024, 4, 1);
    auto fill = [](Kit::ListBox *lb, const QList<QStringList> &rows) {
        lb->DeleteAllRows();
        lb->setColumnCount(qMax(lb->ColumnCount(), 7));
        for (const QStringList &row : rows)
            lb->AddRow(row);
    };
    fill(r->HikakuListBox, {{"", "4", "", "", "食費", "1,000", "800"},
                            {"", "4", "", "", "住居費", "500", "700"},
                            {"", "6", "", "", "　支出計", "1,500", "1,500"}});
    ASSERT_TRUE(r->PBtnGraphHikaku->isEnabled());
    r->PBtnGraphHikaku->click();
    GraphWindow *h = graphTitled(QStringLiteral("グラフ：2024年5月／2024年4月 比較"));
    ASSERT_TRUE(h);
    // 100 is a tenth of 1,000, the largest amount of kind 4; a tenth of the kind 6 total would be
    // 150.
    EXPECT_EQ(h->el("HiKakuCap", 1)->Text, "100");
    EXPECT_EQ(h->strHelpBarRect[3], "2024<kugiri>5<kugiri>住居費<kugiri>500円");

    fill(r->YosanLB, {{"4", "1", "", "", "食費", "30,000", "35,000"}, {"6", "", "", "", "合計", "30,000", "35,000"}});
    ASSERT_TRUE(r->PBtnGraphYosan->isEnabled());
    r->PBtnGraphYosan->click();
    GraphWindow *y = graphTitled(QStringLiteral("グラフ：2024年5月予算"));
    ASSERT_TRUE(y);
    // The row's last cell, 35,000, exceeds the 30,000 before it, so position 0 is marked as over.
    EXPECT_TRUE(y->BoolYosanOver[0]);
    QCoreApplication::processEvents();
    h->view()->grab().save(QStringLiteral("/tmp/itembar_hikaku.png"));
    y->view()->grab().save(QStringLiteral("/tmp/itembar_yosan.png"));
}

} // namespace

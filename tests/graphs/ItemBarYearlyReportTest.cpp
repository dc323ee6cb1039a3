// The yearly report's table opens the year's graphs: the heading cells the
// items of a month or of the year and all items, an item's name cell its
// month-by-month graph.
#if __has_include("ui/reports/NenkeiWindow.h")
#include "reports/ReportsFixture.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphsInstall.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/NenkeiWindow.h"

namespace {

// Books two expenses, opens the yearly report and calls its table's click handler directly, so no
// mouse events are simulated. Every graph is then found by its window title among the
// application's top-level widgets, which ties the checks to the exact title text.
class ItemBarYearlyReport : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeBi = 0;
        // With 12 the titles name a single year, as the lookups below expect.
        App.SimeTuki = 12;
        GraphsInstall::install();
    }
    static GraphWindow *graphTitled(const QString &title)
    {
        // Hidden windows are passed over; without a match the result is null, so callers assert
        // before using it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w); g && g->windowTitle() == title && g->isVisible())
                return g;
        return nullptr;
    }
    static int rowOf(NenkeiWindow *w, const QString &name)
    {
        for (int r = 0; r < w->NListBox->ListCount(); ++r)
            if (w->NListBox->Cell(r, 4) == name)
                return r;
        return -1;
    }
    static void twice(NenkeiWindow *w, int row, int column)
    {
        w->NListBox_CellClick(row, column);
        w->NListBox_CellClick(row, column);
    }
};

TEST_F(ItemBarYearlyReport, TableCellsOpenTheYearsGraphs)
{
    addEntry("20240102", 4, 1, 400, 1, 1, QStringLiteral("外食"));
    addEntry("20240503", 4, 3, 600, 1, 1, QStringLiteral("電気"));
    DateModule::NowPagedate = DateValue(2024, 5, 20);
    MainOpeners::openers().openNen();
    auto *r = qobject_cast<NenkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(r);
    // Month amounts start at column 5, so with a December closing column 5 is January and holds
    // only the 400.
    twice(r, 0, 5);
    GraphWindow *jan = graphTitled(QStringLiteral("グラフ：2024年1月"));
    ASSERT_TRUE(jan);
    EXPECT_EQ(jan->el("NKingakuCaption")->Text, "400");
    // Column 17 follows the twelve months and holds the year: 400 + 600 = 1,000.
    twice(r, 0, 17);
    GraphWindow *year = graphTitled(QStringLiteral("グラフ：2024年（年間）"));
    ASSERT_TRUE(year);
    EXPECT_EQ(year->el("NKingakuCaption")->Text, "1,000");
    twice(r, 0, 4);
    GraphWindow *all = graphTitled(QStringLiteral("グラフ：全費目 2024年"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->KariSisyutuKoumoku[0], "食費");
    const int food = rowOf(r, QStringLiteral("食費"));
    ASSERT_GE(food, 0);
    twice(r, food, 4);
    // The title ends in a full-width space, which the exact comparison needs.
    GraphWindow *row = graphTitled(QStringLiteral("グラフ：食費 2024年　"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GraphKamoku, 0);
    EXPECT_EQ(row->RealPercent[23 + 0], 1000);
    // Handles pending events before the windows are rendered to images.
    QCoreApplication::processEvents();
    all->view()->grab().save(QStringLiteral("/tmp/itembar_all.png"));
    row->view()->grab().save(QStringLiteral("/tmp/itembar_row.png"));
}

} // namespace
#endif

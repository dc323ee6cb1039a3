// The monthly report shows large amounts whole at its first size: the item
// and description tables' income and expense, the comparison's months,
// difference and rate, and the budget view's budgets, spending, remainders
// and shares, in whole units and in the decimal sub-unit mode.
#include "ReportsFixture.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"

namespace {

class GekkeiFiguresTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        monthlyFrame();
        showItems(3, 1);
    }
    void TearDown() override
    {
        App.Gaika = false;
        ReportsTest::TearDown();
    }
};

} // namespace

TEST_F(GekkeiFiguresTest, LargeAmountsShowWholeAtTheFirstSize)
{
    for (const bool gaika : {false, true}) {
        SCOPED_TRACE(gaika ? "decimal sub-unit" : "whole units");
        execBook(QStringLiteral("DELETE FROM VededData"));
        App.Gaika = gaika;
        // A car bought in May, nothing in April: the difference is the whole
        // price with its sign. The decimal mode reads 98,765,432.00.
        const qint64 scale = gaika ? 100 : 1;
        addEntry("20240505", 4, 1, 98765432 * scale, 1, 1, "車");
        addEntry("20240525", 1, 1, 12345678 * scale, 3, 1, "給与");
        // A budget of eleven figures for 食費, none for the others: the
        // remainder of ten figures, the total's of eleven.
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 1 THEN ? ELSE 0 END"), {4612343360 * scale});
        const struct {
            qint64 view; // 0 the item and description tables, 1 the comparison, 2 the budgets
            const char *list;
            int first; // the first column of figures
        } lists[] = {{0, "ItemsListBox", 6}, {0, "ContentsListBox", 6}, {1, "HikakuListBox", 5}, {2, "YosanLB", 5}};
        for (const auto &l : lists) {
            SCOPED_TRACE(l.list);
            DateModule::NowPagedate = DateValue(2024, 5, 10);
            MainOpeners::openers().openTuki(l.view);
            auto *w = qobject_cast<GekkeiWindow *>(Kit::windows().front());
            ASSERT_TRUE(w);
            auto *lb = w->findChild<Kit::ListBox *>(QString::fromLatin1(l.list));
            ASSERT_TRUE(lb);
            ASSERT_GE(lb->ListCount(), 2);
            EXPECT_EQ(elidedCells(lb, l.first), "");
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

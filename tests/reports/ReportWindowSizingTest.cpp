// The report windows' own sizing on lists of any length: a pass that
// enlarges the window lays the window out again, and a second pass on the
// same rows leaves the window as the first one left it, so no pass ever
// calls itself without end.
#include <QStackedWidget>

#include "ReportsFixture.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

class ReportWindowSizingTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        App.SimeTuki = 12;
        App.SimeBi = 0;
        showItems(2, 1);
    }
    // n rows of `columns` cells, the first the heading kind, the others items.
    static void fill(Kit::ListBox *lb, int columns, int n)
    {
        lb->DeleteAllRows();
        lb->setColumnCount(columns);
        for (int r = 0; r < n; ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << (c == 1   ? QStringLiteral("%1").arg(r == 0 ? 1 : 4)
                        : c >= 5 ? QStringLiteral("1,000")
                                 : QString());
            lb->AddRow(row);
        }
    }
};

TEST_F(ReportWindowSizingTest, TheYearlyPagesSettleWhateverTheirRows)
{
    for (const bool budget : {false, true}) {
        NenkeiWindow *w = budget ? NenkeiWindow::OpenYosan(2024) : NenkeiWindow::OpenNenkei(2024);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isVisible());
        Kit::ListBox *lb = budget ? w->NYosanLB : w->NListBox;
        for (const int n : {0, 1, 2, 4, 11, 12, 13, 40}) {
            for (const int height : {300, 600}) {
                SCOPED_TRACE(testing::Message()
                             << (budget ? "budget" : "table") << " rows " << n << " height " << height);
                fill(lb, budget ? 18 : 19, n);
                w->setMinimumSize(64, 64);
                w->resize(940, height + w->height() - w->contentHeight());
                w->SetWindowSize();
                const QSize settled = w->size();
                w->SetWindowSize();
                EXPECT_EQ(w->size(), settled);
                // The budget page is never made taller than a list of its
                // rows needs: a short list fits the height it was given.
                if (budget && n <= 11)
                    EXPECT_LE(w->contentHeight(), height);
                EXPECT_LE(lb->y() + lb->height(), w->PPanelNenkei->height());
            }
        }
        w->close();
    }
}

TEST_F(ReportWindowSizingTest, TheWeeklyReportSettlesAtItsWidth)
{
    MainOpeners::openers().openSyu();
    auto *w = qobject_cast<SyuKeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(w);
    for (const int width : {100, 720, 1400}) {
        SCOPED_TRACE(width);
        w->setMinimumSize(64, 64);
        w->resize(width, w->height());
        w->SetWindowSize();
        const QSize settled = w->size();
        w->SetWindowSize();
        EXPECT_EQ(w->size(), settled);
        EXPECT_GE(w->width(), w->minimumWidth());
    }
    w->close();
}

} // namespace

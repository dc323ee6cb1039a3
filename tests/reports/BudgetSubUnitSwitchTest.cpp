// The sub-unit switch against the yearly budget page, which adds each
// standard budget for all twelve months of the year: a book whose page total
// would pass 64 bits in hundredths is refused and keeps its figures, one just
// within switches and its page total reads exactly.
#include <QCoreApplication>

#include "ReportsFixture.h"
#include "core/GaikaSwitch.h"
#include "platform/Messages.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/NenkeiWindow.h"

namespace {

class BudgetSubUnitSwitchTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeTuki = 12;
        App.SimeBi = 0;
        App.nenkanWinWidth = 940;
        App.nenkanWinHeight = 600;
        App.Gaika = false;
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 0"));
    }
    void TearDown() override
    {
        App.Gaika = false;
        ReportsTest::TearDown();
    }
    // The year total of the page's 月額計 row, the page opened and closed.
    static QString yearTotal()
    {
        MainOpeners::openers().openNenYosan(2024);
        auto *w = qobject_cast<NenkeiWindow *>(Kit::windows().front());
        if (!w)
            return QStringLiteral("no page");
        const int last = w->NYosanLB->ListCount() - 1;
        const QString total = w->NYosanLB->Cell(last, 4) + QStringLiteral(" ") + w->NYosanLB->Cell(last, 17);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return total;
    }
};

TEST_F(BudgetSubUnitSwitchTest, TheSwitchIsRefusedWhereTheYearlyBudgetTotalWouldPassSixtyFourBits)
{
    const struct {
        qint64 items; // expense items with a standard budget at the switch's limit
        GaikaSwitch::Result result;
        const char *total;
    } cases[] = {
        {768, GaikaSwitch::Result::Done, "月額計 92,159,999,999,990,784.00"},
        {800, GaikaSwitch::Result::TotalsTooLarge, "月額計 95,999,999,999,990,400"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items);
        App.Gaika = false;
        execBook(QStringLiteral("DELETE FROM Hiyo WHERE HiyoID > 100"));
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
                                "SELECT 100 + i, '費目' || i, 0, ?, 100 + i, 0 FROM n"),
                 {c.items, TomekariApp::MaxKingaku / 100});
        Platform::recordedMessages().clear();

        EXPECT_EQ(GaikaSwitch::Rescale().result, c.result);
        EXPECT_EQ(App.Gaika, c.result == GaikaSwitch::Result::Done);
        EXPECT_EQ(yearTotal().toStdString(), c.total);
        EXPECT_TRUE(Platform::recordedMessages().isEmpty())
            << Platform::recordedMessages().first().message.toStdString();
        if (App.Gaika)
            ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done); // back to whole amounts
    }
}

} // namespace

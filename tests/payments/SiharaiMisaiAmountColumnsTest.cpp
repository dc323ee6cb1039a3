// The outstanding-payments window's amounts show whole, however large: the
// summary's amounts, both totals lists and the detail's payment amounts;
// the summary keeps its widths while its amounts fit.
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "support/ShownWhole.h"

namespace {

TEST_F(PaymentsTest, AmountsShowWholeInEveryList)
{
    const qint64 amounts[] = {12345, 35000000, 1234567890, 999999999999999};
    SiharaiMisaiWindow &w = openAll();
    for (const qint64 amount : amounts) {
        SCOPED_TRACE(amount);
        execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
        addPayment("20240520", 1, 2, amount, "20240410", QStringLiteral("車"));
        w.GamenKousin();
        ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
        ASSERT_EQ(w.LBMisaiSummary->Cell(0, 10), PaymentsTest::row(w.LBMisaiSyukeiSisan, 0, 3, 3).value(0));
        EXPECT_TRUE(shownWhole(w.LBMisaiSummary, 0, 10));
        if (amount < 1000000)
            EXPECT_EQ(w.LBMisaiSummary->columnWidth(10), 58) << "an amount that fits keeps the column's width";
        EXPECT_TRUE(shownWhole(w.LBMisaiSyukeiSisan, 0, 3));
        EXPECT_TRUE(shownWhole(w.LBMisaiSyukeiHusai, 0, 3));
        // The detail of a pay date, and of a paying account (one column
        // fewer).
        for (Kit::ListBox *chosen : {w.LBMisaiSummary, w.LBMisaiSyukeiSisan}) {
            chosen->setListIndex(0);
            ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 1) << chosen->objectName().toStdString();
            ASSERT_EQ(w.LBMisaiMeisai->Cell(0, 11), w.LBMisaiSummary->Cell(0, 10));
            EXPECT_TRUE(shownWhole(w.LBMisaiMeisai, 0, 11)) << "chosen in " << chosen->objectName().toStdString();
        }
    }
}

} // namespace

// The opening balances of the chart of accounts show whole, however large,
// at the window's size and in a narrower list.
#include <QMenuBar>

#include "SettingsWindowFixture.h"
#include "support/ShownWhole.h"

TEST_F(SettingsWindowTest, OpeningBalancesShowWholeInBothAccountLists)
{
    const qint64 amounts[] = {35000000, 123456789, 1234567890, TomekariApp::MaxKingaku};
    SettingKanjoKamokuWindow &w = openAll();
    ASSERT_EQ(w.size(), QSize(923, 520 + (w.menuBar() ? w.menuBar()->sizeHint().height() : 0)));
    for (const qint64 amount : amounts) {
        SCOPED_TRACE(amount);
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1"), {amount});
        execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = ? WHERE HusaiID = 2"), {-amount});
        w.LoadSisanKouza();
        w.LoadHusaiKouza();
        const struct {
            Kit::ListBox *list;
            int row, column;
        } cells[] = {{w.LBSisan, rowOf(w.LBSisan, 1), 9}, {w.LBHusai, rowOf(w.LBHusai, 2), 10}};
        for (const auto &c : cells) {
            SCOPED_TRACE(c.list->objectName().toStdString());
            ASSERT_EQ(c.list->CellTag(c.row, 5).toLongLong(), amount);
            const QSize laidOut = c.list->size();
            EXPECT_TRUE(shownWhole(c.list, c.row, c.column)) << "at the window's size";
            // Narrower: the names and the payment rules give up the room.
            c.list->resize(laidOut.width() - 40, laidOut.height());
            EXPECT_TRUE(shownWhole(c.list, c.row, c.column)) << "narrowed by 40 px";
            c.list->resize(laidOut);
        }
    }
}

// The expense list's monthly budgets, up to the largest amount the book
// takes, show whole as well; the graph-colour column gives up the room.
TEST_F(SettingsWindowTest, MonthlyBudgetsShowWholeInTheExpenseList)
{
    SettingKanjoKamokuWindow &w = openAll();
    w.TabPanel1->setCurrentIndex(1);
    for (const qint64 budget : {qint64(1234567890), qint64(123456789012345), TomekariApp::MaxKingaku}) {
        SCOPED_TRACE(budget);
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = ? WHERE HiyoID = 1"), {budget});
        w.LoadHiyoKamoku();
        const int row = rowOf(w.LBHiyo, 1);
        ASSERT_EQ(w.LBHiyo->Cell(row, 4).toLongLong(), budget);
        EXPECT_TRUE(shownWhole(w.LBHiyo, row, 8));
    }
}

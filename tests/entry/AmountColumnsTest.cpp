// The entry windows' lists of amounts show them whole, however large: the
// templates, the recurring entries and the transfer window's balances.

#include "RecurringFixture.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "support/ShownWhole.h"

namespace {

// The values have 8, 10 and 15 digits. The last is far beyond 32 bits, so a narrower type on the
// way to the list would show up as well as a narrow column.
const qint64 kAmounts[] = {35000000, 1234567890, 999999999999999};

struct Cell {
    Kit::ListBox *list;
    int row, column;
};

void expectWhole(std::initializer_list<Cell> cells)
{
    // EXPECT rather than ASSERT, so one cut-off amount doesn't keep the remaining cells from being
    // checked.
    for (const Cell &c : cells)
        EXPECT_TRUE(shownWhole(c.list, c.row, c.column)) << c.list->objectName().toStdString();
}

} // namespace

TEST_F(RecurringTest, TemplateAmountsShowWhole)
{
    YokuaruWindow::Open();
    YokuaruWindow &w = *YokuaruWindow::current();
    for (const qint64 amount : kAmounts) {
        SCOPED_TRACE(amount);
        // Rows left from the pass before would make the counts below 4 and 2 instead of 2 and 1.
        execBook(QStringLiteral("DELETE FROM Yokuaru"));
        YokuaruWindow::TourokuYokuaru(1, 2, amount, 3, 1, amount, QStringLiteral("給料"), 0); // income
        YokuaruWindow::TourokuYokuaru(4, 1, amount, 1, 1, amount, QStringLiteral("車"), 0);   // expense
        YokuaruWindow::TourokuYokuaru(1, 1, amount, 2, 1, amount, QStringLiteral("返済"), 0); // transfer
        w.LoadYokuaru();
        ASSERT_EQ(w.LBYokuaruSyusi->ListCount(), 2);
        ASSERT_EQ(w.LBYokuaruIdou->ListCount(), 1);
        // One list keeps the two kinds apart by column: the income in row 0 has its amount in
        // column 5, the expense in row 1 in column 6.
        expectWhole({{w.LBYokuaruSyusi, 0, 5}, {w.LBYokuaruSyusi, 1, 6}, {w.LBYokuaruIdou, 0, 6}});
    }
}

TEST_F(RecurringTest, RecurringAmountsShowWhole)
{
    TeikiWindow::Open();
    TeikiWindow &w = *TeikiWindow::current();
    for (const qint64 amount : kAmounts) {
        SCOPED_TRACE(amount);
        execBook(QStringLiteral("DELETE FROM Teiki"));
        addTeiki(25, 0, 1, 2, 3, 1, amount, QStringLiteral("給料")); // income into ○○銀行
        addTeiki(27, 0, 4, 1, 1, 1, amount, QStringLiteral("車"));   // expense from 財布
        addTeiki(10, 0, 2, 1, 1, 2, amount);                         // ○○銀行 to ○○カード
        // The window was opened before these rows were added, so it has to load them now.
        w.LoadRegular();
        ASSERT_EQ(w.RegularListBox->ListCount(), 2);
        ASSERT_EQ(w.RegularIdouListBox->ListCount(), 1);
        expectWhole({{w.RegularListBox, 0, 13}, {w.RegularListBox, 1, 14}, {w.RegularIdouListBox, 0, 13}});
        // The entry's hidden cells stay hidden while the amounts take room.
        for (Kit::ListBox *l : {w.RegularListBox, w.RegularIdouListBox})
            for (int c = 0; c < 10; ++c)
                EXPECT_TRUE(l->isColumnHidden(c)) << l->objectName().toStdString() << " column " << c;
    }
}

TEST_F(RecurringTest, TransferBalancesShowWhole)
{
    for (const qint64 amount : kAmounts) {
        SCOPED_TRACE(amount);
        // The transfer of 1 moves the balances off this amount: from 999999999999999, 財布 goes to
        // 999999999999998 and ○○銀行 to 1000000000000000, which needs a 16th digit.
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ?"), {amount});
        EntryWindows::OpenYobarai();
        InPutYobaraiWindow &w = *InPutYobaraiWindow::current();
        w.GakuEditField->clear();
        type(w.GakuEditField, QStringLiteral("1")); // from 財布 to ○○銀行
        ASSERT_EQ(w.LBJikkougo->ListCount(), 2);
        expectWhole({{w.LBJikkougo, 0, 3}, {w.LBJikkougo, 0, 4}, {w.LBJikkougo, 1, 3}, {w.LBJikkougo, 1, 4}});
        w.close();
        // No event loop runs between passes, so a deletion posted by close() is carried out here,
        // before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The rows the search lists get from the hits: kinds, keys, totals,
// only-these filters, running totals and balance steps.
#include <gtest/gtest.h>

#include "FindEngineFixture.h"

namespace {

using FindRows::Hit;

using FindEngineRowsTest = FindEngineTest;

TEST_F(FindEngineRowsTest, ResultListsSortHitsByKindWithKeysTotalsAndRemarks)
{
    // Six hits cover the ways two sides can meet. Only number 2 has an asset or liability on both
    // sides, so it alone goes to the transfer list; the other five touch an income (3) or expense
    // (4) item.
    const QList<Hit> hits{
        hit("1", 20240305, 4, 1, 1, 1, 1200, ""),       // expense from the purse
        hit("2", 20240305, 2, 1, 1, 2, 5000, "返済"),   // card repayment: a transfer
        hit("3", 20240308, 1, 2, 4, 1, 300, "返品"),    // refund: negative expense
        hit("4", 20240310, 1, 2, 3, 1, 250000, "給料"), // income
        hit("5", 20240311, 3, 1, 1, 2, 1000, "戻し"),   // negative income
        hit("6", 20240312, 4, 3, 3, 1, 10, "両方"),     // expense first
    };
    const FindRows::ResultLists l = FindRows::BuildResultLists(hits, true);
    ASSERT_EQ(l.idou.size(), 1);
    const QStringList t = l.idou[0];
    // Cells 2 and 4 join kind and item as kind × 1000 + ID: the card, kind 2 item 1, gives 2001
    // and the bank 1002. Cells 7 and 8 hold the amount plus 800000000, so 5,000 reads 800005000.
    EXPECT_EQ(t.mid(0, 13), (QStringList{"2", "", "2001", "1", "1002", "2", "20240305", "800005000", "800005000",
                                         "2024", "3", "5", "火"}));
    EXPECT_EQ(t.mid(13), (QStringList{"返済", "○○銀行", "○○カード", "5,000", ""}));

    ASSERT_EQ(l.syusi.size(), 6); // five hits and the total row
    // An expense has its key in cell 8 and its text in cell 16; the income cells 7 and 15 stay "0"
    // and empty. The first row has no earlier hit to count from, so its remark is "-".
    EXPECT_EQ(l.syusi[0], (QStringList{"1", "!", "4001", "1", "1001", "1", "20240305", "0", "800001200", "2024", "3",
                                       "5", "火", "", "食費", "", "1,200", "財布", "-"}));
    EXPECT_EQ(l.syusi[1][7], "0");
    // A negative amount's key is the amount less 800000000: 300 - 800000000 = -799999700. The
    // shown text carries the plain sign, "-300".
    EXPECT_EQ(l.syusi[1][8], "-799999700");
    EXPECT_EQ(l.syusi[1][16], "-300");
    EXPECT_EQ(l.syusi[1][17], "○○銀行");
    // The remark counts days from the hit before: 8 March less 5 March is 3.
    EXPECT_EQ(l.syusi[1][18], "3");
    EXPECT_EQ(l.syusi[2][7], "800250000");
    EXPECT_EQ(l.syusi[2][14], "給料");
    EXPECT_EQ(l.syusi[3][7], "-799999000");
    EXPECT_EQ(l.syusi[3][15], "-1,000");
    EXPECT_EQ(l.syusi[3][14], "給料");
    // The last hit has an expense on the debit side and an income on the credit side. It is listed
    // once, as the expense, so its 10 goes into the expense total and not into the income total.
    EXPECT_EQ(l.syusi[4][14], "日用品費");
    EXPECT_EQ(l.syusi[4][2], "4003");
    EXPECT_EQ(l.syusi[4][18], "1");
    const QStringList total = l.syusi.last();
    // "-1" in cell 0 marks the total row. Refunds are subtracted: income 250,000 - 1,000 =
    // 249,000, expense 1,200 - 300 + 10 = 910.
    EXPECT_EQ(total[0], "-1");
    EXPECT_EQ(total[15], "249,000");
    EXPECT_EQ(total[16], "910");
    EXPECT_EQ(l.income, 249000);
    EXPECT_EQ(l.expense, 910);

    // Without the remarks option every remark is empty.
    for (const QStringList &r : FindRows::BuildResultLists(hits, false).syusi)
        EXPECT_EQ(r[18], "");
}

TEST_F(FindEngineRowsTest, OnlyTheseFilterKeepsListedItemsAndLowersTheExpenseTotal)
{
    // Items 3 and 13 are both present so that a match on part of a number would show: ",3," must
    // not find 13.
    const QList<Hit> hits{hit("1", 20240301, 4, 3, 1, 1, 100), hit("2", 20240302, 4, 7, 1, 1, 200),
                          hit("3", 20240303, 4, 13, 1, 1, 400), hit("4", 20240304, 1, 1, 1, 2, 50)};
    struct Case {
        QString list;
        qint64 kanjo;
        int rows;
        QString total;
    };
    // An item passes if its number stands between commas in the list. ",3,7," keeps 100 + 200 =
    // 300 in two rows and a total. "3,7" lacks the outer commas, so neither item matches and even
    // the total row is missing. With the kind at -1, or with an empty list, nothing is filtered
    // and the total is 100 + 200 + 400 = 700.
    for (const Case &c : {Case{",3,7,", 4, 3, "300"}, Case{"3,7", 4, 0, ""}, Case{",13,", 4, 2, "400"},
                          Case{",3,7,", -1, 4, "700"}, Case{"", 4, 4, "700"}}) {
        SCOPED_TRACE(c.list.toStdString());
        // The request is global, so each case starts from a reset one.
        FM::ResetFindProperties();
        FM::intFindKariKanjo = c.kanjo;
        FM::strFindKariKoredake = c.list;
        const FindRows::ResultLists l = FindRows::BuildResultLists(hits, false);
        EXPECT_EQ(l.syusi.size(), c.rows);
        EXPECT_EQ(l.idou.size(), 1); // transfers are never filtered
        if (!l.syusi.isEmpty())
            EXPECT_EQ(l.syusi.last()[16], c.total);
    }
}

TEST_F(FindEngineRowsTest, ExpenseDetailRunsTotalAndBudgetRest)
{
    // The budget is what the last column counts down from; the running total starts at 0.
    FindRows::DetailRun run;
    run.layout = FindRows::Layout::ExpenseDetail;
    run.budget = 10000;
    const QList<QStringList> rows =
        FindRows::BuildDetailRows({hit("1", 20240504, 4, 1, 1, 1, 3000), hit("2", 20240505, 1, 1, 4, 1, 3000),
                                   hit("3", 20240506, 1, 2, 1, 1, 70)},
                                  run);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].size(), 18);
    // The last three cells are amount, running total and rest of the budget: 3,000 spent leaves
    // 10,000 - 3,000 = 7,000.
    EXPECT_EQ(rows[0].mid(15), (QStringList{"3,000", "3,000", "7,000"}));
    // The refund brings the running total back to 0, which is shown as an empty cell, and the rest
    // back to the full 10,000.
    EXPECT_EQ(rows[1].mid(15), (QStringList{"-3,000", "", "10,000"}));
    EXPECT_EQ(rows[1][16], "");
    EXPECT_TRUE(rows[1][7].startsWith('-'));
    // On a refund the expense item stands on the credit side, and the name is taken from there.
    EXPECT_EQ(rows[1][14], "食費");
    // 2024-05-04 is a holiday, 2024-05-06 a substitute holiday; the key runs on.
    EXPECT_EQ(rows[0][1], "800000001_" + QString::number(DateModule::intSyukujitu(DateValue(2024, 5, 4), true)));
    EXPECT_TRUE(rows[1][1].startsWith("800000002_"));
    EXPECT_EQ(rows[0][12], "土");
    EXPECT_EQ(rows[1][12], "日");
    // A transfer has no expense item, so it gets the placeholder text and empty name and key cells
    // instead of an amount.
    EXPECT_EQ(rows[2][13], FindRows::TransferPlaceholder());
    EXPECT_EQ(rows[2][14], "");
    EXPECT_EQ(rows[2][8], "");
}

TEST_F(FindEngineRowsTest, BalanceStepsOfOneAccountAndOfAllAccounts)
{
    FindRows::DetailRun run;
    run.layout = FindRows::Layout::BalanceHistory;
    run.opening = 10000;
    // One row counted as already listed makes the first row here number 2, hence the key
    // 800000002.
    run.rowsBefore = 1;
    run.historyKanjo = 1;
    run.historyKamoku = 2; // ○○銀行
    run.bsKanjo = 1;
    const QList<Hit> bank{hit("1", 20240501, 1, 2, 1, 1, 5000, "x"),   // from the purse: deposit
                          hit("2", 20240502, 1, 1, 1, 2, 2000, "y"),   // to the purse
                          hit("3", 20240503, 4, 1, 1, 2, 800, "食事"), // expense from the bank
                          hit("4", 20240504, 4, 1, 1, 1, 9, "z")};     // not the account
    const QList<QStringList> r = FindRows::BuildDetailRows(bank, run);
    EXPECT_TRUE(r[0][1].startsWith("800000002_"));
    // From 10,000 the balance runs +5,000 = 15,000, then -2,000 = 13,000, then -800 = 12,200.
    // Transfers with no text get a deposit or withdrawal label and name the other account with its
    // direction.
    EXPECT_EQ(r[0].mid(13, 4), (QStringList{"（入金）", "（財布から）", "+5,000", "15,000"}));
    EXPECT_EQ(r[1].mid(13, 4), (QStringList{"（出金）", "（財布へ）", "-2,000", "13,000"}));
    EXPECT_EQ(r[2].mid(13, 4), (QStringList{"食事", "食費", "-800", "12,200"}));
    // Neither side of the fourth hit is the bank, so the row cannot name a counterpart and shows
    // the error text.
    EXPECT_EQ(r[3][14], "取得エラー");
    // The balance key leaves the opening out: 5,000 - 2,000 - 800 = 2,200, although the cell shown
    // says 12,200. The amount key keeps its sign.
    EXPECT_EQ(r[2][8], FindRows::Key(2200));
    EXPECT_EQ(r[2][7], FindRows::Key(-800));

    // A card: a purchase raises what is owed, a repayment lowers it.
    run.historyKanjo = 2;
    // For a liability the signs turn round: the credit side adds to the balance and the debit side
    // takes from it, so 60,000 becomes 61,000 and then 60,300.
    run.historyKamoku = 1;
    run.bsKanjo = 2;
    run.opening = 60000;
    const QList<QStringList> card =
        FindRows::BuildDetailRows({hit("1", 20240501, 4, 1, 2, 1, 1000), hit("2", 20240502, 2, 1, 1, 2, 700)}, run);
    EXPECT_EQ(card[0].mid(15, 2), (QStringList{"+1,000", "61,000"}));
    EXPECT_EQ(card[1].mid(15, 2), (QStringList{"-700", "60,300"}));

    // All accounts: transfers change nothing; each side named from where it
    // stands; the negative rows count against their kind.
    run.historyKanjo = 0;
    run.historyKamoku = 0;
    run.bsKanjo = 0;
    run.opening = 0;
    const QList<QStringList> all = FindRows::BuildDetailRows(
        {hit("1", 20240501, 1, 2, 1, 1, 5000), hit("2", 20240502, 4, 1, 1, 1, 800),
         hit("3", 20240503, 1, 1, 3, 1, 3000), hit("4", 20240504, 1, 1, 4, 1, 100), hit("5", 20240505, 3, 1, 1, 1, 50)},
        run);
    // A transfer shows its amount with ± inside the text and leaves both number cells empty, so
    // the next row starts from 0, not from 5,000.
    EXPECT_EQ(all[0].mid(13, 4), (QStringList{"（口座入出金 ±5,000）", "（○○銀行／財布）", "", ""}));
    EXPECT_EQ(all[1].mid(14, 3), (QStringList{"食費（財布）", "-800", "-800"}));
    EXPECT_EQ(all[2].mid(14, 3), (QStringList{"給料（財布）", "+3,000", "2,200"}));
    // The expense refund adds 100 to the money held and the income refund takes 50: 2,200, 2,300,
    // 2,250.
    EXPECT_EQ(all[3].mid(14, 3), (QStringList{"食費（財布）", "+100", "2,300"}));
    EXPECT_EQ(all[4].mid(14, 3), (QStringList{"給料（財布）", "-50", "2,250"}));
}

TEST_F(FindEngineRowsTest, ClickFramePlacements)
{
    struct Case {
        qint64 W, H, x, y;
        FM::Frame want;
    };
    // A click in the left half puts the frame 25 to its right (300 + 25 = 325), one in the right
    // half 25 to its left (1000 - 25 - 480 = 495); the top is 35 above the click. The frame ends
    // 10 short of the right and lower edges: 530 + 484 = 1014 of 1024, 470 + 420 = 890 of 900. A
    // height of 400 leaves 370 from 20 down. The top edge is not held: a click at 10 gives -25.
    const QList<Case> cases{
        {1440, 900, 300, 200, {325, 165, 480, 420}}, {1440, 900, 1000, 200, {495, 165, 480, 420}},
        {1024, 900, 511, 200, {530, 165, 484, 420}}, {800, 900, 420, 200, {10, 165, 420, 420}},
        {1440, 900, 300, 800, {325, 470, 480, 420}}, {1440, 400, 300, 100, {325, 20, 480, 370}},
        {1440, 900, 300, 10, {325, -25, 480, 420}},
    };
    for (const Case &c : cases) {
        const FM::Frame f = FM::ClickFrame(c.W, c.H, c.x, c.y, 480, 420);
        EXPECT_EQ(f.left, c.want.left) << c.x << "," << c.y;
        EXPECT_EQ(f.top, c.want.top) << c.x << "," << c.y;
        EXPECT_EQ(f.width, c.want.width) << c.x << "," << c.y;
        EXPECT_EQ(f.height, c.want.height) << c.x << "," << c.y;
    }
}

TEST_F(FindEngineRowsTest, WindowMemoryResetGoesToTheResultWindowsFrame)
{
    App.FWinLeft = 33; // the search window's own place
    App.FWinTop = 44;
    // All four values start out wrong, so the reset has to write each of them.
    FM::FWinLeft = FM::FWinTop = -1;
    FM::FWinWidth = FM::FWinHeight = 999;
    // The result does not depend on the two arguments: 10 and 20 appear in none of the values. App
    // has fields of the same names for the search window, and those must stay untouched.
    FM::FWinReset(10, 20);
    EXPECT_EQ(FM::FWinLeft, 150);
    EXPECT_EQ(FM::FWinTop, 100);
    EXPECT_EQ(FM::FWinWidth, 480);
    EXPECT_EQ(FM::FWinHeight, 420);
    EXPECT_EQ(App.FWinLeft, 33);
    EXPECT_EQ(App.FWinTop, 44);
}

} // namespace

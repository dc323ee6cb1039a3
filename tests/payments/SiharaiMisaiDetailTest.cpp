// The detail of a chosen group: its cells by kind of transaction, the
// heading texts, the ticks with the controls they enable and the totals they
// show, the check-all box, the painting by status, the balance box.
#include <QTest>
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "support/DrawnText.h"

namespace {

// Checks what the detail of a chosen group shows and how ticking its rows moves the totals and the
// buttons. The tests write payments and transactions into the book, open the window, pick a group
// through a list's index or call LoadMeisai directly, then read cells, labels and enabled states
// back. The payments have to be in the book before openAll, because opening fills the lists. Today
// is fixed at 2024/5/15, so a pay date of 5/10 is due and 5/20 is not. Messages are recorded, and
// the tests clear the record before the step they examine.
TEST_F(PaymentsTest, DetailCellsByKindOfTransaction)
{
    addPayment("20240510", 1, 2, 1000, "20240412", QStringLiteral("昼食"));
    addPayment("20240510", 1, 2, -2000, "20240405", QStringLiteral("返品"));
    // A cash advance: the card pays into the wallet.
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                            "VALUES (20240420, 1, 1, 3000, 2, 1, 3000, '', 1)"));
    // MAX(VededDataID) finds the transaction inserted just above, so no other transaction may be
    // added between the two statements or the payment would be linked to that one.
    execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) VALUES (?, 20240510, 1, 2, 3000, 0)"),
             {bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData"))});
    // A payment whose transaction is gone.
    const qint64 orphan = addPayment("20240510", 1, 2, 400, "20240401");
    // Only the transaction is deleted. The payment keeps an ID that matches nothing, and the
    // detail has to list it all the same.
    execBook(QStringLiteral("DELETE FROM VededData WHERE VededDataID = (SELECT VededDataID FROM SiharaiMisai "
                            "WHERE SiharaiMisaiID = ?)"),
             {orphan});
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 4);
    // Ordered by the transaction's date; the orphan (no date) first.
    EXPECT_EQ(w.LBMisaiMeisai->Cell(0, 0), QString::number(orphan));
    // Columns 4 to 11 stay blank without a transaction, even the formatted pay date in 7 and the
    // amount in 11. The raw pay date in 3 and the status in 12 come from the payment itself.
    EXPECT_EQ(row(w.LBMisaiMeisai, 0, 2, 12),
              (QStringList{"", "20240510", "", "", "", "", "", "", "", "", "支払日到来"}));
    // The tick depends on the pay date alone: 5/10 is not later than 5/15, so the row comes ticked
    // even without its transaction.
    EXPECT_TRUE(w.Ticked(0));
    // A negative payment is a refund, shown with an income item and with its minus sign kept.
    EXPECT_EQ(row(w.LBMisaiMeisai, 1, 7, 12),
              (QStringList{"2024/5/10", "2024/4/5", "返品", "給料(収入)", "-2,000", "支払日到来"}));
    EXPECT_EQ(row(w.LBMisaiMeisai, 2, 7, 11), (QStringList{"2024/5/10", "2024/4/12", "昼食", "食費", "1,000"}));
    EXPECT_EQ(row(w.LBMisaiMeisai, 3, 9, 11), (QStringList{"財布へ", "入金", "3,000"}));
    EXPECT_EQ(w.LBMisaiMeisai->CellAlignment(1, 11), Kit::ListBox::Align::Right);
    // The orphan counts at its stored amount in the ticked total.
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QStringLiteral("4件 2,400円"));
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(1, 1), QStringLiteral("4件 2,400円）"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("○○カード"));
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(2, 1), QStringLiteral("○○銀行"));
}

TEST_F(PaymentsTest, HeadingTextsByRelation)
{
    addPayment("20240510", 1, 2, 1000);
    SiharaiMisaiWindow &w = openAll();
    struct Case {
        qint64 tourai;
        QString date;
        QString text;
    };
    // The second argument of LoadMeisai gives the relation to the date: 0 is not yet due on that
    // day, 1 is due by it, 2 is any date and 3 is exactly that date. An empty date is shown as a
    // dash, relation 2 ignores the date it is given, and 99999999 stands for no pay date.
    const Case cases[] = {
        {0, "20240105", "支払日：2024年1月5日（金）現在、期日未到来分"},
        {1, "20240105", "支払日：2024年1月5日（金）現在、期日到来分"},
        {1, "", "支払日：-現在、期日到来分"},
        {2, "20240105", "支払日：-"},
        {3, "99999999", "支払日：未設定"},
        {3, "20240510", "支払日：2024年5月10日（金）"},
    };
    for (const Case &c : cases) {
        w.LoadMeisai(0, c.tourai, c.date, 0, 0);
        EXPECT_EQ(w.Label6->text(), c.text) << c.tourai;
    }
    // 9 is not a known relation, so the heading keeps the text of the last case above. That case
    // has to stay last for this check to hold.
    w.LoadMeisai(0, 9, QString(), 0, 0);
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日：2024年5月10日（金）"));
    // With no date and no accounts every unpaid row is summed.
    EXPECT_EQ(w.GetMeisaiGoukei(0, 2, QString(), 0, 0), 1000);
}

TEST_F(PaymentsTest, TicksEnableTheControlsAndCountTheTotals)
{
    addPayment("20240510", 1, 2, 4000, "20240401");
    addPayment("20240510", 1, 2, 6000, "20240402");
    addPayment("20240510", 1, 2, 2345, "20240403");
    addPayment("99999999", 1, -1, 100);
    SiharaiMisaiWindow &w = openAll();
    // Nothing shown: everything off, captions pale.
    EXPECT_FALSE(w.PBSiharaibiHenkou->isEnabled());
    EXPECT_FALSE(w.PBJikkou->isEnabled());
    EXPECT_FALSE(w.PBSakujo->isEnabled());
    EXPECT_FALSE(w.dateEF(0)->isEnabled());
    EXPECT_FALSE(w.PMHenkouSisan->isEnabled());
    EXPECT_FALSE(w.CBCheckAll->isEnabled());
    EXPECT_EQ(w.Label12->palette().color(QPalette::WindowText), AppearanceModule::TxtColorUsui);

    w.LBMisaiSummary->setListIndex(0);
    EXPECT_EQ(w.CBCheckAll->checkState(), Qt::Checked);
    // The test sets the tick and then calls the handler itself. Without row 2 the selection is
    // 4,000 + 6,000 = 10,000, while the group's total stays at 12,345.
    w.LBMisaiMeisai->setCellCheck(2, 4, false);
    w.LBMisaiMeisai_CellAction(2, 4);
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QStringLiteral("3件 12,345円"));
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(1, 0), QStringLiteral("（選択中"));
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(1, 1), QStringLiteral("2件 10,000円）"));
    EXPECT_EQ(w.HyojiSiharaiKingaku(), 10000);
    EXPECT_EQ(w.CBCheckAll->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(w.PBJikkou->isEnabled());
    EXPECT_TRUE(w.PBSakujo->isEnabled());
    EXPECT_TRUE(w.PBSiharaibiHenkou->isEnabled());
    EXPECT_EQ(w.Label12->palette().color(QPalette::WindowText), AppearanceModule::txtColorKuro);
    // "未設定" and an impossible date leave the change button on.
    w.PMHenkouSisan->setListIndex(0);
    w.dateEF(1)->setText(QStringLiteral("99"));
    EXPECT_TRUE(w.PBSiharaibiHenkou->isEnabled());
    // Three ticks are cleared before a single call for row 0, so the count of 0 has to come from
    // all rows and not from the row passed in.
    for (int r = 0; r < 3; ++r)
        w.LBMisaiMeisai->setCellCheck(r, 4, false);
    w.LBMisaiMeisai_CellAction(0, 4);
    EXPECT_FALSE(w.PBSakujo->isEnabled());
    EXPECT_EQ(w.CBCheckAll->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(1, 1), QStringLiteral("0件 0円）"));

    // The group without a date: change and drop, never pay.
    w.LBMisaiSummary->setListIndex(1);
    // A row without a pay date is not ticked on loading, so it is ticked here first; the pay
    // button then stays off for the missing date and not for want of a tick.
    w.LBMisaiMeisai->setCellCheck(0, 4, true);
    w.LBMisaiMeisai_CellAction(0, 4);
    EXPECT_TRUE(w.PBSakujo->isEnabled());
    EXPECT_FALSE(w.PBJikkou->isEnabled());
    // A card total: never pay.
    w.LBMisaiSyukeiHusai->setListIndex(0);
    // Loading the card total ticks its three due rows, which is enough to enable the delete button
    // without a further click.
    EXPECT_TRUE(w.PBSakujo->isEnabled());
    EXPECT_FALSE(w.PBJikkou->isEnabled());

    // An empty group: row 1 stays as the reset left it, the result is 0.
    w.LoadMeisai(0, 3, QStringLiteral("20300101"), 1, 2);
    EXPECT_EQ(w.HyojiSiharaiKingaku(), 0);
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QStringLiteral("0件 0円"));
    EXPECT_EQ(row(w.LBMeisaiMidasi, 1), (QStringList{"", ""}));
    EXPECT_FALSE(w.CBCheckAll->isEnabled());
}

TEST_F(PaymentsTest, CheckAllActsOnlyOnTheUsersClick)
{
    // Today lies between the two pay dates, so the card total loads with row 0 ticked, row 1 clear
    // and the check-all box mixed.
    addPayment("20240510", 1, 2, 1000, "20240401");
    addPayment("20240520", 1, 2, 2000, "20240402");
    SiharaiMisaiWindow &w = openAll();
    w.show();
    w.LBMisaiSyukeiHusai->setListIndex(0);
    ASSERT_EQ(w.CBCheckAll->checkState(), Qt::PartiallyChecked);
    // Set by code: no row changes.
    w.CBCheckAll->setCheckState(Qt::Checked);
    EXPECT_TRUE(w.Ticked(0));
    EXPECT_FALSE(w.Ticked(1));
    // The box is mixed again because its state follows the rows; a state set by code does not
    // last.
    EXPECT_EQ(w.CBCheckAll->checkState(), Qt::PartiallyChecked);
    // The user's click on the mixed box checks every row.
    QTest::mouseClick(w.CBCheckAll, Qt::LeftButton, {}, QPoint(5, w.CBCheckAll->height() / 2));
    EXPECT_TRUE(w.Ticked(0));
    EXPECT_TRUE(w.Ticked(1));
    EXPECT_EQ(w.CBCheckAll->checkState(), Qt::Checked);
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(1, 1), QStringLiteral("2件 3,000円）"));
    // And again: none.
    QTest::mouseClick(w.CBCheckAll, Qt::LeftButton, {}, QPoint(5, w.CBCheckAll->height() / 2));
    EXPECT_FALSE(w.Ticked(0));
    EXPECT_FALSE(w.Ticked(1));
    EXPECT_FALSE(w.PBSakujo->isEnabled());
    EXPECT_FALSE(w.Osita);
}

TEST_F(PaymentsTest, DetailRowsPaintedByStatusRefundAndWarning)
{
    // The transaction dates fix the order: 1,000 is row 0, the refund row 1 and 700 row 2.
    addPayment("20240510", 1, 2, 1000, "20240401");
    addPayment("20240510", 1, 2, -500, "20240402");
    addPayment("20240510", 1, 2, 700, "20240403");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    // The hook is called directly, so colours can be checked without drawing. An invalid QColor
    // means that the hook sets no colour.
    const auto text = w.LBMisaiMeisai->onCellTextPaint;
    struct Case {
        int row;
        QString status;
        QColor colour;
    };
    // On the refund in row 1 the changed status wins over the refund colour, but the due status
    // does not. Row 0 shows the colour each status has on an ordinary payment.
    const Case cases[] = {
        {0, "支払処理済", AppearanceModule::TxtColorUsui},
        {1, "変更済", AppearanceModule::BackColorSisan},
        {0, "支払日到来", AppearanceModule::TxtColorKyoutyou},
        {1, "支払日到来", AppearanceModule::NenIriMojiColor},
        {0, "", QColor()},
        {1, "", AppearanceModule::NenIriMojiColor},
    };
    for (const Case &c : cases) {
        w.LBMisaiMeisai->setCell(c.row, 12, c.status);
        EXPECT_EQ(textColour(text, c.row, 9), c.colour) << c.row << c.status.toStdString();
    }
    // Row 5 does not exist; the hook has to accept a row past the end.
    EXPECT_FALSE(textColour(text, 5, 9).isValid());
    // A selected row keeps the list's highlighted text (column 11 holds the
    // refund's amount).
    EXPECT_EQ(DrawnText::colour(*w.LBMisaiMeisai, 1, 11, false), AppearanceModule::NenIriMojiColor);
    EXPECT_EQ(DrawnText::colour(*w.LBMisaiMeisai, 1, 11, true), DrawnText::highlighted(*w.LBMisaiMeisai));
    // Column 5 holds the warning. Odd rows are normally striped with BackColorMidoriSub, as row 3
    // shows, so row 1 proves that the warning replaces the stripe. Rows 3 and 4 lie below the last
    // payment and are striped all the same.
    w.LBMisaiMeisai->setCell(1, 5, QStringLiteral("警告"));
    const auto back = w.LBMisaiMeisai->onCellBackgroundPaint;
    EXPECT_EQ(background(back, 0, 4), AppearanceModule::BackColorMidori);
    EXPECT_EQ(background(back, 1, 4), AppearanceModule::TxtColorKyoutyou);
    EXPECT_EQ(background(back, 2, 4), AppearanceModule::BackColorMidori);
    EXPECT_EQ(background(back, 3, 4), AppearanceModule::BackColorMidoriSub);
    EXPECT_EQ(background(back, 4, 4), AppearanceModule::BackColorMidori);
}

TEST_F(PaymentsTest, PayingAccountRowShowsItsBalanceUpToToday)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 2"));
    addPayment("20240510", 1, 2, 1000);
    // 10,000 - 3,000 = 7,000. The 500 dated 5/16 is after today and would give 6,500 if counted,
    // and the unpaid 1,000 is not taken off either.
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) VALUES "
                            "(20240501, 4, 1, 3000, 1, 2, 3000, '', 1), (20240516, 4, 1, 500, 1, 2, 500, '', 1)"));
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    Platform::recordedMessages().clear();
    w.LBMeisaiMidasi_CellClick(0, 1);
    EXPECT_TRUE(shownMessages().isEmpty());
    w.LBMeisaiMidasi_CellClick(2, 0);
    EXPECT_EQ(shownMessages(), (QStringList{QStringLiteral("【○○銀行】\n　残高 7,000円（2024/5/15現在）")}));
    // A balance of zero is said as 0.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 3000 WHERE SisanID = 2"));
    Platform::recordedMessages().clear();
    w.LBMeisaiMidasi_CellClick(2, 0);
    EXPECT_EQ(shownMessages(), (QStringList{QStringLiteral("【○○銀行】\n　残高 0円（2024/5/15現在）")}));
    // The heading list never keeps a selection.
    w.LBMeisaiMidasi->setListIndex(1);
    EXPECT_EQ(w.LBMeisaiMidasi->ListIndex(), -1);
    // Focus on the detail hides the payment tip.
    w.PCardJikkou->show();
    w.Label17->show();
    w.LBMisaiMeisai_GotFocus();
    EXPECT_TRUE(w.PCardJikkou->isHidden());
}

TEST_F(PaymentsTest, UnreadableSumsShowNoFigure)
{
    addPayment("20240510", 1, 2, 1000);
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QStringLiteral("1件 1,000円"));

    // The paying account's balance: the failure is reported, no balance box.
    execBook(QStringLiteral("ALTER TABLE VededData RENAME TO VededDataGone"));
    Platform::recordedMessages().clear();
    w.LBMeisaiMidasi_CellClick(2, 0);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_FALSE(shownMessages()[0].contains(QStringLiteral("残高")));
    execBook(QStringLiteral("ALTER TABLE VededDataGone RENAME TO VededData"));

    // The group's total: reported once, the cell left blank rather than 0.
    execBook(QStringLiteral("ALTER TABLE SiharaiMisai RENAME TO SiharaiMisaiGone"));
    Platform::recordedMessages().clear();
    // Starts as true, so that false afterwards proves the call wrote it. The returned 0 alone
    // could not tell a failure from an empty group.
    bool ok = true;
    EXPECT_EQ(w.GetMeisaiGoukei(0, 2, QString(), 0, 0, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(shownMessages().size(), 1);
    Platform::recordedMessages().clear();
    w.HyojiSiharaiKingaku();
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QString());
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("SiharaiMisai")));
    execBook(QStringLiteral("ALTER TABLE SiharaiMisaiGone RENAME TO SiharaiMisai"));
}

} // namespace

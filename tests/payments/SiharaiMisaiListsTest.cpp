// The outstanding-payments window's left side: the working list of unpaid
// rows, the summary and totals, the filter popups, the column layouts, the
// opening in its two views and choosing a group.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "support/DrawnText.h"
#include "ui/main/RectangleControl.h"

namespace {

// Checks how unpaid payments get from the book into a hidden working list, the summary, the totals
// by card and by paying account and the filter popups, and how choosing a group loads the detail.
// LoadMisaiItiran fills the working list for a relation, date, card and account. A filter popup
// stores its choice and reloads that list alone, while GamenKousin renews the summary and popups
// with the stored filters. The three lists that can choose a group exclude one another. Other
// tests cover the single window, its remembered frame, reloading on activation, heights and fonts.
// Today is 2024/5/15.
TEST_F(PaymentsTest, WorkingListSelectsByRelationDateAndAccounts)
{
    // The pay dates lie before, on and after 5/15, and d has neither date nor account: 99999999
    // and -1 mark them as unset.
    const qint64 a = addPayment("20240510", 1, 2, 1000);
    const qint64 b = addPayment("20240515", 1, 2, 2000);
    const qint64 c = addPayment("20240601", 2, 1, 3000);
    const qint64 d = addPayment("99999999", 1, -1, 4000);
    addPayment("20240501", 1, 2, 500, "20240401", QString(), 1); // paid
    // A NULL in SiharaiSumi is not the same as 0 in SQL, so this row does not count as unpaid. It
    // would show up below as an extra ID.
    execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) VALUES (1, 20240501, 1, 2, 700, NULL)"));
    SiharaiMisaiWindow &w = openAll();
    // Reloads the working list with the given filters and returns the payment IDs from column 0 in
    // list order, so each check covers the order as well as the selection.
    const auto ids = [&](qint64 tourai, const QString &date, qint64 husai, qint64 sisan) {
        w.LoadMisaiItiran(0, tourai, date, husai, sisan);
        QList<qint64> got;
        for (const QString &s : column(w.LBMisaiItiran, 0))
            got << s.toLongLong();
        return got;
    };
    EXPECT_EQ(ids(2, "20240515", 0, 0), (QList<qint64>{a, b, c, d}));
    // Due by 5/15 includes 5/15 itself, so b belongs here and relation 0 starts the day after. The
    // unset date 99999999 is greater than any real date and therefore counts as not yet due.
    EXPECT_EQ(ids(1, "20240515", 0, 0), (QList<qint64>{a, b}));
    EXPECT_EQ(ids(0, "20240515", 0, 0), (QList<qint64>{c, d}));
    EXPECT_EQ(ids(3, "20240515", 0, 0), (QList<qint64>{b}));
    // Without a date, or with an unknown relation such as 7, the date leaves nothing out.
    EXPECT_EQ(ids(1, QString(), 0, 0), (QList<qint64>{a, b, c, d}));
    EXPECT_EQ(ids(7, "20240515", 0, 0), (QList<qint64>{a, b, c, d}));
    EXPECT_EQ(ids(2, QString(), 2, 0), (QList<qint64>{c}));
    // For the card, 0 and -1 both mean no filter. For the account only 0 does, as -1 selects the
    // rows that have no account.
    EXPECT_EQ(ids(2, QString(), -1, 0), (QList<qint64>{a, b, c, d}));
    EXPECT_EQ(ids(2, QString(), 0, -1), (QList<qint64>{d}));
    EXPECT_EQ(ids(3, "99999999", 0, 0), (QList<qint64>{d}));

    w.LoadMisaiItiran(0, 2, QString(), 0, 0);
    // The amount is held as plain digits here, without the commas that the summary and the totals
    // add.
    EXPECT_EQ(row(w.LBMisaiItiran, 0, 1),
              (QStringList{"20240510", "1", "2", "", "2024", "5", "10", "金", "○○カード", "○○銀行", "1000"}));
    EXPECT_EQ(row(w.LBMisaiItiran, 3, 1),
              (QStringList{"99999999", "1", "-1", "", "-", "-", "-", "-", "○○カード", "（未設定）", "4000"}));
    EXPECT_EQ(w.LBMisaiItiran->CellTypeAt(0, 4), Kit::ListBox::CellType::CheckBox);
    EXPECT_FALSE(w.LBMisaiItiran->isVisible());
}

TEST_F(PaymentsTest, SummaryGroupsInFirstAppearanceOrderWithExactSums)
{
    // Groups are keyed by pay date, card and account, so 1,000 and -300 add up to 700 although a
    // row of another account stands between them.
    addPayment("20240520", 1, 2, 1000);
    addPayment("20240520", 1, 1, 250);
    addPayment("20240520", 1, 2, -300);
    // 999,999,999,999,990 + 9 has fifteen digits, and each must come out in the text; a rounded or
    // exponential form would fail.
    addPayment("20240601", 2, 2, 999999999999990);
    addPayment("20240601", 2, 2, 9);
    addPayment("99999999", 1, -1, 700);
    // Added last but listed before the undated group, because the rows come ordered by pay date.
    addPayment("20240610", 9, 77, 5); // a card and an account that are gone
    SiharaiMisaiWindow &w = openAll();
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 5);
    EXPECT_EQ(row(w.LBMisaiSummary, 0),
              (QStringList{"20240520", "1", "2", "24", "5", "20", "月", "2024/5/20", "○○カード", "○○銀行", "700"}));
    EXPECT_EQ(row(w.LBMisaiSummary, 1, 0, 2), (QStringList{"20240520", "1", "1"}));
    EXPECT_EQ(w.LBMisaiSummary->Cell(2, 10), QStringLiteral("999,999,999,999,999"));
    // The missing card leaves an empty name in the summary but reads 未設定 in the card totals, while
    // the missing account reads 未設定 in both.
    EXPECT_EQ(row(w.LBMisaiSummary, 3, 8, 10), (QStringList{"", "未設定", "5"}));
    // Without a date, the year, month and day columns spell 未設定 with one character each.
    EXPECT_EQ(row(w.LBMisaiSummary, 4),
              (QStringList{"99999999", "1", "-1", "未", "設", "定", "", "未設定", "○○カード", "未設定", "700"}));
    EXPECT_EQ(w.LBMisaiSummary->CellAlignment(0, 10), Kit::ListBox::Align::Right);
    // Two rows share the name 未設定 but stay apart, because the totals are keyed by ID: 77 is gone
    // and -1 was not set. Account 2 adds 700 and 999,999,999,999,999 across two cards.
    EXPECT_EQ(column(w.LBMisaiSyukeiSisan, 2), (QStringList{"○○銀行", "財布", "未設定", "未設定"}));
    EXPECT_EQ(column(w.LBMisaiSyukeiSisan, 3), (QStringList{"1,000,000,000,000,699", "250", "5", "700"}));
    EXPECT_EQ(column(w.LBMisaiSyukeiSisan, 0), (QStringList{"2", "1", "77", "-1"}));
    EXPECT_EQ(column(w.LBMisaiSyukeiHusai, 2), (QStringList{"○○カード", "△△ローン", "未設定"}));
    // Card 1 adds its three groups: 700 + 250 + 700 = 1,650.
    EXPECT_EQ(column(w.LBMisaiSyukeiHusai, 3), (QStringList{"1,650", "999,999,999,999,999", "5"}));
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), -1);
}

TEST_F(PaymentsTest, FilterPopupsAndTheirTwins)
{
    // Qt takes an ampersand in many widget texts as a shortcut marker, so this name shows whether
    // the popups display it literally.
    execBook(QStringLiteral("UPDATE Sisan SET Kamoku = 'A&B' WHERE SisanID = 2"));
    // Account 3 is flagged as deleted. It is still offered as a filter because a payment uses it,
    // but not as an account to change to.
    execBook(QStringLiteral("INSERT INTO Sisan (SisanID, Kamoku, Junban, Sakujo) VALUES (3, '隠し', 0, 1)"));
    addPayment("99999999", 1, -1, 700);
    addPayment("20240520", 2, 3, 1000);
    addPayment("20240520", 1, 2, 250);
    addPayment("20240601", 1, 1, 300);
    SiharaiMisaiWindow &w = openAll();
    // Each filter popup has a twin that holds the raw value at the same index, so the two need
    // equal rows in equal order. The entries follow the working list by first appearance, which
    // puts card 2 before card 1.
    EXPECT_EQ(rows(w.PMHiduke), (QStringList{"全て", "-sep-", "2024/5/20", "2024/6/1", "（未設定）"}));
    EXPECT_EQ(rows(w.PMKakusiHiduke), (QStringList{"全て", "-sep-", "20240520", "20240601", "99999999"}));
    EXPECT_EQ(rows(w.PMHusai), (QStringList{"全て", "-sep-", "△△ローン", "○○カード"}));
    EXPECT_EQ(rows(w.PMKakusiHusai), (QStringList{"全て", "-sep-", "2", "1"}));
    EXPECT_EQ(rows(w.PMSisan), (QStringList{"全て", "-sep-", "隠し", "A&B", "財布", "（未設定）"}));
    EXPECT_EQ(rows(w.PMKakusiSisan), (QStringList{"全て", "-sep-", "3", "2", "1", "-1"}));
    // The change popup: shown accounts by order, the name shown as it is.
    EXPECT_EQ(rows(w.PMHenkouSisan), (QStringList{"未設定", "-sep-", "財布", "A&B"}));
    EXPECT_EQ(rows(w.PMKakusiHenkouSisan), (QStringList{"未設定", "-sep-", "1", "2"}));
    EXPECT_EQ(w.PMHiduke->ListIndex(), 0);

    // A filter change stores all three and reloads only the working list.
    w.PMSisan->setListIndex(5);
    EXPECT_EQ(w.intSisan, -1);
    EXPECT_EQ(column(w.LBMisaiItiran, 1), (QStringList{"99999999"}));
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 4);
    // Row 3 still means card 1 although the working list is down to one row, so a filter change
    // must not rebuild the popups.
    w.PMHusai->setListIndex(3);
    EXPECT_EQ(w.intHusai, 1);
    EXPECT_EQ(w.intSisan, -1);
    w.PMHiduke->setListIndex(4);
    EXPECT_EQ(w.StrHiduke, QStringLiteral("99999999"));
    w.PMHiduke->setListIndex(0);
    EXPECT_EQ(w.StrHiduke, QString());
    // The refresh applies the stored filters and shows "全て" again.
    w.GamenKousin();
    // Card 1 without an account is the one group that passes the stored filters; the date filter
    // was cleared just before.
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 1);
    EXPECT_EQ(w.PMSisan->ListIndex(), 0);
    EXPECT_EQ(w.intSisan, -1);

    // An empty working list.
    execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
    w.GamenKousin();
    EXPECT_EQ(rows(w.PMHiduke), (QStringList{"全て", "-sep-"}));
    EXPECT_EQ(rows(w.PMKakusiSisan), (QStringList{"全て", "-sep-"}));
    // The change popup is filled from the accounts and not from the payments, so it keeps its rows
    // when the working list is empty.
    EXPECT_EQ(rows(w.PMHenkouSisan), (QStringList{"未設定", "-sep-", "財布", "A&B"}));
}

TEST_F(PaymentsTest, ColumnLayoutsOfTheLists)
{
    SiharaiMisaiWindow &w = openAll();
    EXPECT_EQ(w.LBMisaiItiran->ColumnCount(), 12);
    // A width of 0 hides a column that still carries values such as the IDs, and the asterisk
    // takes the width that is left.
    EXPECT_EQ(w.LBMisaiItiran->ColumnWidths(), QStringLiteral("0,0,0,0,46,23,23,23,32,*"));
    EXPECT_EQ(w.LBMisaiItiran->Heading(4), QStringLiteral(" "));
    EXPECT_EQ(w.LBMisaiItiran->Heading(11), QStringLiteral("金額"));
    EXPECT_EQ(w.LBMisaiSummary->ColumnCount(), 11);
    EXPECT_EQ(w.LBMisaiSummary->ColumnWidths(), QStringLiteral("0,0,0,0,0,0,0,68,*,0,58"));
    EXPECT_EQ(w.LBMisaiSummary->Heading(7), QStringLiteral("支払日"));
    EXPECT_EQ(w.LBMisaiSummary->Heading(9), QStringLiteral("支払口座"));
    EXPECT_EQ(w.LBMisaiSummary->ColumnAlignment(3), Kit::ListBox::Align::Center);
    for (Kit::ListBox *lb : {w.LBMisaiSyukeiHusai, w.LBMisaiSyukeiSisan}) {
        EXPECT_EQ(lb->ColumnCount(), 4);
        EXPECT_EQ(lb->ColumnWidths(), QStringLiteral("0,0,60%,40%"));
        EXPECT_EQ(lb->Heading(3), QStringLiteral("合計金額"));
        EXPECT_EQ(lb->ColumnAlignment(0), Kit::ListBox::Align::Center);
    }
    EXPECT_EQ(w.LBMisaiSyukeiHusai->Heading(2), QStringLiteral("負債口座別集計"));
    EXPECT_EQ(w.LBMisaiSyukeiSisan->Heading(2), QStringLiteral("支払口座別集計"));
    EXPECT_EQ(w.LBMisaiMeisai->ColumnCount(), 13);
    EXPECT_EQ(w.LBMisaiMeisai->ColumnWidths(), QStringLiteral("0,0,0,0,23,0,0,*"));
    // This blank heading is a full-width space, while the working list has a plain one.
    EXPECT_EQ(w.LBMisaiMeisai->Heading(4), QStringLiteral("　"));
    EXPECT_EQ(w.LBMisaiMeisai->Heading(12), QStringLiteral("備考"));
    EXPECT_EQ(w.LBMeisaiMidasi->ColumnCount(), 2);
    EXPECT_FALSE(w.LBMeisaiMidasi->HasHeading());
    EXPECT_EQ(w.LBMeisaiMidasi->ColumnAlignment(0), Kit::ListBox::Align::Right);
    EXPECT_EQ(w.LBMeisaiMidasi->ColumnAlignment(1), Kit::ListBox::Align::Left);
    // Visible widths once shown: the summary's date and amount columns.
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.LBMisaiSummary->ColumnWidthActual(0), 0);
    EXPECT_EQ(w.LBMisaiSummary->ColumnWidthActual(7), 68);
    EXPECT_EQ(w.LBMisaiSummary->ColumnWidthActual(10), 58);
    EXPECT_EQ(w.LBMisaiSummary->ColumnWidthActual(9), 0);
}

TEST_F(PaymentsTest, OpenersViewsTitlesAndFrame)
{
    // The frame is read from App on opening, so these values have to be set before the opener is
    // called.
    App.MisaiWinLeft = 30;
    App.MisaiWinTop = 60;
    App.MisaiWinHeight = 500;
    addPayment("20240510", 1, 2, 1000);
    addPayment("20240601", 1, 2, 2000);

    SiharaiModule::OpenSiharaibiTouraibun(DateValue(2024, 5, 15, 8, 0, 0));
    SiharaiMisaiWindow *w = SiharaiMisaiWindow::current();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("支払未済一覧：2024年5月15日（水）時点支払日到来分"));
    EXPECT_EQ(w->intTourai, 1);
    EXPECT_EQ(w->StrHiduke, QStringLiteral("20240515"));
    // 6/1 is later than the 5/15 passed in, so only the group of 5/10 is listed.
    EXPECT_EQ(w->LBMisaiSummary->ListCount(), 1);
    // The first group's detail at once, the tip shown, the hint gone.
    EXPECT_EQ(w->LBMisaiSummary->ListIndex(), 0);
    EXPECT_EQ(w->LBMisaiMeisai->ListCount(), 1);
    EXPECT_TRUE(w->PCardJikkou->isVisible());
    EXPECT_TRUE(w->Label17->isVisible());
    EXPECT_TRUE(w->Label16->isHidden());
    EXPECT_EQ(w->x(), 30);
    EXPECT_EQ(w->height(), 500);
    EXPECT_EQ(w->width(), 770);
    EXPECT_FALSE(SiharaiModule::BoolSiharaiSyuseiAri);

    // The all-outstanding view over it: title and filters replaced, tip kept.
    w->move(40, 70);
    SiharaiModule::OpenSiharaiMisai();
    EXPECT_EQ(SiharaiMisaiWindow::current(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("支払未済一覧：全未済分"));
    EXPECT_EQ(w->intTourai, 2);
    EXPECT_EQ(w->LBMisaiSummary->ListCount(), 2);
    EXPECT_EQ(w->LBMisaiSummary->ListIndex(), -1);
    EXPECT_TRUE(w->PCardJikkou->isVisible());
    EXPECT_EQ(w->x(), 40);
    // A press on the tip hides it.
    w->PCardJikkou_MouseDown();
    EXPECT_TRUE(w->PCardJikkou->isHidden());
    EXPECT_TRUE(w->Label17->isHidden());

    // Closing stores the frame; the next window starts afresh.
    w->resize(770, 420);
    w->close();
    EXPECT_FALSE(SiharaiMisaiWindow::current());
    EXPECT_EQ(App.MisaiWinLeft, 40);
    EXPECT_EQ(App.MisaiWinHeight, 420);
    SiharaiMisaiWindow &again = openAll();
    EXPECT_NE(&again, w);
    EXPECT_EQ(again.height(), 420);
    // A new window in the all-outstanding view starts without the tip; above, the tip was only
    // kept from the due view.
    EXPECT_TRUE(again.PCardJikkou->isHidden());
    // A new window shows the hint in red until a group is chosen.
    EXPECT_FALSE(again.Label16->isHidden());
    EXPECT_EQ(again.Label16->text(),
              QStringLiteral("←【支払日／口座選択】から明細表示したい支払日、口座等を\n　選択してください。"));
    again.LBMisaiSummary->setListIndex(0);
    EXPECT_TRUE(again.Label16->isHidden());
}

TEST_F(PaymentsTest, ActivationReloadsOnlyAfterOutsideChanges)
{
    addPayment("20240510", 1, 2, 1000);
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    QEvent activate(QEvent::WindowActivate);
    // While the flag is clear, activation must not reload, since a reload would drop the selected
    // group.
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), 0);
    addPayment("20240520", 1, 2, 500);
    // The test raises the flag itself after adding a payment. The reload has to lower it again, or
    // the next activation would discard the selection once more.
    SiharaiModule::BoolSiharaiSyuseiAri = true;
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 2);
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), -1);
    EXPECT_FALSE(SiharaiModule::BoolSiharaiSyuseiAri);
}

TEST_F(PaymentsTest, HeightFollowsTheAnchors)
{
    SiharaiMisaiWindow &w = openAll();
    w.show();
    QApplication::processEvents();
    const int page = w.PPanelMisai->height();
    // 456 is the page height at which the plain numbers below apply. With a page of 500, dh is 44:
    // the summary grows to 243 and the detail to 227, the account totals move down to 389 and the
    // pay button to 399, while the check-all box stays at 113.
    const int dh = page - 456;
    EXPECT_EQ(w.LBMisaiSummary->height(), 199 + dh);
    EXPECT_EQ(w.LBMisaiSyukeiSisan->y(), 345 + dh);
    EXPECT_EQ(w.PBJikkou->y(), 355 + dh);
    EXPECT_EQ(w.CBCheckAll->y(), 113);
    EXPECT_EQ(w.LBMisaiMeisai->height(), 183 + dh);
    EXPECT_EQ(w.maximumWidth(), 770);
    EXPECT_EQ(w.minimumHeight(), 400);
}

TEST_F(PaymentsTest, ChoosingGroupsPresetsTheChangeGroupAndLoadsTheDetail)
{
    addPayment("20240510", 1, 2, 1000);
    addPayment("20240601", 1, 1, 2000);
    addPayment("99999999", 2, -1, 300);
    SiharaiMisaiWindow &w = openAll();
    // A dated group: fields without leading zeros, its account, due colour.
    w.LBMisaiSummary->setListIndex(0);
    EXPECT_EQ(w.dateEF(0)->text(), QStringLiteral("2024"));
    EXPECT_EQ(w.dateEF(1)->text(), QStringLiteral("5"));
    EXPECT_EQ(w.dateEF(2)->text(), QStringLiteral("10"));
    EXPECT_EQ(w.PMHenkouSisan->Text(), QStringLiteral("○○銀行"));
    EXPECT_EQ(w.Label6->palette().color(QPalette::WindowText), AppearanceModule::TxtColorKyoutyou);
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日：2024年5月10日（金）"));
    // A summary group loads the detail with relation 3, exactly its own pay date.
    EXPECT_EQ(w.TempMeisaiTourai, 3);
    // All rows of such a group share one pay date, so column 7, which shows it, gets width 0. The
    // totals further down can mix dates and show the column again.
    EXPECT_EQ(w.LBMisaiMeisai->ColumnWidths(), QStringLiteral("0,0,0,0,23,0,0,0,*"));
    // A later group colours the heading black.
    w.LBMisaiSummary->setListIndex(1);
    EXPECT_EQ(w.Label6->palette().color(QPalette::WindowText), AppearanceModule::txtColorKuro);
    // The group without a date or account: empty fields, "未設定".
    w.LBMisaiSummary->setListIndex(2);
    EXPECT_EQ(w.dateEF(0)->text(), QString());
    EXPECT_EQ(w.PMHenkouSisan->Text(), QStringLiteral("未設定"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日：未設定"));
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(2, 1), QStringLiteral("未設定"));
    EXPECT_FALSE(w.Ticked(0));
    EXPECT_EQ(w.CBCheckAll->checkState(), Qt::Unchecked);
    // A card total: the summary deselected, every date, account "-".
    w.LBMisaiSyukeiHusai->setListIndex(0);
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), -1);
    // Deselecting a list empties the detail, as the end of this test shows. The summary's
    // deselection must not do that here, so the two rows of card 1 have to remain.
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 2);
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日：-"));
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(2, 1), QStringLiteral("-"));
    EXPECT_EQ(w.PMHenkouSisan->Text(), QStringLiteral("未設定"));
    EXPECT_EQ(w.LBMisaiMeisai->ColumnWidths(), QStringLiteral("0,0,0,0,23,0,0,*"));
    // A paying-account total selects that account.
    w.LBMisaiSyukeiSisan->setListIndex(1);
    EXPECT_EQ(w.LBMisaiSyukeiHusai->ListIndex(), -1);
    EXPECT_EQ(w.PMHenkouSisan->Text(), QStringLiteral("財布"));
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 1);
    // Clearing the selection empties the detail and keeps the change group.
    w.LBMisaiSyukeiSisan->setListIndex(-1);
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 0);
    EXPECT_EQ(w.PMHenkouSisan->Text(), QStringLiteral("財布"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("-"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日："));
    // The refresh after a change leaves no group chosen and no stale date.
    w.LBMisaiSummary->setListIndex(2);
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日：未設定"));
    w.GamenKousin();
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), -1);
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日："));
}

TEST_F(PaymentsTest, DueViewTotalsAndEmphasis)
{
    addPayment("20240510", 1, 2, 1000);
    addPayment("20240515", 1, 2, 500);
    addPayment("20240601", 1, 2, 2000);
    // Opened for 5/20 and not for today, so the heading must show the date passed in. 5/10 and
    // 5/15 are due by then, 6/1 is not.
    SiharaiModule::OpenSiharaibiTouraibun(DateValue(2024, 5, 20, 0, 0, 0));
    SiharaiMisaiWindow &w = *SiharaiMisaiWindow::current();
    w.LBMisaiSyukeiHusai->setListIndex(0);
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 2);
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日：2024年5月20日（月）現在、期日到来分"));
    EXPECT_EQ(w.Label6->palette().color(QPalette::WindowText), AppearanceModule::TxtColorKyoutyou);

    // The all-unpaid view marks the pay dates up to today, except the
    // selected row's.
    SiharaiModule::OpenSiharaiMisai();
    const auto hook = w.LBMisaiSummary->onCellTextPaint;
    EXPECT_EQ(textColour(hook, 0, 7), AppearanceModule::TxtColorKyoutyou);
    // 5/15 is today and already counts as due. The colour applies to the pay date in column 7,
    // while column 8 of the same row keeps the list's own.
    EXPECT_EQ(textColour(hook, 1, 7), AppearanceModule::TxtColorKyoutyou);
    EXPECT_FALSE(textColour(hook, 2, 7).isValid());
    EXPECT_FALSE(textColour(hook, 0, 8).isValid());
    w.LBMisaiSummary->setListIndex(0);
    EXPECT_EQ(DrawnText::colour(*w.LBMisaiSummary, 0, 7, true), DrawnText::highlighted(*w.LBMisaiSummary));
    const auto back = w.LBMisaiSummary->onCellBackgroundPaint;
    EXPECT_EQ(background(back, 0, 0), AppearanceModule::MainBackSubColor);
    EXPECT_EQ(background(back, 1, 0), AppearanceModule::MainBackColor);
    // Row 8 lies below the three groups. The stripes go on there, with even rows in
    // MainBackSubColor.
    EXPECT_EQ(background(back, 8, 0), AppearanceModule::MainBackSubColor);
}

TEST_F(PaymentsTest, RefreshAppliesTheSharedFontSizes)
{
    for (qint64 size : {11, 14}) {
        // Set before openAll, which applies it. Size 11 gives 9 pixel text and rows of 17, size 14
        // gives 12 and 20. The window is not closed between the rounds.
        AppearanceModule::MainSize = size;
        SiharaiMisaiWindow &w = openAll();
        EXPECT_EQ(w.PMHiduke->font().pixelSize(), size - 2);
        EXPECT_EQ(w.LBMisaiItiran->font().pixelSize(), size - 2);
        EXPECT_EQ(w.GroupBox3->font().pixelSize(), size - 2);
        EXPECT_EQ(w.LBMisaiSummary->DefaultRowHeight(), size + 6);
        EXPECT_EQ(w.LBMisaiMeisai->DefaultRowHeight(), size + 6);
        EXPECT_EQ(w.Label6->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }
}

} // namespace

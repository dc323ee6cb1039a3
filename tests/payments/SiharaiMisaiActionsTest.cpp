// The actions on ticked rows, driven through the window with scripted
// answers: paying as one repayment transfer, re-dating and moving to another
// paying account, dropping; and the card rules box.
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "core/FindRun.h"
#include "storage/FindModuleGlobals.h"
#include "support/FailingReads.h"
#include "support/UnwritableBook.h"
#include "platform/Screens.h"
#include "ui/kit/WindowRegistry.h"

namespace {

// Adds the scripted side of the conversation: answer queues what the next question box will
// return, and question reads back what was asked. Answers must be queued before the action,
// because the action asks and goes on within the same call.
class PayTest : public PaymentsTest {
protected:
    // A negative index means the latest question. With nothing asked yet the result is an empty
    // string, so a comparison fails instead of reading past the list.
    static QString question(int i = -1)
    {
        const auto &q = Platform::recordedQuestions();
        return q.isEmpty() ? QString() : q.at(i < 0 ? q.size() - 1 : i).message;
    }
    // In these tests 1 goes ahead, 2 cancels and -1 stands for Esc.
    static void answer(qint64 a) { Platform::scriptedQuestionAnswers() << a; }
    static qint64 sumi(qint64 id)
    {
        return bookValue(QStringLiteral("SELECT SiharaiSumi FROM SiharaiMisai WHERE SiharaiMisaiID = ?"), {id})
            .toLongLong();
    }
};

// Pays the group of card 1: 5000 less the refund of 2000 gives one transfer of 3000. The 900 on
// card 2 falls on the same day and account but belongs to another group, so it must stay unpaid.
TEST_F(PayTest, PurchaseAndRefundBecomeOneTransferOnThePayDate)
{
    const qint64 p = addPayment("20240510", 1, 2, 5000, "20240401");
    const qint64 r = addPayment("20240510", 1, 2, -2000, "20240402");
    const qint64 other = addPayment("20240510", 2, 2, 900, "20240403");
    SiharaiMisaiWindow &w = openAll();
    // Choosing the group fills the detail list. Its rows are already due on 15 May and come up
    // ticked, so the run needs no ticking by hand.
    w.LBMisaiSummary->setListIndex(0);
    answer(1);
    // The run's transfer is listed through the search on its stamp.
    QString searched, stamp;
    // Stands in for the search window and keeps what it was asked for. The memo text counts only
    // if its search condition is switched on, hence the check of BoolFindMemo2.
    FindModule::DoFindHook = [&](const QString &title, bool, bool, qint64, bool) {
        searched = title;
        stamp = FindModule::BoolFindMemo2 ? FindModule::strFindMemo2 : QString();
        return qint64(1);
    };
    w.PBJikkou_Action();
    // The hook holds references to this test's locals, so it is taken out as soon as the run is
    // over.
    FindModule::DoFindHook = nullptr;
    EXPECT_EQ(searched, QStringLiteral("支払実行結果"));
    EXPECT_EQ(stamp, QStringLiteral("支払実行 20240515103005,%1,%2").arg(p).arg(r));
    EXPECT_EQ(question(), QStringLiteral("　支払処理を実行します。\n\n　　支払日：2024年5月10日（金）\n"
                                         "　　支払元：○○銀行\n　　支払先：○○カード\n　　支払額：3,000\n"));
    EXPECT_EQ(sumi(p), 1);
    EXPECT_EQ(sumi(r), 1);
    EXPECT_EQ(sumi(other), 0);
    QSqlQuery q(operationDB::VededDB);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                                      "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2 FROM VededData "
                                      "WHERE KarikataKanjo = 2 AND KasikataKanjo = 1")));
    ASSERT_TRUE(q.next());
    QStringList got;
    for (int i = 0; i < 11; ++i)
        got << q.value(i).toString();
    // The transfer is dated on the pay date, 10 May, not on the clock's 15 May. It debits card 1
    // and credits account 2, and its second memo holds the stamp and the IDs of both rows paid.
    EXPECT_EQ(got, (QStringList{"20240510", "2", "1", "3000", "1", "2", "3000", "", "0", "",
                                QStringLiteral("支払実行 20240515103005,%1,%2").arg(p).arg(r)}));
    // A second row would mean the purchase and the refund had been booked separately.
    EXPECT_FALSE(q.next());
    // A repayment gets no outstanding payment of its own.
    EXPECT_EQ(unpaidCount(), 1);
    // Reloaded: the paid group is gone, nothing chosen.
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 1);
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 0);
    EXPECT_TRUE(SiharaiModule::BoolSiharaiSyuseiAri);
    EXPECT_TRUE(shownMessages().isEmpty());
}

// The run's listing opens beside the payments window, not over it: every
// row still due stays in sight.
TEST_F(PayTest, TheRunsListingOpensBesideThePaymentsWindow)
{
    // Three pay dates make three groups, so two are still listed after the first is paid.
    addPayment("20240510", 1, 2, 5000, "20240401");
    addPayment("20240612", 1, 2, 700, "20240501");
    addPayment("20240712", 1, 2, 800, "20240601");
    SiharaiMisaiWindow &w = openAll();
    // With the window at 40, 60 and the listing opened at 0, 0 with 480 by 454, the two would
    // overlap unless the run moves the listing.
    w.move(40, 60);
    w.LBMisaiSummary->setListIndex(0);
    answer(1);
    QPointer<QWidget> listing;
    FindModule::DoFindHook = [&](const QString &, bool, bool, qint64, bool) {
        // A result window as the search opens it: at the screen's corner.
        listing = new QWidget(nullptr, Qt::Window);
        listing->setAttribute(Qt::WA_DeleteOnClose);
        listing->resize(480, 454);
        listing->move(0, 0);
        // Registered and raised like an ordinary window, so that the run can find it among the
        // open windows.
        Kit::windows().add(listing);
        listing->show();
        Kit::windows().bringToFront(listing);
        return qint64(1);
    };
    w.PBJikkou_Action();
    FindModule::DoFindHook = nullptr;
    // The guarded pointer turns null if the listing is destroyed, so this also shows that it
    // outlived the run.
    ASSERT_TRUE(listing);
    EXPECT_FALSE(listing->frameGeometry().intersects(w.frameGeometry()))
        << listing->frameGeometry().x() << "," << listing->frameGeometry().y();
    // Being moved clear of the window must not push it off the usable part of the screen.
    EXPECT_TRUE(Platform::availableGeometry().contains(listing->frameGeometry()));
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 2);
    delete listing;
}

// A refund onto the card made in the old form (the card debited, an expense
// item credited) and corrected at the login is a purchase of a negative
// amount with its outstanding payment: the run pays what the card owes, the
// purchases less the refund.
TEST_F(PayTest, ARefundCorrectedFromTheOldFormIsTakenOffThePayment)
{
    // Closing on the 20th, paid on the 10th of the next month from the bank.
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 20, HyojunSimeDoniti = 0, "
                            "HyojunKessaiBi = 10, HyojunKessaiDoniti = 2 WHERE HusaiID = 1"));
    // Both purchases lie before the closing day, 20 April, and so fall due together on 10 May.
    for (const auto &[day, amount] : {std::pair{1, 5000}, {10, 3600}})
        ASSERT_TRUE(App.NyuryokuVededData(DateValue(2024, 4, day), 4, 1, amount, 2, 1, amount, QStringLiteral("買物"),
                                          1, QString(), QString()));
    // Written straight into the table to get the old form: card debited, expense item credited.
    // This statement adds no outstanding payment; the correction below has to supply it.
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                            "VALUES (20240412, 2, 1, 800, 4, 1, 800, '返品', 1)"));
    // Zero marks the correction as not yet done, so that it runs here; it is expected to leave 1.
    App.intMinusHoseiV2 = 0;
    // This answer is for the correction's question; the payment run further down needs one of its
    // own.
    answer(1);
    App.ConvMinusGyakuKanjo();
    ASSERT_EQ(App.intMinusHoseiV2, 1);

    SiharaiMisaiWindow &w = openAll();
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    w.LBMisaiSummary->setListIndex(0);
    // Two purchases and the corrected refund share one group, so the run comes to 5000 + 3600 -
    // 800 = 7800.
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 3);
    answer(1);
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    w.PBJikkou_Action();
    FindModule::DoFindHook = nullptr;
    EXPECT_EQ(question(), QStringLiteral("　支払処理を実行します。\n\n　　支払日：2024年5月10日（金）\n"
                                         "　　支払元：○○銀行\n　　支払先：○○カード\n　　支払額：7,800\n"));
    // Joining the amounts catches a surplus transfer as well: two rows would give a text with a
    // comma instead of plain 7800.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT group_concat(KarikataKingaku) FROM VededData "
                                       "WHERE KarikataKanjo = 2 AND KasikataKanjo = 1"))
                  .toString(),
              QStringLiteral("7800"));
    EXPECT_EQ(unpaidCount(), 0);
    // The flag lives in the global App, so it is put back for whatever runs next.
    App.intMinusHoseiV2 = 0;
}

// The date fields follow the selection: they hold the chosen group's date and are emptied when
// there is none, both after an explicit -1 and after the reload that ends a run.
TEST_F(PayTest, NoGroupChosenLeavesNoPayDateInTheChangeFields)
{
    addPayment("20240510", 1, 2, 5000, "20240401");
    addPayment("20240612", 1, 2, 700, "20240501");
    SiharaiMisaiWindow &w = openAll();
    const auto dateFields = [&w] { return QStringList{w.dateEF(0)->text(), w.dateEF(1)->text(), w.dateEF(2)->text()}; };
    // A group chosen shows its date; the selection cleared takes it away
    // with the detail's heading.
    w.LBMisaiSummary->setListIndex(1);
    EXPECT_EQ(dateFields(), (QStringList{"2024", "6", "12"}));
    w.LBMisaiSummary->setListIndex(-1);
    EXPECT_EQ(dateFields(), (QStringList{"", "", ""}));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日："));

    // After a run nothing is chosen: the greyed fields are empty too.
    w.LBMisaiSummary->setListIndex(0);
    EXPECT_EQ(dateFields(), (QStringList{"2024", "5", "10"}));
    answer(1);
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    w.PBJikkou_Action();
    FindModule::DoFindHook = nullptr;
    // The June group is left, but it is not chosen in place of the paid one.
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), -1);
    EXPECT_FALSE(w.dateEF(0)->isEnabled());
    EXPECT_EQ(dateFields(), (QStringList{"", "", ""}));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日："));
    EXPECT_TRUE(shownMessages().isEmpty());
}

// With the clock at 15 May, a payment for 20 May is not yet due. It starts unticked, and ticking
// it brings a warning in the question and a mark in its row.
TEST_F(PayTest, NotYetDueRowsAreWarnedAndCancellingWritesNothing)
{
    addPayment("20240520", 1, 2, 1000);
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_FALSE(w.Ticked(0));
    // Setting the tick in code is followed by an explicit call of the cell handler, which is what
    // a click would lead to; the run button is checked after that.
    w.LBMisaiMeisai->setCellCheck(0, 4, true);
    w.LBMisaiMeisai_CellAction(0, 4);
    ASSERT_TRUE(w.PBJikkou->isEnabled());
    for (qint64 a : {2, -1}) {
        answer(a);
        w.PBJikkou_Action();
        EXPECT_TRUE(question().startsWith(QStringLiteral(
            "　支払日が到来していない取引が選択されていますが、支払処理を実行してもよろしいですか。\n")));
        // The mark is put on before the answer comes, so it is there even though the run was
        // cancelled.
        EXPECT_EQ(w.LBMisaiMeisai->Cell(0, 5), QStringLiteral("警告"));
        EXPECT_EQ(unpaidCount(), 1);
        EXPECT_EQ(transferCount(), 0);
    }
    // Unticked and pressed again: the mark goes.
    w.LBMisaiMeisai->setCellCheck(0, 4, false);
    answer(2);
    w.PBJikkou_Action();
    EXPECT_EQ(w.LBMisaiMeisai->Cell(0, 5), QString());
}

// 1000 - 1000 leaves nothing to move. A transfer of 0 would be an empty booking, so both rows are
// just marked paid and a message says why no repayment appears.
TEST_F(PayTest, EqualPurchaseAndRefundArePaidWithoutATransfer)
{
    const qint64 p = addPayment("20240510", 1, 2, 1000, "20240401");
    const qint64 r = addPayment("20240510", 1, 2, -1000, "20240402");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    answer(1);
    w.PBJikkou_Action();
    EXPECT_EQ(sumi(p), 1);
    EXPECT_EQ(sumi(r), 1);
    EXPECT_EQ(transferCount(), 0);
    EXPECT_EQ(shownMessages(),
              (QStringList{QStringLiteral(
                  "　金額の移動が発生しないため、返済の記帳はせず、選択された2件を支払処理済にしました。")}));
    // The paid rows stay in the detail list and show their new state there.
    EXPECT_EQ(w.LBMisaiMeisai->Cell(0, 12), QStringLiteral("支払処理済"));
    EXPECT_TRUE(SiharaiModule::BoolSiharaiSyuseiAri);
}

// The paid marks and the transfer stand or fall together: if the transfer cannot be booked, no row
// may stay marked as paid.
TEST_F(PayTest, AFailedTransferLeavesEveryRowUnpaid)
{
    addPayment("20240510", 1, 2, 1000, "20240401");
    addPayment("20240510", 1, 2, 2500, "20240402");
    // The trigger is created after the two payments, because it refuses each insert into VededData
    // from here on. Updates of SiharaiMisai still work, so marks already set have to be taken
    // back.
    execBook(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VededData BEGIN SELECT RAISE(ABORT, 'refused'); "
                            "END"));
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    answer(1);
    w.PBJikkou_Action();
    EXPECT_EQ(unpaidCount(), 2);
    EXPECT_EQ(transferCount(), 0);
    // One box: the run was taken back, because the transfer was refused.
    ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shownMessages().first().startsWith(QStringLiteral("　支払処理を実行できませんでした。")));
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("refused"))) << shownMessages().first().toStdString();
    // Reloaded from the book: the group is still there, unpaid.
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 1);
    // 1000 + 2500, the full sum of the group as before the run.
    EXPECT_EQ(w.LBMisaiSummary->Cell(0, 10), QStringLiteral("3,500"));
    // The flag is raised even though the run was taken back.
    EXPECT_TRUE(SiharaiModule::BoolSiharaiSyuseiAri);
}

// The listing of the run is read before the run is kept: a search that
// cannot list it takes the run back, said in the run's one box with the
// search's words as its reason.
TEST_F(PayTest, AListingThatFailsTakesTheRunBackSaidOnce)
{
    addPayment("20240510", 1, 2, 1000, "20240401");
    addPayment("20240510", 1, 2, 2500, "20240402");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    answer(1);
    // Imitates a failing search: it reports its reason through the message box and then returns
    // -1. The run must catch that message and put the words in its own box, or the user would see
    // two.
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("検索できませんでした（disk I/O error）"));
        return qint64(-1);
    };
    w.PBJikkou_Action();
    FindModule::DoFindHook = nullptr;
    // Paid marks and transfer had been written by the time the search ran, so both counts show
    // that they were undone.
    EXPECT_EQ(unpaidCount(), 2);
    EXPECT_EQ(transferCount(), 0);
    ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shownMessages().first().startsWith(QStringLiteral("　支払処理を実行できませんでした。")));
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("検索できませんでした（disk I/O error）")));
    EXPECT_EQ(w.LBMisaiSummary->Cell(0, 10), QStringLiteral("3,500"));
}

// The book takes no writes once the group is shown: the run is taken back
// whole and says so once, in its own words, with the database's reason.
TEST_F(PayTest, ARunTheBookRefusesIsTakenBackAndSaysSoOnce)
{
    addPayment("20240510", 1, 2, 1000, "20240401");
    addPayment("20240510", 1, 2, 2500, "20240402");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    // Locked only after the group is on screen, so that the failure hits the run's writes and not
    // the loading.
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    // Called for its effect: messages shown so far are taken off, and the next call returns those
    // of the run alone.
    shownThisTurn();
    answer(1);
    w.PBJikkou_Action();
    const QStringList shown = shownThisTurn();
    // Unlocked before the messages are checked, because a failed ASSERT leaves the test at once
    // and the book would stay read-only.
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("　支払処理を実行できませんでした。支払済の記録も返済の記帳も取り消し、"
                                           "何も変更していません。\n")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("読み取り専用のデータベース"))) << shown[0].toStdString();
    EXPECT_EQ(unpaidCount(), 2);
    EXPECT_EQ(transferCount(), 0);
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 1);
}

// The outstanding payment outlives its transaction here. Its own stored amount is used, so the run
// pays 1000 + 600 = 1600 instead of dropping the row or failing.
TEST_F(PayTest, ARowWithoutItsTransactionIsCountedAtItsStoredAmount)
{
    addPayment("20240510", 1, 2, 1000, "20240401");
    const qint64 orphan = addPayment("20240510", 1, 2, 600, "20240402");
    // Deletes the transaction by way of the payment's reference to it; the payment row stays.
    execBook(QStringLiteral("DELETE FROM VededData WHERE VededDataID = (SELECT VededDataID FROM SiharaiMisai "
                            "WHERE SiharaiMisaiID = ?)"),
             {orphan});
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    answer(1);
    w.PBJikkou_Action();
    EXPECT_TRUE(question().contains(QStringLiteral("　　支払額：1,600\n")));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData WHERE KarikataKanjo = 2")).toLongLong(),
              1600);
}

// The run checks the rows against the book again. Row b still stands in the window under 10 May
// but has since moved to 10 June, so it stays unpaid and the stamp names a alone.
TEST_F(PayTest, ARowRedatedSinceTheLoadIsSkipped)
{
    const qint64 a = addPayment("20240510", 1, 2, 1000, "20240401");
    const qint64 b = addPayment("20240510", 1, 2, 300, "20240402");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiHiduke = 20240610 WHERE SiharaiMisaiID = ?"), {b});
    answer(1);
    w.PBJikkou_Action();
    EXPECT_EQ(sumi(a), 1);
    EXPECT_EQ(sumi(b), 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Memo2 FROM VededData WHERE KarikataKanjo = 2")).toString(),
              QStringLiteral("支払実行 20240515103005,%1").arg(a));
}

// Changes date and account of the ticked rows, then covers input that gives no usable date, a
// missing account, and cancelling.
TEST_F(PayTest, RedatingMovesTickedRowsAndReselectsTheGroup)
{
    const qint64 a = addPayment("20240510", 1, 2, 1000, "20240401");
    const qint64 b = addPayment("20240510", 1, 2, 2000, "20240402");
    const qint64 c = addPayment("20240510", 1, 2, 3000, "20240403");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    w.LBMisaiMeisai->setCellCheck(2, 4, false);
    // Full-width digits are accepted. Day 30 does not exist in February 2025, so the date rolls
    // over by two days: 28 February is the last one, and 30 becomes 2 March.
    w.dateEF(0)->setText(QStringLiteral("２０２５"));
    w.dateEF(1)->setText(QStringLiteral("2"));
    w.dateEF(2)->setText(QStringLiteral("30"));
    w.PMHenkouSisan->setListIndex(2); // 財布
    answer(1);
    w.PBSiharaibiHenkou_Action();
    EXPECT_EQ(question(),
              QStringLiteral("　チェックの付けられた取引について、支払日及び支払口座を以下のとおり変更します。"
                             "\n\n　支払日　：2025年3月2日（日）\n　支払口座：財布"));
    // Date and account as one text, such as 20250302/1, so that both are checked together.
    const auto stored = [](qint64 id) {
        return bookValue(QStringLiteral("SELECT SiharaiHiduke || '/' || SiharaiSisanID FROM SiharaiMisai "
                                        "WHERE SiharaiMisaiID = ?"),
                         {id})
            .toString();
    };
    EXPECT_EQ(stored(a), QStringLiteral("20250302/1"));
    EXPECT_EQ(stored(b), QStringLiteral("20250302/1"));
    EXPECT_EQ(stored(c), QStringLiteral("20240510/2"));
    // The old group chosen again with its one remaining row.
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), 0);
    EXPECT_EQ(w.LBMisaiSummary->Cell(0, 0), QStringLiteral("20240510"));
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 1);
    // Unlike a payment run, a change of date or account leaves this flag as SetUp put it.
    EXPECT_FALSE(SiharaiModule::BoolSiharaiSyuseiAri);

    // Empty fields with an account: no date, that account; "未設定": neither.
    struct Case {
        // Month and day are fixed at 4 and 10 in the loop, so the year alone decides whether there
        // is a date.
        QString year;
        int popup;
        QString stored;
        QString text;
    };
    // 99999999 is stored for no date and -1 for no account. An empty year and 1899 both count as
    // no date. In the last case 10 April 2025 is a good date, yet it is dropped because the
    // account is unset.
    const Case cases[] = {
        {"", 3, "99999999/2", "\n\n　支払日　：未設定\n　支払口座：○○銀行"},
        {"1899", 3, "99999999/2", "\n\n　支払日　：未設定\n　支払口座：○○銀行"},
        {"2025", 0, "99999999/-1",
         "\n\n　支払日　：未設定（※）\n　支払口座：未設定（※）\n\n※支払口座が未設定の場合は、支払日も未設定になります"
         "。"},
    };
    for (const Case &k : cases) {
        w.LBMisaiSummary->setListIndex(0);
        ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 1);
        // The row is ticked explicitly, so the case does not depend on how the reload left it.
        w.LBMisaiMeisai->setCellCheck(0, 4, true);
        w.dateEF(0)->setText(k.year);
        w.dateEF(1)->setText(QStringLiteral("4"));
        w.dateEF(2)->setText(QStringLiteral("10"));
        w.PMHenkouSisan->setListIndex(k.popup);
        answer(1);
        w.PBSiharaibiHenkou_Action();
        EXPECT_TRUE(question().endsWith(k.text)) << question().toStdString();
        EXPECT_EQ(stored(c), k.stored);
        EXPECT_EQ(w.dateEF(0)->palette().color(QPalette::Base), AppearanceModule::MainBackColor);
        // Puts row c back on 10 May and account 2 behind the window's back; GamenKousin then
        // reloads it, so each case starts from the same group.
        execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiHiduke = 20240510, SiharaiSisanID = 2 "
                                "WHERE SiharaiMisaiID = ?"),
                 {c});
        w.GamenKousin();
    }
    // Cancel or Esc: nothing stored.
    w.LBMisaiSummary->setListIndex(0);
    w.LBMisaiMeisai->setCellCheck(0, 4, true);
    for (qint64 a2 : {2, -1}) {
        answer(a2);
        w.PBSiharaibiHenkou_Action();
        EXPECT_EQ(stored(c), QStringLiteral("20240510/2"));
        // A refused change also keeps the tick, so the user can try again without choosing anew.
        EXPECT_TRUE(w.Ticked(0));
    }
}

// Dropping removes outstanding payments but leaves their transactions in the book. The group is
// chosen again while it still has rows; once it is empty, nothing is chosen.
TEST_F(PayTest, DroppingDeletesTickedRowsOnlyAndReselectsTheGroup)
{
    const qint64 a = addPayment("20240510", 1, 2, 1000, "20240401");
    const qint64 b = addPayment("20240510", 1, 2, 2000, "20240402");
    const qint64 c = addPayment("20240610", 1, 2, 3000, "20240403");
    addPayment("20240510", 1, 2, 4000, "20240404");
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    // The third row of the May group is the one of 4000, since c belongs to June. Unticked, it has
    // to survive the first drop.
    w.LBMisaiMeisai->setCellCheck(2, 4, false);
    for (qint64 no : {2, -1}) {
        answer(no);
        w.PBSakujo_Action();
        EXPECT_EQ(unpaidCount(), 4);
    }
    answer(1);
    w.PBSakujo_Action();
    EXPECT_TRUE(question().startsWith(QStringLiteral("　チェックされている支払未済データについて")));
    EXPECT_EQ(unpaidCount(), 2);
    EXPECT_FALSE(
        bookValue(QStringLiteral("SELECT 1 FROM SiharaiMisai WHERE SiharaiMisaiID IN (?, ?)"), {a, b}).isValid());
    // Four transactions were booked and four remain, although two of their payments are gone.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong(), 4);
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), 0);
    EXPECT_EQ(w.LBMisaiSummary->Cell(0, 10), QStringLiteral("4,000"));
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 1);
    // Dropping the last row of a group: nothing chosen afterwards.
    answer(1);
    w.PBSakujo_Action();
    EXPECT_EQ(w.LBMisaiSummary->ListCount(), 1);
    EXPECT_EQ(w.LBMisaiSummary->Cell(0, 0), QStringLiteral("20240610"));
    EXPECT_EQ(w.LBMisaiSummary->ListIndex(), -1);
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 0);
    Q_UNUSED(c);
}

// The box turns the stored numbers into words. Closing day 15 with holiday rule 1 reads as moved
// earlier, and pay day 110 with rule 2 as the second 10th to come after closing, moved later.
TEST_F(PayTest, CardRulesBoxShowsTheStoredRule)
{
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 15, HyojunSimeDoniti = 1, "
                            "HyojunKessaiBi = 110, HyojunKessaiDoniti = 2 WHERE HusaiID = 1"));
    addPayment("20240510", 1, 2, 1000);
    SiharaiMisaiWindow &w = openAll();
    // No group: nothing is shown.
    w.Label5_MouseDown();
    EXPECT_TRUE(Kit::Script::shown().isEmpty());

    w.LBMisaiSummary->setListIndex(0);
    QStringList buttons;
    QString text, info;
    // Queued before the click because the box is modal: the handler runs while Label5_MouseDown is
    // still waiting, reads the box and closes it.
    Kit::Script::push([&](QDialog &d) {
        auto &box = static_cast<QMessageBox &>(d);
        text = box.text();
        info = box.informativeText();
        for (QAbstractButton *b : box.buttons())
            buttons << b->text();
        Kit::Script::pressButton(d, QStringLiteral("閉じる"));
        return d.result();
    });
    w.Label5_MouseDown();
    EXPECT_EQ(text, QStringLiteral("【○○カード】"));
    EXPECT_EQ(info, QStringLiteral("　締め日　：毎月15日（休日の場合前倒し）\n"
                                   "　支払日　：締め日翌日以降、二番目に到来する10日\n"
                                   "　　　　　　（休日の場合後倒し）\n　支払口座：○○銀行"));
    // The account settings window is not there yet: the box only closes.
    EXPECT_EQ(buttons, (QStringList{"閉じる"}));
    EXPECT_FALSE(SiharaiModule::BoolSiharaiSyuseiAri);

    // Once it is, the action button opens it and marks the payments changed.
    int opened = 0;
    qint64 selected = -1;
    // Giving the opener a target is what makes the extra button appear. Kind 2 is the card, so any
    // other kind passed in leaves selected at -1 and fails the check below.
    MainOpeners::openers().openAccountSettings = [&](bool, bool, qint64, bool, qint64 kanjo, qint64 id, bool) {
        ++opened;
        selected = kanjo == 2 ? id : -1;
    };
    Kit::Script::push(Kit::Script::press(QStringLiteral("口座設定を開く")));
    w.Label5_MouseDown();
    EXPECT_EQ(opened, 1);
    EXPECT_GT(selected, 0); // the card is selected there
    EXPECT_TRUE(SiharaiModule::BoolSiharaiSyuseiAri);
    // Ended here to check that no queued answer was left over and no dialog came unasked.
    EXPECT_EQ(Kit::Script::end(), 0);
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
    // TearDown ends the script once more, so a new one is begun for it.
    Kit::Script::begin();
}

// The card's rule cannot be read (a failing disk): no box of a card without
// a rule, one box that says the rule could not be shown.
TEST_F(PayTest, ACardRuleThatCannotBeReadIsNotShownAndSaid)
{
    addPayment("20240510", 1, 2, 1000);
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    // Empties the collected messages, so the check further down sees what the click produced.
    shownThisTurn();
    // Disarms on leaving the scope, which covers the case that the ASSERT on the next line ends
    // the test early.
    FailingReads::Guard disarm;
    ASSERT_TRUE(FailingReads::Arm(1, true));
    w.Label5_MouseDown();
    // Reading works again before the checks, which may themselves need the book.
    FailingReads::Disarm();
    EXPECT_TRUE(Kit::Script::shown().isEmpty());
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("　カードの支払設定を表示できませんでした。\n")))
        << shown[0].toStdString();
}

// The total is checked against the range for amounts, not just each row. Two rows of
// 600,000,000,000,000 pass one by one but add up to 1,200,000,000,000,000 and are refused, with
// either sign; a total of 999,999,999,999,999 is still booked.
TEST_F(PayTest, ARunWhoseTotalIsBeyondTheRangeIsUndone)
{
    struct Case {
        qint64 a, b;
        bool booked;
    } cases[] = {
        {600'000'000'000'000, 600'000'000'000'000, false},
        {-600'000'000'000'000, -600'000'000'000'000, false},
        {500'000'000'000'000, 499'999'999'999'999, true},
    };
    for (const Case &c : cases) {
        // The rounds share one book, so payments, transactions and messages of the round before
        // are cleared; otherwise the counts would add up.
        execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
        execBook(QStringLiteral("DELETE FROM VededData"));
        Platform::recordedMessages().clear();
        addPayment("20240510", 1, 2, c.a, "20240401");
        addPayment("20240510", 1, 2, c.b, "20240402");
        SiharaiMisaiWindow &w = openAll();
        w.LBMisaiSummary->setListIndex(0);
        answer(1);
        // Needed for the round that succeeds: a run is kept only if its listing could be read.
        FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
        w.PBJikkou_Action();
        FindModule::DoFindHook = nullptr;
        EXPECT_EQ(transferCount(), c.booked ? 1 : 0) << c.a;
        EXPECT_EQ(unpaidCount(), c.booked ? 0 : 2) << c.a;
        if (c.booked)
            EXPECT_TRUE(shownMessages().isEmpty()) << c.a;
        else
            EXPECT_EQ(shownMessages(), QStringList{App.KingakuHanigaiMessage()}) << c.a;
        // The window is closed and its deferred deletion carried out in each round, so the next
        // openAll starts without the old one.
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

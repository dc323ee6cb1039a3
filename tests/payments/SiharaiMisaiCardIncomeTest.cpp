// An income booked into a card account is a refund onto the card: its
// payment row is listed and paid as one, lowering what the card's group
// pays; on a card without a paying account it waits, undated, for a date and
// an account, and no run is made of it. No pay date past the dates the book
// handles is ever shown as a date.
#include <QKeyEvent>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "core/DateModule.h"
#include "core/FindRun.h"
#include "support/EntryWindowsClose.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InputWindow.h"

namespace {

class CardIncomeTest : public PaymentsTest {
protected:
    void TearDown() override
    {
        closeEntryWindows();
        PaymentsTest::TearDown();
    }

    // 給料 1,300 booked through 収入・支出の記帳 on the page date, into
    // ○○カード.
    static void bookSalaryIntoTheCard()
    {
        DateModule::NowPagedate = DateValue(2024, 4, 15);
        EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
        InputWindow &in = *InputWindow::current();
        in.RBtnSyuuSi[0]->click();
        in.PMenuHimokuSyueki->setListIndex(0);
        ASSERT_EQ(in.PMenuHimokuSyueki->List(0), QStringLiteral("給料"));
        in.PMenuKouza->setListIndex(3);
        ASSERT_EQ(in.PMenuKouza->List(3), QStringLiteral("○○カード"));
        for (const QChar c : QStringLiteral("1300")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(in.KingakuEditField, &press);
        }
        ASSERT_TRUE(in.NyuryokuButton->isEnabled());
        in.NyuryokuButton->click();
        ASSERT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    }
    static QString paymentRow()
    {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, SiharaiKingaku, SiharaiSumi "
                              "FROM SiharaiMisai ORDER BY SiharaiMisaiID DESC LIMIT 1"));
        QStringList cells;
        if (q.next())
            for (int i = 0; i < 5; ++i)
                cells << q.value(i).toString();
        return cells.join(u'|');
    }
};

// A card without a paying account: the refund waits undated in the 未設定
// group, shown as a refund; the run is not offered and, pressed all the
// same, asks and books nothing and shows no date.
TEST_F(CardIncomeTest, ARefundOnACardWithoutAPayingAccountWaitsForADate)
{
    bookSalaryIntoTheCard();
    EXPECT_EQ(paymentRow(), QStringLiteral("99999999|1|-1|-1300|0"));
    SiharaiMisaiWindow &w = openAll();
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    EXPECT_EQ(row(w.LBMisaiSummary, 0, 7), (QStringList{"未設定", "○○カード", "未設定", "-1,300"}));
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 1);
    EXPECT_EQ(row(w.LBMisaiMeisai, 0, 7, 11), (QStringList{"未設定", "2024/4/15", "", "給料(収入)", "-1,300"}));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日：未設定"));
    w.LBMisaiMeisai->setCellCheck(0, 4, true);
    w.CheckHenkouEnable();
    EXPECT_FALSE(w.PBJikkou->isEnabled());
    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty()) << Platform::recordedQuestions().first().message.toStdString();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(paymentRow(), QStringLiteral("99999999|1|-1|-1300|0"));
    EXPECT_EQ(transferCount(), 0);
}

// A card with its rule: the refund is dated and paid from the card's
// account with the purchases of its group, taken off what the card is paid.
TEST_F(CardIncomeTest, ARefundOnACardWithItsRuleLowersThePayment)
{
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 20, HyojunSimeDoniti = 0, "
                            "HyojunKessaiBi = 10, HyojunKessaiDoniti = 2 WHERE HusaiID = 1"));
    addPayment("20240510", 1, 2, 5000, "20240401");
    bookSalaryIntoTheCard();
    EXPECT_EQ(paymentRow(), QStringLiteral("20240510|1|2|-1300|0"));
    SiharaiMisaiWindow &w = openAll();
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    EXPECT_EQ(w.LBMisaiSummary->Cell(0, 10), QStringLiteral("3,700"));
    w.LBMisaiSummary->setListIndex(0);
    EXPECT_TRUE(w.PBJikkou->isEnabled());
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    FindModule::DoFindHook = nullptr;
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(Platform::recordedQuestions().first().message,
              QStringLiteral("　支払処理を実行します。\n\n　　支払日：2024年5月10日（金）\n"
                             "　　支払元：○○銀行\n　　支払先：○○カード\n　　支払額：3,700\n"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData WHERE KarikataKanjo = 2 AND "
                                       "KasikataKanjo = 1"))
                  .toLongLong(),
              3700);
    EXPECT_EQ(unpaidCount(), 0);
}

// A purchase late in the book's last year would be paid in the year after
// it: its row keeps no date and is shown as not set, never as a date of
// another year, and no run is made of it.
TEST_F(CardIncomeTest, APayDatePastTheBooksYearsIsNeverShown)
{
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 2, HyojunSimeBi = 20, HyojunSimeDoniti = 0, "
                            "HyojunKessaiBi = 10, HyojunKessaiDoniti = 0 WHERE HusaiID = 1"));
    ASSERT_TRUE(
        App.NyuryokuVededData(DateValue(2200, 12, 25), 4, 1, 800, 2, 1, 800, QString(), 0, QString(), QString()));
    EXPECT_EQ(paymentRow(), QStringLiteral("99999999|1|2|800|0"));
    // A code stored past those years by another program reads as not set too.
    addPayment("22010110", 1, 2, 500, "22001221");
    SiharaiMisaiWindow &w = openAll();
    ASSERT_EQ(w.LBMisaiItiran->ListCount(), 2);
    for (int r = 0; r < w.LBMisaiItiran->ListCount(); ++r)
        EXPECT_EQ(row(w.LBMisaiItiran, r, 5, 8), (QStringList{"-", "-", "-", "-"})) << r;
    for (int r = 0; r < w.LBMisaiSummary->ListCount(); ++r) {
        EXPECT_EQ(w.LBMisaiSummary->Cell(r, 7), QStringLiteral("未設定")) << r;
        w.LBMisaiSummary->setListIndex(r);
        EXPECT_EQ(w.Label6->text(), QStringLiteral("支払日：未設定")) << r;
        EXPECT_TRUE(w.dateEF(0)->text().isEmpty()) << r;
        EXPECT_EQ(w.LBMisaiMeisai->Cell(0, 7), QStringLiteral("未設定")) << r;
        w.LBMisaiMeisai->setCellCheck(0, 4, true);
        w.CheckHenkouEnable();
        EXPECT_FALSE(w.PBJikkou->isEnabled()) << r;
        w.PBJikkou_Action();
    }
    for (int i = 0; i < w.PMHiduke->ListCount(); ++i)
        EXPECT_FALSE(w.PMHiduke->List(i).startsWith(QStringLiteral("2201"))) << i;
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(transferCount(), 0);
}

} // namespace

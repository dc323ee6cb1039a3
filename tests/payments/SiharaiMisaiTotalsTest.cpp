// Totals of outstanding payments beyond the 64-bit range: the group, account
// and card totals, the detail's captions, the paying account's balance and
// the payment run say 計算不能 once instead of a wrapped figure.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "PaymentsFixture.h"

namespace {

constexpr qint64 L = TomekariApp::MaxKingaku;

using PaymentsTotalsTest = PaymentsTest;

// n purchases of the limit on card 1, to be paid from the bank on payDate.
void bulkPayments(qint64 n, qint64 payDate)
{
    BookTest::execBook(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
            "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) SELECT 20240401, 4, 1, ?, 2, 1, ?, ?, 1 FROM n"),
        {n, L, L, QString::number(payDate)});
    BookTest::execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, "
                                      "SiharaiSisanID, SiharaiKingaku, SiharaiSumi) "
                                      "SELECT VededDataID, ?, 1, 2, KarikataKingaku, 0 FROM VededData WHERE Naiyo = ?"),
                       {payDate, QString::number(payDate)});
}

QStringList messagesOfTheTurn()
{
    QCoreApplication::processEvents();
    const QStringList m = BookTest::shownMessages();
    Platform::recordedMessages().clear();
    return m;
}

int rowOf(const Kit::ListBox *lb, int column, const QString &text)
{
    for (int r = 0; r < lb->ListCount(); ++r)
        if (lb->Cell(r, column) == text)
            return r;
    return -1;
}

TEST_F(PaymentsTotalsTest, TotalsBeyondTheRangeReadKeisanHunoAndAreSaidOnce)
{
    const QStringList once{HanyoMessageModule::TotalOutOfRangeMessage()};
    const QString failed = QStringLiteral("計算不能");
    bulkPayments(9300, 20240510);
    bulkPayments(100, 20240512);
    // The bank's balance: 9,223 deposits of the limit fit, with its opening
    // balance of the limit they do not.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 2"), {L});
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9223) "
                            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                            "SELECT 20240301, 1, 2, ?, 3, 1, ?, '', 1 FROM n"),
             {L, L});
    Platform::recordedMessages().clear();

    SiharaiMisaiWindow &w = openAll();
    const int big = rowOf(w.LBMisaiSummary, 0, QStringLiteral("20240510"));
    const int control = rowOf(w.LBMisaiSummary, 0, QStringLiteral("20240512"));
    ASSERT_GE(big, 0);
    ASSERT_GE(control, 0);
    EXPECT_EQ(w.LBMisaiSummary->Cell(big, 10), failed);
    EXPECT_EQ(w.LBMisaiSummary->Cell(control, 10), QStringLiteral("99,999,999,999,999,900"));
    ASSERT_EQ(w.LBMisaiSyukeiSisan->ListCount(), 1);
    EXPECT_EQ(w.LBMisaiSyukeiSisan->Cell(0, 3), failed);
    ASSERT_EQ(w.LBMisaiSyukeiHusai->ListCount(), 1);
    EXPECT_EQ(w.LBMisaiSyukeiHusai->Cell(0, 3), failed);
    EXPECT_EQ(messagesOfTheTurn(), once);

    // The detail of each group: its total and the total of the ticked rows.
    w.LBMisaiSummary->setListIndex(control);
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QStringLiteral("100件 99,999,999,999,999,900円"));
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(1, 1), QStringLiteral("100件 99,999,999,999,999,900円）"));
    EXPECT_EQ(messagesOfTheTurn(), QStringList());
    w.LBMisaiSummary->setListIndex(big);
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), QStringLiteral("9300件 計算不能"));
    EXPECT_EQ(w.LBMeisaiMidasi->Cell(1, 1), QStringLiteral("9300件 計算不能）"));
    EXPECT_EQ(messagesOfTheTurn(), once);

    // The paying account's balance is not said as a figure.
    w.LBMeisaiMidasi_CellClick(2, 0);
    EXPECT_EQ(messagesOfTheTurn(), once);

    // A payment whose total cannot be formed is not offered.
    w.PBJikkou_Action();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(messagesOfTheTurn(), once);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai WHERE SiharaiSumi <> 1")).toLongLong(), 9400);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE KarikataKanjo = 2")).toLongLong(), 0);
}

TEST_F(PaymentsTotalsTest, AGroupSummingToTheFailedTotalReadsFailedInTheDetail)
{
    // 9,223 refunds of the limit and one of the rest, due after today: the
    // group's payments are exactly -2^63 (the value that stands for a failed
    // total), or -2^63 + 1, which fits and reads exactly.
    const struct {
        qint64 rest;
        QString heading;
    } cases[] = {
        {372'036'854'785'031, QStringLiteral("9224件 計算不能")},
        {372'036'854'785'030, QStringLiteral("9224件 -9,223,372,036,854,775,807円")},
    };
    for (const auto &c : cases) {
        execBook(QStringLiteral("DELETE FROM SiharaiMisai"));
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9223) "
                                "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                                "SELECT 20240410, 2, 1, ?, 3, 1, ?, 'r', 1 FROM n"),
                 {L, L});
        execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                                "SiharaiKingaku, SiharaiSumi) SELECT VededDataID, 20240520, 1, 2, -KarikataKingaku, 0 "
                                "FROM VededData"));
        addPayment(QStringLiteral("20240520"), 1, 2, -c.rest);
        Platform::recordedMessages().clear();
        const bool fail = c.heading.contains(QStringLiteral("計算不能"));

        SiharaiMisaiWindow &w = openAll();
        ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
        messagesOfTheTurn(); // the group's own total, formed from the list
        w.LBMisaiSummary->setListIndex(0);
        EXPECT_EQ(w.LBMeisaiMidasi->Cell(0, 1), c.heading);
        EXPECT_EQ(messagesOfTheTurn(),
                  fail ? QStringList{HanyoMessageModule::TotalOutOfRangeMessage()} : QStringList());
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PaymentsTotalsTest, ACardEntryStoredAsNoWholeNumberGetsNoPaymentOfAnotherAmount)
{
    // A file edited by hand: the second purchase holds 100.5 on both sides,
    // its payment row still the 300 it was booked with.
    addPayment(QStringLiteral("20240510"), 1, 2, 200);
    const qint64 edited = addPayment(QStringLiteral("20240510"), 1, 2, 300);
    execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = 100.5, KasikataKingaku = 100.5 WHERE "
                            "VededDataID = (SELECT VededDataID FROM SiharaiMisai WHERE SiharaiMisaiID = ?)"),
             {edited});
    Platform::recordedMessages().clear();

    SiharaiModule::SetMatometeSiharaiData(QStringLiteral("20240401"), QStringLiteral("99999999"), 0);
    EXPECT_EQ(messagesOfTheTurn(),
              QStringList({QStringLiteral("実行結果は以下のとおりとなります。\n\n・新規追加：0件\n\n・既存データ\n"
                                          "　　更新：1件\n　　更新せず（支払実行済のため）：0件\n\n・エラー：1件"),
                           HanyoMessageModule::TotalOutOfRangeMessage()}));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT SiharaiKingaku FROM SiharaiMisai WHERE SiharaiMisaiID = ?"), {edited})
                  .toLongLong(),
              300);
}

} // namespace

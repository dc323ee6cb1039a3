// Outstanding payments: the payment-date rule, the row of a card purchase or
// refund, its upkeep, the bulk re-derivation and the due check.
#include "core/DateModule.h"
#include "core/SiharaiModule.h"
#include "core/PostingFixture.h"
#include "support/FailingReads.h"
#include "support/HolidayDamage.h"

namespace {

struct PaymentCase {
    qint64 simeBi, simeDoniti, kessaiBi, kessaiDoniti;
    int year, month, day;
    const char *expected;
};

// 2024 is a leap year that begins on a Monday; no day that decides a result
// here is a public holiday.
const PaymentCase kPaymentCases[] = {
    {15, 0, 10, 2, 2024, 3, 12, "20240410"},   // payment day a Sunday in the closing month: next month
    {15, 0, 10, 2, 2024, 3, 15, "20240410"},   // on the closing day itself
    {15, 0, 10, 2, 2024, 3, 20, "20240510"},   // after it: next closing
    {5, 0, 27, 0, 2024, 3, 3, "20240327"},     // payment later than closing in the same month
    {5, 0, 127, 0, 2024, 3, 3, "20240427"},    // the same, next-but-one; a Saturday kept by rule 0
    {20, 0, 15, 0, 2024, 3, 18, "20240415"},   //
    {20, 0, 115, 0, 2024, 3, 18, "20240515"},  // next-but-one
    {10, 1, 5, 2, 2024, 8, 10, "20241007"},    // Saturday purchase after the shifted closing (Friday)
    {10, 1, 5, 2, 2024, 8, 9, "20240905"},     // on the shifted closing
    {32, 0, 110, 0, 2024, 11, 30, "20250110"}, // month end, next-but-one across the year
    {32, 0, 132, 0, 2024, 12, 20, "20250228"}, // month end of February next year
    {25, 0, 10, 0, 2024, 12, 26, "20250210"},  // the moved closing lies in January of the next year
    {32, 0, 32, 0, 2024, 2, 29, "20240331"},   // payment on the closing day counts as not after it
    {31, 0, 30, 0, 2024, 4, 30, "20240531"},   // 29-31 mean the month end, also in a 30-day month
    {0, 0, 100, 0, 2024, 4, 30, "20240531"},   // 0 and exactly 100 are the month end, not next-but-one
};

} // namespace

TEST_F(PostingTest, PaymentDateFollowsTheCardRule)
{
    for (const PaymentCase &c : kPaymentCases) {
        SiharaiModule::PaymentRule rule;
        rule.kessaiKouzaID = 2;
        rule.simeBi = c.simeBi;
        rule.simeDoniti = c.simeDoniti;
        rule.kessaiBi = c.kessaiBi;
        rule.kessaiDoniti = c.kessaiDoniti;
        const DateValue paid = SiharaiModule::GetSiharaiBi(DateValue(c.year, c.month, c.day), rule);
        EXPECT_EQ(DateModule::Get8KetaFromDate(paid), QString::fromLatin1(c.expected))
            << "closing " << c.simeBi << "/" << c.simeDoniti << " payment " << c.kessaiBi << "/" << c.kessaiDoniti
            << " purchase " << c.year << "-" << c.month << "-" << c.day;
    }
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(PostingTest, PurchaseAndRefundOnACardGetTheirPaymentRow)
{
    setCardRule(1, 2, 15, 0, 10, 2);
    const qint64 purchase = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 1500, QStringLiteral("スーパー"));
    const qint64 refund = book(DateValue(2024, 3, 12), 2, 1, 3, 1, 500, QStringLiteral("返金"));
    const qint64 repayment = book(DateValue(2024, 3, 12), 2, 1, 1, 2, 700); // card paid from the bank: no row
    EXPECT_TRUE(SiharaiModule::BoolSiharaiSyuseiAri);

    const QString row =
        QStringLiteral("SELECT SiharaiHiduke || ',' || HensaiHusaiID || ',' || SiharaiSisanID || ',' "
                       "|| SiharaiKingaku || ',' || SiharaiSumi FROM SiharaiMisai WHERE VededDataID = ?");
    EXPECT_EQ(bookValue(row, {purchase}).toString(), QStringLiteral("20240410,1,2,1500,0"));
    EXPECT_EQ(bookValue(row, {refund}).toString(), QStringLiteral("20240410,1,2,-500,0"));
    EXPECT_FALSE(bookValue(row, {repayment}).isValid());

    // A card without a paying account: no date, no paying account.
    const qint64 loan = book(DateValue(2024, 3, 12), 4, 1, 2, 2, 800);
    EXPECT_EQ(bookValue(row, {loan}).toString(), QStringLiteral("99999999,2,-1,800,0"));
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(PostingTest, SetSiharaiDataRewritesUnpaidRowsAndLeavesPaidOnesAlone)
{
    setCardRule(1, 2, 15, 0, 10, 2);
    const qint64 id = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 1500);
    EXPECT_EQ(SiharaiModule::SetSiharaiData(id), 2);

    // A rule changed after the purchase applies at the next derivation.
    setCardRule(1, 1, 20, 0, 27, 0);
    EXPECT_EQ(SiharaiModule::SetSiharaiData(id), 2);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT SiharaiHiduke || ',' || SiharaiSisanID FROM SiharaiMisai")).toString(),
              QStringLiteral("20240327,1"));

    execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1"));
    EXPECT_EQ(SiharaiModule::SetSiharaiData(id), 3);
    ASSERT_TRUE(
        App.SyuseiVededData(id, DateValue(2024, 4, 1), 4, 1, 9999, 2, 1, 9999, QString(), 0, 0, QString(), QString()));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT SiharaiHiduke || ',' || SiharaiKingaku FROM SiharaiMisai")).toString(),
              QStringLiteral("20240327,1500"));

    // Not qualifying, missing, 0, and a liability below 1: nothing written.
    const qint64 cash = book(DateValue(2024, 3, 12), 4, 1, 1, 1, 100);
    EXPECT_EQ(SiharaiModule::SetSiharaiData(cash), -1);
    EXPECT_EQ(SiharaiModule::SetSiharaiData(0), -1);
    EXPECT_EQ(SiharaiModule::SetSiharaiData(999), -1);
    execBook(QStringLiteral("UPDATE VededData SET KasikataKanjo = 2, KasikataKamokuID = 0 WHERE VededDataID = ?"),
             {cash});
    EXPECT_EQ(SiharaiModule::SetSiharaiData(cash), -1);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 1);

    // -1 names the transaction inserted last on the connection.
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku) VALUES (20240301, 4, 2, 50, 2, 1, 50)"));
    EXPECT_EQ(SiharaiModule::SetSiharaiData(-1), 1);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 2);
}

TEST_F(PostingTest, UpdateMovesThePaymentRowWithTheTransaction)
{
    setCardRule(1, 2, 15, 0, 10, 2);
    const qint64 id = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 1500);

    // Another date and amount on the card: the row follows.
    ASSERT_TRUE(
        App.SyuseiVededData(id, DateValue(2024, 3, 20), 4, 1, 2000, 2, 1, 2000, QString(), 0, 0, QString(), QString()));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT SiharaiHiduke || ',' || SiharaiKingaku FROM SiharaiMisai")).toString(),
              QStringLiteral("20240510,2000"));

    // Paid in cash now: the row goes, even a paid one.
    execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1"));
    ASSERT_TRUE(
        App.SyuseiVededData(id, DateValue(2024, 3, 20), 4, 1, 2000, 1, 1, 2000, QString(), 0, 0, QString(), QString()));
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);
}

TEST_F(PostingTest, DueCheckCountsUnpaidRowsOnOrBeforeTheDate)
{
    execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) VALUES (1, 20240410, 1, 2, 100, 0), "
                            "(2, 20240301, 1, 2, 100, 1), (3, 99999999, 1, -1, 100, 0), (4, 20240101, 1, 2, 1, NULL)"));
    const auto due = [](const DateValue &d) { return SiharaiModule::CheckSiharai(d).state; };
    using S = KanjoKamokuModule::Lookup::State;
    EXPECT_EQ(due(DateValue(2024, 4, 9, 23, 59, 59)), S::NoRow);
    EXPECT_EQ(due(DateValue(2024, 4, 10, 8, 0, 0)), S::Found);
    EXPECT_EQ(due(DateValue(2200, 12, 31)), S::Found);
    execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1 WHERE VededDataID = 1"));
    EXPECT_EQ(due(DateValue(2200, 12, 31)), S::NoRow); // paid and undated rows never are
}

// A due check whose read fails is no "nothing due": the login's question
// says that it could not check, once, and opens nothing.
TEST_F(PostingTest, ADueCheckThatCannotReadIsNoNothingDue)
{
    execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) VALUES (1, 20240410, 1, 2, 100, 0)"));
    FailingReads::Guard sound;
    int failures = 0;
    for (long long n = 1;; ++n) {
        ASSERT_TRUE(FailingReads::Arm(n));
        const KanjoKamokuModule::Lookup l = SiharaiModule::CheckSiharai(DateValue(2024, 5, 1));
        const long long failed = FailingReads::Failed();
        FailingReads::Disarm();
        if (failed == 0) {
            EXPECT_TRUE(l.found());
            break;
        }
        ++failures;
        EXPECT_TRUE(l.failed()) << n;
        EXPECT_FALSE(l.reason.isEmpty()) << n;
    }
    EXPECT_GT(failures, 0);
    Platform::recordedMessages().clear();
    ASSERT_TRUE(FailingReads::Arm(1));
    EXPECT_FALSE(SiharaiModule::OfferDuePayments(DateValue(2024, 5, 1)));
    FailingReads::Disarm();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("期日の到来した支払を確認できませんでした。")});
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
}

TEST_F(PostingTest, PaymentRowsCanBeRescheduledAndDeletedByHand)
{
    setCardRule(1, 2, 15, 0, 10, 2);
    book(DateValue(2024, 3, 12), 4, 1, 2, 1, 1500);
    const qint64 sid = bookValue(QStringLiteral("SELECT SiharaiMisaiID FROM SiharaiMisai")).toLongLong();
    const QString row = QStringLiteral("SELECT SiharaiHiduke || ',' || SiharaiSisanID FROM SiharaiMisai");

    SiharaiModule::BoolSiharaiSyuseiAri = false;
    EXPECT_TRUE(SiharaiModule::SyuseiSiharaiData(sid, DateValue(2024, 4, 30), 1));
    EXPECT_EQ(bookValue(row).toString(), QStringLiteral("20240430,1"));
    EXPECT_TRUE(SiharaiModule::BoolSiharaiSyuseiAri);
    EXPECT_TRUE(SiharaiModule::SyuseiSiharaiData(sid, DateValue(2024, 4, 30), -1));
    EXPECT_EQ(bookValue(row).toString(), QStringLiteral("99999999,-1"));
    EXPECT_TRUE(SiharaiModule::SyuseiSiharaiData(sid, DateValue(2201, 1, 1), 2));
    EXPECT_EQ(bookValue(row).toString(), QStringLiteral("99999999,2"));
    EXPECT_TRUE(SiharaiModule::SyuseiSiharaiData(sid + 1, DateValue(2024, 4, 30), 2)); // no such row

    SiharaiModule::SakujoSiharaiDataBySiharaiID(sid + 1);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 1);
    SiharaiModule::SakujoSiharaiDataBySiharaiID(sid);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(PostingTest, BulkRederivationCountsNewUpdatedPaidAndErrors)
{
    // Rows written while the card had no rule, one paid, one moved by hand,
    // one missing, one of a liability below 1, one before the period.
    const qint64 a = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 100);
    const qint64 b = book(DateValue(2024, 3, 13), 4, 1, 2, 1, 200);
    const qint64 c = book(DateValue(2024, 3, 14), 2, 1, 3, 1, 300); // refund
    const qint64 d = book(DateValue(2024, 3, 15), 4, 1, 2, 1, 400);
    book(DateValue(2024, 3, 1), 4, 1, 2, 1, 50);
    execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 1 WHERE VededDataID = ?"), {b});
    execBook(QStringLiteral("DELETE FROM SiharaiMisai WHERE VededDataID = ?"), {d});
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku) VALUES (20240316, 4, 1, 1, 2, 0, 1)"));
    setCardRule(1, 2, 15, 0, 10, 2);
    Platform::recordedMessages().clear();

    SiharaiModule::SetMatometeSiharaiData(QStringLiteral("20240312"), QStringLiteral("99999999"), 0);
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    const Platform::MessageRecord m = Platform::recordedMessages().first();
    EXPECT_EQ(m.message, QStringLiteral("実行結果は以下のとおりとなります。\n\n・新規追加：1件\n\n・既存データ\n"
                                        "　　更新：2件\n　　更新せず（支払実行済のため）：1件\n\n・エラー：1件"));
    EXPECT_EQ(m.width, 440);
    EXPECT_EQ(m.height, 240);
    const QString row = QStringLiteral("SELECT SiharaiHiduke FROM SiharaiMisai WHERE VededDataID = ?");
    EXPECT_EQ(bookValue(row, {a}).toLongLong(), 20240410);
    EXPECT_EQ(bookValue(row, {b}).toLongLong(), 99999999); // paid: untouched
    EXPECT_EQ(bookValue(row, {c}).toLongLong(), 20240410);
    EXPECT_EQ(bookValue(row, {d}).toLongLong(), 20240410);

    // One liability only, and a period without card transactions.
    Platform::recordedMessages().clear();
    SiharaiModule::SetMatometeSiharaiData(QStringLiteral("20240312"), QStringLiteral("99999999"), 2);
    SiharaiModule::SetMatometeSiharaiData(QStringLiteral("20250101"), QStringLiteral("99999999"), 0);
    ASSERT_EQ(Platform::recordedMessages().size(), 2);
    for (const Platform::MessageRecord &r : Platform::recordedMessages())
        EXPECT_TRUE(r.message.contains(QStringLiteral("新規追加：0件")) &&
                    r.message.contains(QStringLiteral("更新：0件")) &&
                    r.message.contains(QStringLiteral("エラー：0件")));
}

TEST_F(PostingTest, OpenersAskTheWindowAndOfferDuePayments)
{
    QList<SiharaiModule::WindowRequest> requests;
    SiharaiModule::OpenWindowHook = [&](const SiharaiModule::WindowRequest &r) { requests.append(r); };

    SiharaiModule::BoolSiharaiSyuseiAri = true;
    SiharaiModule::OpenSiharaiMisai();
    EXPECT_FALSE(SiharaiModule::BoolSiharaiSyuseiAri);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].intTourai, 2);
    EXPECT_EQ(requests[0].StrHiduke, QStringLiteral("20240305"));
    EXPECT_EQ(requests[0].title, QStringLiteral("支払未済一覧：全未済分"));
    EXPECT_FALSE(requests[0].showHint);

    // Nothing due: no question. Due: "表示しない" opens nothing, "表示" the due view.
    EXPECT_FALSE(SiharaiModule::OfferDuePayments(DateValue(2024, 3, 5)));
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) VALUES (1, 20240305, 1, 2, 100, 0)"));
    Platform::scriptedQuestionAnswers() = {2, 1};
    EXPECT_FALSE(SiharaiModule::OfferDuePayments(DateValue(2024, 3, 5)));
    EXPECT_TRUE(SiharaiModule::OfferDuePayments(DateValue(2024, 3, 5)));
    ASSERT_EQ(Platform::recordedQuestions().size(), 2);
    const Platform::QuestionRecord q = Platform::recordedQuestions().first();
    EXPECT_EQ(q.message, QStringLiteral("期日の到来した支払があります。到来分の明細を表示しますか？"));
    EXPECT_EQ(q.actionCaption, QStringLiteral("表示"));
    EXPECT_EQ(q.cancelCaption, QStringLiteral("表示しない"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].intTourai, 1);
    EXPECT_EQ(requests[1].StrHiduke, QStringLiteral("20240305"));
    EXPECT_TRUE(requests[1].showHint);
    EXPECT_TRUE(requests[1].selectFirstSummaryRow);
    EXPECT_TRUE(requests[1].title.startsWith(QStringLiteral("支払未済一覧：2024年3月5日")));
    EXPECT_TRUE(requests[1].title.endsWith(QStringLiteral("時点支払日到来分")));
    SiharaiModule::OpenWindowHook = nullptr;
}

TEST_F(PostingTest, ChangedHolidayRulesApplyToTheNextPaymentDate)
{
    setCardRule(1, 2, 15, 0, 10, 2);
    const QString row = QStringLiteral("SELECT SiharaiHiduke FROM SiharaiMisai WHERE VededDataID = ?");
    // Twice, so that the application database is open and its questions
    // stay prepared.
    for (int i = 0; i < 2; ++i) {
        const qint64 first = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 100);
        EXPECT_EQ(bookValue(row, {first}).toLongLong(), 20240410);
    }

    // A new holiday on the payment day, written through the open connection
    // of the application database.
    ASSERT_TRUE(operationDB::AppDB.isOpen());
    QSqlQuery q(operationDB::AppDB);
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Syukujitu (Sitei, Tuki, Niti, Nannohi, Kaisinen, Syuryonen, "
                                      "Hurikae) VALUES (0, 4, 10, '記念日', 2024, 2024, 1)")));
    const qint64 second = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 100);
    EXPECT_EQ(bookValue(row, {second}).toLongLong(), 20240411);

    // Removed again through a new connection, as an editor that opens the
    // database for itself would.
    operationDB::OpenAppDB();
    QSqlQuery r(operationDB::AppDB);
    ASSERT_TRUE(r.exec(QStringLiteral("DELETE FROM Syukujitu WHERE Nannohi = '記念日'")));
    operationDB::CloseAppDB();
    const qint64 third = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 100);
    EXPECT_EQ(bookValue(row, {third}).toLongLong(), 20240410);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(PostingTest, NoPaymentDateIsFormedFromHolidayRulesThatCannotBeRead)
{
    const QString paymentOf = QStringLiteral("SELECT SiharaiHiduke FROM SiharaiMisai WHERE VededDataID = ?");
    // A card whose rule moves no day needs no holiday rule.
    setCardRule(1, 2, 15, 0, 10, 0);
    const qint64 kept = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 100);
    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    Platform::recordedMessages().clear();
    const qint64 plain = book(DateValue(2024, 3, 13), 4, 1, 2, 1, 200);
    EXPECT_EQ(bookValue(paymentOf, {plain}).toLongLong(), 20240410);
    EXPECT_EQ(shownThisTurn(), QStringList());

    // A payment day moved to a business day: the purchase is refused as a
    // whole rather than kept without its payment, and said once.
    setCardRule(1, 2, 15, 0, 10, 2);
    EXPECT_FALSE(
        App.NyuryokuVededData(DateValue(2024, 3, 14), 4, 1, 300, 2, 1, 300, QString(), 0, QString(), QString()));
    EXPECT_EQ(count(QStringLiteral("VededData")), 2);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 2);
    EXPECT_EQ(shownThisTurn().size(), 1);

    // A change of a purchase keeps the purchase and its payment as they were.
    EXPECT_FALSE(
        App.SyuseiVededData(kept, DateValue(2024, 3, 20), 4, 1, 100, 2, 1, 100, QString(), 0, 0, QString(), QString()));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Hiduke FROM VededData WHERE VededDataID = ?"), {kept}).toLongLong(),
              20240312);
    EXPECT_EQ(bookValue(paymentOf, {kept}).toLongLong(), 20240410);
    EXPECT_EQ(shownThisTurn().size(), 1);

    // The re-derivation of every payment is taken back whole, with no counts.
    SiharaiModule::SetMatometeSiharaiData(QStringLiteral("20240101"), QStringLiteral("20241231"), 0);
    EXPECT_EQ(bookValue(paymentOf, {kept}).toLongLong(), 20240410);
    EXPECT_EQ(bookValue(paymentOf, {plain}).toLongLong(), 20240410);
    const QStringList said = shownThisTurn();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_FALSE(said.first().startsWith(QStringLiteral("実行結果"))) << said.first().toStdString();
}

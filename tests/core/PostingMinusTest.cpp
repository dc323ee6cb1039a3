// The one-time correction of entries made with negative amounts in the old
// form: its question, the side swap, the stamps, the counts and its state.
#include "core/PostingFixture.h"
#include "support/ReadSweep.h"

namespace {

class MinusTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        App.intMinusHoseiV2 = 0;
    }
    void TearDown() override
    {
        App.intMinusHoseiV2 = 0;
        PostingTest::TearDown();
    }

    // The correction asked about and answered yes, its result the state,
    // the book's rows and what `rest` adds, and whether a transaction was
    // left open.
    static ReadSweep::Command correction(std::function<QString()> rest)
    {
        ReadSweep::Command c;
        c.setUp = [] {
            App.intMinusHoseiV2 = 0;
            Platform::scriptedQuestionAnswers() = {1};
            Platform::recordedQuestions().clear();
        };
        c.run = [] { App.ConvMinusGyakuKanjo(); };
        c.result = [rest] {
            return QStringLiteral("state %1\n").arg(App.intMinusHoseiV2) +
                   sides(QStringLiteral("VededData")).join(u',') + u'\n' + rest() +
                   (operationDB::InTransaction(operationDB::VededDB) ? QStringLiteral("\nin a transaction")
                                                                     : QString());
        };
        c.tearDown = [] { Platform::scriptedQuestionAnswers().clear(); };
        return c;
    }

    static qint64 addVeded(qint64 kari, qint64 kariID, qint64 kariGaku, qint64 kasi, qint64 kasiID, qint64 kasiGaku,
                           const QVariant &memo2, qint64 hiduke = 20200101)
    {
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TuikaNitiji, "
                                "SyuseiNitiji, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, 'n', 't1', 't2', ?)"),
                 {hiduke, kari, kariID, kariGaku, kasi, kasiID, kasiGaku, memo2});
        return bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    }
    // The payment rows, as "VededDataID,date,card,paying account,amount,paid".
    static QStringList payments()
    {
        return bookRows(QStringLiteral("SELECT VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                                       "SiharaiKingaku, SiharaiSumi FROM SiharaiMisai ORDER BY SiharaiMisaiID"))
            .value_or(QStringList());
    }
    static void addPaymentRow(qint64 vededID, qint64 date, qint64 amount, qint64 sumi)
    {
        execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                                "SiharaiKingaku, SiharaiSumi) VALUES (?, ?, 1, 2, ?, ?)"),
                 {vededID, date, amount, sumi});
    }
    static void addTeiki(qint64 kari, qint64 kariID, qint64 kariGaku, qint64 kasi, qint64 kasiID, qint64 kasiGaku,
                         qint64 sakujo)
    {
        execBook(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, "
                                "JikaiNengetu, Sakujo) VALUES (5, 1, ?, ?, ?, ?, ?, ?, 'n', 202001, ?)"),
                 {kari, kariID, kariGaku, kasi, kasiID, kasiGaku, sakujo});
    }
    static QStringList sides(const QString &table)
    {
        QStringList rows;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                              "KasikataKamokuID, KasikataKingaku FROM ") +
               table + QStringLiteral(" ORDER BY rowid"));
        while (q.next())
            rows << QStringLiteral("%1/%2/%3 %4/%5/%6")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString());
        return rows;
    }
};

} // namespace

TEST_F(MinusTest, OldFormsAreSwappedAndNegatedAfterTheQuestion)
{
    addVeded(3, 1, 1000, 1, 1, 1000, QVariant());             // income on the debit side
    addVeded(1, 2, 500, 4, 3, 500, QStringLiteral("A'"));     // expense on the credit side
    addVeded(3, 2, 70, 4, 1, 70, QStringLiteral(""));         // both
    addVeded(4, 1, -300, 1, 1, -300, QStringLiteral("keep")); // the new form stays
    addTeiki(3, 1, 200, 1, 2, 200, 1);                        // hidden recurring entries count too
    addTeiki(4, 1, 100, 1, 2, 100, 0);
    setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    Platform::scriptedQuestionAnswers() = {1};

    App.ConvMinusGyakuKanjo();
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    const Platform::QuestionRecord q = Platform::recordedQuestions().first();
    EXPECT_EQ(q.type, 2);
    EXPECT_EQ(q.message, QStringLiteral("　マイナス入力について、補正の必要なレコードが4件あります。"
                                        "バックアップをお取りいただいた上で、補正を実行してください。"));
    EXPECT_EQ(q.explanation, QStringLiteral("　　・補正実行　　補正処理を実行します。\n"
                                            "　　・キャンセル　補正処理は行わず、次回家計簿起動時に改めてこの\n"
                                            "　　　　　　　　　メッセージを表示します。"));
    EXPECT_EQ(q.actionCaption, QStringLiteral("補正実行"));
    EXPECT_EQ(q.cancelCaption, QStringLiteral("キャンセル"));

    EXPECT_EQ(sides(QStringLiteral("VededData")),
              (QStringList{QStringLiteral("1/1/-1000 3/1/-1000"), QStringLiteral("4/3/-500 1/2/-500"),
                           QStringLiteral("4/1/-70 3/2/-70"), QStringLiteral("4/1/-300 1/1/-300")}));
    EXPECT_EQ(sides(QStringLiteral("Teiki")),
              (QStringList{QStringLiteral("1/2/-200 3/1/-200"), QStringLiteral("4/1/100 1/2/100")}));
    const QString stamp = QStringLiteral("マイナス金額調整v300d14（20240305102030）");
    QSqlQuery memo(operationDB::VededDB);
    memo.exec(QStringLiteral("SELECT Memo2, TuikaNitiji, SyuseiNitiji, Hiduke FROM VededData ORDER BY rowid"));
    const QStringList expectedMemo{stamp, QStringLiteral("A',") + stamp, stamp, QStringLiteral("keep")};
    for (const QString &expected : expectedMemo) {
        ASSERT_TRUE(memo.next());
        EXPECT_EQ(memo.value(0).toString(), expected);
        EXPECT_EQ(memo.value(1).toString() + memo.value(2).toString(), QStringLiteral("t1t2"));
        EXPECT_EQ(memo.value(3).toLongLong(), 20200101);
    }

    EXPECT_EQ(App.intMinusHoseiV2, 1);
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    const Platform::MessageRecord done = Platform::recordedMessages().first();
    EXPECT_EQ(done.message,
              QStringLiteral("　補正が完了しました。エラーは発生しませんでした。補正件数は以下のとおりです。"));
    EXPECT_EQ(done.explanation,
              QStringLiteral("　家計データ補正：3件（エラー：0件）\n　定期データ補正：1件（エラー：0件）"));

    // Done once: a later call reads nothing and asks nothing.
    addVeded(3, 1, 1, 1, 1, 1, QVariant());
    App.ConvMinusGyakuKanjo();
    EXPECT_EQ(Platform::recordedQuestions().size(), 1);
}

TEST_F(MinusTest, NothingToCorrectCancelAndAFailedCount)
{
    App.ConvMinusGyakuKanjo();
    EXPECT_EQ(App.intMinusHoseiV2, 2);
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());

    // Cancel or Esc: nothing changes and the next login asks again.
    App.intMinusHoseiV2 = 0;
    addTeiki(1, 1, 100, 4, 1, 100, 0);
    Platform::scriptedQuestionAnswers() = {2, -1};
    App.ConvMinusGyakuKanjo();
    App.ConvMinusGyakuKanjo();
    EXPECT_EQ(App.intMinusHoseiV2, 0);
    EXPECT_EQ(Platform::recordedQuestions().size(), 2);
    EXPECT_EQ(shownMessages(), (QStringList{QStringLiteral("　データ補正をキャンセルしました。"),
                                            QStringLiteral("　データ補正をキャンセルしました。")}));
    EXPECT_EQ(sides(QStringLiteral("Teiki")), QStringList{QStringLiteral("1/1/100 4/1/100")});

    // A count that cannot be made is said in words, the reason after them;
    // the state stays pending and the caller goes on.
    Platform::recordedMessages().clear();
    execBook(QStringLiteral("DROP TABLE Teiki"));
    App.ConvMinusGyakuKanjo();
    EXPECT_EQ(App.intMinusHoseiV2, 0);
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages()[0].message,
              QStringLiteral("マイナス入力の補正が必要か確認できませんでした。次回家計簿起動時に改めて確認します。"));
    EXPECT_TRUE(Platform::recordedMessages()[0].explanation.contains(QStringLiteral("表「Teiki」がありません")))
        << Platform::recordedMessages()[0].explanation.toStdString();
    EXPECT_EQ(Platform::recordedQuestions().size(), 2);
}

const QString kNotCorrected = QStringLiteral("マイナス入力の補正を実行できませんでした。データは何も変更していません。"
                                             "次回家計簿起動時に改めて補正のメッセージを表示します。");

// A row the book refuses, in either table, stops the correction whole: no
// row is kept, the state stays pending, and one box says so with the reason.
TEST_F(MinusTest, ARowTheBookRefusesCorrectsNothing)
{
    for (const char *table : {"VededData", "Teiki"}) {
        SCOPED_TRACE(table);
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("DELETE FROM Teiki"));
        for (int i = 1; i <= 5; ++i) {
            addVeded(3, 1, i, 1, 1, i, QVariant());
            addTeiki(3, 1, i, 1, 1, i, 0);
        }
        execBook(QStringLiteral("DROP TRIGGER IF EXISTS fail_three"));
        execBook(QStringLiteral("CREATE TEMP TRIGGER fail_three BEFORE UPDATE ON %1 WHEN OLD.KarikataKingaku = 3 "
                                "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                     .arg(QLatin1String(table)));
        const QStringList veded = sides(QStringLiteral("VededData")), teiki = sides(QStringLiteral("Teiki"));
        App.intMinusHoseiV2 = 0;
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers() = {1};
        App.ConvMinusGyakuKanjo();

        EXPECT_EQ(App.intMinusHoseiV2, 0);
        EXPECT_EQ(sides(QStringLiteral("VededData")), veded);
        EXPECT_EQ(sides(QStringLiteral("Teiki")), teiki);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Memo2 LIKE '%調整%'")).toLongLong(),
                  0);
        EXPECT_FALSE(operationDB::InTransaction(operationDB::VededDB));
        ASSERT_EQ(Platform::recordedMessages().size(), 1);
        EXPECT_EQ(Platform::recordedMessages()[0].message, kNotCorrected);
        EXPECT_TRUE(Platform::recordedMessages()[0].explanation.contains(QStringLiteral("forced failure")));
    }
    execBook(QStringLiteral("DROP TRIGGER fail_three"));
}

// The correction with each read of the book failing once in turn: every
// row corrected and the state done, or nothing changed, the state pending
// and one box. A read error in a row's UPDATE ends the transaction inside
// SQLite; the run never goes on to rewrite the next row outside it.
TEST_F(MinusTest, EachReadFailingCorrectsEveryRowOrNone)
{
    for (int i = 1; i <= 3; ++i) {
        addVeded(3, 1, 100 * i, 1, 1, 100 * i, QStringLiteral("m"));
        addTeiki(1, 1, 10 * i, 4, 1, 10 * i, 0);
    }
    const ReadSweep::Command c = correction([] {
        return sides(QStringLiteral("Teiki")).join(u',') + u'\n' +
               bookValue(QStringLiteral("SELECT group_concat(IFNULL(Memo2, ''), ',') FROM VededData")).toString();
    });
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("state 1\n1/1/-100 3/1/-100,")))
        << s.intactResult.toStdString();
    App.intMinusHoseiV2 = 0;
}

TEST_F(MinusTest, AnAmountStoredAsNoWholeNumberIsNeverRewritten)
{
    for (const QVariant &amount : {QVariant(600.5), operationDB::TextParam(QStringLiteral("abc"))}) {
        SCOPED_TRACE(amount.toString().toStdString());
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("DELETE FROM Teiki"));
        addVeded(3, 1, 100, 1, 1, 100, QVariant());
        addVeded(3, 1, 0, 1, 1, 0, QVariant());
        addTeiki(1, 1, 100, 4, 1, 100, 0);
        addTeiki(1, 1, 0, 4, 1, 0, 0);
        for (const QString table : {QStringLiteral("VededData"), QStringLiteral("Teiki")})
            execBook(QStringLiteral("UPDATE ") + table +
                         QStringLiteral(" SET KarikataKingaku = ?, KasikataKingaku = ? WHERE KarikataKingaku = 0"),
                     {amount, amount});
        const QString stored =
            QStringLiteral("SELECT group_concat(KarikataKanjo || '/' || quote(KarikataKingaku) || "
                           "'/' || KasikataKanjo || '/' || quote(KasikataKingaku) || '/' || "
                           "IFNULL(Memo2, ''), ' ') FROM VededData WHERE typeof(KarikataKingaku) <> 'integer'");
        const QString before = bookValue(stored).toString();
        const QString teikiBefore = sides(QStringLiteral("Teiki"))[1];
        App.intMinusHoseiV2 = 0;
        Platform::scriptedQuestionAnswers() = {1};
        Platform::recordedMessages().clear();
        App.ConvMinusGyakuKanjo();

        // The whole rows are corrected; the others stay exactly as stored and
        // count as errors, said once.
        EXPECT_EQ(sides(QStringLiteral("VededData"))[0], QStringLiteral("1/1/-100 3/1/-100"));
        EXPECT_EQ(sides(QStringLiteral("Teiki"))[0], QStringLiteral("4/1/-100 1/1/-100"));
        EXPECT_EQ(bookValue(stored).toString().toStdString(), before.toStdString());
        EXPECT_EQ(sides(QStringLiteral("Teiki"))[1], teikiBefore);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT typeof(KarikataKingaku) || typeof(KasikataKingaku) FROM Teiki "
                                           "WHERE KarikataKanjo = 1"))
                      .toString(),
                  amount.typeId() == QMetaType::Double ? QStringLiteral("realreal") : QStringLiteral("texttext"));
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages().count(HanyoMessageModule::TotalOutOfRangeMessage()), 1);
        ASSERT_EQ(Platform::recordedMessages().size(), 2);
        EXPECT_EQ(Platform::recordedMessages()[0].explanation,
                  QStringLiteral("　家計データ補正：1件（エラー：1件）\n　定期データ補正：1件（エラー：1件）"));
        EXPECT_EQ(App.intMinusHoseiV2, 1);
    }
}

// A refund onto the card in the old form (the card debited, an expense item
// credited) had no outstanding payment; corrected, it is a purchase of a
// negative amount on the card, and it gets the row that such a purchase
// booked today gets: dated by the card's rule, so that the payment run pays
// what the card owes. An entry whose old form had a payment row keeps what it
// has (paid, re-dated by the user, or dropped), and no other entry gets one.
TEST_F(MinusTest, ARefundOntoTheCardGetsThePaymentRowOfItsNewForm)
{
    // Closing on the 20th, paid on the 10th of the next month, a weekend
    // payment day moved to the next business day, from the bank.
    setCardRule(1, 2, 20, 0, 10, 2);
    const qint64 refund = addVeded(2, 1, 800, 4, 1, 800, QVariant(), 20200325);
    const qint64 incomeRedated = addVeded(3, 1, 500, 2, 1, 500, QVariant(), 20200325);
    addPaymentRow(incomeRedated, 20200620, 500, 0);
    const qint64 incomePaid = addVeded(3, 1, 300, 2, 1, 300, QVariant(), 20200325);
    addPaymentRow(incomePaid, 20200511, 300, 1);
    addVeded(3, 1, 200, 2, 1, 200, QVariant(), 20200325); // its row dropped by the user
    const qint64 refundWithRow = addVeded(2, 1, 90, 4, 1, 90, QVariant(), 20200325);
    addPaymentRow(refundWithRow, 20200701, -90, 0);
    addVeded(1, 1, 700, 4, 1, 700, QVariant(), 20200325); // a cash refund
    const QStringList before = payments();
    Platform::scriptedQuestionAnswers() = {1};
    App.ConvMinusGyakuKanjo();
    ASSERT_EQ(App.intMinusHoseiV2, 1);
    EXPECT_EQ(sides(QStringLiteral("VededData"))[0], QStringLiteral("4/1/-800 2/1/-800"));

    // Bought on 25 March after the closing: the April closing, paid on
    // Sunday 10 May, moved to Monday the 11th.
    EXPECT_EQ(payments(), before + QStringList{QStringLiteral("%1,20200511,1,2,-800,0").arg(refund)});
    EXPECT_TRUE(SiharaiModule::BoolSiharaiSyuseiAri);
    // The same purchase booked today gets the same row.
    const qint64 today = book(DateValue(2020, 3, 25), 4, 1, 2, 1, -800);
    EXPECT_EQ(payments().last(), QStringLiteral("%1,20200511,1,2,-800,0").arg(today));
    EXPECT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().explanation,
              QStringLiteral("　家計データ補正：6件（エラー：0件）\n　定期データ補正：0件（エラー：0件）"));
}

// The correction is whole or nothing with the payment rows too: a payment
// row the book refuses to write takes back every entry rewritten before it.
TEST_F(MinusTest, APaymentRowTheBookRefusesCorrectsNothing)
{
    setCardRule(1, 2, 20, 0, 10, 2);
    addVeded(3, 1, 100, 1, 1, 100, QVariant());
    addVeded(2, 1, 800, 4, 1, 800, QVariant(), 20200325);
    addVeded(3, 1, 100, 1, 1, 100, QVariant());
    const QStringList veded = sides(QStringLiteral("VededData"));
    failWritesOf(QStringLiteral("SiharaiMisai"), QStringLiteral("INSERT"));
    Platform::scriptedQuestionAnswers() = {1};
    App.ConvMinusGyakuKanjo();
    execBook(QStringLiteral("DROP TRIGGER fail_SiharaiMisai_INSERT"));

    EXPECT_EQ(App.intMinusHoseiV2, 0);
    EXPECT_EQ(sides(QStringLiteral("VededData")), veded);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Memo2 LIKE '%調整%'")).toLongLong(), 0);
    EXPECT_FALSE(operationDB::InTransaction(operationDB::VededDB));
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages()[0].message, kNotCorrected);
    EXPECT_TRUE(Platform::recordedMessages()[0].explanation.contains(QStringLiteral("forced failure")))
        << Platform::recordedMessages()[0].explanation.toStdString();
}

// Each read of the correction failing once in turn, the card's rule and the
// payment rows' among them: every entry corrected with its payment row, or
// nothing changed and one box.
TEST_F(MinusTest, EachReadFailingCorrectsEveryRowWithItsPaymentOrNone)
{
    setCardRule(1, 2, 20, 0, 10, 2);
    addVeded(2, 1, 800, 4, 1, 800, QStringLiteral("m"), 20200325);
    addVeded(3, 1, 100, 1, 1, 100, QStringLiteral("m"));
    addVeded(2, 2, 60, 4, 3, 60, QStringLiteral("m"), 20200430);
    const ReadSweep::Command c = correction([] { return payments().join(u' '); });
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.endsWith(QStringLiteral("1,20200511,1,2,-800,0 3,99999999,2,-1,-60,0")))
        << s.intactResult.toStdString();
    App.intMinusHoseiV2 = 0;
}

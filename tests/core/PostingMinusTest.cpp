// The one-time correction of entries made with negative amounts in the old
// form: its question, the side swap, the stamps, the counts and its state.
#include "core/PostingFixture.h"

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

    static void addVeded(qint64 kari, qint64 kariID, qint64 kariGaku, qint64 kasi, qint64 kasiID, qint64 kasiGaku,
                         const QVariant &memo2)
    {
        execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TuikaNitiji, "
                                "SyuseiNitiji, Memo2) VALUES (20200101, ?, ?, ?, ?, ?, ?, 'n', 't1', 't2', ?)"),
                 {kari, kariID, kariGaku, kasi, kasiID, kasiGaku, memo2});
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

    // A count that cannot be made is reported; the state stays pending and
    // the caller goes on.
    Platform::recordedMessages().clear();
    execBook(QStringLiteral("DROP TABLE Teiki"));
    App.ConvMinusGyakuKanjo();
    EXPECT_EQ(App.intMinusHoseiV2, 0);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("（no such table: Teiki）")))
        << shownMessages().first().toStdString();
    EXPECT_EQ(Platform::recordedQuestions().size(), 2);
}

TEST_F(MinusTest, AFailedRowIsCountedAndTheRestKept)
{
    for (int i = 1; i <= 5; ++i)
        addVeded(3, 1, i, 1, 1, i, QVariant());
    execBook(QStringLiteral("CREATE TEMP TRIGGER fail_three BEFORE UPDATE ON VededData WHEN OLD.KarikataKingaku = 3 "
                            "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    Platform::scriptedQuestionAnswers() = {1};
    App.ConvMinusGyakuKanjo();

    EXPECT_EQ(App.intMinusHoseiV2, 1);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE KarikataKanjo = 3")).toLongLong(), 1);
    ASSERT_EQ(Platform::recordedMessages().size(), 2);
    EXPECT_EQ(Platform::recordedMessages()[0].message, QStringLiteral("forced failure/マイナス金額調整"));
    EXPECT_EQ(Platform::recordedMessages()[1].message,
              QStringLiteral("　補正が完了しました。エラーが発生しました。補正及びエラー件数は以下のとおりです。"));
    EXPECT_EQ(Platform::recordedMessages()[1].explanation,
              QStringLiteral("　家計データ補正：4件（エラー：1件）\n　定期データ補正：0件（エラー：0件）"));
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

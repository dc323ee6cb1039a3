// Transactions: insert and rewrite with their payment rows in one database
// transaction, sums and balances, copy lines, and the name and diary lookups.
#include "core/KanjoKamokuModule.h"
#include "core/PostingSums.h"
#include "core/PostingFixture.h"
#include "support/TriggerRefusal.h"

// Books transactions through App and reads the stored rows back with SQL of its own, so that
// writing and reading are checked apart. Each transaction names a class and an item on the debit
// side (Karikata) and on the credit side (Kasikata); class 1 is assets, 2 debts, 3 income and 4
// expenses. Where a card rule is set, a purchase on that card also gets a row in SiharaiMisai, and
// the tests follow both tables through success, refusal and rollback. Sums and balances are then
// formed from the same transactions. All tests work on the shared App and operationDB::VededDB.
TEST_F(PostingTest, InsertStoresEveryColumnAsGiven)
{
    // The quote, comma and line break would end or split a text pasted straight into an SQL
    // statement; the value has to come back unchanged from both Naiyo and Memo1.
    const QString text = QStringLiteral("It's, a\nline");
    // This posting carries a time of 23:59 and the next one none. It becomes row 1, whose Hiduke
    // must still be the plain day 20240304.
    ASSERT_TRUE(App.NyuryokuVededData(DateValue(2024, 3, 4, 23, 59, 0), 4, 3, -1200, 1, 1, -1200, text, 7, text,
                                      QStringLiteral("stamp")));
    ASSERT_TRUE(
        App.NyuryokuVededData(DateValue(2024, 3, 4), 4, 3, -1200, 1, 1, -1200, text, 7, text, QStringLiteral("stamp")));
    EXPECT_EQ(count(QStringLiteral("VededData")), 2);
    QSqlQuery q(operationDB::VededDB);
    // SQLite keeps a type with each value, and toLongLong would also accept the text "20240304".
    // The typeof columns show that date and amount are really stored as numbers.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                      "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, TuikaNitiji, "
                                      "SyuseiNitiji, Junban, Memo1, Memo2, typeof(Hiduke), typeof(KarikataKingaku) "
                                      "FROM VededData ORDER BY VededDataID")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 1);
    EXPECT_EQ(q.value(1).toLongLong(), 20240304);
    EXPECT_EQ(q.value(2).toLongLong(), 4);
    EXPECT_EQ(q.value(3).toLongLong(), 3);
    EXPECT_EQ(q.value(4).toLongLong(), -1200);
    EXPECT_EQ(q.value(5).toLongLong(), 1);
    EXPECT_EQ(q.value(6).toLongLong(), 1);
    EXPECT_EQ(q.value(7).toLongLong(), -1200);
    EXPECT_EQ(q.value(8).toString(), text);
    EXPECT_EQ(q.value(9).toLongLong(), 7);
    // A new transaction gets the same time in its insert stamp and its change stamp; only a later
    // rewrite sets them apart.
    EXPECT_EQ(q.value(10).toString(), QStringLiteral("20240305102030"));
    EXPECT_EQ(q.value(11).toString(), QStringLiteral("20240305102030"));
    // The insert takes no Junban argument, so the column stays NULL until a rewrite supplies one.
    EXPECT_TRUE(q.value(12).isNull());
    EXPECT_EQ(q.value(13).toString(), text);
    EXPECT_EQ(q.value(14).toString(), QStringLiteral("stamp"));
    EXPECT_EQ(q.value(15).toString(), QStringLiteral("integer"));
    EXPECT_EQ(q.value(16).toString(), QStringLiteral("integer"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 2);
    // The credit side is 1/1, an asset and not a card, so nothing is left to be paid later.
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// A rewrite replaces all the values it is given and renews SyuseiNitiji, while TuikaNitiji keeps
// the time of the first booking.
TEST_F(PostingTest, UpdateRewritesEveryColumnButTheInsertStamp)
{
    const qint64 id = book(DateValue(2024, 3, 4), 4, 1, 1, 1, 500, QStringLiteral("昼食"));
    // The clock moves on before the rewrite; otherwise both stamps would read the same and a
    // wrongly renewed TuikaNitiji would go unnoticed.
    setNow(QDateTime(QDate(2024, 3, 6), QTime(7, 8, 9)));
    ASSERT_TRUE(App.SyuseiVededData(id, DateValue(2024, 3, 1), 4, 2, 600, 1, 2, 600, QStringLiteral("夕食"), 3, 9,
                                    QStringLiteral("m1"), QStringLiteral("m2")));
    // Joining with || gives NULL as soon as one part is NULL, so a single column left empty by the
    // rewrite fails the whole comparison.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Hiduke || ',' || KarikataKamokuID || ',' || KarikataKingaku || ',' || "
                                       "KasikataKamokuID || ',' || Naiyo || ',' || TukaID || ',' || Junban || ',' || "
                                       "Memo1 || ',' || Memo2 || ',' || TuikaNitiji || ',' || SyuseiNitiji "
                                       "FROM VededData"))
                  .toString(),
              QStringLiteral("20240301,2,600,2,夕食,3,9,m1,m2,20240305102030,20240306070809"));

    // No such transaction: false, nothing shown, nothing changed.
    EXPECT_FALSE(
        App.SyuseiVededData(id + 1, DateValue(2024, 3, 1), 4, 2, 1, 2, 1, 1, QString(), 0, 0, QString(), QString()));
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// A transaction and its payment row are written together or not at all. Refusals on SiharaiMisai
// let the first write go through and the second fail, which tests that the first is taken back.
TEST_F(PostingTest, APaymentRowThatCannotBeWrittenTakesItsTransactionBackOut)
{
    // Under this rule the purchase of 12 March falls due on 10 April, the 20240410 read back
    // further down.
    setCardRule(1, 2, 15, 0, 10, 2);
    // This purchase has to be booked before the refusals are set, since it needs its own payment
    // row.
    const qint64 id = book(DateValue(2024, 3, 12), 4, 1, 2, 1, 1500);
    const QVariant before = bookValue(QStringLiteral("SELECT Hiduke || ',' || KarikataKingaku || ',' || SyuseiNitiji "
                                                     "FROM VededData"));
    failWritesOf(QStringLiteral("SiharaiMisai"), QStringLiteral("INSERT"));
    failWritesOf(QStringLiteral("SiharaiMisai"), QStringLiteral("UPDATE"));
    // A rewrite into cash leaves no card to pay, so its payment row has to go. Refusing only
    // INSERT and UPDATE would not stop that.
    failWritesOf(QStringLiteral("SiharaiMisai"), QStringLiteral("DELETE"));
    Platform::recordedMessages().clear();

    // Insert: neither row stays.
    EXPECT_FALSE(
        App.NyuryokuVededData(DateValue(2024, 3, 13), 4, 1, 800, 2, 1, 800, QString(), 0, QString(), QString()));
    // The one row left in each table is the purchase of 1500 booked at the start.
    EXPECT_EQ(count(QStringLiteral("VededData")), 1);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 1);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_EQ(shownMessages().first(),
              QStringLiteral("家計データを登録できませんでした。") + TriggerRefused(QStringLiteral("forced failure")));

    // Rewrite on the card, and rewrite into cash: the transaction keeps its
    // old values.
    setNow(QDateTime(QDate(2024, 3, 7), QTime(1, 2, 3)));
    // Date, amount and clock all differ from the stored ones, so any part of the rewrite that
    // stayed behind would show in the comparison with the values taken before.
    EXPECT_FALSE(
        App.SyuseiVededData(id, DateValue(2024, 3, 20), 4, 1, 900, 2, 1, 900, QString(), 0, 0, QString(), QString()));
    EXPECT_FALSE(
        App.SyuseiVededData(id, DateValue(2024, 3, 20), 4, 1, 900, 1, 1, 900, QString(), 0, 0, QString(), QString()));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Hiduke || ',' || KarikataKingaku || ',' || SyuseiNitiji FROM "
                                       "VededData")),
              before);
    // The payment row must also keep its old due date and amount, or it would no longer match its
    // transaction.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT SiharaiHiduke || ',' || SiharaiKingaku FROM SiharaiMisai")).toString(),
              QStringLiteral("20240410,1500"));

    // A transaction that cannot be written shows the insert's own message.
    Platform::recordedMessages().clear();
    failWritesOf(QStringLiteral("VededData"), QStringLiteral("INSERT"));
    // Paid from 1/1, this posting needs no payment row, so the refusal can only come from
    // VededData itself.
    EXPECT_FALSE(
        App.NyuryokuVededData(DateValue(2024, 3, 13), 4, 1, 800, 1, 1, 800, QString(), 0, QString(), QString()));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("家計データを登録できませんでした。") +
                                           TriggerRefused(QStringLiteral("forced failure"))});
}

// SQLite does not nest BEGIN on one connection. A posting therefore has to notice an open
// transaction and leave its end to the caller; a commit of its own would make the first rows
// permanent.
TEST_F(PostingTest, APostingJoinsATransactionTheCallerHolds)
{
    setCardRule(1, 2, 15, 0, 10, 2);
    ASSERT_TRUE(operationDB::VededDB.transaction());
    for (int i = 0; i < 3; ++i)
        book(DateValue(2024, 3, 12), 4, 1, 2, 1, 100);
    // The rollback succeeds only while the caller's transaction is still open, and it must remove
    // all three transactions with their payment rows.
    ASSERT_TRUE(operationDB::VededDB.rollback());
    EXPECT_EQ(count(QStringLiteral("VededData")), 0);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);

    // The same posting under a commit shows that the empty tables above came from the rollback and
    // not from postings that never wrote.
    ASSERT_TRUE(operationDB::VededDB.transaction());
    book(DateValue(2024, 3, 12), 4, 1, 2, 1, 100);
    ASSERT_TRUE(operationDB::VededDB.commit());
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 1);
}

// A sum is the debit total less the credit total, so income and debts come out negative: the
// salary of 300 gives -300 for 3/1 and the card lunch -500 for 2/1.
TEST_F(PostingTest, SumsAreDebitMinusCreditWithInclusiveBounds)
{
    book(DateValue(2024, 3, 1), 4, 1, 1, 1, 500);   // lunch from the wallet
    book(DateValue(2024, 3, 10), 1, 2, 3, 1, 300);  // salary into the bank
    book(DateValue(2024, 3, 20), 4, 1, 2, 1, 500);  // lunch on the card
    book(DateValue(2024, 3, 31), 1, 1, 1, 2, 1000); // bank to wallet
    book(DateValue(2024, 4, 1), 4, 2, 1, 1, 70);

    // An id of 0 or -1 means the whole class here. For class 1 in March the debits are 300 + 1000
    // and the credits 500 + 1000, which gives -200; the transfer of 1000 cancels itself out. A
    // range whose start lies after its end gives 0.
    struct Case {
        qint64 kanjo, id;
        const char *from, *to;
        qint64 expected;
    } const cases[] = {
        {4, 1, "20240301", "20240331", 1000},  {3, 1, "00000000", "99999999", -300},
        {2, 1, "00000000", "99999999", -500},  {1, 1, "20240301", "20240331", 500},
        {1, 2, "20240301", "20240331", -700},  {1, 0, "20240331", "20240331", 0},
        {1, -1, "20240301", "20240331", -200}, {4, 0, "20240301", "20240401", 1070},
        {4, 1, "20240302", "20240319", 0},     {4, 1, "20240320", "20240301", 0},
        {4, 2, "20240401", "20240401", 70},    {4, 99, "00000000", "99999999", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(App.GetKanjoKamokuSyukei(c.kanjo, c.id, QString::fromLatin1(c.from), QString::fromLatin1(c.to)),
                  c.expected)
            << c.kanjo << "/" << c.id << " " << c.from << "-" << c.to;

    EXPECT_TRUE(App.GetKanjoKamokuAriNasi(4, 2, QStringLiteral("20240401"), QStringLiteral("20240401")));
    // With -1 the salary of that day is found under any item of class 3.
    EXPECT_TRUE(App.GetKanjoKamokuAriNasi(3, -1, QStringLiteral("20240310"), QStringLiteral("20240310")));
    // Unlike in the sums, an id of 0 does not stand for the whole class here: class 3 has the
    // salary, yet the answer is false.
    EXPECT_FALSE(App.GetKanjoKamokuAriNasi(3, 0, QStringLiteral("00000000"), QStringLiteral("99999999")));
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// A balance is the opening balance plus all movements up to and including the day. Debts carry
// negative amounts, so net worth is a plain addition: 10000 - 2000 = 8000.
TEST_F(PostingTest, BalancesAddOpeningBalancesAndLeaveHiddenAccountsOut)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 2"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -2000 WHERE HusaiID = 1"));
    EXPECT_EQ(App.GetAllZandaka(DateValue(2024, 3, 1), false), 8000);

    book(DateValue(2024, 3, 1), 4, 1, 2, 1, 500);  // card purchase that day counts
    book(DateValue(2024, 3, 2), 1, 1, 1, 2, 3000); // transfer: no change of the net worth
    book(DateValue(2024, 3, 3), 4, 1, 1, 1, 100);
    execBook(QStringLiteral("INSERT INTO Sisan (SisanID, Kamoku, KaisiZandaka, Junban, Sakujo) "
                            "VALUES (3, '隠し', 700, 9, 1)"));
    // The hidden account gets a movement as well as its opening balance, so both have to be left
    // out or counted together.
    book(DateValue(2024, 3, 1), 1, 3, 3, 1, 50);

    // The time of 12:00 must not matter. The card purchase of the same day counts, 8000 - 500 =
    // 7500, and the 50 on the hidden account does not.
    EXPECT_EQ(App.GetAllZandaka(DateValue(2024, 3, 1, 12, 0, 0), false), 7500);
    EXPECT_EQ(App.GetAllZandaka(DateValue(2024, 3, 3), false), 7400);
    // Counting hidden accounts adds the opening 700 and the movement of 50: 7400 + 750 = 8150.
    EXPECT_EQ(App.GetAllZandaka(DateValue(2024, 3, 3), true), 8150);

    const QList<PostingSums::KamokuZandaka> all = PostingSums::GetKamokuBetuZandaka(QStringLiteral("20240302"), false);
    QStringList shown;
    for (const PostingSums::KamokuZandaka &z : all)
        shown << QStringLiteral("%1/%2:%3").arg(z.kanjo).arg(z.kamokuID).arg(z.zandaka);
    // The accounts come by class and then by item, and 2/2 is listed though nothing was booked on
    // it. The four balances add up to 7500, as the transfer of the 2nd only moves money between
    // 1/1 and 1/2.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1/1:3000"), QStringLiteral("1/2:7000"), QStringLiteral("2/1:-2500"),
                                  QStringLiteral("2/2:0")}));
    EXPECT_EQ(PostingSums::GetKamokuBetuZandaka(QStringLiteral("20240302"), true).size(), 5);

    // These are movements only, without opening balances: item 1 has 3000 - 100 = 2900, and item 2
    // shows -3000 despite its opening 10000. The hidden item 3 is included.
    const QHash<qint64, qint64> items =
        PostingSums::GetKamokuBetuSyukei(1, QStringLiteral("20240301"), QStringLiteral("20240303"));
    EXPECT_EQ(items.value(1), 2900);
    EXPECT_EQ(items.value(2), -3000);
    EXPECT_EQ(items.value(3), 50);
}

// The copy line has seven fields parted by tabs: class, item and amount of the debit side, the
// same of the credit side, then the description.
TEST_F(PostingTest, CopyLineNamesBothSidesAndKeepsTheDescription)
{
    // A hidden item must still be named, since old transactions keep pointing to it.
    execBook(QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 1"));
    const qint64 expense = book(DateValue(2024, 3, 1), 4, 1, 1, 1, 1500, QStringLiteral("ランチ"));
    const qint64 refund = book(DateValue(2024, 3, 1), 2, 1, 3, 2, -25);
    const qint64 odd = book(DateValue(2024, 3, 1), 7, 1, 1, 2, 123456, QStringLiteral("a\tb"));
    EXPECT_EQ(App.DoCopyIOLB(expense), QStringLiteral("費用\t食費\t1500\t資産\t財布\t1500\tランチ"));
    EXPECT_EQ(App.DoCopyIOLB(refund), QStringLiteral("負債\t○○カード\t-25\t収益\t年金\t-25\t"));
    // Class 7 does not exist, so its class and item names stay empty but their tabs remain and the
    // later fields keep their places. The tab inside the description is copied as it is.
    EXPECT_EQ(App.DoCopyIOLB(odd), QStringLiteral("\t\t123456\t資産\t○○銀行\t123456\ta\tb"));
    // An ID without a transaction gives an empty text and shows no message.
    EXPECT_EQ(App.DoCopyIOLB(-1), QString());
    EXPECT_EQ(App.DoCopyIOLB(99), QString());
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// The lookup tells three outcomes apart: an entry, a day without one, and a read that failed.
TEST_F(PostingTest, DiaryLookups)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240305, ?)"), {QStringLiteral("晴れ\n散歩")});
    DateValue evening(2024, 3, 5, 21, 0, 0);
    EXPECT_EQ(App.GetDiary(DateValue(2024, 3, 5)).name, QStringLiteral("晴れ\n散歩"));
    EXPECT_TRUE(App.GetDiary(evening).found());
    EXPECT_EQ(App.GetDiary(evening).name, QStringLiteral("晴れ\n散歩"));
    // The lookup goes by the day alone, but the caller's value must keep its hour.
    EXPECT_EQ(evening.Hour(), 21);
    EXPECT_EQ(App.GetDiary(DateValue(2024, 3, 6)).state, KanjoKamokuModule::Lookup::State::NoRow);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());

    // A diary that cannot be read is no empty diary, and the look-up shows
    // nothing: its caller says it.
    execBook(QStringLiteral("DROP TABLE Diary"));
    const KanjoKamokuModule::Lookup gone = App.GetDiary(DateValue(2024, 3, 5));
    EXPECT_TRUE(gone.failed());
    EXPECT_EQ(gone.failureText(),
              QStringLiteral("データのファイルに必要な表または列がありません（表「Diary」がありません）"));
    // Also when the lookup is asked first after the table went away.
    operationDB::CloseKakeiboDB();
    EXPECT_EQ(App.GetDiary(DateValue(2024, 3, 5)).failureText(),
              QStringLiteral("データのファイルに必要な表または列がありません（表「Diary」がありません）"));
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// Closing the connection must not strand anything the posting or the sums hold on it; the next
// call opens the book again and goes on.
TEST_F(PostingTest, PostingGoesOnAfterTheBookConnectionWasClosedAndOpened)
{
    setCardRule(1, 2, 15, 0, 10, 2);
    book(DateValue(2024, 3, 12), 4, 1, 2, 1, 100);
    // Asking for the sum before the close matters: a total carried over unchanged would still read
    // -100 afterwards instead of -(100 + 200) = -300.
    EXPECT_EQ(App.GetKanjoKamokuSyukei(2, 1, QStringLiteral("00000000"), QStringLiteral("99999999")), -100);
    operationDB::CloseKakeiboDB();
    book(DateValue(2024, 3, 13), 4, 1, 2, 1, 200);
    EXPECT_EQ(App.GetKanjoKamokuSyukei(2, 1, QStringLiteral("00000000"), QStringLiteral("99999999")), -300);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 2);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

namespace {

// Debit total minus credit total read straight from the transactions.
qint64 referenceSum(qint64 kanjo, qint64 id, qint64 from, qint64 to)
{
    // Builds the total of one side; the column prefix picks debit or credit. IFNULL is needed
    // because SUM over no rows is NULL, and an id below 1 drops the item condition so that the
    // whole class is counted.
    auto side = [&](const QString &s) {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT IFNULL(SUM(%1Kingaku), 0) FROM VededData WHERE %1Kanjo = %2 AND Hiduke >= %3 "
                              "AND Hiduke <= %4")
                   .arg(s)
                   .arg(kanjo)
                   .arg(from)
                   .arg(to) +
               (id >= 1 ? QStringLiteral(" AND %1KamokuID = %2").arg(s).arg(id) : QString()));
        return q.next() ? q.value(0).toLongLong() : -999999;
    };
    return side(QStringLiteral("Karikata")) - side(QStringLiteral("Kasikata"));
}

// Debit total minus credit total per ID of a class, read straight from the
// transactions; rows without an ID count under 0.
QHash<qint64, qint64> referenceByID(qint64 kanjo, qint64 from, qint64 to)
{
    QSqlQuery q(operationDB::VededDB);
    // Credits enter with a minus sign, so one SUM gives debit less credit. UNION ALL is required,
    // as UNION would merge equal rows and lose the second of two equal amounts for the same item.
    q.exec(QStringLiteral("SELECT id, SUM(t) FROM (SELECT KarikataKamokuID AS id, KarikataKingaku AS t FROM VededData "
                          "WHERE KarikataKanjo = %1 AND Hiduke >= %2 AND Hiduke <= %3 UNION ALL "
                          "SELECT KasikataKamokuID, -KasikataKingaku FROM VededData WHERE KasikataKanjo = %1 "
                          "AND Hiduke >= %2 AND Hiduke <= %3) GROUP BY id")
               .arg(kanjo)
               .arg(from)
               .arg(to));
    // NULL and the text 'x' form separate groups in SQL, but toLongLong turns both into 0. Adding
    // instead of assigning keeps both: 80 and 9 give 89 for class 4.
    QHash<qint64, qint64> sums;
    while (q.next())
        sums[q.value(0).toLongLong()] += q.value(1).toLongLong();
    return sums;
}

} // namespace

// Compares the program's sums with totals read directly from the transactions after each kind of
// write, so any total that is not kept in step with the book shows up together with the step that
// caused it.
TEST_F(PostingTest, SumsOverManyMonthsFollowEveryWriteOfTheBook)
{
    setCardRule(1, 2, 15, 0, 10, 2);
    auto check = [&](const char *step) {
        // Some ranges begin and end on month edges and others cut into a month, such as 20230115
        // to 20240620; one is a single day, and one ends on a leap day.
        const qint64 ranges[][2] = {{0, 99999999},        {20230115, 20240620}, {20230101, 20231231},
                                    {20230301, 20230430}, {20220101, 20240229}, {20240301, 20240301}};
        for (const auto &r : ranges)
            for (const auto &[kanjo, id] : std::initializer_list<std::pair<int, int>>{
                     {1, 1}, {1, 2}, {1, -1}, {2, 1}, {3, 0}, {4, 1}, {4, 2}, {4, 0}})
                EXPECT_EQ(App.GetKanjoKamokuSyukei(kanjo, id, QString::number(r[0]).rightJustified(8, u'0'),
                                                   QString::number(r[1])),
                          referenceSum(kanjo, id, r[0], r[1]))
                    << step << ": " << kanjo << "/" << id << " " << r[0] << "-" << r[1];
        qint64 net = 0;
        for (const PostingSums::KamokuZandaka &z :
             PostingSums::GetKamokuBetuZandaka(QStringLiteral("20240115"), true)) {
            // The reference knows transactions only, so this comparison holds as long as no
            // opening balances are set in this test.
            EXPECT_EQ(z.zandaka, referenceSum(z.kanjo, z.kamokuID, 0, 20240115)) << step << ": " << z.kamokuID;
            net += z.zandaka;
        }
        EXPECT_EQ(App.GetAllZandaka(DateValue(2024, 1, 15), true), net) << step;
        const QHash<qint64, qint64> items =
            PostingSums::GetKamokuBetuSyukei(4, QStringLiteral("20230110"), QStringLiteral("20240105"));
        for (qint64 id = 1; id <= 3; ++id)
            EXPECT_EQ(items.value(id), referenceSum(4, id, 20230110, 20240105)) << step << ": item " << id;
        // Every ID with transactions in the range and no other, also IDs
        // outside the chart and rows without an ID.
        for (const auto &r : ranges)
            for (const qint64 kanjo : {1, 4})
                EXPECT_EQ(PostingSums::GetKamokuBetuSyukei(kanjo, QString::number(r[0]).rightJustified(8, u'0'),
                                                           QString::number(r[1])),
                          referenceByID(kanjo, r[0], r[1]))
                    << step << ": class " << kanjo << " " << r[0] << "-" << r[1];
    };

    // Three years of entries, one every nine days, on the wallet, the bank
    // and the card, and a few rows that the program never writes: an item
    // outside the chart, a row without IDs, IDs stored as text.
    DateValue d(2022, 1, 3);
    for (int i = 0; i < 120; ++i, d.addDays(9)) {
        // The three expense items take turns, and every third purchase goes on a card. For i = 5
        // it is item 3 on 2/2 for 105.
        book(d, 4, 1 + i % 3, i % 3 == 2 ? 2 : 1, 1 + i % 2, 100 + i);
        if (i % 10 == 0)
            book(d, 1, 2, 3, 1, 5000);
    }
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku) VALUES "
                            "(20230505, 4, 99, 700, 1, 1, 700), (20230606, 4, NULL, 80, 1, NULL, 80), "
                            "(20231010, 4, 'x', 9, 1, 'x', 9)"));
    check("built");

    // Later writes through the connection: insert, update, raw update of an
    // amount and of a date, delete.
    book(DateValue(2023, 5, 5), 4, 1, 1, 1, 777);
    // The rewrite below moves this entry to an earlier year, to another item and from card to
    // bank, so the old 300 must leave its sums and 450 must enter others.
    const qint64 id = book(DateValue(2023, 6, 6), 4, 2, 2, 1, 300);
    ASSERT_TRUE(
        App.SyuseiVededData(id, DateValue(2022, 12, 31), 4, 3, 450, 1, 2, 450, QString(), 0, 0, QString(), QString()));
    execBook(QStringLiteral("UPDATE VededData SET KasikataKingaku = KasikataKingaku * 2, "
                            "KarikataKingaku = KarikataKingaku * 2 WHERE VededDataID % 7 = 0"));
    // Adding 100 to a yyyymmdd number moves it on one month, 20230505 to 20230605. A December date
    // would get month 13, which still compares as a plain number.
    execBook(QStringLiteral("UPDATE VededData SET Hiduke = Hiduke + 100 WHERE VededDataID % 11 = 0"));
    execBook(QStringLiteral("DELETE FROM VededData WHERE VededDataID % 13 = 0"));
    check("written");

    // Undone writes are undone in the sums.
    ASSERT_TRUE(operationDB::VededDB.transaction());
    book(DateValue(2023, 3, 3), 4, 1, 1, 1, 100000);
    // Deletions are undone along with the large insert, so sums have to recover both removed and
    // added amounts.
    execBook(QStringLiteral("DELETE FROM VededData WHERE VededDataID % 5 = 0"));
    ASSERT_TRUE(operationDB::VededDB.rollback());
    failWritesOf(QStringLiteral("SiharaiMisai"), QStringLiteral("INSERT"));
    Platform::recordedMessages().clear();
    EXPECT_FALSE(
        App.NyuryokuVededData(DateValue(2023, 3, 3), 4, 1, 5555, 2, 1, 5555, QString(), 0, QString(), QString()));
    check("undone");

    // A reopened connection, here while a caller walks the accounts with a
    // query of its own.
    operationDB::CloseKakeiboDB();
    // This posting opens the connection again, so it must come before the query below, which needs
    // an open one. Being paid from the bank, it needs no payment row.
    book(DateValue(2023, 8, 8), 4, 2, 1, 2, 999);
    QSqlQuery accounts(operationDB::VededDB);
    ASSERT_TRUE(accounts.exec(QStringLiteral("SELECT SisanID FROM Sisan")));
    while (accounts.next()) {
        // The outer query is still part-way through its rows here, so forming the sums must
        // neither disturb it nor fail because of it.
        const qint64 sisan = accounts.value(0).toLongLong();
        EXPECT_EQ(App.GetKanjoKamokuSyukei(1, sisan, QStringLiteral("00000000"), QStringLiteral("99999999")),
                  referenceSum(1, sisan, 0, 99999999));
    }
    check("reopened");
}

// Lookups, opening balances and the default chart of accounts.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <functional>
#include <limits>

#include "core/KanjoKamokuModule.h"
#include "core/SiharaiModule.h"
#include "support/BookFixture.h"
#include "support/CheckedLookups.h"

using namespace KanjoKamokuModule;
using CheckedLookups::number;
using CheckedLookups::text;

namespace {

// Rows of a table as "ID|Kamoku|Junban|Sakujo|..." texts in ID order.
QStringList rows(const QString &sql)
{
    QStringList out;
    QSqlQuery q(operationDB::VededDB);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    while (q.next()) {
        QStringList fields;
        // A NULL column becomes the text NULL, so the expected rows can tell it from 0 or an empty
        // text. If the query fails, EXPECT_TRUE records that, the loop finds no row and the caller
        // gets an empty list.
        for (int i = 0; i < q.record().count(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << fields.join(u'|');
    }
    return out;
}

// Adds one transaction with 100 on both sides; the kari arguments are the debit side and the kasi
// arguments the credit side. It has to return void because ASSERT_TRUE leaves the function with a
// plain return. That return ends only this helper, so the calling test still runs on after a
// failed insert.
void addTransaction(qint64 hiduke, qint64 kariKanjo, qint64 kariID, qint64 kasiKanjo, qint64 kasiID,
                    const QString &naiyo = QStringLiteral("x"))
{
    QSqlQuery q(operationDB::VededDB);
    q.prepare(
        QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                       "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo) VALUES (?, ?, ?, 100, ?, ?, 100, ?)"));
    // The values bind by position, so this list must keep the order of the six placeholders; the
    // two amounts are literals in the SQL and take no value.
    for (const QVariant &v : QVariantList{hiduke, kariKanjo, kariID, kasiKanjo, kasiID, naiyo})
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

// The sum of the opening balances; a sum that cannot be read fails the test.
qint64 openingSum(qint64 kanjo, bool includeHidden)
{
    bool ok = false;
    const qint64 sum = GetKaisiZandakaAll(kanjo, includeHidden, ok);
    // A sum outside the 64-bit range still passes here: GetKaisiZandakaAll then reports ok as true
    // and returns TomekariApp::KeisanHuno, which the caller has to compare for.
    EXPECT_TRUE(ok);
    return sum;
}

} // namespace

using KanjoKamokuLookupTest = BookTest;

TEST_F(KanjoKamokuLookupTest, DefaultChartHasItsRowsIdsNamesAndOrder)
{
    // The lists compare by position, so ORDER BY on the ID is needed. "1|食費|1|0|0|0" reads as ID
    // 1, the name, place 1, not hidden, group 0 and budget 0.
    EXPECT_EQ(rows("SELECT HiyoID, Kamoku, Junban, Sakujo, GroupID, Yosan FROM Hiyo ORDER BY HiyoID"),
              QStringList({"1|食費|1|0|0|0", "2|水道光熱費|2|0|0|0", "3|日用品費|3|0|0|0", "4|通信費|4|0|0|0",
                           "5|娯楽費|5|0|0|0", "6|交通費|6|0|0|0", "7|美容費|7|0|0|0", "8|被服費|8|0|0|0",
                           "9|教育費|9|0|0|0", "10|交際費|10|0|0|0", "11|住居費|11|0|0|0", "12|医療費|12|0|0|0",
                           "13|保険料|13|0|0|0", "14|税金|14|0|0|0", "15|その他|15|0|0|0"}));
    EXPECT_EQ(rows("SELECT SyuekiID, Kamoku, Junban, Sakujo, GroupID FROM Syueki ORDER BY SyuekiID"),
              QStringList({"1|給料|1|0|0", "2|年金|2|0|0", "3|報酬|3|0|0", "4|利子|4|0|0"}));
    // Accounts start with a NULL group while the items above start with group 0, and both account
    // rows point at currency 1, the one row of TukaKanri.
    EXPECT_EQ(rows("SELECT SisanID, Kamoku, Junban, Sakujo, GroupID, TukaID, KaisiZandaka, KaisiHiduke FROM Sisan "
                   "ORDER BY SisanID"),
              QStringList({"1|財布|1|0|NULL|1|0|0", "2|○○銀行|2|0|NULL|1|0|0"}));
    // After the two zero opening columns come payment account 0, then -1 for both closing-day
    // columns and 0 for both payment-day columns.
    EXPECT_EQ(rows("SELECT HusaiID, Kamoku, Junban, Sakujo, GroupID, TukaID, KaisiZandaka, KaisiHiduke, "
                   "KessaiKouzaID, HyojunSimeBi, HyojunSimeDoniti, HyojunKessaiBi, HyojunKessaiDoniti FROM Husai "
                   "ORDER BY HusaiID"),
              QStringList({"1|○○カード|1|0|NULL|1|0|0|0|-1|-1|0|0", "2|△△ローン|2|0|NULL|1|0|0|0|-1|-1|0|0"}));
    EXPECT_EQ(rows("SELECT TukaID, Tuka, Syosu, Junban, Sakujo FROM TukaKanri"), QStringList({"1|円|0|1|0"}));
}

TEST_F(KanjoKamokuLookupTest, NameLookupsMatchExactlyAndHonourTheHiddenFlag)
{
    execBook("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 1");
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2");
    // The default chart has four income rows, so this one gets ID 5, which is expected below. Its
    // Latin name makes the case and width checks possible.
    execBook("INSERT INTO Syueki (Kamoku, Sakujo) VALUES ('Bonus', 0)");

    // The same hidden item gives -1 without the flag and its ID 1 with it. Look-ups from ID to
    // name take no such flag and find hidden rows as well.
    EXPECT_EQ(number(LookupKamokuID(4, "食費", false)), -1);
    EXPECT_EQ(number(LookupKamokuID(4, "食費", true)), 1);
    EXPECT_EQ(text(LookupKamokuMei(4, 1)), "食費"); // old transactions keep the name of a hidden item
    EXPECT_EQ(number(LookupKouzaTukaID(1, 2, false)), -1);
    EXPECT_EQ(number(LookupKouzaTukaID(1, 2, true)), 1);
    EXPECT_EQ(number(LookupKamokuID(1, "○○銀行", true)), 2);
    EXPECT_EQ(number(LookupKamokuID(2, "△△ローン", false)), 2);
    EXPECT_EQ(number(LookupKamokuID(3, "Bonus", false)), 5);

    // No trimming, no case folding, no width folding.
    for (const char *near : {"給料 ", " 給料", "bonus", "Ｂｏｎｕｓ", ""})
        EXPECT_EQ(number(LookupKamokuID(3, QString::fromUtf8(near), true)), -1) << near;

    // Not found is no failure, and nothing is shown.
    EXPECT_EQ(text(LookupKamokuMei(4, 999)), "<none>");
    EXPECT_EQ(text(LookupKamokuMei(1, 0)), "<none>");
    EXPECT_EQ(number(LookupTukaID("ドル")), -1);
    EXPECT_EQ(text(LookupTukaMei(2)), "<none>");
    EXPECT_EQ(number(LookupKouzaTukaID(2, 99, true)), -1);
    EXPECT_EQ(number(LookupKouzaTukaID(3, 1, true)), -1); // an item has no currency
    EXPECT_EQ(text(LookupKamokuMei(2, 1)), "○○カード");
    EXPECT_EQ(text(LookupTukaMei(1)), "円");
    EXPECT_EQ(number(LookupTukaID("円")), 1);
    EXPECT_TRUE(shownMessages().isEmpty());

    // A found account without a currency reads 0, not "not found".
    execBook("UPDATE Husai SET TukaID = NULL WHERE HusaiID = 1");
    // The three outcomes stay apart: 1 for an account with the currency 円, 0 for an account whose
    // TukaID is NULL, and -1 for an account that does not exist.
    EXPECT_EQ(number(LookupKouzaTukaID(2, 1, false)), 0);
}

TEST_F(KanjoKamokuLookupTest, ClassNamesDispatchAndPairCheck)
{
    // The position in this list gives the class ID: 1 is assets, 2 liabilities, 3 income and 4
    // expenses. The other tests pass these numbers as the first argument.
    const QStringList names{"資産", "負債", "収益", "費用"};
    for (qint64 k = 1; k <= 4; ++k) {
        EXPECT_EQ(GetKanjoMei(k), names[k - 1]);
        EXPECT_EQ(GetKanjoID(names[k - 1]), k);
    }
    // Outside 1 to 4 there is no class: the name is empty, and an unknown name gives ID 0. A
    // trailing space is enough to make a name unknown.
    EXPECT_EQ(GetKanjoMei(0), "");
    EXPECT_EQ(GetKanjoMei(5), "");
    EXPECT_EQ(GetKanjoID("資産 "), 0);
    EXPECT_EQ(GetKanjoID(""), 0);

    // A class number outside 1 to 4 counts as "not found" and not as a failed read, so no message
    // results from it.
    EXPECT_EQ(number(LookupKamokuID(0, "食費", true)), -1);
    EXPECT_EQ(number(LookupKamokuID(5, "食費", true)), -1);
    EXPECT_EQ(number(LookupKamokuID(3, "食費", true)), -1); // a valid class without the name
    EXPECT_EQ(text(LookupKamokuMei(0, 1)), "<none>");

    // Rows: debit class 0..5; columns: credit class 0..5.
    const bool allowed[6][6] = {{0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0},
                                {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    // All 36 pairs are tried, including the invalid classes 0 and 5, which must be refused on
    // either side. For example, debit 4 with credit 1 (an expense paid from an asset) is allowed,
    // while debit 4 with credit 3 is not, and income is refused as a debit with every credit
    // class.
    for (int kari = 0; kari < 6; ++kari)
        for (int kasi = 0; kasi < 6; ++kasi)
            EXPECT_EQ(BoolCheckKasiKariKanjo(kari, kasi), allowed[kari][kasi]) << kari << "," << kasi;
}

namespace {
// One look-up with the failure it must report. The call is stored instead of its result because
// the test runs it twice, first without a connection and then with its table renamed.
struct FailingLookup {
    const char *what;
    std::function<Lookup()> call;
    const char *table; // dropped to make the query fail
    const char *tag;
};

// The table must be the one the query reads, which need not be the table of the class: the first
// date and the item guess read VededData. A new look-up is covered by both passes once it has an
// entry here.
const FailingLookup kFailingLookups[] = {
    {"asset ID", [] { return LookupKamokuID(1, "財布", true); }, "Sisan", "/資産ID取得"},
    {"liability ID", [] { return LookupKamokuID(2, "x", false); }, "Husai", "/負債ID取得"},
    {"income ID", [] { return LookupKamokuID(3, "x", false); }, "Syueki", "/収益番号取得"},
    {"expense ID", [] { return LookupKamokuID(4, "x", false); }, "Hiyo", "(費用番号取得時)"},
    {"currency ID", [] { return LookupTukaID("円"); }, "TukaKanri", "/通貨名取得"},
    {"asset name", [] { return LookupKamokuMei(1, 1); }, "Sisan", "/資産名取得"},
    {"liability name", [] { return LookupKamokuMei(2, 1); }, "Husai", "/負債名取得"},
    {"income name", [] { return LookupKamokuMei(3, 1); }, "Syueki", "/収益名取得"},
    {"expense name", [] { return LookupKamokuMei(4, 1); }, "Hiyo", "/費用名取得"},
    {"currency name", [] { return LookupTukaMei(1); }, "TukaKanri", "/通貨名取得"},
    {"asset currency", [] { return LookupKouzaTukaID(1, 1, true); }, "Sisan", "/通貨取得（資産）"},
    {"liability currency", [] { return LookupKouzaTukaID(2, 1, false); }, "Husai", "/通貨取得（負債）"},
    {"asset opening balance", [] { return LookupKaisiZandaka(1, 1); }, "Sisan", "/資産開始残高取得"},
    {"liability opening balance", [] { return LookupKaisiZandaka(2, 1); }, "Husai", "/負債開始残高取得"},
    {"card rule", [] { return LookupHusaiKessaiKouza(1); }, "Husai", "/支払口座取得"},
    {"order", [] { return LookupKamokuJunban(4, 1); }, "Hiyo", "/科目表示順取得"},
    {"first date", [] { return LookupJissituKaisiDate(1, 1); }, "VededData", "/開始日取得"},
    {"item guess", [] { return LookupKamokuFromNaiyo(4, "x", 1, false, 1); }, "VededData", "/科目推測"},
};
} // namespace

// Without a connection, or on a book that lost the table, every look-up
// fails with its reason (no tag after it for a box) and its tag, holds no
// value, and shows nothing.
TEST_F(KanjoKamokuLookupTest, EveryLookupFailsWithItsReasonAndTagAndShowsNothing)
{
    // A QSqlDatabase is a handle to a shared connection, so this copy keeps the book's connection
    // reachable while VededDB points elsewhere.
    const QSqlDatabase book = operationDB::VededDB;
    QSqlDatabase broken = QSqlDatabase::addDatabase("QSQLITE", "KanjoKamokuBroken");
    // The folder does not exist and the connection is not opened, so each look-up has to notice
    // that by itself.
    broken.setDatabaseName(root() + "/no/such/folder/book.sqlite");
    operationDB::VededDB = broken;
    for (const FailingLookup &f : kFailingLookups) {
        const Lookup l = f.call();
        EXPECT_TRUE(l.failed()) << f.what;
        EXPECT_EQ(l.failureText(), QStringLiteral("db接続できていない")) << f.what;
    }
    // VededDB and the local handle must both let go of the broken connection before
    // removeDatabase, because Qt warns about a connection that is still in use and its queries
    // stop working.
    operationDB::VededDB = book;
    broken = QSqlDatabase();
    QSqlDatabase::removeDatabase("KanjoKamokuBroken");

    // Renaming keeps the rows, and the old name comes back at the end of each round. So each entry
    // fails on its own table alone, and the name Kept is free for the next one.
    for (const FailingLookup &f : kFailingLookups) {
        execBook(QStringLiteral("ALTER TABLE %1 RENAME TO Kept").arg(f.table));
        const Lookup l = f.call();
        EXPECT_TRUE(l.failed()) << f.what;
        // Since a failed look-up leaves an empty name and the number 0, a caller has to ask for
        // the state before it uses either value.
        EXPECT_TRUE(l.name.isEmpty() && l.number == 0) << f.what;
        EXPECT_TRUE(l.reason.contains(QStringLiteral("表「%1」がありません").arg(f.table))) << l.reason.toStdString();
        EXPECT_EQ(l.failureText(), l.reason) << f.what;
        EXPECT_EQ(l.tag, QString::fromUtf8(f.tag)) << f.what;
        execBook(QStringLiteral("ALTER TABLE Kept RENAME TO %1").arg(f.table));
    }
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(KanjoKamokuLookupTest, OpeningBalancesKeepTheLiabilitySign)
{
    // The default accounts open with 0, so only these three count: 800, a hidden 200 and a card
    // with -300.
    const qint64 bank = TuikaSisanKamoku("口座A", 0, 1, 800, "00000000");
    const qint64 hidden = TuikaSisanKamoku("口座B", 0, 1, 200, "00000000");
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = ?", {hidden});
    const qint64 card = TuikaHusaiKamoku("カードA", 0, 1, -300, "00000000", -1, 15, 0, 110, 2);

    EXPECT_EQ(number(LookupKaisiZandaka(1, bank)), 800);
    EXPECT_EQ(number(LookupKaisiZandaka(1, hidden)), 200);
    EXPECT_EQ(number(LookupKaisiZandaka(2, card)), -300);
    EXPECT_EQ(number(LookupKaisiZandaka(2, card)), -300);
    EXPECT_EQ(number(LookupKaisiZandaka(4, 1)), 0); // an item has none
    EXPECT_EQ(number(LookupKaisiZandaka(1, 999)), -1);

    // Class 0 adds assets and liabilities with their stored signs: 800 - 300 = 500, and with the
    // hidden 200 it is 700. Income and expenses have no opening balance, so class 3 gives 0.
    EXPECT_EQ(openingSum(0, false), 500);
    EXPECT_EQ(openingSum(0, true), 700);
    EXPECT_EQ(openingSum(1, false), 800);
    EXPECT_EQ(openingSum(1, true), 1000);
    EXPECT_EQ(openingSum(2, true), -300);
    EXPECT_EQ(openingSum(3, true), 0);

    // Amounts beyond the exact range of a double stay exact.
    execBook("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = ?", {qint64(9007199254740993), bank});
    // This is 2^53 + 1; passing through a double would turn it into 9007199254740992.
    EXPECT_EQ(openingSum(1, false), qint64(9007199254740993));
    EXPECT_TRUE(shownMessages().isEmpty());

    // Opening balances whose sum leaves the 64-bit range, as only a damaged
    // book holds them: the sum fails and says so once, never 0 or wrapped,
    // whether the database or the program adds them.
    const qint64 half = std::numeric_limits<qint64>::max() / 2 + 1;
    // half is 2^62. One such balance fits, but two make 2^63, one more than the largest qint64.
    execBook("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID IN (?, ?)", {half, bank, hidden});
    EXPECT_EQ(openingSum(1, false), half);
    EXPECT_EQ(openingSum(1, true), TomekariApp::KeisanHuno);
    EXPECT_EQ(openingSum(0, true), TomekariApp::KeisanHuno);
    execBook("UPDATE Husai SET KaisiZandaka = ? WHERE HusaiID = ?", {half, card});
    EXPECT_EQ(openingSum(2, false), half);
    // Here each class alone still fits, as the hidden account is left out; only adding the asset
    // sum to the liability sum leaves the range.
    EXPECT_EQ(openingSum(0, false), TomekariApp::KeisanHuno);
    // The message is read only after pending events have run. Three sums overflowed above, yet a
    // single message is expected.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});

    // A sum that cannot be read is no sum of 0: the caller is told.
    Platform::recordedMessages().clear();
    execBook("ALTER TABLE Husai RENAME TO Kept");
    // ok starts with the opposite of the expected value, so the check proves that the function
    // sets it. The returned 0 means nothing while ok is false.
    bool ok = true;
    EXPECT_EQ(GetKaisiZandakaAll(0, true, ok), 0);
    EXPECT_FALSE(ok);
    // Class 1 does not need the renamed Husai table, so the read succeeds and ok goes back to
    // true, although the sum itself is out of range.
    EXPECT_EQ(GetKaisiZandakaAll(1, true, ok), TomekariApp::KeisanHuno);
    EXPECT_TRUE(ok);
    execBook("ALTER TABLE Kept RENAME TO Husai");
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

TEST_F(KanjoKamokuLookupTest, StartDates)
{
    // With no transactions there is no first date, even for the whole book.
    EXPECT_EQ(text(LookupJissituKaisiDate(0, 0)), "<none>");
    addTransaction(20240310, 4, 1, 1, 1);
    addTransaction(20240105, 4, 2, 2, 1); // the card only on the credit side
    addTransaction(20240220, 1, 2, 2, 1);

    // Liability 1 is on the credit side on 20240105 and 20240220, and the earlier date is
    // returned.
    EXPECT_EQ(text(LookupJissituKaisiDate(2, 1)), "20240105");
    EXPECT_EQ(text(LookupJissituKaisiDate(1, 1)), "20240310");
    EXPECT_EQ(text(LookupJissituKaisiDate(1, 2)), "20240220");
    EXPECT_EQ(text(LookupJissituKaisiDate(3, 1)), "<none>");
    // A 0 for either the class or the ID asks for the whole book. Class 1 with ID 0 shows this:
    // the first asset transaction is on 20240220, but the answer is 20240105.
    EXPECT_EQ(text(LookupJissituKaisiDate(0, 1)), "20240105");
    EXPECT_EQ(text(LookupJissituKaisiDate(1, 0)), "20240105");
    // The earlier side wins whichever side it is.
    addTransaction(20240301, 1, 1, 3, 1);
    // The rows above and here put the earlier date on the debit side: asset 1 moves from 20240310
    // to 20240301, and liability 1 from 20240105 to 20231231.
    addTransaction(20231231, 2, 1, 3, 1);
    EXPECT_EQ(text(LookupJissituKaisiDate(1, 1)), "20240301");
    EXPECT_EQ(text(LookupJissituKaisiDate(2, 1)), "20231231");

    execBook("UPDATE Sisan SET KaisiHiduke = 20200101");
    // The stored opening date does not show in this result: it stays "00000000" with 20200101 in
    // every asset row.
    EXPECT_EQ(GetKaisiDate(1, 1), "00000000");
    EXPECT_EQ(GetKaisiDate(0, 0), "00000000");
}

// The checked look-ups tell a row that is not there from a read that failed,
// and show nothing either way: the caller says the failure.
TEST_F(KanjoKamokuLookupTest, CheckedLookupsTellNoRowFromAFailedReadAndShowNothing)
{
    Platform::recordedMessages().clear();
    const Lookup found = LookupKamokuMei(4, 1);
    EXPECT_TRUE(found.found());
    EXPECT_EQ(found.name, QStringLiteral("食費"));
    EXPECT_EQ(LookupTukaMei(1).state, Lookup::State::Found);
    const Lookup card = LookupHusaiKessaiKouza(1);
    EXPECT_TRUE(card.found());
    // The card rule comes back packed into name as five fields with commas between them, so four
    // commas are expected.
    EXPECT_EQ(card.name.count(u','), 4);

    EXPECT_EQ(LookupKamokuMei(4, 999).state, Lookup::State::NoRow);
    EXPECT_EQ(LookupKamokuMei(7, 1).state, Lookup::State::NoRow);
    EXPECT_EQ(LookupHusaiKessaiKouza(999).state, Lookup::State::NoRow);

    execBook(QStringLiteral("ALTER TABLE Hiyo RENAME TO Kept"));
    const Lookup failed = LookupKamokuMei(4, 1);
    EXPECT_TRUE(failed.failed());
    EXPECT_TRUE(failed.name.isEmpty());
    EXPECT_TRUE(failed.reason.contains(QStringLiteral("表「Hiyo」がありません"))) << failed.reason.toStdString();
    EXPECT_EQ(failed.tag, QStringLiteral("/費用名取得"));
    execBook(QStringLiteral("ALTER TABLE Kept RENAME TO Hiyo"));
    EXPECT_TRUE(shownMessages().isEmpty());
}

// A look-up or a write that fails on a book that lost a table says, in its
// one box, what was not done, then the reason, and nothing of the program's
// after the reason.
TEST_F(KanjoKamokuLookupTest, ABoxEndsWithTheReasonOfAFailedLookupOrWrite)
{
    // The calls return nothing here because the outcome is judged by the message alone. lead is
    // how that message must begin; its end is built from table.
    const struct {
        const char *what;
        const char *table; // renamed to make the statement fail
        std::function<void()> call;
        const char *lead;
    } cases[] = {
        {"adding an item whose name cannot be looked up", "Hiyo",
         [] { TuikaHiyoKamoku(QStringLiteral("新しい費目"), 0, 0); }, "「新しい費目」を記録できませんでした。"},
        {"renaming an account whose name cannot be looked up", "Sisan",
         [] { SyuseiSisanKamoku(1, QStringLiteral("別の口座"), 0, 1, 0, QStringLiteral("00000000"), 0); },
         "「別の口座」を記録できませんでした。"},
        {"hiding an item", "Hiyo", [] { DeleteHukkatuKanjoKamoku(4, 1, 1); }, "非表示にできませんでした。"},
        {"deleting an item whose budgets cannot be counted", "Yosan", [] { DeleteMisiyouKamoku(4, 1); },
         "口座・費目を削除できませんでした。"},
        {"changing an outstanding payment", "SiharaiMisai",
         [] { SiharaiModule::SyuseiSiharaiData(1, DateValue(2024, 4, 30), 1); },
         "支払未済データを修正できませんでした。"},
        {"deleting an outstanding payment", "SiharaiMisai", [] { SiharaiModule::SakujoSiharaiDataBySiharaiID(1); },
         "支払未済データを削除できませんでした。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up across calls, so they are cleared for each case to count only its own.
        Platform::recordedMessages().clear();
        execBook(QStringLiteral("ALTER TABLE %1 RENAME TO Kept").arg(c.table));
        c.call();
        // The table gets its name back before the checks, since a failing ASSERT_EQ leaves the
        // test at once.
        execBook(QStringLiteral("ALTER TABLE Kept RENAME TO %1").arg(c.table));
        QCoreApplication::processEvents();
        const QStringList shown = shownMessages();
        // This must be an ASSERT: the checks below call first(), which needs a list that is not
        // empty.
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.lead))) << shown.first().toStdString();
        // For the Yosan case the text must end with （表「Yosan」がありません）, so a tag added after the
        // closing bracket would fail the check.
        EXPECT_TRUE(shown.first().endsWith(QStringLiteral("（表「%1」がありません）").arg(c.table)))
            << shown.first().toStdString();
    }
}

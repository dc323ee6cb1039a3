// Adding, modifying, hiding and purging accounts, the account queries and the
// item guess.
#include <functional>

#include "core/KanjoKamokuModule.h"
#include "storage/MainModule.h"
#include "support/BookFixture.h"
#include "support/CheckedLookups.h"
#include "support/TriggerRefusal.h"

using namespace KanjoKamokuModule;
using CheckedLookups::number;
using CheckedLookups::text;

namespace {

// Shown rows of a class; a count that cannot be read fails the test.
qint64 count(qint64 kanjo)
{
    // Starts as false, so a query that returns without setting it fails the check below instead of
    // passing as a count.
    bool ok = false;
    const qint64 n = GetYukoKamokuSuu(kanjo, ok);
    EXPECT_TRUE(ok);
    return n;
}

// The item guess: the ID, or -1 when nothing fits.
qint64 guess(qint64 kanjo, const QString &naiyo, qint64 prefixLength, bool oldestFirst, qint64 side)
{
    // Side 1 looks at the debit account of past bookings and side 2 at the credit account, and the
    // class must stand on that side. prefixLength is how many leading characters the second search
    // uses when no description is equal; 0 turns that search off.
    return number(LookupKamokuFromNaiyo(kanjo, naiyo, prefixLength, oldestFirst, side));
}

// Indexed by the class number, 1 to 4, so slot 0 is only a filler. The order must match that of
// kIdColumns, since a test takes the table from here and its ID column from there.
const char *const kTables[] = {"", "Sisan", "Husai", "Syueki", "Hiyo"};
const char *const kIdColumns[] = {"", "SisanID", "HusaiID", "SyuekiID", "HiyoID"};

// Counts hidden rows too, as there is no condition on Sakujo. An unchanged count therefore tells a
// revived row from an inserted one.
qint64 rowCount(const char *table)
{
    return BookTest::bookValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

// Makes every write of the given kind on the table fail with "boom".
void failWrites(const char *table, const char *kind)
{
    // The trigger runs once per row touched, so a statement that matches no row still succeeds. It
    // stays on the table after this call: rows a test wants to prepare with the same kind of write
    // must be written first, and a second call for the same table and kind would clash on the
    // trigger's name.
    BookTest::execBook(
        QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'boom'); END")
            .arg(table, kind));
}

// Dates are numbers such as 20240301, so they sort by time. Both sides carry 100, and the default
// description serves the tests where only the accounts matter.
void addTransaction(qint64 hiduke, qint64 kariKanjo, qint64 kariID, qint64 kasiKanjo, qint64 kasiID,
                    const QString &naiyo = QStringLiteral("x"))
{
    BookTest::execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                       "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo) VALUES (?, ?, ?, 100, ?, ?, 100, ?)",
                       {hiduke, kariKanjo, kariID, kasiKanjo, kasiID, naiyo});
}

} // namespace

using KanjoKamokuEditTest = BookTest;

// ---- adding ----

TEST_F(KanjoKamokuEditTest, NewRowTakesLargestJunbanPlusOneHiddenRowsIncluded)
{
    // The last item is hidden and moved to place 40. The new row gets 41, which shows that the
    // hidden row counts; among the shown rows alone the largest place would be 14.
    execBook("UPDATE Hiyo SET Junban = 40, Sakujo = 1 WHERE HiyoID = 15");
    EXPECT_EQ(TuikaHiyoKamoku("雑費", 2, 30000), 16);
    EXPECT_EQ(bookValue("SELECT Kamoku || '|' || Junban || '|' || Sakujo || '|' || GroupID || '|' || Yosan "
                        "FROM Hiyo WHERE HiyoID = 16")
                  .toString(),
              "雑費|41|0|2|30000");

    // Group 0: assets and liabilities leave GroupID empty, items store 0.
    const qint64 sisan = TuikaSisanKamoku("貯金箱", 0, 1, 0, "20240401");
    EXPECT_EQ(sisan, 3);
    // Checked with isNull, because a NULL read as a number also gives 0 and could not be told from
    // a stored 0.
    EXPECT_TRUE(bookValue("SELECT GroupID FROM Sisan WHERE SisanID = 3").isNull());
    EXPECT_EQ(bookValue("SELECT KaisiHiduke FROM Sisan WHERE SisanID = 3").toLongLong(), 20240401);
    EXPECT_EQ(TuikaSisanKamoku("金庫", 5, 1, 0, "00000000"), 4);
    EXPECT_EQ(bookValue("SELECT GroupID FROM Sisan WHERE SisanID = 4").toLongLong(), 5);
    EXPECT_EQ(TuikaSyuekiKamoku("配当", 0), 5);
    EXPECT_EQ(bookValue("SELECT GroupID FROM Syueki WHERE SyuekiID = 5").toLongLong(), 0);

    // Names are taken as stored: a trailing blank or another width is another name.
    EXPECT_EQ(TuikaHiyoKamoku("食費 ", 0, 0), 17);
    EXPECT_EQ(TuikaSyuekiKamoku("ＡＢＣ", 0), 6);
    EXPECT_EQ(TuikaSyuekiKamoku("ABC", 0), 7);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(KanjoKamokuEditTest, AddingTheNameOfAHiddenRowShowsThatRowAgainWithItsOwnSettings)
{
    struct Case {
        qint64 kanjo;
        const char *name;
        qint64 id;
        const char *ending;
    };
    // The ending depends on the class: assets speak of the opening balance, liabilities also of
    // the paying account, and the two item classes have no settings worth a warning, so their
    // message stops after the first sentence.
    const Case cases[] = {
        {1, "○○銀行", 2, "」を復活させました。開始時残高等の設定については、削除時のものを踏襲しています。"},
        {2, "○○カード", 1,
         "」を復活させました。開始時残高、支払口座等の設定については、削除時のものを踏襲しています。"},
        {3, "年金", 2, "」を復活させました。"},
        {4, "通信費", 4, "」を復活させました。"},
    };
    // These values differ from the ones the add passes at the end of the test, so a revival that
    // overwrote the row would show.
    execBook("UPDATE Sisan SET KaisiZandaka = 1234, KaisiHiduke = 20230101 WHERE SisanID = 2");
    for (const Case &c : cases) {
        const QString table = kTables[c.kanjo];
        const QString idColumn = kIdColumns[c.kanjo];
        execBook(QStringLiteral("UPDATE %1 SET Sakujo = 1 WHERE %2 = ?").arg(table, idColumn), {c.id});
        const qint64 before = rowCount(kTables[c.kanjo]);
        // Messages pile up through a test. Without this, the comparison with a list of exactly one
        // message would also see those of the earlier cases.
        Platform::recordedMessages().clear();

        EXPECT_EQ(TuikaKamoku(c.kanjo, QString::fromUtf8(c.name)), c.id) << c.name;
        EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("削除されていた「") + QString::fromUtf8(c.name) +
                                               QString::fromUtf8(c.ending)});
        EXPECT_EQ(rowCount(kTables[c.kanjo]), before);
        EXPECT_EQ(bookValue(QStringLiteral("SELECT Sakujo FROM %1 WHERE %2 = ?").arg(table, idColumn), {c.id}), 0);
        // In the fixture a row's place equals its ID, so this shows that the revival leaves the
        // row where it was instead of moving it to the end.
        EXPECT_EQ(bookValue(QStringLiteral("SELECT Junban FROM %1 WHERE %2 = ?").arg(table, idColumn), {c.id}), c.id);
    }
    // The arguments of the add are not applied to the revived row.
    EXPECT_EQ(TuikaSisanKamoku("財布", 0, 1, 0, "00000000"), -1);
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2");
    // The add asks for group 3, currency 2, balance 5000 and 20240101. The row comes back with its
    // old 1234, 20230101, currency 1 and no group.
    EXPECT_EQ(TuikaSisanKamoku("○○銀行", 3, 2, 5000, "20240101"), 2);
    EXPECT_EQ(number(LookupKaisiZandaka(1, 2)), 1234);
    // IFNULL is needed because joining a NULL with || makes the whole text NULL, and the other two
    // values would be lost with it.
    EXPECT_EQ(bookValue("SELECT KaisiHiduke || '|' || TukaID || '|' || IFNULL(GroupID, 'NULL') FROM Sisan "
                        "WHERE SisanID = 2")
                  .toString(),
              "20230101|1|NULL");
}

TEST_F(KanjoKamokuEditTest, AddingTheNameOfAShownRowIsRefused)
{
    // A refused add returns the ID of the row that holds the name, negated: 報酬 is income 3, hence
    // -3. New and revived rows give a positive ID, so callers test for a result above 0.
    EXPECT_EQ(TuikaSyuekiKamoku("報酬", 4), -3);
    EXPECT_EQ(shownMessages(), QStringList{"「報酬」はすでに存在します。別の名前にしてください。"});
    EXPECT_EQ(rowCount("Syueki"), 4);

    // A hidden and a shown row with the name: refused, with the first row found.
    execBook("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 1");
    execBook("INSERT INTO Hiyo (Kamoku, Sakujo, Junban) VALUES ('食費', 0, 16)");
    Platform::recordedMessages().clear();
    // The hidden row 1 is found first, yet it is not revived, because row 16 already shows that
    // name and the class would then list it twice.
    EXPECT_EQ(TuikaHiyoKamoku("食費", 0, 0), -1);
    EXPECT_EQ(shownMessages(), QStringList{"「食費」はすでに存在します。別の名前にしてください。"});
    EXPECT_EQ(bookValue("SELECT Sakujo FROM Hiyo WHERE HiyoID = 1"), 1);
}

TEST_F(KanjoKamokuEditTest, FailedRevivalAndFailedInsertAreReported)
{
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 1");
    // Set only after the row is hidden, since hiding is itself an UPDATE and would be refused as
    // well.
    failWrites("Sisan", "UPDATE");
    // A failed revival gives -1 and a failed insert, below, gives 0. A test for a result above 0
    // catches both.
    EXPECT_EQ(TuikaSisanKamoku("財布", 0, 1, 0, "00000000"), -1);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("「財布」の復活に失敗しました。") + TriggerRefused(QStringLiteral("boom"))});
    EXPECT_EQ(bookValue("SELECT Sakujo FROM Sisan WHERE SisanID = 1"), 1);

    failWrites("Husai", "INSERT");
    Platform::recordedMessages().clear();
    EXPECT_EQ(TuikaHusaiKamoku("カードB", 0, 1, 0, "00000000", 1, 15, 0, 110, 2), 0);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("口座・費目を追加できませんでした。") +
                                           TriggerRefused(QStringLiteral("boom"))});

    failWrites("Hiyo", "INSERT");
    Platform::recordedMessages().clear();
    EXPECT_EQ(TuikaHiyoKamoku("雑費", 0, 0), 0);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("口座・費目を追加できませんでした。") +
                                           TriggerRefused(QStringLiteral("boom"))});
    EXPECT_EQ(rowCount("Hiyo"), 15);
}

// Given a place for the failure, a save that failed shows nothing and leaves
// the reason there (the caller's one box names its command); an answer (a
// name taken, a row gone) is still said and leaves no failure.
TEST_F(KanjoKamokuEditTest, ASaveGivenAPlaceForItsFailureLeavesItThereAndSaysOnlyItsAnswers)
{
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 1");
    // Both kinds of write are blocked on all four tables, so each save in the list runs into the
    // trigger. The two answers at its end are still given, because a taken name and a missing row
    // never come to writing a row.
    for (const char *table : {"Sisan", "Husai", "Syueki", "Hiyo"}) {
        failWrites(table, "INSERT");
        failWrites(table, "UPDATE");
    }
    struct Case {
        const char *name;
        std::function<bool(QString *)> call;
        const char *reasonHolds; // empty: an answer, said in its own box
        const char *box;
    };
    const Case cases[] = {
        {"revival", [](QString *f) { return TuikaSisanKamoku("財布", 0, 1, 0, "00000000", f) > 0; }, "「財布」の復活",
         ""},
        {"asset insert", [](QString *f) { return TuikaSisanKamoku("金庫", 0, 1, 0, "00000000", f) > 0; }, "boom", ""},
        {"card insert",
         [](QString *f) { return TuikaHusaiKamoku("カードB", 0, 1, 0, "00000000", 1, 15, 0, 110, 2, f) > 0; }, "boom",
         ""},
        {"income insert", [](QString *f) { return TuikaSyuekiKamoku("配当", 0, f) > 0; }, "boom", ""},
        {"expense insert", [](QString *f) { return TuikaHiyoKamoku("雑費", 0, 0, f) > 0; }, "boom", ""},
        {"asset update", [](QString *f) { return SyuseiSisanKamoku(2, "銀行", 0, 1, 0, "00000000", 0, f); }, "boom",
         ""},
        {"card update",
         [](QString *f) { return SyuseiHusaiKamoku(1, "カード", 0, 1, 0, "00000000", 0, 0, 0, 0, 0, 0, f); }, "boom",
         ""},
        {"income update", [](QString *f) { return SyuseiSyuekiKamoku(1, "月給", 0, 0, f); }, "boom", ""},
        {"expense update", [](QString *f) { return SyuseiHiyoKamoku(1, "食料", 0, 0, 0, f); }, "boom", ""},
        {"name taken", [](QString *f) { return TuikaHiyoKamoku("食費", 0, 0, f) > 0; }, "",
         "「食費」はすでに存在します。別の名前にしてください。"},
        {"row gone", [](QString *f) { return SyuseiHiyoKamoku(99, "新", 0, 0, 0, f); }, "",
         "データが存在しないため、支出費目の修正ができませんでした。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::recordedMessages().clear();
        // Filled beforehand so that the answer cases prove the call empties the place. With an
        // empty string, a call that never touched it would pass too.
        QString failure = QStringLiteral("left over");
        EXPECT_FALSE(c.call(&failure));
        // Looks at the first character: an empty text starts with the terminating zero and selects
        // the branch for answers.
        if (*c.reasonHolds) {
            EXPECT_TRUE(failure.contains(QString::fromUtf8(c.reasonHolds))) << failure.toStdString();
            EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(" | ").toStdString();
        } else {
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
            EXPECT_EQ(shownMessages(), QStringList{QString::fromUtf8(c.box)});
        }
    }
    EXPECT_EQ(bookValue("SELECT Sakujo FROM Sisan WHERE SisanID = 1"), 1);
    EXPECT_EQ(rowCount("Hiyo"), 15);
}

TEST_F(KanjoKamokuEditTest, CurrenciesAndAddingByClass)
{
    // The second argument is stored in Syosu, true as 1. The book starts with one currency, so the
    // new one gets ID 2 and place 2.
    EXPECT_EQ(TuikaTuka("ドル", true), 2);
    EXPECT_EQ(bookValue("SELECT Tuka || '|' || Syosu || '|' || Junban || '|' || Sakujo FROM TukaKanri WHERE TukaID = 2")
                  .toString(),
              "ドル|1|2|0");
    execBook("UPDATE TukaKanri SET Sakujo = 1 WHERE TukaID = 1");
    EXPECT_EQ(TuikaTuka("円", false), -1); // hidden currencies are not shown again
    EXPECT_EQ(bookValue("SELECT Sakujo FROM TukaKanri WHERE TukaID = 1"), 1);

    // Classes outside 1 to 4 give 0 and write nothing: the sum below stays at the fixture's 2 + 2
    // + 4 + 15 = 23 rows.
    EXPECT_EQ(TuikaKamoku(0, "口座"), 0);
    EXPECT_EQ(TuikaKamoku(5, "口座"), 0);
    EXPECT_EQ(rowCount("Sisan") + rowCount("Husai") + rowCount("Syueki") + rowCount("Hiyo"), 23);

    // Adding by class takes only a name. The other settings get defaults: for a liability, five
    // zeros as payment rule and currency 1.
    EXPECT_EQ(TuikaKamoku(2, "ローンB"), 3);
    EXPECT_EQ(text(LookupHusaiKessaiKouza(3)), "0,0,0,0,0");
    EXPECT_EQ(number(LookupKouzaTukaID(2, 3, false)), 1);
    EXPECT_EQ(TuikaKamoku(1, "現金"), 3);
    EXPECT_EQ(TuikaKamoku(3, "臨時"), 5);
    EXPECT_EQ(TuikaKamoku(4, "雑費"), 16);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(KanjoKamokuEditTest, DefaultChartOnABookThatHasItRefusesShownNamesAndRevivesHiddenOnes)
{
    // One hidden name among the default ones makes the run take both paths, refusal and revival.
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 1");
    SetDefaultKamoku();
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 23); // 22 names refused, one revived, the currency silently kept
    EXPECT_EQ(shown.count("「食費」はすでに存在します。別の名前にしてください。"), 1);
    EXPECT_TRUE(shown.contains(
        "削除されていた「財布」を復活させました。開始時残高等の設定については、削除時のものを踏襲しています。"));
    // The 23 accounts and one currency from before, so nothing was inserted a second time.
    EXPECT_EQ(rowCount("Sisan") + rowCount("Husai") + rowCount("Syueki") + rowCount("Hiyo") + rowCount("TukaKanri"),
              24);
    EXPECT_EQ(bookValue("SELECT Sakujo FROM Sisan WHERE SisanID = 1"), 0);
}

// ---- modifying ----

TEST_F(KanjoKamokuEditTest, ModifyingWritesEverySettingAndKeepsTheOrder)
{
    // A group is set first so that the 0 passed below has something to replace. Modifying stores
    // that 0 as it is, while adding an account with group 0 leaves the column NULL.
    execBook("UPDATE Husai SET GroupID = 7 WHERE HusaiID = 1");
    // The last argument is the hidden flag, so one call can change the settings and hide the card.
    // The place is not among the arguments and must still be 1 afterwards.
    EXPECT_TRUE(SyuseiHusaiKamoku(1, "Ｘカード", 0, 2, -5000, "20240301", 2, 32, 1, 127, 2, 1));
    EXPECT_EQ(bookValue("SELECT Kamoku || '|' || GroupID || '|' || TukaID || '|' || KaisiZandaka || '|' || "
                        "KaisiHiduke || '|' || KessaiKouzaID || '|' || HyojunSimeBi || '|' || HyojunSimeDoniti || '|' "
                        "|| HyojunKessaiBi || '|' || HyojunKessaiDoniti || '|' || Sakujo || '|' || Junban "
                        "FROM Husai WHERE HusaiID = 1")
                  .toString(),
              "Ｘカード|0|2|-5000|20240301|2|32|1|127|2|1|1");

    EXPECT_TRUE(SyuseiSisanKamoku(2, "○○銀行", 0, 1, 900, "00000000", 0)); // its own name
    EXPECT_EQ(number(LookupKaisiZandaka(1, 2)), 900);
    // Names have to differ only within a class, as each class has a table of its own.
    EXPECT_TRUE(SyuseiSyuekiKamoku(1, "食費", 0, 0)); // an expense item's name in another class
    EXPECT_TRUE(SyuseiHiyoKamoku(3, "日用品", 0, 15000, 1));
    EXPECT_EQ(bookValue("SELECT Kamoku || '|' || Yosan || '|' || Sakujo || '|' || Junban FROM Hiyo WHERE HiyoID = 3")
                  .toString(),
              "日用品|15000|1|3");
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(KanjoKamokuEditTest, ModifyingRefusesTakenNamesMissingRowsAndReportsFailures)
{
    // Unlike adding, renaming to the name of a hidden row is refused and does not revive it: the
    // row being renamed already exists, and two rows of the class would end up with one name.
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2");
    EXPECT_FALSE(SyuseiSisanKamoku(1, "○○銀行", 0, 1, 0, "00000000", 0));
    EXPECT_EQ(shownMessages(), QStringList{"「○○銀行」はすでに存在します。別の名前にしてください。"});
    EXPECT_EQ(text(LookupKamokuMei(1, 1)), "財布");
    EXPECT_EQ(bookValue("SELECT Sakujo FROM Sisan WHERE SisanID = 2"), 1);

    struct Missing {
        std::function<bool()> call;
        const char *message;
    };
    const Missing missing[] = {
        {[] { return SyuseiSisanKamoku(99, "新", 0, 1, 0, "00000000", 0); },
         "データが存在しないため、資産口座を修正できませんでした。"},
        {[] { return SyuseiHusaiKamoku(99, "新", 0, 1, 0, "00000000", 0, 0, 0, 0, 0, 0); },
         "データが存在しないため、負債口座を修正できませんでした。"},
        {[] { return SyuseiSyuekiKamoku(99, "新", 0, 0); }, "データが存在しないため、収入費目が修正できませんでした。"},
        {[] { return SyuseiHiyoKamoku(99, "新", 0, 0, 0); },
         "データが存在しないため、支出費目の修正ができませんでした。"},
    };
    for (const Missing &m : missing) {
        Platform::recordedMessages().clear();
        EXPECT_FALSE(m.call());
        EXPECT_EQ(shownMessages(), QStringList{QString::fromUtf8(m.message)});
    }

    // Each call keeps the row's present name and an existing ID, so neither the name check nor the
    // missing row can answer first and the write itself is what fails.
    const struct {
        const char *table;
        std::function<bool()> call;
        const char *message;
    } failing[] = {
        {"Sisan", [] { return SyuseiSisanKamoku(1, "財布", 0, 1, 0, "00000000", 0); },
         "資産口座のデータを修正できませんでした。"},
        {"Husai", [] { return SyuseiHusaiKamoku(1, "○○カード", 0, 1, 0, "00000000", 0, 0, 0, 0, 0, 0); },
         "負債口座のデータを修正できませんでした。"},
        {"Syueki", [] { return SyuseiSyuekiKamoku(1, "給料", 0, 0); }, "収入費目のデータを修正できませんでした。"},
        {"Hiyo", [] { return SyuseiHiyoKamoku(1, "食費", 0, 0, 0); }, "支出費目のデータが修正できませんでした。"},
    };
    for (const auto &f : failing) {
        failWrites(f.table, "UPDATE");
        Platform::recordedMessages().clear();
        EXPECT_FALSE(f.call());
        EXPECT_EQ(shownMessages(), QStringList{QString::fromUtf8(f.message) + TriggerRefused(QStringLiteral("boom"))});
    }
}

// ---- hiding and purging ----

TEST_F(KanjoKamokuEditTest, HidingAndShowing)
{
    // ID 0 and classes outside 1 to 4 return false without a message, as the check for no messages
    // further down confirms.
    EXPECT_FALSE(DeleteHukkatuKanjoKamoku(4, 0, 1));
    EXPECT_FALSE(DeleteHukkatuKanjoKamoku(5, 1, 1));
    EXPECT_FALSE(DeleteHukkatuKanjoKamoku(0, 1, 1));
    EXPECT_EQ(count(4), 15);

    // The last argument is the new hidden flag: 1 hides, 0 shows. Two items hidden take the count
    // from 15 to 13, and showing item 9 again makes it 14.
    EXPECT_TRUE(DeleteHukkatuKanjoKamoku(4, 2, 1));
    EXPECT_TRUE(DeleteHukkatuKanjoKamoku(4, 9, 1));
    EXPECT_EQ(count(4), 13);
    EXPECT_TRUE(DeleteHukkatuKanjoKamoku(4, 9, 0));
    EXPECT_EQ(count(4), 14);
    EXPECT_TRUE(DeleteHukkatuKanjoKamoku(4, 999, 1)); // no such row: nothing to change
    EXPECT_TRUE(shownMessages().isEmpty());

    failWrites("Syueki", "UPDATE");
    EXPECT_FALSE(DeleteHukkatuKanjoKamoku(3, 2, 1));
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("非表示にできませんでした。") + TriggerRefused(QStringLiteral("boom"))});
}

TEST_F(KanjoKamokuEditTest, EveryKindOfReferenceKeepsAnAccountFromThePurge)
{
    struct Case {
        const char *what;
        qint64 kanjo;
        qint64 id;
        QString sql;
        qint64 uses;
    };
    const QString txn = "INSERT INTO VededData (KarikataKanjo, KarikataKamokuID, KasikataKanjo, KasikataKamokuID) "
                        "VALUES (%1)";
    // A use is counted per reference, not per row: one transaction with the account on both sides
    // counts as 2. A budget of 0 and the paying account of a hidden card count as well.
    const Case cases[] = {
        {"debit and credit of one transaction", 1, 2, txn.arg("1, 2, 1, 2"), 2},
        {"three credit uses", 3, 1, txn.arg("1, 1, 3, 1") + ";" + txn.arg("1, 1, 3, 1") + ";" + txn.arg("2, 1, 3, 1"),
         3},
        {"recurring entry", 4, 5,
         "INSERT INTO Teiki (KarikataKanjo, KarikataKamokuID, KasikataKanjo, KasikataKamokuID) "
         "VALUES (4, 5, 1, 1)",
         1},
        {"recurring entry, credit", 2, 2,
         "INSERT INTO Teiki (KarikataKanjo, KarikataKamokuID, KasikataKanjo, KasikataKamokuID) VALUES (4, 1, 2, 2)", 1},
        {"template", 3, 4,
         "INSERT INTO Yokuaru (KarikataKanjo, KarikataKamokuID, KasikataKanjo, KasikataKamokuID) "
         "VALUES (1, 1, 3, 4)",
         1},
        {"budget", 4, 6, "INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (2024, 4, 6, 0)", 1},
        {"outstanding payment of a card", 2, 1,
         "INSERT INTO SiharaiMisai (VededDataID, HensaiHusaiID, SiharaiSisanID) VALUES (99, 1, -1)", 1},
        {"outstanding payment from an account", 1, 1,
         "INSERT INTO SiharaiMisai (VededDataID, HensaiHusaiID, SiharaiSisanID) VALUES (99, 7, 1)", 1},
        {"paying account of a card", 1, 2, "INSERT INTO Husai (Kamoku, KessaiKouzaID, Sakujo) VALUES ('Z', 2, 1)", 1},
    };
    for (const Case &c : cases) {
        // A case ends with its account deleted for good, and asset 2 serves in two cases, so the
        // row is put back when it is gone. OR IGNORE leaves a row that is still there as it is.
        const QString table = kTables[c.kanjo];
        const QString idColumn = kIdColumns[c.kanjo];
        execBook(
            QStringLiteral("INSERT OR IGNORE INTO %1 (%2, Kamoku, Sakujo) VALUES (?, 'x', 1)").arg(table, idColumn),
            {c.id});
        // A reference of the same ID in another class is no use of this account.
        addTransaction(20240101, c.kanjo == 4 ? 3 : 4, c.id, c.kanjo == 1 ? 2 : 1, c.id);
        // Split because the SQLite driver runs one statement per call; no statement in the list
        // has a semicolon of its own.
        for (const QString &statement : c.sql.split(';'))
            execBook(statement);

        // A purge that finds uses returns their number and leaves the row alone. After the
        // references are removed below, the same call returns 0 and the row is gone.
        EXPECT_EQ(DeleteMisiyouKamoku(c.kanjo, c.id), c.uses) << c.what;
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, idColumn), {c.id}), 1)
            << c.what;
        for (const char *t : {"VededData", "Teiki", "Yokuaru", "Yosan", "SiharaiMisai"})
            execBook(QStringLiteral("DELETE FROM %1").arg(t));
        // The cards stay, so their reference is reset instead of deleted; otherwise an asset that
        // pays for a card would still be in use.
        execBook("UPDATE Husai SET KessaiKouzaID = 0");
        EXPECT_EQ(DeleteMisiyouKamoku(c.kanjo, c.id), 0) << c.what;
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, idColumn), {c.id}), 0)
            << c.what;
    }
    EXPECT_EQ(DeleteMisiyouKamoku(0, 1), -1);
    // A row that does not exist also gives 0, so 0 means that the row is not there now, not that
    // this call deleted it. -1 stands for an unknown class or a failed delete.
    EXPECT_EQ(DeleteMisiyouKamoku(4, 999), 0);
    EXPECT_TRUE(shownMessages().isEmpty());

    failWrites("Hiyo", "DELETE");
    EXPECT_EQ(DeleteMisiyouKamoku(4, 1), -1);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("口座・費目を削除できませんでした。") +
                                           TriggerRefused(QStringLiteral("boom"))});
}

TEST_F(KanjoKamokuEditTest, PurgeOfHiddenRows)
{
    // Class 2: three hidden liabilities, one of them used.
    TuikaHusaiKamoku("カードC", 0, 1, 0, "00000000", 0, 0, 0, 0, 0);
    execBook("UPDATE Husai SET Sakujo = 1");
    addTransaction(20240101, 4, 1, 2, 2);
    // Reset so that the value checked below must have been set by this purge.
    MainModule::errpoint = 0;
    // All three liabilities are hidden and the transaction credits number 2, so 1 and 3 go. The
    // result is the number of rows deleted.
    EXPECT_EQ(DeleteAllMisiyouKamoku(2, false), 2);
    EXPECT_EQ(MainModule::errpoint, 4881);
    EXPECT_EQ(text(LookupKamokuMei(2, 2)), "△△ローン");
    EXPECT_EQ(rowCount("Husai"), 1);
    EXPECT_EQ(DeleteAllMisiyouKamoku(2, false), 0);
    EXPECT_EQ(DeleteAllMisiyouKamoku(5, false), 0);

    // All classes, empty names only: a hidden nameless row goes unless used;
    // named, NULL-named and shown nameless rows stay.
    execBook("INSERT INTO Sisan (Kamoku, Sakujo) VALUES ('', 1)");    // 3: deleted
    execBook("INSERT INTO Syueki (Kamoku, Sakujo) VALUES ('', 1)");   // 5: deleted
    execBook("INSERT INTO Syueki (Kamoku, Sakujo) VALUES (NULL, 1)"); // 6: kept
    execBook("INSERT INTO Hiyo (Kamoku, Sakujo) VALUES ('', 1)");     // 16: used, kept
    execBook("INSERT INTO Hiyo (Kamoku, Sakujo) VALUES ('', 0)");     // 17: shown, kept
    execBook("INSERT INTO Hiyo (Kamoku, Sakujo) VALUES ('', 1)");     // 18: deleted
    execBook("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (2024, 1, 16, 100)");
    execBook("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID = 1"); // named: kept
    // Class 0 goes through all classes, and true limits the purge to empty names. The three are
    // asset 3, income 5 and expense 18; expense 16 has the same empty name but is held by its
    // budget.
    EXPECT_EQ(DeleteAllMisiyouKamoku(0, true), 3);
    EXPECT_EQ(rowCount("Sisan"), 2);
    EXPECT_EQ(rowCount("Syueki"), 5);
    EXPECT_EQ(bookValue("SELECT group_concat(HiyoID) FROM (SELECT HiyoID FROM Hiyo WHERE HiyoID IN (1, 16, 17, 18) "
                        "ORDER BY HiyoID)")
                  .toString(),
              "1,16,17");
    EXPECT_TRUE(shownMessages().isEmpty());
}

// ---- account queries ----

TEST_F(KanjoKamokuEditTest, PaymentRuleOrderAndShownCount)
{
    const qint64 card = TuikaHusaiKamoku("カードD", 0, 1, 0, "00000000", -1, 15, 0, 110, 2);
    EXPECT_EQ(text(LookupHusaiKessaiKouza(card)), "-1,15,0,110,2");
    EXPECT_EQ(text(LookupHusaiKessaiKouza(1)), "0,-1,-1,0,0");
    // NULL in any part of the rule reads as 0, and the hidden flag does not keep the rule from
    // being read.
    execBook("UPDATE Husai SET KessaiKouzaID = NULL, HyojunSimeBi = NULL, HyojunSimeDoniti = NULL, "
             "HyojunKessaiBi = NULL, HyojunKessaiDoniti = NULL, Sakujo = 1 WHERE HusaiID = 2");
    EXPECT_EQ(text(LookupHusaiKessaiKouza(2)), "0,0,0,0,0");
    EXPECT_EQ(text(LookupHusaiKessaiKouza(0)), "<none>");

    // The place of a hidden row can still be read. A missing row and an unknown class both give
    // -1.
    execBook("UPDATE Syueki SET Junban = 9, Sakujo = 1 WHERE SyuekiID = 2");
    EXPECT_EQ(number(LookupKamokuJunban(3, 2)), 9);
    EXPECT_EQ(number(LookupKamokuJunban(4, 15)), 15);
    EXPECT_EQ(number(LookupKamokuJunban(4, 99)), -1);
    EXPECT_EQ(number(LookupKamokuJunban(0, 1)), -1);

    // A comparison with NULL is never true in SQL, so a plain test for Sakujo = 0 would drop this
    // row and give 2 instead of 3.
    execBook("UPDATE Syueki SET Sakujo = NULL WHERE SyuekiID = 3");
    EXPECT_EQ(count(3), 3); // a NULL flag is shown, as every list shows it; only the hidden one is left out
    EXPECT_EQ(count(2), 2);
    EXPECT_EQ(count(0), 0);
    bool ok = false;
    EXPECT_EQ(GetYukoKamokuSuu(4, ok), 15);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(shownMessages().isEmpty());

    // A count that cannot be read is no empty class: the caller is told, with
    // the reason, and nothing is shown here.
    execBook("DROP TABLE Hiyo");
    QString reason;
    // The 0 is the same as for a class without rows, so only ok tells them apart. It is still true
    // from the call above, which proves that the failure sets it.
    EXPECT_EQ(GetYukoKamokuSuu(4, ok, &reason), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reason.endsWith(QStringLiteral("（表「Hiyo」がありません）"))) << reason.toStdString();
    EXPECT_TRUE(shownMessages().isEmpty());
}

// ---- item guess ----

TEST_F(KanjoKamokuEditTest, ItemGuessTakesTheLatestExactMatchBeforeAnyPartialOne)
{
    addTransaction(20230110, 4, 5, 1, 1, "スーパーA");
    addTransaction(20230302, 4, 7, 2, 1, "スーパーA");
    addTransaction(20230201, 4, 5, 1, 1, "スーパーA");
    addTransaction(20230901, 4, 9, 1, 1, "スーパーA駅前店"); // later, but only partial
    addTransaction(20231001, 1, 1, 3, 2, "スーパーA");       // income on the debit side
    addTransaction(20231101, 1, 1, 3, 4, "払戻し");

    // The date decides, not the order of entry: the equal text booked last is of 20230201 with
    // item 5, but 20230302 is later and has item 7. Oldest first takes 20230110, item 5.
    EXPECT_EQ(guess(4, "スーパーA", 8, false, 1), 7);
    EXPECT_EQ(guess(4, "スーパーA", 8, true, 1), 5);
    EXPECT_EQ(guess(3, "スーパーA", 8, false, 2), 2);
    EXPECT_EQ(guess(3, "スーパーA", 8, false, 1), -1); // class fixed on the chosen side
    EXPECT_EQ(guess(4, "払戻し", 8, false, 1), -1);

    // No exact match: the first characters anywhere in a description.
    EXPECT_EQ(guess(4, "スーパーA駅前店北口", 8, false, 1), 9);
    EXPECT_EQ(guess(4, "スーパーA駅前店北口", 0, false, 1), -1);
    // A text shorter than the prefix length is used whole, and it may stand in the middle of the
    // description.
    EXPECT_EQ(guess(4, "A駅前", 8, false, 1), 9);
    EXPECT_EQ(guess(4, "ーa", 8, false, 1), 9); // LIKE folds ASCII case
    EXPECT_EQ(guess(4, "ーa", 0, false, 1), -1);
}

TEST_F(KanjoKamokuEditTest, ItemGuessMatchesPercentAndUnderscoreLiterally)
{
    addTransaction(20240101, 4, 3, 1, 1, "A_B店");
    addTransaction(20240102, 4, 4, 1, 1, "AXB店");
    addTransaction(20240103, 4, 5, 1, 1, "10%引き");
    addTransaction(20240104, 4, 6, 1, 1, "100円均一");
    addTransaction(20240105, 4, 8, 1, 1, "C\\D");
    addTransaction(20240106, 4, 10, 1, 1, "");

    // Taken as a wildcard, the underscore would also fit AXB店, which is a day later, and the guess
    // would be 4.
    EXPECT_EQ(guess(4, "A_Bモール", 3, false, 1), 3);
    // Here too the wildcard reading would win by date: 10 followed by anything fits 100円均一 and
    // would give 6.
    EXPECT_EQ(guess(4, "10%セール", 3, false, 1), 5);
    EXPECT_EQ(guess(4, "__", 2, false, 1), -1);
    // The backslash has to match itself as well, also where it serves to escape the other two
    // characters.
    EXPECT_EQ(guess(4, "C\\Dx", 3, false, 1), 8);
    // An empty description matches the empty description exactly, and
    // otherwise any description.
    EXPECT_EQ(guess(4, "", 8, true, 1), 10);
    execBook("DELETE FROM VededData WHERE Naiyo = ''");
    // With the empty description deleted, the search falls back to the partial one. An empty
    // prefix fits every text, so the latest booking, of 20240105, gives 8.
    EXPECT_EQ(guess(4, "", 8, false, 1), 8);
    EXPECT_EQ(guess(4, "", 0, false, 1), -1);
}

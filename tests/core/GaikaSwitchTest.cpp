// The sub-unit switch's rewrite of the stored amounts.
#include <functional>
#include <gtest/gtest.h>

#include "core/GaikaSwitch.h"
#include "core/PostingSums.h"
#include "support/BookFixture.h"
#include "support/ReadSweep.h"

namespace {

class GaikaSwitchTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        App.Gaika = false;
    }
    void TearDown() override
    {
        App.Gaika = false;
        BookTest::TearDown();
    }
    static void addEntry(qint64 id, const QVariant &debit, const QVariant &credit)
    {
        execBook(QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                                "VALUES (?, 20240105, 4, 1, ?, 1, 1, ?)"),
                 {id, debit, credit});
    }
    static qint64 amount(qint64 id, const char *column = "KasikataKingaku")
    {
        return bookValue(QStringLiteral("SELECT %1 FROM VededData WHERE VededDataID = ?").arg(QLatin1String(column)),
                         {id})
            .toLongLong();
    }
    static QString storedMode()
    {
        return bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'Gaika'")).toString();
    }
};

TEST_F(GaikaSwitchTest, ConvertTruncatesTowardZero)
{
    const struct {
        qint64 in;
        bool on;
        qint64 out;
    } cases[] = {{1980, true, 198000},  {-500, true, -50000}, {12345, false, 123},
                 {-12345, false, -123}, {99, false, 0},       {-99, false, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(GaikaSwitch::Convert(c.in, c.on), c.out) << c.in;
}

TEST_F(GaikaSwitchTest, RewritesEveryAmountBudgetsIncludedAndRoundTrips)
{
    addEntry(1, 1980, 7);       // each side from its own amount
    addEntry(2, QVariant(), 5); // NULL reads as 0
    addEntry(3, -12345, -12345);
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -500"));
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 30000"));
    execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 5, 1, 1200)"));

    GaikaSwitch::Outcome o = GaikaSwitch::Rescale();
    ASSERT_EQ(o.result, GaikaSwitch::Result::Done) << o.error.toStdString();
    EXPECT_TRUE(App.Gaika);
    EXPECT_EQ(storedMode(), QStringLiteral("1"));
    EXPECT_EQ(amount(1, "KarikataKingaku"), 198000);
    EXPECT_EQ(amount(1), 700);
    EXPECT_EQ(amount(2, "KarikataKingaku"), 0);
    EXPECT_EQ(amount(2), 500);
    EXPECT_EQ(amount(3), -1234500);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT MAX(KaisiZandaka) FROM Sisan")).toLongLong(), -50000);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT MIN(Yosan) FROM Hiyo")).toLongLong(), 3000000);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Yosangaku FROM Yosan")).toLongLong(), 120000);
    for (const GaikaSwitch::TableCount &c : o.counts)
        EXPECT_EQ(c.rows, c.done) << c.label.toStdString();

    o = GaikaSwitch::Rescale();
    ASSERT_EQ(o.result, GaikaSwitch::Result::Done);
    EXPECT_FALSE(App.Gaika);
    EXPECT_EQ(storedMode(), QStringLiteral("0"));
    EXPECT_EQ(amount(1, "KarikataKingaku"), 1980);
    EXPECT_EQ(amount(1), 7);
    EXPECT_EQ(amount(3, "KarikataKingaku"), -12345);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Yosangaku FROM Yosan")).toLongLong(), 1200);
}

TEST_F(GaikaSwitchTest, AFailureMidwayLeavesEverythingAsItWas)
{
    addEntry(1, 1980, 1980);
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -500"));
    execBook(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Teiki BEGIN SELECT RAISE(ABORT, 'no'); END"));
    execBook(QStringLiteral("INSERT INTO Teiki (TeikiID, KarikataKingaku, KasikataKingaku) VALUES (1, 10, 10)"));
    const QString before = storedMode();

    const GaikaSwitch::Outcome o = GaikaSwitch::Rescale();
    EXPECT_EQ(o.result, GaikaSwitch::Result::Failed);
    EXPECT_TRUE(o.error.contains(QStringLiteral("no"))) << o.error.toStdString();
    EXPECT_FALSE(App.Gaika);
    EXPECT_EQ(storedMode(), before);
    EXPECT_EQ(amount(1), 1980);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT MAX(KaisiZandaka) FROM Sisan")).toLongLong(), -500);
}

TEST_F(GaikaSwitchTest, SwitchingOnRefusesAmountsTooLargeForHundredths)
{
    addEntry(1, 1980, 1980);
    addEntry(2, Q_INT64_C(92233720368547759), Q_INT64_C(92233720368547759));
    EXPECT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::TooLarge);
    EXPECT_FALSE(App.Gaika);
    EXPECT_EQ(amount(1), 1980);

    execBook(QStringLiteral("DELETE FROM VededData WHERE VededDataID = 2"));
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = -92233720368547759"));
    EXPECT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::TooLarge);
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 0"));

    // The limit is the amount range, not the 64-bit one: an amount that fits
    // the range only as a whole number stays whole.
    const qint64 top = TomekariApp::MaxKingaku / 100;
    const struct {
        qint64 amount;
        GaikaSwitch::Result result;
    } cases[] = {{top + 1, GaikaSwitch::Result::TooLarge},
                 {-top - 1, GaikaSwitch::Result::TooLarge},
                 {top, GaikaSwitch::Result::Done},
                 {-top, GaikaSwitch::Result::Done}};
    for (const auto &c : cases) {
        App.Gaika = false;
        execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = ? WHERE HusaiID = 1"), {c.amount});
        EXPECT_EQ(GaikaSwitch::Rescale().result, c.result) << c.amount;
        const qint64 expected = c.result == GaikaSwitch::Result::Done ? c.amount * 100 : c.amount;
        EXPECT_EQ(bookValue(QStringLiteral("SELECT KaisiZandaka FROM Husai WHERE HusaiID = 1")).toLongLong(), expected)
            << c.amount;
        EXPECT_EQ(amount(1), c.result == GaikaSwitch::Result::Done ? 198000 : 1980) << c.amount;
        if (c.result == GaikaSwitch::Result::Done)
            ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done); // back to whole amounts
    }
}

// Each amount fitting the limit is not enough: switching on refuses a book
// whose amounts in hundredths, summed without their signs over the entries
// and the budgets, could pass a 64-bit integer, and changes nothing; a book
// of smaller totals switches, and its balances sum.
TEST_F(GaikaSwitchTest, SwitchingOnRefusesTotalsThatCouldPassSixtyFourBits)
{
    const qint64 top = TomekariApp::MaxKingaku / 100;
    const struct {
        const char *name;
        qint64 incomes; // into the purse, of top each
        qint64 budgets; // of top each
        GaikaSwitch::Result result;
    } cases[] = {
        {"ten-thousand-incomes", 10000, 0, GaikaSwitch::Result::TotalsTooLarge},
        // Either alone would switch.
        {"incomes-and-budgets", 6000, 4000, GaikaSwitch::Result::TotalsTooLarge},
        // An entry's amount counts once, though both of its sides hold it.
        {"five-thousand-incomes", 5000, 0, GaikaSwitch::Result::Done},
        {"a-hundred-incomes", 100, 0, GaikaSwitch::Result::Done},
    };
    const QString before = storedMode();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.Gaika = false;
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("DELETE FROM Yosan"));
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                                "SELECT 20240105, 1, 1, ?, 3, 1, ? FROM n"),
                 {c.incomes, top, top});
        if (c.budgets > 0)
            execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) SELECT 2024, 1, i, ? FROM n"),
                     {c.budgets, top});

        const GaikaSwitch::Outcome o = GaikaSwitch::Rescale();
        EXPECT_EQ(o.result, c.result) << o.error.toStdString();
        const bool done = c.result == GaikaSwitch::Result::Done;
        const qint64 each = done ? top * 100 : top;
        EXPECT_EQ(App.Gaika, done);
        EXPECT_EQ(storedMode(), done ? QStringLiteral("1") : before);
        for (const char *column : {"KarikataKingaku", "KasikataKingaku"})
            EXPECT_EQ(
                bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE %1 = ?").arg(QLatin1String(column)),
                          {each})
                    .toLongLong(),
                c.incomes)
                << column;
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yosan WHERE Yosangaku = ?"), {each}).toLongLong(),
                  c.budgets);
        if (!done)
            continue;
        bool ok = false;
        qint64 purse = 0;
        for (const PostingSums::KamokuZandaka &b :
             PostingSums::GetKamokuBetuZandaka(QStringLiteral("20241231"), true, &ok))
            if (b.kanjo == 1 && b.kamokuID == 1)
                purse = b.zandaka;
        EXPECT_TRUE(ok);
        EXPECT_EQ(purse, c.incomes * top * 100);
        ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done); // back to whole amounts
    }
}

// An entry, a recurring entry or a template whose two sides hold different
// amounts (only a file edited by hand holds one) keeps both: each side is
// judged against the limit by itself and rescaled from its own amount, both
// ways.
TEST_F(GaikaSwitchTest, EachSideIsJudgedAndRescaledFromItsOwnAmount)
{
    const qint64 top = TomekariApp::MaxKingaku / 100;
    const struct {
        const char *table;
        const char *id;
    } tables[] = {{"VededData", "VededDataID"}, {"Teiki", "TeikiID"}, {"Yokuaru", "YokuaruID"}};
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        App.Gaika = false;
        const QString table = QLatin1String(t.table), id = QLatin1String(t.id);
        execBook(
            QStringLiteral("INSERT INTO %1 (%2, KarikataKingaku, KasikataKingaku) VALUES (7, 100, ?)").arg(table, id),
            {top});
        const auto sides = [&] {
            return bookValue(QStringLiteral("SELECT KarikataKingaku || ' / ' || KasikataKingaku FROM %1 WHERE %2 = 7")
                                 .arg(table, id))
                .toString()
                .toStdString();
        };

        ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
        EXPECT_EQ(sides(), "10000 / 999999999999900");
        ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
        EXPECT_EQ(sides(), "100 / 9999999999999");

        // A credit side beyond the limit refuses the switch, the debit side
        // within it notwithstanding.
        execBook(QStringLiteral("UPDATE %1 SET KasikataKingaku = 999999999999999").arg(table));
        EXPECT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::TooLarge);
        EXPECT_FALSE(App.Gaika);
        EXPECT_EQ(sides(), "100 / 999999999999999");
        execBook(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

// Switching on refuses a book where a total the program forms could pass 64
// bits: each amount counts as often as such a total may add it. A standard
// budget stands for each month of the yearly budget page; both sides of an
// entry count where a total may add both (a transfer between two accounts,
// whose balances the balance graphs add up by magnitude, and an entry whose
// sides differ, which a class total takes as debit less credit); templates
// and recurring entries are never summed. A refused switch changes nothing.
TEST_F(GaikaSwitchTest, SwitchingOnCountsEachAmountAsOftenAsATotalMayAddIt)
{
    const qint64 top = TomekariApp::MaxKingaku / 100;
    const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    // Entries from the credit class and item to the debit ones, of top on
    // the debit side and of credit on the other.
    const auto entries = [&](qint64 count, int debitKanjo, int debitID, int creditKanjo, int creditID, qint64 credit) {
        execBook(rows + QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, "
                                       "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                                       "SELECT 20240105, ?, ?, ?, ?, ?, ? FROM n"),
                 {count, debitKanjo, debitID, top, creditKanjo, creditID, credit});
    };
    const auto budgets = [&](qint64 count) {
        execBook(rows + QStringLiteral("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
                                       "SELECT 100 + i, 'item' || i, 0, ?, 100 + i, 0 FROM n"),
                 {count, top});
    };
    const auto definitions = [&](qint64 count) {
        for (const char *table : {"Teiki", "Yokuaru"})
            execBook(rows + QStringLiteral("INSERT INTO %1 (KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                           "KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                                           "SELECT 4, 1, ?, 1, 1, ? FROM n")
                                .arg(QLatin1String(table)),
                     {count, top, top});
    };
    const struct {
        const char *name;
        std::function<void()> fill;
        GaikaSwitch::Result result;
    } cases[] = {
        // 12 x 768 x top x 100 fits 64 bits; 12 x 769 x top x 100 does not.
        {"768-standard-budgets", [&] { budgets(768); }, GaikaSwitch::Result::Done},
        {"769-standard-budgets", [&] { budgets(769); }, GaikaSwitch::Result::TotalsTooLarge},
        {"800-standard-budgets", [&] { budgets(800); }, GaikaSwitch::Result::TotalsTooLarge},
        {"5000-expenses-between-items", [&] { entries(5000, 4, 1, 4, 2, top); }, GaikaSwitch::Result::Done},
        {"5000-transfers-between-accounts", [&] { entries(5000, 1, 2, 1, 1, top); },
         GaikaSwitch::Result::TotalsTooLarge},
        {"5000-entries-whose-sides-differ", [&] { entries(5000, 4, 1, 4, 1, -top); },
         GaikaSwitch::Result::TotalsTooLarge},
        {"10000-recurring-entries-and-templates", [&] { definitions(10000); }, GaikaSwitch::Result::Done},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.Gaika = false;
        for (const char *table : {"VededData", "Teiki", "Yokuaru"})
            execBook(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        execBook(QStringLiteral("DELETE FROM Hiyo WHERE HiyoID > 100"));
        c.fill();
        const qint64 changes = bookValue(QStringLiteral("SELECT total_changes()")).toLongLong();
        const QString before = storedMode();

        const GaikaSwitch::Outcome o = GaikaSwitch::Rescale();
        EXPECT_EQ(o.result, c.result) << o.error.toStdString();
        if (c.result != GaikaSwitch::Result::Done) {
            EXPECT_FALSE(App.Gaika);
            EXPECT_EQ(storedMode(), before);
            EXPECT_EQ(bookValue(QStringLiteral("SELECT total_changes()")).toLongLong(), changes); // nothing written
            continue;
        }
        EXPECT_TRUE(App.Gaika);
        for (const char *table : {"VededData", "Teiki", "Yokuaru"})
            EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KarikataKingaku <> ? OR "
                                               "ABS(KasikataKingaku) <> ?")
                                    .arg(QLatin1String(table)),
                                {top * 100, top * 100})
                          .toLongLong(),
                      0)
                << table;
        EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Hiyo WHERE HiyoID > 100 AND Yosan <> ?"), {top * 100})
                      .toLongLong(),
                  0);
        ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done); // back to whole amounts
    }
}

// An amount stored as no whole number (only a file edited by hand holds one:
// a real, a text that is no number) refuses the switch either way, in every
// table the switch rescales: nothing is written, each amount stays as stored
// (its type included) and the mode stays as it was.
TEST_F(GaikaSwitchTest, AnAmountStoredAsNoWholeNumberRefusesTheSwitchEitherWay)
{
    addEntry(1, 1980, 1980);
    execBook(QStringLiteral("INSERT INTO Teiki (TeikiID, KarikataKingaku, KasikataKingaku) VALUES (1, 10, 10)"));
    execBook(QStringLiteral("INSERT INTO Yokuaru (YokuaruID, KarikataKingaku, KasikataKingaku) VALUES (1, 20, 20)"));
    execBook(
        QStringLiteral("INSERT INTO SiharaiMisai (SiharaiMisaiID, VededDataID, SiharaiKingaku) VALUES (1, 1, 30)"));
    execBook(QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (2024, 5, 1, 1200)"));
    const struct {
        const char *table, *column, *row;
    } columns[] = {
        {"VededData", "KarikataKingaku", "VededDataID = 1"},
        {"VededData", "KasikataKingaku", "VededDataID = 1"},
        {"Sisan", "KaisiZandaka", "SisanID = 1"},
        {"Husai", "KaisiZandaka", "HusaiID = 1"},
        {"Teiki", "KarikataKingaku", "TeikiID = 1"},
        {"Teiki", "KasikataKingaku", "TeikiID = 1"},
        {"Yokuaru", "KarikataKingaku", "YokuaruID = 1"},
        {"Yokuaru", "KasikataKingaku", "YokuaruID = 1"},
        {"SiharaiMisai", "SiharaiKingaku", "SiharaiMisaiID = 1"},
        {"Hiyo", "Yosan", "HiyoID = 1"},
        {"Yosan", "Yosangaku", "HiyoID = 1"},
    };
    // Every amount of the book with its type, as stored.
    const auto amounts = [&] {
        QStringList all;
        for (const auto &c : columns)
            all << bookValue(QStringLiteral("SELECT group_concat(typeof(%1) || ':' || quote(%1), ',') FROM %2")
                                 .arg(QLatin1String(c.column), QLatin1String(c.table)))
                       .toString();
        return all.join(u'|');
    };
    const QVariant odd[] = {600.5, operationDB::TextParam(QStringLiteral("abc")), operationDB::TextParam(QString())};
    for (const auto &c : columns) {
        for (const QVariant &value : odd) {
            for (const bool gaika : {false, true}) {
                SCOPED_TRACE(std::string(c.table) + "." + c.column + " = '" + value.toString().toStdString() +
                             (gaika ? "', switching off" : "', switching on"));
                execBook(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                             .arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.row)),
                         {value});
                App.Gaika = gaika;
                const QString before = amounts();
                const QString mode = storedMode();
                const qint64 changes = bookValue(QStringLiteral("SELECT total_changes()")).toLongLong();

                const GaikaSwitch::Outcome o = GaikaSwitch::Rescale();
                EXPECT_EQ(o.result, GaikaSwitch::Result::NotWhole) << o.error.toStdString();
                EXPECT_EQ(App.Gaika, gaika);
                EXPECT_EQ(storedMode(), mode);
                EXPECT_EQ(amounts(), before);
                EXPECT_EQ(bookValue(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
                EXPECT_TRUE(Platform::recordedMessages().isEmpty());
            }
            execBook(QStringLiteral("UPDATE %1 SET %2 = 7 WHERE %3")
                         .arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.row)));
        }
    }
    // Whole amounts again: the switch goes through, and back.
    App.Gaika = false;
    ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
    EXPECT_EQ(amount(1), 700);
    ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
    EXPECT_EQ(amount(1), 7);
}

// Which stored values the switch takes as whole amounts, by the kind the
// value is stored as. The entries' amount columns are declared here without
// a type, as in a book built by another tool, so that every kind stays as
// stored: NULL reads as 0, integers and texts of a whole number as that
// number; reals (whole ones too), other texts and blobs refuse the switch.
TEST_F(GaikaSwitchTest, EveryKindOfStoredValueIsJudgedAsBefore)
{
    QString create = bookValue(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'VededData'")).toString();
    ASSERT_TRUE(create.contains(QStringLiteral("KasikataKingaku INTEGER")));
    create.replace(QStringLiteral("KarikataKingaku INTEGER"), QStringLiteral("KarikataKingaku"))
        .replace(QStringLiteral("KasikataKingaku INTEGER"), QStringLiteral("KasikataKingaku"));
    execBook(QStringLiteral("DROP TABLE VededData"));
    execBook(create);

    const auto text = [](const char *t) { return operationDB::TextParam(QString::fromLatin1(t)); };
    const struct {
        const char *kind;
        QVariant value;
        bool whole;
        qint64 switchedOn; // the amount once switched on
    } cases[] = {
        {"NULL", QVariant(), true, 0},
        {"integer", qint64(1980), true, 198000},
        {"negative integer", qint64(-5), true, -500},
        {"real", 600.5, false, 0},
        {"whole real", 600.0, false, 0},
        {"whole text", text("100"), true, 10000},
        {"negative whole text", text("-7"), true, -700},
        {"text of a real", text("600.5"), false, 0},
        {"text with a leading zero", text("0100"), false, 0},
        {"text with a blank", text(" 100"), false, 0},
        {"text with a plus sign", text("+100"), false, 0},
        {"text of no number", text("abc"), false, 0},
        {"empty text", text(""), false, 0},
        {"blob", QByteArray("\x01\x02", 2), false, 0},
        {"blob of digits", QByteArray("100"), false, 0},
    };
    const auto stored = [] {
        return bookValue(
                   QStringLiteral("SELECT typeof(KasikataKingaku) || ':' || quote(KasikataKingaku) FROM VededData"))
            .toString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        execBook(QStringLiteral("DELETE FROM VededData"));
        addEntry(1, qint64(1), c.value);
        const QString before = stored();
        App.Gaika = false;
        EXPECT_EQ(GaikaSwitch::Rescale().result, c.whole ? GaikaSwitch::Result::Done : GaikaSwitch::Result::NotWhole)
            << before.toStdString();
        if (c.whole) {
            EXPECT_EQ(amount(1), c.switchedOn) << before.toStdString();
            EXPECT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done) << "and back";
        } else {
            EXPECT_EQ(stored(), before);
            EXPECT_FALSE(App.Gaika);
        }
    }
}

} // namespace

namespace {

// The switch with each of its reads failing once: every amount rewritten and
// the mode switched, or nothing written and the mode kept, said once.
TEST_F(GaikaSwitchTest, EachReadFailingOnceSwitchesWholeOrNotAtAll)
{
    addEntry(1, 1200, 1200);
    addEntry(2, -300, -300);
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE HiyoID = 1"));
    // The counts the switch reports of each table, as its done box lists them.
    QString counts;
    ReadSweep::Command c;
    c.run = [&] {
        const GaikaSwitch::Outcome o = GaikaSwitch::Rescale();
        if (o.result != GaikaSwitch::Result::Done)
            HanyoMessageModule::CommandFailed(QStringLiteral("補助単位の切り替えができませんでした。"), o.error);
        else
            for (const GaikaSwitch::TableCount &t : o.counts)
                counts += t.label + QString::number(t.rows) + u'/' + QString::number(t.done) + u';';
    };
    c.result = [&] {
        return counts + u'#' +
               bookValue(QStringLiteral("SELECT GROUP_CONCAT(KarikataKingaku || '/' || KasikataKingaku) FROM "
                                        "VededData"))
                   .toString() +
               u'#' + bookValue(QStringLiteral("SELECT Yosan FROM Hiyo WHERE HiyoID = 1")).toString() + u'#' +
               storedMode() + (App.Gaika ? QStringLiteral("#on") : QStringLiteral("#off"));
    };
    c.tearDown = [&] {
        App.Gaika = false;
        counts.clear();
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.endsWith(QStringLiteral("#on"))) << s.intactResult.toStdString();
}

} // namespace

// The sub-unit switch's rewrite of the stored amounts.
#include <gtest/gtest.h>

#include "core/GaikaSwitch.h"
#include "support/BookFixture.h"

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
    addEntry(1, 1980, 7);       // the credit side follows the debit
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
    EXPECT_EQ(amount(1), 198000);
    EXPECT_EQ(amount(2), 0);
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
    EXPECT_EQ(amount(1), 1980);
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

} // namespace

// The budget store on a small book: lookups with their flag, stores, deletes
// with wildcards and the proportional re-split of a month.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "support/BookFixture.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

// Works on three listed items and a hidden one. The budget table starts without rows, so a lookup
// falls back to the standard budget in Hiyo until a test adds some.
class YosanTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        execBook(QStringLiteral("DELETE FROM Hiyo"));
        // Items 1..3 in display order 1..3, item 9 hidden.
        const QVariantList rows[] = {{1, QStringLiteral("食費"), 1000, 1, 0},
                                     {2, QStringLiteral("光熱費"), QVariant(), 2, 0},
                                     {3, QStringLiteral("通信費"), 2000, 3, 0},
                                     {9, QStringLiteral("旧費目"), 300, 4, 1}};
        for (const QVariantList &r : rows)
            execBook(QStringLiteral("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
                                    "VALUES (?, ?, 0, ?, ?, ?)"),
                     r);
        App.SimeTuki = 12;
    }
    static qint64 rows() { return bookValue(QStringLiteral("SELECT COUNT(*) FROM Yosan")).toLongLong(); }
    static qint64 stored(qint64 y, qint64 m, qint64 id)
    {
        const QVariant v =
            bookValue(QStringLiteral("SELECT Yosangaku FROM Yosan WHERE Nen=? AND Getu=? AND HiyoID=?"), {y, m, id});
        // -999 marks a missing row; the split cases use the same number for items that get no
        // share.
        return v.isValid() ? v.toLongLong() : -999;
    }
};

TEST_F(YosanTest, LookupsTakeOwnRowsElseStandardAndSetTheFlag)
{
    // The two months with own rows, 1500 and 700, replace two of the twelve standard amounts: 10 *
    // 1000 + 2200 = 12200 for the year.
    execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 5, 1, 1500)"));
    execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 2, 1, 700)"));
    struct Case {
        qint64 id, year, month, want, flag;
    } cases[] = {
        {1, 2024, 5, 1500, 1},                           // own row
        {1, 2024, 6, 1000, 0},                           // standard budget
        {2, 2024, 6, 0, 0},                              // NULL standard budget
        {9, 2024, 6, 300, 0},                            // hidden items keep their standard budget
        {42, 2024, 6, 0, -1},                            // unknown item
        {1, 0, 13, 1000, 0},                             // year 0: one month's standard budget
        {1, 2024, 0, 1000, 0},                           // month 0 likewise
        {1, 2024, 13, 11 * 1000 + 1500 + 700 - 1000, 1}, // whole year, two own months
        {3, 2024, 13, 24000, 0},
        {42, 2024, 13, 0, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(YosanModule::LookupHiyoYosan(c.id, c.year, c.month).number, c.want)
            << c.id << "/" << c.year << "/" << c.month;
        // The lookup leaves its flag in a shared variable, so it is read straight after the call:
        // 1 when own rows took part, 0 for standard budgets alone, -1 for an unknown item.
        EXPECT_EQ(YosanModule::IntYosanSetteiAri, c.flag) << c.id << "/" << c.year << "/" << c.month;
    }
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(YosanTest, AccountingYearSpansTwoCalendarYears)
{
    App.SimeTuki = 3;
    // With closing month 3, year 2023 runs from April 2023 to March 2024. This row replaces the
    // last month's standard amount, giving 11100; counting March 2023 as well would show up
    // through its 99999.
    execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 3, 1, 100)"));   // last month of 2023's year
    execBook(QStringLiteral("INSERT INTO Yosan VALUES (2023, 3, 1, 99999)")); // belongs to 2022's year
    EXPECT_EQ(YosanModule::LookupHiyoYosan(1, 2023, 13).number, 11 * 1000 + 100);
    EXPECT_EQ(YosanModule::IntYosanSetteiAri, 1);
}

TEST_F(YosanTest, AYearBeyondTheRangeFailsAndIsSaidOnce)
{
    // A standard budget written straight into the file, beyond what can be
    // typed: its month reads back, twelve of them leave the range.
    const qint64 big = 1'000'000'000'000'000'000;
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = ? WHERE HiyoID = 1"), {big});
    EXPECT_EQ(YosanModule::LookupHiyoYosan(1, 2024, 5).number, big);
    EXPECT_EQ(YosanModule::LookupHiyoYosan(1, 2024, 13).number, TomekariApp::KeisanHuno);
    EXPECT_EQ(YosanModule::LookupHiyoYosan(3, 2024, 13).number, 24000);
    // Pending events have to run before the messages are read. The single entry also shows that
    // the lookup of item 3 after the failure said nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

TEST_F(YosanTest, SetAndDeleteWithWildcards)
{
    EXPECT_EQ(YosanModule::SetYosan(2024, 5, 1, 10), 1);
    EXPECT_EQ(YosanModule::SetYosan(2024, 5, 1, 20), 2);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(2024, 5, 1), 20);
    YosanModule::SetYosan(2024, 5, 2, 1);
    YosanModule::SetYosan(2024, 6, 1, 1);
    YosanModule::SetYosan(2025, 5, 1, 1);
    // Four rows stand here. -1 matches any item, so this takes items 1 and 2 of May 2024 and the
    // repeat finds nothing; -1 for year and month then takes item 1 of June 2024 and May 2025.
    EXPECT_EQ(YosanModule::DeleteYosan(2024, 5, -1), 2);
    EXPECT_EQ(YosanModule::DeleteYosan(2024, 5, -1), 0);
    EXPECT_EQ(YosanModule::DeleteYosan(-1, -1, 1), 2);
    EXPECT_EQ(rows(), 0);
}

TEST_F(YosanTest, ResplitsInProportion)
{
    // A share is newTotal times the item's budget over the old total, truncated, and the last item
    // with a budget takes the difference. 22 over 15 and 7 gives 14 and 7, so item 3 is raised to
    // 8. In these cases the result is 2 where the shares add up exactly and 1 where the last one
    // is adjusted. Items with budget 0 get no row.
    struct Case {
        qint64 b1, b2, b3, newTotal, result, s1, s2, s3; // -999: no row
    } cases[] = {
        {1000, 0, 2000, 6000, 2, 2000, -999, 4000},
        {15, 0, 7, 22, 1, 14, -999, 8}, // 22 * (15 / 22) truncates to 14
        {0, 500, 0, 800, 2, -999, 800, -999},
        {-5, 0, 10, 10, 1, 2, -999, 8}, // a negative budget counts as 1: 2 and 20, the last takes -12
    };
    for (const Case &c : cases) {
        execBook(QStringLiteral("DELETE FROM Yosan"));
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = ? WHERE HiyoID = 1"), {c.b1});
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = ? WHERE HiyoID = 2"), {c.b2});
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = ? WHERE HiyoID = 3"), {c.b3});
        // The month's total as the window lists it.
        const qint64 old = c.b1 + c.b2 + c.b3;
        EXPECT_EQ(YosanModule::SetTukiAnbunYosan(2024, 5, c.newTotal, old), c.result) << c.newTotal;
        EXPECT_EQ(stored(2024, 5, 1), c.s1) << c.newTotal;
        EXPECT_EQ(stored(2024, 5, 2), c.s2) << c.newTotal;
        EXPECT_EQ(stored(2024, 5, 3), c.s3) << c.newTotal;
    }
    // An old total of 0 cannot be divided by, so nothing is split, and no message is given.
    EXPECT_EQ(YosanModule::SetTukiAnbunYosan(2024, 5, 100, 0), 0);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(YosanTest, ResplitWithoutBudgetsSaysSoAndAFailureKeepsTheMonth)
{
    // The old total of 10 passed below is not 0, but no item has a budget to share by, and the
    // user is told so.
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 0"));
    EXPECT_EQ(YosanModule::SetTukiAnbunYosan(2024, 5, 100, 10), 0);
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message,
              QStringLiteral("予算設定のある費目がないため、予算配分できませんでした。"));
    EXPECT_EQ(rows(), 0);

    Platform::recordedMessages().clear();
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 100"));
    // 600 over three budgets of 100 gives 200 each. The trigger refuses item 3, the last listed
    // one, so the failure comes when two shares are already stored.
    execBook(QStringLiteral("CREATE TRIGGER no3 BEFORE INSERT ON Yosan WHEN NEW.HiyoID = 3 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(YosanModule::SetTukiAnbunYosan(2024, 5, 600, 300), 0);
    EXPECT_EQ(rows(), 0); // the shares of items 1 and 2 went back too
    ASSERT_FALSE(Platform::recordedMessages().isEmpty());
    EXPECT_TRUE(
        Platform::recordedMessages().first().message.startsWith(QStringLiteral("予算を配分できませんでした。\r")));
}

} // namespace

// A report whose sum, balance or budgets cannot be read reports it once and
// shows no figure for it, never a 0 or a balance off by the missing sum.
#include <functional>

#include "ReportsFixture.h"
#include "ui/reports/GekkeiData.h"
#include "ui/reports/GekkeiViewsData.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/SyuKeiData.h"

namespace {

// Runs the report builders directly, without opening a window, against a small book in which one
// table has been renamed so that reading it fails. The fixture adds two entries and then clears
// the recorded messages, so a test counts only what its own builds report. Each test renames its
// table after the entries are in, then checks the figures left in the result together with the
// number of messages.
class ReportSumFailureTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeTuki = 12;
        App.SimeBi = 0;
        // An expense of 300 and an income of 500, both in May 2024 and in the week starting Sunday
        // 12 May, so the yearly, weekly and monthly builds below all cover them.
        addEntry("20240512", 4, 1, 300, 1, 1, "昼");
        addEntry("20240514", 1, 1, 500, 3, 1, "給料");
        Platform::recordedMessages().clear();
    }
    // The balances read every asset and liability account: without the
    // liability table no balance can be read, while the sums still can.
    static void breakBalances() { execBook(QStringLiteral("ALTER TABLE Husai RENAME TO HusaiGone")); }
    static void breakSums() { execBook(QStringLiteral("ALTER TABLE VededData RENAME TO VededDataGone")); }
};

TEST_F(ReportSumFailureTest, YearTableWithoutBalancesReadsItsBalanceRowAsFailed)
{
    // Built once on the intact book, to show that the last row is the balance row before its cells
    // are checked for the failure text.
    NenkeiData::YearTable ok;
    ASSERT_TRUE(NenkeiData::BuildYear(2024, ok));
    ASSERT_EQ(ok.rows.last()[4], QStringLiteral("残高"));

    breakBalances();
    NenkeiData::YearTable t;
    EXPECT_FALSE(NenkeiData::BuildYear(2024, t));
    EXPECT_EQ(shownMessages().size(), 1);
    ASSERT_EQ(t.rows.last()[4], QStringLiteral("残高"));
    // Columns 5 to 16 are January to December and 17 is the whole year.
    for (int c = 5; c <= 17; ++c)
        EXPECT_EQ(t.rows.last()[c], TomekariApp::KeisanHunoText()) << c;
}

TEST_F(ReportSumFailureTest, YearTableWithoutSumsShowsOnlyItsHeading)
{
    breakSums();
    NenkeiData::YearTable t;
    EXPECT_FALSE(NenkeiData::BuildYear(2024, t));
    // ASSERT rather than EXPECT, because the next line indexes the first message.
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("VededData")));
    EXPECT_EQ(t.rows.size(), 1);
}

TEST_F(ReportSumFailureTest, WeekWithoutBalancesReadsItsCarriedBalanceAsFailed)
{
    ASSERT_EQ(SyuKeiData::BuildWeek(DateValue(2024, 5, 12)).rows.last().label, QStringLiteral("繰り越し"));
    breakBalances();
    const SyuKeiData::Table t = SyuKeiData::BuildWeek(DateValue(2024, 5, 12));
    EXPECT_EQ(shownMessages().size(), 1);
    ASSERT_EQ(t.rows.last().label, QStringLiteral("繰り越し"));
    for (const QString &day : t.rows.last().days)
        EXPECT_EQ(day, TomekariApp::KeisanHunoText());
}

TEST_F(ReportSumFailureTest, WeekWithoutSumsIsEmptyAndReportedWithTheDatabasesText)
{
    breakSums();
    const SyuKeiData::Table t = SyuKeiData::BuildWeek(DateValue(2024, 5, 12));
    EXPECT_TRUE(t.rows.isEmpty());
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("VededData")));
}

TEST_F(ReportSumFailureTest, MonthPagesWithoutSumsAreEmpty)
{
    breakSums();
    const GekkeiData::PageOne p = GekkeiData::Build(2024, 5);
    EXPECT_TRUE(p.items.isEmpty());
    EXPECT_TRUE(p.contents.isEmpty());
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("VededData")));

    // Cleared before each further build; otherwise the earlier message would add to its count of
    // one.
    Platform::recordedMessages().clear();
    QList<QStringList> rows;
    EXPECT_FALSE(GekkeiViewsData::BuildHikaku(2024, 5, 2024, 4, rows));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(shownMessages().size(), 1);

    Platform::recordedMessages().clear();
    EXPECT_FALSE(GekkeiViewsData::BuildYosan(2024, 5, rows));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(shownMessages().size(), 1);
}

TEST_F(ReportSumFailureTest, BudgetsThatCannotBeReadAreReportedAndNotShown)
{
    // This sets the standard budget column of Hiyo, which the later rename of the table Yosan
    // leaves readable. A page could therefore still form figures from it, and the test requires
    // that it does not.
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 1000"));
    const struct {
        const char *page;
        std::function<bool(QList<QStringList> &)> build;
        int rowsLeft; // the yearly list keeps its heading row
    } cases[] = {
        {"yearly", [](QList<QStringList> &rows) { return NenkeiData::BuildYosan(2024, rows); }, 1},
        {"monthly", [](QList<QStringList> &rows) { return GekkeiViewsData::BuildYosan(2024, 5, rows); }, 0},
    };
    for (const auto &c : cases) {
        QList<QStringList> rows;
        // The control pass: with both sources readable each page must list more than its leftover
        // rows, or the row counts after the rename would prove nothing.
        ASSERT_TRUE(c.build(rows)) << c.page;
        ASSERT_GT(rows.size(), c.rowsLeft) << c.page;
    }
    execBook(QStringLiteral("ALTER TABLE Yosan RENAME TO YosanGone"));
    for (const auto &c : cases) {
        Platform::recordedMessages().clear();
        QList<QStringList> rows;
        EXPECT_FALSE(c.build(rows)) << c.page;
        EXPECT_EQ(rows.size(), c.rowsLeft) << c.page;
        ASSERT_EQ(shownMessages().size(), 1) << c.page;
        EXPECT_TRUE(shownMessages()[0].contains(QStringLiteral("Yosan"))) << c.page;
    }
}

} // namespace

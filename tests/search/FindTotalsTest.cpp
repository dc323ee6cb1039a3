// Totals of the search lists beyond the 64-bit range: the results' total
// row, the per-item running totals and budget rest, the balance steps and
// the opening of a balance history read 計算不能 and are said once, never a
// wrapped figure.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <limits>

#include "FindEngineFixture.h"
#include "platform/Messages.h"

namespace {

constexpr qint64 L = TomekariApp::MaxKingaku;

using FindTotalsTest = FindEngineTest;

// The messages the turn of the event loop shows.
QStringList messagesOfTheTurn()
{
    QCoreApplication::processEvents();
    return BookTest::shownMessages();
}

FindRows::Hit hit(qint64 kk, qint64 kid, qint64 sk, qint64 sid, qint64 a)
{
    return ::hit(QStringLiteral("1"), 20240501, kk, kid, sk, sid, a);
}

TEST_F(FindTotalsTest, ResultTotalRowBeyondTheRangeReadsKeisanHunoOnce)
{
    const struct {
        qint64 n;
        QString total;
        QStringList messages;
    } cases[] = {
        {9300, QStringLiteral("計算不能"), {HanyoMessageModule::TotalOutOfRangeMessage()}},
        {100, QStringLiteral("99,999,999,999,999,900"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        execBook(QStringLiteral("DELETE FROM VededData"));
        BookTest::bulkEntries(c.n, 20240501, 4, 1, 1, 1, L);
        Platform::recordedMessages().clear();
        FM::ResetFindProperties();
        FM::BoolFindContent = true;
        FM::strFindContent = QStringLiteral("x");
        ASSERT_EQ(FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true), c.n);
        const QList<FindResultWindow *> ws = open<FindResultWindow>();
        ASSERT_EQ(ws.size(), 1);
        const Kit::ListBox *lb = ws.first()->FRSyusiLB;
        ASSERT_EQ(lb->ListCount(), c.n + 1);
        EXPECT_EQ(lb->Cell(int(c.n), 0), QStringLiteral("-1"));
        EXPECT_EQ(lb->Cell(int(c.n), 16), c.total);
        EXPECT_EQ(lb->Cell(int(c.n), 15), QString());
        EXPECT_EQ(messagesOfTheTurn(), c.messages);
        closeAll();
    }
}

TEST_F(FindTotalsTest, AnAmountStoredAsNoWholeNumberReadsFailed)
{
    // A file edited by hand: an expense and a refund of 100.5, beside an
    // expense of 200; the control stores 100.
    const struct {
        QVariant stored;
        QString row, refund, total;
        QStringList messages;
    } cases[] = {
        {QVariant(100.5),
         QStringLiteral("計算不能"),
         QStringLiteral("計算不能"),
         QStringLiteral("計算不能"),
         {HanyoMessageModule::TotalOutOfRangeMessage()}},
        {QVariant(qint64(100)), QStringLiteral("100"), QStringLiteral("-100"), QStringLiteral("200"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        execBook(QStringLiteral("DELETE FROM VededData"));
        BookTest::bulkEntries(1, 20240501, 4, 1, 1, 1, 200);
        BookTest::bulkEntries(1, 20240502, 4, 1, 1, 1, 1);
        BookTest::bulkEntries(1, 20240503, 1, 1, 4, 1, 1);
        execBook(
            QStringLiteral("UPDATE VededData SET KarikataKingaku = ?, KasikataKingaku = ? WHERE Hiduke > 20240501"),
            {c.stored, c.stored});
        Platform::recordedMessages().clear();
        FM::ResetFindProperties();
        FM::BoolFindContent = true;
        FM::strFindContent = QStringLiteral("x");
        ASSERT_EQ(FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true), 3);
        const QList<FindResultWindow *> ws = open<FindResultWindow>();
        ASSERT_EQ(ws.size(), 1);
        const Kit::ListBox *lb = ws.first()->FRSyusiLB;
        ASSERT_EQ(lb->ListCount(), 4);
        const auto amountOn = [lb](const char *date) {
            for (int r = 0; r < lb->ListCount(); ++r)
                if (lb->Cell(r, 6) == QLatin1String(date))
                    return lb->Cell(r, 16);
            return QStringLiteral("(no row)");
        };
        EXPECT_EQ(amountOn("20240501"), QStringLiteral("200"));
        EXPECT_EQ(amountOn("20240502"), c.row);
        EXPECT_EQ(amountOn("20240503"), c.refund);
        EXPECT_EQ(lb->Cell(3, 16), c.total);
        EXPECT_EQ(messagesOfTheTurn(), c.messages);
        closeAll();
    }
}

// A row the only-these filter leaves out never makes the total of the rows
// kept fail.
TEST_F(FindTotalsTest, TheOnlyTheseFilterSumsTheRowsItKeeps)
{
    QList<FindRows::Hit> hits;
    for (int i = 0; i < 9300; ++i)
        hits << hit(4, 2, 1, 1, L);
    for (int i = 0; i < 100; ++i)
        hits << hit(4, 1, 1, 1, L);
    FM::intFindKariKanjo = 4;
    FM::strFindKariKoredake = QStringLiteral(",1,");
    const FindRows::ResultLists l = FindRows::BuildResultLists(hits, false);
    ASSERT_EQ(l.syusi.size(), 101);
    EXPECT_EQ(l.syusi.last()[16], QStringLiteral("99,999,999,999,999,900"));
    EXPECT_EQ(messagesOfTheTurn(), QStringList());
}

TEST_F(FindTotalsTest, RunningTotalsBudgetRestAndBalancesFailFromTheRowTheyLeaveTheRange)
{
    // 9,223 amounts at the limit are the most a total holds.
    const qint64 fits = 9223;
    const QString most = QStringLiteral("9,222,999,999,999,990,777");
    QList<FindRows::Hit> expenses;
    for (int i = 0; i < 9300; ++i)
        expenses << hit(4, 1, 1, 1, L);

    FindRows::DetailRun run;
    run.layout = FindRows::Layout::ExpenseDetail;
    run.budget = 0;
    QList<QStringList> rows = FindRows::BuildDetailRows(expenses, run);
    ASSERT_EQ(rows.size(), 9300);
    EXPECT_EQ(rows[fits - 1][16], most);
    EXPECT_EQ(rows[fits - 1][17], QStringLiteral("-") + most);
    // The sort key of a total near the end of the range is its exact text,
    // also past the range.
    EXPECT_EQ(rows[fits - 1][8], QStringLiteral("9223000000799990777"));
    EXPECT_EQ(FindRows::Key(std::numeric_limits<qint64>::max()), QStringLiteral("9223372037654775807"));
    for (int r : {int(fits), 9299}) {
        EXPECT_EQ(rows[r][15], QStringLiteral("999,999,999,999,999")) << r;
        EXPECT_EQ(rows[r][16], QStringLiteral("計算不能")) << r;
        EXPECT_EQ(rows[r][17], QStringLiteral("計算不能")) << r;
        EXPECT_EQ(rows[r][8], QStringLiteral("計算不能")) << r;
    }
    EXPECT_EQ(messagesOfTheTurn(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});

    // A balance history of the purse: income of the limit, one after another,
    // on an opening balance of the limit.
    Platform::recordedMessages().clear();
    QList<FindRows::Hit> income;
    for (int i = 0; i < 9300; ++i)
        income << hit(1, 1, 3, 1, L);
    run.layout = FindRows::Layout::BalanceHistory;
    run.opening = L;
    run.historyKanjo = 1;
    run.historyKamoku = 1;
    run.bsKanjo = 1;
    rows = FindRows::BuildDetailRows(income, run);
    ASSERT_EQ(rows.size(), 9300);
    EXPECT_EQ(rows[fits - 2][16], most);
    EXPECT_EQ(rows[fits - 1][16], QStringLiteral("計算不能"));
    EXPECT_EQ(rows[fits - 1][8], QStringLiteral("9223000000799990777")); // the changes still fit
    EXPECT_EQ(rows[9299][15], QStringLiteral("+999,999,999,999,999"));
    EXPECT_EQ(rows[9299][16], QStringLiteral("計算不能"));
    EXPECT_EQ(rows[9299][8], QStringLiteral("計算不能"));
    EXPECT_EQ(messagesOfTheTurn(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});

    // Expenses after them bring the balance, and the changes summed since the
    // opening, back into the range: from the row where it fits again it
    // reads, exactly.
    Platform::recordedMessages().clear();
    QList<FindRows::Hit> back = income;
    for (int i = 0; i < 1000; ++i)
        back << hit(4, 1, 1, 1, L);
    rows = FindRows::BuildDetailRows(back, run);
    ASSERT_EQ(rows.size(), 10300);
    EXPECT_EQ(rows[9376][15], QStringLiteral("-999,999,999,999,999"));
    EXPECT_EQ(rows[9376][16], QStringLiteral("計算不能")); // 9,224 at the limit
    EXPECT_EQ(rows[9377][16], QStringLiteral("9,222,999,999,999,990,777"));
    EXPECT_EQ(rows[10299][16], QStringLiteral("8,300,999,999,999,991,699"));
    EXPECT_EQ(rows[10299][8], QStringLiteral("8300000000799991700")); // the changes, 8,300 at the limit
    EXPECT_EQ(messagesOfTheTurn(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

// An opening balance beyond the range gives no history: the user is told
// once and no window opens.
TEST_F(FindTotalsTest, BalanceHistoryWhoseOpeningLeavesTheRangeOpensNothing)
{
    const struct {
        const char *name;
        qint64 kanjo, id;
        qint64 kari, kariID, kasi, kasiID;
        const char *opening;
    } cases[] = {
        {"an asset", 1, 1, 1, 1, 3, 1, "UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1"},
        {"a liability", 2, 1, 4, 1, 2, 1, "UPDATE Husai SET KaisiZandaka = -? WHERE HusaiID = 1"},
        {"all accounts", 0, 0, 1, 1, 3, 1, "UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        execBook(QStringLiteral("DELETE FROM VededData"));
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 0"));
        execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = 0"));
        execBook(QString::fromLatin1(c.opening), {L});
        // The movement before the cut fits; with the opening balance it does
        // not.
        BookTest::bulkEntries(9223, 20240401, c.kari, c.kariID, c.kasi, c.kasiID, L);
        entry(20240402, c.kari, c.kariID, c.kasi, c.kasiID, 1);
        entry(20240403, c.kari, c.kariID, c.kasi, c.kasiID, 1);
        Platform::recordedMessages().clear();
        FM::DoFindZandakaRireki(c.kanjo, c.id, QStringLiteral("20241231"), 1);
        EXPECT_TRUE(open<KamokuTukiWindow>().isEmpty());
        EXPECT_EQ(messagesOfTheTurn(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
        closeAll();
    }
}

} // namespace

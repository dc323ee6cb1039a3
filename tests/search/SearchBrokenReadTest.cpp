// The search when a read of the book breaks off part-way, and the balance
// history of a book whose assets alone pass the 64-bit range: a list read in
// part is neither shown nor replaced, and the total box comes only with a
// figure that reads 計算不能.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <limits>

#include "FindEngineFixture.h"
#include "platform/Messages.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "ui/search/FindResultRules.h"
#include "ui/search/TikanRequest.h"

namespace {

constexpr qint64 L = TomekariApp::MaxKingaku;

class SearchBrokenReadTest : public FindEngineTest {
protected:
    void TearDown() override
    {
        FM::ResetTikanProperties();
        FindEngineTest::TearDown();
    }
    // 800 expenses of some width, the table spanning many pages.
    static void manyExpenses()
    {
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 800) "
                                "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                                "SELECT 20240101 + i / 40, 4, 1, 100, 1, 1, 100, 'x' || printf('%.100c', 'y'), 1, "
                                "'', '' FROM n"));
    }
    static void search()
    {
        // A period: the rows are read in date order through the date index.
        FM::ResetFindProperties();
        FM::BoolFindKikanKaisi = true;
        FM::strFindKikanKaisi = QStringLiteral("20240101");
        FM::BoolFindKikanSyuryo = true;
        FM::strFindKikanSyuryo = QStringLiteral("20241231");
    }
    // The entries replaced among the first ones, which sit before the damage.
    static qint64 stampedAmongTheFirst()
    {
        return bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE VededDataID <= 20 AND "
                                        "(Memo2 <> '' OR Naiyo <> 'x' || printf('%.100c', 'y'))"))
            .toLongLong();
    }
};

} // namespace

// A search whose read breaks off opens no result window, so nothing can be
// replaced from it: the one read box says so.
TEST_F(SearchBrokenReadTest, AResultListReadInPartIsNotShown)
{
    manyExpenses();
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("VededData")));
    search();
    EXPECT_EQ(FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true), -1);
    EXPECT_TRUE(open<FindResultWindow>().isEmpty());
    EXPECT_EQ(shownThisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
}

// A search whose hits name an item on a damaged page of the items table
// opens no result window with the name blank, and says it once.
TEST_F(SearchBrokenReadTest, AHitWhoseItemCannotBeReadShowsNoResult)
{
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                            "SELECT 20240301, 4, HiyoID, 100, 1, 1, 100, 'x', 1, '', '' FROM Hiyo"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    ASSERT_FALSE(DamagedChart::Unreadable(4, 101, 700).isEmpty());
    Platform::recordedMessages().clear();
    search();
    EXPECT_EQ(FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true), -1);
    EXPECT_TRUE(open<FindResultWindow>().isEmpty());
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("malformed）"))) << shown.first().toStdString();
}

// The book fails after the result window came up: the replacement of its
// hits writes nothing and says so once.
TEST_F(SearchBrokenReadTest, ABulkReplaceOnADamagedBookReplacesNothing)
{
    manyExpenses();
    search();
    FM::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
    EXPECT_TRUE(shownThisTurn().isEmpty());
    const QList<FindResultWindow *> ws = open<FindResultWindow>();
    ASSERT_EQ(ws.size(), 1);
    ASSERT_EQ(ws.first()->FRSyusiLB->ListCount(), 801);

    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData")));
    FM::ResetTikanProperties();
    FM::BoolTikanNaiyo = true;
    FM::strTikanNaiyo = QStringLiteral("置換後");
    ws.first()->DoTikanSyusi();
    EXPECT_EQ(stampedAmongTheFirst(), 0);
    EXPECT_EQ(shownThisTurn().size(), 1);
    EXPECT_EQ(ws.first()->FRSyusiLB->Cell(0, 18), QStringLiteral("置換失敗"));
}

// The all-accounts balance history of a book whose assets alone pass the
// 64-bit range (16,000 incomes at the limit) while its net worth fits, card
// expenses at the limit coming first: every balance is exact and no box is
// raised, since no total it never shows is formed. The incomes first, the
// balance itself passes the range: those rows read 計算不能, said once.
TEST_F(SearchBrokenReadTest, TheBalanceHistoryRaisesTheTotalBoxOnlyWithAFailedBalance)
{
    const struct {
        const char *name;
        qint64 expenseDay, purseDay, bankDay;
        int failedRows; // balances that read 計算不能
        int boxes;
    } cases[] = {
        {"expenses first", 20240401, 20240402, 20240403, 0, 0},
        {"incomes first", 20240403, 20240401, 20240402, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        execBook(QStringLiteral("DELETE FROM VededData"));
        BookTest::bulkEntries(8000, c.expenseDay, 4, 1, 2, 1, L);
        BookTest::bulkEntries(8000, c.purseDay, 1, 1, 3, 1, L);
        BookTest::bulkEntries(8000, c.bankDay, 1, 2, 3, 1, L);
        Platform::recordedMessages().clear();
        FM::DoFindZandakaRireki(0, 0, QStringLiteral("20241231"), 30000);
        const QList<KamokuTukiWindow *> ws = open<KamokuTukiWindow>();
        ASSERT_EQ(ws.size(), 1);
        const Kit::ListBox *lb = ws.first()->LBMeisai;
        ASSERT_EQ(lb->ListCount(), 24001);
        // The balance after each entry, in the order listed.
        __extension__ __int128 balance = 0;
        int failed = 0, wrong = 0;
        for (int r = 1; r < lb->ListCount(); ++r) {
            const bool expense = lb->Cell(r, 2) == QStringLiteral("4");
            balance += expense ? -L : L;
            const bool fits =
                balance >= std::numeric_limits<qint64>::min() && balance <= std::numeric_limits<qint64>::max();
            const QString shown = lb->Cell(r, 16);
            if (!fits) {
                failed += shown == QStringLiteral("計算不能") ? 1 : 0;
                wrong += shown == QStringLiteral("計算不能") ? 0 : 1;
            } else if (shown != App.AddCommas(qint64(balance), false)) {
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        if (c.boxes == 0)
            EXPECT_EQ(failed, 0);
        else
            EXPECT_GT(failed, 0);
        EXPECT_EQ(lb->Cell(24000, 16), QStringLiteral("7,999,999,999,999,992,000"));
        EXPECT_EQ(totalBoxes(), c.boxes);
        closeAll();
    }
}

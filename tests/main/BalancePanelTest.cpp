// The balance panel's two lists, the chosen balance series and the row
// colours.
#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include "core/DateModule.h"
#include "core/PostingFixture.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/kit/ListBox.h"
#include "ui/main/BalancePanel.h"

namespace {

using BalancePanel::Choice;

class BalancePanelTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        App.Gaika = false;
        App.intGenzaidakaHyoji = 0;
        DateModule::NowPagedate = DateValue(2024, 3, 5);
        // 財布 opens with 10,000 and first moves on 1 March; ○○カード owes
        // 50,000 from the start and is used on 2 March; ○○銀行 has an opening
        // balance but no entry; △△ローン is first used after the page date.
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 7000 WHERE SisanID = 2"));
        execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -50000 WHERE HusaiID = 1"));
        book(DateValue(2024, 3, 1), 4, 1, 1, 1, 1200);  // food from the purse
        book(DateValue(2024, 3, 2), 4, 1, 2, 1, 3000);  // food on the card
        book(DateValue(2024, 3, 6), 1, 1, 2, 2, 20000); // loan paid out after the page
    }

    static QStringList column(const Kit::ListBox &l, int c)
    {
        QStringList out;
        for (int r = 0; r < l.ListCount(); ++r)
            out << l.Cell(r, c);
        return out;
    }

    Kit::ListBox list;
    QLabel heading;
};

TEST_F(BalancePanelTest, PlainListShowsBalancesDebtsPositiveAndTheNetTotal)
{
    ASSERT_TRUE(BalancePanel::fillPlain(list, heading));
    EXPECT_EQ(heading.text(), QStringLiteral("口座残高（2024年3月5日 現在）"));
    EXPECT_EQ(list.ColumnWidths(), QStringLiteral("0,36,50%,*,0"));
    EXPECT_EQ(column(list, 0), QStringList({"1", "1", "2", "2", "-3"}));
    EXPECT_EQ(column(list, 2), QStringList({"財布", "○○銀行", "○○カード", "△△ローン", "合計　　　"}));
    // Purse 10,000 - 1,200; bank not yet counted; card owes 53,000; loan
    // not yet counted; total 8,800 - 53,000.
    EXPECT_EQ(column(list, 3), QStringList({"8,800", "-", "53,000", "-", "-44,200"}));
    EXPECT_EQ(column(list, 4), QStringList({"1", "2", "1", "2", ""}));
    EXPECT_EQ(column(list, 1), QStringList({"資", "産", "負", "債", ""}));
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(list.CellBorderTop(4, 3), Kit::ListBox::Border::ThinDotted);
    EXPECT_EQ(list.CellBorderRight(0, 1), Kit::ListBox::Border::ThinDotted);
    EXPECT_EQ(list.CellBorderRight(4, 1), Kit::ListBox::Border::Default);
    EXPECT_EQ(list.CellAlignment(0, 3), Kit::ListBox::Align::Right);

    // From the day of the loan's first entry on, it counts.
    DateModule::NowPagedate = DateValue(2024, 3, 6);
    ASSERT_TRUE(BalancePanel::fillPlain(list, heading));
    EXPECT_EQ(column(list, 3), QStringList({"28,800", "-", "53,000", "20,000", "-44,200"}));
}

TEST_F(BalancePanelTest, UnreadableAccountsOrBalancesShowNoList)
{
    ASSERT_TRUE(BalancePanel::fillPlain(list, heading));
    // The accounts, then the entries their first days and balances are
    // read from.
    for (const char *table : {"Sisan", "VededData"}) {
        const QString name = QLatin1String(table);
        execBook(QStringLiteral("ALTER TABLE %1 RENAME TO %1Gone").arg(name));
        Platform::recordedMessages().clear();
        EXPECT_FALSE(BalancePanel::fillPlain(list, heading)) << table;
        EXPECT_EQ(list.ListCount(), 0) << table;
        EXPECT_EQ(shownMessages().size(), 1) << table;
        execBook(QStringLiteral("ALTER TABLE %1Gone RENAME TO %1").arg(name));
    }
}

TEST_F(BalancePanelTest, HiddenAccountsCountNowhereAndTodayModeUsesTheClock)
{
    execBook(QStringLiteral("UPDATE Husai SET Sakujo = 1 WHERE HusaiID = 1"));
    App.intGenzaidakaHyoji = 1; // the clock says 5 March 2024 10:20
    DateModule::NowPagedate = DateValue(2030, 1, 1);
    ASSERT_TRUE(BalancePanel::fillPlain(list, heading));
    EXPECT_EQ(heading.text(), QStringLiteral("口座残高（2024年3月5日 現在）"));
    EXPECT_EQ(column(list, 2), QStringList({"財布", "○○銀行", "△△ローン", "合計　　　"}));
    EXPECT_EQ(column(list, 3), QStringList({"8,800", "-", "-", "8,800"}));
    EXPECT_EQ(column(list, 1), QStringList({"資", "産", "負債", ""}));
}

TEST(BalanceCaptions, RowsOfTheVerticalCaption)
{
    EXPECT_EQ(BalancePanel::captionRows(0, 0), QList<int>());
    EXPECT_EQ(BalancePanel::captionRows(3, 1), QList<int>({3}));
    EXPECT_EQ(BalancePanel::captionRows(0, 2), QList<int>({0, 1}));
    EXPECT_EQ(BalancePanel::captionRows(0, 3), QList<int>({0, 2}));
    EXPECT_EQ(BalancePanel::captionRows(5, 4), QList<int>({6, 7}));
    EXPECT_EQ(BalancePanel::captionRows(0, 5), QList<int>({1, 3}));
}

TEST_F(BalancePanelTest, CheckBoxListHasSubtotalsAndTheNetRow)
{
    ASSERT_TRUE(BalancePanel::fillChecked(list, heading, true));
    EXPECT_EQ(column(list, 0), QStringList({"1", "1", "-1", "2", "2", "-2", "-3"}));
    EXPECT_EQ(column(list, 2), QStringList({"財布", "○○銀行", "全資産", "○○カード", "△△ローン", "全負債", "純資産"}));
    EXPECT_EQ(column(list, 3), QStringList({"8,800", "-", "8,800", "53,000", "-", "53,000", "-44,200"}));
    EXPECT_EQ(column(list, 1), QStringList({"資", "産", "小計", "負", "債", "小計", "合計"}));
    for (int r = 0; r < list.ListCount(); ++r)
        EXPECT_EQ(list.CellTypeAt(r, 2), Kit::ListBox::CellType::CheckBox) << r;
    EXPECT_EQ(list.CellAlignment(0, 2), Kit::ListBox::Align::Left);
}

TEST_F(BalancePanelTest, BalancesShowWholeInThePaneOfTheFirstSizeAtEveryTextSize)
{
    // The balance pane of a 640 x 480 window; 8-digit balances in hundredths.
    list.resize(300, 120);
    list.show();
    App.Gaika = true;
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -1234567800 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -9876543200 WHERE HusaiID = 1"));
    for (const int size : {11, 14, 16})
        for (const bool checked : {false, true}) {
            QFont f = list.font();
            f.setPixelSize(size);
            list.setFont(f);
            ASSERT_TRUE(checked ? BalancePanel::fillChecked(list, heading, true)
                                : BalancePanel::fillPlain(list, heading));
            ASSERT_EQ(list.Cell(0, 3), QStringLiteral("-12,345,690.00"));
            for (int r = 0; r < list.ListCount(); ++r)
                EXPECT_FALSE(list.CellElided(r, 3)) << size << " " << checked << " " << list.Cell(r, 3).toStdString();
            EXPECT_GT(list.ColumnWidthActual(2), 0);
        }
    App.Gaika = false;
}

TEST_F(BalancePanelTest, TicksSurviveARebuildWhateverTheirOrder)
{
    ASSERT_TRUE(BalancePanel::fillChecked(list, heading, true));
    list.setCellCheck(0, 2, true); // 財布 (1, 1)
    list.setCellCheck(1, 2, true); // ○○銀行 (1, 2)
    BalancePanel::limitTicks(list);
    // The bank moves above the purse: the second tick now comes first.
    execBook(QStringLiteral("UPDATE Sisan SET Junban = 0 WHERE SisanID = 2"));
    ASSERT_TRUE(BalancePanel::fillChecked(list, heading, true));
    ASSERT_EQ(list.Cell(0, 2), QStringLiteral("○○銀行"));
    EXPECT_TRUE(list.CellCheck(0, 2));
    EXPECT_TRUE(list.CellCheck(1, 2));
    // Two ticks: the other rows lost their check boxes.
    EXPECT_EQ(list.CellTypeAt(2, 2), Kit::ListBox::CellType::Normal);
    EXPECT_EQ(list.CellIndent(2, 2), 20);

    // With the bank hidden, the purse alone is ticked again and every row
    // has its check box back.
    execBook(QStringLiteral("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2"));
    ASSERT_TRUE(BalancePanel::fillChecked(list, heading, true));
    ASSERT_EQ(list.Cell(0, 2), QStringLiteral("財布"));
    EXPECT_TRUE(list.CellCheck(0, 2));
    for (int r = 0; r < list.ListCount(); ++r) {
        EXPECT_EQ(list.CellTypeAt(r, 2), Kit::ListBox::CellType::CheckBox);
        EXPECT_EQ(list.CellIndent(r, 2), 0);
    }
    // The earlier builder never keeps ticks.
    ASSERT_TRUE(BalancePanel::fillChecked(list, heading, false));
    for (int r = 0; r < list.ListCount(); ++r)
        EXPECT_FALSE(list.CellCheck(r, 2));
}

TEST_F(BalancePanelTest, ChoiceFromSelectionAndTicks)
{
    ASSERT_TRUE(BalancePanel::fillPlain(list, heading));
    list.setSelectionType(Kit::ListBox::SelectionType::Multiple);
    const auto pick = [this](QList<int> rows) {
        list.setListIndex(-1);
        for (int r : rows)
            list.setSelected(r, true);
        return BalancePanel::choiceFromSelection(list);
    };
    struct Case {
        QList<int> rows;
        Choice expect;
        bool history;
    };
    const Case cases[] = {
        {{}, {-3, -1, -4, -1}, true},   {{2}, {2, 1, -4, -1}, true},          {{4}, {-1, -1, -2, -1}, false},
        {{0, 4}, {1, 1, -3, 0}, false}, {{0, 1, 2}, {-1, -1, -2, -1}, false},
    };
    for (const Case &c : cases) {
        const Choice got = pick(c.rows);
        EXPECT_EQ(got.kanjo1, c.expect.kanjo1);
        EXPECT_EQ(got.kamoku1, c.expect.kamoku1);
        EXPECT_EQ(got.kanjo2, c.expect.kanjo2);
        EXPECT_EQ(got.kamoku2, c.expect.kamoku2);
        EXPECT_EQ(BalancePanel::historyAvailable(got), c.history);
    }

    Kit::ListBox checks;
    ASSERT_TRUE(BalancePanel::fillChecked(checks, heading, true));
    EXPECT_EQ(BalancePanel::choiceFromTicks(checks).count(), 0);
    checks.setCellCheck(2, 2, true); // 全資産
    Choice one = BalancePanel::choiceFromTicks(checks);
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(one.kanjo1, -1);
    EXPECT_FALSE(BalancePanel::historyAvailable(one));
    checks.setCellCheck(3, 2, true); // ○○カード
    const Choice two = BalancePanel::choiceFromTicks(checks);
    EXPECT_EQ(two.kanjo1, -1);
    EXPECT_EQ(two.kanjo2, 2);
    EXPECT_EQ(two.kamoku2, 1);
    checks.hide();
    EXPECT_EQ(BalancePanel::choiceFromTicks(checks).count(), 0);
}

TEST_F(BalancePanelTest, RowColoursFollowTheKindAndRowParity)
{
    using namespace AppearanceModule;
    AppearanceModule::SetSyokiColor(false);
    ASSERT_TRUE(BalancePanel::fillPlain(list, heading));
    Kit::ListBox checks;
    ASSERT_TRUE(BalancePanel::fillChecked(checks, heading, true));
    // Plain: two assets, so the first liability is row 2 (even).
    EXPECT_EQ(BalancePanel::backgroundColor(list, 1, 2, false), BackColorSisanSub);
    EXPECT_EQ(BalancePanel::backgroundColor(list, 2, 2, false), BackColorHusai);
    EXPECT_EQ(BalancePanel::backgroundColor(list, 4, 2, false), BackColorJunsisan);
    EXPECT_EQ(BalancePanel::textColor(list, 4, 3, false), NenZanMojiColor);
    EXPECT_EQ(BalancePanel::backgroundColor(list, 40, 2, false), MainBackSubColor);
    // Check-box list: the subtotal row pushes the first liability to row 3.
    EXPECT_EQ(BalancePanel::backgroundColor(checks, 3, 2, true), BackColorHusaiSub);
    EXPECT_EQ(BalancePanel::backgroundColor(checks, 2, 2, true), GraphColorModule::TaisyakuSisanColor[9]);
    EXPECT_EQ(BalancePanel::textColor(checks, 5, 2, true), NenDeMojiColor);
    // A row marked by the transfer calculation: the balance side inverted.
    list.setCell(0, 0, QStringLiteral("6"));
    EXPECT_EQ(BalancePanel::backgroundColor(list, 0, 3, false), NenDeMojiColor);
    EXPECT_EQ(BalancePanel::textColor(list, 0, 3, false), BackColorSisan);
    EXPECT_EQ(BalancePanel::textColor(list, 0, 2, false), NenDeMojiColor);
    list.setCell(0, 0, QString());
    EXPECT_EQ(BalancePanel::backgroundColor(list, 0, 2, false), BackColorJunsisan);
    EXPECT_EQ(BalancePanel::textColor(list, 0, 2, false), MainFontColor);
}

// Subtotals and the net total beyond the 64-bit range read 計算不能, said
// once for the refresh, and so does every total formed from them.
TEST_F(BalancePanelTest, TotalsBeyondTheRangeReadKeisanHunoOnce)
{
    const qint64 L = TomekariApp::MaxKingaku;
    const struct {
        const char *name;
        qint64 kanjo; // 4,612 entries of the limit into each account of this class
        QStringList checked;
    } cases[] = {
        {"assets",
         1,
         {"4,612,000,000,000,004,188", "4,612,000,000,000,002,388", "計算不能", "53,000", "-", "53,000", "計算不能"}},
        {"debts",
         2,
         {"8,800", "-", "8,800", "4,612,000,000,000,048,388", "4,611,999,999,999,995,388", "計算不能", "計算不能"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        execBook(QStringLiteral("DELETE FROM VededData WHERE Naiyo = 'x'"));
        for (const qint64 id : {1, 2}) {
            // Salary into an asset, or purchases on a liability.
            const bool asset = c.kanjo == 1;
            execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4612) "
                                    "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                    "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                                    "SELECT 20240301, ?, ?, ?, ?, ?, ?, 'x', 1 FROM n"),
                     {asset ? 1 : 4, asset ? id : 1, L, asset ? 3 : 2, asset ? 1 : id, L});
        }
        Platform::recordedMessages().clear();
        ASSERT_TRUE(BalancePanel::fillChecked(list, heading, true));
        EXPECT_EQ(column(list, 3), c.checked);
        ASSERT_TRUE(BalancePanel::fillPlain(list, heading));
        EXPECT_EQ(list.Cell(list.LastIndex(), 3), QStringLiteral("計算不能"));
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
    }
}

} // namespace

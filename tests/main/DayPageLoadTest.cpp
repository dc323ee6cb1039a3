// Loading the day page: every pair of classes lands in its list, cell by
// cell, with the day's totals.
#include <limits>

#include "MainWindowFixture.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/FailingReads.h"

namespace {

using Cells = QStringList;

class DayPageLoadTest : public MainWindowTest {};

TEST_F(DayPageLoadTest, EveryClassPairLandsInItsListWithTheTotals)
{
    const QString day = QStringLiteral("20240515");
    // Arrival order interleaves both lists; IDs follow it from 1.
    addEntry(day, 1, 1, 1000, 1, 2, QStringLiteral("振替"));          // 1 asset <- asset
    addEntry(day, 1, 2, 250000, 3, 1, QStringLiteral("給料日"));      // 2 income into an asset
    addEntry(day, 1, 1, 20000, 2, 1, QStringLiteral("キャッシング")); // 3 asset <- liability
    addEntry(day, 2, 1, 3000, 3, 3, QStringLiteral("ポイント"));      // 4 income onto a liability
    addEntry(day, 3, 4, 100, 1, 1, QStringLiteral("利子戻し"));       // 5 income reversed, asset
    addEntry(day, 2, 1, 12000, 1, 2, QStringLiteral("返済"));         // 6 liability <- asset
    addEntry(day, 3, 2, 50, 2, 2, QStringLiteral("年金戻"));          // 7 income reversed, liability
    addEntry(day, 4, 1, 1234, 1, 1, QStringLiteral("昼食"), 999);     // 8 expense from an asset, odd credit
    addEntry(day, 2, 2, 500, 2, 1, QStringLiteral("借換"));           // 9 liability <- liability
    addEntry(day, 4, 4, 5000, 2, 1, QStringLiteral("携帯"));          // 10 expense on a card
    addEntry(day, 1, 1, 300, 4, 5, QStringLiteral("返金"));           // 11 expense reversed, asset
    addEntry(day, 2, 1, 1500, 4, 8, QStringLiteral("返品"));          // 12 expense reversed, liability
    for (auto [kari, kasi] : {std::pair{3, 3}, {3, 4}, {4, 3}, {4, 4}, {5, 1}, {1, 0}})
        addEntry(day, kari, 1, 777, kasi, 1, QStringLiteral("表示しない"));
    addEntry(QStringLiteral("20240514"), 4, 1, 9999, 1, 1, QStringLiteral("前日"));

    MainWindow &w = openMain();

    const QList<Cells> hidden{
        {"2", "1", "1", "3", "給料日", "給料", "250,000", "", "○○銀行", "3001", "1002", "800250000", "0", "3"},
        {"4", "2", "2", "3", "ポイント", "報酬", "3,000", "", "○○カード", "3003", "2001", "800003000", "0", "3"},
        {"5", "3", "3", "1", "利子戻し", "利子", "-100", "", "財布", "3004", "1001", "799999900", "0", "3"},
        {"7", "4", "3", "2", "年金戻", "年金", "-50", "", "△△ローン", "3002", "2002", "799999950", "0", "3"},
        {"8", "5", "4", "1", "昼食", "食費", "", "1,234", "財布", "4001", "1001", "0", "800001234", "4"},
        {"10", "6", "4", "2", "携帯", "通信費", "", "5,000", "○○カード", "4004", "2001", "0", "800005000", "4"},
        {"11", "7", "1", "4", "返金", "娯楽費", "", "-300", "財布", "4005", "1001", "0", "799999700", "4"},
        {"12", "8", "2", "4", "返品", "被服費", "", "-1,500", "○○カード", "4008", "2001", "0", "799998500", "4"},
        {"-1", "", "", "", "合", "計", "252,850", "4,434", "", "", "", "", "", ""},
    };
    ASSERT_EQ(w.BrauzListBox->ColumnCount(), 14);
    ASSERT_EQ(w.BrauzListBox->ListCount(), hidden.size());
    for (int r = 0; r < hidden.size(); ++r)
        EXPECT_EQ(row(w.BrauzListBox, r), hidden[r]) << "hidden row " << r;

    const QList<Cells> transfers{
        {"1", "1", "1", "1", "振替", "○○銀行", "財布", "1,000"},
        {"3", "2", "1", "2", "キャッシング", "○○カード", "財布", "20,000"},
        {"6", "3", "2", "1", "返済", "○○銀行", "○○カード", "12,000"},
        {"9", "4", "2", "2", "借換", "○○カード", "△△ローン", "500"},
    };
    ASSERT_EQ(w.IdouListBox->ColumnCount(), 8);
    ASSERT_EQ(w.IdouListBox->ListCount(), transfers.size());
    for (int r = 0; r < transfers.size(); ++r) {
        EXPECT_EQ(row(w.IdouListBox, r), transfers[r]) << "transfer row " << r;
        EXPECT_EQ(w.IdouListBox->CellAlignment(r, 7), Kit::ListBox::Align::Right);
    }
    EXPECT_EQ(w.IdouListBox->ColumnWidths(), QStringLiteral("0,0,0,0,0,40%,40%,*"));
    EXPECT_EQ(w.IdouListBox->Heading(5), QStringLiteral("出金元"));
    EXPECT_EQ(w.IdouListBox->Heading(7), QStringLiteral("金額"));

    // The visible list shows hidden columns 4 to 8 row for row.
    ASSERT_EQ(w.BrauzHyojiListBox->ListCount(), hidden.size());
    for (int r = 0; r < hidden.size(); ++r)
        EXPECT_EQ(row(w.BrauzHyojiListBox, r), hidden[r].mid(4, 5)) << "visible row " << r;
    const int last = hidden.size() - 1;
    EXPECT_EQ(w.BrauzHyojiListBox->CellAlignment(last, 0), Kit::ListBox::Align::Right);
    EXPECT_EQ(w.BrauzHyojiListBox->CellAlignment(last, 1), Kit::ListBox::Align::Left);
    EXPECT_EQ(w.BrauzHyojiListBox->CellBorderRight(last, 0), Kit::ListBox::Border::Default);
    EXPECT_EQ(w.BrauzHyojiListBox->CellBorderRight(last, 1), Kit::ListBox::Border::ThinDotted);
    EXPECT_EQ(w.BrauzHyojiListBox->CellBorderRight(0, 0), Kit::ListBox::Border::ThinDotted);
    EXPECT_EQ(w.BrauzHyojiListBox->CellAlignment(0, 3), Kit::ListBox::Align::Right);
    EXPECT_EQ(w.BrauzHyojiListBox->Heading(0), QStringLiteral("内容"));
    EXPECT_EQ(w.BrauzHyojiListBox->Heading(4), QStringLiteral("口座"));

    // Today's page: the today button shows "-", the header the date.
    EXPECT_EQ(w.CenterBtn->text(), QStringLiteral("-"));
    EXPECT_EQ(w.DateFieldNen->text(), QStringLiteral("（2024年）"));
    EXPECT_EQ(w.DateFieldTuki->text(), QStringLiteral("5"));
    EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("15"));
    EXPECT_EQ(w.DateFieldYoubi->text(), QStringLiteral("水曜日"));
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(DayPageLoadTest, DaysWithoutIncomeOrExpenseHaveNoTotalRow)
{
    addEntry(QStringLiteral("20240510"), 2, 1, 12000, 1, 1, QStringLiteral("返済"));
    addEntry(QStringLiteral("20240511"), 3, 1, 10, 4, 1, QStringLiteral("項目同士"));
    MainWindow &w = openMain();

    struct Case {
        DateValue date;
        int transfers;
        QString centre;
    };
    for (const Case &c :
         {Case{DateValue(2024, 5, 10), 1, QStringLiteral("●")}, Case{DateValue(2024, 5, 11), 0, QStringLiteral("●")},
          Case{DateValue(2024, 5, 12), 0, QStringLiteral("●")}}) {
        showPage(w, c.date);
        EXPECT_EQ(w.BrauzListBox->ListCount(), 0) << c.date.Day();
        EXPECT_EQ(w.BrauzHyojiListBox->ListCount(), 0) << c.date.Day();
        EXPECT_EQ(w.IdouListBox->ListCount(), c.transfers) << c.date.Day();
        EXPECT_EQ(w.CenterBtn->text(), c.centre);
        EXPECT_EQ(w.BrauzListBox->ColumnCount(), 14);
        EXPECT_EQ(w.IdouListBox->ColumnCount(), 8);
    }
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(DayPageLoadTest, MissingItemsAndTheSubUnitMode)
{
    const QString day = QStringLiteral("20240515");
    addEntry(day, 4, 99, 3000, 1, 1, QStringLiteral("消えた費目"));
    App.Gaika = true;
    MainWindow &w = openMain();
    App.Gaika = false;

    ASSERT_EQ(w.BrauzListBox->ListCount(), 2);
    EXPECT_EQ(w.BrauzListBox->Cell(0, 5), QString());
    EXPECT_EQ(w.BrauzListBox->Cell(0, 9), QStringLiteral("40018446744073709551615"));
    // 30.00 in hundredths: the key counts hundredths.
    EXPECT_EQ(w.BrauzListBox->Cell(0, 7), QStringLiteral("30.00"));
    EXPECT_EQ(w.BrauzListBox->Cell(0, 12), QStringLiteral("800003000"));
    EXPECT_EQ(w.BrauzListBox->Cell(1, 7), QStringLiteral("30.00"));
}

TEST_F(DayPageLoadTest, ADisconnectedBookIsReportedAndThePageStillRefreshes)
{
    MainWindow &w = openMain();
    const QString file = operationDB::VededDB.databaseName();
    operationDB::VededDB.close();
    operationDB::VededDB.setDatabaseName(root() + QStringLiteral("/no/such/folder/book.sqlite"));
    Platform::recordedMessages().clear();
    showPage(w, DateValue(2024, 5, 16));
    EXPECT_TRUE(shownMessages().value(0).startsWith(QStringLiteral("ページを表示できませんでした。")))
        << shownMessages().value(0).toStdString();
    EXPECT_EQ(w.BrauzListBox->ListCount(), 0);
    EXPECT_EQ(w.IdouListBox->ColumnCount(), 8);
    EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("16"));
    EXPECT_EQ(w.CenterBtn->text(), QStringLiteral("●"));
    closeMain();
    operationDB::VededDB.setDatabaseName(file);
    ASSERT_TRUE(operationDB::VededDB.open());
}

TEST_F(DayPageLoadTest, AFailedQueryShowsTheDatabaseMessage)
{
    MainWindow &w = openMain();
    execBook(QStringLiteral("ALTER TABLE VededData RENAME TO VededDataAway"));
    Platform::recordedMessages().clear();
    // Said once, by the day's list; the balance panel meets the same
    // failure and shows no zero totals.
    w.forgetShownPage();
    showPage(w, DateValue(2024, 5, 16));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("ページを表示できませんでした。データのファイルに必要な表また"
                                                          "は列がありません（表「VededData」がありません）")});
    EXPECT_EQ(w.BrauzListBox->ListCount(), 0);
    EXPECT_EQ(w.ZanListBox->ListCount(), 0);
    EXPECT_EQ(w.DateFieldNiti->text(), QStringLiteral("16"));
    execBook(QStringLiteral("ALTER TABLE VededDataAway RENAME TO VededData"));
}

} // namespace

namespace {

TEST_F(DayPageLoadTest, TotalsBeyondTheRangeReadKeisanHunoAndSortKeysNeverWrap)
{
    // Amounts only a damaged or foreign book holds.
    const qint64 max = std::numeric_limits<qint64>::max();
    addEntry(QStringLiteral("20240510"), 4, 1, max, 1, 1, QStringLiteral("a"));
    addEntry(QStringLiteral("20240510"), 4, 2, max, 1, 1, QStringLiteral("b"));
    addEntry(QStringLiteral("20240510"), 1, 1, max, 3, 1, QStringLiteral("c"));
    MainWindow &w = openMain();
    QCoreApplication::processEvents();
    Platform::recordedMessages().clear();
    showPage(w, DateValue(2024, 5, 10));
    ASSERT_EQ(w.BrauzListBox->ListCount(), 4);
    const int total = w.BrauzListBox->LastIndex();
    // The expenses' total leaves the range; the income's is the one amount.
    EXPECT_EQ(w.BrauzListBox->Cell(total, 7), QStringLiteral("計算不能"));
    EXPECT_EQ(w.BrauzListBox->Cell(total, 6), App.AddCommas(max, false));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
    for (int r = 0; r < total; ++r)
        for (int c : {11, 12})
            EXPECT_GE(w.BrauzListBox->Cell(r, c).toLongLong(), 0) << r << "/" << c;
}

} // namespace

namespace {

// Every amount of the day page shows whole at the first size of a new book:
// the transfers', the income and expense list's and the balance panel's, in
// whole units and in hundredths.
TEST_F(DayPageLoadTest, LargeAmountsShowWholeAtTheFirstSize)
{
    AppearanceModule::MainSize = 11;
    const auto elided = [](const Kit::ListBox *lb, std::initializer_list<int> columns) {
        QStringList cells;
        for (int r = 0; r < lb->ListCount(); ++r)
            for (int c : columns)
                if (lb->CellElided(r, c))
                    cells << lb->Cell(r, c);
        return cells.join(u' ').toStdString();
    };
    const struct {
        bool subUnit;
        QStringList amounts;
    } modes[] = {
        {false, {"1,000,000", "12,345,678", "-98,765,432"}},
        {true, {"30,000.00", "1,000,000.00", "12,345,678.00", "-98,765,432.00"}},
    };
    for (const auto &m : modes) {
        execBook(QStringLiteral("DELETE FROM VededData"));
        const qint64 unit = m.subUnit ? 100 : 1;
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1"), {-12345678 * unit});
        execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = ? WHERE HusaiID = 1"), {-98765432 * unit});
        const QString day = QStringLiteral("20240515");
        if (m.subUnit)
            addEntry(day, 1, 2, 30000 * unit, 1, 1, QStringLiteral("家賃"));
        addEntry(day, 1, 2, 1000000 * unit, 1, 1, QStringLiteral("貯金"));
        addEntry(day, 2, 2, 12345678 * unit, 1, 2, QStringLiteral("車"));
        addEntry(day, 1, 1, 99999999 * unit, 3, 1, QStringLiteral("給料"));
        addEntry(day, 4, 1, 98765432 * unit, 1, 1, QStringLiteral("家"));
        App.Gaika = m.subUnit;
        MainWindow &w = openShown();
        ASSERT_EQ(w.width(), 640);
        ASSERT_EQ(w.height(), 480);
        const std::string mode = m.subUnit ? "hundredths" : "whole units";
        ASSERT_EQ(w.IdouListBox->ListCount(), m.amounts.size() - 1) << mode;
        EXPECT_EQ(w.IdouListBox->Cell(0, 7), m.amounts[0]) << mode;
        EXPECT_EQ(elided(w.IdouListBox, {7}), "") << mode;
        // The two accounts share what the amounts leave.
        EXPECT_LE(std::abs(w.IdouListBox->ColumnWidthActual(5) - w.IdouListBox->ColumnWidthActual(6)), 1) << mode;
        EXPECT_GT(w.IdouListBox->ColumnWidthActual(5), 0) << mode;
        EXPECT_EQ(elided(w.BrauzHyojiListBox, {2, 3}), "") << mode;
        EXPECT_EQ(elided(w.ZanListBox, {3}), "") << mode;

        // Wider and back, a larger font, the page again after a switch of
        // the unit: the amounts stay whole.
        w.resize(900, 600);
        EXPECT_EQ(elided(w.IdouListBox, {7}), "") << mode << " wider";
        w.resize(640, 480);
        EXPECT_EQ(elided(w.IdouListBox, {7}), "") << mode << " back";
        AppearanceModule::MainSize = 14;
        w.SetMainFont();
        EXPECT_EQ(elided(w.IdouListBox, {7}), "") << mode << " font";
        AppearanceModule::MainSize = 11;
        w.SetMainFont();
        App.Gaika = !m.subUnit;
        w.LoadDayFile();
        EXPECT_EQ(elided(w.IdouListBox, {7}), "") << mode << " switched";
        closeMain();
    }
    App.Gaika = false;
}

// A day of small transfers keeps the laid-out shares.
TEST_F(DayPageLoadTest, SmallTransfersKeepTheLaidOutShares)
{
    addEntry(QStringLiteral("20240515"), 1, 2, 3000, 1, 1, QStringLiteral("振替"));
    MainWindow &w = openShown();
    const int vw = w.IdouListBox->viewport()->width();
    EXPECT_EQ(w.IdouListBox->ColumnWidthActual(5), qRound(vw * 0.4));
    EXPECT_EQ(w.IdouListBox->ColumnWidthActual(6), qRound(vw * 0.4));
    EXPECT_FALSE(w.IdouListBox->CellElided(0, 7));
}

} // namespace

TEST_F(DayPageLoadTest, LargeAmountsAndTheirTotalsShowWholeInTheDayList)
{
    const QString day = QStringLiteral("20240515");
    addEntry(day, 1, 2, 123456789012, 3, 1, QStringLiteral("売却"));
    addEntry(day, 4, 1, 35000000, 1, 1, QStringLiteral("頭金"));
    MainWindow &w = openMain();
    w.show();
    Kit::ListBox *lb = w.BrauzHyojiListBox;
    ASSERT_EQ(lb->ListCount(), 3);
    EXPECT_EQ(lb->Cell(0, 2), QStringLiteral("123,456,789,012"));
    // At the first size and with the list narrowed to 300 points.
    for (const int width : {lb->width(), 300}) {
        lb->resize(width, lb->height());
        for (int r = 0; r < lb->ListCount(); ++r)
            for (const int c : {2, 3})
                EXPECT_FALSE(lb->CellElided(r, c)) << width << " row " << r << " column " << c;
    }
}

namespace {

// An amount stored as no whole number (only a hand-edited file holds one)
// reads 計算不能 in its row and in its total, said once as every other read
// of an amount says it, never as the number before its point or as 0.
TEST_F(DayPageLoadTest, AnAmountThatIsNoWholeNumberReadsKeisanHunoInItsRowAndTotal)
{
    for (const QVariant &stored : {QVariant(600.5), QVariant(QStringLiteral("abc"))}) {
        SCOPED_TRACE(stored.toString().toStdString());
        execBook(QStringLiteral("DELETE FROM VededData"));
        addEntry(QStringLiteral("20240515"), 4, 1, 1234, 1, 1, QStringLiteral("昼食"));
        addEntry(QStringLiteral("20240515"), 4, 2, 0, 1, 1, QStringLiteral("手で書き換えた"));
        execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = ?, KasikataKingaku = ? WHERE Naiyo = ?"),
                 {stored, stored, QStringLiteral("手で書き換えた")});
        MainWindow &w = openMain();
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        showPage(w, DateValue(2024, 5, 15));
        ASSERT_EQ(w.BrauzListBox->ListCount(), 3);
        EXPECT_EQ(w.BrauzListBox->Cell(0, 7), QStringLiteral("1,234"));
        EXPECT_EQ(w.BrauzListBox->Cell(1, 7), QStringLiteral("計算不能"));
        EXPECT_EQ(w.BrauzListBox->Cell(2, 5), QStringLiteral("計"));
        EXPECT_EQ(w.BrauzListBox->Cell(2, 7), QStringLiteral("計算不能"));
        EXPECT_EQ(w.BrauzListBox->Cell(2, 6), QString());
        ASSERT_EQ(w.BrauzHyojiListBox->ListCount(), 3);
        EXPECT_EQ(w.BrauzHyojiListBox->Cell(1, 3), QStringLiteral("計算不能"));
        EXPECT_EQ(w.BrauzHyojiListBox->Cell(2, 3), QStringLiteral("計算不能"));
        EXPECT_EQ(totalBoxes(), 1);
        closeMain();
    }
}

// A day whose rows break off part-way (a damaged page of the book) is not
// listed from the rows before the damage: the page read again keeps the rows
// it showed, and with no page shown before both lists stay empty, with no
// total row; the read is said once.
TEST_F(DayPageLoadTest, ADayWhoseReadBreaksOffIsNotListedAndSaysItOnce)
{
    bulkEntries(400, 20240515, 4, 1, 1, 1, 100, QString(100, u'x'));
    bulkEntries(10, 20240515, 1, 1, 1, 2, 100, QString(100, u'y'));
    MainWindow &w = openMain();
    ASSERT_EQ(w.BrauzListBox->ListCount(), 401);
    QCoreApplication::processEvents();
    Platform::recordedMessages().clear();
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("VededData")));
    showPage(w, DateValue(2024, 5, 15));
    EXPECT_EQ(w.BrauzListBox->ListCount(), 401);
    EXPECT_EQ(w.IdouListBox->ListCount(), 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
    Platform::recordedMessages().clear();
    w.forgetShownPage();
    showPage(w, DateValue(2024, 5, 15));
    EXPECT_EQ(w.BrauzListBox->ListCount(), 0);
    EXPECT_EQ(w.BrauzHyojiListBox->ListCount(), 0);
    EXPECT_EQ(w.IdouListBox->ListCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
    Platform::recordedMessages().clear();
}

// The disk failing from any read of the page's load on: the day's rows,
// each row's names, the diary and the balances all meet the failure, which
// is said once, never left unsaid.
TEST_F(DayPageLoadTest, ADiskFailingFromAnyReadOnIsSaidOnce)
{
    bulkEntries(300, 20240515, 4, 1, 1, 1, 100, QString(40, u'x'));
    bulkEntries(10, 20240515, 1, 1, 1, 2, 100, QString(40, u'y'));
    MainWindow &w = openMain();
    QCoreApplication::processEvents();
    Platform::recordedMessages().clear();
    FailingReads::Guard sound;
    for (int n = 1;; ++n) {
        ASSERT_TRUE(FailingReads::Arm(n, true));
        showPage(w, DateValue(2024, 5, 15));
        const long long reads = FailingReads::Reads(), failed = FailingReads::Failed();
        FailingReads::Disarm();
        const QStringList shown = shownThisTurn();
        EXPECT_EQ(shown.size(), failed > 0 ? 1 : 0) << "the disk failing from read " << n << ": " << shown.size() << " "
                                                    << shown.mid(0, 3).join(u'|').toStdString();
        if (reads < n)
            break;
    }
    EXPECT_EQ(w.BrauzListBox->ListCount(), 301);
}

// An item (or account) of the day's entries lying on a damaged page of its
// table: the page shows no row with a blank name, lists nothing of the day
// (with no page shown before it) as when its own read breaks off, and says
// it once.
class DayPageDamagedChartTest : public DayPageLoadTest {
protected:
    void run(qint64 kanjo, const QString &table)
    {
        ASSERT_TRUE(DamagedChart::AddMany(kanjo, 600, 101));
        // Each new row used once on the page date, by 食費 or from 財布.
        for (qint64 id = 101; id <= 700; ++id)
            if (kanjo == 4)
                addEntry(QStringLiteral("20240515"), 4, id, 100, 1, 1, QStringLiteral("x"));
            else
                addEntry(QStringLiteral("20240515"), 4, 1, 100, 1, id, QStringLiteral("x"));
        MainWindow &w = openMain();
        ASSERT_EQ(w.BrauzListBox->ListCount(), 601);
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();

        ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, table));
        ASSERT_FALSE(DamagedChart::Unreadable(kanjo, 101, 700).isEmpty());
        Platform::recordedMessages().clear();
        w.forgetShownPage();
        showPage(w, DateValue(2024, 5, 15));
        EXPECT_EQ(w.BrauzListBox->ListCount(), 0);
        EXPECT_EQ(w.BrauzHyojiListBox->ListCount(), 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(shownMessages(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
        const QString why = Platform::recordedMessages().first().explanation;
        EXPECT_TRUE(why.endsWith(QStringLiteral("malformed）"))) << why.toStdString();
        Platform::recordedMessages().clear();
    }
};

TEST_F(DayPageDamagedChartTest, AnItemThatCannotBeReadListsNothingAndSaysItOnce)
{
    run(4, QStringLiteral("Hiyo"));
}

TEST_F(DayPageDamagedChartTest, AnAccountThatCannotBeReadListsNothingAndSaysItOnce)
{
    run(1, QStringLiteral("Sisan"));
}

} // namespace

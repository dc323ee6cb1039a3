// The monthly report's comparison and budget views in the window: their
// titles and captions, the comparison's double click into two searches,
// numeric sorting and the typed comparison month, and the budget list's
// two-click edits, drill-down and deletion.
#include <QDialog>
#include <QLineEdit>

#include "support/OtherCopy.h"
#include "ReportsFixture.h"
#include "ReportsRequest.h"
#include "platform/Messages.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportHooks.h"

namespace {

// The base class collects the searches in found and the opened breakdowns in details, so the tests
// read what a click asked for without a result window.
class GekkeiViewsTest : public ReportsDrillDownTest {
protected:
    void SetUp() override
    {
        ReportsDrillDownTest::SetUp();
        App.SimeTuki = 12;
        App.SimeBi = 0;
        // The comparison starts at one month back. App is shared and the tests change this count,
        // so it is set again each time.
        App.intGekkeiHikakuTaisyo = 1;
        App.TukiWinWidth = 553;
        App.TukiWinHeight = 449;
        App.TukiWinTumami = 150;
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers().clear();
        showItems(3, 1);
        // May against April: 食費 1,250 to 1,000, 水道光熱費 100 to 3,100, 給料 3,000 to nothing. The third
        // expense item has no entries and gives a row of zeros.
        addEntry("20240505", 4, 1, 1250, 1, 1, "A");
        addEntry("20240405", 4, 1, 1000, 1, 1, "A");
        addEntry("20240506", 4, 2, 100, 1, 1, "B");
        addEntry("20240406", 4, 2, 3100, 1, 1, "B");
        addEntry("20240510", 1, 1, 3000, 3, 1, "pay");
    }
    void TearDown() override
    {
        // Script::end has to give 0 for the test to pass. The script is then begun again, so the
        // base class's TearDown runs with one started.
        EXPECT_EQ(Kit::Script::end(), 0);
        Kit::Script::begin();
        ReportsDrillDownTest::TearDown();
    }
    static GekkeiWindow *open(qint64 kind)
    {
        DateModule::NowPagedate = DateValue(2024, 5, 10);
        MainOpeners::openers().openTuki(kind);
        return qobject_cast<GekkeiWindow *>(Kit::windows().front());
    }
    // Reads the cells from top to bottom in the list's present order, so it also shows the result
    // of sorting and dragging.
    static QStringList column(const Kit::ListBox *lb, int c)
    {
        QStringList t;
        for (int r = 0; r < lb->ListCount(); ++r)
            t << lb->Cell(r, c);
        return t;
    }
};

TEST_F(GekkeiViewsTest, ComparisonViewTextsAndItsTwoSearches)
{
    GekkeiWindow *w = open(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->page(), 1);
    EXPECT_EQ(App.TukiWinSyurui, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間比較：2024年5月（前月との比較）"));
    EXPECT_EQ(w->HikakuSt->text(), QStringLiteral("前月（2024年4月）との比較"));
    EXPECT_EQ(w->NangatuST->text(), QStringLiteral("（5月1日〜5月31日）"));
    EXPECT_EQ(w->HikakuListBox->Heading(5), QStringLiteral("2024年5月"));
    EXPECT_EQ(w->HikakuListBox->Heading(6), QStringLiteral("前月"));
    EXPECT_EQ(w->MButton[1]->text(), QStringLiteral("-"));
    EXPECT_EQ(column(w->HikakuListBox, 4),
              QStringList({QStringLiteral("給料"), QStringLiteral("　収入計"), QStringLiteral("食費"),
                           QStringLiteral("水道光熱費"), QStringLiteral("日用品費"), QStringLiteral("　支出計"),
                           QStringLiteral("　差引（収入−支出）")}));

    const struct {
        int row;
        const char *first, *second, *criteria;
    } cases[] = {
        {5, "月間比較明細：全支出 2024年5月", "比較対象明細：全支出 2024年4月（前月）", "sisyutu"},
        {1, "月間比較明細：全収入 2024年5月", "比較対象明細：全収入 2024年4月（前月）", "syunyu"},
        {6, "月間比較明細：全収入及び全支出 2024年5月", "比較対象明細：全収入及び全支出 2024年4月（前月）", "syusi"},
        {2, "月間比較明細：食費 2024年5月", "比較対象明細：食費 2024年4月（前月）", "item 4/1"},
    };
    for (const auto &c : cases) {
        // The searches add up in found, so it is emptied for each row. Otherwise the count of two
        // would hold only for the first.
        found.clear();
        w->HikakuListBox->setListIndex(c.row);
        w->HikakuListBox_DoubleClick();
        ASSERT_EQ(found.size(), 2);
        EXPECT_EQ(found[0].title, QString::fromUtf8(c.first));
        // The month shown is searched first with position mode 1, then the compared month with
        // mode 2. Both use the same criteria and differ only in their dates.
        EXPECT_EQ(found[0].posMode, 1);
        EXPECT_EQ(found[0].criteria(), QStringLiteral("20240501-20240531 ") + QString::fromUtf8(c.criteria));
        EXPECT_EQ(found[1].title, QString::fromUtf8(c.second));
        EXPECT_EQ(found[1].posMode, 2);
        EXPECT_EQ(found[1].criteria(), QStringLiteral("20240401-20240430 ") + QString::fromUtf8(c.criteria));
    }
}

TEST_F(GekkeiViewsTest, AmountsAndRatesSortByNumber)
{
    GekkeiWindow *w = open(1);
    ASSERT_TRUE(w);
    // Differences: +3,000, +3,000, +250, -3,000, 0, -2,750, +5,750.
    w->HikakuListBox_SortColumn(7);
    // The first call on a column sorts downwards and the second upwards, so each order is read
    // between the calls.
    const QStringList desc = column(w->HikakuListBox, 7);
    w->HikakuListBox_SortColumn(7);
    const QStringList asc = column(w->HikakuListBox, 7);
    QStringList up = asc;
    std::reverse(up.begin(), up.end());
    EXPECT_EQ(asc.first(), QStringLiteral("-3,000"));
    EXPECT_EQ(asc.last(), QStringLiteral("+5,750"));
    // A difference of zero is shown as an empty cell but still sorts between -2,750 and +250,
    // which needs the hidden number and not the text.
    EXPECT_EQ(asc.mid(1, 2), QStringList({"-2,750", ""}));
    EXPECT_EQ(desc.first(), QStringLiteral("+5,750"));
    // Rates: "-" lowest, then -96.8%, +25.0%.
    w->HikakuListBox_SortColumn(8);
    w->HikakuListBox_SortColumn(8);
    const QStringList rates = column(w->HikakuListBox, 8);
    // By text "+" would come before "-", so +25.0% at the end shows that the numbers decide. Rows
    // with a dash rank below even -96.8%.
    EXPECT_EQ(rates.last(), QStringLiteral("+25.0%"));
    EXPECT_EQ(rates.first(), QStringLiteral("-"));
}

TEST_F(GekkeiViewsTest, OnlyTheComparisonRowsCanBeDraggedIntoAnotherOrder)
{
    // Both points are worked out before the press, since rows may move during the drag. The
    // pointer passes a halfway point, so the list gets a move before the one onto the target.
    const auto drag = [](Kit::ListBox *lb, int from, int to) {
        const QPoint a = lb->cellRect(from, 4).center(), b = lb->cellRect(to, 4).center();
        mouse(lb->viewport(), QEvent::MouseButtonPress, a, Qt::LeftButton);
        mouse(lb->viewport(), QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
        mouse(lb->viewport(), QEvent::MouseMove, b, Qt::LeftButton);
        mouse(lb->viewport(), QEvent::MouseButtonRelease, b, Qt::LeftButton);
    };
    // Copies the hidden columns as well, so a comparison shows that whole rows moved and not just
    // their visible text.
    const auto rows = [](const Kit::ListBox *lb) {
        QList<QStringList> all;
        for (int r = 0; r < lb->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < lb->ColumnCount(); ++c)
                cells << lb->Cell(r, c);
            all << cells;
        }
        return all;
    };
    GekkeiWindow *w = open(1);
    ASSERT_TRUE(w);
    Kit::ListBox *lb = w->HikakuListBox;
    const QList<QStringList> before = rows(lb);
    ASSERT_EQ(before.size(), 7);
    // The expense total is a row like any other: dragged onto the first row
    // it goes first, with its hidden kind and insertion number.
    drag(lb, 5, 0);
    EXPECT_EQ(rows(lb),
              (QList<QStringList>{before[5], before[0], before[1], before[2], before[3], before[4], before[6]}));
    // The selection goes along with the dragged row.
    EXPECT_EQ(lb->ListIndex(), 0);
    // Down past two rows: below the row released on.
    drag(lb, 1, 3);
    // 給料 stood in row 1 after the first drag. Released on 食費 in row 3, it lands just below it, and
    // the two rows it passed move up by one.
    EXPECT_EQ(column(lb, 4), QStringList({QStringLiteral("　支出計"), QStringLiteral("　収入計"),
                                          QStringLiteral("食費"), QStringLiteral("給料"), QStringLiteral("水道光熱費"),
                                          QStringLiteral("日用品費"), QStringLiteral("　差引（収入−支出）")}));
    // The handlers read the moved row's hidden cells.
    lb->setListIndex(0);
    w->HikakuListBox_DoubleClick();
    ASSERT_EQ(found.size(), 2);
    // The first row was 給料 at the start. The search for all expenses shows that the double click
    // goes by the row's own cells and not by its position.
    EXPECT_EQ(found[0].title, QStringLiteral("月間比較明細：全支出 2024年5月"));

    // The other lists keep their order.
    GekkeiWindow *g = open(0);
    // The item view opens in a window of its own, so the comparison window stays as it was.
    ASSERT_TRUE(g && g != w);
    for (Kit::ListBox *other : {g->ItemsListBox, g->ContentsListBox}) {
        ASSERT_GE(other->ListCount(), 2) << other->objectName().toStdString();
        const QList<QStringList> kept = rows(other);
        drag(other, 0, 1);
        EXPECT_EQ(rows(other), kept) << other->objectName().toStdString();
    }
    // These two lists are checked by their setting alone, without a drag.
    for (const Kit::ListBox *other : {g->keiListBox, g->YosanLB})
        EXPECT_FALSE(other->DragReorderRows()) << other->objectName().toStdString();
}

TEST_F(GekkeiViewsTest, TypedComparisonMonth)
{
    GekkeiWindow *w = open(1);
    ASSERT_TRUE(w);
    // Counts beyond 1200 months, cancel and 0 change nothing.
    for (const char *typed : {"100000", "0", "abc"}) {
        // The answer has to be waiting before entry 5 is chosen, because choosing it brings up the
        // dialog that asks for the count.
        Kit::Script::push(Kit::Script::typeAndPress(QString::fromUtf8(typed), QStringLiteral("OK")));
        w->PMSelHikakuTaisyo->setListIndex(5);
        // Going back to entry 0 makes entry 5 a new choice in the next round. Entry 0 stands for
        // the previous month and asks nothing.
        w->PMSelHikakuTaisyo->setListIndex(0);
        EXPECT_EQ(w->HikakuMonth.Month(), 4) << typed;
        EXPECT_EQ(App.intGekkeiHikakuTaisyo, 1) << typed;
    }
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("３"), QStringLiteral("OK")));
    w->PMSelHikakuTaisyo->setListIndex(5);
    // The full-width digit is read as 3, and three months before May 2024 is February.
    EXPECT_EQ(App.intGekkeiHikakuTaisyo, 3);
    EXPECT_EQ(w->HikakuMonth.Year(), 2024);
    EXPECT_EQ(w->HikakuMonth.Month(), 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間比較：2024年5月（3か月前との比較）"));
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("-2"), QStringLiteral("OK")));
    // Entry 5 is still chosen from the step before, so entry 0 comes in between. The waiting
    // answer is left for entry 5.
    w->PMSelHikakuTaisyo->setListIndex(0);
    w->PMSelHikakuTaisyo->setListIndex(5);
    EXPECT_EQ(App.intGekkeiHikakuTaisyo, -2);
    // A negative count looks ahead: May and two months more is July.
    EXPECT_EQ(w->HikakuMonth.Month(), 7);
    EXPECT_EQ(w->HikakuListBox->Heading(6), QStringLiteral("2か月後"));
    w->PMSelHikakuTaisyo->setListIndex(3);
    EXPECT_EQ(w->HikakuMonth.Year(), 2023);
    // Entry 3 stands for six months, which goes back past January into the year before.
    EXPECT_EQ(w->HikakuMonth.Month(), 11);
    EXPECT_EQ(App.intGekkeiHikakuTaisyo, 6);
}

TEST_F(GekkeiViewsTest, BudgetViewEditsOpensAndDeletes)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 1 THEN 1000 WHEN 2 THEN 4000 ELSE 0 END"));
    GekkeiWindow *w = open(2);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->page(), 2);
    EXPECT_EQ(App.TukiWinSyurui, 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("月間予算：2024年5月"));
    EXPECT_EQ(w->NangatuST->text(), QStringLiteral("（5月1日〜5月31日）"));
    EXPECT_EQ(w->MButton[1]->text(), QStringLiteral("-"));
    EXPECT_EQ(w->YosanLB->Heading(8), QStringLiteral("消化率（%）"));
    // Three expense items and the total make four rows, so row 3 is the total in all the clicks
    // below.
    ASSERT_EQ(w->YosanLB->ListCount(), 4);
    EXPECT_EQ(w->YosanLB->Cell(0, 8), QStringLiteral("125.0"));

    // The first click on a cell only shows what a second one would do. The second click on the
    // same cell carries it out, so each action here takes two calls.
    w->YosanLB_CellClick(0, 5);
    EXPECT_EQ(w->helpLabel->text(), QStringLiteral("2024年5月 食費 の予算額を設定します。"));
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("2000"), QStringLiteral("OK")));
    w->YosanLB_CellClick(0, 5);
    EXPECT_EQ(w->YosanLB->Cell(0, 5), QStringLiteral("2,000"));
    // The rate is worked out again from the new budget: 1,250 / 2,000 = 62.5.
    EXPECT_EQ(w->YosanLB->Cell(0, 8), QStringLiteral("62.5"));

    w->YosanLB_CellClick(1, 6);
    EXPECT_EQ(w->helpLabel->text(), QStringLiteral("2024年5月 水道光熱費 の内訳を表示します。"));
    w->YosanLB_CellClick(1, 6);
    // The second click asks for the breakdown of kind 4, item 2, in May 2024.
    EXPECT_EQ(details, QStringList({"4/2 2024-5"}));

    // The total's spending belongs to no single item, so the click gives no help text and offers
    // no breakdown.
    w->YosanLB_CellClick(3, 6);
    EXPECT_EQ(w->helpLabel->text(), QString());
    w->YosanLB_CellClick(3, 5);
    EXPECT_EQ(w->helpLabel->text(),
              QStringLiteral("2024年5月 の予算額を設定します。入力された金額を各費目に配分します。"));
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("12000"), QStringLiteral("OK")));
    w->YosanLB_CellClick(3, 5);
    // The total was 2,000 + 4,000 = 6,000, so 12,000 doubles each budget. An item without a budget
    // has no part in the spread and stays empty.
    EXPECT_EQ(column(w->YosanLB, 5), QStringList({"4,000", "8,000", "", "12,000"}));

    // Answer 2 declines the question and leaves the budgets alone. Answer 1 below confirms it.
    Platform::scriptedQuestionAnswers() << 2;
    w->PBDelYosan_Action();
    EXPECT_EQ(w->YosanLB->Cell(3, 5), QStringLiteral("12,000"));
    Platform::scriptedQuestionAnswers() << 1;
    w->PBDelYosan_Action();
    EXPECT_EQ(Platform::recordedQuestions().last().message,
              QStringLiteral("2024年5月の各費目に個別設定された予算を削除し、基準予算額に戻します。"
                             "取り消しできませんのでご注意下さい。"));
    // Two budgets are deleted, not three: the spread replaced the one typed for 食費 earlier, so
    // each item has a single budget for the month.
    EXPECT_EQ(Platform::recordedMessages().last().message, QStringLiteral("2件削除しました。"));
    // The standard budgets were untouched by the edits and show again once the month's own are
    // gone.
    EXPECT_EQ(column(w->YosanLB, 5), QStringList({"1,000", "4,000", "", "5,000"}));
}

// The month's spread beside another copy that set an item's budget after
// the list was shown: nothing is spread from the listed total, said.
TEST_F(GekkeiViewsTest, TheSpreadOfATotalChangedElsewhereSpreadsNothing)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 1 THEN 1000 WHEN 2 THEN 4000 ELSE 0 END"));
    GekkeiWindow *w = open(2);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->YosanLB->Cell(3, 5), QStringLiteral("5,000"));
    {
        OtherCopy other;
        ASSERT_TRUE(other.open());
        other.exec(QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (2024, 5, 1, 20000)"));
    }
    // Cleared so that the message read below can only come from the spread.
    Platform::recordedMessages().clear();
    w->YosanLB_CellClick(3, 5);
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("20000"), QStringLiteral("OK")));
    // Measured against the listed 5,000, a total of 20,000 would make every budget four times as
    // large, though the book by now holds 24,000.
    w->YosanLB_CellClick(3, 5);
    // The other copy's budget is the only one for a single month, so nothing was written for 水道光熱費
    // either.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT GROUP_CONCAT(HiyoID || ':' || Yosangaku) FROM Yosan")).toString(),
              QStringLiteral("1:20000"));
    ASSERT_FALSE(Platform::recordedMessages().isEmpty());
    EXPECT_EQ(Platform::recordedMessages().last().message,
              QStringLiteral("この月の予算は、一覧を表示した後にほかで（同じ家計簿を開いている別のプログラムなどで）"
                             "変更されていたため、配分しませんでした。予算の一覧を表示し直します。"));
    // The list is read again after the refusal, so the next attempt starts from the real total of
    // 20,000 + 4,000.
    EXPECT_EQ(column(w->YosanLB, 5), QStringList({"20,000", "4,000", "", "24,000"}));
}

} // namespace

namespace {

// Every press in a report list places the next result window beside the
// pointer, and a press on a cell reaches the list's click handler.
class ReportPressTest : public ReportsTest {};

TEST_F(ReportPressTest, PressesInEveryReportListPlaceTheResultWindow)
{
    App.SimeTuki = 12;
    showItems(2, 1);
    DateModule::NowPagedate = DateValue(2024, 5, 10);
    // None of the windows is closed while the lists are gathered, so the pointers stay good for
    // the presses below.
    QList<Kit::ListBox *> lists;
    MainOpeners::openers().openNen();
    auto *n = qobject_cast<NenkeiWindow *>(Kit::windows().front());
    ASSERT_TRUE(n);
    lists << n->NListBox;
    MainOpeners::openers().openNenYosan(2024);
    auto *y = qobject_cast<NenkeiWindow *>(Kit::windows().front());
    lists << y->NYosanLB;
    MainOpeners::openers().openTuki(1);
    auto *h = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    lists << h->HikakuListBox;
    MainOpeners::openers().openTuki(2);
    auto *b = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    lists << b->YosanLB;
    // View 0 comes last and supplies two lists, the items and the descriptions.
    MainOpeners::openers().openTuki(0);
    auto *g = qobject_cast<GekkeiWindow *>(Kit::windows().front());
    lists << g->ItemsListBox << g->ContentsListBox;
    for (Kit::ListBox *lb : lists) {
        // An impossible position is set before each press, so a list that fails to place the
        // window cannot pass on the value left by the one before.
        FindModule::FWinLeft = -12345;
        press(lb, QPoint(5, 5));
        EXPECT_NE(FindModule::FWinLeft, -12345) << lb->objectName().toStdString();
    }
    press(n->NListBox, n->NListBox->cellRect(1, 9).center());
    // The click handler keeps the row and column of the last cell pressed, which must match the
    // cell whose centre was hit.
    EXPECT_EQ(std::make_pair(n->CLRow, n->CLColumn), std::make_pair(qint64(1), qint64(9)));
    press(b->YosanLB, b->YosanLB->cellRect(1, 6).center());
    // The budget list keeps its last cell in fields of its own, apart from those of the yearly
    // page.
    EXPECT_EQ(std::make_pair(b->YosanCLRow, b->YosanCLColumn), std::make_pair(qint64(1), qint64(6)));
}

} // namespace

// The yearly report window: opening, sizing, the table's clicks into the
// search, the per-item detail and the graphs, the keys, the year steps and
// the CSV file.
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QTemporaryDir>

#include "ReportsFixture.h"
#include "ReportsRequest.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportHooks.h"

namespace {

class NenkeiWindowTest : public ReportsDrillDownTest {
protected:
    // Fixes what the window reads when it opens: calendar year, position, size and font size.
    // Tests that need other values change them before opening.
    void SetUp() override
    {
        ReportsDrillDownTest::SetUp();
        App.SimeTuki = 12;
        App.SimeBi = 0;
        App.NenkanWinLeft = 80;
        App.NenkanWinTop = 60;
        App.nenkanWinWidth = 940;
        App.nenkanWinHeight = 600;
        AppearanceModule::MainSize = 12;
    }
    void TearDown() override
    {
        // One test switches this on to get figures with hundredths; left on, it would change the
        // figures of the tests that follow.
        App.Gaika = false;
        ReportsDrillDownTest::TearDown();
    }
    // Null if the front window is not a yearly window, so the result needs checking after each
    // opening.
    static NenkeiWindow *front() { return qobject_cast<NenkeiWindow *>(Kit::windows().front()); }
    // Finds a row by the name in column 4 and returns -1 if there is none. Row 0 is the heading,
    // which is why tests ask for a row above 0.
    static int rowOf(NenkeiWindow *w, const QString &name)
    {
        for (int r = 0; r < w->NListBox->ListCount(); ++r)
            if (w->NListBox->Cell(r, 4) == name)
                return r;
        return -1;
    }
    // Two clicks on one cell.
    static void open(NenkeiWindow *w, int row, int column)
    {
        // The first click selects and the second opens. On a cell that is already selected both
        // clicks would open.
        w->NListBox_CellClick(row, column);
        w->NListBox_CellClick(row, column);
    }
};

TEST_F(NenkeiWindowTest, OpensOnThePageYearWithItsTitleAndSize)
{
    showItems(15, 4);
    // Only the year of the page date matters to this window.
    DateModule::NowPagedate = DateValue(2023, 7, 1);
    ASSERT_TRUE(MainOpeners::openers().openNen);
    MainOpeners::openers().openNen();
    NenkeiWindow *w = front();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->NowYear, 2023);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("年間集計：2023年"));
    EXPECT_EQ(w->infoSt1->text(), QStringLiteral("2023"));
    EXPECT_EQ(w->infoSt2->text(), QStringLiteral("年（2023/01/01〜2023/12/31）"));
    EXPECT_EQ(w->ArrowBtn[1]->text(), QStringLiteral("●"));
    EXPECT_TRUE(w->ArrowBtn[1]->isEnabled());
    // Number of income and expense items listed. With the heading, two totals, difference and
    // balance they make 4 + 15 + 5 = 24 rows.
    EXPECT_EQ(MainModule::RNOfIri, 4);
    EXPECT_EQ(MainModule::RNOfDe, 15);
    // 24 rows in a content area of 940 x 600: rows of 550 / 24 - 1 = 21,
    // text min(940 / 100, 21 - 6) = 9; minimum 15 x 28 + 2 + 72 high.
    ASSERT_EQ(w->NListBox->ListCount(), 24);
    EXPECT_EQ(w->NListBox->height(), 21 * 24 + 2);
    EXPECT_EQ(w->NListBox->width(), 900);
    EXPECT_EQ(w->listTextSize(), 9);
    EXPECT_EQ(w->minimumWidth(), 940);
    EXPECT_EQ(w->minimumHeight() - (w->height() - w->contentHeight()), 422 + 72);
    // Four hidden columns, the name, twelve months, the year's total and its share.
    EXPECT_EQ(w->NListBox->ColumnCount(), 19);
    EXPECT_FALSE(w->graphBtn->isHidden());

    // Another table of the same year replaces it; the budget page stays.
    QPointer<NenkeiWindow> first = w;
    MainOpeners::openers().openNenYosan(2023);
    NenkeiWindow *b = front();
    EXPECT_EQ(b->windowTitle(), QStringLiteral("年間予算：2023年"));
    EXPECT_TRUE(b->graphBtn->isHidden());
    // 15 items, the heading and the total make 17 rows: 538 / 17 = 31 in whole numbers, less 1
    // gives rows of 30.
    EXPECT_EQ(b->NYosanLB->height(), (538 / 17 - 1) * 17 + 2);
    ReportHooks::OpenNenKei(2023);
    // Carries out the deletion that a closed window may have left pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(NenkeiWindowTest, MinimumSizeAndTextSizeFollowTheFontAndTheWidth)
{
    showItems(15, 4); // 19 items: natural height (b + 3) x 28 + 2
    // Font size, opened width, then the least width, least content height and text size expected.
    // The row height follows the font as size + 3 but stops at 15, so sizes 12 and 14 give the
    // same height. The least width is 850 at size 9 and 940 from 10 on.
    const struct {
        qint64 font;
        int width, minWidth, minHeight, textSize;
    } cases[] = {
        {9, 940, 850, 12 * 28 + 2 + 72, 9},
        {10, 940, 940, 13 * 28 + 2 + 72, 9},
        {12, 940, 940, 15 * 28 + 2 + 72, 9},
        {14, 1450, 940, 15 * 28 + 2 + 72, 14},
    };
    for (const auto &c : cases) {
        AppearanceModule::MainSize = c.font;
        App.nenkanWinWidth = c.width;
        // High enough that the row height does not limit the text, so the width decides: 940 / 100
        // = 9 and 1450 / 100 = 14. Both sizes are set in every round, since closing a window
        // stores its width.
        App.nenkanWinHeight = 1000;
        ReportHooks::OpenNenKei(2024);
        NenkeiWindow *w = front();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->minimumWidth(), c.minWidth) << c.font;
        EXPECT_EQ(w->minimumHeight() - (w->height() - w->contentHeight()), c.minHeight) << c.font;
        EXPECT_EQ(w->listTextSize(), c.textSize) << c.font;
        w->close();
    }
    // A window restored below its minimum grows to it.
    App.nenkanWinWidth = 300;
    App.nenkanWinHeight = 100;
    ReportHooks::OpenNenKei(2024);
    // The font size is still 14 from the last case, and its least width is 940.
    EXPECT_EQ(front()->width(), 940);
    EXPECT_GE(front()->listTextSize(), 1);
}

TEST_F(NenkeiWindowTest, LongBalancesFitTheirColumnsWithTheLeastRoom)
{
    showItems(15, 4);
    addEntry("20240110", 4, 1, 1000, 1, 1, "A");
    addEntry("20240320", 1, 1, 250000, 3, 1, "pay");
    // Figures that fit: the columns share the list equally, as laid out.
    ReportHooks::OpenNenKei(2024);
    NenkeiWindow *w = front();
    ASSERT_TRUE(w);
    // The four hidden columns have width 0 and the open end leaves the visible ones to share the
    // list.
    EXPECT_EQ(w->NListBox->ColumnWidths(), QStringLiteral("0,0,0,0,"));
    EXPECT_EQ(w->width(), 940);
    // `elidedCells` looks from column 4 on and returns an empty text when no figure is cut short.
    EXPECT_EQ(elidedCells(w->NListBox, 4), "");
    w->close();

    // The balances of a long-kept book: every month's balance needs more than
    // a fifteenth of the list.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -461234236 WHERE SisanID = 1"));
    // Opened anew, because the opening balance was changed behind the first window's back.
    ReportHooks::OpenNenKei(2024);
    w = front();
    ASSERT_TRUE(w);
    const int balance = rowOf(w, QStringLiteral("残高"));
    ASSERT_GE(balance, 0);
    // The January balance is the opening balance less the 1,000 spent that month.
    EXPECT_EQ(w->NListBox->Cell(balance, 5), QStringLiteral("-461,235,236"));
    EXPECT_EQ(w->listTextSize(), 9);
    EXPECT_EQ(elidedCells(w->NListBox, 4), "");
    // No more than the figures take: the name and share columns give up
    // what they do not use before the window widens, and then only by the
    // pixels still missing.
    const QFontMetrics fm(w->NListBox->font());
    // Works out the least list width independently of the window: the frame on both sides, and for
    // each of the 15 visible columns its widest text plus 4 pixels.
    int need = 2 * w->NListBox->frameWidth();
    for (int c = 4; c <= 18; ++c) {
        int widest = 0;
        for (int r = 0; r < w->NListBox->ListCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(w->NListBox->Cell(r, c)));
        need += widest + 4;
    }
    // The list is 40 narrower than the window, as 940 and 900 show above. The window widens only
    // if the figures need more than 940.
    EXPECT_EQ(w->width(), std::max(940, need + 40));
    EXPECT_EQ(w->minimumWidth(), w->width());
}

TEST_F(NenkeiWindowTest, AWiderWindowWithLongBalancesNarrowsAgainToTheLeastFittingWidth)
{
    showItems(15, 4);
    addEntry("20240110", 4, 1, 1000, 1, 1, "A");
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = -461234236 WHERE SisanID = 1"));
    // The least width: where the figures fit at the text size 9 that
    // widths below 1000 give.
    int least = 0;
    for (const int stored : {940, 1000, 1200, 1500}) {
        App.nenkanWinWidth = stored;
        ReportHooks::OpenNenKei(2024);
        NenkeiWindow *w = front();
        ASSERT_TRUE(w);
        // The first round opens at 940, which is too narrow, so the width the window takes by
        // itself is the least one. The later rounds are measured against it.
        if (least == 0) {
            ASSERT_GT(w->width(), 940);
            least = w->width();
        }
        // A stored width above the least one is kept; a smaller one is raised to it.
        EXPECT_EQ(w->width(), std::max(stored, least)) << stored;
        EXPECT_EQ(w->minimumWidth(), least) << stored;
        EXPECT_EQ(elidedCells(w->NListBox, 4), "") << stored;
        // Back down to the least width, and an attempt below it.
        for (const int narrower : {least, least - 30}) {
            // The second value lies 30 below the minimum and must end at the same width as the
            // first.
            w->resize(narrower, w->height());
            EXPECT_EQ(w->width(), least) << stored << " to " << narrower;
            EXPECT_EQ(w->minimumWidth(), least) << stored << " to " << narrower;
            // The text shrinks again with the width, so the wide window's larger text does not
            // raise the minimum.
            EXPECT_EQ(w->listTextSize(), 9) << stored << " to " << narrower;
            EXPECT_EQ(elidedCells(w->NListBox, 4), "") << stored << " to " << narrower;
        }
        // Dragged wide again: the width given, the text size it allows.
        w->resize(stored, w->height());
        EXPECT_EQ(w->width(), std::max(stored, least)) << stored;
        EXPECT_EQ(elidedCells(w->NListBox, 4), "") << stored;
        w->close();
        // Closing stores the width that was really shown, not the one the window was asked to open
        // with.
        EXPECT_EQ(App.nenkanWinWidth, std::max(stored, least)) << stored;
    }
}

TEST_F(NenkeiWindowTest, TheLeastWidthOfLongBalancesIsTheSameAtEveryHeight)
{
    showItems(15, 4);
    addEntry("20240110", 4, 1, 1000, 1, 1, "A");
    // Balances of 14 to 16 characters, whole and with hundredths: the text
    // size a width gives grows as fast as the columns, so the figures fit
    // only at a smaller size than that.
    const struct {
        // Opening balance, whether figures have hundredths, and the January balance after 1,000
        // are spent. With hundredths, -1234566990 - 1000 = -1234567990 reads "-12,345,679.90".
        qint64 start;
        bool gaika;
        const char *balance;
    } cases[] = {
        {-4612342360, false, "-4,612,343,360"},
        {-1234566990, true, "-12,345,679.90"},
        {-46123422600, false, "-46,123,423,600"},
        {-461234236000, false, "-461,234,237,000"},
    };
    const int heights[] = {600, 900, 1200, 1400};
    for (const auto &c : cases) {
        App.Gaika = c.gaika;
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1"), {c.start});
        int least = 0;
        for (const int opened : heights) {
            // Set again for every opening, because the window closed before has stored its wider
            // width here.
            App.nenkanWinWidth = 940;
            App.nenkanWinHeight = opened;
            ReportHooks::OpenNenKei(2024);
            NenkeiWindow *w = front();
            ASSERT_TRUE(w);
            // Names the balance and the opened height in a failure message, as the loops share the
            // same checks.
            const std::string at = std::string(c.balance) + " opened " + std::to_string(opened);
            const int balance = rowOf(w, QStringLiteral("残高"));
            ASSERT_GE(balance, 0) << at;
            ASSERT_EQ(w->NListBox->Cell(balance, 5), QString::fromLatin1(c.balance)) << at;
            // Taken once per balance, at the first height, and then expected at every other opened
            // or dragged height.
            if (least == 0) {
                least = w->width();
                EXPECT_GT(least, 940) << at;
                EXPECT_LE(least, 1600) << at;
            }
            // Dragging the height leaves the least width where it is.
            for (const int dragged : heights) {
                // The part outside the content area is added so that the content, not the window,
                // gets the wanted height.
                w->resize(w->width(), dragged + w->height() - w->contentHeight());
                EXPECT_EQ(w->contentHeight(), dragged) << at << " to " << dragged;
                EXPECT_EQ(w->width(), least) << at << " to " << dragged;
                EXPECT_EQ(w->minimumWidth(), least) << at << " to " << dragged;
                EXPECT_EQ(elidedCells(w->NListBox, 4), "") << at << " to " << dragged;
            }
            // Closed before the next round, which opens the same year with another stored height.
            w->close();
        }
    }
}

// An item of the table whose name can no longer be read: its cell's help
// is no help with the name blank; the earlier help goes and the failure is
// said once.
TEST_F(NenkeiWindowTest, HelpOfAnItemThatCannotBeReadShowsNoName)
{
    showItems(2, 1);
    ReportHooks::OpenNenKei(2020);
    NenkeiWindow *w = front();
    ASSERT_TRUE(w);
    const int food = rowOf(w, QStringLiteral("食費"));
    ASSERT_GT(food, 0);
    // 600 further expense items, numbered 101 to 700, make the table long enough for damage in its
    // middle to hit some of them and leave others readable.
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    // Asks which items were lost instead of assuming it, since that depends on how the records lie
    // in the file.
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    // The list was filled before the damage. Putting a lost number into the row's hidden item cell
    // makes the click look up an item that cannot be read.
    w->NListBox->setCell(food, 2, QString::number(lost.first()));
    Platform::recordedMessages().clear();
    // An old text is put in place so that an empty line afterwards proves it was cleared.
    w->HelpStaticText->setText(QStringLiteral("前の説明"));
    w->NListBox_CellClick(food, 5);
    EXPECT_TRUE(w->HelpStaticText->text().isEmpty()) << w->HelpStaticText->text().toStdString();
    EXPECT_EQ(shownThisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
}

TEST_F(NenkeiWindowTest, CellsOpenTheirSearchDetailOrGraph)
{
    App.SimeTuki = 3;
    showItems(2, 1);
    ReportHooks::OpenNenKei(2020);
    NenkeiWindow *w = front();
    ASSERT_TRUE(w);
    const int food = rowOf(w, QStringLiteral("食費"));
    ASSERT_GT(food, 0);

    // First click: selection and help only.
    w->NListBox_CellClick(food, 5);
    EXPECT_EQ(w->CLRow, food);
    EXPECT_EQ(w->CLColumn, 5);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("食費（2020/04/01〜2020/04/30）の内訳を開きます。"));
    EXPECT_TRUE(details.isEmpty());
    // The cell stays selected after opening, so the second and the third click each open the
    // detail.
    w->NListBox_CellClick(food, 5);
    w->NListBox_CellClick(food, 5);
    // Recorded as kind/item and year-month; 4 is an expense item, 3 an income item.
    EXPECT_EQ(details, QStringList({"4/1 2020-4", "4/1 2020-4"}));
    open(w, food, 14);
    open(w, food, 18);
    // Column 14 is January 2021 with closing month 3. The share column stands for the whole year,
    // given as month 13.
    EXPECT_EQ(details.mid(2), QStringList({"4/1 2021-1", "4/1 2020-13"}));
    open(w, rowOf(w, QStringLiteral("給料")), 17);
    EXPECT_EQ(details.last(), QStringLiteral("3/1 2020-13"));

    // Row, column, and the title and criteria of the search expected. The total rows search with
    // item -1, meaning every item of that kind; the difference row covers income and expenses
    // together.
    const struct {
        const char *row;
        int column;
        const char *title;
        const char *criteria;
    } searches[] = {
        {"支出計", 14, "費目別明細：全支出（2021/01/01〜2021/01/31）", "20210101-20210131 item 4/-1"},
        {"収入計", 17, "費目別明細：全収入（2020/04/01〜2021/03/31）", "20200401-20210331 item 3/-1"},
        {"差引", 18, "費目別明細：全収入・全支出（2020/04/01〜2021/03/31）", "20200401-20210331 all"},
    };
    for (const auto &s : searches) {
        found.clear();
        // The cells differ from round to round, so the first click again only selects.
        w->NListBox_CellClick(rowOf(w, QString::fromUtf8(s.row)), s.column);
        EXPECT_TRUE(found.isEmpty());
        w->NListBox_CellClick(rowOf(w, QString::fromUtf8(s.row)), s.column);
        ASSERT_EQ(found.size(), 1) << s.row;
        EXPECT_EQ(found[0].title, QString::fromUtf8(s.title));
        EXPECT_EQ(found[0].criteria(), QString::fromUtf8(s.criteria));
        EXPECT_EQ(found[0].posMode, 0);
    }

    // The balance row opens nothing and leaves the help line.
    found.clear();
    // Kept for comparison: neither the balance row nor a graph without a hook may change the help
    // line.
    const QString help = w->HelpStaticText->text();
    open(w, rowOf(w, QStringLiteral("残高")), 9);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(w->HelpStaticText->text(), help);

    // Graphs: silent while the graph window is missing, then opened.
    open(w, 0, 4);
    EXPECT_EQ(w->HelpStaticText->text(), help);
    QStringList graphs;
    // The three hooks write different texts, so the list at the end shows both which graph was
    // opened and in what order.
    ReportHooks::MakeBouGraphZenkamokuOfTheYear = [&graphs](NenkeiWindow &) { graphs << "all"; };
    ReportHooks::MakeBouGraphHimokuSuii = [&graphs](NenkeiWindow &, qint64 r) { graphs << QString::number(r); };
    ReportHooks::MakeBouGraphTukiFromNenkei = [&graphs](qint64 y, qint64 m, qint64 c, NenkeiWindow &) {
        graphs << QStringLiteral("%1-%2 c%3").arg(y).arg(m).arg(c);
    };
    // In the heading row a month cell opens that month's graph and the name cell the whole year's.
    // The name cell of an item opens the trend of its row.
    w->NListBox_CellClick(0, 5);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("月間支出の費目別グラフを開きます。"));
    w->NListBox_CellClick(0, 5);
    w->NListBox_CellClick(0, 4);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("年間支出の推移グラフを開きます。"));
    w->NListBox_CellClick(0, 4);
    w->NListBox_CellClick(food, 4);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("食費の推移グラフを開きます。"));
    w->NListBox_CellClick(food, 4);
    open(w, 0, 18);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("年間支出の費目別グラフを開きます。"));
    // The share column passes on column 17, the year's total, together with month 13.
    EXPECT_EQ(graphs, QStringList({"2020-4 c5", "all", QString::number(food), "2020-13 c17"}));
}

TEST_F(NenkeiWindowTest, KeysMoveTheSelectionAndWrap)
{
    showItems(2, 1); // 8 rows
    ReportHooks::OpenNenKei(2024);
    NenkeiWindow *w = front();
    ASSERT_TRUE(w);
    // The keys arrive as one-character texts holding control codes.
    const QString left(QChar(0x1c)), right(QChar(0x1d)), up(QChar(0x1e)), down(QChar(0x1f));
    // Nothing is selected yet, so the first key selects the top left cell instead of moving from
    // it.
    w->NListBox_KeyDown(right);
    EXPECT_EQ(std::make_pair(w->CLRow, w->CLColumn), std::make_pair(qint64(0), qint64(0)));
    for (int i = 0; i < 4; ++i)
        w->NListBox_KeyDown(right);
    EXPECT_EQ(w->CLColumn, 4);
    // Four steps reach column 0 and the fifth wraps to the last column, 18. Hidden columns are
    // counted on the way.
    for (int i = 0; i < 5; ++i)
        w->NListBox_KeyDown(left);
    EXPECT_EQ(w->CLColumn, 18);
    // Up from the top row goes to the row count less 5, row 3 here, and down from there returns to
    // the top.
    w->NListBox_KeyDown(up);
    EXPECT_EQ(w->CLRow, 8 - 5);
    w->NListBox_KeyDown(down);
    EXPECT_EQ(w->CLRow, 0);
    // A cell reached by the keys opens at the next click.
    w->CLRow = 1;
    w->CLColumn = 9;
    w->NListBox_CellClick(1, 9);
    EXPECT_EQ(details, QStringList({"3/1 2024-5"}));
}

TEST_F(NenkeiWindowTest, YearStepsKeepThePageAndTheSelection)
{
    App.SimeTuki = 3;
    showItems(1, 1);
    // Today, 2024-05-15, lies in the accounting year 2024.
    ReportHooks::OpenNenKei(2024);
    NenkeiWindow *w = front();
    ASSERT_TRUE(w);
    // The current year is showing, so the middle arrow reads "-" and is disabled; any other year
    // gives "●".
    EXPECT_EQ(w->ArrowBtn[1]->text(), QStringLiteral("-"));
    EXPECT_FALSE(w->ArrowBtn[1]->isEnabled());
    EXPECT_TRUE(w->showsThisYear()) << "MNow stays disabled";
    w->NListBox_CellClick(1, 6);
    w->ArrowBtn_MouseDown(0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("年間集計：2023年"));
    EXPECT_EQ(w->ArrowBtn[1]->text(), QStringLiteral("●"));
    // The step to another year rebuilds the table but keeps the selected cell.
    EXPECT_EQ(std::make_pair(w->CLRow, w->CLColumn), std::make_pair(qint64(1), qint64(6)));
    EXPECT_FALSE(w->showsThisYear());
    w->_MNext_Action();
    w->_MNext_Action();
    EXPECT_EQ(w->NowYear, 2025);
    w->_MNow_Action();
    EXPECT_EQ(w->NowYear, 2024);

    // Help for the pointer resting on a control needs this setting.
    App.OnHelp = true;
    w->ArrowBtn_MouseEnter(2);
    EXPECT_EQ(w->HelpStaticText->text(), QStringLiteral("翌年の集計を開きます。"));
    // Entering the disabled arrow also clears the text left by the arrow before.
    w->ArrowBtn_MouseEnter(1);
    EXPECT_EQ(w->HelpStaticText->text(), QString()) << "the disabled middle arrow says nothing";

    QMenu menu;
    w->infoSt1_ConstructContextualMenu(menu);
    EXPECT_EQ(menuTexts(menu),
              QStringList({QStringLiteral("　2021年"), QStringLiteral("　2022年"), QStringLiteral("　2023年"),
                           QStringLiteral("・2024年"), QStringLiteral("　2025年"), QStringLiteral("　2026年"),
                           QStringLiteral("　2027年")}));
    // Picking the year already shown does nothing and returns false.
    EXPECT_FALSE(w->infoSt1_ContextualMenuAction(actionWithText(menu, QStringLiteral("・2024年"))));
    w->infoSt1_ContextualMenuAction(actionWithText(menu, QStringLiteral("　2021年")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("年間集計：2021年"));

    // The budget page steps as a budget page.
    MainOpeners::openers().openNenYosan(2024);
    NenkeiWindow *b = front();
    b->ArrowBtn_MouseEnter(0);
    EXPECT_EQ(b->HelpStaticText->text(), QStringLiteral("前年の予算を開きます。"));
    // The step keeps the page: the title still names the budget and the page number stays 1.
    b->Idou(0);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("年間予算：2023年"));
    EXPECT_EQ(b->page(), 1);
}

TEST_F(NenkeiWindowTest, BalanceGraphsOfTheYear)
{
    QList<BalanceGraphs::Request> graphs;
    // Replaces the opener by a recorder, so no graph window is needed.
    MainOpeners::openers().openBalanceGraph = [&graphs](const BalanceGraphs::Request &r) { graphs << r; };
    App.SimeTuki = 3;
    App.ZanGraphKaisu = {0, 31, 0, 0, 5};
    ReportHooks::OpenNenKei(2024);
    NenkeiWindow *w = front();
    ASSERT_TRUE(w);
    w->_MZandakaEnUtiwake_Action();
    w->_MZandakaSuiiGraph_Action(3);
    ASSERT_EQ(graphs.size(), 2);
    EXPECT_EQ(graphs[0].kind, BalanceGraphs::Request::Kind::Breakdown);
    // The breakdown is taken on the last day of the accounting year, 31 March 2025 with closing
    // month 3.
    EXPECT_EQ(graphs[0].date.toQDate(), QDate(2025, 3, 31));
    EXPECT_EQ(graphs[0].slices, 14);
    EXPECT_EQ(graphs[1].kind, BalanceGraphs::Request::Kind::Trend);
    // Twelve monthly points ending on 31 March 2025 start eleven months earlier; 31 April does not
    // exist and becomes 1 May.
    EXPECT_EQ(graphs[1].start.toQDate(), QDate(2024, 5, 1));
    EXPECT_EQ(graphs[1].periods, 12);
    EXPECT_EQ(graphs[1].code1, -3);
}

TEST_F(NenkeiWindowTest, CsvFileByteForByte)
{
    QTemporaryDir dir;
    showItems(1, 1);
    // A comma inside a name would split the CSV field, so the export has to ask for a replacement.
    execBook(QStringLiteral("UPDATE Hiyo SET Kamoku = '食費,外食' WHERE HiyoID = 1"));
    addEntry("20240105", 4, 1, 1234567, 1, 1, "A");
    addEntry("20240210", 1, 1, 2000000, 3, 1, "pay");
    // The slash cannot stand in a file name; the suggested name below has "_" in its place.
    App.KakeiboName = QStringLiteral("わが/家");
    ReportHooks::OpenNenKei(2024);
    NenkeiWindow *w = front();
    ASSERT_TRUE(w);
    const QString path = dir.filePath(QStringLiteral("year.csv"));
    // Answers are queued before the export starts and used up in this order: first the file
    // dialog, then the question about the comma.
    Kit::Script::push(Kit::Script::file(path));
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("、"), QStringLiteral("置き換える")));
    Platform::recordedMessages().clear();
    EXPECT_TRUE(w->_MFSaveSyukei_Action());
    // 0 means that no queued answer was left over, so both dialogs really appeared. The script is
    // then started again for the second export.
    EXPECT_EQ(Kit::Script::end(), 0);
    Kit::Script::begin();
    const Platform::FileRequest &req = Platform::fileRequests().last();
    EXPECT_EQ(req.prompt, QStringLiteral("2024年（2024.01.01〜2024.12.31）の年間集計をCSV形式で書き出します。"));
    // Only the end of the suggested name is compared; what stands before the book's name is left
    // open.
    EXPECT_TRUE(req.fileName.endsWith(QStringLiteral("_わが_家_2024年（2024.01.01〜2024.12.31）年間集計.csv")))
        << req.fileName.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Amounts have no thousands separators, since a comma would start a new field. Shares carry
    // "%", or "-" in the last two rows. The balance runs on through empty months: -1,234,567 +
    // 2,000,000 = 765,433.
    const QByteArray expected =
        QStringLiteral("費目 ＼ 月,1,2,3,4,5,6,7,8,9,10,11,12,計,比率\n"
                       "給料,,2000000,,,,,,,,,,,2000000,100.0%\n"
                       "収入計,,2000000,,,,,,,,,,,2000000,100.0%\n"
                       "食費、外食,1234567,,,,,,,,,,,,1234567,100.0%\n"
                       "支出計,1234567,,,,,,,,,,,,1234567,100.0%\n"
                       "差引,-1234567,2000000,,,,,,,,,,,765433,-\n"
                       "残高,-1234567,765433,765433,765433,765433,765433,765433,765433,765433,765433,765433,765433,"
                       "765433,-\n")
            .toUtf8();
    EXPECT_EQ(f.readAll(), expected);
    ASSERT_FALSE(Platform::recordedMessages().isEmpty());
    EXPECT_EQ(Platform::recordedMessages().last().message,
              QStringLiteral(
                  "書き出し処理が終了しました。\r「コンマ」の含まれる行が1行あり、すべて「、」に置き換えました。"));

    // A budget window writes the no-data file.
    MainOpeners::openers().openNenYosan(2024);
    // One answer is enough here: without data there is no comma to ask about. The same path is
    // used, so the file must be written over, not added to.
    Kit::Script::push(Kit::Script::file(path));
    front()->_MFSaveSyukei_Action();
    EXPECT_EQ(Kit::Script::end(), 0);
    Kit::Script::begin();
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QStringLiteral("年間集計データなし\n").toUtf8());
}

} // namespace

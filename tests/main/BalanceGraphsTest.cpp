// What the balance panel's graph buttons and menu commands ask of the graph
// window.
#include <QToolButton>

#include "MainWindowFixture.h"
#include "platform/Messages.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "platform/Keyboard.h"
#include "storage/GraphColorModule.h"
#include "ui/kit/Menus.h"
#include "ui/main/BalanceGraphs.h"

namespace {

// The page's own period counts as the last one, so n periods reach back n - 1 units: 31 days from
// 31 March start on 1 March, and 26 weeks start 25 weeks, or 175 days, earlier. Units 1 to 4 are
// days, weeks, months and years.
TEST(BalanceGraphRules, TrendStartsNMinusOneUnitsBeforeThePage)
{
    EXPECT_EQ(BalanceGraphs::trendStart(DateValue(2024, 3, 31), 1, 31), DateValue(2024, 3, 1));
    EXPECT_EQ(BalanceGraphs::trendStart(DateValue(2024, 3, 31), 2, 26), DateValue(2023, 10, 8));
    EXPECT_EQ(BalanceGraphs::trendStart(DateValue(2021, 3, 15), 3, 24), DateValue(2019, 4, 15));
    EXPECT_EQ(BalanceGraphs::trendStart(DateValue(2021, 3, 15), 4, 5), DateValue(2017, 3, 15));
}

// The first two results hold accounts of class 1, the last two those of class 2, each filled from
// the left, with -1 for none. A second class of -4 leaves the first account highlighted, as in (2,
// 5, -4, -1), but a total such as -2 beside an account clears both.
TEST(BalanceGraphRules, BalanceSheetHighlightsAccountsOnly)
{
    using A = std::array<qint64, 4>;
    EXPECT_EQ(BalanceGraphs::sheetHighlight(-4, -1, -4, -1), A({-1, -1, -1, -1}));
    EXPECT_EQ(BalanceGraphs::sheetHighlight(2, 5, -4, -1), A({-1, -1, 5, -1}));
    EXPECT_EQ(BalanceGraphs::sheetHighlight(1, 3, 1, 7), A({3, 7, -1, -1}));
    EXPECT_EQ(BalanceGraphs::sheetHighlight(1, 3, 2, 5), A({3, -1, 5, -1}));
    EXPECT_EQ(BalanceGraphs::sheetHighlight(2, 4, 2, 6), A({-1, -1, 4, 6}));
    EXPECT_EQ(BalanceGraphs::sheetHighlight(1, 3, -2, -1), A({-1, -1, -1, -1}));
    EXPECT_EQ(BalanceGraphs::sheetHighlight(-3, -1, -4, -1), A({-1, -1, -1, -1}));
}

// Records what would be drawn: install() puts a function that appends to graphs where the graph
// window's opener belongs, so tests can read each request.
class BalanceGraphButtons : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Both settings are chosen near their wrap: layout 8 steps to 9 and then to 1, and
        // interval 4 steps straight to 1.
        App.ZandakaEnGraphRayout = 8;
        App.ZandakaOresenGraphKankaku = 4;
        // Indexed by unit, so the 24 at index 3 is the number of months and the 5 at index 4 the
        // number of years.
        App.ZanGraphKaisu = {0, 31, 26, 24, 5};
        GraphColorModule::SetZandakaEnRayoutMoji();
    }
    void install()
    {
        // The function captures this fixture, so it may be called only while the test object
        // lives.
        MainOpeners::openers().openBalanceGraph = [this](const BalanceGraphs::Request &r) { graphs.append(r); };
    }
    QList<BalanceGraphs::Request> graphs;
};

TEST_F(BalanceGraphButtons, DisabledUntilTheGraphWindowIsThere)
{
    MainWindow &w = openMain();
    w.CheckZanListButton();
    EXPECT_FALSE(w.PBtnZandakaSuiiGraph->isEnabled());
    EXPECT_FALSE(w.PBtnEnGraphZandaka->isEnabled());
    install();
    w.CheckZanListButton();
    EXPECT_TRUE(w.PBtnZandakaSuiiGraph->isEnabled());
}

TEST_F(BalanceGraphButtons, ThePlainListOpensWithTheButtonsOfMissingWindowsOff)
{
    MainWindow &w = openMain();
    for (QToolButton *b : {w.PBtnEnGraphZandaka, w.PBtnZandakaSuiiGraph, w.PBtnZandakaRireki})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The second window has to be opened afresh, because this test checks the state the buttons
    // get on opening, without calling CheckZanListButton itself.
    closeMain();

    install();
    // The body can stay empty, as only the buttons' state is checked and no history is opened.
    MainOpeners::openers().openZandakaRireki = [](qint64, qint64, const QString &, qint64) {};
    MainWindow &again = openMain();
    for (QToolButton *b : {again.PBtnEnGraphZandaka, again.PBtnZandakaSuiiGraph, again.PBtnZandakaRireki})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(BalanceGraphButtons, ShiftStepsTheOptionsWithoutDrawing)
{
    install();
    MainWindow &w = openMain();
    {
        // Held for this block only, so that the plain Shift is released before the two keys are
        // held together below.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        w.PBtnEnGraphZandaka_Action();
        EXPECT_EQ(App.ZandakaEnGraphRayout, 9);
        EXPECT_EQ(w.HelpStaticText->text(), QStringLiteral("資産 負債（四角）　に設定"));
        w.PBtnEnGraphZandaka_Action();
        EXPECT_EQ(App.ZandakaEnGraphRayout, 1);
        w.PBtnZandakaSuiiGraph_Action();
        EXPECT_EQ(App.ZandakaOresenGraphKankaku, 1);
        EXPECT_EQ(w.HelpStaticText->text(), QStringLiteral("日次に設定"));
    }
    EXPECT_TRUE(graphs.isEmpty());
    // Shift with Command: the balance sheet without highlights.
    Platform::HeldKeys both(Qt::ShiftModifier | Qt::ControlModifier);
    w.PBtnEnGraphZandaka_Action();
    ASSERT_EQ(graphs.size(), 1);
    EXPECT_EQ(graphs[0].kind, BalanceGraphs::Request::Kind::BalanceSheet);
    EXPECT_EQ(graphs[0].highlight, (std::array<qint64, 4>{-1, -1, -1, -1}));
    // Still 1: with both keys held the layout is not stepped.
    EXPECT_EQ(App.ZandakaEnGraphRayout, 1);
}

TEST_F(BalanceGraphButtons, TrendMenuAsksForTheCountWithShift)
{
    install();
    MainWindow &w = openMain();
    showPage(w, DateValue(2021, 3, 15));
    // Queues the reply to the count dialog. It has to come before the action, which asks within
    // its own call and would find no answer otherwise.
    const auto answer = [](const QString &typed) {
        Kit::Script::push(Kit::Script::typeAndPress(typed, QStringLiteral("OK")));
    };
    Platform::HeldKeys shift(Qt::ShiftModifier);
    answer(QStringLiteral("3"));
    w._MZandakaSuiiGraph_Action(3);
    // The 3 is not taken and the count stays 24, yet the graph is still asked for, which makes
    // three requests in all.
    EXPECT_EQ(App.ZanGraphKaisu[3], 24);
    answer(QStringLiteral("50"));
    w._MZandakaSuiiGraph_Action(3);
    EXPECT_EQ(App.ZanGraphKaisu[3], 50);
    answer(QStringLiteral("12回"));
    w._MZandakaSuiiGraph_Action(4);
    // The digits before the 回 are enough: the reply is read as 12.
    EXPECT_EQ(App.ZanGraphKaisu[4], 12);
    ASSERT_EQ(graphs.size(), 3);
    // All accounts by the menu's unit, whatever the button is set to.
    EXPECT_EQ(graphs[1].unit, 3);
    EXPECT_EQ(graphs[1].periods, 50);
    EXPECT_EQ(graphs[1].code1, -3);
    // 50 months ending in March 2021 start 49 months earlier, in February 2017; the 12 years below
    // start 11 years earlier, in 2010.
    EXPECT_EQ(graphs[1].start, DateValue(2017, 2, 15));
    EXPECT_EQ(graphs[2].start, DateValue(2010, 3, 15));
    EXPECT_EQ(App.ZandakaOresenGraphKankaku, 4);
}

// The selected account lies on a damaged page of the accounts table: the
// hover help of the trend and history buttons names no account with a blank
// and says the read failure once.
TEST_F(BalanceGraphButtons, HoverHelpOfAnAccountThatCannotBeReadShowsNoName)
{
    App.OnHelp = true;
    // Adds accounts 101 to 700, enough to spread the table over many pages, so that damage in its
    // middle falls on some of them.
    ASSERT_TRUE(DamagedChart::AddMany(1, 600, 101, QStringLiteral("口座")));
    // Opened while the table is still whole, so the damage is met first by the hover handlers and
    // not by the opening.
    MainWindow &w = openMain();
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    // Which accounts are lost depends on how the table lies on its pages, so they are looked up
    // rather than assumed.
    const QList<qint64> lost = DamagedChart::Unreadable(1, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    Platform::recordedMessages().clear();
    struct Case {
        qint64 kanjo2, kamoku2;
        void (MainWindow::*enter)();
    } cases[] = {
        {-4, -1, &MainWindow::PBtnZandakaSuiiGraph_MouseEnter},
        {-1, -1, &MainWindow::PBtnZandakaSuiiGraph_MouseEnter},
        {-4, -1, &MainWindow::PBtnZandakaRireki_MouseEnter},
    };
    for (const Case &c : cases) {
        w.selKanjo1 = 1;
        w.selKamoku1 = lost.first();
        w.selKanjo2 = c.kanjo2;
        w.selKamoku2 = c.kamoku2;
        // Some earlier text is put in first; otherwise an empty help line could just mean that the
        // handler never touched it.
        w.HelpStaticText->setText(QStringLiteral("前の説明"));
        (w.*c.enter)();
        EXPECT_TRUE(w.HelpStaticText->text().isEmpty()) << w.HelpStaticText->text().toStdString();
        EXPECT_EQ(shownThisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
    }
    // Takes the selection off the unreadable account, so that nothing run after the loop finds it
    // still chosen.
    w.selKanjo1 = -4;
    w.selKanjo2 = -4;
}

} // namespace

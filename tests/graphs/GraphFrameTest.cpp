// The graph window's frame: design, open event, title registration, the
// no-data display, menu enabling, the mini-help popups and the legends.
#include <QSqlQuery>

#include "GraphFixture.h"

using Frame = GraphTest;

// Both values of the stored share setting are tried. True must select page 1 and button 1, false
// page 0 and button 0. The templates sit at -200, outside the visible area, because builders draw
// with clones.
TEST_F(Frame, OpensWithTemplatesParkedAndTheStoredShareView)
{
    for (bool band : {true, false}) {
        App.BBarGraph = band;
        GraphWindow *w = newWindow();
        EXPECT_EQ(w->windowTitle(), "グラフ");
        EXPECT_EQ(w->Width(), 510);
        EXPECT_EQ(w->Height(), 417);
        EXPECT_EQ(w->el("BarRectangle")->Left, -200);
        EXPECT_EQ(w->el("MonthCaption")->Left, -200);
        EXPECT_EQ(w->el("RDegreesCaption")->Left, -200);
        EXPECT_EQ(w->el("XaLine")->Y1, -200);
        EXPECT_EQ(w->el("XaLine")->Y2, -200);
        EXPECT_EQ(w->el("barLine")->X1, -200);
        EXPECT_EQ(w->el("barLine")->Y2, -200);
        EXPECT_EQ(w->mEnter, -1);
        EXPECT_EQ(w->mtEnter, -1);
        EXPECT_EQ(w->GraphKamoku, -1);
        EXPECT_EQ(w->el("enPagePanel")->PageValue, band ? 1 : 0);
        EXPECT_EQ(w->el("enBtn", 0)->Value, !band);
        EXPECT_EQ(w->el("enBtn", 1)->Value, band);
        // Giving the two buttons their values during opening must not write back a different
        // setting, so the stored choice is read again afterwards.
        EXPECT_EQ(App.BBarGraph, band);
        EXPECT_TRUE(w->Timer1.isSingleShot());
        EXPECT_FALSE(w->Timer2.isActive());
        EXPECT_EQ(w->Timer2.interval(), 5000);
        w->close();
    }
}

// A clone copies its template's design geometry, not the place the template was parked at, while
// colours and fonts set later by SetColors do carry over. The bar clone therefore starts at Left
// 14 although the template stands at -200.
TEST_F(Frame, TemplatesKeepTheirDesignAndClonesStartFromIt)
{
    GraphWindow *w = newWindow();
    // Clones of the moved template take the design box.
    Kit::Element *bar = w->clone("BarRectangle");
    EXPECT_EQ(bar->index, 1);
    EXPECT_EQ(bar->Left, 14);
    EXPECT_EQ(bar->Top, 175);
    EXPECT_EQ(bar->Width, 20);
    EXPECT_EQ(bar->Height, 99);
    EXPECT_EQ(bar->FillColor, QColor(0x7F, 0x7F, 0x7F));
    EXPECT_TRUE(bar->Visible);
    // A caption clone carries the colour and font SetColors gave its template.
    AppearanceModule::MainFontColor = QColor(0x12, 0x34, 0x56);
    w->SetColors();
    Kit::Element *cap = w->clone("DegreesCaption");
    EXPECT_EQ(cap->TextColor, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(cap->TextFont, "Hiragino Sans W3");
    EXPECT_EQ(cap->Text, "0");
    // PHikakuCaption 1-11 keep their design colour; 0 takes the appearance's.
    EXPECT_EQ(w->el("PHikakuCaption", 0)->TextColor, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(w->el("PHikakuCaption", 7)->TextColor, QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(w->el("PHikakuCaption", 7)->TextFont, "Hiragino Sans W3");
    EXPECT_EQ(w->el("lblHikakuSetumei")->TextColor, QColor(0, 0, 0));
    EXPECT_EQ(w->el("enBtn", 1)->TextFont, "Hiragino Sans W3");
    // Design values of a few templates of both halves.
    EXPECT_EQ(w->el("RectZeroikaBack")->FillColor, QColor(0xD0, 0xCA, 0xAA));
    EXPECT_EQ(w->el("RectZandakaBack")->FillColor.alpha(), 255 - 14);
    EXPECT_EQ(w->el("enBtn", 1)->Text, "帯グラフ");
    EXPECT_EQ(w->el("PHikakuCaption", 11)->Left, -387);
    EXPECT_EQ(w->el("PlusList")->ColumnCount, 7);
    EXPECT_EQ(w->el("lblMiniHelp")->Text, "2021年 食費 135,000円");
    EXPECT_EQ(w->el("GraphCanvas")->page, 0);
    EXPECT_EQ(w->el("PercentRectangle")->page, 1);
    // A missing index gives a null pointer. The design holds no balance ring at index 1, and the
    // menu test below relies on that to start with the trend items disabled.
    EXPECT_EQ(w->el("GraphZandakaCanvas", 1), nullptr);
    EXPECT_TRUE(w->el("barPoint")->mouseTransparent);
    // Stacking: clones lie above every template.
    const auto &order = w->scene().elements();
    // The caption was cloned after the bar, so it is the last element in the list. The list runs
    // from the bottom of the stack to the top.
    EXPECT_EQ(order.back().get(), cap);
    EXPECT_EQ(order.front()->name, "RectZeroikaBack");
}

// Registering a title closes another window that already holds it, but a window registering its
// own title twice must survive. Builders can then register again on a redraw without destroying
// the window they run in.
TEST_F(Frame, OneWindowPerTitleAndNeverClosingItself)
{
    QPointer<GraphWindow> a = newWindow();
    a->RegisterTitle("グラフ：2024年5月");
    EXPECT_EQ(WindowModule::WinTitleCheck("グラフ：2024年5月"), a.data());
    a->RegisterTitle("グラフ：2024年5月");
    // Deferred deletes take effect only when their events are delivered. Without this call the
    // pointer would still be set even if the window had been scheduled for deletion, and the next
    // check would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(a.isNull());
    EXPECT_TRUE(a->isVisible());

    QPointer<GraphWindow> b = newWindow();
    b->RegisterTitle("グラフ：2024年5月");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(WindowModule::WinTitleCheck("グラフ：2024年5月"), b.data());
    bool ticked = false;
    // Window menu items are counted from 1 to NumOfW, and an index may have no item, hence the
    // null check. One checked item with the title is enough.
    for (qint64 i = 1; i <= WindowModule::NumOfW; ++i)
        if (WindowModule::mWin(i) && WindowModule::mWin(i)->text() == "グラフ：2024年5月")
            ticked = ticked || WindowModule::mWin(i)->checked();
    EXPECT_TRUE(ticked);

    // Closing leaves the Window menu.
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (qint64 i = 1; i <= WindowModule::NumOfW; ++i)
        if (WindowModule::mWin(i))
            EXPECT_NE(WindowModule::mWin(i)->text(), "グラフ：2024年5月");
}

// An empty message falls back to a default sentence and an empty title to a default title. The
// label spans the given width, and the axis parts are hidden so that only the message remains.
TEST_F(Frame, NoDataDisplay)
{
    QPointer<GraphWindow> first = newWindow();
    first->hyojiNodata("", "データなし", 510, 417);
    const Kit::Element *lbl = first->el("lblnodata");
    EXPECT_TRUE(lbl->Visible);
    EXPECT_EQ(lbl->Text, "データがありません");
    EXPECT_EQ(lbl->Left, 0);
    EXPECT_EQ(lbl->Top, 195);
    EXPECT_EQ(lbl->Width, 510);
    EXPECT_EQ(lbl->alignment, Qt::AlignHCenter);
    for (const char *name : {"DegreesCaption", "YLine", "RYLine", "XLine"})
        EXPECT_FALSE(first->el(name)->Visible) << name;
    EXPECT_EQ(first->windowTitle(), "データなし");

    // Its own title again: stays open. A second no-data window replaces it.
    first->hyojiNodata("残高がありません", "データなし", 510, 417);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->el("lblnodata")->Text, "残高がありません");
    GraphWindow *second = newWindow();
    // The axis now runs from 100 to 201 with its middle at 150.5, and the label top of 143 places
    // the text line around that middle.
    second->el("YLine")->Y1 = 100;
    second->el("YLine")->Y2 = 201;
    // The empty title becomes "グラフ：データなし", which differs from the "データなし" held by the first
    // window, so registering it closes nothing.
    second->hyojiNodata("資産も負債も残高がありません。", "", 600, 417);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first.isNull()); // another title
    EXPECT_EQ(second->windowTitle(), "グラフ：データなし");
    EXPECT_EQ(second->el("lblnodata")->Top, 143); // centred on the moved axis
    EXPECT_EQ(second->el("lblnodata")->Width, 600);
    EXPECT_EQ(second->Width(), 600);
}

// Refreshing the menus enables the four trend items only once the window has a balance ring clone.
// Choosing one passes its index to a hook shared by all graph windows, and the action returns
// false while no hook is set.
TEST_F(Frame, BalanceTrendItemsEnabledOnlyWithBalanceRings)
{
    GraphWindow *w = newWindow();
    auto trendEnabled = [] {
        bool all = true;
        for (int i = 1; i <= 4; ++i)
            all = all && Kit::menus().item("MZandakaSuiiGraph", i)->enabled();
        return all;
    };
    Kit::windows().bringToFront(w);
    // The items are disabled by hand first, so that the later enabled state can only come from the
    // refresh after the ring was added.
    for (int i = 1; i <= 4; ++i)
        Kit::menus().item("MZandakaSuiiGraph", i)->setEnabled(false);
    Kit::menus().refresh();
    EXPECT_TRUE(Kit::menus().item("MClose")->enabled());
    EXPECT_TRUE(Kit::menus().item("MFind")->enabled());
    EXPECT_TRUE(Kit::menus().item("MFindFromDiary")->enabled());
    EXPECT_FALSE(trendEnabled());
    w->clone("GraphZandakaCanvas"); // 1: the asset ring
    Kit::menus().refresh();
    EXPECT_TRUE(trendEnabled());
    // The items go to the window's hook once the balance graphs install it.
    GraphWindow::zandakaSuiiHook() = nullptr;
    EXPECT_FALSE(w->_MZandakaSuiiGraph_Action(2));
    int got = 0;
    GraphWindow::zandakaSuiiHook() = [&](GraphWindow &, int i) {
        got = i;
        return true;
    };
    EXPECT_TRUE(w->_MZandakaSuiiGraph_Action(2));
    EXPECT_EQ(got, 2);
    // The hook is static and holds a reference to the local variable got. It must be cleared
    // before the test returns, or a later call would write to a dead variable.
    GraphWindow::zandakaSuiiHook() = nullptr;
}

// Only n = 2 makes two popups; 0, 1 and 3 make one. Each popup is three clones added in the order
// shadow, box, label, so the text is drawn on top of its box.
TEST_F(Frame, SetMiniHelpAddsPopupsInStackingOrder)
{
    for (qint64 n : {0, 1, 2, 3}) {
        GraphWindow *w = newWindow();
        w->SetMiniHelp(n);
        const int popups = n == 2 ? 2 : 1;
        EXPECT_EQ(w->scene().upperBound("lblMiniHelp"), popups);
        EXPECT_EQ(w->scene().upperBound("RectMiniHelp"), popups);
        EXPECT_EQ(w->scene().upperBound("RectMiniShadeHelp"), popups);
        EXPECT_EQ(w->el("lblMiniHelp", 1)->TextFont, "Hiragino Sans W3");
        EXPECT_EQ(w->el("lblMiniHelp", 1)->TextSize, 9);
        const auto &order = w->scene().elements();
        // The popups' clones are the newest elements. With two popups they fill the last six
        // places, and this index points at the shadow of the first.
        const auto at = order.size() - 3 * popups;
        EXPECT_EQ(order[at]->name, "RectMiniShadeHelp");
        EXPECT_EQ(order[at + 1]->name, "RectMiniHelp");
        EXPECT_EQ(order[at + 2]->name, "lblMiniHelp");
        w->close();
    }
}

// The popup is placed from the pointer, or from x and y where these are not 0, and then kept
// inside the window. The label decides the position, and the box and shadow follow it.
TEST_F(Frame, MouseMove1OnBarMargins)
{
    GraphWindow *w = newWindow();
    w->SetMiniHelp(2);
    Kit::Element *L = w->el("lblMiniHelp", 1);
    // Sets the text and pointer afresh for each case, since the label's width is measured from its
    // text, and returns where the label landed.
    auto place = [&](QPoint mouse, bool left, qint64 x, qint64 y) {
        L->Text = QStringLiteral("2021年 食費 135,000円"); // 116 wide
        w->view()->moveTo(mouse);
        w->MouseMove1OnBar(left, x, y);
        return QPoint(L->Left, L->Top);
    };
    // The label normally starts 4 right of the pointer and 22 above it, so y is 100 - 22 = 78.
    // Here 450 + 4 + 116 = 570 passes the width of 510, so the label moves back to 510 - 116 - 5 =
    // 389.
    EXPECT_EQ(place({450, 100}, false, 0, 0), QPoint(389, 78));
    EXPECT_EQ(L->Width, 116);
    // With left set the label ends at the pointer. 50 - 116 is negative, so it stops at 0.
    EXPECT_EQ(place({50, 100}, true, 0, 0), QPoint(0, 78));
    EXPECT_EQ(place({100, 100}, false, 0, 0).x(), 104);
    // 10 - 22 = -12 leaves no room above the pointer, so the label goes 2 below it, at 12.
    EXPECT_EQ(place({100, 10}, false, 0, 0).y(), 12);
    EXPECT_EQ(place({100, 23}, false, 0, 0).y(), 2); // above, raised to 2
    w->GraphSyurui = 2;
    EXPECT_EQ(place({100, 23}, false, 0, 0).y(), 25); // balance trend: below
    EXPECT_EQ(place({100, 24}, false, 0, 0).y(), 2);
    // The x of 300 replaces the pointer and is used without the offset of 4. The y of 1 is raised
    // to the minimum of 2.
    EXPECT_EQ(place({100, 24}, false, 300, 1), QPoint(300, 2));
    // With left set the label ends at the given x, so it starts at 300 - 116 = 184.
    EXPECT_EQ(place({100, 24}, true, 300, 300), QPoint(184, 300));
    const Kit::Element *R = w->el("RectMiniHelp", 1), *S = w->el("RectMiniShadeHelp", 1);
    EXPECT_TRUE(L->Visible && R->Visible && S->Visible);
    EXPECT_EQ(QRect(R->Left, R->Top, R->Width, R->Height), QRect(L->Left, L->Top, L->Width, L->Height));
    EXPECT_EQ(QRect(S->Left, S->Top, S->Width, S->Height), QRect(L->Left + 4, L->Top + 4, L->Width, L->Height));
    // A label wider than the window starts at 0.
    L->Text = QString(80, QChar('x'));
    // Moving the label back from the right edge would give a negative Left here, so the limit at 0
    // has to win.
    w->MouseMove1OnBar(false, 0, 0);
    EXPECT_EQ(L->Left, 0);
    // An empty text hides the popup without moving it.
    L->Text.clear();
    // The value 77 is a marker: finding it unchanged shows that the position was not computed at
    // all.
    L->Left = 77;
    w->MouseMove1OnBar(false, 0, 0);
    EXPECT_FALSE(L->Visible || R->Visible || S->Visible);
    EXPECT_EQ(L->Left, 77);

    // HideMiniHelp: 1, 2, 3; others change nothing.
    for (int i = 1; i <= 2; ++i) {
        w->el("lblMiniHelp", i)->Visible = true;
        w->el("lblMiniHelp", i)->Text = "t";
    }
    w->HideMiniHelp(0);
    w->HideMiniHelp(4);
    EXPECT_TRUE(w->el("lblMiniHelp", 1)->Visible && w->el("lblMiniHelp", 2)->Visible);
    // Hiding popup 2 must leave popup 1 as it was. The call with 3 further down then reaches popup
    // 1 as well.
    w->HideMiniHelp(2);
    EXPECT_TRUE(w->el("lblMiniHelp", 1)->Visible);
    EXPECT_FALSE(w->el("lblMiniHelp", 2)->Visible);
    w->HideMiniHelp(3);
    EXPECT_FALSE(w->el("lblMiniHelp", 1)->Visible);
    // The text is cleared along with the visibility, and an empty text keeps MouseMove1OnBar from
    // showing the popup again.
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "");
}

// The balance trend, GraphSyurui 2, has a standing help line that tells how liabilities are
// signed, chosen by App.BoolGraphHusaiPlus. A new window's graph kind has none.
TEST_F(Frame, DefaultHelpLine)
{
    GraphWindow *w = newWindow();
    EXPECT_EQ(w->txtDefaultHelp(), "");
    w->GraphSyurui = 2;
    App.BoolGraphHusaiPlus = true;
    EXPECT_EQ(w->txtDefaultHelp(), "負債の残高もプラスで表示されています。");
    App.BoolGraphHusaiPlus = false;
    EXPECT_EQ(w->txtDefaultHelp(), "負債の残高はマイナスで表示されています。");
}

class Legend : public GraphTest {
protected:
    // Shown expense items: the default 15, made `count` by adding or hiding.
    void shownExpenseItems(int count)
    {
        // Above 15 new rows are added; otherwise rows are only hidden. A smaller count followed by
        // a larger one does not bring the hidden rows back, and a second call above 15 would
        // insert the same ids again.
        if (count > 15) {
            for (int id = 16; id <= count; ++id)
                execBook("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) VALUES (?, ?, 0, 0, ?, 0)",
                         {id, QStringLiteral("費目%1").arg(id), id});
        } else {
            execBook("UPDATE Hiyo SET Sakujo = 1 WHERE HiyoID > ?", {count});
        }
    }
    GraphWindow *legendWindow(int names)
    {
        GraphWindow *w = newWindow();
        for (int i = 0; i < names; ++i)
            w->KariSisyutuKoumoku[size_t(i)] = QStringLiteral("名%1").arg(i);
        // The fraction makes truncation visible: the legend tops below are whole numbers cut from
        // 42.7 plus or minus an offset.
        w->el("RYLine")->Y1 = 42.7;
        return w;
    }
};

// Thirty items give 22 entries, so the last index is 21 in both the window and the module global.
// The pitch shrinks to 16, which puts the last box at 39 + 21 * 16 = 375, still inside the height
// of 417.
TEST_F(Legend, TwentyTwoEntriesOfThirtyItems)
{
    shownExpenseItems(30);
    GraphWindow *w = legendWindow(22);
    w->makeColorModel(false);
    EXPECT_EQ(MainModule::RNOfDe, 21);
    EXPECT_EQ(w->RNOfDe, 21);
    EXPECT_EQ(w->scene().upperBound("ModelRectangle"), 21);
    EXPECT_EQ(w->el("ModelRectangle", 0)->Top, 39); // trunc(42.7 - 3)
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(w->el("ModelRectangle", i)->Top - w->el("ModelRectangle", i - 1)->Top, 16);
    const Kit::Element *box = w->el("ModelRectangle", 5), *cap = w->el("ColorCaption", 5);
    EXPECT_EQ(box->Left, 510 - 108);
    EXPECT_EQ(box->Width, 14);
    EXPECT_EQ(box->Height, 11);
    EXPECT_EQ(box->FillColor, GraphColorModule::BarColor[5]);
    // The caption starts 17 right of the box's left edge, which leaves a gap of 3 after the box's
    // width of 14.
    EXPECT_EQ(cap->Left, 510 - 91);
    EXPECT_EQ(cap->Top, box->Top);
    EXPECT_EQ(cap->Text, "名5");
    EXPECT_EQ(cap->TextColor, AppearanceModule::MainFontColor);
    // A long name is cut at its box, before the amount a builder puts there.
    EXPECT_TRUE(cap->clipText);
}

// A single entry uses the template itself and makes no clone. An entry with an empty name is
// hidden but keeps its slot and colour, so the later entries still match their bar colours.
TEST_F(Legend, OneItemAndEmptyNamesKeepTheirPlaces)
{
    shownExpenseItems(1);
    GraphWindow *w = legendWindow(1);
    w->makeColorModel(false);
    EXPECT_EQ(w->RNOfDe, 0);
    EXPECT_EQ(w->scene().upperBound("ModelRectangle"), 0);
    EXPECT_EQ(w->el("ModelRectangle")->Top, 42 + 18);
    EXPECT_TRUE(w->el("ModelRectangle")->Visible);

    shownExpenseItems(5);
    // The first call left items 2 to 5 hidden and the second only hides those above 5, so they
    // have to be shown again here.
    execBook("UPDATE Hiyo SET Sakujo = 0 WHERE HiyoID <= 5");
    GraphWindow *v = legendWindow(5);
    v->KariSisyutuKoumoku[2].clear();
    v->makeColorModel(false);
    EXPECT_FALSE(v->el("ModelRectangle", 2)->Visible);
    EXPECT_FALSE(v->el("ColorCaption", 2)->Visible);
    EXPECT_EQ(v->el("ModelRectangle", 2)->FillColor, GraphColorModule::BarColor[2]);
    // Entry 2 is invisible, yet entries 1 and 3 remain two pitches apart, 66 in all.
    EXPECT_EQ(v->el("ModelRectangle", 3)->Top - v->el("ModelRectangle", 1)->Top, 2 * 33);
}

// With a budget the legend uses another box array at 414 instead of 402 and hides the plain box.
// The first entry is at 56, and the budget entry one pitch higher at 56 - 33 = 23.
TEST_F(Legend, BudgetEntryOnePitchAboveAndBoxesFurtherRight)
{
    shownExpenseItems(5);
    GraphWindow *w = legendWindow(5);
    // Set before the build because the budget caption takes its width from the colour caption.
    w->el("ColorCaption")->Width = 70;
    w->makeColorModel(true);
    EXPECT_EQ(w->scene().upperBound("ModelYosanJitugakuRectangle"), 4);
    EXPECT_FALSE(w->el("ModelRectangle")->Visible);
    const Kit::Element *first = w->el("ModelYosanJitugakuRectangle", 0);
    EXPECT_EQ(first->Left, 510 - 96);
    EXPECT_EQ(first->Top, 42 + 14);
    const Kit::Element *yb = w->el("ModelYosanRectangle"), *yc = w->el("YosanCaption");
    EXPECT_TRUE(yb->Visible);
    EXPECT_EQ(yb->Top, first->Top - 33);
    EXPECT_EQ(yb->Left, 510 - 96);
    EXPECT_EQ(yb->FillColor, GraphColorModule::BarYosanColor);
    EXPECT_EQ(yc->Text, "予算");
    EXPECT_EQ(yc->Left, 510 - 96 + 17);
    EXPECT_EQ(yc->Top, yb->Top);
    EXPECT_EQ(yc->Width, 70);
    EXPECT_TRUE(yc->Visible);
}

// This builder puts the first entry at the truncated axis end, 42, with no offset. Without any
// items the last index becomes -1 and the template box is hidden.
TEST_F(Legend, EarlierBuilderStartsAtTheAxisEnd)
{
    shownExpenseItems(5);
    GraphWindow *w = legendWindow(5);
    w->makeColorModel_bk();
    EXPECT_EQ(MainModule::RNOfDe, 4);
    EXPECT_EQ(w->el("ModelRectangle", 0)->Top, 42);
    EXPECT_EQ(w->el("ModelRectangle", 1)->Top, 42 + 33);
    EXPECT_EQ(w->el("ColorCaption", 4)->Text, "名4");
    EXPECT_TRUE(w->el("ColorCaption", 4)->clipText);
    shownExpenseItems(0);
    GraphWindow *none = legendWindow(0);
    none->makeColorModel_bk();
    EXPECT_EQ(MainModule::RNOfDe, -1);
    EXPECT_FALSE(none->el("ModelRectangle")->Visible);
}

// Handlers are stored under the array's name, so one entry serves all its clones, and the element
// passed in tells them apart by index.
TEST_F(Frame, BalanceGraphHandlersBindByArrayNameAndAnchorsFollowTheWidth)
{
    QStringList got;
    GraphWindow::elementHooks()["KakusiRectangle"].down = [&](GraphWindow &, Kit::Element &e, int x, int y) {
        got << QStringLiteral("down %1 %2,%3").arg(e.index).arg(x).arg(y);
        return true;
    };
    GraphWindow::elementHooks()["KakusiRectangle"].enter = [&](GraphWindow &, Kit::Element &e) {
        got << QStringLiteral("enter %1").arg(e.index);
    };
    GraphWindow *w = newWindow();
    Kit::Element *col = w->clone("KakusiRectangle");
    col->Left = 100;
    col->Top = 100;
    col->Visible = true;
    w->view()->pressAt({110, 120});
    // Entering is reported before the press. The press is given relative to the element: 110 - 100
    // = 10 and 120 - 100 = 20.
    EXPECT_EQ(got, QStringList({"enter 1", "down 1 10,20"}));
    // The table is static and its handlers refer to the local list got, so they must not outlive
    // this test.
    GraphWindow::elementHooks().clear();

    // Widening moves the arrows with the right edge and stretches the help line.
    w->setContentSize(610, 417);
    EXPECT_EQ(w->el("BtnLeftArrow")->Left, 526);
    // Starting at 20 with a width of 570, the line ends at 590, which keeps a margin of 20 on the
    // right as well.
    EXPECT_EQ(w->el("HelpStaticText")->Width, 570);
    EXPECT_EQ(w->el("HelpStaticText")->Left, 20);
    EXPECT_EQ(w->el("YLine")->X1, 76);
    EXPECT_EQ(w->el("wariaiBar")->Left, 40);
}

// Hover, highlight and click of the item graphs on hand-built windows: the
// share ring, the band chart and its switch, bars, legend boxes, the
// budget and comparison bars, and the clicks that reach the search and the
// per-item detail.
#include <QImage>

#include "GraphFixture.h"
#include "storage/FindModuleGlobals.h"
#include "ui/search/KamokuTukiWindow.h"

using Handlers = GraphTest;

namespace {

// Reads the palette at the moment of the call, so a check compares with the highlight colour then
// in force.
QColor hi()
{
    return GraphColorModule::BarKyouchouColor;
}

// A ring of four quarter slices on canvas 0, 100 x 100.
Kit::Element *quarterRing(GraphWindow *w)
{
    // BarPercent holds the slice's degrees and RealPercent its share in tenths of a percent, so 90
    // and 250 both describe a quarter: 250 is shown as 25.0%.
    for (int i = 0; i < 4; ++i) {
        w->BarPercent[size_t(i)] = 90;
        w->RealPercent[size_t(i)] = 250;
    }
    Kit::Element *c = w->el("GraphCanvas");
    // The offset of 100 keeps canvas coordinates apart from window coordinates. A help label
    // placed without adding the canvas position would fail the hover checks.
    c->Left = 100;
    c->Top = 100;
    c->Width = 100;
    c->Height = 100;
    w->el("enPagePanel")->Visible = true;
    w->pushEnBtn(true);
    return c;
}

} // namespace

// Points are relative to the canvas. A slice is hit when the clock angle is below the running sum
// of degrees minus 1, so four quarters end at 89, 179, 269 and 359, and an angle that passes them
// all falls back to slice 0.
TEST_F(Handlers, RingHitTestByClockAngle)
{
    GraphWindow *w = itemGraph(4);
    Kit::Element *c = quarterRing(w);
    EXPECT_EQ(w->SliceAt(*c, 50, 0), 0);  // twelve o'clock
    EXPECT_EQ(w->SliceAt(*c, 49, 0), 0);  // clock 359: past every sum - 1
    EXPECT_EQ(w->SliceAt(*c, 50, 50), 1); // the centre counts as clock 90
    EXPECT_EQ(w->SliceAt(*c, 99, 50), 1); // three o'clock: 90 is not below 89
    EXPECT_EQ(w->SliceAt(*c, 5, 95), 2);  // lower left corner, outside the circle: 225
    EXPECT_EQ(w->SliceAt(*c, 5, 5), 3);   // 315
    w->BarPercent[1] = 0;                 // a 0-degree slice is never chosen
    // The running sums are now 90, 90 and 270. The centre's angle of 90 fails against 89 twice and
    // is below 269, which gives slice 2.
    w->BarPercent[2] = 180;
    EXPECT_EQ(w->SliceAt(*c, 50, 50), 2);
}

// Follows one hover through its whole life: enter, change of slice, click, exit, and a move while
// the window is not in front. Slice i belongs to legend box i and to bar i + 1, because bar 0 is
// the template that clones are made from.
TEST_F(Handlers, RingHoverHighlightsTheItemEverywhereAndShowsTheShare)
{
    GraphWindow *w = itemGraph(4);
    Kit::Element *c = quarterRing(w);
    w->GraphCanvas_MouseMove(*c, 90, 40); // clock ~ 79: slice 0
    EXPECT_EQ(w->mEnter, 0);
    EXPECT_EQ(w->el("ModelRectangle", 0)->FillColor, hi());
    EXPECT_EQ(w->el("BarRectangle", 1)->FillColor, hi());
    EXPECT_EQ(w->el("BarRectangle", 2)->FillColor, GraphColorModule::BarColor[1]);
    // The key carries year, month, item and value, parted by the separator mark. The label below
    // shows the same fields as text, and a later click reads this key again.
    EXPECT_EQ(w->strHelpOval, "2024<kugiri>5<kugiri>品0<kugiri>25.0%");
    const Kit::Element *L = w->el("lblMiniHelp", 1);
    EXPECT_EQ(L->Text, "2024年5月 品0 25.0%");
    EXPECT_TRUE(L->Visible);
    // The label sits 4 pixels right of the pointer and 2 above it, with the canvas offset of 100
    // added to the local point (90, 40).
    EXPECT_EQ(L->Left, 100 + 90 + 4);
    EXPECT_EQ(L->Top, 100 + 40 - L->Height - 2);
    w->GraphCanvas_MouseMove(*c, 10, 90); // slice 2
    // Moving straight from slice 0 to slice 2 has to restore the old colours too, since no exit
    // event comes between the two slices.
    EXPECT_EQ(w->el("ModelRectangle", 0)->FillColor, GraphColorModule::BarColor[0]);
    EXPECT_EQ(w->el("BarRectangle", 3)->FillColor, hi());
    // A click passes the key last built.
    // "品2" is no expense item of the book: no detail of no item, said once.
    w->GraphCanvas_MouseDown(*c, 0, 0);
    EXPECT_EQ(finds_, QStringList());
    EXPECT_TRUE(details_.empty());
    // The click point (0, 0) has clock angle 315 and would lie in slice 3. The message names 品2
    // all the same, because the click uses the key of the last hover and not its own coordinates.
    EXPECT_EQ(messagesAfterTurn(), QStringList{"「品2」が見つからないため、明細を表示できませんでした。"});
    // Once the book has it, the click opens its detail window.
    execBook("UPDATE Hiyo SET Kamoku = '品2' WHERE HiyoID = 3");
    w->GraphCanvas_MouseDown(*c, 0, 0);
    EXPECT_EQ(finds_, QStringList());
    ASSERT_EQ(details_.size(), 1u);
    // 3 is the HiyoID of the row just renamed: the item name in the key is looked up in the book
    // at click time.
    EXPECT_EQ(details_[0].kamoku, 3);
    EXPECT_EQ(details_[0].tuki, 5);
    // Leaving restores everything and hides the help.
    w->GraphCanvas_MouseExit(*c);
    EXPECT_EQ(w->mEnter, -1);
    EXPECT_EQ(w->el("BarRectangle", 3)->FillColor, GraphColorModule::BarColor[2]);
    EXPECT_FALSE(L->Visible);
    // Behind another window nothing changes.
    front_ = false;
    // Same point as the first hover, so the missing highlight can come only from the window not
    // being in front.
    w->GraphCanvas_MouseMove(*c, 90, 40);
    EXPECT_EQ(w->mEnter, -1);
    EXPECT_EQ(w->el("ModelRectangle", 0)->FillColor, GraphColorModule::BarColor[0]);
}

// Checks one pixel in the middle of each quarter, about 42 pixels from the centre and so well
// inside the radius of 50, where edge rounding cannot reach.
TEST_F(Handlers, RingPaintsSlicesClockwiseWithTheHighlight)
{
    GraphWindow *w = itemGraph(4);
    Kit::Element *c = quarterRing(w);
    // No mouse event is sent: painting takes the highlighted slice from mEnter alone.
    w->mEnter = 2;
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read or filled again; a QImage
        // should not be used that way while a painter is still active on it.
        QPainter p(&img);
        w->GraphCanvas_Paint(*c, p);
    }
    EXPECT_EQ(img.pixelColor(80, 20), GraphColorModule::BarColor[0]); // 1:30
    EXPECT_EQ(img.pixelColor(80, 80), GraphColorModule::BarColor[1]); // 4:30
    EXPECT_EQ(img.pixelColor(20, 80), hi());                          // 7:30, slice 2 highlighted
    EXPECT_EQ(img.pixelColor(20, 20), GraphColorModule::BarColor[3]); // 10:30
    // Slice 0 still has its 90 degrees here. The flag alone keeps it unpainted, and the white
    // background shows through.
    w->BoolOvalZeroHyoji[0] = true;
    img.fill(Qt::white);
    {
        QPainter p(&img);
        w->GraphCanvas_Paint(*c, p);
    }
    EXPECT_EQ(img.pixelColor(80, 20), QColor(Qt::white));
}

// In the one-item view there is a ring per month, so the ring's index picks the month and
// GraphKamoku names the item. Both are kept while the pointer is inside: mtEnter for the ring,
// mEnter for the item.
TEST_F(Handlers, SingleItemRingEnterHighlightsItsBar)
{
    GraphWindow *w = itemGraph(4);
    w->GraphKamoku = 2;
    w->wNen = 2023;
    App.SimeTuki = 3;
    // Bars 1 to 4 exist already; these clones bring the row up to twelve, one per month.
    for (int j = 5; j <= 12; ++j)
        w->clone("BarRectangle");
    for (int i = 1; i <= 12; ++i) {
        Kit::Element *ring = w->clone("GraphCanvas");
        ring->Width = ring->Height = 40;
        Kit::Element *cap = w->clone("NMonthCaption");
        // The captions run from month 4 round to month 3. For i = 11 this gives 13 % 12 + 1 = 2,
        // the month that the ring's help text must show.
        cap->Text = QString::number((i + 2) % 12 + 1);
        w->strHelpBarRect[size_t(i)] = QStringLiteral("2023<kugiri>%1<kugiri>品2<kugiri>10円").arg(i);
    }
    // Shares lie in rows of 23 per month, so month 11 and item 2 give index 255. The value 125
    // reads as 12.5.
    w->RealPercent[size_t(11 * 23 + 2)] = 125;
    Kit::Element *r11 = w->el("GraphCanvas", 11);
    w->GraphCanvas_MouseEnter(*r11);
    EXPECT_EQ(w->mtEnter, 11);
    EXPECT_EQ(w->mEnter, 2);
    EXPECT_EQ(w->el("BarRectangle", 11)->FillColor, hi());
    EXPECT_EQ(w->strHelpOval, "2024年 2月 品2 12.5％"); // 11 + closing month 3 >= 13: next year
    // The label shows the bar's key and not the ring's text, so the two strings differ in year,
    // month and value here on purpose.
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2023年11月 品2 10円");
    w->GraphCanvas_MouseExit(*r11);
    EXPECT_EQ(w->mtEnter, -1);
    EXPECT_EQ(w->el("BarRectangle", 11)->FillColor, GraphColorModule::BarColor[2]);
}

// With 22 items over two months, bar or band j belongs to item (j - 1) % 22. The test stands on
// the seam: 22 is the last item of the first month and 23 the first item of the second.
TEST_F(Handlers, BandAndBarIndexArithmetic)
{
    GraphWindow *w = itemGraph(22);
    for (int j = 23; j <= 44; ++j)
        w->clone("BarRectangle");
    for (int j = 1; j <= 44; ++j)
        w->clone("PercentRectangle");
    w->PercentRectangle_MouseEnter(*w->el("PercentRectangle", 22));
    EXPECT_EQ(w->mEnter, 21);
    EXPECT_EQ(w->el("ModelRectangle", 21)->FillColor, hi());
    // 22 and 44 are the same item in both months: (22 - 1) % 22 and (44 - 1) % 22 are both 21.
    for (int j : {22, 44}) {
        EXPECT_EQ(w->el("BarRectangle", j)->FillColor, hi()) << j;
        EXPECT_EQ(w->el("PercentRectangle", j)->FillColor, hi()) << j;
    }
    // The neighbour guards against using the item index 21 directly as a bar index.
    EXPECT_NE(w->el("BarRectangle", 21)->FillColor, hi());
    w->PercentRectangle_MouseExit(*w->el("PercentRectangle", 22));
    EXPECT_EQ(w->mEnter, -1);
    EXPECT_EQ(w->el("BarRectangle", 44)->FillColor, GraphColorModule::BarColor[21]);
    // Band 23 starts the second month, so its colour position wraps to 0 instead of running on to
    // 22.
    EXPECT_EQ(w->el("PercentRectangle", 23)->FillColor, GraphColorModule::BarColor[0]);

    w->PercentRectangle_MouseEnter(*w->el("PercentRectangle", 23));
    EXPECT_EQ(w->mEnter, 0);
    EXPECT_EQ(w->el("BarRectangle", 1)->FillColor, hi());
    EXPECT_EQ(w->el("PercentRectangle", 23)->FillColor, hi());
    w->PercentRectangle_MouseExit(*w->el("PercentRectangle", 23));

    // The legend box of entry 3 lights bars 4 and 26.
    w->ModelRectangle_MouseEnter(*w->el("ModelRectangle", 3));
    EXPECT_EQ(w->el("BarRectangle", 4)->FillColor, hi());
    EXPECT_EQ(w->el("BarRectangle", 26)->FillColor, hi());
    EXPECT_EQ(w->mEnter, 3);
    w->ModelRectangle_MouseExit(*w->el("ModelRectangle", 3));
    EXPECT_EQ(w->el("BarRectangle", 26)->FillColor, GraphColorModule::BarColor[3]);
    EXPECT_EQ(w->el("ModelRectangle", 3)->FillColor, GraphColorModule::BarColor[3]);
}

// RNOfDe is shared by the whole program, while the bar arithmetic needs the count this window was
// built with. Otherwise a window left open would map its bars wrongly after another build.
TEST_F(Handlers, EachWindowKeepsItsOwnItemCountAndPalettePositionsStayInRange)
{
    GraphWindow *w = itemGraph(4);
    MainModule::RNOfDe = 40; // a later build, or the yearly report's uncapped count
    w->BarRectangle_MouseEnter(*w->el("BarRectangle", 2));
    EXPECT_EQ(w->mEnter, 1);
    EXPECT_EQ(w->el("ModelRectangle", 1)->FillColor, hi());
    w->BarRectangle_MouseExit(*w->el("BarRectangle", 2));
    EXPECT_EQ(w->el("BarRectangle", 2)->FillColor, GraphColorModule::BarColor[1]);
    // Positions are clamped to 0..30 before the palette is read, so 45 gives the last colour used
    // and -3 the first.
    EXPECT_EQ(GraphWindow::barColor(45), GraphColorModule::BarColor[30]);
    EXPECT_EQ(GraphWindow::barColor(-3), GraphColorModule::BarColor[0]);
}

// Twelve bars of four items make three groups, and item 1 owns bars 2, 6 and 10. The second part
// covers the one-item view, where the colour to restore follows from GraphKamoku and not from the
// bar's index.
TEST_F(Handlers, BarHoverWithFourItemsAndSingleItemExitColours)
{
    GraphWindow *w = itemGraph(4);
    for (int j = 5; j <= 12; ++j)
        w->clone("BarRectangle");
    w->BarRectangle_MouseEnter(*w->el("BarRectangle", 6));
    EXPECT_EQ(w->mEnter, 1);
    for (int j : {2, 6, 10})
        EXPECT_EQ(w->el("BarRectangle", j)->FillColor, hi()) << j;
    // The colours change even though the key is empty; only the label is left alone, with the text
    // it held before.
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2021年 食費 135,000円"); // bar 6 has no key: the text stays
    w->BarRectangle_MouseEnter(*w->el("BarRectangle", 2));
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2024年5月 品1 1,000円");
    w->BarRectangle_MouseExit(*w->el("BarRectangle", 2));
    // Leaving clears the text as well, so a later bar without a key has no old text of this hover
    // to show.
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "");

    // One-item graph with rings: GraphKamoku 20 restores BarColor(RNOfDe), 21 BarColor(20).
    for (qint64 g : {20, 21}) {
        GraphWindow *v = itemGraph(4);
        v->GraphKamoku = g;
        // One ring beside the template is enough for the window to treat the hover as one month of
        // the one-item view, which is what sets mtEnter.
        v->clone("GraphCanvas");
        v->BarRectangle_MouseEnter(*v->el("BarRectangle", 1));
        EXPECT_EQ(v->mtEnter, 1);
        v->BarRectangle_MouseExit(*v->el("BarRectangle", 1));
        // With four items the last colour position is 3, hence BarColor[3] for item 20. Item 21 is
        // the case that gets position 20.
        EXPECT_EQ(v->el("BarRectangle", 1)->FillColor,
                  g == 20 ? GraphColorModule::BarColor[3] : GraphColorModule::BarColor[20]);
    }
    // Behind another window: nothing lights, leaving only hides the help.
    front_ = false;
    w->BarRectangle_MouseEnter(*w->el("BarRectangle", 3));
    EXPECT_NE(w->el("BarRectangle", 3)->FillColor, hi());
}

// The caption in the ring's centre is replaced during a hover, and taihiCenterCaption keeps the
// original. The hover state is set by hand here, so the restoring is tested without any enter
// event.
TEST_F(Handlers, MouseExitPaintRestoresTheCentreCaption)
{
    GraphWindow *w = itemGraph(3);
    w->taihiCenterCaption = "合計 3,000円";
    w->el("NKingakuCaption")->Text = "品1 25%";
    w->el("BarRectangle", 2)->FillColor = hi();
    w->mEnter = 1;
    w->MouseExitPaint(0);
    EXPECT_EQ(w->el("NKingakuCaption")->Text, "合計 3,000円");
    EXPECT_EQ(w->el("BarRectangle", 2)->FillColor, GraphColorModule::BarColor[1]);
    EXPECT_EQ(w->mEnter, -1);
}

// The two buttons exclude each other, and App.BBarGraph remembers the choice: true for the bands
// on page 1, false for the ring on page 0.
TEST_F(Handlers, ViewButtonsSwitchPagesAndStoreTheChoice)
{
    GraphWindow *w = newWindow();
    for (int i = 0; i < 2; ++i)
        w->el("enBtn", i)->Visible = true;
    w->el("enPagePanel")->Visible = true;
    App.BBarGraph = true;
    // Goes through the scene's own hit test, so the button's position and its wiring are covered
    // too. The second button is called directly.
    w->view()->pressAt({204 + 5, 374 + 5}); // "円グラフ"
    EXPECT_EQ(w->el("enPagePanel")->PageValue, 0);
    EXPECT_TRUE(w->el("enBtn", 0)->Value);
    EXPECT_FALSE(w->el("enBtn", 1)->Value);
    EXPECT_FALSE(App.BBarGraph);
    w->enBtn_Action(*w->el("enBtn", 1));
    EXPECT_EQ(w->el("enPagePanel")->PageValue, 1);
    EXPECT_TRUE(App.BBarGraph);
    // The timer's page flip does nothing on the band page.
    w->Timer1_Action();
    EXPECT_EQ(w->el("enPagePanel")->PageValue, 1);
    w->pushEnBtn(true);
    // The timer acts only while the ring button is down, so a tick after a change to the bands
    // cannot pull the page back.
    w->Timer1_Action();
    EXPECT_EQ(w->el("enPagePanel")->PageValue, 0);
}

// Checks how a help key and GraphKanjo together choose the action: a named item opens its detail
// window, while totals, merged items and an empty item name start a search.
TEST_F(Handlers, ClickKensakuCases)
{
    struct Case {
        QString key;
        // Set as the window's GraphKanjo before the click. It decides what a total means: 5
        // searches income, 6 expenses, 7 both.
        qint64 kanjo;
        QString title; // empty: the detail window opens
        // Compared only when the title is empty. Month 13 stands for the whole year and is also
        // what an empty month field turns into.
        qint64 detailKanjo, detailId, detailMonth;
        // First and last day as year, month, day without separators. Month 5 gives 20240501 to
        // 20240531; no month, or month 0, gives the full year.
        QString from, to;
    } cases[] = {
        {"2024<kugiri>5<kugiri><kugiri>x", 4, "費目別明細：全支出 2024年5月", 0, 0, 0, "20240501", "20240531"},
        {"2024", 4, "費目別明細：全支出 2024年", 0, 0, 0, "20240101", "20241231"},
        {"2024<kugiri>0<kugiri>その他合算<kugiri>", 4, "費目別明細：その他合算 2024年", 0, 0, 0, "20240101",
         "20241231"},
        {"2024<kugiri><kugiri>食費<kugiri>1円", 4, "", 4, 1, 13, "", ""},
        {"2024<kugiri>13<kugiri>食費", 4, "", 4, 1, 13, "", ""},
        {"2024<kugiri>5<kugiri>その他合算 3件<kugiri>", 4, "費目別明細：その他合算 3件 2024年5月", 0, 0, 0, "20240501",
         "20240531"},
        {"2024<kugiri>5<kugiri>収入計", 5, "費目別明細：全収入 2024年5月", 0, 0, 0, "20240501", "20240531"},
        {"2024<kugiri>5<kugiri>支出計", 6, "費目別明細：全支出 2024年5月", 0, 0, 0, "20240501", "20240531"},
        {"2024<kugiri>5<kugiri>差引", 7, "費目別明細：全収入・全支出 2024年5月", 0, 0, 0, "20240501", "20240531"},
        {"2024<kugiri>5<kugiri>給料", 3, "", 3, 1, 5, "", ""},
    };
    GraphWindow *w = newWindow();
    // The doubled comma is deliberate: the request must carry the list as ,12,15,31, with the
    // empty entry dropped.
    w->sonotaList = ",12,15,,31,";
    for (const Case &c : cases) {
        // Both recorders are emptied for each case, since a case must cause exactly one of the two
        // actions.
        finds_.clear();
        details_.clear();
        w->GraphKanjo = c.kanjo;
        w->ClickKensaku(c.key);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(finds_.isEmpty()) << c.key.toStdString();
            ASSERT_EQ(details_.size(), 1u) << c.key.toStdString();
            EXPECT_EQ(details_[0].kanjo, c.detailKanjo);
            EXPECT_EQ(details_[0].kamoku, c.detailId);
            EXPECT_EQ(details_[0].nen, 2024);
            EXPECT_EQ(details_[0].tuki, c.detailMonth);
        } else {
            EXPECT_EQ(finds_, QStringList({c.title}));
            const GraphFind::Request &r = GraphFind::lastRequest();
            EXPECT_TRUE(r.BoolFindKikanKaisi && r.BoolFindKikanSyuryo);
            EXPECT_EQ(r.strFindKikanKaisi, c.from) << c.key.toStdString();
            EXPECT_EQ(r.strFindKikanSyuryo, c.to);
            // The request the search engine reads.
            EXPECT_EQ(FindModule::strFindKikanKaisi, c.from);
            EXPECT_EQ(FindModule::strFindKikanSyuryo, c.to);
            EXPECT_TRUE(FindModule::BoolFindKikanKaisi);
            // Matches the merged entry with a count behind it as well, as in the case with 3件.
            if (c.title.contains("その他合算")) {
                EXPECT_EQ(FindModule::intFindKariKanjo, 4);
                EXPECT_EQ(FindModule::strFindKariKoredake, ",12,15,31,");
                EXPECT_EQ(r.intFindKariKanjo, 4);
                // -1 means no single item: the list alone limits the search.
                EXPECT_EQ(r.intFindKariKamoku, -1);
                EXPECT_EQ(r.strFindKariKoredake, ",12,15,31,");
            }
        }
    }
    // The last case opens a detail window and leaves the request alone, so this still sees the
    // request of the 差引 case, the one that needs income and expenses together.
    EXPECT_TRUE(GraphFind::lastRequest().BoolOnlyAndAllSyusi);
    EXPECT_TRUE(FindModule::BoolOnlyAndAllSyusi);
    w->GraphKanjo = 5;
    w->ClickKensaku("2024<kugiri>5<kugiri>収入計");
    // An income total is narrowed by 3, the account group that the 給料 case uses, although
    // GraphKanjo itself is 5.
    EXPECT_TRUE(GraphFind::lastRequest().BoolFindKasiKariRyouhou);
    EXPECT_EQ(GraphFind::lastRequest().intFindKasiKariPLKanjo, 3);
    // An empty key changes nothing, not even the request.
    finds_.clear();
    w->ClickKensaku("");
    EXPECT_TRUE(finds_.isEmpty());
    // The flag set by the income search is still there, which shows that the empty key returned
    // before a new request was begun.
    EXPECT_TRUE(GraphFind::lastRequest().BoolFindKasiKariRyouhou);
}

// A legend box takes its item from KariSisyutuKoumoku and the month from GraphMonth. Entry 21 has
// two meanings, and sonotaList tells them apart: empty means an ordinary item, filled means the
// merged ones.
TEST_F(Handlers, LegendClickOpensTheItemOrTheMergedSearch)
{
    GraphWindow *w = itemGraph(22);
    // The name has to be one the book knows, because the click finds the item's number through it.
    w->KariSisyutuKoumoku[0] = "食費";
    w->ModelRectangle_MouseDown(*w->el("ModelRectangle", 0), 0, 0);
    ASSERT_EQ(details_.size(), 1u);
    EXPECT_EQ(details_[0].kanjo, 4);
    EXPECT_EQ(details_[0].kamoku, 1);
    EXPECT_EQ(details_[0].tuki, 5);
    // Entry 21 with exactly 22 items (no merged items) is an ordinary item.
    details_.clear();
    execBook("UPDATE Hiyo SET Kamoku = '品21' WHERE HiyoID = 2");
    w->ModelRectangle_MouseDown(*w->el("ModelRectangle", 21), 0, 0);
    EXPECT_TRUE(finds_.isEmpty());
    ASSERT_EQ(details_.size(), 1u);
    EXPECT_EQ(details_[0].kamoku, 2);
    // With merged items it searches them, over the whole year for month 0 and 13.
    for (qint64 month : {4, 0, 13}) {
        finds_.clear();
        // GraphMonth is not reset after the loop. It stays 13, which the last check of this test
        // relies on.
        w->GraphMonth = month;
        w->sonotaList = ",12,15,31,";
        w->ModelRectangle_MouseDown(*w->el("ModelRectangle", 21), 0, 0);
        EXPECT_EQ(finds_, QStringList({"その他合算"}));
        EXPECT_EQ(GraphFind::lastRequest().strFindKikanKaisi, month == 4 ? "20240401" : "20240101");
        EXPECT_EQ(GraphFind::lastRequest().strFindKikanSyuryo, month == 4 ? "20240430" : "20241231");
        EXPECT_EQ(GraphFind::lastRequest().strFindKariKoredake, ",12,15,31,");
    }
    details_.clear();
    // A filled sonotaList changes entry 21 only; entry 0 still opens its own detail, now for the
    // whole year.
    w->ModelRectangle_MouseDown(*w->el("ModelRectangle", 0), 0, 0);
    EXPECT_EQ(details_[0].tuki, 13);
}

// A budget bar and the bar of the actual amount share a place, so their events interleave.
// BoolEnterJitugaku marks that the pointer is on the actual bar, and while it is set the budget
// bar ignores moves.
TEST_F(Handlers, BudgetBarsHoverColours)
{
    GraphWindow *w = itemGraph(2);
    // Item 0 over its budget: its bar and its legend box in the over colour.
    w->BoolYosanOver[0] = true;
    w->BoolJitugakuBarOver[0] = true;
    // Clones start at index 1, so bar 1 shows item 0 and bar 2 item 1. The key's item name
    // therefore uses i - 1.
    for (int i = 1; i <= 2; ++i) {
        Kit::Element *yb = w->clone("YosanBar");
        yb->FillColor = GraphColorModule::BarYosanColor;
        w->clone("YosanJitugakuBar");
        w->strHelpYosanRect[size_t(i)] =
            QStringLiteral("2024<kugiri>5<kugiri>品%1<kugiri>（予算額）5,000円").arg(i - 1);
    }
    w->el("YosanBar")->FillColor = GraphColorModule::BarYosanColor;
    Kit::Element *budget = w->el("YosanBar", 1), *actual = w->el("YosanJitugakuBar", 1);
    w->YosanBar_MouseEnter(*budget);
    EXPECT_EQ(budget->FillColor, hi());
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2024年5月 品0 （予算額）5,000円");
    // Onto the actual bar: the budget bar goes back and stays quiet.
    w->YosanJitugakuBar_MouseEnter(*actual);
    EXPECT_TRUE(w->BoolEnterJitugaku);
    EXPECT_EQ(actual->FillColor, hi());
    EXPECT_EQ(budget->FillColor, GraphColorModule::BarYosanColor);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2024年5月 品0 1,000円");
    // Without the flag this move would light the budget bar again under the actual one.
    w->YosanBar_MouseMove(*budget, 0, 0);
    EXPECT_EQ(budget->FillColor, GraphColorModule::BarYosanColor);
    // Back onto the budget bar: the actual bar takes the over-budget colour.
    w->YosanJitugakuBar_MouseExit(*actual);
    EXPECT_FALSE(w->BoolEnterJitugaku);
    // Item 0 is over its budget, so it returns to the colour for that state. Item 1 is within its
    // budget and returns to GraphYosanIriColor further down.
    EXPECT_EQ(actual->FillColor, AppearanceModule::GraphYosanDeColor);
    w->YosanBar_MouseMove(*budget, 0, 0);
    EXPECT_EQ(budget->FillColor, hi());
    w->YosanBar_MouseExit(*budget);
    EXPECT_EQ(budget->FillColor, GraphColorModule::BarYosanColor);
    // Legend boxes.
    w->ModelYosanRectangle_MouseEnter(*w->el("ModelYosanRectangle"));
    // The budget legend has one box for the whole series, so its hover lights each budget bar, the
    // template at index 0 included.
    for (int j = 0; j <= 2; ++j)
        EXPECT_EQ(w->el("YosanBar", j)->FillColor, hi());
    w->ModelYosanRectangle_MouseExit(*w->el("ModelYosanRectangle"));
    EXPECT_EQ(w->el("YosanBar", 2)->FillColor, GraphColorModule::BarYosanColor);
    Kit::Element *box1 = w->clone("ModelYosanJitugakuRectangle");
    w->ModelYosanJitugakuRectangle_MouseEnter(*box1);
    // Legend box 1 stands for item 1, whose bar has index 2.
    EXPECT_EQ(w->el("YosanJitugakuBar", 2)->FillColor, hi());
    w->ModelYosanJitugakuRectangle_MouseExit(*box1);
    EXPECT_EQ(box1->FillColor, AppearanceModule::GraphYosanIriColor);
    EXPECT_EQ(w->el("YosanJitugakuBar", 2)->FillColor, AppearanceModule::GraphYosanIriColor);
    // Behind another window entering still marks the actual bar.
    front_ = false;
    w->YosanJitugakuBar_MouseEnter(*actual);
    // The flag follows the pointer and not the highlight, so it is kept up even when nothing may
    // light.
    EXPECT_TRUE(w->BoolEnterJitugaku);
    EXPECT_NE(actual->FillColor, hi());
    // The budget legend's click on entry 21 without merged items opens the item.
    front_ = true;
    details_.clear();
    // Box 1 was cloned above, so the clones continue at 2 until entry 21 exists.
    for (int i = 2; i <= 21; ++i)
        w->clone("ModelYosanJitugakuRectangle");
    w->KariSisyutuKoumoku[21] = "食費";
    w->ModelYosanJitugakuRectangle_MouseDown(*w->el("ModelYosanJitugakuRectangle", 21), 0, 0);
    ASSERT_EQ(details_.size(), 1u);
    EXPECT_EQ(details_[0].kamoku, 1);
}

// In the comparison view the two months of an item stand side by side, so bar j is item (j - 1) /
// 2 and odd bars are the first month. Bar 7 is item 3 in April, bar 8 the same item in May.
TEST_F(Handlers, ComparisonBarsAndTheSharePiece)
{
    GraphWindow *w = itemGraph(8);
    w->BHikaku = true;
    // The totals of the two months have their keys at 200 and 201, apart from the item bars. The
    // share piece is computed from the amounts written in these keys.
    w->strHelpBarRect[200] = "2024<kugiri>4<kugiri><kugiri> 支出計 10,000円";
    w->strHelpBarRect[201] = "2024<kugiri>5<kugiri><kugiri> 支出計 0円";
    w->strHelpBarRect[7] = "2024<kugiri>4<kugiri>品3<kugiri>2,500円";
    w->strHelpBarRect[8] = "2024<kugiri>5<kugiri>品3<kugiri>0円";
    Kit::Element *t0 = w->el("HikakuBarRectangle", 0);
    t0->Left = 30;
    t0->Width = 20;
    t0->Height = 200;
    w->BarRectangle_MouseEnter(*w->el("BarRectangle", 7));
    const Kit::Element *piece = w->el("wariaiBar");
    EXPECT_TRUE(piece->Visible);
    // 2,500 of 10,000 is a quarter of the total bar's 200 pixels, so 50 plus 1. It stands on the
    // axis at 363, which puts its top at 311.
    EXPECT_EQ(piece->Height, 51);
    EXPECT_EQ(piece->Left, 30);
    EXPECT_EQ(piece->Top, 363 - 51 - 1);
    w->BarRectangle_MouseExit(*w->el("BarRectangle", 7));
    EXPECT_FALSE(piece->Visible);
    EXPECT_EQ(w->el("BarRectangle", 7)->FillColor, GraphColorModule::BarColor[3]);
    // A month without expenses shows no piece.
    w->BarRectangle_MouseEnter(*w->el("BarRectangle", 8));
    // The May total is 0, so there is no share to divide out.
    EXPECT_FALSE(piece->Visible);
    // With the zero line at grid line 5 a negative item hangs from it.
    Kit::Element *zero = nullptr;
    for (int i = 1; i <= 5; ++i) {
        zero = w->clone("XaLine");
        zero->Y1 = zero->Y2 = 363 - 30 * i;
    }
    w->ZeroIti = 5;
    w->strHelpBarRect[7] = "2024<kugiri>4<kugiri>品3<kugiri>-2,000円";
    w->BarRectangle_MouseEnter(*w->el("BarRectangle", 7));
    EXPECT_EQ(piece->Top, 363 - 150);
    // The size ignores the sign: 2,000 of 10,000 gives 40 pixels plus 1.
    EXPECT_EQ(piece->Height, 41);

    // The total bars light their month's item bars.
    w->HikakuBarRectangle_MouseEnter(*t0);
    EXPECT_EQ(w->el("BarRectangle", 1)->FillColor, hi());
    EXPECT_EQ(w->el("BarRectangle", 3)->FillColor, hi());
    EXPECT_NE(w->el("BarRectangle", 2)->FillColor, hi());
    // The blanks before 支出計 come from the empty item field and from the blank that the value
    // itself starts with.
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2024年4月   支出計 10,000円");
    w->HikakuBarRectangle_MouseExit(*t0);
    EXPECT_EQ(w->el("BarRectangle", 3)->FillColor, GraphColorModule::BarColor[1]);
    EXPECT_EQ(t0->FillColor, GraphColorModule::getColorUsui(AppearanceModule::NenDeMojiColor, 200));
    w->HikakuBarRectangle_MouseDown(*t0, 0, 0);
    EXPECT_EQ(finds_, QStringList({"費目別明細：全支出 2024年4月"}));
}

// The chart kind decides what a bar click does with the same sort of key: kind 2 jumps to a day,
// kind 4 searches the month.
TEST_F(Handlers, TrendBarClickTurnsTheDayPageToTheKeysDate)
{
    App.Gaika = true;
    GraphWindow *w = newWindow();
    w->GraphSyurui = 2;
    Kit::Element *bar = w->clone("BarRectangle");
    // The day is the number at the start of the third field. The digits of the amount must not be
    // mistaken for it.
    w->strHelpBarRect[1] = "2024<kugiri>3<kugiri>15日 時点 <kugiri>1,234.56円";
    DateValue got;
    // Replaces the jump with a recorder, so the target date can be checked without a main window.
    GraphHooks::jumpToDay = [&](const DateValue &d) { got = d; };
    w->BarRectangle_MouseDown(*bar, 0, 0);
    EXPECT_EQ(got.Year(), 2024);
    EXPECT_EQ(got.Month(), 3);
    EXPECT_EQ(got.Day(), 15);
    EXPECT_TRUE(finds_.isEmpty());
    w->GraphSyurui = 4; // the two-series trend searches instead
    w->strHelpBarRect[1] = "2024<kugiri>3<kugiri><kugiri>";
    w->BarRectangle_MouseDown(*bar, 0, 0);
    EXPECT_EQ(finds_, QStringList({"費目別明細：全支出 2024年3月"}));
}

// Sends pointer positions to the scene view instead of calling handlers, so hit testing, enter and
// exit events and the wiring of the bars are covered together.
TEST_F(Handlers, TheWindowAnswersTheMouse)
{
    GraphWindow *w = itemGraph(3);
    execBook("UPDATE Hiyo SET Kamoku = '品1' WHERE HiyoID = 2");
    Kit::SceneView *v = w->view();
    const Kit::Element *bar2 = w->el("BarRectangle", 2);
    v->moveTo({bar2->Left + 5, bar2->Top + 50});
    EXPECT_EQ(w->mEnter, 1);
    EXPECT_EQ(w->el("ModelRectangle", 1)->FillColor, hi());
    const Kit::Element *L = w->el("lblMiniHelp", 1);
    EXPECT_TRUE(L->Visible);
    EXPECT_EQ(L->Text, "2024年5月 品1 1,000円");
    EXPECT_EQ(L->Left, bar2->Left + 5 + 4);
    v->pressAt({bar2->Left + 5, bar2->Top + 50});
    ASSERT_EQ(details_.size(), 1u);
    EXPECT_EQ(details_[0].kamoku, 2);
    // A corner with no bar under it: the view has to notice by itself that the pointer left and
    // send the exit.
    v->moveTo({5, 5});
    EXPECT_EQ(w->mEnter, -1);
    EXPECT_FALSE(L->Visible);
    EXPECT_EQ(w->el("ModelRectangle", 1)->FillColor, GraphColorModule::BarColor[1]);
    // Only leaves a picture to look at; no check depends on the file.
    w->grab().save("/tmp/graph-window-test.png");
}

// Runs the click through to a real window instead of the recorder, to show that year, month and
// item numbers arrive unchanged.
TEST_F(Handlers, ItemClickOpensThePerItemDetailWindow)
{
    GraphsInstall::install(); // the real openers
    GraphWindow *w = itemGraph(3);
    w->KariSisyutuKoumoku[1] = "食費";
    w->ModelRectangle_MouseDown(*w->el("ModelRectangle", 1), 0, 0);
    KamokuTukiWindow *detail = nullptr;
    // The opener returns nothing to the test, so the window is looked up among the visible
    // top-level widgets. Hidden ones left from elsewhere are passed over.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *k = qobject_cast<KamokuTukiWindow *>(top); k && k->isVisible())
            detail = k;
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->KTKanjo, 4);
    EXPECT_EQ(detail->KTKamoku, 1);
    EXPECT_EQ(detail->KTNen, 2024);
    EXPECT_EQ(detail->KTTuki, 5);
    // It runs its own search (recorded here in place of the engine).
    EXPECT_EQ(finds_, QStringList({"費目別明細：食費 2024年5月"}));
    // Closed here so that it does not stay visible for tests that run later in the same process.
    detail->close();
}

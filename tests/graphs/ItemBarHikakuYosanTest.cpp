// The two-month comparison bars and the budget bars, built on fake report
// lists.
#include "GraphFixture.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/LookSwitch.h"
#include "core/KanjoKamokuModule.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

namespace {

// A comparison row carries its kind in column 1, the name in column 4 and the two months' amounts
// in columns 5 and 6, left month first. The amounts go in as comma-grouped text, so a graph built
// on them has to read them back from strings such as "15,000".
QStringList hikakuRow(const char *kind, const QString &name, qint64 a, qint64 b)
{
    return {"", QString::fromLatin1(kind), "", "", name, App.AddCommas(a, false), App.AddCommas(b, false)};
}
// The budget list is laid out differently from the comparison list: the kind is in column 0 and
// the item's ID in column 1, while the name column stays empty. A graph built from it therefore
// has to look the name up by ID, which is what the test with the unreadable item relies on.
QStringList yosanRow(const char *kind, qint64 id, qint64 budget, qint64 spent)
{
    return {QString::fromLatin1(kind),    QString::number(id),        "", "", "",
            App.AddCommas(budget, false), App.AddCommas(spent, false)};
}

// Each graph has a pair of helpers: hikaku() makes the list that compare() draws, and yosan()
// draws the list that budget() makes. Both list makers number items by position, so items[0] is ID
// 1, and a test that checks names past the default chart calls addItems() first.
class ItemBarTwo : public GraphTest {
protected:
    // The default chart ends at ID 15, so rows are added from 16 up to and including n; an n below
    // 16 adds nothing. The ID also serves as the sort position, which keeps the new items after
    // the default ones, in ID order.
    void addItems(int n)
    {
        for (int id = 16; id <= n; ++id)
            execBook("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) VALUES (?, ?, 0, 0, ?, 0)",
                     {id, QStringLiteral("X%1").arg(id), id});
    }
    // A comparison list: an income row and its total, the items (names of
    // IDs 1..), the expense total of both months, the difference.
    static ReportGraphSource hikaku(const QList<std::pair<qint64, qint64>> &items, qint64 leftTotal = -1,
                                    qint64 rightTotal = -1)
    {
        ReportGraphSource s;
        s.NowMonth = DateValue(2024, 3, 1);
        s.HikakuMonth = DateValue(2024, 2, 1);
        s.rows << hikakuRow("3", "給料", 1, 1) << hikakuRow("5", "　収入計", 1, 1);
        qint64 l = 0, r = 0;
        for (int i = 0; i < items.size(); ++i) {
            // The name comes from the chart by kind 4 and ID i + 1, so the captions and hover keys
            // can be checked against the chart's own names, 食費 for the first item.
            s.rows << hikakuRow("4", KanjoKamokuModule::LookupKamokuMei(4, i + 1).name, items[i].first, items[i].second);
            l += items[i].first;
            r += items[i].second;
        }
        // A total of -1 means "use the sum of the items", so -1 itself cannot be given as a total.
        // Other values replace the sum, which lets a test set totals that do not match the items.
        s.rows << hikakuRow("6", "　支出計", leftTotal == -1 ? l : leftTotal, rightTotal == -1 ? r : rightTotal)
               << hikakuRow("7", "　差引（収入−支出）", 0, 0);
        return s;
    }
    GraphWindow *compare(const ReportGraphSource &s)
    {
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphHikakuTuki(*w, s);
        return w;
    }
    // The closing row of kind 6 carries zeros instead of the sums, so whatever these tests expect
    // of scale and bars has to come from the item rows.
    static ReportGraphSource budget(const QList<std::pair<qint64, qint64>> &items)
    {
        ReportGraphSource s;
        for (int i = 0; i < items.size(); ++i)
            s.rows << yosanRow("4", i + 1, items[i].first, items[i].second);
        s.rows << yosanRow("6", 0, 0, 0);
        return s;
    }
    GraphWindow *yosan(const QList<std::pair<qint64, qint64>> &items, qint64 y = 2021, qint64 m = 4)
    {
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphTukiYosan(*w, y, m, budget(items));
        return w;
    }
};

// ---- comparison ----

TEST_F(ItemBarTwo, ComparisonTitleWidthScaleAndBars)
{
    QList<std::pair<qint64, qint64>> items(10, {1000, 500});
    // The first item alone sets the scale: a maximum of 15,000 over ten lines gives steps of
    // 1,500. Its right month is 0, which covers the bar without height in the same pair.
    items[0] = {15000, 0};
    GraphWindow *w = compare(hikaku(items));
    EXPECT_EQ(w->windowTitle(), "グラフ：2024年3月／2024年2月 比較");
    EXPECT_TRUE(w->BHikaku);
    EXPECT_EQ(w->GraphKanjo, 4);
    EXPECT_EQ(MainModule::RNOfDe, 15); // the chart's count, uncapped
    EXPECT_EQ(w->RNOfDe, 9);           // the window's own: pairs drawn - 1
    EXPECT_EQ(w->Width(), 678);
    EXPECT_DOUBLE_EQ(w->el("XLine")->X2, 618);
    EXPECT_FALSE(w->el("enPagePanel")->Visible);
    EXPECT_FALSE(w->el("GraphCanvas")->Visible);
    EXPECT_EQ(texts(w, "DegreesCaption", 1, 3), QStringList({"1,500", "3,000", "4,500"}));
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "15,000");
    EXPECT_DOUBLE_EQ(w->el("XaLine", 1)->Y1, 330);
    EXPECT_NEAR(w->el("XaLine", 10)->Y1, 42, 1e-9);
    // Pair e: left bar 2e-1 at 91 + 38(e-1), right bar 12 further.
    EXPECT_EQ(w->el("BarRectangle", 1)->Left, 91);
    EXPECT_EQ(w->el("BarRectangle", 2)->Left, 103);
    EXPECT_EQ(w->el("BarRectangle", 3)->Left, 129);
    EXPECT_EQ(w->el("BarRectangle", 1)->Width, 11);
    // 15,000: (15000 - 1500) × u + 33 + 1 = 322, one taller standing on the axis.
    EXPECT_EQ(w->el("BarRectangle", 1)->Height, 323);
    // Top 40 and height 323 put the lower edge at 363, the same edge the zero-line test expects of
    // its bars.
    EXPECT_EQ(w->el("BarRectangle", 1)->Top, 40);
    EXPECT_EQ(w->el("BarRectangle", 2)->Height, 0);
    // Both bars of a pair start from the same base colour, barColor(0); only the second argument,
    // 50 or 100, tells the left month from the right.
    EXPECT_EQ(w->el("BarRectangle", 1)->FillColor, GraphColorModule::getColorUsui(GraphWindow::barColor(0), 50));
    EXPECT_EQ(w->el("BarRectangle", 2)->FillColor, GraphColorModule::getColorUsui(GraphWindow::barColor(0), 100));
    // A key is year, month, name and amount joined by <kugiri>, and its index is that of the bar.
    // Later tests take section 3 of it, counted from 0, to get at the amount alone.
    EXPECT_EQ(w->strHelpBarRect[1], "2024<kugiri>3<kugiri>食費<kugiri>15,000円");
    EXPECT_EQ(w->strHelpBarRect[2], "2024<kugiri>2<kugiri>食費<kugiri>0円");
    // An item owns three caption slots. A two-character name fills the outer two and leaves the
    // middle one blank, so item p, counted from 1, begins at slot 3p - 2.
    EXPECT_EQ(texts(w, "MonthCaption", 1, 3), QStringList({"食", "", "費"}));
    EXPECT_EQ(w->el("MonthCaption", 1)->Left, 92); // 91 + 23 / 2 - 10, truncated
    EXPECT_EQ(w->el("MonthCaption", 1)->Top, 369);
    EXPECT_EQ(w->el("YTanI")->Text, "　　支出額（円)　　左：2024年3月　右：2024年2月");
    EXPECT_DOUBLE_EQ(w->el("RYLine")->X1, 618);
    EXPECT_DOUBLE_EQ(w->el("RYLine")->Y1, 32);
    EXPECT_EQ(w->scene().upperBound("lblMiniHelp"), 1);
    // Twenty-two or more items: the widest window.
    GraphWindow *wide =
        compare(hikaku(QList<std::pair<qint64, qint64>>(15, {10, 10}) + QList<std::pair<qint64, qint64>>(10, {0, 0})));
    // The width grows by 38 for each pair, with room for three more: ten items give 184 + 38 × 13
    // = 678. It stops growing at 22 items, so these 25 give 184 + 38 × 25 = 1134, as 22 would.
    EXPECT_EQ(wide->Width(), 184 + 38 * 25);
}

TEST_F(ItemBarTwo, ComparisonMergesFromTheTwentyThirdItem)
{
    addItems(25);
    // 22 is the last count at which each item keeps its own pair, 23 the first that merges, and 25
    // shows that the merged pair goes on collecting items.
    for (int n : {22, 23, 25}) {
        SCOPED_TRACE(n);
        ReportGraphSource s = hikaku(QList<std::pair<qint64, qint64>>(n, {100, 200}));
        // The left month moves with n, to November, December and February, so the passes do not
        // share a title; the keys below are therefore built from s.NowMonth.
        s.NowMonth = DateValue(2024, 1 + n % 12, 1);
        GraphWindow *w = compare(s);
        EXPECT_EQ(w->Width(), 1134);
        EXPECT_EQ(w->scene().upperBound("BarRectangle"), 44);
        if (n == 22) {
            EXPECT_TRUE(w->sonotaList.isEmpty());
            EXPECT_TRUE(w->strHelpBarRect[43].contains("<kugiri>X22<kugiri>"));
            continue;
        }
        // The merged IDs form one string: the first two share their commas, and each later one
        // brings a comma on both sides, hence the double commas for 25 items. The budget graph
        // writes the same kind of list with single commas.
        EXPECT_EQ(w->sonotaList, n == 23 ? ",22,23," : ",22,23,,24,,25,");
        // Bar 43 is the left bar of pair 22. It sums the items from the 22nd on, n - 21 of them at
        // 100 each: 200円 for 23 items and 400円 for 25.
        EXPECT_EQ(w->strHelpBarRect[43], QStringLiteral("%1<kugiri>%2<kugiri>その他合算<kugiri>%3円")
                                             .arg(s.NowMonth.Year())
                                             .arg(s.NowMonth.Month())
                                             .arg(100 * (n - 21)));
        EXPECT_EQ(texts(w, "MonthCaption", 3 * 22 - 2, 3 * 22), QStringList({"そ", "の", "他"}));
    }
}

TEST_F(ItemBarTwo, ComparisonZeroLineBothWays)
{
    const QList<std::pair<qint64, qint64>> items{{10000, 3000}, {-2000, 0}};
    for (bool down : {false, true}) {
        SCOPED_TRACE(down);
        App.BoolGraphZeroSita = down;
        ReportGraphSource s = hikaku(items);
        s.HikakuMonth = DateValue(2023, down ? 1 : 2, 1);
        GraphWindow *w = compare(s);
        EXPECT_EQ(w->ZeroIti, 2);
        const double zy = w->el("XaLine", 2)->Y1;
        // The zero line may lie at a fractional height while bars have whole pixels, so the
        // expected edge is truncated the same way before comparing.
        const int base = int(std::trunc(zy - 1));
        // Bars 3 and 4 are the second item's pair: -2,000 in the left month and 0 in the right.
        const Kit::Element *pos = w->el("BarRectangle", 1), *neg = w->el("BarRectangle", 3),
                           *zero = w->el("BarRectangle", 4);
        if (!down) {
            EXPECT_EQ(w->el("XaLine", 2)->BorderColor, AppearanceModule::NenDeMojiColor);
            // With the switch off, all bars stand on the bottom edge at 363, even the negative
            // one. A zero amount is then not flat: its bar reaches from the bottom up to the zero
            // line.
            for (const Kit::Element *b : {pos, neg, zero})
                EXPECT_EQ(b->Top + b->Height, 363);
            EXPECT_EQ(zero->Top, int(std::trunc(zy)));
        } else {
            EXPECT_NE(w->el("XaLine", 2)->BorderColor, AppearanceModule::NenDeMojiColor);
            // With the switch on, bars grow from the zero line: a positive one ends at base, a
            // negative one starts one pixel below it, and a zero amount has no height.
            EXPECT_EQ(pos->Top + pos->Height, base);
            EXPECT_EQ(neg->Top, base + 1);
            EXPECT_EQ(zero->Height, 0);
        }
    }
    // The last pass leaves the switch on, so it is put back here. The checks above are EXPECTs,
    // which do not leave the test when they fail, so this line is still reached.
    App.BoolGraphZeroSita = false;
}

TEST_F(ItemBarTwo, ComparisonTotalBarsAndRatios)
{
    // The left total counts as 100 and the right is given relative to its magnitude: 1,000 against
    // 3,000 is "33.3", and 500 against -1,000 is "50", without a minus. Long figures are cut, not
    // rounded, so 1,234.5 reads "1234." with its point. leftFull says which bar takes the full
    // height, the one larger in magnitude; with equal totals the left one is checked.
    struct Case {
        qint64 left, right;
        const char *cap0, *cap1;
        bool leftFull;
    } cases[] = {{3000, 1000, "100", "33.3", true},    {1000, 1234, "100", "123.4", false},
                 {1000, 12345, "100", "1234.", false}, {1, 2000, "100", "200000", false},
                 {1000, 1000, "100", "100", true},     {-1000, 500, "-100", "50", true}};
    int month = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cap1);
        ReportGraphSource s = hikaku({{1000, 1000}}, c.left, c.right);
        s.HikakuMonth = DateValue(2023, month++, 1);
        GraphWindow *w = compare(s);
        const Kit::Element *t0 = w->el("HikakuBarRectangle", 0), *t1 = w->el("HikakuBarRectangle", 1);
        EXPECT_TRUE(t0->Visible);
        EXPECT_EQ(w->el("HiKakuCap", 0)->Text, c.cap0);
        EXPECT_EQ(w->el("HiKakuCap", 1)->Text, c.cap1);
        // The full height runs from the base at 362 up to the tenth scale line. The total bars are
        // sized against each other and not by the scale of the item bars.
        const int H = 362 - int(std::trunc(w->el("XaLine", 10)->Y1));
        EXPECT_EQ((c.leftFull ? t0 : t1)->Height, H);
        EXPECT_EQ(t1->Left, int(w->el("XLine")->X2) - 26);
        EXPECT_EQ(t0->Left, t1->Left - 13);
        // The keys of the total bars sit at 200 and 201, well clear of the item bars' indexes.
        // Their name part is empty and the label stands with the amount instead, after a leading
        // space.
        EXPECT_EQ(w->strHelpBarRect[200],
                  QStringLiteral("2024<kugiri>3<kugiri><kugiri> 支出計 %1円").arg(App.AddCommas(c.left, false)));
        // The caption of a negative total goes below its bar, starting exactly at the bar's lower
        // edge.
        if (c.left < 0)
            EXPECT_EQ(w->el("HiKakuCap", 0)->Top, t0->Top + t0->Height);
    }
    // The captions under the total bars.
    GraphWindow *w = compare(hikaku({{1000, 800}}));
    // Slots 0 to 3 are the left month and 4 to 7 the right, with two-digit years; 8 to 11 spell
    // the heading, which stands 18 pixels to the left of the first column.
    EXPECT_EQ(texts(w, "PHikakuCaption", 0, 11),
              QStringList({"24", "年", "3", "月", "24", "年", "2", "月", "総", "支", "出", "比"}));
    EXPECT_EQ(w->el("PHikakuCaption", 0)->Top, 368);
    EXPECT_EQ(w->el("PHikakuCaption", 3)->Top, 401);
    EXPECT_EQ(w->el("PHikakuCaption", 8)->Left, w->el("PHikakuCaption", 0)->Left - 18);
    // The half pixel is truncated after the subtraction: a bar at 592 would put its caption at
    // 588.
    EXPECT_EQ(w->el("PHikakuCaption", 4)->Left, int(std::trunc(w->el("HikakuBarRectangle", 1)->Left - 3.5)));
}

TEST_F(ItemBarTwo, ComparisonWithoutATotalOrData)
{
    // The right month's total is 0 here, and one empty total is enough to drop both total bars and
    // their captions, although the left month has 1,000.
    GraphWindow *w = compare(hikaku({{1000, 0}}));
    EXPECT_FALSE(w->el("HikakuBarRectangle", 0)->Visible);
    EXPECT_FALSE(w->el("PHikakuCaption", 0)->Visible);
    EXPECT_EQ(w->scene().upperBound("lblMiniHelp"), 1);
    GraphWindow *none = compare(hikaku({{0, 0}, {0, 0}}));
    EXPECT_EQ(none->windowTitle(), "データなし");
    EXPECT_EQ(none->Width(), 510);
}

TEST_F(ItemBarTwo, ComparisonOfAmountsAndTotalsThatFailed)
{
    const qint64 fail = TomekariApp::KeisanHuno;
    // An item that failed in the left month has no bar, its key says so; a
    // total that failed gives no ratio: no total bars, its caption says so.
    GraphWindow *w = compare(hikaku({{1000, 800}, {fail, 500}}, fail, 1300));
    EXPECT_GT(w->el("BarRectangle", 1)->Height, 0);
    EXPECT_EQ(w->el("BarRectangle", 3)->Height, 0);
    // The failure stays with its own month: the same item's right bar is still drawn from its 500.
    EXPECT_GT(w->el("BarRectangle", 4)->Height, 0);
    EXPECT_EQ(w->strHelpBarRect[3].section("<kugiri>", 3), "計算不能");
    EXPECT_EQ(w->strHelpBarRect[200].section("<kugiri>", 3), " 支出計 計算不能");
    EXPECT_EQ(w->strHelpBarRect[201].section("<kugiri>", 3), " 支出計 1,300円");
    EXPECT_FALSE(w->el("HikakuBarRectangle", 0)->Visible);
    EXPECT_FALSE(w->el("HikakuBarRectangle", 1)->Visible);
    EXPECT_EQ(w->el("HiKakuCap", 0)->Text, "計算不能");
    // Without a left total there is nothing to relate the right one to, so its caption stays
    // empty, although its hover key still gives 1,300円.
    EXPECT_EQ(w->el("HiKakuCap", 1)->Text, "");
    // Hovering a bar shows no share of the failed total.
    w->BarRectangle_MouseEnter(*w->el("BarRectangle", 1));
    EXPECT_FALSE(w->el("wariaiBar")->Visible);
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());

    // The right month's total failed: the left one still counts as 100.
    ReportGraphSource s = hikaku({{1000, 800}}, 1000, fail);
    s.HikakuMonth = DateValue(2023, 1, 1);
    GraphWindow *r = compare(s);
    EXPECT_FALSE(r->el("HikakuBarRectangle", 1)->Visible);
    EXPECT_EQ(r->el("HiKakuCap", 0)->Text, "100");
    EXPECT_EQ(r->el("HiKakuCap", 1)->Text, "計算不能");
}

// ---- budget ----

TEST_F(ItemBarTwo, BudgetLayoutKeysAndOverBudgetMarks)
{
    QList<std::pair<qint64, qint64>> items(10, {0, 0});
    items[0] = {30000, 35000}; // over
    items[1] = {5000, 5000};   // exactly the budget
    items[2] = {0, 800};       // no budget
    GraphWindow *w = yosan(items);
    EXPECT_EQ(w->windowTitle(), "グラフ：2021年4月予算");
    EXPECT_EQ(w->RNOfDe, 9);
    const Kit::Element *j1 = w->el("YosanJitugakuBar", 1), *y1 = w->el("YosanBar", 1);
    // The first bar starts at 76 + gap 18 + 2 = 96. The budget box behind it starts half a gap
    // earlier, at 87, and is one pixel narrower than the step of 40, so neighbouring boxes do not
    // touch.
    EXPECT_EQ(j1->Left, 96);
    EXPECT_EQ(j1->Width, 22);
    EXPECT_EQ(y1->Left, 87);
    EXPECT_EQ(y1->Width, 39);
    EXPECT_EQ(w->el("YosanJitugakuBar", 2)->Left, 136);
    // The axis spans eleven steps of 40 for ten items, one step more than the bars need.
    EXPECT_DOUBLE_EQ(w->el("XLine")->X2, 76 + 11 * 40);
    EXPECT_EQ(w->strHelpBarRect[1], "2021<kugiri>4<kugiri>食費<kugiri>35,000円");
    EXPECT_EQ(w->strHelpYosanRect[1], "2021<kugiri>4<kugiri>食費<kugiri>（予算額）30,000円");
    // Over budget: a mark, the expense colour, the flag.
    EXPECT_TRUE(w->BoolYosanOver[0]);
    // Legend boxes and BoolYosanOver count from 0, while bars, amounts, marks and hover keys count
    // from 1, so index 0 here and index 1 above mean the same item.
    EXPECT_EQ(w->el("ModelYosanJitugakuRectangle", 0)->FillColor, AppearanceModule::GraphYosanDeColor);
    EXPECT_EQ(w->scene().upperBound("LblYosanTyouka"), 2); // items 0 and 2
    const Kit::Element *mark = w->el("LblYosanTyouka", 1), *g = w->el("gakust", 1);
    EXPECT_EQ(mark->Left, g->Left + 64 + 12);
    EXPECT_EQ(mark->Top, g->Top);
    EXPECT_EQ(mark->TextColor, AppearanceModule::TxtColorKyoutyou);
    // Equal: expense-coloured bar, income-coloured box, no flag.
    EXPECT_FALSE(w->BoolYosanOver[1]);
    EXPECT_EQ(w->el("ModelYosanJitugakuRectangle", 1)->FillColor, AppearanceModule::GraphYosanIriColor);
    EXPECT_EQ(w->el("YosanJitugakuBar", 2)->FillColor, AppearanceModule::GraphYosanDeColor);
    EXPECT_TRUE(w->BoolYosanOver[2]);
    EXPECT_FALSE(w->el("YosanBar", 3)->Visible);
    // Scale 35,000 over 320 pixels.
    EXPECT_EQ(j1->Height, int(35000 * 320.0 / 35000 + 1));
    EXPECT_EQ(j1->Top, 362 - j1->Height);
    EXPECT_EQ(texts(w, "MonthCaption", 1, 3), QStringList({"食", "", "費"}));
    EXPECT_EQ(w->el("MonthCaption", 1)->Left, 97);
    EXPECT_EQ(w->el("XTanI")->Text, "(費目)");
    EXPECT_EQ(w->el("XTanI")->Top, 383);
    EXPECT_EQ(w->el("YTanI")->Top + w->el("YTanI")->Height, 32);
    EXPECT_TRUE(w->Timer1.isActive());
    // Eleven items: the next layout row.
    GraphWindow *eleven = yosan(QList<std::pair<qint64, qint64>>(11, {100, 100}), 2021, 5);
    EXPECT_EQ(eleven->el("YosanJitugakuBar", 1)->Width, 20);
    EXPECT_EQ(eleven->el("YosanBar", 1)->Width, 33);
    EXPECT_EQ(eleven->el("YosanBar", 1)->Left, eleven->el("YosanJitugakuBar", 1)->Left - 7);
}

// Under the pointer a bar or a legend box takes the highlight; away again,
// each has the colour it was drawn in, also the bar of an item spending
// exactly its budget (over colour) beside its box (within colour).
TEST_F(ItemBarTwo, BudgetBarsAndBoxesKeepTheirDrawnColoursAfterAHover)
{
    const QList<std::pair<qint64, qint64>> items = {{5000, 3000}, {5000, 5000}, {5000, 8000}};
    for (const bool dark : {false, true}) {
        // The look is set before the graph is built, so that the colours the bars are drawn in
        // belong to this pass.
        LookSwitch look(dark);
        const std::string trace = dark ? "dark" : "light";
        GraphWindow *w = yosan(items);
        QList<Kit::Element *> hovered = {w->el("ModelYosanRectangle")};
        for (int i = 0; i < 3; ++i)
            hovered << w->el("YosanBar", i + 1) << w->el("YosanJitugakuBar", i + 1)
                    << w->el("ModelYosanJitugakuRectangle", i);
        // The snapshot covers all ten elements, not only the one under the pointer, so the
        // comparison after each hover also catches a neighbour that was left in the wrong colour.
        const auto colours = [&] {
            QStringList c;
            for (const Kit::Element *e : hovered)
                c << QStringLiteral("%1(%2) %3").arg(e->name).arg(e->index).arg(e->FillColor.name());
            return c;
        };
        const QStringList drawn = colours();
        // These two colours must differ for the test to mean anything: if bar and box matched, a
        // bar given its box's colour on leaving would go unnoticed.
        ASSERT_EQ(w->el("YosanJitugakuBar", 2)->FillColor, AppearanceModule::GraphYosanDeColor) << trace;
        ASSERT_EQ(w->el("ModelYosanJitugakuRectangle", 1)->FillColor, AppearanceModule::GraphYosanIriColor) << trace;
        for (Kit::Element *e : hovered) {
            ASSERT_TRUE(e->onMouseEnter && e->onMouseExit) << e->name.toStdString();
            e->onMouseEnter(*e);
            EXPECT_EQ(e->FillColor, GraphColorModule::BarKyouchouColor) << e->name.toStdString() << ", " << trace;
            e->onMouseExit(*e);
            EXPECT_EQ(colours(), drawn) << "after " << e->name.toStdString() << "(" << e->index << "), " << trace;
        }
        w->close();
    }
}

TEST_F(ItemBarTwo, BudgetMergeNoDataAndOnlyNegative)
{
    addItems(24);
    GraphWindow *w = yosan(QList<std::pair<qint64, qint64>>(24, {100, 50}));
    // Position 22 has index 21 in this array but 22 in the hover keys. The merged text lists the
    // names it stands for, and the budget below is 3 × 100 = 300円.
    EXPECT_EQ(w->KariSisyutuKoumoku[21], "その他合算（X22 X23 X24）");
    EXPECT_EQ(w->sonotaList, ",22,23,24,");
    EXPECT_EQ(w->strHelpYosanRect[22].section("<kugiri>", 3), "（予算額）300円");
    EXPECT_EQ(w->el("YosanJitugakuBar", 1)->Width, 13);

    GraphWindow *none = yosan({{0, 0}}, 2021, 6);
    EXPECT_EQ(none->windowTitle(), "データなし");
    EXPECT_TRUE(none->Timer1.isActive());

    // A refund counts as data, so the title is not データなし, yet no amount is above 0. Dividing the
    // height by such a maximum would give infinite or undefined line positions, which the isfinite
    // check rules out.
    GraphWindow *neg = yosan({{0, -500}, {0, 0}}, 2021, 7);
    EXPECT_EQ(neg->windowTitle(), "グラフ：2021年7月予算");
    for (int k = 1; k <= 10; ++k)
        EXPECT_TRUE(std::isfinite(neg->el("XaLine", k)->Y1));
    EXPECT_FALSE(neg->el("YosanJitugakuBar", 1)->Visible);
    EXPECT_FALSE(neg->el("YosanBar", 1)->Visible);
    EXPECT_EQ(neg->strHelpBarRect[1].section("<kugiri>", 3), "-500円");
}

// The bar layout for every band of item counts, both ends of each: bar width
// and gap, the budget bar's offset (half the gap, truncated toward zero) and
// width, the captions' shift, the x axis and the window width.
TEST_F(ItemBarTwo, BudgetLayoutForEveryBandOfItemCounts)
{
    addItems(30);
    // The box width follows from the first two figures in each row, bar plus gap less one: 22 + 18
    // - 1 = 39 and 19 + 11 - 1 = 29. The offset is half the gap, so a gap of 11 gives -5 and not
    // -6. A change to a band has to keep these figures in step.
    struct Case {
        int items;
        int haba, gap, captionShift, yosanZurasi, yosanHaba;
    } cases[] = {{1, 22, 18, -1, -9, 39}, {10, 22, 18, -1, -9, 39}, {11, 20, 14, 0, -7, 33}, {12, 20, 14, 0, -7, 33},
                 {13, 19, 11, 1, -5, 29}, {14, 19, 11, 1, -5, 29},  {15, 17, 10, 1, -5, 26}, {16, 17, 10, 1, -5, 26},
                 {17, 15, 10, 2, -5, 24}, {18, 15, 10, 2, -5, 24},  {19, 13, 10, 3, -5, 22}, {22, 13, 10, 3, -5, 22},
                 {30, 13, 10, 3, -5, 22}};
    int month = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.items);
        // Each case gets a month of its own; the thirteenth runs over into January 2023.
        GraphWindow *w =
            yosan(QList<std::pair<qint64, qint64>>(c.items, {100, 100}), 2022 + month / 12, 1 + month % 12);
        ++month;
        // The 22nd position is the last, since further items merge into it; 30 items therefore
        // expect the same layout as 22.
        const int last = qMin(c.items, 22) - 1;
        EXPECT_EQ(w->RNOfDe, last);
        const Kit::Element *j1 = w->el("YosanJitugakuBar", 1), *y1 = w->el("YosanBar", 1);
        EXPECT_EQ(j1->Left, 76 + c.gap + 2);
        EXPECT_EQ(j1->Width, c.haba);
        EXPECT_EQ(y1->Left - j1->Left, c.yosanZurasi);
        EXPECT_EQ(y1->Width, c.yosanHaba);
        EXPECT_EQ(w->el("MonthCaption", 1)->Left, j1->Left - c.captionShift);
        // Every further position one bar and one gap to the right.
        const Kit::Element *jl = w->el("YosanJitugakuBar", last + 1);
        EXPECT_EQ(jl->Left, j1->Left + last * (c.haba + c.gap));
        EXPECT_EQ(w->el("YosanBar", last + 1)->Left, jl->Left + c.yosanZurasi);
        EXPECT_EQ(w->el("MonthCaption", 3 * last + 1)->Left, jl->Left - c.captionShift);
        EXPECT_EQ(w->scene().upperBound("YosanJitugakuBar"), last + 1);
        EXPECT_EQ(w->scene().upperBound("MonthCaption"), 3 * (last + 1));
        // For 22 positions the step is 13 + 10 = 23 and the axis ends at 76 + 23 × 23 = 605, which
        // makes the window 865 wide.
        const int x2 = 76 + (last + 2) * (c.haba + c.gap);
        EXPECT_DOUBLE_EQ(w->el("XLine")->X2, x2);
        EXPECT_DOUBLE_EQ(w->el("RYLine")->X1, x2);
        EXPECT_EQ(w->Width(), x2 + 260);
        EXPECT_EQ(w->el("XTanI")->Left, x2 - 10);
        EXPECT_EQ(w->sonotaList.isEmpty(), c.items <= 22);
    }
}

// Each position's hover keys, bars, legend amount and over-budget state by
// its budget and spending: over, equal, under, no budget, nothing spent,
// refunds beyond the spending, nothing at all.
TEST_F(ItemBarTwo, BudgetKeysBarsAndMarksByPosition)
{
    struct Case {
        qint64 budget, spent;
        const char *spentText, *budgetText;
        bool over;
    } cases[] = {{30000, 35000, "35,000円", "（予算額）30,000円", true},
                 {5000, 5000, "5,000円", "（予算額）5,000円", false},
                 {2000, 1500, "1,500円", "（予算額）2,000円", false},
                 {0, 800, "800円", "（予算額）0円", true},
                 {1000, 0, "0円", "（予算額）1,000円", false},
                 {1000, -300, "-300円", "（予算額）1,000円", false},
                 {0, 0, "0円", "（予算額）0円", false}};
    QList<std::pair<qint64, qint64>> items;
    for (const Case &c : cases)
        items << std::pair<qint64, qint64>{c.budget, c.spent};
    GraphWindow *w = yosan(items);
    // Pixels per yen: the 35,000 of the first case is the largest figure in the list, so it sets
    // the scale for all positions.
    const double tani = 320.0 / 35000;
    // The marks, found by the legend row they stand on.
    QList<int> markTops;
    for (int k = 1; k <= w->scene().upperBound("LblYosanTyouka"); ++k) {
        const Kit::Element *m = w->el("LblYosanTyouka", k);
        EXPECT_EQ(m->Text, "予算超過");
        EXPECT_TRUE(m->Visible);
        markTops << m->Top;
    }
    int overs = 0;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(i);
        const QString head =
            QStringLiteral("2021<kugiri>4<kugiri>") + KanjoKamokuModule::LookupKamokuMei(4, i + 1).name + QStringLiteral("<kugiri>");
        EXPECT_EQ(w->strHelpBarRect[size_t(i + 1)], head + c.spentText);
        EXPECT_EQ(w->strHelpYosanRect[size_t(i + 1)], head + c.budgetText);
        const Kit::Element *jb = w->el("YosanJitugakuBar", i + 1), *yb = w->el("YosanBar", i + 1);
        EXPECT_EQ(jb->Visible, c.spent > 0);
        // One pixel is added before truncating: 5,000 gives 45.7 + 1, drawn as 46. Zero and
        // negative spending are hidden with height 0, not drawn downwards.
        EXPECT_EQ(jb->Height, c.spent > 0 ? int(c.spent * tani + 1) : 0);
        EXPECT_EQ(jb->Top + jb->Height, 362);
        EXPECT_EQ(yb->Visible, c.budget > 0);
        EXPECT_EQ(yb->Height, c.budget > 0 ? int(c.budget * tani + 1) : 0);
        EXPECT_EQ(yb->FillColor, GraphColorModule::BarYosanColor);
        // The bar changes colour as soon as spending reaches the budget, the legend box and the
        // flag only once it exceeds it. So 5,000 of 5,000, and also 0 of 0, have a bar and a box
        // of different colours.
        EXPECT_EQ(jb->FillColor,
                  c.spent < c.budget ? AppearanceModule::GraphYosanIriColor : AppearanceModule::GraphYosanDeColor);
        EXPECT_EQ(jb->BorderColor, AppearanceModule::GraphYosanBarEdgeColor);
        EXPECT_EQ(jb->BorderWidth, 1);
        const Kit::Element *g = w->el("gakust", i + 1);
        EXPECT_EQ(g->Text, c.spentText);
        EXPECT_EQ(g->Top, w->el("ColorCaption", i)->Top);
        EXPECT_EQ(w->BoolYosanOver[size_t(i)], c.over);
        EXPECT_EQ(w->el("ModelYosanJitugakuRectangle", i)->FillColor,
                  c.over ? AppearanceModule::GraphYosanDeColor : AppearanceModule::GraphYosanIriColor);
        // A mark is matched by its row and not by its index, because marks are numbered among
        // themselves and skip items within budget. The total after the loop then rules out a mark
        // on some other row.
        EXPECT_EQ(markTops.count(g->Top), c.over ? 1 : 0);
        overs += c.over;
    }
    EXPECT_EQ(markTops.size(), overs);
}

// A month whose only figure is a refund has data, but its rounded maximum is
// 0: the axis is scaled to 10 (steps of 1, lines a tenth of the height apart)
// and no bar is drawn.
TEST_F(ItemBarTwo, BudgetWithOnlyARefundScalesToTen)
{
    GraphWindow *w = yosan({{0, -500}, {0, -200}}, 2021, 8);
    EXPECT_EQ(w->windowTitle(), "グラフ：2021年8月予算");
    EXPECT_EQ(texts(w, "DegreesCaption", 1, 10), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // Ten lines share 320 pixels, 32 apart, from 330 up to 42; the captions sit 7 pixels above
        // their lines.
        EXPECT_DOUBLE_EQ(w->el("XaLine", k)->Y1, 362 - 32 * k);
        EXPECT_EQ(w->el("DegreesCaption", k)->Top, 355 - 32 * k);
    }
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FALSE(w->el("YosanJitugakuBar", i)->Visible);
        EXPECT_EQ(w->el("YosanJitugakuBar", i)->Height, 0);
        EXPECT_FALSE(w->el("YosanBar", i)->Visible);
    }
    // A refund of 500 against a budget of 0 is not over budget, since -500 is below 0.
    EXPECT_FALSE(w->BoolYosanOver[0]);
    EXPECT_FALSE(w->BoolYosanOver[1]);
    EXPECT_EQ(w->scene().upperBound("LblYosanTyouka"), 0);
    EXPECT_TRUE(w->Timer1.isActive());
}

TEST_F(ItemBarTwo, BudgetOfAmountsThatFailed)
{
    const qint64 fail = TomekariApp::KeisanHuno;
    // (budget, spent): a budget that failed, spending that failed, a control.
    GraphWindow *w = yosan({{fail, 500}, {300, fail}, {1000, 800}});
    EXPECT_FALSE(w->el("YosanBar", 1)->Visible);
    EXPECT_EQ(w->el("YosanBar", 1)->Height, 0);
    EXPECT_EQ(w->el("YosanJitugakuBar", 2)->Height, 0);
    // 1,000 × 320 / 1,000 + 1 = 321. Had a failed amount entered the maximum, the control would
    // not have this height.
    EXPECT_EQ(w->el("YosanBar", 3)->Height, 321); // the scale is the control's 1,000
    EXPECT_EQ(w->strHelpYosanRect[1].section("<kugiri>", 3), "（予算額）計算不能");
    EXPECT_EQ(w->strHelpBarRect[2].section("<kugiri>", 3), "計算不能");
    EXPECT_EQ(w->el("gakust", 2)->Text, "計算不能");
    // Neither is called over the budget.
    EXPECT_FALSE(w->BoolYosanOver[0]);
    // Spending that failed cannot be compared with the budget of 300, so it raises no flag and its
    // legend row shows the failure text in place of an amount.
    EXPECT_FALSE(w->BoolYosanOver[1]);
    EXPECT_EQ(w->scene().upperBound("LblYosanTyouka"), 0);
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
}

// An item of the budget list whose name cannot be read: no bar is drawn
// with its caption blank, the graph is not built and says it once.
TEST_F(ItemBarTwo, BudgetOfAnItemThatCannotBeReadIsNotBuilt)
{
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    // An empty list has no first(), so the test stops here if the damage hit none of the added
    // items.
    ASSERT_FALSE(lost.isEmpty());
    // Setting up the damage and probing for lost names may leave messages of their own; clearing
    // them makes the count of one below belong to the graph.
    Platform::recordedMessages().clear();
    ReportGraphSource s;
    // The rows are written out because budget() numbers items from 1 and could not name the lost
    // ID. A readable item comes first, so a graph that stopped halfway would show by its bars or
    // its name.
    s.rows << yosanRow("4", 1, 1000, 800) << yosanRow("4", lost.first(), 500, 300) << yosanRow("6", 0, 0, 0);
    GraphWindow *w = newWindow();
    ItemBarGraphs::MakeBouGraphTukiYosan(*w, 2021, 4, s);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().endsWith("malformed）")) << shownMessages().first().toStdString();
    EXPECT_EQ(w->scene().upperBound("YosanBar"), 0);
    EXPECT_EQ(w->scene().upperBound("YosanJitugakuBar"), 0);
    // Not even the readable first item's name is left behind in the window.
    EXPECT_TRUE(w->KariSisyutuKoumoku[0].isEmpty());
}

} // namespace

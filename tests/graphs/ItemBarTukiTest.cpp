// The expense-by-item bar graph of a month or a year, built on fake report
// tables: the shared phases, the item scan with its merged last position,
// the axis, bars, pie and legend shares.
#include "GraphFixture.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "core/KanjoKamokuModule.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

using namespace ItemBarPhases;

namespace {

// A row of the monthly report's item list: ID, kind, amount in column 8.
QStringList gekkeiRow(qint64 id, const char *kind, const QString &amount)
{
    // Cell 8 is the column the scan tests below pass to scanExpenseRows together with
    // gekkeiReader.
    return {QString::number(id), QString::fromLatin1(kind), "", "", "", "", "", "", amount};
}
// A row of the yearly table: kind, name in column 4, amounts in 5..17.
QStringList nenkeiRow(const char *kind, const QString &name, const QString &amount, int column = 17)
{
    // Cells 0 to 17 start empty and a single amount column is filled, by default 17, the year's
    // total. Cell 2 stays empty too, so a row carries no item ID, only its name.
    QStringList r(18);
    r[1] = QString::fromLatin1(kind);
    r[4] = name;
    r[column] = amount;
    return r;
}

// Feeds the builders with hand-made tables instead of an open report. Items beyond the default 15
// must be added with addItems() before a graph naming them is built, because the monthly rows
// carry only IDs and the names come from the book.
class ItemBarTuki : public GraphTest {
protected:
    // Expense items 16..n beyond the default chart's 15, named X16 …
    void addItems(int n)
    {
        // For n below 16 nothing is inserted. Junban follows the ID, so the added items keep their
        // numeric order.
        for (int id = 16; id <= n; ++id)
            execBook("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) VALUES (?, ?, 0, 0, ?, 0)",
                     {id, QStringLiteral("X%1").arg(id), id});
    }
    // A monthly list of an income row, then expense rows 1..amounts.size().
    static ReportGraphSource monthly(const QList<qint64> &amounts, bool incomeFirst = true)
    {
        // The income row and the first expense row share ID 1, so only the kind in cell 1 tells
        // them apart. The closing row of kind 5 must not be taken for an expense either.
        ReportGraphSource s;
        if (incomeFirst)
            s.rows << gekkeiRow(1, "3", "5,000");
        // AddCommas gives the cell the text a report would show: 0 becomes a blank and KeisanHuno
        // becomes 計算不能, so tests can pass either as a plain number.
        for (int i = 0; i < amounts.size(); ++i)
            s.rows << gekkeiRow(i + 1, "4", App.AddCommas(amounts[i], false));
        s.rows << gekkeiRow(0, "5", "");
        return s;
    }
    // A test that builds several graphs passes a different month for each one it goes on using,
    // since a second graph of the same month replaces the first.
    GraphWindow *month(const QList<qint64> &amounts, qint64 y = 2024, qint64 m = 3)
    {
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphTukiFromGekkei(*w, y, m, monthly(amounts));
        return w;
    }
};

TEST(ItemBarPhasesTest, FixedPointTexts)
{
    // minD is the least and maxD the greatest number of decimals. The point stays even with no
    // digit after it (10 gives "10."), and a zero whole part is left out (0.5 gives ".5").
    // Rounding comes before the sign and the whole part are settled: 99.96 gives "100.0", and
    // -0.01 becomes a plain "." without a minus. 1e20 lies beyond a 64-bit integer and must still
    // come out in full digits.
    struct Case {
        double v;
        int minD, maxD;
        const char *text;
    } cases[] = {{10, 0, 1, "10."},      {28.3527, 0, 1, "28.4"}, {0.5, 0, 1, ".5"},
                 {0, 0, 1, "."},         {12.3, 1, 1, "12.3"},    {0.5, 1, 1, ".5"},
                 {100, 1, 1, "100.0"},   {99.96, 1, 1, "100.0"},  {1e20, 0, 1, "100000000000000000000."},
                 {-2.25, 1, 2, "-2.25"}, {-0.01, 0, 1, "."}};
    for (const Case &c : cases)
        EXPECT_EQ(FormatFixed(c.v, c.minD, c.maxD), QString::fromUtf8(c.text)) << c.v;
    // Only a text that ends in its point gets a 0 added; one that already has a decimal is left as
    // it is.
    EXPECT_EQ(CompleteDot("10."), "10.0");
    EXPECT_EQ(CompleteDot("28.4"), "28.4");
}

TEST(ItemBarPhasesTest, BarLayoutByItemCount)
{
    // The argument is the last position counted from 0, so 9 means ten bars and -1 means none.
    // Width and gap together give the step from bar to bar, which shrinks from 36 pixels for up to
    // ten bars to 16 for 22.
    struct Case {
        qint64 last, width, gap, shift;
    } cases[] = {{-1, 20, 16, 0}, {9, 20, 16, 0}, {10, 18, 12, 1}, {11, 18, 12, 1}, {12, 17, 9, 2}, {13, 17, 9, 2},
                 {15, 15, 8, 2},  {16, 13, 7, 3}, {17, 13, 7, 3},  {18, 11, 5, 4},  {21, 11, 5, 4}};
    for (const Case &c : cases) {
        const BarGeometry g = barGeometry(c.last);
        EXPECT_EQ(g.barWidth, c.width) << c.last;
        EXPECT_EQ(g.barGap, c.gap) << c.last;
        EXPECT_EQ(g.captionShift, c.shift) << c.last;
    }
}

TEST(ItemBarPhasesTest, VerticalCaptionsOfThreeRows)
{
    using R = std::array<QString, 3>;
    // One character goes to the middle row, two go to the top and bottom with a blank between, and
    // from three on the first three are used and the rest is dropped.
    EXPECT_EQ(verticalCaption(""), (R{"", "", ""}));
    EXPECT_EQ(verticalCaption("A"), (R{"", "A", ""}));
    EXPECT_EQ(verticalCaption("食費"), (R{"食", "", "費"}));
    EXPECT_EQ(verticalCaption("水道光熱費"), (R{"水", "道", "光"}));
    EXPECT_EQ(verticalCaption("ABCD"), (R{"A", "B", "C"}));
    EXPECT_EQ(verticalCaption("𠀋𠀋x"), (R{"𠀋", "𠀋", "x"})); // characters, not UTF-16 units
}

TEST(ItemBarPhasesTest, LargestRemaindersCloseTheCircle)
{
    // The sweeps add up to 361. Scaled to 360, each 100 becomes 99.72 and 61 becomes 60.83; the
    // whole parts make 357, and the three degrees left go to the largest remainders: first to 61,
    // then to the first two of the equal hundreds. The third one stays at 99.
    std::array<qint64, 22> s{100, 100, 100, 61};
    EXPECT_TRUE(apportion360(s.data(), 22));
    EXPECT_EQ(s[0], 100);
    EXPECT_EQ(s[1], 100);
    EXPECT_EQ(s[2], 99);
    EXPECT_EQ(s[3], 61);
    std::array<qint64, 22> one{};
    one[5] = 360;
    EXPECT_TRUE(apportion360(one.data(), 22));
    EXPECT_EQ(one[5], 360);
    // The parts already make 360, and the zero between them must not be given a degree.
    std::array<qint64, 22> three{120, 0, 120, 120};
    apportion360(three.data(), 22);
    EXPECT_EQ(three[0] + three[2] + three[3], 360);
    EXPECT_EQ(three[1], 0);
    std::array<qint64, 22> none{};
    // With nothing but zeros there is no circle to close, and the false result says so.
    EXPECT_FALSE(apportion360(none.data(), 22));
}

TEST_F(ItemBarTuki, TitleKeysBarsAndLegendOfAMonth)
{
    // The amounts above zero add up to 5,000, the base of all shares below; the largest, 2,000,
    // sets the scale of the bars.
    GraphWindow *w = month({1000, 0, 2000, 500, 1500});
    EXPECT_EQ(w->windowTitle(), "グラフ：2024年3月");
    EXPECT_EQ(w->GraphYear, 2024);
    EXPECT_EQ(w->GraphMonth, 3);
    EXPECT_EQ(w->GraphKanjo, 4);
    EXPECT_EQ(w->wTuki, 3);
    EXPECT_EQ(w->el("NMonthCaption")->Text, "3月");
    EXPECT_FALSE(w->el("NMonthCaption")->Visible);
    // RNOfDe is the last position counted from 0, so five rows give 4; the row with amount 0 keeps
    // its position. The same number must also reach the global in MainModule.
    EXPECT_EQ(w->RNOfDe, 4);
    EXPECT_EQ(MainModule::RNOfDe, 4);
    EXPECT_EQ(w->Width(), 1100);
    EXPECT_EQ(w->KariSisyutuKoumoku[0], "食費");
    EXPECT_TRUE(w->KariSisyutuKoumoku[5].isEmpty());
    // Bars 1..5 from x 94, 36 pixels apart; scale 2,000 over 320 pixels.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w->el("BarRectangle", i + 1)->Left, 94 + 36 * i);
        EXPECT_EQ(w->el("BarRectangle", i + 1)->Width, 20);
    }
    // 1,000 × 320 / 2,000 + 1 = 161, and 363 - 161 = 202 puts the foot of the bar on the axis. An
    // amount of 0 gets no extra pixel, so bar 2 has height 0.
    EXPECT_EQ(w->el("BarRectangle", 1)->Height, 161);
    EXPECT_EQ(w->el("BarRectangle", 1)->Top, 202);
    EXPECT_EQ(w->el("BarRectangle", 2)->Height, 0);
    EXPECT_EQ(w->el("BarRectangle", 2)->Top, 363);
    // Bars are numbered from 1 but colours from 0, so bar 3 takes colour 2.
    EXPECT_EQ(w->el("BarRectangle", 3)->FillColor, GraphWindow::barColor(2));
    EXPECT_EQ(w->scene().upperBound("BarRectangle"), 5);
    EXPECT_EQ(w->strHelpBarRect[1], "2024<kugiri>3<kugiri>食費<kugiri>1,000円");
    // An amount of zero, which the report's cell leaves blank, reads 0.
    EXPECT_EQ(w->strHelpBarRect[2], QStringLiteral("2024<kugiri>3<kugiri>%1<kugiri>0円").arg(w->KariSisyutuKoumoku[1]));
    // Legend amounts and shares.
    EXPECT_EQ(w->el("ColorCaption", 0)->Left, 879);
    EXPECT_EQ(w->el("gakust", 1)->Left, 934);
    EXPECT_EQ(w->el("gakust", 1)->Text, "1,000円");
    // 1,000 of 5,000 is 20.0%. An amount of 0 shows a dash instead of 0.0%.
    EXPECT_EQ(texts(w, "warist", 1, 5), QStringList({"20.0%", "-", "40.0%", "10.0%", "30.0%"}));
    EXPECT_EQ(w->el("warist", 1)->Left, 998);
    // Item captions: parked spares at 1 and 2, then three per item.
    EXPECT_EQ(w->el("MonthCaption", 1)->Left, -250);
    EXPECT_EQ(texts(w, "MonthCaption", 3, 5), QStringList({"食", "", "費"}));
    EXPECT_EQ(w->el("MonthCaption", 3)->Top, 369);
    EXPECT_EQ(w->el("MonthCaption", 5)->Top, 397);
    EXPECT_EQ(w->el("MonthCaption", 3)->Left, 94);
    EXPECT_EQ(w->el("XTanI")->Text, "(費目)");
    EXPECT_EQ(w->el("XTanI")->Top, 383);
    EXPECT_EQ(w->el("YTanI")->Text, "支出額（円)");
    EXPECT_EQ(w->el("YLine")->Y1, 32);
    EXPECT_EQ(w->el("RYLine")->Y1, 32);
    EXPECT_EQ(w->el("YRTanI")->Text, "割合（％)");
    // Pie: centre texts and the saved amount.
    EXPECT_EQ(w->el("NTukiCaption")->Text, "2024/3");
    EXPECT_EQ(w->el("NKingakuCaption")->Text, "5,000");
    EXPECT_EQ(w->taihiCenterCaption, "5,000");
    // BarPercent holds degrees, not percent: 72 + 144 + 36 + 108 = 360. Position 1 is left out of
    // the sum because its amount is 0.
    EXPECT_EQ(w->BarPercent[0] + w->BarPercent[2] + w->BarPercent[3] + w->BarPercent[4], 360);
    EXPECT_EQ(w->BarPercent[22], 0);
    EXPECT_EQ(w->scene().upperBound("lblMiniHelp"), 1);
    EXPECT_TRUE(w->Timer1.isActive());
}

TEST_F(ItemBarTuki, AxisOfTheExample34567)
{
    GraphWindow *w = month({34567});
    EXPECT_EQ(texts(w, "DegreesCaption", 1, 3), QStringList({"3,500", "7,000", "10,500"}));
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "35,000");
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(w->el("DegreesCaption", k)->Top, 323 - 32 * (k - 1)) << k;
        EXPECT_EQ(w->el("DegreesCaption", k)->Left, 10);
        EXPECT_DOUBLE_EQ(w->el("XaLine", k)->Y1, 330 - 32 * (k - 1)) << k;
        EXPECT_TRUE(w->el("XaLine", k)->Visible);
        EXPECT_EQ(w->el("RDegreesCaption", k)->Left, 431);
        EXPECT_EQ(w->el("RDegreesCaption", k)->Top, w->el("DegreesCaption", k)->Top);
    }
    EXPECT_DOUBLE_EQ(w->el("XaLine", 1)->X1, 76);
    EXPECT_DOUBLE_EQ(w->el("XaLine", 1)->X2, 450);
    // 3,500 of 34,567 is 10.125 %; step 10 reads 101.3.
    EXPECT_EQ(w->el("RDegreesCaption", 1)->Text, "10.1");
    // The right axis reads the same lines as shares of the total, so it passes 100 whenever the
    // top of the axis lies above that total.
    EXPECT_EQ(w->el("RDegreesCaption", 10)->Text, "101.3");
    EXPECT_EQ(w->el("warist", 1)->Text, "100.0%");
    EXPECT_EQ(w->BarPercent[0], 360);
    EXPECT_EQ(w->el("NKingakuCaption")->Text, "34,567");
}

TEST_F(ItemBarTuki, ShareCaptionsAndLabelsInFixedPoint)
{
    // A total of 50,000 with a step of 5,000: whole shares read "10.0".
    GraphWindow *w = month({50000});
    // FormatFixed alone would leave "10." here; the axis captions must have the missing 0 added.
    EXPECT_EQ(texts(w, "RDegreesCaption", 1, 3), QStringList({"10.0", "20.0", "30.0"}));
    GraphWindow *v = month({123, 872, 5, 0}, 2024, 4);
    // 123 + 872 + 5 = 1,000. The smallest share reads ".5%", as the legend, unlike an amount on
    // the axis, has no leading zero.
    EXPECT_EQ(texts(v, "warist", 1, 4), QStringList({"12.3%", "87.2%", ".5%", "-"}));
    // 499 ×3 and 303: sweeps 100, 100, 100, 61 evened out to 100, 100, 99, 61.
    GraphWindow *p = month({499, 499, 499, 303}, 2024, 5);
    // The exact sweeps are 99.8 degrees three times and 60.6. Rounded one by one they make 361,
    // one degree too many for the circle.
    EXPECT_EQ((QList<qint64>{p->BarPercent[0], p->BarPercent[1], p->BarPercent[2], p->BarPercent[3]}),
              (QList<qint64>{100, 100, 99, 61}));
}

TEST_F(ItemBarTuki, NoDataWhenEveryAmountIsZeroOrNoExpenseRow)
{
    // The rows exist but hold nothing to draw; month({}) below reaches the same result without a
    // single expense row.
    GraphWindow *w = month({0, 0, 0});
    EXPECT_EQ(w->windowTitle(), "データなし");
    EXPECT_EQ(w->Width(), 510);
    EXPECT_EQ(w->el("lblnodata")->Text, "データがありません");
    EXPECT_EQ(w->scene().upperBound("BarRectangle"), 0);
    EXPECT_EQ(w->scene().upperBound("lblMiniHelp"), 0);
    EXPECT_TRUE(w->Timer1.isActive());
    QPointer<GraphWindow> first = w;
    GraphWindow *second = month({});
    // Deferred deletions wait for an event loop, which a test body does not run, so they are sent
    // by hand. Without this the QPointer would still hold the replaced window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->windowTitle(), "データなし");
}

TEST_F(ItemBarTuki, OnlyNegativeAmountsDrawBarsAndAPaleDisc)
{
    // Negative amounts still count as data, so bars are drawn. The shares are based on amounts
    // above zero only; that sum is 0 here, which leaves no pie, no legend shares and no share
    // axis.
    GraphWindow *w = month({-300, 0, -1200});
    EXPECT_EQ(w->windowTitle(), "グラフ：2024年3月");
    EXPECT_EQ(w->scene().upperBound("BarRectangle"), 3);
    EXPECT_FALSE(w->el("GraphCanvas")->Visible);
    EXPECT_TRUE(w->el("DammyOval")->Visible);
    EXPECT_EQ(w->el("DammyOval")->FillColor.alpha(), 205);
    EXPECT_EQ(w->el("NTukiCaption")->Text, "表示できるデータがありません");
    EXPECT_FALSE(w->el("NKingakuCaption")->Visible);
    EXPECT_TRUE(w->taihiCenterCaption.isEmpty());
    EXPECT_EQ(w->scene().upperBound("warist"), 0);
    EXPECT_EQ(w->scene().upperBound("lblMiniHelp"), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->RealPercent[size_t(i)], 0);
        EXPECT_EQ(w->BarPercent[size_t(i)], 0);
    }
    // The axis reaches below zero only: the zero line is line 8, bars hang
    // from it, the share axis is empty.
    EXPECT_EQ(w->ZeroIti, 8);
    // This is the last pixel row above the zero line. A standing bar ends there and a hanging bar
    // starts one row below, so the two never overlap.
    const qint64 zeroY = qint64(std::trunc(w->el("XaLine", 8)->Y1 - 1));
    EXPECT_EQ(w->el("BarRectangle", 1)->Top, zeroY + 1);
    EXPECT_EQ(w->el("BarRectangle", 3)->Top, zeroY + 1);
    EXPECT_EQ(w->el("BarRectangle", 2)->Height, 0);
    EXPECT_TRUE(w->el("RDegreesCaption", 1)->Text.isEmpty());
    EXPECT_TRUE(w->el("YRTanI")->Text.isEmpty());
}

TEST_F(ItemBarTuki, NegativeAmongPositiveRaisesTheZeroLine)
{
    GraphWindow *w = month({1000, -100, 400});
    EXPECT_EQ(w->ZeroIti, 2);
    EXPECT_DOUBLE_EQ(w->HenkanHeight, 0.8);
    const qint64 zeroY = qint64(std::trunc(w->el("XaLine", 2)->Y1 - 1));
    const Kit::Element *up = w->el("BarRectangle", 1), *down = w->el("BarRectangle", 2);
    EXPECT_EQ(up->Height, int(std::trunc((1000 * 320.0 / 1000 + 1) * 0.8)));
    EXPECT_EQ(up->Top, zeroY - up->Height);
    EXPECT_EQ(down->Top, zeroY + 1);
    // RealPercent is in tenths of a percent and keeps its sign: -100 / 1,400 is -7.1%. The base is
    // 1,000 + 400, without the negative amount. The legend still shows only a dash.
    EXPECT_EQ(w->RealPercent[1], -71); // -100 of 1,400
    EXPECT_EQ(w->el("warist", 2)->Text, "-");
}

TEST_F(ItemBarTuki, TwentyThreeAndTwentyFiveRowsMergeIntoTheLastPosition)
{
    addItems(25);
    for (int n : {21, 22, 23, 25}) {
        // n - 16 gives each pass its own month (5, 6, 7 and 9), so no graph replaces the one
        // before it; the 7 in the help text for 23 rows comes from here.
        GraphWindow *w = month(QList<qint64>(n, 1000), 2024, n - 16);
        SCOPED_TRACE(n);
        // There are at most 22 positions. Up to 22 rows each item has its own; from 23 on, row 22
        // and all later rows share position 21, while the total still counts every row.
        EXPECT_EQ(w->RNOfDe, qMin(n, 22) - 1);
        EXPECT_EQ(w->scene().upperBound("BarRectangle"), qMin(n, 22));
        EXPECT_EQ(w->el("NKingakuCaption")->Text, App.AddCommas(1000 * n, false));
        if (n == 21) {
            EXPECT_TRUE(w->KariSisyutuKoumoku[21].isEmpty());
            EXPECT_TRUE(w->sonotaList.isEmpty());
        } else if (n == 22) {
            EXPECT_EQ(w->KariSisyutuKoumoku[21], "X22");
            EXPECT_TRUE(w->sonotaList.isEmpty());
        } else if (n == 23) {
            EXPECT_EQ(w->KariSisyutuKoumoku[21], "その他合算（X22 X23）");
            // sonotaList is filled only when rows were really merged, and it has a comma at both
            // ends. sonotaIDs() reads the IDs back from it.
            EXPECT_EQ(w->sonotaList, ",22,23,");
            EXPECT_EQ(w->strHelpBarRect[22], "2024<kugiri>7<kugiri>その他合算（X22 X23）<kugiri>2,000円");
            // The merged position holds 2,000 of 23,000, which is 8.7%.
            EXPECT_EQ(w->el("warist", 22)->Text, "8.7%");
        } else {
            EXPECT_EQ(w->KariSisyutuKoumoku[21], "その他合算（X22 X23 X24 X25）");
            EXPECT_EQ(w->sonotaList, ",22,23,24,25,");
            EXPECT_EQ(w->el("gakust", 22)->Text, "4,000円");
            EXPECT_EQ(w->el("ColorCaption", 21)->Text, "その他合算（X22 X23 X24 X25）");
            EXPECT_EQ(w->el("BarRectangle", 1)->Width, 11);
        }
    }
}

TEST_F(ItemBarTuki, MergedStateNeverGuessedFromAName)
{
    addItems(23);
    // Item 22 now bears the very words that begin a merged caption. With 22 rows it is still an
    // ordinary item, and only the empty sonotaList shows that; with 23 rows its name appears
    // inside the brackets like any other.
    execBook("UPDATE Hiyo SET Kamoku = ? WHERE HiyoID = 22", {QStringLiteral("その他合算")});
    GraphWindow *w = month(QList<qint64>(22, 1000));
    EXPECT_EQ(w->KariSisyutuKoumoku[21], "その他合算");
    EXPECT_TRUE(w->sonotaList.isEmpty());
    GraphWindow *m = month(QList<qint64>(23, 1000), 2024, 6);
    EXPECT_EQ(m->KariSisyutuKoumoku[21], "その他合算（その他合算 X23）");
    EXPECT_EQ(m->sonotaList, ",22,23,");
}

TEST_F(ItemBarTuki, ScanTakesExpenseRowsWhereverTheyStand)
{
    // A list sorted so that an expense row comes first.
    ReportGraphSource s;
    // The kind alone decides what is taken, and positions follow the order of the rows rather than
    // the IDs: item 2 comes first. The income of 9,000 stays out of the total of 700 + 300.
    s.rows << gekkeiRow(2, "4", "700") << gekkeiRow(1, "3", "9,000") << gekkeiRow(0, "5", "")
           << gekkeiRow(1, "4", "300");
    GraphWindow *w = newWindow();
    ItemBarGraphs::MakeBouGraphTukiFromGekkei(*w, 2024, 12, s);
    EXPECT_EQ(w->RNOfDe, 1);
    EXPECT_EQ(w->KariSisyutuKoumoku[0], KanjoKamokuModule::LookupKamokuMei(4, 2).name);
    EXPECT_EQ(w->KariSisyutuKoumoku[1], "食費");
    EXPECT_EQ(w->el("NKingakuCaption")->Text, "1,000");
    EXPECT_EQ(w->el("NTukiCaption")->Text, "2024/12");
}

TEST_F(ItemBarTuki, WholeYearFromTheYearlyTable)
{
    ReportGraphSource s;
    s.rows << nenkeiRow("1", "", "計") << nenkeiRow("3", "給料", "100,000") << nenkeiRow("4", "食費", "12,000")
           << nenkeiRow("4", "住居費", "6,000") << nenkeiRow("6", "支出計", "18,000");
    // Gives 食費 an amount in column 5, the first month; 住居費 stays blank there.
    s.rows[2][5] = "999";
    GraphWindow *w = newWindow();
    // Month 13 stands for the whole year and goes with column 17. The window keeps 13 in
    // GraphMonth but 0 in wTuki, and the month field of the help texts is left empty.
    ItemBarGraphs::MakeBouGraphTukiFromNenkei(*w, 2024, 13, 17, s);
    EXPECT_EQ(w->windowTitle(), "グラフ：2024年（年間）");
    EXPECT_EQ(w->wTuki, 0);
    EXPECT_EQ(w->GraphMonth, 13);
    EXPECT_FALSE(w->el("NMonthCaption")->Visible);
    EXPECT_EQ(w->strHelpBarRect[1], "2024<kugiri><kugiri>食費<kugiri>12,000円");
    EXPECT_EQ(w->el("NTukiCaption")->Text, "2024");
    EXPECT_EQ(w->el("NKingakuCaption")->Text, "18,000");
    // One month's column of the same table.
    GraphWindow *m = newWindow();
    ItemBarGraphs::MakeBouGraphTukiFromNenkei(*m, 2024, 1, 5, s);
    EXPECT_EQ(m->windowTitle(), "グラフ：2024年1月");
    // The blank cell of 住居費 counts as 0, so the total is 999, yet the item keeps its position.
    EXPECT_EQ(m->el("NKingakuCaption")->Text, "999");
    EXPECT_EQ(m->KariSisyutuKoumoku[1], "住居費");
}

TEST_F(ItemBarTuki, YearlyMergeLooksUpEveryIdByName)
{
    addItems(23);
    ReportGraphSource s;
    // The names are taken from the same lookup the book answers, so that each one can be traced
    // back to its ID; the rows hold nothing else to identify the item.
    s.rows << nenkeiRow("1", "", "");
    for (int i = 1; i <= 23; ++i)
        s.rows << nenkeiRow("4", KanjoKamokuModule::LookupKamokuMei(4, i).name, "10");
    GraphWindow *w = newWindow();
    ItemBarGraphs::MakeBouGraphTukiFromNenkei(*w, 2024, 13, 17, s);
    EXPECT_EQ(w->sonotaList, ",22,23,");
    EXPECT_EQ(w->KariSisyutuKoumoku[21], "その他合算（X22 X23）");
}

TEST_F(ItemBarTuki, SameMonthAgainReplacesTheOpenGraph)
{
    // A QPointer turns null once its window is destroyed, which is how the test sees that the
    // older graph of the month is gone.
    QPointer<GraphWindow> first = month({100});
    GraphWindow *second = month({200});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->windowTitle(), "グラフ：2024年3月");
}

} // namespace

namespace {

// What the builder leaves is what the window's clicks use: an item's bar
// opens its detail, the merged bar searches the merged items.
TEST_F(ItemBarTuki, BarClicksReachTheDetailAndTheMergedSearch)
{
    addItems(23);
    GraphWindow *w = month(QList<qint64>(23, 1000));
    w->BarRectangle_MouseDown(*w->el("BarRectangle", 1), 1, 1);
    ASSERT_EQ(details_.size(), 1u);
    EXPECT_EQ(details_[0].kanjo, 4);
    EXPECT_EQ(details_[0].kamoku, 1);
    EXPECT_EQ(details_[0].nen, 2024);
    EXPECT_EQ(details_[0].tuki, 3);
    // Bar 22 stands for several items, so it starts a search over the merged IDs instead of
    // opening the detail of one item.
    w->BarRectangle_MouseDown(*w->el("BarRectangle", 22), 1, 1);
    ASSERT_EQ(finds_.size(), 1);
    EXPECT_EQ(finds_[0], "費目別明細：その他合算（X22 X23） 2024年3月");
    EXPECT_EQ(w->sonotaIDs(), (QList<qint64>{22, 23}));
}

} // namespace

namespace {

TEST_F(ItemBarTuki, SubUnitAmountsKeepTheirHundredths)
{
    // With Gaika set, amounts are counted in hundredths: 3456750 is 34,567.50. Shares are ratios
    // and do not change.
    App.Gaika = true;
    GraphWindow *w = month({3456750});
    EXPECT_EQ(w->el("DegreesCaption", 1)->Text, "3,500.00");
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "35,000.00");
    EXPECT_EQ(w->el("RDegreesCaption", 1)->Text, "10.1");
    EXPECT_EQ(w->el("NKingakuCaption")->Text, "34,567.50");
    EXPECT_EQ(w->strHelpBarRect[1], "2024<kugiri>3<kugiri>食費<kugiri>34,567.50円");
    // App is shared by all tests, so the flag must go back. Only EXPECTs stand before this line,
    // so a failed check still gets here.
    App.Gaika = false;
}

// An axis says an amount below 1 with its whole part, never ".08".
TEST_F(ItemBarTuki, SubUnitAxisCaptionsKeepTheirLeadingZero)
{
    App.Gaika = true;
    GraphWindow *w = month({85});
    // A tenth of 85 is cut to a step of 8 hundredths, so the tenth caption reads 0.80 and not
    // 0.85.
    EXPECT_EQ(w->el("DegreesCaption", 1)->Text, "0.08");
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "0.80");
    App.Gaika = false;
}

TEST_F(ItemBarTuki, ScanTotalsBeyondTheRangeFail)
{
    addItems(25);
    // Two of these amounts together already exceed the range of qint64, about 9.22 × 10^18, so
    // every sum over the rows overflows.
    const qint64 big = 5'000'000'000'000'000'000;
    const qint64 fail = TomekariApp::KeisanHuno;
    struct Case {
        qint64 each;   // the amount of each of 25 expense rows
        qint64 total;  // the sum of the amounts above zero
        qint64 merged; // rows 22 to 25 at the last position
    } cases[] = {
        {big, fail, fail},
        {-big, fail, fail}, // the merged position's amount is unknown, so is the total
        {1000, 25000, 4000},
    };
    for (const Case &c : cases) {
        // Only amounts above zero enter the total, so with -big nothing would overflow there; it
        // fails because the sum of rows 22 to 25 does. With 1,000 each, the 25 rows give 25,000
        // and the last four 4,000.
        const ItemScan s = scanExpenseRows(monthly(QList<qint64>(25, c.each)), 0, 8, gekkeiReader());
        EXPECT_EQ(s.total, c.total) << c.each;
        EXPECT_EQ(s.amount[21], c.merged) << c.each;
        EXPECT_TRUE(s.merged) << c.each;
        EXPECT_EQ(s.failed, c.total == fail) << c.each;
    }
    // A cell that reads 計算不能 leaves the extremes alone.
    const ItemScan s = scanExpenseRows(monthly({1000, fail, -500}), 0, 8, gekkeiReader());
    EXPECT_EQ(s.amount[1], fail);
    EXPECT_EQ(s.total, fail);
    EXPECT_EQ(s.max, 1000);
    // min holds the size of the lowest amount without its sign: -500 gives 500.
    EXPECT_EQ(s.min, 500);
    EXPECT_TRUE(s.failed);
    EXPECT_FALSE(s.noData());
    // Three scans failed in this test, yet only one message may appear for them.
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
}

// An item of the month whose name cannot be read, drawn or merged into the
// last position: no bar is drawn with its caption blank, the graph is not
// built and says it once.
TEST_F(ItemBarTuki, AnItemThatCannotBeReadIsNotBuilt)
{
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    // The damage comes after the many items are added, so that it hits some of them and the
    // default items stay readable. The check on lost guards the call of first() below.
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    // Row 1 has a position of its own, and row 24 falls into the merged one; both ways of reading
    // a name must stop the build.
    for (const int at : {1, 24}) {
        // Drops what the setup or the previous pass left behind, so that the count of 1 belongs to
        // this build alone.
        Platform::recordedMessages().clear();
        ReportGraphSource s;
        // Items of the default chart elsewhere, so that the merged
        // position's ID is found by its name before the damaged page.
        for (int i = 0; i < 25; ++i)
            s.rows << gekkeiRow(i == at ? lost.first() : i % 15 + 1, "4", "1,000");
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphTukiFromGekkei(*w, 2024, 3, s);
        ASSERT_EQ(shownMessages().size(), 1) << at;
        EXPECT_TRUE(shownMessages().first().endsWith("malformed）")) << shownMessages().first().toStdString();
        EXPECT_EQ(w->scene().upperBound("BarRectangle"), 0) << at;
        EXPECT_TRUE(w->KariSisyutuKoumoku[0].isEmpty()) << at;
        EXPECT_TRUE(w->sonotaList.isEmpty()) << at;
    }
}

TEST_F(ItemBarTuki, AnAmountThatFailedHasNoBarAndThePieSaysSo)
{
    const qint64 fail = TomekariApp::KeisanHuno;
    // The largest amount that could be read, 2,000, still sets the scale: 1,000 gives 161 pixels
    // and 2,000 gives 321.
    GraphWindow *w = month({1000, fail, 2000});
    EXPECT_EQ(w->el("BarRectangle", 1)->Height, 161);
    EXPECT_EQ(w->el("BarRectangle", 2)->Height, 0);
    EXPECT_EQ(w->el("BarRectangle", 3)->Height, 321);
    EXPECT_EQ(w->strHelpBarRect[2],
              QStringLiteral("2024<kugiri>3<kugiri>%1<kugiri>計算不能").arg(w->KariSisyutuKoumoku[1]));
    EXPECT_EQ(texts(w, "gakust", 1, 3), QStringList({"1,000円", "計算不能", "2,000円"}));
    // The shares' total could not be formed: no shares and no pie, the pale
    // disc says so.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(w->el("RDegreesCaption", k)->Text, "") << k;
    EXPECT_FALSE(w->el("GraphCanvas")->Visible);
    EXPECT_TRUE(w->el("DammyOval")->Visible);
    EXPECT_EQ(w->el("NTukiCaption")->Text, "計算不能");
    EXPECT_EQ(w->scene().upperBound("warist"), 0);
    // Said once for the build, and not again when the window repaints.
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
    // Showing and grabbing the window forces it to paint, which must not report the failure a
    // second time.
    w->show();
    w->grab();
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
    // Only amounts that failed: no bars on a scale of 10, not "no data".
    GraphWindow *v = month({fail}, 2024, 4);
    EXPECT_FALSE(v->el("lblnodata")->Visible);
    EXPECT_EQ(v->el("BarRectangle", 1)->Height, 0);
    EXPECT_EQ(v->el("DegreesCaption", 10)->Text, "10");
}

} // namespace

// One row of the yearly table month by month, built on a fake table.
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "GraphFixture.h"
#include "core/KanjoKamokuModule.h"
#include "ui/graphs/ItemBarGraphs.h"

namespace {

class ItemBarRow : public GraphTest {
protected:
    // A yearly table of `rows` rows whose row `row` is of `kind` (item ID
    // `id`) with the twelve month amounts; every month's expenses are
    // `monthTotal`, the year's the sum.
    static ReportGraphSource table(int rows, int row, const char *kind, qint64 id, const QList<qint64> &months,
                                   qint64 monthTotal = 1000)
    {
        ReportGraphSource s;
        s.NowYear = 2023;
        for (int r = 0; r < rows; ++r)
            s.rows << QStringList(18);
        s.rows[0][1] = "1";
        QStringList &x = s.rows[row];
        x[1] = QString::fromLatin1(kind);
        x[2] = QString::number(id);
        qint64 total = 0;
        for (int m = 0; m < 12; ++m) {
            const qint64 a = m < months.size() ? months[m] : 0;
            x[5 + m] = App.AddCommas(a, false);
            total += a;
            s.KeiShisyutsu[size_t(5 + m)] = monthTotal;
            s.KeiSyunyu[size_t(5 + m)] = monthTotal;
        }
        x[17] = App.AddCommas(total, false);
        s.KeiShisyutsu[17] = 12 * monthTotal;
        return s;
    }
    static int firstExpenseRow() { return int(ShownItems(3)) + 2; }
    GraphWindow *build(const ReportGraphSource &s, int row)
    {
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphHimokuSuii(*w, s, row);
        return w;
    }
};

TEST_F(ItemBarRow, ColourSlotsByRow)
{
    const int e = firstExpenseRow();
    struct Case {
        int row;
        const char *kind;
        qint64 slot;
    } cases[] = {{e, "4", 0},
                 {e + 20, "4", 20},
                 {e + 21, "4", 21},
                 {1, "3", 21},
                 {e - 1, "5", 21},
                 {e + 30, "6", 21},
                 // A row number whose low byte would read as the first expense item.
                 {256 + e, "4", 21}};
    int year = 2000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        ReportGraphSource s = table(300, c.row, c.kind, 1, {100});
        s.NowYear = year++;
        GraphWindow *w = build(s, c.row);
        EXPECT_EQ(w->GraphKamoku, c.slot);
        EXPECT_EQ(w->mEnter, c.slot);
        const bool rings = c.slot != 21;
        EXPECT_EQ(w->el("YRTanI")->Visible, rings);
        EXPECT_EQ(w->scene().upperBound("PercentRectangle"), rings ? 24 : 0);
        EXPECT_EQ(w->scene().upperBound("GraphCanvas"), rings ? 12 : 0);
        EXPECT_TRUE(w->el("enBtn", 0)->Visible);
        EXPECT_EQ(w->el("YTanI")->Text, QString(c.kind == QLatin1String("4") ? "支出額（円)" : "金額（円)"));
    }
}

TEST_F(ItemBarRow, AxisBarsTitleAndKeys)
{
    const int e = firstExpenseRow();
    GraphWindow *w = build(table(e + 5, e, "4", 1, {0, 0, 0, 12345, 1}, 20000), e);
    EXPECT_EQ(w->windowTitle(), "グラフ：食費 2023年　");
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "15,000");
    EXPECT_EQ(w->el("BarRectangle", 4)->Height, 264);
    EXPECT_EQ(w->el("BarRectangle", 4)->Top, 99);
    EXPECT_EQ(w->el("BarRectangle", 5)->Height, 1);
    EXPECT_EQ(w->el("BarRectangle", 1)->Height, 0);
    EXPECT_TRUE(w->el("BarRectangle", 1)->Visible);
    EXPECT_EQ(w->el("BarRectangle", 1)->Left, 86);
    EXPECT_EQ(w->el("BarRectangle", 2)->Left, 116);
    EXPECT_TRUE(w->strHelpBarRect[4].startsWith("2023<kugiri>4<kugiri>食費<kugiri>12,345円"));
    EXPECT_EQ(w->strHelpBarRect[0], "2023<kugiri><kugiri>食費<kugiri>12,346円");
    EXPECT_EQ(w->el("YRTanI")->Text, "全支出に占める 食費 の割合");
    EXPECT_EQ(w->Width(), 920);
    EXPECT_TRUE(w->Timer1.isActive());

    App.SimeTuki = 3;
    GraphWindow *v = build(table(e + 5, e, "4", 1, {100}), e);
    EXPECT_EQ(v->windowTitle(), "グラフ：食費 2023年4月〜2024年3月");
    EXPECT_EQ(v->el("MonthCaption", 1)->Text, "4");
    EXPECT_EQ(v->el("MonthCaption", 10)->Text, "1");
    EXPECT_TRUE(v->strHelpBarRect[9].startsWith("2023<kugiri>12<kugiri>"));
    EXPECT_TRUE(v->strHelpBarRect[10].startsWith("2024<kugiri>1<kugiri>"));
    EXPECT_EQ(v->el("NMonthCaption", 1)->Text, "4");  // top-left ring
    EXPECT_EQ(v->el("NMonthCaption", 12)->Text, "3"); // left column, second row
    App.SimeTuki = 12;
}

TEST_F(ItemBarRow, RingSharesAndTheBandChart)
{
    const int e = firstExpenseRow();
    // 125 of 1,000 in month 1, nothing in month 2.
    GraphWindow *w = build(table(e + 3, e + 2, "4", 3, {125, 0, 1000}), e + 2);
    const qint64 K = 2;
    EXPECT_EQ(w->BarPercent[size_t(23 + K)], 45);
    EXPECT_EQ(w->BarPercent[size_t(23 + 21)], 315);
    EXPECT_EQ(w->RealPercent[size_t(23 + K)], 125);
    EXPECT_EQ(w->RealPercent[size_t(23 + 21)], 875);
    EXPECT_TRUE(w->BoolOvalZeroHyoji[2]);
    EXPECT_FALSE(w->BoolOvalZeroHyoji[1]);
    EXPECT_FALSE(w->el("GraphCanvas", 2)->Visible);
    EXPECT_TRUE(w->el("DammyOval", 2)->Visible);
    // The year: 1,125 of 12,000.
    EXPECT_EQ(w->RealPercent[size_t(K)], 94);
    EXPECT_EQ(w->BarPercent[size_t(K)] + w->BarPercent[21], 360);
    // Band chart: item below, rest above, H high together.
    const Kit::Element *item1 = w->el("PercentRectangle", 1), *rest1 = w->el("PercentRectangle", 13);
    const int H = int(w->el("YPLine")->Y2 - w->el("RYLine")->Y1);
    EXPECT_EQ(item1->Height, int(H * 0.125));
    EXPECT_EQ(rest1->Height, H - item1->Height);
    EXPECT_EQ(item1->Top, rest1->Top + rest1->Height);
    EXPECT_FALSE(w->el("PercentRectangle", 2)->Visible);
    EXPECT_TRUE(w->strHelpBarRect[1].endsWith("125円（12.5%）"));
    EXPECT_TRUE(w->strHelpBarRect[2].endsWith("（ - ）"));
    EXPECT_TRUE(w->strHelpBarRect[3].endsWith("（100%）"));
    EXPECT_EQ(w->el("PDegreesCaption", 10)->Text, "100");

    // A year whose expenses are zero leaves the year ring empty.
    ReportGraphSource z = table(e + 3, e + 2, "4", 3, {125});
    z.KeiShisyutsu[17] = 0;
    z.NowYear = 2024;
    GraphWindow *y = build(z, e + 2);
    EXPECT_EQ(y->BarPercent[size_t(K)], 0);
    EXPECT_EQ(y->BarPercent[21], 0);
    EXPECT_EQ(y->RealPercent[size_t(K)], 0);
    // A month share above the whole is kept to the whole.
    ReportGraphSource big = table(e + 3, e + 2, "4", 3, {1500});
    big.NowYear = 2025;
    GraphWindow *b = build(big, e + 2);
    EXPECT_EQ(b->RealPercent[size_t(23 + K)], 1000);
    EXPECT_EQ(b->BarPercent[size_t(23 + 21)], 0);
    EXPECT_LE(b->el("PercentRectangle", 1)->Height, H);
}

// A month the yearly report could not add up: the item's amount that failed
// has no bar and no share; a month whose expenses' total failed has the
// item's bar but no share.
TEST_F(ItemBarRow, MonthsThatFailedHaveNoBarOrShare)
{
    const int e = firstExpenseRow();
    ReportGraphSource s = table(e + 3, e + 2, "4", 3, {125, 0, 1000, 250});
    s.rows[e + 2][6] = TomekariApp::KeisanHunoText(); // month 2
    s.rows[e + 2][17] = TomekariApp::KeisanHunoText();
    s.KeiShisyutsu[8] = TomekariApp::KeisanHuno; // month 4's expenses
    GraphWindow *w = build(s, e + 2);
    EXPECT_EQ(w->el("BarRectangle", 2)->Height, 0);
    EXPECT_EQ(w->el("BarRectangle", 3)->Height, 321); // the scale is month 3's 1,000
    EXPECT_EQ(w->el("BarRectangle", 4)->Height, 81);
    const QString name = KanjoKamokuModule::LookupKamokuMei(4, 3).name;
    EXPECT_EQ(w->strHelpBarRect[2], "2023<kugiri>2<kugiri>" + name + "<kugiri>計算不能（ - ）");
    EXPECT_TRUE(w->strHelpBarRect[4].endsWith("250円（ - ）"));
    EXPECT_TRUE(w->BoolOvalZeroHyoji[2]);
    EXPECT_TRUE(w->BoolOvalZeroHyoji[4]);
    EXPECT_FALSE(w->el("PercentRectangle", 2)->Visible);
    EXPECT_FALSE(w->el("PercentRectangle", 16)->Visible); // month 4's rest of the expenses
    // The year: no share, its help says so.
    EXPECT_EQ(w->RealPercent[2], 0);
    EXPECT_EQ(w->strHelpBarRect[0], "2023<kugiri><kugiri>" + name + "<kugiri>計算不能");
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
}

TEST_F(ItemBarRow, ZeroLineOfNegativeMonths)
{
    const int e = firstExpenseRow();
    // Only a loss: zero on line 8, the bar 311 then 248 high, hanging from it.
    App.BoolGraphZeroSita = true;
    GraphWindow *w = build(table(e + 1, e - 1, "5", 0, {-3400}), e - 1);
    EXPECT_EQ(w->ZeroIti, 8);
    EXPECT_EQ(w->el("BarRectangle", 1)->Height, 248);
    EXPECT_EQ(w->el("BarRectangle", 1)->Top, 106);
    // 差引 with a loss: the hanging bar takes the expense colour.
    ReportGraphSource d = table(e + 30, e + 25, "7", 0, {10000, -100, 0});
    GraphWindow *v = build(d, e + 25);
    EXPECT_EQ(v->el("BarRectangle", 1)->FillColor, AppearanceModule::NenIriMojiColor);
    EXPECT_EQ(v->el("BarRectangle", 2)->FillColor, AppearanceModule::NenDeMojiColor);

    // Not downward: every bar rises from the x axis; zero is on line 2, which
    // is the line coloured and reached by a month of 0.
    App.BoolGraphZeroSita = false;
    d.NowYear = 2022;
    GraphWindow *u = build(d, e + 25);
    EXPECT_EQ(u->ZeroIti, 2);
    EXPECT_EQ(u->el("XaLine", 2)->BorderColor, AppearanceModule::NenDeMojiColor);
    EXPECT_NE(u->el("XaLine", 5)->BorderColor, AppearanceModule::NenDeMojiColor);
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(u->el("BarRectangle", m)->Top + u->el("BarRectangle", m)->Height, 363) << m;
    EXPECT_EQ(u->el("BarRectangle", 3)->Top, int(std::trunc(u->el("XaLine", 2)->Y1)));

    // The pointer passing over a bar leaves it in the colour it was drawn
    // in, in both ways of drawing: the month of 0 too.
    for (const bool below : {true, false}) {
        App.BoolGraphZeroSita = below;
        GraphWindow *g = build(d, e + 25);
        g->show();
        g->activateWindow();
        for (int m = 1; m <= 12; ++m) {
            Kit::Element &bar = *g->el("BarRectangle", m);
            const QColor drawn = bar.FillColor;
            EXPECT_EQ(drawn, m == 2 ? AppearanceModule::NenDeMojiColor : AppearanceModule::NenIriMojiColor) << m;
            g->BarRectangle_MouseEnter(bar);
            g->BarRectangle_MouseExit(bar);
            EXPECT_EQ(bar.FillColor, drawn) << "month " << m << (below ? " hanging" : " standing");
        }
    }
}

// The left axis for axis tops of 150,000, 15 and below 10: ten captions a
// step apart, each top taken from the one below, the lines keeping their
// fractions.
TEST_F(ItemBarRow, AxisCaptionsAndLinesForEachStep)
{
    const int e = firstExpenseRow();
    struct Case {
        qint64 amount;
        QStringList texts;
        QList<int> tops;
        double lineStep; // pixels between grid lines
    } cases[] = {
        {150000,
         {"15,000", "30,000", "45,000", "60,000", "75,000", "90,000", "105,000", "120,000", "135,000", "150,000"},
         {323, 291, 259, 227, 195, 163, 131, 99, 67, 35},
         32},
        {15,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {333, 311, 289, 267, 245, 223, 201, 179, 157, 135},
         320.0 / 15},
        // A step of 0: every caption at the foot reads the amount 0 (empty).
        {7, QStringList(10, QString()), QList<int>(10, 355), 0},
    };
    int year = 2010;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        ReportGraphSource s = table(e + 1, e, "4", 1, {c.amount});
        s.NowYear = year++;
        GraphWindow *w = build(s, e);
        EXPECT_EQ(texts(w, "DegreesCaption", 1, 10), c.texts);
        for (int k = 1; k <= 10; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(w->el("DegreesCaption", k)->Top, c.tops[k - 1]);
            EXPECT_EQ(w->el("DegreesCaption", k)->Left, 10);
            EXPECT_NEAR(w->el("XaLine", k)->Y1, 362 - k * c.lineStep, 1e-9);
            EXPECT_DOUBLE_EQ(w->el("XaLine", k)->X1, 76);
            EXPECT_DOUBLE_EQ(w->el("XaLine", k)->X2, 450);
            EXPECT_TRUE(w->el("XaLine", k)->Visible);
        }
        EXPECT_EQ(w->el("DegreesCaption", 11), nullptr);
    }
}

// With the closing month 3 the months after the turn of the year carry the
// next year in their keys, and the month rings go clockwise round the square
// from its top-left corner.
TEST_F(ItemBarRow, KeysAndRingsOfAYearClosingInMarch)
{
    App.SimeTuki = 3;
    const int e = firstExpenseRow();
    GraphWindow *w = build(table(e + 1, e, "4", 1, {100, 200}), e);
    const int months[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};
    const int cell[12][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2},
                             {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}};
    const int L = int(w->el("RYLine")->X1) + 64;
    for (int c = 1; c <= 12; ++c) {
        SCOPED_TRACE(c);
        const int m = months[c - 1];
        EXPECT_EQ(w->strHelpBarRect[size_t(c)].section("<kugiri>", 0, 1),
                  QStringLiteral("%1<kugiri>%2").arg(m <= 3 ? 2024 : 2023).arg(m));
        EXPECT_EQ(w->el("MonthCaption", c)->Text, QString::number(m));
        EXPECT_EQ(w->el("PMonthCaption", c)->Text, QString::number(m));
        EXPECT_EQ(w->el("NMonthCaption", c)->Text, QString::number(m));
        EXPECT_EQ(w->el("GraphCanvas", c)->Left, L + 92 * cell[c - 1][0]);
        EXPECT_EQ(w->el("GraphCanvas", c)->Top, 36 + 92 * cell[c - 1][1]);
    }
    EXPECT_EQ(w->el("GraphCanvas")->Left, L + 92);
    EXPECT_EQ(w->el("GraphCanvas")->Top, 128);
    EXPECT_EQ(w->el("NMonthCaption")->Text, "2023");
    App.SimeTuki = 12;
}

// A count of income items that cannot be read would give the row another
// item's colour and ring slot: the build stops after the count's message.
TEST_F(ItemBarRow, AnUnreadIncomeCountStopsTheBuild)
{
    const int e = firstExpenseRow();
    const ReportGraphSource s = table(e + 1, e, "4", 1, {100});
    GraphWindow *w = newWindow();
    execBook("DROP TABLE Syueki");
    ItemBarGraphs::MakeBouGraphHimokuSuii(*w, s, e);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().endsWith("（表「Syueki」がありません）")) << shownMessages().first().toStdString();
    // The window says 計算不能 under the row's title, as a list whose sums
    // failed does, never an empty graph.
    EXPECT_EQ(w->windowTitle(), "グラフ：食費 2023年　");
    EXPECT_TRUE(w->el("lblnodata")->Visible);
    EXPECT_EQ(w->el("lblnodata")->Text, TomekariApp::KeisanHunoText());
    EXPECT_EQ(w->scene().upperBound("BarRectangle"), 0);
    EXPECT_EQ(w->scene().upperBound("DegreesCaption"), 0);
    EXPECT_FALSE(w->el("enBtn", 1)->Visible);
}

// An item whose name cannot be read titles no graph: the build stops after
// saying it once.
TEST_F(ItemBarRow, AnItemThatCannotBeReadStopsTheBuild)
{
    const int e = firstExpenseRow();
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    Platform::recordedMessages().clear();
    const ReportGraphSource s = table(e + 1, e, "4", lost.first(), {100});
    GraphWindow *w = newWindow();
    const QString designTitle = w->windowTitle();
    ItemBarGraphs::MakeBouGraphHimokuSuii(*w, s, e);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().endsWith("malformed）")) << shownMessages().first().toStdString();
    EXPECT_EQ(w->windowTitle(), designTitle);
    EXPECT_EQ(w->el("lblnodata")->Text, TomekariApp::KeisanHunoText());
    EXPECT_EQ(w->scene().upperBound("BarRectangle"), 0);
}

TEST_F(ItemBarRow, NoDataRow)
{
    const int e = firstExpenseRow();
    GraphWindow *w = build(table(e + 1, e, "4", 1, {}), e);
    EXPECT_EQ(w->windowTitle(), "データなし");
    EXPECT_TRUE(w->Timer1.isActive());
}

} // namespace

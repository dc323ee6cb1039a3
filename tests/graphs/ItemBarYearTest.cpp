// The all-items graph of a year, built on a fake yearly table.
#include "GraphFixture.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

namespace {

class ItemBarYear : public GraphTest {
protected:
    // Shows the expense items 1..n only.
    static void showExpenseItems(int n)
    {
        execBook("UPDATE Hiyo SET Sakujo = CASE WHEN HiyoID <= ? THEN 0 ELSE 1 END", {n});
    }
    // A yearly table: heading, one income row and its total, the expense
    // rows (names A, B, … and twelve month amounts each), the totals below.
    static ReportGraphSource year(const QList<QList<qint64>> &items, qint64 nowYear = 2020)
    {
        ReportGraphSource s;
        s.NowYear = nowYear;
        auto row = [](const char *kind, const QString &name) {
            QStringList r(18);
            r[1] = QString::fromLatin1(kind);
            r[4] = name;
            return r;
        };
        s.rows << row("1", "") << row("3", "給料") << row("5", "収入計");
        for (int k = 0; k < items.size(); ++k) {
            QStringList r = row("4", QString(QChar('A' + k)));
            qint64 total = 0;
            for (int m = 0; m < 12; ++m) {
                const qint64 a = m < items[k].size() ? items[k][m] : 0;
                r[5 + m] = App.AddCommas(a, false);
                total += a;
                s.KeiShisyutsu[size_t(5 + m)] += a;
                if (a < 0)
                    s.KeiShisyutsuMinus[size_t(5 + m)] += -a;
            }
            r[17] = App.AddCommas(total, false);
            s.KeiShisyutsu[17] += total;
            s.rows << r;
        }
        s.rows << row("6", "支出計") << row("7", "差引") << row("8", "残高");
        return s;
    }
    GraphWindow *build(const ReportGraphSource &s)
    {
        GraphWindow *w = newWindow();
        ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(*w, s);
        return w;
    }
};

TEST_F(ItemBarYear, TitlesPageAndStoredChoice)
{
    showExpenseItems(2);
    for (bool stored : {true, false}) {
        App.BBarGraph = stored;
        App.SimeTuki = 12;
        GraphWindow *w = build(year({{100, 200}, {300}}));
        EXPECT_EQ(w->windowTitle(), "グラフ：全費目 2020年");
        EXPECT_EQ(w->el("enPagePanel")->PageValue, 1);
        EXPECT_TRUE(w->el("enBtn", 1)->Value);
        EXPECT_EQ(App.BBarGraph, stored);
    }
    App.SimeTuki = 3;
    GraphWindow *w = build(year({{100, 200}, {300}}));
    EXPECT_EQ(w->windowTitle(), "グラフ：全費目 2020年4月〜2021年3月");
    // Columns 4 … 12, 1 … 3, then the average; keys carry the calendar year.
    EXPECT_EQ(texts(w, "MonthCaption", 1, 13),
              QStringList({"4", "5", "6", "7", "8", "9", "10", "11", "12", "1", "2", "3", "平均"}));
    EXPECT_EQ(w->strHelpBarRect[1], "2020<kugiri>4<kugiri>A<kugiri>100円（25%）");
    EXPECT_EQ(w->strHelpBarRect[3], "2020<kugiri>5<kugiri>A<kugiri>200円（100%）");
    EXPECT_EQ(w->strHelpBarRect[4], "2020<kugiri>5<kugiri>B<kugiri>0円（0%）");
    EXPECT_EQ(w->strHelpBarRect[25], "2020<kugiri><kugiri>A<kugiri>（年平均） 150円（50%）");
    EXPECT_EQ(texts(w, "PMonthCaption", 1, 1), QStringList({"4"}));
    EXPECT_EQ(w->el("PMonthCaption", 13)->Text, "年間");
    EXPECT_EQ(w->Width(), 1010);
    EXPECT_EQ(w->el("YRTanI")->Text, "全支出に占める割合（％）");
    App.SimeTuki = 12;
}

TEST_F(ItemBarYear, AxisLabelsForMaxima15And7)
{
    showExpenseItems(1);
    GraphWindow *w = build(year({{15}}));
    EXPECT_EQ(texts(w, "DegreesCaption", 1, 10), QStringList({"1", "3", "4", "6", "7", "9", "10", "12", "13", "15"}));
    for (int k = 1; k <= 10; ++k)
        EXPECT_DOUBLE_EQ(w->el("XaLine", k)->Y1, 362 - 32 * k);
    GraphWindow *v = build(year({{7}}, 2021));
    // A zero amount reads empty.
    EXPECT_EQ(texts(v, "DegreesCaption", 1, 10), QStringList({"", "1", "2", "2", "3", "4", "4", "5", "6", "7"}));
}

TEST_F(ItemBarYear, StacksWithNegativesAndTheBandChartFrame)
{
    showExpenseItems(2);
    GraphWindow *w = build(year({{100}, {-50}}));
    EXPECT_EQ(w->ZeroIti, 5);
    const Kit::Element *pos = w->el("BarRectangle", 1), *neg = w->el("BarRectangle", 2);
    EXPECT_EQ(neg->Height, 80);
    EXPECT_EQ(neg->Top, 202);
    EXPECT_EQ(neg->FillColor, GraphColorModule::getColorUsui(GraphWindow::barColor(1), 100));
    EXPECT_EQ(pos->Height, 160);
    EXPECT_EQ(pos->Top, 41);
    EXPECT_EQ(w->el("MonthCaption", 1)->Top, 369);
    // Month 2 has no spending: hidden, no key; the columns still step by 27.
    EXPECT_FALSE(w->el("BarRectangle", 3)->Visible);
    EXPECT_TRUE(w->strHelpBarRect[3].isEmpty());
    EXPECT_EQ(w->el("BarRectangle", 3)->Left, pos->Left + 27);
    EXPECT_EQ(w->el("BarRectangle", 25)->Left, pos->Left + 336);
    // The frame beside the bars.
    EXPECT_DOUBLE_EQ(w->el("YPLine")->X1, 512);
    EXPECT_DOUBLE_EQ(w->el("XPLine")->X2, 884);
    EXPECT_DOUBLE_EQ(w->el("PXaLine", 10)->Y1, 42);
    EXPECT_EQ(w->el("PDegreesCaption", 1)->Left, 426);
    EXPECT_EQ(w->el("PDegreesCaption", 10)->Text, "100");
    EXPECT_EQ(w->scene().upperBound("PercentRectangle"), 286);
    EXPECT_EQ(w->scene().upperBound("BarRectangle"), 286);
}

TEST_F(ItemBarYear, BandColumnsFillTheHeightExactly)
{
    showExpenseItems(6);
    GraphWindow *three = build(year({{10}, {10}, {10}, {0}, {0}, {0}}));
    QList<int> h;
    for (int k = 1; k <= 3; ++k)
        h << three->el("PercentRectangle", k)->Height;
    EXPECT_EQ(h, QList<int>({106, 107, 107}));
    EXPECT_EQ(three->el("PercentRectangle", 2)->Top, 42 + 106);
    EXPECT_EQ(three->el("PercentRectangle", 3)->Top, 42 + 213);
    EXPECT_TRUE(three->strHelpBarRect[1].endsWith("（33.33%）"));
    EXPECT_FALSE(three->el("PercentRectangle", 4)->Visible);

    GraphWindow *six = build(year({{10}, {10}, {10}, {10}, {10}, {10}}, 2021));
    h.clear();
    for (int k = 1; k <= 6; ++k)
        h << six->el("PercentRectangle", k)->Height;
    EXPECT_EQ(h, QList<int>({54, 54, 53, 53, 53, 53}));
}

TEST_F(ItemBarYear, MergesRowsBeyondTheLastSlotAndReportsFailures)
{
    for (int id = 16; id <= 25; ++id)
        execBook("INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) VALUES (?, ?, 0, 0, ?, 0)",
                 {id, QString(QChar('A' + id - 1)), id});
    for (int id = 1; id <= 15; ++id)
        execBook("UPDATE Hiyo SET Kamoku = ? WHERE HiyoID = ?", {QString(QChar('A' + id - 1)), id});
    QList<QList<qint64>> items(25, {10});
    GraphWindow *w = build(year(items));
    EXPECT_EQ(w->RNOfDe, 21);
    EXPECT_EQ(w->KariSisyutuKoumoku[21], "その他合算（V W X Y ）");
    EXPECT_EQ(w->sonotaList, ",22,23,24,25,");
    EXPECT_TRUE(w->strHelpBarRect[22].startsWith("2020<kugiri>1<kugiri>その他合算（V W X Y ）<kugiri>40円"));

    EXPECT_EQ(ItemBarPhases::failureMessage(5, 2, 9), "42/9/2/5");
    EXPECT_EQ(ItemBarPhases::failureMessage(2, 3, 9), "13/9/3/2");
}

// Month columns and amounts that the yearly report could not add up: a
// column whose total failed is not drawn, and neither is the average once a
// month's total is unknown; an amount that failed has no segment and no share.
TEST_F(ItemBarYear, TotalsThatFailedDrawNothing)
{
    showExpenseItems(2);
    const QString fail = TomekariApp::KeisanHunoText();
    ReportGraphSource s = year({{100, 200, 300}, {300, 400, 500}});
    s.rows[3][5] = fail;                         // A's first month
    s.KeiShisyutsu[6] = TomekariApp::KeisanHuno; // the second month's total
    GraphWindow *w = build(s);
    // Column 1: A failed, B drawn; the band has no share for A.
    EXPECT_FALSE(w->el("BarRectangle", 1)->Visible);
    EXPECT_EQ(w->strHelpBarRect[1], "2020<kugiri>1<kugiri>A<kugiri>計算不能");
    EXPECT_TRUE(w->el("BarRectangle", 2)->Visible);
    EXPECT_FALSE(w->el("PercentRectangle", 1)->Visible);
    EXPECT_TRUE(w->strHelpBarRect[2].endsWith("300円（75%）"));
    // Column 2 and the average: nothing drawn; column 3 as before.
    for (int k : {3, 4, 25, 26}) {
        EXPECT_FALSE(w->el("BarRectangle", k)->Visible) << k;
        EXPECT_FALSE(w->el("PercentRectangle", k)->Visible) << k;
    }
    EXPECT_TRUE(w->el("BarRectangle", 5)->Visible);
    EXPECT_TRUE(w->el("BarRectangle", 6)->Visible);
    // The axis follows the columns drawn: the third month's 800.
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "800");
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
}

// The count of shown items sizes every column: when it cannot be read the
// build stops, said once as the graph's failure, instead of drawing the year
// without its items.
TEST_F(ItemBarYear, AnUnreadItemCountStopsTheBuildWithItsReport)
{
    showExpenseItems(2);
    const ReportGraphSource s = year({{100, 200}, {300}});
    GraphWindow *w = newWindow();
    execBook("DROP TABLE Hiyo");
    ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(*w, s);
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("費目数を読み込めなかったため、グラフを表示できませんでした。")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith("（表「Hiyo」がありません）")) << shown[0].toStdString();
    // Stopped before the first column with the module's count untouched.
    EXPECT_EQ(MainModule::RNOfDe, 0);
    EXPECT_EQ(w->scene().upperBound("BarRectangle"), 0);
    // The window says 計算不能 under the year's title, never an empty graph.
    EXPECT_EQ(w->windowTitle(), "グラフ：全費目 2020年");
    EXPECT_TRUE(w->el("lblnodata")->Visible);
    EXPECT_EQ(w->el("lblnodata")->Text, TomekariApp::KeisanHunoText());
    EXPECT_NE(w->Width(), 1010);
}

TEST_F(ItemBarYear, NoDataYear)
{
    GraphWindow *w = build(year({{0}, {0}}));
    EXPECT_EQ(w->windowTitle(), "データなし");
    EXPECT_EQ(w->Width(), 510);
}

} // namespace

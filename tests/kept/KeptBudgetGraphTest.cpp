/*
 * Checks the monthly budget bar graph, first through its helper functions and then through
 * complete windows. The helper test feeds hand-made list rows to YosanItems_bk and compares items,
 * bar layout, colours and number formats as plain values. The window tests pass rows of the same
 * shape to MakeBouGraphTukiYosan_bk, then read the scene's elements back by name and index and
 * compare positions, texts and tooltips. One of them also paints the ring into an image. App and
 * the palette in GraphColorModule are global, so the tests set or compare them explicitly.
 */
#include <QImage>
#include <QPainter>

#include "graphs/GraphFixture.h"
#include "kept/KeptBudgetGraph.h"

using namespace Kept;

namespace {

// A budget-list row: kind, ID, -, -, name, budget, spending, rest, rate.
QStringList row(const QString &name, qint64 budget, qint64 spent, const QString &kind = QStringLiteral("4"))
{
    // Rest and rate stay empty, yet the window tests expect bars for the rest and a 75.0% caption,
    // so the graph has to work both out from budget and spending.
    return {kind,
            QStringLiteral("1"),
            QString(),
            QString(),
            name,
            App.AddCommas(budget),
            App.AddCommas(spent),
            QString(),
            QString()};
}

class KeptBudgetGraphTest : public GraphTest {
protected:
    QList<Kit::Element *> members(GraphWindow *w, const char *name, int from = 1)
    {
        // Index 0 is left out by default and the upper bound is inclusive, so the result holds
        // elements 1 to upperBound in index order. A bound of 0 gives an empty list.
        QList<Kit::Element *> out;
        for (int i = from; i <= w->scene().upperBound(QString::fromLatin1(name)); ++i)
            out << w->el(QString::fromLatin1(name), i);
        return out;
    }
    static QString box(const Kit::Element *e)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(e->Left).arg(e->Top).arg(e->Width).arg(e->Height);
    }
};

} // namespace

TEST(KeptBudgetItems, RowsLayoutsColoursAndMasks)
{
    // App is global and this test has no fixture to prepare it, so the setting is fixed before
    // row() formats any amount through App.AddCommas.
    App.Gaika = false;
    // Only expense item rows with a budget; names from column 4; magnitudes.
    const QList<BudgetItem> items =
        YosanItems_bk({row(QStringLiteral("食費"), 1000, 500),
                       row(QStringLiteral("無予算"), 0, 300),
                       row(QStringLiteral("合計"), 9000, 9000, QStringLiteral("6")),
                       {QStringLiteral("4"), "2", "", "", QStringLiteral("返金"), "-2,000", "-100"}});
    // Of the four rows, the one with budget 0 and the total row of kind 6 drop out. The refund row
    // stays because -2,000 is not zero, and its signs are lost: 2000 and 100.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].name, QStringLiteral("食費"));
    EXPECT_EQ(items[1].budget, 2000);
    EXPECT_EQ(items[1].spent, 100);

    // Beyond 22 items the rest joins the 22nd.
    QList<QStringList> many;
    for (int i = 0; i < 25; ++i)
        many << row(QStringLiteral("品%1").arg(i), 100, i);
    const QList<BudgetItem> merged = YosanItems_bk(many);
    ASSERT_EQ(merged.size(), 22);
    EXPECT_EQ(merged[20].name, QStringLiteral("品20"));
    EXPECT_EQ(merged[21].name, GraphColorModule::NameOfGassan);
    // Items 0 to 20 keep their own places. Items 21 to 24 share the last one, so its budget is 4 ×
    // 100 = 400 and its spending 90.
    EXPECT_EQ(merged[21].budget, 400);
    EXPECT_EQ(merged[21].spent, 21 + 22 + 23 + 24);

    struct Lay {
        qint64 n, w, g, s;
    };
    // The counts sit on both sides of several limits: 8 items still get the widest bars, 9 do not,
    // and 16 and 17 differ again. Width plus gap is the distance from one bar to the next, falling
    // from 36 pixels to 17.
    for (const Lay &l : {Lay{1, 20, 16, 0}, Lay{8, 20, 16, 0}, Lay{9, 18, 12, 1}, Lay{12, 17, 9, 2}, Lay{14, 15, 8, 2},
                         Lay{16, 13, 7, 3}, Lay{17, 11, 6, 4}, Lay{22, 11, 6, 4}}) {
        const YosanBarLayout y = YosanLayout_bk(l.n);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // braced lists into separate macro arguments at their commas.
        EXPECT_EQ((QList<qint64>{y.width, y.gap, y.shift}), (QList<qint64>{l.w, l.g, l.s})) << l.n;
    }

    // Two decimals absorb the rounding of QColor's integer components, which would make an exact
    // comparison of fractions fail.
    const auto hsv = [](const QColor &c) {
        return QStringLiteral("%1/%2/%3")
            .arg(c.hsvHueF(), 0, 'f', 2)
            .arg(c.hsvSaturationF(), 0, 'f', 2)
            .arg(c.valueF(), 0, 'f', 2);
    };
    struct Col {
        qint64 s, b;
        const char *want;
    };
    // Below the budget the saturation is the unspent share, so 500 of 1000 gives 0.50, but 970
    // gives 0.05 rather than 0.03: there is a lower limit. Spending exactly the budget has a
    // colour of its own, and beyond it the hue changes to 0.
    for (const Col &c :
         {Col{970, 1000, "0.60/0.05/1.00"}, Col{500, 1000, "0.60/0.50/1.00"}, Col{0, 1000, "0.60/1.00/1.00"},
          Col{1000, 1000, "0.13/1.00/0.95"}, Col{1030, 1000, "0.00/0.05/1.00"}, Col{2000, 1000, "0.00/0.50/1.00"}})
        EXPECT_EQ(hsv(YosanSpentColor_bk(c.s, c.b)), QString::fromLatin1(c.want)) << c.s << "/" << c.b;

    // A zero before the decimal point is dropped, so 0.46 rounds to .5 and zero itself becomes .0.
    // Thousands are not grouped.
    EXPECT_EQ(MaskNumber(75.0, 1), QStringLiteral("75.0"));
    EXPECT_EQ(MaskNumber(0.0, 1), QStringLiteral(".0"));
    EXPECT_EQ(MaskNumber(0.46, 1), QStringLiteral(".5"));
    EXPECT_EQ(MaskNumber(250.0, 0), QStringLiteral("250"));
    EXPECT_EQ(MaskNumber(1234.4, 0), QStringLiteral("1234"));
}

TEST_F(KeptBudgetGraphTest, BarsScaleRingAndTotals)
{
    // Copies taken before the build, to be compared at the end of the test with the palette as it
    // then stands.
    const QColor shared0 = GraphColorModule::BarColor[0], shared1 = GraphColorModule::BarColor[1];
    GraphWindow *w = newWindow();
    MakeBouGraphTukiYosan_bk(*w, 2024, 3,
                             {row(QStringLiteral("食費"), 20000, 10000), row(QStringLiteral("交際費用"), 4000, 10000),
                              row(QStringLiteral("本"), 16000, 10000), row(QStringLiteral("合計"), 40000, 30000, "6")});
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("グラフ：2024年3月"));
    EXPECT_EQ(w->el("NMonthCaption")->Text, QStringLiteral("3月"));
    EXPECT_FALSE(w->el("NMonthCaption")->Visible);
    EXPECT_EQ(w->wNen, 2024);
    EXPECT_EQ(w->wTuki, 3);
    EXPECT_TRUE(w->BYosan);
    EXPECT_EQ(w->Width(), 1070);
    EXPECT_EQ(w->el("RYLine")->X1, 450);
    EXPECT_EQ(w->el("RYLine")->Y1, 42);

    // The scale: seven steps of 45 pixels, captions 20 … 140 at Left 10.
    QStringList grid, caps;
    for (const Kit::Element *l : members(w, "XaLine"))
        grid << QString::number(l->Y1);
    for (const Kit::Element *c : members(w, "DegreesCaption"))
        caps << QStringLiteral("%1@%2,%3").arg(c->Text).arg(c->Left).arg(c->Top);
    EXPECT_EQ(grid, (QStringList{"317", "272", "227", "182", "137", "92", "47"}));
    EXPECT_EQ(caps, (QStringList{"20@10,310", "40@10,265", "60@10,220", "80@10,175", "100@10,130", "120@10,85",
                                 "140@10,40"}));

    // Two bars per item: spending, then the rest of the budget on top.
    const QList<Kit::Element *> bars = members(w, "YosanBar");
    ASSERT_EQ(bars.size(), 6);
    // Half the budget is 2.5 steps of 45 pixels. The spending bar ends at 249 + 114 = 363, and the
    // rest bar ends at 136 + 113 = 249, exactly where the spending bar begins, so the two neither
    // overlap nor leave a gap.
    EXPECT_EQ(box(bars[0]), "94,249 20x114");
    EXPECT_EQ(box(bars[1]), "94,136 20x113");
    EXPECT_EQ(bars[0]->toolTip, QStringLiteral("2024年 3月 食費 10,000円／20,000円"));
    EXPECT_EQ(bars[1]->toolTip, QStringLiteral("あと 10,000円"));
    EXPECT_EQ(bars[1]->FillColor, QColor(0xFE, 0xF8, 0xD3));
    // 250 %: cut at the top of the scale, with its percentage above it.
    EXPECT_EQ(box(bars[2]), "130,43 20x320");
    // An overspent item still gets its second bar, with no height and no tooltip. This keeps two
    // bars per item, so item k (from 0) has bars 2k and 2k + 1 in this list.
    EXPECT_EQ(bars[3]->Height, 0);
    EXPECT_TRUE(bars[3]->toolTip.isEmpty());
    const QList<Kit::Element *> over = members(w, "overLabel");
    ASSERT_EQ(over.size(), 1);
    EXPECT_EQ(over[0]->Text, "250");
    EXPECT_EQ(QStringLiteral("%1,%2").arg(over[0]->Left).arg(over[0]->Top), "124,33");
    EXPECT_EQ(box(bars[4]), "166,221 20x142");

    // Names written downward: early captions 1 and 2, then three per item.
    QStringList names;
    for (const Kit::Element *c : members(w, "MonthCaption", 3))
        names << QStringLiteral("%1@%2,%3").arg(c->Text).arg(c->Left).arg(c->Top);
    // Each name fills three cells 14 pixels apart. Two characters take the outer cells, a single
    // one takes the middle cell, and a name of four loses its last character.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("食@94,369"), QStringLiteral("@94,383"), QStringLiteral("費@94,397"),
                           QStringLiteral("交@130,369"), QStringLiteral("際@130,383"), QStringLiteral("費@130,397"),
                           QStringLiteral("@166,369"), QStringLiteral("本@166,383"), QStringLiteral("@166,397")}));

    // The ring: 30,000 spent of 40,000.
    EXPECT_EQ(w->BarPercent[0], 270);
    EXPECT_EQ(w->BarPercent[1], 90);
    EXPECT_EQ(w->BarPercent[22], 0);
    EXPECT_EQ(box(w->el("GraphCanvas")), "530,58 296x296");
    EXPECT_EQ(w->el("NTukiCaption")->Text, QStringLiteral("75.0%"));
    EXPECT_EQ(w->el("NKingakuCaption")->Text, QStringLiteral("30,000円 / 40,000円"));
    EXPECT_EQ(w->taihiCenterCaption, w->el("NKingakuCaption")->Text);
    EXPECT_EQ(QStringLiteral("%1,%2").arg(w->el("XTanI")->Left).arg(w->el("XTanI")->Top), "423,383");
    EXPECT_EQ(QStringLiteral("%1,%2").arg(w->el("YTanI")->Left).arg(w->el("YTanI")->Top), "10,20");
    EXPECT_EQ(QStringLiteral("%1,%2").arg(w->el("YRTanI")->Left).arg(w->el("YRTanI")->Top), "474,20");
    EXPECT_EQ(w->el("YRTanI")->Text, QStringLiteral("支出総額 / 予算総額"));

    // Totals beside the legend.
    QStringList totals;
    for (const Kit::Element *a : members(w, "gakust"))
        totals << a->Text;
    for (const Kit::Element *r : members(w, "warist"))
        totals << r->Text;
    // The order is spending, rest, budget, first as amounts and then as shares of the budget.
    EXPECT_EQ(totals, (QStringList{QStringLiteral("30,000円"), QStringLiteral("10,000円"), QStringLiteral("40,000円"),
                                   "75.0%", "25.0%", "100.0%"}));

    // The ring is painted in the graph's own colours; the shared palette of
    // later graphs is as it was.
    EXPECT_EQ(GraphColorModule::BarColor[0], shared0);
    EXPECT_EQ(GraphColorModule::BarColor[1], shared1);
    Kit::Element *canvas = w->el("GraphCanvas");
    QImage img(canvas->Width, canvas->Height, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled with a colour that is neither of the
    // two searched for.
    img.fill(Qt::black);
    {
        QPainter p(&img);
        canvas->onPaint(*canvas, p);
    }
    // Three quarters of the total budget are spent, so the saturation is 1 - 0.75 = 0.25, by the
    // same rule as for the bars.
    const QColor spent = QColor::fromHsvF(0.6f, 0.25f, 1.0f);
    bool sawSpent = false, sawRest = false;
    // Every third pixel in both directions is enough, since each slice covers a wide area of plain
    // colour.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const QColor c = img.pixelColor(x, y);
            sawSpent |= c.rgb() == spent.rgb();
            sawRest |= c.rgb() == qRgb(0xFE, 0xF8, 0xD3);
        }
    EXPECT_TRUE(sawSpent);
    EXPECT_TRUE(sawRest);
}

TEST_F(KeptBudgetGraphTest, OverrunAndNoData)
{
    GraphWindow *w = newWindow();
    MakeBouGraphTukiYosan_bk(*w, 2024, 5, {row(QStringLiteral("食費"), 1000, 2000)});
    // Spending is 200% of the budget, but the ring stops at a full 360 degrees and the rest gets
    // no slice. Only the texts show the overrun: 200.0% and a rest of -1,000円, with a dash for its
    // share.
    EXPECT_EQ(w->BarPercent[0], 360);
    EXPECT_EQ(w->BarPercent[1], 0);
    EXPECT_EQ(w->el("NTukiCaption")->Text, QStringLiteral("200.0%"));
    EXPECT_EQ(w->el("gakust", 2)->Text, QStringLiteral("-1,000円"));
    EXPECT_EQ(w->el("warist", 2)->Text, QStringLiteral("-"));
    EXPECT_EQ(w->el("warist", 2)->alignment, Qt::AlignLeft);
    EXPECT_NEAR(w->el("YosanBar", 1)->FillColor.hsvSaturationF(), 0.5, 0.01);

    // Nothing with a budget: the no-data view, not widened.
    GraphWindow *n = newWindow();
    MakeBouGraphTukiYosan_bk(*n, 2024, 6, {row(QStringLiteral("食費"), 0, 2000)});
    EXPECT_EQ(n->windowTitle(), QStringLiteral("データなし"));
    EXPECT_EQ(n->Width(), 510);
    EXPECT_EQ(n->Height(), 417);
    EXPECT_TRUE(n->el("lblnodata")->Visible);
    EXPECT_EQ(n->el("lblnodata")->Text, QStringLiteral("データがありません"));
    // An upper bound of 0 means that no numbered scale captions were added.
    EXPECT_EQ(n->scene().upperBound("DegreesCaption"), 0);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

#include <QCoreApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <functional>

#include "core/KanjoKamokuModule.h"
#include "graphs/GraphFixture.h"
#include "kept/KeptItemGraphs.h"
#include "ui/graphs/ItemBarGraphs.h"
#include "ui/graphs/ItemBarPhases.h"

namespace {

QStringList hikakuRow(const char *kind, const QString &name, qint64 a, qint64 b)
{
    return {"", QString::fromLatin1(kind), "", "", name, App.AddCommas(a, false), App.AddCommas(b, false)};
}

class KeptItemGraphTest : public GraphTest {
protected:
    static ReportGraphSource hikaku(const QList<std::pair<qint64, qint64>> &items)
    {
        ReportGraphSource s;
        s.NowMonth = DateValue(2024, 3, 1);
        s.HikakuMonth = DateValue(2024, 2, 1);
        s.rows << hikakuRow("3", "給料", 1, 1) << hikakuRow("5", "　収入計", 1, 1);
        qint64 l = 0, r = 0;
        for (int i = 0; i < items.size(); ++i) {
            s.rows << hikakuRow("4", KanjoKamokuModule::LookupKamokuMei(4, i + 1).name, items[i].first, items[i].second);
            l += items[i].first;
            r += items[i].second;
        }
        s.rows << hikakuRow("6", "　支出計", l, r) << hikakuRow("7", "　差引（収入−支出）", 0, 0);
        return s;
    }
    static QStringList picture(GraphWindow &w)
    {
        QStringList out;
        for (const auto &e : w.scene().elements())
            out << elementLine(*e, e->BorderColor.name(QColor::HexArgb));
        out << w.windowTitle() << QString::number(w.Width());
        for (const QString &k : w.strHelpBarRect)
            out << k;
        return out;
    }
};

} // namespace

// The kept comparison graph, with its faults mended, is the live one; the
// shared palette is left as it was.
TEST_F(KeptItemGraphTest, ComparisonGraphIsTheLiveOne)
{
    App.BoolGraphZeroSita = false;
    QList<std::pair<qint64, qint64>> many;
    for (int i = 0; i < 15; ++i)
        many.append({1000 * (i + 1), 900 * (i + 1)});
    const QList<QList<std::pair<qint64, qint64>>> cases = {
        {{80000, 50000}, {20000, 30000}}, {{80000, -5000}, {-12000, 3000}, {0, 0}}, many, {}};
    const auto palette = GraphColorModule::BarColor;
    for (const auto &items : cases) {
        GraphWindow *live = newWindow();
        ItemBarGraphs::MakeBouGraphHikakuTuki(*live, hikaku(items));
        const QStringList want = picture(*live);
        live->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GraphWindow *kept = newWindow();
        Kept::MakeBouGraphHikakuTuki_bk(*kept, hikaku(items));
        EXPECT_EQ(picture(*kept), want) << items.size();
        EXPECT_TRUE(GraphColorModule::BarColor == palette);
        kept->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

QStringList gekkeiRow(qint64 id, const char *kind, const QString &amount)
{
    return {QString::number(id), QString::fromLatin1(kind), "", "", "", "", "", "", amount};
}

ReportGraphSource monthly(const QList<qint64> &amounts)
{
    ReportGraphSource s;
    s.rows << gekkeiRow(1, "3", "5,000");
    for (int i = 0; i < amounts.size(); ++i)
        s.rows << gekkeiRow(i + 1, "4", App.AddCommas(amounts[i], false));
    s.rows << gekkeiRow(0, "5", "");
    return s;
}

QStringList texts(GraphWindow *w, const char *name, int from, int to)
{
    QStringList t;
    for (int i = from; i <= to; ++i)
        t << (w->el(name, i) ? w->el(name, i)->Text : QStringLiteral("<none>"));
    return t;
}

} // namespace

// Where the kept month graph differs from the live one.
TEST_F(KeptItemGraphTest, MonthGraphTooltipsCentreAndShares)
{
    const auto palette = GraphColorModule::BarColor;
    GraphWindow *live = newWindow();
    ItemBarGraphs::MakeBouGraphTukiFromGekkei(*live, 2024, 3, monthly({60000, 30000, 0, 10000}));
    GraphWindow *kept = newWindow();
    Kept::MakeBouGraphTukiFromGekkei_bk(*kept, 2024, 3, monthly({60000, 30000, 0, 10000}));

    EXPECT_EQ(kept->windowTitle(), live->windowTitle());
    EXPECT_EQ(kept->el("BarRectangle", 1)->toolTip, QStringLiteral("2024年 3月 食費 60,000円"));
    EXPECT_TRUE(kept->strHelpBarRect[1].isEmpty());
    EXPECT_FALSE(live->strHelpBarRect[1].isEmpty());
    EXPECT_EQ(kept->el("NTukiCaption")->Text, QStringLiteral("2024年3"));
    EXPECT_EQ(live->el("NTukiCaption")->Text, QStringLiteral("2024/3"));
    EXPECT_EQ(kept->el("NKingakuCaption")->Text, QStringLiteral("100,000円"));
    EXPECT_EQ(kept->taihiCenterCaption, QStringLiteral("100,000円"));
    EXPECT_EQ(texts(kept, "warist", 1, 4), (QStringList{"60.0%", "30.0%", ".0%", "10.0%"}));
    EXPECT_EQ(texts(live, "warist", 1, 4), (QStringList{"60.0%", "30.0%", "-", "10.0%"}));
    const Kit::Element *x = kept->el("XTanI", 1) ? kept->el("XTanI", 1) : kept->el("XTanI");
    EXPECT_EQ(kept->el("XTanI")->Left, int(std::trunc(kept->el("XLine")->X2 - x->Width / 3.0 * 2.0 + 20.0)));
    for (int i = 0; i <= 22; ++i)
        EXPECT_EQ(kept->BarPercent[size_t(i)], live->BarPercent[size_t(i)]) << i;
    EXPECT_TRUE(GraphColorModule::BarColor == palette);

    {
        // The pointer resting on the bar shows that tooltip.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(kept));
        const Kit::Element *bar = kept->el("BarRectangle", 1);
        const QPoint mid(bar->Left + bar->Width / 2, bar->Top + bar->Height / 2);
        ASSERT_EQ(kept->view()->scene().hitTest(mid), bar);
        QHelpEvent help(QEvent::ToolTip, mid, kept->view()->mapToGlobal(mid));
        QCoreApplication::sendEvent(kept->view(), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("2024年 3月 食費 60,000円"));
        QToolTip::hideText();
    }
    // A year's column: the tooltip has no month.
    GraphWindow *year = newWindow();
    Kept::MakeBouGraphTukiFromGekkei_bk(*year, 2024, 13, monthly({1000}));
    EXPECT_EQ(year->el("BarRectangle", 1)->toolTip, QStringLiteral("2024年 食費 1,000円"));
    EXPECT_EQ(year->el("NTukiCaption")->Text, QStringLiteral("2024"));
}

// The kept pie's whole degrees: truncated exact shares, the leftover handed
// out from the largest remainder down, each to the first item with exactly
// that remainder.
TEST(KeptPieDegrees, LeftoverDegreesGoToTheFirstItemWithTheRemainder)
{
    struct Case {
        QList<qint64> shares, want;
    };
    const QList<Case> cases = {
        {{120, 120, 120}, {120, 120, 120}},
        // 99.72, 99.72, 160.55: both leftover degrees to the first item.
        {{100, 100, 161}, {101, 99, 160}},
        // Remainders .28, .56, .16: the one degree to the second item.
        {{100, 200, 59}, {100, 201, 59}},
        // The negative share keeps its value; the leftover is -40, none given.
        {{200, 200, -40}, {200, 200, -40}},
        {{0, 0, 0}, {0, 0, 0}},
        // Positive shares whose sum is not above zero stay as they are.
        {{10, -30}, {10, -30}},
    };
    for (const Case &c : cases) {
        std::array<qint64, 23> bp{};
        bp[22] = 7;
        for (int t = 0; t < c.shares.size(); ++t)
            bp[size_t(t)] = c.shares[t];
        Kept::PieWholeDegrees_bk(bp.data());
        EXPECT_EQ(QList<qint64>(bp.begin(), bp.begin() + c.want.size()), c.want) << c.shares.size();
        EXPECT_EQ(bp[22], 0);
        for (size_t t = size_t(c.want.size()); t < 22; ++t)
            EXPECT_EQ(bp[t], 0);
    }
}

// Through the builder: amounts of 100, 100 and 161 round to shares of 100,
// 100 and 161 degrees; the kept pie gives 101, 99, 160 where the live one
// gives each of the equal remainders its degree.
TEST_F(KeptItemGraphTest, MonthGraphPieUsesItsOwnWholeDegrees)
{
    GraphWindow *kept = newWindow();
    Kept::MakeBouGraphTukiFromGekkei_bk(*kept, 2024, 3, monthly({100, 100, 161}));
    GraphWindow *live = newWindow();
    ItemBarGraphs::MakeBouGraphTukiFromGekkei(*live, 2024, 3, monthly({100, 100, 161}));
    const auto degrees = [](GraphWindow *w) { return QList<qint64>(w->BarPercent.begin(), w->BarPercent.begin() + 4); };
    EXPECT_EQ(degrees(kept), (QList<qint64>{101, 99, 160, 0}));
    EXPECT_EQ(degrees(live), (QList<qint64>{100, 100, 160, 0}));
    EXPECT_EQ(kept->BarPercent[22], 0);
}

// A month whose negative amounts outweigh the positive ones: the pie shares
// its 360 degrees over the amounts above zero only, and a month with none
// has an empty pie.
TEST_F(KeptItemGraphTest, MonthGraphPieSharesOnlyThePositiveAmounts)
{
    struct Case {
        QList<qint64> amounts, degrees;
        bool pie;
    };
    for (const Case &c : {Case{{300, 100, -500}, {270, 90, 0}, true}, Case{{100, -300}, {360, 0}, true},
                          Case{{-300, -100}, {0, 0}, false}}) {
        GraphWindow *w = newWindow();
        Kept::MakeBouGraphTukiFromGekkei_bk(*w, 2024, 3, monthly(c.amounts));
        EXPECT_EQ(QList<qint64>(w->BarPercent.begin(), w->BarPercent.begin() + c.degrees.size()), c.degrees)
            << c.amounts.size();
        EXPECT_EQ(w->BarPercent[22], 0);
        EXPECT_EQ(w->el("GraphCanvas")->Visible, c.pie) << c.amounts.size();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(KeptItemGraphTest, MonthGraphNegativeAmountsOnASymmetricAxis)
{
    for (const bool downward : {true, false}) {
        App.BoolGraphZeroSita = downward;
        GraphWindow *w = newWindow();
        Kept::MakeBouGraphTukiFromGekkei_bk(*w, 2024, 3, monthly({40000, -10000, 0}));
        // The total counts the refund: shares of 30,000.
        EXPECT_EQ(w->el("NKingakuCaption")->Text, QStringLiteral("30,000円"));
        EXPECT_EQ(texts(w, "warist", 1, 1), QStringList{"133.3%"});
        EXPECT_EQ(w->BarPercent[0], 360);
        EXPECT_EQ(w->BarPercent[1], 0) << "no slice for a negative share";
        EXPECT_EQ(texts(w, "DegreesCaption", 0, 10),
                  (QStringList{"-40,000", "-32,000", "-24,000", "-16,000", "-8,000", "0", "8,000", "16,000", "24,000",
                               "32,000", "40,000"}));
        const Kit::Element *middle = w->el("XaLine", 5);
        const Kit::Element *plus = w->el("BarRectangle", 1);
        const Kit::Element *minus = w->el("BarRectangle", 2);
        const Kit::Element *zero = w->el("BarRectangle", 3);
        const double xAxis = w->el("XLine")->Y1;
        if (downward) {
            EXPECT_EQ(plus->Top + plus->Height, int(middle->Y1)) << "stands on the middle line";
            EXPECT_EQ(minus->Top, int(middle->Y1)) << "hangs from it";
            EXPECT_NEAR(plus->Height, 160, 1) << "half the full-axis height";
            EXPECT_EQ(zero->Height, 0);
            EXPECT_NE(middle->BorderColor, AppearanceModule::NenDeMojiColor);
        } else {
            EXPECT_EQ(middle->BorderColor, AppearanceModule::NenDeMojiColor);
            EXPECT_EQ(plus->Top + plus->Height, int(xAxis)) << "down to the x axis";
            EXPECT_EQ(minus->Top + minus->Height, int(xAxis));
            EXPECT_EQ(zero->Top, int(middle->Y1));
            EXPECT_EQ(zero->Top + zero->Height, int(xAxis));
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// A yearly table: heading, an income row and its total, expense rows named
// A, B, … with twelve month amounts each, the totals below.
ReportGraphSource yearTable(const QList<QList<qint64>> &items)
{
    ReportGraphSource s;
    s.NowYear = 2020;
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
        }
        r[17] = App.AddCommas(total, false);
        s.KeiShisyutsu[17] += total;
        s.rows << r;
    }
    s.rows << row("6", "支出計") << row("7", "差引") << row("8", "残高");
    return s;
}

} // namespace

// Where the kept year graph differs from the live one.
TEST_F(KeptItemGraphTest, YearGraphRoundingBandSharesAndTooltips)
{
    execBook("UPDATE Hiyo SET Sakujo = CASE WHEN HiyoID <= 3 THEN 0 ELSE 1 END");
    // Month 1: 3 items of 1,000 under an axis of 3,000 over 320 pixels:
    // each 106.67 high, rounded to 107, evened out to 320 in all.
    const ReportGraphSource src = yearTable({{1000, 500}, {1000, 1500}, {1000, 0}});
    GraphWindow *live = newWindow();
    ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(*live, src);
    GraphWindow *kept = newWindow();
    Kept::MakeBouGraphZenkamokuOfTheYear_bk(*kept, src);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
    EXPECT_EQ(kept->windowTitle(), live->windowTitle());
    EXPECT_EQ(kept->Width(), 990);
    EXPECT_EQ(live->Width(), 1010);

    const auto heights = [](GraphWindow *w, int column) {
        QList<int> h;
        for (int j = 0; j < 3; ++j)
            h << w->el("BarRectangle", (column - 1) * 3 + j + 1)->Height;
        return h;
    };
    EXPECT_EQ(heights(live, 1), (QList<int>{106, 106, 106}));
    EXPECT_EQ(heights(kept, 1), (QList<int>{106, 107, 107})) << "rounded up, then one pixel given back";
    // Shares of every column, 23 entries a column.
    EXPECT_EQ(kept->RealPercent[0], 333);
    EXPECT_EQ(kept->RealPercent[23 + 1], 750);
    EXPECT_EQ(kept->BarPercent[23 + 0], 90);

    // Band chart: the per-mille shares over 320 pixels, a tooltip each, and
    // keys without the share.
    QList<int> band;
    for (int j = 0; j < 3; ++j)
        band << kept->el("PercentRectangle", j + 1)->Height;
    EXPECT_EQ(band, (QList<int>{107, 107, 106}));
    EXPECT_EQ(kept->el("PercentRectangle", 1)->toolTip, QStringLiteral("2020年 1月 A 33.3%"));
    EXPECT_EQ(kept->el("PercentRectangle", 3 * 12 + 2)->toolTip, QStringLiteral("2020年度 年間 B 50%"));
    EXPECT_EQ(kept->strHelpBarRect[1], QStringLiteral("2020<kugiri>1<kugiri>A<kugiri>1,000円"));
    EXPECT_TRUE(live->strHelpBarRect[1].endsWith(QStringLiteral("%）")));
    // The failure report names the segment, the last position, the item
    // and the column reached.
    EXPECT_EQ(ItemBarPhases::failureMessage(3, 4, 9), QStringLiteral("24/9/4/3"));
}

// The kept year graph's band chart stands 58 pixels right of the bar chart's
// right axis, its captions at their template's width of 60 ending 6 pixels
// left of its axis; the live one's stands 64 pixels right with captions 80
// wide.
TEST_F(KeptItemGraphTest, YearGraphBandChartFrameAndCaptions)
{
    execBook("UPDATE Hiyo SET Sakujo = CASE WHEN HiyoID <= 3 THEN 0 ELSE 1 END");
    const ReportGraphSource src = yearTable({{1000, 500}, {1000, 1500}, {1000, 0}});
    struct Case {
        const char *what;
        std::function<void(GraphWindow &)> build;
        double offset;
        int captionWidth;
    } cases[] = {
        {"kept", [&](GraphWindow &w) { Kept::MakeBouGraphZenkamokuOfTheYear_bk(w, src); }, 58, 60},
        {"live", [&](GraphWindow &w) { ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(w, src); }, 64, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GraphWindow *w = newWindow();
        c.build(*w);
        const Kit::Element *ry = w->el("RYLine"), *yp = w->el("YPLine"), *xp = w->el("XPLine"), *pry = w->el("PRYLine"),
                           *x = w->el("XLine");
        EXPECT_EQ(yp->X1, ry->X1 + c.offset);
        EXPECT_EQ(yp->X2, yp->X1);
        EXPECT_EQ(yp->Y1, ry->Y1);
        EXPECT_EQ(yp->Y2, ry->Y2);
        EXPECT_EQ(xp->X1, yp->X1);
        EXPECT_EQ(xp->X2, yp->X1 + (x->X2 - x->X1));
        EXPECT_EQ(pry->X1, xp->X2);
        EXPECT_EQ(w->el("PercentRectangle", 1)->Left, int(yp->X1 + 9)) << "the first band column";
        const int right = int(std::trunc(yp->X1 - 6));
        const Kit::Element *zero = w->el("PDegreesCaption");
        EXPECT_EQ(zero->Text, QStringLiteral("0"));
        EXPECT_EQ(zero->Left + zero->Width, right);
        ASSERT_EQ(w->scene().upperBound("PDegreesCaption"), 10);
        for (int k = 1; k <= 10; ++k) {
            const Kit::Element *cap = w->el("PDegreesCaption", k);
            EXPECT_EQ(cap->Text, QString::number(10 * k));
            EXPECT_EQ(cap->Width, c.captionWidth) << k;
            EXPECT_EQ(cap->Left + cap->Width, right) << k;
            EXPECT_EQ(cap->Top, w->el("DegreesCaption", k)->Top) << k;
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

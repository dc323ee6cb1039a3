// Axis rounding, the zero line, slice polygons and the mini-help texts.
#include <QImage>

#include "GraphFixture.h"
#include "ui/graphs/GraphicsExtension.h"

using GraphicsExtension::PointList;

// The amount is cut to its two leading digits, then the second digit goes to a multiple of 5. So
// 2345 counts as 23 and gives 2500 or 2000, while 1090 counts as 10 and stays 1000 even when
// rounding up. Single digits are unchanged, and negative values are rounded by their size.
TEST(GraphAxis, KiriAgeSageTable)
{
    struct Case {
        qint64 v, up, down;
    } cases[] = {{0, 0, 0},
                 {7, 7, 7},
                 {10, 10, 10},
                 {11, 15, 10},
                 {16, 20, 15},
                 {99, 100, 95},
                 {101, 100, 100},
                 {110, 150, 100},
                 {1000, 1000, 1000},
                 {1090, 1000, 1000},
                 {1590, 1500, 1500},
                 {1600, 2000, 1500},
                 {2345, 2500, 2000},
                 {9600, 10000, 9500},
                 {12345, 15000, 10000},
                 {87000, 90000, 85000},
                 {-16, -20, -15},
                 {-1234, -1500, -1000},
                 {-9, -9, -9},
                 // Totals near the end of the range: a rounding up that would
                 // leave it keeps the total instead of wrapping.
                 {8'400'000'000'000'000'000, 8'500'000'000'000'000'000, 8'000'000'000'000'000'000},
                 {9'100'000'000'000'000'000, 9'100'000'000'000'000'000, 9'000'000'000'000'000'000},
                 {-9'100'000'000'000'000'000, -9'100'000'000'000'000'000, -9'000'000'000'000'000'000}};
    for (const Case &c : cases) {
        // For 9.1 × 10^18 the next step up, 9.5 × 10^18, exceeds the largest qint64 of about 9.22
        // × 10^18, so the value itself comes back. Rounding down still works.
        EXPECT_EQ(GraphWindow::KiriAgeSage(c.v, true), c.up) << c.v;
        EXPECT_EQ(GraphWindow::KiriAgeSage(c.v, false), c.down) << c.v;
    }
}

// Supplies a window whose axis has the positions that the zero line is computed from: ten steps of
// 32 pixels above the base line at 363.
class ZeroLine : public GraphTest {
protected:
    // Captions 1..10 and grid lines 1..10 at 32-pixel steps above the axis.
    GraphWindow *axisWindow()
    {
        GraphWindow *w = newWindow();
        for (int i = 1; i <= 10; ++i) {
            Kit::Element *c = w->clone("DegreesCaption");
            c->Left = 5;
            // Each caption stands 8 pixels above its grid line, which lies at 363 - 32 * i.
            c->Top = 355 - 32 * i;
            c->Text = QString::number(i);
            Kit::Element *l = w->clone("XaLine");
            l->X1 = 77;
            l->X2 = 450;
            l->Y1 = l->Y2 = 363 - 32 * i;
        }
        return w;
    }
    // Returns the captions from top to bottom, in the order in which the expected lists are
    // written.
    static QStringList captions(GraphWindow *w)
    {
        QStringList out;
        for (int i = 10; i >= 0; --i)
            out << w->el("DegreesCaption", i)->Text;
        return out;
    }
};

// The zero line can stand at step 2, 5 or 8. The larger side gets eight steps when it is more than
// three times the other and five otherwise: 3000 against 1000 stays in the middle, 3001 against
// 1000 moves to 2. The scale is that side's part of the ten steps.
TEST_F(ZeroLine, WorkedCases)
{
    struct Case {
        qint64 p, n;
        qint64 zeroIti;
        double scale;
        QStringList caps;
    } cases[] = {
        {12000,
         3000,
         2,
         0.8,
         {"12,000", "10,500", "9,000", "7,500", "6,000", "4,500", "3,000", "1,500", "0", "-1,500", "-3,000"}},
        {5000,
         2000,
         5,
         0.5,
         {"5,000", "4,000", "3,000", "2,000", "1,000", "0", "-1,000", "-2,000", "-3,000", "-4,000", "-5,000"}},
        {1000,
         15000,
         8,
         0.8,
         {"3,750", "1,875", "0", "-1,875", "-3,750", "-5,625", "-7,500", "-9,375", "-11,250", "-13,125", "-15,000"}},
        {1500, 100, 2, 0.8, {"1,500", "1,312", "1,125", "937", "750", "562", "375", "187", "0", "-187", "-375"}},
        {3000,
         1000,
         5,
         0.5,
         {"3,000", "2,400", "1,800", "1,200", "600", "0", "-600", "-1,200", "-1,800", "-2,400", "-3,000"}},
        {3001, 1000, 2, 0.8, {}},
    };
    for (const Case &c : cases) {
        GraphWindow *w = axisWindow();
        // For 12000 and 3000 a step is 12000 / 8 = 1500. For 1500 and 100 it is 187.5, and each
        // caption drops its own fraction, so 7 steps read 1,312 and not 7 times 187.
        w->TyouseiZeroLine(c.p, c.n);
        EXPECT_EQ(w->ZeroIti, c.zeroIti) << c.p << "/" << c.n;
        EXPECT_DOUBLE_EQ(w->HenkanHeight, c.scale);
        if (!c.caps.isEmpty())
            EXPECT_EQ(captions(w), c.caps);
        EXPECT_EQ(w->el("DegreesCaption")->Left, 5);
        const Kit::Element *back = w->el("RectZeroikaBack");
        EXPECT_TRUE(back->Visible);
        EXPECT_EQ(back->Left, 77);
        EXPECT_EQ(back->Width, 373);
        // The shaded area reaches from the zero line down to the base line, so it covers just the
        // negative side.
        EXPECT_EQ(back->Top, 363 - 32 * int(c.zeroIti));
        EXPECT_EQ(back->Height, 32 * int(c.zeroIti));
        EXPECT_EQ(back->FillColor, AppearanceModule::MainBackKoimeSubColor);
        w->close();
    }
}

// The earlier value 5 must be reset even though nothing else is touched; otherwise bars would
// still hang from an old zero line.
TEST_F(ZeroLine, NoNegativeSideOnlySetsZeroIti)
{
    GraphWindow *w = axisWindow();
    w->ZeroIti = 5;
    w->TyouseiZeroLine(5000, 0);
    EXPECT_EQ(w->ZeroIti, 0);
    EXPECT_DOUBLE_EQ(w->HenkanHeight, 1.0);
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "10");
    EXPECT_FALSE(w->el("RectZeroikaBack")->Visible);
}

TEST_F(ZeroLine, DecimalSubUnitCaptions)
{
    App.Gaika = true;
    GraphWindow *w = axisWindow();
    w->TyouseiZeroLine(0, 1000);
    // Amounts are held in hundredths here. The negative side takes eight steps of 1000 / 8 = 125,
    // so the two steps above zero reach 250, shown as 2.50.
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "2.50");
    EXPECT_EQ(w->el("DegreesCaption", 0)->Text, "-10.00");
}

// A polygon is a flat list of x and y that begins and ends with the centre. Angles run
// counter-clockwise from three o'clock, so 0 to 90 goes from (100, 50) up to (50, 0).
TEST(SlicePolygons, CreateArcPointCounts)
{
    auto count = [](const PointList &p) { return p.size() / 2; };
    const PointList q = GraphicsExtension::CreateArc(0, 0, 100, 100, 0, 90);
    EXPECT_EQ(count(q), 54);
    EXPECT_EQ(q.mid(0, 8), PointList({50, 50, 100, 50, 100, 50, 99, 40}));
    EXPECT_EQ(q.mid(q.size() - 6), PointList({51, 0, 50, 0, 50, 50}));
    EXPECT_EQ(count(GraphicsExtension::CreateArc(0, 0, 100, 100, 0, 180)), 105);
    const PointList a = GraphicsExtension::CreateArc(0, 0, 100, 100, 20, 70);
    EXPECT_EQ(count(a), 33);
    // At 20 degrees x is 50 + 50 * 0.94, rounded to 97, and y is 50 - 50 * 0.34, rounded to 33.
    EXPECT_EQ(a.mid(0, 6), PointList({50, 50, 97, 33, 96, 30}));
    EXPECT_EQ(a.mid(a.size() - 6), PointList({68, 3, 67, 3, 50, 50}));
    const PointList b = GraphicsExtension::CreateArc(0, 0, 100, 100, 200, 250);
    EXPECT_EQ(count(b), 33);
    EXPECT_EQ(b.mid(0, 6), PointList({50, 50, 3, 67, 4, 70}));
    // The mid(0, 0) part is an empty list, so the comparison is with the second list alone.
    EXPECT_EQ(b.mid(b.size() - 6), PointList({33, 97, 50, 50}).mid(0, 0) + PointList({32, 97, 33, 97, 50, 50}));
    const PointList e = GraphicsExtension::CreateArc(10, 20, 120, 80, 0, 90);
    EXPECT_EQ(count(e), 64);
    // The ellipse in the box 10, 20, 120, 80 has its centre at (70, 60) and reaches x = 130 at
    // angle 0.
    EXPECT_EQ(e.mid(2, 2), PointList({130, 60}));
    EXPECT_EQ(e.mid(e.size() - 4, 2), PointList({70, 20}));
    // Start equal to end: the two centre points; 0 → 360: the lower half only.
    EXPECT_EQ(GraphicsExtension::CreateArc(0, 0, 100, 100, 45, 45), PointList({50, 50, 50, 50}));
    const PointList full = GraphicsExtension::CreateArc(0, 0, 100, 100, 0, 360);
    EXPECT_EQ(full, GraphicsExtension::CreateArc(0, 0, 100, 100, 180, 360));
    // Looks at the y values alone, from the first point after the leading centre: none may lie
    // above the middle.
    for (qsizetype i = 3; i < full.size() - 2; i += 2)
        EXPECT_GE(full[i], 50);
    // Odd width: the centre is truncated.
    EXPECT_EQ(GraphicsExtension::CreateArc(0, 0, 101, 101, 10, 10).mid(0, 2), PointList({50, 50}));
}

// Clock angles run clockwise from twelve, so clock a becomes 90 - a, and start and end change
// places: 100 to 200 turns into 250 to 350. A range that crosses 360 is split there and joined
// into one polygon.
TEST(SlicePolygons, FillRArcSplits)
{
    using GraphicsExtension::CreateArc;
    auto joined = [](PointList a, const PointList &b) { return GraphicsExtension::Join(a, b); };
    EXPECT_EQ(GraphicsExtension::RArcPolygon(0, 0, 100, 100, 0, 90), CreateArc(0, 0, 100, 100, 0, 90));
    EXPECT_EQ(GraphicsExtension::RArcPolygon(0, 0, 100, 100, 0, 270),
              joined(CreateArc(0, 0, 100, 100, 180, 360), CreateArc(0, 0, 100, 100, 0, 90)));
    EXPECT_EQ(GraphicsExtension::RArcPolygon(0, 0, 100, 100, 270, 360), CreateArc(0, 0, 100, 100, 90, 180));
    EXPECT_EQ(GraphicsExtension::RArcPolygon(0, 0, 100, 100, 100, 200), CreateArc(0, 0, 100, 100, 250, 350));
    // The end falls on 360 exactly, so the second part is 0 to 360, which yields the lower half
    // again. The joined outline therefore still covers just the lower half.
    EXPECT_EQ(GraphicsExtension::RArcPolygon(0, 0, 100, 100, 90, 270),
              joined(CreateArc(0, 0, 100, 100, 180, 360), CreateArc(0, 0, 100, 100, 0, 360)));
    // FillArc across 360: one polygon, 300 → 360 then 0 → 40; 400 → 450 stays in its turn.
    EXPECT_EQ(GraphicsExtension::ArcPolygon(0, 0, 100, 100, 300, 400),
              joined(CreateArc(0, 0, 100, 100, 300, 360), CreateArc(0, 0, 100, 100, 0, 40)));
    EXPECT_EQ(GraphicsExtension::ArcPolygon(0, 0, 100, 100, 400, 450), CreateArc(0, 0, 100, 100, 40, 90));
    // Join drops the closing centre of the first and the leading centre of the second.
    EXPECT_EQ(joined({1, 1, 2, 2, 1, 1}, {1, 1, 3, 3, 1, 1}), PointList({1, 1, 2, 2, 3, 3, 1, 1}));
}

// Draws the doubled outline of the 90 to 270 case to show that it really fills, and on the right
// side.
TEST(SlicePolygons, LowerHalfDiscIsFilledByClock90To270)
{
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The slice is filled in the pen's colour, so callers choose the colour through setPen.
    p.setPen(QColor(Qt::blue));
    GraphicsExtension::FillRArc(p, 0, 0, 100, 100, 90, 270);
    p.end();
    EXPECT_EQ(img.pixelColor(50, 80), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(50, 20), QColor(Qt::white));
}

// Year and month are read as numbers and the rest as text: 2021.9 becomes 2021 and month 13 passes
// through. A year that is 0 or no number gives an empty help text, and missing fields are simply
// left out.
TEST(MiniHelpText, HenkanHelpTable)
{
    struct Case {
        QString key, text;
    } cases[] = {
        {"2021<kugiri><kugiri>食費<kugiri>135,000円", "2021年 食費 135,000円"},
        {"2021<kugiri>5<kugiri>食費<kugiri>12,000円", "2021年5月 食費 12,000円"},
        {"2021<kugiri>5<kugiri>食費<kugiri>", "2021年5月 食費"},
        {"2021<kugiri>5", "2021年5月"},
        {"2021", "2021年"},
        {"2021.9<kugiri>13<kugiri>x", "2021年13月 x"},
        {"0<kugiri>5<kugiri>食費", ""},
        {"", ""},
        {"abc<kugiri>5", ""},
        {"2021<kugiri>5<kugiri>a  <kugiri>  ", "2021年5月 a   "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GraphWindow::HenkanHelp(c.key), c.text) << c.key.toStdString();
}

// The width is estimated from the kinds of characters without a font: a full-width one takes 9, so
// 食費 gives 18, and an empty text gives 0.
TEST(MiniHelpText, WidthOfMiniHelp)
{
    EXPECT_EQ(GraphWindow::WidthOfMiniHelp(QStringLiteral("2021年 食費 135,000円")), 116);
    EXPECT_EQ(GraphWindow::WidthOfMiniHelp(QStringLiteral("食費")), 18);
    EXPECT_EQ(GraphWindow::WidthOfMiniHelp(QStringLiteral("abc")), 19);
    EXPECT_EQ(GraphWindow::WidthOfMiniHelp(QStringLiteral("a b")), 17);
    EXPECT_EQ(GraphWindow::WidthOfMiniHelp(QString()), 0);
    EXPECT_EQ(GraphWindow::WidthOfMiniHelp(QStringLiteral("　")), 9); // the full-width blank is a character
}

// This is the date a trend bar click jumps to. The day comes from the leading number of the third
// field, and the words after it are ignored.
TEST(MiniHelpText, DateOfHelpKeyReadsFieldsNotTheText)
{
    const DateValue d = GraphWindow::DateOfHelpKey(QStringLiteral("2024<kugiri>3<kugiri>15日 時点 <kugiri>1,234.56円"));
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 15);
}

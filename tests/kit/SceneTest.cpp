// The element scene: clones from design values, stacking and the topmost
// hit, transparent elements, pages, and the enter/exit order of the view.
#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "KitTestUtil.h"
#include "ui/kit/Scene.h"
#include "ui/kit/SceneView.h"

using Kit::Element;
using Kit::ElementKind;

namespace {

Element rectDesign(const QString &name, int l, int t, int w, int h)
{
    // Fields not set here keep the defaults of Element. Tests adjust the returned value before
    // create(), because the scene takes its design from the value as it is at that call.
    Element e;
    e.name = name;
    e.kind = ElementKind::Rectangle;
    e.Left = l;
    e.Top = t;
    e.Width = w;
    e.Height = h;
    return e;
}

} // namespace

TEST(Scene, CloneStartsFromDesignValuesNotCurrentState)
{
    Kit::Scene s;
    Element d = rectDesign("Bar", 14, 175, 20, 99);
    d.FillColor = QColor(0x7F, 0x7F, 0x7F);
    int entered = -1;
    // The handler reads the index from its argument, so the same handler copied into a clone
    // reports the clone it is called with.
    d.onMouseEnter = [&](Element &e) { entered = e.index; };
    Element *t = s.create(d);
    // These writes touch the live element after its design was taken. The clones below must still
    // get Left 14, the grey fill and Visible true.
    t->Left = -200;
    t->FillColor = Qt::red;
    t->Visible = false;

    Element *c1 = s.clone("Bar");
    Element *c2 = s.clone("Bar");
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(c1->index, 1);
    EXPECT_EQ(c2->index, 2);
    EXPECT_EQ(c1->Left, 14);
    EXPECT_EQ(c1->Top, 175);
    EXPECT_EQ(c1->FillColor, QColor(0x7F, 0x7F, 0x7F));
    EXPECT_TRUE(c1->Visible);
    c2->onMouseEnter(*c2);
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(s.get("Bar", 2), c2);
    EXPECT_EQ(s.get("Bar", 3), nullptr);
    EXPECT_EQ(s.get("Nothing"), nullptr);
    EXPECT_EQ(s.clone("Nothing"), nullptr);
    // The template has index 0 and the clones 1 and 2, so the upper bound is the highest index, 2,
    // and not the number of members, 3.
    EXPECT_EQ(s.upperBound("Bar"), 2);
}

TEST(Scene, DesignMembersBeyondZeroAndCloneNumbering)
{
    Kit::Scene s;
    Element a = rectDesign("Btn", 0, 0, 10, 10);
    s.create(a);
    // Reusing the same variable is fine: the scene keeps its own copy, so Left 50 goes to member 1
    // and member 0's design stays at 0.
    a.index = 1;
    a.Left = 50;
    s.create(a);
    Element *c = s.clone("Btn");
    // Indexes 0 and 1 are taken by designed members, so the first clone gets the next free one.
    EXPECT_EQ(c->index, 2);
    EXPECT_EQ(c->Left, 0); // from member 0's design
}

TEST(Scene, TopmostShownElementWinsAndTransparentOnesStillCatch)
{
    Kit::Scene s;
    s.create(rectDesign("Low", 0, 0, 100, 100));
    Element high = rectDesign("High", 50, 50, 100, 100);
    high.FillColor = Kit::designColor(0xFFFFFF, 255); // fully transparent
    s.create(high);
    Element pt = rectDesign("Point", 60, 60, 10, 10);
    pt.mouseTransparent = true;
    s.create(pt);

    EXPECT_EQ(s.hitTest({10, 10})->name, "Low");
    // All three boxes cover (60,60). Point was created last and lies on top, but it lets the mouse
    // through, so the search goes on down to High.
    EXPECT_EQ(s.hitTest({60, 60})->name, "High"); // transparent still catches, point skipped
    EXPECT_EQ(s.hitTest({140, 140})->name, "High");
    s.get("High")->Visible = false;
    EXPECT_EQ(s.hitTest({60, 60})->name, "Low");
    EXPECT_EQ(s.hitTest({200, 200}), nullptr);
    // A clone lies above every template.
    s.get("High")->Visible = true;
    Element *c = s.clone("Low");
    // The clone has Low's box, 0 to 100, and so covers this point. Low itself lies under High, yet
    // its clone lies over it.
    EXPECT_EQ(s.hitTest({60, 60}), c);
}

TEST(Scene, LinesHitWithinThreePixelsAndOvalsByShape)
{
    Kit::Scene s;
    Element ln;
    ln.name = "Line";
    ln.kind = ElementKind::Line;
    ln.X1 = 10;
    ln.Y1 = 50;
    ln.X2 = 110;
    ln.Y2 = 50;
    s.create(ln);
    EXPECT_TRUE(s.hitTest({50, 53}));
    // The line runs at y = 50, so 53 is three pixels away and still hits, while 54 is four away
    // and misses.
    EXPECT_FALSE(s.hitTest({50, 54}));
    Element ov = rectDesign("Oval", 200, 0, 100, 100);
    ov.kind = ElementKind::Oval;
    s.create(ov);
    EXPECT_TRUE(s.hitTest({250, 50}));
    // The oval's centre is (250,50) and its radius 50. This point is 48 off on both axes, about 68
    // from the centre, though it is inside the box.
    EXPECT_FALSE(s.hitTest({202, 2})); // corner of the box, outside the ellipse
}

TEST(Scene, PagedElementsShowWithTheirPageOnly)
{
    Kit::Scene s;
    Element panel = rectDesign("Panel", 0, 0, 300, 300);
    panel.kind = ElementKind::PagePanel;
    s.create(panel);
    // The scene finds the panel by name. From here an element with a page shows while its page
    // equals the panel's PageValue.
    s.setPagePanel("Panel");
    Element a = rectDesign("A", 0, 0, 50, 50);
    a.page = 0;
    s.create(a);
    Element b = rectDesign("B", 0, 0, 50, 50);
    b.page = 1;
    s.create(b);
    // B was created later with the same box and would win if pages were ignored, so getting A
    // shows that B is out of play on page 0.
    EXPECT_EQ(s.hitTest({10, 10})->name, "A");
    s.get("Panel")->PageValue = 1;
    EXPECT_EQ(s.hitTest({10, 10})->name, "B");
    s.get("Panel")->Visible = false;
    // A and B were never hidden themselves; hiding the panel takes its paged elements out of the
    // hit test as well.
    EXPECT_EQ(s.hitTest({10, 10}), nullptr);
}

TEST(Scene, ViewRunsExitBeforeEnterBetweenOverlappingElements)
{
    Kit::Scene s;
    QStringList log;
    // Handlers are bound to the design before create(), so the scene's copy carries them. They log
    // the element passed in, not the local variable.
    auto bind = [&](Element &e) {
        e.onMouseEnter = [&](Element &x) { log << "enter " + x.name; };
        e.onMouseExit = [&](Element &x) { log << "exit " + x.name; };
        e.onMouseMove = [&](Element &x, int lx, int ly) {
            log << QStringLiteral("move %1 %2,%3").arg(x.name).arg(lx).arg(ly);
        };
        e.onMouseDown = [&](Element &x, int lx, int ly) {
            log << QStringLiteral("down %1 %2,%3").arg(x.name).arg(lx).arg(ly);
            return false;
        };
    };
    Element a = rectDesign("A", 0, 0, 100, 100);
    bind(a);
    s.create(a);
    Element b = rectDesign("B", 50, 50, 100, 100);
    bind(b);
    s.create(b);
    Kit::SceneView v(s);
    v.resize(300, 300);
    v.moveTo({10, 10});
    v.moveTo({20, 20});
    v.moveTo({60, 60});
    v.pressAt({60, 60});
    v.moveTo({250, 250});
    // Positions are relative to the element: (60,60) less B's corner (50,50) is 10,10. The second
    // "move B" comes from pressAt, which moves to the point before pressing and does not enter B
    // again. Leaving for empty space logs an exit with no enter after it.
    EXPECT_EQ(log, QStringList({"enter A", "move A 10,10", "move A 20,20", "exit A", "enter B", "move B 10,10",
                                "move B 10,10", "down B 10,10", "exit B"}));
    EXPECT_EQ(v.hovered(), nullptr);
}

TEST(Scene, BevelButtonRunsItsActionAndCanvasPaintsInItsOwnCoordinates)
{
    Kit::Scene s;
    Element b = rectDesign("Btn", 0, 0, 60, 16);
    b.kind = ElementKind::BevelButton;
    int actions = 0;
    b.onAction = [&](Element &) { ++actions; };
    s.create(b);
    Element c = rectDesign("Canvas", 100, 100, 20, 20);
    c.kind = ElementKind::Canvas;
    // The painter's origin is the canvas's own corner, so this square lands at (100,100) to
    // (104,104) in the image, where (102,102) is read below.
    c.onPaint = [](Element &, QPainter &p) { p.fillRect(0, 0, 5, 5, Qt::red); };
    s.create(c);
    Kit::SceneView v(s);
    v.resize(200, 200);
    v.pressAt({5, 5});
    EXPECT_EQ(actions, 1);
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    s.paint(p);
    // The painter has to be finished before the image's pixels are read.
    p.end();
    EXPECT_EQ(img.pixelColor(102, 102), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(2, 2).red(), img.pixelColor(2, 2).green()); // the button's grey
}

TEST(Scene, DesignAlphaIsInverted)
{
    // The second argument counts transparency, so the alpha is 255 - 14 = 241. Left out, it means
    // opaque.
    EXPECT_EQ(Kit::designColor(0xF9F0CF, 14).alpha(), 241);
    EXPECT_EQ(Kit::designColor(0x123456).alpha(), 255);
    EXPECT_EQ(Kit::designColor(0x123456, 255).alpha(), 0);
    EXPECT_EQ(Kit::designColor(0x123456).red(), 0x12);
}

TEST(Scene, RowTableKeepsRowsAndTakesNoMouse)
{
    Kit::Scene s;
    Element t = rectDesign("PlusList", 0, 0, 100, 100);
    t.kind = ElementKind::RowTable;
    t.ColumnCount = 7;
    Element *e = s.create(t);
    e->AddRow({"a", "b"});
    // The row was added with two values, but the table has seven columns, so column 5 can be set
    // without filling those between.
    e->setCell(0, 5, "x");
    EXPECT_EQ(e->ListCount(), 1);
    EXPECT_EQ(e->Cell(0, 5), "x");
    // A row that does not exist reads as empty text.
    EXPECT_EQ(e->Cell(3, 0), "");
    // The point is inside the table's box, yet a table is passed over by the hit test.
    EXPECT_EQ(s.hitTest({5, 5}), nullptr);
}

TEST(Scene, RealMouseEventsReachTheElements)
{
    Kit::Scene s;
    QStringList log;
    Element a = rectDesign("A", 10, 10, 50, 50);
    a.onMouseEnter = [&](Element &) { log << "enter"; };
    a.onMouseDown = [&](Element &, int x, int y) {
        log << QStringLiteral("down %1,%2").arg(x).arg(y);
        return false;
    };
    a.onMouseExit = [&](Element &) { log << "exit"; };
    s.create(a);
    Kit::SceneView v(s);
    v.resize(100, 100);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), QPointF(20, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&v, &move);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 30), QPointF(20, 30), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&v, &press);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&v, &leave);
    // The event position (20,30) less the element's corner (10,10) gives 10,20. No move is logged
    // because that handler was left unset, and the Leave event alone is enough to run the exit.
    EXPECT_EQ(log, QStringList({"enter", "down 10,20", "exit"}));
}

TEST(Scene, TheElementUnderThePointerShowsItsTooltip)
{
    Kit::Scene s;
    Element bar = rectDesign("Bar", 10, 10, 40, 40);
    bar.toolTip = QStringLiteral("2024年 3月 食費 1,000円");
    s.create(bar);
    s.create(rectDesign("Plain", 100, 10, 40, 40)); // no tooltip: hover text is the window's own
    Element ln;
    ln.name = "Line";
    ln.kind = ElementKind::Line;
    ln.X1 = 10;
    ln.Y1 = 100;
    ln.X2 = 150;
    ln.Y2 = 100;
    ln.toolTip = QStringLiteral("線");
    s.create(ln);
    Kit::SceneView v(s);
    v.resize(200, 200);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    // Sends the tooltip request straight to the view, so the test does not depend on the hover
    // delay. The event needs the point in both view and screen coordinates.
    const auto help = [&](QPoint p) {
        QHelpEvent e(QEvent::ToolTip, p, v.mapToGlobal(p));
        QCoreApplication::sendEvent(&v, &e);
    };
    // Qt takes a tooltip down after a short delay, not at once, so this polls for up to three
    // seconds.
    const auto hidden = [] { return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000); };

    help({180, 180});
    EXPECT_FALSE(QToolTip::isVisible()) << "empty space shows nothing";

    help({20, 30});
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("2024年 3月 食費 1,000円"));

    help({110, 30});
    EXPECT_TRUE(hidden()) << "an element without a tooltip shows none";

    // The line is at y = 100; two pixels below it is still within its hit distance.
    help({80, 102});
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("線"));

    help({180, 180});
    // Waiting until the tooltip is gone also matters for the last check, which would otherwise see
    // this one still up.
    EXPECT_TRUE(hidden()) << "empty space hides the last one";
    s.get("Bar")->Visible = false;
    help({20, 30});
    EXPECT_FALSE(QToolTip::isVisible()) << "a hidden element shows nothing";
}

TEST(Scene, ALabelThatCutsItsTextCutsItAtItsBoxAcrossOnly)
{
    // The label drawn alone on white, with or without the cut.
    const auto drawn = [](Element e, bool cut) {
        Kit::Scene s;
        e.clipText = cut;
        s.create(e);
        QImage img(320, 60, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        s.paint(p);
        p.end();
        return img;
    };
    // Scans the full height of one column and is true at the first pixel that is not pure white,
    // so faint antialiased edges count as ink.
    const auto inked = [](const QImage &img, int x) {
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) != QColor(Qt::white).rgb())
                return true;
        return false;
    };
    Element name = rectDesign("Name", 20, 20, 55, 14);
    name.kind = ElementKind::Label;
    name.TextSize = 11;
    name.Text = QStringLiteral("その他合算（費目22 費目23 費目24 費目25）");
    const QImage runs = drawn(name, false), cut = drawn(name, true);
    // Without the cut (the default) the text runs past the box.
    bool past = false;
    // The box starts at 20 and is 55 wide, covering columns 20 to 74, so 75 is the first column
    // past it.
    for (int x = 75; x < runs.width(); ++x)
        past = past || inked(runs, x);
    EXPECT_TRUE(past);
    // With it, nothing is drawn left or right of the box, and inside it
    // every pixel (above and below the box too) is as drawn without it.
    int outside = -1;
    // Keeps the first inked column outside the box, so a failure names where the text leaked; -1
    // means none did.
    for (int x = 0; x < cut.width(); ++x) {
        if (x < 20 || x >= 75) {
            if (outside < 0 && inked(cut, x))
                outside = x;
            continue;
        }
        for (int y = 0; y < cut.height(); ++y)
            ASSERT_EQ(cut.pixel(x, y), runs.pixel(x, y)) << x << "," << y;
    }
    EXPECT_EQ(outside, -1);
    // A text that fits is drawn exactly as without the cut, even in a box
    // lower than its line.
    Element fits = name;
    fits.Text = QStringLiteral("食費gy");
    fits.TextSize = 14;
    // The box is 6 high for text of size 14. Were the cut to work on height too, the tops and
    // tails of the letters would be lost and the images would differ.
    fits.Height = 6;
    EXPECT_TRUE(drawn(fits, true) == drawn(fits, false));
}

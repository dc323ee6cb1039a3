// The graph window's template controls, created in their fixed order with
// their design values, and the binding of their handlers.
#include <QPainter>

#include "ui/graphs/GraphWindow.h"

using Kit::Element;
using K = Kit::ElementKind;

namespace {

// These two names are shared by most labels below. The few templates that need another family name
// it where they are made.
const QString HG = QStringLiteral("ヒラギノ角ゴ Pro W3");
const QString SYS = QStringLiteral("System");

// Common base of all the factories here except line(). Name and index together form the key under
// which GraphWindow::el() later finds the element; whatever is not set here keeps the default of
// Element.
Element box(K kind, const QString &name, int index, int l, int t, int w, int h, bool visible)
{
    Element e;
    e.name = name;
    e.index = index;
    e.kind = kind;
    e.Left = l;
    e.Top = t;
    e.Width = w;
    e.Height = h;
    e.Visible = visible;
    return e;
}

// The alpha goes straight to Kit::designColor. Only RectZandakaBack passes one; the other
// rectangles use the default.
Element mkRect(const QString &name, int index, int l, int t, int w, int h, bool visible, quint32 fill, int alpha = 0)
{
    Element e = box(K::Rectangle, name, index, l, t, w, h, visible);
    e.FillColor = Kit::designColor(fill, alpha);
    return e;
}

Element oval(const QString &name, int index, int l, int t, int w, int h, bool visible, quint32 fill, bool border)
{
    Element e = box(K::Oval, name, index, l, t, w, h, visible);
    e.FillColor = Kit::designColor(fill);
    e.BorderColor = QColor(0, 0, 0);
    // The border colour is set either way, and the width alone decides whether an outline shows.
    // Only the two trend markers, barPoint and barPoint2, ask for one.
    e.BorderWidth = border ? 1 : 0;
    return e;
}

// Text is a QString parameter, so plain literals such as "99" convert by themselves, while
// Japanese text is passed as QStringLiteral. Alignment is left unless the caller gives another.
Element label(const QString &name, int index, int l, int t, int w, int h, bool visible, quint32 color,
              const QString &text, const QString &font, double size, Qt::Alignment align = Qt::AlignLeft)
{
    Element e = box(K::Label, name, index, l, t, w, h, visible);
    e.TextColor = Kit::designColor(color);
    e.Text = text;
    e.TextFont = font;
    e.TextSize = size;
    e.alignment = align;
    return e;
}

Element line(const QString &name, int index, double x1, double y1, double x2, double y2, bool visible, quint32 color,
             int width = 1)
{
    // Lines do not go through box() because they are placed by their two end points, not by Left,
    // Top, Width and Height. Code that needs a line's height must read Y1, as singleItemColour
    // does for the zero line.
    Element e;
    e.name = name;
    e.index = index;
    e.kind = K::Line;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.Visible = visible;
    // A line's colour is kept in BorderColor and its thickness in LineWidth; FillColor and
    // BorderWidth are not set for it.
    e.BorderColor = Kit::designColor(color);
    e.LineWidth = width;
    return e;
}

Element canvas(const QString &name, int index, int l, int t, int w, int h, bool visible)
{
    return box(K::Canvas, name, index, l, t, w, h, visible);
}

// Takes the element by value and returns the changed copy, so it can be wrapped around any factory
// call. The number is compared with the PageValue of enPagePanel: 0 for the rings, 1 for the band
// chart.
Element onPage(Element e, int page)
{
    e.page = page;
    return e;
}

Element anchored(Element e, int anchors)
{
    // Replaces the whole anchor set and does not add to it, so a caller must pass each edge it
    // wants.
    e.anchors = anchors;
    return e;
}

// LTR holds a control to both sides of the window, TR to the right side only. NONE has to be asked
// for explicitly, since an element without anchored() keeps the default of Element.
constexpr int LTR = Kit::AnchorLeft | Kit::AnchorTop | Kit::AnchorRight;
constexpr int TR = Kit::AnchorTop | Kit::AnchorRight;
constexpr int NONE = Kit::AnchorNone;

} // namespace

Element *GraphWindow::make(const Element &design)
{
    // The design comes in const and may be a temporary, so the handlers are bound on a copy. They
    // must be in place before create(), because the scene receives the element as it is at that
    // moment.
    Element d = design;
    bindHandlers(d);
    return scene_.create(d);
}

void GraphWindow::CreateControls()
{
    // The four parts must run in this order. Together they form one creation sequence, and that
    // sequence decides the stacking, so moving a template from one part to another can change what
    // covers what.
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
}

// Axes, the share-chart page, bars and the left and right axis captions.
void GraphWindow::_CreateControls0()
{
    const auto C = Qt::AlignHCenter;
    const auto R = Qt::AlignRight;
    // Most templates are hidden or lie outside the 510 x 417 content area, like this one with its
    // top at 431. Builders clone them and place the clones, so the coordinates here seldom show up
    // in a finished graph.
    make(mkRect("RectZeroikaBack", 0, -251, 431, 100, 100, false, 0xD0CAAA));
    Element panel = box(K::PagePanel, "enPagePanel", 0, 486, 20, 600, 387, false);
    make(panel);
    // The scene is told which element is the page panel before any element with a page number is
    // made. pushEnBtn and Timer1_Action later switch the pages through this panel's PageValue.
    scene_.setPagePanel(QStringLiteral("enPagePanel"));
    // GraphCanvas goes on page 0 and PercentRectangle on page 1, which is why changing PageValue
    // swaps the rings for the bands. The captions and axis lines that follow are divided the same
    // way, and a template put on the wrong page would appear with the other chart.
    make(onPage(canvas("GraphCanvas", 0, 525, 139, 78, 85, true), 0));
    make(onPage(mkRect("PercentRectangle", 0, 515, 174, 20, 158, false, 0x7F7F7F), 1));
    make(onPage(line("XPLine", 0, 947, 98, 1008, 274, false, 0x000000), 1));
    make(onPage(line("YPLine", 0, 837, 75, 904, 267, false, 0x000000), 1));
    make(onPage(line("PRYLine", 0, 1005, 75, 1066, 257, false, 0x000000), 1));
    make(onPage(line("PXaLine", 0, 558, 164, 658, 201, false, 0xA7A7A7), 1));
    make(onPage(label("PMonthCaption", 0, 558, 324, 20, 14, false, 0x333333, "99", HG, 11, C), 1));
    // Of the templates on page 1 this is the only one created visible; its text starts out empty.
    make(onPage(label("XRTanI", 0, 498, 35, 55, 20, true, 0x333333, "", HG, 11, R), 1));
    make(onPage(oval("capOval", 0, 522, 249, 100, 100, false, 0x000000, false), 0));
    make(onPage(label("NKingakuCaption", 0, 545, 370, 77, 20, false, 0x333333, "3", HG, 13, C), 0));
    make(onPage(label("PDegreesCaption", 0, 644, 373, 60, 14, false, 0x333333, "100", HG, 11, R), 1));
    make(onPage(oval("DammyOval", 0, 657, 154, 100, 100, false, 0x000000, false), 0));
    make(onPage(label("NTukiCaption", 0, 614, 349, 77, 18, false, 0x333333, "2", HG, 13, C), 0));
    // The ring's enter handler reads the text of the member with the ring's own index to name the
    // month in strHelpOval. The "1" is only sample text.
    make(onPage(label("NMonthCaption", 0, 525, 350, 77, 18, false, 0x333333, "1", HG, 11, C), 0));
    // The trend's segments are drawn over the hover columns; they pass the
    // pointer through so that the period's column takes it.
    Element line1 = line("barLine", 0, 107, 226, 272, 290, true, 0x333333, 2);
    line1.mouseTransparent = true;
    make(line1);
    // The axis templates frame the plot area: the left axis at x = 76, the right one at 451, both
    // from 42 down to 362, with XLine closing the bottom at 363.
    make(line("YLine", 0, 76, 42, 76, 362, true, 0x000000));
    // The loops that recolour whole sets of bars and bands start at index 1, so they pass over
    // this template.
    make(mkRect("BarRectangle", 0, 14, 175, 20, 99, true, 0x7F7F7F));
    make(line("XLine", 0, 76, 363, 450, 363, true, 0x000000));
    make(label("MonthCaption", 0, 73, 370, 20, 14, true, 0x333333, "", HG, 11, C));
    // Its clones are grid lines. When ZeroIti is above 0, singleItemColour takes the member with
    // that index as the zero line in place of XLine.
    make(line("XaLine", 0, 67, 147, 441, 147, false, 0xB1B1B1));
    make(label("XTanI", 0, -375, 463, 55, 11, true, 0x333333, "", HG, 9));
    make(line("RYLine", 0, 451, 42, 451, 362, true, 0x000000));
    make(label("YRTanI", 0, 291, 32, 127, 20, true, 0x333333, "", HG, 11));
    make(label("DegreesCaption", 0, 0, 355, 60, 14, true, 0x333333, "0", HG, 11, R));
    make(label("RDegreesCaption", 0, 373, 449, 56, 14, true, 0x333333, "9999999", HG, 11, R));
    // Unlike the bars, the legend counts from 0: the hover code treats ModelRectangle 0 as the box
    // of item 0. The template is therefore itself a member in use and gets recoloured.
    make(mkRect("ModelRectangle", 0, 441, 226, 20, 34, false, 0xE5E5E5));
    make(label("YTanI", 0, -94, 13, 88, 20, true, 0x333333, "", HG, 11, R));
}

// Legend captions, the view switch, the comparison, budget and help labels.
void GraphWindow::_CreateControls1()
{
    const auto C = Qt::AlignHCenter;
    const auto R = Qt::AlignRight;
    make(label("ColorCaption", 0, -50, 42, 55, 14, true, 0x333333, "", HG, 11));
    // The index carries the meaning: enBtn_Action takes button 0 as the rings and button 1 as the
    // bands, so captions and indexes must stay paired. With a width of 60, button 0 ends at 264
    // and button 1 starts at 276.
    for (int i = 0; i < 2; ++i) {
        Element b = box(K::BevelButton, "enBtn", i, i == 0 ? 204 : 276, i == 0 ? 374 : 371, 60, 16, false);
        // There is no factory for buttons, so the font and text fields that label() would fill are
        // set by hand.
        b.Text = i == 0 ? QStringLiteral("円グラフ") : QStringLiteral("帯グラフ");
        b.TextFont = HG;
        b.TextSize = 9;
        b.TextColor = QColor(0, 0, 0);
        make(b);
    }
    make(label("gakust", 0, 0, 87, 64, 14, false, 0x333333, "", HG, 11, R));
    make(label("warist", 0, 0, 123, 48, 14, false, 0x333333, "", HG, 11, R));
    make(mkRect("HikakuBarRectangle", 0, 46, 313, 20, 77, false, 0x7F7F7F));
    // HiKakuCap gets two members from the start, each with its own design place, and so does
    // HikakuBarRectangle further down.
    make(label("HiKakuCap", 0, 33, 149, 42, 14, false, 0x333333, "0", HG, 10, C));
    make(label("HiKakuCap", 1, 53, 169, 42, 14, false, 0x333333, "0", HG, 10, C));
    // Left and top of each PHikakuCaption, looked up by index. The captions are created out of
    // index order, and the table keeps each place tied to its index: number 5 lands at -359, 541
    // whenever it is made. A further caption would need a row here as well.
    static const int hikakuPos[12][2] = {{-391, 518}, {-377, 518}, {-377, 478}, {-377, 536}, {-377, 497}, {-359, 541},
                                         {-330, 587}, {-407, 575}, {-339, 561}, {-357, 556}, {-310, 607}, {-387, 595}};
    // Wraps what the twelve captions share, so that each call names only an index. The table is
    // static and needs no capture; the reference capture is there for C.
    auto hikakuCaption = [&](int i) {
        make(label("PHikakuCaption", i, hikakuPos[i][0], hikakuPos[i][1], 18, 11, false, 0x333333, "1", HG, 9, C));
    };
    hikakuCaption(0);
    hikakuCaption(1);
    make(mkRect("HikakuBarRectangle", 1, 14, 313, 20, 77, false, 0x7F7F7F));
    make(mkRect("YosanBar", 0, 14, 64, 14, 100, false, 0x80993F));
    make(label("YosanCaption", 0, -509, 472, 55, 14, true, 0x333333, "", HG, 11, R));
    make(mkRect("ModelYosanRectangle", 0, 463, 175, 20, 32, false, 0xFFF262));
    // Timer1 is created here in the design order (see the constructor).
    hikakuCaption(5);
    make(label("overLabel", 0, 107, 87, 32, 14, false, 0xFF0000, "0", SYS, 9, C));
    hikakuCaption(4);
    hikakuCaption(3);
    hikakuCaption(2);
    // The text is a sample in three lines, separated by carriage returns. It needs Multiline, set
    // below, to be laid out as lines.
    Element setumei = label("lblHikakuSetumei", 0, -58, -68, 160, 54, false, 0x000000,
                            QStringLiteral("支出計\r　左：2020年12月（100とする）\r　右：2021年1月"), SYS, 9);
    setumei.Multiline = true;
    make(setumei);
    for (int i = 6; i <= 11; ++i)
        hikakuCaption(i);
    // Index 0 is only the pattern for the tips. The ring and band handlers write to member 1 and
    // skip the tip when it does not exist. The width of 120 is provisional, since the hover code
    // sets it from WidthOfMiniHelp.
    make(label("lblMiniHelp", 0, -481, 399, 120, 20, true, 0x000000, QStringLiteral("2021年 食費 135,000円"), SYS, 9,
               C));
}

// Mini-help rectangles, budget bars, the balance trend and the help line.
void GraphWindow::_CreateControls2()
{
    const auto C = Qt::AlignHCenter;
    const auto R = Qt::AlignRight;
    // The upper left edge has the colour of the fill and only the lower right one is darker, which
    // gives the tip a slightly raised look. The size given here does not last: fitTipFrame gives
    // the box the size of its label.
    Element help = mkRect("RectMiniHelp", 0, -501, 421, 169, 30, false, 0xF4F4F4);
    help.BorderTopLeftColor = Kit::designColor(0xF4F4F4);
    help.BorderBottomRightColor = Kit::designColor(0xCACACA);
    help.BorderWidth = 1;
    make(help);
    // The fill equals the dark edge colour of the tip's box, so the part that sticks out behind
    // the box reads as its shadow.
    Element shade = mkRect("RectMiniShadeHelp", 0, -432, 407, 169, 30, false, 0xCACACA);
    shade.BorderTopLeftColor = Kit::designColor(0xF4F4F4);
    shade.BorderBottomRightColor = Kit::designColor(0xCACACA);
    shade.BorderWidth = 1;
    // Stacking: the shade lies under the background because SetMiniHelp
    // clones it first.
    make(shade);
    make(anchored(mkRect("wariaiBar", 0, 40, 175, 20, 95, false, 0x7F7F7F), NONE));
    make(label("LblYosanTyouka", 0, -512, 367, 100, 20, true, 0x000000, QStringLiteral("予算超過"), SYS, 0));
    make(mkRect("YosanJitugakuBar", 0, 33, 68, 14, 100, false, 0x80993F));
    make(anchored(mkRect("ModelYosanJitugakuRectangle", 0, 461, 246, 20, 34, false, 0xE5E5E5), NONE));
    make(anchored(label("YearCaption", 0, -72, 370, 67, 14, false, 0x333333, QStringLiteral("2022年"), HG, 11, C),
                  NONE));
    // The one rectangle with its own alpha value, passed on to Kit::designColor together with the
    // colour.
    make(mkRect("RectZandakaBack", 0, -131, 421, 100, 100, false, 0xF9F0CF, 14));
    Element point = oval("barPoint", 0, 363, 342, 4, 5, false, 0x000000, true);
    // Like the trend's segments, the marker lets the pointer through; otherwise it would interrupt
    // the hover of the column beneath it.
    point.mouseTransparent = true;
    make(point);
    make(mkRect("KakusiRectangle", 0, -512, 390, 64, 47, false, 0xFFFFFF));
    // Stands 20 from either side of the 510 wide design (20 + 470 = 490). Anchored left and right,
    // it keeps those margins when the window is resized.
    make(anchored(label("HelpStaticText", 0, 20, 0, 470, 14, false, 0x333333, "", HG, 10, R), LTR));
    // Both tables share everything but name, top and width. They wait above the content area: the
    // first spans -278 to -220, the second starts at -210, and both are hidden.
    for (const char *name : {"PlusList", "MinusList"}) {
        // The loop variable is a plain char pointer, so it is wrapped to compare the characters
        // and not the addresses.
        const bool plus = QLatin1String(name) == QLatin1String("PlusList");
        Element t = box(K::RowTable, name, 0, -39, plus ? -278 : -210, plus ? 486 : 484, 58, false);
        t.ColumnCount = 7;
        t.anchors = LTR;
        make(t);
    }
}

// The balance rings and their legends, the period arrows, the second series,
// the balance sheet and the no-data label.
void GraphWindow::_CreateControls3()
{
    const auto C = Qt::AlignHCenter;
    const auto R = Qt::AlignRight;
    // The two ring canvases are separate arrays with the white GraphZandakaSakaime disc created
    // between them. Their painting is not in this class: bindHandlers routes it through
    // elementHooks().
    make(anchored(canvas("GraphZandakaSisanHusaiCanvas", 0, 533, -131, 78, 85, false), NONE));
    make(oval("GraphZandakaSakaime", 0, 318, -82, 52, 52, false, 0xFFFFFF, false));
    make(anchored(canvas("GraphZandakaCanvas", 0, 453, -131, 78, 85, false), NONE));
    make(mkRect("ModelZanSisanRect", 0, -83, 87, 32, 16, false, 0xFFFFFF));
    make(mkRect("ModelZanHusaiRect", 0, -63, 108, 32, 16, false, 0xFFFFFF));
    make(anchored(label("ModelZanSisanLabel", 0, 14, 16, 84, 14, false, 0x333333, "0", HG, 10), NONE));
    make(anchored(label("ModelZanHusaiLabel", 0, 34, 36, 84, 14, false, 0x333333, "0", HG, 10), NONE));
    make(oval("GraphZandakaCapOval", 0, 646, -112, 52, 52, false, 0xFFFFFF, false));
    make(label("ModelZanSonotaClickLabel", 0, -94, -18, 82, 20, false, 0xFFFFFF, QStringLiteral("⊕"), SYS, 0, R));
    make(label("LblZanTitle", 0, 28, 2, 140, 22, false, 0x808080, QStringLiteral("全口座合計"), SYS, 14, C));
    const QString W3 = QStringLiteral("Hiragino Sans W3");
    // The three period controls are 16 wide and 23 apart, at 426, 449 and 472. The last ends at
    // 488, which leaves 22 to the right edge, and the TR anchors hold that distance when the width
    // changes.
    make(anchored(label("BtnLeftArrow", 0, 426, 12, 16, 24, false, 0x4C4C4C, QStringLiteral("←"), W3, 12, C), TR));
    make(anchored(label("BtnCenter", 0, 449, 12, 16, 24, false, 0x4C4C4C, QStringLiteral("●"), W3, 12, C), TR));
    make(anchored(label("BtnRightArrow", 0, 472, 12, 16, 24, false, 0x4C4C4C, QStringLiteral("→"), W3, 12, C), TR));
    // Second-series twin of BarRectangle with the same size and fill. Its events go through
    // elementHooks() and not to the BarRectangle handlers.
    make(anchored(mkRect("BarRectangle2", 0, -39, 195, 20, 99, true, 0x7F7F7F), NONE));
    Element line2 = line("barLine2", 0, -177, 306, -12, 370, true, 0x333333, 2);
    // Same rule as for barLine: without this flag the second trend would catch the pointer above
    // the columns.
    line2.mouseTransparent = true;
    make(line2);
    Element point2 = oval("barPoint2", 0, -20, 362, 4, 5, false, 0x000000, true);
    point2.mouseTransparent = true;
    make(point2);
    const QString W6 = QStringLiteral("Hiragino Sans W6");
    make(anchored(label("lblHanyo", 0, 0, 42, 42, 14, false, 0x333333, QStringLiteral("汎用"), W6, 12), NONE));
    // The three balance-sheet bars have the same size and step by 20 to the right and 20 down, so
    // they touch side by side without overlapping: -104, -84, -64.
    make(anchored(mkRect("BarTaisyakuSisan", 0, -104, 195, 20, 99, true, 0x7F7F7F), NONE));
    make(anchored(mkRect("BarTaisyakuHusai", 0, -84, 215, 20, 99, true, 0x7F7F7F), NONE));
    make(anchored(mkRect("BarTaisyakuJunsisan", 0, -64, 235, 20, 99, true, 0x7F7F7F), NONE));
    Element click = label("BarTaisyakuClickLabel", 0, 73, 381, 82, 20, false, 0xFFFFFF, QStringLiteral("⊕"),
                          QStringLiteral("Hiragino"), 10, R);
    click.Multiline = true;
    make(click);
    // Anchored to both sides like the help line, so it follows the width of the window. It starts
    // hidden above the content area.
    make(anchored(label("lblnodata", 0, 192, -48, 42, 14, false, 0x333333, QStringLiteral("汎用"), W6, 12), LTR));
}

void GraphWindow::bindHandlers(Element &d)
{
    // Handlers are chosen by name alone, never by index, so all members of an array share them and
    // tell themselves apart by e.index. Renaming a template in the _CreateControls parts without
    // changing it here would silently leave it without handlers.
    const QString &n = d.name;
    if (n == QLatin1String("GraphCanvas")) {
        // Of the arrays handled by this class itself, only the rings paint themselves; the others
        // are drawn from their properties. The lambdas hold the window's address, which stays
        // valid because the scene is a member of the window.
        d.onPaint = [this](Element &e, QPainter &g) { GraphCanvas_Paint(e, g); };
        d.onMouseExit = [this](Element &e) { GraphCanvas_MouseExit(e); };
        d.onMouseMove = [this](Element &e, int x, int y) { GraphCanvas_MouseMove(e, x, y); };
        d.onMouseDown = [this](Element &e, int x, int y) { return GraphCanvas_MouseDown(e, x, y); };
        d.onMouseEnter = [this](Element &e) { GraphCanvas_MouseEnter(e); };
    } else if (n == QLatin1String("PercentRectangle")) {
        d.onMouseExit = [this](Element &e) { PercentRectangle_MouseExit(e); };
        d.onMouseEnter = [this](Element &e) { PercentRectangle_MouseEnter(e); };
        d.onMouseDown = [this](Element &e, int x, int y) { return PercentRectangle_MouseDown(e, x, y); };
        d.onMouseMove = [this](Element &e, int x, int y) { PercentRectangle_MouseMove(e, x, y); };
    } else if (n == QLatin1String("BarRectangle")) {
        d.onMouseEnter = [this](Element &e) { BarRectangle_MouseEnter(e); };
        d.onMouseExit = [this](Element &e) { BarRectangle_MouseExit(e); };
        d.onMouseDown = [this](Element &e, int x, int y) { return BarRectangle_MouseDown(e, x, y); };
        d.onMouseMove = [this](Element &e, int x, int y) { BarRectangle_MouseMove(e, x, y); };
    } else if (n == QLatin1String("XaLine")) {
        d.onMouseEnter = [this](Element &e) { XaLine_MouseEnter(e); };
    } else if (n == QLatin1String("ModelRectangle")) {
        d.onMouseEnter = [this](Element &e) { ModelRectangle_MouseEnter(e); };
        d.onMouseExit = [this](Element &e) { ModelRectangle_MouseExit(e); };
        d.onMouseDown = [this](Element &e, int x, int y) { return ModelRectangle_MouseDown(e, x, y); };
    } else if (n == QLatin1String("enBtn")) {
        // The switch reacts to the button's action and not to mouse events.
        d.onAction = [this](Element &e) { enBtn_Action(e); };
    } else if (n == QLatin1String("HikakuBarRectangle")) {
        d.onMouseEnter = [this](Element &e) { HikakuBarRectangle_MouseEnter(e); };
        d.onMouseExit = [this](Element &e) { HikakuBarRectangle_MouseExit(e); };
        d.onMouseDown = [this](Element &e, int x, int y) { return HikakuBarRectangle_MouseDown(e, x, y); };
        d.onMouseMove = [this](Element &e, int x, int y) { HikakuBarRectangle_MouseMove(e, x, y); };
    } else if (n == QLatin1String("YosanBar")) {
        d.onMouseEnter = [this](Element &e) { YosanBar_MouseEnter(e); };
        d.onMouseExit = [this](Element &e) { YosanBar_MouseExit(e); };
        d.onMouseMove = [this](Element &e, int x, int y) { YosanBar_MouseMove(e, x, y); };
        d.onMouseDown = [this](Element &e, int x, int y) { return YosanBar_MouseDown(e, x, y); };
    } else if (n == QLatin1String("ModelYosanRectangle")) {
        d.onMouseExit = [this](Element &e) { ModelYosanRectangle_MouseExit(e); };
        d.onMouseEnter = [this](Element &e) { ModelYosanRectangle_MouseEnter(e); };
    } else if (n == QLatin1String("overLabel")) {
        // Only presses are bound here, and overLabel_MouseDown does nothing but return false.
        d.onMouseDown = [this](Element &e, int x, int y) { return overLabel_MouseDown(e, x, y); };
    } else if (n == QLatin1String("YosanJitugakuBar")) {
        d.onMouseEnter = [this](Element &e) { YosanJitugakuBar_MouseEnter(e); };
        d.onMouseExit = [this](Element &e) { YosanJitugakuBar_MouseExit(e); };
        d.onMouseMove = [this](Element &e, int x, int y) { YosanJitugakuBar_MouseMove(e, x, y); };
        d.onMouseDown = [this](Element &e, int x, int y) { return YosanJitugakuBar_MouseDown(e, x, y); };
    } else if (n == QLatin1String("ModelYosanJitugakuRectangle")) {
        d.onMouseEnter = [this](Element &e) { ModelYosanJitugakuRectangle_MouseEnter(e); };
        d.onMouseExit = [this](Element &e) { ModelYosanJitugakuRectangle_MouseExit(e); };
        d.onMouseDown = [this](Element &e, int x, int y) { return ModelYosanJitugakuRectangle_MouseDown(e, x, y); };
    } else {
        // The balance graphs' arrays: their handlers come with their library.
        static const QStringList hooked = {"barPoint",
                                           "KakusiRectangle",
                                           "GraphZandakaSisanHusaiCanvas",
                                           "GraphZandakaCanvas",
                                           "ModelZanSisanRect",
                                           "ModelZanHusaiRect",
                                           "ModelZanSisanLabel",
                                           "ModelZanHusaiLabel",
                                           "GraphZandakaCapOval",
                                           "ModelZanSonotaClickLabel",
                                           "BtnLeftArrow",
                                           "BtnCenter",
                                           "BtnRightArrow",
                                           "BarRectangle2",
                                           "barPoint2",
                                           "BarTaisyakuSisan",
                                           "BarTaisyakuHusai",
                                           "BarTaisyakuJunsisan",
                                           "BarTaisyakuClickLabel"};
        // Plain axes, captions and backgrounds end here and get no handlers at all.
        if (!hooked.contains(n))
            return;
        // n refers to the name inside the design, which is gone once make() returns. The lambdas
        // therefore carry their own copy of the key.
        const QString key = n;
        d.onPaint = [this, key](Element &e, QPainter &g) {
            // The table is read at each event and not when binding, so hooks installed after this
            // window was created still take effect. For an unknown key value() returns an
            // ElementHooks with empty functions, and calling an empty std::function would throw,
            // hence the test in each of these lambdas.
            const auto h = elementHooks().value(key);
            if (h.paint)
                h.paint(*this, e, g);
        };
        d.onMouseEnter = [this, key](Element &e) {
            const auto h = elementHooks().value(key);
            if (h.enter)
                h.enter(*this, e);
        };
        d.onMouseExit = [this, key](Element &e) {
            const auto h = elementHooks().value(key);
            if (h.exit)
                h.exit(*this, e);
        };
        d.onMouseMove = [this, key](Element &e, int x, int y) {
            const auto h = elementHooks().value(key);
            if (h.move)
                h.move(*this, e, x, y);
        };
        d.onMouseDown = [this, key](Element &e, int x, int y) {
            const auto h = elementHooks().value(key);
            if (h.down)
                h.down(*this, e, x, y);
            return false;
        };
    }
}

#pragma once
// A retained scene of drawn elements, the surface the graph window is built
// from: rectangles, ovals, labels, lines, canvases with a paint hook,
// checkable bevel buttons, a two-page panel and hidden row tables, each a
// member of a named control array. Member 0 of an array is its template;
// clone() adds the next member from the template's design values, not from
// its current state. Elements stack in creation order (later above earlier).
// Builders and handlers work on the model alone; SceneView paints it and
// turns the mouse into enter / move / exit / press per element.
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace Kit {

enum class ElementKind { Rectangle, Oval, Label, Line, Canvas, BevelButton, PagePanel, RowTable };

// Anchors of an element to the edges of its window.
enum Anchor { AnchorNone = 0, AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

// A colour given as #RRGGBB with the design's inverted alpha (0 opaque, 255
// fully transparent), as Qt's colour. The one place that turns one into the
// other.
QColor designColor(quint32 rgb, int invertedAlpha = 0);

struct Element {
    QString name;  // array name (or the single control's name)
    int index = 0; // member index; 0 for the template or a single control
    ElementKind kind = ElementKind::Rectangle;

    // Box in window pixels (rectangles, ovals, labels, canvases, buttons,
    // panels, tables). Lines use X1..Y2 instead (fractional ends allowed).
    int Left = 0, Top = 0, Width = 0, Height = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Visible = true;
    // Page of the page panel the element lies on: -1 none (on the window).
    int page = -1;
    int anchors = AnchorLeft | AnchorTop;

    QColor FillColor{0x7F, 0x7F, 0x7F};
    QColor BorderColor{0, 0, 0};
    QColor BorderTopLeftColor;     // rectangles: raised border, when set
    QColor BorderBottomRightColor; //
    int BorderWidth = 0;           // 0: no border
    int LineWidth = 1;             // lines
    QColor TextColor{0, 0, 0};

    // Labels and buttons. A carriage return in the text is a line break.
    QString Text;
    QString TextFont;
    double TextSize = 0; // points; 0 the system size
    bool Bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool Multiline = false;
    // Labels: a text wider than the box is cut at the box's left and right
    // edges, as a name beside an amount must be. Off, a label's text runs
    // past its box. The lines are never cut at the top or bottom, so a line
    // taller than a low box keeps its glyphs.
    bool clipText = false;
    // Labels: a line wider than the box is drawn in a smaller font, down to
    // a floor, and past it shortened with a mark (…), so that a figure is
    // never cut at the box's edges into another number. Text stays whole.
    bool fitText = false;

    bool Value = false;            // bevel button pressed (sticky), page-panel page as 0/1 via PageValue
    int PageValue = 0;             // page panel: the selected page
    bool mouseTransparent = false; // never takes the mouse (the pointer falls through)
    QString toolTip;               // shown by the view while the pointer rests on the element
    qint64 tag = 0;                // a value a builder keeps for the element's handlers; never shown

    // Hidden row table (a list box that is never shown).
    int ColumnCount = 0;
    QList<QStringList> rows;

    // Handlers; shared by every member of an array (a clone copies them).
    std::function<void(Element &, QPainter &)> onPaint; // canvas: painter in element coordinates
    std::function<void(Element &)> onMouseEnter;
    std::function<void(Element &)> onMouseExit;
    std::function<void(Element &, int x, int y)> onMouseMove;
    std::function<bool(Element &, int x, int y)> onMouseDown; // answer: the click is consumed
    std::function<void(Element &)> onAction;                  // bevel button pressed

    // Hidden row table helpers.
    int ListCount() const { return int(rows.size()); }
    QString Cell(int r, int c) const;
    void setCell(int r, int c, const QString &text);
    void AddRow(const QStringList &cells);
    void DeleteAllRows() { rows.clear(); }

    // The font the element is drawn in (fallbacks for the design fonts).
    QFont font() const;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    // Creates a design member (the template, or a further design member such
    // as enBtn(1)) from its design values, which the array keeps as the
    // design of later clones when it is member 0.
    Element *create(const Element &design);
    // A new member of the array from member 0's design values and handlers,
    // at the next free index (1, 2, … in creation order); nullptr for an
    // array that does not exist.
    Element *clone(const QString &name);
    // Member `index` of the array, or nullptr when it does not exist.
    Element *get(const QString &name, int index = 0) const;
    // The design values later clones of the array start from (nullptr for an
    // unknown array). A window's colour set-up that must carry to clones
    // changes it along with the template.
    Element *design(const QString &name);
    // Highest index in use, -1 for an unknown array.
    int upperBound(const QString &name) const;
    // Every element in creation (stacking) order.
    const std::deque<std::unique_ptr<Element>> &elements() const { return order_; }

    // The page panel whose pages decide the visibility of paged elements.
    void setPagePanel(const QString &name) { pagePanel_ = name; }
    // Whether the element is drawn: visible, and on a page: the panel visible
    // with that page selected.
    bool isShown(const Element &e) const;

    // The topmost shown element under the point that takes the mouse (lines
    // within a 3-pixel band; fully transparent elements count).
    Element *hitTest(QPointF p) const;
    // Whether an element covers the point (its own shape, ignoring visibility).
    static bool contains(const Element &e, QPointF p);

    // Paints every shown element in stacking order.
    void paint(QPainter &p) const;

    // Asks the view to repaint (builders and handlers call it after changes;
    // the view also repaints after every mouse event it dispatches).
    void update() const;
    std::function<void()> changed;

    // Moves elements anchored to the right edge by dx and stretches those
    // anchored to both sides, when the window width changes by dx.
    void applyWidthChange(int dx);

private:
    std::deque<std::unique_ptr<Element>> order_;
    QMap<QString, QMap<int, Element *>> arrays_;
    QMap<QString, Element> designs_;
    QString pagePanel_;
};

// Whether w is the application's frontmost window (the front of the window
// registry). Tests may fix the answer.
bool isFrontWindow(const QWidget *w);
void setFrontWindowOverride(std::function<bool(const QWidget *)> f);

} // namespace Kit

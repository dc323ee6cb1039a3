// The element model of Kit::Scene: arrays of members cloned from design
// values, stacking, hit-testing and painting.
#include "ui/kit/Scene.h"

#include <QApplication>
#include <QPainter>
#include <QFontMetrics>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ui/kit/WindowRegistry.h"

namespace Kit {

// The upper byte of rgb is dropped, so alpha comes from invertedAlpha alone: 55 gives an alpha of
// 200, and values outside 0 to 255 are clamped first.
QColor designColor(quint32 rgb, int invertedAlpha)
{
    QColor c = QColor::fromRgb(QRgb(rgb & 0xFFFFFF));
    c.setAlpha(255 - qBound(0, invertedAlpha, 255));
    return c;
}

QString Element::Cell(int r, int c) const
{
    if (r < 0 || r >= rows.size() || c < 0 || c >= rows[r].size())
        return {};
    return rows[r][c];
}

void Element::setCell(int r, int c, const QString &text)
{
    if (r < 0 || r >= rows.size() || c < 0)
        return;
    // Short rows grow with empty cells up to the column: a row of one cell written at column 3
    // ends with four. The row itself must exist already.
    while (rows[r].size() <= c)
        rows[r].append(QString());
    rows[r][c] = text;
}

void Element::AddRow(const QStringList &cells)
{
    rows.append(cells);
}

// An empty family or "System" keeps the application's font, and a family name containing "W6"
// turns bold on whatever Bold says. The size is rounded to whole pixels, 13 when TextSize is not
// positive. fitLines relies on the size being set in pixels.
QFont Element::font() const
{
    QFont f = QApplication::font();
    QString family = TextFont;
    bool bold = Bold;
    if (family == QStringLiteral("System") || family.isEmpty()) {
        family.clear();
    } else if (family.contains(QStringLiteral("W6"))) {
        bold = true;
    }
    if (!family.isEmpty())
        f.setFamilies({family, QStringLiteral("Noto Sans CJK JP")});
    // Sizes are given in the design's points, where a point is a pixel: the
    // boxes are laid out for that, so the text keeps to them on any screen.
    f.setPixelSize(TextSize > 0 ? qRound(TextSize) : 13);
    f.setBold(bold);
    return f;
}

Scene::Scene() = default;
Scene::~Scene() = default;

// order_ owns the element and arrays_ only points to it. Each element has its own allocation, so
// the returned pointer stays valid as more are added.
Element *Scene::create(const Element &design)
{
    auto e = std::make_unique<Element>(design);
    Element *raw = e.get();
    order_.push_back(std::move(e));
    arrays_[design.name][design.index] = raw;
    // Member 0 always becomes the design. Another member does so only when the name has none yet,
    // so a clone, whose index is at least 1, never replaces the design it was copied from.
    if (design.index == 0 || !designs_.contains(design.name))
        designs_[design.name] = design;
    return raw;
}

Element *Scene::clone(const QString &name)
{
    auto d = designs_.find(name);
    if (d == designs_.end())
        return nullptr;
    Element copy = d.value();
    // Counts on from the highest index and fills no gaps: with members 0, 1 and 4 the clone
    // becomes 5.
    copy.index = upperBound(name) + 1;
    return create(copy);
}

Element *Scene::get(const QString &name, int index) const
{
    auto a = arrays_.find(name);
    if (a == arrays_.end())
        return nullptr;
    return a.value().value(index, nullptr);
}

Element *Scene::design(const QString &name)
{
    auto d = designs_.find(name);
    return d == designs_.end() ? nullptr : &d.value();
}

int Scene::upperBound(const QString &name) const
{
    auto a = arrays_.find(name);
    if (a == arrays_.end() || a.value().isEmpty())
        return -1;
    // QMap keeps its keys sorted, so the last key is the highest index.
    return a.value().lastKey();
}

bool Scene::isShown(const Element &e) const
{
    if (!e.Visible)
        return false;
    if (e.page < 0)
        return true;
    // Looks up member 0 of the panel's name. Without a panel, or with a hidden one, every element
    // that lies on a page is hidden too.
    const Element *panel = get(pagePanel_);
    return panel && panel->Visible && panel->PageValue == e.page;
}

// Projects p onto the line through a and b and clamps the position t to the segment, so past an
// end the distance is to that end point. For a (0,0), b (10,0) and p (13,4), t is 1.3, clamped to
// 1, and the distance to (10,0) is 5. A segment of zero length keeps t at 0 and measures to a.
static double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
    double t = len2 > 0 ? ((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / len2 : 0;
    t = qBound(0.0, t, 1.0);
    const QPointF q = a + t * ab;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

bool Scene::contains(const Element &e, QPointF p)
{
    switch (e.kind) {
    case ElementKind::Line:
        return distanceToSegment(p, {e.X1, e.Y1}, {e.X2, e.Y2}) <= 3.0;
    case ElementKind::Oval: {
        // Must come before the divisions by the radii below.
        if (e.Width <= 0 || e.Height <= 0)
            return false;
        // Scales the offset from the centre by each radius, which turns the oval into a unit
        // circle.
        const double rx = e.Width / 2.0, ry = e.Height / 2.0;
        const double dx = (p.x() - (e.Left + rx)) / rx, dy = (p.y() - (e.Top + ry)) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    case ElementKind::PagePanel:
        return false; // a holder: its pages' elements take the mouse
    default:
        // The right and bottom edges are excluded, so two boxes that touch never both claim a
        // point: Left 10 with Width 5 covers 10 up to, but not including, 15.
        return p.x() >= e.Left && p.x() < e.Left + e.Width && p.y() >= e.Top && p.y() < e.Top + e.Height;
    }
}

// Walks the stacking order backwards, so the element painted last wins. A skipped element lets the
// search go on to those beneath it.
Element *Scene::hitTest(QPointF p) const
{
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Element &e = **it;
        if (e.mouseTransparent || e.kind == ElementKind::RowTable || !isShown(e))
            continue;
        if (contains(e, p))
            return &e;
    }
    return nullptr;
}

// The painter's font made smaller until every line of text fits the box's
// width, no smaller than kFloor pixels; a line still too wide then is
// shortened at its end with "…".
static void fitLines(QPainter &p, const Element &e, QString &text)
{
    constexpr int kFloor = 8;
    QStringList lines = text.split(QChar('\n'));
    const auto widest = [&lines](const QFontMetrics &fm) {
        int w = 0;
        for (const QString &l : lines)
            w = std::max(w, fm.horizontalAdvance(l));
        return w;
    };
    QFont f = p.font();
    // The widest line decides one size for the whole text. From 13 pixels the size drops by one at
    // a time and stops at 8 at the latest. The painter's font must have a pixel size: for a font
    // set in points, pixelSize() is -1 and nothing would shrink.
    while (widest(QFontMetrics(f)) > e.Width && f.pixelSize() > kFloor)
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    const QFontMetrics fm(f);
    for (QString &l : lines)
        if (fm.horizontalAdvance(l) > e.Width)
            l = fm.elidedText(l, Qt::ElideRight, std::max(0, e.Width));
    text = lines.join(QChar('\n'));
}

static void paintElement(QPainter &p, Element &e)
{
    const QRect box(e.Left, e.Top, e.Width, e.Height);
    switch (e.kind) {
    case ElementKind::Rectangle:
        p.fillRect(box, e.FillColor);
        if (e.BorderWidth > 0) {
            const QColor tl = e.BorderTopLeftColor.isValid() ? e.BorderTopLeftColor : e.BorderColor;
            const QColor br = e.BorderBottomRightColor.isValid() ? e.BorderBottomRightColor : e.BorderColor;
            // Each pass draws a frame one pixel further in: with Left 10, Width 20 and BorderWidth
            // 2 the upright lines stand at 10 and 29, then at 11 and 28. The bottom and right
            // lines come second, so they take the corners they share with the top and left ones.
            for (int i = 0; i < e.BorderWidth; ++i) {
                p.setPen(tl);
                p.drawLine(e.Left + i, e.Top + i, e.Left + e.Width - 1 - i, e.Top + i);
                p.drawLine(e.Left + i, e.Top + i, e.Left + i, e.Top + e.Height - 1 - i);
                p.setPen(br);
                p.drawLine(e.Left + i, e.Top + e.Height - 1 - i, e.Left + e.Width - 1 - i, e.Top + e.Height - 1 - i);
                p.drawLine(e.Left + e.Width - 1 - i, e.Top + i, e.Left + e.Width - 1 - i, e.Top + e.Height - 1 - i);
            }
        }
        break;
    case ElementKind::Oval:
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(e.FillColor);
        if (e.BorderWidth > 0)
            p.setPen(QPen(e.BorderColor, e.BorderWidth));
        else
            p.setPen(Qt::NoPen);
        p.drawEllipse(box);
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
    case ElementKind::Line:
        p.setPen(QPen(e.BorderColor, e.LineWidth));
        p.drawLine(QPointF(e.X1, e.Y1), QPointF(e.X2, e.Y2));
        break;
    case ElementKind::Label: {
        p.setFont(e.font());
        p.setPen(e.TextColor);
        QString text = e.Text;
        // The pair "\r\n" is replaced first; otherwise it would turn into two line breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
        // Runs before the clip, whose height is measured with the font fitLines leaves in the
        // painter. It changes the local copy, so e.Text keeps the full text.
        if (e.fitText)
            fitLines(p, e, text);
        if (e.clipText) {
            // Across only: a band of the box's width, as high as the font's
            // lines may reach above and below the box (the caller restores).
            const int reach = p.fontMetrics().height() * (text.count(QChar('\n')) + 1) + e.Height;
            p.setClipRect(QRect(e.Left, e.Top - reach, qMax(0, e.Width), e.Height + 2 * reach), Qt::IntersectClip);
        }
        p.drawText(box,
                   int(e.alignment | (e.Multiline ? Qt::AlignTop : Qt::AlignVCenter)) | Qt::TextDontClip |
                       (e.Multiline ? Qt::TextWordWrap : 0),
                   text);
        break;
    }
    case ElementKind::Canvas:
        if (e.onPaint) {
            // The handler paints with (0,0) at the element's top left corner. The clip is set
            // after the translation, so it is in those coordinates as well.
            p.save();
            p.translate(e.Left, e.Top);
            p.setClipRect(QRect(0, 0, e.Width, e.Height));
            e.onPaint(e, p);
            p.restore();
        }
        break;
    case ElementKind::BevelButton: {
        p.fillRect(box, e.Value ? QColor(0xC8, 0xC8, 0xC8) : QColor(0xF0, 0xF0, 0xF0));
        p.setPen(e.Value ? QColor(0x80, 0x80, 0x80) : QColor(0xB0, 0xB0, 0xB0));
        p.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's size,
        // hence the smaller box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setFont(e.font());
        p.setPen(e.TextColor);
        p.drawText(box, Qt::AlignCenter, e.Text);
        break;
    }
    // Neither kind draws anything: a panel's page elements stand in the scene's order and are
    // painted on their own.
    case ElementKind::PagePanel:
    case ElementKind::RowTable:
        break;
    }
}

void Scene::paint(QPainter &p) const
{
    for (const auto &e : order_) {
        if (e->kind == ElementKind::RowTable || !isShown(*e))
            continue;
        // Saved and restored around each element, so that a label's clip or an oval's brush does
        // not carry over to the next one.
        p.save();
        paintElement(p, *e);
        p.restore();
    }
}

void Scene::update() const
{
    // The hook is empty until a view sets it, so a scene can be built and changed without one.
    if (changed)
        changed();
}

// dx is the difference from the previous width, and changes add up. When a window grows from 400
// to 430, an element anchored right moves from Left 100 to 130, and one anchored on both sides
// grows from Width 200 to 230. Hidden elements are adjusted as well, so they are in place when
// shown later.
void Scene::applyWidthChange(int dx)
{
    if (dx == 0)
        return;
    for (auto &e : order_) {
        const bool left = e->anchors & AnchorLeft, right = e->anchors & AnchorRight;
        if (right && left) {
            e->Width += dx;
        } else if (right) {
            e->Left += dx;
        }
    }
}

// One slot for the whole process, created on first use. Setting an empty function gives the
// decision back to the window registry.
static std::function<bool(const QWidget *)> &frontOverride()
{
    static std::function<bool(const QWidget *)> f;
    return f;
}

bool isFrontWindow(const QWidget *w)
{
    if (frontOverride())
        return frontOverride()(w);
    return w && windows().front() == w;
}

void setFrontWindowOverride(std::function<bool(const QWidget *)> f)
{
    frontOverride() = std::move(f);
}

} // namespace Kit

// Painting and mouse dispatch of Kit::SceneView.
#include "ui/kit/SceneView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace Kit {

// The scene is held by reference and must outlive the view's use of it. It has a single changed
// hook, so the view attached last is the one repainted. Mouse tracking delivers moves with no
// button held, which hovering needs.
SceneView::SceneView(Scene &scene, QWidget *parent) : QWidget(parent), scene_(scene)
{
    setMouseTracking(true);
    setAutoFillBackground(false);
    scene_.changed = [this] { update(); };
}

void SceneView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    scene_.paint(p);
}

QPoint SceneView::local(const Element &e, QPoint p)
{
    // A line has no Left or Top, so its origin is the top left of its two ends: for (10,40) to
    // (30,20) that is (10,20), and the pointer at (15,30) becomes (5,10).
    if (e.kind == ElementKind::Line)
        return p - QPoint(int(qMin(e.X1, e.X2)), int(qMin(e.Y1, e.Y2)));
    return p - QPoint(e.Left, e.Top);
}

QRect SceneView::hoverBox(const Element &e)
{
    if (e.kind == ElementKind::Line) {
        const QRectF r = QRectF(QPointF(e.X1, e.Y1), QPointF(e.X2, e.Y2)).normalized();
        // Matches the 3-pixel band of Scene::contains, without which a level line would have a box
        // of no height. A line from (10,20) to (30,20) gives columns 7 to 33 and rows 17 to 23.
        return r.toAlignedRect().adjusted(-3, -3, 4, 4);
    }
    return QRect(e.Left, e.Top, e.Width, e.Height);
}

bool SceneView::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        // The element's own text, or none: an element without one (and the
        // windows that write their hover text elsewhere) shows nothing.
        const auto *help = static_cast<QHelpEvent *>(e);
        const Element *hit = scene_.hitTest(help->pos());
        if (hit && !hit->toolTip.isEmpty()) {
            QToolTip::showText(help->globalPos(), hit->toolTip, this, hoverBox(*hit));
        } else {
            QToolTip::hideText();
            // An ignored tooltip event is offered by Qt to the parent widget next.
            e->ignore();
        }
        return true;
    }
    return QWidget::event(e);
}

void SceneView::moveTo(QPoint p)
{
    mouse_ = p;
    Element *hit = scene_.hitTest(p);
    if (hit != hovered_) {
        Element *old = hovered_;
        // Stored before the handlers run, so hovered() already names the new element inside both
        // exit and enter.
        hovered_ = hit;
        if (old && old->onMouseExit)
            old->onMouseExit(*old);
        if (hit && hit->onMouseEnter)
            hit->onMouseEnter(*hit);
    }
    if (hovered_ && hovered_->onMouseMove) {
        const QPoint l = local(*hovered_, p);
        hovered_->onMouseMove(*hovered_, l.x(), l.y());
    }
    update();
}

void SceneView::pressAt(QPoint p)
{
    moveTo(p);
    // Tested again because the handlers run by moveTo may have shown, hidden or moved elements.
    Element *hit = scene_.hitTest(p);
    if (!hit)
        return;
    if (hit->kind == ElementKind::BevelButton) {
        if (hit->onAction)
            hit->onAction(*hit);
    } else if (hit->onMouseDown) {
        const QPoint l = local(*hit, p);
        hit->onMouseDown(*hit, l.x(), l.y());
    }
    update();
}

void SceneView::leave()
{
    Element *old = hovered_;
    // Cleared before the exit handler runs, so a second leave() does not run it again. mouse_
    // keeps the last position.
    hovered_ = nullptr;
    if (old && old->onMouseExit)
        old->onMouseExit(*old);
    update();
}

void SceneView::mouseMoveEvent(QMouseEvent *e)
{
    moveTo(e->position().toPoint());
}

void SceneView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        pressAt(e->position().toPoint());
}

void SceneView::leaveEvent(QEvent *)
{
    leave();
}

} // namespace Kit

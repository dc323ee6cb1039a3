// Painting and mouse dispatch of Kit::SceneView.
#include "ui/kit/SceneView.h"

#include <QMouseEvent>
#include <QPainter>

namespace Kit {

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
    if (e.kind == ElementKind::Line)
        return p - QPoint(int(qMin(e.X1, e.X2)), int(qMin(e.Y1, e.Y2)));
    return p - QPoint(e.Left, e.Top);
}

void SceneView::moveTo(QPoint p)
{
    mouse_ = p;
    Element *hit = scene_.hitTest(p);
    if (hit != hovered_) {
        Element *old = hovered_;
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

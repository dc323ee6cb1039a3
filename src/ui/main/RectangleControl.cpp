/*
 * Paints the bordered rectangle and passes Qt mouse events to optional callbacks. The press sets
 * dragging_, which steers what follows: after an accepted left press, moves go to onMouseDrag and
 * the left release to onMouseUp; otherwise moves go to onMouseMove.
 */
#include "ui/main/RectangleControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

RectangleControl::RectangleControl(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and onMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
}

void RectangleControl::setFillColor(const QColor &c)
{
    FillColor = c;
    update();
}

void RectangleControl::setBorderColors(const QColor &topLeft, const QColor &bottomRight)
{
    BorderTopLeftColor = topLeft;
    BorderBottomRightColor = bottomRight;
    update();
}

void RectangleControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), FillColor);
    // Capped at half of each side so opposite edges cannot overlap: 4 by 20 with BorderWidth 3
    // gives min(3, 2, 10) = 2.
    const int b = std::min({BorderWidth, w / 2, h / 2});
    if (b <= 0)
        return;
    // Bottom and right first, so the lighter top-left edge wins the corners.
    p.fillRect(0, h - b, w, b, BorderBottomRightColor);
    p.fillRect(w - b, 0, b, h, BorderBottomRightColor);
    p.fillRect(0, 0, w, b, BorderTopLeftColor);
    p.fillRect(0, 0, b, h, BorderTopLeftColor);
}

void RectangleControl::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    if (onMouseEnter)
        onMouseEnter();
}

void RectangleControl::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    if (onMouseExit)
        onMouseExit();
}

void RectangleControl::mousePressEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    // With no onMouseDown set, no drag starts.
    dragging_ = e->button() == Qt::LeftButton && onMouseDown && onMouseDown(pos.x(), pos.y());
    e->accept();
}

void RectangleControl::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (dragging_ && (e->buttons() & Qt::LeftButton)) {
        if (onMouseDrag)
            onMouseDrag(pos.x(), pos.y());
        return;
    }
    if (onMouseMove)
        onMouseMove(pos.x(), pos.y());
}

void RectangleControl::mouseReleaseEvent(QMouseEvent *e)
{
    if (!dragging_ || e->button() != Qt::LeftButton)
        return;
    // Cleared before the callback, so a move handled while onMouseUp runs is no longer a drag.
    dragging_ = false;
    const QPoint pos = e->position().toPoint();
    if (onMouseUp)
        onMouseUp(pos.x(), pos.y());
}

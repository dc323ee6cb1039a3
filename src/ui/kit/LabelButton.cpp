/*
 * Turns the mouse events of a label into calls of the handlers a window has set, any of which may
 * be left empty. A press goes to onMouseDown first and, if that declines a right press, on to
 * building, showing and answering a contextual menu. Since a handler may delete the label, the
 * press code checks that it still exists before going on.
 */
#include "ui/kit/LabelButton.h"

#include "ui/kit/ModalAnswers.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace Kit {

LabelButton::LabelButton(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // The menu is opened from mousePressEvent, so Qt's own context menu event is turned off here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_Hover, true);
    setMouseTracking(true);
}

void LabelButton::setTextColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, c);
    p.setColor(QPalette::Inactive, QPalette::WindowText, c);
    // Disabled, the same colour faded, so that a button that does nothing
    // looks it.
    QColor faded = c;
    // The fade multiplies the colour's own alpha: 1.0 becomes 0.3, and 0.5 becomes 0.15.
    faded.setAlphaF(c.alphaF() * 0.3);
    p.setColor(QPalette::Disabled, QPalette::WindowText, faded);
    setPalette(p);
}

QColor LabelButton::textColor() const
{
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void LabelButton::mousePressEvent(QMouseEvent *e)
{
    QPointer<LabelButton> self(this);
    const QPoint pos = e->position().toPoint();
    const bool contextual = e->button() == Qt::RightButton;
    // Accepted even when no handler takes it, so the press does not go on to the parent widget.
    e->accept();
    if (onMouseDown && onMouseDown(Press{pos.x(), pos.y(), contextual, e->modifiers()}))
        return;
    if (!self || !contextual || !onConstructContextualMenu)
        return;
    QMenu menu(this);
    if (!onConstructContextualMenu(menu, pos.x(), pos.y()) || !self || menu.isEmpty())
        return;
    QAction *chosen = execContextMenu(menu, e->globalPosition().toPoint());
    if (chosen && self && onContextualMenuAction)
        onContextualMenuAction(chosen);
}

void LabelButton::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (onMouseUp)
        onMouseUp(e->position().toPoint().x(), e->position().toPoint().y());
}

void LabelButton::mouseMoveEvent(QMouseEvent *e)
{
    if (onMouseMove)
        onMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    QLabel::mouseMoveEvent(e);
}

void LabelButton::enterEvent(QEnterEvent *e)
{
    QLabel::enterEvent(e);
    // A disabled label-button is no button: no hover text, no highlight.
    if (onMouseEnter && isEnabled())
        onMouseEnter();
}

void LabelButton::leaveEvent(QEvent *e)
{
    QLabel::leaveEvent(e);
    if (onMouseExit)
        onMouseExit();
}

} // namespace Kit

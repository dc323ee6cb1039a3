#pragma once
// A press and release of a mouse button in the middle of a widget, sent as
// the window system gives them (a label-button reacts to the press).
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

inline void pressLabel(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

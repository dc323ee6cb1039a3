#pragma once
// The thin widget that shows a Kit::Scene: paints it in stacking order and
// turns mouse tracking into enter / move / exit / press of the topmost shown
// element under the pointer, with the position inside that element. The
// tooltip of the element under the pointer shows as Qt's tooltip.
#include <QPointer>
#include <QWidget>

#include "ui/kit/Scene.h"

namespace Kit {

class SceneView : public QWidget {
    Q_OBJECT
public:
    explicit SceneView(Scene &scene, QWidget *parent = nullptr);

    Scene &scene() { return scene_; }
    // The element the pointer is over (after the last event), or nullptr.
    Element *hovered() const { return hovered_; }
    // The last pointer position in view coordinates.
    QPoint mousePos() const { return mouse_; }

    // Dispatch as the mouse would (also used by tests): a move to p runs the
    // exit of the element left, the enter of the one reached, then its move.
    void moveTo(QPoint p);
    void pressAt(QPoint p);
    void leave();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    static QPoint local(const Element &e, QPoint p);
    // The box the pointer may move in while an element's tooltip stays.
    static QRect hoverBox(const Element &e);
    Scene &scene_;
    Element *hovered_ = nullptr;
    QPoint mouse_;
};

} // namespace Kit

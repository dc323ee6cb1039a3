#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

// A filled rectangle placed as a control, with a border whose top and left
// edges and bottom and right edges have colours of their own (the raised
// look of the divider). It reports the pointer entering, moving over and
// leaving it, and hands presses, drags and releases to its handlers in its
// own coordinates.
class RectangleControl : public QWidget {
    Q_OBJECT
public:
    explicit RectangleControl(QWidget *parent = nullptr);

    QColor FillColor{0xCC, 0xCC, 0xCC};
    QColor BorderTopLeftColor{0xFF, 0xFF, 0xFF};
    QColor BorderBottomRightColor{0xE2, 0xE2, 0xE2};
    int BorderWidth = 3;
    void setFillColor(const QColor &c);
    void setBorderColors(const QColor &topLeft, const QColor &bottomRight);

    std::function<void()> onMouseEnter;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void()> onMouseExit;
    // A press answered true keeps the mouse: the drag and the release follow.
    std::function<bool(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseDrag;
    std::function<void(int x, int y)> onMouseUp;

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool dragging_ = false;
};

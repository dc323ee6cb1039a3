#pragma once
#include <QLabel>
#include <functional>

#include "ui/kit/ListBox.h" // Kit::Press

class QAction;
class QMenu;

namespace Kit {

// A label that acts as a button (the arrows, "×", "▼", "▲" and the date
// labels): it reports presses, releases, the pointer entering, moving and
// leaving, and contextual clicks. A contextual press goes to onMouseDown
// first (with contextual set); when that answers false and
// onConstructContextualMenu fills the menu and answers true, the menu is
// shown and the chosen item goes to onContextualMenuAction. Menu items may
// carry data (QAction::setData) so the choice never has to be read back from
// its caption.
class LabelButton : public QLabel {
    Q_OBJECT
public:
    explicit LabelButton(const QString &text = QString(), QWidget *parent = nullptr);

    // The caption's colour (hover and pressed colours are the window's).
    void setTextColor(const QColor &c);
    QColor textColor() const;

    std::function<bool(const Press &)> onMouseDown;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;
    std::function<bool(QMenu &menu, int x, int y)> onConstructContextualMenu;
    std::function<bool(QAction *item)> onContextualMenuAction;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

} // namespace Kit

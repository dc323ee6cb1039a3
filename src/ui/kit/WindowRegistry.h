#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace Kit {

// The kinds of window the program knows; the numbers are its type codes.
enum class WindowKind { Document = 0, MovableModal = 1, Modal = 2, Floating = 3, PlainBox = 4, Sheet = 8 };

// Declares a window's kind (before it is shown). Without it the kind follows
// from the widget: window-modal → Sheet, application-modal → Modal, Qt::Tool
// → Floating, frameless → PlainBox, else Document.
void setWindowKind(QWidget *window, WindowKind kind);
WindowKind windowKind(QWidget *window);
// Movable-modal, modal and sheet windows.
bool isModalKind(WindowKind kind);

// The open windows of the program in front-to-back order, which Qt does not
// keep. A top-level window joins (at the front) when it is shown, moves to
// the front when it is activated or brought forward, and leaves when it is
// hidden (closed) or destroyed. Popups, menus and tool tips never join. As a
// window opens, its frame is kept on a screen (WindowPlacement.h).
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    static WindowRegistry &instance();

    int WindowCount() const;
    // 0 is the frontmost window; nullptr out of range.
    QWidget *Window(int i) const;
    QList<QWidget *> windows() const;
    QWidget *front() const;
    bool contains(const QWidget *w) const;
    // The frontmost open window with exactly this title, or nullptr.
    QWidget *findByTitle(const QString &title) const;

    // Shows, raises and activates the window and puts it at the front now,
    // without waiting for the window system.
    void bringToFront(QWidget *w);
    // Records an activation (the registry also sees WindowActivate itself).
    void noteActivated(QWidget *w);
    // Explicit joining and leaving; showing and hiding do this by themselves.
    void add(QWidget *w);
    void remove(QWidget *w);

signals:
    // The order, the set or a window's title changed.
    void changed();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    WindowRegistry();
    void moveToFront(QWidget *w);
    QList<QPointer<QWidget>> order_;
};

inline WindowRegistry &windows()
{
    return WindowRegistry::instance();
}

// Closes a window in a way that is safe from inside one of its own handlers:
// its close handling runs now and it leaves the registry at once, but the
// object is deleted only when control is back in the event loop. Returns
// false when the window refused to close.
bool closeWindow(QWidget *w);

} // namespace Kit

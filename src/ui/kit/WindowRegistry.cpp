/*
 * Follows the program's open top-level windows and keeps them in one list, frontmost first. An
 * event filter on the application object sees shows, hides, activations and title changes; it
 * turns the first three into add, remove and moveToFront, which edit the list and emit changed().
 * The list holds guarded pointers, and windows() leaves out those whose widget is gone, so the
 * queries built on it see living windows. The filter needs an application object, so a startup
 * function calls instance() once there is one. closeWindow takes a window off the list even when
 * no hide event did.
 */
#include "ui/kit/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "ui/kit/WindowPlacement.h"

namespace Kit {

namespace {
const char *const kKindProperty = "kitWindowKind";

bool trackable(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// The registry watches every window from the moment the application exists.
void installRegistry()
{
    WindowRegistry::instance();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installRegistry)

void setWindowKind(QWidget *window, WindowKind kind)
{
    if (window)
        window->setProperty(kKindProperty, int(kind));
}

WindowKind windowKind(QWidget *w)
{
    if (!w)
        return WindowKind::Document;
    const QVariant v = w->property(kKindProperty);
    // A declared kind wins over the derived one. Document is 0 yet still a valid value, so a
    // Qt::Tool window declared Document is not reported as Floating.
    if (v.isValid())
        return WindowKind(v.toInt());
    // Modality is tested before the frame: a frameless application-modal window is Modal, not
    // PlainBox.
    if (w->windowModality() == Qt::WindowModal || w->windowType() == Qt::Sheet)
        return WindowKind::Sheet;
    if (w->windowModality() == Qt::ApplicationModal)
        return WindowKind::Modal;
    if (w->windowType() == Qt::Tool)
        return WindowKind::Floating;
    if (w->windowFlags() & Qt::FramelessWindowHint)
        return WindowKind::PlainBox;
    return WindowKind::Document;
}

bool isModalKind(WindowKind kind)
{
    return kind == WindowKind::MovableModal || kind == WindowKind::Modal || kind == WindowKind::Sheet;
}

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry *r = new WindowRegistry;
    // Watch the application once it exists.
    static bool watching = false;
    // A call made before the application exists still gets the registry; a later call then
    // installs the filter, once.
    if (!watching && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(r);
        watching = true;
    }
    return *r;
}

WindowRegistry::WindowRegistry() = default;

int WindowRegistry::WindowCount() const
{
    return int(windows().size());
}

QWidget *WindowRegistry::Window(int i) const
{
    // value() gives nullptr for a negative index as well as for one past the end.
    return windows().value(i, nullptr);
}

QList<QWidget *> WindowRegistry::windows() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : order_)
        if (w)
            out.append(w.data());
    return out;
}

QWidget *WindowRegistry::front() const
{
    return Window(0);
}

bool WindowRegistry::contains(const QWidget *w) const
{
    for (const QPointer<QWidget> &p : order_)
        if (p && p.data() == w)
            return true;
    return false;
}

QWidget *WindowRegistry::findByTitle(const QString &title) const
{
    for (QWidget *w : windows())
        if (w->windowTitle() == title)
            return w;
    return nullptr;
}

void WindowRegistry::moveToFront(QWidget *w)
{
    if (!w)
        return;
    // Taking w out first keeps one entry per window: bringing B forward in A, B, C gives B, A, C.
    order_.removeIf([w](const QPointer<QWidget> &p) { return !p || p.data() == w; });
    order_.prepend(w);
    emit changed();
}

void WindowRegistry::add(QWidget *w)
{
    if (!w || contains(w))
        return;
    // Guarded pointers are already null when destroyed() is emitted, so the entry is found by its
    // null pointer, not by w.
    connect(w, &QObject::destroyed, this, [this] {
        order_.removeIf([](const QPointer<QWidget> &p) { return !p; });
        emit changed();
    });
    moveToFront(w);
}

void WindowRegistry::remove(QWidget *w)
{
    const auto before = order_.size();
    order_.removeIf([w](const QPointer<QWidget> &p) { return !p || p.data() == w; });
    if (order_.size() != before)
        emit changed();
}

void WindowRegistry::noteActivated(QWidget *w)
{
    // An activation alone never makes a window join; it only reorders those already listed.
    if (w && contains(w))
        moveToFront(w);
}

void WindowRegistry::bringToFront(QWidget *w)
{
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    if (!contains(w))
        add(w);
    else
        moveToFront(w);
}

bool WindowRegistry::eventFilter(QObject *o, QEvent *e)
{
    // Every event of the application passes here, so the unwanted types are dropped before
    // anything else is looked at.
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowTitleChange:
        break;
    default:
        return false;
    }
    if (!o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    if (!trackable(w))
        return false;
    switch (e->type()) {
    case QEvent::Show:
        // A spontaneous show comes from the window system, as when a minimised window returns; its
        // place and its rank are left alone.
        if (!e->spontaneous()) {
            // The window is not on the screen yet: wherever it was put, it
            // opens whole on a screen.
            keepOnScreen(w);
            if (contains(w))
                moveToFront(w);
            else
                add(w);
        }
        break;
    case QEvent::Hide:
        // A spontaneous hide is a minimise; the window stays open.
        if (!e->spontaneous())
            remove(w);
        break;
    case QEvent::WindowActivate:
        noteActivated(w);
        break;
    case QEvent::WindowTitleChange:
        if (contains(w))
            emit changed();
        break;
    default:
        break;
    }
    return false;
}

bool closeWindow(QWidget *w)
{
    if (!w)
        return true;
    QPointer<QWidget> guard(w);
    // Read before close(), since the close handling may delete w.
    const bool deletesItself = w->testAttribute(Qt::WA_DeleteOnClose);
    // close() would delete a WA_DeleteOnClose window later by itself; for the
    // others the deferred delete is ours.
    if (!w->close())
        return false;
    if (guard) {
        windows().remove(guard);
        if (!deletesItself)
            guard->deleteLater();
    }
    return true;
}

} // namespace Kit

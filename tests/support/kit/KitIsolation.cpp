// After every test of a suite that links the controls layer: its dialog
// script is ended, the windows it left open are closed, and every window it
// left, shown or hidden (a window kept for its next use, one an exception
// left behind), is deleted, so that the next test creates its own.
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "support/TestIsolation.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"

namespace {

QString nameOf(const QWidget *w)
{
    const QString title = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
    return QString::fromLatin1(w->metaObject()->className()) + (title.isEmpty() ? QString() : u' ' + title);
}

// Menus, tool tips and the like belong to a window and go with it.
bool isWindowOfItsOwn(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

QStringList kitLeftovers()
{
    QStringList left;
    if (Kit::Script::active()) {
        if (const int unused = Kit::Script::end())
            left << QStringLiteral("%1 scripted dialog answers").arg(unused);
    }
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isWindowOfItsOwn(w))
            windows << w;
    for (const QPointer<QWidget> &w : windows) {
        if (w && w->isVisible()) {
            left << QStringLiteral("an open window: ") + nameOf(w);
            Kit::closeWindow(w);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    return left;
}

const TestIsolation::Register reg(kitLeftovers);

} // namespace

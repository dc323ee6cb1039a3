/*
 * Counts live guards and, under a GUI application, pushes and pops Qt's override cursor stack in
 * step.
 */
#include "platform/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Platform {
namespace {
int &depth()
{
    static int d = 0;
    return d;
}

bool haveGui()
{
    // Null without an application or with a plain QCoreApplication, so guards then only count.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

WaitCursor::WaitCursor()
{
    ++depth();
    if (haveGui())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    --depth();
    if (haveGui())
        QGuiApplication::restoreOverrideCursor();
}

int waitCursorDepth()
{
    return depth();
}

} // namespace Platform

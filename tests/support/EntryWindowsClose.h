#pragma once
// Header-only: for the test executables that link the entry windows.
#include <QCoreApplication>
#include <QEvent>

#include "ui/entry/EditKouzaWindow.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"

// Closes whichever entry windows and account editor a test left open, and
// lets Qt delete them, so that the next test builds fresh ones.
inline void closeEntryWindows()
{
    if (InputWindow *w = InputWindow::current())
        w->closeWindow();
    if (InPutYobaraiWindow *w = InPutYobaraiWindow::current())
        w->closeWindow();
    if (EditKouzaWindow *w = EditKouzaWindow::current())
        w->PBCancel_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The openers of the income and expense window and the transfer window.
#include "ui/entry/EntryWindows.h"

#include <QLineEdit>
#include <QRadioButton>

#include "storage/App.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"

namespace EntryWindows {

void OpenInput(qint64 kind, qint64 kanjo, qint64 kouzaID, qint64 useKouza, qint64 amount, bool closeAfter)
{
    // Closing first makes instance() below build a new window, which can then start in modify
    // mode.
    if (mainWindow().BoolSyuseiSyusi()) {
        if (InputWindow *w = InputWindow::current())
            w->closeWindow();
    }
    InputWindow &w = InputWindow::instance();
    if (w.openRefused()) {
        // The stored entry cannot be edited: the modify ends as a cancel does.
        mainWindow().setBoolSyuseiSyusi(false);
        // The flag is cleared before the close, so the next opening is not taken for a modify.
        w.closeWindow();
        return;
    }
    Kit::windows().bringToFront(&w);
    // A window that is modifying an entry keeps that entry's values; the presets below are for new
    // entries only.
    if (w.IWSyuseiID != -1)
        return;
    w.BoolNyuryokugoClose = closeAfter;
    if (kind == 3 || kind == 4) {
        w.selectRadio(kind == 3 ? 0 : 1);
        w.RBtnSyuuSi[0]->setEnabled(false);
        w.RBtnSyuuSi[1]->setEnabled(false);
    }
    // The account is selected before the popup is disabled; useKouza serves only as the switch,
    // its value goes nowhere else.
    if (useKouza >= 0) {
        w.selectKouza(kanjo, kouzaID);
        w.PMenuKouza->setEnabled(false);
    }
    // Only -1 means no preset, so an amount of 0 is filled in and locked too.
    if (amount != -1) {
        ShowStoredAmount(amount, false, App.Gaika, w.KingakuEditField, w.HojoEditField);
        w.KingakuEditField->setEnabled(false);
        w.HojoEditField->setEnabled(false);
    }
}

void OpenYobarai()
{
    if (mainWindow().BoolSyuseiIdou()) {
        if (InPutYobaraiWindow *w = InPutYobaraiWindow::current())
            w->closeWindow();
    }
    InPutYobaraiWindow &w = InPutYobaraiWindow::instance();
    if (w.openRefused()) {
        // Without this reset, the next OpenYobarai() would again ask for the modify that was just
        // refused.
        mainWindow().setBoolSyuseiIdou(false);
        w.closeWindow();
        return;
    }
    Kit::windows().bringToFront(&w);
}

} // namespace EntryWindows

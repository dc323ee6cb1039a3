#include "ui/main/MainOpeners.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/main/MemoWindow.h"

namespace MainOpeners {

namespace {
QString selectedText(qint64 focusCode)
{
    if (focusCode == 3 || focusCode == 4) {
        InputWindow *w = InputWindow::current();
        if (!w)
            return QString();
        return focusCode == 3 ? w->ContentEditField->textCursor().selectedText() : w->KingakuEditField->selectedText();
    }
    if (focusCode == 54) {
        InPutYobaraiWindow *w = InPutYobaraiWindow::current();
        return w ? w->GakuEditField->selectedText() : QString();
    }
    return QString();
}
} // namespace

Slots::Slots()
    : openInput(EntryWindows::OpenInput), closeInput([] {
          if (InputWindow *w = InputWindow::current())
              w->closeWindow();
      }),
      openYobarai(EntryWindows::OpenYobarai), closeYobarai([] {
          if (InPutYobaraiWindow *w = InPutYobaraiWindow::current())
              w->closeWindow();
      }),
      entryFieldSelection(selectedText), openMemo(MemoWindow::Open)
{
}

Slots &openers()
{
    static Slots s;
    return s;
}

void resetOpeners()
{
    openers() = Slots();
}

} // namespace MainOpeners

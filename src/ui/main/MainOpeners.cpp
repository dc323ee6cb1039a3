#include "ui/main/MainOpeners.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/entry/EntryWindows.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/entry/InputWindow.h"
#include "ui/entry/TeikiWindow.h"
#include "ui/entry/YokuaruWindow.h"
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

// The day page's presets in the entry window's terms: an account is preset
// by its class and ID alone, and both it and the spare fourth value make the
// window close after its one booking.
void openInputWithPresets(qint64 kind, qint64 kanjo, qint64 kamoku, qint64 spare, qint64 amount, bool closeAfter)
{
    const bool account = (kanjo == 1 || kanjo == 2) && kamoku >= 0;
    EntryWindows::OpenInput(kind, kanjo, kamoku, account ? 0 : -1, amount >= 0 ? amount : -1,
                            closeAfter || account || spare >= 0);
}
} // namespace

Slots::Slots()
    : openInput(openInputWithPresets), closeInput([] {
          if (InputWindow *w = InputWindow::current())
              w->closeWindow();
      }),
      openYobarai(EntryWindows::OpenYobarai), closeYobarai([] {
          if (InPutYobaraiWindow *w = InPutYobaraiWindow::current())
              w->closeWindow();
      }),
      entryFieldSelection(selectedText), openMemo(MemoWindow::Open), openYokuaru(YokuaruWindow::Open),
      showNewYokuaru(YokuaruWindow::ShowNew), openTeiki(TeikiWindow::Open)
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

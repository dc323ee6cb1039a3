// The windows' notes of their settings, asked of every open window at once.
#include "ui/kit/SettingsNotes.h"

#include <QWidget>

#include "ui/kit/WindowRegistry.h"

namespace Kit {

void noteEveryWindow()
{
    // Only the windows shown: one never shown has no frame of the user's.
    for (QWidget *w : windows().windows())
        if (auto *notes = dynamic_cast<NotesSettings *>(w))
            notes->NoteSettings();
}

} // namespace Kit

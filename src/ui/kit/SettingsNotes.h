#pragma once
// The windows that keep something of their own in the settings (a frame, a
// search's conditions): asked to note it without closing, before a store.

namespace Kit {

// A window that notes what it keeps in the settings as it closes, and notes
// the same on request while it stays open.
class NotesSettings {
public:
    virtual void NoteSettings() = 0;

protected:
    ~NotesSettings() = default;
};

// Asks every open window to note what it keeps, so that a store made now
// holds what their closes would note, while the windows stay as they were
// (the store's question may keep the program running).
void noteEveryWindow();

} // namespace Kit

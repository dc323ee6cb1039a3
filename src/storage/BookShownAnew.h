#pragma once
// The book shown as it now is: whatever changed the book under the windows
// (this copy's own switch of the sub-unit mode, or another copy or program
// that wrote the file) is told once to every window that lists it, and a
// change another connection committed is looked for before each command.
#include <QtGlobal>
#include <functional>

class QObject;

namespace BookAnew {

// What changed.
struct Change {
    // The sub-unit mode switched, every stored amount rewritten with it:
    // App.Gaika holds the new mode.
    bool amounts = false;
    // The accounting month or year (the closing day, the closing month, the
    // weekday rules) is another.
    bool periods = false;
    // The currency unit the amounts are said in (App.TukaTanni) is another.
    bool unit = false;
    // Another connection wrote the book: any row listed may be another now.
    bool elsewhere = false;
};

// Runs f at every change told, for as long as context lives; a null context
// listens for the whole run (a module's state that outlives its windows).
void OnChange(QObject *context, std::function<void(const Change &)> f);

// Tells every listener of a change, in the order they listened.
void Tell(const Change &change);

// Whether the open book was written by another connection since this copy
// last looked (or read its settings), judged from no page of the book: the
// file's stamp from the system, and where it changed, whether this copy's
// own last commit left it so and the connection met no other change. Where
// another wrote it, the book's settings are read again (what the user set
// in this run stays the user's) and the change is told. A look from inside
// a command (a modal question's own loop, a transaction under way) waits
// for the next one. True where a change was told.
bool LookAtBook();

// Takes the book as read now: a change from here on is looked for.
void BookRead();

// Looks at the book before every press and key the program receives from
// now on (installed once per application object).
void LookBeforeCommands();

} // namespace BookAnew

namespace Settings {
// Reads again the settings by which the open book reads (the unit and mode
// of its amounts, its accounting month, year and week) where its file holds
// them otherwise than this run loaded or stored them, except those the user
// set in this run, which stay the user's (the sub-unit mode is always the
// book's: it goes with every stored amount). False where the book's settings could not
// be read (said where `say`): the settings in memory are then as they were.
bool ReadAgain(bool say = true);
} // namespace Settings

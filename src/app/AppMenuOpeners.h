#pragma once
// The windows that only the application's menu commands open, and that the
// day page's own opener set (ui/main/MainOpeners.h) does not carry: the
// recurring-entry list, the yearly budget page, the preferences and the CSV
// import and export. Each window's own code fills its slot when it is wired
// up; an empty slot means the window is not available, and the menu item
// that leads to it is disabled. A slot that returns a window shows it and
// hands it back, and the command then lists it in the Window menu under its
// title (nullptr: nothing was shown).
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace AppMenuOpeners {

struct Slots {
    // The list of monthly recurring entries.
    std::function<QWidget *()> openTeiki;
    // The yearly budget page of accounting year `year` (named after the
    // calendar year it starts in), in a new yearly report window.
    std::function<void(qint64 year)> openNenYosan;
    // The preferences window with every page loaded from the current values
    // (an open one is reloaded and brought forward); it starts writing the
    // automatic-backup setting only once shown.
    std::function<QWidget *()> openSetting;
    // The CSV import window (an open one is reused) in mode 1, transactions,
    // or 2, card statements, titled for its mode.
    std::function<QWidget *(qint64 mode)> openCSVYomi;
    // The older transactions-CSV importer, which asks and reports by itself.
    std::function<void()> loadCSVFile;
    // The CSV export dialog, modal, for the rows of sql; allRecords tells
    // the whole book from a search result.
    std::function<void(const QString &sql, bool allRecords)> openCSVKakidasi;
};

// The one set of these openers.
Slots &openers();
// Empties every slot (tests).
void resetOpeners();

} // namespace AppMenuOpeners

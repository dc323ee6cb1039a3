#pragma once
// The windows that the day page opens but that live in other parts of the
// program (entry windows, calendar, reports, search, memo, frequent entries,
// outstanding payments). Each window's own code fills its slot at start-up;
// an empty slot means the window is not available and the command does
// nothing. The day page never reaches those windows in any other way.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace MainOpeners {

struct Slots {
    // The income and expense entry window: five presets (-1 none) that apply
    // to a new entry only, and whether the window closes after one booking.
    // The window reads MainWindow::BoolSyuseiSyusi when it is created to tell
    // a modification of the selected entry from a new entry.
    std::function<void(qint64, qint64, qint64, qint64, qint64, bool)> openInput;
    // Closes the income and expense entry window when it is open; nothing is
    // booked or asked.
    std::function<void()> closeInput;
    // The transfer entry window; it reads MainWindow::BoolSyuseiIdou.
    std::function<void()> openYobarai;
    std::function<void()> closeYobarai;
    // The selected text of an entry window's field by its focus code (3 the
    // description and 4 the amount of the income and expense window, 54 the
    // amount of the transfer window); empty when the window is not open.
    std::function<QString(qint64 focusCode)> entryFieldSelection;

    // The calendar window on the page's month.
    std::function<void()> openCalendar;
    // The memo window, shown and registered in the Window menu.
    std::function<void()> openMemo;
    // The frequent-entry window, shown with its lists reloaded.
    std::function<void()> openYokuaru;
    // Monthly report of the page date's accounting month (kind 0 the plain
    // summary), yearly report, weekly summary.
    std::function<void(qint64 kind)> openTuki;
    std::function<void()> openNen;
    std::function<void()> openSyu;
    // The search window for entries and in its diary-search form.
    std::function<void()> openKensaku;
    std::function<void()> openNikkiKensaku;
    // The list of diary texts containing word (all for an empty word);
    // combine keeps only days the entry criteria also find.
    std::function<void(const QString &word, bool combine)> doFindFromDiary;
    // The outstanding-payments window on every unpaid payment.
    std::function<void()> openSiharaiMisai;
    // Per-item detail of class kanjo (3 income, 4 expenses), kind 2 by month,
    // 1 by year.
    std::function<void(qint64 kanjo, qint64 kind)> openKamoNenTuki;
    // Every entry of the page date's accounting month.
    std::function<void()> openGekkan;
};

// The one set of openers of the program.
Slots &openers();
// Empties every slot (tests).
void resetOpeners();

} // namespace MainOpeners

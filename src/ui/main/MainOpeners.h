#pragma once
// The windows that the day page opens but that live in other parts of the
// program (entry windows, calendar, reports, search, memo, frequent entries,
// outstanding payments). Each window's own code fills its slot at start-up;
// an empty slot means the window is not available and the command does
// nothing. The day page never reaches those windows in any other way. The
// entry windows live below the main window, so their slots start filled with
// them.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "ui/main/BalanceGraphs.h"

namespace MainOpeners {

struct Slots {
    Slots();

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

    // ---- the balance panel and the day page's commands ----
    // The mini calendar at a screen position, 225 x 185 and not resizable,
    // on the page's month.
    std::function<void(qint64 left, qint64 top)> showMiniCalendar;
    // A new graph window drawing one balance graph (breakdown rings,
    // balance sheet or balance trend).
    std::function<void(const BalanceGraphs::Request &)> openBalanceGraph;
    // The balance history up to the day end8 (yyyymmdd), at most limit
    // entries: of one account (class 1 or 2 and its ID), or of all asset and
    // liability accounts for class 0.
    std::function<void(qint64 kanjo, qint64 id, const QString &end8, qint64 limit)> openZandakaRireki;
    // A search results window titled with its hit count: with amount >= 0
    // the entries of exactly that amount that name the account on either
    // side, else the entries of any account with an amount in lower..upper.
    // Returns the number of hits.
    std::function<qint64(const QString &title, qint64 amount, qint64 kanjo, qint64 id, qint64 lower, qint64 upper)>
        openDifferenceSearch;
    // The account settings window, opened afresh on its account tab;
    // showHidden lists hidden accounts and items too, accountsOnly leaves
    // the income and expense lists empty.
    std::function<void(bool showHidden, bool accountsOnly)> openAccountSettings;
    // The frequent-entry window after templates were registered: kind 1 its
    // income and expense list, 2 its transfer list, with its last count rows
    // selected.
    std::function<void(qint64 kind, qint64 count)> showNewYokuaru;
};

// The one set of openers of the program.
Slots &openers();
// Empties every slot but the entry windows' (tests).
void resetOpeners();

} // namespace MainOpeners

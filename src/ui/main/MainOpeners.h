#pragma once
// The windows that the day page and the application's menu commands open but
// that live in other parts of the program (entry windows, calendar, reports,
// search, memo, frequent and recurring entries, settings, CSV import and
// export). Each window's own code fills its slot at start-up; an empty slot
// means the window is not available: the command does nothing and its menu
// item is disabled. Neither the day page nor the commands reach those windows
// in any other way. The entry windows live below the main window, so their
// slots start filled with them.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "core/FindQuery.h"
#include "ui/main/BalanceGraphs.h"

class QWidget;

namespace MainOpeners {

struct Slots {
    Slots();

    // The income and expense entry window, brought to the front (created
    // when it is not open). The window reads MainWindow::BoolSyuseiSyusi when
    // it is created to tell a modification of the selected entry from a new
    // entry. Only a window on a new entry takes the presets: kind 3 income or
    // 4 expense; the account of class 1 or 2 with its ID (an ID below 0:
    // none), which also makes the window close after one booking; a fourth
    // value that presets nothing but, at 0 or more, also makes it close after
    // one booking; the amount (below 0: none); and whether the window closes
    // after one booking. Each preset control is locked.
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
    // The account settings window, opened afresh (an open one is closed
    // first), shown and listed in the Window menu: showHidden lists hidden
    // accounts and items too, accountsOnly leaves the income and expense
    // lists empty, tab 0 shows the accounts and 1 the items, and
    // purgeButton offers the clean-up of unused hidden accounts and items.
    // With kanjo 1 (asset) or 2 (liability) the row of account id is
    // selected and its list takes the focus; editBalance then opens the
    // account's editor with the focus on its opening balance.
    std::function<void(bool showHidden, bool accountsOnly, qint64 tab, bool purgeButton, qint64 kanjo, qint64 id,
                       bool editBalance)>
        openAccountSettings;
    // The frequent-entry window after templates were registered: kind 1 its
    // income and expense list, 2 its transfer list, with its last count rows
    // selected.
    std::function<void(qint64 kind, qint64 count)> showNewYokuaru;

    // ---- windows only the application's menu commands open ----
    // A slot that returns a window shows it and hands it back; the command
    // then lists it in the Window menu under its title (nullptr: nothing was
    // shown).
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
    // The CSV export dialog, modal, for the rows of query (a statement with
    // its bound values, run exactly as given); allRecords tells the whole
    // book from a search result.
    std::function<void(const FindModule::Query &query, bool allRecords)> openCSVKakidasi;
    // The public-holiday settings, from the book management window's
    // "休日設定" button (disabled while this is empty).
    std::function<void(QWidget *parent)> openSyukujitu;
};

// The one set of openers of the program.
Slots &openers();
// Empties every slot but the entry windows' (tests).
void resetOpeners();

} // namespace MainOpeners

#pragma once
// The search engine and the searches built directly on it: the run of the
// one search request into a result window, a per-item window or a count;
// the diary search; the monthly all-entries view; the balance history.
#include <QString>
#include <QtGlobal>

class FindResultWindow;

namespace FindModule {

// The run behind FindModule::DoFind (core/FindRun.h): an empty title only
// counts; BoolKamoTuki fills a per-item window; otherwise a result window.
// posMode 1 puts the window at the left edge below the front window's top,
// 2 to the right of the front window. -1 when the search failed or its word
// was refused (the reason has been shown; no window was opened or filled).
qint64 DoFindRun(const QString &title, bool showCount, bool showTime, qint64 posMode, bool showReplaceButtons);

// Runs the search that filled w again into w, as the book now reads: its
// kept request (FindResultWindow::KeptRun) made FindModule's request, its
// title's words and time kept. False when the search failed (said; w keeps
// rows the book may no longer hold, for its caller to close).
bool RunAgain(FindResultWindow *w);

// The days whose diary text contains word (every day with a text for an
// empty word) in a new result window; combine keeps the days on which the
// request's transaction criteria find entries. A search that fails, or a
// word that cannot be searched for, is shown and opens no window.
void DoFindFromDiary(const QString &word, bool combine);
// The diary search that filled w run again into w, with its kept request,
// word and time. False, said, when it failed.
bool DiaryRunAgain(FindResultWindow *w);

// Every entry (kind 0), the income and expense entries (1) or the transfers
// (2) of w's accounting month GekkanNen / GekkanTuki, into w. False when the
// search failed: w, which cannot show that month, has been closed.
bool DoGekkanHyoji(FindResultWindow *w, qint64 kind);

// The balance history up to endDate (yyyymmdd) of one account (kanjo 1 or
// 2 with its ID) or of all accounts (kanjo 0), at most maxRows entries, in
// a new per-item window.
void DoFindZandakaRireki(qint64 kanjo, qint64 kamokuID, const QString &endDate, qint64 maxRows);

} // namespace FindModule

#pragma once
// The application's own menu commands: the handlers the application binds to
// menu item names (AppMenu.h keeps the table), the openers they call and the
// edit helpers shared with the windows. Each handler returns whether it
// handled the command; nothing follows the application in the dispatch, so
// the value only matters to tests.
#include <QString>
#include <QUrl>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "core/FindQuery.h"
#include "platform/DateValue.h"
#include "storage/operationDB.h"

namespace AppCommands {

// Lists a window just shown in the Window menu and ticks its entry; nothing
// for nullptr.
void ListInWindowMenu(QWidget *window);

// ---- entry, search and calendar commands (AppCommandsEntry.cpp) ----
bool _MInput_Action();
bool _MKouzaIdou_Action();
bool _MOpenYokuaru_Action();
bool _mInCredit_Action();
bool _MSiharaiMisai_Action();
bool _MSiharaiTourai_Action();
bool _MMemo_Action();
bool _MCalendar_Action();
bool _MFind_Action();
bool _MFindFromDiary_Action();
// The list of monthly recurring entries.
void InputCreditRegular();
// The search window for household search, and in its diary-search form.
void OpenKensaku();
void OpenNikkiKensaku();

// The due-payment check. The day count typed in its dialog: the number the
// text starts with, its fraction dropped toward zero; 0 for a text that does
// not start with a number.
qint64 NisuuFromAnswer(const QString &answer);
// The day that is `days` calendar days after now (before, when negative);
// nothing when that day leaves the dates a date code holds (years 1 to
// 9999), so that no count reaches the book's dates wrapped round.
std::optional<DateValue> SiharaiCutOff(const DateValue &now, qint64 days);
// The refusal of a typed day count (as typed) whose cut-off leaves them.
QString SiharaiRangeMessage(const QString &typed);
// What is said when the count stored with the book leaves them: it goes
// back to 0.
QString SiharaiStoredRangeMessage(qint64 days);
// The message shown when nothing is due by the cut-off.
QString SiharaiNoneMessage(const DateValue &cutOff, qint64 days);
// The question of the day-count dialog.
QString SiharaiQuestion();

// ---- report openers (AppCommandsReports.cpp) ----
void OpenSyu();
void OpenTuki(qint64 view);
void OpenNen();
void OpenNenYosan(qint64 year);
void OpenKamoNenTuki(qint64 kanjo, qint64 kind);
void OpenGekkan();
bool _MSyukei_Action();
bool _MTuki_Action();
bool _MTukiHikaku_Action();
bool _MTukiYosan_Action();
bool _MNen_Action();
// index 0 monthly income, 1 monthly expenses, 2 yearly income, 3 yearly
// expenses; any other index does nothing.
bool _MKamoNenTuki_Action(qint64 index);
bool _MGekkan_Action();
bool _MMokujiNikki_Action();
bool _MYosanNenkan_Action();

// ---- file, settings, window and help commands (AppCommandsFile.cpp) ----
bool _MClose_Action();
bool _MCloseAll_Action();
bool _MWMinimize_Action();
bool _mwin_Action(qint64 index);
bool _MFLoadHyojunCSV_Action();
bool _MFCardYomikomi_Action();
bool _MSyosettei_Action();
bool _MsetItem_Action();
bool _MFSaveVededT_Action();
bool _MFSaveDiary_Action();
bool _FileQuit_Action();
// 終了 as any window gives it: the one store of what was typed and what
// changed (every open window's notes included), or its question; where the
// program goes on to end, `leave` runs first (the window that gave it goes
// before the quit closes the others), then the quit.
bool QuitLeaving(const std::function<void()> &leave = {});
// The steps that let go of the open book.
enum class Leaving { Quit, Switch, NewBook };
// Whether the step may go on, where the program alone holds the open book
// (operationDB::WhoHoldsBook: whatever stands at its path, it is not the
// file the book's connection reads): the step gives up every entry, and what
// the step's store would write (the diary and the memo typed, the book's
// settings) with it. The one question says so, naming what no backup can
// keep, and offers バックアップ… (the backup's own command, the copy holding
// what the store would write; asked again after it), the step (true: its
// store then asks nothing more of the book) and 戻る (false). A book whose
// own file another program emptied is said as that: nothing of it is left to
// copy, so the question offers the step and 戻る, with the restore of an
// earlier backup as the way on. Where nobody can answer
// (Platform::setUnattended) the end goes on and the standard error says what
// it gave up (EndGivenUpWords). True where the book's file is at its path,
// or no book is open.
bool LeaveAloneHeldBook(Leaving step);
// The quit's form of it.
bool QuitWithBookFileGone();
// What an end nobody answers (a signal, a session's end) writes on the
// standard error for a book the program alone held, or whose file was
// emptied, in words true once the program has ended: what it gave up, and
// where the automatic backup of the end is made, where it is on (as made,
// or as failed where backupMade is false).
QString EndGivenUpWords(operationDB::BookHeld held, bool backupMade = true);
// The words of an end nobody answers that name its automatic backup are
// written only once that backup has run, as it went (its failure's reason is
// said after them): the logout calls this right after the backup; nothing
// where no such words wait.
void SayEndGivenUpAfterBackup(bool backupMade);
bool _mhelp_Action();
bool _EditSelAll_Action();
// Bound to names that no menu item carries.
bool _MDentaku_Action();
bool _MPastePNo_Action();
bool _MDiary_Action();
bool _FontLarger_Action();
bool _FontSmaller_Action();
bool _MBtnHelp_Action();

// The statement the transactions export starts from.
extern const FindModule::Query CSVExportSQL;

// The online manual: a fixed path under the manual site's base address, which
// is the application setting "ManualBaseURL" (scheme and host). Only http and
// https bases are taken; anything else falls back to the default base.
extern const QString ManualPath;
extern const QString DefaultManualBase;
QUrl ManualUrl(const QString &base);
QUrl ManualUrl();

// ---- select all and special copy (AppCommandsEdit.cpp) ----
// Select all on the field or list that App.whfocus names, looked for in the
// open windows only, front window first; a closed window is never created.
void DoSelAll();
// Puts a non-empty text on the clipboard as plain text.
void DoEditSpCopy(const QString &text);
// The text with every "&" doubled, for captions that read "&" as a shortcut
// mark (menus, buttons); popup rows take names unchanged.
QString strPMenuHosei(const QString &text);
// Tells that a function is not implemented.
void zzMijissou(const QString &name);
// Keyboard input scripts are left to the platform: both do nothing.
void SetKeyScript(qint64 script);
void makePastePltMenu();

// The control that focus code `code` names inside `window`, or nullptr when
// that window holds none. Windows add their own resolvers; the main window,
// the two entry windows, the account editor, the question dialog and the memo
// window are known already.
using FocusResolver = std::function<QWidget *(QWidget *window, qint64 code)>;
void addFocusResolver(FocusResolver r);
// The control of `code` in the frontmost open window that holds one.
QWidget *FocusTarget(qint64 code);

} // namespace AppCommands

// Connects the search to the rest of the program: the engine behind
// FindModule::DoFind, the recurring-posting batch list, and the openers of
// the search window, the diary search, the monthly view, the balance
// history and the reconciliation's difference search.
#include "ui/search/SearchInstall.h"

#include "core/DateModule.h"
#include "core/FindRun.h"
#include "core/PostingHooks.h"
#include "platform/Keyboard.h"
#include "storage/App.h"
#include "storage/FindModuleGlobals.h"
#include "ui/main/MainOpeners.h"
#include "ui/search/FindEngine.h"
#include "ui/search/FindInputWindow.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/ResultInstall.h"

namespace SearchInstall {

namespace {

bool showRegularBatch(const QString &stamp, const QString &label)
{
    FindModule::ResetFindProperties();
    FindModule::BoolFindMemo2 = true;
    FindModule::strFindMemo2 = stamp;
    FindModule::strFindJokenMemo2 = label;
    // The batch runs during the login, while the Window menu is held: let
    // the new window have its entry.
    const bool held = App.BLogOut;
    App.BLogOut = false;
    const qint64 hits = FindModule::DoFind(QStringLiteral("毎月の記帳処理結果"), true, false, 0, false);
    App.BLogOut = held;
    return hits >= 0;
}

// The month's entries: Shift alone lists only income and expenses, Command
// alone only transfers; neither or both (as the menu shortcut holds them)
// every entry.
void openGekkan()
{
    const bool shift = Platform::isShiftDown();
    const bool command = Platform::isCommandDown();
    const qint64 kind = shift && !command ? 1 : (command && !shift ? 2 : 0);
    const DateValue month = DateModule::GetGatudo(DateModule::NowPagedate);
    auto *w = new FindResultWindow();
    w->GekkanNen = month.Year();
    w->GekkanTuki = month.Month();
    FindModule::DoGekkanHyoji(w, kind);
}

qint64 differenceSearch(const QString &title, qint64 amount, qint64 kanjo, qint64 id, qint64 lower, qint64 upper)
{
    using namespace FindModule;
    ResetFindProperties();
    if (amount >= 0) {
        BoolFIndGakuAllSame = true;
        intFindGaku = amount;
        BoolFindKasiKariRyouhou = true;
        intFindKasiKariBSKanjo = kanjo;
        intFindKasiKariBSKamoku = id;
    } else {
        BoolFindGakuKagen = true;
        intFindKagenGaku = lower;
        BoolFindGakuJogen = true;
        intFindJogenGaku = upper;
    }
    return DoFind(title, true, false, 0, false);
}

} // namespace

void install()
{
    FindModule::DoFindHook = FindModule::DoFindRun;
    PostingHooks::ShowRegularBatch = showRegularBatch;

    FindResultWindow::DoGekkanHyojiHook = [](FindResultWindow &w, qint64 kind) { FindModule::DoGekkanHyoji(&w, kind); };

    MainOpeners::Slots &o = MainOpeners::openers();
    o.openKensaku = [] { FindInputWindow::OpenKensaku(); };
    o.openNikkiKensaku = [] { FindInputWindow::OpenNikkiKensaku(); };
    o.doFindFromDiary = FindModule::DoFindFromDiary;
    o.openGekkan = openGekkan;
    o.openZandakaRireki = FindModule::DoFindZandakaRireki;
    o.openDifferenceSearch = differenceSearch;

    SearchResultsInstall::install();
    FindInputWindow::FollowSwitchOfRemembered();
}

} // namespace SearchInstall

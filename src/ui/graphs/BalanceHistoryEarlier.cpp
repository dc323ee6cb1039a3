// The graph window's earlier balance-history opener, kept beside the live
// one: it sets the search itself, finds the start by counting hits back in
// 365-day steps against a fixed limit of 1500, and opens the history window.
// Nothing in the program calls it.
#include "ui/graphs/BalanceSheet.h"

#include "core/DateModule.h"
#include "core/FindRun.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/search/KamokuTukiWindow.h"

namespace BalanceSheet {

KamokuTukiWindow *ClickZandakaKensaku_bk(GraphWindow &w, qint64 side)
{
    if (side != 1 && side != 2)
        return nullptr;
    const std::optional<SideRow> e = enteredRow(w, side);
    if (!e)
        return nullptr;
    const QString end = e->list->Cell(0, 4);
    const qint64 id = e->id;
    const qint64 kanjo = e->kanjo;
    if (id <= -1) {
        openAllBreakdown(w, DateModule::GetDateFrom8keta(end));
        return nullptr;
    }
    FindModule::ResetFindProperties();
    FindModule::BoolFindKikanSyuryo = true;
    FindModule::strFindKikanSyuryo = end;
    FindModule::BoolFindKasiKariRyouhou = true;
    FindModule::BoolKamoTuki = true;
    FindModule::intFindKasiKariBSKanjo = kanjo;
    FindModule::intFindKasiKariBSKamoku = id;
    const qint64 limit = 1500;
    const auto count = [] { return FindModule::DoFind(QString(), true, true, 0, true); };
    DateValue start;
    bool hasStart = false;
    // A count that failed (said by the search) is no count below the limit.
    const qint64 hits = count();
    if (hits < 0)
        return nullptr;
    if (hits >= limit) {
        hasStart = true;
        FindModule::BoolFindKikanKaisi = true;
        const DateValue last = DateModule::GetDateFrom8keta(end);
        // Whole 365-day steps back from the end date, the widest first.
        for (int k = 10; k >= 1; --k) {
            start = last;
            start.addDays(-365 * k);
            FindModule::strFindKikanKaisi = DateModule::Get8KetaFromDate(start);
            const qint64 within = count();
            if (within < 0)
                return nullptr;
            if (within < limit)
                break;
        }
    }
    // The history starts from the opening balance: one that cannot be read
    // is said once and opens no history, never one that starts from 0.
    const KanjoKamokuModule::Lookup stored = KanjoKamokuModule::LookupKaisiZandaka(kanjo, id);
    if (stored.failed()) {
        HanyoMessageModule::CommandFailed(
            QStringLiteral("開始残高を読み込めなかったため、残高の履歴を表示できませんでした。\r") +
            stored.failureText());
        return nullptr;
    }
    qint64 opening = stored.number;
    if (hasStart) {
        DateValue before = start;
        before.addDays(-1);
        bool summed = true;
        const qint64 earlier = App.GetKanjoKamokuSyukei(kanjo, id, QStringLiteral("00000000"),
                                                        DateModule::Get8KetaFromDate(before), &summed);
        if (!summed)
            return nullptr; // reported by the sum; no history from a wrong balance
        opening = TomekariApp::KingakuWa(opening, earlier);
    }
    // A starting balance beyond the range has been reported: no history from it.
    if (TomekariApp::IsKeisanHuno(opening))
        return nullptr;
    auto *t = new KamokuTukiWindow();
    t->KTKanjo = kanjo;
    t->KTKamoku = id;
    t->KTKaisigaku = kanjo == 1 ? opening : TomekariApp::KingakuSa(0, opening);
    t->SakuseiKikansiteiKouza();
    t->show();
    return t;
}

} // namespace BalanceSheet

// The transfer window's preview: whether OK may be pressed, the wording of
// the account labels, and the balances before and after the transfer.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "core/TypedKingaku.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"

namespace {

struct PreviewRow {
    QString key;
    qint64 kanjo = 0;
    qint64 id = 0;
    QString name;
    qint64 before = 0;
    qint64 after = 0;
};

} // namespace

void InPutYobaraiWindow::CalcKariZan()
{
    const int from = MotoPopupMenu->ListIndex();
    const int to = SakiPopupMenu->ListIndex();
    // An amount the mode cannot hold as typed previews nothing (no balance
    // of a cut amount); OK stays, so that pressing it says why.
    const TypedKingaku::Read typed =
        TypedKingaku::ReadKingaku(GakuEditField->text(), App.Gaika ? HojoEditField->text() : QString(), App.Gaika);
    const qint64 amount = typed.amount.value_or(0);
    const bool accounts = !locked_ && from >= 0 && to >= 0 && from != to;
    const bool ready = accounts && amount > 0;
    OKBtn->setEnabled(ready || (accounts && !typed.refusal.isEmpty()));

    lblFrom->setText(from <= NumsOfSisan ? QStringLiteral("から出金") : QStringLiteral("から借入"));
    lblTo->setText(to <= NumsOfSisan ? QStringLiteral("へ入金") : QStringLiteral("へ返済"));

    LBJikkougo->DeleteAllRows();
    if (!ready || !IYWHiduke) {
        setWindowHeight(kMinHeight);
        if (!IYWHiduke)
            OKBtn->setEnabled(false);
        return;
    }

    const QString toDate = DateModule::Get8KetaFromDate(*IYWHiduke);
    // A balance whose sum failed (reported once) stops the preview: the list
    // stays empty rather than showing a wrong balance.
    bool summed = true;
    const auto balance = [&toDate, &summed](qint64 kanjo, qint64 id) -> qint64 {
        if (!summed)
            return 0;
        // An opening balance that cannot be read stops the preview as a failed
        // sum does; an account that is gone starts from 0.
        const KanjoKamokuModule::Lookup open = KanjoKamokuModule::LookupKaisiZandaka(kanjo == 1 ? 1 : 2, id);
        if (open.failed()) {
            HanyoMessageModule::ReadBrokeOff(open.failureText());
            summed = false;
            return 0;
        }
        const qint64 opening = open.found() ? open.number : 0;
        return TomekariApp::KingakuWa(
            opening, App.GetKanjoKamokuSyukei(kanjo, id, KanjoKamokuModule::GetKaisiDate(kanjo, id), toDate, &summed));
    };
    const auto keyOf = [](qint64 kanjo, qint64 id) {
        return (kanjo == 1 ? QStringLiteral("1") : QStringLiteral("2")) +
               TomekariApp::zerozeroSet(quint64(std::max<qint64>(id, 0)));
    };

    QList<PreviewRow> rows;
    // A row is placed by its account (class and ID): the same account met
    // twice keeps one row with the later values.
    const auto place = [&rows](PreviewRow r) {
        for (PreviewRow &old : rows) {
            if (old.kanjo == r.kanjo && old.id == r.id) {
                old.before = r.before;
                old.after = r.after;
                return;
            }
        }
        rows.append(r);
    };

    const bool modifying = modify();
    const qint64 g = maeGaku;
    bool oldKari = false, oldKasi = false;
    const auto sideRow = [&](int row, const QString &name, qint64 sign) {
        const auto [kanjo, id] = accountAt(row);
        qint64 c = 0;
        if (modifying && maeKasiKnj == kanjo && maeKasiKmk == id) {
            c = g;
            oldKasi = true;
        } else if (modifying && maeKariKnj == kanjo && maeKariKmk == id) {
            c = -g;
            oldKari = true;
        }
        const qint64 b = balance(kanjo, id);
        // A typed amount beyond the range is refused at posting; a balance
        // after it that leaves the 64-bit range reads 計算不能, said once.
        place({keyOf(kanjo, id), kanjo, id, name, b,
               TomekariApp::KingakuWa(TomekariApp::KingakuWa(b, sign * amount), c)});
    };
    sideRow(from, MotoPopupMenu->Text(), -1);
    sideRow(to, SakiPopupMenu->Text(), 1);
    if (modifying) {
        const auto oldRow = [&](qint64 knj, qint64 kmk, qint64 delta) {
            const qint64 kanjo = knj == 1 ? 1 : 2;
            if (!summed)
                return;
            // An account whose name cannot be read stops the preview as a
            // failed balance does: no row shows a blank name.
            const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, kmk);
            if (l.failed()) {
                HanyoMessageModule::ReadBrokeOff(l.failureText());
                summed = false;
                return;
            }
            const QString name = l.name;
            const qint64 b = balance(kanjo, kmk);
            place({keyOf(kanjo, kmk), kanjo, kmk, name, b, TomekariApp::KingakuWa(b, delta)});
        };
        if (!oldKari)
            oldRow(maeKariKnj, maeKariKmk, -g);
        if (!oldKasi)
            oldRow(maeKasiKnj, maeKasiKmk, g);
    }

    if (!summed)
        return;
    // Asset rows before liability rows, each class in the text order of its
    // keys. An account the transfer leaves as it was keeps its row beside the
    // ones it changes; when it changes none, the list stays empty.
    std::stable_sort(rows.begin(), rows.end(), [](const PreviewRow &a, const PreviewRow &b) { return a.key < b.key; });
    const auto shown = [](const PreviewRow &r, qint64 value) {
        return App.AddCommas(r.kanjo == 1 ? value : TomekariApp::KingakuSa(0, value), false);
    };
    const bool changed = std::any_of(rows.cbegin(), rows.cend(),
                                     [&shown](const PreviewRow &r) { return shown(r, r.before) != shown(r, r.after); });
    if (!changed)
        rows.clear();
    for (const PreviewRow &r : rows) {
        LBJikkougo->AddRow({r.key, r.kanjo == 1 ? QStringLiteral("資産") : QStringLiteral("負債"), r.name,
                            shown(r, r.before), shown(r, r.after)});
        const int i = LBJikkougo->LastIndex();
        LBJikkougo->setCellAlignment(i, 3, Kit::ListBox::Align::Right);
        LBJikkougo->setCellAlignment(i, 4, Kit::ListBox::Align::Right);
        LBJikkougo->setCellBold(i, 4, true);
    }

    if (LBJikkougo->ListCount() > 0) {
        setWindowHeight(kMaxHeight);
    } else {
        setWindowHeight(kMinHeight);
        OKBtn->setEnabled(false);
    }
    LBJikkougo->viewport()->update();
}

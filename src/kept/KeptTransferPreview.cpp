// The earlier balance previews of the transfer window: the calculation over
// plain values, and the glue that reads the window and writes the main
// window's balance list or the before-and-after window.
#include "kept/KeptTransferPreview.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <optional>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "kept/KarikichoWindow.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/main/MainWindow.h"

namespace Kept {

QString FromLabelText(int from, qint64 numsOfSisan)
{
    return from <= numsOfSisan ? QStringLiteral("から出金") : QStringLiteral("から借入");
}

QString ToLabelText(int to, qint64 numsOfSisan)
{
    return to <= numsOfSisan ? QStringLiteral("へ入金") : QStringLiteral("へ返済");
}

QList<PreviewEntry> TransferEntries(const TransferValues &v, bool modifying, const BalanceFn &balance,
                                    const NameFn &name)
{
    QList<PreviewEntry> out;
    bool kasiCovered = false; // the old paying side has been taken back
    bool kariCovered = false; // the old receiving side has been taken back
    const auto side = [&](int row, qint64 id, const QString &n, qint64 delta, bool in) {
        const qint64 kanjo = row <= v.numsOfSisan ? 1 : 2;
        const qint64 b = balance(kanjo, id);
        qint64 a = TomekariApp::KingakuWa(b, delta);
        // For a new transfer the old classes are -1 and nothing matches.
        if (v.maeKasiKnj == kanjo && v.maeKasiKmk == id) {
            a = TomekariApp::KingakuWa(a, v.maeGaku);
            kasiCovered = true;
        } else if (v.maeKariKnj == kanjo && v.maeKariKmk == id) {
            a = TomekariApp::KingakuSa(a, v.maeGaku);
            kariCovered = true;
        }
        const QString mark = in ? (kanjo == 1 ? QStringLiteral("4") : QStringLiteral("5"))
                                : (kanjo == 1 ? QStringLiteral("6") : QStringLiteral("7"));
        out.append({kanjo, id, n, b, a, mark});
    };
    side(v.from, v.fromId, v.fromName, -v.amount, false);
    side(v.to, v.toId, v.toName, v.amount, true);
    if (modifying) {
        const auto old = [&](qint64 knj, qint64 kmk, qint64 delta, bool in) {
            const qint64 kanjo = knj == 1 ? 1 : 2;
            const qint64 b = balance(kanjo, kmk);
            const QString mark = in ? (kanjo == 1 ? QStringLiteral("4") : QStringLiteral("5"))
                                    : (kanjo == 1 ? QStringLiteral("6") : QStringLiteral("7"));
            out.append({kanjo, kmk, name(kanjo, kmk), b, TomekariApp::KingakuWa(b, delta), mark});
        };
        if (!kariCovered)
            old(v.maeKariKnj, v.maeKariKmk, -v.maeGaku, false);
        if (!kasiCovered)
            old(v.maeKasiKnj, v.maeKasiKmk, v.maeGaku, true);
    }
    return out;
}

void WriteZanRows(QList<ZanRow> &rows, const QList<PreviewEntry> &entries)
{
    for (const PreviewEntry &e : entries) {
        const QString kind = e.kanjo == 1 ? QStringLiteral("1") : QStringLiteral("2");
        const qint64 sign = e.kanjo == 1 ? 1 : -1;
        for (ZanRow &r : rows) {
            // The mark replaces the kind, so a row written once is not found
            // again in the same run.
            if (r.kind == kind && r.name == e.name) {
                r.text = App.AddCommas(TomekariApp::KingakuSeki(e.before, sign), false) + QStringLiteral(" → ") +
                         App.AddCommas(TomekariApp::KingakuSeki(e.after, sign), false);
                r.kind = e.mark;
                break;
            }
        }
    }
}

QString ZanHeading_bk(qint64 maeKariKnj)
{
    return maeKariKnj < 1 ? QStringLiteral("残高：記帳前 → 記帳後") : QStringLiteral("残高：修正前 → 修正後");
}

std::optional<qint64> BookBalance(qint64 kanjo, qint64 id, const QString &toDate)
{
    const KanjoKamokuModule::Lookup opening = KanjoKamokuModule::LookupKaisiZandaka(kanjo == 1 ? 1 : 2, id);
    if (opening.failed()) {
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("開始残高を読み込めなかったため、残高を表示できませんでした。\r") +
                                        opening.failureText());
        return std::nullopt;
    }
    bool summed = true;
    const qint64 moved =
        App.GetKanjoKamokuSyukei(kanjo, id, KanjoKamokuModule::GetKaisiDate(kanjo, id), toDate, &summed);
    if (!summed)
        return std::nullopt; // said by the sum
    return TomekariApp::KingakuWa(opening.number, moved);
}

TransferValues ReadTransferValues(const InPutYobaraiWindow &w)
{
    TransferValues v;
    v.from = w.MotoPopupMenu->ListIndex();
    v.to = w.SakiPopupMenu->ListIndex();
    v.numsOfSisan = w.NumsOfSisan;
    v.fromId = EntryWindows::IDAt(w.KakusiPmenu, v.from);
    v.toId = EntryWindows::IDAt(w.KakusiPmenu, v.to);
    v.fromName = w.MotoPopupMenu->Text();
    v.toName = w.SakiPopupMenu->Text();
    v.amount = App.Gaika ? TomekariApp::GetGakuAndHojo(w.GakuEditField->text(), w.HojoEditField->text())
                         : TomekariApp::ToHankaku(w.GakuEditField->text());
    v.maeKariKnj = w.maeKariKnj;
    v.maeKariKmk = w.maeKariKmk;
    v.maeKasiKnj = w.maeKasiKnj;
    v.maeKasiKmk = w.maeKasiKmk;
    v.maeGaku = w.maeGaku;
    return v;
}

namespace {

// The entries of the preview, or nothing when a balance or a name could not
// be read: the first failure is said once and no later read is made.
std::optional<QList<PreviewEntry>> entriesOf(const InPutYobaraiWindow &w, const TransferValues &v, bool modifying)
{
    const QString toDate = w.IYWHiduke ? DateModule::Get8KetaFromDate(*w.IYWHiduke) : QString();
    bool failed = false;
    const QList<PreviewEntry> entries = TransferEntries(
        v, modifying,
        [&toDate, &failed](qint64 kanjo, qint64 id) -> qint64 {
            if (failed)
                return 0;
            const std::optional<qint64> b = BookBalance(kanjo, id, toDate);
            failed = !b;
            return b.value_or(0);
        },
        [&failed](qint64 kanjo, qint64 id) -> QString {
            if (failed)
                return {};
            const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo == 1 ? 1 : 2, id);
            if (l.failed()) {
                HanyoMessageModule::MsgHanyoBox(
                    QStringLiteral("口座名を読み込めなかったため、残高を表示できませんでした。\r") + l.failureText());
                failed = true;
            }
            return l.name;
        });
    if (failed)
        return std::nullopt;
    return entries;
}

} // namespace

void CalcKariZan_bk(InPutYobaraiWindow &w, MainWindow &main)
{
    main.CalkZandaka();
    CalcKariZan_bk(w, *main.ZanListBox);
}

void CalcKariZan_bk(InPutYobaraiWindow &w, Kit::ListBox &zan)
{
    zan.setColumnWidths(QStringLiteral("0,32,40%,*,0"));
    const TransferValues v = ReadTransferValues(w);
    w.lblFrom->setText(FromLabelText(v.from, v.numsOfSisan));
    w.lblTo->setText(ToLabelText(v.to, v.numsOfSisan));

    QList<ZanRow> rows;
    for (int r = 0; r < zan.ListCount(); ++r)
        rows.append({zan.Cell(r, 0), zan.Cell(r, 2), zan.Cell(r, 3)});
    const std::optional<QList<PreviewEntry>> entries = entriesOf(w, v, v.maeKariKnj >= 1);
    if (!entries)
        return; // said once; the list keeps what it showed
    WriteZanRows(rows, *entries);
    for (int r = 0; r < rows.size(); ++r) {
        if (zan.Cell(r, 0) == rows[r].kind)
            continue; // only the rows the run wrote change
        zan.setCell(r, 0, rows[r].kind);
        zan.setCell(r, 3, rows[r].text);
    }
    zan.setHeading(3, ZanHeading_bk(v.maeKariKnj));
    zan.viewport()->update();
}

bool BetugamenShows(int from, int to, const QString &gaku, const QString &hojo, bool gaika)
{
    if (from == to)
        return false;
    return TomekariApp::ToHankaku(gaku) > 0 || (gaika && TomekariApp::ToHankaku(hojo) > 0);
}

QList<BetugamenRow> BetugamenRows(const QList<PreviewEntry> &entries)
{
    // One row per account: rows are told apart by class and ID, so an asset
    // and a liability of the same name keep rows of their own.
    QList<PreviewEntry> accounts;
    for (const PreviewEntry &e : entries) {
        auto it = std::find_if(accounts.begin(), accounts.end(),
                               [&e](const PreviewEntry &a) { return a.kanjo == e.kanjo && a.id == e.id; });
        if (it != accounts.end()) {
            it->before = e.before;
            it->after = e.after;
        } else {
            accounts.append(e);
        }
    }
    std::stable_sort(accounts.begin(), accounts.end(), [](const PreviewEntry &a, const PreviewEntry &b) {
        return a.kanjo != b.kanjo ? a.kanjo < b.kanjo : a.id < b.id;
    });
    QList<BetugamenRow> out;
    for (const PreviewEntry &e : accounts) {
        const qint64 sign = e.kanjo == 1 ? 1 : -1;
        out.append({(e.kanjo == 1 ? QStringLiteral("1") : QStringLiteral("2")) +
                        TomekariApp::zerozeroSet(quint64(std::max<qint64>(e.id, 0))),
                    e.name, App.AddCommas(TomekariApp::KingakuSeki(e.before, sign), false), App.AddCommas(TomekariApp::KingakuSeki(e.after, sign), false)});
    }
    return out;
}

void CalcKariZan_betugamen(InPutYobaraiWindow &w, bool syuseiIdou)
{
    const TransferValues v = ReadTransferValues(w);
    w.lblFrom->setText(FromLabelText(v.from, v.numsOfSisan));
    w.lblTo->setText(ToLabelText(v.to, v.numsOfSisan));

    KarikichoWindow &k = KarikichoWindow::instance();
    Kit::ListBox *lb = k.LBJikkougo;
    lb->DeleteAllRows();
    if (!BetugamenShows(v.from, v.to, w.GakuEditField->text(), w.HojoEditField->text(), App.Gaika)) {
        k.closeWindow();
        return;
    }
    // Rows come sorted by class and ID; the list's own sort, which compares
    // numbers by value, would put a four-digit asset ID after the liabilities.
    const std::optional<QList<PreviewEntry>> entries = entriesOf(w, v, syuseiIdou);
    if (!entries) {
        k.closeWindow(); // said once; no preview from a balance read in vain
        return;
    }
    for (const BetugamenRow &r : BetugamenRows(*entries)) {
        lb->AddRow(r.key);
        const int i = lb->LastIndex();
        lb->setCell(i, 1, r.name);
        lb->setCell(i, 2, r.before);
        lb->setCell(i, 3, r.after);
        lb->setCellAlignment(i, 2, Kit::ListBox::Align::Right);
        lb->setCellAlignment(i, 3, Kit::ListBox::Align::Right);
        lb->setCellBold(i, 3, true);
    }
    lb->viewport()->update();
}

} // namespace Kept

#pragma once
// Earlier forms of the transfer window's balance preview: one writes the
// balances before and after into the main window's balance list, the other
// lists them in the separate before-and-after window. The calculations work
// on plain values read from the transfer window; the glue functions read the
// window and write the results.
#include <QList>
#include <QString>
#include <optional>
#include <QtGlobal>
#include <functional>

class InPutYobaraiWindow;
class MainWindow;

namespace Kit {
class ListBox;
}

namespace Kept {

// What the previews read of the transfer window.
struct TransferValues {
    int from = -1; // MotoPopupMenu.ListIndex
    int to = -1;   // SakiPopupMenu.ListIndex
    qint64 numsOfSisan = 0;
    qint64 fromId = 0, toId = 0; // KakusiPmenu at the two indexes
    QString fromName, toName;    // the selected popup texts
    qint64 amount = 0;           // in stored units
    qint64 maeKariKnj = -1, maeKariKmk = 0;
    qint64 maeKasiKnj = -1, maeKasiKmk = 0;
    qint64 maeGaku = 0;
};

// Balance of an account (class 1 asset, 2 liability) at the transfer's date
// in the book's sign, and the name of an account by class and ID.
using BalanceFn = std::function<qint64(qint64 kanjo, qint64 id)>;
using NameFn = std::function<QString(qint64 kanjo, qint64 id)>;

// "から出金"/"から借入" and "へ入金"/"へ返済" by the class of the chosen row.
QString FromLabelText(int from, qint64 numsOfSisan);
QString ToLabelText(int to, qint64 numsOfSisan);

// One account the transfer touches: before and after in the book's sign,
// and the row mark of the earlier balance-list preview ("4"/"5" money in,
// "6"/"7" money out).
struct PreviewEntry {
    qint64 kanjo = 0;
    qint64 id = 0;
    QString name;
    qint64 before = 0;
    qint64 after = 0;
    QString mark;
};

// The accounts in the order they are handled: paying side, receiving side,
// then, when modifying, the old receiving and the old paying account that
// the new sides did not take back.
QList<PreviewEntry> TransferEntries(const TransferValues &v, bool modifying, const BalanceFn &balance,
                                    const NameFn &name);

// ---- the earlier preview in the main window's balance list ----

// A row of the balance list: kind (column 0), account name (column 2) and
// balance text (column 3).
struct ZanRow {
    QString kind;
    QString name;
    QString text;
};

// Writes the entries into the rows: each into the first row of its class
// ("1" asset, "2" liability) with its name, as "before → after" (a
// liability's amounts negated), the kind replaced by the entry's mark. An
// entry without a row is dropped.
void WriteZanRows(QList<ZanRow> &rows, const QList<PreviewEntry> &entries);

// The heading of the balance column.
QString ZanHeading_bk(qint64 maeKariKnj);

// InPutYobaraiWindow.CalcKariZan_bk: refills the main window's balance list
// and writes the preview of the transfer typed in w into it.
void CalcKariZan_bk(InPutYobaraiWindow &w, MainWindow &main);
// The same on a balance list already refilled.
void CalcKariZan_bk(InPutYobaraiWindow &w, Kit::ListBox &zanListBox);

// ---- the preview in the separate window ----

struct BetugamenRow {
    QString key; // "1"/"2" and the ID with leading zeros
    QString name;
    QString before, after; // shown: a liability's amounts negated
};

// Whether the transfer typed can be shown: two different rows and an amount
// above zero (the decimal part counting in the decimal sub-unit mode).
bool BetugamenShows(int from, int to, const QString &gaku, const QString &hojo, bool gaika);

// The rows of the separate window, one per account (class and ID), asset
// rows first, each class in ascending ID order.
QList<BetugamenRow> BetugamenRows(const QList<PreviewEntry> &entries);

// InPutYobaraiWindow.CalcKariZan_betugamen: sets the labels of w and fills
// KarikichoWindow, or closes it when there is nothing to show.
// syuseiIdou is MainWindow.BoolSyuseiIdou.
void CalcKariZan_betugamen(InPutYobaraiWindow &w, bool syuseiIdou);

// The values of the transfer window as the previews read them.
TransferValues ReadTransferValues(const InPutYobaraiWindow &w);
// Balance of an account up to and including the date (yyyymmdd); nothing,
// said once, when its opening balance or its sum cannot be read.
std::optional<qint64> BookBalance(qint64 kanjo, qint64 id, const QString &toDate);

} // namespace Kept

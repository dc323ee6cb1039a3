// The items tab of the chart-of-accounts window: the income and expense
// lists, their buttons, display order (an expense item takes its graph
// colour along), showing and hiding, and the item editor's openers.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/KanjoKamokuModule.h"
#include "core/PostingDb.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/settings/EditKamokuWindow.h"
#include "ui/settings/KamokuListData.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"

using Align = Kit::ListBox::Align;
using Border = Kit::ListBox::Border;
using CellType = Kit::ListBox::CellType;

namespace {

// The WCAG contrast ratio of two colours.
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance, from 0 for black to 1 for white. The three weights add up to 1, with
    // green counting most and blue least.
    const auto luminance = [](const QColor &c) {
        // Each sRGB channel is made linear before it is weighted: the short straight part near
        // black, the power curve above it. Weighting the stored values directly would misjudge the
        // mid tones.
        const auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the ratio
    // is at least 1. Black against white gives 1.05 / 0.05 = 21, the largest possible value. The
    // 0.05 also keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void msg(const QString &text)
{
    HanyoMessageModule::MsgHanyoBox(text, QString(), QString(), 440, 204);
}

// Both lists keep Sakujo as text in column 3, so one test serves both. Only the exact text 1 means
// hidden; a NULL is loaded as an empty text and counts as shown, which agrees with the IS NOT 1 of
// the list queries.
bool rowHidden(const Kit::ListBox *list, int row)
{
    return list->Cell(row, 3) == QLatin1String("1");
}
} // namespace

// ---- lists ----

void SettingKanjoKamokuWindow::LoadSyuekiKamoku()
{
    // Columns 0 to 3 have no width and carry data for the other methods: the ID, the display
    // order, the name and Sakujo. Columns 4 to 6 are what the user sees. The handlers address
    // cells by these numbers, so a column moved here must be moved there too.
    LBSyueki->setColumnCount(7);
    LBSyueki->setColumnWidths(QStringLiteral("0,0,0,0,68,*,78"));
    LBSyueki->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(16)));
    for (int c = 0; c < 7; ++c)
        LBSyueki->setColumnAlignment(c, Align::Center);
    LBSyueki->setHeading(4, QStringLiteral("表示/非表示"));
    LBSyueki->setHeading(5, QStringLiteral("収入費目名"));
    LBSyueki->setHeading(6, QStringLiteral("開始日"));
    LBSyueki->DeleteAllRows();
    // The rows are already gone at this point, so an early return leaves an empty list and not the
    // rows of an earlier load. Each way out also calls setListWhole, as otherwise the answer of
    // the previous load would stand.
    if (!operationDB::VededDB.isOpen()) {
        msg(QStringLiteral("収益取得失敗。DB接続できません。"));
        setListWhole(3, false);
        return;
    }
    QSqlQuery q(operationDB::VededDB);
    // IS NOT 1 also keeps rows whose Sakujo is NULL, which a plain <> 1 would drop. The ID as
    // second sort key gives items with the same Junban a fixed order, so that a reload does not
    // shuffle them.
    const QString sql =
        QStringLiteral("SELECT SyuekiID, Junban, Kamoku, Sakujo, %1 FROM Syueki %2ORDER BY Junban, SyuekiID;")
            .arg(KamokuListData::FirstUseColumn(3, QStringLiteral("Syueki.SyuekiID")),
                 SakujoAri ? QString() : QStringLiteral("WHERE Sakujo IS NOT 1 "));
    if (!KamokuListData::RunListQuery(q, sql)) {
        setListWhole(3, false);
        return;
    }
    while (q.next()) {
        const qint64 id = operationDB::IntOf(q.value(0));
        LBSyueki->AddRow(QString::number(id));
        const int r = LBSyueki->LastIndex();
        LBSyueki->setCell(r, 1, TomekariApp::zeroSet(quint64(operationDB::IntOf(q.value(1)))));
        LBSyueki->setCell(r, 2, q.value(2).toString());
        LBSyueki->setCell(r, 3, q.value(3).isNull() ? QString() : q.value(3).toString());
        // The tag keeps the row's Sakujo and Junban as this query read them, apart from the cell
        // texts. DoSyuseiSyueki takes the held Sakujo from it for the editor.
        LBSyueki->setRowTag(r, KamokuListData::Held(q, {QStringLiteral("Sakujo"), QStringLiteral("Junban")}));
        LBSyueki->setCellType(r, 4, CellType::CheckBox);
        LBSyueki->setCellCheck(r, 4, !rowHidden(LBSyueki, r));
        // The name stands twice: column 2 is the one the editor is filled from, column 5 the one
        // on screen.
        LBSyueki->setCell(r, 5, LBSyueki->Cell(r, 2));
        LBSyueki->setCellAlignment(r, 5, Align::Left);
        for (int c : {4, 5})
            LBSyueki->setCellBorderRight(r, c, Border::ThinDotted);
        LBSyueki->setCell(r, 6, KamokuListData::FirstUseText(q.value(4)));
    }
    // Part of the items is never listed, reordered or hidden as all of them.
    const bool whole = operationDB::ReadToEnd(q);
    // Rows are added while the query is still running, so a read that breaks off has already
    // listed some of them; they are taken out again.
    if (!whole)
        LBSyueki->DeleteAllRows();
    setListWhole(3, whole);
}

void SettingKanjoKamokuWindow::LoadHiyoKamoku()
{
    // Columns 0 to 4 have no width and hold the ID, the display order, the name, Sakujo and the
    // budget in plain digits. Column 9, also without width, holds the palette slot: -1 for a
    // hidden item, otherwise the item's place among the shown ones. The colour buttons, selectSlot
    // and colourSlots all read the slot from there, since the row number differs from it once
    // hidden items are listed.
    LBHiyo->setColumnCount(11);
    LBHiyo->setColumnWidths(QStringLiteral("0,0,0,0,0,68,166,78,*,0,*"));
    // A budget shows whole up to the largest amount; the graph colours give
    // up the room.
    LBHiyo->setColumnKeptWhole(8, true);
    LBHiyo->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(16)));
    for (int c = 0; c < 11; ++c)
        LBHiyo->setColumnAlignment(c, Align::Center);
    LBHiyo->setHeading(5, QStringLiteral("表示/非表示"));
    LBHiyo->setHeading(6, QStringLiteral("支出費目名"));
    LBHiyo->setHeading(7, QStringLiteral("開始日"));
    LBHiyo->setHeading(8, QStringLiteral("基準予算(月額)"));
    LBHiyo->setHeading(10, QStringLiteral("グラフの色"));
    // The swatches are painted before the book is read, so they follow the three further colours
    // even when the list cannot be loaded.
    setSwatch(RectKyoutyouColor, Label5, GraphColorModule::BarKyouchouColor);
    setSwatch(RectNodataColor, Label6, GraphColorModule::BarNodataColor);
    setSwatch(RectYosanColor, Label7, GraphColorModule::BarYosanColor);
    LBHiyo->DeleteAllRows();
    if (!operationDB::VededDB.isOpen()) {
        msg(QStringLiteral("費用科目取得失敗。DB接続できません。"));
        setListWhole(4, false);
        return;
    }
    QSqlQuery q(operationDB::VededDB);
    const QString sql =
        QStringLiteral("SELECT HiyoID, Junban, Kamoku, Sakujo, Yosan, %1 FROM Hiyo %2ORDER BY Junban, HiyoID;")
            .arg(KamokuListData::FirstUseColumn(4, QStringLiteral("Hiyo.HiyoID")),
                 SakujoAri ? QString() : QStringLiteral("WHERE Sakujo IS NOT 1 "));
    if (!KamokuListData::RunListQuery(q, sql)) {
        setListWhole(4, false);
        return;
    }
    // Counts shown items only. With a shown, a hidden and a shown item in that order, the slots
    // are 0, -1 and 1. An item therefore has the same slot whether or not SakujoAri lists the
    // hidden ones.
    qint64 counter = 0;
    while (q.next()) {
        const qint64 id = operationDB::IntOf(q.value(0));
        LBHiyo->AddRow(QString::number(id));
        const int r = LBHiyo->LastIndex();
        LBHiyo->setCell(r, 1, TomekariApp::zeroSet(quint64(operationDB::IntOf(q.value(1)))));
        LBHiyo->setCell(r, 2, q.value(2).toString());
        LBHiyo->setCell(r, 3, q.value(3).isNull() ? QString() : q.value(3).toString());
        LBHiyo->setRowTag(
            r, KamokuListData::Held(q, {QStringLiteral("Sakujo"), QStringLiteral("Yosan"), QStringLiteral("Junban")}));
        const qint64 budget = TomekariApp::KingakuOfSql(q.value(4));
        // Plain digits for DoSyuseiHiyo to read back; column 8 gets the same amount with
        // separators for display.
        LBHiyo->setCell(r, 4, QString::number(budget));
        LBHiyo->setCell(r, 10, QStringLiteral("設定なし"));
        LBHiyo->setCellType(r, 5, CellType::CheckBox);
        if (!rowHidden(LBHiyo, r)) {
            LBHiyo->setCellCheck(r, 5, true);
            LBHiyo->setCell(r, 9, QString::number(counter));
            // Slots 0 to 21 have a colour of their own and get the mark. From slot 22 on the text
            // set above stays, and changeColourOfRow refuses those items because the graphs merge
            // them.
            if (counter < 22)
                LBHiyo->setCell(r, 10, QStringLiteral("■"));
            ++counter;
        } else {
            LBHiyo->setCellCheck(r, 5, false);
            LBHiyo->setCell(r, 9, QStringLiteral("-1"));
        }
        LBHiyo->setCell(r, 6, LBHiyo->Cell(r, 2));
        LBHiyo->setCellAlignment(r, 6, Align::Left);
        LBHiyo->setCell(r, 8, App.AddCommas(budget, false));
        LBHiyo->setCell(r, 7, KamokuListData::FirstUseText(q.value(5)));
        for (int c : {5, 6, 7, 9, 10})
            LBHiyo->setCellBorderRight(r, c, Border::ThinDotted);
        LBHiyo->setCellAlignment(r, 8, Align::Right);
    }
    const bool whole = operationDB::ReadToEnd(q);
    if (!whole)
        LBHiyo->DeleteAllRows();
    setListWhole(4, whole);
}

// The caption on a swatch: black or white as the swatch's inverse says,
// unless the text made for orange and yellow marks reads better on it (a
// saturated yellow inverts to a bright blue, so it would take white).
void SettingKanjoKamokuWindow::setSwatch(QFrame *rect, Kit::LabelButton *label, const QColor &c)
{
    Common::setBackColor(rect, c);
    const QColor inverse = GraphColorModule::GetInvertColor(c, true);
    const QColor onMark = AppearanceModule::TxtColorOnMark;
    // Pure yellow has a luminance of 0.2126 + 0.7152 = 0.9278, so white on it reaches only 1.05 /
    // 0.9778, about 1.07, and nearly any darker text wins. On a tie the inverse is kept.
    label->setTextColor(contrast(onMark, c) > contrast(inverse, c) ? onMark : inverse);
}

// ---- selection and clicks ----

void SettingKanjoKamokuWindow::LBSyueki_Change()
{
    // Both move buttons go off first, so the early return for no selection or several rows leaves
    // them off.
    BtnSyuekiUp->setEnabled(false);
    BtnSyuekiDown->setEnabled(false);
    if (LBSyueki->SelCount() != 1) {
        BtnSyuekiSyusei->setEnabled(false);
        BtnSyuekiHyouji->setEnabled(false);
        BtnSyuekiHihyouji->setEnabled(false);
        BtnSyuekiHyouji->setChecked(false);
        BtnSyuekiHihyouji->setChecked(false);
        return;
    }
    const int i = LBSyueki->ListIndex();
    BtnSyuekiHyouji->setEnabled(true);
    BtnSyuekiHihyouji->setEnabled(true);
    // The two buttons act as a pair that mirrors the row's state: exactly one is checked while a
    // single row is selected, and neither otherwise.
    BtnSyuekiHyouji->setChecked(!rowHidden(LBSyueki, i));
    BtnSyuekiHihyouji->setChecked(rowHidden(LBSyueki, i));
    BtnSyuekiSyusei->setEnabled(true);
    BtnSyuekiUp->setEnabled(i > 0);
    BtnSyuekiDown->setEnabled(i < LBSyueki->ListCount() - 1);
}

void SettingKanjoKamokuWindow::LBHiyo_Change()
{
    // All four move buttons start off; the tests below turn on only those that have a neighbour to
    // move to.
    for (QPushButton *b : {BtnHiyoUp, BtnHiyoDown, BtnGColorNomiUp, BtnGColorNomiDown})
        b->setEnabled(false);
    if (LBHiyo->SelCount() != 1) {
        BtnHiyoHyouji->setEnabled(false);
        BtnHiyoHihyouji->setEnabled(false);
        BtnHiyoHyouji->setChecked(false);
        BtnHiyoHihyouji->setChecked(false);
        BtnHiyoSyusei->setEnabled(false);
        BtnGColorHenkou->setEnabled(false);
        return;
    }
    const int i = LBHiyo->ListIndex();
    BtnHiyoHyouji->setEnabled(true);
    BtnHiyoHihyouji->setEnabled(true);
    BtnHiyoSyusei->setEnabled(true);
    BtnHiyoHyouji->setChecked(!rowHidden(LBHiyo, i));
    BtnHiyoHihyouji->setChecked(rowHidden(LBHiyo, i));
    const qint64 slot = LBHiyo->Cell(i, 9).toLongLong();
    if (i > 0) {
        BtnHiyoUp->setEnabled(true);
        // Moving a colour up swaps slot with slot - 1, so slot 0 is excluded as well as the hidden
        // -1. The range 1 to 21 is the one BtnGColorNomiUp_Action checks again.
        BtnGColorNomiUp->setEnabled(slot > 0 && slot < 22);
    }
    if (i < LBHiyo->ListCount() - 1) {
        BtnHiyoDown->setEnabled(true);
        // Moving down swaps with slot + 1, which must not pass 21, so 20 is the last slot allowed.
        BtnGColorNomiDown->setEnabled(slot > -1 && slot < 21);
    }
    // Off for hidden and merged items. A click on the colour cell still reaches changeColourOfRow
    // for them, which then explains the refusal.
    BtnGColorHenkou->setEnabled(slot >= 0 && slot <= 21);
}

// One selected row opens the editor on it and no selection opens it for a new item; with several
// rows selected nothing happens.
void SettingKanjoKamokuWindow::LBSyueki_DoubleClick()
{
    if (LBSyueki->SelCount() == 1)
        DoSyuseiSyueki();
    else if (LBSyueki->SelCount() == 0)
        DoTuikaSyueki();
}

void SettingKanjoKamokuWindow::LBHiyo_DoubleClick()
{
    if (LBHiyo->SelCount() == 1)
        DoSyuseiHiyo();
    else if (LBHiyo->SelCount() == 0)
        DoTuikaHiyo();
}

bool SettingKanjoKamokuWindow::LBHiyo_CellClick(int row, int column)
{
    // Only a click on the colour cell of the row that is already the current one goes on to the
    // picker. Any other click returns false without touching a colour.
    if (column != 10 || row < 0 || row != LBHiyo->ListIndex())
        return false;
    changeColourOfRow(row);
    return true;
}

// ---- showing and hiding ----

void SettingKanjoKamokuWindow::LBSyueki_CellAction(int row, int column)
{
    // 3 stands for the income list throughout this window's calls, and 4 is its check box column
    // as set up in LoadSyuekiKamoku.
    flagByCheckBox(3, LBSyueki, 4, row, column);
}

void SettingKanjoKamokuWindow::LBHiyo_CellAction(int row, int column)
{
    // Here 4 is the expense list and 5 its check box column; the budget held in column 4 pushes
    // the check box one place further than in the income list.
    flagByCheckBox(4, LBHiyo, 5, row, column);
}

void SettingKanjoKamokuWindow::BtnSyuekiHyouji_Action()
{
    // The last argument is the Sakujo value as rowHidden reads it: 0 for shown, 1 for hidden.
    flagByButton(3, LBSyueki, 0);
}

void SettingKanjoKamokuWindow::BtnSyuekiHihyouji_Action()
{
    flagByButton(3, LBSyueki, 1);
}

void SettingKanjoKamokuWindow::BtnHiyoHyouji_Action()
{
    flagByButton(4, LBHiyo, 0);
}

void SettingKanjoKamokuWindow::BtnHiyoHihyouji_Action()
{
    flagByButton(4, LBHiyo, 1);
}

// ---- display order ----

// A move kept is said done when its list cannot be read again; a move that
// did not happen has said so, and its list (with the main window's balances,
// for an account) shows the book as it is.
void SettingKanjoKamokuWindow::reloadAfterMove(qint64 kanjo, KamokuListData::Exchanged moved)
{
    if (moved == KamokuListData::Exchanged::Done) {
        showAgain(kanjo, QStringLiteral("表示順を変更しました。"));
        return;
    }
    // The list was not reloaded, so its rows and slots still stand as they did before the move,
    // and the caller selects the same row again.
    if (moved == KamokuListData::Exchanged::Failed)
        return;
    // What remains is a move refused because the rows no longer match the book; the list is read
    // again to show the present order.
    reloadList(kanjo);
    if (kanjo <= 2)
        refreshMain();
}

namespace {
// The move of list row s to its neighbour n's place, as listed; the
// empty text on success, else the failure (said by
// KamokuListData::SayNotExchanged).
QString exchange(qint64 kanjo, Kit::ListBox *list, int s, int n, bool *elsewhere)
{
    // An empty text alone does not mean the move was made: elsewhere must have stayed false too,
    // which is why moveExpense tests both.
    return KamokuListData::MoveJunban(kanjo, KamokuListData::ListedOrders(*list), s, n, elsewhere);
}

// The move of an income item by its exchange.
KamokuListData::Exchanged moveIncome(Kit::ListBox *list, int s, int n)
{
    bool elsewhere = false;
    const QString failure = exchange(3, list, s, n, &elsewhere);
    return KamokuListData::SayNotExchanged(failure, elsewhere);
}
} // namespace

void SettingKanjoKamokuWindow::BtnSyuekiUp_Action()
{
    const int s = LBSyueki->ListIndex();
    // Covers the first row, which has nothing above it, and -1 for no selection.
    if (s <= 0)
        return;
    const KamokuListData::Exchanged moved = moveIncome(LBSyueki, s, s - 1);
    reloadAfterMove(3, moved);
    // A reload rebuilds the rows, so the selection is set again afterwards. Moving row 3 up
    // selects row 2 when the move was done and row 3 when it was not, so repeated presses keep
    // moving the same item.
    LBSyueki->setListIndex(moved == KamokuListData::Exchanged::Done ? s - 1 : s);
}

void SettingKanjoKamokuWindow::BtnSyuekiDown_Action()
{
    const int s = LBSyueki->ListIndex();
    if (s < 0 || s >= LBSyueki->ListCount() - 1)
        return;
    const KamokuListData::Exchanged moved = moveIncome(LBSyueki, s, s + 1);
    reloadAfterMove(3, moved);
    LBSyueki->setListIndex(moved == KamokuListData::Exchanged::Done ? s + 1 : s);
}

namespace {
// The palette slots of the two rows whose colours change places with the
// move: none when Shift is held or a hidden row is involved.
std::optional<std::pair<qint64, qint64>> colourSlots(Kit::ListBox *list, int s, int n)
{
    // Colours belong to slots, not to items. With Shift held the palette is left alone, so the two
    // items trade colours by taking each other's slot.
    if (Platform::isShiftDown())
        return std::nullopt;
    const qint64 a = list->Cell(s, 9).toLongLong(), b = list->Cell(n, 9).toLongLong();
    // A hidden row has slot -1 and uses up no slot, so a shown item that moves past it keeps its
    // slot and its colour without a swap. The upper bound is the last index of the 31 bar colours,
    // wider than the 22 the colour buttons handle; beyond it only the display order moves.
    if (a < 0 || b < 0 || a > 30 || b > 30)
        return std::nullopt;
    return std::pair{a, b};
}

// Calling it a second time with the same pair undoes the first, which is how moveExpense takes a
// swap back.
void swapColours(const std::pair<qint64, qint64> &pairOf)
{
    std::swap(GraphColorModule::BarColor[size_t(pairOf.first)], GraphColorModule::BarColor[size_t(pairOf.second)]);
}

// An expense item keeps its graph colour when it moves: the display orders
// and the two palette entries change places in one transaction, or nothing
// changes, in the book and in memory; a failure is said once, as the move's.
KamokuListData::Exchanged moveExpense(Kit::ListBox *list, int s, int n)
{
    // Read before anything changes, while the cells still hold the slots from before the move. An
    // item going from slot 4 to slot 3 finds its old colour in entry 3 after the swap.
    const auto pairOf = colourSlots(list, s, n);
    bool swapped = false;
    bool elsewhere = false;
    QString failure;
    {
        // The block sets how long the savepoint lives: it has ended before the palette is put back
        // and before a failure is shown to the user. Only the path where both the order and the
        // colours were stored reaches the release.
        PostingDb::Savepoint sp;
        if (!sp.ok())
            failure = sp.error();
        if (failure.isEmpty())
            failure = exchange(4, list, s, n, &elsewhere);
        if (failure.isEmpty() && !elsewhere && pairOf) {
            // The swap comes before the save because SaveGraphColors is given slot numbers only,
            // not colours.
            swapColours(*pairOf);
            swapped = true;
            // Holds back the messages raised during the save, so their text can become the move's
            // own failure. It is declared before save and so outlives it.
            HanyoMessageModule::HeldMessages held;
            TomekariApp::PrefSave save(TomekariApp::PrefSave::Table::Book);
            GraphColorModule::SaveGraphColors(pairOf->first, pairOf->second);
            if (!save.finish()) {
                // The failure must not end up empty, since an empty text counts as success further
                // down. The first held message supplies its explanation or, if that is empty, its
                // message; with nothing held, the general text for a failed book save is used.
                failure = held.held().isEmpty() ? TomekariApp::PrefSave::BookFailedMessage()
                                                : held.held().first().explanation;
                if (failure.isEmpty())
                    failure = held.held().first().message;
            }
        }
        // The release can fail as well, and then the move counts as failed although both steps
        // before it went through.
        if (failure.isEmpty() && !elsewhere && !sp.release())
            failure = sp.error();
    }
    if (failure.isEmpty() && !elsewhere)
        return KamokuListData::Exchanged::Done;
    // The savepoint covers the book but not the palette in memory, so that is swapped back by
    // hand. This happens before the caller reloads the list or any graph can draw the new colours.
    if (swapped)
        swapColours(*pairOf);
    return KamokuListData::SayNotExchanged(failure, elsewhere);
}
} // namespace

void SettingKanjoKamokuWindow::BtnHiyoUp_Action()
{
    const int s = LBHiyo->ListIndex();
    if (s <= 0)
        return;
    const KamokuListData::Exchanged moved = moveExpense(LBHiyo, s, s - 1);
    // The reload also numbers the slots afresh; the next move or colour change reads them from
    // column 9 and needs the new values.
    reloadAfterMove(4, moved);
    LBHiyo->setListIndex(moved == KamokuListData::Exchanged::Done ? s - 1 : s);
}

void SettingKanjoKamokuWindow::BtnHiyoDown_Action()
{
    const int s = LBHiyo->ListIndex();
    // The last row has nothing below it, and -1 means no selection.
    if (s < 0 || s >= LBHiyo->ListCount() - 1)
        return;
    const KamokuListData::Exchanged moved = moveExpense(LBHiyo, s, s + 1);
    reloadAfterMove(4, moved);
    LBHiyo->setListIndex(moved == KamokuListData::Exchanged::Done ? s + 1 : s);
}

// ---- the item editor ----

void SettingKanjoKamokuWindow::DoTuikaSyueki()
{
    EditKamokuWindow &e = EditKamokuWindow::instance();
    e.setWindowTitle(QStringLiteral("収入費目追加"));
    // All four openers set intKanjo before they call SetGroupMenu; keep that order when changing
    // one of them.
    e.intKanjo = 3;
    // No stored item has been chosen, so -1 takes the place of the ID that the two editing openers
    // read from column 0.
    e.intKouzaID = -1;
    e.PBOK->setText(QStringLiteral("追加"));
    e.PBCancel->setText(QStringLiteral("閉じる"));
    e.SetGroupMenu();
    e.hideBudgetAndColour();
    e.showModal();
}

void SettingKanjoKamokuWindow::DoTuikaHiyo()
{
    EditKamokuWindow &e = EditKamokuWindow::instance();
    e.setWindowTitle(QStringLiteral("支出費目追加"));
    e.intKanjo = 4;
    e.intKouzaID = -1;
    e.PBOK->setText(QStringLiteral("追加"));
    e.PBCancel->setText(QStringLiteral("閉じる"));
    e.SetGroupMenu();
    e.setColourSample(LBHiyo->ListCount());
    e.lblTuka->setText(App.TukaTanni);
    e.TFYosan->show();
    e.placeBudgetRow();
    e.showModal();
}

void SettingKanjoKamokuWindow::DoSyuseiSyueki()
{
    // Checked here as well as in the double-click handler, because the cells below are read from a
    // single current row.
    if (LBSyueki->SelCount() != 1)
        return;
    const int r = LBSyueki->ListIndex();
    EditKamokuWindow &e = EditKamokuWindow::instance();
    e.setWindowTitle(QStringLiteral("収入費目修正"));
    e.intKanjo = 3;
    e.intKouzaID = LBSyueki->Cell(r, 0).toLongLong();
    e.PBOK->setText(QStringLiteral("修正"));
    e.PBCancel->setText(QStringLiteral("キャンセル"));
    e.hideBudgetAndColour();
    e.SetGroupMenu();
    e.TFKouzamei->setText(LBSyueki->Cell(r, 2));
    e.listedName = LBSyueki->Cell(r, 2);
    // This turns NULL and 0 alike into 0. The line after it passes on the value held in the row
    // tag instead, so the two need not agree in form.
    e.listedSakujo = rowHidden(LBSyueki, r) ? 1 : 0;
    e.heldSakujo = KamokuListData::HeldValue(LBSyueki->RowTag(r), QStringLiteral("Sakujo"));
    // Income items have no budget and their row tag holds none, so an invalid value is set here; a
    // budget held for an expense item cannot carry over.
    e.heldBudget = QVariant();
    e.CBHyoji->setEnabled(true);
    e.CBHyoji->setChecked(!rowHidden(LBSyueki, r));
    e.showModal();
}

void SettingKanjoKamokuWindow::DoSyuseiHiyo()
{
    if (LBHiyo->SelCount() != 1)
        return;
    const int r = LBHiyo->ListIndex();
    // The stored budget itself (column 4), split by the one pair every window
    // uses, so that an unchanged OK stores it again (negative budgets
    // included). One stored as no whole number (it reads 計算不能) is said
    // once and opens no editor.
    const qint64 budget = TomekariApp::ValInt(LBHiyo->Cell(r, 4));
    // Tested before the editor is touched, so a refusal leaves its fields as they were.
    if (TomekariApp::IsKeisanHuno(budget)) {
        HanyoMessageModule::TotalOutOfRange();
        return;
    }
    EditKamokuWindow &e = EditKamokuWindow::instance();
    e.setWindowTitle(QStringLiteral("支出費目修正"));
    e.intKanjo = 4;
    e.intKouzaID = LBHiyo->Cell(r, 0).toLongLong();
    e.PBOK->setText(QStringLiteral("修正"));
    e.PBCancel->setText(QStringLiteral("キャンセル"));
    e.SetGroupMenu();
    e.TFKouzamei->setText(LBHiyo->Cell(r, 2));
    e.listedName = LBHiyo->Cell(r, 2);
    // The amount is kept whole here, while the input fields below may show it split in two.
    e.listedBudget = budget;
    e.listedSakujo = rowHidden(LBHiyo, r) ? 1 : 0;
    e.heldSakujo = KamokuListData::HeldValue(LBHiyo->RowTag(r), QStringLiteral("Sakujo"));
    e.heldBudget = KamokuListData::HeldValue(LBHiyo->RowTag(r), QStringLiteral("Yosan"));
    e.TFYosan->show();
    // With Gaika the amount is spread over a main and a sub field, and a main part of 0 is shown
    // as an empty field. Without it a single field takes the plain digits, so 12000 appears with
    // no separator.
    if (App.Gaika) {
        const auto [main, sub] = TomekariApp::SplitGakuHojo(budget);
        e.TFYosan->setText(main == QLatin1String("0") ? QString() : main);
        e.TFYosanHojo->setText(sub);
    } else {
        e.TFYosan->setText(QString::number(budget));
    }
    e.placeBudgetRow();
    e.lblTuka->setText(App.TukaTanni);
    e.CBHyoji->setEnabled(true);
    e.CBHyoji->setChecked(!rowHidden(LBHiyo, r));
    e.setColourSample(r);
    e.showModal();
}

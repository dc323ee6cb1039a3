// The preview's painting by row state and the editing of single cells of a
// preview row: date, description, item or account, and amount. Each edit
// writes the hidden data cell first and then the cell that shows it.
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <optional>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/AllPurposeAnswerWindow.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/common/HanyoMessage.h"
#include "ui/common/HanyoSentakuWindow.h"
#include "ui/common/InputDateWindow.h"
#include "ui/csv/CSVYomiWindow.h"

using CellType = Kit::ListBox::CellType;

namespace {

void box(const QString &message, const QString &explanation = QString())
{
    HanyoMessageModule::MsgHanyoBox(message, QString(), explanation, 440, 204);
}

QColor fillOf(const QLabel *rect)
{
    // The colour is kept as a dynamic property of the legend rectangle, so the painted cells match
    // the legend. Without that property the result is an invalid QColor.
    return rect->property("fillColor").value<QColor>();
}

QColor textOf(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// True when both sides are accounts of class 1 or 2. Debit 1 with credit 2 is a transfer; debit 4
// with credit 2 is an ordinary expense.
bool isTransfer(qint64 kari, qint64 kasi)
{
    return (kari == 1 || kari == 2) && (kasi == 1 || kasi == 2);
}

} // namespace

// ---- painting ----

bool CSVYomiWindow::LBMeisai_CellBackgroundPaint(Kit::CellPaint &p)
{
    QColor c = p.row % 2 == 1 ? AppearanceModule::MainBackColor : AppearanceModule::MainBackSubColor;
    // Painting may reach rows below the last entry, and cell 16 belongs to the 17-column card
    // layout, so both limits are checked before the mark is read.
    if (p.row < LBMeisai->ListCount() && LBMeisai->ColumnCount() >= 17 && p.column == 12) {
        const QString mark = LBMeisai->Cell(p.row, 16);
        if (mark == QStringLiteral("1"))
            c = fillOf(rectHmkKyousei);
        else if (mark == QStringLiteral("2"))
            c = fillOf(rectHmkKako);
        else if (mark == QStringLiteral("3"))
            c = fillOf(rectHmkHenkou);
    }
    // Tested last so that the yellow of the cell being edited covers both the stripe and the mark
    // colour.
    if (p.row == ClickRow && p.column == ClickColumn && p.column >= 10 && p.column <= 13)
        c = AppearanceModule::BackColorYellow;
    p.fill(c);
    return false;
}

bool CSVYomiWindow::LBMeisai_CellTextPaint(Kit::CellPaint &p)
{
    if (p.row >= LBMeisai->ListCount())
        return false;
    // The pens are set from the weakest rule to the strongest, and a later one replaces an earlier
    // one: dimmed for a row without a date, then the legend's colour, then the income colour, then
    // the clicked cell.
    if (LBMeisai->Cell(p.row, 0).isEmpty())
        p.g.setPen(AppearanceModule::TxtColorUsui);
    if (LBMeisai->ColumnCount() >= 17 && p.column == 12) {
        const QString mark = LBMeisai->Cell(p.row, 16);
        if (mark == QStringLiteral("1"))
            p.g.setPen(textOf(lblHmkKyousei));
        else if (mark == QStringLiteral("2"))
            p.g.setPen(textOf(lblHmkKako));
        else if (mark == QStringLiteral("3"))
            p.g.setPen(textOf(lblHmkHenkou));
    }
    // Credit class 3 is income; in the card layout its description and amount get their own
    // colour.
    if (LBMeisai->ColumnCount() >= 17 && LBMeisai->Cell(p.row, 4) == QStringLiteral("3") &&
        (p.column == 11 || p.column == 13))
        p.g.setPen(AppearanceModule::NenIriMojiColor);
    // The clicked cell's mark (see the background): dark text on it.
    if (p.row == ClickRow && p.column == ClickColumn && p.column >= 10 && p.column <= 13)
        p.g.setPen(AppearanceModule::TxtColorOnMark);
    return false;
}

void CSVYomiWindow::LBMeisai_CellAction(int, int column)
{
    if (column == 9)
        CheckHenkouEnable();
}

// ---- dispatch ----

bool CSVYomiWindow::LBMeisai_CellClick(int row, int column)
{
    // Edits work on the current row of the list. Both layouts keep hidden data in the same cells:
    // 0 date, 1 and 2 debit class and id, 3 debit amount, 4 and 5 credit class and id, 6 credit
    // amount, 7 description. The visible cells differ: the card layout has description, item and
    // amount in 11 to 13; the other has debit name, amount, credit name, amount and description in
    // 11 to 15.
    if (row != LBMeisai->ListIndex() || row < 0 || row >= LBMeisai->ListCount())
        return false;
    // An empty date cell marks a row that could not be read; its cell 1 then holds the reason, not
    // a class, so no editor may run on it.
    if (LBMeisai->Cell(row, 0).isEmpty()) {
        box(QStringLiteral("この行は読み込めません。"), LBMeisai->Cell(row, 1));
        return false;
    }
    const bool card = BoolCardCSV || LBMeisai->ColumnCount() >= 17;
    if (card && (column < 10 || column > 14))
        return false;
    if (!card && (column < 10 || column > 15))
        return false;
    if (card && column == 14) {
        box(QStringLiteral("利用した負債口座（クレジットカード等）を一部だけ変更することはできません。"),
            QStringLiteral("全部変更する場合は、読み込んだデータをクリアした上で、改めて負債口座（クレジットカード等）"
                           "を選択し、「①ファイル選択」"
                           "を実行してください。"));
        return false;
    }
    // Set before the editor opens so that the cell is painted as marked while the user answers.
    // The editors return early in many places, so the mark is cleared here, after the call, for
    // all of them.
    ClickRow = row;
    ClickColumn = column;
    LBMeisai->viewport()->update();
    // What falls through to EditKingaku is column 13 of the card layout and columns 12 and 14 of
    // the other.
    if (column == 10)
        EditHiduke(row);
    else if ((card && column == 11) || (!card && column == 15))
        EditNaiyo(row);
    else if (card && column == 12)
        EditCardKamoku(row);
    else if (!card && column == 11)
        EditKarikata(row);
    else if (!card && column == 13)
        EditKasikata(row);
    else
        EditKingaku(row, column);
    ClickRow = -1;
    ClickColumn = -1;
    LBMeisai->viewport()->update();
    return false;
}

// ---- date and description ----

void CSVYomiWindow::EditHiduke(int row)
{
    const DateValue current = DateModule::GetDateFrom8keta(LBMeisai->Cell(row, 0));
    const DateValue d =
        DateModule::getInputDate(QStringLiteral("修正後の日付を入力してください。"), this, current, -1, -1);
    // unfixedDate is the upper bound: an answer that is not earlier than it counts as no date, and
    // the row stays as it was.
    if (!(d.TotalSeconds() < DateModule::unfixedDate.TotalSeconds()))
        return;
    if (d.TotalSeconds() == current.TotalSeconds())
        return;
    LBMeisai->setCell(row, 0, DateModule::Get8KetaFromDate(d));
    LBMeisai->setCell(row, 10, DateModule::TomekariShortDate(d, QStringLiteral("."), true));
}

void CSVYomiWindow::EditNaiyo(int row)
{
    if (isTransfer(cellInt(row, 1), cellInt(row, 4))) {
        box(QStringLiteral("　口座入出金は内容入力できません。"));
        return;
    }
    const QString answer = AllPurposeAnswerWindow::Ask(
        QStringLiteral("内容修正"), QStringLiteral("　修正後の内容を入力してください。"), LBMeisai->Cell(row, 7));
    // An empty answer changes nothing, so a description cannot be blanked here.
    if (answer.isEmpty())
        return;
    LBMeisai->setCell(row, 7, answer);
    LBMeisai->setCell(row, BoolCardCSV ? 11 : 15, answer);
}

// ---- item or account ----

namespace {

// Shows the selection list of the classes in kinds with (kanjo, id)
// preselected near the pointer, without the liability card when it is above
// 0; false when nothing was chosen.
bool chooseKamoku(qint64 kinds, const QString &kanjo, const QString &id, qint64 &c, qint64 &i, qint64 card = 0)
{
    using namespace HanyoSentakuModule;
    const QPoint pos = QCursor::pos();
    // The selection window is driven through shared variables: position and preselection go in
    // before the list is built, and HanyoBoolOK and HanyoSelStr are read once showModal has
    // returned.
    HanyoSelWinX = pos.x() + 20;
    HanyoSelWinY = pos.y() - 20;
    HanyoSelWinSelList[0] = kanjo;
    HanyoSelWinSelList[1] = id;
    HanyoSentakuWindow &w = HanyoSentakuWindow::instance();
    // A chart that cannot be read in full offers no choice: the row keeps its
    // account, said once.
    QString failure;
    if (!w.MakeKamokuList(kinds, true, false, &failure)) {
        if (!failure.isEmpty())
            HanyoMessageModule::MsgHanyoBox(
                QStringLiteral("科目の一覧を読み込めなかったため、変更できませんでした。\r") + failure);
        return false;
    }
    if (card > 0) {
        // A card row's account is never the card itself.
        Kit::ListBox *lb = w.LBHanyo;
        // Runs from the bottom up because RemoveRow shifts the rows below it.
        for (int r = lb->ListCount() - 1; r >= 0; --r) {
            if (lb->Cell(r, 0) != QStringLiteral("2") || lb->Cell(r, 1) != QString::number(card))
                continue;
            // Column 2 may be filled on one row of a class and blank on the next. If the row to be
            // removed holds that text, it passes to the following row of the same class, so the
            // group keeps it.
            if (r + 1 < lb->ListCount() && lb->Cell(r + 1, 0) == lb->Cell(r, 0) && lb->Cell(r + 1, 2).isEmpty())
                lb->setCell(r + 1, 2, lb->Cell(r, 2));
            lb->RemoveRow(r);
        }
    }
    w.showModal();
    if (!HanyoBoolOK)
        return false;
    c = TomekariApp::ValInt(HanyoSelStr[0]);
    i = TomekariApp::ValInt(HanyoSelStr[1]);
    // Even after OK, a class outside 1 to 4 or an id of 0 counts as no choice.
    return c >= 1 && c <= 4 && i > 0;
}

// The name of the account chosen for a row; nothing, said once, when it
// cannot be read: the row keeps its account rather than show a blank one.
std::optional<QString> chosenName(qint64 kanjo, qint64 id, CSVYomiWindow &w)
{
    // An account without a name gives an empty text, while a failed read gives nullopt; callers
    // stop at the latter alone.
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
    if (!l.failed()) {
        // The row is booked on the account of this name, or on none.
        w.noteResolved(kanjo, id, l.name);
        return l.name;
    }
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("科目名を読み込めなかったため、変更できませんでした。\r") +
                                    l.failureText());
    return std::nullopt;
}

} // namespace

// The card sits on the credit side of an expense and on the debit side of an income row, so
// changing between the two swaps the sides and flips the stored sign. Income of 500 has 500 in
// cells 3 and 6 and shows -500. Turned into an expense, it stores -500 and still shows -500, which
// is why the visible amount in cell 13 is left alone.
void CSVYomiWindow::EditCardKamoku(int row)
{
    Kit::ListBox *l = LBMeisai;
    const auto negate = [&] {
        const QString v = QString::number(-cellInt(row, 3));
        l->setCell(row, 3, v);
        l->setCell(row, 6, v);
    };
    const bool income = l->Cell(row, 4) == QStringLiteral("3");
    const bool negative = !income && cellInt(row, 3) < 0;
    // Each decimal digit is a class to offer: 412 stands for 4, 1 and 2, and 34 for 3 and 4. A
    // positive expense is thus not offered income, while an income row or a negative expense can
    // move between the two but not become a transfer.
    qint64 kinds = 412;
    QString preKanjo = l->Cell(row, 1), preID = l->Cell(row, 2);
    if (income) {
        kinds = 34;
        preKanjo = l->Cell(row, 4);
        preID = l->Cell(row, 5);
    } else if (negative) {
        kinds = 34;
    }
    // The card is the liability on the side the item is not on.
    const qint64 card = income ? cellInt(row, 2) : cellInt(row, 5);
    qint64 c = 0, i = 0;
    if (!chooseKamoku(kinds, preKanjo, preID, c, i, card))
        return;
    // Every branch below shows the chosen account's name.
    const std::optional<QString> chosen = chosenName(c, i, *this);
    if (!chosen)
        return;
    const QString name = *chosen;
    if (income && c == 3) {
        l->setCell(row, 4, QString::number(c));
        l->setCell(row, 5, QString::number(i));
        l->setCell(row, 12, name + QStringLiteral("(収入)"));
    } else if (income) {
        // The card is copied to the credit side first; writing the chosen item to cells 1 and 2
        // before that would lose it.
        l->setCell(row, 4, l->Cell(row, 1));
        l->setCell(row, 5, l->Cell(row, 2));
        l->setCell(row, 1, QString::number(c));
        l->setCell(row, 2, QString::number(i));
        l->setCell(row, 12, name);
        negate();
    } else if (negative && c == 3) {
        // The reverse swap: the card moves to the debit side before the income item takes its
        // place on the credit side.
        l->setCell(row, 1, l->Cell(row, 4));
        l->setCell(row, 2, l->Cell(row, 5));
        l->setCell(row, 4, QString::number(c));
        l->setCell(row, 5, QString::number(i));
        l->setCell(row, 12, name + QStringLiteral("(収入)"));
        negate();
    } else {
        l->setCell(row, 1, QString::number(c));
        l->setCell(row, 2, QString::number(i));
        l->setCell(row, 12, name);
    }
    // A transfer shows its mark instead of the description, which stays in
    // the hidden cell so that it comes back when the row turns back.
    if (isTransfer(cellInt(row, 1), cellInt(row, 4))) {
        l->setCell(row, 11, QStringLiteral("（口座入出金）"));
        // The branches above have just written the bare name to cell 12, so the suffix does not
        // pile up over repeated edits.
        l->setCell(row, 12, l->Cell(row, 12) + QStringLiteral("へ入金"));
    } else {
        l->setCell(row, 11, l->Cell(row, 7));
    }
    // Marks the row as changed by hand; the paint handlers give column 12 the matching legend
    // colours.
    l->setCell(row, 16, QStringLiteral("3"));
    // Cell 4 now holds the new class, while income still tells the old state.
    if (income != (l->Cell(row, 4) == QStringLiteral("3")))
        HyojiSiharaiKingaku();
}

void CSVYomiWindow::EditKarikata(int row)
{
    const qint64 kasi = cellInt(row, 4);
    qint64 kinds = 0;
    // Collects the debit classes that may stand against the fixed credit class as decimal digits:
    // if 1 and 4 are allowed, kinds goes from 0 to 1 to 14. If it stays 0, there is nothing to
    // offer.
    for (qint64 d = 1; d <= 4; ++d)
        if (KanjoKamokuModule::BoolCheckKasiKariKanjo(d, kasi))
            kinds = kinds * 10 + d;
    if (kinds == 0)
        return;
    qint64 c = 0, i = 0;
    if (!chooseKamoku(kinds, LBMeisai->Cell(row, 1), LBMeisai->Cell(row, 2), c, i))
        return;
    const std::optional<QString> name = chosenName(c, i, *this);
    if (!name)
        return;
    LBMeisai->setCell(row, 1, QString::number(c));
    LBMeisai->setCell(row, 2, QString::number(i));
    LBMeisai->setCell(row, 11, *name);
}

void CSVYomiWindow::EditKasikata(int row)
{
    const qint64 kari = cellInt(row, 1);
    // Read before cell 4 is overwritten, for the comparison at the end.
    const bool wasIncome = LBMeisai->Cell(row, 4) == QStringLiteral("3");
    qint64 kinds = 0;
    for (qint64 k = 1; k <= 4; ++k)
        if (KanjoKamokuModule::BoolCheckKasiKariKanjo(kari, k))
            kinds = kinds * 10 + k;
    if (kinds == 0)
        return;
    qint64 c = 0, i = 0;
    if (!chooseKamoku(kinds, LBMeisai->Cell(row, 4), LBMeisai->Cell(row, 5), c, i))
        return;
    const std::optional<QString> name = chosenName(c, i, *this);
    if (!name)
        return;
    LBMeisai->setCell(row, 4, QString::number(c));
    LBMeisai->setCell(row, 5, QString::number(i));
    LBMeisai->setCell(row, 13, *name);
    // Turning a row into or out of income changes the sign it counts with.
    if (wasIncome != (c == 3))
        HyojiSiharaiKingaku();
}

// ---- amount ----

void CSVYomiWindow::EditKingaku(int row, int column)
{
    // Card income is stored positive but shown and asked for as negative: a stored 500 is preset
    // as -500, and the answer -300 stores 300 in cells 3 and 6 and shows -300. An answer of 0 or
    // 300 is refused. Other card rows store the answer with its sign unchanged.
    const bool income = LBMeisai->Cell(row, 4) == QStringLiteral("3");
    qint64 preset = 0;
    QString question;
    if (BoolCardCSV) {
        preset = income ? -cellInt(row, 3) : cellInt(row, 3);
        question = QStringLiteral("　修正後の金額を入力してください。");
    } else {
        // The preset comes from the side that was clicked, credit for column 14 and debit for
        // column 12, but the answer goes to both sides.
        preset = cellInt(row, column == 14 ? 6 : 3);
        question = QStringLiteral("　修正後の金額を入力してください。借方も貸方も同じ金額になります。");
    }
    if (!AllPurposeKingakuWindow::Ask(QStringLiteral("金額修正"), question, preset))
        return;
    // Ask returns just yes or no; the amount itself is left in App and is picked up at once.
    const qint64 a = App.TempKingakuAnswer;
    if (BoolCardCSV) {
        if (income && a >= 0) {
            box(QStringLiteral("　収入の金額をゼロ又はプラスにすることはできません。"));
            return;
        }
        LBMeisai->setCell(row, 3, QString::number(income ? -a : a));
        LBMeisai->setCell(row, 6, LBMeisai->Cell(row, 3));
        LBMeisai->setCell(row, 13, App.AddCommas(a, false));
    } else {
        LBMeisai->setCell(row, 3, QString::number(a));
        LBMeisai->setCell(row, 6, QString::number(a));
        LBMeisai->setCell(row, 12, App.AddCommas(a, false));
        LBMeisai->setCell(row, 14, App.AddCommas(a, false));
    }
    HyojiSiharaiKingaku();
}

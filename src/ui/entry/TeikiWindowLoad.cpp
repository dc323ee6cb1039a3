// The recurring entries window's lists (loaded from table Teiki) and the
// openers of its two editors, which prepare an editor for adding or for
// modifying the selected row and show it modally.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/InPutTeikiYobaraiWindow.h"
#include "ui/entry/InputTeikiSyusiWindow.h"
#include "ui/entry/TeikiEditorForm.h"
#include "ui/entry/TeikiRules.h"
#include "ui/entry/TeikiWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"

namespace {
qint64 cellNum(const Kit::ListBox *l, int row, int column)
{
    return TomekariApp::ValInt(l->Cell(row, column));
}

// The remembered row of a popup, or no selection when it names no account.
void selectRemembered(Kit::PopupMenu *p, qint64 row)
{
    if (row < 0 || row >= p->ListCount() || p->IsSeparator(int(row)))
        p->setListIndex(-1);
    else
        p->setListIndex(int(row));
}

// The day popup's row of a stored day: 1 to 28 their own, anything else "末".
int dayRow(qint64 day)
{
    return day >= 1 && day <= 28 ? int(day - 1) : 28;
}
// Shows a recurring editor modally, its day popup focused. The editor is
// modal: whichever way it went, it is closed afterwards.
template <class Editor> void runEditor(Editor &e, QWidget *amount)
{
    // An editor whose popups could not be read is never offered: it would
    // store, or refuse, from what it did not read. The opening says it once.
    if (!e.openFailure.isEmpty()) {
        HanyoMessageModule::CommandFailed(e.windowTitle() + QStringLiteral("の画面を開けませんでした。"),
                                          e.openFailure);
        e.closeEditor();
        return;
    }
    amount->setFocus();
    e.SelDatePopUpMenu->setFocus();
    if constexpr (requires { e.editing; })
        e.editing = true;
    Kit::execModal(e);
    if (Editor *open = Editor::current())
        open->closeEditor();
}

// Whether the entry the editor would open on for modifying has an amount
// stored as no whole number (KeisanHuno in its hidden cell): then that is
// said once and no editor opens on a figure the book does not hold.
bool amountUnreadable(const Kit::ListBox *l)
{
    if (l->SelCount() != 1 || !TomekariApp::IsKeisanHuno(cellNum(l, l->ListIndex(), 9)))
        return false;
    HanyoMessageModule::TotalOutOfRange();
    return true;
}

} // namespace

// ---- the lists ----

void TeikiWindow::SetColumnWidth()
{
    const QString widths = QStringLiteral("0%,0%,0%,0%,0%,0%,0%,0%,0%,0%,");
    const QStringList hidden(10, QString());
    RegularListBox->setColumnCount(17);
    RegularListBox->setColumnWidths(widths);
    RegularListBox->setHeadings(hidden + QStringList{QStringLiteral("引落日"), QStringLiteral("内容"),
                                                     QStringLiteral("費目"), QStringLiteral("収入"),
                                                     QStringLiteral("支出"), QStringLiteral("口座"),
                                                     QStringLiteral("次回月")});
    for (int c = 0; c < 17; ++c)
        RegularListBox->setColumnAlignment(c, Kit::ListBox::Align::Center);
    RegularIdouListBox->setColumnCount(15);
    RegularIdouListBox->setColumnWidths(widths);
    RegularIdouListBox->setHeadings(hidden + QStringList{QStringLiteral("引落日"), QStringLiteral("出金元"),
                                                         QStringLiteral("入金先"), QStringLiteral("金額"),
                                                         QStringLiteral("次回月")});
    for (int c = 0; c < 15; ++c)
        RegularIdouListBox->setColumnAlignment(c, Kit::ListBox::Align::Center);
    // The amounts show whole however large; the other columns share what
    // they leave.
    RegularListBox->setColumnKeptWhole(13, true);
    RegularListBox->setColumnKeptWhole(14, true);
    RegularIdouListBox->setColumnKeptWhole(13, true);
}

bool TeikiWindow::LoadRegular(QString *failure)
{
    RegularListBox->DeleteAllRows();
    RegularIdouListBox->DeleteAllRows();
    SetColumnWidth();
    // Why the lists could not be read, if they could not: then neither
    // shows a row, for some of the recurring entries are never listed as all
    // of them and no row shows with its name blank.
    QString reason;
    if (!EntryWindows::BookConnected()) {
        reason = QStringLiteral("db接続できていない");
    } else {
        QSqlQuery q(operationDB::VededDB);
        listedRows().clear();
        if (q.exec(QStringLiteral("SELECT * FROM Teiki WHERE Sakujo IS NOT 1;"))) {
            const auto num = [&q](const char *c) {
                return TomekariApp::ValInt(q.value(QString::fromLatin1(c)).toString());
            };
            // The first name of the lists that could not be read.
            QString nameFailure;
            while (nameFailure.isEmpty() && q.next()) {
                const qint64 values[10] = {num("TeikiID"),       0,
                                           num("KarikataKanjo"), num("KarikataKamokuID"),
                                           num("KasikataKanjo"), num("KasikataKamokuID"),
                                           num("KessaiBi"),      num("KessaiDoniti"),
                                           num("JikaiNengetu"),  EntryWindows::StoredKingaku(q)};
                listedRows().insert(values[0], RowAsRead::Of(q.record()));
                const bool syusi = TeikiRules::isSyusi(values[2], values[4]);
                Kit::ListBox *l = syusi ? RegularListBox : RegularIdouListBox;
                l->AddRow(QString::number(values[0]));
                const int r = l->LastIndex();
                l->setCell(r, 1, QString::number(l->ListCount()));
                for (int c = 2; c < 10; ++c)
                    l->setCell(r, c, QString::number(values[c]));
                if (syusi) {
                    l->setCell(r, 11, q.value(QStringLiteral("Naiyo")).toString());
                    SetRegularColumn(r, &nameFailure);
                } else {
                    SetRegularIdouColumn(r, &nameFailure);
                }
            }
            reason = nameFailure;
            if (reason.isEmpty() && operationDB::ReadBrokeOff(q))
                reason = operationDB::ErrorText(q.lastError());
            q.finish();
        } else {
            reason = operationDB::ErrorText(q.lastError());
        }
        if (!reason.isEmpty()) {
            RegularListBox->DeleteAllRows();
            RegularIdouListBox->DeleteAllRows();
            if (!failure && reason == HanyoMessageModule::TotalOutOfRangeMessage())
                HanyoMessageModule::TotalOutOfRange();
            else if (!failure)
                HanyoMessageModule::ReadBrokeOff(reason);
        }
        for (Kit::ListBox *l : {RegularListBox, RegularIdouListBox})
            for (int r = 0; r < l->ListCount(); ++r)
                for (int c = 0; c < l->ColumnCount() - 1; ++c)
                    l->setCellBorderRight(r, c, Kit::ListBox::Border::ThinDotted);
    }
    if (failure && !reason.isEmpty())
        *failure = reason;
    SetLBSize();
    return reason.isEmpty();
}

void TeikiWindow::ReloadAfterSave(const QString &stored, Kit::ListBox *keepRow)
{
    const int row = keepRow ? keepRow->ListIndex() : -1;
    QString failure;
    if (!LoadRegular(&failure)) {
        // The entry is in the book: the box says so, and that the list
        // could not be shown, rather than a bare read failure.
        HanyoMessageModule::MsgHanyoBox(stored + QStringLiteral("一覧を読み込めなかったため、表示できませんでした。"),
                                        QString(), failure);
        return;
    }
    if (keepRow)
        keepRow->setListIndex(row);
}

void TeikiWindow::SetRegularColumn(qint64 row, QString *failure)
{
    Kit::ListBox *l = RegularListBox;
    const int r = int(row);
    const TeikiRules::SyusiCells cells = TeikiRules::syusiCells(cellNum(l, r, 2), cellNum(l, r, 3), cellNum(l, r, 4),
                                                                cellNum(l, r, 5), cellNum(l, r, 9), failure);
    l->setCell(r, 12, cells.item);
    l->setCell(r, 13, cells.income);
    l->setCell(r, 14, cells.expense);
    l->setCell(r, 15, cells.account);
    l->setCell(r, 10, TeikiRules::dayText(l->Cell(r, 6), l->Cell(r, 7)));
    l->setCell(r, 16, TeikiRules::monthText(l->Cell(r, 8)));
    l->setCellAlignment(r, 13, Kit::ListBox::Align::Right);
    l->setCellAlignment(r, 14, Kit::ListBox::Align::Right);
}

void TeikiWindow::SetRegularIdouColumn(qint64 row, QString *failure)
{
    Kit::ListBox *l = RegularIdouListBox;
    const int r = int(row);
    const qint64 to = cellNum(l, r, 2);
    const qint64 from = cellNum(l, r, 4);
    l->setCell(r, 13, App.AddCommas(cellNum(l, r, 9)));
    if (to == 1 || to == 2) {
        l->setCell(r, 12, TeikiRules::kamokuName(to, cellNum(l, r, 3), failure));
        if (from == 1 || from == 2)
            l->setCell(r, 11, TeikiRules::kamokuName(from, cellNum(l, r, 5), failure));
    }
    l->setCell(r, 10, TeikiRules::dayText(l->Cell(r, 6), l->Cell(r, 7)));
    l->setCell(r, 14, TeikiRules::monthText(l->Cell(r, 8)));
    l->setCellAlignment(r, 13, Kit::ListBox::Align::Right);
}

// ---- opening the editors ----

void TeikiWindow::OpenInputSyusi()
{
    if (amountUnreadable(RegularListBox))
        return;
    BOpeninput = true;
    InputTeikiSyusiWindow::instance().openFailure.clear();
    SetInPutRegular();
    InputTeikiSyusiWindow &e = InputTeikiSyusiWindow::instance();
    runEditor(e, e.KingakuEditField);
    BOpeninput = false;
}

void TeikiWindow::OpenInputIdou()
{
    if (amountUnreadable(RegularIdouListBox))
        return;
    BOpeninput = true;
    InPutTeikiYobaraiWindow::instance().openFailure.clear();
    SetInPutIdouRegular();
    InPutTeikiYobaraiWindow &e = InPutTeikiYobaraiWindow::instance();
    runEditor(e, e.kingakuEditField);
    BOpeninput = false;
}

void TeikiWindow::CloseInput()
{
    if (!BOpeninput)
        return;
    BOpeninput = false;
    if (InputTeikiSyusiWindow *e = InputTeikiSyusiWindow::current())
        e->closeEditor();
}

void TeikiWindow::SetInPutRegular()
{
    InputTeikiSyusiWindow &e = InputTeikiSyusiWindow::instance();
    e.SelDoNitiPM->show();
    e.setWindowTitle(QStringLiteral("毎月の収入・支出"));
    Kit::ListBox *l = RegularListBox;
    if (l->SelCount() != 1) {
        e.intSyuseiID = -1;
        e.SelDatePopUpMenu->setListIndex(0);
        e.SelDoNitiPM->setListIndex(0);
        e.makeKamokuPupmenus(true);
        e.makeKouzaPupmenu();
        e.NyuryokuButton->setText(QStringLiteral("追加"));
        e.ShuryoButton->setText(QStringLiteral("閉じる"));
        e.ContentEditField->clear();
        e.KingakuEditField->clear();
        e.setWindowTitle(e.windowTitle() + QStringLiteral("（追加）"));
        return;
    }
    const int r = l->ListIndex();
    e.intSyuseiID = cellNum(l, r, 0);
    e.intSyuseiRow = listedRows().value(e.intSyuseiID);
    e.KarikataKanjo = cellNum(l, r, 2);
    e.KarikataKamokuID = cellNum(l, r, 3);
    e.KasikataKanjo = cellNum(l, r, 4);
    e.KasikataKamokuID = cellNum(l, r, 5);
    e.SelDatePopUpMenu->setListIndex(dayRow(cellNum(l, r, 6)));
    e.SelDoNitiPM->setListIndex(int(cellNum(l, r, 7)));
    e.ContentEditField->setText(l->Cell(r, 11));
    // An entry recorded the other way round shows its amount negated, so
    // that saving it unchanged keeps its meaning.
    const bool reversed = e.KarikataKanjo == 3 || e.KasikataKanjo == 4;
    const qint64 stored = cellNum(l, r, 9);
    const qint64 shown = reversed ? -stored : stored;
    if (App.Gaika) {
        const auto [whole, hojo] = TomekariApp::SplitGakuHojo(shown);
        e.KingakuEditField->setText(whole);
        e.HojoEditField->setText(hojo);
    } else {
        e.KingakuEditField->setText(QString::number(shown));
    }
    e.DoSyuseijiSentaku();
    e.makeKamokuPupmenus(true);
    e.makeKouzaPupmenu();
    e.NyuryokuButton->setText(QStringLiteral("修正"));
    e.ShuryoButton->setText(QStringLiteral("キャンセル"));
    e.setWindowTitle(e.windowTitle() + QStringLiteral("（修正）"));
    e.CapSt[1]->setText(QStringLiteral("口座を修正"));
    e.CapSt[2]->setText(QStringLiteral("内容を修正"));
    e.CapSt[3]->setText(QStringLiteral("費目を修正"));
    e.CapSt[4]->setText(QStringLiteral("金額を修正"));
    for (QLabel *label :
         {e.CapSt[1], e.CapSt[2], e.CapSt[3], e.CapSt[4], e.CapSt[5], e.hidukeSt, e.hiStaticText, e.TanniST})
        Common::setTextColor(label, AppearanceModule::MainFontColor);
    e.NyuryokuButton->setDefault(false);
}

void TeikiWindow::SetInPutIdouRegular()
{
    InPutTeikiYobaraiWindow &e = InPutTeikiYobaraiWindow::instance();
    e.SelDoNitiPM->show();
    e.setWindowTitle(QString());
    Kit::ListBox *l = RegularIdouListBox;
    if (l->SelCount() != 1) {
        e.intSyuseiID = -1;
        e.SelDatePopUpMenu->setListIndex(0);
        e.SelDoNitiPM->setListIndex(0);
        e.makeKouzaPopupMenu();
        e.OKBtn->setText(QStringLiteral("追加"));
        e.CloseBtn->setText(QStringLiteral("閉じる"));
        e.kingakuEditField->clear();
        e.setWindowTitle(QStringLiteral("毎月の口座入出金（追加）"));
        e.YajiSt->setText(QStringLiteral("出金元："));
        e.YajiSt1->setText(QStringLiteral("入金先："));
        e.YajiSt2->setText(QStringLiteral("金額："));
        TeikiEditorForm::fitCaptions({e.YajiSt, e.YajiSt1, e.YajiSt2});
        selectRemembered(e.MotoPopupMenu, App.intMMoto);
        selectRemembered(e.SakiPopupMenu, App.intMSaki);
        return;
    }
    const int r = l->ListIndex();
    e.intSyuseiID = cellNum(l, r, 0);
    e.intSyuseiRow = listedRows().value(e.intSyuseiID);
    e.KarikataKanjo = cellNum(l, r, 2);
    e.KarikataKamokuID = cellNum(l, r, 3);
    e.KasikataKanjo = cellNum(l, r, 4);
    e.KasikataKamokuID = cellNum(l, r, 5);
    e.SelDatePopUpMenu->setListIndex(dayRow(cellNum(l, r, 6)));
    e.SelDoNitiPM->setListIndex(int(cellNum(l, r, 7)));
    const qint64 stored = cellNum(l, r, 9);
    if (App.Gaika) {
        const auto [whole, hojo] = TomekariApp::SplitGakuHojo(stored);
        e.kingakuEditField->setText(whole);
        e.HojoEditField->setText(hojo);
    } else {
        e.kingakuEditField->setText(QString::number(stored));
    }
    e.makeKouzaPopupMenu();
    e.YajiSt->setText(QStringLiteral("出金元を修正："));
    e.YajiSt1->setText(QStringLiteral("入金先を修正："));
    e.YajiSt2->setText(QStringLiteral("金額を修正："));
    // The modify captions are longer than the labels were drawn for.
    TeikiEditorForm::fitCaptions({e.YajiSt, e.YajiSt1, e.YajiSt2});
    for (QLabel *label : {e.YajiSt, e.YajiSt1, e.YajiSt2, e.CapSt, e.hiStaticText, e.hidukeSt, e.lblFrom, e.lblTo})
        Common::setTextColor(label, AppearanceModule::MainFontColor);
    e.OKBtn->setText(QStringLiteral("修正"));
    e.CloseBtn->setText(QStringLiteral("キャンセル"));
    e.setWindowTitle(QStringLiteral("毎月の口座入出金（修正）"));
    e.OKBtn->setDefault(false);
}

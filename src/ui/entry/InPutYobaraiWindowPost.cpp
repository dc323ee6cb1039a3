// The transfer window: checking the form and booking it.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "platform/Beep.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/EntrySyuseiFailed.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"

using EntryWindows::EntryMsg;
using EntryWindows::mainWindow;
using EntryWindows::PostingCheck;

// Turns a popup row into (class, ID). Rows 0 to NumsOfSisan inclusive are class 1 and later rows
// class 2: with NumsOfSisan 3, row 3 gives class 1 and row 4 class 2. The ID comes from the same
// row of KakusiPmenu, so the two lists must stay aligned row for row. No selection gives {-1, -1}.
std::pair<qint64, qint64> InPutYobaraiWindow::accountAt(int row) const
{
    if (row < 0)
        return {-1, -1};
    return {row <= NumsOfSisan ? 1 : 2, EntryWindows::IDAt(KakusiPmenu, row)};
}

namespace {

// Gathers the form into one PostingCheck for both postNew and Syusei. The destination (saki)
// becomes the debit side and the source (moto) the credit side. A failed currency read goes into
// *unreadable, apart from the form's own faults.
PostingCheck checkTransfer(InPutYobaraiWindow &w, bool modify, const std::pair<qint64, qint64> &saki,
                           const std::pair<qint64, qint64> &moto, QString *unreadable)
{
    PostingCheck c;
    c.dateFault = !w.IYWHiduke.has_value();
    // A new transfer needs the ID to be exactly -1, a modify needs 1 or more; an ID of 0 is a
    // fault in both modes.
    c.modeFault = modify ? w.IYWSyuseiID < 1 : w.IYWSyuseiID != -1;
    const auto amount =
        EntryWindows::AmountRule(w.GakuEditField, w.HojoEditField, App.Gaika, &c.rangeFault, &c.amountRefusal);
    // A transfer moves a positive amount.
    c.amountFault = !c.rangeFault && (!amount.has_value() || *amount <= 0);
    c.amount = amount.value_or(0);
    if (saki.first > 0) {
        c.kariKanjo = saki.first;
        c.kariKamokuID = saki.second;
    }
    if (moto.first > 0) {
        c.kasiKanjo = moto.first;
        c.kasiKamokuID = moto.second;
        // The currency is the source account's alone. An account for which no currency is found
        // leaves tukaID at its default, without counting as a failed read.
        if (moto.second != -1) {
            // A currency that cannot be read books nothing (the caller says it).
            const KanjoKamokuModule::Lookup t = EntryWindows::KouzaTukaID(moto.first, moto.second);
            if (t.failed())
                *unreadable = t.failureText();
            else if (t.found())
                c.tukaID = t.number;
        }
    }
    c.checkSelection();
    // Two empty popups both give {-1, -1} and would compare equal, so the class test keeps a
    // missing choice from being reported as the same account twice.
    c.sameAccountFault = saki.first > 0 && saki == moto;
    return c;
}

} // namespace

void InPutYobaraiWindow::OKBtn_Action()
{
    if (locked_ || !OKBtn->isEnabled())
        return;
    if (IYWSyuseiID == -1) {
        // A new transfer takes the date of the page at the moment of the press. This has to come
        // before postNew, which checks and books IYWHiduke.
        IYWHiduke = DateModule::NowPagedate;
        // postNew can show messages and reload the main window, and this window may be destroyed
        // meanwhile; no member is touched until the pointer has been tested.
        QPointer<InPutYobaraiWindow> self(this);
        postNew();
        if (!self)
            return;
        MotoPopupMenu->setFocus();
        mainWindow().Show();
        Kit::windows().bringToFront(this);
    } else if (IYWSyuseiID >= 1) {
        // Syusei may close this window, so the two lines after it use only the main window.
        Syusei();
        mainWindow().setBoolSyuseiIdou(false);
        mainWindow().Show();
    } else {
        EntryMsg(QStringLiteral("データIDが不正です。"));
    }
}

void InPutYobaraiWindow::Nyuryoku()
{
    postNew();
}

// Returns true only once the transfer is booked, the day page reloaded and the amount cleared; on
// any refusal the form stays as typed.
bool InPutYobaraiWindow::postNew()
{
    const auto saki = accountAt(SakiPopupMenu->ListIndex());
    const auto moto = accountAt(MotoPopupMenu->ListIndex());
    QString unreadable;
    const PostingCheck c = checkTransfer(*this, false, saki, moto, &unreadable);
    if (!unreadable.isEmpty()) {
        EntryWindows::LookupFailedMsg(false, unreadable);
        return false;
    }
    if (c.anyFault()) {
        Platform::beep();
        EntryMsg(c.message(false));
        return false;
    }
    QString failure;
    // Both sides are booked with the same amount. Dereferencing the date relies on the fault check
    // above having stopped an empty one.
    if (!App.NyuryokuVededData(*IYWHiduke, c.kariKanjo, c.kariKamokuID, c.amount, c.kasiKanjo, c.kasiKamokuID, c.amount,
                               QString(), c.tukaID, QString(), QString(), &failure)) {
        EntryWindows::TuikaFailedMsg(failure);
        return false;
    }
    mainWindow().ReloadDayPage();
    ResetGamen();
    return true;
}

void InPutYobaraiWindow::Syusei()
{
    const auto saki = accountAt(SakiPopupMenu->ListIndex());
    const auto moto = accountAt(MotoPopupMenu->ListIndex());
    QString unreadable;
    const PostingCheck c = checkTransfer(*this, true, saki, moto, &unreadable);
    if (!unreadable.isEmpty()) {
        EntryWindows::LookupFailedMsg(true, unreadable);
        return;
    }
    if (c.anyFault()) {
        Platform::beep();
        EntryMsg(c.message(true));
        return;
    }
    // The selected row is noted before the save because the reload below renews the list; the list
    // is then fetched again rather than reused.
    Kit::ListBox *list = mainWindow().IdouListBox();
    const int selected = list ? list->ListIndex() : -1;
    QString failure;
    bool changedElsewhere = false, gone = false;
    if (!App.SyuseiVededData(IYWSyuseiID, *IYWHiduke, c.kariKanjo, c.kariKamokuID, c.amount, c.kasiKanjo,
                             c.kasiKamokuID, c.amount, maeNaiyo, c.tukaID, maeJunban, maeMemo1, maeMemo2, &failure,
                             &maeStoredRow, &changedElsewhere, &gone)) {
        // What the form carries over unchanged is taken as the book now
        // holds it, so that a second 修正 writes what was typed alone.
        bool entryGone = false;
        if (EntryWindows::StoredFields f;
            EntryWindows::SyuseiNotDoneMsg(IYWSyuseiID, changedElsewhere, gone, failure, &f, &entryGone)) {
            maeStoredRow = f.row;
            IYWHiduke = f.hiduke;
            maeNaiyo = f.naiyo;
            maeMemo1 = f.memo1;
            maeMemo2 = f.memo2;
            maeJunban = f.junban;
        }
        // The form of an entry that is no more modifies nothing: it closes
        // with the words that said so.
        if (entryGone)
            CloseBtn_Action();
        return;
    }
    mainWindow().ReloadDayPage();
    list = mainWindow().IdouListBox();
    if (list && selected >= 0)
        list->setListIndex(selected);
    closeWindow();
}

// Clears the amount only. Both accounts stay chosen, so another transfer between them needs just a
// new amount.
void InPutYobaraiWindow::ResetGamen()
{
    GakuEditField->clear();
    HojoEditField->clear();
}

void InPutYobaraiWindow::DoKinouTeisi()
{
    // OKBtn_Action tests this flag as well as the button, so a call that does not come from a
    // click is stopped too.
    locked_ = true;
    for (QWidget *w :
         {static_cast<QWidget *>(MotoPopupMenu), static_cast<QWidget *>(SakiPopupMenu),
          static_cast<QWidget *>(GakuEditField), static_cast<QWidget *>(OKBtn), static_cast<QWidget *>(PBtnIrekae)})
        w->setEnabled(false);
}

// Syusei also comes here when the entry being modified no longer exists.
void InPutYobaraiWindow::CloseBtn_Action()
{
    mainWindow().CalkZandaka();
    mainWindow().setBoolSyuseiIdou(false);
    closeWindow();
}

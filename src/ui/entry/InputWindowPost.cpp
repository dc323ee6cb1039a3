// The income and expense window: checking the form and booking it.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRadioButton>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "platform/Beep.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/EntrySyuseiFailed.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"

using EntryWindows::EntryMsg;
using EntryWindows::mainWindow;
using EntryWindows::PostingCheck;

namespace {

// The form's checks and posting values (every check runs; none stops the
// others). A currency that cannot be read leaves its failure in *unreadable:
// nothing is booked from it.
PostingCheck checkForm(InputWindow &w, bool modify, QString &naiyo, QString *unreadable)
{
    // modify picks the mode each entry ID must fit: an update needs an ID of 1 or more, a new
    // entry a negative one. Either mismatch is a fault like the rest, reported in the same
    // message.
    PostingCheck c;
    c.dateFault = !w.IWHiduke.has_value();
    c.modeFault = modify ? w.IWSyuseiID < 1 : w.IWSyuseiID >= 0;
    const auto amount =
        EntryWindows::AmountRule(w.KingakuEditField, w.HojoEditField, App.Gaika, &c.rangeFault, &c.amountRefusal);
    // AmountRule reports an amount out of range through rangeFault, so amountFault is raised only
    // for the other refusals and one bad amount is not reported twice. A missing amount leaves one
    // of the two set, and the 0 below is only a filler.
    c.amountFault = !amount.has_value() && !c.rangeFault;
    c.amount = amount.value_or(0);

    // Line breaks are dropped, not turned into spaces, so two typed lines "a" and "b" are booked
    // as "ab".
    naiyo = w.ContentEditField->toPlainText();
    naiyo.remove(QChar(13));
    naiyo.remove(QChar(10));

    const int row = w.PMenuKouza->ListIndex();
    // The account's class follows from its row alone: with NumsOfSisan at 2, rows 0 to 2 are class
    // 1 (assets) and row 3 onwards is class 2 (liabilities). Whatever fills the popup must keep
    // that order.
    const qint64 kouzaKanjo = row < 0 ? -1 : (row <= w.NumsOfSisan ? 1 : 2);
    qint64 kouzaID = -1;
    if (row >= 0 && !w.PMenuKouza->Text().isEmpty())
        kouzaID = EntryWindows::IDAt(w.PMenuKakusiKouza, row);
    // The currency stays -1 unless a shown account is found. The second lookup runs only when the
    // first finds none, and its true argument takes in hidden accounts, which tells a hidden
    // account from a deleted one.
    qint64 tuka = -1;
    if (kouzaID != -1) {
        const KanjoKamokuModule::Lookup t = EntryWindows::KouzaTukaID(kouzaKanjo, kouzaID);
        if (t.failed())
            *unreadable = t.failureText();
        else if (t.found())
            tuka = t.number;
        else if (const KanjoKamokuModule::Lookup any = KanjoKamokuModule::LookupKouzaTukaID(kouzaKanjo, kouzaID, true);
                 any.failed())
            *unreadable = any.failureText();
        else if (any.found())
            c.accountHidden = true; // listed shown, hidden since elsewhere
        else
            c.accountGone = true; // neither shown nor hidden: deleted elsewhere
    }
    // Income debits the account and credits an item of class 3; expense debits an item of class 4
    // and credits the account. Income into account 5 of class 1 under item 7 gives debit (1, 5)
    // and credit (3, 7).
    if (w.RBtnSyuuSi[0]->isChecked()) {
        c.kariKanjo = kouzaKanjo;
        c.kariKamokuID = kouzaID;
        c.kasiKanjo = 3;
        c.kasiKamokuID = EntryWindows::IDAt(w.PMenuKakusiHimokuSyueki, w.PMenuHimokuSyueki->ListIndex());
    } else {
        c.kariKanjo = 4;
        c.kariKamokuID = EntryWindows::IDAt(w.PMenuKakusiHimokuHiyo, w.PMenuHimokuHiyo->ListIndex());
        c.kasiKanjo = kouzaKanjo;
        c.kasiKamokuID = kouzaID;
    }
    c.tukaID = tuka;
    // Called last, once both sides and the currency are filled in.
    c.checkSelection();
    return c;
}

void reportFaults(const PostingCheck &c, bool modify)
{
    Platform::beep();
    EntryMsg(c.message(modify));
}

} // namespace

void InputWindow::NyuryokuButton_Action()
{
    // CheckSettei sets the lock when items or accounts are missing; the form is then not even
    // read.
    if (locked_)
        return;
    // -1 stands for a new entry and 1 upwards for the entry being modified; 0 and anything below
    // -1 end in the message at the bottom.
    if (IWSyuseiID == -1) {
        // The date is taken at each press, so a form left open books on the day page current at
        // that moment.
        IWHiduke = DateModule::NowPagedate;
        // postNew can show message boxes and reloads the main window, and this window may be
        // destroyed meanwhile. The pointer then turns null, and the return comes before any member
        // is touched.
        QPointer<InputWindow> self(this);
        const bool booked = postNew();
        if (!self)
            return;
        ContentEditField->setFocus();
        mainWindow().Show();
        // A refused booking keeps the form open even with the close option on, so what was typed
        // can be corrected.
        if (BoolNyuryokugoClose && booked) {
            mainWindow().setBoolSyuseiSyusi(false);
            closeWindow();
        } else {
            Kit::windows().bringToFront(this);
        }
    } else if (IWSyuseiID >= 1) {
        QPointer<InputWindow> self(this);
        Syusei();
        // Syusei may already have closed this window, so nothing from here on uses its members.
        mainWindow().setBoolSyuseiSyusi(false);
        mainWindow().Show();
        Q_UNUSED(self);
    } else {
        EntryMsg(QStringLiteral("データIDが不正です。"));
    }
}

void InputWindow::Nyuryoku()
{
    // Unlike the button, this books with IWHiduke as it stands and drops the result.
    postNew();
}

bool InputWindow::postNew()
{
    QString naiyo, unreadable;
    const PostingCheck c = checkForm(*this, false, naiyo, &unreadable);
    // A failed lookup also leaves the currency at -1. It is therefore handled before the faults,
    // or a read error could be reported as a wrong selection.
    if (!unreadable.isEmpty()) {
        EntryWindows::LookupFailedMsg(false, unreadable);
        return false;
    }
    if (c.anyFault()) {
        reportFaults(c, false);
        return false;
    }
    QString failure;
    // The same amount goes in twice, once for the debit and once for the credit side.
    // Dereferencing IWHiduke relies on the fault exit above, as checkForm marks an unset date as a
    // fault.
    if (!App.NyuryokuVededData(*IWHiduke, c.kariKanjo, c.kariKamokuID, c.amount, c.kasiKanjo, c.kasiKamokuID, c.amount,
                               naiyo, c.tukaID, QString(), QString(), &failure)) {
        EntryWindows::TuikaFailedMsg(failure);
        return false;
    }
    // The form is cleared only after a successful booking; the failure exits above leave the typed
    // values in place.
    mainWindow().ReloadDayPage();
    ResetGamen();
    return true;
}

void InputWindow::Syusei()
{
    QString naiyo, unreadable;
    const PostingCheck c = checkForm(*this, true, naiyo, &unreadable);
    if (!unreadable.isEmpty()) {
        EntryWindows::LookupFailedMsg(true, unreadable);
        return;
    }
    if (c.anyFault()) {
        reportFaults(c, true);
        return;
    }
    QString failure;
    bool changedElsewhere = false, gone = false;
    // Order, memos and date come from members, not from controls, and are written back as the form
    // holds them. IWStoredRow goes along as the row last read, and the two flags tell a row
    // changed elsewhere from one that is gone.
    if (!App.SyuseiVededData(IWSyuseiID, *IWHiduke, c.kariKanjo, c.kariKamokuID, c.amount, c.kasiKanjo, c.kasiKamokuID,
                             c.amount, naiyo, c.tukaID, IWJunban, IWMemo1, IWMemo2, &failure, &IWStoredRow,
                             &changedElsewhere, &gone)) {
        // What the form carries over unchanged is taken as the book now
        // holds it, so that a second 修正 writes what was typed alone.
        bool entryGone = false;
        if (EntryWindows::StoredFields f;
            EntryWindows::SyuseiNotDoneMsg(IWSyuseiID, changedElsewhere, gone, failure, &f, &entryGone)) {
            // Only the carried members are replaced; the text, amount and selections in the
            // controls stay as the user left them.
            IWStoredRow = f.row;
            IWHiduke = f.hiduke;
            IWMemo1 = f.memo1;
            IWMemo2 = f.memo2;
            IWJunban = f.junban;
        }
        // The form of an entry that is no more modifies nothing: it closes
        // with the words that said so.
        if (entryGone)
            CloseBtn_Action();
        return;
    }
    // The page is reloaded before the entry is selected, so the selection meets the rewritten
    // rows. Closing comes last because IWSyuseiID is still read here.
    mainWindow().ReloadDayPage();
    mainWindow().SelSyusiVededID(IWSyuseiID);
    closeWindow();
}

void InputWindow::ResetGamen()
{
    // The account, the item and the income or expense choice are left alone, so the next entry
    // starts from the same selection.
    ContentEditField->clear();
    KingakuEditField->clear();
    NyuryokuButton->setEnabled(false);
    HojoEditField->clear();
}

void InputWindow::CheckSettei()
{
    const QChar cr(13);
    QString text;
    // The twin holds the IDs row by row beside the visible popup, and checkForm reads the ID at
    // the visible popup's index. An empty twin therefore means nothing to book with, while a
    // filled one only needs a row selected. Missing parts are gathered in text so that one box
    // names them together.
    const auto check = [&](Kit::PopupMenu *twin, Kit::PopupMenu *visible, const QString &missing, const QString &hint,
                           bool lastPart) {
        if (twin->ListCount() == 0) {
            text += missing + cr + QStringLiteral("「") + EntryWindows::MsetItemCaption() + hint;
            if (!lastPart)
                text += cr;
        } else if (visible->ListIndex() < 0) {
            visible->setListIndex(0);
        }
    };
    check(PMenuKakusiHimokuSyueki, PMenuHimokuSyueki, QStringLiteral("収入費目が設定されていません。"),
          QStringLiteral("」メニューから収入費目の設定を行ってください。"), false);
    check(PMenuKakusiHimokuHiyo, PMenuHimokuHiyo, QStringLiteral("支出費目が設定されていません。"),
          QStringLiteral("」メニューから支出費目の設定を行ってください。"), false);
    check(PMenuKakusiKouza, PMenuKouza, QStringLiteral("口座が設定されていません。"),
          QStringLiteral("」メニューから口座の設定を行ってください。"), true);
    if (text.isEmpty())
        return;
    // Without items or accounts nothing can be booked, whatever is typed
    // into the fields that stay enabled.
    locked_ = true;
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(ContentEditField), static_cast<QWidget *>(KingakuEditField),
                       static_cast<QWidget *>(NyuryokuButton), static_cast<QWidget *>(PMenuHimokuSyueki),
                       static_cast<QWidget *>(PMenuHimokuHiyo), static_cast<QWidget *>(PMenuKouza),
                       static_cast<QWidget *>(RBtnSyuuSi[0]), static_cast<QWidget *>(RBtnSyuuSi[1])})
        w->setEnabled(false);
    EntryMsg(text);
}

void InputWindow::CloseBtn_Action()
{
    mainWindow().setBoolSyuseiSyusi(false);
    closeWindow();
}

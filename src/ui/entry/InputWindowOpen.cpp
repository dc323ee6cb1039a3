// The income and expense window: opening in new and modify mode.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "platform/Screens.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BankModuleGlobals.h"
#include "storage/MainModule.h"
#include "storage/operationDB.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/TeikiEditorForm.h"
#include "ui/entry/EntrySyuseiFailed.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"

using EntryWindows::EntryMsg;
using EntryWindows::mainWindow;

void InputWindow::Event_Open()
{
    // The radio buttons' open handler comes first: it shows the item popup
    // that fits the kind chosen last.
    try {
        selectRadio(App.SelRadioShiShutu ? 1 : 0);
        openSteps();
    } catch (...) {
        HanyoMessageModule::CommandFailed(QStringLiteral("記帳の画面を開けませんでした。"),
                                          QStringLiteral("（処理番号 ") + QString::number(MainModule::errpoint) +
                                              QStringLiteral("）"));
    }
}

void InputWindow::openSteps()
{
    EntryWindows::MainLink &main = mainWindow();

    // Placement beside the main window.
    const QRect m = main.windowRect();
    if (m.isValid()) {
        const QPoint p =
            EntryWindows::PlaceInputWindow(width(), height(), Platform::screenGeometry(0).width(), m.left(), m.top(),
                                           m.width(), m.height(), main.BrauzHyojiListBoxTop());
        move(p);
    }

    // The decimal part.
    TeikiEditorForm::showHojo(App.Gaika, KingakuEditField, SyousuuST, HojoEditField, 76, 120);

    // Popups the book could not fill (said once) open no window that would
    // take them for a chart without accounts or items.
    if (!makeKouzaPupmenu() || !makeShishutuKomokuPM()) {
        openRefused_ = true;
        return;
    }

    // Modify mode needs the flag and exactly one selected entry row; the
    // total row (ID -1) opens a new entry.
    Kit::ListBox *list = main.BrauzListBox();
    qint64 listID = -1;
    if (main.BoolSyuseiSyusi() && list && list->SelCount() == 1)
        listID = TomekariApp::ValInt(list->Cell(list->ListIndex(), 0));

    bool hidden = false;
    if (listID >= 1) {
        IWSyuseiID = listID;
        QSqlQuery q(operationDB::VededDB);
        const auto read = EntryWindows::ReadStoredEntry(IWSyuseiID, q);
        // An entry that could not be read (said once) opens no editor, nor
        // does one that is gone: an empty form would modify nothing.
        if (read == EntryWindows::StoredEntry::Failed) {
            openRefused_ = true;
            return;
        }
        if (read == EntryWindows::StoredEntry::Gone) {
            openRefused_ = true;
            EntryWindows::EntryGoneMsg();
            return;
        }
        if (read == EntryWindows::StoredEntry::Row) {
            // No editor opens on a figure the book does not hold.
            const qint64 amount = EntryWindows::StoredKingaku(q);
            if (TomekariApp::IsKeisanHuno(amount)) {
                openRefused_ = true;
                return;
            }
            const auto s = [&q](const char *c) { return q.value(QLatin1String(c)).toString(); };
            IWStoredRow = PostingDb::rowText(q.record());
            IWHiduke = DateModule::GetDateFrom8keta(s("Hiduke"));
            IWMemo1 = s("Memo1");
            IWMemo2 = s("Memo2");
            IWJunban = TomekariApp::ValInt(s("Junban"));
            ContentEditField->setPlainText(s("Naiyo"));

            const QString kari = s("KarikataKanjo"), kasi = s("KasikataKanjo");
            const qint64 kariID = TomekariApp::ValInt(s("KarikataKamokuID"));
            const qint64 kasiID = TomekariApp::ValInt(s("KasikataKamokuID"));
            qint64 itemID = 0, kouzaID = 0, kouzaKanjo = 0, itemKanjo = 0;
            bool reversed = false;
            const auto isKouza = [](const QString &k) { return k == QLatin1String("1") || k == QLatin1String("2"); };
            const auto isItem = [](const QString &k) { return k == QLatin1String("3") || k == QLatin1String("4"); };
            if (isKouza(kari)) {
                kouzaKanjo = kari.toLongLong();
                kouzaID = kariID;
                if (isItem(kasi)) {
                    itemKanjo = kasi.toLongLong();
                    selectRadio(itemKanjo == 3 ? 0 : 1);
                    itemID = kasiID;
                    reversed = itemKanjo == 4;
                }
            } else if (isItem(kari)) {
                itemKanjo = kari.toLongLong();
                selectRadio(itemKanjo == 3 ? 0 : 1);
                itemID = kariID;
                reversed = itemKanjo == 3;
                if (isKouza(kasi)) {
                    kouzaKanjo = kasi.toLongLong();
                    kouzaID = kasiID;
                }
            }

            const int kouzaRow = EntryWindows::FindKouzaRow(PMenuKakusiKouza, NumsOfSisan, kouzaKanjo, kouzaID);
            if (kouzaRow >= 0)
                PMenuKouza->setListIndex(kouzaRow);
            Kit::PopupMenu *itemPopup = itemKanjo == 3 ? PMenuHimokuSyueki : PMenuHimokuHiyo;
            Kit::PopupMenu *itemTwin = itemKanjo == 3 ? PMenuKakusiHimokuSyueki : PMenuKakusiHimokuHiyo;
            const int itemRow = itemKanjo ? EntryWindows::FindIDRow(itemTwin, itemID) : -1;
            if (itemRow >= 0)
                itemPopup->setListIndex(itemRow);
            // A hidden (or removed) account or item is not listed: saving
            // would move the entry onto another one, so the form is locked.
            hidden = kouzaRow < 0 || itemRow < 0;

            EntryWindows::ShowStoredAmount(amount, reversed, App.Gaika, KingakuEditField, HojoEditField);
        }
        capST[0]->setText(QStringLiteral("内容を修正："));
        capST[1]->setText(QStringLiteral("費目を修正："));
        capST[2]->setText(QStringLiteral("金額を修正："));
        capST[3]->setText(QStringLiteral("口座を修正："));
        NyuryokuButton->setText(QStringLiteral("修正"));
        CloseBtn->setText(QStringLiteral("キャンセル"));
        CloseBtn->show();
        setWindowTitle(QStringLiteral("収入・支出の修正"));
    } else {
        IWHiduke = DateModule::NowPagedate;
        main.FocusBrauzListBox();
        IWSyuseiID = -1;
        capST[0]->setText(QStringLiteral("内容："));
        capST[1]->setText(QStringLiteral("費目："));
        capST[2]->setText(QStringLiteral("金額："));
        capST[3]->setText(QStringLiteral("口座："));
        NyuryokuButton->setText(QStringLiteral("記帳"));
        CloseBtn->setText(QStringLiteral("閉じる"));
        setWindowTitle(QStringLiteral("収入・支出の記帳"));
        ContentEditField->clear();
        // A remembered row that no longer names an account leaves no choice;
        // the settings check then takes the first row.
        const int row = int(BankModule::SelBank);
        if (BankModule::SelBank >= 0 && BankModule::SelBank < PMenuKouza->ListCount() && !PMenuKouza->IsSeparator(row))
            PMenuKouza->setListIndex(row);
    }

    if (App.intNyuryokuJunban == 1) {
        const auto row = [](QWidget *cap, std::initializer_list<QWidget *> ws, int top) {
            cap->move(cap->x(), top);
            for (QWidget *w : ws)
                w->move(w->x(), top);
        };
        row(capST[0], {ContentEditField}, 76);
        row(capST[1], {PMenuHimokuSyueki, PMenuHimokuHiyo}, 146);
        row(capST[2], {KingakuEditField, SyousuuST, HojoEditField, TanniST}, 184);
        row(capST[3], {PMenuKouza}, 222);
        setTabOrder(HojoEditField, PMenuKouza);
        setTabOrder(PMenuKouza, CloseBtn);
        setTabOrder(CloseBtn, NyuryokuButton);
    }

    ContentEditField->setFocus();
    TanniST->setText(App.TukaTanni);
    CheckSettei();
    SetMainFont();
    if (hidden)
        lockForm();
}

// The entry's account or item is no longer shown: nothing can be changed,
// the user can only cancel.
void InputWindow::lockForm()
{
    EntryWindows::zzMijissou(QStringLiteral("削除された口座・費目に係る収入・支出の修正"));
    locked_ = true;
    for (QWidget *w : {static_cast<QWidget *>(ContentEditField), static_cast<QWidget *>(KingakuEditField),
                       static_cast<QWidget *>(HojoEditField), static_cast<QWidget *>(NyuryokuButton),
                       static_cast<QWidget *>(PMenuHimokuSyueki), static_cast<QWidget *>(PMenuHimokuHiyo),
                       static_cast<QWidget *>(PMenuKouza), static_cast<QWidget *>(RBtnSyuuSi[0]),
                       static_cast<QWidget *>(RBtnSyuuSi[1])})
        w->setEnabled(false);
}

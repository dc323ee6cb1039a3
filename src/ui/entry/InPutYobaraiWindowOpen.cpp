// The transfer window: opening in new and modify mode.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/DateModule.h"
#include "core/PostingDb.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "platform/Screens.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/TeikiEditorForm.h"
#include "ui/entry/EntrySyuseiFailed.h"
#include "ui/entry/InPutYobaraiWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"

using EntryWindows::EntryMsg;
using EntryWindows::mainWindow;

// Prepares the transfer form in one of two modes. It styles and places the window, fills the
// account popups, then either presets a new transfer on the current page date or loads the single
// row selected in the main window's list. Whatever cannot be read sets openRefused_ and returns
// early, which tells the opener to close the window instead of showing it. The mode, held in
// IYWSyuseiID, is set before the popups and fields are filled, because their change handlers
// depend on it.
void InPutYobaraiWindow::Event_Open()
{
    EntryWindows::MainLink &main = mainWindow();
    main.BtnCheck();
    SetMainFont();

    TeikiEditorForm::showHojo(App.Gaika, GakuEditField, SyousuuST, HojoEditField, 92, 140);

    const QRect m = main.windowRect();
    if (m.isValid()) {
        const QRect idou = main.IdouListBoxRect();
        move(EntryWindows::PlaceYobaraiWindow(width(), height(), Platform::screenGeometry(0).width(), m.left(), m.top(),
                                              m.width(), main.ZanListBoxTop(), idou.left(), idou.top()));
    }

    // Accounts the book could not give (said once) open no window that
    // would take them for a chart without accounts.
    if (!makeKouzaPopupMenu()) {
        openRefused_ = true;
        return;
    }

    Kit::ListBox *list = main.IdouListBox();
    qint64 listID = -1;
    // Modifying needs the modification mode and exactly one selected row, whose column 0 holds the
    // VededDataID. Otherwise listID stays -1 and a new transfer is opened.
    if (main.BoolSyuseiIdou() && list && list->SelCount() == 1)
        listID = TomekariApp::ValInt(list->Cell(list->ListIndex(), 0));

    if (listID < 1) {
        // Set before the popups, since the preview cannot run without a date and keeps OK
        // disabled.
        IYWHiduke = DateModule::NowPagedate;
        YajiSt->setText(QStringLiteral("出金元："));
        YajiSt1->setText(QStringLiteral("入金先："));
        YajiSt2->setText(QStringLiteral("金額："));
        setWindowTitle(QStringLiteral("口座入出金を記帳"));
        IYWSyuseiID = -1;
        OKBtn->setText(QStringLiteral("記帳"));
        CloseBtn->setText(QStringLiteral("閉じる"));
        const auto preset = [](Kit::PopupMenu *p, int row) {
            // A remembered row may no longer exist: row 7 in a popup of 5 entries is skipped, and
            // the check at the end of this method then falls back to row 0.
            if (row >= 0 && row < p->ListCount())
                p->setListIndex(row);
        };
        preset(MotoPopupMenu, App.intMMoto);
        preset(SakiPopupMenu, App.intMSaki);
    } else {
        // From here modify() is true, so filling the popups below does not overwrite the accounts
        // remembered for new transfers.
        IYWSyuseiID = listID;
        QSqlQuery q(operationDB::VededDB);
        const auto read = EntryWindows::ReadStoredEntry(IYWSyuseiID, q);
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
            // Taken from the row as read, before anything is edited; a modification is written
            // only if the book still holds this row.
            maeStoredRow = PostingDb::rowText(q.record());
            IYWHiduke = DateModule::GetDateFrom8keta(s("Hiduke"));
            maeKariKnj = TomekariApp::ValInt(s("KarikataKanjo"));
            maeKariKmk = TomekariApp::ValInt(s("KarikataKamokuID"));
            maeKasiKnj = TomekariApp::ValInt(s("KasikataKanjo"));
            maeKasiKmk = TomekariApp::ValInt(s("KasikataKamokuID"));
            maeGaku = amount;
            maeNaiyo = s("Naiyo");
            maeMemo1 = s("Memo1");
            maeMemo2 = s("Memo2");
            maeJunban = TomekariApp::ValInt(s("Junban"));

            // Both currencies decide whether the transfer can be edited; one
            // that cannot be read opens no editor.
            const KanjoKamokuModule::Lookup sakiRead = EntryWindows::KouzaTukaID(maeKariKnj, maeKariKmk);
            KanjoKamokuModule::Lookup motoRead;
            // Preset as not found, so that a read skipped below counts as a missing account and
            // not as a failure.
            motoRead.state = KanjoKamokuModule::Lookup::State::NoRow;
            if (!sakiRead.failed() && (maeKariKnj == 1 || maeKariKnj == 2))
                motoRead = EntryWindows::KouzaTukaID(maeKasiKnj, maeKasiKmk);
            if (sakiRead.failed() || motoRead.failed()) {
                HanyoMessageModule::ReadBrokeOff(sakiRead.failed() ? sakiRead.failureText() : motoRead.failureText());
                openRefused_ = true;
                return;
            }
            // The two defaults differ on purpose of the test below: with both accounts missing, -1
            // and 0 do not pass as the same currency.
            const qint64 sakiTuka = sakiRead.found() ? sakiRead.number : -1;
            const qint64 motoTuka = motoRead.found() ? motoRead.number : 0;

            // Rows are found by class and ID, so that accounts of one name
            // in both classes stay apart.
            const int sakiRow = EntryWindows::FindKouzaRow(KakusiPmenu, NumsOfSisan, maeKariKnj, maeKariKmk);
            if (sakiRow >= 0)
                SakiPopupMenu->setListIndex(sakiRow);
            const int motoRow = EntryWindows::FindKouzaRow(KakusiPmenu, NumsOfSisan, maeKasiKnj, maeKasiKmk);
            if (motoRow >= 0)
                MotoPopupMenu->setListIndex(motoRow);

            // Editing needs both accounts in the popups and in one currency: currencies 1 and 2,
            // or a missing row, stop it. Unlike a failed read, this leaves openRefused_ false, so
            // the opener is not told to close the window.
            if (!(motoTuka > 0 && motoTuka == sakiTuka) || sakiRow < 0 || motoRow < 0) {
                EntryWindows::zzMijissou(QStringLiteral("削除された口座に係る入出金"));
                DoKinouTeisi();
                return;
            }
            // The amount is shown in its currency's unit: a unit that cannot
            // be read opens no editor with the unit blank.
            const KanjoKamokuModule::Lookup unit = KanjoKamokuModule::LookupTukaMei(motoTuka);
            if (unit.failed()) {
                HanyoMessageModule::ReadBrokeOff(unit.failureText());
                openRefused_ = true;
                return;
            }
            TanniSt->setText(unit.name);
            // Filled last, when the accounts and mae values are in place. An untouched transfer
            // previews no change: for 5000, the paying account's balance gets -5000 for the typed
            // amount and +5000 for the old one. CalcKariZan() then empties the list and keeps OK
            // disabled until something is altered.
            EntryWindows::ShowStoredAmount(maeGaku, false, App.Gaika, GakuEditField, HojoEditField);
        }
        YajiSt->setText(QStringLiteral("出金元を修正："));
        YajiSt1->setText(QStringLiteral("入金先を修正："));
        YajiSt2->setText(QStringLiteral("金額を修正："));
        // Filling the fields above may already have recoloured these labels as touched; they are
        // reset here so that only the user's own changes show.
        for (QLabel *l : {YajiSt, YajiSt1, YajiSt2})
            Common::setTextColor(l, AppearanceModule::MainFontColor);
        OKBtn->setText(QStringLiteral("修正"));
        CloseBtn->setText(QStringLiteral("キャンセル"));
        CloseBtn->show();
        setWindowTitle(QStringLiteral("口座入出金を修正"));
    }

    if (KakusiPmenu->ListCount() == 0) {
        for (QWidget *w : {static_cast<QWidget *>(MotoPopupMenu), static_cast<QWidget *>(SakiPopupMenu),
                           static_cast<QWidget *>(GakuEditField), static_cast<QWidget *>(OKBtn)})
            w->setEnabled(false);
        // Disabling OKBtn alone would not last, as CalcKariZan() sets it again on each run;
        // locked_ makes it stay disabled.
        locked_ = true;
        EntryMsg(QStringLiteral("　資産口座及び負債口座が設定されていません。") + QChar(13) + QStringLiteral("「") +
                 EntryWindows::MsetItemCaption() + QStringLiteral("」メニューから口座の設定を行ってください。"));
    } else if (MotoPopupMenu->ListIndex() < 0 || SakiPopupMenu->ListIndex() < 0) {
        // Both popups go to row 0 even if only one had no choice. Paying and receiving account are
        // then the same, so CalcKariZan() keeps OK disabled until the user picks two different
        // ones.
        MotoPopupMenu->setListIndex(0);
        SakiPopupMenu->setListIndex(0);
    }
}

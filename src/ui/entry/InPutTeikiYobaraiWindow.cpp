// The recurring transfer editor: its form, placement, account popups, field
// behaviour and the save of one Teiki row.
#include "ui/entry/InPutTeikiYobaraiWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/KanjoKamokuModule.h"
#include "platform/Beep.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Screens.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/TeikiEditorForm.h"
#include "ui/entry/TeikiRules.h"
#include "ui/entry/TeikiWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"

namespace {
// The value of App.whfocus while the main amount field has the focus; -1 stands for no field. It
// must stay positive, because Event_EnableMenuItems() turns on Select All for values above 0.
constexpr qint64 kAmountFocus = 54;

} // namespace

// Event_Open() is handed over as the opening step instead of being called in the constructor, so
// placement and fonts are applied to a form that is fully built.
InPutTeikiYobaraiWindow &InPutTeikiYobaraiWindow::instance()
{
    return ImplicitInstance::instance([](InPutTeikiYobaraiWindow &w) { w.Event_Open(); });
}

// The recurring entries window becomes the Qt parent when there is one, so this editor is
// destroyed with it at the latest. build() has to come before the menu and followSwitch() calls,
// which use the fields it creates.
InPutTeikiYobaraiWindow::InPutTeikiYobaraiWindow()
    : QDialog(TeikiWindow::current(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    build();
    // The amount field's copy: the selection of this editor's own field.
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) {
        // Both conditions are needed: a field can keep its selection after losing the focus, and
        // then the copy must leave the clipboard alone.
        if (App.whfocus == kAmountFocus && kingakuEditField->hasSelectedText())
            Platform::setClipboardText(kingakuEditField->selectedText());
        return true;
    });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    // Open across a switch of the sub-unit mode, the amount takes the new
    // form (what was typed stays) and the entry modified is known as the
    // switch rewrote it.
    TeikiEditorForm::followSwitch(this, kingakuEditField, SyousuuST, HojoEditField, 80, 120, &intSyuseiRow);
}

// Covers a destruction that did not go through closeEditor(), such as the parent window deleting
// its children.
InPutTeikiYobaraiWindow::~InPutTeikiYobaraiWindow()
{
    detach(this);
}

// Creates the controls at fixed positions, fills the schedule popups, sets the tab order and
// connects the handlers last. The handlers name labels and fields created all through the method,
// so keep them at the end.
void InPutTeikiYobaraiWindow::build()
{
    setWindowTitle(QStringLiteral("毎月の入出金"));
    setFixedSize(350, 291);
    const auto label = [this](const QString &text, int l, int t, int w, int h, Qt::Alignment a, int size) {
        return TeikiEditorForm::label(this, text, l, t, w, h, a, size);
    };
    const auto popup = [this](int l, int t, int w, int h) { return TeikiEditorForm::popup(this, l, t, w, h, false); };
    const auto field = [this](int l, int t, int w, int h) { return TeikiEditorForm::field(this, l, t, w, h); };
    CapSt = label(QStringLiteral("毎月"), 46, 32, 38, 20, Qt::AlignLeft, 12);
    CapSt->setObjectName(QStringLiteral("CapSt"));
    SelDatePopUpMenu = popup(87, 31, 49, 20);
    SelDatePopUpMenu->setObjectName(QStringLiteral("SelDatePopUpMenu"));
    hiStaticText = label(QStringLiteral("日"), 148, 32, 27, 20, Qt::AlignLeft, 12);
    hiStaticText->setObjectName(QStringLiteral("hiStaticText"));
    hidukeSt = label(QStringLiteral("休日の場合："), 87, 71, 74, 20, Qt::AlignLeft, 0);
    hidukeSt->setObjectName(QStringLiteral("hidukeSt"));
    SelDoNitiPM = popup(172, 71, 113, 20);
    SelDoNitiPM->setObjectName(QStringLiteral("SelDoNitiPM"));
    // Filled before onChange is assigned below, so the initial choice of day and holiday rule does
    // not count as a change by the user.
    TeikiEditorForm::fillSchedulePopups(SelDatePopUpMenu, SelDoNitiPM);
    YajiSt = label(QStringLiteral("出金元："), 11, 116, 80, 20, Qt::AlignRight, 12);
    YajiSt->setObjectName(QStringLiteral("YajiSt"));
    MotoPopupMenu = popup(100, 116, 140, 20);
    MotoPopupMenu->setObjectName(QStringLiteral("MotoPopupMenu"));
    lblFrom = label(QStringLiteral("から出金"), 252, 116, 80, 20, Qt::AlignLeft, 12);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    // Placed at x 414, outside the 350 wide form. It runs parallel to both account popups: row n
    // holds the ID of the account shown in row n, which is how Nyuryoku() turns a selection into
    // an ID.
    KakusiPmenu = TeikiEditorForm::popup(this, 414, 115, 80, 20, true);
    KakusiPmenu->setObjectName(QStringLiteral("KakusiPmenu"));
    YajiSt1 = label(QStringLiteral("入金先："), 11, 158, 80, 20, Qt::AlignRight, 12);
    YajiSt1->setObjectName(QStringLiteral("YajiSt1"));
    SakiPopupMenu = popup(100, 158, 140, 20);
    SakiPopupMenu->setObjectName(QStringLiteral("SakiPopupMenu"));
    lblTo = label(QStringLiteral("へ入金"), 252, 158, 80, 20, Qt::AlignLeft, 12);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    YajiSt2 = label(QStringLiteral("金額："), 11, 200, 80, 20, Qt::AlignRight, 12);
    YajiSt2->setObjectName(QStringLiteral("YajiSt2"));
    kingakuEditField = field(100, 199, 80, 22);
    kingakuEditField->setObjectName(QStringLiteral("kingakuEditField"));
    SyousuuST = label(QStringLiteral("."), 179, 198, 10, 24, Qt::AlignHCenter, 12);
    SyousuuST->setObjectName(QStringLiteral("SyousuuST"));
    HojoEditField = field(189, 198, 34, 22);
    HojoEditField->setObjectName(QStringLiteral("HojoEditField"));
    HojoEditField->setPlaceholderText(QStringLiteral("00"));
    TanniSt = label(QStringLiteral("円"), 230, 200, 41, 20, Qt::AlignLeft, 12);
    TanniSt->setObjectName(QStringLiteral("TanniSt"));
    CloseBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(151, 250, 85, 20);
    OKBtn = new QPushButton(QStringLiteral("入力"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(248, 251, 80, 20);
    Common::setFontSize(OKBtn, 12);
    // Disabled until OKCheck() finds two different accounts and an amount.
    OKBtn->setEnabled(false);
    // In a QDialog a push button is auto-default from the start and would become the default on
    // taking the focus. Switching this off keeps OKBtn the default button, which keyPressEvent()
    // tests.
    for (QPushButton *b : {CloseBtn, OKBtn})
        b->setAutoDefault(false);
    OKBtn->setDefault(true);

    setTabOrder(SelDatePopUpMenu, SelDoNitiPM);
    setTabOrder(SelDoNitiPM, MotoPopupMenu);
    setTabOrder(MotoPopupMenu, SakiPopupMenu);
    setTabOrder(SakiPopupMenu, kingakuEditField);
    setTabOrder(kingakuEditField, HojoEditField);
    setTabOrder(HojoEditField, CloseBtn);
    setTabOrder(CloseBtn, OKBtn);

    // Each handler passes the labels that belong to its control, so changed() can mark the part of
    // the form that differs. The account popups also pass a function that records the chosen row
    // in App.intMMoto or App.intMSaki.
    SelDatePopUpMenu->onChange = [this] { changed({CapSt, hiStaticText}); };
    SelDoNitiPM->onChange = [this] { changed({hidukeSt}); };
    MotoPopupMenu->onChange = [this] {
        changed({YajiSt, lblFrom}, [this] { App.intMMoto = MotoPopupMenu->ListIndex(); });
    };
    SakiPopupMenu->onChange = [this] {
        changed({YajiSt1, lblTo}, [this] { App.intMSaki = SakiPopupMenu->ListIndex(); });
    };
    // Either amount field marks the same label, YajiSt2. A mere change of selection only repeats
    // the OK check and marks nothing.
    for (QLineEdit *f : {kingakuEditField, HojoEditField}) {
        connect(f, &QLineEdit::textChanged, this, [this] { changed({YajiSt2}); });
        connect(f, &QLineEdit::selectionChanged, this, [this] { OKCheck(); });
    }
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Action(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtn_Action(); });
}

// Readies the form for showing: fonts and unit first, then the position beside the recurring
// entries window, then the sub-unit field according to App.Gaika.
void InPutTeikiYobaraiWindow::Event_Open()
{
    if (TeikiWindow *t = TeikiWindow::current())
        t->BtnCheck();
    SetMainFont();
    const QRect s = Platform::screenGeometry(0);
    QRect t(0, 0, 388, 314);
    QPoint listPos(20, 160);
    if (TeikiWindow *tw = TeikiWindow::current()) {
        t = tw->frameGeometry();
        // The position is that of the outer frame but the size that of the window without its
        // frame; listPos is likewise measured inside the window.
        t.setSize(tw->size());
        listPos = tw->RegularIdouListBox->mapTo(tw, QPoint(0, 0));
    }
    move(TeikiRules::placeIdouEditor(width(), height(), t, listPos, s));
    // The 80 and 120 are the same as in the constructor's followSwitch() call; change them
    // together, or the amount field will look different after a switch of the sub-unit mode.
    TeikiEditorForm::showHojo(App.Gaika, kingakuEditField, SyousuuST, HojoEditField, 80, 120);
}

// Text colour goes to the two amount fields only, the font to the listed controls. A control added
// in build() has to be added to this list as well to follow the chosen font.
void InPutTeikiYobaraiWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    Common::setBackColor(this, AppearanceModule::MainBackColor);
    for (QLineEdit *f : {kingakuEditField, HojoEditField})
        Common::setTextColor(f, AppearanceModule::MainFontColor);
    for (QWidget *w : std::initializer_list<QWidget *>{
             kingakuEditField, HojoEditField, MotoPopupMenu, OKBtn, SakiPopupMenu, YajiSt, YajiSt1, YajiSt2, lblFrom,
             lblTo, TanniSt, CloseBtn, CapSt, SelDatePopUpMenu, hiStaticText, hidukeSt, SelDoNitiPM})
        Common::setFontName(w, AppearanceModule::MainFont);
    // Replaces the 円 set in build() with the unit currently in use.
    TanniSt->setText(App.TukaTanni);
}

// The common end of the editor, for a cancel as well as a finished modify. The object lives on
// until the event loop runs deleteLater(), so a caller may still finish its method, as Nyuryoku()
// does.
void InPutTeikiYobaraiWindow::closeEditor()
{
    // A second call does nothing, so the later steps, among them the reset of App.whfocus, cannot
    // disturb whatever has been opened since.
    if (closed_)
        return;
    closed_ = true;
    // Detached now and not only in the destructor, because the deletion comes later and instance()
    // could be called before it.
    detach(this);
    App.whfocus = -1;
    done(QDialog::Rejected);
    hide();
    deleteLater();
}

// Qt calls reject() when a dialog is closed by other means than its buttons; routing it to
// CloseBtn_Action() gives those ways the same balance update and clean-up.
void InPutTeikiYobaraiWindow::reject()
{
    CloseBtn_Action();
}

// Shared by the popups and amount fields: brings the OK button up to date, then lets markChanged()
// treat the labels and the remembered row according to intSyuseiID.
void InPutTeikiYobaraiWindow::changed(std::initializer_list<QLabel *> marks, const std::function<void()> &remember)
{
    OKCheck();
    TeikiEditorForm::markChanged(intSyuseiID, marks, remember);
}

// Fills both account popups and the hidden ID list together, so their rows correspond. In a modify
// it then selects the stored accounts: the Kasikata pair is the source in MotoPopupMenu, the
// Karikata pair the destination in SakiPopupMenu.
void InPutTeikiYobaraiWindow::makeKouzaPopupMenu()
{
    const auto filled = EntryWindows::FillKouzaPopups({MotoPopupMenu, SakiPopupMenu}, KakusiPmenu, &openFailure);
    // On failure NumsOfSisan keeps its former value and no account is selected; openFailure was
    // passed along for the reason.
    if (!filled)
        return;
    // Must be set before the FindKouzaRow() calls, which need the boundary between the two account
    // classes.
    NumsOfSisan = *filled;
    if (intSyuseiID > 0) {
        const int from = EntryWindows::FindKouzaRow(KakusiPmenu, NumsOfSisan, KasikataKanjo, KasikataKamokuID);
        const int to = EntryWindows::FindKouzaRow(KakusiPmenu, NumsOfSisan, KarikataKanjo, KarikataKamokuID);
        MotoPopupMenu->setListIndex(from);
        SakiPopupMenu->setListIndex(to);
    }
}

// Enables OK for two different selected rows and a positive amount. The sub-unit field counts only
// while App.Gaika is on: with the main field at 0 and 50 in HojoEditField, OK is enabled with it
// on and disabled with it off.
void InPutTeikiYobaraiWindow::OKCheck()
{
    const int from = MotoPopupMenu->ListIndex();
    const int to = SakiPopupMenu->ListIndex();
    bool on = false;
    if (from >= 0 && to >= 0 && from != to)
        on = TomekariApp::ToHankaku(kingakuEditField->text()) > 0 ||
             (App.Gaika && TomekariApp::ToHankaku(HojoEditField->text()) > 0);
    OKBtn->setEnabled(on);
}

void InPutTeikiYobaraiWindow::OKBtn_Action()
{
    // -1 is a new entry and a positive ID a modify; 0 or another negative number is refused before
    // anything is read or written.
    if (intSyuseiID == -1 || intSyuseiID > 0)
        Nyuryoku();
    else
        EntryWindows::EntryMsg(QStringLiteral("データIDが不正です。"));
}

void InPutTeikiYobaraiWindow::CloseBtn_Action()
{
    // A finished modify calls closeEditor() directly, so the balances are recalculated here only
    // for a close without saving.
    EntryWindows::mainWindow().CalkZandaka();
    closeEditor();
}

void InPutTeikiYobaraiWindow::ResetGamen()
{
    kingakuEditField->clear();
}

// Saves the form as one Teiki row. It gathers the input and its faults, looks up the currency and
// first month, then either updates the listed row (intSyuseiID above 0) or inserts a new one. Each
// early return before the write leaves the form as typed; after a modify the editor closes, after
// an insert it stays open for the next entry.
void InPutTeikiYobaraiWindow::Nyuryoku()
{
    TeikiRules::Faults f;
    const auto [day, rule, amount] =
        TeikiEditorForm::readSchedule(f, SelDatePopUpMenu, SelDoNitiPM, kingakuEditField, HojoEditField);
    const int to = SakiPopupMenu->ListIndex();
    const int from = MotoPopupMenu->ListIndex();
    // The class follows from the row: with NumsOfSisan at 3, rows 0 to 3 are class 1 and row 4
    // onward class 2. No selection (-1) also gives 2, but its ID of -1 is caught as an account
    // fault below.
    const qint64 kari = to >= 0 && to <= NumsOfSisan ? 1 : 2;
    const qint64 kasi = from >= 0 && from <= NumsOfSisan ? 1 : 2;
    f.kariID = to >= 0 ? TomekariApp::ValInt(KakusiPmenu->List(to)) : -1;
    f.kasiID = from >= 0 ? TomekariApp::ValInt(KakusiPmenu->List(from)) : -1;
    f.tukaID = -1;
    // Looked up only for a chosen source account; otherwise tukaID stays -1 and the account fault
    // is reported with the others. An empty result ends the save here.
    if (f.kasiID >= 1) {
        const std::optional<qint64> tuka =
            TeikiEditorForm::accountCurrencyOrSay(kasi, f.kasiID, QStringLiteral("毎月の入出金"), intSyuseiID > 0);
        if (!tuka)
            return;
        f.tukaID = *tuka;
    }
    if (f.kariID < 1 || f.kasiID < 1 || f.tukaID < 1)
        f.account = true;
    // A transfer between an account and itself is no transfer.
    if (!f.account && kari == kasi && f.kariID == f.kasiID)
        f.account = true;
    // The faults found so far are reported in a single message instead of one box each.
    if (f.any()) {
        Platform::beep();
        EntryWindows::EntryMsg(f.message(true));
        return;
    }
    // A month the holiday rules could not settle is never stored: the save
    // stops here, said, and the form stays as typed.
    const std::optional<qint64> first =
        TeikiEditorForm::firstMonthOrSay({day, rule, amount}, QStringLiteral("毎月の入出金"), intSyuseiID > 0);
    if (!first)
        return;
    const qint64 next = *first;
    QSqlDatabase &db = operationDB::VededDB;
    if (!EntryWindows::BookConnected()) {
        const QString reason = operationDB::ErrorText(db.lastError());
        if (!reason.isEmpty())
            EntryWindows::EntryMsg(QStringLiteral("定期入力を登録できませんでした。") + reason);
        return;
    }
    // May be null, so the steps that touch the list are guarded; the save itself does not need
    // that window.
    TeikiWindow *t = TeikiWindow::current();
    QSqlQuery q(db);
    if (intSyuseiID > 0) {
        // A recurring transfer has no description: the row is written without
        // one. Only the columns this form changed are written, and only while
        // the row is as the list read it: another copy's change (or its new
        // entry under the id) is left as it is, and said.
        const RowAsRead::Result r = TeikiWindow::UpdateListed(intSyuseiID, intSyuseiRow,
                                                              {{QStringLiteral("KessaiBi"), qint64(day)},
                                                               {QStringLiteral("KessaiDoniti"), qint64(rule)},
                                                               {QStringLiteral("KarikataKanjo"), qint64(kari)},
                                                               {QStringLiteral("KarikataKamokuID"), qint64(f.kariID)},
                                                               {QStringLiteral("KarikataKingaku"), qint64(amount)},
                                                               {QStringLiteral("KasikataKanjo"), qint64(kasi)},
                                                               {QStringLiteral("KasikataKamokuID"), qint64(f.kasiID)},
                                                               {QStringLiteral("KasikataKingaku"), qint64(amount)},
                                                               {QStringLiteral("Naiyo"), QStringLiteral("")},
                                                               {QStringLiteral("JikaiNengetu"), qint64(next)},
                                                               {QStringLiteral("Sakujo"), qint64(0)}});
        if (r.failed()) {
            // The one box of the modify that did not happen, naming it; the
            // form stays as typed.
            HanyoMessageModule::CommandFailed(QStringLiteral("毎月の入出金の設定データを修正できませんでした。"),
                                              operationDB::ErrorText(r.error));
            return;
        }
        if (r.goneOrChanged()) {
            HanyoMessageModule::CommandFailed(QStringLiteral("毎月の入出金の設定データを修正しませんでした。") +
                                              TeikiWindow::ChangedElsewhereWords());
            // The list shows the entry as the book now holds it, to be
            // opened again from there; the form stays as typed.
            if (t)
                t->ShowAnew();
            return;
        }
        // The list is reloaded and focused before the editor closes.
        if (t) {
            t->ReloadAfterSave(QStringLiteral("毎月の入出金の設定データを修正しました。"), t->RegularIdouListBox);
            t->RegularIdouListBox->setFocus();
        }
        closeEditor();
        if (t)
            t->BOpeninput = false;
        return;
    }
    // Naiyo and Sakujo are literals, leaving nine placeholders. The nine values bound below must
    // keep the column order: the destination (kari) comes before the source (kasi), and both sides
    // carry the same amount.
    const bool prepared = q.prepare(
        QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                       "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, JikaiNengetu, "
                       "Sakujo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, '0')"));
    for (qint64 v : {day, rule, kari, f.kariID, amount, kasi, f.kasiID, amount, next})
        q.addBindValue(QString::number(v));
    // When the prepare failed, exec() is skipped, so lastError() still gives the reason of the
    // prepare.
    if (!prepared || !q.exec()) {
        // The one box of the save that did not happen, naming it.
        HanyoMessageModule::CommandFailed(QStringLiteral("毎月の入出金の設定データを登録できませんでした。"),
                                          operationDB::ErrorText(q.lastError()));
        return;
    }
    // Only the amounts are emptied; schedule and accounts stay for a similar next entry. Clearing
    // a filled field fires textChanged, so OKCheck() runs again.
    kingakuEditField->clear();
    HojoEditField->clear();
    SelDatePopUpMenu->setFocus();
    if (t) {
        t->ReloadAfterSave(QStringLiteral("毎月の入出金の設定データを登録しました。"));
        // Selects the last row of the reloaded list; an empty list would give -1.
        t->RegularIdouListBox->setListIndex(t->RegularIdouListBox->ListCount() - 1);
        t->RegularIdouListBox->setFocus();
    }
}

void InPutTeikiYobaraiWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Return saves from the amount fields, and from anywhere while OK is
        // the default button; only while the OK rule allows it.
        QWidget *f = focusWidget();
        const bool fromAmount = f == kingakuEditField || f == HojoEditField;
        // The OK rule is tested here so that Return on an incomplete form does nothing at all.
        if ((fromAmount || OKBtn->isDefault()) && OKBtn->isEnabled())
            OKBtn->click();
        // Accepted and not passed on, because QDialog would click the default button itself and
        // the entry could be saved twice.
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Keeps App.whfocus in step with the main amount field and rechecks OK on key presses, without
// swallowing an event. Moving from HojoEditField to the amount field ends at kAmountFocus, since
// Qt sends FocusOut before FocusIn. A key press is seen here before the field has handled it, so
// the check on the new text comes from textChanged.
bool InPutTeikiYobaraiWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && o == kingakuEditField)
        App.whfocus = kAmountFocus;
    else if (e->type() == QEvent::FocusOut && (o == kingakuEditField || o == HojoEditField))
        App.whfocus = -1;
    else if (e->type() == QEvent::KeyPress && (o == kingakuEditField || o == HojoEditField))
        OKCheck();
    return QDialog::eventFilter(o, e);
}

// Sets the Edit menu from App.whfocus: Select All needs a focused field, the special copy also a
// selection in the main amount field. HojoEditField never sets whfocus, so neither is enabled for
// it here.
void InPutTeikiYobaraiWindow::Event_EnableMenuItems()
{
    EntryWindows::MenuStates m;
    m.EditSelAll = App.whfocus > 0;
    if (App.whfocus == kAmountFocus)
        m.EditSpecialCopy = kingakuEditField->hasSelectedText();
    m.apply();
}

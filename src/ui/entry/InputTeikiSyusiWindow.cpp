// The recurring income and expense editor: its form, placement, popups,
// field behaviour and the save of one Teiki row.
#include "ui/entry/InputTeikiSyusiWindow.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Beep.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Screens.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/MainModuleGlobals.h"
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
const QString kHiragino = QStringLiteral("Hiragino Sans W3");
} // namespace

InputTeikiSyusiWindow &InputTeikiSyusiWindow::instance()
{
    // Event_Open is handed over as the opening step, since it needs the widgets that the
    // constructor builds.
    return ImplicitInstance::instance([](InputTeikiSyusiWindow &w) { w.Event_Open(); });
}

// The flags ask for a title bar without the usual system buttons, so the form is left through
// Cancel, Escape or a finished modify.
InputTeikiSyusiWindow::InputTeikiSyusiWindow()
    : QDialog(TeikiWindow::current(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Kit::setWindowKind(this, Kit::WindowKind::MovableModal);
    build();
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    // Open across a switch of the sub-unit mode, the amount takes the new
    // form (what was typed stays) and the entry modified is known as the
    // switch rewrote it.
    TeikiEditorForm::followSwitch(this, KingakuEditField, SyousuuST, HojoEditField, 97, 132, &intSyuseiRow);
}

InputTeikiSyusiWindow::~InputTeikiSyusiWindow()
{
    // closeEditor detaches as well; this covers a window destroyed by another route, such as the
    // deletion of its parent.
    detach(this);
}

// Creates the widgets first, then sets the starting state, and connects the handlers last, so that
// filling the schedule popups and checking a radio button here does not run the change handling on
// a half-built form.
void InputTeikiSyusiWindow::build()
{
    setWindowTitle(QStringLiteral("毎月の収入・支出"));
    setFixedSize(330, 400);

    const auto label = [this](const QString &text, int l, int t, int w, int h, Qt::Alignment a, int size) {
        return TeikiEditorForm::label(this, text, l, t, w, h, a, size);
    };
    const auto popup = [this](int l, int t, int w, int h, bool hidden) {
        return TeikiEditorForm::popup(this, l, t, w, h, hidden);
    };
    const auto field = [this](int l, int t, int w, int h) { return TeikiEditorForm::field(this, l, t, w, h); };

    CapSt[5] = label(QStringLiteral("毎月"), 20, 29, 44, 20, Qt::AlignLeft, 12);
    SelDatePopUpMenu = popup(67, 28, 49, 20, false);
    SelDatePopUpMenu->setObjectName(QStringLiteral("SelDatePopUpMenu"));
    hiStaticText = label(QStringLiteral("日"), 128, 29, 27, 20, Qt::AlignLeft, 12);
    hiStaticText->setObjectName(QStringLiteral("hiStaticText"));
    hidukeSt = label(QStringLiteral("休日の場合："), 67, 68, 74, 20, Qt::AlignLeft, 0);
    hidukeSt->setObjectName(QStringLiteral("hidukeSt"));
    SelDoNitiPM = popup(151, 68, 113, 20, false);
    SelDoNitiPM->setObjectName(QStringLiteral("SelDoNitiPM"));
    TeikiEditorForm::fillSchedulePopups(SelDatePopUpMenu, SelDoNitiPM);
    // This popup and PMenuKakusiHimoku lie outside the 330 wide form and hold the IDs for the
    // visible account and item popups. A choice is turned into an ID by reading the same row here,
    // so each pair must be filled together.
    PMenuKakusiKouza = popup(357, 83, 80, 20, true);
    PMenuKakusiKouza->setObjectName(QStringLiteral("PMenuKakusiKouza"));
    // Button id 0 is income and 1 is expense, the same order as the RBtnSyuuSi indexes tested
    // throughout the class.
    auto *group = new QButtonGroup(this);
    RBtnSyuuSi[0] = new QRadioButton(QStringLiteral("収入"), this);
    RBtnSyuuSi[0]->setObjectName(QStringLiteral("RBtnSyuuSi"));
    RBtnSyuuSi[0]->setGeometry(42, 118, 65, 20);
    RBtnSyuuSi[1] = new QRadioButton(QStringLiteral("支出"), this);
    RBtnSyuuSi[1]->setObjectName(QStringLiteral("RBtnSyuuSi"));
    RBtnSyuuSi[1]->setGeometry(119, 118, 65, 20);
    group->addButton(RBtnSyuuSi[0], 0);
    group->addButton(RBtnSyuuSi[1], 1);
    PMenuKakusiHimoku = popup(347, 152, 80, 20, true);
    PMenuKakusiHimoku->setObjectName(QStringLiteral("PMenuKakusiHimoku"));
    CapSt[1] = label(QStringLiteral("口座："), 12, 166, 84, 20, Qt::AlignRight, 12);
    SelBankPopUpMenu = popup(105, 165, 118, 20, false);
    SelBankPopUpMenu->setObjectName(QStringLiteral("SelBankPopUpMenu"));
    CapSt[2] = label(QStringLiteral("内容："), 12, 200, 84, 20, Qt::AlignRight, 12);
    ContentEditField = field(105, 200, 186, 44);
    ContentEditField->setObjectName(QStringLiteral("ContentEditField"));
    CapSt[3] = label(QStringLiteral("費目："), 12, 257, 84, 20, Qt::AlignRight, 12);
    PMenuHimoku = popup(105, 258, 124, 20, false);
    PMenuHimoku->setObjectName(QStringLiteral("PMenuHimoku"));
    CapSt[4] = label(QStringLiteral("金額："), 12, 298, 84, 20, Qt::AlignRight, 12);
    KingakuEditField = field(105, 299, 92, 20);
    KingakuEditField->setObjectName(QStringLiteral("KingakuEditField"));
    SyousuuST = label(QStringLiteral("."), 199, 299, 10, 24, Qt::AlignHCenter, 12);
    SyousuuST->setObjectName(QStringLiteral("SyousuuST"));
    HojoEditField = field(209, 299, 34, 22);
    HojoEditField->setObjectName(QStringLiteral("HojoEditField"));
    HojoEditField->setPlaceholderText(QStringLiteral("00"));
    TanniST = label(QStringLiteral("円"), 248, 299, 23, 20, Qt::AlignLeft, 12);
    TanniST->setObjectName(QStringLiteral("TanniST"));
    ShuryoButton = new QPushButton(QStringLiteral("Cancel"), this);
    ShuryoButton->setObjectName(QStringLiteral("ShuryoButton"));
    ShuryoButton->setGeometry(128, 349, 80, 20);
    NyuryokuButton = new QPushButton(QStringLiteral("OK"), this);
    NyuryokuButton->setObjectName(QStringLiteral("NyuryokuButton"));
    NyuryokuButton->setGeometry(214, 349, 80, 20);
    for (QPushButton *b : {ShuryoButton, NyuryokuButton}) {
        Common::setFontSize(b, 12);
        // An autoDefault button that has the focus takes Return as its own click. With this off,
        // Return on Cancel passes up to keyPressEvent and means OK.
        b->setAutoDefault(false);
    }
    // Return is handled by the window itself, so that one press saves once.
    NyuryokuButton->setDefault(true);

    // Each call starts from the widget the previous one ended on; a new field has to be linked in
    // on both sides or the chain breaks.
    setTabOrder(SelDatePopUpMenu, SelDoNitiPM);
    setTabOrder(SelDoNitiPM, RBtnSyuuSi[0]);
    setTabOrder(RBtnSyuuSi[0], RBtnSyuuSi[1]);
    setTabOrder(RBtnSyuuSi[1], SelBankPopUpMenu);
    setTabOrder(SelBankPopUpMenu, ContentEditField);
    setTabOrder(ContentEditField, PMenuHimoku);
    setTabOrder(PMenuHimoku, KingakuEditField);
    setTabOrder(KingakuEditField, HojoEditField);
    setTabOrder(HojoEditField, ShuryoButton);
    setTabOrder(ShuryoButton, NyuryokuButton);

    // The radio pair's open step: the side used last.
    RBtnSyuuSi[App.SelRadioShiShutu ? 1 : 0]->setChecked(true);

    SelDatePopUpMenu->onChange = [this] { changed({CapSt[5], hiStaticText}); };
    SelDoNitiPM->onChange = [this] { changed({hidukeSt}); };
    // The account is remembered by its row, not its ID, and makeKouzaPupmenu reads it back as a
    // row.
    SelBankPopUpMenu->onChange = [this] {
        changed({CapSt[1]}, [this] { MainModule::intSelYoteiBank = SelBankPopUpMenu->ListIndex(); });
    };
    // Each side keeps its own remembered row, chosen by the radio button. A popup left without a
    // choice reports a negative row, which must not overwrite the last real one.
    PMenuHimoku->onChange = [this] {
        changed({CapSt[3]}, [this] {
            const int i = PMenuHimoku->ListIndex();
            if (i < 0)
                return;
            if (RBtnSyuuSi[1]->isChecked())
                MainModule::intSelYoteiShisyutsu = i;
            else
                MainModule::intSelYoteiSyunyu = i;
        });
    };
    // One switch emits idToggled twice, for the button going off and for the one coming on. Acting
    // on the second alone reloads the items once.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            RBtnSyuuSi_Action();
    });
    connect(ContentEditField, &QLineEdit::textChanged, this, [this] { changed({CapSt[2]}); });
    connect(ContentEditField, &QLineEdit::selectionChanged, this, [this] { kingakuCheck(); });
    for (QLineEdit *f : {KingakuEditField, HojoEditField}) {
        connect(f, &QLineEdit::textChanged, this, [this] { changed({CapSt[4], TanniST}); });
        connect(f, &QLineEdit::selectionChanged, this, [this] { kingakuCheck(); });
    }
    connect(NyuryokuButton, &QPushButton::clicked, this, [this] { NyuryokuButton_Action(); });
    connect(ShuryoButton, &QPushButton::clicked, this, [this] { ShuryoButton_Action(); });
}

// ---- lifecycle ----

void InputTeikiSyusiWindow::Event_Open()
{
    // Places the editor beside the list window. Without one, a 388 by 314 rectangle at the origin
    // and a list top of 42 stand in for it.
    const QRect s = Platform::screenGeometry(0);
    QRect t(0, 0, 388, 314);
    int listTop = 42;
    if (TeikiWindow *tw = TeikiWindow::current()) {
        // The position includes the window frame while the size is replaced by that of the
        // contents alone; listTop is measured from the contents as well.
        t = tw->frameGeometry();
        t.setSize(tw->size());
        listTop = tw->RegularListBox->mapTo(tw, QPoint(0, 0)).y();
    }
    move(TeikiRules::placeSyusiEditor(width(), height(), t, listTop, s));
    // The last two numbers are the same pair the constructor gives followSwitch. Keep them equal,
    // so that the amount looks alike whether the editor opens in a mode or is switched into it.
    TeikiEditorForm::showHojo(App.Gaika, KingakuEditField, SyousuuST, HojoEditField, 97, 132);
    SetMainFont();
    ContentEditField->setEnabled(MainModule::BShowCont);
    TanniST->setText(App.TukaTanni);
    // Sets the first state of OK, after the popups and the amount fields have taken their opening
    // form.
    kingakuCheck();
}

void InputTeikiSyusiWindow::SetMainFont()
{
    // Called before the font and colours below are read from AppearanceModule, so keep it first.
    AppearanceModule::SetSyokiColor(false);
    QList<QWidget *> named{SelDatePopUpMenu, SelBankPopUpMenu, ContentEditField, PMenuHimoku,  TanniST,
                           KingakuEditField, HojoEditField,    NyuryokuButton,   ShuryoButton, hiStaticText,
                           SelDoNitiPM,      RBtnSyuuSi[0],    RBtnSyuuSi[1],    hidukeSt};
    // build fills CapSt from 1 to 5, so the loop starts at 1 and must grow with any caption added.
    for (int i = 1; i <= 5; ++i)
        named << CapSt[i];
    for (QWidget *w : named)
        Common::setFontName(w, AppearanceModule::MainFont);
    for (QLineEdit *f : {ContentEditField, KingakuEditField, HojoEditField}) {
        Common::setBackColor(f, AppearanceModule::MainBackColor);
        Common::setTextColor(f, AppearanceModule::MainFontColor);
    }
}

void InputTeikiSyusiWindow::NoteSettings()
{
    // Stores the row as it stands at closing, including -1 when no account is chosen;
    // makeKouzaPupmenu then starts the next new entry without a choice.
    MainModule::intSelYoteiBank = SelBankPopUpMenu->ListIndex();
}

void InputTeikiSyusiWindow::Event_Close()
{
    EntryWindows::mainWindow().CalkZandaka();
    NoteSettings();
}

// The one way out of the editor. The flag makes a second call do nothing, so the closing step and
// deleteLater run once. Event_Close comes before the rest because it still reads the account
// popup. deleteLater frees the object only when control is back in the event loop, which lets a
// caller such as Nyuryoku return through this object after the call.
void InputTeikiSyusiWindow::closeEditor()
{
    if (closed_)
        return;
    closed_ = true;
    editing = false;
    Event_Close();
    detach(this);
    App.whfocus = -1;
    done(QDialog::Rejected);
    hide();
    deleteLater();
}

void InputTeikiSyusiWindow::reject()
{
    // QDialog sends Escape and a close request here. Taking the Cancel path keeps the list
    // window's own state in step, which the base class would not do.
    ShuryoButton_Action();
}

// ---- the OK rule and the change handling ----

void InputTeikiSyusiWindow::kingakuCheck()
{
    // OK needs a choice in all four popups and some amount text. It looks only at whether text is
    // there; the value itself is read and judged by readSchedule when saving.
    const bool selected = SelBankPopUpMenu->ListIndex() >= 0 && PMenuHimoku->ListIndex() >= 0 &&
                          SelDoNitiPM->ListIndex() >= 0 && SelDatePopUpMenu->ListIndex() >= 0;
    // With App.Gaika on, either field is enough: an empty main field and "50" in the second
    // enables OK. With it off, text in the second field does not count.
    const bool amount = !KingakuEditField->text().isEmpty() || (App.Gaika && !HojoEditField->text().isEmpty());
    NyuryokuButton->setEnabled(selected && amount);
}

void InputTeikiSyusiWindow::changed(std::initializer_list<QLabel *> marks, const std::function<void()> &remember)
{
    // Every edit passes through here, so OK follows the form at once, while markChanged receives
    // the entry's ID to tell a modify from a new entry.
    kingakuCheck();
    TeikiEditorForm::markChanged(intSyuseiID, marks, remember);
}

void InputTeikiSyusiWindow::RBtnSyuuSi_Action()
{
    // Set while the radio pair is being put back below. setChecked emits idToggled at once and
    // would otherwise re-enter this method and read the items again.
    if (revertingSide_)
        return;
    QString failure;
    // The failure pointer decides what a failed read does. While editing it is passed, and the
    // popups stay untouched so the switch can be undone. During opening it is null, and the popups
    // are emptied with the reason kept in openFailure.
    if (!makeKamokuPupmenus(false, editing ? &failure : nullptr)) {
        if (!editing)
            return; // said by the opening
        // The switch did not happen: the pair goes back to the side whose
        // items the popup still holds, and the form stays as it was.
        revertingSide_ = true;
        RBtnSyuuSi[RBtnSyuuSi[1]->isChecked() ? 0 : 1]->setChecked(true);
        revertingSide_ = false;
        HanyoMessageModule::CommandFailed(QStringLiteral("収入・支出を切り替えられませんでした。"), failure);
        return;
    }
    kingakuCheck();
    if (intSyuseiID > 0)
        Common::setTextColor(CapSt[3], AppearanceModule::NenDeMojiColor);
}

// ---- popups ----

void InputTeikiSyusiWindow::makeKouzaPupmenu()
{
    // Fills the account popup and its hidden ID list, then chooses a row: the stored account when
    // modifying, the remembered one for a new entry.
    const bool modify = intSyuseiID > 0;
    QString failure;
    const auto filled = EntryWindows::FillKouzaPopups({SelBankPopUpMenu}, PMenuKakusiKouza, &failure);
    if (!failure.isEmpty())
        openFailure = failure;
    // With -1 no row counts as class 1, since Nyuryoku compares the chosen row with this limit.
    NumsOfSisan = filled.value_or(-1);
    if (modify) {
        // The edited entry's account, found by its class and ID; one that is
        // no longer listed leaves the popup without a choice, so the entry is
        // never moved to another account unseen.
        int row = -1;
        // The account may be on either side. An income entry has it as the debit and is found
        // here. An expense entry with debit 4 and credit 1 skips this test, leaves row at -1 and
        // is found by the credit search below.
        if (KarikataKanjo == 1 || KarikataKanjo == 2)
            row = EntryWindows::FindKouzaRow(PMenuKakusiKouza, NumsOfSisan, KarikataKanjo, KarikataKamokuID);
        if (row < 0 && (KasikataKanjo == 1 || KasikataKanjo == 2))
            row = EntryWindows::FindKouzaRow(PMenuKakusiKouza, NumsOfSisan, KasikataKanjo, KasikataKamokuID);
        SelBankPopUpMenu->setListIndex(row);
        return;
    }
    // The row is remembered from an earlier list, which may have been longer or ordered otherwise.
    // A remembered row 7 in a list of 5, or one that is now a separator, gives no choice.
    const qint64 remembered = MainModule::intSelYoteiBank;
    if (remembered >= 0 && remembered < SelBankPopUpMenu->ListCount() &&
        !SelBankPopUpMenu->IsSeparator(int(remembered)))
        SelBankPopUpMenu->setListIndex(int(remembered));
    else
        SelBankPopUpMenu->setListIndex(-1);
}

// Fills the item popup for the checked side. With BoolSyusei the edited entry's item is chosen;
// RBtnSyuuSi_Action passes false, so after a switch of sides the item remembered for the new side
// is chosen instead, even for an entry being modified. Returns false if the items could not be
// read.
bool InputTeikiSyusiWindow::makeKamokuPupmenus(bool BoolSyusei, QString *failure)
{
    const bool expense = RBtnSyuuSi[1]->isChecked();
    const qint64 kanjo = expense ? 4 : 3;
    const bool modify = BoolSyusei && intSyuseiID > 0;
    // The items are read whole before either popup changes, so that a read
    // that fails leaves the editor as it was.
    QStringList names;
    QList<qint64> ids;
    int stored = -1;
    QString reason;
    if (!EntryWindows::BookConnected()) {
        reason = QStringLiteral("db接続できていない");
    } else {
        QSqlQuery q(operationDB::VededDB);
        // IS NOT 1 also keeps rows whose Sakujo is NULL, which a plain <> 1 would drop. The table
        // follows the side: class 4 reads Hiyo, class 3 reads Syueki.
        if (q.exec(expense ? QStringLiteral("SELECT * FROM Hiyo WHERE Sakujo IS NOT 1 ORDER BY Junban;")
                           : QStringLiteral("SELECT * FROM Syueki WHERE Sakujo IS NOT 1 ORDER BY Junban;"))) {
            while (q.next()) {
                const qint64 id = TomekariApp::ValInt(
                    q.value(expense ? QStringLiteral("HiyoID") : QStringLiteral("SyuekiID")).toString());
                names << q.value(QStringLiteral("Kamoku")).toString();
                ids << id;
                // Both the class and the ID must match, because an account on the other side can
                // have the same ID number. The ID was just appended, so its row is the size less
                // one: the third item gives 2.
                if (modify && ((KarikataKanjo == kanjo && KarikataKamokuID == id) ||
                               (KasikataKanjo == kanjo && KasikataKamokuID == id)))
                    stored = int(ids.size()) - 1;
            }
            // next() returns false both at the end of the rows and on an error. Without this test
            // a list cut short would pass for the whole one.
            if (operationDB::ReadBrokeOff(q))
                reason = operationDB::ErrorText(q.lastError());
            q.finish();
        } else {
            reason = operationDB::ErrorText(q.lastError());
        }
    }
    // Leaves before either popup is touched, which is what lets RBtnSyuuSi_Action put the radio
    // pair back over items that are still right.
    if (!reason.isEmpty() && failure) {
        *failure = reason;
        return false;
    }
    PMenuHimoku->DeleteAllRows();
    PMenuKakusiHimoku->DeleteAllRows();
    if (!reason.isEmpty()) {
        // Items that could not be read are never offered as none.
        openFailure = reason;
        names.clear();
        ids.clear();
        stored = -1;
    }
    // Name and ID are added in the same pass, so that one row number serves both popups.
    for (int i = 0; i < names.size(); ++i) {
        PMenuHimoku->AddRow(names.at(i));
        PMenuKakusiHimoku->AddRow(QString::number(ids.at(i)));
    }
    if (modify) {
        // The edited entry's item, or no choice when it is no longer listed.
        PMenuHimoku->setListIndex(stored);
    } else {
        // Items are remembered by ID, one for each side, so a changed order does not move the
        // choice; the account popup remembers a row instead.
        const qint64 remembered = expense ? App.SelShiShutuKomoku : App.SelSyuNyuKomoku;
        PMenuHimoku->setListIndex(EntryWindows::FindIDRow(PMenuKakusiHimoku, remembered));
    }
    // Reached after a successful read, or a failed one without a failure pointer. A switch that is
    // undone leaves the remembered side alone, and build checks the radio button from it next
    // time.
    App.SelRadioShiShutu = expense;
    return reason.isEmpty();
}

void InputTeikiSyusiWindow::DoSyuseijiSentaku()
{
    // Works out the side from the stored classes, whichever way round they are. Debit 1 with
    // credit 3 checks income; debit 4 with credit 2 checks expense. An entry with accounts on both
    // sides fits neither and leaves the pair as it is.
    const qint64 d = KarikataKanjo, c = KasikataKanjo;
    const bool accountD = d == 1 || d == 2, accountC = c == 1 || c == 2;
    if ((accountD && c == 3) || (d == 3 && accountC))
        RBtnSyuuSi[0]->setChecked(true);
    else if ((accountD && c == 4) || (d == 4 && accountC))
        RBtnSyuuSi[1]->setChecked(true);
}

// ---- saving ----

void InputTeikiSyusiWindow::NyuryokuButton_Action()
{
    Nyuryoku();
}

void InputTeikiSyusiWindow::ShuryoButton_Action()
{
    // While the list window has an editor marked open, closing goes through its CloseInput so that
    // both windows agree; otherwise the editor closes itself.
    if (TeikiWindow *t = TeikiWindow::current(); t && t->BOpeninput)
        t->CloseInput();
    else
        closeEditor();
}

void InputTeikiSyusiWindow::Nyuryoku()
{
    // Saves the form in a fixed order: read the fields, settle the currency, report faults, work
    // out the first month, then write. Each step that fails returns before the database is changed
    // and leaves the form as typed.
    TeikiRules::Faults f;
    const auto [day, rule, amount] =
        TeikiEditorForm::readSchedule(f, SelDatePopUpMenu, SelDoNitiPM, KingakuEditField, HojoEditField);
    QString naiyo = ContentEditField->text();
    naiyo.remove(QChar(13));

    const int i = SelBankPopUpMenu->ListIndex();
    // With no row chosen this gives class 2, which has no effect: the ID is then -1 and the
    // account fault below stops the save.
    const qint64 accountKanjo = i >= 0 && i <= NumsOfSisan ? 1 : 2;
    const qint64 accountID = i >= 0 ? TomekariApp::ValInt(PMenuKakusiKouza->List(i)) : -1;
    const int h = PMenuHimoku->ListIndex();
    const qint64 itemID = h >= 0 ? TomekariApp::ValInt(PMenuKakusiHimoku->List(h)) : -1;
    qint64 kari = 0, kasi = 0;
    // A row with empty text counts as no account, even though it has an index.
    const bool haveAccount = !SelBankPopUpMenu->Text().isEmpty() && i >= 0;
    qint64 tuka = -1;
    if (haveAccount) {
        // An empty result ends the save here without a further message. The last argument tells
        // the helper whether an entry is being modified or added.
        const std::optional<qint64> read = TeikiEditorForm::accountCurrencyOrSay(
            accountKanjo, accountID, QStringLiteral("定期収入・支出"), intSyuseiID > 0);
        if (!read)
            return;
        tuka = *read;
    }
    // An expense puts the item on the debit side and the account on the credit side; income is the
    // reverse. Item 12 paid from account 3 of class 1 is stored as debit 4/12 and credit 1/3, with
    // the same amount in both amount columns.
    if (RBtnSyuuSi[1]->isChecked()) {
        kari = 4;
        f.kariID = itemID;
        kasi = accountKanjo;
        f.kasiID = haveAccount ? accountID : -1;
    } else {
        kasi = 3;
        f.kasiID = itemID;
        kari = accountKanjo;
        f.kariID = haveAccount ? accountID : -1;
    }
    f.tukaID = tuka;
    // IDs and currencies start at 1, so this one test catches the -1 of a missing choice as well
    // as a 0.
    if (f.kariID < 1 || f.kasiID < 1 || f.tukaID < 1)
        f.account = true;
    if (f.any()) {
        Platform::beep();
        EntryWindows::EntryMsg(f.message(false));
        return;
    }
    // A month the holiday rules could not settle is never stored: the save
    // stops here, said, and the form stays as typed.
    const std::optional<qint64> first =
        TeikiEditorForm::firstMonthOrSay({day, rule, amount}, QStringLiteral("定期収入・支出"), intSyuseiID > 0);
    if (!first)
        return;
    const qint64 next = *first;
    if (!EntryWindows::BookConnected()) {
        const QString reason = operationDB::ErrorText(operationDB::VededDB.lastError());
        if (!reason.isEmpty())
            EntryWindows::EntryMsg(QStringLiteral("定期入力を登録できませんでした。") + reason);
        return;
    }
    // Null when the list window is not open; each use below tests it, and the save itself does not
    // depend on it.
    TeikiWindow *t = TeikiWindow::current();
    QSqlQuery q(operationDB::VededDB);
    // A positive ID means modify. Every path through this block returns, so the insert below is
    // reached for new entries only.
    if (intSyuseiID > 0) {
        // Only the columns this form changed are written, and only while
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
                                                               {QStringLiteral("Naiyo"), operationDB::TextParam(naiyo)},
                                                               {QStringLiteral("JikaiNengetu"), qint64(next)},
                                                               {QStringLiteral("Sakujo"), qint64(0)}});
        if (r.failed()) {
            // The one box of the modify that did not happen, naming it; the
            // form stays as typed.
            HanyoMessageModule::CommandFailed(QStringLiteral("定期収入・支出の設定データを修正できませんでした。"),
                                              operationDB::ErrorText(r.error));
            return;
        }
        if (r.goneOrChanged()) {
            HanyoMessageModule::CommandFailed(QStringLiteral("定期収入・支出の設定データを修正しませんでした。") +
                                              TeikiWindow::ChangedElsewhereWords());
            // The list shows the entry as the book now holds it, to be
            // opened again from there; the form stays as typed.
            if (t)
                t->ShowAnew();
            return;
        }
        // The list is reloaded while the editor still exists, then the editor closes. BOpeninput
        // is cleared directly, as this path does not go through CloseInput.
        if (t)
            t->ReloadAfterSave(QStringLiteral("定期収入・支出の設定データを修正しました。"), t->RegularListBox);
        closeEditor();
        if (t)
            t->BOpeninput = false;
        return;
    }
    const bool prepared = q.prepare(
        QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                       "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, JikaiNengetu, "
                       "Sakujo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"));
    // Bound by position: these ten values must keep the order of the first ten columns above.
    // Sakujo, the eleventh, is the literal '0' in the statement.
    for (const QVariant &v :
         QVariantList{QString::number(day), QString::number(rule), QString::number(kari), QString::number(f.kariID),
                      QString::number(amount), QString::number(kasi), QString::number(f.kasiID),
                      QString::number(amount), operationDB::TextParam(naiyo), QString::number(next)})
        q.addBindValue(v);
    // A statement that could not be prepared is not executed, and lastError then gives the reason
    // for whichever of the two steps failed.
    if (!prepared || !q.exec()) {
        // The one box of the save that did not happen, naming it.
        HanyoMessageModule::CommandFailed(QStringLiteral("定期収入・支出の設定データを登録できませんでした。"),
                                          operationDB::ErrorText(q.lastError()));
        return;
    }
    // The editor stays open for the next entry with its popups as chosen. Clearing the amount
    // emits textChanged, so kingakuCheck turns OK off and a second Return cannot store the same
    // entry twice.
    KingakuEditField->clear();
    HojoEditField->clear();
    ContentEditField->clear();
    SelDatePopUpMenu->setFocus();
    if (t)
        t->ReloadAfterSave(QStringLiteral("定期収入・支出の設定データを登録しました。"));
}

// ---- keys, focus and the Edit menu ----

void InputTeikiSyusiWindow::keyPressEvent(QKeyEvent *e)
{
    // Covers both the main Return key and the keypad Enter. The event is accepted even when OK is
    // disabled, so QDialog's own handling of Return does not follow.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // OK only while the OK rule allows it.
        if (NyuryokuButton->isEnabled())
            NyuryokuButton->click();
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

bool InputTeikiSyusiWindow::eventFilter(QObject *o, QEvent *e)
{
    // whfocus tells the Edit menu which field is active: 43 for the content, 44 for the amount,
    // and -1 once one of the fields loses the focus. _EditSpecialCopy_Action and
    // Event_EnableMenuItems test the same numbers, so change them together.
    if (e->type() == QEvent::FocusIn) {
        if (o == ContentEditField)
            App.whfocus = 43;
        else if (o == KingakuEditField)
            App.whfocus = 44;
    } else if (e->type() == QEvent::FocusOut) {
        if (o == ContentEditField || o == KingakuEditField || o == HojoEditField)
            App.whfocus = -1;
    } else if (e->type() == QEvent::KeyPress && (o == KingakuEditField || o == HojoEditField)) {
        // The filter runs before the field takes the key, so this sees the text without it; the
        // textChanged handler checks again afterwards.
        kingakuCheck();
        auto *k = static_cast<QKeyEvent *>(e);
        // With "12" in the field, a capital O gives "120". setText emits textChanged, so OK and
        // the captions follow, and returning true keeps the letter from reaching the field.
        if (o == KingakuEditField && k->text() == QStringLiteral("O")) {
            // "O" stands for a zero: the "0" is appended and the letter dropped.
            KingakuEditField->setText(KingakuEditField->text() + QStringLiteral("0"));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Copies from the field named by whfocus. An empty selection leaves the clipboard as it was, and
// the command still counts as handled.
bool InputTeikiSyusiWindow::_EditSpecialCopy_Action()
{
    QString text;
    if (App.whfocus == 43)
        text = ContentEditField->selectedText();
    else if (App.whfocus == 44)
        text = KingakuEditField->selectedText();
    if (!text.isEmpty())
        Platform::setClipboardText(text);
    return true;
}

void InputTeikiSyusiWindow::Event_EnableMenuItems()
{
    EntryWindows::MenuStates m;
    // Select all needs only an active field, while copy also needs selected text in it. The copy
    // test matches the two fields _EditSpecialCopy_Action can read, so a field added there has to
    // be added here.
    m.EditSelAll = App.whfocus > 0;
    m.EditSpecialCopy = (App.whfocus == 43 && ContentEditField->hasSelectedText()) ||
                        (App.whfocus == 44 && KingakuEditField->hasSelectedText());
    m.apply();
}

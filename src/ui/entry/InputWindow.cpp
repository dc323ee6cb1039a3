// The income and expense window: its form, fonts, popups and fields.
#include "ui/entry/InputWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>

#include "core/GaikaSwitch.h"
#include "platform/Clipboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BankModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/TeikiEditorForm.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"

using EntryWindows::mainWindow;

namespace {
// RBtnSyuuSi_Action compares this colour with MainFontColor to tell whether a caption already
// carries a change mark.
QColor textColor(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}
} // namespace

// Event_Open is handed over as the open step, so callers get a window that has already chosen its
// mode and filled its popups. They must still ask openRefused(), because a refused opening returns
// a window all the same.
InputWindow &InputWindow::instance()
{
    return ImplicitInstance::instance([](InputWindow &w) { w.Event_Open(); });
}

InputWindow::InputWindow()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Closing also deletes the object, so a pointer kept by a caller does not outlive the close.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Floating);
    build();
    // Open across a switch of the decimal mode, the amount takes the new
    // form; what was typed stays (closing would drop it).
    EntryWindows::FollowGaikaSwitch(this, KingakuEditField, HojoEditField, [this] {
        // The numbers 76 and 120 are the same ones openSteps passes; change both places together.
        // In modify mode the stored row text is converted as well, because a modification writes
        // only over a row that equals IWStoredRow, and text in the old decimal form would no
        // longer match.
        TeikiEditorForm::showHojo(App.Gaika, KingakuEditField, SyousuuST, HojoEditField, 76, 120);
        if (modify())
            IWStoredRow = GaikaSwitch::SwitchedRowText(QStringLiteral("VededData"), IWStoredRow, App.Gaika);
    });
    EntryWindows::FollowTukaTanni(this, TanniST);
    AddMenuHandlers();
}

void InputWindow::AddMenuHandlers()
{
    // The handlers are bound by menu name, so these strings have to match the names the menu items
    // carry.
    Kit::bindMenu(this, QStringLiteral("MNext"), [this](int) { return _MNext_Action(); });
    Kit::bindMenu(this, QStringLiteral("MNow"), [this](int) { return _MNow_Action(); });
    Kit::bindMenu(this, QStringLiteral("MPrev"), [this](int) { return _MPrev_Action(); });
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    // The calculator command does nothing; no menu item carries its name.
    Kit::bindMenu(this, QStringLiteral("MDentaku"), [](int) {
        TomekariApp::DoDentaku();
        return false;
    });
    // Each run starts from a fresh MenuStates, so whatever Event_EnableMenuItems does not set
    // keeps that struct's default instead of the state of an earlier run.
    Kit::setMenuEnabler(this, [this] {
        EntryWindows::MenuStates m;
        Event_EnableMenuItems(m);
        m.apply();
    });
}

InputWindow::~InputWindow()
{
    // This covers a window destroyed without a close event; after an ordinary close the instance
    // has been detached before.
    detach(this);
}

void InputWindow::closeWindow()
{
    // Qt deletes a delete-on-close widget only after control returns to the event loop. Detaching
    // first makes an instance() call in that gap build a fresh window rather than return the
    // closing one.
    detach(this);
    Kit::closeWindow(this);
}

void InputWindow::closeEvent(QCloseEvent *e)
{
    // A close through the title bar does not pass through closeWindow, so the instance is detached
    // here too.
    detach(this);
    QWidget::closeEvent(e);
}

void InputWindow::build()
{
    // Title, captions and button texts set in build are provisional: openSteps replaces them
    // according to the mode.
    setWindowTitle(QStringLiteral("収入・支出入力"));
    setFixedSize(286, 333);

    const auto place = [this](QWidget *w, int l, int t, int wd, int h) {
        w->setParent(this);
        w->setGeometry(l, t, wd, h);
    };
    const auto popup = [&](int l, int t, int wd, int h) {
        auto *p = new Kit::PopupMenu(this);
        place(p, l, t, wd, h);
        return p;
    };
    // Both amount fields come from here, which is how they get the event filter that tracks focus
    // and handles the O key.
    const auto lineEdit = [&](int l, int t, int wd, int h) {
        auto *f = new QLineEdit(this);
        place(f, l, t, wd, h);
        f->installEventFilter(this);
        Common::setFontSize(f, 12);
        return f;
    };

    PMenuHimokuSyueki = popup(102, 190, 140, 20);
    PMenuHimokuSyueki->setObjectName(QStringLiteral("PMenuHimokuSyueki"));
    PMenuHimokuSyueki->hide();
    Common::setFontSize(PMenuHimokuSyueki, 12);
    KingakuEditField = lineEdit(102, 228, 76, 23);
    KingakuEditField->setObjectName(QStringLiteral("KingakuEditField"));
    TanniST = new QLabel(QStringLiteral("円"), this);
    place(TanniST, 232, 228, 23, 24);
    Common::setFontSize(TanniST, 12);
    NyuryokuButton = new QPushButton(this);
    NyuryokuButton->setObjectName(QStringLiteral("NyuryokuButton"));
    place(NyuryokuButton, 190, 293, 76, 20);
    NyuryokuButton->setEnabled(false);
    // The default flag takes effect by itself only inside a QDialog. This window is a plain
    // QWidget, so keyPressEvent does the pressing for Return.
    NyuryokuButton->setDefault(true);
    Common::setFontSize(NyuryokuButton, 12);
    PMenuKouza = popup(102, 82, 140, 20);
    PMenuKouza->setObjectName(QStringLiteral("PMenuKouza"));
    Common::setFontSize(PMenuKouza, 12);
    // The position in these arrays is the caption index used everywhere else: 0 description, 1
    // item, 2 amount, 3 account. Thus markLabel(3) colours the account caption, and openSteps
    // moves and renames the captions by the same numbers.
    const std::array<int, 4> capTops{120, 190, 228, 82};
    const std::array<const char *, 4> capTexts{"内容：", "費目：", "金額：", "口座："};
    for (int i = 0; i < 4; ++i) {
        capST[i] = new QLabel(QString::fromUtf8(capTexts[i]), this);
        place(capST[i], 11, capTops[i], 84, 21);
        capST[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Common::setFontName(capST[i], QStringLiteral("Hiragino Sans W3"));
        Common::setFontSize(capST[i], 12);
    }
    ContentEditField = new QPlainTextEdit(this);
    ContentEditField->setObjectName(QStringLiteral("ContentEditField"));
    place(ContentEditField, 102, 120, 140, 56);
    // Tab leaves the description for the next control instead of inserting a tab character.
    ContentEditField->setTabChangesFocus(true);
    ContentEditField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ContentEditField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ContentEditField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ContentEditField->installEventFilter(this);
    Common::setFontSize(ContentEditField, 12);
    CloseBtn = new QPushButton(QStringLiteral("閉じる"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    place(CloseBtn, 102, 293, 76, 20);
    // Hidden at first; openSteps shows it when an entry is being modified. While it is hidden, Esc
    // does nothing.
    CloseBtn->hide();
    Common::setFontSize(CloseBtn, 12);
    RBtnSyuuSi[0] = new QRadioButton(QStringLiteral("収入"), this);
    RBtnSyuuSi[0]->setObjectName(QStringLiteral("RBtnSyuuSi"));
    place(RBtnSyuuSi[0], 36, 29, 65, 20);
    RBtnSyuuSi[1] = new QRadioButton(QStringLiteral("支出"), this);
    RBtnSyuuSi[1]->setObjectName(QStringLiteral("RBtnSyuuSi"));
    place(RBtnSyuuSi[1], 125, 29, 65, 20);
    // This runs before the toggled handlers are connected, so no action follows. The remembered
    // kind is applied later, when Event_Open calls selectRadio.
    RBtnSyuuSi[1]->setChecked(true);
    PMenuKakusiKouza = popup(337, 61, 80, 20);
    PMenuKakusiKouza->setObjectName(QStringLiteral("PMenuKakusiKouza"));
    PMenuKakusiHimokuSyueki = popup(327, 130, 80, 20);
    PMenuKakusiHimokuSyueki->setObjectName(QStringLiteral("PMenuKakusiHimokuSyueki"));
    // Built at x 167, but RBtnSyuuSi_Action moves it onto the income popup at x 102 before showing
    // it, so the two take turns in one place.
    PMenuHimokuHiyo = popup(167, 190, 140, 20);
    PMenuHimokuHiyo->setObjectName(QStringLiteral("PMenuHimokuHiyo"));
    PMenuHimokuHiyo->hide();
    Common::setFontSize(PMenuHimokuHiyo, 12);
    PMenuKakusiHimokuHiyo = popup(347, 150, 80, 20);
    PMenuKakusiHimokuHiyo->setObjectName(QStringLiteral("PMenuKakusiHimokuHiyo"));
    // A twin holds, row for row, the database IDs of the names in its visible popup. It is only a
    // lookup table: hidden, outside the 286 wide form and not reachable by Tab. Adding or deleting
    // rows in one list without the other would attach names to wrong IDs.
    for (Kit::PopupMenu *twin : {PMenuKakusiKouza, PMenuKakusiHimokuSyueki, PMenuKakusiHimokuHiyo}) {
        twin->hide();
        twin->setFocusPolicy(Qt::NoFocus);
    }
    HojoEditField = lineEdit(190, 228, 34, 23);
    HojoEditField->setObjectName(QStringLiteral("HojoEditField"));
    HojoEditField->setPlaceholderText(QStringLiteral("00"));
    SyousuuST = new QLabel(QStringLiteral("."), this);
    place(SyousuuST, 180, 228, 10, 24);
    SyousuuST->setAlignment(Qt::AlignCenter);
    Common::setFontSize(SyousuuST, 12);

    // This chain follows the default layout. With App.intNyuryokuJunban at 1, openSteps moves the
    // account row to the bottom and links its last part anew.
    setTabOrder(RBtnSyuuSi[0], RBtnSyuuSi[1]);
    setTabOrder(RBtnSyuuSi[1], PMenuKouza);
    setTabOrder(PMenuKouza, ContentEditField);
    setTabOrder(ContentEditField, PMenuHimokuSyueki);
    setTabOrder(PMenuHimokuSyueki, PMenuHimokuHiyo);
    setTabOrder(PMenuHimokuHiyo, KingakuEditField);
    setTabOrder(KingakuEditField, HojoEditField);
    setTabOrder(HojoEditField, CloseBtn);
    setTabOrder(CloseBtn, NyuryokuButton);

    PMenuKouza->onChange = [this] { PMenuKouza_Change(); };
    PMenuHimokuSyueki->onChange = [this] { PMenuHimokuSyueki_Change(); };
    PMenuHimokuHiyo->onChange = [this] { PMenuHimokuHiyo_Change(); };
    for (int i = 0; i < 2; ++i) {
        // One click toggles both buttons, one off and one on; reacting only to the one switched on
        // runs the action once. radioFromCode_ keeps the handler quiet while selectRadio sets the
        // button.
        connect(RBtnSyuuSi[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !radioFromCode_)
                RBtnSyuuSi_Action(i);
        });
    }
    // Filling these fields from code emits textChanged as well, so loading a stored entry already
    // colours the amount caption; SetMainFont at the end of openSteps takes that colour off again.
    for (QLineEdit *f : {KingakuEditField, HojoEditField}) {
        connect(f, &QLineEdit::textChanged, this, [this] {
            kingakuCheck();
            if (modify())
                markLabel(2);
        });
        connect(f, &QLineEdit::selectionChanged, this, [this] { kingakuCheck(); });
        connect(f, &QLineEdit::cursorPositionChanged, this, [this] { kingakuCheck(); });
    }
    connect(ContentEditField, &QPlainTextEdit::textChanged, this, [this] {
        if (modify())
            markLabel(0);
    });
    connect(NyuryokuButton, &QPushButton::clicked, this, [this] { NyuryokuButton_Action(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtn_Action(); });
}

void InputWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    const QString font = AppearanceModule::MainFont;
    const int size = int(AppearanceModule::MainSize);
    const QList<QWidget *> named{RBtnSyuuSi[0],   RBtnSyuuSi[1],    PMenuKouza,       PMenuHimokuSyueki,
                                 PMenuHimokuHiyo, ContentEditField, KingakuEditField, HojoEditField,
                                 TanniST,         NyuryokuButton,   CloseBtn};
    for (QWidget *w : named)
        Common::setFontName(w, font);
    for (QWidget *w : {static_cast<QWidget *>(RBtnSyuuSi[0]), static_cast<QWidget *>(RBtnSyuuSi[1]),
                       static_cast<QWidget *>(PMenuKouza), static_cast<QWidget *>(PMenuHimokuSyueki),
                       static_cast<QWidget *>(PMenuHimokuHiyo), static_cast<QWidget *>(ContentEditField),
                       static_cast<QWidget *>(KingakuEditField), static_cast<QWidget *>(TanniST),
                       static_cast<QWidget *>(NyuryokuButton)})
        Common::setFontSize(w, size);
    for (QWidget *w : {static_cast<QWidget *>(ContentEditField), static_cast<QWidget *>(KingakuEditField),
                       static_cast<QWidget *>(HojoEditField), static_cast<QWidget *>(TanniST)})
        Common::setTextColor(w, AppearanceModule::MainFontColor);
    // An entry being modified gets its own window background, which sets it apart from a new one.
    // The test needs IWSyuseiID, so openSteps calls this method after the mode is decided.
    if (modify()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, AppearanceModule::MainBackSyuseiColor);
        setPalette(p);
        setAutoFillBackground(true);
        mainWindow().SetMainFont();
    }
    for (QWidget *w : {static_cast<QWidget *>(ContentEditField), static_cast<QWidget *>(KingakuEditField),
                       static_cast<QWidget *>(HojoEditField)})
        Common::setBackColor(w, AppearanceModule::MainBackColor);
    // Returning every caption to MainFontColor also wipes the change marks. At the end of
    // openSteps this removes the marks caused by loading; a call after the user has edited
    // something would remove the real ones too.
    for (QLabel *l : capST) {
        Common::setFontName(l, font);
        Common::setFontSize(l, size);
        Common::setTextColor(l, AppearanceModule::MainFontColor);
    }
}

// ---- popups ----

bool InputWindow::makeKouzaPupmenu()
{
    // An empty result means the accounts could not be read. NumsOfSisan then keeps its earlier
    // value, and the false result makes openSteps refuse the opening.
    const auto n = EntryWindows::FillKouzaPopups({PMenuKouza}, PMenuKakusiKouza);
    if (n)
        NumsOfSisan = *n;
    return n.has_value();
}

bool InputWindow::makeShishutuKomokuPM()
{
    // Visible lists and twins are emptied together, so an early return leaves no stale names or
    // IDs behind.
    for (Kit::PopupMenu *p : {PMenuHimokuSyueki, PMenuHimokuHiyo, PMenuKakusiHimokuSyueki, PMenuKakusiHimokuHiyo})
        p->DeleteAllRows();
    if (!operationDB::VededDB.isOpen())
        return false;
    const auto fill = [](const QString &sql, Kit::PopupMenu *visible, Kit::PopupMenu *twin, qint64 remembered) {
        QSqlQuery q(operationDB::VededDB);
        // The row to choose is only noted during the read and selected once the list is known to
        // be whole. With IDs 5, 9, 12 and 9 remembered, the count is 2 after the second row, so
        // chosen becomes 1. An ID that is not in the list leaves chosen at -1 and nothing is
        // selected here.
        int chosen = -1;
        bool read = q.exec(sql);
        while (read && q.next()) {
            visible->AddRow(q.value(1).toString());
            twin->AddRow(q.value(0).toString());
            if (q.value(0).toLongLong() == remembered && chosen < 0)
                chosen = visible->ListCount() - 1;
        }
        // next() returns false both at the end of the rows and on an error, so the end of the loop
        // alone does not prove that the list is complete.
        if (!read || !operationDB::ReadToEnd(q)) {
            // A list cut short is no list, and items that could not be read
            // are never offered as none.
            visible->DeleteAllRows();
            twin->DeleteAllRows();
            HanyoMessageModule::ReadBrokeOff(operationDB::ErrorText(q.lastError()));
            return false;
        }
        if (chosen >= 0)
            visible->setListIndex(chosen);
        return true;
    };
    // IS NOT also keeps rows whose Sakujo is NULL, which a plain <> 1 would drop. If the expense
    // items fail, the && skips the income items, so the user sees one message and not two.
    return fill(QStringLiteral("SELECT HiyoID, Kamoku FROM Hiyo WHERE Sakujo IS NOT 1 ORDER BY Junban;"),
                PMenuHimokuHiyo, PMenuKakusiHimokuHiyo, App.SelShiShutuKomoku) &&
           fill(QStringLiteral("SELECT SyuekiID, Kamoku FROM Syueki WHERE Sakujo IS NOT 1 ORDER BY Junban;"),
                PMenuHimokuSyueki, PMenuKakusiHimokuSyueki, App.SelSyuNyuKomoku);
}

QColor InputWindow::kindColor() const
{
    return RBtnSyuuSi[0]->isChecked() ? AppearanceModule::NenIriMojiColor : AppearanceModule::NenDeMojiColor;
}

// The colour follows the kind selected at the moment of the change; a later switch of the kind
// recolours the marks in RBtnSyuuSi_Action.
void InputWindow::markLabel(int index)
{
    Common::setTextColor(capST[index], kindColor());
}

void InputWindow::PMenuKouza_Change()
{
    // A modification only marks the caption, so it does not disturb the account remembered for new
    // entries. What is remembered is the row, not an ID, which is why openSteps checks it against
    // the list length and the separators before using it.
    if (modify())
        markLabel(3);
    else if (PMenuKouza->ListIndex() >= 0)
        BankModule::SelBank = PMenuKouza->ListIndex();
}

void InputWindow::PMenuHimokuSyueki_Change()
{
    // The colour is fixed because this popup holds income items only. For a new entry the ID is
    // remembered rather than the row, so the choice survives a reordering of the items.
    if (modify())
        Common::setTextColor(capST[1], AppearanceModule::NenIriMojiColor);
    else if (PMenuHimokuSyueki->ListIndex() >= 0)
        App.SelSyuNyuKomoku = EntryWindows::IDAt(PMenuKakusiHimokuSyueki, PMenuHimokuSyueki->ListIndex());
}

void InputWindow::PMenuHimokuHiyo_Change()
{
    // The expense counterpart: fixed expense colour when modifying, remembered expense ID for a
    // new entry.
    if (modify())
        Common::setTextColor(capST[1], AppearanceModule::NenDeMojiColor);
    else if (PMenuHimokuHiyo->ListIndex() >= 0)
        App.SelShiShutuKomoku = EntryWindows::IDAt(PMenuKakusiHimokuHiyo, PMenuHimokuHiyo->ListIndex());
}

void InputWindow::selectRadio(int index)
{
    {
        // setChecked emits nothing when the button is already on, so the action is called
        // explicitly below. The guard stops the toggled handler from running it a second time when
        // the button does change.
        QScopedValueRollback guard(radioFromCode_, true);
        RBtnSyuuSi[index]->setChecked(true);
    }
    RBtnSyuuSi_Action(index);
}

void InputWindow::RBtnSyuuSi_Action(int index)
{
    // The kind is stored in App in both modes, so loading an entry for modification also sets the
    // kind that Event_Open selects next time.
    if (index == 1) {
        PMenuHimokuHiyo->move(PMenuHimokuSyueki->x(), PMenuHimokuSyueki->y());
        App.SelRadioShiShutu = true;
        PMenuHimokuSyueki->hide();
        PMenuHimokuHiyo->show();
    } else {
        App.SelRadioShiShutu = false;
        PMenuHimokuHiyo->hide();
        PMenuHimokuSyueki->show();
    }
    // Event_Open calls selectRadio while IWSyuseiID is still -1, so that first call ends here and
    // marks nothing.
    if (!modify())
        return;
    const QColor c = index == 0 ? AppearanceModule::NenIriMojiColor : AppearanceModule::NenDeMojiColor;
    // Only captions already marked change colour. If the amount was edited as an expense and the
    // user switches to income, its mark turns to the income colour, while an untouched description
    // caption stays plain.
    for (QLabel *l : capST) {
        if (textColor(l) != AppearanceModule::MainFontColor)
            Common::setTextColor(l, c);
    }
    // The item caption is marked in any case, since another kind means another item list.
    Common::setTextColor(capST[1], c);
}

void InputWindow::selectKouza(qint64 kanjo, qint64 id)
{
    // Needs the twin and NumsOfSisan from makeKouzaPupmenu, so the popups must have been filled
    // before.
    PMenuKouza->setListIndex(EntryWindows::FindKouzaRow(PMenuKakusiKouza, NumsOfSisan, kanjo, id));
}

// ---- amount and description fields ----

void InputWindow::kingakuCheck()
{
    // Without this test, a late signal from one of the fields could enable the button again after
    // lockForm had disabled it.
    if (locked_) {
        NyuryokuButton->setEnabled(false);
        return;
    }
    // Only the presence of text counts here, not whether it is a number. The decimal field counts
    // in decimal mode alone: an empty amount with 50 in the decimal field is given when App.Gaika
    // is on and not given when it is off.
    const bool given = !KingakuEditField->text().isEmpty() || (App.Gaika && !HojoEditField->text().isEmpty());
    bool on;
    if (PMenuKouza->ListIndex() < 0)
        on = false;
    else if (RBtnSyuuSi[0]->isChecked() && PMenuHimokuSyueki->ListIndex() >= 0)
        on = given;
    else if (PMenuHimokuHiyo->ListIndex() < 0)
        on = false;
    else
        on = given;
    NyuryokuButton->setEnabled(on);
}

bool InputWindow::eventFilter(QObject *o, QEvent *e)
{
    // App.whfocus tells the menu code where the cursor is: 4 for the amount fields, 3 for the
    // description, -1 once the focus leaves them.
    if (o == KingakuEditField || o == HojoEditField) {
        if (e->type() == QEvent::FocusIn) {
            App.whfocus = 4;
        } else if (e->type() == QEvent::FocusOut) {
            App.whfocus = -1;
        } else if (e->type() == QEvent::KeyPress) {
            kingakuCheck();
            auto *k = static_cast<QKeyEvent *>(e);
            // A capital O typed for a zero enters 0 instead. Returning true consumes the key, so
            // the letter itself does not reach the field.
            if (k->text().startsWith(QLatin1Char('O'))) {
                auto *f = static_cast<QLineEdit *>(o);
                f->setText(f->text() + QLatin1Char('0'));
                return true;
            }
        }
    } else if (o == ContentEditField) {
        if (e->type() == QEvent::FocusIn)
            App.whfocus = 3;
        else if (e->type() == QEvent::FocusOut)
            App.whfocus = -1;
    }
    return QWidget::eventFilter(o, e);
}

// Return pushes the default button while it can be pressed (the description
// area keeps Return for its line breaks); Esc the cancel button while shown.
void InputWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (NyuryokuButton->isEnabled() && !NyuryokuButton->isHidden())
            NyuryokuButton->click();
        // Return ends here even when the button is disabled; it is not passed on to the base
        // class.
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        if (CloseBtn->isEnabled() && !CloseBtn->isHidden())
            CloseBtn->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- menus ----

void InputWindow::Event_EnableMenuItems(EntryWindows::MenuStates &m) const
{
    // Copy is offered only for a selection in the field that App.whfocus names, the same test
    // _EditSpecialCopy_Action uses to pick its text.
    if (App.whfocus == 3)
        m.EditSpecialCopy = !ContentEditField->textCursor().selectedText().isEmpty();
    else if (App.whfocus == 4)
        m.EditSpecialCopy = !KingakuEditField->selectedText().isEmpty();
    else
        m.EditSpecialCopy = false;
    m.EditSelAll = true;
    // Page moves are offered for a new entry only, because it is booked on the main window's page
    // date; a modified entry brings its own date from the stored row.
    if (IWSyuseiID == -1)
        m.MPrev = m.MNext = m.MNow = true;
}

bool InputWindow::_MNext_Action()
{
    // The second argument gives the direction: false goes forward, true in _MPrev_Action goes
    // back, both by the interval chosen in App.SelInterval.
    mainWindow().GoPrevNext(App.SelInterval, false);
    return false;
}

bool InputWindow::_MPrev_Action()
{
    mainWindow().GoPrevNext(App.SelInterval, true);
    return false;
}

bool InputWindow::_MNow_Action()
{
    mainWindow().GoToday();
    return false;
}

bool InputWindow::_EditSpecialCopy_Action()
{
    QString text;
    if (App.whfocus == 3)
        text = ContentEditField->textCursor().selectedText();
    else if (App.whfocus == 4)
        text = KingakuEditField->selectedText();
    // With nothing selected, the clipboard keeps what it held.
    if (!text.isEmpty())
        Platform::setClipboardText(text);
    return false;
}

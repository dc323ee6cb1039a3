// The transfer window: its form, fonts, popups, swap and amount fields.
#include "ui/entry/InPutYobaraiWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "core/GaikaSwitch.h"
#include "platform/Clipboard.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/TeikiEditorForm.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/kit/WindowRegistry.h"

using EntryWindows::mainWindow;

// Builds the transfer form and turns edits into preview runs. A change of either popup or of the
// amount fields ends in CalcKariZan(), which rebuilds the balance list, picks the window height
// and decides whether OK may be pressed. The sign of IYWSyuseiID steers the handlers: above 0 a
// stored transfer is being modified, so a change only recolours its label, while for a new
// transfer the chosen rows are remembered in App for the next opening. Construction wires the
// widgets first; Event_Open() then fills them. App.whfocus links the focus events to the edit
// items of the menu.
InPutYobaraiWindow &InPutYobaraiWindow::instance()
{
    return ImplicitInstance::instance([](InPutYobaraiWindow &w) { w.Event_Open(); });
}

InPutYobaraiWindow::InPutYobaraiWindow()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Closing deletes the window, so a pointer to it must not be kept past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Floating);
    // The widgets must exist before the calls below, which are handed GakuEditField, HojoEditField
    // and TanniSt.
    build();
    // Open across a switch of the decimal mode, the amount takes the new
    // form; what was typed stays (closing would drop it).
    EntryWindows::FollowGaikaSwitch(this, GakuEditField, HojoEditField, [this] {
        TeikiEditorForm::showHojo(App.Gaika, GakuEditField, SyousuuST, HojoEditField, 92, 140);
        // The remembered amount and row text are converted along with the fields. The preview
        // takes maeGaku back out of the balances, so a figure left in the old form would give
        // wrong results, and a modification is only written over a row that still matches
        // maeStoredRow. CalcKariZan() comes last because it reads the converted values.
        if (modify()) {
            maeGaku = GaikaSwitch::Convert(maeGaku, App.Gaika);
            maeStoredRow = GaikaSwitch::SwitchedRowText(QStringLiteral("VededData"), maeStoredRow, App.Gaika);
        }
        CalcKariZan();
    });
    EntryWindows::FollowTukaTanni(this, TanniSt);
    AddMenuHandlers();
}

void InPutYobaraiWindow::AddMenuHandlers()
{
    Kit::bindMenu(this, QStringLiteral("MNext"), [this](int) { return _MNext_Action(); });
    Kit::bindMenu(this, QStringLiteral("MNow"), [this](int) { return _MNow_Action(); });
    Kit::bindMenu(this, QStringLiteral("MPrev"), [this](int) { return _MPrev_Action(); });
    // The copy item is offered for a selected amount, so it copies it.
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    // The states start from a fresh MenuStates on each call, so an item that
    // Event_EnableMenuItems() leaves alone falls back to its default instead of keeping its last
    // state.
    Kit::setMenuEnabler(this, [this] {
        EntryWindows::MenuStates m;
        Event_EnableMenuItems(m);
        m.apply();
    });
}

InPutYobaraiWindow::~InPutYobaraiWindow()
{
    // A close has already detached the window in closeEvent() before the deletion gets here, so
    // detach() is called more than once for one window; this call covers a deletion without a
    // close.
    detach(this);
}

void InPutYobaraiWindow::closeWindow()
{
    detach(this);
    Kit::closeWindow(this);
}

void InPutYobaraiWindow::closeEvent(QCloseEvent *e)
{
    detach(this);
    QWidget::closeEvent(e);
}

// The user can't resize the window; only the preview switches its height
// between the two that show or hide the balance list.
void InPutYobaraiWindow::setWindowHeight(int h)
{
    // The old size has to be taken before setFixedSize(), since keepWholeOnScreen() works out the
    // growth from it. While build() runs, the window is not yet visible and is not moved.
    const QSize before = size();
    setFixedSize(350, h);
    // Grown for the preview near the screen's bottom, it moves up as far as
    // the growth took it past the edge, to keep its buttons on the screen;
    // where the user put it partly off the screen, it stays there.
    if (isVisible())
        Kit::keepWholeOnScreen(this, before);
}

void InPutYobaraiWindow::build()
{
    setWindowTitle(QStringLiteral("入出金入力"));
    setWindowHeight(kMaxHeight);

    const QString hiragino = QStringLiteral("Hiragino Sans W3");
    const auto label = [&](const QString &text, int l, int t, int w, int h, bool right, int size, bool named) {
        auto *lb = new QLabel(text, this);
        lb->setGeometry(l, t, w, h);
        if (right)
            lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With named false the label keeps the default font family; only the decimal point
        // SyousuuST is made that way.
        if (named)
            Common::setFontName(lb, hiragino);
        Common::setFontSize(lb, size);
        return lb;
    };
    const auto popup = [&](int l, int t, int w, int h) {
        auto *p = new Kit::PopupMenu(this);
        p->setGeometry(l, t, w, h);
        Common::setFontName(p, hiragino);
        Common::setFontSize(p, 12);
        return p;
    };
    const auto field = [&](int l, int t, int w, int h) {
        auto *f = new QLineEdit(this);
        f->setGeometry(l, t, w, h);
        f->installEventFilter(this);
        Common::setFontName(f, hiragino);
        Common::setFontSize(f, 12);
        return f;
    };

    YajiSt = label(QStringLiteral("出金元："), 11, 39, 80, 20, true, 11, true);
    YajiSt->setObjectName(QStringLiteral("YajiSt"));
    TanniSt = label(QStringLiteral("円"), 260, 149, 50, 20, false, 11, true);
    TanniSt->setObjectName(QStringLiteral("TanniSt"));
    GakuEditField = field(101, 148, 97, 22);
    GakuEditField->setObjectName(QStringLiteral("GakuEditField"));
    OKBtn = new QPushButton(QStringLiteral("記帳"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(250, 208, 80, 20);
    OKBtn->setEnabled(false);
    OKBtn->setDefault(true);
    Common::setFontSize(OKBtn, 11);
    MotoPopupMenu = popup(100, 39, 148, 20);
    MotoPopupMenu->setObjectName(QStringLiteral("MotoPopupMenu"));
    SakiPopupMenu = popup(100, 94, 148, 20);
    SakiPopupMenu->setObjectName(QStringLiteral("SakiPopupMenu"));
    YajiSt1 = label(QStringLiteral("入金先："), 11, 94, 80, 20, true, 11, true);
    YajiSt1->setObjectName(QStringLiteral("YajiSt1"));
    YajiSt2 = label(QStringLiteral("金額："), 11, 149, 80, 20, true, 11, true);
    YajiSt2->setObjectName(QStringLiteral("YajiSt2"));
    CloseBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(153, 207, 85, 20);
    // Hidden for a new transfer; Event_Open() shows it when modifying. keyPressEvent() lets Escape
    // work only while it is shown.
    CloseBtn->hide();
    Common::setFontSize(CloseBtn, 11);
    lblFrom = label(QStringLiteral("から出金"), 260, 39, 80, 20, false, 11, true);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    lblTo = label(QStringLiteral("へ入金"), 260, 94, 80, 20, false, 11, true);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    // Never shown, and placed beyond the 350 pixel width. makeKouzaPopupMenu() fills it together
    // with the two visible popups, and Event_Open() looks up stored accounts in it.
    KakusiPmenu = new Kit::PopupMenu(this);
    KakusiPmenu->setObjectName(QStringLiteral("KakusiPmenu"));
    KakusiPmenu->setGeometry(414, 33, 80, 20);
    KakusiPmenu->hide();
    KakusiPmenu->setFocusPolicy(Qt::NoFocus);
    // A label acting as a button: it takes the focus by click and Tab, and eventFilter() turns its
    // mouse and key presses into a swap.
    PBtnIrekae = new QLabel(QStringLiteral("▲\n▼"), this);
    PBtnIrekae->setGeometry(158, 69, 28, 16);
    PBtnIrekae->setAlignment(Qt::AlignCenter);
    PBtnIrekae->setFocusPolicy(Qt::StrongFocus);
    PBtnIrekae->installEventFilter(this);
    Common::setFontSize(PBtnIrekae, 6);
    HojoEditField = field(208, 148, 34, 22);
    HojoEditField->setObjectName(QStringLiteral("HojoEditField"));
    HojoEditField->setPlaceholderText(QStringLiteral("00"));
    SyousuuST = label(QStringLiteral("."), 198, 148, 10, 24, false, 12, false);
    SyousuuST->setObjectName(QStringLiteral("SyousuuST"));
    SyousuuST->setAlignment(Qt::AlignCenter);
    LBJikkougo = new Kit::ListBox(this);
    LBJikkougo->setObjectName(QStringLiteral("LBJikkougo"));
    // The list starts at 282 and its caption lblJikkou at 259, both below kMinHeight (248).
    // Shrinking the window is therefore enough to hide them, and no hide() is needed; moving
    // either above 248 would leave it visible without a preview.
    LBJikkougo->setGeometry(49, 282, 261, 86);
    // A first layout only: SetMainFont() replaces it with the five columns that CalcKariZan()
    // fills.
    LBJikkougo->setColumnCount(3);
    LBJikkougo->setHasHeading(true);
    LBJikkougo->setHeadings({QStringLiteral("口座"), QStringLiteral("実行前"), QStringLiteral("実行後")});
    LBJikkougo->setFocusPolicy(Qt::NoFocus);
    // The rows stay in the order CalcKariZan() sorts them, assets before liabilities.
    LBJikkougo->setHeaderSorts(false);
    Common::setFontName(LBJikkougo, hiragino);
    Common::setFontSize(LBJikkougo, 9);
    lblJikkou = label(QStringLiteral("実行により変動する各口座の金額"), 49, 259, 192, 20, false, 11, true);
    lblJikkou->setObjectName(QStringLiteral("lblJikkou"));

    setTabOrder(MotoPopupMenu, PBtnIrekae);
    setTabOrder(PBtnIrekae, SakiPopupMenu);
    setTabOrder(SakiPopupMenu, GakuEditField);
    setTabOrder(GakuEditField, HojoEditField);
    setTabOrder(HojoEditField, CloseBtn);
    setTabOrder(CloseBtn, OKBtn);

    MotoPopupMenu->onChange = [this] { MotoPopupMenu_Change(); };
    SakiPopupMenu->onChange = [this] { SakiPopupMenu_Change(); };
    // One keystroke can raise several of these signals, so the preview may run more than once for
    // it. That does no harm, as CalcKariZan() empties the list and builds it anew each time.
    for (QLineEdit *f : {GakuEditField, HojoEditField}) {
        connect(f, &QLineEdit::textChanged, this, [this] { amountChanged(); });
        connect(f, &QLineEdit::selectionChanged, this, [this] { amountChanged(); });
        connect(f, &QLineEdit::cursorPositionChanged, this, [this] { amountChanged(); });
    }
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Action(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtn_Action(); });

    // Asset rows and liability rows in their own shades; the account and the
    // before-balance columns alternate in opposite phase.
    LBJikkougo->onCellBackgroundPaint = [this](Kit::CellPaint &c) {
        QColor color = c.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
        // Column 0 holds the key made by CalcKariZan(), whose first character is 1 for an asset
        // and 2 for a liability. Rows past the last have no key and keep the plain stripes.
        if (c.row < LBJikkougo->ListCount() && (c.column == 2 || c.column == 3)) {
            const bool asset = LBJikkougo->Cell(c.row, 0).startsWith(QLatin1Char('1'));
            // Gives a checkerboard: in row 0 the name (column 2) takes the main shade and the
            // balance (column 3) the Sub shade; in row 1 it is the other way round.
            const bool first = (c.row % 2 == 0) == (c.column == 2);
            if (asset)
                color = first ? AppearanceModule::BackColorSisan : AppearanceModule::BackColorSisanSub;
            else
                color = first ? AppearanceModule::BackColorHusai : AppearanceModule::BackColorHusaiSub;
        }
        c.fill(color);
        return false;
    };
    LBJikkougo->onCellTextPaint = [this](Kit::CellPaint &c) {
        if (LBJikkougo->ListCount() == 0 || c.row >= LBJikkougo->ListCount())
            return false;
        QColor color = AppearanceModule::NenZanMojiColor;
        const QString key = LBJikkougo->Cell(c.row, 0);
        if (key.startsWith(QLatin1Char('1')))
            color = AppearanceModule::NenIriMojiColor;
        else if (key.startsWith(QLatin1Char('2')))
            color = AppearanceModule::NenDeMojiColor;
        c.g.setPen(color);
        return false;
    };
}

void InPutYobaraiWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    // While the main window is in modification mode, the form takes the modification background.
    // Without autoFillBackground the palette colour might not be painted.
    if (mainWindow().BoolSyuseiIdou()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, AppearanceModule::MainBackSyuseiColor);
        setPalette(p);
        setAutoFillBackground(true);
        mainWindow().SetMainFont();
    }
    for (QWidget *w :
         {static_cast<QWidget *>(GakuEditField), static_cast<QWidget *>(HojoEditField),
          static_cast<QWidget *>(MotoPopupMenu), static_cast<QWidget *>(OKBtn), static_cast<QWidget *>(SakiPopupMenu),
          static_cast<QWidget *>(YajiSt), static_cast<QWidget *>(YajiSt1), static_cast<QWidget *>(YajiSt2),
          static_cast<QWidget *>(lblFrom), static_cast<QWidget *>(lblTo), static_cast<QWidget *>(TanniSt),
          static_cast<QWidget *>(CloseBtn), static_cast<QWidget *>(PBtnIrekae)})
        Common::setFontName(w, AppearanceModule::MainFont);
    Common::setBackColor(GakuEditField, AppearanceModule::MainBackColor);
    Common::setBackColor(HojoEditField, AppearanceModule::MainBackColor);
    // The default unit. When a stored transfer is opened, Event_Open() later overwrites it with
    // the unit of that transfer's currency, so this must run before it.
    TanniSt->setText(App.TukaTanni);
    LBJikkougo->setColumnCount(5);
    // Column 0 gets no width: it carries the row key, which the paint handlers read but the user
    // does not see.
    LBJikkougo->setColumnWidths(QStringLiteral("0,*"));
    // The balances before and after show whole; the account names give up
    // the room.
    LBJikkougo->setColumnKeptWhole(3, true);
    LBJikkougo->setColumnKeptWhole(4, true);
    LBJikkougo->setHeadings(
        {QString(), QStringLiteral(" "), QStringLiteral("口座"), QStringLiteral("実行前"), QStringLiteral("実行後")});
    // Applies to the columns as a whole; CalcKariZan() then sets the balance cells of each row to
    // the right.
    for (int c = 1; c <= 4; ++c)
        LBJikkougo->setColumnAlignment(c, Kit::ListBox::Align::Center);
    lblJikkou->setText(mainWindow().BoolSyuseiIdou() ? QStringLiteral("修正実行により変動する各口座の金額")
                                                     : QStringLiteral("記帳実行により変動する各口座の金額"));
}

bool InPutYobaraiWindow::makeKouzaPopupMenu()
{
    const auto n = EntryWindows::FillKouzaPopups({MotoPopupMenu, SakiPopupMenu}, KakusiPmenu);
    // On failure NumsOfSisan keeps its old value, so it must not be used after a false return. It
    // goes with the popup rows: CalcKariZan() compares row numbers with it to word the labels, and
    // FindKouzaRow() takes it too.
    if (n)
        NumsOfSisan = *n;
    return n.has_value();
}

void InPutYobaraiWindow::MotoPopupMenu_Change()
{
    // A modification marks its label as touched and leaves App.intMMoto alone, so that editing an
    // old transfer does not alter the account preset for the next new one.
    if (modify())
        Common::setTextColor(YajiSt, AppearanceModule::NenDeMojiColor);
    else
        App.intMMoto = MotoPopupMenu->ListIndex();
    CalcKariZan();
}

void InPutYobaraiWindow::SakiPopupMenu_Change()
{
    if (modify())
        Common::setTextColor(YajiSt1, AppearanceModule::NenIriMojiColor);
    else
        App.intMSaki = SakiPopupMenu->ListIndex();
    CalcKariZan();
}

void InPutYobaraiWindow::PBtnIrekae_Swap()
{
    if (!PBtnIrekae->isEnabled())
        return;
    // Both rows are read before either popup is set; otherwise the first setListIndex() would lose
    // the paying row. Rows 2 and 5 become 5 and 2.
    const int a = MotoPopupMenu->ListIndex();
    const int b = SakiPopupMenu->ListIndex();
    MotoPopupMenu->setListIndex(b);
    SakiPopupMenu->setListIndex(a);
}

void InPutYobaraiWindow::amountChanged()
{
    if (modify())
        Common::setTextColor(YajiSt2, AppearanceModule::NenDeMojiColor);
    CalcKariZan();
}

bool InPutYobaraiWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == PBtnIrekae) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            PBtnIrekae_Swap();
            break;
        case QEvent::Enter:
            Common::setTextColor(PBtnIrekae, AppearanceModule::MouseEnterColor);
            break;
        case QEvent::Leave:
            Common::setTextColor(PBtnIrekae, AppearanceModule::MainFontColor);
            break;
        default:
            break;
        }
    } else if (o == GakuEditField || o == HojoEditField) {
        // The value 54 says that GakuEditField has the focus; the menu code below tests for it.
        // Moving here from HojoEditField ends at 54, because Qt delivers the FocusOut of the old
        // field first.
        if (e->type() == QEvent::FocusIn && o == GakuEditField) {
            App.whfocus = 54;
        } else if (e->type() == QEvent::FocusOut) {
            App.whfocus = -1;
        } else if (e->type() == QEvent::KeyPress) {
            // Return books, once, and only while OK can be pressed.
            const auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (OKBtn->isEnabled())
                    OKBtn->click();
                // The key is consumed even while OK is disabled. Passed on, it could travel from
                // the field up to keyPressEvent() and click OK a second time.
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void InPutYobaraiWindow::keyPressEvent(QKeyEvent *e)
{
    // A default button answers Return by itself only inside a QDialog. This window is a plain
    // QWidget, so it has to click OK here.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (OKBtn->isEnabled())
            OKBtn->click();
        return;
    }
    // In a new transfer CloseBtn is hidden, so Escape is swallowed without effect; in a
    // modification it cancels.
    if (e->key() == Qt::Key_Escape) {
        if (CloseBtn->isEnabled() && !CloseBtn->isHidden())
            CloseBtn->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- menus ----

void InPutYobaraiWindow::Event_EnableMenuItems(EntryWindows::MenuStates &m) const
{
    if (App.whfocus > 0)
        m.EditSelAll = true;
    if (App.whfocus == 54)
        m.EditSpecialCopy = !GakuEditField->selectedText().isEmpty();
    // Moving the main window to another period is offered only for a new transfer. The value 0,
    // held until Event_Open() has chosen a mode, does not enable it either.
    if (IYWSyuseiID == -1)
        m.MPrev = m.MNext = m.MNow = true;
}

bool InPutYobaraiWindow::_MNext_Action()
{
    mainWindow().GoPrevNext(App.SelInterval, false);
    return false;
}

bool InPutYobaraiWindow::_MPrev_Action()
{
    // The second argument gives the direction: true goes back, false goes forward by
    // App.SelInterval.
    mainWindow().GoPrevNext(App.SelInterval, true);
    return false;
}

bool InPutYobaraiWindow::_MNow_Action()
{
    mainWindow().GoToday();
    return false;
}

bool InPutYobaraiWindow::_EditSpecialCopy_Action()
{
    // The selection is tested again, so that an empty one does not replace what the clipboard
    // holds.
    if (App.whfocus == 54 && !GakuEditField->selectedText().isEmpty())
        Platform::setClipboardText(GakuEditField->selectedText());
    return false;
}

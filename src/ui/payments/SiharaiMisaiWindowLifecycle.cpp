// The outstanding-payments window's one instance, what its openers set, and
// its open, activate, close and menu-enabling steps; the binding of the
// controls' handlers.
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookShownAnew.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/RectangleControl.h"
#include "ui/payments/SiharaiMisaiWindow.h"

// The steps depend on each other: buildControls makes the controls whose pointers bindHandlers
// fills in, and Event_Open comes last because it already reads the detail list and writes to the
// labels.
SiharaiMisaiWindow::SiharaiMisaiWindow()
{
    setObjectName(QStringLiteral("SiharaiMisaiWindow"));
    setWindowTitle(QStringLiteral("支払未済一覧"));
    // Closing also frees the object, so what must outlast the window is stored elsewhere, as
    // NoteSettings does with the position and size.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    Kit::menus().createMenuBar(this);
    buildControls();
    bindHandlers();
    // Minimum and maximum width are equal, so only the height can change. Qt also holds later
    // resize calls to these limits: a stored size of 900 by 300 would come out as 770 by 400.
    setMinimumSize(770, 400);
    setMaximumSize(770, 32000);
    resize(770, 456);
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    // Every amount listed is read again in the book's unit, so that 支払
    // pays what the book holds.
    BookAnew::OnChange(this, [this](const BookAnew::Change &c) {
        // With delete-on-close the object lives on for a moment after closing, so a change of the
        // book may still reach it; closed_ keeps it from reading the lists again then.
        if (c.amounts && !closed_)
            ShowAnew();
    });
    Event_Open();
}

SiharaiMisaiWindow::~SiharaiMisaiWindow()
{
    // closeEvent has normally detached the window already. This call covers a window destroyed
    // without a close event, so detach has to accept the same window twice.
    detach(this);
}

void SiharaiMisaiWindow::Open(const SiharaiModule::WindowRequest &request)
{
    // The opening is one action: a failure that its refresh and the first
    // group's detail both meet is said once.
    HanyoMessageModule::OneAction action;
    // The refresh below covers any change noted so far. Were the flag left set, the activation
    // that follows bringToFront could run GamenKousin a second time through Event_Activate.
    SiharaiModule::BoolSiharaiSyuseiAri = false;
    SiharaiMisaiWindow &w = instance();
    // The request's values replace those of an earlier opener and have to be in place before
    // GamenKousin, so that the refresh works with this request.
    w.intMisai = request.intMisai;
    w.intTourai = request.intTourai;
    w.StrHiduke = request.StrHiduke;
    w.intHusai = request.intHusai;
    w.intSisan = request.intSisan;
    w.GamenKousin();
    if (request.showHint) {
        w.PCardJikkou->setVisible(true);
        w.Label17->setVisible(true);
    }
    w.setWindowTitle(request.title);
    Kit::windows().bringToFront(&w);
    // The count is tested after the refresh, when it is that of the new rows; with an empty list
    // nothing is selected.
    if (request.selectFirstSummaryRow && w.LBMisaiSummary->ListCount() > 0)
        w.LBMisaiSummary->setListIndex(0);
    // The menu entry is ticked by window title, so the request's title has to be set before these
    // two calls.
    WindowModule::RemakeWinMenu(&w);
    WindowModule::TukeruCheckWinMenu(w.windowTitle());
}

void SiharaiMisaiWindow::bindHandlers()
{
    LBMisaiSummary->onChange = [this] { LBMisaiSummary_Change(); };
    LBMisaiSummary->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return LBMisaiSummary_CellBackgroundPaint(p); };
    LBMisaiSummary->onCellTextPaint = [this](Kit::CellPaint &p) { return LBMisaiSummary_CellTextPaint(p); };
    LBMisaiSyukeiHusai->onCellBackgroundPaint = [this](Kit::CellPaint &p) {
        return LBMisaiSyukeiHusai_CellBackgroundPaint(p);
    };
    LBMisaiSyukeiHusai->onChange = [this] { LBMisaiSyukeiHusai_Change(); };
    LBMisaiSyukeiSisan->onCellBackgroundPaint = [this](Kit::CellPaint &p) {
        return LBMisaiSyukeiSisan_CellBackgroundPaint(p);
    };
    LBMisaiSyukeiSisan->onChange = [this] { LBMisaiSyukeiSisan_Change(); };
    Label5->onMouseDown = [this](const Kit::Press &) { return Label5_MouseDown(); };
    LBMeisaiMidasi->onChange = [this] { LBMeisaiMidasi_Change(); };
    LBMeisaiMidasi->onCellClick = [this](int r, int c, int, int) { return LBMeisaiMidasi_CellClick(r, c); };
    LBMeisaiMidasi->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return LBMeisaiMidasi_CellBackgroundPaint(p); };
    LBMisaiMeisai->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return LBMisaiMeisai_CellBackgroundPaint(p); };
    LBMisaiMeisai->onCellAction = [this](int r, int c) { LBMisaiMeisai_CellAction(r, c); };
    LBMisaiMeisai->onCellTextPaint = [this](Kit::CellPaint &p) { return LBMisaiMeisai_CellTextPaint(p); };
    LBMisaiMeisai->onChange = [this] { LBMisaiMeisai_Change(); };
    LBMisaiMeisai->onGotFocus = [this] { LBMisaiMeisai_GotFocus(); };
    PCardJikkou->onMouseDown = [this](int, int) { return PCardJikkou_MouseDown(); };
    PMHenkouSisan->onChange = [this] { PMHenkouSisan_Change(); };
    connect(PBSiharaibiHenkou, &QPushButton::clicked, this, [this] { PBSiharaibiHenkou_Action(); });
    // Each lambda copies i, since a reference to it would dangle once the loop ends. A single edit
    // can raise both signals, so dateEF_Event may run more than once for it.
    for (int i = 0; i < 3; ++i) {
        dateEF_[i]->installEventFilter(this);
        connect(dateEF_[i], &QLineEdit::selectionChanged, this, [this, i] { dateEF_Event(i); });
        connect(dateEF_[i], &QLineEdit::textChanged, this, [this, i] { dateEF_Event(i); });
    }
    connect(PBJikkou, &QPushButton::clicked, this, [this] { PBJikkou_Action(); });
    connect(PBSakujo, &QPushButton::clicked, this, [this] { PBSakujo_Action(); });
    // Unlike clicked, stateChanged also fires when code alters the box, so setting it from the
    // program runs CBCheckAll_Action too.
    connect(CBCheckAll, &QCheckBox::stateChanged, this, [this] { CBCheckAll_Action(); });
    PMHusai->onChange = [this] { PMHusai_Change(); };
    PMHiduke->onChange = [this] { PMHiduke_Change(); };
    PMSisan->onChange = [this] { PMSisan_Change(); };
}

void SiharaiMisaiWindow::Event_EnableMenuItems()
{
    // An item that the lookup does not find is skipped.
    for (const char *name : {"MWMinimize", "MClose"})
        if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
            item->setEnabled(true);
}

void SiharaiMisaiWindow::Event_Open()
{
    // Replaces the constructor's default size with the one kept in App by NoteSettings.
    move(int(App.MisaiWinLeft), int(App.MisaiWinTop));
    resize(int(App.MisaiWinWidth), int(App.MisaiWinHeight));
    if (LBMisaiMeisai->ListCount() == 0) {
        ResetMeisai();
        Common::setTextColor(Label4, AppearanceModule::TxtColorKyoutyou);
        Label16->setVisible(true);
        // The hint quotes Label4's own text, so it keeps matching if that caption is changed.
        Label16->setText(QStringLiteral("←") + Label4->text() + QStringLiteral("から明細表示したい支払日、口座等を") +
                         QStringLiteral("\n　選択してください。"));
    }
}

void SiharaiMisaiWindow::NoteSettings()
{
    // x() and y() include the window frame, as move() expects, while width() and height() leave it
    // out, as resize() does. Mixing in frameGeometry or geometry values would make the window
    // shift or grow at each reopening.
    App.MisaiWinTop = y();
    App.MisaiWinLeft = x();
    App.MisaiWinHeight = height();
    App.MisaiWinWidth = width();
}

void SiharaiMisaiWindow::Event_Close()
{
    NoteSettings();
    // The entry is removed by title, so the title must still be the one the menu was made with.
    WindowModule::DelWinMenu(windowTitle());
}

void SiharaiMisaiWindow::Event_Activate()
{
    HanyoMessageModule::OneAction action;
    // A refresh asked for through the flag waits until the window becomes active; without the
    // flag, activation only moves the tick in the window menu.
    if (SiharaiModule::BoolSiharaiSyuseiAri)
        GamenKousin();
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

bool SiharaiMisaiWindow::event(QEvent *e)
{
    // A closing window can still get activation events before it is deleted. Without the closed_
    // test, Event_Activate could refresh it and look for the menu entry that Event_Close has
    // removed. The base class still gets every event.
    if (e->type() == QEvent::WindowActivate && !closed_)
        Event_Activate();
    else if (e->type() == QEvent::WindowDeactivate && !closed_)
        Event_Deactivate();
    return QMainWindow::event(e);
}

void SiharaiMisaiWindow::closeEvent(QCloseEvent *e)
{
    if (!closed_) {
        // Set before Event_Close, so that events raised during the closing steps already find the
        // window closed. A second close event skips the steps and is merely accepted.
        closed_ = true;
        Event_Close();
        detach(this);
    }
    e->accept();
}

// The preferences window's frame: creation, the opener, page switching with
// the height of each page, the window's events and the wiring of every
// control to its handler.
#include "ui/settings/SettingWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <utility>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookShownAnew.h"
#include "storage/AppearanceModule.h"
#include "storage/GraphColorModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingHooks.h"

namespace {

// Runs the dialog modally through Kit::execModal. On cancel it returns before chosen is written,
// so the caller's colour is untouched; after an accept chosen holds the picked colour and the
// result says whether it is valid.
bool pickColorWithDialog(const QString &prompt, const QColor &start, QColor &chosen)
{
    QColorDialog dlg(start);
    dlg.setWindowTitle(prompt);
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    if (Kit::execModal(dlg) != QDialog::Accepted)
        return false;
    chosen = dlg.selectedColor();
    return chosen.isValid();
}

} // namespace

std::function<bool(const QString &, const QColor &, QColor &)> SettingWindow::pickColor = pickColorWithDialog;
std::function<QStringList()> SettingWindow::installedFonts = [] { return QFontDatabase::families(); };

SettingWindow::SettingWindow()
{
    setObjectName(QStringLiteral("SettingWindow"));
    setWindowTitle(QStringLiteral("設定：一般設定"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    Kit::menus().createMenuBar(this);
    // createGraphPage fills the layout popup from ZandakaEnRayoutMoji, so the table has to be
    // filled before createControls runs. An empty entry 1 is taken as the sign that it has not
    // been filled yet.
    if (GraphColorModule::ZandakaEnRayoutMoji[1].isEmpty()) {
        GraphColorModule::SetZandakaEnRayoutMoji();
        GraphColorModule::SetZandakaEnRayoutMark();
    }
    // The order matters: the rows that createControls picks find no onChange set and so run no
    // handler, while connectHandlers needs the control pointers to exist.
    createControls();
    connectHandlers();
    // The unit, mode and year another copy set are shown as the book has them.
    BookAnew::OnChange(this, [this](const BookAnew::Change &c) {
        if (!c.elsewhere)
            return;
        loadTuka();
        if (c.periods)
            loadPeriods();
    });
    // The controls' own opening steps, which run their change handlers.
    PMSelFont->AddRow(AppearanceModule::MainFont);
    PMSelFont->setListIndex(0);
    // Sizes below 12 give row 0, 12 gives row 1 and larger ones row 2: 11 gives 0, 14 gives 2. The
    // popup was laid out on row 0, so for a small size setRow changes nothing and
    // CmbBxSelSize_Change does not run.
    setRow(CmbBxSelSize, AppearanceModule::MainSize < 12 ? 0 : AppearanceModule::MainSize == 12 ? 1 : 2);
    if (App.KidoujiOpenDate >= 0 && App.KidoujiOpenDate <= 2)
        setRow(PMOpenDate, int(App.KidoujiOpenDate));
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    ChoseiWindowSize();
    Event_Open();
}

SettingWindow::~SettingWindow()
{
    // Covers a window destroyed without a close event. After an ordinary close this is the second
    // detach, as closeEvent has already made one.
    detach(this);
}

// The steps depend on their order: the password state is read before instance() can build a
// window, the loaders run before the window is brought forward, and BLoadABUSettei stays true
// until the end so that the backup page stores nothing while a new window is being filled.
SettingWindow *SettingWindow::Open()
{
    // The one setting of the window read from the book now: a window whose
    // password line would say a failed read is not shown.
    std::optional<bool> pass = false;
    // Without a hook, pass keeps its false and the window opens as for a book that has no
    // password. An empty optional from the hook means the read failed.
    if (SettingHooks::PassAriNasi) {
        HanyoMessageModule::HeldMessages held;
        pass = SettingHooks::PassAriNasi();
        if (!pass) {
            const QList<Platform::MessageRecord> &h = held.held();
            // The first message held during the read is joined to the command's own text after a
            // line feed, with its explanation passed along, so one message tells both. With
            // nothing held the command's text stands alone.
            HanyoMessageModule::CommandFailed(QStringLiteral("一般設定を開けませんでした。") +
                                                  (h.isEmpty() ? QString() : QChar(10) + h.first().message),
                                              h.isEmpty() ? QString() : h.first().explanation);
            return current();
        }
    }
    SettingWindow &w = instance();
    w.PassSet = *pass;
    {
        // The box is set without running CBColor_Action; the blocker ends with this block, before
        // the loaders run.
        const QSignalBlocker quiet(w.CBColor);
        w.CBColor->setChecked(App.BoolSetColor);
    }
    w.loadColorFont();
    w.loadPeriods();
    w.loadBtnSettei();
    w.loadKihonSettei();
    w.loadTuka();
    w.loadGraph();
    Kit::windows().bringToFront(&w);
    w.BLoadABUSettei = false;
    return &w;
}

int SettingWindow::PageHeight(int page)
{
    static const int heights[] = {20, 286, 160, 390, 245, 322, 244};
    return page >= 1 && page <= 6 ? heights[page] : 20;
}

int SettingWindow::contentHeight() const
{
    return centralWidget()->height();
}

void SettingWindow::ChoseiWindowSize()
{
    const int h = PageHeight(PPSetting->currentIndex());
    centralWidget()->setFixedSize(380, h);
    PPSetting->setGeometry(0, 0, 380, h);
    // The previous call left the minimum and maximum equal. Both limits are opened first, or
    // adjustSize could not follow a change such as page 3 to page 2, from 390 to 160 high.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    // The user cannot resize the window: only a page switch changes it.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

void SettingWindow::SettingWinToolbar1_Action(int item)
{
    if (item >= 1 && item <= 6)
        PPSetting->setCurrentIndex(item);
    // The page is remembered even when item was out of range and nothing switched; Event_Open
    // starts from this value next time.
    App.intSelSetTab = PPSetting->currentIndex();
    ChoseiWindowSize();
}

void SettingWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    Common::setBackColor(this, AppearanceModule::MainBackColor);
    // The greyed captions and check boxes of the pages, in the look's own
    // colour rather than the desktop's greyed text.
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, AppearanceModule::TxtColorSettingOffCaption);
    setPalette(p);
    // The toolbar pictures have their ink painted in, so a new colour shows only after they are
    // drawn again.
    setToolIcons();
}

void SettingWindow::Event_Open()
{
    SetMainFont();
    move(int(App.SettingWinLeft), int(App.SettingWinTop));
    if (App.SettingPop > 4)
        App.SettingPop = 0;
    ChoseiWindowSize();
    // A page number that no button writes opens the basic page; 0 (a book
    // that never chose one) stays the empty page until a button is pressed.
    qint64 page = App.intSelSetTab;
    if (page < 0 || page > 6)
        page = 1;
    // Page 3 is ToolItems[2]. setChecked does not emit triggered, so SettingWinToolbar1_Action
    // does not run and the page has to be set below.
    if (page >= 1)
        ToolItems[page - 1]->setChecked(true);
    PPSetting->setCurrentIndex(int(page));
    ChoseiWindowSize();
}

void SettingWindow::NoteSettings()
{
    App.SettingWinLeft = x();
    App.SettingWinTop = y();
}

void SettingWindow::Event_Close()
{
    NoteSettings();
    WindowModule::DelWinMenu(windowTitle());
}

void SettingWindow::Event_EnableMenuItems()
{
    if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("MClose")))
        item->setEnabled(true);
    if (App.whfocus > 0)
        if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("EditSelAll")))
            item->setEnabled(true);
}

bool SettingWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && !closed_)
        WindowModule::TukeruCheckWinMenu(windowTitle());
    return QMainWindow::event(e);
}

void SettingWindow::closeEvent(QCloseEvent *e)
{
    // closed_ makes the position, menu and detach steps run once even if close is called again.
    // Detaching here rather than waiting for the destructor matters because WA_DeleteOnClose
    // deletes later, and the window must not be found as current() in between.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        detach(this);
    }
    e->accept();
}

void SettingWindow::choosePeriods(void (SettingWindow::*store)())
{
    const auto periods = [] { return std::array<qint64, 4>{App.SimeBi, App.SimeTuki, App.SimeDoniti, App.KaisiYoubi}; };
    // The four values are compared before and after the store, so choosing what is already set
    // tells nobody. While loadPeriods runs, the store still happens but stays silent.
    const std::array<qint64, 4> before = periods();
    (this->*store)();
    if (loadingPeriods_ || periods() == before)
        return;
    // The reports, budgets and details open show their periods and sums as
    // the book now counts them.
    BookAnew::Change c;
    c.periods = true;
    BookAnew::Tell(c);
}

void SettingWindow::loadPeriods()
{
    const bool was = std::exchange(loadingPeriods_, true);
    loadSimebi();
    loadingPeriods_ = was;
}

void SettingWindow::setRow(Kit::PopupMenu *p, int row)
{
    if (row < 0 || row >= p->ListCount())
        row = -1;
    if (p->ListIndex() != row)
        p->setListIndex(row);
}

void SettingWindow::refreshMain(bool calkZandaka, bool setMainFont, bool sizeAnbun)
{
    MainWindow *m = MainWindow::current();
    if (!m)
        return;
    if (calkZandaka)
        m->CalkZandaka();
    if (setMainFont)
        m->SetMainFont();
    if (sizeAnbun)
        m->SizeAnbun();
}

bool SettingWindow::eventFilter(QObject *o, QEvent *e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonPress) {
        // The position in this array is the index handed to ColorMark_MouseDown, so the order must
        // match its list in the header.
        const QLabel *marks[] = {iriStaticText, deStaticText, ZanStaticText, mojiT, haikeiST};
        for (int i = 0; i < 5; ++i)
            if (o == marks[i])
                ColorMark_MouseDown(i);
        if (o == PMSelFont)
            PMSelFont_MouseDown();
        if (o == lblHidukeIti)
            lblHidukeIti_MouseDown();
    }
    if (o == UpDwnArwHiduke && t == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(e);
        // A held key can send repeated releases; those are skipped, so one press gives one call.
        if (!k->isAutoRepeat())
            UpDwnArwHiduke_KeyUp(k->key());
    }
    for (int i = 0; i < 3; ++i) {
        if (o != openBtnTextField[i])
            continue;
        if (t == QEvent::FocusIn)
            App.whfocus = 1;
        // The filter runs before the field handles the event, so this call sees the field as it
        // was before the key or click; textChanged and selectionChanged call it again afterwards
        // if anything altered.
        if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress)
            openBtnTextField_Store(i);
        if (t == QEvent::FocusOut) {
            // Cleared only if still 1, so a value set elsewhere in the meantime survives.
            if (App.whfocus == 1)
                App.whfocus = -1;
            openBtnTextField_LostFocus(i);
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void SettingWindow::connectHandlers()
{
    // triggered comes from a press and not from setChecked, whereas the toggled signals below also
    // fire when code changes a box.
    for (int i = 0; i < 6; ++i)
        connect(ToolItems[i], &QAction::triggered, this, [this, i] { SettingWinToolbar1_Action(i + 1); });
    connect(CBGraphZeroMimanSita, &QCheckBox::toggled, this, [this] { CBGraphZeroMimanSita_Action(); });
    PMOpenZanSuii->onChange = [this] { PMOpenZanSuii_Change(); };

    connect(PBNamaeHenkou, &QPushButton::clicked, this, [this] { PBNamaeHenkou_Action(); });
    connect(PBPWSettei, &QPushButton::clicked, this, [this] { PBPWSettei_Action(); });
    connect(PBTukaHenkou, &QPushButton::clicked, this, [this] { PBTukaHenkou_Action(); });
    connect(PBSyousuuHenkou, &QPushButton::clicked, this, [this] { PBSyousuuHenkou_Action(); });
    connect(CBOpenMemo, &QCheckBox::toggled, this, [this] { CBOpenMemo_Action(); });
    PMOpenDate->onChange = [this] { PMOpenDate_Change(); };

    connect(CBColor, &QCheckBox::toggled, this, [this] { CBColor_Action(); });
    PMSelFont->onChange = [this] { PMSelFont_Change(); };
    CmbBxSelSize->onChange = [this] { CmbBxSelSize_Change(); };

    PMKanso->onChange = [this] { PMKanso_Change(); };
    connect(UpDwnArwHidukeUp, &QToolButton::clicked, this, [this] { UpDwnArwHiduke_Up(); });
    connect(UpDwnArwHidukeDown, &QToolButton::clicked, this, [this] { UpDwnArwHiduke_Down(); });
    connect(CBNikki, &QCheckBox::toggled, this, [this] { SetNikkiToMainWin(); });
    connect(CBNikkiSita, &QCheckBox::toggled, this, [this] { SetNikkiToMainWin(); });
    connect(CBZanHidari, &QCheckBox::toggled, this, [this] { CBZanHidari_Action(); });
    connect(CBGenzaidakaHyoji, &QCheckBox::toggled, this, [this] { CBGenzaidakaHyoji_Action(); });
    connect(CBZandakaRadioBtn, &QCheckBox::toggled, this, [this] { CBZandakaRadioBtn_Action(); });
    connect(CBNyuryokujun, &QCheckBox::toggled, this, [this] { CBNyuryokujun_Action(); });
    PMShiftYajirusi->onChange = [this] { PMShiftYajirusi_Change(); };
    connect(helpCheckBox, &QCheckBox::toggled, this, [this] { helpCheckBox_Action(); });
    for (int i = 0; i < 3; ++i) {
        openBtnPopupMenu[i]->onChange = [this, i] { openBtnPopupMenu_Change(i); };
        connect(openBtnTextField[i], &QLineEdit::textChanged, this, [this, i] { openBtnTextField_Store(i); });
        connect(openBtnTextField[i], &QLineEdit::selectionChanged, this, [this, i] { openBtnTextField_Store(i); });
    }

    PMKaisiYoubi->onChange = [this] { choosePeriods(&SettingWindow::PMKaisiYoubi_Change); };
    shimebiPopupMenu->onChange = [this] {
        // SimetukiChange runs after the store, so it works from the settings the store has left.
        choosePeriods(&SettingWindow::saveSimebi);
        SimetukiChange();
    };
    shimeTukiPopupMenu->onChange = [this] {
        choosePeriods(&SettingWindow::saveSimebi);
        SimetukiChange();
    };
    PMSelDoniti->onChange = [this] { choosePeriods(&SettingWindow::saveSimebi); };

    for (int i = 1; i <= 4; ++i) {
        PMZandakaKaisuu[i]->onChange = [this, i] { PMZandakaKaisuu_Change(i); };
        // toggled fires for both buttons of a switch: going from daily to weekly runs the action
        // for 1, which goes off, and for 2, which goes on.
        connect(RBZanSuii[i], &QRadioButton::toggled, this, [this, i] { RBZanSuii_Action(i); });
    }
    connect(CBGraphHusaiPlus, &QCheckBox::toggled, this, [this] { CBGraphHusaiPlus_Action(); });
    PMOpenZanEn->onChange = [this] { PMOpenZanEn_Change(); };
    connect(TFRirekiJougen, &QLineEdit::textChanged, this, [this] { TFRirekiJougen_TextChange(); });

    connect(CBAoutBackup, &QCheckBox::toggled, this, [this] { CBAoutBackup_Action(); });
    connect(CBAutoDelete, &QCheckBox::toggled, this, [this] { SaveAutoBackUp(); });
    connect(BtnBackupFolder, &QPushButton::clicked, this, [this] { BtnBackupFolder_Action(); });
    connect(BtnOpenBUFolder, &QPushButton::clicked, this, [this] { BtnOpenBUFolder_Action(); });
}

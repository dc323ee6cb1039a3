// The template window: its controls, frame, fonts and colours, the split of
// its height between the two lists, painting, booking and its commands.
#include "ui/entry/YokuaruWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

#include "core/PostingDb.h"
#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/ShownAfterDone.h"
#include "ui/entry/EntryMainLink.h"
#include "ui/entry/ListedAnew.h"
#include "ui/entry/TeikiListParts.h"
#include "ui/entry/TeikiRules.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"

namespace {
// App.whfocus holds 57 while the upper list has the focus, 59 while the lower one has it, and -1
// once either loses it. The buttons, the delete commands and SetLBSize decide by these values.
constexpr qint64 kSyusiFocus = 57;
constexpr qint64 kIdouFocus = 59;
const QString kHiragino = QStringLiteral("Hiragino Sans W3");
// This text says that no row was deleted. That holds because it is shown only when the write is
// refused beforehand or when the whole delete transaction failed.
const QString kDeleteNotDone = QStringLiteral("いつもの記帳を削除できませんでした。削除した行はありません。");
// Income, expense and account cells and the two class cells of the income
// and expense list.
constexpr TeikiListParts::SyusiColumns kSyusiColumns{5, 6, 7, 1, 2};

QString n(qint64 v)
{
    return QString::number(v);
}

// The help line for the rows selected in the two lists (s income and expense
// rows, i transfer rows), ending with tail; unchanged when none is selected.
void showSelectionHelp(QLabel *help, int s, int i, const QString &tail)
{
    // With 2 rows selected above and 3 below, the text names both lists and the total 5. With a
    // selection in one list only, that list and its own count are named.
    if (s > 0 && i > 0)
        help->setText(QStringLiteral("いつもの収入・支出と口座入出金リストで選択されている計 ") + n(s + i) + tail);
    else if (s > 0)
        help->setText(QStringLiteral("いつもの収入・支出リストで選択されている ") + n(s) + tail);
    else if (i > 0)
        help->setText(QStringLiteral("いつもの口座入出金リストで選択されている ") + n(i) + tail);
}
} // namespace

YokuaruWindow &YokuaruWindow::instance()
{
    // Event_Open is handed over as a callback and not run by the constructor, so build() leaves a
    // default frame that the saved one replaces.
    return ImplicitInstance::instance([](YokuaruWindow &w) { w.Event_Open(); });
}

YokuaruWindow::YokuaruWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    // Qt deletes the window after an accepted close, so a pointer or reference from instance()
    // must not be kept across anything that can close it.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Floating);
    // The menu handlers and the enabler bound below read the lists, so the controls have to exist
    // first.
    build();
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    Kit::bindMenu(this, QStringLiteral("EditClear"), [this](int) { return _EditClear_Action(); });
    Kit::bindMenu(this, QStringLiteral("EditSelAll"), [this](int) { return _EditSelAll_Action(); });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    // The lists follow the book: after a switch of the sub-unit mode their
    // amounts and the rows × checks against are the book's.
    ListedAnew::Follow(this, [this](bool asShown) { ShowAnew(asShown); });
}

void YokuaruWindow::ShowAnew(bool asShown)
{
    // Relist gets both lists, whose selection has to survive, and LoadYokuaru as the way to fill
    // them, with its result passed on.
    ListedAnew::Relist(
        {LBYokuaruSyusi, LBYokuaruIdou}, [this] { return LoadYokuaru(); }, asShown);
}

YokuaruWindow::~YokuaruWindow()
{
    detach(this);
    // Only this window's own values are reset. If another window has taken App.whfocus in the
    // meantime, its value stays; a stale 57 or 59 would make a later window believe that its list
    // already has the focus.
    if (App.whfocus == kSyusiFocus || App.whfocus == kIdouFocus)
        App.whfocus = -1;
}

void YokuaruWindow::build()
{
    setWindowTitle(QStringLiteral("いつもの記帳"));
    setMinimumSize(400, 380);
    setMaximumSize(32000, 32000);
    // The window is still hidden, so Qt holds the resize event back until it is shown. That
    // matters because resizeEvent leads to SetLBSize, which uses the lists created further down.
    resize(402, 379);

    // Both lists are made alike and start hidden. SetLBSize later shows the ones that have rows
    // and gives them their real place.
    const auto list = [this](int top) {
        auto *l = new Kit::ListBox(this);
        l->setGeometry(20, top, 362, 151);
        l->setColumnCount(3);
        l->setColumnWidths(QStringLiteral("33%,33%,34%"));
        l->setHeadings({QStringLiteral("内容"), QStringLiteral("費目"), QStringLiteral("金額")});
        l->setHasHeading(true);
        // Booking and deleting walk over every selected row, so more than one row can be selected
        // at a time.
        l->setSelectionType(Kit::ListBox::SelectionType::Multiple);
        l->setColumnsResizable(true);
        // The rows keep the order in which they were loaded. ShowNew counts on that when it takes
        // the last rows for the newest templates.
        l->setHeaderSorts(false);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        Common::setFontName(l, kHiragino);
        Common::setFontSize(l, 12);
        l->hide();
        return l;
    };
    const auto labelButton = [this](const QString &text, int left, bool bold) {
        return TeikiListParts::labelButton(this, text, left, bold);
    };

    LBYokuaruSyusi = list(43);
    LBYokuaruSyusi->setObjectName(QStringLiteral("LBYokuaruSyusi"));
    DeleteButton = labelButton(QStringLiteral("×"), 335, true);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    HelpStaticText = new QLabel(this);
    HelpStaticText->setGeometry(2, 2, 398, 14);
    HelpStaticText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Common::setFontName(HelpStaticText, kHiragino);
    Common::setFontSize(HelpStaticText, 10);
    PaseteButton = labelButton(QStringLiteral("▼"), 355, false);
    PaseteButton->setObjectName(QStringLiteral("PaseteButton"));
    LBYokuaruIdou = list(206);
    LBYokuaruIdou->setObjectName(QStringLiteral("LBYokuaruIdou"));
    // Stays hidden with a stand-by text and position until SetLBSize finds both lists empty and
    // gives it the hint text and its geometry.
    lblMitouroku = new QLabel(QStringLiteral("名称未設定"), this);
    lblMitouroku->setGeometry(439, 147, 100, 20);
    lblMitouroku->setWordWrap(true);
    lblMitouroku->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMitouroku->hide();
    setTabOrder(LBYokuaruSyusi, LBYokuaruIdou);

    LBYokuaruSyusi->onGotFocus = [] { App.whfocus = kSyusiFocus; };
    LBYokuaruIdou->onGotFocus = [] { App.whfocus = kIdouFocus; };
    for (Kit::ListBox *l : {LBYokuaruSyusi, LBYokuaruIdou}) {
        // When the focus moves from one list to the other, Qt reports the loss before the gain, so
        // the value left at the end is that of the new list. When it moves elsewhere, -1 remains.
        l->onLostFocus = [] { App.whfocus = -1; };
        // Every change in either list updates the captions of both buttons, since they act on the
        // two selections together.
        l->onChange = [this] { btnCheck(); };
    }
    LBYokuaruSyusi->onDoubleClick = [this] { LBYokuaruSyusi_DoubleClick(); };
    LBYokuaruIdou->onDoubleClick = [this] { LBYokuaruIdou_DoubleClick(); };
    LBYokuaruSyusi->onKeyDown = [this](const QString &k) { return LBYokuaruSyusi_KeyDown(k); };
    LBYokuaruIdou->onKeyDown = [this](const QString &k) { return LBYokuaruIdou_KeyDown(k); };
    LBYokuaruSyusi->onMouseDown = [this](const Kit::Press &) { return LBYokuaruSyusi_MouseDown(); };
    LBYokuaruIdou->onMouseDown = [this](const Kit::Press &) { return LBYokuaruIdou_MouseDown(); };
    PaseteButton->onMouseDown = [this](const Kit::Press &) { return PaseteButton_MouseDown(); };
    PaseteButton->onMouseEnter = [this] { PaseteButton_MouseEnter(); };
    PaseteButton->onMouseExit = [this] { PaseteButton_MouseExit(); };
    DeleteButton->onMouseDown = [this](const Kit::Press &) { return DeleteButton_MouseDown(); };
    DeleteButton->onMouseEnter = [this] { DeleteButton_MouseEnter(); };
    DeleteButton->onMouseExit = [this] { DeleteButton_MouseExit(); };

    // Cell text colours: amounts by their kind, accounts by their class.
    LBYokuaruSyusi->onCellTextPaint = [this](Kit::CellPaint &p) {
        TeikiListParts::paintSyusiText(p, LBYokuaruSyusi, kSyusiColumns);
        return false;
    };
    LBYokuaruIdou->onCellTextPaint = [this](Kit::CellPaint &p) {
        Kit::ListBox *l = LBYokuaruIdou;
        // Painting can also reach rows below the last one, which have no cells to read.
        if (p.row >= l->ListCount())
            return false;
        // Cells 1 and 2 hold the class of the accounts shown in columns 4 and 5, so column - 3
        // finds it: column 4 reads cell 1 and column 5 reads cell 2. Class "1" takes
        // NenIriMojiColor, any other class NenDeMojiColor.
        if (p.column == 3 && !l->Cell(p.row, 3).isEmpty())
            p.g.setPen(AppearanceModule::NenIriMojiColor);
        else if (p.column == 4 || p.column == 5)
            p.g.setPen(l->Cell(p.row, p.column - 3) == QStringLiteral("1") ? AppearanceModule::NenIriMojiColor
                                                                           : AppearanceModule::NenDeMojiColor);
        return false;
    };
    // Backgrounds: stripes starting with the alternate colour, account cells
    // in their class's colours in the opposite phase.
    LBYokuaruSyusi->onCellBackgroundPaint = [this](Kit::CellPaint &p) {
        TeikiListParts::paintSyusiBack(p, LBYokuaruSyusi, kSyusiColumns);
        return false;
    };
    LBYokuaruIdou->onCellBackgroundPaint = [this](Kit::CellPaint &p) {
        Kit::ListBox *l = LBYokuaruIdou;
        // The stripe is chosen first, so the empty rows below the list keep it. Only an account
        // cell of a real row then replaces it with the colour of its class.
        QColor c = p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
        if (p.row < l->ListCount() && (p.column == 4 || p.column == 5))
            c = TeikiListParts::accountBack(l->Cell(p.row, p.column - 3) == QStringLiteral("1"), p.row);
        p.fill(c);
        return false;
    };
}

// ---- lifecycle ----

void YokuaruWindow::Open()
{
    YokuaruWindow &w = instance();
    w.show();
    w.raise();
    Kit::windows().bringToFront(&w);
    // Comes last because a failed read closes the window; nothing may use w after it.
    w.LoadYokuaru();
}

void YokuaruWindow::ShowNew(qint64 kind, qint64 count)
{
    YokuaruWindow &w = instance();
    // On false the window has already closed itself, so w is left alone and not shown.
    if (!w.LoadYokuaru())
        return;
    // New templates are stored after all others, so they are the last rows: with 10 rows and a
    // count of 3, rows 7, 8 and 9 are selected. A count above the number of rows starts at row 0,
    // and a kind other than 1 or 2 selects nothing.
    Kit::ListBox *l = kind == 1 ? w.LBYokuaruSyusi : kind == 2 ? w.LBYokuaruIdou : nullptr;
    if (l)
        for (int r = std::max(0, l->ListCount() - int(count)); r < l->ListCount(); ++r)
            l->setSelected(r, true);
    w.show();
    w.raise();
    Kit::windows().bringToFront(&w);
}

void YokuaruWindow::Event_Open()
{
    // The order is left, top, width, height, the same as NoteSettings writes it. Qt raises a saved
    // size below the minimum set in build() to that minimum.
    move(int(App.recWin[0]), int(App.recWin[1]));
    resize(int(App.recWin[2]), int(App.recWin[3]));
    btnCheck();
}

void YokuaruWindow::NoteSettings()
{
    // x() and y() include the window frame while width() and height() do not. move() and resize()
    // count the same way, so saving and restoring leaves the window where it was.
    App.recWin[0] = x();
    App.recWin[1] = y();
    App.recWin[2] = width();
    App.recWin[3] = height();
    // Both lists report their widths; the transfer list closes last.
    App.recWinWidths = LBYokuaruSyusi->ColumnWidths();
    App.recWinWidths = LBYokuaruIdou->ColumnWidths();
}

void YokuaruWindow::Event_Close()
{
    NoteSettings();
}

void YokuaruWindow::closeEvent(QCloseEvent *e)
{
    // A widget can get more than one close event. The flag is set before the work, so the settings
    // are noted and the window is detached once.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        // Qt carries out the deletion later than the close, so the window is detached here
        // already; the destructor does it again for a window that is destroyed without a close
        // event.
        detach(this);
    }
    e->accept();
}

void YokuaruWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    SetLBSize();
}

// ---- display ----

void YokuaruWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    // The lists and the empty-list text are set two below the main size: a main size of 14 gives
    // 12.
    const int size = int(AppearanceModule::MainSize) - 2;
    for (Kit::ListBox *l : {LBYokuaruSyusi, LBYokuaruIdou}) {
        Common::setFontName(l, AppearanceModule::MainFont);
        Common::setFontSize(l, size);
    }
    Common::setFontName(lblMitouroku, AppearanceModule::MainFont);
    Common::setFontSize(lblMitouroku, size);
    // Only the font and the colour follow the settings. The size stays at the 10 set in build(),
    // as the help line is just 14 high.
    Common::setFontName(HelpStaticText, AppearanceModule::MainFont);
    Common::setTextColor(HelpStaticText, AppearanceModule::MainFontColor);
    PaseteButton->setTextColor(AppearanceModule::MainFontColor);
    DeleteButton->setTextColor(AppearanceModule::MainFontColor);
    for (Kit::ListBox *l : {LBYokuaruSyusi, LBYokuaruIdou})
        l->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));
    Common::setBackColor(this, AppearanceModule::MainBackColor);
}

void YokuaruWindow::SetLBSize()
{
    // The layout depends on how many rows each list holds at this moment, so it has to run again
    // after the lists are filled as well as after a resize.
    const int H = height();
    const int W = width();
    const int nS = LBYokuaruSyusi->ListCount();
    const int nI = LBYokuaruIdou->ListCount();
    const int left = 20;
    // Leaves a margin of 20 on both sides: a width of 402 gives lists 362 wide.
    const int listWidth = W - 40;
    if (nS > 0 && nI > 0) {
        // The split gets the row counts of both lists along with the height, so a change in either
        // count can move both lists.
        const TeikiRules::Split sp = TeikiRules::yokuaruSplit(H, nS, nI);
        LBYokuaruSyusi->show();
        LBYokuaruIdou->show();
        lblMitouroku->hide();
        LBYokuaruSyusi->setGeometry(left, sp.top1, listWidth, sp.height1);
        LBYokuaruIdou->setGeometry(left, sp.top2, listWidth, sp.height2);
        // The focus is set only when neither list has it, so resizing does not take it away from
        // the lower list. One of them needs it, because "▼" books and "×" deletes only while a
        // list has the focus.
        if (App.whfocus != kSyusiFocus && App.whfocus != kIdouFocus)
            LBYokuaruSyusi->setFocus();
    } else if (nS > 0) {
        LBYokuaruSyusi->show();
        LBYokuaruIdou->hide();
        lblMitouroku->hide();
        // From top 42 down to a margin of 20: a window 400 high gives a list of 338, ending at
        // 380.
        LBYokuaruSyusi->setGeometry(left, 42, listWidth, H - 62);
        // Here the test is stricter than with two lists: the lower one is hidden, so the focus has
        // to be on the upper one even if App.whfocus still names the other.
        if (App.whfocus != kSyusiFocus)
            LBYokuaruSyusi->setFocus();
    } else if (nI > 0) {
        LBYokuaruIdou->show();
        LBYokuaruSyusi->hide();
        lblMitouroku->hide();
        LBYokuaruIdou->setGeometry(left, 42, listWidth, H - 62);
        if (App.whfocus != kIdouFocus)
            LBYokuaruIdou->setFocus();
    } else {
        LBYokuaruSyusi->hide();
        LBYokuaruIdou->hide();
        QString menuText = QStringLiteral("いつもの記帳に登録");
        // The hint quotes the menu item's present text, so that it matches what the menu shows;
        // the fixed wording serves only when there is no such item.
        if (Kit::MenuItem *item = Kit::menus().item(QStringLiteral("MTourokuYokuaru")))
            menuText = item->text();
        // Carriage returns in the text, shown as line breaks.
        const QString text = QStringLiteral("　データが登録されていません。") + QChar(13) + QStringLiteral("「vavir") +
                             QStringLiteral("」ウインドウの収入・支出や口座入出金を選択して、") + QChar(13) +
                             QStringLiteral("「") + menuText + QStringLiteral("」メニューから登録してください。");
        // The property keeps the text with its carriage returns, while the label gets line feeds,
        // at which QLabel breaks the line.
        lblMitouroku->setProperty("storedText", text);
        lblMitouroku->setText(QString(text).replace(QChar(13), QChar(10)));
        // The text takes the middle three fifths of the width and four sixths of the height: a
        // window of 500 by 600 places it at 100, 100 with a size of 300 by 400.
        const double w5 = W / 5.0, h6 = H / 6.0;
        lblMitouroku->setGeometry(int(w5), int(h6), int(w5 * 3), int(h6 * 4));
        lblMitouroku->show();
    }
    update();
}

void YokuaruWindow::btnCheck()
{
    // The captions also serve as state: the mouse-enter handlers compare them with "▼" and "×" and
    // do nothing on "-". A changed symbol has to be changed there too.
    const bool any = LBYokuaruSyusi->SelCount() > 0 || LBYokuaruIdou->SelCount() > 0;
    PaseteButton->setText(any ? QStringLiteral("▼") : QStringLiteral("-"));
    DeleteButton->setText(any ? QStringLiteral("×") : QStringLiteral("-"));
}

// ---- booking ----

void YokuaruWindow::bookSelected(std::initializer_list<Kit::ListBox *> lists)
{
    // The selected templates are booked in one transaction: the first that
    // could not be booked ends the command with its one box and takes the
    // ones before it back, so that the day holds all of them or none.
    PostingDb::Savepoint sp;
    // Without an open savepoint nothing could be taken back, so no booking is tried.
    if (!sp.ok()) {
        HanyoMessageModule::CommandFailed(QStringLiteral("いつもの記帳を記帳できませんでした。"), sp.error());
        return;
    }
    // Cell 0 holds the template's ID. Returning early leaves the savepoint unreleased, which
    // undoes what was booked before: if the second of three rows fails, the first is taken back
    // and the third is never tried. HaritukeYokuaru has already said the failure, so no box is
    // shown here.
    for (Kit::ListBox *list : lists)
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Selected(r) && !HaritukeYokuaru(TomekariApp::ValInt(list->Cell(r, 0))))
                return;
    // A failure at the release has been reported by nobody yet, so it gets its box here.
    if (!sp.release())
        HanyoMessageModule::CommandFailed(QStringLiteral("いつもの記帳を記帳できませんでした。"), sp.error());
}

void YokuaruWindow::LBYokuaruSyusi_DoubleClick()
{
    // ListIndex is below 0 when there is no current row. Only the current row is booked, even if
    // more rows are selected.
    if (LBYokuaruSyusi->ListIndex() >= 0)
        HaritukeYokuaru(TomekariApp::ValInt(LBYokuaruSyusi->Cell(LBYokuaruSyusi->ListIndex(), 0)));
    EntryWindows::mainWindow().ReloadDayPage();
}

void YokuaruWindow::LBYokuaruIdou_DoubleClick()
{
    if (LBYokuaruIdou->ListIndex() >= 0)
        HaritukeYokuaru(TomekariApp::ValInt(LBYokuaruIdou->Cell(LBYokuaruIdou->ListIndex(), 0)));
    EntryWindows::mainWindow().ReloadDayPage();
}

bool YokuaruWindow::LBYokuaruSyusi_KeyDown(const QString &key)
{
    // Character 3 counts as Return. Only this list's rows are booked; a selection in the lower
    // list is not included.
    if (key == QStringLiteral("\r") || key == QString(QChar(3))) {
        bookSelected({LBYokuaruSyusi});
        EntryWindows::mainWindow().ReloadDayPage();
        return false;
    }
    const int last = LBYokuaruSyusi->ListCount() - 1;
    // Character 31 is the down arrow. On the last row it crosses into the lower list, so that the
    // two behave like one long list. The check on last keeps an empty list from being asked for
    // row -1.
    if (key == QString(QChar(31)) && LBYokuaruIdou->ListCount() > 0 && last >= 0 && LBYokuaruSyusi->Selected(last)) {
        if (!Platform::isShiftDown())
            LBYokuaruSyusi->DeselectAll();
        LBYokuaruIdou->setFocus();
        // With Shift the upper selection stays and the first row below is added to it. Without
        // Shift the upper selection was cleared above, and the first row below becomes the current
        // one.
        if (Platform::isShiftDown())
            LBYokuaruIdou->setSelected(0, true);
        else
            LBYokuaruIdou->setListIndex(0);
        return true;
    }
    return false;
}

bool YokuaruWindow::LBYokuaruIdou_KeyDown(const QString &key)
{
    if (key == QStringLiteral("\r") || key == QString(QChar(3))) {
        bookSelected({LBYokuaruIdou});
        EntryWindows::mainWindow().ReloadDayPage();
        return false;
    }
    // The mirror of the jump in the upper list: character 30, the up arrow, on the first row leads
    // to the last row above, which is row 3 when that list holds 4.
    if (key == QString(QChar(30)) && LBYokuaruSyusi->ListCount() > 0 && LBYokuaruIdou->ListCount() > 0 &&
        LBYokuaruIdou->Selected(0)) {
        if (!Platform::isShiftDown())
            LBYokuaruIdou->DeselectAll();
        LBYokuaruSyusi->setFocus();
        const int last = LBYokuaruSyusi->ListCount() - 1;
        if (Platform::isShiftDown())
            LBYokuaruSyusi->setSelected(last, true);
        else
            LBYokuaruSyusi->setListIndex(last);
        return true;
    }
    return false;
}

bool YokuaruWindow::LBYokuaruSyusi_MouseDown()
{
    // A plain click starts a new selection, so the other list's rows are dropped. With Shift or
    // Command held they stay, which lets one command act on rows of both lists.
    if (!Platform::isShiftDown() && !Platform::isCommandDown())
        LBYokuaruIdou->DeselectAll();
    return false;
}

bool YokuaruWindow::LBYokuaruIdou_MouseDown()
{
    if (!Platform::isShiftDown() && !Platform::isCommandDown())
        LBYokuaruSyusi->DeselectAll();
    return false;
}

bool YokuaruWindow::PaseteButton_MouseDown()
{
    if (App.OnHelp)
        HelpStaticText->setText(QString());
    PaseteButton->setTextColor(AppearanceModule::MainFontColor);
    // Without the focus in one of the lists nothing is booked, yet the day page is still reloaded.
    // Otherwise the rows of both lists are booked in one transaction, the upper list first.
    if (App.whfocus == kSyusiFocus || App.whfocus == kIdouFocus) {
        bookSelected({LBYokuaruSyusi, LBYokuaruIdou});
    }
    EntryWindows::mainWindow().ReloadDayPage();
    return false;
}

void YokuaruWindow::PaseteButton_MouseEnter()
{
    // With help off this button neither lights up nor explains itself.
    if (!App.OnHelp || PaseteButton->text() != QStringLiteral("▼"))
        return;
    PaseteButton->setTextColor(AppearanceModule::MouseEnterColor);
    if (App.whfocus != kSyusiFocus && App.whfocus != kIdouFocus)
        return;
    showSelectionHelp(HelpStaticText, LBYokuaruSyusi->SelCount(), LBYokuaruIdou->SelCount(),
                      QStringLiteral(" 行を") + QStringLiteral("vavir") + QStringLiteral("に転記します。"));
}

void YokuaruWindow::PaseteButton_MouseExit()
{
    if (App.OnHelp)
        HelpStaticText->setText(QString());
    PaseteButton->setTextColor(AppearanceModule::MainFontColor);
}

// ---- commands ----

void YokuaruWindow::DeleteButton_MouseEnter()
{
    if (DeleteButton->text() != QStringLiteral("×"))
        return;
    // The colour changes even with help off; only the help line depends on App.OnHelp and on the
    // focus.
    DeleteButton->setTextColor(AppearanceModule::MouseEnterColor);
    if (!App.OnHelp || (App.whfocus != kSyusiFocus && App.whfocus != kIdouFocus))
        return;
    showSelectionHelp(HelpStaticText, LBYokuaruSyusi->SelCount(), LBYokuaruIdou->SelCount(),
                      QStringLiteral(" 行を削除します。"));
}

void YokuaruWindow::DeleteButton_MouseExit()
{
    DeleteButton->setTextColor(AppearanceModule::MainFontColor);
    if (App.OnHelp)
        HelpStaticText->setText(QString());
}

bool YokuaruWindow::DeleteButton_MouseDown()
{
    // With the focus in neither list, a press only reads the lists again and deletes nothing.
    if (App.whfocus != kSyusiFocus && App.whfocus != kIdouFocus) {
        LoadYokuaru();
        DeleteButton->setTextColor(AppearanceModule::MainFontColor);
        return false;
    }
    const int s = LBYokuaruSyusi->SelCount(), i = LBYokuaruIdou->SelCount();
    if (s == 0 && i == 0)
        return false;
    QString message = QStringLiteral("選択されている以下の行を削除します。");
    // Each list gets its own line and only when it has selected rows, so 2 rows above and none
    // below yield a single line with 2.
    if (s > 0)
        message += QChar(13) + QStringLiteral("　収入・支出：") + n(s) + QStringLiteral("行");
    if (i > 0)
        message += QChar(13) + QStringLiteral("　口座入出金：") + n(i) + QStringLiteral("行");
    // Asked before the confirmation, so that nobody confirms a delete that is then refused.
    if (BookWriterLock::RefusesWrite(kDeleteNotDone))
        return false;
    if (HanyoMessageModule::MsgHanyoBox(2, message) != 1)
        return false;
    // The result is shown only after the transaction has been completed; on false, deleteSelected
    // has already said why.
    if (deleteSelected({LBYokuaruSyusi, LBYokuaruIdou}))
        showAfterDelete();
    DeleteButton->setTextColor(AppearanceModule::MainFontColor);
    return false;
}

bool YokuaruWindow::deleteSelected(std::initializer_list<Kit::ListBox *> lists)
{
    QString failure;
    // showAfterDelete reads these counts, so they start anew with each delete.
    deleteListed_ = deleteGone_ = 0;
    {
        // The inner block ends the savepoint, and with it any undoing, before a message box can
        // open and wait for the user.
        PostingDb::Savepoint sp;
        if (!sp.ok())
            failure = sp.error();
        // failure doubles as the stop sign: once it holds a reason, no further row of either list
        // is touched and the savepoint is not released.
        for (Kit::ListBox *list : lists)
            for (int r = 0; failure.isEmpty() && r < list->ListCount(); ++r)
                if (list->Selected(r)) {
                    // A row changed or deleted elsewhere is counted but is no failure: with 5 rows
                    // selected and 2 of them gone, the other 3 are deleted, the counts are 5 and
                    // 2, and the result is true.
                    bool gone = false;
                    DoDelete(TomekariApp::ValInt(list->Cell(r, 0)), &failure, &gone);
                    ++deleteListed_;
                    deleteGone_ += gone ? 1 : 0;
                }
        if (failure.isEmpty() && !sp.release())
            failure = sp.error();
    }
    if (failure.isEmpty())
        return true;
    HanyoMessageModule::CommandFailed(kDeleteNotDone, failure);
    return false;
}

bool YokuaruWindow::_EditClear_Action()
{
    // The menu command takes the list with the focus only, whereas "×" takes the selected rows of
    // both. Without a focused list or a selection it ends without a word.
    Kit::ListBox *l = App.whfocus == kSyusiFocus ? LBYokuaruSyusi : App.whfocus == kIdouFocus ? LBYokuaruIdou : nullptr;
    if (!l || l->SelCount() == 0)
        return false;
    if (BookWriterLock::RefusesWrite(kDeleteNotDone))
        return false;
    const QString message = QStringLiteral("選択されている") + n(l->SelCount()) + QStringLiteral("行を削除します。");
    if (HanyoMessageModule::MsgHanyoBox(2, message) == 1 && deleteSelected({l}))
        showAfterDelete();
    return false;
}

// The rows are gone from the book: a list that cannot be read after it says
// the delete done and the list not shown, in one box.
void YokuaruWindow::showAfterDelete()
{
    // Rows another copy of the program changed or deleted since the list read
    // them were not deleted: said, never as done.
    const QString elsewhere =
        HanyoMessageModule::ElsewhereWords() + QStringLiteral("すでに変更・削除されていたため、そのままにしました。");
    // The words depend on how many of the listed rows were left alone, for example 2 of 5, so both
    // the deleted and the not-deleted sentence are passed in.
    QString said =
        Common::LeftElsewhereWords(deleteGone_, deleteListed_, QStringLiteral("いつもの記帳を削除しました。"),
                                   QStringLiteral("いつもの記帳を削除しませんでした。"), elsewhere);
    // An empty answer means there is nothing special to tell, and the plain success sentence is
    // used.
    if (said.isEmpty())
        said = QStringLiteral("いつもの記帳を削除しました。");
    Common::ShowAgainAfterDone(
        said, QStringLiteral("いつもの記帳の一覧"), [this] { LoadYokuaru(); }, deleteGone_ > 0);
}

bool YokuaruWindow::_EditSpecialCopy_Action()
{
    DoCopy();
    return false;
}

void YokuaruWindow::DoCopy()
{
    // Only the income and expense list is copied, whichever list has the focus.
    Kit::ListBox *l = LBYokuaruSyusi;
    if (l->ListCount() == 0)
        return;
    QStringList lines;
    // Each selected row becomes cell 3, two commas, cell 6 and a closing comma: "A" and "500" give
    // "A,,500,". The lines are joined by carriage returns, with none after the last.
    for (int r = 0; r < l->ListCount(); ++r)
        if (l->Selected(r))
            lines << l->Cell(r, 3) + QStringLiteral(",,") + l->Cell(r, 6) + QStringLiteral(",");
    const QString text = lines.join(QChar(13));
    // With no row selected the clipboard keeps what it held.
    if (!text.isEmpty())
        Platform::setClipboardText(text);
}

bool YokuaruWindow::_EditSelAll_Action()
{
    LBYokuaruSyusi->SelectAllRows();
    LBYokuaruIdou->SelectAllRows();
    return false;
}

void YokuaruWindow::Event_EnableMenuItems()
{
    // An item that the menus do not have is skipped.
    const auto set = [](const char *name, bool on) {
        if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
            item->setEnabled(on);
    };
    set("MClose", true);
    // The item is only ever switched on here; when App.whfocus is -1 it is left as it stands.
    if (App.whfocus > 0)
        set("EditSelAll", true);
    // The window neither cuts templates nor pastes them: カット and ペースト
    // stay off here, whatever the selection or the clipboard holds.
    set("EditCut", false);
    set("EditPaste", false);
    // The upper list decides for the copy item because DoCopy reads no other.
    const bool syusiSelected = LBYokuaruSyusi->SelCount() > 0;
    set("EditSpecialCopy", syusiSelected);
    set("EditClear", syusiSelected);
}

// The recurring entries window: its controls, frame, fonts and colours, the
// split of its height, painting, the emulated double click, deletion and its
// menus.
#include "ui/entry/EntryCommon.h"
#include "ui/entry/TeikiWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QSqlError>
#include <QHash>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include "core/PostingDb.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/BookWriterLock.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/ShownAfterDone.h"
#include "ui/common/WindowModule.h"
#include "ui/entry/ListedAnew.h"
#include "ui/entry/TeikiListParts.h"
#include "ui/entry/TeikiRules.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"

namespace {
// App.whfocus holds one of these two codes while the matching list has the keyboard focus and -1
// once it loses it. Deletion, the × labels, the menu items and the emulated double click pick
// their list by this code, not by asking the widgets.
constexpr qint64 kSyusiFocus = 58;
constexpr qint64 kIdouFocus = 60;
const QString kHiragino = QStringLiteral("Hiragino Sans W3");
// Income, expense and account cells and the two class cells of the income
// and expense list.
constexpr TeikiListParts::SyusiColumns kSyusiColumns{13, 14, 15, 2, 4};
} // namespace

TeikiWindow &TeikiWindow::instance()
{
    return ImplicitInstance::instance([](TeikiWindow &w) { w.Event_Open(); });
}

QWidget *TeikiWindow::Open()
{
    TeikiWindow &w = instance();
    w.show();
    w.raise();
    Kit::windows().bringToFront(&w);
    return &w;
}

TeikiWindow::TeikiWindow()
{
    // Qt deletes the window after an accepted close, so no pointer to it or its lists may be kept
    // past that. The deletion is deferred, which is why closeEvent detaches the window itself
    // instead of leaving it to the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    Kit::menus().createMenuBar(this);
    build();
    Kit::bindMenu(this, QStringLiteral("EditClear"), [this](int) { return _EditClear_Action(); });
    // The window binds an edit item no menu carries; it would do nothing.
    Kit::bindMenu(this, QStringLiteral("MinEdit"), [](int) { return false; });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    // The lists follow the book: after a switch of the sub-unit mode their
    // amounts and the rows a command checks against are the book's.
    ListedAnew::Follow(this, [this](bool asShown) { ShowAnew(asShown); });
}

void TeikiWindow::ShowAnew(bool asShown)
{
    ListedAnew::Relist(
        {RegularListBox, RegularIdouListBox}, [this] { return LoadRegular(); }, asShown);
}

TeikiWindow::~TeikiWindow()
{
    // Reached also by a window destroyed without a close event; after a normal close this is the
    // second detach.
    detach(this);
    // Only this window's own codes are cleared. A code set by another window's list stays, while
    // one of these two would otherwise name a list that no longer exists.
    if (App.whfocus == kSyusiFocus || App.whfocus == kIdouFocus)
        App.whfocus = -1;
}

void TeikiWindow::build()
{
    setWindowTitle(QStringLiteral("設定：毎月の記帳"));
    setMinimumSize(320, 280);
    setMaximumSize(32000, 32000);
    auto *area = new QWidget(this);
    setCentralWidget(area);
    resize(388, 314);

    const auto labelButton = [area](const QString &text, int left, bool bold) {
        return TeikiListParts::labelButton(area, text, left, bold);
    };
    // The positions and sizes given here and to the labels below are starting values for an area
    // 388 wide; resizeEvent and SetLBSize replace them whenever the window's size changes.
    const auto list = [area](int top, int height, const QString &tip) {
        auto *l = new Kit::ListBox(area);
        l->setGeometry(20, top, 343, height);
        l->setToolTip(tip);
        l->setHasHeading(true);
        l->setSelectionType(Kit::ListBox::SelectionType::Multiple);
        l->setColumnsResizable(false);
        l->setHeaderSorts(false);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Common::setFontName(l, kHiragino);
        Common::setFontSize(l, 12);
        return l;
    };

    sumSelCreditST = new QLabel(area);
    sumSelCreditST->setGeometry(221, 292, 126, 16);
    sumSelCreditST->hide();
    OpenInputButton = labelButton(QStringLiteral("▲"), 336, false);
    OpenInputButton->setObjectName(QStringLiteral("OpenInputButton"));
    HelpStaticText = new QLabel(area);
    HelpStaticText->setGeometry(20, 3, 354, 15);
    HelpStaticText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Common::setFontName(HelpStaticText, kHiragino);
    Common::setFontSize(HelpStaticText, 10);
    clickTimer = new QTimer(this);
    clickTimer->setSingleShot(true);
    // A placeholder: WClickEmpty sets the interval from App.IntDblClick before each start.
    clickTimer->setInterval(300);
    RegularListBox = list(40, 108, QStringLiteral("毎月の予定（収入・支出）"));
    RegularListBox->setObjectName(QStringLiteral("RegularListBox"));
    RegularIdouListBox = list(160, 134, QStringLiteral("毎月の予定（口座入出金）"));
    RegularIdouListBox->setObjectName(QStringLiteral("RegularIdouListBox"));
    DeleteIdouButton = labelButton(QStringLiteral("×"), 247, true);
    DeleteIdouButton->setObjectName(QStringLiteral("DeleteIdouButton"));
    OpenInputIdouButton = labelButton(QStringLiteral("▲"), 267, false);
    OpenInputIdouButton->setObjectName(QStringLiteral("OpenInputIdouButton"));
    DeleteButton = labelButton(QStringLiteral("×"), 316, true);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    lblSyusi = new QLabel(QStringLiteral("収入・支出"), area);
    lblSyusi->setGeometry(20, 15, 100, 20);
    lblIdou = new QLabel(QStringLiteral("口座入出金"), area);
    lblIdou->setGeometry(20, 30, 100, 20);
    setTabOrder(RegularListBox, RegularIdouListBox);

    connect(clickTimer, &QTimer::timeout, this, [this] { clickTimer_Action(); });
    RegularListBox->onGotFocus = [] { App.whfocus = kSyusiFocus; };
    RegularIdouListBox->onGotFocus = [] { App.whfocus = kIdouFocus; };
    for (Kit::ListBox *l : {RegularListBox, RegularIdouListBox}) {
        // Moving from one list to the other must report the loss before the gain, as Qt orders its
        // focus events. The other way round, -1 would overwrite the new list's code and the
        // commands would find no list.
        l->onLostFocus = [] { App.whfocus = -1; };
        // The delete labels depend on the selection, so they are worked out again at each change
        // of it.
        l->onChange = [this] { BtnCheck(); };
        l->onHeaderPressed = [](int) { return true; };
        l->onMouseDown = [this](const Kit::Press &p) { return listMouseDown(p.contextual); };
    }
    RegularListBox->onDoubleClick = [this] { RegularListBox_DoubleClick(); };
    RegularIdouListBox->onDoubleClick = [this] { RegularIdouListBox_DoubleClick(); };

    OpenInputButton->onMouseDown = [this](const Kit::Press &) { return OpenInputButton_MouseDown(); };
    OpenInputIdouButton->onMouseDown = [this](const Kit::Press &) { return OpenInputIdouButton_MouseDown(); };
    OpenInputButton->onMouseEnter = [this] {
        hover(OpenInputButton, QStringLiteral("毎月の定期支出を入力するためのウインドウを開きます。"));
    };
    OpenInputIdouButton->onMouseEnter = [this] {
        hover(OpenInputIdouButton, QStringLiteral("毎月の口座入出金を入力するためのウインドウを開きます。"));
    };
    DeleteButton->onMouseDown = [this](const Kit::Press &) { return DeleteButton_MouseDown(); };
    DeleteIdouButton->onMouseDown = [this](const Kit::Press &) { return DeleteIdouButton_MouseDown(); };
    // The label's text doubles as its state: "-" means there is nothing to delete, so the label
    // does not light up. The help speaks of a single row and is shown only for exactly one; with
    // three rows selected the colour changes but no help appears.
    const auto deleteHover = [this](Kit::LabelButton *b, Kit::ListBox *l, qint64 code) {
        if (b->text() != QStringLiteral("×"))
            return;
        b->setTextColor(AppearanceModule::MouseEnterColor);
        if (App.OnHelp && l->SelCount() == 1 && App.whfocus == code)
            HelpStaticText->setText(QStringLiteral("選択されている行を削除します。"));
    };
    DeleteButton->onMouseEnter = [this, deleteHover] { deleteHover(DeleteButton, RegularListBox, kSyusiFocus); };
    DeleteIdouButton->onMouseEnter = [this, deleteHover] {
        deleteHover(DeleteIdouButton, RegularIdouListBox, kIdouFocus);
    };
    for (Kit::LabelButton *b : {OpenInputButton, OpenInputIdouButton, DeleteButton, DeleteIdouButton})
        b->onMouseExit = [this, b] { leave(b); };

    // Cell colours: amounts by their kind, accounts by their class.
    RegularListBox->onCellTextPaint = [this](Kit::CellPaint &p) {
        TeikiListParts::paintSyusiText(p, RegularListBox, kSyusiColumns);
        return false;
    };
    RegularIdouListBox->onCellTextPaint = [this](Kit::CellPaint &p) {
        Kit::ListBox *l = RegularIdouListBox;
        QColor c = AppearanceModule::MainFontColor;
        // A row at or past ListCount has no cells to ask and keeps the plain colour. Column 11
        // takes its class from cell 4 and column 12 from cell 2 of the same row: with "1" in cell
        // 4 and "2" in cell 2, column 11 is drawn in NenIriMojiColor and column 12 in
        // NenDeMojiColor.
        if (p.row < l->ListCount() && (p.column == 11 || p.column == 12)) {
            const QString k = l->Cell(p.row, p.column == 11 ? 4 : 2);
            if (k == QStringLiteral("1"))
                c = AppearanceModule::NenIriMojiColor;
            else if (k == QStringLiteral("2"))
                c = AppearanceModule::NenDeMojiColor;
        }
        p.g.setPen(c);
        return false;
    };
    RegularListBox->onCellBackgroundPaint = [this](Kit::CellPaint &p) {
        TeikiListParts::paintSyusiBack(p, RegularListBox, kSyusiColumns);
        return false;
    };
    RegularIdouListBox->onCellBackgroundPaint = [this](Kit::CellPaint &p) {
        Kit::ListBox *l = RegularIdouListBox;
        // Rows alternate between two backgrounds, starting with the sub colour on row 0. The two
        // account columns replace it by class, with the same cells as the text colour above; both
        // handlers must change together if the columns move.
        QColor c = p.row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
        if (p.row < l->ListCount() && (p.column == 11 || p.column == 12)) {
            const QString k = l->Cell(p.row, p.column == 11 ? 4 : 2);
            if (k == QStringLiteral("1"))
                c = TeikiListParts::accountBack(true, p.row);
            else if (k == QStringLiteral("2"))
                c = TeikiListParts::accountBack(false, p.row);
        }
        p.fill(c);
        return false;
    };
}

// ---- lifecycle ----

void TeikiWindow::Event_Open()
{
    move(int(App.CreditWinLeft), int(App.CreditWinTop));
    resize(int(App.CreditWinWidth), int(App.CreditWinHeight));
    SetMainFont();
    BtnCheck();
    LoadRegular();
}

void TeikiWindow::Event_Activate()
{
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void TeikiWindow::NoteSettings()
{
    // x() and y() include the window frame as move() does, and width() and height() leave it out
    // as resize() does. Event_Open uses those calls, so a window closed and opened again does not
    // creep or grow.
    App.CreditWinTop = y();
    App.CreditWinLeft = x();
    App.CreditWinHeight = height();
    App.CreditWinWidth = width();
}

void TeikiWindow::Event_Close()
{
    NoteSettings();
    // The editor is closed along with the window, as it works on this window's lists.
    if (BOpeninput)
        CloseInput();
    // The menu entry is addressed by the title text, here and in Event_Activate, so a title
    // changed in between would no longer match.
    WindowModule::DelWinMenu(windowTitle());
}

bool TeikiWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(e);
}

void TeikiWindow::closeEvent(QCloseEvent *e)
{
    // A close event can arrive again before the deferred deletion takes place. The flag keeps the
    // settings, the editor and the Window menu from being handled twice, while each such event is
    // still accepted.
    if (!closed_) {
        closed_ = true;
        Event_Close();
        detach(this);
    }
    e->accept();
}

void TeikiWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // The controls anchored to the right edge keep their distance to it.
    const int w = centralWidget()->width();
    // The offsets are the distances from the starting layout: 388 - 52 = 336 for the arrow, 388 -
    // 72 = 316 for the delete label, 388 - 34 = 354 for the help's width. A new starting position
    // in build needs its offset changed here too.
    OpenInputButton->move(w - 52, OpenInputButton->y());
    DeleteButton->move(w - 72, DeleteButton->y());
    HelpStaticText->resize(w - 34, HelpStaticText->height());
    sumSelCreditST->move(w - 167, centralWidget()->height() - 22);
    // Comes last because SetLBSize takes the x of the lower buttons from the upper ones moved just
    // above.
    SetLBSize();
}

// ---- display ----

void TeikiWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    for (Kit::ListBox *l : {RegularListBox, RegularIdouListBox}) {
        Common::setFontName(l, AppearanceModule::MainFont);
        Common::setFontSize(l, int(AppearanceModule::MainSize));
    }
    // Only the font's name is set on the labels; the help line keeps size 10, which suits its
    // height of 15.
    for (QLabel *l : {lblSyusi, lblIdou, HelpStaticText})
        Common::setFontName(l, AppearanceModule::MainFont);
    Common::setBackColor(this, AppearanceModule::MainBackColor);
    for (Kit::LabelButton *b : {DeleteButton, OpenInputButton, DeleteIdouButton, OpenInputIdouButton})
        b->setTextColor(AppearanceModule::MainFontColor);
    Common::setTextColor(HelpStaticText, AppearanceModule::MainFontColor);
}

// Lays out both lists and the heading line of the lower one. The split depends on the number of
// rows as well as the height, so a change of the rows calls for it as much as a resize does.
void TeikiWindow::SetLBSize()
{
    QWidget *area = centralWidget();
    const int w = area->width();
    // In an area 314 high, 42 + 36 + 20 = 98 is taken by the margins and 216 is left for the
    // lists. With 3 rows above and 9 below the share would be 0.25 and is raised to 0.35, so the
    // upper list gets about 76.
    const TeikiRules::Split s =
        TeikiRules::teikiSplit(area->height(), RegularListBox->ListCount(), RegularIdouListBox->ListCount());
    const int listWidth = w - 45;
    RegularListBox->setGeometry(20, s.top1, listWidth, s.height1);
    RegularIdouListBox->setGeometry(20, s.top2, listWidth, s.height2);
    // The lower buttons and heading stand 23 above the lower list, inside the gap of 36 between
    // the lists, and move with it when the split changes.
    OpenInputIdouButton->move(OpenInputButton->x(), s.top2 - 23);
    DeleteIdouButton->move(DeleteButton->x(), OpenInputIdouButton->y());
    lblIdou->move(lblSyusi->x(), OpenInputIdouButton->y());
    // With neither list focused, the focus goes to the upper one, whose handler sets the code the
    // commands need. A focused lower list keeps its focus through a resize.
    if (App.whfocus != kSyusiFocus && App.whfocus != kIdouFocus)
        RegularListBox->setFocus();
    update();
}

// ---- label-buttons ----

void TeikiWindow::hover(Kit::LabelButton *b, const QString &help)
{
    b->setTextColor(AppearanceModule::MouseEnterColor);
    if (App.OnHelp)
        HelpStaticText->setText(help);
}

// Undoes hover and the pressed colour. The help is cleared under the same App.OnHelp condition
// under which hover writes it.
void TeikiWindow::leave(Kit::LabelButton *b)
{
    b->setTextColor(AppearanceModule::MainFontColor);
    if (App.OnHelp)
        HelpStaticText->setText(QString());
}

bool TeikiWindow::OpenInputButton_MouseDown()
{
    OpenInputButton->setTextColor(AppearanceModule::MouseDownColor);
    // BOpeninput is shared by both arrows: while an editor of either kind is open, either arrow
    // closes it, and only the next press opens one.
    if (BOpeninput)
        CloseInput();
    else
        OpenInputSyusi();
    return false;
}

bool TeikiWindow::OpenInputIdouButton_MouseDown()
{
    OpenInputIdouButton->setTextColor(AppearanceModule::MouseDownColor);
    if (BOpeninput)
        CloseInput();
    else
        OpenInputIdou();
    return false;
}

// A delete label shows × only for the list that has both the focus and a selection. Rows selected
// in the upper list while the lower one is focused leave the upper label at "-". deleteHover reads
// these texts, so both must use the same signs.
void TeikiWindow::BtnCheck()
{
    OpenInputButton->setText(QStringLiteral("▲"));
    OpenInputIdouButton->setText(QStringLiteral("▲"));
    DeleteButton->setText(App.whfocus == kSyusiFocus && RegularListBox->SelCount() > 0 ? QStringLiteral("×")
                                                                                       : QStringLiteral("-"));
    DeleteIdouButton->setText(App.whfocus == kIdouFocus && RegularIdouListBox->SelCount() > 0 ? QStringLiteral("×")
                                                                                              : QStringLiteral("-"));
}

// ---- the emulated double click ----

bool TeikiWindow::listMouseDown(bool contextual)
{
    // A press for the context menu is no half of a double click and leaves a pair already begun as
    // it is.
    if (contextual)
        return false;
    // Cleared before WClickEmpty, which may set it again for this very press. A flag left from an
    // earlier press whose own double click never came would otherwise swallow a later one.
    openedByPress_ = false;
    WClickEmpty();
    return false;
}

void TeikiWindow::WClickEmpty()
{
    const QDateTime now = Platform::clock().now();
    // The interval is measured on the program's clock, so a press after it
    // starts a new pair even when the timer has not had its turn yet.
    if (BClick && clickStart_.isValid() && clickStart_.msecsTo(now) < App.IntDblClick) {
        // The pair is used up, so a quick third press starts a new pair instead of opening an
        // editor again.
        BClick = false;
        // The focus at the second press decides which editor opens. With neither code set the pair
        // is still used up and nothing opens.
        if (App.whfocus == kSyusiFocus) {
            openedByPress_ = true;
            OpenInputSyusi();
        } else if (App.whfocus == kIdouFocus) {
            openedByPress_ = true;
            OpenInputIdou();
        }
        return;
    }
    // With App.IntDblClick at 500, a press 499 ms after the first opens the editor, while one at
    // 500 ms ends up here and becomes the first press of a new pair. Starting the running timer
    // again restarts its full interval.
    BClick = true;
    clickStart_ = now;
    clickTimer->setInterval(int(App.IntDblClick));
    clickTimer->start();
}

void TeikiWindow::clickTimer_Action()
{
    BClick = false;
}

void TeikiWindow::RegularListBox_DoubleClick()
{
    // The pair of presses has already opened the editor, so the list's own double click is
    // dropped, once. When the list's double click is the only one noticed, it opens the editor
    // itself.
    if (openedByPress_) {
        openedByPress_ = false;
        return;
    }
    OpenInputSyusi();
}

void TeikiWindow::RegularIdouListBox_DoubleClick()
{
    if (openedByPress_) {
        openedByPress_ = false;
        return;
    }
    OpenInputIdou();
}

// ---- deletion and menus ----

QHash<qint64, RowAsRead::Values> &TeikiWindow::listedRows()
{
    // One table for the whole program, outliving any window, because the static DoDelete and
    // ListedRow use it without one.
    static QHash<qint64, RowAsRead::Values> rows;
    return rows;
}

QString TeikiWindow::ChangedElsewhereWords()
{
    return QStringLiteral("この毎月の記帳は、一覧を表示した後に") + HanyoMessageModule::ElsewhereWords() +
           QStringLiteral("変更・削除されていました。毎月の記帳の一覧を表示し直しましたので、一覧から開き直して、"
                          "もう一度修正してください。");
}

RowAsRead::Values TeikiWindow::ListedRow(qint64 id)
{
    // An id not in the table gives default-constructed values, not an error.
    return listedRows().value(id);
}

RowAsRead::Result TeikiWindow::UpdateListed(qint64 id, const RowAsRead::Values &asRead, const RowAsRead::Values &wanted)
{
    // Shows no message itself: the caller has to look at the result for a failure and for a row
    // gone or changed.
    return RowAsRead::Update(operationDB::VededDB, QStringLiteral("Teiki"), QStringLiteral("TeikiID"), id, asRead,
                             wanted);
}

bool TeikiWindow::DoDelete(qint64 id, QString *failure, bool *goneElsewhere)
{
    // Reset before any return, so the caller's variable is set on every path, including a failure.
    if (goneElsewhere)
        *goneElsewhere = false;
    // No stored entry is looked for under such an id; it counts as done and the book is not
    // touched.
    if (id <= 0)
        return true;
    QString reason;
    if (!EntryWindows::BookConnected()) {
        reason = operationDB::ErrorText(operationDB::VededDB.lastError());
    } else {
        // The values the list read go along with the id, so the comparison is with what the user
        // saw, not with what the book holds by now.
        const RowAsRead::Result r = RowAsRead::Delete(operationDB::VededDB, QStringLiteral("Teiki"),
                                                      QStringLiteral("TeikiID"), id, listedRows().value(id));
        // True means only that no error occurred. A row left alone because it was gone or changed
        // also returns true, so a caller that wants to report a deletion must pass goneElsewhere
        // and check it.
        if (!r.failed()) {
            if (goneElsewhere)
                *goneElsewhere = r.goneOrChanged();
            return true;
        }
        reason = operationDB::ErrorText(r.error);
    }
    // A caller deleting several rows passes failure and shows one box at the end; without it the
    // box appears here, once for each call.
    if (failure)
        *failure = reason;
    else
        HanyoMessageModule::CommandFailed(QStringLiteral("毎月の記帳を削除できませんでした。"), reason);
    return false;
}

void TeikiWindow::deleteRows(Kit::ListBox *list, qint64 focusCode, const QString &head)
{
    // The delete labels call this on every press, even while they show "-", so focus and selection
    // are checked here and not left to the caller.
    if (App.whfocus != focusCode || list->SelCount() == 0)
        return;
    // Asked before the question, so the user does not confirm a deletion that is then refused.
    if (BookWriterLock::RefusesWrite(QStringLiteral("毎月の記帳を削除できませんでした。")))
        return;
    const QString question = head + QString::number(list->SelCount()) + QStringLiteral("行を削除します。");
    // Any answer other than 1 ends here with the book untouched.
    if (HanyoMessageModule::MsgHanyoBox(2, question) != 1)
        return;
    // The selected rows go together or not at all, and a failure is said
    // once, as the delete's.
    QString failure;
    int listed = 0, gone = 0;
    {
        // The block ends the savepoint's life before any box is shown, so it is not held open
        // while the user reads.
        PostingDb::Savepoint sp;
        if (!sp.ok())
            failure = sp.error();
        // The failure text is also the stop sign: a savepoint that could not be opened keeps the
        // loop from starting, and the first row that fails ends it.
        for (int r = 0; failure.isEmpty() && r < list->ListCount(); ++r)
            if (list->Selected(r)) {
                bool goneRow = false;
                // Cell 0 of a row holds the entry's id. The return value is not needed, as an
                // error shows in failure and a row left alone in goneRow.
                DoDelete(TomekariApp::ValInt(list->Cell(r, 0)), &failure, &goneRow);
                // Rows left alone are counted but do not stop the run. Of three selected rows with
                // one changed elsewhere, listed is 3 and gone is 1, and the other two deletions
                // stand.
                ++listed;
                gone += goneRow ? 1 : 0;
            }
        // Released only after a run without failure; a release that fails is reported like a
        // failed delete.
        if (failure.isEmpty() && !sp.release())
            failure = sp.error();
    }
    if (!failure.isEmpty()) {
        HanyoMessageModule::CommandFailed(QStringLiteral("毎月の記帳を削除できませんでした。削除した行はありません。"),
                                          failure);
        // The lists are not read again here, so the rows and their selection stay for another try.
        return;
    }
    // The rows are gone from the book: a list that cannot be read after it
    // says the delete done and the list not shown, in one box.
    // Rows another copy of the program changed or deleted since the list read
    // them were not deleted: said, never as done.
    const QString elsewhere =
        HanyoMessageModule::ElsewhereWords() + QStringLiteral("すでに変更・削除されていたため、そのままにしました。");
    QString said = Common::LeftElsewhereWords(gone, listed, QStringLiteral("毎月の記帳を削除しました。"),
                                              QStringLiteral("毎月の記帳を削除しませんでした。"), elsewhere);
    if (said.isEmpty())
        said = QStringLiteral("毎月の記帳を削除しました。");
    Common::ShowAgainAfterDone(
        said, QStringLiteral("毎月の記帳の一覧"), [this] { LoadRegular(); }, gone > 0);
}

bool TeikiWindow::DeleteButton_MouseDown()
{
    DeleteButton->setTextColor(AppearanceModule::MainFontColor);
    deleteRows(RegularListBox, kSyusiFocus, QStringLiteral("選択されている毎月の収入・支出の"));
    return false;
}

bool TeikiWindow::DeleteIdouButton_MouseDown()
{
    DeleteIdouButton->setTextColor(AppearanceModule::MainFontColor);
    deleteRows(RegularIdouListBox, kIdouFocus, QStringLiteral("選択されている毎月の口座入出金の"));
    return false;
}

bool TeikiWindow::_EditClear_Action()
{
    // Acts on the focused list alone; a selection in the other list is left as it is.
    if (App.whfocus == kSyusiFocus && RegularListBox->SelCount() > 0)
        deleteRows(RegularListBox, kSyusiFocus, QStringLiteral("選択されている毎月の収入・支出の"));
    else if (App.whfocus == kIdouFocus && RegularIdouListBox->SelCount() > 0)
        deleteRows(RegularIdouListBox, kIdouFocus, QStringLiteral("選択されている毎月の口座入出金の"));
    return false;
}

void TeikiWindow::Event_EnableMenuItems()
{
    // Only switches items on, so an item not named here keeps the state it had. A menu without the
    // item gives a null pointer and is passed over.
    const auto enable = [](const char *name) {
        if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
            item->setEnabled(true);
    };
    enable("MClose");
    // The same condition as in _EditClear_Action; the two must stay alike, or the item would be
    // offered with nothing to delete.
    if ((App.whfocus == kSyusiFocus && RegularListBox->SelCount() > 0) ||
        (App.whfocus == kIdouFocus && RegularIdouListBox->SelCount() > 0))
        enable("EditClear");
    // Any positive focus code will do, not only this window's two; -1, set when a list loses the
    // focus, does not enable the item.
    if (App.whfocus > 0)
        enable("EditSelAll");
}

// The result window's controls as created, before a search fills them.
#include <QLabel>
#include <QPushButton>

#include "storage/BookShownAnew.h"
#include "ui/common/CommonStyle.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/search/FindResultRules.h"
#include "ui/search/FindResultWindow.h"

namespace {

// Builds the result window inside its constructor: the frame and content_ first, then every
// control as a child of content_, then the hooks that forward list and button events to the
// window's own methods. Three helpers give labels, month buttons and lists a common look. The
// positions set here are starting values. SetSizeOfLBox later reads some of them back as input and
// moves most controls, so a changed coordinate can shift the final layout.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect geometry, int size,
                  const QColor &colour, Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    Common::setFontSize(l, size);
    Common::setTextColor(l, colour);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

Kit::LabelButton *makeMonthButton(QWidget *parent, const char *name, const QString &text, int left)
{
    auto *b = new Kit::LabelButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 13, 20, 20);
    b->setAlignment(Qt::AlignCenter);
    Common::setFontName(b, QStringLiteral("Hiragino Sans W3"));
    Common::setFontSize(b, 12);
    b->setTextColor(QColor(0x4C, 0x4C, 0x4C));
    b->hide();
    return b;
}

// Single selection matters to the change handlers, which turn the day page to the one selected
// hit. Columns are neither resizable nor scrolled sideways, so the filler's widths decide what is
// seen.
Kit::ListBox *makeList(QWidget *parent, const char *name, QRect geometry, int columns)
{
    auto *lb = new Kit::ListBox(parent);
    lb->setObjectName(QString::fromLatin1(name));
    lb->setGeometry(geometry);
    lb->setColumnCount(columns);
    lb->setColumnsResizable(false);
    lb->setSelectionType(Kit::ListBox::SelectionType::Single);
    lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window sorts through its own heading handlers.
    lb->setHeaderSorts(false);
    return lb;
}

} // namespace

// The order is fixed: Layout makes content_, CreateControls hangs the controls on it, and the last
// two calls work on those controls. Event_Open sets opened_, without which followChange ignores
// every book change.
FindResultWindow::FindResultWindow()
{
    Layout();
    CreateControls();
    NikkiListBox_Open();
    Event_Open();
    // The book's unit of amounts or its periods changed (this copy's switch
    // or settings, or another copy's): the window lists the book as it now
    // is before the next command.
    BookAnew::OnChange(this, [this](const BookAnew::Change &c) { followChange(c.amounts, c.periods, c.unit); });
}

void FindResultWindow::Layout()
{
    setObjectName(QStringLiteral("FindResultWindow"));
    // Closing also deletes the window, so code that closes it copies what it still needs, such as
    // the title, beforehand.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    // The menu bar has to exist before its height is measured below; without it the height counts
    // as 0.
    Kit::menus().createMenuBar(this);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setAutoFillBackground(true);
    setCentralWidget(content_);
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    // Sizes are thought of as content sizes, with the menu bar added on top: a bar 24 high makes
    // the smallest window 480 by 324.
    setMinimumSize(480, 300 + bar);
    setMaximumSize(32000, 32000);
    move(0, 0);
    setContentSize(480, 454);
}

// Takes the size of the content, not of the window. With a bar 24 high, 480 by 454 gives a window
// 478 high.
void FindResultWindow::setContentSize(int w, int h)
{
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    resize(w, h + bar);
    // The main window's layout would size content_ only later; setting it here makes its width and
    // height right at once for code that measures it.
    content_->resize(w, h);
}

// Hooks are attached after all controls exist, so nothing done to a control while it is being set
// up reaches the window's handlers.
void FindResultWindow::CreateControls()
{
    QWidget *c = content_;
    // The x of 20 is read by SetSizeOfLBox as layout input. Four columns is only a start: the sort
    // and replacement code addresses key and status cells well beyond the fourth.
    FRSyusiLB = makeList(c, "FRSyusiLB", QRect(20, 48, 438, 386), 4);
    FRSyusiLB->hide();
    CenterBtn = makeMonthButton(c, "CenterBtn", QStringLiteral("●"), 414);
    RightArrowBtn = makeMonthButton(c, "RightArrowBtn", QStringLiteral("→"), 438);
    LeftArrowBtn = makeMonthButton(c, "LeftArrowBtn", QStringLiteral("←"), 390);
    HelpStaticText =
        makeLabel(c, "HelpStaticText", QString(), QRect(3, 3, 469, 14), 10, QColor(0x33, 0x33, 0x33), Qt::AlignRight);
    Common::setFontName(HelpStaticText, QStringLiteral("Hiragino Sans W3"));
    FRidouLB = makeList(c, "FRidouLB", QRect(40, 68, 438, 260), 4);
    FRidouLB->hide();
    // Its x and width, like the x of LabelNikki, are input to the layout pass and not just a first
    // position.
    NikkiListBox = makeList(c, "NikkiListBox", QRect(385, 115, 436, 269), 8);
    NikkiListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NikkiListBox->hide();
    LabelSyusi =
        makeLabel(c, "LabelSyusi", QStringLiteral("収入・支出"), QRect(412, 29, 183, 20), 12, Qt::black, Qt::AlignLeft);
    Labelidou =
        makeLabel(c, "Labelidou", QStringLiteral("口座入出金"), QRect(432, 49, 200, 20), 12, Qt::black, Qt::AlignLeft);
    LabelJouken =
        makeLabel(c, "LabelJouken", QStringLiteral("検索条件"), QRect(434, 81, 73, 20), 12, Qt::black, Qt::AlignLeft);
    MidasiLB = makeList(c, "MidasiLB", QRect(20, 44, 300, 49), 2);
    MidasiLB->setHasHeading(false);
    // The height of 49 holds three rows of 16. SetSizeOfLBox falls back to the same 16 when the
    // list reports no row height.
    MidasiLB->setDefaultRowHeight(16);
    MidasiLB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LabelNikki =
        makeLabel(c, "LabelNikki", QStringLiteral("検索結果"), QRect(452, 69, 200, 20), 12, Qt::black, Qt::AlignLeft);
    PBTikanSyusi = new QPushButton(QStringLiteral("収入・支出検索結果を置換"), c);
    PBTikanSyusi->setObjectName(QStringLiteral("PBTikanSyusi"));
    PBTikanSyusi->setGeometry(239, 481, 120, 20);
    Common::setFontSize(PBTikanSyusi, 9);
    PBTikanSyusi->setAutoDefault(false);
    PBTikanIdou = new QPushButton(QStringLiteral("口座入出金検索結果を置換"), c);
    PBTikanIdou->setObjectName(QStringLiteral("PBTikanIdou"));
    PBTikanIdou->setGeometry(239, 533, 120, 20);
    Common::setFontSize(PBTikanIdou, 9);
    PBTikanIdou->setAutoDefault(false);
    // The month and year texts are samples, hidden until a month is shown.
    LblTuki = makeLabel(c, "LblTuki", QStringLiteral("12"), QRect(16, 10, 28, 28), 20, Qt::black, Qt::AlignRight);
    Common::setFontName(LblTuki, QStringLiteral("Hiragino Sans W3"));
    LblTuki->hide();
    LblNen =
        makeLabel(c, "LblNen", QStringLiteral("月　2020年（）"), QRect(47, 17, 340, 20), 10, Qt::black, Qt::AlignLeft);
    Common::setFontName(LblNen, QStringLiteral("Hiragino Sans W3"));
    LblNen->hide();
    // The negative x puts most of this label outside the content. It stays hidden until
    // SetSizeOfLBox gives it a proper rectangle and shows it.
    LblNoData = makeLabel(c, "LblNoData", QStringLiteral("　該当する家計データはありません。"),
                          QRect(-219, 134, 314, 58), 11, Qt::black, Qt::AlignLeft);
    LblNoData->setWordWrap(true);
    // Replaces the vertical centring makeLabel adds, so that wrapped text starts at the top of the
    // label.
    LblNoData->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblNoData->hide();

    FRSyusiLB->onChange = [this] { FRSyusiLB_Change(); };
    FRSyusiLB->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return FRSyusiLB_CellBackgroundPaint(p); };
    FRSyusiLB->onCellTextPaint = [this](Kit::CellPaint &p) { return FRSyusiLB_CellTextPaint(p); };
    FRSyusiLB->onDoubleClick = [this] { FRSyusiLB_DoubleClick(); };
    FRSyusiLB->onSortColumn = [this](int col) { return FRSyusiLB_SortColumn(col); };
    // Of the three result lists only this one has its sort keys worked out by a rule; no such hook
    // is set for the other two.
    FRSyusiLB->onSortKey = [this](int row, int col) { return FindResultRules::syusiSortKey(*FRSyusiLB, row, col); };
    FRidouLB->onChange = [this] { FRidouLB_Change(); };
    FRidouLB->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return FRidouLB_CellBackgroundPaint(p); };
    FRidouLB->onCellTextPaint = [this](Kit::CellPaint &p) { return FRidouLB_CellTextPaint(p); };
    FRidouLB->onDoubleClick = [this] { FRidouLB_DoubleClick(); };
    FRidouLB->onSortColumn = [this](int col) { return FRidouLB_SortColumn(col); };
    NikkiListBox->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return NikkiListBox_CellBackgroundPaint(p); };
    NikkiListBox->onCellTextPaint = [this](Kit::CellPaint &p) { return NikkiListBox_CellTextPaint(p); };
    NikkiListBox->onDoubleClick = [this] { NikkiListBox_DoubleClick(); };
    NikkiListBox->onChange = [this] { NikkiListBox_Change(); };
    NikkiListBox->onSortColumn = [this](int col) { return NikkiListBox_SortColumn(col); };
    MidasiLB->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return MidasiLB_CellBackgroundPaint(p); };
    CenterBtn->onMouseEnter = [this] { CenterBtn_MouseEnter(); };
    CenterBtn->onMouseExit = [this] { CenterBtn_MouseExit(); };
    // The month buttons act on the press, not on the release.
    CenterBtn->onMouseDown = [this](const Kit::Press &p) { return CenterBtn_MouseDown(p); };
    RightArrowBtn->onMouseEnter = [this] { RightArrowBtn_MouseEnter(); };
    RightArrowBtn->onMouseExit = [this] { RightArrowBtn_MouseExit(); };
    RightArrowBtn->onMouseDown = [this](const Kit::Press &p) { return RightArrowBtn_MouseDown(p); };
    LeftArrowBtn->onMouseEnter = [this] { LeftArrowBtn_MouseEnter(); };
    LeftArrowBtn->onMouseExit = [this] { LeftArrowBtn_MouseExit(); };
    LeftArrowBtn->onMouseDown = [this](const Kit::Press &p) { return LeftArrowBtn_MouseDown(p); };
    // Passing this as context ends the connection when the window is destroyed.
    connect(PBTikanSyusi, &QPushButton::clicked, this, [this] { PBTikanSyusi_Action(); });
    connect(PBTikanIdou, &QPushButton::clicked, this, [this] { PBTikanIdou_Action(); });
}

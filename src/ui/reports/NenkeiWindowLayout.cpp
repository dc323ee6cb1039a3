// The yearly report window's controls, frame, sizing, colours, menus and
// lifecycle, and the two openers.
#include <algorithm>

#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>

#include "core/DateModule.h"
#include "storage/BookShownAnew.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportColumnFit.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/ReportMenus.h"

namespace {

const QString kHiragino = QStringLiteral("Hiragino Sans W3");
const QColor kArrowGrey(76, 76, 76);

void setFontOf(QWidget *w, const QString &family, int size)
{
    QFont f = w->font();
    if (!family.isEmpty())
        f.setFamily(family);
    f.setPixelSize(size);
    w->setFont(f);
}

template <class L> L *label(QWidget *parent, const QString &name, const QString &text, QRect r, Qt::Alignment a)
{
    auto *l = new L(text, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setAlignment(a | Qt::AlignVCenter);
    return l;
}

Kit::ListBox *list(QWidget *parent, const QString &name, QRect r)
{
    auto *lb = new Kit::ListBox(parent);
    lb->setObjectName(name);
    lb->setGeometry(r);
    setFontOf(lb, kHiragino, 10);
    lb->setColumnCount(15);
    lb->setColumnWidths(QStringLiteral("7.0%,6.7%,6.7%,6.7%,6.7%,6.7%,6.7%,6.7%,6.7%,6.7%,6.7%,6.7%,6.7%,7.5%,*"));
    lb->setHasHeading(false);
    lb->setSelectionType(Kit::ListBox::SelectionType::Single);
    lb->setColumnsResizable(false);
    lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb->setHeaderSorts(false);
    return lb;
}

} // namespace

NenkeiWindow::NenkeiWindow()
{
    setObjectName(QStringLiteral("nenkeiWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    setWindowTitle(QStringLiteral("年間集計"));
    Kit::menus().createMenuBar(this);
    content_ = new QWidget(this);
    setCentralWidget(content_);
    Common::setBackColor(this, Qt::white);
    setMinimumSize(64, 449 + menuBarHeight());
    resize(940, 449 + menuBarHeight());
    createControls();
    // The book's unit of amounts or its periods changed (this copy's switch
    // or settings, or another copy's): the year shown, its table or its
    // budgets whose totals a spread starts from, is read again as the book
    // now counts it, before the next command.
    BookAnew::OnChange(this, [this](const BookAnew::Change &c) {
        if ((c.amounts || c.periods) && !closed_)
            Idou(-1);
    });
    bindMenus();
    Event_Open();
}

NenkeiWindow::~NenkeiWindow() = default;

int NenkeiWindow::menuBarHeight() const
{
    return menuBar() ? menuBar()->sizeHint().height() : 0;
}

int NenkeiWindow::contentHeight() const
{
    return height() - menuBarHeight();
}

int NenkeiWindow::page() const
{
    return PPanelNenkei->currentIndex();
}

qint64 NenkeiWindow::thisYear()
{
    const DateValue now;
    return DateModule::GetNendo(DateValue(now.Year(), now.Month(), now.Day()));
}

bool NenkeiWindow::showsThisYear() const
{
    return NowYear == thisYear();
}

void NenkeiWindow::createControls()
{
    QWidget *c = content_;
    PPanelNenkei = new QStackedWidget(c);
    PPanelNenkei->setObjectName(QStringLiteral("PPanelNenkei"));
    PPanelNenkei->setGeometry(0, 45, 940, 416);
    auto *p0 = new QWidget(PPanelNenkei);
    auto *p1 = new QWidget(PPanelNenkei);
    PPanelNenkei->addWidget(p0);
    PPanelNenkei->addWidget(p1);
    PPanelNenkei->setCurrentIndex(0);

    // The lists' coordinates are the window's; the page panel starts 45
    // lower.
    NYosanLB = list(p1, QStringLiteral("NYosanLB"), QRect(20, 48 - 45, 900, 362));
    NListBox = list(p0, QStringLiteral("NListBox"), QRect(20, 48 - 45, 900, 395));
    NListBox->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return NListBox_CellBackgroundPaint(p); };
    NListBox->onCellTextPaint = [this](Kit::CellPaint &p) { return NListBox_CellTextPaint(p); };
    NListBox->onCellClick = [this](int r, int col, int, int) { return NListBox_CellClick(r, col); };
    NListBox->onMouseDown = [this](const Kit::Press &) { return NListBox_MouseDown(); };
    NListBox->onKeyDown = [this](const QString &k) { return NListBox_KeyDown(k); };
    NYosanLB->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return NYosanLB_CellBackgroundPaint(p); };
    NYosanLB->onCellTextPaint = [this](Kit::CellPaint &p) { return NYosanLB_CellTextPaint(p); };
    NYosanLB->onCellClick = [this](int r, int col, int, int) { return NYosanLB_CellClick(r, col); };
    NYosanLB->onMouseDown = [this](const Kit::Press &) { return NYosanLB_MouseDown(); };
    NYosanLB->onKeyDown = [this](const QString &k) { return NYosanLB_KeyDown(k); };

    PBDelYosan = new QPushButton(QStringLiteral("個別設定全削除"), p1);
    PBDelYosan->setObjectName(QStringLiteral("PBDelYosan"));
    PBDelYosan->setGeometry(816, 422 - 45, 104, 16);
    setFontOf(PBDelYosan, kHiragino, 9);
    connect(PBDelYosan, &QPushButton::clicked, this, [this] { PBDelYosan_Action(); });

    infoSt2 = label<QLabel>(c, QStringLiteral("infoSt2"), QStringLiteral("年（2020/4/1〜2021/3/31）"),
                            QRect(84, 17, 343, 20), Qt::AlignLeft);
    setFontOf(infoSt2, kHiragino, 10);
    infoSt1 = label<Kit::LabelButton>(c, QStringLiteral("infoSt1"), QStringLiteral("2020"), QRect(19, 12, 65, 24),
                                      Qt::AlignHCenter);
    setFontOf(infoSt1, kHiragino, 20);
    infoSt1->onConstructContextualMenu = [this](QMenu &m, int, int) { return infoSt1_ConstructContextualMenu(m); };
    infoSt1->onContextualMenuAction = [this](QAction *a) { return infoSt1_ContextualMenuAction(a); };
    infoSt3 = label<QLabel>(c, QStringLiteral("infoSt3"), QStringLiteral("開始時残高："), QRect(758, -56, 120, 20),
                            Qt::AlignRight);
    infoSt3->hide();
    graphBtn =
        label<Kit::LabelButton>(c, QStringLiteral("graphBtn"), QString(), QRect(830, 17, 22, 24), Qt::AlignHCenter);
    setFontOf(graphBtn, kHiragino, 36);
    graphBtn->setTextColor(QColor(209, 209, 209));
    graphBtn->onMouseEnter = [this] { graphBtn_MouseEnter(); };
    graphBtn->onMouseExit = [this] { graphBtn_MouseExit(); };
    graphBtn->onMouseDown = [](const Kit::Press &) { return false; };
    const std::array<QString, 3> arrows{QStringLiteral("←"), QStringLiteral("●"), QStringLiteral("→")};
    for (int i = 2; i >= 0; --i) {
        auto *b = label<Kit::LabelButton>(c, QStringLiteral("ArrowBtn%1").arg(i), arrows[size_t(i)],
                                          QRect(858 + 23 * i, 17, 16, 24), Qt::AlignHCenter);
        setFontOf(b, kHiragino, 12);
        b->setTextColor(kArrowGrey);
        b->onMouseEnter = [this, i] { ArrowBtn_MouseEnter(i); };
        b->onMouseExit = [this, i] { ArrowBtn_MouseExit(i); };
        b->onMouseDown = [this, i](const Kit::Press &p) { return p.contextual ? false : ArrowBtn_MouseDown(i); };
        ArrowBtn[size_t(i)] = b;
    }
    HelpStaticText =
        label<QLabel>(c, QStringLiteral("HelpStaticText"), QString(), QRect(420, 0, 517, 14), Qt::AlignRight);
    setFontOf(HelpStaticText, QString(), 10);
}

void NenkeiWindow::bindMenus()
{
    const auto bind = [this](const char *name, std::function<bool(int)> h) {
        Kit::bindMenu(this, QString::fromLatin1(name), std::move(h));
    };
    bind("MPrev", [this](int) { return _MPrev_Action(); });
    bind("MNext", [this](int) { return _MNext_Action(); });
    bind("MNow", [this](int) { return _MNow_Action(); });
    bind("MFSaveSyukei", [this](int) { return _MFSaveSyukei_Action(); });
    if (MainOpeners::openers().openBalanceGraph) {
        bind("MZandakaEnUtiwake", [this](int) { return _MZandakaEnUtiwake_Action(); });
        bind("MZandakaSuiiGraph", [this](int i) { return _MZandakaSuiiGraph_Action(i); });
    }
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
}

bool NenkeiWindow::failedToOpen()
{
    if (countFailure_.isEmpty())
        return false;
    HanyoMessageModule::CommandFailed(QStringLiteral("年間集計を表示できませんでした。\r") + countFailure_);
    Kit::closeWindow(this);
    return true;
}

NenkeiWindow *NenkeiWindow::OpenNenkei(qint64 year)
{
    // Opening the window and reading its page are one action.
    HanyoMessageModule::OneAction action;
    auto *w = new NenkeiWindow();
    if (w->failedToOpen())
        return nullptr;
    w->NowYear = year;
    w->CreateYearList(year);
    // A report that could not be read has been said; no empty window stays.
    if (w->PageUnread) {
        Kit::closeWindow(w);
        return nullptr;
    }
    w->show();
    Kit::windows().bringToFront(w);
    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    return w;
}

NenkeiWindow *NenkeiWindow::OpenYosan(qint64 year)
{
    // Opening the window and reading its page are one action.
    HanyoMessageModule::OneAction action;
    auto *w = new NenkeiWindow();
    if (w->failedToOpen())
        return nullptr;
    w->NowYear = year;
    w->CreateYosanList(year);
    // A report that could not be read has been said; no empty window stays.
    if (w->PageUnread) {
        Kit::closeWindow(w);
        return nullptr;
    }
    w->show();
    Kit::windows().bringToFront(w);
    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    return w;
}

void NenkeiWindow::takeTitle(const QString &title)
{
    if (QWidget *other = WindowModule::WinTitleCheck(title); other && other != this)
        other->close();
    setWindowTitle(title);
}

// ---- sizing and colours ----

void NenkeiWindow::SetWindowSize()
{
    if (sizing_)
        return;
    sizing_ = true;
    // An enlargement that took effect at once is laid out like any resize;
    // the passes are counted, so that no layout follows its own size for
    // ever.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize before = size();
        layoutPass();
        if (size() == before)
            break;
    }
    sizing_ = false;
}

void NenkeiWindow::layoutPass()
{
    const bool table = page() == 0;
    Kit::ListBox *lb = table ? NListBox : NYosanLB;
    const int W = width(), H = contentHeight();
    const int top = 48 - 45;
    int minW = 0, minH = 0;
    if (table) {
        const qint64 size = AppearanceModule::MainSize;
        const qint64 b = size < 10 ? 9 : size == 10 ? 10 : 12;
        const qint64 natH = (b + 3) * (MainModule::RNOfIri + MainModule::RNOfDe + 9) + 2;
        const qint64 natW = size <= 10 ? size * 6 * 15 : 900;
        minH = int(natH + 72);
        minW = int(natW + 40);
    } else {
        // The list's height follows the window's, less a margin per row: a
        // short list would raise the least height above the window on
        // every pass. The page can be made taller, never shorter.
        minH = std::min(lb->height() + 72, H);
        minW = lb->width() + 40;
    }
    const int listW = std::max(0, W - 40);
    const int listH = std::max(0, H - (table ? 50 : 62));
    const int n = lb->ListCount();
    // A table whose sums failed keeps only its heading: that row keeps the
    // height it has in a whole table instead of filling the window.
    const int fill = table && n <= 1 ? int(MainModule::RNOfIri + MainModule::RNOfDe + 9) : n;
    // A row height and a text size of at least 1, whatever the window.
    const int r = std::max(1, (fill > 0 ? listH / fill : listH) - 1);
    const auto sizeAt = [r](int width) { return std::max(1, std::min(width / 100, r - 6)); };
    textSize_ = sizeAt(W);
    QFont f = lb->font();
    // The built lists only: the layout's own list keeps its widths.
    if (lb->ColumnCount() == (table ? 19 : 18)) {
        const int frame = 2 * lb->frameWidth();
        const auto fontOf = [&f](int size) {
            QFont g = f;
            g.setPixelSize(size);
            return g;
        };
        // Each cell is measured once: the text sizes tried below measure
        // only the texts that can be the widest of their columns.
        const ReportColumnFit::WidestTexts widest = ReportColumnFit::FindWidest(lb, f, 4);
        const auto needsAt = [&](int size) { return ReportColumnFit::TextNeeds(widest, fontOf(size)); };
        // The least window width at which the figures fit at a text size.
        const auto fitsFrom = [&](int size) { return ReportColumnFit::LeastRoom(needsAt(size)) + frame + 40; };
        // The least width: where the figures fit at the text size the
        // natural width gives. A width whose own text size is too large for
        // its figures uses a smaller one, so the least width follows the
        // figures alone, neither the width the window has now nor its
        // height, which only caps the text size. The budget page's least
        // width is the width it has, so its text size is the one of the
        // layout's width; taken from its own width, a window too narrow for
        // its figures would widen on every pass.
        const int natural = table ? minW : std::min(minW, 940);
        minW = std::max(minW, fitsFrom(std::max(1, natural / 100)));
        // A wider window keeps its width, with the largest text size at
        // which the figures fit, at most the one its width gives.
        const int fitted = std::max(W, minW);
        textSize_ = sizeAt(fitted);
        while (textSize_ > 1 && fitsFrom(textSize_) > fitted)
            --textSize_;
        f = fontOf(textSize_);
        lb->setColumnWidths(ReportColumnFit::Fit(needsAt(textSize_), std::max(0, listW - frame), 4).widths);
    }
    f.setPixelSize(textSize_);
    setMinimumSize(minW, minH + menuBarHeight());
    if (W < minW || H < minH)
        resize(std::max(W, minW), std::max(H, minH) + menuBarHeight());
    if (App.intAppearance == 0)
        lb->setFrameShape(QFrame::StyledPanel);
    else if (App.intAppearance == 1)
        lb->setFrameShape(QFrame::NoFrame);
    if (table) {
        graphBtn->move(width() - graphBtn->width() - 88, 19);
    } else {
        graphBtn->hide();
    }
    lb->setFont(f);
    lb->setDefaultRowHeight(r);
    lb->setGeometry(20, top, listW, r * n + 2);
    // The controls anchored to the right edge.
    const int cw = width();
    for (int i = 0; i < 3; ++i)
        ArrowBtn[size_t(i)]->move(cw - 82 + 23 * i, 17);
    HelpStaticText->setGeometry(std::max(0, cw - 520), 0, 517, 14);
    PPanelNenkei->setGeometry(0, 45, cw, std::max(0, contentHeight() - 45));
    PBDelYosan->move(cw - 124, contentHeight() - 27 - 45);
}

void NenkeiWindow::SetColors()
{
    AppearanceModule::SetSyokiColor(false);
    Common::setBackColor(this, AppearanceModule::MainBackColor);
    for (Kit::LabelButton *b : ArrowBtn)
        b->setTextColor(AppearanceModule::MainFontColor);
    infoSt1->setTextColor(AppearanceModule::MainFontColor);
    Common::setTextColor(HelpStaticText, AppearanceModule::MainFontColor);
    Common::setTextColor(infoSt2, AppearanceModule::MainFontColor);
    const QString name = AppearanceModule::MainFont;
    if (name.isEmpty())
        return;
    for (QWidget *w :
         std::initializer_list<QWidget *>{infoSt1, infoSt2, NListBox, HelpStaticText, PBDelYosan, NYosanLB})
        Common::setFontName(w, name);
}

// ---- lifecycle ----

void NenkeiWindow::Event_Open()
{
    SetColors();
    move(int(App.NenkanWinLeft), int(App.NenkanWinTop));
    resize(std::max<qint64>(1, App.nenkanWinWidth), std::max<qint64>(1, App.nenkanWinHeight) + menuBarHeight());
    CLRow = -1;
    CLColumn = -1;
    // A count that failed stops the counting and the opening (said once by
    // the opener): the table would be sized for other items.
    bool counted = false;
    QString reason;
    const qint64 income = KanjoKamokuModule::GetYukoKamokuSuu(3, counted, &reason);
    const qint64 expense = counted ? KanjoKamokuModule::GetYukoKamokuSuu(4, counted, &reason) : 0;
    if (!counted) {
        countFailure_ = reason;
        return;
    }
    MainModule::RNOfIri = income;
    MainModule::RNOfDe = expense;
    SetWindowSize();
}

void NenkeiWindow::Event_Activate()
{
    ReportMenus::setCaption("MNext", QStringLiteral("翌年"));
    ReportMenus::setCaption("MPrev", QStringLiteral("前年"));
    ReportMenus::setCaption("MNow", QStringLiteral("今年"));
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void NenkeiWindow::Event_EnableMenuItems()
{
    ReportMenus::setEnabled("MNext", true);
    ReportMenus::setEnabled("MPrev", true);
    if (!showsThisYear())
        ReportMenus::setEnabled("MNow", true);
    for (const char *n : {"MFind", "MFindFromDiary", "MFSaveSyukei", "MClose"})
        ReportMenus::setEnabled(n, true);
    // The balance graphs come alive with the graph window.
    ReportMenus::enableBalanceGraphs();
}

void NenkeiWindow::NoteSettings()
{
    App.NenkanWinLeft = x();
    App.NenkanWinTop = y();
    App.nenkanWinWidth = width();
    App.nenkanWinHeight = contentHeight();
}

void NenkeiWindow::Event_Close()
{
    NoteSettings();
    WindowModule::DelWinMenu(windowTitle());
}

bool NenkeiWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(e);
}

void NenkeiWindow::closeEvent(QCloseEvent *e)
{
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    e->accept();
}

void NenkeiWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    SetWindowSize();
}

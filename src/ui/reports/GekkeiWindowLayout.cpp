// The monthly report window's frame and controls, its opening and closing,
// the menu commands it answers, the fonts and colours, and the divider
// between the two lists of the normal page.
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include "core/DateModule.h"
#include "core/FindPlacement.h"
#include "platform/Appearance.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookShownAnew.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/ToggleButton.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/RectangleControl.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/ReportHooks.h"
#include "ui/reports/ReportMenus.h"

namespace {

const QColor kGrey51(51, 51, 51);
const QString kHiragino = QStringLiteral("Hiragino Sans W3");

// An empty family or a size of zero or less leaves that part of the widget's font as it is, so
// bevel can pass an empty family to change the size alone. Sizes are in pixels, not points.
void setFontOf(QWidget *w, const QString &family, int size)
{
    QFont f = w->font();
    if (!family.isEmpty())
        f.setFamily(family);
    if (size > 0)
        f.setPixelSize(size);
    w->setFont(f);
}

// Builds any text widget with a (text, parent) constructor; here that is QLabel or
// Kit::LabelButton. Callers choose the horizontal alignment only, since vertical centring is added
// to whatever they pass.
template <class L>
L *label(QWidget *parent, const QString &name, const QString &text, QRect r, Qt::Alignment a = Qt::AlignLeft)
{
    auto *l = new L(text, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setAlignment(a | Qt::AlignVCenter);
    return l;
}

// The small bar pictures of the graph buttons: "graph2" one month's bars,
// "graph5" pairs of bars.
QIcon picture(const QString &name)
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The colours are read at the time of the call and painted into the pixmap, so a finished icon
    // does not follow a change of look. SetMainFont therefore makes the icons again.
    const QColor blue = AppearanceModule::PictColorAo, red = AppearanceModule::PictColorAka;
    // Any name other than "graph2" gets the paired bars. The bars all stand on the same base line:
    // top and height add up to 16, as in 8 + 8, 3 + 13 and 10 + 6.
    if (name == QLatin1String("graph2")) {
        p.fillRect(QRectF(2, 8, 3, 8), red);
        p.fillRect(QRectF(7, 3, 3, 13), red);
        p.fillRect(QRectF(12, 10, 3, 6), red);
    } else {
        p.fillRect(QRectF(2, 6, 3, 10), blue);
        p.fillRect(QRectF(5, 9, 3, 7), red);
        p.fillRect(QRectF(10, 3, 3, 13), blue);
        p.fillRect(QRectF(13, 7, 3, 9), red);
    }
    return QIcon(pm);
}

QToolButton *bevel(QWidget *parent, const QString &name, const QString &caption, QRect r, bool toggle)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setGeometry(r);
    b->setAutoRaise(false);
    if (toggle)
        Kit::makeToggle(b);
    if (!caption.isEmpty())
        b->setText(caption);
    setFontOf(b, QString(), 11);
    return b;
}

// A tool button that reports the pointer entering and leaving.
class HoverFilter : public QObject {
public:
    // The parent owns the filter. Callers pass the watched button itself, so the filter and the
    // callbacks it holds go when the button does.
    HoverFilter(QObject *parent, std::function<void()> enter, std::function<void()> exit)
        : QObject(parent), enter_(std::move(enter)), exit_(std::move(exit))
    {
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Enter)
            enter_();
        else if (e->type() == QEvent::Leave)
            exit_();
        // The base class answers false, so the button still receives the enter and leave events
        // and draws its own hover state.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> enter_, exit_;
};

// Gives the settings the window's lists have in common. A caller that needs something else changes
// it afterwards, as keiListBox does with its heading and YosanLB with its vertical scroll bar.
Kit::ListBox *list(QWidget *parent, const QString &name, QRect r)
{
    auto *lb = new Kit::ListBox(parent);
    lb->setObjectName(name);
    lb->setGeometry(r);
    setFontOf(lb, kHiragino, 10);
    lb->setHasHeading(true);
    lb->setSelectionType(Kit::ListBox::SelectionType::Single);
    lb->setColumnsResizable(false);
    lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return lb;
}

} // namespace

// One set of callbacks shared by all windows of this class. The constructor calls bind, and
// createControls tests hikaku and yosan to enable their buttons, so they must be filled in before
// a window is built to count for it.
GekkeiWindow::Views &GekkeiWindow::views()
{
    static Views v;
    return v;
}

// The order matters: the menu bar comes first because the sizes add its height, and the controls
// come before the menus, the bind callback and Event_Open, which puts the saved settings into
// those controls.
GekkeiWindow::GekkeiWindow()
{
    setObjectName(QStringLiteral("gekkeiWindow"));
    // Qt deletes the object once a close is accepted, so a pointer to this window must not be used
    // after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    setWindowTitle(QStringLiteral("月計"));
    Kit::menus().createMenuBar(this);
    content_ = new QWidget(this);
    setCentralWidget(content_);
    // A starting colour only: Event_Open runs SetMainFont, which puts MainBackColor in its place.
    Common::setBackColor(this, QColor(255, 249, 234));
    resize(553, 449 + menuBarHeight());
    setMinimumSize(550, 260 + menuBarHeight());
    createControls();
    bindMenus();
    if (views().bind)
        views().bind(*this);
    // The book's unit of amounts or its periods changed (this copy's switch
    // or settings, or another copy's): the month shown is read again as the
    // book now counts it, whichever view shows it, before the next command.
    BookAnew::OnChange(this, [this](const BookAnew::Change &c) {
        // A closed window can still exist for a moment before Qt deletes it, and closed_ keeps a
        // book change in that time from reading the month again.
        if ((c.amounts || c.periods) && !closed_)
            ShowAnew();
    });
    Event_Open();
}

GekkeiWindow::~GekkeiWindow() = default;

// Uses the size hint rather than the actual height, because the constructor needs the figure
// before the bar has been laid out.
int GekkeiWindow::menuBarHeight() const
{
    return menuBar() ? menuBar()->sizeHint().height() : 0;
}

// The window's height without the menu bar. The divider's limits and the saved height are counted
// in this measure, so they do not depend on how tall the bar is.
int GekkeiWindow::contentHeight() const
{
    return height() - menuBarHeight();
}

// The index follows the order in which createControls adds the pages: 0 is the normal page, 1 the
// comparison, 2 the budget.
int GekkeiWindow::page() const
{
    return TukiPagePanel->currentIndex();
}

void GekkeiWindow::setPage(int p)
{
    TukiPagePanel->setCurrentIndex(p);
}

void GekkeiWindow::createControls()
{
    QWidget *c = content_;
    // The page panel covers the content area under the bar, so that the
    // pages' controls stand at the content area's coordinates; the bar's
    // controls are raised above it.
    TukiPagePanel = new QStackedWidget(c);
    TukiPagePanel->setObjectName(QStringLiteral("TukiPagePanel"));
    TukiPagePanel->setGeometry(0, 0, 553, 449);
    for (size_t i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        TukiPagePanel->addWidget(pages[i]);
    }

    const std::array<QString, 3> arrows{QStringLiteral("←"), QStringLiteral("●"), QStringLiteral("→")};
    // The index fixes the place, not the order of creation: button 0 stands at x 475, button 1 at
    // 498 and button 2 at 521. At the design width of 553, anchor gives the same places, since 553
    // - 78 is 475.
    for (int i : {1, 2, 0}) {
        auto *b = label<Kit::LabelButton>(c, QStringLiteral("MButton%1").arg(i), arrows[size_t(i)],
                                          QRect(475 + 23 * i, 17, 16, 24), Qt::AlignHCenter);
        setFontOf(b, kHiragino, 12);
        b->setTextColor(QColor(76, 76, 76));
        b->onMouseEnter = [this, i] { MButton_MouseEnter(i); };
        b->onMouseExit = [this, i] { MButton_MouseExit(i); };
        b->onMouseDown = [this, i](const Kit::Press &p) { return MButton_MouseDown(i, p); };
        MButton[size_t(i)] = b;
    }
    NangatuST =
        label<QLabel>(c, QStringLiteral("NangatuST"), QStringLiteral("月間集計：○月分（）"), QRect(104, 17, 242, 20));
    setFontOf(NangatuST, kHiragino, 10);
    Common::setTextColor(NangatuST, kGrey51);
    helpLabel =
        label<Kit::LabelButton>(c, QStringLiteral("helpLabel"), QString(), QRect(0, 0, 533, 14), Qt::AlignRight);
    setFontOf(helpLabel, QStringLiteral("ヒラギノ角ゴ Pro W3"), 10);
    helpLabel->onMouseDown = [this](const Kit::Press &p) { return p.contextual ? false : helpLabel_MouseDown(); };

    // Page 1.
    QWidget *p1 = pages[0];
    HimokuStaticText =
        label<QLabel>(p1, QStringLiteral("HimokuStaticText"), QStringLiteral("費目別集計"), QRect(17, 199, 513, 20));
    setFontOf(HimokuStaticText, QStringLiteral("ヒラギノ角ゴ Pro W3"), 14);
    Common::setTextColor(HimokuStaticText, kGrey51);
    DivLine = new RectangleControl(p1);
    DivLine->setObjectName(QStringLiteral("DivLine"));
    DivLine->setGeometry(15, 193, 296, 13);
    DivLine->setFillColor(QColor(204, 204, 204));
    DivLine->setBorderColors(QColor(255, 255, 255), QColor(250, 249, 249));
    DivLine->BorderWidth = 5;
    // Hovering alone sets GrabDivLine; Event_MouseDown then returns it as its answer to a press.
    // Moves set it too, so it comes back on if something cleared it while the pointer was still
    // over the bar.
    DivLine->onMouseEnter = [this] { GrabDivLine = true; };
    DivLine->onMouseMove = [this](int, int) { GrabDivLine = true; };
    DivLine->onMouseExit = [this] { GrabDivLine = false; };
    // The mouse handlers work in coordinates of the content area. The bar itself moves during a
    // drag, so positions relative to it would shift under the pointer; each is mapped to content_
    // first.
    DivLine->onMouseDown = [this](int x, int y) {
        const QPoint w = DivLine->mapTo(content_, QPoint(x, y));
        return Event_MouseDown(w.x(), w.y());
    };
    DivLine->onMouseDrag = [this](int x, int y) {
        const QPoint w = DivLine->mapTo(content_, QPoint(x, y));
        Event_MouseDrag(w.x(), w.y());
    };
    DivLine->onMouseUp = [this](int x, int y) {
        const QPoint w = DivLine->mapTo(content_, QPoint(x, y));
        Event_MouseUp(w.x(), w.y());
    };
    NaiyoStaticText =
        label<QLabel>(p1, QStringLiteral("NaiyoStaticText"), QStringLiteral("内容別集計"), QRect(17, 56, 407, 20));
    setFontOf(NaiyoStaticText, kHiragino, 10);
    Common::setTextColor(NaiyoStaticText, kGrey51);
    ItemsListBox = list(p1, QStringLiteral("ItemsListBox"), QRect(15, 227, 515, 130));
    ItemsListBox->setColumnCount(10);
    // The first four of the ten columns have width 0 and so stay out of the user's sight.
    ItemsListBox->setColumnWidths(QStringLiteral("0,0,0,0,160,,80,50,80,50"));
    keiListBox = list(p1, QStringLiteral("keiListBox"), QRect(15, 369, 515, 60));
    keiListBox->setHasHeading(false);
    keiListBox->setColumnCount(3);
    keiListBox->setColumnWidths(QStringLiteral("*,192,20"));
    for (const char *t : {"収入：", "支出：", "月計："})
        keiListBox->AddRow(QString::fromUtf8(t));
    keiListBox->hide();

    // Page 3 (made before page 2, as the window always made them).
    QWidget *p3 = pages[2];
    YosanLB = list(p3, QStringLiteral("YosanLB"), QRect(15, 76, 515, 317));
    YosanLB->setColumnCount(8);
    YosanLB->setColumnWidths(QStringLiteral("70%,30%"));
    // Replaces the permanent scroll bar that list() sets.
    YosanLB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    YosanStaticText =
        label<QLabel>(p3, QStringLiteral("YosanStaticText"), QStringLiteral("予算集計"), QRect(17, 45, 407, 20));
    setFontOf(YosanStaticText, kHiragino, 10);
    Common::setTextColor(YosanStaticText, kGrey51);

    // Page 2.
    QWidget *p2 = pages[1];
    HikakuListBox = list(p2, QStringLiteral("HikakuListBox"), QRect(15, 76, 515, 353));
    HikakuListBox->setColumnCount(1);
    HikakuListBox->AddRow(QStringLiteral("比較リストボックス"));
    // The one list of the window whose rows the user may drag into another
    // order; the export and the graph follow the order shown.
    HikakuListBox->setDragReorderRows(true);
    PMSelHikakuTaisyo = new Kit::PopupMenu(p2);
    PMSelHikakuTaisyo->setObjectName(QStringLiteral("PMSelHikakuTaisyo"));
    PMSelHikakuTaisyo->setGeometry(374, 56, 96, 16);
    setFontOf(PMSelHikakuTaisyo, kHiragino, 11);
    // The months back that go with each row, matched by position, with -1 for the last row,
    // "other". The two arrays must keep the same length, and the switch in Event_Open counts on
    // the same row order.
    const std::array<qint64, 6> back{1, 2, 3, 6, 12, -1};
    const QStringList rows{QStringLiteral("前月"),   QStringLiteral("２か月前"), QStringLiteral("３か月前"),
                           QStringLiteral("半年前"), QStringLiteral("１年前"),   QStringLiteral("その他…")};
    for (int i = 0; i < rows.size(); ++i)
        PMSelHikakuTaisyo->AddRow(rows[i], back[size_t(i)]);
    // Set before onChange is attached, so choosing the first row while building does not count as
    // a change by the user.
    PMSelHikakuTaisyo->setListIndex(0);
    PMSelHikakuTaisyo->onChange = [this] { PMSelHikakuTaisyo_Change(); };
    HikakuSt =
        label<QLabel>(p2, QStringLiteral("HikakuSt"), QStringLiteral("月間集計：○月分（）"), QRect(17, 45, 313, 20));
    setFontOf(HikakuSt, kHiragino, 10);
    Common::setTextColor(HikakuSt, kGrey51);
    HikakuTukiLBL = label<QLabel>(p2, QStringLiteral("HikakuTukiLBL"), QStringLiteral("比較対象月："),
                                  QRect(289, 53, 81, 20), Qt::AlignRight);
    setFontOf(HikakuTukiLBL, kHiragino, 11);
    Common::setTextColor(HikakuTukiLBL, kGrey51);
    PBDelYosan = new QPushButton(QStringLiteral("個別設定削除"), p3);
    PBDelYosan->setObjectName(QStringLiteral("PBDelYosan"));
    PBDelYosan->setGeometry(450, 413, 80, 16);
    setFontOf(PBDelYosan, kHiragino, 9);

    // The graph buttons: live only while their graph builder is installed.
    const auto graphButton = [this](QWidget *parent, const QString &name, const QString &pic) {
        QToolButton *b = bevel(parent, name, QString(), QRect(495, 54, 35, 18), false);
        b->setIcon(picture(pic));
        b->setIconSize(QSize(16, 16));
        b->installEventFilter(new HoverFilter(
            b, [this, b] { graphButton_MouseEnter(b); }, [this] { helpLabel->setText(QString()); }));
        return b;
    };
    PBtnGraphTujo = graphButton(p1, QStringLiteral("PBtnGraphTujo"), QStringLiteral("graph2"));
    PBtnGraphHikaku = graphButton(p2, QStringLiteral("PBtnGraphHikaku"), QStringLiteral("graph5"));
    PBtnGraphYosan = graphButton(p3, QStringLiteral("PBtnGraphYosan"), QStringLiteral("graph5"));
    // A std::function converts to false while it is empty. The hooks are tested here, as the
    // window is built, so one installed later does not enable the button through these lines.
    PBtnGraphTujo->setEnabled(bool(ReportHooks::MakeBouGraphTukiFromGekkei));
    PBtnGraphHikaku->setEnabled(bool(ReportHooks::MakeBouGraphHikakuTuki));
    PBtnGraphYosan->setEnabled(bool(ReportHooks::MakeBouGraphTukiYosan));
    connect(PBtnGraphTujo, &QToolButton::clicked, this, [this] { PBtnGraphTujo_Action(); });
    connect(PBtnGraphHikaku, &QToolButton::clicked, this, [this] { PBtnGraphHikaku_Action(); });
    connect(PBtnGraphYosan, &QToolButton::clicked, this, [this] { PBtnGraphYosan_Action(); });

    LblJougeirekae = label<Kit::LabelButton>(p1, QStringLiteral("LblJougeirekae"), QStringLiteral("↕"),
                                             QRect(-1, 199, 20, 20), Qt::AlignHCenter);
    LblJougeirekae->onMouseDown = [this](const Kit::Press &p) {
        return p.contextual ? false : LblJougeirekae_MouseDown();
    };
    ContentsListBox = list(p1, QStringLiteral("ContentsListBox"), QRect(15, 76, 515, 122));

    // A header the handlers leave alone sorts the list by its own text.
    for (Kit::ListBox *lb : {ItemsListBox, ContentsListBox})
        lb->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));
    ItemsListBox->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return ItemsListBox_CellBackgroundPaint(p); };
    ItemsListBox->onCellTextPaint = [this](Kit::CellPaint &p) { return ItemsListBox_CellTextPaint(p); };
    ItemsListBox->onSortColumn = [this](int c) { return ItemsListBox_SortColumn(c); };
    ItemsListBox->onDoubleClick = [this] { ItemsListBox_DoubleClick(); };
    // Every press places the next search result window beside the pointer.
    ItemsListBox->onMouseDown = [](const Kit::Press &) {
        FindModule::SetClickPosition();
        return false;
    };
    ContentsListBox->onMouseDown = [](const Kit::Press &) {
        FindModule::SetClickPosition();
        return false;
    };
    ContentsListBox->onCellBackgroundPaint = [this](Kit::CellPaint &p) {
        return ContentsListBox_CellBackgroundPaint(p);
    };
    ContentsListBox->onCellTextPaint = [this](Kit::CellPaint &p) { return ContentsListBox_CellTextPaint(p); };
    ContentsListBox->onSortColumn = [this](int c) { return ContentsListBox_SortColumn(c); };
    ContentsListBox->onDoubleClick = [this] { ContentsListBox_DoubleClick(); };
    HikakuListBox->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));
    // The layout counts the heading as one more row of the row height.
    for (Kit::ListBox *lb : {ItemsListBox, ContentsListBox, HikakuListBox})
        lb->horizontalHeader()->setFixedHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));

    DateStaticText = label<Kit::LabelButton>(c, QStringLiteral("DateStaticText"), QStringLiteral("月"),
                                             QRect(44, 17, 16, 20), Qt::AlignHCenter);
    setFontOf(DateStaticText, QStringLiteral("ヒラギノ角ゴ"), 10);
    Common::setTextColor(DateStaticText, kGrey51);
    DateStaticText->onMouseDown = [](const Kit::Press &) { return false; };
    NenField = label<Kit::LabelButton>(c, QStringLiteral("NenField"), QStringLiteral("2020年"), QRect(62, 17, 47, 20));
    setFontOf(NenField, kHiragino, 10);
    NenField->setTextColor(kGrey51);
    NenField->onConstructContextualMenu = [this](QMenu &m, int, int) { return NenField_ConstructContextualMenu(m); };
    NenField->onContextualMenuAction = [this](QAction *a) { return NenField_ContextualMenuAction(a); };
    TukiField = label<Kit::LabelButton>(c, QStringLiteral("TukiField"), QStringLiteral("12"), QRect(18, 10, 26, 28),
                                        Qt::AlignHCenter);
    setFontOf(TukiField, kHiragino, 20);
    TukiField->setTextColor(kGrey51);
    TukiField->onConstructContextualMenu = [this](QMenu &m, int, int) { return TukiField_ConstructContextualMenu(m); };
    TukiField->onContextualMenuAction = [this](QAction *a) { return TukiField_ContextualMenuAction(a); };

    PBtnHikaku = bevel(c, QStringLiteral("PBtnHikaku"), QStringLiteral("比較"), QRect(386, 19, 35, 20), true);
    PBtnTujo = bevel(c, QStringLiteral("PBtnTujo"), QStringLiteral("通常"), QRect(346, 19, 35, 20), true);
    PBtnYosan = bevel(c, QStringLiteral("PBtnYosan"), QStringLiteral("予算"), QRect(426, 19, 35, 20), true);
    // setChecked does not emit clicked, so this shows the normal view as chosen without running
    // PBtnTujo_Action.
    PBtnTujo->setChecked(true);
    connect(PBtnTujo, &QToolButton::clicked, this, [this] { PBtnTujo_Action(); });
    connect(PBtnHikaku, &QToolButton::clicked, this, [this] { PBtnHikaku_Action(); });
    connect(PBtnYosan, &QToolButton::clicked, this, [this] { PBtnYosan_Action(); });
    for (QToolButton *b : {PBtnTujo, PBtnHikaku, PBtnYosan})
        b->installEventFilter(new HoverFilter(
            b, [this, b] { viewButton_MouseEnter(b); }, [this] { helpLabel->setText(QString()); }));
    // The comparison and budget views come alive with their builders.
    PBtnHikaku->setEnabled(bool(views().hikaku));
    PBtnYosan->setEnabled(bool(views().yosan));
    for (QWidget *w :
         std::initializer_list<QWidget *>{MButton[0], MButton[1], MButton[2], NangatuST, helpLabel, DateStaticText,
                                          NenField, TukiField, PBtnHikaku, PBtnTujo, PBtnYosan})
        w->raise();
    // Set last, when every control pointer is valid. Until then anchor and resizeEvent return
    // early, since they would otherwise reach controls not yet made.
    laidOut_ = true;
}

// Anchoring: the bar's right-hand controls keep their distance to the right
// edge, the headings and lists of the pages stretch with the width.
void GekkeiWindow::anchor()
{
    if (!laidOut_)
        return;
    const int W = width(), H = contentHeight();
    TukiPagePanel->setGeometry(0, 0, W, H);
    for (int i = 0; i < 3; ++i)
        MButton[size_t(i)]->move(W - 78 + 23 * i, 17);
    NangatuST->resize(std::max(0, W - 311), 20);
    helpLabel->resize(std::max(0, W - 20), 14);
    PBtnTujo->move(W - 207, 19);
    PBtnHikaku->move(W - 167, 19);
    PBtnYosan->move(W - 127, 19);
    // Only the widths change here. Both Event_Open and resizeEvent go on to call SizeAnbun after
    // anchor, the latter through Event_Resized.
    for (QWidget *w : std::initializer_list<QWidget *>{ItemsListBox, ContentsListBox, keiListBox, HikakuListBox})
        w->resize(std::max(0, W - 38), w->height());
    HimokuStaticText->resize(std::max(0, W - 40), 20);
    NaiyoStaticText->resize(std::max(0, W - 146), 20);
    PBtnGraphTujo->move(W - 58, PBtnGraphTujo->y());
    PBtnGraphHikaku->move(W - 58, 54);
    PBtnGraphYosan->move(W - 58, 54);
    PMSelHikakuTaisyo->move(W - 179, 56);
    HikakuTukiLBL->move(W - 264, 53);
    PBDelYosan->move(W - 103, H - 36);
}

// Ties command names to this window's handlers. Only the balance trend command uses the index
// passed to it; the others ignore it.
void GekkeiWindow::bindMenus()
{
    const auto bind = [this](const char *name, std::function<bool(int)> h) {
        Kit::bindMenu(this, QString::fromLatin1(name), std::move(h));
    };
    bind("MPrev", [this](int) { return _MPrev_Action(); });
    bind("MNext", [this](int) { return _MNext_Action(); });
    bind("MNow", [this](int) { return _MNow_Action(); });
    bind("MNen", [this](int) { return _MNen_Action(); });
    bind("MFSaveSyukei", [this](int) { return _MFSaveSyukei_Action(); });
    bind("MNiniPrev", [this](int) { return _MNiniPrev_Action(); });
    bind("MNiniNext", [this](int) { return _MNiniNext_Action(); });
    // Without an opener for the balance graph the two commands are left unbound in this window.
    if (MainOpeners::openers().openBalanceGraph) {
        bind("MZandakaEnUtiwake", [this](int) { return _MZandakaEnUtiwake_Action(); });
        bind("MZandakaSuiiGraph", [this](int i) { return _MZandakaSuiiGraph_Action(i); });
    }
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
}

// Kind 1 asks for the comparison and kind 2 for the budget; any other value, or a view whose
// builder is not installed, gives the normal page. Kind 2 without a yosan builder thus opens as
// view 0. The result is null when the page could not be read, so callers must test it.
GekkeiWindow *GekkeiWindow::Open(qint64 kind)
{
    // Opening the window and reading its page are one action.
    HanyoMessageModule::OneAction action;
    auto *w = new GekkeiWindow();
    const DateValue g = DateModule::GetGatudo(DateModule::NowPagedate);
    // NowMonth is held as the first day of the month: if GetGatudo answers with a day in March
    // 2024, it becomes 1 March 2024.
    w->NowMonth = DateValue(g.Year(), g.Month(), 1);
    w->setHikakuFromNow();
    int view = 0;
    if (kind == 1 && views().hikaku)
        view = 1;
    else if (kind == 2 && views().yosan)
        view = 2;
    w->setViewButtons(view);
    if (view == 1)
        w->GekkeiHikaku();
    else if (view == 2)
        w->GekkeiYosan();
    else
        w->Gekkei();
    // A report that could not be read has been said; no empty window stays.
    if (w->PageUnread) {
        // w must not be touched after this call, because closing deletes the window.
        Kit::closeWindow(w);
        return nullptr;
    }
    // Shown only after the page has been read, so the user does not see an empty window first. The
    // window menu is remade next, and the title then picks the entry to be checked.
    w->show();
    Kit::windows().bringToFront(w);
    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    return w;
}

// Puts the user's font, size and colours on the controls that already exist. It makes no controls,
// so it can run again on an open window after a change of look.
void GekkeiWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    const QString font = AppearanceModule::MainFont;
    const int size = int(AppearanceModule::MainSize);
    // The three flags choose what each group takes. The bar's controls get no size, since they sit
    // in fixed places; the lists get no colour here. An empty font name or a size of zero leaves
    // the widget's own.
    const auto apply = [&](std::initializer_list<QWidget *> ws, bool name, bool sz, bool colour) {
        for (QWidget *w : ws) {
            if (name && !font.isEmpty())
                Common::setFontName(w, font);
            if (sz && size > 0)
                Common::setFontSize(w, size);
            if (colour) {
                // A LabelButton takes its colour through its own setter; other widgets go through
                // Common.
                if (auto *lb = qobject_cast<Kit::LabelButton *>(w))
                    lb->setTextColor(AppearanceModule::MainFontColor);
                else
                    Common::setTextColor(w, AppearanceModule::MainFontColor);
            }
        }
    };
    apply({ItemsListBox, ContentsListBox, keiListBox, HikakuListBox, YosanLB}, true, true, false);
    apply({HimokuStaticText, NaiyoStaticText, HikakuSt}, true, true, true);
    apply({YosanStaticText, PMSelHikakuTaisyo}, true, true, false);
    apply({NangatuST, TukiField, NenField, DateStaticText}, true, false, true);
    apply({HikakuTukiLBL, helpLabel, PBtnTujo, PBtnHikaku, PBtnYosan, PBDelYosan}, true, false, false);
    apply({MButton[0], MButton[1], MButton[2], LblJougeirekae}, false, false, true);
    // The quieter captions: their grey in the light look, a light grey on
    // the dark look's background.
    for (QWidget *w : {static_cast<QWidget *>(YosanStaticText), static_cast<QWidget *>(HikakuTukiLBL)})
        Common::setTextColor(w, AppearanceModule::TxtColorCaption);
    // The graph pictures in the bar colours of the look.
    PBtnGraphTujo->setIcon(picture(QStringLiteral("graph2")));
    for (QToolButton *b : {PBtnGraphHikaku, PBtnGraphYosan})
        b->setIcon(picture(QStringLiteral("graph5")));
    Common::setBackColor(this, AppearanceModule::MainBackColor);
    DivLine->setBorderColors(AppearanceModule::MainBackColor, AppearanceModule::MainBackColor);
    // Look 0 gets framed lists and look 1 frameless ones; with any other value the frames stay as
    // they were.
    if (App.intAppearance == 0 || App.intAppearance == 1)
        for (Kit::ListBox *lb : {ContentsListBox, ItemsListBox, keiListBox})
            lb->setFrameShape(App.intAppearance == 0 ? QFrame::StyledPanel : QFrame::NoFrame);
}

// Restores the saved place, size and divider. BoolOpenji is on throughout, so that neither a
// resize event nor the change of the popup's row is treated as the user's doing.
void GekkeiWindow::Event_Open()
{
    BoolOpenji = true;
    SetMainFont();
    GrabDivLine = false;
    move(int(App.TukiWinLeft), int(App.TukiWinTop));
    // The saved height leaves out the menu bar, so it is added back after the minimum is applied:
    // a saved 200 becomes 260 plus the bar. The minimums are those of setMinimumSize in the
    // constructor.
    resize(std::max(550, int(App.TukiWinWidth)), std::max(260, int(App.TukiWinHeight)) + menuBarHeight());
    // The bar takes its saved position before SizeAnbun runs. The other handlers keep the same
    // order: move the bar, then call SizeAnbun.
    DivLine->setGeometry(ItemsListBox->x(), int(App.TukiWinTumami), 36, DivLine->height());
    YosanLB->setDefaultRowHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));
    YosanLB->horizontalHeader()->setFixedHeight(int(AppearanceModule::GetDefaultRowHeight(-1)));
    anchor();
    SizeAnbun(false, App.TukiWinUeCon);
    helpLabel->setText(QString());
    // Row 5, "other", stands for any number of months without a row of its own: 6 finds row 3,
    // while 4 stays at 5.
    int row = 5;
    switch (App.intGekkeiHikakuTaisyo) {
    case 1:
        row = 0;
        break;
    case 2:
        row = 1;
        break;
    case 3:
        row = 2;
        break;
    case 6:
        row = 3;
        break;
    case 12:
        row = 4;
        break;
    default:
        break;
    }
    PMSelHikakuTaisyo->setListIndex(row);
    BoolOpenji = false;
}

// Event_Open also sets the row, and without this test opening the window would run the comparison
// callback before Open has read any page.
void GekkeiWindow::PMSelHikakuTaisyo_Change()
{
    if (BoolOpenji)
        return;
    if (views().selHikakuTaisyoChange)
        views().selHikakuTaisyoChange(*this);
}

// Runs each time the window becomes active. setCaption is given no window, so the wording this
// report wants is set again on every return to it.
void GekkeiWindow::Event_Activate()
{
    ReportMenus::setCaption("MPrev", QStringLiteral("前月"));
    ReportMenus::setCaption("MNext", QStringLiteral("翌月"));
    ReportMenus::setCaption("MNow", QStringLiteral("今月"));
    ReportMenus::setCaption("MNiniPrev", QStringLiteral("前の集計"));
    ReportMenus::setCaption("MNiniNext", QStringLiteral("次の集計"));
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void GekkeiWindow::Event_EnableMenuItems()
{
    for (const char *n :
         {"MPrev", "MNext", "MNen", "MFSaveSyukei", "MNiniPrev", "MNiniNext", "MClose", "MFind", "MFindFromDiary"})
        ReportMenus::setEnabled(n, true);
    // The command for the current month is off while that month is already shown, as it would
    // change nothing.
    ReportMenus::setEnabled("MNow", !showsThisMonth());
    ReportMenus::enableBalanceGraphs();
}

// ---- the divider ----

void GekkeiWindow::Event_Resized()
{
    const int H = contentHeight();
    int p = DivLine->y();
    if (p < 56)
        p = 32;
    if (p > H - 136)
        p = H - 96;
    DivLine->move(DivLine->x(), p);
    SizeAnbun(false, App.TukiWinUeCon);
}

// The position is not needed: GrabDivLine already tells whether the pointer is over the bar.
bool GekkeiWindow::Event_MouseDown(int, int)
{
    return GrabDivLine;
}

void GekkeiWindow::Event_MouseDrag(int, int y)
{
    // Positions too near the top or bottom are ignored, so the bar waits at its last place instead
    // of leaving the window. The bar is put 4 above the pointer: y 200 gives 196.
    if (y > 20 && y < contentHeight() - 70) {
        DivLine->move(DivLine->x(), y - 4);
        SizeAnbun(true, App.TukiWinUeCon);
    }
}

// Letting go near an end snaps the bar to the same stops that Event_Resized uses; between them it
// stays where it was dragged. With a content height of 449, a release at 50 gives 32 and one at
// 320 gives 353. The limit of 60 is for the pointer and matches 56 for the bar, which stands 4
// higher.
void GekkeiWindow::Event_MouseUp(int, int y)
{
    const int H = contentHeight();
    if (y < 60) {
        DivLine->move(DivLine->x(), 32);
        SizeAnbun(true, App.TukiWinUeCon);
    }
    if (y > H - 136) {
        DivLine->move(DivLine->x(), H - 96);
        SizeAnbun(true, App.TukiWinUeCon);
    }
}

// Copies the window's geometry into App in the measures Event_Open reads back: the height is
// without the menu bar, and the divider is its top within the page.
void GekkeiWindow::NoteSettings()
{
    App.TukiWinLeft = x();
    App.TukiWinTop = y();
    App.TukiWinWidth = width();
    App.TukiWinHeight = contentHeight();
    App.TukiWinTumami = DivLine->y();
}

// The entry in the window menu is found by title, so the title must still be the one it is listed
// under.
void GekkeiWindow::Event_Close()
{
    NoteSettings();
    WindowModule::DelWinMenu(windowTitle());
}

bool GekkeiWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    // The base class must still see the event, activation included, or the window would lose its
    // ordinary handling.
    return QMainWindow::event(e);
}

void GekkeiWindow::closeEvent(QCloseEvent *e)
{
    // Qt can send a close event more than once. The flag lets the settings be noted and the menu
    // entry removed a single time, and is set first so that a close arriving during Event_Close
    // does not start it again.
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    e->accept();
}

void GekkeiWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // Event_Open does its own anchoring and dividing, in its own order, so resizes during it are
    // left alone.
    if (!laidOut_ || BoolOpenji)
        return;
    // The controls are anchored to the new size before Event_Resized corrects the divider and
    // shares out the lists.
    anchor();
    Event_Resized();
}

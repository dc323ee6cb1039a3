// The weekly summary window's controls, frame, heading arrangement, colours
// and lifecycle.
#include <algorithm>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <utility>

#include "core/DateModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BookShownAnew.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"
#include "ui/reports/ReportMenus.h"
#include "ui/reports/SyuKeiData.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

const QColor kButtonGrey(0x4C, 0x4C, 0x4C);
const QString kButtonFont = QStringLiteral("Hiragino Sans W3");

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

} // namespace

SyuKeiWindow::SyuKeiWindow()
{
    setObjectName(QStringLiteral("syuKeiWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    setWindowTitle(QStringLiteral("週間集計"));
    Kit::menus().createMenuBar(this);
    content_ = new QWidget(this);
    setCentralWidget(content_);
    Common::setBackColor(this, Qt::white);
    createControls();
    setMinimumSize(640, 64 + menuBarHeight());
    setMaximumSize(32000, 32000);
    resize(720, 400 + menuBarHeight());
    bindMenus();
    // The book's unit of amounts or its periods changed (this copy's switch
    // or settings, or another copy's): the week is read again before the
    // next command; a week begun on the old first weekday begins on the new
    // one, as the shifted centre button sets it.
    BookAnew::OnChange(this, [this, weekStart = App.KaisiYoubi](const BookAnew::Change &c) mutable {
        if (!(c.amounts || c.periods) || closed_)
            return;
        const qint64 was = std::exchange(weekStart, App.KaisiYoubi);
        Idou(was != App.KaisiYoubi && Kaisibi.DayOfWeek() == (was == 0 ? 7 : was) ? 5 : -1);
    });
    Event_Open();
}

SyuKeiWindow::~SyuKeiWindow() = default;

int SyuKeiWindow::menuBarHeight() const
{
    return menuBar() ? menuBar()->sizeHint().height() : 0;
}

void SyuKeiWindow::createControls()
{
    QWidget *c = content_;
    lblNen1 = label<Kit::LabelButton>(c, QStringLiteral("lblNen1"), QStringLiteral("2020"), QRect(12, 15, 48, 22),
                                      Qt::AlignRight);
    setFontOf(lblNen1, QString(), 16);
    lblNen1->onConstructContextualMenu = [this](QMenu &m, int, int) { return lblNen1_ConstructContextualMenu(m); };
    lblNen1->onContextualMenuAction = [this](QAction *a) { return lblNen1_ContextualMenuAction(a); };

    const auto arrow = [&](const QString &name, const QString &text, int left) {
        auto *b = label<Kit::LabelButton>(c, name, text, QRect(left, 17, 16, 24), Qt::AlignHCenter);
        setFontOf(b, kButtonFont, 12);
        b->setTextColor(kButtonGrey);
        return b;
    };
    CenterBtn = arrow(QStringLiteral("CenterBtn"), QStringLiteral("●"), 661);
    CenterBtn->onMouseEnter = [this] { CenterBtn_MouseEnter(); };
    CenterBtn->onMouseExit = [this] { CenterBtn_MouseExit(); };
    CenterBtn->onMouseDown = [this](const Kit::Press &p) { return CenterBtn_MouseDown(p); };
    LeftArrowBtn = arrow(QStringLiteral("LeftArrowBtn"), QStringLiteral("←"), 638);
    LeftArrowBtn->onMouseEnter = [this] { LeftArrowBtn_MouseEnter(); };
    LeftArrowBtn->onMouseExit = [this] { LeftArrowBtn_MouseExit(); };
    LeftArrowBtn->onMouseDown = [this](const Kit::Press &p) { return LeftArrowBtn_MouseDown(p); };
    RightArrowBtn = arrow(QStringLiteral("RightArrowBtn"), QStringLiteral("→"), 684);
    RightArrowBtn->onMouseEnter = [this] { RightArrowBtn_MouseEnter(); };
    RightArrowBtn->onMouseExit = [this] { RightArrowBtn_MouseExit(); };
    RightArrowBtn->onMouseDown = [this](const Kit::Press &p) { return RightArrowBtn_MouseDown(p); };

    HelpStaticText =
        label<QLabel>(c, QStringLiteral("HelpStaticText"), QString(), QRect(126, 0, 574, 14), Qt::AlignRight);
    setFontOf(HelpStaticText, QStringLiteral("ヒラギノ角ゴ Pro W3"), 10);
    Common::setTextColor(HelpStaticText, QColor(0x33, 0x33, 0x33));

    for (int i = 0; i < 9; ++i) {
        auto *h = label<Kit::LabelButton>(c, QStringLiteral("lblHiniti%1").arg(i),
                                          i == 0 ? QStringLiteral("35-36") : QStringLiteral("20"), QRect(0, 0, 36, 26),
                                          Qt::AlignHCenter);
        setFontOf(h, QString(), i == 0 ? 10 : (i == 8 ? 14 : 20));
        h->onMouseDown = [this, i](const Kit::Press &p) { return lblHiniti_MouseDown(i, p); };
        h->onConstructContextualMenu = [this, i](QMenu &m, int, int) {
            return lblHiniti_ConstructContextualMenu(i, m);
        };
        h->onContextualMenuAction = [this, i](QAction *a) { return lblHiniti_ContextualMenuAction(i, a); };
        lblHiniti[size_t(i)] = h;
        if (i == 8)
            break;
        auto *t =
            label<QLabel>(c, QStringLiteral("lblTuki%1").arg(i), i == 0 ? QStringLiteral("第") : QStringLiteral("12/"),
                          QRect(0, 0, i == 0 ? 32 : 28, 20), Qt::AlignRight);
        setFontOf(t, QString(), 11);
        if (i == 0)
            t->hide();
        lblTuki[size_t(i)] = t;
        auto *y = label<Kit::LabelButton>(c, QStringLiteral("lblYoubi%1").arg(i),
                                          i == 0 ? QStringLiteral("週")
                                                 : (i == 1 ? QStringLiteral("火") : QStringLiteral("日")),
                                          QRect(0, 0, i == 0 ? 32 : 20, 20), Qt::AlignLeft);
        setFontOf(y, QString(), i == 0 ? 11 : 10);
        // The weekday labels act exactly as the day labels above them.
        y->onMouseDown = [this, i](const Kit::Press &p) { return lblHiniti_MouseDown(i, p); };
        y->onConstructContextualMenu = [this, i](QMenu &m, int, int) {
            return lblHiniti_ConstructContextualMenu(i, m);
        };
        y->onContextualMenuAction = [this, i](QAction *a) { return lblHiniti_ContextualMenuAction(i, a); };
        lblYoubi[size_t(i)] = y;
    }
    lblNen2 = label<QLabel>(c, QStringLiteral("lblNen2"), QStringLiteral("年"), QRect(68, 16, 68, 22), Qt::AlignLeft);
    setFontOf(lblNen2, QString(), 11);

    LBNikkei = new Kit::ListBox(c);
    LBNikkei->setObjectName(QStringLiteral("LBNikkei"));
    LBNikkei->setGeometry(20, 65, 680, 304);
    setFontOf(LBNikkei, QString(), 11);
    LBNikkei->setColumnCount(9);
    LBNikkei->setHasHeading(false);
    LBNikkei->setSelectionType(Kit::ListBox::SelectionType::Multiple);
    LBNikkei->setColumnsResizable(false);
    LBNikkei->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBNikkei->setHeaderSorts(false);
    LBNikkei->onCellBackgroundPaint = [this](Kit::CellPaint &p) { return LBNikkei_CellBackgroundPaint(p); };
    LBNikkei->onCellTextPaint = [this](Kit::CellPaint &p) { return LBNikkei_CellTextPaint(p); };
    LBNikkei->onCellClick = [this](int r, int col, int, int) { return LBNikkei_CellClick(r, col); };
    LBNikkei->onKeyDown = [this](const QString &k) { return LBNikkei_KeyDown(k); };

    // Anchoring: the three buttons and the help line follow the right edge.
    // SetWindowSize places the rest.
}

void SyuKeiWindow::bindMenus()
{
    const auto bind = [this](const char *name, std::function<bool(int)> h) {
        Kit::bindMenu(this, QString::fromLatin1(name), std::move(h));
    };
    bind("MPrev", [this](int) { return _MPrev_Action(); });
    bind("MNext", [this](int) { return _MNext_Action(); });
    bind("MNow", [this](int) { return _MNow_Action(); });
    bind("MNiniPrev", [this](int) { return _MNiniPrev_Action(); });
    bind("MNiniNext", [this](int) { return _MNiniNext_Action(); });
    if (graphsAvailable()) {
        bind("MZandakaEnUtiwake", [this](int) { return _MZandakaEnUtiwake_Action(); });
        bind("MZandakaSuiiGraph", [this](int i) { return _MZandakaSuiiGraph_Action(i); });
    }
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
}

SyuKeiWindow *SyuKeiWindow::Open()
{
    // Opening the window and reading its page are one action.
    HanyoMessageModule::OneAction action;
    auto *w = new SyuKeiWindow();
    w->show();
    Kit::windows().bringToFront(w);
    w->Kaisibi = GetKaisibi(DateModule::NowPagedate);
    w->Junbi();
    WindowModule::RemakeWinMenu(w);
    WindowModule::TukeruCheckWinMenu(w->windowTitle());
    return w;
}

void SyuKeiWindow::SetWindowSize()
{
    if (sizing_)
        return;
    sizing_ = true;
    // The window is never narrower than its figures and its heading need.
    const int frame = 2 * LBNikkei->frameWidth();
    const HeadingTexts texts = headingTexts();
    QList<int> needs = ReportColumnFit::TextNeeds(LBNikkei, LBNikkei->font(), 2);
    // A day or week column holds at least the heading text over it ("週計"
    // over the week totals).
    for (int i = 1; i < int(needs.size()) && i < 9; ++i)
        needs[i] = std::max(needs[i], texts.hiniti[size_t(i)] + 4);
    const int least = leastWidth(needs, frame, texts);
    if (minimumWidth() != least)
        setMinimumWidth(least);
    if (width() < least)
        resize(least, height());
    // The table keeps 20 to the left and right edges; its height and the
    // window's follow the rows.
    const int L = 20, T = 65;
    const int W = std::max(0, width() - 40);
    const int rows = LBNikkei->ListCount();
    const int listH = 22 * rows + 2;
    const Layout layout = layoutAt(width(), needs, frame, texts);
    LBNikkei->setColumnWidths(layout.fit.widths);
    LBNikkei->setGeometry(L, T, W, listH);
    const int contentH = T + listH + 20;
    if (height() != contentH + menuBarHeight())
        resize(width(), contentH + menuBarHeight());
    // The buttons and the help line keep their distance to the right edge.
    const int cw = width();
    LeftArrowBtn->move(cw - 82, 17);
    CenterBtn->move(cw - 59, 17);
    RightArrowBtn->move(cw - 36, 17);
    HelpStaticText->setGeometry(126, 0, std::max(0, cw - 146), 14);

    const int top = T - lblHiniti[1]->height();
    for (int i = 0; i < 9; ++i)
        lblHiniti[size_t(i)]->move(layout.places.hiniti[size_t(i)], top);
    for (int i = 0; i < 8; ++i) {
        QWidget *h = lblHiniti[size_t(i)];
        QLabel *y = lblYoubi[size_t(i)];
        QLabel *t = lblTuki[size_t(i)];
        y->move(layout.places.youbi[size_t(i)], h->y() + h->height() - y->height());
        t->move(layout.places.tuki[size_t(i)], h->y());
        t->setVisible(i < 2 || t->text() != lblTuki[size_t(i - 1)]->text());
    }
    SentakuHiduke();
    sizing_ = false;
    // A widening that took effect at once is laid out like any resize.
    if (width() != cw)
        SetWindowSize();
}

SyuKeiWindow::HeadingTexts SyuKeiWindow::headingTexts() const
{
    const auto textWidth = [](const QLabel *l) { return QFontMetrics(l->font()).horizontalAdvance(l->text()); };
    HeadingTexts t;
    for (int i = 0; i < 9; ++i)
        t.hiniti[size_t(i)] = textWidth(lblHiniti[size_t(i)]);
    for (int i = 0; i < 8; ++i) {
        t.tuki[size_t(i)] = textWidth(lblTuki[size_t(i)]);
        t.youbi[size_t(i)] = textWidth(lblYoubi[size_t(i)]);
    }
    return t;
}

// Each day label sits centred over its column: over a ninth of the table
// while the columns share it equally, over a column of its own width where a
// figure took more. Its month label touches it on the left, its weekday
// label on the right, and the three labels of index 0 close in on the week
// number. With our fonts a two-digit month label ("12月") can run into the
// text on its left, the week number's "週" or the weekday of the day before,
// while the columns are narrow: such a label moves right into the empty
// margin of its day number as far as it must; fits tells whether that
// margin was enough.
SyuKeiWindow::HeadingPlaces SyuKeiWindow::headingPlaces(int tableWidth, const ReportColumnFit::ColumnFit &fit,
                                                        const HeadingTexts &texts) const
{
    const int L = 20;
    HeadingPlaces p;
    if (fit.equal) {
        const int g = tableWidth / 9 - lblHiniti[1]->width();
        for (int i = 0; i < 9; ++i)
            p.hiniti[size_t(i)] =
                i == 0 ? int(L + g / 2.0) : p.hiniti[size_t(i - 1)] + lblHiniti[size_t(i - 1)]->width() + g;
    } else {
        int left = L + LBNikkei->frameWidth();
        for (int i = 0; i < 9; ++i) {
            const int w = fit.pixels.value(i);
            p.hiniti[size_t(i)] = left + (w - lblHiniti[size_t(i)]->width()) / 2;
            left += w;
        }
    }
    for (int i = 0; i < 8; ++i) {
        p.youbi[size_t(i)] = p.hiniti[size_t(i)] + lblHiniti[size_t(i)]->width();
        p.tuki[size_t(i)] = p.hiniti[size_t(i)] - lblTuki[size_t(i)]->width();
    }
    const bool oneNumber = lblTuki[0]->text() == QStringLiteral("第") || lblYoubi[0]->text() == QStringLiteral("週");
    const int pull = oneNumber ? 2 : 14;
    p.tuki[0] += pull;
    p.youbi[0] -= pull;

    const int space = 1; // between two texts
    for (size_t i = 1; i < 9; ++i) {
        if (i == 8 || (i >= 2 && lblTuki[i]->text() == lblTuki[i - 1]->text())) {
            // Without a month label the weekday on the left keeps clear of
            // the day number, as the layout has it wherever the columns
            // leave room for both.
            const int dayText = p.hiniti[i] + (lblHiniti[i]->width() - texts.hiniti[i]) / 2;
            p.fits = p.fits && p.youbi[i - 1] + texts.youbi[i - 1] + space <= dayText;
            continue;
        }
        const int overlap =
            p.youbi[i - 1] + texts.youbi[i - 1] + space - (p.tuki[i] + lblTuki[i]->width() - texts.tuki[i]);
        const int margin = std::max(0, (lblHiniti[i]->width() - texts.hiniti[i]) / 2 - space);
        p.tuki[i] += std::clamp(overlap, 0, margin);
        p.fits = p.fits && overlap <= margin;
    }
    return p;
}

// The columns share the table equally while the figures fit; a figure that
// does not fit gets its room as ReportColumnFit gives it. The names column
// gives up what its names do not use; where the month label beside it needs
// some of that room back, it takes it from what the other columns leave
// over, up to its share, before the window has to widen.
SyuKeiWindow::Layout SyuKeiWindow::layoutAt(int width, const QList<int> &needs, int frame,
                                            const HeadingTexts &texts) const
{
    const int W = std::max(0, width - 40);
    const int avail = std::max(0, W - frame);
    QList<int> n = needs;
    Layout plain;
    for (int extra = 0;; ++extra) {
        if (!n.isEmpty())
            n[0] = needs[0] + extra;
        Layout l;
        l.fit = ReportColumnFit::Fit(n, avail, 2);
        const bool figures = l.fit.needed <= avail;
        l.places = headingPlaces(W, l.fit, texts);
        l.fits = figures && l.places.fits;
        if (l.fits)
            return l;
        if (extra == 0)
            plain = l;
        if (!figures || n.isEmpty() || n[0] >= avail / int(n.size()))
            return plain;
    }
}

// The first width from the design minimum on at which every figure fits its
// column and the heading fits over the columns.
int SyuKeiWindow::leastWidth(const QList<int> &needs, int frame, const HeadingTexts &texts) const
{
    const int least = 640;
    int x = least;
    while (x <= maximumWidth()) {
        const Layout l = layoutAt(x, needs, frame, texts);
        if (l.fits)
            return x;
        // No narrower table can hold the figures.
        x = std::max(x + 1, l.fit.needed + frame + 40);
    }
    return least;
}

void SyuKeiWindow::SentakuHiduke()
{
    for (int i = 1; i <= 7; ++i) {
        QFont f = lblHiniti[size_t(i)]->font();
        f.setUnderline(ClickColumn == i + 2);
        lblHiniti[size_t(i)]->setFont(f);
    }
}

void SyuKeiWindow::SetColors()
{
    AppearanceModule::SetSyokiColor(false);
    Common::setBackColor(this, AppearanceModule::MainBackColor);
    for (Kit::LabelButton *b : {LeftArrowBtn, CenterBtn, RightArrowBtn})
        b->setTextColor(AppearanceModule::MainFontColor);
    Common::setTextColor(HelpStaticText, AppearanceModule::MainFontColor);
    lblNen1->setTextColor(AppearanceModule::MainFontColor);
    const QString name = AppearanceModule::MainFont;
    if (name.isEmpty())
        return;
    QList<QWidget *> fonts{HelpStaticText, lblNen1, lblNen2, LBNikkei};
    for (auto *w : lblHiniti)
        fonts << w;
    for (int i = 0; i < 8; ++i)
        fonts << lblTuki[size_t(i)] << lblYoubi[size_t(i)];
    for (QWidget *w : fonts)
        Common::setFontName(w, name);
}

void SyuKeiWindow::Event_Open()
{
    SetColors();
    ClickColumn = -1;
    move(int(App.SyuWinLeft), int(App.SyuWinTop));
    resize(std::max(640, int(App.SyuWinWidth)), height());
}

void SyuKeiWindow::Event_Activate()
{
    ReportMenus::setCaption("MPrev", QStringLiteral("前週"));
    ReportMenus::setCaption("MNext", QStringLiteral("翌週"));
    ReportMenus::setCaption("MNow", QStringLiteral("今週"));
    ReportMenus::setCaption("MNiniPrev", QStringLiteral("一日前"));
    ReportMenus::setCaption("MNiniNext", QStringLiteral("一日後"));
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void SyuKeiWindow::Event_EnableMenuItems()
{
    for (const char *n : {"MClose", "MPrev", "MNext", "MNiniPrev", "MNiniNext"})
        ReportMenus::setEnabled(n, true);
    ReportMenus::setEnabled("MNow", !BoolKonsyu(Kaisibi));
    ReportMenus::enableBalanceGraphs();
}

void SyuKeiWindow::NoteSettings()
{
    App.SyuWinLeft = x();
    App.SyuWinTop = y();
    App.SyuWinWidth = width();
}

void SyuKeiWindow::Event_Close()
{
    NoteSettings();
    WindowModule::DelWinMenu(windowTitle());
}

bool SyuKeiWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(e);
}

void SyuKeiWindow::closeEvent(QCloseEvent *e)
{
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    e->accept();
}

void SyuKeiWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    SetWindowSize();
}

// The calendar window's controls, its frame and its lifecycle: creation,
// open, activate, deactivate, resize and close, and the two openers of the
// day page.
#include "ui/calendar/CalendarWindow.h"

#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>

#include "core/DateModule.h"
#include "storage/App.h"
#include "ui/calendar/CalendarDayText.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RectangleControl.h"

namespace CalendarPageLink {

// The calendar reaches the day page through these four hooks alone. Each must hold a function
// before a day is picked, since calling an empty std::function throws.
std::function<bool()> saveDiary;
std::function<bool()> loadDayFile;
std::function<void()> openBrauz;
std::function<void()> showMain;

// Points the hooks at the current main window. Without one, saving and loading count as done, so
// the calendar can still move its selection.
void reset()
{
    saveDiary = [] {
        MainWindow *w = MainWindow::current();
        return !w || w->diaryKeptFor(QStringLiteral("ページを移動できませんでした。"));
    };
    loadDayFile = [] {
        MainWindow *w = MainWindow::current();
        return !w || w->LoadDayFile();
    };
    openBrauz = [] {
        if (MainWindow *w = MainWindow::current())
            w->OpenBrauz();
    };
    showMain = [] {
        if (MainWindow *w = MainWindow::current()) {
            w->show();
            Kit::windows().bringToFront(w);
        }
    };
}

namespace {
// Runs reset during static initialisation. It has to stay below the four hooks: variables of one
// source file are initialised in order, and a hook constructed later could lose what reset gave
// it.
const bool kInstalled = (reset(), true);
} // namespace

} // namespace CalendarPageLink

namespace {

const QString kTitle = QStringLiteral("カレンダー");
const QString kDesignFont = QStringLiteral("Hiragino Sans W3");
const QColor kBrown(0x3F, 0x15, 0x00);
const QColor kArrowBrown(0x3E, 0x20, 0x02);

QLabel *makeLabel(QWidget *parent, const QString &name, const QRect &r, const QString &text, int size, bool bold,
                  const QColor &color, Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    Common::setFontName(l, kDesignFont);
    Common::setFontSize(l, size);
    // The copy already carries the name and size set above, so bold is added to them.
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    Common::setTextColor(l, color);
    l->setAlignment(align);
    return l;
}

Kit::LabelButton *makeArrow(QWidget *parent, const QString &name, const QRect &r, const QString &text, int size)
{
    auto *b = new Kit::LabelButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    Common::setFontName(b, kDesignFont);
    Common::setFontSize(b, size);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setTextColor(kArrowBrown);
    b->setAlignment(Qt::AlignCenter);
    return b;
}

// The white fill and brown border are starting colours; SetColors and setDayFill replace them when
// a month is drawn.
RectangleControl *makeRect(QWidget *parent, const QString &name, const QRect &r)
{
    auto *rc = new RectangleControl(parent);
    rc->setObjectName(name);
    rc->setGeometry(r);
    rc->BorderWidth = 1;
    rc->setFillColor(Qt::white);
    rc->setBorderColors(kBrown, kBrown);
    return rc;
}

} // namespace

// The controls are created before any sizing, because a resize runs resizeEvent and ReForm, and
// both use the arrows, headers and cells without a null check.
CalendarWindow::CalendarWindow()
{
    setObjectName(QStringLiteral("calendarWindow"));
    setWindowTitle(kTitle);
    // Qt deletes the window once its close is accepted, so a pointer to it must not be kept past
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    Kit::menus().createMenuBar(this);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("calendarContent"));
    setCentralWidget(content_);
    Common::setBackColor(content_, Qt::white);
    createControls();
    applyMode(true);
    setFrame(0, 0, 396, 343);

    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
    Kit::bindMenu(this, QStringLiteral("MNext"), [this](int) { return _MNext_Action(); });
    Kit::bindMenu(this, QStringLiteral("MPrev"), [this](int) { return _MPrev_Action(); });

    Event_Open();
}

// The controls in their creation order: a later one lies above an earlier
// one where they overlap.
void CalendarWindow::createControls()
{
    QWidget *c = content_;
    const QStringList weekdays = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                  QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                  QStringLiteral("Sat")};
    // Builds one weekday column, the rectangle first so that its text lies on top. A step of 39
    // with a width of 40 lets neighbours share a border line.
    const auto header = [&](int i) {
        ryobi_[i] = makeRect(c, QStringLiteral("RYobi%1").arg(i), QRect(8 + 39 * i, 34, 40, 18));
        const QColor color = i == 0 ? QColor(0xFF, 0, 0) : i == 6 ? QColor(0, 0, 0xFF) : QColor(0, 0, 0);
        tyobi_[i] = makeLabel(c, QStringLiteral("TYobi%1").arg(i), QRect(8 + 39 * i, 36, 40, 16), weekdays.at(i), 12,
                              true, color, Qt::AlignCenter);
    };
    header(6);
    header(5);
    for (int i = 0; i < kCells; ++i) {
        const int col = i % 7;
        const int row = i / 7;
        // Cells run row by row: cell 9 is column 2 of row 1 and starts at 86, 82. These are design
        // positions, which ReForm replaces.
        dayRect_[i] = makeRect(c, QStringLiteral("DayRect%1").arg(i), QRect(8 + 39 * col, 53 + 29 * row, 40, 30));
        cbtn_[i] = makeLabel(dayRect_[i], QStringLiteral("CBtn%1").arg(i), QRect(5, 0, 30, 20), QString(), 12, true,
                             Qt::black, Qt::AlignLeft | Qt::AlignTop);
        // A press on the number is a press on its cell.
        cbtn_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The index is captured by value, so each cell reports its own number after the loop has
        // ended.
        dayRect_[i]->onMouseDown = [this, i](int, int) {
            DayRect_MouseDown(i);
            return false;
        };
        if (i == 6)
            CDate = makeLabel(c, QStringLiteral("CDate"), QRect(15, 10, 99, 19), QStringLiteral("2003年12月"), 12, true,
                              kBrown, Qt::AlignLeft | Qt::AlignVCenter);
    }
    PrevMonth = makeArrow(c, QStringLiteral("PrevMonth"), QRect(307, 10, 24, 16), QStringLiteral("←"), 18);
    NextMonth = makeArrow(c, QStringLiteral("NextMonth"), QRect(359, 10, 24, 16), QStringLiteral("→"), 18);
    ThisMonth = makeArrow(c, QStringLiteral("ThisMonth"), QRect(335, 10, 20, 16), QStringLiteral("●"), 14);
    // A contextual press does not turn the month.
    PrevMonth->onMouseDown = [this](const Kit::Press &p) { return p.contextual ? false : PrevMonth_MouseDown(); };
    NextMonth->onMouseDown = [this](const Kit::Press &p) { return p.contextual ? false : NextMonth_MouseDown(); };
    ThisMonth->onMouseDown = [this](const Kit::Press &p) { return p.contextual ? false : ThisMonth_MouseDown(); };
    for (int i = 4; i >= 0; --i)
        header(i);
    // The texts are made after the cells and lie over them, so they take the presses there and
    // hand them on through DayText_MouseDown. Each needs its number label to exist already, as it
    // measures the room beside it. They stay hidden until ReForm finds the window wide enough.
    for (int i = 0; i < kCells; ++i) {
        auto *t = new CalendarDayText(cbtn_[i], c);
        t->setObjectName(QStringLiteral("DayText%1").arg(i));
        t->setGeometry(299, 37 + (i % 42) * 5, 24, 13);
        Common::setFontName(t, kDesignFont);
        Common::setFontSize(t, 10);
        Common::setTextColor(t, Qt::black);
        t->setAlignment(Qt::AlignRight | Qt::AlignTop);
        t->setWordWrap(false);
        t->setVisible(false);
        t->onMouseDown = [this, i](const Kit::Press &) { return DayText_MouseDown(i); };
        dayText_[i] = t;
    }
    // Created last and raised again when used, it covers the whole month while the page turns. Its
    // first text is never seen, as showPageEffect sets its own before the mark.
    PageEffectLabel = new QLabel(QStringLiteral("名称未設定"), c);
    PageEffectLabel->setObjectName(QStringLiteral("PageEffectLabel"));
    PageEffectLabel->setGeometry(169, 5, 100, 20);
    Common::setTextColor(PageEffectLabel, QColor(0xBF, 0xBF, 0xBF));
    PageEffectLabel->setVisible(false);
    // No child takes the focus, so key presses reach the window's keyPressEvent. The loop must
    // follow the last control created; findChildren also finds the numbers nested in the cells.
    for (QWidget *w : content_->findChildren<QWidget *>())
        w->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
}

// Covers a window destroyed without a close event. After closeEvent this is a second call, which
// detach has to allow.
CalendarWindow::~CalendarWindow()
{
    detach(this);
}

int CalendarWindow::contentWidth() const
{
    return width();
}

// The height without the menu bar. setFrame adds the bar back, so every height passed around here
// means the month area alone.
int CalendarWindow::contentHeight() const
{
    return height() - Kit::menuBarHeight(this);
}

void CalendarWindow::setFrame(qint64 left, qint64 top, qint64 width, qint64 height)
{
    // move and the x() and y() read by ReForm and NoteSettings all refer to the outer frame, so a
    // noted position can be put back unchanged.
    move(int(left), int(top));
    resize(int(width), int(height) + Kit::menuBarHeight(this));
}

// The mini calendar is a popup: it shows no menu bar of its own, and its
// whole frame holds the month.
void CalendarWindow::applyMode(bool calendarMode)
{
    // Folding comes first, because the bar height read next goes into the size limits.
    Kit::setMenuBarFolded(qobject_cast<QMenuBar *>(menuWidget()), !calendarMode);
    const int bar = Kit::menuBarHeight(this);
    if (calendarMode) {
        // Both width limits already fit the grid, 225 - 15 being 7 x 30 and 1016 - 15 being 7 x
        // 143, so ReForm does not push the window past them.
        setMinimumSize(225, 185 + bar);
        setMaximumSize(1016, 720 + bar);
    } else {
        setFixedSize(225, 185 + bar);
    }
}

// The anchors of the top-right labels: they keep their distance from the
// right edge that they have at the design width of 396.
void CalendarWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    const int w = contentWidth();
    // At width 396 these give 307, 335 and 359, the places set in createControls.
    PrevMonth->move(w - 89, PrevMonth->y());
    ThisMonth->move(w - 61, ThisMonth->y());
    NextMonth->move(w - 37, NextMonth->y());
    Event_Resized();
}

bool CalendarWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    else if (e->type() == QEvent::WindowDeactivate)
        Event_Deactivate();
    return QMainWindow::event(e);
}

void CalendarWindow::closeEvent(QCloseEvent *e)
{
    // The clean-up runs once even if close is called again. The frame is noted while the window
    // still has it, and closed_ then keeps a later deactivation from noting it again.
    if (!closed_) {
        NoteSettings();
        closed_ = true;
        Event_Close();
        detach(this);
    }
    e->accept();
}

// Turns the keys into the control characters that Event_KeyDown tests. Other keys pass on their
// text, and a key without text gives an empty string, which is ignored there.
void CalendarWindow::keyPressEvent(QKeyEvent *e)
{
    QString key;
    switch (e->key()) {
    case Qt::Key_Left:
        key = QString(QChar(28));
        break;
    case Qt::Key_Right:
        key = QString(QChar(29));
        break;
    case Qt::Key_Up:
        key = QString(QChar(30));
        break;
    case Qt::Key_Down:
        key = QString(QChar(31));
        break;
    case Qt::Key_Return:
        key = QString(QChar(13));
        break;
    case Qt::Key_Enter:
        key = QString(QChar(3));
        break;
    default:
        key = e->text();
        break;
    }
    Event_KeyDown(key);
}

void CalendarWindow::Event_Open()
{
    // A long date ending in 日 is taken as the sign of a Japanese locale. Otherwise the names Sun
    // to Sat from createControls stay.
    const QString longDate = QLocale().toString(DateModule::Today().toQDate(), QLocale::LongFormat);
    if (longDate.endsWith(QStringLiteral("日"))) {
        const QStringList ja = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                                QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
        for (int i = 0; i < 7; ++i)
            TYobi(i)->setText(ja.at(i));
    }
    SelRect = -1;
    ReForm();
}

void CalendarWindow::Event_Activate()
{
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void CalendarWindow::Event_Deactivate()
{
    if (!closed_)
        NoteSettings();
}

void CalendarWindow::NoteSettings()
{
    // The mini calendar leaves the noted frame alone, so the full calendar reopens at its own
    // place and size.
    if (!BoolSetSize)
        return;
    App.CaleWin[0] = x();
    App.CaleWin[1] = y();
    App.CaleWin[2] = contentWidth();
    App.CaleWin[3] = contentHeight();
}

void CalendarWindow::Event_Resized()
{
    ReForm();
}

void CalendarWindow::Event_Close()
{
    WindowModule::DelWinMenu(windowTitle());
}

void CalendarWindow::showAndDraw()
{
    show();
    Kit::windows().bringToFront(this);
    // The month shown is that of the day page. CLhyoji then sets Ctoday to day 1, so the day
    // itself is not kept.
    Ctoday = DateModule::NowPagedate;
    hasCtoday = true;
    // The frame was applied to a window that may have been hidden: lay the
    // grid out for it now rather than wait for the toolkit's resize.
    ReForm();
    // Must follow ReForm: in the mini calendar SetColors widens each number to its cell, so the
    // cells need their final width first.
    CLhyoji();
    WindowModule::RemakeWinMenu(this);
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void CalendarWindow::OpenCalendar()
{
    CalendarWindow &w = instance();
    // The mode is set before the sizing, because ReForm and NoteSettings read it and either may
    // run while the frame changes.
    w.BoolSetSize = true;
    // Lifts the fixed size that a mini calendar may have left on this same window; with it in
    // force, setFrame could not restore the noted size.
    w.applyMode(true);
    w.setFrame(App.CaleWin[0], App.CaleWin[1], App.CaleWin[2], App.CaleWin[3]);
    w.showAndDraw();
}

void CalendarWindow::ShowMiniCalendar(qint64 left, qint64 top)
{
    CalendarWindow &w = instance();
    w.BoolSetSize = false;
    w.applyMode(false);
    // At 225 wide the columns are 30 pixels and the grid is far below the 650 that the day texts
    // need, so only the numbers show.
    w.setFrame(left, top, 225, 185);
    w.showAndDraw();
}

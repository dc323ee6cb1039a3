// The graph window's frame: design, colours and fonts, open / activate /
// close, the title registration, the menu binding and the no-data display.
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <cmath>
#include <utility>

#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/WindowModule.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"

namespace GraphHooks {
// Both hooks stay empty until GraphsInstall::install assigns them, and calling an empty
// std::function throws, so code that may run earlier has to test them first.
std::function<void(qint64, qint64, qint64, qint64)> openKamokuTuki;
std::function<void(const DateValue &)> jumpToDay;
} // namespace GraphHooks

// The table lives in a function-local static, so it is built on the first call and can be filled
// during start-up in any order. The returned reference is the one table shared by all graph
// windows.
QHash<QString, GraphWindow::ElementHooks> &GraphWindow::elementHooks()
{
    static QHash<QString, ElementHooks> h;
    return h;
}

std::function<void(GraphWindow &)> &GraphWindow::timer2Hook()
{
    static std::function<void(GraphWindow &)> h;
    return h;
}

std::function<bool(GraphWindow &, int)> &GraphWindow::zandakaSuiiHook()
{
    static std::function<bool(GraphWindow &, int)> h;
    return h;
}

// The order matters: Layout makes the view, CreateControls comes next, and Event_Open then uses
// elements by name without testing for null, so they must exist by that point.
GraphWindow::GraphWindow()
{
    Layout();
    CreateControls();
    // Timer1 stands between ModelYosanRectangle and PHikakuCaption(5) in the
    // design; as a timer it has no place in the stacking.
    Timer1.setSingleShot(true);
    // A single shot of 1 ms cannot fire before control is back in an event loop, so the code that
    // created the window can go on setting it up before Timer1_Action runs.
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    Timer2.setSingleShot(false);
    Timer2.setInterval(5000);
    // Timer2 is only prepared here, not started. The hook is looked up at each tick, so one
    // installed after the window was built still takes effect, and without a hook a tick does
    // nothing.
    connect(&Timer2, &QTimer::timeout, this, [this] {
        if (timer2Hook())
            timer2Hook()(*this);
    });
    AddMenuHandlers();
    Event_Open();
    Timer1.start();
    show();
}

GraphWindow::~GraphWindow() = default;

void GraphWindow::Layout()
{
    setObjectName(QStringLiteral("GraphWindow"));
    // Closing deletes the object, so the window must be created with new, and a pointer kept
    // elsewhere needs a QPointer or must be dropped on close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("グラフ"));
    Kit::setWindowKind(this, Kit::WindowKind::Document);
    Kit::menus().createMenuBar(this);
    view_ = new Kit::SceneView(scene_, this);
    view_->setAutoFillBackground(true);
    setCentralWidget(view_);
    // With this constraint the window follows its content's size hint and the user cannot resize
    // it. Resizing therefore means changing the view's fixed size, as setContentSize does.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    view_->setFixedSize(510, 417);
    move(0, 0);
}

// Width and Height measure the drawing area alone, without the menu bar or the window frame.
int GraphWindow::Width() const
{
    return view_->width();
}

int GraphWindow::Height() const
{
    return view_->height();
}

void GraphWindow::setContentSize(int width, int height)
{
    width = qBound(64, width, 32000);
    height = qBound(64, height, 32000);
    // The difference must be taken before the view is resized and from the limited width: going
    // from 510 to 1010 passes 500 to the scene, while a request for 10 is raised to 64 and passes
    // -446.
    const int dx = width - view_->width();
    view_->setFixedSize(width, height);
    scene_.applyWidthChange(dx);
    scene_.update();
}

QPoint GraphWindow::mousePos() const
{
    return view_->mousePos();
}

// Works in passes whose order counts: table colours first, then the special looks, axes and grid
// lines, then the captions beside the total bars, and last the fonts. Elements that do not exist
// are skipped.
void GraphWindow::SetColors()
{
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Window, AppearanceModule::MainBackColor);
    view_->setPalette(pal);
    struct Cap {
        const char *name;
        int index;
        // False marks an entry that takes only the font from this table; its text colour is left
        // to the later passes or to its design.
        bool colour;
    };
    static const Cap caps[] = {{"ColorCaption", 0, true},
                               {"DegreesCaption", 0, true},
                               {"gakust", 0, true},
                               {"HiKakuCap", 0, true},
                               {"HiKakuCap", 1, true},
                               {"MonthCaption", 0, true},
                               {"NKingakuCaption", 0, true},
                               {"NMonthCaption", 0, true},
                               {"NTukiCaption", 0, true},
                               {"overLabel", 0, true},
                               {"PDegreesCaption", 0, true},
                               {"PHikakuCaption", 0, true},
                               {"PHikakuCaption", 1, false},
                               {"PHikakuCaption", 2, false},
                               {"PHikakuCaption", 3, false},
                               {"PHikakuCaption", 4, false},
                               {"PHikakuCaption", 5, false},
                               {"PHikakuCaption", 6, false},
                               {"PHikakuCaption", 7, false},
                               {"PHikakuCaption", 8, false},
                               {"PHikakuCaption", 9, false},
                               {"PHikakuCaption", 10, false},
                               {"PHikakuCaption", 11, false},
                               {"PMonthCaption", 0, true},
                               {"RDegreesCaption", 0, true},
                               {"XRTanI", 0, true},
                               {"YRTanI", 0, true},
                               {"warist", 0, true},
                               {"XTanI", 0, true},
                               {"YosanCaption", 0, true},
                               {"YTanI", 0, true},
                               {"lblHikakuSetumei", 0, false},
                               {"enBtn", 0, false},
                               {"enBtn", 1, false}};
    // Member 0's colour and font also become the design its clones start from.
    for (const Cap &c : caps)
        if (c.colour)
            if (Kit::Element *e = el(c.name, c.index)) {
                e->TextColor = AppearanceModule::MainFontColor;
                if (c.index == 0)
                    scene_.design(c.name)->TextColor = e->TextColor;
            }
    // Texts whose design colour was made for the light look alone: the
    // legends, captions and notices in the quieter caption colour, the
    // trend's title quieter still, its period buttons in the text colour.
    const std::pair<const char *, QColor> looks[] = {{"ModelZanSisanLabel", AppearanceModule::TxtColorCaption},
                                                     {"ModelZanHusaiLabel", AppearanceModule::TxtColorCaption},
                                                     {"YearCaption", AppearanceModule::TxtColorCaption},
                                                     {"HelpStaticText", AppearanceModule::TxtColorCaption},
                                                     {"lblnodata", AppearanceModule::TxtColorCaption},
                                                     {"LblZanTitle", AppearanceModule::TxtColorGraphTitle},
                                                     {"BtnLeftArrow", AppearanceModule::MainFontColor},
                                                     {"BtnCenter", AppearanceModule::MainFontColor},
                                                     {"BtnRightArrow", AppearanceModule::MainFontColor}};
    for (const auto &[name, colour] : looks)
        if (Kit::Element *e = el(QLatin1String(name))) {
            e->TextColor = colour;
            scene_.design(QLatin1String(name))->TextColor = colour;
        }
    // The axes, and the design their clones start from.
    for (const char *name : {"YLine", "XLine", "RYLine", "XPLine", "YPLine", "PRYLine"})
        if (Kit::Element *e = el(QLatin1String(name))) {
            e->BorderColor = AppearanceModule::GraphAxisColor;
            scene_.design(QLatin1String(name))->BorderColor = AppearanceModule::GraphAxisColor;
        }
    // The grid lines of the bar charts and of the band chart beside them.
    for (const char *name : {"XaLine", "PXaLine"})
        if (Kit::Element *e = el(QLatin1String(name))) {
            e->BorderColor = AppearanceModule::GraphGridColor;
            scene_.design(QLatin1String(name))->BorderColor = AppearanceModule::GraphGridColor;
        }
    // The comparison's vertical captions beside its total bars.
    for (int i = 1; i <= 11; ++i)
        if (Kit::Element *e = el(QStringLiteral("PHikakuCaption"), i))
            e->TextColor = AppearanceModule::TxtColorCaption;
    // This second pass ignores the colour flag, so the font-only entries get the main font too.
    // Index 0 again passes its value on to the design.
    for (const Cap &c : caps)
        if (Kit::Element *e = el(c.name, c.index)) {
            e->TextFont = AppearanceModule::MainFont;
            if (c.index == 0)
                scene_.design(c.name)->TextFont = e->TextFont;
        }
}

void GraphWindow::Event_Open()
{
    SetColors();
    // These elements are parked at negative coordinates rather than hidden, so their Visible flag
    // stays as it was. Only the elements move; their designs are not written here, unlike in
    // SetColors.
    for (const char *name : {"BarRectangle", "MonthCaption", "RDegreesCaption"})
        el(name)->Left = -200;
    Kit::Element *xa = el("XaLine");
    xa->Y1 = xa->Y2 = -200;
    Kit::Element *bl = el("barLine");
    bl->X1 = bl->X2 = bl->Y1 = bl->Y2 = -200;
    mEnter = -1;
    mtEnter = -1;
    pushEnBtn(!App.BBarGraph);
}

void GraphWindow::Event_Activate()
{
    view_->update();
    WindowModule::TukeruCheckWinMenu(windowTitle());
    scene_.update();
}

void GraphWindow::Event_Close()
{
    // The menu entry is removed by title, so the window must still carry the title it was
    // registered under. Change titles through RegisterTitle, which keeps the two in step.
    WindowModule::DelWinMenu(windowTitle());
}

bool GraphWindow::event(QEvent *e)
{
    // An activation arriving after the close has begun must not tick a menu entry that Event_Close
    // has already removed. The event still goes on to QMainWindow for its normal handling.
    if (e->type() == QEvent::WindowActivate && !closed_)
        Event_Activate();
    return QMainWindow::event(e);
}

void GraphWindow::closeEvent(QCloseEvent *e)
{
    // A window can receive more than one close event; the flag makes the clean-up run once. It is
    // set before Event_Close, so activations caused by the clean-up are ignored as well.
    if (!closed_) {
        closed_ = true;
        Timer1.stop();
        Timer2.stop();
        Event_Close();
    }
    e->accept();
}

void GraphWindow::AddMenuHandlers()
{
    Kit::bindMenu(this, QStringLiteral("MZandakaSuiiGraph"),
                  [this](int index) { return _MZandakaSuiiGraph_Action(index); });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
}

bool GraphWindow::_MZandakaSuiiGraph_Action(int index)
{
    // Returns false for an index outside 1 to 4 or while no hook is installed; otherwise the
    // hook's own answer is passed on.
    if (index < 1 || index > 4 || !zandakaSuiiHook())
        return false;
    return zandakaSuiiHook()(*this, index);
}

void GraphWindow::Event_EnableMenuItems()
{
    // This method only switches items on and never turns one off. The four balance-trend items are
    // enabled just for a window that holds canvas 1 or 2.
    for (const char *name : {"MClose", "MFind", "MFindFromDiary"})
        if (Kit::MenuItem *m = Kit::menus().item(QLatin1String(name)))
            m->setEnabled(true);
    if (el("GraphZandakaCanvas", 1) || el("GraphZandakaCanvas", 2))
        for (int i = 1; i <= 4; ++i)
            if (Kit::MenuItem *m = Kit::menus().item(QStringLiteral("MZandakaSuiiGraph"), i))
                m->setEnabled(true);
}

void GraphWindow::RegisterTitle(const QString &title)
{
    // The other holder of the title has to close before this window takes it: its Event_Close
    // removes the menu entry by title and would otherwise take away the new one. The comparison
    // with this lets a window register its own title again without closing itself.
    QWidget *other = WindowModule::WinTitleCheck(title);
    if (other && other != this)
        Kit::closeWindow(other);
    setWindowTitle(title);
    WindowModule::RemakeWinMenu(this);
    WindowModule::TukeruCheckWinMenu(title);
}

void GraphWindow::hyojiNodata(const QString &message, const QString &title, qint64 width, qint64 height)
{
    // The size comes first because the label's width is read back from Width() below, which gives
    // the size after limiting.
    setContentSize(int(width), int(height));
    Kit::Element *lbl = el("lblnodata");
    lbl->Visible = true;
    lbl->Text = message.isEmpty() ? QStringLiteral("データがありません") : message;
    const QString t = title.isEmpty() ? QStringLiteral("グラフ：データなし") : title;
    const Kit::Element *y = el("YLine");
    // Centres the label on the vertical axis: with the axis from 40 to 340 and a label 20 high,
    // Top becomes 190 - 10 = 180.
    lbl->Top = int(std::trunc((y->Y1 + y->Y2) / 2.0 - lbl->Height / 2.0));
    // The label spans the whole content width from the left edge, so the centred alignment puts
    // the message in the middle of the window.
    lbl->Width = Width();
    lbl->Left = 0;
    lbl->alignment = Qt::AlignHCenter;
    el("DegreesCaption")->Visible = false;
    el("YLine")->Visible = false;
    el("RYLine")->Visible = false;
    el("XLine")->Visible = false;
    // Going through RegisterTitle means that a window already open under the same title, the
    // default one included, is replaced instead of standing beside this one.
    RegisterTitle(t);
    scene_.update();
}

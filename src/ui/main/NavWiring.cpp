// Wiring of the day page's navigation, entry commands, balance panel and
// reconciliation: the controls' handlers, the menu handlers and the menu
// rules of these commands.
#include <QEvent>
#include <QToolButton>

#include "storage/App.h"
#include "ui/kit/Menus.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MainPictures.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowMenuHooks.h"

namespace {

// Pointer enter and leave of a control that has no such handlers itself
// (the graph buttons).
class HoverWatch : public QObject {
public:
    // The watcher becomes a child of w, so Qt deletes it with the widget and the callers below
    // keep no pointer. Both functions have to be set: the filter calls them unchecked, and an
    // empty std::function throws.
    HoverWatch(QWidget *w, std::function<void()> enter, std::function<void()> leave)
        : QObject(w), enter_(std::move(enter)), leave_(std::move(leave))
    {
        w->installEventFilter(this);
    }

protected:
    // The cast holds because the constructor installs the filter on a QWidget and on nothing else.
    // Leave is passed on even for a disabled button, so a hover that began before the button was
    // disabled still ends.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A disabled button promises nothing.
        if (e->type() == QEvent::Enter && static_cast<QWidget *>(o)->isEnabled())
            enter_();
        else if (e->type() == QEvent::Leave)
            leave_();
        // Returning false lets the event go on to the button, which still needs it for its own
        // hover state.
        return false;
    }

private:
    std::function<void()> enter_, leave_;
};

} // namespace

// The controls must exist before this runs, since it goes through their pointers. It has to run
// once per window: assigning a callback again replaces it, but a second connect would add to the
// first, and one click would then run its action twice.
void MainWindow::attachNavHandlers()
{
    AddNavMenuHandlers();
    // The window's menu rules first, then those of these commands.
    Kit::setMenuEnabler(this, [this] {
        // The order matters because NavEnableMenuItems does nothing but disable. If it ran first,
        // Event_EnableMenuItems could enable its items again.
        Event_EnableMenuItems();
        NavEnableMenuItems();
    });

    // The loop variable is captured by value here and in the loops below. The callbacks run long
    // after the loop has ended, when a reference to it would dangle.
    for (Kit::LabelButton *arrow : {LeftArrowBtn, RightArrowBtn}) {
        arrow->onMouseEnter = [this, arrow] { ArrowBtn_MouseEnter(arrow); };
        arrow->onMouseExit = [this, arrow] { ArrowBtn_MouseExit(arrow); };
        arrow->onMouseDown = [this, arrow](const Kit::Press &p) { return ArrowBtn_MouseDown(arrow, p); };
        arrow->onConstructContextualMenu = [this, arrow](QMenu &m, int, int) {
            return ArrowBtn_ConstructContextualMenu(arrow, m);
        };
        arrow->onContextualMenuAction = [this, arrow](QAction *a) { return ArrowBtn_ContextualMenuAction(arrow, a); };
    }
    CenterBtn->onMouseEnter = [this] { CenterBtn_MouseEnter(); };
    CenterBtn->onMouseExit = [this] { CenterBtn_MouseExit(); };
    CenterBtn->onMouseDown = [this](const Kit::Press &p) { return CenterBtn_MouseDown(p); };

    // These six labels take presses and hover, but lblGatu and lblNiti are left out of the next
    // loop and so get no menu. The press handler is told which label it was; the hover handlers
    // are not.
    for (Kit::LabelButton *l : {DateFieldNen, DateFieldTuki, DateFieldNiti, DateFieldYoubi, lblGatu, lblNiti}) {
        l->onMouseDown = [this, l](const Kit::Press &p) { return DateField_MouseDown(l, p); };
        l->onMouseEnter = [this] { DateField_MouseEnter(); };
        l->onMouseExit = [this] { DateField_MouseExit(); };
    }
    for (Kit::LabelButton *l : {DateFieldNen, DateFieldTuki, DateFieldNiti, DateFieldYoubi}) {
        l->onConstructContextualMenu = [this, l](QMenu &m, int, int) {
            return DateField_ConstructContextualMenu(l, m);
        };
        // The handler gets the chosen QAction without the label, so anything that depends on the
        // label must come with the action or from the window's state.
        l->onContextualMenuAction = [this](QAction *a) { return DateField_ContextualMenuAction(a); };
    }
    LblOpenCalendar->onMouseDown = [this](const Kit::Press &p) { return LblOpenCalendar_MouseDown(p); };

    for (Kit::LabelButton *b : {DeleteButton, DeleteYobaraiButton}) {
        b->onMouseEnter = [this, b] { DeleteButton_MouseEnter(b); };
        b->onMouseExit = [this, b] { DeleteButton_MouseExit(b); };
        b->onMouseDown = [this, b](const Kit::Press &p) { return DeleteButton_MouseDown(b, p); };
    }
    // Both buttons share the hover handlers, which are told the button, while a press goes to a
    // separate handler for each.
    for (Kit::LabelButton *b : {OpenInputButton, OpenYobaraiButton}) {
        b->onMouseEnter = [this, b] { OpenInputButton_MouseEnter(b); };
        b->onMouseExit = [this, b] { OpenInputButton_MouseExit(b); };
    }
    OpenInputButton->onMouseDown = [this](const Kit::Press &p) { return OpenInputButton_MouseDown(p); };
    OpenYobaraiButton->onMouseDown = [this](const Kit::Press &p) { return OpenYobaraiButton_MouseDown(p); };

    // The balance lists: column 0 centred and column 1 right-aligned until
    // the first build sets them; a heading press never sorts.
    for (Kit::ListBox *l : {ZanListBox, ZanRBListBox}) {
        l->setColumnAlignment(0, Kit::ListBox::Align::Center);
        l->setColumnAlignment(1, Kit::ListBox::Align::Right);
        l->setHeaderSorts(false);
        l->onSortColumn = [](int) { return true; };
        // Clicks and lost focus of both lists end in the ZanListBox handlers, with no argument
        // saying which list it was. A change to those two handlers therefore reaches ZanRBListBox
        // too.
        l->onCellClick = [this](int row, int column, int, int) { return ZanListBox_CellClick(row, column); };
        l->onLostFocus = [this] { ZanListBox_LostFocus(); };
    }
    ZanListBox->onCellBackgroundPaint = [this](Kit::CellPaint &c) { return ZanListBox_CellBackgroundPaint(c); };
    ZanListBox->onCellTextPaint = [this](Kit::CellPaint &c) { return ZanListBox_CellTextPaint(c); };
    ZanListBox->onChange = [this] { ZanListBox_Change(); };
    ZanListBox->onDoubleClick = [this] { ZanListBox_DoubleClick(); };
    ZanRBListBox->onCellBackgroundPaint = [this](Kit::CellPaint &c) { return ZanRBListBox_CellBackgroundPaint(c); };
    ZanRBListBox->onCellTextPaint = [this](Kit::CellPaint &c) { return ZanRBListBox_CellTextPaint(c); };
    ZanRBListBox->onChange = [this] { ZanRBListBox_Change(); };
    // Set for ZanRBListBox alone; the handler is not given the two numbers of the call.
    ZanRBListBox->onCellAction = [this](int, int) { ZanRBListBox_CellAction(); };
    ZanRBListBox->onDoubleClick = [this] { ZanRBListBox_DoubleClick(); };

    LblZandaka->onMouseDown = [this](const Kit::Press &) { return LblZandaka_MouseDown(); };
    // The breakdown button shows the balance sheet's picture in layout 9.
    PBtnEnGraphZandaka->setIcon(
        MainPicture(App.ZandakaEnGraphRayout == 9 ? QStringLiteral("graph10") : QStringLiteral("graph7")));
    // Passing this as the context ends the connection when the window is destroyed, so the lambda
    // cannot run on a dead window.
    connect(PBtnEnGraphZandaka, &QToolButton::clicked, this, [this] { PBtnEnGraphZandaka_Action(); });
    connect(PBtnZandakaSuiiGraph, &QToolButton::clicked, this, [this] { PBtnZandakaSuiiGraph_Action(); });
    connect(PBtnZandakaRireki, &QToolButton::clicked, this, [this] { PBtnZandakaRireki_Action(); });
    new HoverWatch(
        PBtnEnGraphZandaka, [this] { PBtnEnGraphZandaka_MouseEnter(); }, [this] { PBtnEnGraphZandaka_MouseExit(); });
    new HoverWatch(
        PBtnZandakaSuiiGraph, [this] { PBtnZandakaSuiiGraph_MouseEnter(); },
        [this] { PBtnZandakaSuiiGraph_MouseExit(); });
    new HoverWatch(
        PBtnZandakaRireki, [this] { PBtnZandakaRireki_MouseEnter(); }, [this] { PBtnZandakaRireki_MouseExit(); });
}

void MainWindow::AddNavMenuHandlers()
{
    // Adapts handlers that take no index to Kit::bindMenu, which passes one; the index is dropped.
    // The handler is copied into the inner lambda because it is called after bind has returned.
    const auto bind = [this](const char *name, std::function<bool()> handler) {
        Kit::bindMenu(this, QString::fromLatin1(name), [handler](int) { return handler(); });
    };
    bind("MPrev", [this] { return _MPrev_Action(); });
    bind("MNext", [this] { return _MNext_Action(); });
    bind("MNiniPrev", [this] { return _MNiniPrev_Action(); });
    bind("MNiniNext", [this] { return _MNiniNext_Action(); });
    bind("MNow", [this] { return _MNow_Action(); });
    bind("MinDate", [this] { return _MinDate_Action(); });
    bind("MSyusei", [this] { return _MSyusei_Action(); });
    bind("MKouzaIdouSyusei", [this] { return _MKouzaIdouSyusei_Action(); });
    bind("EditCut", [this] { return _EditCut_Action(); });
    bind("EditClear", [this] { return _EditClear_Action(); });
    bind("EditPaste", [this] { return _EditPaste_Action(); });
    bind("EditSpecialCopy", [this] { return _EditSpecialCopy_Action(); });
    bind("MTourokuYokuaru", [this] { return _MTourokuYokuaru_Action(); });
    bind("MZandakaEnUtiwake", [this] { return _MZandakaEnUtiwake_Action(); });
    // Bound without the adapter because this handler needs the index to tell the submenu's items
    // apart. NavEnableMenuItems disables indexes 0 to 4 under the same name, so a longer submenu
    // needs a change there as well.
    Kit::bindMenu(this, QStringLiteral("MZandakaSuiiGraph"),
                  [this](int index) { return _MZandakaSuiiGraph_Action(index); });
}

// Commands whose window has not been installed stay disabled, also those
// that the window's own rules offer whenever it is in front.
void MainWindow::NavEnableMenuItems()
{
    const MainOpeners::Slots &o = MainOpeners::openers();
    // Rebuilt on each call, so a slot filled later counts the next time the menu rules run; a
    // static table would freeze the first answers. One slot can serve several commands: without
    // openCSVYomi both MFLoadHyojunCSV and MFCardYomikomi are disabled.
    const std::pair<const char *, bool> needs[] = {
        {"MSyusei", bool(o.openInput)},
        {"MKouzaIdou", bool(o.openYobarai)},
        {"MKouzaIdouSyusei", bool(o.openYobarai)},
        {"MFind", bool(o.openKensaku)},
        {"MFindFromDiary", bool(o.openNikkiKensaku)},
        {"MMokujiNikki", bool(o.doFindFromDiary)},
        {"MFLoadHyojunCSV", bool(o.openCSVYomi)},
        {"MFCardYomikomi", bool(o.openCSVYomi)},
        {"MFSaveVededT", bool(o.openCSVKakidasi)},
    };
    // A filled slot changes nothing: the item keeps the state that the window's rules gave it, so
    // a command they disabled for another reason is not offered here.
    for (const auto &[item, available] : needs)
        if (!available)
            MainMenuHooks::enable(QString::fromLatin1(item), false);
    // Kept out of the table because the submenu's items need an index, which the loop above does
    // not pass.
    if (!o.openBalanceGraph) {
        MainMenuHooks::enable(QStringLiteral("MZandakaEnUtiwake"), false);
        // The submenu too: every item in it draws a balance graph.
        for (int i = 0; i <= 4; ++i)
            MainMenuHooks::enable(QStringLiteral("MZandakaSuiiGraph"), false, i);
    }
    if (!o.showNewYokuaru)
        MainMenuHooks::enable(QStringLiteral("MTourokuYokuaru"), false);
}

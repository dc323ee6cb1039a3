// The result window as one document window among others: its remembered
// size, fonts, Window-menu entry, the menu items it serves, the layout pass
// applied to its controls and the monthly view's month steps.
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/main/MainOpeners.h"
#include "ui/kit/WindowRegistry.h"
#include "core/FindMakeWhere.h"
#include "ui/search/FindEngine.h"
#include "ui/search/FindEngineInternal.h"
#include "ui/search/FindResultLayout.h"
#include "ui/search/FindResultWindow.h"

// Carries the window from opening to closing and keeps it in step with the book. Resizes, month
// steps and a rewritten condition all end in SetSizeOfLBox, which gathers the state of the
// controls, lets FindResultLayout compute positions and applies them. Month steps change GekkanNen
// and GekkanTuki and have this hook refill the lists. When the book changes, followChange rebuilds
// the month, runs the search again, rewrites the condition or closes the window. The flags opened_
// and closed_ mark the span in which such changes are followed.
std::function<void(FindResultWindow &, qint64)> FindResultWindow::DoGekkanHyojiHook;

FindResultWindow::~FindResultWindow() = default;

namespace {

// A name the menus do not know is passed over silently, as in enableMenu.
void setMenuCaption(const char *name, const QString &caption)
{
    if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
        item->setText(caption);
}

void enableMenu(const char *name)
{
    if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
        item->setEnabled(true);
}

// Without setSize the widget is only moved and keeps its width and height, which suits labels
// sized at creation. Visibility is applied either way.
void place(QWidget *w, const FindResultLayout::Placement &p, bool setSize)
{
    if (setSize)
        w->setGeometry(p.rect);
    else
        w->move(p.rect.topLeft());
    w->setVisible(p.shown);
}

} // namespace

// Row counts, visibility and sizes are all read before anything is moved, so callers fill or hide
// the lists first and call this last. Calling it before the controls exist would dereference unset
// pointers.
void FindResultWindow::SetSizeOfLBox()
{
    FindResultLayout::Input in;
    in.W = content_->width();
    in.H = content_->height();
    // The list's own x goes in and its geometry is set again below, so each pass starts from the x
    // the last one left.
    in.m = FRSyusiLB->x();
    in.gekkan = BoolGekkanWindow;
    in.tikanBtnHyoji = BoolTikanBtnHyoji;
    // isHidden tells whether the list itself was hidden. isVisible would also be false while the
    // window is not yet on screen, and the lists would then count as absent.
    in.syusiShown = !FRSyusiLB->isHidden();
    in.idouShown = !FRidouLB->isHidden();
    in.nikkiShown = !NikkiListBox->isHidden();
    in.midasiShown = !MidasiLB->isHidden();
    in.syusiRows = FRSyusiLB->ListCount();
    in.idouRows = FRidouLB->ListCount();
    in.nikkiRows = NikkiListBox->ListCount();
    in.midasiRows = MidasiLB->ListCount();
    in.midasiRowHeight = MidasiLB->DefaultRowHeight() > 0 ? MidasiLB->DefaultRowHeight() : 16;
    in.joukenHeight = LabelJouken->height();
    in.syusiCaptionHeight = LabelSyusi->height();
    in.idouCaptionHeight = Labelidou->height();
    in.nikkiCaptionHeight = LabelNikki->height();
    in.syusiBtnWidth = PBTikanSyusi->width();
    in.idouBtnWidth = PBTikanIdou->width();
    in.nikkiLeft = NikkiListBox->x();
    in.nikkiWidth = NikkiListBox->width();
    in.labelNikkiLeft = LabelNikki->x();
    const FindResultLayout::Output o = FindResultLayout::compute(in);

    for (QWidget *b : {static_cast<QWidget *>(LeftArrowBtn), static_cast<QWidget *>(CenterBtn),
                       static_cast<QWidget *>(RightArrowBtn)})
        b->setVisible(o.arrowsShown);
    LabelSyusi->setText(o.labelSyusiText);
    Labelidou->setText(o.labelIdouText);
    LabelNikki->setText(o.labelNikkiText);
    LabelJouken->move(o.labelJouken.rect.topLeft());
    MidasiLB->setGeometry(o.midasi.rect);
    // The captions are written only when the layout asks for them; otherwise they stay as they
    // are.
    if (o.monthCaptions) {
        setMenuCaption("MPrev", QStringLiteral("前月"));
        setMenuCaption("MNext", QStringLiteral("翌月"));
        setMenuCaption("MNow", QStringLiteral("今月"));
    }
    place(LabelSyusi, o.labelSyusi, false);
    place(Labelidou, o.labelIdou, false);
    place(FRSyusiLB, o.syusi, true);
    place(FRidouLB, o.idou, true);
    place(LabelNikki, o.labelNikki, false);
    // A result that is both hidden and without height keeps the present geometry. The list's x and
    // width are input to the next pass, and an empty rectangle would wipe them: a list at 385 with
    // width 436 would come back as 0 and 0.
    NikkiListBox->setGeometry(o.nikki.rect.height() > 0 || o.nikki.shown ? o.nikki.rect : NikkiListBox->geometry());
    NikkiListBox->setVisible(o.nikki.shown);
    // A button that is not to be shown is moved but not resized, since its width is read again as
    // input to the next pass.
    place(PBTikanSyusi, o.btnSyusi, o.btnSyusi.shown);
    place(PBTikanIdou, o.btnIdou, o.btnIdou.shown);
    if (o.noData.shown)
        LblNoData->setGeometry(o.noData.rect);
    LblNoData->setVisible(o.noData.shown);
    update();
}

// ---- lifecycle ----

void FindResultWindow::AddMenuHandlers()
{
    Kit::bindMenu(this, QStringLiteral("EditSpecialCopy"), [this](int) { return _EditSpecialCopy_Action(); });
    Kit::bindMenu(this, QStringLiteral("EditSelAll"), [this](int) { return _EditSelAll_Action(); });
    Kit::bindMenu(this, QStringLiteral("MFSaveKensaku"), [this](int) { return _MFSaveKensaku_Action(); });
    Kit::bindMenu(this, QStringLiteral("MPrev"), [this](int) { return _MPrev_Action(); });
    Kit::bindMenu(this, QStringLiteral("MNext"), [this](int) { return _MNext_Action(); });
    Kit::bindMenu(this, QStringLiteral("MNow"), [this](int) { return _MNow_Action(); });
    // The enabler is called back to switch on the items this window can serve at that time.
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
}

void FindResultWindow::Event_Open()
{
    AddMenuHandlers();
    // Remembered sizes below the minimum are raised to it: an unset width of 0 opens at 480, a
    // stored 600 is kept.
    setContentSize(int(std::max<qint64>(FindModule::FWinWidth, 480)),
                   int(std::max<qint64>(FindModule::FWinHeight, 300)));
    SetMainFont();
    // Set last, so that resizes during construction do not start a layout pass.
    opened_ = true;
}

void FindResultWindow::SetMainFont()
{
    AppearanceModule::SetSyokiColor(false);
    const QString font = AppearanceModule::MainFont;
    // Lists are set two sizes below the main font: 14 gives 12. An unset 0 gives -2, which the
    // checks below skip.
    const int listSize = int(AppearanceModule::MainSize - 2);
    Common::setFontName(MidasiLB, font);
    // Before a book's settings are read the size is unset: keep the design's.
    if (listSize > 0)
        Common::setFontSize(MidasiLB, listSize);
    // Overrides the font name given at creation to the month, year and help labels. The three
    // month buttons are not in this list and keep theirs; only their colour is set further down.
    for (QWidget *w : std::initializer_list<QWidget *>{LabelSyusi, Labelidou, LabelNikki, LabelJouken, FRidouLB,
                                                       FRSyusiLB, NikkiListBox, LblTuki, LblNen, HelpStaticText,
                                                       PBTikanSyusi, PBTikanIdou, LblNoData})
        Common::setFontName(w, font);
    for (QWidget *w : std::initializer_list<QWidget *>{FRSyusiLB, FRidouLB, NikkiListBox})
        if (listSize > 0)
            Common::setFontSize(w, listSize);
    Common::setBackColor(content_, AppearanceModule::MainBackColor);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelSyusi, Labelidou, LabelNikki, LabelJouken})
        Common::setTextColor(w, AppearanceModule::MainFontColor);
    for (Kit::LabelButton *b : {CenterBtn, RightArrowBtn, LeftArrowBtn})
        b->setTextColor(AppearanceModule::MainFontColor);
    for (QWidget *w : std::initializer_list<QWidget *>{LblTuki, LblNen, LblNoData})
        Common::setTextColor(w, AppearanceModule::TxtColorKuroSiro);
    Common::setTextColor(HelpStaticText, AppearanceModule::TxtColorCaption);
}

// The menu items are shared through Kit::menus(), so the captions are written at each activation
// and not once at opening.
void FindResultWindow::Event_Activate()
{
    setMenuCaption("MNext", QStringLiteral("翌月"));
    setMenuCaption("MPrev", QStringLiteral("前月"));
    setMenuCaption("MNow", QStringLiteral("今月"));
    // The Window menu entry is found by title, here and in Event_Close. A title changed without
    // changing the entry too would leave the two apart.
    WindowModule::TukeruCheckWinMenu(windowTitle());
}

void FindResultWindow::Event_Deactivate() {}

// Month items are enabled only for a monthly window. Saving the search needs both a kept query in
// VededSQL and an opener to hand it to.
void FindResultWindow::Event_EnableMenuItems()
{
    enableMenu("MClose");
    enableMenu("MFind");
    enableMenu("MFindFromDiary");
    if (BoolGekkanWindow) {
        enableMenu("MPrev");
        enableMenu("MNext");
        enableMenu("MNow");
    }
    enableMenu("EditSelAll");
    if (!VededSQL.isEmpty() && MainOpeners::openers().openCSVKakidasi)
        enableMenu("MFSaveKensaku");
}

void FindResultWindow::Event_Resized()
{
    // Resizes that arrive before Event_Open has finished are ignored, because the layout pass
    // needs every control in place.
    if (opened_)
        SetSizeOfLBox();
}

void FindResultWindow::NoteSettings()
{
    // The content size is stored, without the menu bar, because setContentSize adds the bar again.
    // Storing the window height would make the window taller by one bar at each reopening.
    FindModule::FWinWidth = content_->width();
    FindModule::FWinHeight = content_->height();
}

void FindResultWindow::Event_Close()
{
    WindowModule::DelWinMenu(windowTitle());
    NoteSettings();
}

bool FindResultWindow::event(QEvent *e)
{
    // The window's own handling comes first, then the event still goes to the base class.
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    else if (e->type() == QEvent::WindowDeactivate)
        Event_Deactivate();
    return QMainWindow::event(e);
}

void FindResultWindow::closeEvent(QCloseEvent *e)
{
    // Close events can arrive more than once; the flag lets the menu entry be removed and the size
    // stored a single time. It is set before Event_Close, so followChange already sees the window
    // as closed.
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    QMainWindow::closeEvent(e);
}

void FindResultWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    Event_Resized();
}

// ---- menu commands ----

bool FindResultWindow::_EditSpecialCopy_Action()
{
    return false;
}

// Selects every row of the result list that has the keyboard focus.
bool FindResultWindow::_EditSelAll_Action()
{
    for (Kit::ListBox *lb : {FRSyusiLB, FRidouLB, NikkiListBox})
        if (lb->hasFocus() && !lb->isHidden()) {
            // The lists are created with single selection, so the mode has to change before all
            // rows can be selected. Nothing here changes it back. With several rows selected, the
            // diary list's change handler returns without turning the page.
            lb->setSelectionType(Kit::ListBox::SelectionType::Multiple);
            lb->SelectAllRows();
            return true;
        }
    return false;
}

bool FindResultWindow::_MFSaveKensaku_Action()
{
    // Checked again although the menu item is enabled only with an opener, since an unset one
    // cannot be called. The command counts as handled either way.
    if (MainOpeners::openers().openCSVKakidasi)
        MainOpeners::openers().openCSVKakidasi(VededSQL, false);
    return true;
}

// ---- monthly view ----

bool FindResultWindow::_MPrev_Action()
{
    Zengetu();
    return true;
}

bool FindResultWindow::_MNext_Action()
{
    Yokugetu();
    return true;
}

bool FindResultWindow::_MNow_Action()
{
    Kongetu();
    return true;
}

// January steps back into the year before: 2020/1 becomes 2019/12, while 2020/5 becomes 2020/4.
void FindResultWindow::Zengetu()
{
    if (GekkanTuki == 1) {
        GekkanNen -= 1;
        GekkanTuki = 12;
    } else {
        GekkanTuki -= 1;
    }
    rebuildMonth();
}

// December steps into the next year: 2020/12 becomes 2021/1.
void FindResultWindow::Yokugetu()
{
    if (GekkanTuki == 12) {
        GekkanNen += 1;
        GekkanTuki = 1;
    } else {
        GekkanTuki += 1;
    }
    rebuildMonth();
}

void FindResultWindow::Kongetu()
{
    // The month is the one GetGatudo assigns to the present moment, not simply the calendar month.
    const DateValue m = DateModule::GetGatudo(DateValue::fromQDateTime(Platform::clock().now()));
    GekkanNen = m.Year();
    GekkanTuki = m.Month();
    rebuildMonth();
}

void FindResultWindow::rebuildMonth()
{
    // The hook refills the lists for the year and month just set. The layout pass follows it
    // because it counts their rows; with no hook set, only the layout runs.
    if (DoGekkanHyojiHook)
        DoGekkanHyojiHook(*this, GekkanSyurui);
    SetSizeOfLBox();
}

// ---- the book changed under the window ----

void FindResultWindow::followChange(bool amounts, bool periods, bool unit)
{
    // Nothing is followed while the window is still being built or once it has closed, nor when
    // none of the three flags is set.
    if (closed_ || !opened_ || !(amounts || periods || unit))
        return;
    // Whoever set the request before the change finds it as they left it.
    const FindResultRequest::Kept kept;
    // The month shown, as the book now counts and holds it.
    if (BoolGekkanWindow) {
        // A change of the unit alone leaves the month as shown. A monthly window returns here in
        // every case and never reaches the search handling below.
        if (amounts || periods)
            rebuildMonth();
        return;
    }
    // A report's drill-down names the report's period, which is now
    // another: its dates are no longer what its title says.
    if (periods && KeptRun.reportPeriod) {
        // Read before closing, since the window deletes itself on close.
        const QString title = windowTitle();
        Kit::closeWindow(this);
        HanyoMessageModule::MsgHanyoBox(QStringLiteral("集計期間が変わったため、「") + title +
                                        QStringLiteral("」を閉じました。") + QChar(13) +
                                        QStringLiteral("もう一度開くと、今の集計期間で表示します。"));
        return;
    }
    // A search's and a diary's days are fixed dates: only the amounts and
    // the words they are said in move.
    if (!(amounts || unit))
        return;
    // A replacement's outcome is no search to run again; its condition is
    // said anew in the new currency unit.
    if (replaced_) {
        // With amounts changed the window closes, with no further reason given. With only the unit
        // changed, a search gets its condition line rewritten, and a replaced result of another
        // kind stays untouched.
        if (amounts)
            closeForUnit(QString());
        else if (KeptRun.kind == Run::Kind::Search)
            sayConditionAgain();
        return;
    }
    // Without a kept run there is nothing to repeat. A diary run is repeated only if it was a
    // combined one.
    if (KeptRun.kind == Run::Kind::None || (KeptRun.kind == Run::Kind::Diary && !KeptRun.combine))
        return;
    // The amounts searched by, in the new unit: one it cannot hold exactly
    // would search for another amount than the window says.
    QStringList lost;
    // The request is converted only when amounts changed; a change of unit alone goes straight on
    // to the new run. On failure lost holds the amounts that are named in the message.
    if (amounts && !FindResultRequest::SwitchAmounts(KeptRun.request, App.Gaika, &lost)) {
        closeForUnit(QStringLiteral("検索の金額の条件（") + lost.join(QStringLiteral("、")) +
                     QStringLiteral("）は、補助単位の切り替え後の金額では表せません。"));
        return;
    }
    // The window may be gone by the time the run returns. The guarded pointer is therefore tested
    // before closed_, which is a member and must not be read from a deleted window.
    const QPointer<FindResultWindow> self(this);
    const bool ran = KeptRun.kind == Run::Kind::Search ? FindModule::RunAgain(this) : FindModule::DiaryRunAgain(this);
    // A search that failed has said so; its rows are no longer the book's.
    if (!ran && self && !closed_)
        Kit::closeWindow(this);
}

void FindResultWindow::sayConditionAgain()
{
    // Put has to come first: MakeWhere is given no request and works from the shared one. The Kept
    // object in followChange gives the earlier request back afterwards.
    FindResultRequest::Put(KeptRun.request);
    // The names of the condition were read when it ran; one that cannot be
    // read now leaves the line as it was, said.
    QString failure;
    if (!FindModule::MakeWhere(true, &failure)) {
        FindModule::Internal::reportNamesFailure(failure);
        return;
    }
    // The old lines go only after MakeWhere has succeeded. The layout pass follows because the
    // number of header rows is part of its input.
    MidasiLB->DeleteAllRows();
    FindModule::Internal::fillHeader(MidasiLB, FindModule::StrJoken);
    SetSizeOfLBox();
}

// An empty reason leaves its line out: the message then has two lines, otherwise three. QChar(13)
// is the line break between them.
void FindResultWindow::closeForUnit(const QString &why)
{
    const QString title = windowTitle();
    Kit::closeWindow(this);
    QString text = QStringLiteral("金額の単位が変わったため、「") + title + QStringLiteral("」を閉じました。");
    if (!why.isEmpty())
        text += QChar(13) + why;
    text += QChar(13) + QStringLiteral("もう一度検索すると、今の単位で表示します。");
    HanyoMessageModule::MsgHanyoBox(text);
}

namespace {

// Rows go by kind: 0 for income, expense and transfers together, 1 for income and expense, 2 for
// transfers. Columns go by button: 0 previous, 1 current, 2 next month. Kind 1 with button 2 gives
// the text for next month's income and expense. Only kind is checked, so button must stay within 0
// to 2.
QString monthHelp(qint64 kind, int button)
{
    static const char *const texts[3][3] = {
        {"前月分の収入・支出及び口座入出金を開きます。", "今月分の収入・支出及び口座入出金を開きます。",
         "翌月分の収入・支出及び口座入出金を開きます。"},
        {"前月分の収入・支出を開きます。", "今月分の収入・支出を開きます。", "翌月分の収入・支出を開きます。"},
        {"前月分の口座入出金を開きます。", "今月分の口座入出金を開きます。", "翌月分の口座入出金を開きます。"}};
    if (kind < 0 || kind > 2)
        return QString();
    return QString::fromUtf8(texts[kind][button]);
}

} // namespace

// The highlight is applied in any case, the help text only with help switched on and a kind from 0
// to 2.
void FindResultWindow::monthButtonEnter(Kit::LabelButton *b, int button)
{
    b->setTextColor(AppearanceModule::MouseEnterColor);
    if (App.OnHelp && GekkanSyurui >= 0 && GekkanSyurui <= 2)
        HelpStaticText->setText(monthHelp(GekkanSyurui, button));
}

void FindResultWindow::monthButtonExit(Kit::LabelButton *b)
{
    b->setTextColor(AppearanceModule::MainFontColor);
    if (App.OnHelp)
        HelpStaticText->clear();
}

void FindResultWindow::LeftArrowBtn_MouseEnter()
{
    monthButtonEnter(LeftArrowBtn, 0);
}

void FindResultWindow::CenterBtn_MouseEnter()
{
    // A caption of "-" marks the button as having no month to go to: no highlight, and any help
    // text left standing is cleared.
    if (!CenterBtn->isEnabled() || CenterBtn->text() == QLatin1String("-")) {
        HelpStaticText->clear();
        return;
    }
    monthButtonEnter(CenterBtn, 1);
}

void FindResultWindow::RightArrowBtn_MouseEnter()
{
    monthButtonEnter(RightArrowBtn, 2);
}

void FindResultWindow::LeftArrowBtn_MouseExit()
{
    monthButtonExit(LeftArrowBtn);
}

void FindResultWindow::CenterBtn_MouseExit()
{
    monthButtonExit(CenterBtn);
}

void FindResultWindow::RightArrowBtn_MouseExit()
{
    monthButtonExit(RightArrowBtn);
}

bool FindResultWindow::LeftArrowBtn_MouseDown(const Kit::Press &)
{
    // The press drops the hover colour before the month is rebuilt, without waiting for the mouse
    // to leave.
    LeftArrowBtn->setTextColor(AppearanceModule::MainFontColor);
    Zengetu();
    return false;
}

bool FindResultWindow::CenterBtn_MouseDown(const Kit::Press &)
{
    CenterBtn->setTextColor(AppearanceModule::MainFontColor);
    // With "-" as its caption the press only resets the colour and the month stays.
    if (CenterBtn->text() != QLatin1String("-"))
        Kongetu();
    return false;
}

bool FindResultWindow::RightArrowBtn_MouseDown(const Kit::Press &)
{
    RightArrowBtn->setTextColor(AppearanceModule::MainFontColor);
    Yokugetu();
    return false;
}

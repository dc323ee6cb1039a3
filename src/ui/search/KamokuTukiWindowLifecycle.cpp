// The per-item detail window's life: the shared frame memory, fonts, the
// header placement, its Window-menu entry and the move commands it serves.
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/DateModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/common/CommonStyle.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/reports/budgets/YosanModule.h"
#include "ui/search/KamokuTukiWindow.h"

// Restores, lays out, styles and closes the window, and serves its menu commands. Event_Open takes
// the frame from App and sets opened_, after which each resize also places the header through
// SetLabelIti; closing writes the frame back, once. Activating the window captions the move
// commands for month or year, depending on whether KTTuki is 13. Those commands then pass a
// direction to IdouNengetu or IdouHimoku, or set today's period and rebuild the list.
KamokuTukiWindow::~KamokuTukiWindow() = default;

KanjoKamokuModule::Lookup KamokuTukiWindow::LookupHiyoYosan(qint64 kamokuID, qint64 nen, qint64 tuki)
{
    return YosanModule::LookupHiyoYosan(kamokuID, nen, tuki);
}

namespace {

void setCaption(const char *name, const QString &caption)
{
    // A name that the menus do not hold is passed over.
    if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
        item->setText(caption);
}

void enable(const char *name)
{
    if (Kit::MenuItem *item = Kit::menus().item(QString::fromLatin1(name)))
        item->setEnabled(true);
}

} // namespace

void KamokuTukiWindow::AddMenuHandlers()
{
    Kit::bindMenu(this, QStringLiteral("MPrev"), [this](int) { return _MPrev_Action(); });
    Kit::bindMenu(this, QStringLiteral("MNext"), [this](int) { return _MNext_Action(); });
    Kit::bindMenu(this, QStringLiteral("MNiniPrev"), [this](int) { return _MNiniPrev_Action(); });
    Kit::bindMenu(this, QStringLiteral("MNiniNext"), [this](int) { return _MNiniNext_Action(); });
    Kit::bindMenu(this, QStringLiteral("MNow"), [this](int) { return _MNow_Action(); });
    Kit::setMenuEnabler(this, [this] { Event_EnableMenuItems(); });
}

void KamokuTukiWindow::Event_Open()
{
    move(int(App.KamotukiWinLeft), int(App.KamotukiWinTop));
    // The stored size is raised to the smallest content area the constructor allows: a stored 0 x
    // 0 opens as 400 x 64.
    setContentSize(int(std::max<qint64>(App.KamotukiWinWidth, 400)), int(std::max<qint64>(App.KamotukiWinHeight, 64)));
    SetMainFont();
    SetLabelIti();
    // Set last: the sizing above runs Event_Resized while this is still false, so the header is
    // placed only by the direct call, with its fonts already set.
    opened_ = true;
}

void KamokuTukiWindow::SetMainFont()
{
    Common::setBackColor(content_, AppearanceModule::MainBackColor);
    Common::setTextColor(HelpStaticText, AppearanceModule::TxtColorCaption);
    for (QWidget *w : std::initializer_list<QWidget *>{lblNen, lblTuki, lblGatu, lblHimoku, LblYosan, LBMeisai})
        Common::setFontName(w, AppearanceModule::MainFont);
}

void KamokuTukiWindow::setLine(QFrame *line, double x1, double x2)
{
    line->setGeometry(int(x1), line->y(), std::max(1, int(x2 - x1)), 1);
}

// The header is placed leftwards from the item label, each step using the position set just
// before, so the order cannot change. With a content width of 400 and labels as created, lblHimoku
// lands at 150, its left arrow at 138, the next-period arrow at 124, lblGatu at 102, lblTuki at 72
// and the previous-period arrow at 62. Line2 then runs from 70 to 124, the right edge of lblGatu.
void KamokuTukiWindow::SetLabelIti()
{
    // isHidden() is true only after an explicit hide, whereas isVisible() would be false for every
    // child until the window itself is shown, and this already runs before that.
    if (!lblPrevOrNextKamoku[0]->isHidden()) {
        lblHimoku->move(int(content_->width() / 2.0 - lblHimoku->width() / 2.0), lblHimoku->y());
    } else {
        lblHimoku->setGeometry(LBMeisai->x() + 20, lblHimoku->y(), 180, lblHimoku->height());
        LBMeisai->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Line3->hide();
    }
    setLine(Line1, lblHimoku->x(), lblHimoku->x() + lblHimoku->width());
    Kit::LabelButton *prevItem = lblPrevOrNextKamoku[0];
    prevItem->move(lblHimoku->x() - prevItem->width(), prevItem->y());
    lblPrevOrNextKamoku[1]->move(lblHimoku->x() + lblHimoku->width(), lblPrevOrNextKamoku[1]->y());
    Kit::LabelButton *nextPeriod = lblPrevOrNextNengetu[1];
    nextPeriod->move(prevItem->x() - nextPeriod->width() - 4, nextPeriod->y());
    lblGatu->move(nextPeriod->x() - lblGatu->width(), lblGatu->y());
    lblTuki->move(lblGatu->x() - lblTuki->width(), lblTuki->y());
    lblPrevOrNextNengetu[0]->move(lblTuki->x() - lblPrevOrNextNengetu[0]->width(), lblPrevOrNextNengetu[0]->y());
    const double x1 = lblTuki->x() - 2;
    setLine(Line2, x1, x1 + lblTuki->width() + lblGatu->width() + 2);
    if (KTBoolKouzaZandakaSuii) {
        LblSitaHelp->move(LBMeisai->x() + LBMeisai->width() - LblSitaHelp->width(), LblSitaHelp->y());
        Common::setTextColor(LblSitaHelp, AppearanceModule::MainFontColor);
        Common::setFontName(LblSitaHelp, AppearanceModule::MainFont);
        LblSitaHelp->show();
    }
}

void KamokuTukiWindow::Event_Resized()
{
    // The list keeps its distance to all four edges; LblYosan, Line3 and the
    // hint line follow the right edge, LblSitaHelp the bottom.
    const int w = content_->width(), h = content_->height();
    // 63 is the 43 above the list plus 20 below it, and 40 is 20 on each side. A window smaller
    // than that gives a size of 0, not a negative one.
    LBMeisai->setGeometry(20, 43, std::max(0, w - 40), std::max(0, h - 63));
    // Keeps the distance to the right edge from the 400-wide arrangement: at a width of 500 the
    // label stands at 377.
    LblYosan->move(w - 400 + 277, LblYosan->y());
    Line3->move(w - 400 + 329, Line3->y());
    HelpStaticText->resize(std::max(0, w - 93), HelpStaticText->height());
    LblSitaHelp->setGeometry(LblSitaHelp->x(), h - 17, std::max(0, w - 29), LblSitaHelp->height());
    if (opened_)
        SetLabelIti();
}

void KamokuTukiWindow::Event_Activate()
{
    WindowModule::TukeruCheckWinMenu(windowTitle());
    const bool year = KTTuki == 13;
    // The menu items are looked up in the shared Kit::menus(), so the captions are set again at
    // each activation to suit this window's own mode.
    setCaption("MPrev", year ? QStringLiteral("前年") : QStringLiteral("前月"));
    setCaption("MNext", year ? QStringLiteral("翌年") : QStringLiteral("翌月"));
    setCaption("MNow", year ? QStringLiteral("今年") : QStringLiteral("今月"));
    setCaption("MNiniPrev", QStringLiteral("前の費目"));
    setCaption("MNiniNext", QStringLiteral("次の費目"));
}

void KamokuTukiWindow::Event_EnableMenuItems()
{
    enable("MClose");
    // A balance history has no period or item to step through, so of these commands it enables
    // only the closing one.
    if (KTBoolKouzaZandakaSuii)
        return;
    enable("MPrev");
    enable("MNext");
    enable("MNiniPrev");
    enable("MNiniNext");
    enable("MNow");
}

void KamokuTukiWindow::NoteSettings()
{
    App.KamotukiWinLeft = x();
    App.KamotukiWinTop = y();
    // The content size is noted, not the window's, because Event_Open hands it to setContentSize,
    // which adds the menu bar again; noting the full height would make the window grow by the bar
    // at each opening.
    App.KamotukiWinWidth = content_->width();
    App.KamotukiWinHeight = content_->height();
}

void KamokuTukiWindow::Event_Close()
{
    NoteSettings();
    WindowModule::DelWinMenu(windowTitle());
}

bool KamokuTukiWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(e);
}

void KamokuTukiWindow::closeEvent(QCloseEvent *e)
{
    // A window can receive more than one close event; the flag keeps the settings from being noted
    // and the Window-menu entry from being removed a second time.
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    QMainWindow::closeEvent(e);
}

void KamokuTukiWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    Event_Resized();
}

bool KamokuTukiWindow::_MPrev_Action()
{
    IdouNengetu(0);
    return true;
}

bool KamokuTukiWindow::_MNext_Action()
{
    IdouNengetu(1);
    return true;
}

bool KamokuTukiWindow::_MNiniPrev_Action()
{
    IdouHimoku(0);
    return true;
}

bool KamokuTukiWindow::_MNiniNext_Action()
{
    IdouHimoku(1);
    return true;
}

// This month, or in year mode the accounting year that holds today.
bool KamokuTukiWindow::_MNow_Action()
{
    const DateValue today = DateModule::Today();
    if (KTTuki == 13) {
        KTNen = DateModule::GetNendo(today);
    } else {
        // Year and month are both taken from the accounting month, not from today, so they still
        // belong together when that month falls in a neighbouring calendar year.
        const DateValue m = DateModule::GetGatudo(today);
        KTNen = m.Year();
        KTTuki = m.Month();
    }
    // The result can be dropped: on failure the builder has already shown the error and closed the
    // window.
    SakuseiNentuki();
    return true;
}

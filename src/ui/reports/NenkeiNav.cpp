// The yearly report's year steps (menu commands, arrows, the year label's
// menu), the hover texts of the arrows and the graph label, and the two
// balance graph commands of the year shown.
#include <QAction>
#include <QMenu>
#include <QStackedWidget>

#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "ui/common/WindowModule.h"
#include "ui/main/MainOpeners.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportMenus.h"

void NenkeiWindow::rebuild()
{
    if (page() == 0)
        CreateYearList(NowYear);
    else
        CreateYosanList(NowYear);
}

void NenkeiWindow::Idou(int direction)
{
    const QString oldTitle = windowTitle();
    if (direction == 0)
        --NowYear;
    else if (direction == 2)
        ++NowYear;
    else if (direction == 1)
        NowYear = thisYear();
    rebuild();
    const QString newTitle = windowTitle();
    // The same period shown again (the book's amounts or periods read anew,
    // or a move to where it stands): the window keeps its title and entry.
    if (newTitle == oldTitle) {
        if (!WindowModule::TukeruCheckWinMenu(newTitle))
            WindowModule::RemakeWinMenu(this);
        return;
    }
    const QString t = WindowModule::HenkouWinMenu(oldTitle, newTitle);
    setWindowTitle(t);
    if (windowTitle().isEmpty()) {
        setWindowTitle(newTitle);
        WindowModule::RemakeWinMenu(this);
    }
}

bool NenkeiWindow::_MPrev_Action()
{
    Idou(0);
    return false;
}
bool NenkeiWindow::_MNext_Action()
{
    Idou(2);
    return false;
}
bool NenkeiWindow::_MNow_Action()
{
    Idou(1);
    return false;
}

// ---- the year label's menu ----

bool NenkeiWindow::infoSt1_ConstructContextualMenu(QMenu &menu)
{
    HelpStaticText->setText(QString());
    // The year travels with the entry; the shown year carries none.
    ReportMenus::fillYearMenu(menu, NowYear);
    return true;
}

bool NenkeiWindow::infoSt1_ContextualMenuAction(QAction *item)
{
    if (!item || !item->data().isValid())
        return false;
    NowYear = item->data().toLongLong();
    rebuild();
    return true;
}

// ---- arrows and the graph label ----

void NenkeiWindow::ArrowBtn_MouseEnter(int i)
{
    Kit::LabelButton *b = ArrowBtn[size_t(i)];
    b->setTextColor(AppearanceModule::MouseEnterColor);
    if (App.OnHelp && b->isEnabled()) {
        static const char *const table[3] = {"前年", "今年", "翌年"};
        HelpStaticText->setText(QString::fromUtf8(table[i]) + (page() == 0 ? QStringLiteral("の集計を開きます。")
                                                                           : QStringLiteral("の予算を開きます。")));
    } else {
        HelpStaticText->setText(QString());
    }
}

void NenkeiWindow::ArrowBtn_MouseExit(int i)
{
    ArrowBtn[size_t(i)]->setTextColor(AppearanceModule::MainFontColor);
    if (App.OnHelp)
        HelpStaticText->setText(QString());
}

bool NenkeiWindow::ArrowBtn_MouseDown(int i)
{
    if (!ArrowBtn[size_t(i)]->isEnabled())
        return false;
    ArrowBtn[size_t(i)]->setTextColor(AppearanceModule::MouseDownColor);
    Idou(i);
    return false;
}

void NenkeiWindow::graphBtn_MouseEnter()
{
    graphBtn->setTextColor(AppearanceModule::MouseEnterColor);
    if (App.OnHelp)
        HelpStaticText->setText(QString());
}

void NenkeiWindow::graphBtn_MouseExit()
{
    graphBtn->setTextColor(AppearanceModule::MainFontColor);
    HelpStaticText->setText(QString());
}

// ---- balance graphs of the year ----

bool NenkeiWindow::_MZandakaEnUtiwake_Action()
{
    ReportMenus::openBreakdown(DateModule::GetFinishNendo(NowYear));
    return true;
}

bool NenkeiWindow::_MZandakaSuiiGraph_Action(int unit)
{
    if (unit <= 0 || unit > 4 || !ReportMenus::balanceGraphsAvailable())
        return true;
    qint64 points = 0;
    const DateValue d = NenkeiData::TrendStart(NowYear, unit, points);
    ReportMenus::openTrend(d, points, unit);
    return true;
}

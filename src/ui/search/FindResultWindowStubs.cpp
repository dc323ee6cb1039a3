// Handlers still to come.
#include "ui/search/FindResultWindow.h"
#include <QCloseEvent>

FindResultWindow::~FindResultWindow() = default;
void FindResultWindow::SetSizeOfLBox() {}
void FindResultWindow::FRSyusiLB_Change() {}
bool FindResultWindow::FRSyusiLB_CellBackgroundPaint(Kit::CellPaint &)
{
    return false;
}
bool FindResultWindow::FRSyusiLB_CellTextPaint(Kit::CellPaint &)
{
    return false;
}
void FindResultWindow::FRSyusiLB_DoubleClick() {}
bool FindResultWindow::FRSyusiLB_SortColumn(int)
{
    return true;
}
void FindResultWindow::SaisyugyoTyosei(bool) {}
void FindResultWindow::CenterBtn_MouseExit() {}
void FindResultWindow::CenterBtn_MouseEnter() {}
bool FindResultWindow::CenterBtn_MouseDown(const Kit::Press &)
{
    return true;
}
void FindResultWindow::RightArrowBtn_MouseExit() {}
void FindResultWindow::RightArrowBtn_MouseEnter() {}
bool FindResultWindow::RightArrowBtn_MouseDown(const Kit::Press &)
{
    return true;
}
void FindResultWindow::LeftArrowBtn_MouseEnter() {}
void FindResultWindow::LeftArrowBtn_MouseExit() {}
bool FindResultWindow::LeftArrowBtn_MouseDown(const Kit::Press &)
{
    return true;
}
void FindResultWindow::FRidouLB_Change() {}
bool FindResultWindow::FRidouLB_CellBackgroundPaint(Kit::CellPaint &)
{
    return false;
}
bool FindResultWindow::FRidouLB_CellTextPaint(Kit::CellPaint &)
{
    return false;
}
void FindResultWindow::FRidouLB_DoubleClick() {}
bool FindResultWindow::FRidouLB_SortColumn(int)
{
    return true;
}
bool FindResultWindow::NikkiListBox_CellBackgroundPaint(Kit::CellPaint &)
{
    return false;
}
void FindResultWindow::NikkiListBox_DoubleClick() {}
void FindResultWindow::NikkiListBox_Change() {}
void FindResultWindow::NikkiListBox_Open() {}
bool FindResultWindow::NikkiListBox_SortColumn(int)
{
    return true;
}
bool FindResultWindow::NikkiListBox_CellTextPaint(Kit::CellPaint &)
{
    return false;
}
bool FindResultWindow::MidasiLB_CellBackgroundPaint(Kit::CellPaint &)
{
    return false;
}
void FindResultWindow::PBTikanSyusi_Action() {}
void FindResultWindow::PBTikanIdou_Action() {}
void FindResultWindow::DoTikanSyusi() {}
void FindResultWindow::DoTikanIdou() {}
void FindResultWindow::AddMenuHandlers() {}
bool FindResultWindow::_EditSpecialCopy_Action()
{
    return false;
}
bool FindResultWindow::_EditSelAll_Action()
{
    return false;
}
bool FindResultWindow::_MFSaveKensaku_Action()
{
    return false;
}
bool FindResultWindow::_MPrev_Action()
{
    return false;
}
bool FindResultWindow::_MNext_Action()
{
    return false;
}
bool FindResultWindow::_MNow_Action()
{
    return false;
}
void FindResultWindow::SetMainFont() {}
void FindResultWindow::Zengetu() {}
void FindResultWindow::Yokugetu() {}
void FindResultWindow::Kongetu() {}
bool FindResultWindow::event(QEvent *e)
{
    return QMainWindow::event(e);
}
void FindResultWindow::closeEvent(QCloseEvent *e)
{
    QMainWindow::closeEvent(e);
}
void FindResultWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
}
void FindResultWindow::Event_Open() {}

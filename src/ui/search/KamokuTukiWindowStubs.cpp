// Handlers still to come.
#include "ui/search/KamokuTukiWindow.h"
#include <QCloseEvent>

// Gives the window's builders, list handlers and menu commands bodies that change nothing. The
// menu commands and the heading sort return true and the paint handlers false, while the three
// event overrides pass straight on to QMainWindow. Only the budget lookup can give a varying
// result, through GetHiyoYosanHook.
std::function<qint64(qint64, qint64, qint64)> KamokuTukiWindow::GetHiyoYosanHook;
qint64 KamokuTukiWindow::GetHiyoYosan(qint64 k, qint64 n, qint64 t)
{
    // Calling an empty std::function throws, so the hook is tested first; with none set, the
    // budget is 0 for any item and period.
    return GetHiyoYosanHook ? GetHiyoYosanHook(k, n, t) : 0;
}
KamokuTukiWindow::~KamokuTukiWindow() = default;
void KamokuTukiWindow::SakuseiNentuki() {}
void KamokuTukiWindow::SakuseiKikansiteiKouza() {}
void KamokuTukiWindow::SetMainFont() {}
void KamokuTukiWindow::SetLabelIti() {}
void KamokuTukiWindow::MakeKakusiKoumoku(qint64, bool) {}
void KamokuTukiWindow::IdouNengetu(qint64) {}
void KamokuTukiWindow::IdouHimoku(qint64) {}
bool KamokuTukiWindow::LBMeisai_CellBackgroundPaint(Kit::CellPaint &)
{
    return false;
}
bool KamokuTukiWindow::LBMeisai_CellTextPaint(Kit::CellPaint &)
{
    return false;
}
void KamokuTukiWindow::LBMeisai_Change() {}
void KamokuTukiWindow::LBMeisai_DoubleClick() {}
bool KamokuTukiWindow::LBMeisai_SortColumn(int)
{
    return true;
}
void KamokuTukiWindow::AddMenuHandlers() {}
bool KamokuTukiWindow::_MPrev_Action()
{
    return true;
}
bool KamokuTukiWindow::_MNext_Action()
{
    return true;
}
bool KamokuTukiWindow::_MNiniPrev_Action()
{
    return true;
}
bool KamokuTukiWindow::_MNiniNext_Action()
{
    return true;
}
bool KamokuTukiWindow::_MNow_Action()
{
    return true;
}
bool KamokuTukiWindow::event(QEvent *e)
{
    return QMainWindow::event(e);
}
void KamokuTukiWindow::closeEvent(QCloseEvent *e)
{
    // The base class still has to see the event so that the close goes through as usual.
    QMainWindow::closeEvent(e);
}
void KamokuTukiWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
}
void KamokuTukiWindow::Event_Open() {}

/*
 * Forwards the entry windows' calls to the main window that is open at that moment. Each call
 * looks the window up again through mw() and keeps no pointer of its own, so it can come before
 * the window exists or after it has gone: setters and actions then do nothing, and getters answer
 * false, null, 0 or an empty rectangle. The two page moves also run the base class's move, between
 * a check on the diary and a reload of the day.
 */
#include "ui/main/MainWindowEntryLink.h"

#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"

namespace {
MainWindow *mw()
{
    return MainWindow::current();
}
} // namespace

bool MainWindowEntryLink::BoolSyuseiSyusi() const
{
    return mw() && mw()->BoolSyuseiSyusi;
}
void MainWindowEntryLink::setBoolSyuseiSyusi(bool on)
{
    // While this flag is set, the next activation of the main window closes the entry window and
    // clears the flag; SetMainFont also picks the page background from it.
    if (mw())
        mw()->BoolSyuseiSyusi = on;
}
bool MainWindowEntryLink::BoolSyuseiIdou() const
{
    return mw() && mw()->BoolSyuseiIdou;
}
void MainWindowEntryLink::setBoolSyuseiIdou(bool on)
{
    if (mw())
        mw()->BoolSyuseiIdou = on;
}
Kit::ListBox *MainWindowEntryLink::BrauzListBox()
{
    return mw() ? mw()->BrauzListBox : nullptr;
}
Kit::ListBox *MainWindowEntryLink::IdouListBox()
{
    return mw() ? mw()->IdouListBox : nullptr;
}

QRect MainWindowEntryLink::windowRect() const
{
    // Qt counts the window frame in x() and y() but not in width() and height().
    return mw() ? QRect(mw()->x(), mw()->y(), mw()->width(), mw()->height()) : QRect();
}
int MainWindowEntryLink::BrauzHyojiListBoxTop() const
{
    return mw() ? mw()->BrauzHyojiListBox->y() : 0;
}
QRect MainWindowEntryLink::IdouListBoxRect() const
{
    return mw() ? mw()->IdouListBox->geometry() : QRect();
}
int MainWindowEntryLink::ZanListBoxTop() const
{
    return mw() ? mw()->ZanListBox->y() : 0;
}

void MainWindowEntryLink::Show()
{
    if (mw())
        Kit::windows().bringToFront(mw());
}
void MainWindowEntryLink::SetMainFont()
{
    if (mw())
        mw()->SetMainFont();
}
void MainWindowEntryLink::FocusBrauzListBox()
{
    if (mw())
        mw()->BrauzHyojiListBox->setFocus();
}
void MainWindowEntryLink::BtnCheck()
{
    if (mw())
        mw()->BtnCheck();
}
void MainWindowEntryLink::SaveDiary()
{
    if (mw())
        mw()->SaveDiary();
}
void MainWindowEntryLink::LoadDayFile()
{
    if (mw())
        mw()->LoadDayFile();
}
void MainWindowEntryLink::OpenBrauz()
{
    if (mw())
        mw()->OpenBrauz();
}
void MainWindowEntryLink::SelSyusiVededID(qint64 vededDataID)
{
    if (mw())
        mw()->SelSyusiVededID(vededDataID);
}
void MainWindowEntryLink::CalkZandaka()
{
    if (mw())
        mw()->CalkZandaka();
}
void MainWindowEntryLink::SizeAnbun()
{
    if (mw())
        mw()->SizeAnbun();
}

// The page stays where its diary cannot be stored on a book that takes
// writes: the move says so once and the typed text stays in the field (on
// one that takes none, the text is kept with its day and the page moves).
void MainWindowEntryLink::GoPrevNext(qint64 step, bool backward)
{
    // This must come before the move, while the typed diary still belongs to the page shown. With
    // no main window the check is skipped and the move goes ahead.
    if (mw() && !mw()->diaryKeptFor(QStringLiteral("ページを移動できませんでした。")))
        return;
    // The qualified name runs the base class's move; an unqualified call would come back here
    // without end. The reload follows the move, in the same order as Event_Open: day file first,
    // then the list.
    MainLink::GoPrevNext(step, backward);
    LoadDayFile();
    OpenBrauz();
}

void MainWindowEntryLink::GoToday()
{
    if (mw() && !mw()->diaryKeptFor(QStringLiteral("ページを移動できませんでした。")))
        return;
    MainLink::GoToday();
    LoadDayFile();
    OpenBrauz();
}

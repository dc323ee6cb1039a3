// The report windows' titles across a change of the book: a window shown
// anew on the same period keeps its title and its Window-menu entry.
#include <QPointer>
#include <functional>
#include <utility>

#include "ReportsFixture.h"
#include "storage/BookShownAnew.h"
#include "ui/common/WindowModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

class ReportTitlesTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        DateModule::NowPagedate = DateValue(2024, 5, 10);
        // The Window menu, as the menu bar builds it.
        Kit::menus().addMenu(QStringLiteral("MenuWIndow"), QStringLiteral("ウインドウ"));
        Kit::menus().addItem(QStringLiteral("MenuWIndow"), QStringLiteral("mWin"), QStringLiteral("vavir"), QString(),
                             true, 0);
        WindowModule::ResetWinMenu();
        loggedOut_ = std::exchange(App.BLogOut, false);
    }
    void TearDown() override
    {
        App.BLogOut = loggedOut_;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowModule::ResetWinMenu();
        Kit::menus().clear();
        ReportsTest::TearDown();
    }

private:
    bool loggedOut_ = true;
};

// The sub-unit switch and a change of the periods, told again and again:
// 週間集計, 月間集計, 年間集計 and 年間予算 each show the same period under the
// title they had, never numbered "(001)" as a second window of that title;
// a move still renames the window and its entry.
TEST_F(ReportTitlesTest, AWindowShownAnewKeepsItsTitle)
{
    const struct {
        const char *name;
        std::function<void()> open;
        std::function<void(QWidget *)> move;
    } cases[] = {
        {"週間集計", [] { MainOpeners::openers().openSyu(); },
         [](QWidget *w) { static_cast<SyuKeiWindow *>(w)->_MPrev_Action(); }},
        {"月間集計", [] { MainOpeners::openers().openTuki(0); },
         [](QWidget *w) { static_cast<GekkeiWindow *>(w)->ZenGetu(); }},
        {"年間集計", [] { MainOpeners::openers().openNen(); },
         [](QWidget *w) { static_cast<NenkeiWindow *>(w)->_MPrev_Action(); }},
        {"年間予算", [] { MainOpeners::openers().openNenYosan(2024); },
         [](QWidget *w) { static_cast<NenkeiWindow *>(w)->_MPrev_Action(); }},
    };
    BookAnew::Change amounts;
    amounts.amounts = true;
    BookAnew::Change periods;
    periods.periods = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QPointer<QWidget> w = Kit::windows().front();
        ASSERT_TRUE(w);
        const QString title = w->windowTitle();
        ASSERT_TRUE(title.startsWith(QString::fromUtf8(c.name))) << title.toStdString();
        WindowModule::RemakeWinMenu(w);
        ASSERT_TRUE(WindowModule::TukeruCheckWinMenu(title));
        for (const BookAnew::Change &change : {amounts, periods, periods, amounts}) {
            BookAnew::Tell(change);
            EXPECT_EQ(w->windowTitle(), title);
        }
        EXPECT_TRUE(WindowModule::TukeruCheckWinMenu(title)) << "its entry still reads the title";
        c.move(w);
        const QString moved = w->windowTitle();
        EXPECT_NE(moved, title);
        EXPECT_FALSE(moved.contains(QStringLiteral("(0"))) << moved.toStdString();
        EXPECT_TRUE(WindowModule::TukeruCheckWinMenu(moved));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// Both result windows as document windows: the remembered frame, the list
// font size, and the menu items each enables while in front.
#include <QCloseEvent>

#include "storage/App.h"
#include "storage/AppearanceModule.h"
#include "storage/FindModuleGlobals.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"
#include <gtest/gtest.h>

namespace {

// SetUp registers these names and the enabler switches them off by name, so an item has to be
// listed here before a test can ask for its state.
const char *const kItems[] = {"MClose",    "MFind",     "MFindFromDiary", "MPrev",           "MNext",        "MNow",
                              "MNiniPrev", "MNiniNext", "EditSelAll",     "EditSpecialCopy", "MFSaveKensaku"};

// The menus and openers are shared by the whole program, so each test starts from a cleared set
// and puts them back afterwards.
class ResultLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kit::menus().clear();
        Kit::menus().addMenu(QStringLiteral("m"), QStringLiteral("m"));
        for (const char *name : kItems)
            Kit::menus().addItem(QStringLiteral("m"), QString::fromLatin1(name), QString::fromLatin1(name), QString(),
                                 false);
        // As the application does: items not enabled automatically start off
        // at every refresh, and the front window enables its own.
        Kit::menus().setAppEnabler([] {
            for (const char *name : kItems)
                Kit::menus().item(QString::fromLatin1(name))->setEnabled(false);
        });
        MainOpeners::resetOpeners();
    }
    void TearDown() override
    {
        // An opener set by a test may hold references to that test's local variables, which are
        // gone by now, so it has to be dropped before anything can call it.
        MainOpeners::resetOpeners();
        Kit::menus().setAppEnabler(nullptr);
        Kit::menus().clear();
    }
    static bool enabled(const char *name) { return Kit::menus().item(QString::fromLatin1(name))->enabled(); }
    // Shows w in front and refreshes the menu states.
    static void front(QWidget *w)
    {
        w->show();
        Kit::windows().bringToFront(w);
        // Item states change on a refresh, not when a window's fields change. A test that alters a
        // field or an opener has to refresh again before it reads enabled().
        Kit::menus().refresh();
    }
};

} // namespace

TEST_F(ResultLifecycleTest, ResultWindowFrameFontAndEnabling)
{
    // The remembered size is read while the window is built, so it and the font size have to be
    // set before the constructor runs. The size is that of the content, not of the outer frame.
    FindModule::FWinWidth = 520;
    FindModule::FWinHeight = 430;
    AppearanceModule::MainSize = 11;
    auto *w = new FindResultWindow();
    EXPECT_EQ(w->content()->width(), 520);
    EXPECT_EQ(w->content()->height(), 430);
    EXPECT_EQ(w->FRSyusiLB->font().pixelSize(), 9);
    EXPECT_EQ(w->MidasiLB->font().pixelSize(), 9);

    front(w);
    EXPECT_TRUE(enabled("MClose"));
    EXPECT_TRUE(enabled("EditSelAll"));
    EXPECT_FALSE(enabled("EditSpecialCopy"));
    EXPECT_FALSE(enabled("MPrev"));
    // The export needs a query and the export window.
    EXPECT_FALSE(enabled("MFSaveKensaku"));
    w->VededSQL = FindModule::Query{QStringLiteral("SELECT * FROM VededData WHERE Naiyo = ? ORDER BY Hiduke"),
                                    {QStringLiteral("x")}};
    Kit::menus().refresh();
    // The query alone is not enough, because SetUp reset the openers and none is set for the
    // export yet.
    EXPECT_FALSE(enabled("MFSaveKensaku"));
    FindModule::Query handed;
    // Starts as true so that the false expected below can only come from the action's own call.
    bool allRecords = true;
    MainOpeners::openers().openCSVKakidasi = [&](const FindModule::Query &q, bool all) {
        handed = q;
        allRecords = all;
    };
    // The monthly flag is what turns on MNow here; the export item comes on because the query and
    // the opener are now both present.
    w->BoolGekkanWindow = true;
    Kit::menus().refresh();
    EXPECT_TRUE(enabled("MFSaveKensaku"));
    EXPECT_TRUE(enabled("MNow"));
    EXPECT_TRUE(w->_MFSaveKensaku_Action());
    EXPECT_EQ(handed, w->VededSQL);
    EXPECT_FALSE(allRecords);

    // Select all takes every row of the focused list.
    w->FRSyusiLB->setColumnCount(19);
    for (const char *id : {"1", "2", "3"})
        w->FRSyusiLB->AddRow(QString::fromLatin1(id));
    w->FRSyusiLB->show();
    w->activateWindow();
    w->FRSyusiLB->setFocus();
    // A platform may refuse to activate the window, and then the list gets no focus and the action
    // has no target. The selection checks are skipped in that case instead of failing.
    if (w->FRSyusiLB->hasFocus()) {
        EXPECT_TRUE(w->_EditSelAll_Action());
        EXPECT_EQ(w->FRSyusiLB->SelCount(), 3);
    }

    // A size different from the 520 by 430 set at the start shows that closing writes the globals
    // again.
    w->setContentSize(600, 500);
    w->close();
    EXPECT_EQ(FindModule::FWinWidth, 600);
    EXPECT_EQ(FindModule::FWinHeight, 500);
}

TEST_F(ResultLifecycleTest, DetailWindowFrameMemoryAndBalanceModeEnabling)
{
    App.KamotukiWinLeft = 10;
    App.KamotukiWinTop = 45;
    App.KamotukiWinWidth = 420;
    App.KamotukiWinHeight = 64;
    auto *w = new KamokuTukiWindow();
    EXPECT_EQ(w->content()->width(), 420);
    EXPECT_EQ(w->content()->height(), 64);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("費目別"));
    front(w);
    EXPECT_TRUE(enabled("MNiniNext"));
    // In this mode the period steps go off while closing stays available. The window was already
    // in front, so the refresh alone has to bring the change.
    w->KTBoolKouzaZandakaSuii = true;
    Kit::menus().refresh();
    EXPECT_TRUE(enabled("MClose"));
    EXPECT_FALSE(enabled("MNiniNext"));
    EXPECT_FALSE(enabled("MPrev"));
    w->setContentSize(450, 300);
    w->close();
    // After close() the test reads only the App fields, not the window.
    EXPECT_EQ(App.KamotukiWinWidth, 450);
    EXPECT_EQ(App.KamotukiWinHeight, 300);
}

/*
 * Builds a small set of menus in menus(), opens windows with menu bars and checks which handler a
 * command reaches and what state its item shows. A command goes to the front window's handler
 * first and to App's when that one is absent or returns false; enablers run before a shortcut is
 * carried out and when a menu opens. menus() is shared by all tests, so the fixture clears it
 * before and after each one. Windows delete themselves on closing, and the deletions left pending
 * are carried out by hand because no event loop runs between tests.
 */
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

#include "KitTestUtil.h"
#include "platform/Messages.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"

using Kit::menus;

namespace {
struct MenuTest : ::testing::Test {
    QStringList log;
    void SetUp() override
    {
        menus().clear();
        menus().addMenu("MenuFIle", "ファイル");
        menus().addItem("MenuFIle", "MInput", "収入&支出記帳…", "Cmd+E");
        // The false turns automatic enabling off: this item's state comes from setEnabled() and
        // not from whether a handler is in reach.
        menus().addItem("MenuFIle", "MPrev", "前日", "Cmd+[", false);
        menus().addSeparator("MenuFIle", "UntitledSeparator");
        menus().addItem("MenuFIle", "MFSave", "書き出し");
        // Adding an item under the name of another item turns that one into the parent of a
        // submenu.
        menus().addItem("MFSave", "MFSaveDiary", "日記...");
        menus().addMenu("MenuWIndow", "ウインドウ");
        menus().addItem("MenuWIndow", "MWMinimize", "しまう", "Cmd+M");
        // Index 0 makes this the first member of an item array. It sits between two plain items,
        // so the tests can see where new members are put.
        menus().addItem("MenuWIndow", "mWin", "vavir", QString(), true, 0);
        menus().addItem("MenuWIndow", "MZoom", "拡大");
    }
    void TearDown() override
    {
        menus().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QMainWindow *window(const QString &title)
    {
        auto *w = new QMainWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowTitle(title);
        w->resize(300, 200);
        menus().createMenuBar(w);
        w->show();
        return w;
    }
    // Deletes the window before returning, so the pointer must not be used afterwards.
    static void close(QWidget *w)
    {
        Kit::closeWindow(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
} // namespace

TEST_F(MenuTest, CommandGoesToTheFrontWindowFirstThenToApp)
{
    bool windowAnswers = false;
    menus().bindApp("MInput", [&](int) {
        log.append("app");
        return true;
    });
    QMainWindow *main = window("main");
    Kit::bindMenu(main, "minput", [&](int) { // names ignore letter case
        log.append("main");
        // The return value says whether the command is done: false passes it on to App's handler,
        // true stops it here.
        return windowAnswers;
    });

    EXPECT_TRUE(menus().choose("MINPUT"));
    EXPECT_EQ(log, (QStringList{"main", "app"}));
    log.clear();
    windowAnswers = true;
    menus().choose("MInput");
    EXPECT_EQ(log, QStringList{"main"});

    // Another window in front without a handler of its own: App's runs.
    log.clear();
    QMainWindow *report = window("report");
    menus().choose("MInput");
    // The main window still has a handler and would answer, but it is no longer in front and is
    // not asked.
    EXPECT_EQ(log, QStringList{"app"});

    // Nothing answers a name no one binds.
    EXPECT_FALSE(menus().dispatch("MZoom"));
    close(report);
    close(main);
}

TEST_F(MenuTest, EnablingRunsBeforeAShortcutFires)
{
    bool canGoBack = false;
    QMainWindow *main = window("main");
    // Qt matches shortcuts in the active window, so a key sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    Kit::setMenuEnabler(main, [&] {
        log.append("enable");
        menus().item("MPrev")->setEnabled(canGoBack);
    });
    Kit::bindMenu(main, "MPrev", [&](int) {
        log.append("prev");
        return true;
    });

    QTest::keyClick(main, Qt::Key_BracketLeft, Qt::ControlModifier);
    // The enabler ran and left the item disabled, so the key press goes no further; the handler is
    // bound but not called.
    EXPECT_EQ(log, QStringList{"enable"});
    canGoBack = true;
    log.clear();
    QTest::keyClick(main, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(log, (QStringList{"enable", "prev"}));
    close(main);
}

TEST_F(MenuTest, OpeningAMenuShowsFreshStatesAndRawCaptionsStayRaw)
{
    QMainWindow *main = window("main");
    int appRefreshes = 0;
    menus().setAppEnabler([&] {
        ++appRefreshes;
        menus().item("mWin", 0)->setChecked(true);
    });
    Kit::MenuItem *input = menus().item("MInput");
    Kit::MenuItem *prev = menus().item("MPrev");
    QMenu *file = menus().item("MenuFIle")->menu();

    // Emitting the signal does the work of opening the menu without putting a popup on the screen.
    emit file->aboutToShow();
    EXPECT_EQ(appRefreshes, 1);
    EXPECT_FALSE(input->enabled()) << "no handler in reach";
    EXPECT_FALSE(input->action()->isEnabled());
    EXPECT_FALSE(prev->action()->isEnabled()) << "not auto-enabled";
    EXPECT_TRUE(menus().item("MFSave")->action()->isEnabled()) << "submenu parents stay available";
    EXPECT_TRUE(menus().item("mWin", 0)->action()->isChecked());
    EXPECT_EQ(input->text(), QStringLiteral("収入&支出記帳…"));
    // Qt takes a single & in an action's text as the mark of a shortcut letter, so the action gets
    // it doubled while the item returns the caption as given.
    EXPECT_EQ(input->action()->text(), QStringLiteral("収入&&支出記帳…"));
    EXPECT_EQ(input->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    emit file->aboutToHide();

    // Once a handler is in reach the auto-enabled item is available.
    menus().bindApp("MInput", [](int) { return true; });
    emit file->aboutToShow();
    EXPECT_TRUE(input->action()->isEnabled());
    // A state set while the menu is open shows at once.
    input->setVisible(false);
    EXPECT_FALSE(input->action()->isVisible());
    emit file->aboutToHide();
    EXPECT_TRUE(input->action()->isVisible()) << "closed menus leave the shortcuts to choose()";
    EXPECT_FALSE(menus().choose("MInput")) << "a hidden item is not carried out";
    close(main);
}

TEST_F(MenuTest, ItemArraysGrowInPlaceAndPassTheirIndex)
{
    QList<int> chosen;
    menus().bindApp("mwin", [&](int i) {
        chosen.append(i);
        return true;
    });
    Kit::MenuItem *a = menus().appendArrayItem("mWin", "家計簿");
    Kit::MenuItem *b = menus().appendArrayItem("mWin", "月間集計");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->index(), 1);
    EXPECT_EQ(b->index(), 2);
    QStringList order;
    for (QAction *x : menus().item("MenuWIndow")->menu()->actions())
        order.append(x->text());
    // New members follow the last one of their array and not the end of the menu, so the plain
    // item after them stays last.
    EXPECT_EQ(order, (QStringList{"しまう", "vavir", "家計簿", "月間集計", "拡大"}));

    menus().removeItem(a);
    EXPECT_EQ(menus().item("mWin", 1), nullptr);
    // An index can be given outright, even one that leaves a gap; the members then are 0, 2 and 7.
    EXPECT_EQ(menus().appendArrayItem("mWin", "x", 7)->index(), 7);
    menus().choose("mWin", 2);
    EXPECT_EQ(chosen, QList<int>{2});

    // With every member gone a new one takes the place the last one left.
    for (Kit::MenuItem *m : menus().arrayItems("mWin"))
        menus().removeItem(m);
    Kit::MenuItem *again = menus().appendArrayItem("mWin", "再");
    ASSERT_NE(again, nullptr);
    // With the array empty, numbering starts again at 0, and the item takes the second place in
    // the menu, where the array was.
    EXPECT_EQ(again->index(), 0);
    EXPECT_EQ(menus().item("MenuWIndow")->menu()->actions().value(1)->text(), QStringLiteral("再"));
}

TEST_F(MenuTest, AnItemArrayWhoseMenuIsRemovedHasNoPlaceToGrow)
{
    ASSERT_NE(menus().appendArrayItem("mWin", "家計簿"), nullptr);
    menus().removeItem(menus().item("MenuWIndow"));
    // Carries out the pending deletion of the menu, so the array is asked to grow when its menu is
    // really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menus().appendArrayItem("mWin", "月間集計"), nullptr);
    EXPECT_TRUE(menus().arrayItems("mWin").isEmpty());
}

TEST_F(MenuTest, FailingHandlerIsStoppedAndReported)
{
    // The list of messages outlives a single test, so entries from earlier ones must go before the
    // count below.
    Platform::recordedMessages().clear();
    bool appRan = false;
    QMainWindow *main = window("main");
    Kit::bindMenu(main, "MWMinimize", [](int) -> bool { throw std::runtime_error("broken"); });
    menus().bindApp("MWMinimize", [&](int) { return appRan = true; });
    // A handler that throws counts as having answered: the command is reported as done and is not
    // passed on to App.
    EXPECT_TRUE(menus().choose("MWMinimize"));
    EXPECT_FALSE(appRan);
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_TRUE(Platform::recordedMessages()[0].message.contains("しまう"));
    EXPECT_TRUE(Platform::recordedMessages()[0].message.contains("broken"));
    close(main);
}

TEST(MenuShortcut, OldFormTextsBecomeKeySequences)
{
    // Cmd becomes Ctrl and Option becomes Alt. A letter by itself gets Ctrl added, so "D" gives
    // Ctrl+D, while an empty text gives no shortcut.
    const struct {
        const char *text;
        QKeySequence expected;
    } cases[] = {
        {"Cmd+Shift+E", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {"Cmd+Option+W", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W)},
        {"Cmd+delete", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"Cmd+]", QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
        {"D", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"", QKeySequence()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Kit::parseShortcut(c.text), c.expected) << c.text;
}

// Captions a window gives items stay with that window: another window in
// front that names nothing shows the items' own captions, also when a menu
// opens; array members (books, windows) keep what they were given.
TEST_F(MenuTest, RenamedItemsShowTheirOwnCaptionsUnderAnotherWindow)
{
    QMainWindow *report = window("report");
    // Set while the report window is in front, so the caption belongs to that window; the array
    // member below keeps its new caption under any window.
    menus().item("MPrev")->setText("前週");
    menus().item("mWin", 0)->setText("家計簿");
    menus().refresh();
    EXPECT_EQ(menus().item("MPrev")->text(), "前週");

    QMainWindow *payments = window("payments");
    // The enabler sets the caption at each refresh while this window is in front, so it does not
    // carry over to the report window.
    menus().setWindowEnabler(payments, [] { menus().item("MInput")->setText("支払..."); });
    menus().refresh();
    EXPECT_EQ(menus().item("MPrev")->text(), "前日");
    EXPECT_EQ(menus().item("MPrev")->action()->text(), "前日");
    EXPECT_EQ(menus().item("MInput")->text(), "支払...");
    EXPECT_EQ(menus().item("mWin", 0)->text(), "家計簿");

    Kit::windows().bringToFront(report);
    menus().refresh();
    // The caption was set once and not by an enabler, so it has to be remembered for the window
    // while another is in front.
    EXPECT_EQ(menus().item("MPrev")->text(), "前週");
    EXPECT_EQ(menus().item("MInput")->text(), "収入&支出記帳…");
    EXPECT_EQ(menus().item("MInput")->action()->text(), "収入&&支出記帳…");

    close(report);
    menus().refresh();
    EXPECT_EQ(menus().item("MPrev")->text(), "前日");
    close(payments);
}

TEST_F(MenuTest, ASeparatorShowsNoText)
{
    // The separator can be found by name like any item, but that name must not turn up as its
    // text.
    Kit::MenuItem *sep = menus().item(QStringLiteral("UntitledSeparator"));
    ASSERT_NE(sep, nullptr);
    ASSERT_NE(sep->action(), nullptr);
    EXPECT_TRUE(sep->action()->isSeparator());
    EXPECT_TRUE(sep->action()->text().isEmpty());
}

TEST_F(MenuTest, ANarrowWindowShowsNoBarAndItsShortcutsStillWork)
{
    auto *memo = new QMainWindow;
    memo->setAttribute(Qt::WA_DeleteOnClose);
    memo->setWindowTitle(QStringLiteral("メモ"));
    for (int i = 0; i < 8; ++i) // a bar wider than the memo
        menus().addMenu(QStringLiteral("MExtra%1").arg(i), QStringLiteral("もう一つのメニュー"));
    memo->resize(240, 200);
    QMenuBar *bar = menus().createMenuBar(memo, true);
    // The test means nothing unless the bar is wider than the window, so it stops here if the
    // extra menus are not enough.
    ASSERT_GT(bar->sizeHint().width(), 240);
    memo->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(memo));
    Kit::windows().bringToFront(memo);
    EXPECT_EQ(bar->height(), 0);
    Kit::bindMenu(memo, "MPrev", [&](int) {
        log.append("prev");
        return true;
    });
    // MPrev starts disabled unless an enabler sets it, so without this the key press would do
    // nothing, whatever the bar's height.
    Kit::setMenuEnabler(memo, [] { menus().item("MPrev")->setEnabled(true); });
    QTest::keyClick(memo, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(log, QStringList{"prev"});

    memo->resize(bar->sizeHint().width() + 10, 200);
    // Lets the resize reach the bar before its height is read.
    QCoreApplication::processEvents();
    EXPECT_GT(bar->height(), 0);
    memo->resize(240, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->height(), 0);
    close(memo);
}

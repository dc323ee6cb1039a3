// The application's enabling event with windows of several kinds open.
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "AppMenuFixture.h"
#include "storage/MainModule.h"

namespace {

// Sets up windows, books and command slots, runs the menus' enabling pass through refresh() and
// then reads which entries are offered, shown or ticked. An entry's state is as fresh as the last
// pass, so the tests refresh after a change and before they look. Two tests share the name list of
// dialogOff or the slots that fillOpeners fills; the slots belong to the whole process and are
// emptied after each test by the isolation hook. Only the test of the open File menu works without
// refresh(): it sends key events to the popup instead.
class AppMenuEnableTest : public AppMenuTest {
protected:
    // Every window a command leads to is there.
    static void fillOpeners()
    {
        MainOpeners::Slots &m = MainOpeners::openers();
        // The functions do nothing because no command is chosen here; a slot that is filled at all
        // is what makes its command available.
        m.openInput = [](qint64, qint64, qint64, qint64, qint64, bool) {};
        m.openYobarai = m.openCalendar = m.openMemo = m.openYokuaru = m.openNen = m.openSyu = m.openKensaku =
            m.openNikkiKensaku = m.openGekkan = [] {};
        m.openTuki = [](qint64) {};
        m.doFindFromDiary = [](const QString &, bool) {};
        m.openKamoNenTuki = [](qint64, qint64) {};
        m.openAccountSettings = [](bool, bool, qint64, bool, qint64, qint64, bool) {};
        // The null window returned is never used, for the same reason.
        m.openTeiki = m.openSetting = [] { return nullptr; };
        m.openNenYosan = [](qint64) {};
        m.openCSVYomi = [](qint64) { return nullptr; };
        m.loadCSVFile = [] {};
        m.openCSVKakidasi = [](const FindModule::Query &, bool) {};
        // This hook lies outside the openers' slots, so resetting those does not clear it; the
        // isolation hook empties it separately.
        SiharaiModule::OpenWindowHook = [](const SiharaiModule::WindowRequest &) {};
    }

    // The main window and three reports listed in the Window menu, the
    // second report's entry removed again: NumOfW 3 with slot 2 empty.
    static void listWindows()
    {
        App.KakeiboName = QStringLiteral("家計簿");
        // Slot 0 is the main window's own entry and gets the same title as the window opened next.
        WindowModule::mWin(0)->setText(MainModule::StrMainTitle());
        QWidget *main = openWindow(MainModule::StrMainTitle());
        // Like the day page, the main window offers the transfer entry.
        Kit::setMenuEnabler(main, [] { item("MKouzaIdou")->setEnabled(true); });
        // R1, R2 and R3 take slots 1, 2 and 3, after the main window's slot 0.
        for (const char *t : {"R1", "R2", "R3"}) {
            QWidget *w = openWindow(QString::fromLatin1(t));
            WindowModule::RemakeWinMenu(w);
            WindowModule::TukeruCheckWinMenu(w->windowTitle());
        }
        // Removing an entry leaves a gap and does not move R3 down: slots 0, 1 and 3 stay in use,
        // and NumOfW remains 3, the highest slot and not a count of entries.
        WindowModule::DelWinMenu(QStringLiteral("R2"));
        // The reports were opened later; the main window must be in front again for its enabler to
        // offer MKouzaIdou, which dialogOff lists.
        Kit::windows().bringToFront(main);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(WindowModule::NumOfW, 3);
        ASSERT_EQ(WindowModule::mWin(2), nullptr);
    }

    static void refresh() { Kit::menus().refresh(); }

    static const QStringList &dialogOff()
    {
        // Built once, so the returned reference stays valid. MKamoNenTuki is missing because it is
        // an indexed entry, which the test checks by index.
        static const QStringList names{
            "MNewKakeibo",     "MCloseAll",      "MFSaveVededT", "MFSaveDiary",  "MFSaveBackUp", "MFSave",
            "MFLoadHyojunCSV", "MFCardYomikomi", "MFLoadBackUp", "MFYomi",       "MWMinimize",   "MFind",
            "MFindFromDiary",  "MInput",         "MKouzaIdou",   "MOpenYokuaru", "mInCredit",    "MSiharaiMisai",
            "MSiharaiTourai",  "MMemo",          "MCalendar",    "MSyukei",      "MTuki",        "MNen",
            "MKamoOya",        "MGekkan",        "MMokujiNikki", "MSyosettei",   "MsetItem",     "MYosanNenkan",
            "MKakeiboKanri"};
        return names;
    }
};

} // namespace

TEST_F(AppMenuEnableTest, CloseAllNeedsTwoWindowsAndOptionSwapsItForClose)
{
    openWindow(QStringLiteral("vavir : 家計簿"));
    refresh();
    EXPECT_TRUE(enabled("aboutMI"));
    EXPECT_TRUE(enabled("mhelp"));
    EXPECT_FALSE(enabled("MCloseAll"));
    EXPECT_FALSE(item("MCloseAll")->visible());
    EXPECT_TRUE(item("MClose")->visible());
    {
        // The key counts as held until the end of the block, so the refresh must happen inside it.
        Platform::HeldKeys option(Qt::AltModifier);
        refresh();
        EXPECT_TRUE(item("MCloseAll")->visible());
        // Being shown and being enabled are separate: with one window, Option brings Close All
        // into view but leaves it grey.
        EXPECT_FALSE(enabled("MCloseAll"));
        EXPECT_FALSE(item("MClose")->visible());
    }
    openWindow(QStringLiteral("週間集計"));
    Platform::HeldKeys option(Qt::AltModifier);
    refresh();
    EXPECT_TRUE(enabled("MCloseAll"));
}

TEST_F(AppMenuEnableTest, OptionPressedAndReleasedInTheOpenFileMenuSwapsCloseAndCloseAll)
{
    // Together with the window below this makes two, which Close All needs to be enabled.
    openWindow(QStringLiteral("週間集計"));
    auto *w = new QMainWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    Kit::setWindowKind(w, Kit::WindowKind::Document);
    QMenuBar *bar = Kit::menus().createMenuBar(w);
    w->resize(600, 400);
    w->show();
    Kit::windows().bringToFront(w);
    QMenu *file = item("MenuFIle")->menu();
    // Activating the menu's action on the bar opens it as a real popup, the receiver the key
    // events below need.
    bar->setActiveAction(file->menuAction());
    ASSERT_TRUE(file->isVisible());
    QAction *close = item("MClose")->action();
    QAction *all = item("MCloseAll")->action();
    EXPECT_TRUE(close->isVisible());
    EXPECT_FALSE(all->isVisible());

    auto key = [](QEvent::Type type, Qt::KeyboardModifiers held) {
        QKeyEvent e(type, Qt::Key_Alt, held);
        QCoreApplication::sendEvent(QApplication::activePopupWidget(), &e);
    };
    {
        // The held-key state and the event's own modifiers are set to agree; the release below
        // comes after this block, when neither reports Option.
        Platform::HeldKeys option(Qt::AltModifier);
        key(QEvent::KeyPress, Qt::AltModifier);
        // The menu stays open and shows Close All in place of Close.
        ASSERT_TRUE(file->isVisible());
        EXPECT_FALSE(close->isVisible());
        EXPECT_TRUE(all->isVisible());
        EXPECT_TRUE(all->isEnabled());
    }
    key(QEvent::KeyRelease, Qt::NoModifier);
    ASSERT_TRUE(file->isVisible());
    EXPECT_TRUE(close->isVisible());
    EXPECT_FALSE(all->isVisible());
    // An open popup would otherwise remain the active one after the test.
    file->hide();
}

TEST_F(AppMenuEnableTest, OpenBookIsTickedAndCannotBeChosen)
{
    item("MSelectedKakeibo", 0)->setText(QStringLiteral("家計簿A"));
    // Entry 0 exists already, so only index 1 is appended.
    Kit::menus().appendArrayItem(QStringLiteral("MSelectedKakeibo"), QStringLiteral("家計簿B"), 1);
    App.NumsOfKakeibo = 2;
    App.KakeiboName = QStringLiteral("家計簿B");
    refresh();
    EXPECT_TRUE(enabled("MSelectedKakeibo", 0));
    EXPECT_FALSE(item("MSelectedKakeibo", 0)->checked());
    // The open book is found by its name: 家計簿B matches entry 1, which is ticked and disabled,
    // while entry 0 stays available.
    EXPECT_FALSE(enabled("MSelectedKakeibo", 1));
    EXPECT_TRUE(item("MSelectedKakeibo", 1)->checked());
}

TEST_F(AppMenuEnableTest, DialogInFrontShutsOffWindowAndBookCommands)
{
    fillOpeners();
    // Entry 0 bears the name of the book listWindows opens, so it would be disabled anyway; entry
    // 1 is the one that shows the dialog's effect below.
    item("MSelectedKakeibo", 0)->setText(QStringLiteral("家計簿"));
    Kit::menus().appendArrayItem(QStringLiteral("MSelectedKakeibo"), QStringLiteral("別の家計簿"), 1);
    App.NumsOfKakeibo = 2;
    listWindows();

    // The main window in front: the list's remaining entries and the
    // commands are offered; the empty slot is skipped.
    refresh();
    for (int i : {0, 1, 3})
        EXPECT_TRUE(enabled("mWin", i)) << i;
    for (const QString &n : dialogOff())
        EXPECT_TRUE(enabled(n)) << n.toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(enabled("MKamoNenTuki", i));

    // A floating window in front changes nothing.
    QWidget *floating = openWindow(QStringLiteral("収入支出入力"), Kit::WindowKind::Floating);
    refresh();
    EXPECT_TRUE(enabled("MInput"));
    EXPECT_TRUE(enabled("mWin", 3));
    Kit::closeWindow(floating);

    // Each kind is opened alone and closed at the end of its round, so that no earlier dialog can
    // account for the result.
    for (Kit::WindowKind dialog : {Kit::WindowKind::MovableModal, Kit::WindowKind::Modal, Kit::WindowKind::Sheet}) {
        QWidget *d = openWindow(QStringLiteral("確認"), dialog);
        refresh();
        for (const QString &n : dialogOff())
            EXPECT_FALSE(enabled(n)) << n.toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(enabled("MKamoNenTuki", i));
        for (int i : {0, 1, 3})
            EXPECT_FALSE(enabled("mWin", i)) << i;
        EXPECT_FALSE(enabled("MSelectedKakeibo", 0));
        EXPECT_FALSE(enabled("MSelectedKakeibo", 1));
        // Left as they are: About, the manual, Quit, the book chooser and the
        // book submenu itself.
        for (const char *n : {"aboutMI", "mhelp", "FileQuit", "MUserC", "MSelectKakeibo"})
            EXPECT_TRUE(enabled(QString::fromLatin1(n))) << n;
        Kit::closeWindow(d);
    }
}

TEST_F(AppMenuEnableTest, CommandsWithoutTheirWindowAreNotOffered)
{
    // No window is there, whichever have come since.
    MainOpeners::Slots &m = MainOpeners::openers();
    // Cleared explicitly, so the test does not depend on what was installed before it.
    m.openInput = nullptr;
    m.openYobarai = m.openCalendar = m.openMemo = m.openYokuaru = m.openNen = m.openSyu = m.openKensaku =
        m.openNikkiKensaku = m.openGekkan = nullptr;
    m.openTuki = nullptr;
    m.doFindFromDiary = nullptr;
    m.openKamoNenTuki = nullptr;
    m.openAccountSettings = nullptr;
    m.openTeiki = nullptr;
    openWindow(QStringLiteral("vavir : "));
    refresh();
    for (const char *n :
         {"MInput",   "MKouzaIdou",      "MOpenYokuaru",   "mInCredit",      "MSiharaiMisai", "MSiharaiTourai",
          "MMemo",    "MCalendar",       "MFind",          "MFindFromDiary", "MSyukei",       "MTuki",
          "MNen",     "MKamoOya",        "MGekkan",        "MMokujiNikki",   "MYosanNenkan",  "MSyosettei",
          "MsetItem", "MFLoadHyojunCSV", "MFCardYomikomi", "MFSaveVededT"})
        EXPECT_FALSE(enabled(QString::fromLatin1(n))) << n;
    // Commands of the application itself stay.
    for (const char *n : {"MNewKakeibo", "MUserC", "MFSaveBackUp", "MFSaveDiary", "MFLoadBackUp", "FileQuit",
                          "MWMinimize", "MKakeiboKanri", "aboutMI", "mhelp"})
        EXPECT_TRUE(enabled(QString::fromLatin1(n))) << n;

    // Filling one slot is enough to bring its command back at the next refresh.
    MainOpeners::openers().openInput = [](qint64, qint64, qint64, qint64, qint64, bool) {};
    refresh();
    EXPECT_TRUE(enabled("MInput"));

    // A window that answers the command itself keeps it offered.
    QWidget *report = openWindow(QStringLiteral("月間集計"));
    // openNen is still null here, so the report's own binding is what keeps MNen enabled.
    Kit::bindMenu(report, QStringLiteral("MNen"), [](int) { return true; });
    refresh();
    EXPECT_TRUE(enabled("MNen"));
}

// The application's handler table and the way a chosen item reaches it.
#include <QSet>
#include <stdexcept>

#include "AppMenuFixture.h"

namespace {
using AppMenuHandlersTest = AppMenuTest;
}

TEST_F(AppMenuHandlersTest, TableBindsFortySixNamesOnceWithThreeIndexedGroups)
{
    const QList<AppMenu::Binding> &t = AppMenu::HandlerTable();
    // Stops the test on a wrong size, so that first() and last() below never run on an empty list.
    ASSERT_EQ(t.size(), 46);
    QSet<QString> names;
    QStringList indexed;
    for (const AppMenu::Binding &b : t) {
        // Names are compared case-folded because lookup ignores case: "mwin" and "mWin" would be
        // the same binding twice.
        EXPECT_FALSE(names.contains(b.name.toCaseFolded())) << b.name.toStdString();
        names.insert(b.name.toCaseFolded());
        EXPECT_TRUE(bool(b.handler)) << b.name.toStdString();
        // Being in the table is not enough; this asks the menus set up by the fixture whether the
        // name was really registered.
        EXPECT_TRUE(Kit::menus().appHandles(b.name)) << b.name.toStdString();
        if (b.indexed)
            indexed << b.name;
    }
    // Compares lists, so the order of the indexed entries in the table counts too.
    EXPECT_EQ(indexed, (QStringList{"mwin", "MKamoNenTuki", "MSelectedKakeibo"}));
    EXPECT_EQ(t.first().name, QStringLiteral("aboutMI"));
    EXPECT_EQ(t.last().name, QStringLiteral("MSelectedKakeibo"));
    // Commands that only windows answer have no application handler.
    for (const char *n : {"EditUndo", "EditCut", "EditPaste", "EditClear", "EditSpecialCopy", "MSyusei", "MPrev",
                          "MNow", "MinDate", "MZandakaSuiiGraph", "MFSaveSyukei", "MResetColumnWidth"})
        EXPECT_FALSE(Kit::menus().appHandles(QString::fromLatin1(n))) << n;
}

TEST_F(AppMenuHandlersTest, FrontWindowFirstThenApplication)
{
    int appRuns = 0;
    MainOpeners::openers().openNen = [&] { ++appRuns; };
    QWidget *report = openWindow(QStringLiteral("月間集計：2024年3月"));
    bool windowAnswer = true;
    int windowRuns = 0;
    // The handler captures windowAnswer by reference, so the test can change its answer later
    // without binding again. True means the window has dealt with the command; false passes it on
    // to the application.
    Kit::bindMenu(report, QStringLiteral("MNen"), [&](int) {
        ++windowRuns;
        return windowAnswer;
    });

    EXPECT_TRUE(Kit::menus().choose(QStringLiteral("MNen")));
    EXPECT_EQ(windowRuns, 1);
    EXPECT_EQ(appRuns, 0);

    windowAnswer = false;
    // The declined command runs both handlers, taking windowRuns from 1 to 2 and appRuns from 0 to
    // 1. The lower-case name shows that choosing ignores case.
    Kit::menus().choose(QStringLiteral("mnen"));
    EXPECT_EQ(windowRuns, 2);
    EXPECT_EQ(appRuns, 1);

    // Another window in front that binds nothing: the application answers.
    openWindow(QStringLiteral("週間集計"));
    Kit::menus().choose(QStringLiteral("MNen"));
    EXPECT_EQ(windowRuns, 2);
    EXPECT_EQ(appRuns, 2);
}

TEST_F(AppMenuHandlersTest, IndexedItemsPassTheirIndex)
{
    QList<QPair<qint64, qint64>> kamo;
    MainOpeners::openers().openKamoNenTuki = [&](qint64 kanjo, qint64 kind) { kamo.append({kanjo, kind}); };
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Kit::menus().choose(QStringLiteral("MKamoNenTuki"), i));
    // Indexes 0 to 3 give kanjo 3, 4, 3, 4 with kind 2 for the first two and 1 for the last two.
    EXPECT_EQ(kamo, (QList<QPair<qint64, qint64>>{{3, 2}, {4, 2}, {3, 1}, {4, 1}}));
    // An index outside the four opens nothing.
    Kit::menus().dispatch(QStringLiteral("MKamoNenTuki"), 4);
    EXPECT_EQ(kamo.size(), 4);

    // The Window menu's entries are "mWin" items; the binding is "mwin".
    openWindow(QStringLiteral("A"));
    openWindow(QStringLiteral("B"));
    openWindow(QStringLiteral("C"));
    WindowModule::RemakeWinMenu(Kit::windows().front());
    // Remade a second time on purpose: the count must still be 3, so a rebuild replaces the
    // entries instead of adding to them.
    WindowModule::RemakeWinMenu(Kit::windows().front());
    ASSERT_EQ(WindowModule::NumOfW, 3);
    // Read before the choice, which changes the front window and with it possibly the entries.
    const QString second = WindowModule::mWin(2)->text();
    EXPECT_TRUE(Kit::menus().choose(QStringLiteral("mWin"), 2));
    EXPECT_EQ(Kit::windows().front()->windowTitle(), second);
}

TEST_F(AppMenuHandlersTest, HandlersWithoutAReachableItemNeverRun)
{
    // Records a failure if a choice below gets through to this opener, whatever choose returns.
    MainOpeners::openers().openTuki = [](qint64) { FAIL() << "hidden submenu reached"; };
    for (const char *n :
         {"MDentaku", "MPastePNo", "MChangePassWord", "MDiary", "FontLarger", "FontSmaller", "MBtnHelp"}) {
        EXPECT_EQ(item(QString::fromLatin1(n)), nullptr) << n;
        EXPECT_FALSE(Kit::menus().choose(QString::fromLatin1(n))) << n;
    }
    // Their items exist, but under the hidden 月間集計 submenu.
    for (const char *n : {"MTukiHikaku", "MTukiYosan"}) {
        // The item must exist, otherwise the false below would only mean an unknown name and say
        // nothing about the hidden parent.
        ASSERT_NE(item(QString::fromLatin1(n)), nullptr);
        EXPECT_FALSE(Kit::menus().choose(QString::fromLatin1(n))) << n;
    }
}

TEST_F(AppMenuHandlersTest, FailingHandlerIsReportedAndTheApplicationGoesOn)
{
    int weekly = 0;
    MainOpeners::openers().openSyu = [&] {
        // Throws on the first run only. The count goes up before the throw, so a second run that
        // succeeds leaves it at 2.
        if (++weekly == 1)
            throw std::runtime_error("report failed");
    };
    EXPECT_NO_THROW(Kit::menus().choose(QStringLiteral("MSyukei")));
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    // The message names the command by its Japanese title, not by the item name MSyukei.
    EXPECT_TRUE(Platform::recordedMessages().first().message.contains(QStringLiteral("週間集計")));
    Kit::menus().choose(QStringLiteral("MSyukei"));
    EXPECT_EQ(weekly, 2);
}

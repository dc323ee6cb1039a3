// The day page's menu rules and its column-width reset.
#include <QTextCursor>

#include "MainWindowFixture.h"
#include "platform/Clipboard.h"
#include "storage/MainModule.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"

namespace {

// The names double as captions. The balance graph items are not in this list because they share
// one name and need an index, so SetUp adds them separately.
const QStringList kItems{"MUserC",
                         "MClose",
                         "MFSaveVededT",
                         "MFSaveDiary",
                         "MFLoadHyojunCSV",
                         "MFCardYomikomi",
                         "EditCut",
                         "EditSpecialCopy",
                         "EditPaste",
                         "EditClear",
                         "EditSelAll",
                         "MFind",
                         "MFindFromDiary",
                         "MSyusei",
                         "MKouzaIdou",
                         "MKouzaIdouSyusei",
                         "MTourokuYokuaru",
                         "MPrev",
                         "MNext",
                         "MNiniPrev",
                         "MNiniNext",
                         "MNow",
                         "MinDate",
                         "MZandakaEnUtiwake",
                         "MMokujiNikki",
                         "MWMinimize",
                         "MResetColumnWidth"};

// Rebuilds the shared menu model for each test, so the rules run over a known set of items and not
// over what another test left there.
class MainWindowMenusTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Kit::MenuModel &m = Kit::menus();
        // Kit::menus() hands out one shared model; without the clear, items already in it would
        // stand beside the ones added here.
        m.clear();
        m.addMenu(QStringLiteral("MAll"), QStringLiteral("全部"));
        for (const QString &name : kItems)
            m.addItem(QStringLiteral("MAll"), name, name);
        // Four items under one name, told apart by index 1 to 4. enabledAfterRules appends the
        // index, so the third reads as "MZandakaSuiiGraph3".
        for (int i = 1; i <= 4; ++i)
            m.addItem(QStringLiteral("MAll"), QStringLiteral("MZandakaSuiiGraph"), QString::number(i), QString(), false,
                      i);
        // A clipboard in memory makes the paste rule depend on what a case puts there and not on
        // the desktop's clipboard.
        Platform::setClipboardService(std::make_unique<Platform::MemoryClipboard>());
        const QString day = QStringLiteral("20240515");
        // The first two entries become rows 0 and 1 of the day list, the third becomes row 0 of
        // the transfer list. The tests select by these row numbers.
        addEntry(day, 4, 1, 1200, 1, 1, QStringLiteral("昼食"));
        addEntry(day, 4, 2, 800, 1, 1, QStringLiteral("電気"));
        addEntry(day, 1, 1, 5000, 1, 2, QStringLiteral("引出"));
    }
    void TearDown() override
    {
        // The window goes first, while the menu model and the clipboard service set up for it are
        // still in place; the base class is torn down last.
        closeMain();
        Kit::menus().clear();
        Platform::setClipboardService(nullptr);
        MainWindowTest::TearDown();
    }

    // The rules run over items that all start disabled, so that an item
    // the rules leave alone reads as disabled.
    static QStringList enabledAfterRules(MainWindow &w)
    {
        for (Kit::MenuItem *i : Kit::menus().allItems())
            i->setEnabled(false);
        w.Event_EnableMenuItems();
        // Collects items without a submenu, in the model's order. An index below 0 means the item
        // has none and is listed by its bare name.
        QStringList on;
        for (Kit::MenuItem *i : Kit::menus().allItems())
            if (!i->hasSubmenu() && i->enabled())
                on << (i->index() >= 0 ? i->name() + QString::number(i->index()) : i->name());
        return on;
    }
};

// Each case sets focus, selections and clipboard, then checks two things: the names in "always"
// are all enabled, and whatever else is enabled is exactly the case's list.
TEST_F(MainWindowMenusTest, RulesByFocusSelectionClipboardAndPage)
{
    MainWindow &w = openShown();
    // The title and the front position are set before any rule runs, because the rules are tested
    // here for the day page in front.
    w.setWindowTitle(MainModule::StrMainTitle());
    Kit::windows().bringToFront(&w);
    // Expected in every case below, whatever the focus or selection. MClose is missing because the
    // day page itself is in front, and MNow because the page is today's.
    const QStringList always{"MResetColumnWidth",
                             "MNiniPrev",
                             "MNiniNext",
                             "MFLoadHyojunCSV",
                             "MFCardYomikomi",
                             "MUserC",
                             "MFSaveDiary",
                             "MKouzaIdou",
                             "MNext",
                             "MPrev",
                             "MinDate",
                             "MMokujiNikki",
                             "MFind",
                             "MFindFromDiary",
                             "MFSaveVededT",
                             "MWMinimize",
                             "MZandakaEnUtiwake",
                             "MZandakaSuiiGraph1",
                             "MZandakaSuiiGraph2",
                             "MZandakaSuiiGraph3",
                             "MZandakaSuiiGraph4"};
    // Drops the names in "always" and sorts the rest, so the order of the menu does not matter. An
    // item enabled by mistake stays in the result and fails the comparison.
    auto extra = [&](const QStringList &on) {
        QStringList rest;
        for (const QString &s : on)
            if (!always.contains(s))
                rest << s;
        rest.sort();
        return rest;
    };

    // The entries and transfers are row numbers, diarySelection counts characters from the start
    // of the text, and expected must be written in sorted order to match extra().
    struct Case {
        const char *name;
        qint64 focus;
        QList<int> entries;
        QList<int> transfers;
        int diarySelection;
        QString clipboard;
        QStringList expected;
    };
    // Neighbouring cases differ in one point where they can: with rows 0 and 1 selected MSyusei is
    // off, with row 0 alone it is on. The diary case has "x" on the clipboard and still expects no
    // EditPaste.
    const Case cases[] = {
        {"nothing", -1, {}, {}, 0, {}, {}},
        {"day list, two entries",
         1,
         {0, 1},
         {},
         0,
         {},
         {"EditClear", "EditCut", "EditSelAll", "EditSpecialCopy", "MTourokuYokuaru"}},
        {"day list, one entry",
         1,
         {0},
         {},
         0,
         {},
         {"EditClear", "EditCut", "EditSelAll", "EditSpecialCopy", "MSyusei", "MTourokuYokuaru"}},
        {"day list, nothing selected, text to paste", 1, {}, {}, 0, "x", {"EditPaste", "EditSelAll"}},
        {"transfers, one selected",
         5,
         {},
         {0},
         0,
         {},
         {"EditClear", "EditCut", "EditSelAll", "EditSpecialCopy", "MKouzaIdouSyusei", "MTourokuYokuaru"}},
        {"diary with two characters selected", 2, {}, {}, 2, "x", {"EditCut", "EditSelAll", "EditSpecialCopy"}},
        {"diary without selection", 2, {}, {}, 0, {}, {"EditSelAll"}},
        {"focus code 0", 0, {}, {}, 0, {}, {"EditSelAll"}},
    };
    // Four characters, so the longest selection in the cases, two, fits. The text is set once
    // because the cases move only the cursor.
    w.NikkiField->setPlainText(QStringLiteral("日記の文"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied first; rows selected by the previous case would otherwise count
        // in this one.
        w.BrauzHyojiListBox->DeselectAll();
        for (int r : c.entries)
            w.BrauzHyojiListBox->setSelected(r, true);
        w.IdouListBox->DeselectAll();
        for (int r : c.transfers)
            w.IdouListBox->setSelected(r, true);
        QTextCursor cur = w.NikkiField->textCursor();
        // The first call puts anchor and cursor at 0, the second moves the cursor alone. With 2
        // the first two characters are selected, with 0 nothing is.
        cur.setPosition(0);
        cur.setPosition(c.diarySelection, QTextCursor::KeepAnchor);
        w.NikkiField->setTextCursor(cur);
        Platform::setClipboardText(c.clipboard);
        // Set directly and after the selections and the clipboard, so this is the focus code in
        // force when the rules run.
        App.whfocus = c.focus;
        const QStringList on = enabledAfterRules(w);
        for (const QString &s : always)
            EXPECT_TRUE(on.contains(s)) << s.toStdString();
        EXPECT_EQ(extra(on), c.expected);
    }

    // "今日" only on another page than today's.
    App.whfocus = -1;
    // One day after today's page. The last case left no selection and an empty clipboard, so MNow
    // is the one name added.
    showPage(w, DateValue(2024, 5, 16));
    EXPECT_EQ(extra(enabledAfterRules(w)), QStringList{QStringLiteral("MNow")});

    // The entry windows' fields: copy when their text is selected.
    QString selected;
    // Stands in for an entry window and answers for code 54 alone. It captures "selected" by
    // reference, so changing the variable below changes the next answer.
    MainOpeners::openers().entryFieldSelection = [&](qint64 code) { return code == 54 ? selected : QString(); };
    App.whfocus = 54;
    EXPECT_FALSE(enabledAfterRules(w).contains(QStringLiteral("EditSpecialCopy")));
    selected = QStringLiteral("1,000");
    EXPECT_TRUE(enabledAfterRules(w).contains(QStringLiteral("EditSpecialCopy")));
}

// An item whose window has no opener must stay off even when the selection would allow it, and
// come on once the slot is filled.
TEST_F(MainWindowMenusTest, CommandsWithoutTheirWindowStayOffWithTheDayPageInFront)
{
    MainWindow &w = openShown();
    w.setWindowTitle(MainModule::StrMainTitle());
    Kit::windows().bringToFront(&w);
    // A row is chosen in both lists, so the two correction items cannot be off merely for want of
    // a selection.
    w.BrauzHyojiListBox->setListIndex(0);
    w.IdouListBox->setListIndex(0);
    const QStringList gated{"MSyusei",      "MKouzaIdou",      "MKouzaIdouSyusei", "MFind",       "MFindFromDiary",
                            "MMokujiNikki", "MFLoadHyojunCSV", "MFCardYomikomi",   "MFSaveVededT"};
    const auto enabled = [](const QString &name) { return Kit::menus().item(name)->enabled(); };

    MainOpeners::Slots &o = MainOpeners::openers();
    o.openInput = nullptr;
    o.openYobarai = nullptr;
    // This test goes through refresh() and not through enabledAfterRules, so nothing is switched
    // off beforehand.
    Kit::menus().refresh();
    for (const QString &name : gated)
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    // An item that needs no opener is on, which shows that the refresh did not simply disable
    // everything.
    EXPECT_TRUE(enabled(QStringLiteral("MinDate")));

    // The bodies do nothing, since no command is run here; it is enough that the slots are no
    // longer empty.
    o.openInput = [](qint64, qint64, qint64, qint64, qint64, bool) {};
    o.openYobarai = o.openKensaku = o.openNikkiKensaku = [] {};
    o.doFindFromDiary = [](const QString &, bool) {};
    o.openCSVYomi = [](qint64) { return nullptr; };
    o.openCSVKakidasi = [](const FindModule::Query &, bool) {};
    Kit::menus().refresh();
    for (const QString &name : gated)
        EXPECT_TRUE(enabled(name)) << name.toStdString();
}

TEST_F(MainWindowMenusTest, CloseIsForOtherWindowsAndTheWidthResetIsTheWindows)
{
    MainWindow &w = openShown();
    w.setWindowTitle(MainModule::StrMainTitle());
    Kit::windows().bringToFront(&w);
    EXPECT_FALSE(enabledAfterRules(w).contains(QStringLiteral("MClose")));

    // A second top-level window with another title takes the front, which is the condition for
    // MClose.
    QWidget floating(nullptr, Qt::Tool);
    floating.setWindowTitle(QStringLiteral("収入・支出の記帳"));
    Kit::windows().bringToFront(&floating);
    EXPECT_TRUE(enabledAfterRules(w).contains(QStringLiteral("MClose")));
    floating.close();

    Kit::windows().bringToFront(&w);
    // Widths are set first so that the reset has something to remove; an empty string is the state
    // after it.
    w.BrauzHyojiListBox->setColumnWidths(QStringLiteral("100,100,100,100,100"));
    EXPECT_TRUE(Kit::menus().dispatch(QStringLiteral("MResetColumnWidth")));
    EXPECT_EQ(w.BrauzHyojiListBox->ColumnWidths(), QString());
}

} // namespace

namespace {

TEST_F(MainWindowMenusTest, TheBalanceGraphSubmenuFollowsTheGraphWindowsSlot)
{
    // The submenu's parent has the same name with index 0, next to the items 1 to 4 from SetUp.
    Kit::menus().addItem(QStringLiteral("MAll"), QStringLiteral("MZandakaSuiiGraph"), QStringLiteral("残高グラフ"),
                         QString(), true, 0);
    MainWindow &w = openShown();
    // Runs both rule steps in order and returns the states of indexes 0 to 4, parent first. Unlike
    // enabledAfterRules it also calls NavEnableMenuItems.
    const auto states = [&w] {
        // A refresh of the menus starts every submenu enabled.
        Kit::menus().item(QStringLiteral("MZandakaSuiiGraph"), 0)->setEnabled(true);
        w.Event_EnableMenuItems();
        w.NavEnableMenuItems();
        QList<bool> on;
        for (int i = 0; i <= 4; ++i)
            on << Kit::menus().item(QStringLiteral("MZandakaSuiiGraph"), i)->enabled();
        return on;
    };
    // The parent was switched on just before, so its false shows that the rules turned it off
    // while the slot was empty.
    EXPECT_EQ(states(), QList<bool>({false, false, false, false, false}));
    MainOpeners::openers().openBalanceGraph = [](const BalanceGraphs::Request &) {};
    EXPECT_EQ(states(), QList<bool>({true, true, true, true, true}));
}

} // namespace

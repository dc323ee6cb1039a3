// The menu bar as built: menus, items, captions, shortcuts and states.
#include <QAction>
#include <QKeySequence>
#include <QSet>

#include "AppMenuFixture.h"
#include "app/Menu.h"
#include "app/MenuTable.h"

namespace {

// One line per item under a top menu, in menu order: ">" per submenu level,
// the name (with its index for array members), the caption, the shortcut
// text, and " hidden" for an item built invisible.
void walk(const Kit::MenuItem *parent, int depth, QStringList &out)
{
    // Preorder walk: an item's line is added before the lines of its children, and siblings keep
    // the order children() gives, so a moved item changes the list as much as a renamed one. An
    // item without children ends the recursion.
    for (const Kit::MenuItem *c : parent->children()) {
        QString name = c->name();
        // Array members share one name, so the index tells them apart: MKamoNenTuki with index 1
        // becomes "MKamoNenTuki(1)". A negative index marks an item outside an array and adds
        // nothing.
        if (c->index() >= 0)
            name += QStringLiteral("(%1)").arg(c->index());
        // Depth 0 gives no ">" at all. The item with index 1 under MKamoOya comes out as
        // ">MKamoNenTuki(1)|月間支出|Cmd+Shift+H". The second "|" stays when there is no shortcut, so
        // a hidden item without one ends in "| hidden". The parentheses are needed because + binds
        // tighter than ?:.
        out << QString(depth, u'>') + name + u'|' + c->text() + u'|' + c->shortcut() +
                   (c->visible() ? QString() : QStringLiteral(" hidden"));
        // Hidden items are descended into as well, so the entries under MTukiOya are still checked
        // although it is built invisible itself.
        walk(c, depth + 1, out);
    }
}

// Takes the name of a top menu, not its caption. The top menu gets no line of its own; its direct
// items start at depth 0.
QStringList layout(const QString &top)
{
    QStringList out;
    // A name the bar doesn't know gives an empty list, so the comparison in the test fails with a
    // readable difference instead of a null pointer being followed.
    if (const Kit::MenuItem *t = Kit::menus().item(top))
        walk(t, 0, out);
    return out;
}

using MenuBarTest = AppMenuTest;

} // namespace

TEST_F(MenuBarTest, EightMenusInBarOrder)
{
    // Names and captions are collected side by side and left unsorted, so both lists below must
    // match the bar's order position by position.
    QStringList names, captions;
    for (const Kit::MenuItem *t : Kit::menus().topMenus()) {
        names << t->name();
        captions << t->text();
        EXPECT_TRUE(t->visible());
        EXPECT_TRUE(t->shortcut().isEmpty());
    }
    EXPECT_EQ(names, (QStringList{"MenuFIle", "MenuEdit", "MenuKakeibo", "移動Menu", "syukeiMenu", "各種設定Menu",
                                  "MenuWIndow", "helpMenu"}));
    EXPECT_EQ(captions,
              (QStringList{"ファイル", "編集", "記帳", "移動", "集計等", "各種設定", "ウインドウ", "ヘルプ"}));
}

// Each expected list is the whole menu, separators and hidden items included, so adding, moving or
// renaming an item means changing its line here. Captions are compared exactly: some end in the
// single character "…" and others in three full stops, and the two don't match each other.
TEST_F(MenuBarTest, EveryMenuShowsItsItemsInOrderWithCaptionsAndShortcuts)
{
    // The caption of MSelectedKakeibo(0) is three hyphens, unlike the single "-" of the separator
    // lines. MCloseAll is built invisible yet keeps its shortcut, so " hidden" follows
    // "Cmd+Option+W".
    EXPECT_EQ(layout("MenuFIle"), (QStringList{
                                      "MNewKakeibo|新しい家計簿…|",
                                      "MSelectKakeibo|家計簿の切替|",
                                      ">MSelectedKakeibo(0)|---|",
                                      ">UntitledSeparator6|-|",
                                      ">MUserC|家計簿一覧…|",
                                      "MClose|ウインドウを閉じる|Cmd+W",
                                      "MCloseAll|すべてのウインドウを閉じる|Cmd+Option+W hidden",
                                      "UntitledMenu16|-|",
                                      "MFSave|書き出し|",
                                      ">MFSaveVededT|家計データ...|",
                                      ">MFSaveSyukei|集計結果...|",
                                      ">MFSaveKensaku|検索結果…|",
                                      ">MFSaveDiary|日記...|",
                                      ">UntitledMenu15|-|",
                                      ">MFSaveBackUp|バックアップ...|",
                                      "MFYomi|読み込み|",
                                      ">MFLoadHyojunCSV|家計データCSV…|",
                                      ">MFCardYomikomi|カード明細CSV…|",
                                      ">UntitledSeparator4|-|",
                                      ">MFLoadBackUp|バックアップ復元…|",
                                      "UntitledMenu14|-|",
                                      "FileQuit|終了|Cmd+Q",
                                  }));
    // Shortcuts appear here as the text the item holds, such as "Cmd+delete" in lower case. The
    // keys such a text stands for are checked in ShortcutTextsMapToCommandKeys.
    EXPECT_EQ(layout("MenuEdit"), (QStringList{
                                      "EditUndo|取り消し|Cmd+Z",
                                      "UntitledMenu12|-|",
                                      "EditCut|カット|Cmd+X",
                                      "EditSpecialCopy|コピー|Cmd+C",
                                      "EditPaste|ペースト|Cmd+V",
                                      "EditClear|クリア|Cmd+delete",
                                      "UntitledSeparator1|-|",
                                      "EditSelAll|すべてを選択|Cmd+A",
                                      "UntitledMenu11|-|",
                                      "MFind|検索...|Cmd+F",
                                      "MFindFromDiary|日記欄を検索...|",
                                  }));
    EXPECT_EQ(layout("MenuKakeibo"), (QStringList{
                                         "MInput|収入支出記帳…|Cmd+E",
                                         "MSyusei|収入支出修正…|",
                                         "UntitledSeparator20|-|",
                                         "MKouzaIdou|口座入出金記帳…|Cmd+Shift+E",
                                         "MKouzaIdouSyusei|口座入出金修正…|",
                                         "UntitledSeparator0|-|",
                                         "MOpenYokuaru|いつもの記帳…|Cmd+R",
                                         "MTourokuYokuaru|いつもの記帳に登録|",
                                         "mInCredit|毎月の記帳設定…|",
                                         "UntitledSeparator7|-|",
                                         "MSiharaiMisai|支払未済管理…|",
                                         "MSiharaiTourai|支払日到来確認|",
                                         "UntitledSeparator8|-|",
                                         "MMemo|メモ|",
                                     }));
    EXPECT_EQ(layout("移動Menu"), (QStringList{
                                      "MPrev|前日|Cmd+[",
                                      "MNext|次日|Cmd+]",
                                      "UntitledSeparator2|-|",
                                      "MNiniPrev|前ページ|Cmd+Shift+[",
                                      "MNiniNext|次ページ|Cmd+Shift+]",
                                      "UntitledSeparator|-|",
                                      "MNow|今日|Cmd+T",
                                      "MinDate|日付入力...|Cmd+Shift+T",
                                      "UntitledSeparator5|-|",
                                      "MCalendar|カレンダー|",
                                  }));
    // Members of one array can sit on different levels: MZandakaSuiiGraph(0) is the parent and
    // members 1 to 4 are in its submenu, after MZandakaEnUtiwake. The lower-case k of
    // "Cmd+Option+k" is part of the expected text.
    EXPECT_EQ(layout("syukeiMenu"), (QStringList{
                                        "MSyukei|週間集計|Cmd+Option+k",
                                        "MTuki|月間集計|Cmd+Option+M",
                                        "MTukiOya|月間集計| hidden",
                                        ">MTukiHikaku|比較|",
                                        ">MTukiYosan|予算|",
                                        "MNen|年間集計|Cmd+Option+Y",
                                        "UntitledSeparator3|-|",
                                        "MZandakaSuiiGraph(0)|残高グラフ|",
                                        ">MZandakaEnUtiwake|残高内訳|",
                                        ">UntitledSeparator10|-|",
                                        ">MZandakaSuiiGraph(1)|日次推移|",
                                        ">MZandakaSuiiGraph(2)|週次推移|",
                                        ">MZandakaSuiiGraph(3)|月次推移|",
                                        ">MZandakaSuiiGraph(4)|年次推移|",
                                        "UntitledSeparator9|-|",
                                        "MKamoOya|費目別明細|",
                                        ">MKamoNenTuki(0)|月間収入|",
                                        ">MKamoNenTuki(1)|月間支出|Cmd+Shift+H",
                                        ">MKamoNenTuki(2)|年間収入|",
                                        ">MKamoNenTuki(3)|年間支出|",
                                        "MGekkan|月間全明細|Cmd+Shift+M",
                                        "MMokujiNikki|日記一覧|Cmd+Shift+D",
                                    }));
    EXPECT_EQ(layout("各種設定Menu"), (QStringList{
                                          "MSyosettei|一般設定…|",
                                          "MsetItem|口座・費目…|",
                                          "MYosanNenkan|予算設定…|",
                                          "MKakeiboKanri|家計簿設定…|",
                                      }));
    // mWin(0) is expected without a shortcut, so the "D" that ShortcutTextsMapToCommandKeys gives
    // it must not be in force when this runs.
    EXPECT_EQ(layout("MenuWIndow"), (QStringList{
                                        "MWMinimize|しまう|Cmd+M",
                                        "MResetColumnWidth|列幅リセット|",
                                        "UntitledMenu1|-|",
                                        "mWin(0)|vavir|",
                                    }));
    EXPECT_EQ(layout("helpMenu"), (QStringList{
                                      "mhelp|トメカリ説明書|",
                                      "aboutMI|Tomekariについて...|",
                                  }));
}

// Pins which items have automatic enabling switched off. An item added with the flag off has to be
// listed here too, besides its line in the layout test.
TEST_F(MenuBarTest, AutoEnableFlagsAndPlatformRoles)
{
    QStringList manual;
    // Top menus and separators are left out whatever their flag. Items that open a submenu do
    // count, which is why MTukiOya and MKamoOya are expected.
    for (const Kit::MenuItem *it : Kit::menus().allItems())
        if (!it->isTopMenu() && !it->isSeparator() && !it->autoEnable())
            manual << it->name() + (it->index() >= 0 ? QStringLiteral("(%1)").arg(it->index()) : QString());
    // Both lists are sorted before comparing, so the order of allItems() doesn't matter here,
    // while a missing, extra or repeated name still fails.
    manual.sort();
    QStringList expected{"MSelectedKakeibo(0)",
                         "MClose",
                         "MFSaveSyukei",
                         "MFSaveKensaku",
                         "EditUndo",
                         "EditCut",
                         "EditSpecialCopy",
                         "EditPaste",
                         "EditClear",
                         "EditSelAll",
                         "MKouzaIdou",
                         "MTourokuYokuaru",
                         "MPrev",
                         "MNext",
                         "MNiniPrev",
                         "MNiniNext",
                         "MNow",
                         "MinDate",
                         "MTukiOya",
                         "MTukiHikaku",
                         "MTukiYosan",
                         "MZandakaSuiiGraph(0)",
                         "MZandakaEnUtiwake",
                         "MZandakaSuiiGraph(1)",
                         "MZandakaSuiiGraph(2)",
                         "MZandakaSuiiGraph(3)",
                         "MZandakaSuiiGraph(4)",
                         "MKamoOya",
                         "MResetColumnWidth",
                         "mhelp"};
    expected.sort();
    EXPECT_EQ(manual, expected);

    // On macOS Qt moves actions with the quit, preferences and about roles into the application
    // menu. NoRole on MInput keeps it where it was built; under Qt's default role, an action could
    // be moved because of its text.
    EXPECT_EQ(item("FileQuit")->action()->menuRole(), QAction::QuitRole);
    EXPECT_EQ(item("MKakeiboKanri")->action()->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(item("aboutMI")->action()->menuRole(), QAction::AboutRole);
    EXPECT_EQ(item("MInput")->action()->menuRole(), QAction::NoRole);
}

// Qt::CTRL stands for the Command key on macOS and Qt::ALT for Option, so "Cmd+Option+k" must come
// out as CTRL, ALT and K.
TEST_F(MenuBarTest, ShortcutTextsMapToCommandKeys)
{
    // An index of -1 asks for an item outside an array. The cases cover a named key, brackets with
    // Shift, a lower-case letter, a hidden item and an array member.
    const struct {
        const char *name;
        int index;
        QKeySequence keys;
    } cases[] = {
        {"EditClear", -1, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"MNiniPrev", -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)},
        {"MNiniNext", -1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)},
        {"MSyukei", -1, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K)},
        {"MCloseAll", -1, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W)},
        {"MKamoNenTuki", 1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
    };
    for (const auto &c : cases) {
        Kit::MenuItem *it = item(QString::fromLatin1(c.name), c.index);
        // A missing item ends the test here, before the pointer is used; the cases after it are
        // then not run.
        ASSERT_TRUE(it) << c.name;
        // The sequence is checked twice: as the item reports it, and on its QAction, the one Qt
        // acts on when keys are pressed.
        EXPECT_EQ(it->keySequence(), c.keys) << c.name;
        EXPECT_EQ(it->action()->shortcut(), c.keys) << c.name;
    }

    // The start-up gives the main window's Window-menu entry the letter "D";
    // it is taken with Command, so typing "D" in a field leaves the menus
    // alone.
    item("mWin", 0)->setShortcut(QStringLiteral("D"));
    // A text without a modifier still gets Command: "D" becomes CTRL and D, never the bare key.
    EXPECT_EQ(item("mWin", 0)->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_NE(item("mWin", 0)->action()->shortcut(), QKeySequence(Qt::Key_D));
}

TEST_F(MenuBarTest, BuiltOnceAndEveryItemOnce)
{
    // The address and the count are taken before the second Install, so that a rebuilt menu or
    // items added twice would show as a difference.
    Menu &first = Menu::instance();
    const int count = int(Kit::menus().allItems().size());
    AppMenu::Install();
    EXPECT_EQ(&Menu::instance(), &first);
    EXPECT_EQ(Kit::menus().allItems().size(), count);

    QSet<QString> seen;
    for (const Kit::MenuItem *it : Kit::menus().allItems()) {
        // The key joins the case-folded name and the index, as in "mkamonentuki#1". Names
        // differing only in case therefore count as duplicates, while members of one array don't.
        // The "#" keeps a name that ends in digits from running into the index.
        const QString key = it->name().toCaseFolded() + u'#' + QString::number(it->index());
        EXPECT_FALSE(seen.contains(key)) << key.toStdString();
        seen.insert(key);
    }
    // The table and the bar hold the same items.
    EXPECT_EQ(count, int(MenuTable::items().size()));
}

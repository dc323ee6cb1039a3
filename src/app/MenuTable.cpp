/*
 * Builds the menu bar's contents as one flat list of rows, each naming its parent, and answers
 * lookups in it. Small helpers make a row, and wrappers such as the ones for index, visibility and
 * role change one field of a copy, so they can be nested around each other. The list is made on
 * first use and then shared unchanged by the lookups here and by Menu::Build, which appends rows
 * in list order. That order is therefore both the order on screen and a rule: a parent's row has
 * to come before the rows that name it.
 */
#include "app/MenuTable.h"

namespace MenuTable {

namespace {

using K = ItemKind;

// The empty parent is what makes this a top menu for isTopMenu. Fields not given here keep the
// defaults of Item: index -1, auto-enabled, visible, plain.
Item top(const char *name, const QString &caption)
{
    return Item{QString::fromUtf8(name), caption, {}, {}};
}

// Names and parents are read as UTF-8 because some, such as 移動Menu, are not ASCII; the shortcut is
// read as Latin-1, so it must stay within that set.
Item item(const char *parent, const char *name, const QString &caption, const char *shortcut = "",
          bool autoEnable = true)
{
    Item i;
    i.parent = QString::fromUtf8(parent);
    i.name = QString::fromUtf8(name);
    i.caption = caption;
    i.shortcut = QString::fromLatin1(shortcut);
    i.autoEnable = autoEnable;
    return i;
}

// The caption "-" is what isSeparator tests, so no ordinary item may have it. A separator still
// needs a parent: with an empty one Menu::Build would take it for a top menu, since it tests that
// first.
Item sep(const char *parent, const char *name)
{
    return item(parent, name, QStringLiteral("-"), "", false);
}

// Needed where several rows share a name: Menu::Build passes the index on with the item, and find
// tells the rows apart by it.
Item indexed(Item i, qint64 index)
{
    i.index = index;
    return i;
}

// The row stays in the table and is still built, then hidden, so find returns it and other rows
// can name it as their parent.
Item hidden(Item i)
{
    i.visible = false;
    return i;
}

// Menu::Build turns the kind into a QAction menu role. Plain rows get NoRole, which keeps Qt from
// picking a role by the caption's text on macOS.
Item kind(Item i, ItemKind k)
{
    i.kind = k;
    return i;
}

QList<Item> build()
{
    // Passed by position after the shortcut, so a row without a shortcut has to give "" first to
    // reach it.
    const bool no = false; // not auto-enabled
    QList<Item> t;

    // ファイル
    t << top("MenuFIle", QStringLiteral("ファイル"));
    t << item("MenuFIle", "MNewKakeibo", QStringLiteral("新しい家計簿…"));
    t << item("MenuFIle", "MSelectKakeibo", QStringLiteral("家計簿の切替"));
    // Indexed although it stands alone here: find("MSelectedKakeibo") gives nullptr,
    // find("MSelectedKakeibo", 0) gives this row.
    t << indexed(item("MSelectKakeibo", "MSelectedKakeibo", QStringLiteral("---"), "", no), 0);
    t << sep("MSelectKakeibo", "UntitledSeparator6");
    t << item("MSelectKakeibo", "MUserC", QStringLiteral("家計簿一覧…"));
    t << item("MenuFIle", "MClose", QStringLiteral("ウインドウを閉じる"), "Cmd+W", no);
    t << hidden(item("MenuFIle", "MCloseAll", QStringLiteral("すべてのウインドウを閉じる"), "Cmd+Option+W"));
    t << sep("MenuFIle", "UntitledMenu16");
    t << item("MenuFIle", "MFSave", QStringLiteral("書き出し"));
    t << item("MFSave", "MFSaveVededT", QStringLiteral("家計データ..."));
    t << item("MFSave", "MFSaveSyukei", QStringLiteral("集計結果..."), "", no);
    t << item("MFSave", "MFSaveKensaku", QStringLiteral("検索結果…"), "", no);
    t << item("MFSave", "MFSaveDiary", QStringLiteral("日記..."));
    t << sep("MFSave", "UntitledMenu15");
    t << item("MFSave", "MFSaveBackUp", QStringLiteral("バックアップ..."));
    t << item("MenuFIle", "MFYomi", QStringLiteral("読み込み"));
    t << item("MFYomi", "MFLoadHyojunCSV", QStringLiteral("家計データCSV…"));
    t << item("MFYomi", "MFCardYomikomi", QStringLiteral("カード明細CSV…"));
    t << sep("MFYomi", "UntitledSeparator4");
    t << item("MFYomi", "MFLoadBackUp", QStringLiteral("バックアップ復元…"));
    t << sep("MenuFIle", "UntitledMenu14");
    t << kind(item("MenuFIle", "FileQuit", QStringLiteral("終了"), "Cmd+Q"), K::Quit);

    // 編集
    t << top("MenuEdit", QStringLiteral("編集"));
    t << item("MenuEdit", "EditUndo", QStringLiteral("取り消し"), "Cmd+Z", no);
    t << sep("MenuEdit", "UntitledMenu12");
    t << item("MenuEdit", "EditCut", QStringLiteral("カット"), "Cmd+X", no);
    t << item("MenuEdit", "EditSpecialCopy", QStringLiteral("コピー"), "Cmd+C", no);
    t << item("MenuEdit", "EditPaste", QStringLiteral("ペースト"), "Cmd+V", no);
    t << item("MenuEdit", "EditClear", QStringLiteral("クリア"), "Cmd+delete", no);
    t << sep("MenuEdit", "UntitledSeparator1");
    t << item("MenuEdit", "EditSelAll", QStringLiteral("すべてを選択"), "Cmd+A", no);
    t << sep("MenuEdit", "UntitledMenu11");
    t << item("MenuEdit", "MFind", QStringLiteral("検索..."), "Cmd+F");
    t << item("MenuEdit", "MFindFromDiary", QStringLiteral("日記欄を検索..."));

    // 記帳
    t << top("MenuKakeibo", QStringLiteral("記帳"));
    t << item("MenuKakeibo", "MInput", QStringLiteral("収入支出記帳…"), "Cmd+E");
    t << item("MenuKakeibo", "MSyusei", QStringLiteral("収入支出修正…"));
    t << sep("MenuKakeibo", "UntitledSeparator20");
    t << item("MenuKakeibo", "MKouzaIdou", QStringLiteral("口座入出金記帳…"), "Cmd+Shift+E", no);
    t << item("MenuKakeibo", "MKouzaIdouSyusei", QStringLiteral("口座入出金修正…"));
    t << sep("MenuKakeibo", "UntitledSeparator0");
    t << item("MenuKakeibo", "MOpenYokuaru", QStringLiteral("いつもの記帳…"), "Cmd+R");
    t << item("MenuKakeibo", "MTourokuYokuaru", QStringLiteral("いつもの記帳に登録"), "", no);
    t << item("MenuKakeibo", "mInCredit", QStringLiteral("毎月の記帳設定…"));
    t << sep("MenuKakeibo", "UntitledSeparator7");
    t << item("MenuKakeibo", "MSiharaiMisai", QStringLiteral("支払未済管理…"));
    t << item("MenuKakeibo", "MSiharaiTourai", QStringLiteral("支払日到来確認"));
    t << sep("MenuKakeibo", "UntitledSeparator8");
    t << item("MenuKakeibo", "MMemo", QStringLiteral("メモ"));

    // 移動
    t << top("移動Menu", QStringLiteral("移動"));
    t << item("移動Menu", "MPrev", QStringLiteral("前日"), "Cmd+[", no);
    t << item("移動Menu", "MNext", QStringLiteral("次日"), "Cmd+]", no);
    t << sep("移動Menu", "UntitledSeparator2");
    t << item("移動Menu", "MNiniPrev", QStringLiteral("前ページ"), "Cmd+Shift+[", no);
    t << item("移動Menu", "MNiniNext", QStringLiteral("次ページ"), "Cmd+Shift+]", no);
    t << sep("移動Menu", "UntitledSeparator");
    t << item("移動Menu", "MNow", QStringLiteral("今日"), "Cmd+T", no);
    t << item("移動Menu", "MinDate", QStringLiteral("日付入力..."), "Cmd+Shift+T", no);
    t << sep("移動Menu", "UntitledSeparator5");
    t << item("移動Menu", "MCalendar", QStringLiteral("カレンダー"));

    // 集計等
    t << top("syukeiMenu", QStringLiteral("集計等"));
    t << item("syukeiMenu", "MSyukei", QStringLiteral("週間集計"), "Cmd+Option+k");
    t << item("syukeiMenu", "MTuki", QStringLiteral("月間集計"), "Cmd+Option+M");
    // Only this parent is marked hidden; its two items below keep visible = true. It has the same
    // caption as MTuki above, so tell the two apart by name.
    t << hidden(item("syukeiMenu", "MTukiOya", QStringLiteral("月間集計"), "", no));
    t << item("MTukiOya", "MTukiHikaku", QStringLiteral("比較"), "", no);
    t << item("MTukiOya", "MTukiYosan", QStringLiteral("予算"), "", no);
    t << item("syukeiMenu", "MNen", QStringLiteral("年間集計"), "Cmd+Option+Y");
    t << sep("syukeiMenu", "UntitledSeparator3");
    // This submenu parent shares its name with four of its own items: index 0 is the parent, 1 to
    // 4 are the daily, weekly, monthly and yearly items. It must stay ahead of them, as they name
    // it as their parent.
    t << indexed(item("syukeiMenu", "MZandakaSuiiGraph", QStringLiteral("残高グラフ"), "", no), 0);
    t << item("MZandakaSuiiGraph", "MZandakaEnUtiwake", QStringLiteral("残高内訳"), "", no);
    t << sep("MZandakaSuiiGraph", "UntitledSeparator10");
    t << indexed(item("MZandakaSuiiGraph", "MZandakaSuiiGraph", QStringLiteral("日次推移"), "", no), 1);
    t << indexed(item("MZandakaSuiiGraph", "MZandakaSuiiGraph", QStringLiteral("週次推移"), "", no), 2);
    t << indexed(item("MZandakaSuiiGraph", "MZandakaSuiiGraph", QStringLiteral("月次推移"), "", no), 3);
    t << indexed(item("MZandakaSuiiGraph", "MZandakaSuiiGraph", QStringLiteral("年次推移"), "", no), 4);
    t << sep("syukeiMenu", "UntitledSeparator9");
    t << item("syukeiMenu", "MKamoOya", QStringLiteral("費目別明細"), "", no);
    // One name for four commands, told apart by index: 0 and 1 are monthly income and spending, 2
    // and 3 the yearly ones. Unlike their parent, they are auto-enabled.
    t << indexed(item("MKamoOya", "MKamoNenTuki", QStringLiteral("月間収入")), 0);
    t << indexed(item("MKamoOya", "MKamoNenTuki", QStringLiteral("月間支出"), "Cmd+Shift+H"), 1);
    t << indexed(item("MKamoOya", "MKamoNenTuki", QStringLiteral("年間収入")), 2);
    t << indexed(item("MKamoOya", "MKamoNenTuki", QStringLiteral("年間支出")), 3);
    t << item("syukeiMenu", "MGekkan", QStringLiteral("月間全明細"), "Cmd+Shift+M");
    t << item("syukeiMenu", "MMokujiNikki", QStringLiteral("日記一覧"), "Cmd+Shift+D");

    // 各種設定
    t << top("各種設定Menu", QStringLiteral("各種設定"));
    t << item("各種設定Menu", "MSyosettei", QStringLiteral("一般設定…"));
    t << item("各種設定Menu", "MsetItem", QStringLiteral("口座・費目…"));
    t << item("各種設定Menu", "MYosanNenkan", QStringLiteral("予算設定…"));
    t << kind(item("各種設定Menu", "MKakeiboKanri", QStringLiteral("家計簿設定…")), K::Preferences);

    // ウインドウ
    t << top("MenuWIndow", QStringLiteral("ウインドウ"));
    t << item("MenuWIndow", "MWMinimize", QStringLiteral("しまう"), "Cmd+M");
    t << item("MenuWIndow", "MResetColumnWidth", QStringLiteral("列幅リセット"), "", no);
    // A separator holds no items here: the empty item that once hung under it
    // answered nothing and is left out.
    t << sep("MenuWIndow", "UntitledMenu1");
    // The main window's entry in the list of open windows. Its shortcut "D"
    // comes with the application's open event and is taken with Command.
    t << indexed(item("MenuWIndow", "mWin", QStringLiteral("vavir")), 0);

    // ヘルプ
    t << top("helpMenu", QStringLiteral("ヘルプ"));
    t << item("helpMenu", "mhelp", QStringLiteral("トメカリ説明書"), "", no);
    t << kind(item("helpMenu", "aboutMI", QStringLiteral("Tomekariについて...")), K::About);
    return t;
}

} // namespace

const QList<Item> &items()
{
    // Built once, at the first call, and const from then on, so references and pointers into it
    // stay valid while the program runs.
    static const QList<Item> t = build();
    return t;
}

QStringList topMenus()
{
    QStringList names;
    for (const Item &i : items())
        if (i.isTopMenu())
            names << i.name;
    return names;
}

const Item *find(const QString &name, qint64 index)
{
    // Both name and index must match. "menufile" finds MenuFIle, but find("MKamoNenTuki") looks
    // for index -1 and gives nullptr, as that name has only 0 to 3. The pointer returned belongs
    // to the shared list and must not be deleted.
    for (const Item &i : items())
        if (i.name.compare(name, Qt::CaseInsensitive) == 0 && i.index == index)
            return &i;
    return nullptr;
}

} // namespace MenuTable

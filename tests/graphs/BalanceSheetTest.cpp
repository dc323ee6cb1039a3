// The balance sheet: the hidden balance lists, the two stacked columns with
// the net assets or deficit, hover texts, clicks and the switch to the detail
// view; and the balance panel's buttons through to open windows.
#include <QFontMetrics>
#include <QSqlQuery>
#include <QTest>

#include "GraphFixture.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "storage/DateModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/BalanceSheet.h"
#include "ui/search/KamokuTukiWindow.h"

namespace {

// Common ground for the tests: fixed graph settings, empty account tables, and helpers that write
// accounts and entries straight into the book before a graph window reads them. Account kind 1 is
// an asset and 2 a liability; kinds 3 and 4 serve as the other side of an entry and never appear
// in the balance lists checked here.
class Sheet : public GraphTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the settings and deletions below have the last word
        // over whatever it prepares.
        GraphTest::SetUp();
        App.BoolGraphHusaiPlus = false;
        App.ZandakaOresenGraphKankaku = 3;
        // The 24 in this list matches the number of months expected of the trend windows that
        // clicks open, such as June 2022 to May 2024.
        App.ZanGraphKaisu = {0, 31, 26, 24, 5};
        // Both account tables are emptied so that row numbers, totals and colours depend only on
        // the accounts a test adds itself.
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
    }
    // The ID doubles as the sort position (Junban), so rows come out in ID order and a test can
    // tell a row's index from the ID. Liabilities are given negative opening balances; a positive
    // one would be a liability in credit. A nonzero hidden value goes to Sakujo and keeps the
    // account out of the lists.
    static void account(const char *table, qint64 id, const QString &name, qint64 opening, int hidden = 0)
    {
        // The table and its ID column are put into the SQL text because identifiers cannot be
        // bound as parameters; the values are bound.
        const QString t = QLatin1String(table);
        execBook(QStringLiteral("INSERT INTO %1 (%2, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                                "Sakujo) VALUES (?, ?, 0, 1, 0, ?, ?, ?)")
                     .arg(t, t == QLatin1String("Sisan") ? QStringLiteral("SisanID") : QStringLiteral("HusaiID")),
                 {id, name, opening, id, hidden});
    }
    // Books one amount on both sides: the kari account rises by it and the kasi account falls by
    // it. For a liability, whose balance is negative, a kasi entry therefore enlarges the debt.
    static void entry(qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1, "
                 "'', '')",
                 {date, kari, kariID, amount, kasi, kasiID, amount});
    }
    static QList<QStringList> rows(GraphWindow *w, const char *list) { return w->el(list)->rows; }
    // Finds a visible graph window by the beginning of its title, or returns null. The visibility
    // check leaves out windows that are closed but not yet destroyed. If several match, the last
    // in Qt's list wins, which need not be the newest, so callers pass enough of the title to
    // single one out.
    static GraphWindow *shown(const QString &titleStart)
    {
        GraphWindow *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w);
                g && g->isVisible() && g->windowTitle().startsWith(titleStart))
                found = g;
        return found;
    }
};

// Balances by 31 January: 現金 1000 + 100 - 10 = 1090; 口座 0 - 300, which moves to the minus side as
// 300; カード -400 + 10, shown as 390; 前払い +50, which moves to the plus side. A "-" in the third
// column marks a row that changed sides. 新口座 counts 0 despite its opening 800, because it has no
// entry by the date.
TEST_F(Sheet, HiddenListsSortBalancesToTheirSides)
{
    account("Sisan", 1, "現金", 1000);
    account("Sisan", 2, "口座", 0);
    account("Sisan", 3, "隠し", 500, 1);
    account("Sisan", 4, "新口座", 800); // first entry after the date
    account("Husai", 1, "カード", -400);
    account("Husai", 2, "前払い", 0);
    entry(20240101, 1, 1, 3, 1, 100);
    entry(20240102, 4, 1, 1, 2, 300); // the bank account overdrawn
    entry(20240103, 2, 2, 3, 1, 50);  // a liability in credit
    entry(20240105, 2, 1, 1, 1, 10);
    entry(20240301, 1, 4, 3, 1, 10);
    GraphWindow *w = newWindow();
    // The last four arguments are two asset IDs and two liability IDs to highlight, with -1 for
    // none. The sixth column of a row tells which of its pair matched: asset 4 and liability 2
    // come first and give 1, liability 1 comes second and gives 2.
    ASSERT_TRUE(BalanceSheet::MakeKakusiZandakaList(*w, DateValue(2024, 1, 31), 99, 4, -1, 2, 1));
    EXPECT_EQ(rows(w, "PlusList"), (QList<QStringList>{{"現金", "1090", "", "1", "20240131", ""},
                                                       {"新口座", "0", "", "4", "20240131", "1"},
                                                       {"前払い", "50", "-", "2", "20240131", "1"}}));
    EXPECT_EQ(rows(w, "MinusList"), (QList<QStringList>{{"口座", "300", "-", "2", "20240131", ""},
                                                        {"カード", "390", "", "1", "20240131", "2"}}));
    // 1090 + 0 + 50 on the plus side; below, 300 + 390 on the minus side. Rows that changed sides
    // count where they are listed.
    EXPECT_EQ(w->SumTaisyakuPlus, 1140);
    EXPECT_EQ(w->SumTaisyakuMinus, 690);
    EXPECT_FALSE(w->BoolAllKaisimaeSisan);
    // Beyond the row limit the rest is merged into one row.
    ASSERT_TRUE(BalanceSheet::MakeKakusiZandakaList(*w, DateValue(2024, 1, 31), 1, -1, -1, -1, -1));
    // The limit of 1 counts the rows listed singly, and the merged row comes on top of it. It
    // holds 新口座 0 + 前払い 50 = 50 and has the ID -1, since it belongs to no single account.
    EXPECT_EQ(rows(w, "PlusList").size(), 2);
    EXPECT_EQ(rows(w, "PlusList")[1], (QStringList{GraphColorModule::NameOfGassan, "50", "", "-1", "20240131", ""}));
    // No shown asset: a placeholder row that still carries the date.
    execBook("UPDATE Sisan SET Sakujo = 1");
    ASSERT_TRUE(BalanceSheet::MakeKakusiZandakaList(*w, DateValue(2024, 1, 31), 99, -1, -1, -1, -1));
    EXPECT_EQ(rows(w, "PlusList")[0], (QStringList{"", "0", "", "-1", "20240131", ""}));
}

TEST_F(Sheet, ColumnsAndNetAssetsOrDeficit)
{
    // The larger side fills the full 480 pixels and the other is scaled to it: 400 of 1000 gives
    // 192. The difference of 600 gives 288 and starts at 192, just below the shorter column: at
    // left 240 under the liabilities for net assets, at left 0 under the assets for a deficit.
    // Equal sides leave no such piece.
    struct Case {
        qint64 asset, debt;
        int assetBottom, debtBottom, netLeft, netTop, netHeight;
        bool net;
    } cases[] = {
        {1000, -400, 480, 192, 240, 192, 288, true},
        {400, -1000, 192, 480, 0, 192, 288, true},
        {700, -700, 480, 480, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        // Each case uses ID 1 again on both sides, so the accounts of the case before must go
        // first.
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
        account("Sisan", 1, "現金", c.asset);
        account("Husai", 1, "カード", c.debt);
        execBook("DELETE FROM VededData");
        // The amount of 0 leaves the opening balances unchanged. Without an entry by the sheet's
        // date both accounts would count 0 and no columns could be compared.
        entry(20240101, 1, 1, 2, 1, 0); // both accounts begun
        GraphWindow *w = newWindow();
        ASSERT_TRUE(BalanceSheet::MakeTaisyakuTaisyoHyo(*w, DateValue(2024, 5, 1), 1, 99, -1, -1, -1, -1));
        const Kit::Element *a = w->el("BarTaisyakuSisan");
        const Kit::Element *d = w->el("BarTaisyakuHusai");
        // With one account on each side, the bottom edge of the first segment is the bottom of the
        // whole column.
        EXPECT_EQ(a->Top + a->Height, c.assetBottom);
        EXPECT_EQ(d->Left, 240);
        EXPECT_EQ(d->Top + d->Height, c.debtBottom);
        const Kit::Element *n = w->el("BarTaisyakuJunsisan");
        EXPECT_EQ(n->Visible, c.net);
        // Caption 3 belongs to the net assets or deficit and must vanish together with its piece;
        // captions 1 and 2 belong to the assets and the liabilities.
        EXPECT_EQ(w->el("BarTaisyakuClickLabel", 3)->Visible, c.net);
        // Position and height are compared only when the piece is shown, so the zeros in the
        // balanced case are not checked.
        if (c.net) {
            EXPECT_EQ(n->Left, c.netLeft);
            EXPECT_EQ(n->Top, c.netTop);
            EXPECT_EQ(n->Height, c.netHeight);
        }
        EXPECT_EQ(w->Width(), 480);
        EXPECT_EQ(w->windowTitle(), "貸借対照表：2024年5月1日（水）");
        EXPECT_EQ(w->el("BarTaisyakuClickLabel", 2)->Text, "負債");
        // With all four highlight IDs at -1 there is no highlight view, hence no timed switch to
        // the detail view.
        EXPECT_FALSE(w->Timer2.isActive());
        w->close();
    }
}

TEST_F(Sheet, NoBalancesShowTheNoDataNotice)
{
    account("Sisan", 1, "現金", 0);
    GraphWindow *w = newWindow();
    // Having nothing to draw is not a failure: the call still returns true and sets the dated
    // title, and the notice takes the place of the columns.
    ASSERT_TRUE(BalanceSheet::MakeTaisyakuTaisyoHyo(*w, DateValue(2024, 5, 1), 2, 99, -1, -1, -1, -1));
    EXPECT_TRUE(w->el("lblnodata")->Visible);
    EXPECT_EQ(w->el("lblnodata")->Text, "資産も負債も残高がありません。");
    EXPECT_FALSE(w->Timer2.isActive());
    EXPECT_EQ(w->windowTitle(), "貸借対照表：2024年5月1日（水）");
}

// The balances are 現金 1000 + 100 = 1100, 口座 0 and カード -400 - 100 = -500, so the hover texts must
// read 500 for the card and 1100 - 500 = 600 for the net assets.
TEST_F(Sheet, HoverTextsClicksAndTheSwitchToTheDetailView)
{
    account("Sisan", 1, "現金", 1000);
    account("Sisan", 2, "口座", 2000);
    account("Husai", 1, "カード", -400);
    entry(20240101, 1, 1, 3, 1, 100);
    entry(20240101, 4, 1, 2, 1, 100); // 口座 has no entry: it counts 0
    struct History {
        qint64 kanjo, id;
        QString end;
    };
    std::vector<History> histories;
    // Records the calls for a history window instead of opening one, so that the account and end
    // date passed on by a Shift click can be compared.
    MainOpeners::openers().openZandakaRireki = [&histories](qint64 k, qint64 id, const QString &end, qint64) {
        histories.push_back({k, id, end});
    };
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::BalanceSheet;
    r.date = DateValue(2024, 5, 1);
    // Highlights asset 2 and liability 1, in the same order of two asset IDs and two liability IDs
    // as in the list call.
    r.highlight = {2, -1, 1, -1};
    GraphWindow *w = BalanceGraphsInstall::open(r);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->BoolTaisyakuHighlightMode);
    EXPECT_TRUE(w->Timer2.isActive());
    // Asset 2 is row 1, because rows count from 0. The highlighted row takes colour 0 and the
    // other asset colour 8; in the detail view the same row 1 has its own colour 1.
    EXPECT_EQ(w->el("BarTaisyakuSisan", 1)->FillColor, GraphColorModule::TaisyakuSisanColor[0]);
    EXPECT_EQ(w->el("BarTaisyakuSisan", 0)->FillColor, GraphColorModule::TaisyakuSisanColor[8]);
    Kit::Element *seg = w->el("BarTaisyakuHusai", 0);
    seg->onMouseEnter(*seg);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "カード 500円");
    EXPECT_EQ(seg->FillColor, GraphColorModule::TaisyakuHusaiColor[10]);
    seg->onMouseExit(*seg);
    EXPECT_EQ(seg->FillColor, GraphColorModule::TaisyakuHusaiColor[0]);
    Kit::Element *net = w->el("BarTaisyakuJunsisan");
    net->onMouseEnter(*net);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "純資産 600円");
    net->onMouseExit(*net);
    // A liability click opens that account's trend; with Shift its history.
    seg->onMouseDown(*seg, 1, 1);
    // The press leaves the selection as 1000 + row 0, the numbering of the liability side.
    EXPECT_EQ(w->mZanHimokuKyouseiEnter, 1000);
    ASSERT_TRUE(shown("グラフ：カード(負債)残高推移(月)"));
    {
        // The block limits how long Shift counts as held, so the events after it are handled
        // without the key.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        seg->onMouseDown(*seg, 1, 1);
        net->onMouseDown(*net, 1, 1);
    }
    // An assertion rather than an expectation, because the lines below index both records.
    ASSERT_EQ(histories.size(), 2u);
    EXPECT_EQ(histories[0].kanjo, 2);
    EXPECT_EQ(histories[0].id, 1);
    EXPECT_EQ(histories[0].end, "20240501");
    // The net assets belong to no single account, so their history is asked for with kind 0.
    EXPECT_EQ(histories[1].kanjo, 0);
    // The timer replaces the highlight view by the detail view of the day.
    QTRY_COMPARE_WITH_TIMEOUT(shown("貸借対照表：") && !shown("貸借対照表：")->BoolTaisyakuHighlightMode, true, 3000);
    // The detail view is another window than the highlight view, so it is looked up afresh; w, seg
    // and net belong to the replaced window and are not used from here on.
    GraphWindow *detail = shown("貸借対照表：");
    EXPECT_EQ(detail->el("BarTaisyakuSisan", 1)->FillColor, GraphColorModule::TaisyakuSisanColor[1]);
    // Carries out pending deleteLater calls, which the event loop would otherwise handle later, so
    // that the count below sees the settled state: the new sheet has replaced the old one and not
    // joined it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int sheets = 0;
    for (QWidget *x : QApplication::topLevelWidgets())
        if (auto *g = qobject_cast<GraphWindow *>(x); g && g->isVisible() && g->windowTitle().startsWith("貸借対照表"))
            ++sheets;
    EXPECT_EQ(sheets, 1);
}

// A plain click on the net assets opens all assets against all liabilities,
// ending at the sheet's date, or today when the window has no lists.
TEST_F(Sheet, NetAssetsClickOpensAllAssetsAgainstAllLiabilities)
{
    account("Sisan", 1, "現金", 1000);
    account("Husai", 1, "カード", -400);
    entry(20240101, 1, 1, 2, 1, 0);
    // Fixes today in July 2024, two months after the sheet's date, so that the two titles show
    // which date the range ends at.
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 7, 10), QTime(15, 30))));
    GraphWindow *sheet = newWindow();
    ASSERT_TRUE(BalanceSheet::MakeTaisyakuTaisyoHyo(*sheet, DateValue(2024, 5, 1), 1, 99, -1, -1, -1, -1));
    sheet->show();
    struct Case {
        GraphWindow *from;
        const char *title;
    } cases[] = {
        {sheet, "グラフ：全資産／全負債 残高推移(月) 2022年6月 〜2024年5月"},
        {newWindow(), "グラフ：全資産／全負債 残高推移(月) 2022年8月 〜2024年7月"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        Kit::Element *net = c.from->el("BarTaisyakuJunsisan");
        net->onMouseDown(*net, 1, 1);
        GraphWindow *t = shown(QString::fromUtf8(c.title));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(t->GraphSyurui, 4);
        // Kind -1 means all assets and kind -2 all liabilities, each with account -1 for no single
        // account.
        EXPECT_EQ(std::make_pair(t->GraphKanjo, t->GraphKamoku), std::make_pair(qint64(-1), qint64(-1)));
        EXPECT_EQ(std::make_pair(t->GraphKanjo2, t->GraphKamoku2), std::make_pair(qint64(-2), qint64(-1)));
        EXPECT_EQ(t->GraphKaisuu, 24);
        t->close();
    }
    EXPECT_TRUE(sheet->isVisible());
    Platform::setClock(nullptr);
}

// A segment or legend entry of row i selects i on the asset side and
// 1000 + i on the liability side; the click opens that row's account. A
// selection of the other side's numbering opens nothing.
TEST_F(Sheet, ClicksReachTheirRowByTheSideNumbering)
{
    // Four accounts on each side, with row i - 1 holding account i. Row 3 thus exists on both
    // sides and opens 資産4 or 負債4 depending on the numbering. The zero entries make the accounts
    // count without changing their amounts.
    for (int i = 1; i <= 4; ++i) {
        account("Sisan", i, QStringLiteral("資産%1").arg(i), 100 * i);
        account("Husai", i, QStringLiteral("負債%1").arg(i), -100 * i);
        entry(20240101, 1, i, 2, i, 0);
    }
    GraphWindow *sheet = newWindow();
    ASSERT_TRUE(BalanceSheet::MakeTaisyakuTaisyoHyo(*sheet, DateValue(2024, 5, 1), 1, 99, -1, -1, -1, -1));
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Breakdown;
    r.date = DateValue(2024, 5, 1);
    GraphWindow *rings = BalanceGraphsInstall::open(r);
    ASSERT_TRUE(rings);
    // The expected selection is listed for each element because the ring's legend label ends at -1
    // after the press, while segments keep their number; the account still opens in both cases.
    struct Case {
        GraphWindow *w;
        const char *element;
        int index;
        qint64 selected; // after the press
        const char *opens;
    } cases[] = {
        {sheet, "BarTaisyakuSisan", 3, 3, "資産4(資産)"},     {sheet, "BarTaisyakuHusai", 3, 1003, "負債4(負債)"},
        {sheet, "BarTaisyakuHusai", 1, 1001, "負債2(負債)"},  {rings, "ModelZanHusaiLabel", 3, -1, "負債4(負債)"},
        {rings, "ModelZanHusaiRect", 2, 1002, "負債3(負債)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + std::to_string(c.index));
        Kit::Element *e = c.w->el(QString::fromLatin1(c.element), c.index);
        ASSERT_TRUE(e);
        e->onMouseEnter(*e);
        e->onMouseDown(*e, 1, 1);
        EXPECT_EQ(c.w->mZanHimokuKyouseiEnter, c.selected);
        const QString title = QStringLiteral("グラフ：") + QString::fromUtf8(c.opens) +
                              QStringLiteral("残高推移(月) 2022年6月 〜2024年5月");
        GraphWindow *t = shown(title);
        ASSERT_TRUE(t);
        // Two cases open 負債4, one from the sheet and one from the ring's legend. A window left
        // open by the first would satisfy the search of the second even if its click did nothing.
        t->close();
        e->onMouseExit(*e);
    }
    // Counts the visible graph windows of any title, so that a window opened for the wrong account
    // would be noticed too.
    const auto open = [] {
        int n = 0;
        for (QWidget *x : QApplication::topLevelWidgets())
            n += qobject_cast<GraphWindow *>(x) && x->isVisible();
        return n;
    };
    const int before = open();
    // An asset number is used with the liability side, then a liability number with the asset
    // side. Row 3 exists on both sides, so it is the numbering and not a missing row that has to
    // stop the click.
    sheet->mZanHimokuKyouseiEnter = 3;
    BalanceSheet::ClickZandakaSuii(*sheet, 2, false);
    sheet->mZanHimokuKyouseiEnter = 1003;
    BalanceSheet::ClickZandakaSuii(*sheet, 1, false);
    EXPECT_EQ(open(), before);
}

// The opener counts the hits over the whole range first. If there are too many, it tries a start
// ten years back, then nine, down to one, and takes the first whose count is low enough; if none
// is, it keeps the one-year start. The window's opening balance is the account's balance before
// that start.
TEST_F(Sheet, EarlierHistoryOpenerCountsBackInYearSteps)
{
    account("Sisan", 1, "現金", 1000);
    entry(20200101, 1, 1, 3, 1, 300);
    entry(20230501, 4, 1, 1, 1, 100);
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceSheet::MakeKakusiZandakaList(*w, DateValue(2024, 3, 1), 99, -1, -1, -1, -1));
    w->mZanHimokuKyouseiEnter = 0;
    // A year step is 365 days plainly: 3650 days before 1 March 2024 is 4 March 2014, and 365 days
    // before it is 2 March 2023, because of the leap day. The start in 2014 precedes both entries,
    // so the opening stays 1000; the start in 2023 follows the 300 but not the 100 of May 2023,
    // hence 1300.
    struct Case {
        qint64 firstBelow; // the first k (10..1) whose count is below the limit; 11: none needed, 0: none
        QString start;
        qint64 opening;
    } cases[] = {{11, "", 1000}, {1, "20230302", 1300}, {10, "20140304", 1000}, {0, "20230302", 1300}};
    for (const Case &c : cases) {
        int counts = 0;
        // Plays the search by its hit count alone: 10 is few enough, 2000 too many. The flag tells
        // the first count, without a start date, from the later ones. With firstBelow 1, the
        // counts for k = 10 to 2 give 2000 and only k = 1 gives 10.
        FindModule::DoFindHook = [&](const QString &, bool, bool, qint64, bool) -> qint64 {
            ++counts;
            if (!FindModule::BoolFindKikanKaisi)
                return c.firstBelow == 11 ? 10 : 2000;
            // k = 10 is the second count, k = 1 the eleventh.
            const int k = 12 - counts;
            return k <= c.firstBelow ? 10 : 2000;
        };
        KamokuTukiWindow *t = BalanceSheet::ClickZandakaKensaku_bk(*w, 1);
        ASSERT_TRUE(t);
        EXPECT_EQ(FindModule::BoolFindKikanKaisi, !c.start.isEmpty());
        if (!c.start.isEmpty())
            EXPECT_EQ(FindModule::strFindKikanKaisi, c.start) << c.firstBelow;
        EXPECT_EQ(FindModule::strFindKikanSyuryo, "20240301");
        EXPECT_EQ(t->KTKanjo, 1);
        EXPECT_EQ(t->KTKamoku, 1);
        EXPECT_EQ(t->KTKaisigaku, c.opening) << c.firstBelow;
        t->close();
    }
    // The hook refers to variables of the loop, which are gone by now, so it must be removed
    // before another search could call it.
    FindModule::DoFindHook = nullptr;
    // Kind 3 is neither an asset nor a liability, so there is no balance row to open a history
    // for.
    EXPECT_EQ(BalanceSheet::ClickZandakaKensaku_bk(*w, 3), nullptr);
}

TEST_F(Sheet, UnreadableBalancesDrawNoSheetNorRings)
{
    account("Sisan", 1, "現金", 1000);
    entry(20240101, 1, 1, 3, 1, 100);
    // Renaming the table makes every query on the entries fail while the accounts stay readable.
    // The name is put back at the end, so that the book is whole again for whatever runs next.
    execBook("ALTER TABLE VededData RENAME TO VededDataGone");
    // Clears earlier messages, so that the count below covers this one attempt; the same is done
    // before the ring graph is tried.
    Platform::recordedMessages().clear();
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::BalanceSheet;
    r.date = DateValue(2024, 5, 1);
    EXPECT_EQ(BalanceGraphsInstall::open(r), nullptr);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains("VededData"));

    Platform::recordedMessages().clear();
    r.kind = BalanceGraphs::Request::Kind::Breakdown;
    r.layout = 1;
    r.slices = 99;
    EXPECT_EQ(BalanceGraphsInstall::open(r), nullptr);
    EXPECT_EQ(shownMessages().size(), 1);
    execBook("ALTER TABLE VededDataGone RENAME TO VededData");
}

TEST_F(Sheet, EarlierHistoryOpenerOpensNothingWhenTheBalanceCannotBeRead)
{
    account("Sisan", 1, "現金", 1000);
    entry(20200101, 1, 1, 3, 1, 300);
    GraphWindow *w = newWindow();
    // The lists are made while the table can still be read. The failure must come later, when the
    // opener sums the balance before its start date.
    ASSERT_TRUE(BalanceSheet::MakeKakusiZandakaList(*w, DateValue(2024, 3, 1), 99, -1, -1, -1, -1));
    w->mZanHimokuKyouseiEnter = 0;
    // Too many hits over the whole range, few from ten years back: a start
    // is set and the balance before it is summed.
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) -> qint64 {
        return FindModule::BoolFindKikanKaisi ? 10 : 2000;
    };
    execBook("ALTER TABLE VededData RENAME TO VededDataGone");
    Platform::recordedMessages().clear();
    EXPECT_EQ(BalanceSheet::ClickZandakaKensaku_bk(*w, 1), nullptr);
    // The failed read is reported once, and no history window opens with a wrong opening balance.
    EXPECT_EQ(shownMessages().size(), 1);
    FindModule::DoFindHook = nullptr;
    execBook("ALTER TABLE VededDataGone RENAME TO VededData");
}

} // namespace
namespace {

// The column captions are right-aligned: each keeps a margin inside its
// column, so that the caption beside the window's right edge shows whole.
TEST_F(Sheet, CaptionsEndInsideTheirColumnsAndTheWindow)
{
    // A debt of 400 puts the net assets under the liabilities, at the window's right edge; a debt
    // of 1500 exceeds the assets of 1000 and puts the deficit on the left. The third caption is
    // thus checked in both columns.
    for (const qint64 debt : {-400, -1500}) {
        SCOPED_TRACE(debt);
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
        account("Sisan", 1, "現金", 1000);
        account("Husai", 1, "カード", debt);
        // Added again in the second round without clearing the entries, which does no harm because
        // the amount is 0.
        entry(20240101, 1, 1, 2, 1, 0);
        GraphWindow *w = newWindow();
        ASSERT_TRUE(BalanceSheet::MakeTaisyakuTaisyoHyo(*w, DateValue(2024, 5, 1), 1, 99, -1, -1, -1, -1));
        // Listed in the order of the captions, so that caption k belongs to targets[k - 1].
        const Kit::Element *targets[] = {w->el("BarTaisyakuSisan"), w->el("BarTaisyakuHusai"),
                                         w->el("BarTaisyakuJunsisan")};
        for (int k = 1; k <= 3; ++k) {
            const Kit::Element *c = w->el("BarTaisyakuClickLabel", k);
            SCOPED_TRACE(c->Text.toStdString());
            ASSERT_TRUE(c->Visible);
            EXPECT_EQ(c->Left, targets[k - 1]->Left);
            EXPECT_EQ(c->Top, targets[k - 1]->Top);
            const int right = c->Left + c->Width;
            EXPECT_LE(right, targets[k - 1]->Left + targets[k - 1]->Width - 4);
            EXPECT_LE(right, w->Width() - 4);
            // The whole text fits the label's box.
            EXPECT_LE(QFontMetrics(c->font()).boundingRect(c->Text).width(), c->Width);
        }
        w->close();
    }
}

TEST_F(Sheet, EarlierHistoryOpenerOpensNothingFromABalanceBeyondTheRange)
{
    // The opening balance and 9,223 entries at the limit before the start
    // pass the 64-bit range.
    account("Sisan", 1, "現金", TomekariApp::MaxKingaku);
    // The entries alone come to 9223 times 999,999,999,999,999, still just below the 64-bit limit
    // of about 9.2234 * 10^18. The opening balance adds one more such amount, and the sum of 9224
    // passes it.
    bulkEntries(9223, 20100101, 1, 1, 3, 1);
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceSheet::MakeKakusiZandakaList(*w, DateValue(2024, 3, 1), 99, -1, -1, -1, -1));
    // Making the lists sums the same account and may report the overflow itself. Those messages
    // are let through and discarded, so that the check below counts only the opener's own box.
    messagesAfterTurn();
    Platform::recordedMessages().clear();
    w->mZanHimokuKyouseiEnter = 0;
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) -> qint64 {
        return FindModule::BoolFindKikanKaisi ? 10 : 2000;
    };
    EXPECT_EQ(BalanceSheet::ClickZandakaKensaku_bk(*w, 1), nullptr);
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
    FindModule::DoFindHook = nullptr;
}

// An account whose opening balance and 9,223 entries at the limit pass the
// 64-bit range: its row reads 計算不能, the asset total fails, and the sheet
// draws no columns but says 計算不能, once, without turning to the detail
// view. A control account of 100 entries at the limit reads its balance.
TEST_F(Sheet, BalancesBeyondTheRangeDrawNoColumns)
{
    account("Sisan", 1, "現金", TomekariApp::MaxKingaku);
    account("Sisan", 2, "口座", 0);
    bulkEntries(9223, 20240101, 1, 1, 3, 1);
    bulkEntries(100, 20240101, 1, 2, 3, 1);
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::BalanceSheet;
    r.date = DateValue(2024, 1, 31);
    r.mode = 2;
    r.limit = 99;
    r.highlight = {-1, -1, -1, -1};
    GraphWindow *w = BalanceGraphsInstall::open(r);
    ASSERT_TRUE(w);
    EXPECT_EQ(rows(w, "PlusList"), (QList<QStringList>{{"現金", "計算不能", "", "1", "20240131", ""},
                                                       {"口座", "99999999999999900", "", "2", "20240131", ""}}));
    // The failed row makes the whole total fail; 口座's valid balance must not be passed off as the
    // sum of the assets.
    EXPECT_TRUE(TomekariApp::IsKeisanHuno(w->SumTaisyakuPlus));
    EXPECT_FALSE(w->el("BarTaisyakuSisan")->Visible);
    EXPECT_FALSE(w->el("BarTaisyakuJunsisan")->Visible);
    EXPECT_TRUE(w->el("lblnodata")->Visible);
    EXPECT_EQ(w->el("lblnodata")->Text, "計算不能");
    EXPECT_EQ(w->windowTitle(), "貸借対照表：2024年1月31日（水）");
    EXPECT_FALSE(w->Timer2.isActive());
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
    // Forces the window to paint. The message list must be the same afterwards, so painting may
    // not report the failed total a second time.
    w->grab();
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());

    // Without the failed account the sheet is drawn from the control's total.
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 1");
    Platform::recordedMessages().clear();
    GraphWindow *c = newWindow();
    ASSERT_TRUE(BalanceSheet::MakeTaisyakuTaisyoHyo(*c, DateValue(2024, 1, 31), 1, 99, -1, -1, -1, -1));
    // 100 entries of 999,999,999,999,999 on an opening balance of 0.
    EXPECT_EQ(c->SumTaisyakuPlus, 99'999'999'999'999'900);
    // The only account fills the whole column. 480 times this total would not fit in 64 bits, so
    // the check also covers the scaling of very large amounts.
    EXPECT_EQ(c->el("BarTaisyakuSisan")->Height, 480);
    EXPECT_TRUE(messagesAfterTurn().isEmpty());
}

} // namespace

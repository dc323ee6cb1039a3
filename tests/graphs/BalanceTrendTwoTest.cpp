// The two-series balance trend: colours, keys in both slot ranges, labels,
// hover columns spanning both points, titles, paging and the second popup.
#include <QSqlQuery>

#include "GraphFixture.h"
#include "storage/DateModuleGlobals.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/BalanceTrend.h"

namespace {

// Tests of the balance trend that plots two series in one window. The fixture replaces the asset
// and liability accounts with three of known opening balance, so the expected labels can be worked
// out by hand. Tests then add ledger entries where they need them and build the window, either
// straight through the two-series builder or through the installed opener. They read the result
// back from the window's help keys, named elements, colours and title, and drive hover and paging
// by calling the elements' mouse handlers directly.
class TrendTwo : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        App.BoolGraphHusaiPlus = false;
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
        account("Sisan", 1, "現金", 10000);
        account("Sisan", 2, "普通.預金/A", 100000);
        account("Husai", 1, "カード", -20000);
    }
    static void account(const char *table, qint64 id, const QString &name, qint64 opening)
    {
        addAccount(table, id, name, opening, false);
    }
    // Books one amount on both sides, debit kari and credit kasi, so the amount is bound twice.
    static void entry(qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1, "
                 "'', '')",
                 {date, kari, kariID, amount, kasi, kasiID, amount});
    }
    // Takes each code next to its id, while the builder wants both codes first and then both ids.
    // By default it draws five daily periods, 1 to 5 March 2024.
    GraphWindow *two(qint64 k1, qint64 id1, qint64 k2, qint64 id2, qint64 count = 5, qint64 unit = 1)
    {
        GraphWindow *w = newWindow();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; the window is returned even when the build fails.
        EXPECT_TRUE(BalanceTrend::MakeGraphZandakaSuii_2koumoku(*w, DateValue(2024, 3, 1), DateValue(2024, 3, 1), count,
                                                                unit, k1, k2, id1, id2, 3, true, true, 0));
        return w;
    }
};

TEST_F(TrendTwo, ColourRuleBySides)
{
    using namespace AppearanceModule;
    // The colour follows the side: 1 and -1 share one, 2 and -2 another, and -3 has its own. Only
    // two single accounts of the same side, 1/1 or 2/2, move the second series to an alternate
    // colour; -3/-3 keeps the same one twice.
    struct Case {
        qint64 k1, k2;
        QColor c1, c2;
    } cases[] = {
        {-1, -2, NenIriMojiColor, NenDeMojiColor},       {1, 1, NenIriMojiColor, NenIriMojiDaitaiColor},
        {2, 2, NenDeMojiColor, GraphTrendDeDaitaiColor}, {1, -3, NenIriMojiColor, NenZanMojiColor},
        {2, -1, NenDeMojiColor, NenIriMojiColor},        {-3, -3, NenZanMojiColor, NenZanMojiColor},
        {-3, 1, NenZanMojiColor, NenIriMojiColor},       {-3, -2, NenZanMojiColor, NenDeMojiColor},
    };
    for (const Case &c : cases) {
        // A positive code needs a real account, and id 1 exists on both sides; the totals are
        // passed -1.
        GraphWindow *w = two(c.k1, c.k1 > 0 ? 1 : -1, c.k2, c.k2 > 0 ? 1 : -1);
        EXPECT_EQ(w->ColorBar1, c.c1) << c.k1 << "/" << c.k2;
        EXPECT_EQ(w->ColorBar2, c.c2) << c.k1 << "/" << c.k2;
        EXPECT_EQ(w->ColorBarKyoutyou, QColor(0xE7, 0xC7, 0x1A));
        EXPECT_EQ(w->GraphSyurui, 4);
        w->close();
    }
}

TEST_F(TrendTwo, KeysLabelsTitleAndHoverColumns)
{
    entry(20240101, 1, 1, 3, 1, 500);
    // A zero amount gives account 2 an entry before the period yet leaves its balance at 100,000.
    // The total is 10,000 + 100,000 - 20,000 + 500 = 90,500.
    entry(20240101, 1, 2, 3, 1, 0);
    GraphWindow *w = two(1, 2, -3, -1);
    EXPECT_EQ(w->strHelpBarRect[1], "2024<kugiri>3<kugiri>1日 時点 普通.預金/A 100,000円");
    // The second series' keys sit 100 above the first's, so five periods fill 1 to 5 and 101 to
    // 105; 6, 100 and 106 stay empty.
    EXPECT_EQ(w->strHelpBarRect[101], "2024<kugiri>3<kugiri>1日 時点 全口座 90,500円");
    EXPECT_TRUE(w->strHelpBarRect[6].isEmpty());
    EXPECT_TRUE(w->strHelpBarRect[106].isEmpty());
    EXPECT_TRUE(w->strHelpBarRect[100].isEmpty());
    // The day comes back from the key fields, whatever the name holds.
    EXPECT_EQ(DateModule::Get8KetaFromDate(GraphWindow::DateOfHelpKey(w->strHelpBarRect[1])), "20240301");
    EXPECT_EQ(w->el("LblZanTitle")->Text, "普通.預金/A(資産)／全残高");
    EXPECT_EQ(w->windowTitle(), "グラフ：普通.預金/A(資産)／全残高推移(日) 2024年3月1日（金） 〜2024年3月5日（火）");
    // Both labels, and one hover column from above the higher point to below
    // the lower one.
    EXPECT_EQ(w->el("lblHanyo", 1)->Text, "普通.預金/A");
    EXPECT_EQ(w->el("lblHanyo", 2)->Text, "全口座");
    const Kit::Element *p1 = w->el("barPoint", 3);
    const Kit::Element *p2 = w->el("barPoint2", 3);
    const Kit::Element *h = w->el("KakusiRectangle", 3);
    EXPECT_EQ(h->Top, std::min(p1->Top, p2->Top) - 50);
    // With point tops of 100 and 120, the column starts at 50 and is 120 + 60 - 50 = 130 high.
    EXPECT_EQ(h->Height, std::max(p1->Top, p2->Top) + 60 - h->Top);
    EXPECT_EQ(p2->Left, p1->Left);
    EXPECT_EQ(w->el("lblMiniHelp", 2) != nullptr, true);
    // Hover shows both popups.
    Kit::Element *col = w->el("KakusiRectangle", 3);
    col->onMouseMove(*col, 5, 5);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2024年3月 3日 時点 普通.預金/A 100,000円");
    EXPECT_EQ(w->el("lblMiniHelp", 2)->Text, "2024年3月 3日 時点 全口座 90,500円");
    EXPECT_TRUE(w->el("lblMiniHelp", 2)->Visible);
    EXPECT_EQ(w->el("barPoint2", 3)->FillColor, QColor(0xE7, 0xC7, 0x1A));
    col->onMouseExit(*col);
    EXPECT_FALSE(w->el("lblMiniHelp", 2)->Visible);
    EXPECT_EQ(w->el("barPoint2", 3)->FillColor, w->ColorBar2);
}

TEST_F(TrendTwo, SeriesWithoutDataReadDataNone)
{
    entry(20240601, 1, 1, 3, 1, 500); // after every period
    // Twelve daily periods end on 12 March, before the June entry. An opening balance alone does
    // not count as data, so both labels carry the notice.
    GraphWindow *w = two(1, 1, -1, -1, 12);
    EXPECT_EQ(w->el("lblHanyo", 1)->Text, "現金：データなし");
    EXPECT_EQ(w->el("lblHanyo", 1)->Top, 144);
    EXPECT_EQ(w->el("lblHanyo", 2)->Text, "全資産：データなし");
    EXPECT_EQ(w->el("lblHanyo", 2)->Top, 217);
    EXPECT_EQ(w->el("lblHanyo", 1)->Width, 300);
}

TEST_F(TrendTwo, TheOpenerAndTheArrowsKeepBothSeries)
{
    // With this flag on, the liability total of -20,000 is shown as 20,000 and the title ends in
    // "+".
    App.BoolGraphHusaiPlus = true;
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Trend;
    r.start = r.initialStart = DateValue(2024, 1, 31);
    r.periods = 3;
    r.unit = 3;
    r.code1 = -1;
    r.code2 = -2;
    GraphWindow *w = BalanceGraphsInstall::open(r);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "グラフ：全資産／全負債 残高推移(月) 2024年1月 〜2024年3月 +");
    EXPECT_EQ(w->strHelpBarRect[101], "2024<kugiri>1<kugiri>31日 時点 全負債 20,000円");
    w->el("BtnRightArrow")->onMouseDown(*w->el("BtnRightArrow"), 1, 1);
    // Deferred deletions wait for the event loop, which does not run here. Flushing them destroys
    // any window the click scheduled for deletion before the search below, so w is not used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GraphWindow *next = nullptr;
    for (QWidget *x : QApplication::topLevelWidgets())
        if (auto *g = qobject_cast<GraphWindow *>(x); g && g->isVisible() && g->GraphSyurui == 4)
            next = g;
    ASSERT_TRUE(next);
    EXPECT_EQ(next->windowTitle(), "グラフ：全資産／全負債 残高推移(月) 2024年4月 〜2024年6月 +");
    EXPECT_EQ(next->GraphKanjo2, -2);
    EXPECT_EQ(next->el("BtnCenter")->Text, "●");
}

} // namespace

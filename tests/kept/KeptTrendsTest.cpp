/*
 * Checks the kept balance trend graphs by building them into GraphWindows on a small book and
 * looking at what they leave there. The one-series and two-series builders must match the live
 * BalanceTrend builders element for element. The two earlier builders are checked for their own
 * frame, titles, hover columns, right axis and no-data window. SetUp fixes the settings, the
 * opening balances and two entries, from which the expected balances follow.
 */
#include "graphs/GraphFixture.h"
#include "kept/KeptTrends.h"
#include "ui/graphs/BalanceTrend.h"

namespace {

class KeptTrendTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        App.BoolGraphHusaiPlus = false;
        App.BoolGraphZeroSita = false;
        execBook("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1");
        execBook("UPDATE Husai SET KaisiZandaka = -20000 WHERE HusaiID = 1");
        // Asset account 1 goes from 10000 to 13000 on 10 January and the debt from -20000 to
        // -23000. The next entry takes 15000 out on 5 March and leaves the asset at -2000, so
        // longer trends also cross zero.
        entry(20240110, 1, 1, 2, 1, 3000);
        entry(20240305, 4, 1, 1, 1, 15000);
    }
    static void entry(qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        // The one amount is bound twice, once for each side, so an entry made here balances. The
        // date is a number of the form yyyymmdd.
        execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1, "
                 "'', '')",
                 {date, kari, kariID, amount, kasi, kasiID, amount});
    }
    // Everything a builder leaves in the window, one line per element.
    static QStringList picture(GraphWindow &w)
    {
        // Two graphs count as equal when these lists are, so the order of the elements matters
        // too. The title, width, counters and help texts are not scene elements and have to be
        // added by hand.
        QStringList out;
        for (const auto &e : w.scene().elements())
            out << elementLine(*e, e->toolTip);
        out << w.windowTitle() << QString::number(w.Width()) << QString::number(w.GraphSyurui)
            << QString::number(w.GraphKaisuu) << QString::number(w.zanteiMax);
        for (const QString &k : w.strHelpBarRect)
            out << k;
        return out;
    }
};

} // namespace

// The kept one-series trend draws exactly what the live one draws, for
// every unit and series, whatever graph kind and spare flag it is given.
TEST_F(KeptTrendTest, OneSeriesTrendIsTheLiveTrend)
{
    struct Case {
        qint64 count, unit, kind, id, graphKind;
        bool spare;
        qint64 floor;
    };
    const DateValue start(2024, 1, 1);
    // graphKind and spare vary from case to case and go only to the kept builder, while the live
    // one gets 2 and false throughout. Equal pictures therefore show that neither value has an
    // effect.
    for (const Case &c :
         {Case{10, 1, 1, 1, 2, false, 0}, Case{7, 2, 2, 1, 1, true, 0}, Case{12, 3, -3, -1, 2, false, 0},
          Case{5, 4, -1, -1, 1, false, 50000}, Case{70, 3, -2, -1, 2, false, 0}}) {
        GraphWindow *live = newWindow();
        ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*live, start, start, c.count, c.unit, c.kind, c.id, 2,
                                                                true, false, c.floor));
        // The picture is taken as plain strings before the window closes, so the later comparison
        // does not touch a deleted window.
        const QStringList want = picture(*live);
        live->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GraphWindow *kept = newWindow();
        ASSERT_TRUE(Kept::MakeGraphZandakaSuii_1koumoku_bk(*kept, start, start, c.count, c.unit, c.kind, c.id,
                                                           c.graphKind, true, c.spare, c.floor));
        EXPECT_EQ(picture(*kept), want) << c.unit << " " << c.kind;
        // Two of the cases pass 1 as the graph kind and still end up with 2.
        EXPECT_EQ(kept->GraphSyurui, 2);
        EXPECT_EQ(kept->GraphKaisuu, c.count) << "stored as passed";
        kept->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The kept two-series trend draws exactly what the live one draws.
TEST_F(KeptTrendTest, TwoSeriesTrendIsTheLiveTrend)
{
    struct Case {
        qint64 count, unit, kind1, kind2, id1, id2, graphKind;
        bool spare;
        qint64 floor;
    };
    const DateValue start(2024, 1, 1);
    // As with one series, only the kept builder gets the varying graph kind and spare flag. The
    // cases mix single accounts with the negative kinds, which are given the ID -1.
    for (const Case &c : {Case{10, 1, 1, 2, 1, 1, 4, false, 0}, Case{7, 2, -1, -2, -1, -1, 1, true, 0},
                          Case{12, 3, -3, 1, -1, 2, 4, false, 0}, Case{5, 4, 2, -9, 1, -1, 2, false, 50000}}) {
        GraphWindow *live = newWindow();
        ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_2koumoku(*live, start, start, c.count, c.unit, c.kind1, c.kind2,
                                                                c.id1, c.id2, 4, true, false, c.floor));
        const QStringList want = picture(*live);
        live->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GraphWindow *kept = newWindow();
        ASSERT_TRUE(Kept::MakeGraphZandakaSuii_2koumoku_bk(*kept, start, start, c.count, c.unit, c.kind1, c.kind2,
                                                           c.id1, c.id2, c.graphKind, true, c.spare, c.floor));
        EXPECT_EQ(picture(*kept), want) << c.unit << " " << c.kind1 << "/" << c.kind2;
        // Holds although two cases pass 1 and 2 as the graph kind.
        EXPECT_EQ(kept->GraphSyurui, 4);
        kept->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Where the kept earlier trends differ from the live one.
TEST_F(KeptTrendTest, EarlierTrendsFrameTitlesAndHoverColumns)
{
    App.BoolGraphHusaiPlus = true; // the kept trends never turn debts positive
    const DateValue start(2024, 1, 1);

    GraphWindow *old = newWindow();
    ASSERT_TRUE(Kept::MakeGraphZandakaSuii_old(*old, start, start, 10, 1, 1, 1, 1));
    // The setting was true before the call, so a builder that switches it off for drawing has to
    // put it back.
    EXPECT_TRUE(App.BoolGraphHusaiPlus) << "the setting is back";
    EXPECT_EQ(old->windowTitle(),
              QStringLiteral("グラフ：財布(資産)残高推移(日) 2024年1月1日（月） 〜2024年1月10日（水）_bk"));
    // The y axis is 367 - 47 = 320 tall, and the x axis lies one below its foot.
    EXPECT_EQ(old->el("YLine")->Y1, 47);
    EXPECT_EQ(old->el("YLine")->Y2, 367);
    EXPECT_EQ(old->el("XLine")->Y1, 368);
    EXPECT_EQ(old->Height(), 422);
    EXPECT_EQ(old->GraphSyurui, 1) << "the graph kind as passed";
    EXPECT_FALSE(old->el("LblZanTitle")->Visible);
    // An upper bound of 0 means that only the template element is there and no copy was made.
    EXPECT_EQ(old->scene().upperBound("lblHanyo"), 0) << "no series label";
    // Index 1 is the first period. The hover column is checked relative to its point, 7 to the
    // left of it, because both move with the bar.
    const Kit::Element *hover = old->el("KakusiRectangle", 1);
    const Kit::Element *point = old->el("barPoint", 1);
    EXPECT_EQ(QStringLiteral("%1,%2 %3x%4").arg(hover->Left).arg(hover->Top).arg(hover->Width).arg(hover->Height),
              QStringLiteral("%1,17 23x380").arg(point->Left - 7));
    EXPECT_EQ(point->FillColor, old->el("barPoint")->FillColor) << "the template's colour";
    // 1 January comes before both entries, so the help shows the opening balance.
    EXPECT_EQ(old->strHelpBarRect[1], QStringLiteral("2024<kugiri>1<kugiri>1日 時点 10,000円"));

    // A zero balance stands 0 high in the old trend, 1 in the live one.
    execBook("UPDATE Sisan SET KaisiZandaka = 0 WHERE SisanID = 2");
    // Account 2 holds nothing until 5 January, so bar 1 is a zero balance and bar 5 stands for
    // 5,000.
    entry(20240105, 1, 2, 3, 1, 5000);
    GraphWindow *zero = newWindow();
    ASSERT_TRUE(Kept::MakeGraphZandakaSuii_old(*zero, start, start, 10, 1, 1, 2, 2));
    EXPECT_EQ(zero->el("BarRectangle", 1)->Height, 0);
    EXPECT_GT(zero->el("BarRectangle", 5)->Height, 0);
    EXPECT_NE(old->windowTitle(), zero->windowTitle());

    // The later kept trend: the live frame and label, the help line for
    // liabilities, debts negative whatever the setting.
    GraphWindow *bk = newWindow();
    ASSERT_TRUE(Kept::MakeGraphZandakaSuii_bk(*bk, start, start, 5, 4, -2, -1, 3, true));
    EXPECT_EQ(bk->windowTitle(), QStringLiteral("グラフ：全負債残高推移(年) 2024年 〜2028年_bk"));
    // The frame lies 12 lower than in the old trend: 59 against 47, window height 434 against 422
    // and hover top 29 against 17.
    EXPECT_EQ(bk->el("YLine")->Y1, 59);
    EXPECT_EQ(bk->Height(), 434);
    EXPECT_EQ(bk->GraphSyurui, 3);
    EXPECT_EQ(bk->el("LblZanTitle")->Text, QStringLiteral("全負債"));
    EXPECT_EQ(bk->el("HelpStaticText")->Text, QStringLiteral("負債の残高はマイナスで表示されます。"));
    EXPECT_EQ(bk->el("KakusiRectangle", 1)->Top, 29);
    EXPECT_EQ(bk->el("KakusiRectangle", 1)->Height, 380);
    // Only the minus sign is checked. It has to be there although BoolGraphHusaiPlus is still
    // true.
    EXPECT_TRUE(bk->strHelpBarRect[1].contains(QStringLiteral("時点 -"))) << bk->strHelpBarRect[1].toStdString();

    GraphWindow *all = newWindow();
    ASSERT_TRUE(Kept::MakeGraphZandakaSuii_bk(*all, start, start, 12, 3, -3, -1, 2, true));
    EXPECT_EQ(all->windowTitle(), QStringLiteral("グラフ：全残高推移(月) 2024年1月 〜2024年12月_bk"));
    EXPECT_EQ(all->el("LblZanTitle")->Text, QStringLiteral("全残高"));
    // The note about negative debts belongs to liabilities alone, so the trend of everything goes
    // without it.
    EXPECT_TRUE(all->el("HelpStaticText")->Text.isEmpty());
}

// The old trend's right axis starts at the left axis's top and keeps its
// layout foot (362, above the x axis at 368); it repeats the left axis's
// captions 1 to 10 and no 0. The live trend runs it down to the left axis's
// foot and repeats the 0 too.
TEST_F(KeptTrendTest, OldTrendsRightAxisKeepsItsFootAndCaptionsOneToTen)
{
    const DateValue start(2024, 1, 1);
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "old" : "live");
        GraphWindow *w = newWindow();
        if (old) {
            ASSERT_TRUE(Kept::MakeGraphZandakaSuii_old(*w, start, start, 10, 1, 1, 1, 2));
        } else {
            // Gives the live trend the top and window height of the old one, so that the right
            // axes differ only in their foot and captions.
            BalanceTrend::Options o;
            o.axisTop = 47;
            o.windowHeight = 422;
            ASSERT_TRUE(
                BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, start, start, 10, 1, 1, 1, 2, true, false, 0, o));
        }
        const Kit::Element *ry = w->el("RYLine");
        EXPECT_EQ(ry->Y1, 47);
        EXPECT_EQ(ry->Y2, old ? 362 : 367);
        QStringList shown, left;
        // Runs to the last existing caption, not just to 10, so a surplus visible one would show
        // up in the comparison.
        for (int k = 0; k <= w->scene().upperBound("RDegreesCaption"); ++k) {
            const Kit::Element *r = w->el("RDegreesCaption", k);
            // Captions that are hidden or parked at a negative position are not seen by the user
            // and do not count.
            if (w->scene().isShown(*r) && r->Left >= 0)
                shown << QString::number(k) + ":" + r->Text;
            if (k <= 10)
                left << QString::number(k) + ":" + w->el("DegreesCaption", k)->Text;
        }
        // Each text starts with its index, so dropping the first item removes caption 0 and also
        // proves that the others sit at the same index on both axes.
        EXPECT_EQ(shown, old ? left.mid(1) : left);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// No scale floor: a series of zeros is no graph.
TEST_F(KeptTrendTest, AllZeroSeriesShowsNoData)
{
    execBook("UPDATE Sisan SET KaisiZandaka = 0");
    execBook("UPDATE Husai SET KaisiZandaka = 0");
    // The entries have to go as well, since they would move the balances away from zero.
    execBook("DELETE FROM VededData");
    const DateValue start(2024, 1, 1);
    for (int which = 0; which < 2; ++which) {
        GraphWindow *w = newWindow();
        ASSERT_TRUE(which == 0 ? Kept::MakeGraphZandakaSuii_old(*w, start, start, 10, 3, -3, -1, 2)
                               : Kept::MakeGraphZandakaSuii_bk(*w, start, start, 10, 3, -3, -1, 2, true));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("データなし")) << which;
        EXPECT_EQ(w->Width(), 510);
        EXPECT_EQ(w->Height(), 417);
        EXPECT_TRUE(w->el("lblnodata")->Visible);
        // No bar point was copied from the template, so nothing is drawn behind the no-data label.
        EXPECT_EQ(w->scene().upperBound("barPoint"), 0);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The live trend draws it on its 10,000 floor.
    GraphWindow *live = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*live, start, start, 10, 3, -3, -1, 2, true, false, 0));
    EXPECT_NE(live->windowTitle(), QStringLiteral("データなし"));
}

// One account's kind with no account (an ID below 1) is the whole class:
// every entry of the class, hidden accounts included, and no opening balance.
TEST_F(KeptTrendTest, AnAccountKindWithoutAnAccountSumsTheWholeClass)
{
    execBook("UPDATE Sisan SET Sakujo = 1 WHERE SisanID = 2");
    entry(20240111, 1, 2, 3, 1, 500); // into the hidden asset account
    struct Case {
        qint64 kind, id;
        QStringList balances; // 9, 10 and 11 January
    };
    // Starting on 9 January puts the first bar before both entries, so an opening balance counted
    // by mistake would show as 10,000 and not 0.
    const DateValue start(2024, 1, 9);
    // A zero said in the help reads 0.
    for (const Case &c : {Case{1, 0, {"0", "3,000", "3,500"}}, Case{1, -1, {"0", "3,000", "3,500"}},
                          Case{2, 0, {"0", "-3,000", "-3,000"}}}) {
        // The assets read 0, then 3,000 from the entry of 10 January, then 3,500 with the 500 in
        // the hidden account. The liabilities stay at -3,000 on the 11th, because that entry does
        // not touch them.
        GraphWindow *w = newWindow();
        ASSERT_TRUE(Kept::MakeGraphZandakaSuii_old(*w, start, start, 3, 1, c.kind, c.id, 2));
        QStringList got;
        for (int i = 1; i <= 3; ++i)
            got << w->strHelpBarRect[size_t(i)].section(QStringLiteral("時点 "), 1).chopped(1);
        EXPECT_EQ(got, c.balances) << c.kind << " " << c.id;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

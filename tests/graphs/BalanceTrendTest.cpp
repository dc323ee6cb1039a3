// The balance trend: period ends, series balances, scale, the drawn graph,
// paging, hover and clicks, and the balance panel's opener.
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QtMath>
#include <QSqlQuery>
#include <cstdlib>
#include <ctime>

#include "support/DamagedChart.h"
#include "support/BrokenRead.h"
#include "GraphFixture.h"
#include "platform/Keyboard.h"
#include "storage/DateModuleGlobals.h"
#include "ui/graphs/BalanceGraphsInstall.h"
#include "ui/graphs/BalanceSeries.h"
#include "ui/graphs/BalanceTrend.h"

namespace {

class Trend : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        App.BoolGraphHusaiPlus = false;
        App.BoolGraphZeroSita = false;
        App.SimeDoniti = 0;
        App.OnHelp = true;
        execBook("DELETE FROM Sisan");
        execBook("DELETE FROM Husai");
        asset(1, "現金", 10000, 0);
        asset(2, "普通預金", 100000, 0);
        asset(3, "へそくり", 7000, 1); // hidden
        debt(1, "カード", -20000, 0);
        debt(2, "古いローン", -3000, 1); // hidden
    }

    // The trend request of asset account 1.
    static BalanceGraphs::Request firstAssetTrend(const DateValue &start, qint64 periods, qint64 unit)
    {
        BalanceGraphs::Request r;
        r.kind = BalanceGraphs::Request::Kind::Trend;
        r.start = r.initialStart = start;
        r.periods = periods;
        r.unit = unit;
        r.code1 = 1;
        r.id1 = 1;
        return r;
    }
    static void asset(qint64 id, const QString &name, qint64 opening, int hidden)
    {
        execBook("INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, Sakujo) "
                 "VALUES (?, ?, 0, 1, 0, ?, ?, ?)",
                 {id, name, opening, id, hidden});
    }
    static void debt(qint64 id, const QString &name, qint64 opening, int hidden)
    {
        execBook("INSERT INTO Husai (HusaiID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, Sakujo) "
                 "VALUES (?, ?, 0, 1, 0, ?, ?, ?)",
                 {id, name, opening, id, hidden});
    }
    // Debit kari/kariID, credit kasi/kasiID.
    static void entry(qint64 date, qint64 kari, qint64 kariID, qint64 kasi, qint64 kasiID, qint64 amount)
    {
        execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1, "
                 "'', '')",
                 {date, kari, kariID, amount, kasi, kasiID, amount});
    }
    static QList<qint64> balances(qint64 kind, qint64 id, const QList<qint64> &ends, bool excludeHidden = true)
    {
        const auto r = BalanceSeries::seriesBalances(kind, id, ends, excludeHidden);
        EXPECT_TRUE(r.has_value());
        return r.value_or(QList<qint64>());
    }
    static QString ymd(const DateValue &d) { return DateModule::Get8KetaFromDate(d); }
    GraphWindow *trendWindow()
    {
        GraphWindow *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GraphWindow *>(w); g && g->isVisible() && g->GraphSyurui == 2)
                found = g;
        return found;
    }
};

TEST_F(Trend, PeriodEndsStepByCalendarUnits)
{
    struct Case {
        int simeBi;
        DateValue start;
        qint64 unit;
        int count;
        QStringList ends;
    } cases[] = {
        {25, DateValue(2024, 3, 25), 3, 2, {"20240325", "20240425"}},
        {25, DateValue(2024, 3, 26), 3, 2, {"20240425", "20240525"}},
        {0, DateValue(2024, 2, 10), 3, 2, {"20240229", "20240331"}},
        {0, DateValue(2024, 5, 3), 4, 2, {"20241231", "20251231"}},
        {0, DateValue(2024, 3, 13), 2, 3, {"20240313", "20240320", "20240327"}},
        {0, DateValue(2024, 3, 30, 13, 5, 0), 1, 3, {"20240330", "20240331", "20240401"}},
        {0, DateValue(2024, 10, 26), 1, 3, {"20241026", "20241027", "20241028"}},
    };
    // The steps must not depend on the zone: also across a daylight-saving
    // change of a European zone.
    const QByteArray oldTz = qgetenv("TZ");
    for (const char *tz : {"UTC", "Europe/Berlin"}) {
        qputenv("TZ", tz);
        tzset();
        for (const Case &c : cases) {
            App.SimeBi = c.simeBi;
            QStringList got;
            for (const DateValue &e : BalanceSeries::periodEnds(c.start, c.unit, c.count))
                got << ymd(e);
            EXPECT_EQ(got, c.ends) << tz << " " << ymd(c.start).toStdString();
        }
    }
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
    App.SimeBi = 0;
    EXPECT_EQ(BalanceSeries::periodEnds(DateValue(2024, 1, 1), 1, 0).size(), 1);
    EXPECT_EQ(BalanceSeries::periodEnds(DateValue(2024, 1, 1), 1, 75).size(), 60);
    // Month and year steps back from a month end stay in the target month.
    EXPECT_EQ(ymd(BalanceGraphs::trendStart(DateValue(2024, 1, 31), 3, 24)), "20220228");
    EXPECT_EQ(ymd(BalanceGraphs::trendStart(DateValue(2024, 2, 29), 4, 5)), "20200229");
    EXPECT_EQ(ymd(BalanceGraphs::trendStart(DateValue(2024, 2, 29), 4, 2)), "20230228");
}

TEST_F(Trend, SeriesBalancesByKindWithHiddenAccountsAndTheDebtFlip)
{
    entry(20240105, 1, 1, 3, 1, 5000);  // salary into cash
    entry(20240110, 4, 1, 2, 1, 12000); // card purchase
    entry(20240115, 1, 3, 3, 1, 1000);  // into the hidden asset
    entry(20240120, 2, 1, 1, 2, 20000); // card paid from the bank
    entry(20240201, 4, 1, 2, 2, 500);   // the hidden debt grows
    const QList<qint64> ends{20240101, 20240110, 20240131, 20240229};
    EXPECT_EQ(balances(1, 1, ends), (QList<qint64>{10000, 15000, 15000, 15000}));
    EXPECT_EQ(balances(1, 3, ends), (QList<qint64>{7000, 7000, 8000, 8000})); // own ID: counted
    EXPECT_EQ(balances(-1, -1, ends), (QList<qint64>{110000, 115000, 95000, 95000}));
    EXPECT_EQ(balances(-1, -1, ends, false), (QList<qint64>{117000, 122000, 103000, 103000}));
    EXPECT_EQ(balances(2, 1, ends), (QList<qint64>{-20000, -32000, -12000, -12000}));
    EXPECT_EQ(balances(-2, -1, ends), (QList<qint64>{-20000, -32000, -12000, -12000}));
    EXPECT_EQ(balances(-2, -1, ends, false), (QList<qint64>{-23000, -35000, -15000, -15500}));
    EXPECT_EQ(balances(-3, -1, ends), (QList<qint64>{90000, 83000, 83000, 83000}));
    EXPECT_EQ(balances(7, 1, ends), (QList<qint64>{0, 0, 0, 0}));

    // Assets 115,000 against debts of 60,000: net 55,000; the flip turns
    // only the debt series.
    execBook("DELETE FROM VededData");
    execBook("UPDATE Sisan SET KaisiZandaka = 15000 WHERE SisanID = 1");
    execBook("UPDATE Husai SET KaisiZandaka = -60000 WHERE HusaiID = 1");
    for (const bool plus : {false, true}) {
        App.BoolGraphHusaiPlus = plus;
        const DateValue d(2024, 6, 1);
        EXPECT_EQ(BalanceSeries::seriesBalanceAt(-1, -1, d, true), 115000);
        EXPECT_EQ(BalanceSeries::seriesBalanceAt(-2, -1, d, true), plus ? 60000 : -60000);
        EXPECT_EQ(BalanceSeries::seriesBalanceAt(2, 1, d, true), plus ? 60000 : -60000);
        EXPECT_EQ(BalanceSeries::seriesBalanceAt(-3, -1, d, true), 55000);
    }
}

// The series against a plain day-by-day sum of the same rows, for every kind,
// with the first period end before, on, just after and beyond movement days:
// the sum up to the first end and the shown days must meet without a gap or a
// day counted twice. The rows include a transfer inside a class, two rows on
// one day, rows of hidden accounts, a row without an account and a row of an
// account the book does not list (both count in the class totals).
TEST_F(Trend, SeriesBalancesMatchAPlainDailySumAcrossTheFirstPeriodEnd)
{
    struct Row {
        qint64 date, kari;
        QVariant kariID;
        qint64 kasi;
        QVariant kasiID;
        qint64 amount;
    };
    const QList<Row> rows{
        {20240105, 1, 1, 3, 1, 5000},  {20240105, 4, 1, 1, 2, 700},  {20240106, 1, QVariant(), 3, 1, 300},
        {20240106, 4, 1, 2, 1, 12000}, {20240108, 1, 3, 1, 1, 900},  {20240110, 1, 99, 3, 1, 40},
        {20240110, 2, 1, 1, 2, 8000},  {20240112, 1, 2, 1, 1, 1500}, {20240112, 4, 1, 2, 2, 250},
        {20240131, 2, 2, 1, 1, 100},   {20240201, 4, 1, 2, 1, 60},
    };
    for (const Row &r : rows)
        execBook("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) VALUES (?, ?, ?, ?, ?, ?, ?, '', 1, "
                 "'', '')",
                 {r.date, r.kari, r.kariID, r.amount, r.kasi, r.kasiID, r.amount});
    const QMap<std::pair<qint64, qint64>, qint64> openings{
        {{1, 1}, 10000}, {{1, 2}, 100000}, {{1, 3}, 7000}, {{2, 1}, -20000}, {{2, 2}, -3000}};
    const auto hidden = [](qint64 kanjo, const QVariant &id) {
        return !id.isNull() && ((kanjo == 1 && id.toLongLong() == 3) || (kanjo == 2 && id.toLongLong() == 2));
    };
    // Whether a side (class, account) belongs to the series.
    const auto inSeries = [&](qint64 kind, qint64 id, bool excludeHidden, qint64 kanjo, const QVariant &account) {
        if (kind > 0)
            return kanjo == kind && !account.isNull() && account.toLongLong() == id;
        const bool classOk = kind == -3 ? (kanjo == 1 || kanjo == 2) : kanjo == -kind;
        return classOk && !(excludeHidden && hidden(kanjo, account));
    };
    const auto plainBalance = [&](qint64 kind, qint64 id, bool excludeHidden, qint64 end) {
        qint64 b = 0;
        for (auto it = openings.cbegin(); it != openings.cend(); ++it)
            if (inSeries(kind, id, excludeHidden, it.key().first, it.key().second))
                b += it.value();
        for (const Row &r : rows) {
            if (r.date > end)
                continue;
            if (inSeries(kind, id, excludeHidden, r.kari, r.kariID))
                b += r.amount;
            if (inSeries(kind, id, excludeHidden, r.kasi, r.kasiID))
                b -= r.amount;
        }
        return b;
    };
    const auto days = [](const DateValue &from, int n) {
        QList<qint64> codes;
        DateValue d = from;
        for (int i = 0; i < n; ++i, d.addDays(1))
            codes << ymd(d).toLongLong();
        return codes;
    };
    const QList<QList<qint64>> endLists{
        days(DateValue(2024, 1, 1), 40),                                 // first end before every movement
        days(DateValue(2024, 1, 5), 10),                                 // on the first movement day
        days(DateValue(2024, 1, 6), 7),                                  // on a day with movements before it
        days(DateValue(2024, 1, 7), 6),                                  // the day after
        days(DateValue(2024, 1, 12), 1),                                 // one end, on a movement day
        {20240105, 20240131, 20240229},                                  // month-like gaps, ends on movement days
        {20240110, 20240112, 20240201},  days(DateValue(2024, 3, 1), 3), // after every movement
    };
    const struct {
        qint64 kind, id;
    } series[] = {{1, 1}, {1, 2}, {1, 3}, {1, 99}, {2, 1}, {2, 2}, {-1, -1}, {-2, -1}, {-3, -1}};
    for (const auto &s : series)
        for (const bool excludeHidden : {true, false})
            for (const QList<qint64> &ends : endLists) {
                QList<qint64> want;
                for (const qint64 e : ends)
                    want << plainBalance(s.kind, s.id, excludeHidden, e);
                EXPECT_EQ(balances(s.kind, s.id, ends, excludeHidden), want)
                    << s.kind << "/" << s.id << " hidden out " << excludeHidden << " from " << ends.first();
            }
}

TEST_F(Trend, ScaleRoundsAndNeverShrinksBelowTheMinimum)
{
    auto s = BalanceSeries::scaleOf({0, 0, 0}, 0, 320);
    EXPECT_EQ(s.H, 10000);
    EXPECT_EQ(s.S, 10000);
    EXPECT_EQ(s.G, 1000);
    EXPECT_DOUBLE_EQ(s.U, 0.032);
    EXPECT_FALSE(s.belowZero);
    s = BalanceSeries::scaleOf({120, -30}, 0, 320);
    EXPECT_EQ(s.H, 150);
    EXPECT_EQ(s.L, 30);
    EXPECT_EQ(s.S, 150);
    EXPECT_EQ(s.G, 15);
    EXPECT_TRUE(s.belowZero);
    s = BalanceSeries::scaleOf({120, 300}, 5000, 320);
    EXPECT_EQ(s.S, 5000);
    EXPECT_EQ(s.L, 5000);
}

TEST_F(Trend, DayGraphGeometryKeysBandsAndTitle)
{
    entry(20240305, 1, 1, 3, 1, 2500);
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2024, 2, 20), DateValue(2024, 2, 20), 31, 1,
                                                            1, 1, 1, true, false, 0));
    for (int i = 1; i <= 31; ++i)
        EXPECT_EQ(w->el("BarRectangle", i)->Left, 88 + 32 * (i - 1));
    EXPECT_EQ(w->el("XLine")->X2, 1080);
    EXPECT_EQ(w->el("RYLine")->X1, 1080);
    EXPECT_EQ(w->strHelpBarRect[1], "2024<kugiri>2<kugiri>20日 時点 10,000円");
    EXPECT_EQ(w->strHelpBarRect[15], "2024<kugiri>3<kugiri>5日 時点 12,500円");
    EXPECT_TRUE(w->strHelpBarRect[32].isEmpty());
    EXPECT_EQ(w->el("MonthCaption", 10)->Text, "29");
    EXPECT_EQ(w->el("MonthCaption", 11)->Text, "1");
    // February closes at period 11 (1 March): band 2 from the axis, captioned.
    EXPECT_EQ(w->el("RectZandakaBack", 2)->Left, 77);
    EXPECT_EQ(w->el("RectZandakaBack", 2)->FillColor, QColor(0xEE, 0xE0, 0xCD));
    EXPECT_EQ(w->el("YearCaption", 1)->Text, "2月");
    EXPECT_EQ(w->el("YearCaption", 1)->Top, 408);
    // March is closed after the loop in the window background.
    EXPECT_EQ(w->el("YearCaption", 2)->Text, "3月");
    EXPECT_EQ(w->el("RectZandakaBack", 3)->FillColor, QColor(0xEF, 0xED, 0xEB));
    EXPECT_EQ(w->el("LblZanTitle")->Text, "現金");
    EXPECT_EQ(w->windowTitle(), "グラフ：現金(資産)残高推移(日) 2024年2月20日（火） 〜2024年3月21日（木）");
    EXPECT_EQ(w->GraphSyurui, 2);
    EXPECT_EQ(w->GraphKamoku, 1);
    EXPECT_EQ(w->zanteiMax, 15000);
    EXPECT_EQ(w->el("BtnCenter")->Text, "-");
    // Points and hover columns around them.
    const Kit::Element *p = w->el("barPoint", 1);
    EXPECT_EQ(p->Width, 9);
    EXPECT_EQ(p->Left, 88 + 10 - 4);
    const Kit::Element *h = w->el("KakusiRectangle", 1);
    EXPECT_EQ(h->Left, p->Left - 7);
    EXPECT_EQ(h->Width, 23);
    EXPECT_EQ(h->Height, 110);
    EXPECT_FALSE(w->el("BarRectangle", 1)->Visible);
}

TEST_F(Trend, WideLayoutYearCaptionsAndTitlesWithPlus)
{
    App.BoolGraphHusaiPlus = true;
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2023, 1, 1), DateValue(2023, 1, 1), 5, 4, -3,
                                                            -1, 1, true, false, 0));
    EXPECT_EQ(w->el("BarRectangle", 1)->Width, 50);
    EXPECT_EQ(w->el("BarRectangle", 2)->Left, 76 + 30 + 80);
    EXPECT_EQ(w->el("MonthCaption", 2)->Text, "2024");
    EXPECT_EQ(w->el("LblZanTitle")->Text, "全残高");
    EXPECT_EQ(w->windowTitle(), "グラフ：全口座残高推移(年) 2023年 〜2027年 +");
    App.BoolGraphHusaiPlus = false;
    GraphWindow *m = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*m, DateValue(2023, 11, 5), DateValue(2023, 11, 5), 14, 3,
                                                            -2, -1, 1, true, false, 0));
    EXPECT_EQ(m->el("MonthCaption", 3)->Text, "1");
    EXPECT_EQ(m->el("YearCaption", 1)->Text, "2023");
    EXPECT_EQ(m->windowTitle(), "グラフ：全負債残高推移(月) 2023年11月 〜2024年12月");
}

TEST_F(Trend, BelowZeroLaysTheZeroLineAndHangsNegativePoints)
{
    // 1,000 at the start, then -5,000: labels from 1,250 down, zero on line 8.
    execBook("UPDATE Sisan SET KaisiZandaka = 1000 WHERE SisanID = 1");
    entry(20240102, 4, 1, 1, 1, 6000);
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2024, 1, 1), DateValue(2024, 1, 1), 3, 1, 1,
                                                            1, 1, true, false, 0));
    EXPECT_EQ(w->ZeroIti, 8);
    EXPECT_DOUBLE_EQ(w->HenkanHeight, 0.8);
    EXPECT_DOUBLE_EQ(w->el("XaLine", 8)->Y1, 123);
    EXPECT_EQ(w->el("DegreesCaption", 10)->Text, "1,250");
    // A negative point lies below the zero line, not on the x axis.
    const Kit::Element *neg = w->el("barPoint", 2);
    EXPECT_GT(neg->Top + 4, 123);
    EXPECT_LT(neg->Top + 4, 380);
    const Kit::Element *pos = w->el("barPoint", 1);
    EXPECT_LT(pos->Top + 4, 123);
    EXPECT_EQ(w->el("XaLine", 8)->BorderColor, AppearanceModule::GraphTrendDeColor);
}

TEST_F(Trend, PeriodsBeforeTheFirstTransactionAreHidden)
{
    entry(20240110, 1, 2, 3, 1, 1000);
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2024, 1, 5), DateValue(2024, 1, 5), 10, 1, 1,
                                                            2, 1, true, false, 0));
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(w->el("barPoint", i)->Visible) << i;
    EXPECT_TRUE(w->el("barPoint", 5)->Visible); // the lead-in point
    EXPECT_TRUE(w->el("barPoint", 6)->Visible);
    // The label stands at the last hidden point before the line begins.
    EXPECT_EQ(w->el("lblHanyo", 1)->Left, w->el("barPoint", 4)->Left);
    GraphWindow *none = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*none, DateValue(2023, 1, 5), DateValue(2023, 1, 5), 10, 1,
                                                            1, 2, 1, true, false, 0));
    EXPECT_EQ(none->el("lblHanyo", 1)->Text, "普通預金：データなし");
    EXPECT_EQ(none->el("lblHanyo", 1)->Width, 300);
}

TEST_F(Trend, ArrowsPageAndTheCentreReturns)
{
    GraphWindow *w = BalanceGraphsInstall::open(firstAssetTrend(DateValue(2024, 3, 1), 10, 1));
    ASSERT_TRUE(w);
    w->el("BtnLeftArrow")->onMouseDown(*w->el("BtnLeftArrow"), 1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GraphWindow *back = trendWindow();
    ASSERT_TRUE(back);
    EXPECT_EQ(ymd(back->GraphKaisibi), "20240220");
    EXPECT_EQ(ymd(back->GraphTousyoKaisibi), "20240301");
    EXPECT_EQ(back->el("BtnCenter")->Text, "●");
    EXPECT_EQ(back->GraphKamoku, 1);
    back->el("BtnCenter")->onMouseDown(*back->el("BtnCenter"), 1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GraphWindow *home = trendWindow();
    ASSERT_TRUE(home);
    EXPECT_EQ(ymd(home->GraphKaisibi), "20240301");
    EXPECT_EQ(home->el("BtnCenter")->Text, "-");
    {
        // Shift builds the same page again.
        Platform::HeldKeys shift(Qt::ShiftModifier);
        home->el("BtnRightArrow")->onMouseDown(*home->el("BtnRightArrow"), 1, 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(trendWindow());
    EXPECT_EQ(ymd(trendWindow()->GraphKaisibi), "20240301");
}

// With the accounting month closing on the 28th, a page of two months from
// 2027-04-30 (the month of 04-29..05-28) goes back to the two months before
// it: 03-01..03-28 and 03-29..04-28, never into February's month; forward
// again, to a day of 04-29..05-28.
TEST_F(Trend, ArrowsPageByAccountingMonths)
{
    const qint64 closingDay = App.SimeBi;
    App.SimeBi = 28;
    GraphWindow *w = BalanceGraphsInstall::open(firstAssetTrend(DateValue(2027, 4, 30), 2, 3));
    ASSERT_TRUE(w);
    w->el("BtnLeftArrow")->onMouseDown(*w->el("BtnLeftArrow"), 1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(trendWindow());
    EXPECT_EQ(ymd(trendWindow()->GraphKaisibi), "20270301");
    trendWindow()->el("BtnRightArrow")->onMouseDown(*trendWindow()->el("BtnRightArrow"), 1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(trendWindow());
    EXPECT_EQ(ymd(trendWindow()->GraphKaisibi), "20270501");
    App.SimeBi = closingDay;
}

TEST_F(Trend, HoverShowsThePeriodAndAShiftClickTurnsTheMainPage)
{
    DateValue jumped;
    GraphHooks::jumpToDay = [&jumped](const DateValue &d) { jumped = d; };
    entry(20240101, 1, 1, 3, 1, 3000);
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2024, 3, 1), DateValue(2024, 3, 1), 10, 1, -3,
                                                            -1, 1, true, false, 0));
    Kit::Element *h = w->el("KakusiRectangle", 3);
    h->onMouseMove(*h, 5, 5);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2024年3月 3日 時点 93,000円");
    EXPECT_EQ(w->el("barPoint", 3)->FillColor, QColor(0xFF, 0, 0));
    EXPECT_EQ(w->el("HelpStaticText")->Text,
              "クリックすると、2024年3月 3日 時点 93,000円の口座内訳円グラフを開きます。");
    h->onMouseExit(*h);
    EXPECT_EQ(w->el("barPoint", 3)->FillColor, w->ColorBar1);
    {
        Platform::HeldKeys shift(Qt::ShiftModifier);
        h->onMouseDown(*h, 5, 5);
    }
    EXPECT_EQ(ymd(jumped), "20240303");
}

TEST_F(Trend, TheGraphWindowsMenuItemsAndThePanelOpenerDrawTrends)
{
    App.ZanGraphKaisu = {0, 31, 26, 24, 5};
    DateModule::NowPagedate = DateValue(2024, 6, 15);
    GraphWindow *host = newWindow();
    EXPECT_TRUE(host->_MZandakaSuiiGraph_Action(3));
    GraphWindow *w = trendWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "グラフ：全口座残高推移(月) 2022年7月 〜2024年6月");
    ASSERT_TRUE(MainOpeners::openers().openBalanceGraph);
    BalanceGraphs::Request r;
    r.kind = BalanceGraphs::Request::Kind::Trend;
    r.start = r.initialStart = BalanceGraphs::trendStart(DateValue(2024, 6, 15), 1, 31);
    r.periods = 31;
    r.unit = 1;
    r.code1 = -1;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainOpeners::openers().openBalanceGraph(r);
    ASSERT_TRUE(trendWindow());
    EXPECT_EQ(trendWindow()->windowTitle(), "グラフ：全資産残高推移(日) 2024年5月16日（木） 〜2024年6月15日（土）");
}

TEST_F(Trend, ShiftAsksTheCountAndTakesOnlyTwoToSixty)
{
    App.ZanGraphKaisu = {0, 31, 26, 24, 5};
    DateModule::NowPagedate = DateValue(2024, 6, 15);
    struct Case {
        QString answer;
        qint64 count;
    } cases[] = {{"12", 12}, {"1", 12}, {"61", 12}, {"2.5", 12}, {"abc", 12}, {"60", 60}, {"2", 2}};
    GraphWindow *host = newWindow();
    for (const Case &c : cases) {
        Kit::Script::push(Kit::Script::typeAndPress(c.answer, "OK"));
        {
            Platform::HeldKeys shift(Qt::ShiftModifier);
            EXPECT_TRUE(host->_MZandakaSuiiGraph_Action(3));
        }
        EXPECT_EQ(App.ZanGraphKaisu[3], c.count) << c.answer.toStdString();
    }
    EXPECT_TRUE(Kit::Script::unexpected().isEmpty());
    EXPECT_EQ(Kit::Script::shown().first(), "残高表示回数の変更");
}

TEST_F(Trend, WeekBandsSixtyPeriodsAndAFirstDayStart)
{
    // Weeks ending on Sunday 10 March 2024.
    GraphWindow *w = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2024, 3, 10), DateValue(2024, 3, 10), 10, 2,
                                                            -3, -1, 1, true, false, 0));
    QStringList days;
    for (int i = 1; i <= 10; ++i)
        days << w->el("MonthCaption", i)->Text;
    EXPECT_EQ(days.join(' '), "10 17 24 31 7 14 21 28 5 12");
    const Kit::Element *b2 = w->el("RectZandakaBack", 2);
    const Kit::Element *c4 = w->el("MonthCaption", 4);
    EXPECT_EQ(b2->Left, 77);
    EXPECT_EQ(b2->Left + b2->Width, c4->Left + c4->Width);
    EXPECT_EQ(b2->FillColor, QColor(0xEE, 0xE0, 0xCD));
    EXPECT_EQ(w->el("YearCaption", 1)->Text, "2024年 3月");
    EXPECT_EQ(w->el("YearCaption", 2)->Text, "4月");
    EXPECT_EQ(w->el("RectZandakaBack", 3)->FillColor, QColor(0xEF, 0xED, 0xEB));
    EXPECT_EQ(w->windowTitle(), "グラフ：全口座残高推移(週) 2024年3月10日（日） 〜2024年5月12日（日）");

    // Sixty days: the x axis ends one gap after bar 60.
    GraphWindow *l = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*l, DateValue(2024, 1, 1), DateValue(2024, 1, 1), 60, 1, -3,
                                                            -1, 1, true, false, 0));
    EXPECT_EQ(l->el("BarRectangle", 60)->Left, 88 + 32 * 59);
    EXPECT_EQ(l->el("XLine")->X2, 88 + 32 * 59 + 20 + 12);
    EXPECT_EQ(l->strHelpBarRect[60], "2024<kugiri>2<kugiri>29日 時点 90,000円");
    EXPECT_TRUE(l->strHelpBarRect[61].isEmpty());
    // Period 1 on the 1st: band 2 becomes the thin strip up to band 3.
    EXPECT_EQ(l->el("RectZandakaBack", 2)->Left, 77);
    EXPECT_EQ(l->el("RectZandakaBack", 2)->Width, 5);
    EXPECT_EQ(l->el("RectZandakaBack", 2)->FillColor, QColor(0xEF, 0xED, 0xEB));
    EXPECT_EQ(l->el("YearCaption", 1)->Text, "2024年 1月");
}

TEST_F(Trend, MonthPagingClampsAndPopupsAnchorAtThePoint)
{
    entry(20200101, 1, 1, 3, 1, 0);
    GraphWindow *w = BalanceGraphsInstall::open(firstAssetTrend(DateValue(2024, 3, 31), 1, 3));
    ASSERT_TRUE(w);
    // The popup of a period: right of the point by a fifth of the pointer's
    // x, above it when the pointer is lower than the point's top.
    GraphWindow *wide = newWindow();
    ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*wide, DateValue(2024, 3, 1), DateValue(2024, 3, 1), 20, 1,
                                                            1, 1, 1, true, false, 0));
    Kit::Element *col = wide->el("KakusiRectangle", 2);
    const Kit::Element *p = wide->el("barPoint", 2);
    col->onMouseMove(*col, 50, 100);
    const Kit::Element *mini = wide->el("lblMiniHelp", 1);
    EXPECT_EQ(mini->Text, "2024年3月 2日 時点 10,000円");
    EXPECT_EQ(mini->Left, p->Left + p->Width + 10 - 20);
    EXPECT_EQ(mini->Top, p->Top - 5 - 20);
    col->onMouseMove(*col, 50, 20); // pointer above the point: popup below
    EXPECT_EQ(mini->Top, p->Top + p->Height + 1);
    wide->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->el("BtnLeftArrow")->onMouseDown(*w->el("BtnLeftArrow"), 1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(trendWindow());
    EXPECT_EQ(ymd(trendWindow()->GraphKaisibi), "20240229");
    // A key in the sub-unit mode still gives its day.
    EXPECT_EQ(ymd(GraphWindow::DateOfHelpKey("2024<kugiri>3<kugiri>1日 時点 1,234.50円")), "20240301");
}

// Balances at the limit of the amounts: 5,000 entries a day into the cash
// account run past the 64-bit range on the second day. That period and the
// ones after it have no point and no line, and their help says 計算不能; a
// control account of 100 entries reads its whole balance.
TEST_F(Trend, BalancesBeyondTheRangeHaveNoPoint)
{
    execBook("UPDATE Sisan SET KaisiZandaka = 0");
    bulkEntries(5000, 20240101, 1, 1, 3, 1);
    bulkEntries(5000, 20240102, 1, 1, 3, 1);
    bulkEntries(100, 20240101, 1, 2, 3, 1);
    GraphWindow *w = BalanceGraphsInstall::open(firstAssetTrend(DateValue(2024, 1, 1), 3, 1));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->strHelpBarRect[1], "2024<kugiri>1<kugiri>1日 時点 4,999,999,999,999,995,000円");
    EXPECT_EQ(w->strHelpBarRect[2], "2024<kugiri>1<kugiri>2日 時点 計算不能");
    EXPECT_EQ(w->strHelpBarRect[3], "2024<kugiri>1<kugiri>3日 時点 計算不能");
    EXPECT_TRUE(w->el("barPoint", 1)->Visible);
    for (int i = 2; i <= 3; ++i) {
        EXPECT_FALSE(w->el("barPoint", i)->Visible) << i;
        EXPECT_FALSE(w->el("barLine", i)->Visible) << i;
        EXPECT_EQ(w->el("BarRectangle", i)->Height, 0) << i;
    }
    // The scale is the first point's.
    EXPECT_EQ(w->zanteiMax, 5'000'000'000'000'000'000);
    // Told once, not again when the window repaints; the period's help
    // still shows under the pointer.
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
    w->grab();
    Kit::Element *h = w->el("KakusiRectangle", 2);
    h->onMouseMove(*h, 5, 5);
    EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, "2024年1月 2日 時点 計算不能");
    EXPECT_TRUE(w->el("lblMiniHelp", 1)->Visible);
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());

    Platform::recordedMessages().clear();
    BalanceGraphs::Request control = firstAssetTrend(DateValue(2024, 1, 1), 3, 1);
    control.id1 = 2;
    GraphWindow *c = BalanceGraphsInstall::open(control);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->strHelpBarRect[3], "2024<kugiri>1<kugiri>3日 時点 99,999,999,999,999,900円");
    EXPECT_TRUE(messagesAfterTurn().isEmpty());
}

// A day whose sum the database cannot form (9,224 entries at the limit)
// stops the rows of the later days: the series is not drawn from the days
// before it, and the user is told once.
TEST_F(Trend, ADaySumTheDatabaseCannotFormGivesNoGraph)
{
    entry(20240102, 1, 1, 3, 1, 1000);
    bulkEntries(9224, 20240103, 1, 1, 3, 1);
    Platform::recordedMessages().clear();
    EXPECT_FALSE(BalanceSeries::seriesBalances(1, 1, {20240101, 20240102, 20240103}, true).has_value());
    EXPECT_EQ(BalanceGraphsInstall::open(firstAssetTrend(DateValue(2024, 1, 1), 3, 1)), nullptr);
    EXPECT_EQ(messagesAfterTurn(), oneTotalBox());
}

TEST_F(Trend, UnreadableBalancesGiveNoSeriesAndNoGraph)
{
    const QList<qint64> ends{20240301, 20240302};
    execBook("ALTER TABLE VededData RENAME TO VededDataGone");
    Platform::recordedMessages().clear();
    EXPECT_FALSE(BalanceSeries::seriesBalances(-3, -1, ends, true).has_value());
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains("VededData"));

    Platform::recordedMessages().clear();
    EXPECT_EQ(BalanceGraphsInstall::open(firstAssetTrend(DateValue(2024, 3, 1), 10, 1)), nullptr);
    EXPECT_EQ(shownMessages().size(), 1);
    execBook("ALTER TABLE VededDataGone RENAME TO VededData");

    // The opening balances of the class.
    execBook("ALTER TABLE Husai RENAME TO HusaiGone");
    Platform::recordedMessages().clear();
    EXPECT_FALSE(BalanceSeries::seriesBalances(-2, -1, ends, true).has_value());
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].contains("Husai"));
    execBook("ALTER TABLE HusaiGone RENAME TO Husai");
}

} // namespace

namespace {

void mouseAt(Kit::SceneView *v, QPoint p, bool press)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &move);
    if (press) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(v, &down);
    }
}

// Through the view: the pointer over a point, on the segment through it and
// at the ends of the column reaches the period's column; a click there opens
// the balance breakdown. Daily and monthly trends alike.
TEST_F(Trend, TheMouseOverAPeriodReachesItsColumnThroughTheView)
{
    entry(20240101, 1, 1, 3, 1, 3000);
    entry(20240305, 1, 1, 3, 1, 4000);
    for (const qint64 unit : {1, 3}) {
        SCOPED_TRACE(unit);
        GraphWindow *w = BalanceGraphsInstall::open(firstAssetTrend(DateValue(2024, 3, 1), 10, unit));
        ASSERT_TRUE(w);
        const Kit::Element *p = w->el("barPoint", 3);
        const Kit::Element *col = w->el("KakusiRectangle", 3);
        const int cx = p->Left + 4;
        const QString help = GraphWindow::HenkanHelp(w->strHelpBarRect[3]);
        ASSERT_FALSE(help.isEmpty());
        for (const int y : {p->Top + 4, col->Top + 2, col->Top + col->Height - 2}) {
            SCOPED_TRACE(y);
            const Kit::Element *hit = w->scene().hitTest(QPoint(cx, y));
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->name.toStdString() + std::to_string(hit->index), "KakusiRectangle3");
        }
        // The series name beside the first point lies over its column.
        const Kit::Element *name = w->el("lblHanyo", 1);
        ASSERT_TRUE(name && name->Visible);
        const Kit::Element *first = w->el("barPoint", 1);
        const Kit::Element *hit = w->scene().hitTest(QPoint(first->Left + 4, name->Top + name->Height / 2));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->name.toStdString() + std::to_string(hit->index), "KakusiRectangle1");
        mouseAt(w->view(), QPoint(cx, p->Top + 4), false);
        mouseAt(w->view(), QPoint(cx + 1, p->Top + 3), false);
        EXPECT_EQ(w->el("lblMiniHelp", 1)->Text, help);
        EXPECT_EQ(w->el("barPoint", 3)->FillColor, w->ColorBarKyoutyou);
        // Along the segment into the next period's point.
        const Kit::Element *p4 = w->el("barPoint", 4);
        mouseAt(w->view(), QPoint(p4->Left + 4, p4->Top + 4), false);
        EXPECT_EQ(w->el("barPoint", 3)->FillColor, w->ColorBar1);
        EXPECT_EQ(w->el("barPoint", 4)->FillColor, w->ColorBarKyoutyou);
        const auto graphs = [] {
            int n = 0;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *g = qobject_cast<GraphWindow *>(t); g && g->isVisible())
                    ++n;
            return n;
        };
        const int before = graphs();
        mouseAt(w->view(), QPoint(p4->Left + 4, p4->Top + 4), true);
        EXPECT_EQ(graphs(), before + 1);
    }
}

} // namespace

namespace {

// The period buttons under the mouse, through the view: each lights up and
// explains itself while the pointer is on it, and leaving restores the colour
// and the default help; the centre is quiet on the first page, and its
// pressed colour there ends when the pointer leaves.
TEST_F(Trend, ThePeriodButtonsLightUpAndExplainThemselves)
{
    GraphWindow *first = BalanceGraphsInstall::open(firstAssetTrend(DateValue(2024, 3, 1), 10, 1));
    ASSERT_TRUE(first);
    first->el("BtnLeftArrow")->onMouseDown(*first->el("BtnLeftArrow"), 1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GraphWindow *w = trendWindow();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->el("BtnCenter")->Text, "●");
    const QString defaultHelp = w->txtDefaultHelp();
    ASSERT_FALSE(defaultHelp.isEmpty());
    const auto centre = [](const Kit::Element *e) { return QPoint(e->Left + e->Width / 2, e->Top + e->Height / 2); };
    const QPoint away(5, w->Height() - 5);
    ASSERT_EQ(w->scene().hitTest(away), nullptr);
    struct Case {
        const char *button;
        const char *help;
    };
    for (const bool onHelp : {true, false}) {
        App.OnHelp = onHelp;
        for (const Case &c : {Case{"BtnLeftArrow", "前期間のグラフを開きます。"},
                              Case{"BtnCenter", "当初表示されていた期間のグラフを開きます。"},
                              Case{"BtnRightArrow", "翌期間のグラフを開きます。"}}) {
            SCOPED_TRACE(std::string(c.button) + (onHelp ? " help on" : " help off"));
            Kit::Element *b = w->el(c.button);
            // No hover column of a high last point lies over a button.
            ASSERT_EQ(w->scene().hitTest(centre(b)), b);
            w->el("HelpStaticText")->Text = defaultHelp;
            mouseAt(w->view(), centre(b), false);
            EXPECT_EQ(b->TextColor, AppearanceModule::MouseEnterColor);
            EXPECT_EQ(w->el("HelpStaticText")->Text, onHelp ? QString::fromUtf8(c.help) : defaultHelp);
            mouseAt(w->view(), away, false);
            EXPECT_EQ(b->TextColor, AppearanceModule::MainFontColor);
            EXPECT_EQ(w->el("HelpStaticText")->Text, defaultHelp);
        }
    }
    App.OnHelp = true;

    // The first page: the centre shows "-", entering it changes nothing and a
    // press opens nothing; its pressed colour lasts until the pointer leaves.
    w->el("BtnCenter")->onMouseDown(*w->el("BtnCenter"), 1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GraphWindow *home = trendWindow();
    ASSERT_TRUE(home);
    Kit::Element *c = home->el("BtnCenter");
    ASSERT_EQ(c->Text, "-");
    const QColor before = c->TextColor;
    home->el("HelpStaticText")->Text = defaultHelp;
    mouseAt(home->view(), centre(c), false);
    EXPECT_EQ(c->TextColor, before);
    EXPECT_EQ(home->el("HelpStaticText")->Text, defaultHelp);
    mouseAt(home->view(), centre(c), true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trendWindow(), home) << "nothing opened";
    EXPECT_EQ(c->TextColor, AppearanceModule::MouseDownColor);
    mouseAt(home->view(), centre(c) + QPoint(1, 0), false);
    EXPECT_EQ(c->TextColor, AppearanceModule::MouseDownColor) << "still on the button";
    mouseAt(home->view(), away, false);
    EXPECT_EQ(c->TextColor, AppearanceModule::MainFontColor);
}

} // namespace

namespace {

// Every axis caption lies wholly inside the window: large balances, negative
// ones most of all, widen the left margin by what their longest caption
// needs; small ones keep the design's axis at 76.
TEST_F(Trend, AxisCaptionsLieWithinTheWindow)
{
    struct Case {
        qint64 opening;  // of asset account 1
        bool designAxis; // the left axis stays where the design puts it
    };
    for (const Case &c : {Case{-187500000, false}, Case{-1875000000000, false}, Case{187500000000, false},
                          Case{-50000, true}, Case{1200000, true}}) {
        SCOPED_TRACE(c.opening);
        execBook("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1", {c.opening});
        entry(20100105, 1, 1, 3, 1, 40000);
        GraphWindow *w = newWindow();
        ASSERT_TRUE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2005, 1, 1), DateValue(2005, 1, 1), 20, 4,
                                                                1, 1, 1, true, false, 0));
        const QString lowest = w->el("DegreesCaption")->Text;
        EXPECT_EQ(lowest.startsWith('-'), c.opening < 0) << lowest.toStdString();
        for (const char *name : {"DegreesCaption", "RDegreesCaption"})
            for (int i = 0; i <= 10; ++i) {
                const Kit::Element *e = w->el(name, i);
                ASSERT_TRUE(e);
                if (!w->scene().isShown(*e))
                    continue;
                const int advance = qCeil(QFontMetricsF(e->font()).horizontalAdvance(e->Text));
                const int left = e->alignment & Qt::AlignRight ? e->Left + e->Width - advance : e->Left;
                EXPECT_GE(left, 0) << name << i << " " << e->Text.toStdString();
                EXPECT_LE(left + advance, w->Width()) << name << i << " " << e->Text.toStdString();
            }
        EXPECT_EQ(w->el("YLine")->X1 == 76, c.designAxis) << w->el("YLine")->X1;
        // The plot follows its axis.
        EXPECT_EQ(w->el("XLine")->X1, w->el("YLine")->X1);
        EXPECT_GT(w->el("BarRectangle", 1)->Left, w->el("YLine")->X1);
        execBook("DELETE FROM VededData");
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A balance read at a period's end is the balance of that day: the days
// between two ends may pass the range (9,223 incomes at the limit on 10 May,
// 1,000 expenses on 11 May), and only an end whose own balance passes it
// fails, said once.
TEST_F(Trend, OnlyAPeriodEndWhoseBalanceLeavesTheRangeFails)
{
    constexpr qint64 limit = TomekariApp::MaxKingaku;
    execBook("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1", {limit});
    execBook("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10223) "
             "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
             "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
             "SELECT CASE WHEN i <= 9223 THEN 20240510 ELSE 20240511 END, CASE WHEN i <= 9223 THEN 1 ELSE 4 END, 1, "
             "?, CASE WHEN i <= 9223 THEN 3 ELSE 1 END, 1, ?, '', 1 FROM n",
             {limit, limit});
    const qint64 fits = 8'223'999'999'999'991'776;
    const qint64 failed = TomekariApp::KeisanHuno;
    const struct {
        const char *what;
        QList<qint64> ends;
        QList<qint64> want;
        qsizetype boxes;
    } cases[] = {
        {"by day", {20240509, 20240510, 20240511, 20240512}, {limit, failed, fits, fits}, 1},
        {"by month", {20240430, 20240531, 20240630}, {limit, fits, fits}, 0},
        {"from the day after", {20240511, 20240531}, {fits, fits}, 0},
    };
    for (const auto &c : cases) {
        for (const qint64 kind : {1, -1}) { // the account, and the shown assets
            Platform::recordedMessages().clear();
            QList<qint64> want = c.want;
            if (kind == -1) // 普通預金's opening balance beside it
                for (qint64 &w : want)
                    if (w != failed)
                        w += 100000;
            EXPECT_EQ(balances(kind, 1, c.ends), want) << c.what << " " << kind;
            QCoreApplication::processEvents();
            EXPECT_EQ(Platform::recordedMessages().size(), c.boxes) << c.what << " " << kind;
        }
    }
}

// An account whose name cannot be read titles no graph: none is built and
// the failure is said once.
TEST_F(Trend, AnAccountThatCannotBeReadBuildsNoGraph)
{
    ASSERT_TRUE(DamagedChart::AddMany(1, 600, 101));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    const QList<qint64> lost = DamagedChart::Unreadable(1, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    Platform::recordedMessages().clear();
    GraphWindow *w = newWindow();
    EXPECT_FALSE(BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(2024, 2, 20), DateValue(2024, 2, 20), 31, 1,
                                                             1, lost.first(), 1, false, false, 0));
    QStringList shown = ShownBoxes::thisTurn();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("malformed）"))) << shown.first().toStdString();
    GraphWindow *two = newWindow();
    EXPECT_FALSE(BalanceTrend::MakeGraphZandakaSuii_2koumoku(*two, DateValue(2024, 2, 20), DateValue(2024, 2, 20), 31,
                                                             1, -3, 1, 0, lost.first(), 3, false, true, 0));
    shown = ShownBoxes::thisTurn();
    ASSERT_EQ(shown.size(), 1);
}

} // namespace

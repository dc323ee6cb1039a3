// Where a month or year balance trend starts: whatever the closing day, the
// trend asked for n periods ending with the period that holds a date shows
// exactly n periods and its last one holds that date; also as the weekly
// summary's trend commands draw it.
#include "reports/ReportsFixture.h"
#include "core/DateModule.h"
#include "ui/graphs/BalanceSeries.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/graphs/GraphsInstall.h"
#include "ui/main/BalanceGraphs.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

QString ymd(const DateValue &d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.Year(), 4, 10, QLatin1Char('0'))
        .arg(d.Month(), 2, 10, QLatin1Char('0'))
        .arg(d.Day(), 2, 10, QLatin1Char('0'));
}

// Every day from first to last.
QList<DateValue> days(DateValue first, const DateValue &last)
{
    QList<DateValue> out;
    for (; first.DayNumber() <= last.DayNumber(); first.addDays(1))
        out.append(first);
    return out;
}

// Week ends around the turn of the year, the end of February in a leap and a
// common year, and the end of July, where a month end falls after day 28.
QList<DateValue> weekEnds()
{
    QList<DateValue> d = days(DateValue(2026, 12, 29), DateValue(2027, 1, 31));
    d += days(DateValue(2023, 12, 29), DateValue(2024, 1, 31));
    d += days(DateValue(2024, 2, 26), DateValue(2024, 3, 2));
    d += days(DateValue(2023, 2, 26), DateValue(2023, 3, 2));
    d += days(DateValue(2023, 7, 28), DateValue(2023, 8, 1));
    d += days(DateValue(2024, 7, 28), DateValue(2024, 8, 1));
    return d;
}

// The last day of the accounting month or year holding d.
DateValue periodEndOf(const DateValue &d, qint64 unit)
{
    if (unit == 4)
        return DateModule::GetFinishNendo(DateModule::GetNendo(d));
    const DateValue g = DateModule::GetGatudo(d);
    return DateModule::GetFinishGatudo(g.Year(), g.Month());
}

// The trends of every count whose periods do not end with the one holding
// their date or are fewer or more than asked, one line each, under the
// current closing settings.
QStringList wrongTrends(const QList<DateValue> &dates, qint64 unit, const QList<qint64> &counts)
{
    QStringList wrong;
    for (const DateValue &d : dates)
        for (const qint64 n : counts) {
            const DateValue start = BalanceGraphs::trendStart(d, unit, n);
            const QList<DateValue> ends = BalanceSeries::periodEnds(start, unit, n);
            const DateValue want = periodEndOf(d, unit);
            if (ends.size() != n || !ends.last().sameDay(want))
                wrong << QStringLiteral("closing day %1 rule %2 year closing %3: %4 unit %5 x%6 from %7 gives %8 "
                                        "periods to %9, wants %10")
                             .arg(App.SimeBi)
                             .arg(App.SimeDoniti)
                             .arg(App.SimeTuki)
                             .arg(ymd(d))
                             .arg(unit)
                             .arg(n)
                             .arg(ymd(start))
                             .arg(ends.size())
                             .arg(ymd(ends.last()), ymd(want));
        }
    return wrong;
}

std::string firstLines(const QStringList &lines)
{
    return (QString::number(lines.size()) + QStringLiteral(" wrong, e.g.\n") + lines.mid(0, 8).join(u'\n'))
        .toStdString();
}

class TrendStart : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeBi = 0;
        App.SimeDoniti = 0;
        App.SimeTuki = 12;
        GraphsInstall::install();
    }
};

TEST_F(TrendStart, TheLastPeriodHoldsTheDateForEveryClosingDay)
{
    const QList<DateValue> dates = weekEnds();
    QStringList wrong;
    for (qint64 s = 0; s <= 28; ++s) {
        App.SimeBi = s;
        App.SimeTuki = 12;
        wrong += wrongTrends(dates, 3, {1, 2, 6, 13, 24, 60});
        for (const qint64 closingMonth : {12, 1, 2, 3}) {
            App.SimeTuki = closingMonth;
            wrong += wrongTrends(dates, 4, {1, 2, 5, 60});
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << firstLines(wrong);
}

TEST_F(TrendStart, TheLastPeriodHoldsTheDateWithBusinessDayShifts)
{
    // The bounds move with the holiday rules and weekends: the start is kept
    // inside the shifted period.
    QList<DateValue> dates = days(DateValue(2026, 12, 26), DateValue(2027, 1, 5));
    dates += days(DateValue(2024, 2, 26), DateValue(2024, 3, 4));
    dates += days(DateValue(2023, 7, 27), DateValue(2023, 8, 1));
    QStringList wrong;
    for (const qint64 s : {25, 28, 0})
        for (qint64 r = 1; r <= 4; ++r) {
            App.SimeBi = s;
            App.SimeDoniti = r;
            App.SimeTuki = 12;
            wrong += wrongTrends(dates, 3, {2, 24});
            App.SimeTuki = 1;
            wrong += wrongTrends(dates, 4, {2, 5});
        }
    EXPECT_TRUE(wrong.isEmpty()) << firstLines(wrong);
}

TEST_F(TrendStart, ClosingOnThe28thTheStartLiesInTheRightPeriod)
{
    App.SimeBi = 28;
    struct Case {
        DateValue page;
        qint64 unit, periods, closingMonth;
        const char *start, *firstEnd, *lastEnd;
    };
    const Case cases[] = {
        // 2025-02-28 would lie in the accounting month of January.
        {DateValue(2027, 1, 30), 3, 24, 12, "2025-03-01", "2025-03-28", "2027-02-28"},
        {DateValue(2023, 7, 29), 3, 6, 12, "2023-03-01", "2023-03-28", "2023-08-28"},
        {DateValue(2024, 2, 29), 4, 2, 1, "2023-03-01", "2024-02-28", "2025-02-28"},
        // Where the day exists in the month reached, it is kept.
        {DateValue(2021, 4, 3), 3, 24, 12, "2019-05-03", "2019-05-28", "2021-04-28"},
    };
    for (const Case &c : cases) {
        App.SimeTuki = c.closingMonth;
        const DateValue start = BalanceGraphs::trendStart(c.page, c.unit, c.periods);
        const QList<DateValue> ends = BalanceSeries::periodEnds(start, c.unit, c.periods);
        EXPECT_EQ(ymd(start), c.start) << ymd(c.page).toStdString();
        ASSERT_EQ(ends.size(), c.periods);
        EXPECT_EQ(ymd(ends.first()), c.firstEnd) << ymd(c.page).toStdString();
        EXPECT_EQ(ymd(ends.last()), c.lastEnd) << ymd(c.page).toStdString();
    }
}

TEST_F(TrendStart, TheWeeklySummarysTrendsEndWithTheWeeksPeriod)
{
    App.SimeBi = 28;
    App.SimeTuki = 1;
    App.ZanGraphKaisu = {0, 30, 26, 24, 2};
    addEntry("20240110", 1, 1, 5000, 3, 1, QStringLiteral("給料"));
    // The week from Sunday 2027-01-24 to Saturday 2027-01-30, in the
    // accounting month of January that ends on 2027-02-28.
    DateModule::NowPagedate = DateValue(2027, 1, 27);
    MainOpeners::openers().openSyu();
    auto *w = front<SyuKeiWindow>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->_MZandakaSuiiGraph_Action(3));
    auto *g = front<GraphWindow>();
    ASSERT_TRUE(g);
    // The title names the calendar months of the first and last period ends.
    EXPECT_EQ(g->windowTitle(), QStringLiteral("グラフ：全口座残高推移(月) 2025年3月 〜2027年2月"));
    EXPECT_TRUE(g->strHelpBarRect[24].startsWith(QStringLiteral("2027<kugiri>2<kugiri>28日")))
        << g->strHelpBarRect[24].toStdString();
    EXPECT_TRUE(g->strHelpBarRect[25].isEmpty());
    g->close();

    // Fiscal years closing with January: the year from 2024-02-29 holds the
    // week from Friday 2024-02-23 to Thursday 2024-02-29.
    App.KaisiYoubi = 6;
    DateModule::NowPagedate = DateValue(2024, 2, 29);
    MainOpeners::openers().openSyu();
    w = front<SyuKeiWindow>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->_MZandakaSuiiGraph_Action(4));
    g = front<GraphWindow>();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->strHelpBarRect[1].startsWith(QStringLiteral("2024<kugiri>2<kugiri>28日")))
        << g->strHelpBarRect[1].toStdString();
    EXPECT_TRUE(g->strHelpBarRect[2].startsWith(QStringLiteral("2025<kugiri>2<kugiri>28日")))
        << g->strHelpBarRect[2].toStdString();
    EXPECT_TRUE(g->strHelpBarRect[3].isEmpty());
}

} // namespace

/*
 * Checks the conversions between dates and texts, from digit codes and typed dates to dates inside
 * a sentence, and the lookup of the nearest day with transactions. A fixed clock makes the results
 * repeatable, and it has to be set before initDates, which takes the module's shared dates from
 * it. One of these, unfixedDate, is what the parsers return for text they cannot read. Some
 * parsers let an impossible day carry into the next month while others refuse it, so the tests pin
 * down which does what. The lookup test opens a real database and tells a failed read from an
 * empty answer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "platform/Clock.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/TempDataFolder.h"
#include "support/FailingReads.h"

using namespace DateModule;

namespace {

// "Now" is 31 January 2023 13:45:10: a 31st in a year without 29 February, so
// a parser that sets the month or year before the day shows at once.
class DateCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2023, 1, 31), QTime(13, 45, 10))));
        initDates();
    }
    void TearDown() override { Platform::setClock(nullptr); }

    // Leaves the time unchecked. The text in what names the case in a failure, since the line
    // reported is the same for all callers.
    static void expectDay(const DateValue &d, qint64 y, qint64 m, qint64 day, const QString &what)
    {
        EXPECT_EQ(d.Year(), y) << what.toStdString();
        EXPECT_EQ(d.Month(), m) << what.toStdString();
        EXPECT_EQ(d.Day(), day) << what.toStdString();
    }
    static void expectMidnight(const DateValue &d, qint64 y, qint64 m, qint64 day, const QString &what)
    {
        expectDay(d, y, m, day, what);
        // None of the parts can be negative, so the sum is 0 only when hour, minute and second are
        // all 0.
        EXPECT_EQ(d.Hour() * 3600 + d.Minute() * 60 + d.Second(), 0) << what.toStdString();
    }
};

} // namespace

TEST_F(DateCodes, ModuleDatesAfterStartUp)
{
    EXPECT_EQ(NowPagedate, DateValue(2023, 1, 31));
    // The marker carries the clock's time of day, so it does not equal midnight of 9999-12-31.
    // Comparisons have to use unfixedDate itself.
    EXPECT_EQ(unfixedDate, DateValue(9999, 12, 31, 13, 45, 10));
}

TEST_F(DateCodes, CodesFromDates)
{
    EXPECT_EQ(Get8KetaFromDate(DateValue(2024, 3, 5)), "20240305");
    // The year takes exactly four places: 999 is filled to "0999", and 12024 loses its leading
    // digit and reads as 2024.
    EXPECT_EQ(Get8KetaFromDate(DateValue(999, 11, 25)), "09991125");
    EXPECT_EQ(Get8KetaFromDate(DateValue(12024, 3, 5)), "20240305");
    EXPECT_EQ(Get6KetaFromTime(DateValue(2024, 3, 5, 9, 5, 0)), "090500");
    EXPECT_EQ(Get6KetaFromTime(DateValue(2024, 3, 5)), "000000");
    EXPECT_EQ(Get6KetaFromTime(DateValue(2024, 3, 5, 23, 59, 58)), "235958");
}

TEST_F(DateCodes, DatesFromCodes)
{
    expectMidnight(GetDateFrom8keta("20240229"), 2024, 2, 29, "leap day");
    expectMidnight(GetDateFrom8keta("19001231"), 1900, 12, 31, "1900");
    // No check: 31 February carries into March.
    expectMidnight(GetDateFrom8keta("20230231"), 2023, 3, 3, "31 Feb");
    // The parser accepted the same code just above, so a caller that must refuse impossible days
    // has to ask CheckDate first.
    EXPECT_FALSE(CheckDate(QStringLiteral("20230231")));
    // Seven, nine and no characters: a length other than eight gives the marker, not a date from
    // part of the text.
    for (const char *bad : {"2024035", "202403055", ""})
        EXPECT_EQ(GetDateFrom8keta(bad), unfixedDate) << bad;

    const DateValue stamp = GetDateTimeFrom14Keta("20240305143007");
    EXPECT_EQ(stamp, DateValue(2024, 3, 5, 14, 30, 7));
    // The time may be missing or cut short, and the absent parts are 0: ten characters give the
    // hour alone. Fewer than eight characters leave no complete day and give the marker.
    EXPECT_EQ(GetDateTimeFrom14Keta("20240305"), DateValue(2024, 3, 5));
    EXPECT_EQ(GetDateTimeFrom14Keta("2024030514"), DateValue(2024, 3, 5, 14, 0, 0));
    EXPECT_EQ(GetDateTimeFrom14Keta(""), unfixedDate);
    EXPECT_EQ(GetDateTimeFrom14Keta("2024030"), unfixedDate);
    // Round trip of a stamp built by joining the two codes.
    const DateValue t(2031, 10, 26, 2, 30, 0);
    EXPECT_EQ(GetDateTimeFrom14Keta(Get8KetaFromDate(t) + Get6KetaFromTime(t)), t);
}

TEST_F(DateCodes, MonthEndAndClearedTime)
{
    const DateValue feb(2024, 2, 10, 15, 30, 0);
    EXPECT_EQ(GetGetumatuDate(feb), DateValue(2024, 2, 29, 15, 30, 0));
    // The argument stays as it was, and the result keeps its time of day.
    EXPECT_EQ(feb, DateValue(2024, 2, 10, 15, 30, 0));
    EXPECT_EQ(GetGetumatuDate(DateValue(2100, 2, 10)), DateValue(2100, 2, 28));
    EXPECT_EQ(GetGetumatuDate(DateValue(2024, 4, 1)), DateValue(2024, 4, 30));
    EXPECT_EQ(GetGetumatuDate(DateValue(2024, 12, 1)), DateValue(2024, 12, 31));

    DateValue d(2024, 3, 5, 12, 30, 15);
    // This one changes its argument and returns a reference to it, unlike GetGetumatuDate, so a
    // caller that still needs the time must copy the date first.
    DateValue &same = JikanKirisute(d);
    EXPECT_EQ(&same, &d);
    EXPECT_EQ(d, DateValue(2024, 3, 5));
}

TEST_F(DateCodes, CheckDateRangeAndLeapYears)
{
    // Both ends of the range, 1900-01-01 and 2200-12-31, are valid. 1900 is no leap year although
    // it divides by 4, while 2000 is one because it divides by 400.
    struct Case {
        qint64 y, m, d;
        bool ok;
    } cases[] = {
        {1900, 1, 1, true},   {2200, 12, 31, true}, {1899, 12, 31, false}, {2201, 1, 1, false},
        {2023, 2, 29, false}, {2024, 2, 29, true},  {2024, 4, 31, false},  {2024, 4, 30, true},
        {2024, 0, 10, false}, {2024, 13, 1, false}, {2024, 1, 0, false},   {2024, 1, 32, false},
        {2000, 2, 29, true},  {1900, 2, 29, false}, {2024, 7, 31, true},   {2024, 11, 31, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CheckDate(c.y, c.m, c.d), c.ok) << c.y << "-" << c.m << "-" << c.d;
        // Months and days out of range are tried as numbers only. The other rows are repeated as
        // an eight-digit text, such as "20230229", and must give the same answer.
        if (c.m >= 1 && c.m <= 12 && c.d >= 1 && c.d <= 31)
            EXPECT_EQ(CheckDate(QString::asprintf("%04lld%02lld%02lld", c.y, c.m, c.d)), c.ok);
    }
    EXPECT_TRUE(CheckDate(DateValue(2024, 2, 29)));
    EXPECT_FALSE(CheckDate(QStringLiteral("2024/3/1")));
    // Only the first eight characters count, so text after them does not make the code invalid.
    EXPECT_TRUE(CheckDate(QStringLiteral("20240301xyz")));
    EXPECT_TRUE(CheckUruuDosi(2000));
    EXPECT_FALSE(CheckUruuDosi(2100));
    EXPECT_TRUE(CheckUruuDosi(2024));
    EXPECT_FALSE(CheckUruuDosi(2023));
}

TEST_F(DateCodes, WeekdayNamesAndDateTexts)
{
    // Weekdays run from 1 for Sunday to 7 for Saturday. The second argument picks Japanese with 0
    // and English with 1, and a value outside either range gives an empty text.
    EXPECT_EQ(getYoubiSt(1, 0), "日");
    EXPECT_EQ(getYoubiSt(4, 0), "水");
    EXPECT_EQ(getYoubiSt(7, 1), "Sat");
    EXPECT_EQ(getYoubiSt(2, 1), "Mon");
    EXPECT_EQ(getYoubiSt(0, 0), "");
    EXPECT_EQ(getYoubiSt(8, 1), "");
    EXPECT_EQ(getYoubiSt(3, 2), "");

    const DateValue d(2024, 3, 5, 9, 5, 7);
    EXPECT_EQ(TomekariLongDate(d), "2024年3月5日（火）");
    // An empty separator means "/" here, while for tomekariJihunbyo below it means none at all.
    // Month and day are not zero-filled, but the time parts are.
    EXPECT_EQ(TomekariShortDate(d, "", true), "2024/3/5");
    EXPECT_EQ(TomekariShortDate(d, "年月日", false), "3月5日");
    EXPECT_EQ(TomekariShortDate(d, "年月日", true), "2024年3月5日");
    EXPECT_EQ(TomekariShortDate(d, ".", true), "2024.3.5");
    EXPECT_EQ(TomekariShortDate(d, "-", false), "3-5");
    EXPECT_EQ(tomekariJihunbyo(d, ":"), "09:05:07");
    EXPECT_EQ(tomekariJihunbyo(d, ""), "090507");
}

TEST_F(DateCodes, GetDateForms)
{
    // Short years are completed only in the form with dots: 0 to 49 become 2000 to 2049 and 50 to
    // 99 become 1950 to 1999, while "24/3/5" stays in the year 24. "2024.3" has no day, which
    // counts as day 0 of March and so lands on 29 February.
    struct Case {
        const char *text;
        qint64 y, m, d;
    } cases[] = {
        {"24.3.5", 2024, 3, 5},
        {"49.1.1", 2049, 1, 1},
        {"50.1.1", 1950, 1, 1},
        {"0.6.1", 2000, 6, 1},
        {"99.12.31", 1999, 12, 31},
        {"124.3.5", 124, 3, 5},
        {"2024.3.5", 2024, 3, 5},
        {"24/3/5", 24, 3, 5},
        {"2024/12/31", 2024, 12, 31},
        {"2024年 3月 5日", 2024, 3, 5},
        {"2024年3月5日", 2024, 3, 5},
        // The year is set with month and day, so a leap day reads right in a
        // year without one ("now" is 2023).
        {"2024年2月29日", 2024, 2, 29},
        {"2024.2.29", 2024, 2, 29},
        // No check: impossible days carry.
        {"2024.4.31", 2024, 5, 1},
        {"2024.3", 2024, 2, 29},
    };
    for (const auto &c : cases) {
        const DateValue r = GetDate(QString::fromUtf8(c.text));
        expectMidnight(r, c.y, c.m, c.d, QString::fromUtf8(c.text));
    }
    for (const char *none : {"20240305", "", "abc"}) {
        const DateValue r = GetDate(QString::fromUtf8(none));
        EXPECT_EQ(r, unfixedDate) << none;
    }
}

TEST_F(DateCodes, GetDateFromSepAriForms)
{
    // Here a two-digit year is put in the 2000s with any separator, so "99.1.2" is 2099, where
    // GetDate reads 99 as 1999. Full-width digits and marks are accepted, and eight digits without
    // a separator are read as a code.
    struct Case {
        const char *text;
        qint64 y, m, d;
    } cases[] = {
        {"2024年3月5日", 2024, 3, 5},     {"2024/03/05", 2024, 3, 5}, {"2024-3-5", 2024, 3, 5},
        {"２０２４／３／５", 2024, 3, 5}, {"24 3 5", 2024, 3, 5},     {"24ー3ー5", 2024, 3, 5},
        {"2024・3・5", 2024, 3, 5},       {"2024　3　5", 2024, 3, 5}, {"２０２４．３．５", 2024, 3, 5},
        {"2024年 3月 5日", 2024, 3, 5},   {"99.1.2", 2099, 1, 2},     {"20240305", 2024, 3, 5},
        {"2024/2/29", 2024, 2, 29},
    };
    for (const auto &c : cases)
        expectMidnight(GetDateFromSepAri(QString::fromUtf8(c.text)), c.y, c.m, c.d, QString::fromUtf8(c.text));
    // Invalid dates, a short code and two kinds of separator (the one later in
    // the list wins, leaving "2024/3" as the year).
    for (const char *bad : {"2024/2/30", "2024/13/1", "2023/2/29", "2024035", "2024/3-5", "", "1899/12/31"})
        EXPECT_EQ(GetDateFromSepAri(QString::fromUtf8(bad)), unfixedDate) << bad;
}

TEST_F(DateCodes, GetDateFromTextTochuKeepsTheTime)
{
    // The date is found inside a sentence and the time is the clock's 13:45:10, not midnight. The
    // year needs four digits and has to come before month and day, and 30 February is refused
    // instead of carried.
    EXPECT_EQ(GetDateFromTextTochu("週間集計 2024年3月5日 から"), DateValue(2024, 3, 5, 13, 45, 10));
    EXPECT_EQ(GetDateFromTextTochu("2024年2月29日"), DateValue(2024, 2, 29, 13, 45, 10));
    for (const char *bad : {"週間集計 2024年2月30日", "24年3月5日", "no date", "3月5日 2024年"})
        EXPECT_EQ(GetDateFromTextTochu(QString::fromUtf8(bad)), unfixedDate) << bad;
}

namespace {

class DatePages : public TempDataFolderTest {
protected:
    void TearDown() override
    {
        // Closed first, because the open databases lie in the data folder that the base class
        // looks after.
        operationDB::CloseKakeiboDB();
        TempDataFolderTest::TearDown();
    }
};

} // namespace

TEST_F(DatePages, NeighbouringDaysWithTransactions)
{
    // SQLite creates a missing database file but not a missing folder, so the folder has to exist
    // before the book is opened.
    ASSERT_TRUE(QDir().mkpath(TomekariApp::GetTomekariFolder()));
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    // The page found, or none: "none" only when the read got to its end.
    const auto page = [](const char *code, bool previous) {
        const KanjoKamokuModule::Lookup l = LookupPrevNextPage8keta(QString::fromLatin1(code), previous);
        return l.found() ? l.name : l.failed() ? QStringLiteral("failed") : QStringLiteral("none");
    };
    EXPECT_EQ(page("20240305", true), "none");
    EXPECT_EQ(page("20240305", false), "none");
    QSqlQuery q(operationDB::VededDB);
    // Two rows share 9 March, yet the lookup returns that day once. The row from December shows
    // that the search crosses the year: as numbers, 20231231 is simply the next one below
    // 20240301.
    ASSERT_TRUE(q.exec("INSERT INTO VededData (Hiduke, Naiyo) VALUES (20240301, 'a'), (20240305, 'b'), "
                       "(20240309, 'c'), (20240309, 'd'), (20231231, 'e')"));
    EXPECT_EQ(page("20240305", true), "20240301");
    EXPECT_EQ(page("20240305", false), "20240309");
    EXPECT_EQ(page("20240301", true), "20231231");
    EXPECT_EQ(page("20240309", false), "none");
    EXPECT_EQ(page("20231231", true), "none");
    q.finish();

    // A read that fails is no day without a page before it.
    {
        FailingReads::Guard sound;
        int failures = 0;
        // Arms a failure at a later read each time round, until the lookup finishes with no
        // failure counted. Each failed read before that must show as "failed", and the undisturbed
        // run must find the day.
        for (long long n = 1;; ++n) {
            ASSERT_TRUE(FailingReads::Arm(n));
            const QString got = page("20240305", true);
            // Taken before Disarm, as it decides whether this round was disturbed at all.
            const long long failed = FailingReads::Failed();
            FailingReads::Disarm();
            if (failed == 0) {
                EXPECT_EQ(got, "20240301");
                break;
            }
            ++failures;
            EXPECT_EQ(got, "failed") << n;
        }
        // Without this the test would also pass if no read had ever been made to fail.
        EXPECT_GT(failures, 0);
    }

    // A connection that cannot be made.
    QSqlDatabase &db = operationDB::ReplaceConnection(operationDB::VededDB, operationDB::VededDBConnectionName);
    // The folder in this path does not exist, so SQLite cannot open the file. The lookup must
    // report that as a failure and not as a book without earlier days.
    db.setDatabaseName(QDir(root()).filePath("missing/folder/x.sqlite"));
    EXPECT_EQ(page("20240305", true), "failed");
}

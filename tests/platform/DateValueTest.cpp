/*
 * Pins down how DateValue normalises, counts and limits calendar dates. Constructor fields out of
 * range carry into the larger ones, and a date converts to seconds from 1904 and back without
 * loss. Steps and setters return false and leave the value alone when the result would leave the
 * range from kMinYear to kMaxYear. Large steps are checked against QDate and by going there and
 * back.
 */
#include <functional>
#include <limits>
#include <gtest/gtest.h>

#include "platform/DateValue.h"

TEST(DateValue, FieldsCarryIntoLargerFields)
{
    struct Case {
        qint64 y, m, d;
        qint64 ey, em, ed;
    } cases[] = {
        {2024, 13, 1, 2025, 1, 1},          {2024, 1, 32, 2024, 2, 1},   {2023, 2, 29, 2023, 3, 1},
        {2024, 3, 0, 2024, 2, 29},          {2024, 0, 15, 2023, 12, 15}, {2024, -1, 1, 2023, 11, 1},
        {1999, 12, 365 + 32, 2000, 12, 31},
    };
    // The last case crosses a leap year: day 397 of December 1999 is 31 days to the end of that
    // month plus the 366 days of 2000, so it lands on 31 December 2000. Day 0 and month 0 mean the
    // one before the first.
    for (const auto &c : cases) {
        DateValue v(c.y, c.m, c.d);
        EXPECT_EQ(v.Year(), c.ey) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(v.Month(), c.em) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(v.Day(), c.ed) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DateValue, SecondsCountFrom1904AndWeekday)
{
    DateValue epoch(1904, 1, 1);
    EXPECT_EQ(epoch.TotalSeconds(), 0);
    // Weekdays count from 1 for Sunday, so Friday is 6 and Tuesday 3.
    EXPECT_EQ(epoch.DayOfWeek(), 6); // a Friday
    DateValue d(2024, 3, 5, 12, 30, 15);
    EXPECT_EQ(d.DayOfWeek(), 3); // Tuesday
    DateValue e = DateValue::fromTotalSeconds(d.TotalSeconds());
    EXPECT_EQ(e, d);
    EXPECT_EQ(e.Hour(), 12);
    // The seconds are replaced, not added to: 12:30:00 plus 43200 seconds is 00:30:00 on the 6th.
    d.setSecond(60 * 60 * 12);
    EXPECT_EQ(d.Day(), 6);
    EXPECT_EQ(d.Hour(), 0);
    EXPECT_EQ(d.Minute(), 30);
}

TEST(DateValue, YearsOutsideTheUsualRange)
{
    DateValue a(0, 1, 1);
    EXPECT_EQ(a.Year(), 0);
    // Year 0 exists here, so the day before it starts is 31 December of year -1.
    a.addDays(-1);
    EXPECT_EQ(a.Year(), -1);
    EXPECT_EQ(a.Month(), 12);
    DateValue b(12024, 2, 29);
    EXPECT_EQ(b.Month(), 2);
    EXPECT_EQ(b.Day(), 29);
}

// A step or field beyond the years a value holds fails and leaves the value
// as it was: it never wraps round into some other date.
TEST(DateValue, ArithmeticBeyondTheYearsHeldFailsAndChangesNothing)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();
    const DateValue start(2024, 3, 5, 12, 30, 15);
    const struct {
        const char *what;
        std::function<bool(DateValue &)> change;
    } cases[] = {
        {"addDays(max)", [](DateValue &d) { return d.addDays(kMax); }},
        {"addDays(min)", [](DateValue &d) { return d.addDays(kMin); }},
        {"addDays(2e14)", [](DateValue &d) { return d.addDays(200000000000000); }},
        {"addDays(-2e14)", [](DateValue &d) { return d.addDays(-200000000000000); }},
        {"addMonths(max)", [](DateValue &d) { return d.addMonths(kMax); }},
        {"addYears(min)", [](DateValue &d) { return d.addYears(kMin); }},
        {"addYears(1e9)", [](DateValue &d) { return d.addYears(1000000000); }},
        {"setDay(max)", [](DateValue &d) { return d.setDay(kMax); }},
        {"setHour(min)", [](DateValue &d) { return d.setHour(kMin); }},
        {"setSecond(max)", [](DateValue &d) { return d.setSecond(kMax); }},
        {"setTotalSeconds(max)", [](DateValue &d) { return d.setTotalSeconds(kMax); }},
        {"set(max...)", [](DateValue &d) { return d.set(kMax, kMax, kMax, kMax, kMax, kMax); }},
    };
    for (const auto &c : cases) {
        DateValue d = start;
        EXPECT_FALSE(c.change(d)) << c.what;
        EXPECT_TRUE(d.sameDay(start) && d.Hour() == 12 && d.Minute() == 30 && d.Second() == 15)
            << c.what << " gave " << d.Year() << "-" << d.Month() << "-" << d.Day();
    }

    // The last and the first day held.
    DateValue last(DateValue::kMaxYear, 12, 30);
    EXPECT_TRUE(last.addDays(1));
    EXPECT_FALSE(last.addDays(1));
    EXPECT_EQ(last.Day(), 31);
    DateValue first(DateValue::kMinYear, 1, 2);
    EXPECT_TRUE(first.addDays(-1));
    // The time is midnight on the first day held, so one second less would borrow from a day
    // before the range.
    EXPECT_FALSE(first.setSecond(-1));
    EXPECT_EQ(first.Year(), DateValue::kMinYear);

    // Large steps that stay inside are exact calendar steps.
    DateValue far = start;
    far.addDays(2000000);
    EXPECT_EQ(far.toQDate(), QDate(2024, 3, 5).addDays(2000000));
    DateValue back = start;
    back.addDays(-2000000);
    // This step crosses year 0, which QDate does not have, so day numbers are compared instead.
    EXPECT_EQ(start.DayNumber() - back.DayNumber(), 2000000);
    back.addDays(2000000);
    EXPECT_EQ(back, start);
}

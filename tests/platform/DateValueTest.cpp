#include <gtest/gtest.h>

#include "platform/DateValue.h"

TEST(DateValue, FieldsCarryIntoLargerFields)
{
    struct Case {
        qint64 y, m, d;
        qint64 ey, em, ed;
    } cases[] = {
        {2024, 13, 1, 2025, 1, 1},  {2024, 1, 32, 2024, 2, 1}, {2023, 2, 29, 2023, 3, 1},
        {2024, 3, 0, 2024, 2, 29},  {2024, 0, 15, 2023, 12, 15}, {2024, -1, 1, 2023, 11, 1},
        {1999, 12, 365 + 32, 2000, 12, 31},
    };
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
    EXPECT_EQ(epoch.DayOfWeek(), 6); // a Friday
    DateValue d(2024, 3, 5, 12, 30, 15);
    EXPECT_EQ(d.DayOfWeek(), 3); // Tuesday
    DateValue e = DateValue::fromTotalSeconds(d.TotalSeconds());
    EXPECT_EQ(e, d);
    EXPECT_EQ(e.Hour(), 12);
    d.setSecond(60 * 60 * 12);
    EXPECT_EQ(d.Day(), 6);
    EXPECT_EQ(d.Hour(), 0);
    EXPECT_EQ(d.Minute(), 30);
}

TEST(DateValue, YearsOutsideTheUsualRange)
{
    DateValue a(0, 1, 1);
    EXPECT_EQ(a.Year(), 0);
    a.addDays(-1);
    EXPECT_EQ(a.Year(), -1);
    EXPECT_EQ(a.Month(), 12);
    DateValue b(12024, 2, 29);
    EXPECT_EQ(b.Month(), 2);
    EXPECT_EQ(b.Day(), 29);
}

// The holidays the calendar marks: the days that other days make (the
// citizens' holiday), and holiday rules that cannot be read.
#include "CalendarFixture.h"
#include "support/HolidayDamage.h"

TEST_F(CalendarTest, SeptemberOf2026ShowsTheCitizensHolidayBetweenTwoHolidays)
{
    App.HSS = QStringLiteral("0119499999");
    CalendarWindow &c = drawn(true, 2026, 9);
    const QColor red = AppearanceModule::NenDeMojiColor;
    const struct {
        int day;
        QString text;
        QColor colour;
    } cases[] = {
        {21, QStringLiteral("敬老の日 \n\n"), red},
        {22, QStringLiteral("国民の休日 \n\n"), red},
        {23, QStringLiteral("秋分の日 \n\n"), red},
        {24, QStringLiteral("\n\n"), AppearanceModule::MainFontColor},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.day);
        const int cell = cellOfDay(c, k.day);
        EXPECT_EQ(c.DayText(cell)->text(), k.text);
        EXPECT_EQ(c.CBtn(cell)->palette().color(QPalette::WindowText), k.colour);
    }
    EXPECT_EQ(shownThisTurn(), QStringList());
}

TEST_F(CalendarTest, HolidayRulesThatCannotBeReadAreSaidOncePerMonthDrawn)
{
    App.HSS = QStringLiteral("0119499999");
    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    Platform::recordedMessages().clear();
    CalendarWindow &c = drawn(true, 2026, 9);
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1);
    // What could not be shown comes first, the reason after it.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("カレンダーの祝日を表示できませんでした。\r") +
                                         HanyoMessageModule::DamagedFileWords()))
        << shown.first().toStdString();
    // No day is shown as a holiday that the rules did not say.
    EXPECT_EQ(c.DayText(cellOfDay(c, 21))->text(), QStringLiteral("\n\n"));
    c._MNext_Action();
    EXPECT_EQ(shownThisTurn().size(), 1);
}

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <map>
#include <QSqlQuery>

#include "core/DateModule.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/SyukujituModule.h"
#include "storage/operationDB.h"
#include "support/HolidayDamage.h"
#include "support/TempDataFolder.h"

using namespace DateModule;

namespace {

// A fresh application database with the default holiday rules, equinox days
// counted, and the period settings put back afterwards.
class DateHoliday : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        saved_ = {App.SimeBi, App.SimeDoniti, App.SimeTuki};
        savedHss_ = App.HSS;
        App.HSS = QStringLiteral("0119499999");
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2023, 1, 31), QTime(13, 45, 10))));
        initDates();
        ASSERT_TRUE(QDir().mkpath(TomekariApp::GetTomekariFolder()));
        Platform::recordedMessages().clear();
        operationDB::OpenAppDB();
        operationDB::CloseAppDB(); // the evaluation connects it again by itself
        ASSERT_TRUE(Platform::recordedMessages().isEmpty());
    }
    void TearDown() override
    {
        operationDB::CloseAppDB();
        App.SimeBi = saved_[0];
        App.SimeDoniti = saved_[1];
        App.SimeTuki = saved_[2];
        App.HSS = savedHss_;
        Platform::setClock(nullptr);
        TempDataFolderTest::TearDown();
    }

    static void settings(qint64 simeBi, qint64 simeDoniti, qint64 simeTuki = 12)
    {
        App.SimeBi = simeBi;
        App.SimeDoniti = simeDoniti;
        App.SimeTuki = simeTuki;
    }

    static void exec(const QString &sql)
    {
        QSqlQuery q(operationDB::AppDB);
        ASSERT_TRUE(operationDB::AppDB.isOpen() || operationDB::AppDB.open());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

private:
    std::array<qint64, 3> saved_{};
    QString savedHss_;
};

DateValue ymd(qint64 y, qint64 m, qint64 d)
{
    return DateValue(y, m, d);
}

} // namespace

TEST_F(DateHoliday, DefaultRulesNamesAndCodes)
{
    struct Case {
        DateValue d;
        qint64 code;
        const char *names;
    } cases[] = {
        {ymd(2024, 1, 1), 2, "元日 金融機関の休日 "},
        {ymd(2024, 12, 31), 3, "金融機関の休日 "},
        {ymd(2024, 1, 8), 2, "成人の日 "}, // second Monday of January
        {ymd(2024, 1, 15), 0, ""},         // fixed date only up to 1999
        {ymd(1999, 1, 15), 2, "成人の日 "},
        {ymd(2019, 4, 30), 2, "国民の休日 "},
        {ymd(2019, 5, 1), 2, "新天皇即位日 "},
        {ymd(2019, 5, 2), 2, "国民の休日 "},
        {ymd(2019, 10, 22), 2, "即位礼正殿の儀 "},
        {ymd(2019, 12, 23), 0, ""},
        {ymd(2019, 2, 23), 0, ""}, // a Saturday without a rule
        {ymd(2024, 2, 24), 0, ""},
        {ymd(2020, 7, 23), 2, "海の日（東京五輪対応） "},
        {ymd(2020, 7, 24), 2, "スポーツの日（東京五輪対応） "},
        {ymd(2020, 8, 10), 2, "山の日（東京五輪対応） "},
        // Exclusions win over the rules of the day.
        {ymd(2020, 7, 20), 1, "平日"},
        {ymd(2020, 8, 11), 1, "平日"},
        {ymd(2020, 10, 12), 1, "平日"},
        {ymd(2022, 8, 11), 2, "山の日 "},
        {ymd(2024, 11, 23), 2, "勤労感謝の日 "}, // a Saturday holiday
    };
    for (const auto &c : cases) {
        EXPECT_EQ(intSyukujitu(c.d, true), c.code) << Get8KetaFromDate(c.d).toStdString();
        if (c.code > 0)
            EXPECT_EQ(Syukujitumei, QString::fromUtf8(c.names)) << Get8KetaFromDate(c.d).toStdString();
    }
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(DateHoliday, SubstituteHolidays)
{
    // 11 February 2024 is a Sunday.
    EXPECT_EQ(intSyukujitu(ymd(2024, 2, 12), true), 4);
    EXPECT_EQ(Syukujitumei, "振替休日");
    EXPECT_EQ(intSyukujitu(ymd(2024, 2, 12), false), 0);
    EXPECT_EQ(intSyukujitu(ymd(2024, 2, 13), true), 0);
    // Sunday 3 to Tuesday 5 May 2020 are holidays: Wednesday is the substitute.
    EXPECT_EQ(intSyukujitu(ymd(2020, 5, 6), true), 4);
    EXPECT_EQ(intSyukujitu(ymd(2020, 5, 7), true), 0);
    // A Saturday holiday gives none.
    EXPECT_EQ(intSyukujitu(ymd(2024, 11, 25), true), 0);
    // A Sunday that is only a bank holiday (code 3) gives none: 1 Jan 2023 is a
    // Sunday with 元日 (national), 2 Jan Monday substitute, 3 Jan bank holiday.
    EXPECT_EQ(intSyukujitu(ymd(2023, 1, 2), true), 3);
    EXPECT_EQ(intSyukujitu(ymd(2023, 1, 4), true), 0);
    // Equinox on a Sunday (22 September 2024) gives one on Monday.
    EXPECT_EQ(intSyukujitu(ymd(2024, 9, 23), true), 4);
}

TEST_F(DateHoliday, TheRealHolidaysOfJapanFromTheDefaultRules)
{
    struct Case {
        DateValue d;
        qint64 code;
        const char *names;
    } cases[] = {
        // The citizens' holiday between two national holidays.
        {ymd(2009, 9, 22), 2, "国民の休日 "},
        {ymd(2015, 9, 22), 2, "国民の休日 "},
        {ymd(2026, 9, 22), 2, "国民の休日 "},
        {ymd(2032, 9, 21), 2, "国民の休日 "},
        {ymd(2037, 9, 22), 2, "国民の休日 "},
        {ymd(2043, 9, 22), 2, "国民の休日 "},
        {ymd(2049, 9, 21), 2, "国民の休日 "},
        {ymd(1991, 5, 4), 2, "国民の休日 "}, // a Saturday
        // No substitute holiday before the law that made them.
        {ymd(1970, 5, 4), 0, ""},
        {ymd(1971, 3, 22), 0, ""},
        {ymd(1971, 10, 11), 0, ""},
        {ymd(1973, 2, 12), 0, ""},
        // The moves of 2021 and the three state ceremonies.
        {ymd(2021, 7, 19), 1, "平日"},
        {ymd(2021, 8, 11), 1, "平日"},
        {ymd(2021, 10, 11), 1, "平日"},
        {ymd(2021, 7, 22), 2, "海の日（東京五輪対応） "},
        {ymd(2021, 7, 23), 2, "スポーツの日（東京五輪対応） "},
        {ymd(2021, 8, 8), 2, "山の日（東京五輪対応） "},
        {ymd(2021, 8, 9), 4, "振替休日"},
        {ymd(1989, 2, 24), 2, "大喪の礼 "},
        {ymd(1990, 11, 12), 2, "即位礼正殿の儀 "},
        {ymd(1993, 6, 9), 2, "結婚の儀 "},
        // Controls that stay as they were.
        {ymd(2024, 9, 23), 4, "振替休日"}, // after the Sunday equinox
        {ymd(2019, 4, 30), 2, "国民の休日 "},
        {ymd(2019, 5, 2), 2, "国民の休日 "},
        {ymd(2020, 7, 23), 2, "海の日（東京五輪対応） "},
        {ymd(2020, 7, 24), 2, "スポーツの日（東京五輪対応） "},
        {ymd(2020, 8, 10), 2, "山の日（東京五輪対応） "},
        {ymd(2020, 7, 20), 1, "平日"},
        {ymd(2020, 8, 11), 1, "平日"},
        {ymd(2020, 10, 12), 1, "平日"},
        {ymd(1973, 4, 30), 4, "振替休日"}, // the first Monday after a Sunday holiday under the law
        {ymd(2024, 2, 12), 4, "振替休日"},
        {ymd(1985, 5, 4), 0, ""}, // between two holidays, before the citizens' holiday existed
        {ymd(2026, 9, 21), 2, "敬老の日 "},
        {ymd(2026, 9, 23), 2, "秋分の日 "},
        {ymd(2026, 9, 24), 0, ""},
        {ymd(2026, 9, 20), 0, ""}, // a Sunday before a holiday
    };
    for (const auto &c : cases) {
        EXPECT_EQ(intSyukujitu(c.d, true), c.code) << Get8KetaFromDate(c.d).toStdString();
        EXPECT_EQ(Syukujitumei, QString::fromUtf8(c.names)) << Get8KetaFromDate(c.d).toStdString();
    }
    // The 4th of May from 1988 to 2006: a citizens' holiday, the substitute
    // of a Sunday 3 May, or a Sunday.
    for (qint64 y = 1988; y <= 2006; ++y) {
        const DateValue d = ymd(y, 5, 4);
        const qint64 expected = d.DayOfWeek() == 1 ? 0 : d.DayOfWeek() == 2 ? 4 : 2;
        EXPECT_EQ(intSyukujitu(d, true), expected) << y;
        if (expected == 2)
            EXPECT_EQ(Syukujitumei, "国民の休日 ") << y;
    }
    // The day between judged by its own rules alone, as the substitute search
    // judges earlier days: no citizens' holiday, so none carries a substitute.
    EXPECT_EQ(intSyukujitu(ymd(2026, 9, 22), false), 0);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

TEST_F(DateHoliday, TheCitizensHolidayComesAfterTheSubstituteAndCarriesNone)
{
    // Sunday 2 to Monday 3 and Wednesday 5 June 2030 national holidays: the
    // Tuesday between is the substitute of the Sunday, the Thursday nothing.
    exec("INSERT INTO Syukujitu (Sitei, Tuki, Niti, Nannohi, Kaisinen, Syuryonen, Hurikae) "
         "VALUES (0, 6, 2, 'a', 2030, 2030, 1), (0, 6, 3, 'b', 2030, 2030, 1), (0, 6, 5, 'c', 2030, 2030, 1), "
         "(0, 6, 19, 'd', 2030, 2030, 0), (0, 6, 21, 'e', 2030, 2030, 1), "
         "(0, 6, 12, 'f', 2030, 2030, 1), (0, 6, 14, 'g', 2030, 2030, 1)");
    EXPECT_EQ(intSyukujitu(ymd(2030, 6, 4), true), 4);
    EXPECT_EQ(Syukujitumei, "振替休日");
    EXPECT_EQ(intSyukujitu(ymd(2030, 6, 6), true), 0);
    // A day off of a rule without substitute (code 3) is no national
    // holiday: Thursday 20 June lies between it and one.
    EXPECT_EQ(intSyukujitu(ymd(2030, 6, 20), true), 0);
    // Thursday 13 June between two national holidays.
    EXPECT_EQ(intSyukujitu(ymd(2030, 6, 13), true), 2);
    EXPECT_EQ(Syukujitumei, "国民の休日 ");
    EXPECT_EQ(GetEigyoBi(ymd(2030, 6, 12), 2), ymd(2030, 6, 17));
}

TEST_F(DateHoliday, AnExistingDatabaseKeepsItsRulesAndGetsTheDaysOtherDaysMake)
{
    // The 36 rules of an application database made before the later ones;
    // opening it again adds none.
    exec("DELETE FROM Syukujitu WHERE ID > 36");
    operationDB::CloseAppDB();
    operationDB::OpenAppDB();
    QSqlQuery q(operationDB::AppDB);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Syukujitu") && q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 36);
    q.finish();
    EXPECT_EQ(intSyukujitu(ymd(2021, 7, 22), true), 0);
    EXPECT_EQ(intSyukujitu(ymd(2021, 7, 19), true), 2);
    EXPECT_EQ(intSyukujitu(ymd(2026, 9, 22), true), 2);
    EXPECT_EQ(Syukujitumei, "国民の休日 ");
    EXPECT_EQ(intSyukujitu(ymd(1971, 3, 22), true), 0);
    EXPECT_EQ(GetEigyoBi(ymd(2026, 9, 21), 2), ymd(2026, 9, 24));
}

TEST_F(DateHoliday, EquinoxDays)
{
    struct Case {
        DateValue d;
        bool holiday;
    } cases[] = {
        {ymd(1979, 3, 21), true}, {ymd(1979, 3, 20), false}, {ymd(1980, 3, 20), true},  {ymd(1980, 3, 21), false},
        {ymd(2023, 3, 21), true}, {ymd(2024, 3, 20), true},  {ymd(2024, 3, 21), false}, {ymd(1979, 9, 24), true},
        {ymd(1980, 9, 23), true}, {ymd(2024, 9, 22), true},  {ymd(2025, 9, 23), true},  {ymd(2025, 9, 22), false},
        {ymd(1964, 3, 20), true}, {ymd(1963, 3, 21), true},  {ymd(1975, 9, 24), true},  {ymd(1976, 9, 23), true},
    };
    for (const auto &c : cases) {
        const qint64 code = intSyukujitu(c.d, false);
        EXPECT_EQ(code, c.holiday ? 2 : 0) << Get8KetaFromDate(c.d).toStdString();
        if (c.holiday)
            EXPECT_EQ(Syukujitumei, c.d.Month() == 3 ? "春分の日 " : "秋分の日 ");
    }
    App.HSS = QStringLiteral("00");
    EXPECT_EQ(intSyukujitu(ymd(2024, 3, 20), false), 0);
    App.HSS = QStringLiteral("1019499999");
    EXPECT_EQ(intSyukujitu(ymd(2024, 3, 20), false), 0);
    App.HSS = QStringLiteral("0119802023"); // a range of years
    EXPECT_EQ(intSyukujitu(ymd(2023, 3, 21), false), 2);
    EXPECT_EQ(intSyukujitu(ymd(2024, 3, 20), false), 0);
    EXPECT_EQ(intSyukujitu(ymd(1979, 3, 21), false), 0);
}

TEST_F(DateHoliday, RuleYearBoundsAndFifthWeek)
{
    exec("INSERT INTO Syukujitu (Sitei, Tuki, Niti, Nannohi, Kaisinen, Syuryonen, Hurikae) "
         "VALUES (0, 6, 10, 'from2020', 2020, 9999, 1), (0, 6, 11, 'to2019', 0, 2019, 0), "
         "(0, 6, 12, 'open', NULL, NULL, 1), (1, 2, NULL, 'fifthMonday', 0, 9999, 1)");
    exec("UPDATE Syukujitu SET Dainan = 5, Youbi = 2 WHERE Nannohi = 'fifthMonday'");
    struct Case {
        DateValue d;
        qint64 code;
    } cases[] = {
        {ymd(2019, 6, 10), 0},
        {ymd(2020, 6, 10), 2},
        {ymd(2021, 6, 10), 2},
        {ymd(2019, 6, 11), 3},
        {ymd(2020, 6, 11), 0},
        {ymd(1900, 6, 12), 2},
        {ymd(2200, 6, 12), 2},
        // 29 February 2016 is a fifth Monday; 27 February 2023 is the last
        // Monday of its month but only the fourth.
        {ymd(2016, 2, 29), 2},
        {ymd(2023, 2, 27), 0},
        {ymd(2024, 2, 26), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(intSyukujitu(c.d, false), c.code) << Get8KetaFromDate(c.d).toStdString();
}

TEST_F(DateHoliday, BusinessDayShift)
{
    struct Case {
        DateValue d;
        qint64 rule;
        DateValue result;
    } cases[] = {
        {ymd(2024, 2, 10), 2, ymd(2024, 2, 13)}, // Sat → Sun holiday → Mon substitute → Tue
        {ymd(2024, 2, 10), 1, ymd(2024, 2, 9)},
        {ymd(2024, 2, 11), 0, ymd(2024, 2, 11)}, // a holiday kept by rule 0
        {ymd(2024, 2, 14), 1, ymd(2024, 2, 14)}, // a business day stays
        {ymd(2024, 2, 14), 2, ymd(2024, 2, 14)},
        {ymd(2024, 12, 31), 2, ymd(2025, 1, 6)}, // bank holidays, then a weekend
        {ymd(2024, 12, 31), 1, ymd(2024, 12, 30)},
        {ymd(2020, 7, 20), 2, ymd(2020, 7, 20)}, // an excluded day is a business day
        {ymd(2024, 2, 10), 3, ymd(2024, 2, 10)}, // other rules keep the day
        {ymd(2024, 2, 10), -1, ymd(2024, 2, 10)},
        {ymd(2024, 2, 10), 7, ymd(2024, 2, 10)},
        // Over the citizens' holiday, the moves of 2021, a state ceremony
        // and a Monday before substitute holidays existed.
        {ymd(2026, 9, 21), 2, ymd(2026, 9, 24)},
        {ymd(2026, 9, 22), 1, ymd(2026, 9, 18)},
        {ymd(2026, 9, 22), 0, ymd(2026, 9, 22)},
        {ymd(2009, 9, 19), 2, ymd(2009, 9, 24)},
        {ymd(2006, 5, 4), 1, ymd(2006, 5, 2)},
        {ymd(2021, 7, 19), 2, ymd(2021, 7, 19)},
        {ymd(2021, 7, 22), 2, ymd(2021, 7, 26)},
        {ymd(2021, 8, 9), 1, ymd(2021, 8, 6)},
        {ymd(2021, 8, 11), 1, ymd(2021, 8, 11)},
        {ymd(2021, 10, 11), 2, ymd(2021, 10, 11)},
        {ymd(1989, 2, 24), 2, ymd(1989, 2, 27)},
        {ymd(1971, 3, 21), 2, ymd(1971, 3, 22)},
        // Controls.
        {ymd(2024, 9, 22), 2, ymd(2024, 9, 24)},
        {ymd(2019, 4, 30), 2, ymd(2019, 5, 7)},
        {ymd(2020, 7, 22), 2, ymd(2020, 7, 22)},
        {ymd(2020, 7, 23), 2, ymd(2020, 7, 27)},
        {ymd(2020, 8, 11), 1, ymd(2020, 8, 11)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetEigyoBi(c.d, c.rule), c.result) << Get8KetaFromDate(c.d).toStdString() << " rule " << c.rule;
    EXPECT_EQ(GetEigyoBi(DateValue(2024, 2, 10, 15, 20, 5), 2), DateValue(2024, 2, 13, 15, 20, 5));
}

TEST_F(DateHoliday, RulesThatCannotBeReadAreSaidOnceAndGiveNoAnswer)
{
    // A select that fails from the start: every day of a month looked up,
    // and a shift, say it once.
    exec("ALTER TABLE Syukujitu RENAME TO SyukujituGone");
    Platform::recordedMessages().clear();
    for (DateValue d = ymd(2024, 1, 1); d.Month() == 1; d.addDays(1))
        EXPECT_EQ(intSyukujitu(d, true), 0);
    EXPECT_EQ(Syukujitumei, "");
    EXPECT_EQ(GetEigyoBi(ymd(2024, 1, 1), 2), ymd(2024, 1, 1)); // the shown form: a business day
    EXPECT_EQ(CheckedSyukujitu(ymd(2024, 1, 1), false), std::nullopt);
    EXPECT_EQ(CheckedSyukujitu(ymd(2024, 1, 6), true), std::nullopt); // a Saturday: its neighbours are looked up
    EXPECT_EQ(CheckedEigyoBi(ymd(2024, 1, 6), 2), std::nullopt);
    EXPECT_EQ(CheckedEigyoBi(ymd(2024, 1, 6), 0), ymd(2024, 1, 6)); // no shift, nothing looked up
    EXPECT_TRUE(Platform::recordedMessages().isEmpty()) << "said when the action is over";
    QCoreApplication::processEvents();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_TRUE(Platform::recordedMessages().at(0).message.contains(QStringLiteral("表「Syukujitu」がありません")))
        << Platform::recordedMessages().at(0).message.toStdString();
    EXPECT_EQ(Platform::recordedMessages().at(0).width, 440);
    EXPECT_EQ(Platform::recordedMessages().at(0).height, 204);
    exec("ALTER TABLE SyukujituGone RENAME TO Syukujitu");

    // The next action that fails says it again, once.
    QSqlDatabase &db = operationDB::ReplaceConnection(operationDB::AppDB, operationDB::AppDBConnectionName);
    db.setDatabaseName(QDir(root()).filePath("missing/folder/x.sqlite"));
    Platform::recordedMessages().clear();
    EXPECT_EQ(intSyukujitu(ymd(2024, 1, 1), true), 0);
    EXPECT_EQ(Syukujitumei, "");
    EXPECT_EQ(CheckedEigyoBi(ymd(2024, 1, 1), 1), std::nullopt);
    QCoreApplication::processEvents();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().at(0).message, "db接続できていない");
}

TEST_F(DateHoliday, RulesThatBreakOffPartWayAreNoAnswer)
{
    // Rules that match no day fill the table over many pages; its middle page
    // is damaged, so that every read of the rules breaks off or fails.
    ASSERT_NO_FATAL_FAILURE(HolidayDamage::damageRules());
    Platform::recordedMessages().clear();
    // 2021-07-22 is a holiday and 2021-08-09 a substitute by rules of the
    // first page, 2026-09-22 a citizens' holiday: none is a day off now, nor
    // a working day, for a caller that acts.
    for (const DateValue &d : {ymd(2021, 7, 22), ymd(2021, 8, 9), ymd(2026, 9, 22), ymd(2024, 5, 15)}) {
        EXPECT_EQ(CheckedSyukujitu(d, true), std::nullopt) << Get8KetaFromDate(d).toStdString();
        EXPECT_EQ(intSyukujitu(d, true), 0) << Get8KetaFromDate(d).toStdString();
        EXPECT_EQ(Syukujitumei, "");
        EXPECT_EQ(CheckedEigyoBi(d, 2), std::nullopt) << Get8KetaFromDate(d).toStdString();
    }
    // An exclusion found before the damage is an answer.
    EXPECT_EQ(CheckedSyukujitu(ymd(2020, 7, 20), true), 1);
    EXPECT_EQ(CheckedEigyoBi(ymd(2020, 7, 20), 2), ymd(2020, 7, 20));
    QCoreApplication::processEvents();
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    const Platform::MessageRecord &m = Platform::recordedMessages().at(0);
    EXPECT_TRUE((m.message + m.explanation).contains("malformed")) << m.message.toStdString();
}

TEST_F(DateHoliday, EndlessHolidaysDoNotHangTheShift)
{
    // Every day of the year a day off: the walk gives up and keeps the day.
    for (int m = 1; m <= 12; ++m)
        exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 31) "
                            "INSERT INTO Syukujitu (Sitei, Tuki, Niti, Nannohi, Kaisinen, Syuryonen, Hurikae) "
                            "SELECT 0, %1, x, 'off', 0, 9999, 0 FROM n")
                 .arg(m));
    EXPECT_EQ(GetEigyoBi(ymd(2024, 3, 5), 2), ymd(2024, 3, 5));
}

TEST_F(DateHoliday, AccountingMonthBounds)
{
    struct Case {
        qint64 s, r, y, m;
        DateValue first, last;
    } cases[] = {
        {25, 0, 2024, 5, ymd(2024, 5, 26), ymd(2024, 6, 25)},
        {25, 1, 2024, 5, ymd(2024, 5, 25), ymd(2024, 6, 25)},
        {25, 2, 2024, 5, ymd(2024, 5, 28), ymd(2024, 6, 25)},
        {25, 3, 2024, 5, ymd(2024, 5, 24), ymd(2024, 6, 25)},
        {25, 4, 2024, 5, ymd(2024, 5, 27), ymd(2024, 6, 25)},
        {0, 0, 2024, 9, ymd(2024, 9, 1), ymd(2024, 9, 30)},
        {0, 1, 2024, 9, ymd(2024, 8, 31), ymd(2024, 9, 30)},
        {0, 2, 2024, 9, ymd(2024, 9, 3), ymd(2024, 9, 30)},
        {0, 3, 2024, 9, ymd(2024, 8, 30), ymd(2024, 9, 30)},
        {0, 4, 2024, 9, ymd(2024, 9, 2), ymd(2024, 9, 30)},
        {0, 0, 2024, 2, ymd(2024, 2, 1), ymd(2024, 2, 29)},
        {0, 0, 2023, 2, ymd(2023, 2, 1), ymd(2023, 2, 28)},
        // The unshifted first day after a closing day of 28.
        {28, 3, 2023, 2, ymd(2023, 3, 1), ymd(2023, 3, 28)},
        {28, 4, 2024, 2, ymd(2024, 2, 29), ymd(2024, 3, 28)},
        // December ends in January; January may start in December.
        {25, 0, 2024, 12, ymd(2024, 12, 26), ymd(2025, 1, 25)},
        {0, 2, 2024, 12, ymd(2024, 12, 3), ymd(2025, 1, 6)},
        {0, 1, 2025, 1, ymd(2024, 12, 31), ymd(2025, 1, 31)},
        {0, 3, 2025, 1, ymd(2024, 12, 30), ymd(2025, 1, 30)},
        {0, 4, 2025, 1, ymd(2025, 1, 6), ymd(2025, 2, 2)},
    };
    for (const auto &c : cases) {
        settings(c.s, c.r);
        const DateValue first = GetStartGatudo(c.y, c.m);
        const DateValue last = GetFinishGatudo(c.y, c.m);
        EXPECT_EQ(first, c.first) << c.s << "/" << c.r << " " << c.y << "-" << c.m;
        EXPECT_EQ(last, c.last) << c.s << "/" << c.r << " " << c.y << "-" << c.m;
    }
}

TEST_F(DateHoliday, AccountingMonthsAndYearsOfDates)
{
    struct Gatudo {
        qint64 s, r;
        DateValue d, month;
    } gatudo[] = {
        {25, 0, ymd(2024, 6, 25), ymd(2024, 5, 1)},
        {25, 0, ymd(2024, 6, 26), ymd(2024, 6, 1)},
        {25, 0, ymd(2024, 1, 10), ymd(2023, 12, 1)},
        {25, 2, ymd(2024, 5, 27), ymd(2024, 4, 1)},
        {25, 3, ymd(2024, 5, 24), ymd(2024, 5, 1)},
        {0, 0, ymd(2024, 12, 31), ymd(2024, 12, 1)},
        {0, 2, ymd(2025, 1, 6), ymd(2024, 12, 1)},
        {0, 1, ymd(2024, 12, 31), ymd(2025, 1, 1)},
        // The last day of a period belongs to it whatever the time of day.
        {25, 2, DateValue(2024, 6, 25, 23, 30, 0), ymd(2024, 5, 1)},
        {25, 2, DateValue(2024, 5, 28, 0, 0, 1), ymd(2024, 5, 1)},
    };
    for (const auto &c : gatudo) {
        settings(c.s, c.r);
        EXPECT_EQ(GetGatudo(c.d), c.month) << c.s << "/" << c.r << " " << Get8KetaFromDate(c.d).toStdString();
    }

    settings(0, 0, 3);
    EXPECT_EQ(GetNendo(ymd(2024, 3, 31)), 2023);
    EXPECT_EQ(GetNendo(ymd(2024, 4, 1)), 2024);
    EXPECT_EQ(GetStartNendo(2024), ymd(2024, 4, 1));
    EXPECT_EQ(GetFinishNendo(2024), ymd(2025, 3, 31));
    settings(25, 0, 12);
    EXPECT_EQ(GetStartNendo(2024), ymd(2024, 1, 26));
    EXPECT_EQ(GetFinishNendo(2024), ymd(2025, 1, 25));
    EXPECT_EQ(GetNendo(ymd(2025, 1, 10)), 2024);
    EXPECT_EQ(GetNendo(ymd(2025, 1, 25)), 2024);
    EXPECT_EQ(GetNendo(ymd(2025, 1, 26)), 2025);
}

TEST_F(DateHoliday, AccountingMonthsTileTheCalendar)
{
    // Every setting: consecutive months meet without gap or overlap, every
    // bound is at midnight, and each day of 2024 falls in the month that
    // GetGatudo names for it.
    for (qint64 s : {0, 1, 25, 28}) {
        for (qint64 r = 0; r <= 4; ++r) {
            settings(s, r);
            for (qint64 m = 1; m <= 13; ++m) {
                const DateValue last = GetFinishGatudo(2024, m);
                DateValue next = GetStartGatudo(2024, m + 1);
                EXPECT_EQ(last.TotalSeconds() % 86400, 0);
                next.addDays(-1);
                EXPECT_EQ(last, next) << s << "/" << r << " month " << m;
            }
            if (s == 1 || s == 28)
                continue;
            std::map<qint64, std::pair<qint64, qint64>> bounds; // year * 12 + month - 1 → first, last day
            for (qint64 m = 0; m <= 13; ++m) {
                const DateValue g(2023, 12 + m, 1);
                bounds[g.Year() * 12 + g.Month() - 1] = {GetStartGatudo(g.Year(), g.Month()).DayNumber(),
                                                         GetFinishGatudo(g.Year(), g.Month()).DayNumber()};
            }
            for (DateValue d(2024, 1, 1, 12, 0, 0); d.Year() == 2024; d.addDays(1)) {
                const DateValue g = GetGatudo(d);
                const auto [first, last] = bounds.at(g.Year() * 12 + g.Month() - 1);
                EXPECT_TRUE(first <= d.DayNumber() && d.DayNumber() <= last)
                    << s << "/" << r << " " << Get8KetaFromDate(d).toStdString();
            }
        }
    }
}

// The card's rule text, the change group's carried-over date and the count
// and date texts of the outstanding-payments window.
#include <gtest/gtest.h>

#include "core/DateModule.h"
#include "storage/App.h"
#include "support/PrintQString.h"
#include "ui/payments/SiharaiMisaiText.h"

using namespace SiharaiMisaiText;

// Checks the pure text and date helpers of the payments window against literal expected values,
// without opening the window or a book. The rule and date cases depend only on their arguments,
// while the count texts also follow the currency settings held in the global App, so that test
// sets them before each group of checks.
TEST(SiharaiMisaiText, CardRuleTextByStoredRule)
{
    struct Case {
        CardRule rule;
        QString expected;
    };
    const QString acct = QStringLiteral("　支払口座：○○銀行");
    // The first value must be a positive account, since 0 and -1 both read as no setting whatever
    // the rest holds. Closing days 0, 29 and 32 read as month end, but 28 stays the 28th. A
    // payment day above 100 means the second arrival: 110 is the second 10th and 132 the second
    // month end, yet 100 itself is the first month end.
    const Case cases[] = {
        {{2, 5, 0, 10, 0},
         QStringLiteral("　締め日　：毎月5日\n　支払日　：締め日翌日以降、最初に到来する10日\n") + acct},
        {{2, 32, 1, 110, 2},
         QStringLiteral("　締め日　：毎月末日（休日の場合前倒し）\n　支払日　：締め日翌日以降、二番目に到来する10日\n"
                        "　　　　　　（休日の場合後倒し）\n") +
             acct},
        {{2, 0, 3, 132, 1},
         QStringLiteral("　締め日　：毎月末日\n　支払日　：締め日翌日以降、二番目に到来する月末日\n"
                        "　　　　　　（休日の場合前倒し）\n") +
             acct},
        {{2, 29, 2, 100, 0},
         QStringLiteral(
             "　締め日　：毎月末日（休日の場合後倒し）\n　支払日　：締め日翌日以降、最初に到来する月末日\n") +
             acct},
        {{2, 28, 0, 32, 0},
         QStringLiteral("　締め日　：毎月28日\n　支払日　：締め日翌日以降、最初に到来する月末日\n") + acct},
        {{0, 5, 1, 110, 1}, QStringLiteral("支払日、支払口座設定なし")},
        {{-1, 5, 1, 10, 1}, QStringLiteral("支払日、支払口座設定なし")},
        {{}, QStringLiteral("支払日、支払口座設定なし")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CardRuleText(c.rule, QStringLiteral("○○銀行")), c.expected);
}

TEST(SiharaiMisaiText, ChangeDateCarriesOver)
{
    const DateValue today(2024, 1, 31, 10, 30, 0);
    // Comparing eight-digit codes leaves the time of day out, so the hour needs its own check
    // below.
    const auto code = [&](qint64 account, qint64 y, qint64 m, qint64 d) {
        return DateModule::Get8KetaFromDate(HenkouDate(today, account, y, m, d));
    };
    // February 2025 has 28 days, so day 30 runs two days over, to 2 March.
    EXPECT_EQ(code(2, 2025, 2, 30), QStringLiteral("20250302"));
    EXPECT_EQ(code(2, 2025, 13, 1), QStringLiteral("20260101"));
    // Day 0 steps back to the last day of the month before.
    EXPECT_EQ(code(2, 2025, 3, 0), QStringLiteral("20250228"));
    // Day 1 first: today being the 31st does not push February into March.
    EXPECT_EQ(code(2, 2025, 2, 10), QStringLiteral("20250210"));
    // No paying account: today, whatever was typed.
    EXPECT_EQ(code(-1, 2025, 4, 10), QStringLiteral("20240131"));
    EXPECT_EQ(HenkouDate(today, 2, 2025, 4, 10).Hour(), 0);
    // Empty fields read 0: a year outside the checked range.
    EXPECT_FALSE(DateModule::CheckDate(HenkouDate(today, 2, 0, 0, 0)));
    EXPECT_FALSE(DateModule::CheckDate(HenkouDate(today, 2, 1899, 4, 10)));
    EXPECT_EQ(App.ToHankaku(QStringLiteral("２０２５")), 2025);
}

TEST(SiharaiMisaiText, CountDateAndDueTexts)
{
    App.Init_();
    App.TukaTanni = QStringLiteral("円");
    EXPECT_EQ(CountText(3, 12345), QStringLiteral("3件 12,345円"));
    EXPECT_EQ(CountText(2, -800), QStringLiteral("2件 -800円"));
    // A caption says a zero: nothing selected reads "0件 0円".
    EXPECT_EQ(CountText(0, 0), QStringLiteral("0件 0円"));
    // With Gaika on, the amount counts hundredths, so 5 reads 0.05; the unit text stays as set.
    App.Gaika = true;
    EXPECT_EQ(CountText(0, 0), QStringLiteral("0件 0.00円"));
    EXPECT_EQ(CountText(1, 5), QStringLiteral("1件 0.05円"));
    // App outlives this test, so the flag is put back.
    App.Gaika = false;
    EXPECT_EQ(HeadingDateText(QStringLiteral("20240105")), QStringLiteral("2024年1月5日（金）"));
    EXPECT_EQ(HeadingDateText(QStringLiteral("99999999")), QStringLiteral("未設定"));
    EXPECT_EQ(HeadingDateText(QString()), QStringLiteral("-"));
    EXPECT_EQ(ShortDate(DateValue(2024, 3, 5, 9, 7, 0)), QStringLiteral("2024/3/5"));
    EXPECT_EQ(ShortTime(DateValue(2024, 3, 5, 9, 7, 0)), QStringLiteral("09:07"));
    EXPECT_TRUE(IsDue(QStringLiteral("20240515"), QStringLiteral("20240515")));
    EXPECT_FALSE(IsDue(QStringLiteral("20240516"), QStringLiteral("20240515")));
    // With an empty reference date nothing is due, not even a past payment.
    EXPECT_FALSE(IsDue(QStringLiteral("20240101"), QString()));
    EXPECT_FALSE(IsDue(QStringLiteral("99999999"), QStringLiteral("20240515")));
    // The unset date 99999999 ranks after real dates, so it is due only against a reference as
    // late as itself.
    EXPECT_TRUE(IsDue(QStringLiteral("99999999"), QStringLiteral("99999999")));
    // Reading stops at the first character that is not part of the number.
    EXPECT_EQ(CellNumber(QStringLiteral("-12abc")), -12);
    EXPECT_EQ(CellNumber(QString()), 0);
}

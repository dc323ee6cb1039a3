#include <gtest/gtest.h>

#include "RecurringFixture.h"
#include "ui/entry/TeikiRules.h"

using namespace TeikiRules;

// The first month to post, with the book's public holidays (the application
// database of the fixture holds the default rules).
TEST_F(RecurringTest, FirstMonthFollowsThePostingDateOfThisMonth)
{
    struct Case {
        QDate today;
        qint64 day, rule, expected;
    } cases[] = {
        {QDate(2024, 5, 10), 15, 0, 202405}, // still ahead
        {QDate(2024, 5, 15), 15, 0, 202406}, // today counts as past
        {QDate(2024, 5, 20), 15, 0, 202406},
        {QDate(2024, 2, 28), 32, 0, 202402}, // leap February ends on the 29th
        {QDate(2024, 2, 29), 32, 0, 202403},
        {QDate(2026, 12, 20), 10, 0, 202701}, // December to January
        // 2024-06-15 is a Saturday: moved forward to Monday the 17th.
        {QDate(2024, 6, 15), 15, 2, 202406},
        {QDate(2024, 6, 17), 15, 2, 202407},
        // 2024-06-16 is a Sunday: moved back to Friday the 14th.
        {QDate(2024, 6, 14), 16, 1, 202407},
        {QDate(2024, 6, 13), 16, 1, 202406},
        // 2024-09-01 is a Sunday: moved back into August, so September is past.
        {QDate(2024, 9, 1), 1, 1, 202410},
        // 2024-05-03 is a holiday (a Friday) and the 4th to 6th too: forward to the 7th.
        {QDate(2024, 5, 6), 3, 2, 202405},
    };
    for (const Case &c : cases)
        EXPECT_EQ(firstMonth(c.day, c.rule, c.today), c.expected)
            << c.today.toString(Qt::ISODate).toStdString() << " day " << c.day << " rule " << c.rule;
}

TEST(TeikiRules, DayAndMonthTexts)
{
    EXPECT_EQ(dayText(QStringLiteral("32"), QStringLiteral("2")), QStringLiteral("末(後)"));
    EXPECT_EQ(dayText(QStringLiteral("25"), QStringLiteral("1")), QStringLiteral("25(前)"));
    EXPECT_EQ(dayText(QStringLiteral("25"), QStringLiteral("0")), QStringLiteral("25"));
    EXPECT_EQ(dayText(QStringLiteral("31"), QStringLiteral("0")), QStringLiteral("31"));
    EXPECT_EQ(monthText(QStringLiteral("202405")), QStringLiteral("2024年5月"));
    EXPECT_EQ(monthText(QStringLiteral("202412")), QStringLiteral("2024年12月"));
}

TEST(TeikiRules, ListHeightsAreSharedByRows)
{
    struct Case {
        int h;
        qint64 r, t;
        int h1, top2, h2;
    } recurring[] = {
        {314, 0, 0, 108, 186, 108}, {314, 3, 1, 140, 218, 76}, {314, 0, 2, 75, 153, 141},
        {400, 2, 3, 120, 198, 182}, {280, 0, 0, 91, 169, 91},
    };
    for (const Case &c : recurring) {
        const Split s = teikiSplit(c.h, c.r, c.t);
        EXPECT_EQ(s.top1, 42);
        EXPECT_EQ(s.height1, c.h1) << c.h << " " << c.r << " " << c.t;
        EXPECT_EQ(s.top2, c.top2);
        EXPECT_EQ(s.height2, c.h2);
    }
    Split y = yokuaruSplit(380, 4, 2);
    EXPECT_EQ(y.height1, 204);
    EXPECT_EQ(y.top2, 250);
    EXPECT_EQ(y.height2, 110);
    y = yokuaruSplit(380, 3, 3);
    EXPECT_EQ(y.height1, 157);
    EXPECT_EQ(y.top2, 203);
    EXPECT_EQ(y.height2, 157);
    // One income template among ten transfers still gets 35 percent.
    EXPECT_EQ(yokuaruSplit(380, 1, 10).height1, int(314 * 0.35));
}

TEST(TeikiRules, EditorsOpenBesideTheListWindow)
{
    const QRect wide(0, 0, 1440, 900);
    // Income and expense editor, 330 x 400.
    EXPECT_EQ(placeSyusiEditor(330, 400, QRect(520, 100, 388, 314), 42, wide), QPoint(200, 152));
    EXPECT_EQ(placeSyusiEditor(330, 400, QRect(300, 100, 388, 314), 42, wide).x(), 678);
    EXPECT_EQ(placeSyusiEditor(330, 400, QRect(200, 100, 388, 314), 42, QRect(0, 0, 900, 900)).x(), 578);
    EXPECT_EQ(placeSyusiEditor(330, 400, QRect(200, 100, 388, 314), 42, QRect(0, 0, 880, 900)), QPoint(190, 24));
    // The bottom is pulled back onto the screen.
    EXPECT_EQ(placeSyusiEditor(330, 400, QRect(520, 600, 388, 314), 42, wide).y(), 900 - 400 - 8);
    // Transfer editor, 350 x 291, its list at 20, 160.
    const QPoint list(20, 160);
    EXPECT_EQ(placeIdouEditor(350, 291, QRect(260, 110, 388, 314), list, wide), QPoint(658, 270));
    EXPECT_EQ(placeIdouEditor(350, 291, QRect(1000, 110, 388, 314), list, wide), QPoint(642, 270));
    EXPECT_EQ(placeIdouEditor(350, 291, QRect(300, 300, 388, 314), list, QRect(0, 0, 1018, 900)), QPoint(310, 179));
    EXPECT_EQ(placeIdouEditor(350, 291, QRect(300, 300, 388, 314), list, QRect(0, 0, 1019, 900)).x(), 698);
    EXPECT_EQ(placeIdouEditor(350, 291, QRect(300, 110, 388, 314), list, QRect(0, 0, 1018, 900)).y(), -11);
    EXPECT_EQ(placeIdouEditor(350, 291, QRect(260, 700, 388, 314), list, wide).y(), 601);
}

TEST(TeikiRules, FaultMessages)
{
    Faults amountOnly;
    amountOnly.amount = true;
    amountOnly.kariID = amountOnly.kasiID = amountOnly.tukaID = 1;
    EXPECT_EQ(amountOnly.message(false), QStringLiteral("金額が正しく入力されていません。数字を入力してください。\n"));
    EXPECT_EQ(amountOnly.message(true),
              QStringLiteral("【毎月の入出金エラー】\n金額が正しく入力されていません。数字を入力してください。\n"));
    Faults f;
    f.date = true;
    f.amount = true;
    f.account = true;
    f.kariID = 3;
    f.kasiID = 0;
    f.tukaID = -1;
    EXPECT_EQ(
        f.message(false),
        QStringLiteral("日付が不正です。\n金額が正しく入力されていません。数字を入力してください。\n"
                       "口座又は費目の選択がうまくいってません。\n→通貨IDが不正です。\n"
                       "通常は発生しないエラーのため、本メッセージ及び発生状況等を作者にご連絡いただければ幸いです。"));
}

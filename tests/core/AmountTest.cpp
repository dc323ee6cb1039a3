/*
 * Checks how amounts held as 64-bit integers become text, how typed text, paired main and sub
 * fields and SQL results become amounts, and how totals beyond the range are reported. Most tests
 * walk a local table of inputs and expected results. Formatting and reading depend on the shared
 * App.Gaika flag: with it on, the same integer counts hundredths, so 150 shows as 1.50. KeisanHuno
 * is the one value that means a failed total, and it has to survive adding, formatting and reading
 * back. Failure messages wait for the event loop, so a test that counts them needs an application
 * and must call processEvents first.
 */
#include <gtest/gtest.h>
#include "platform/Messages.h"
#include <memory>
#include <utility>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>
#include <limits>

#include "core/TypedKingaku.h"
#include "storage/App.h"

namespace {

// The failed-total box waits for the event loop's turn: an application for
// it, where the test has none yet.
std::unique_ptr<QCoreApplication> applicationForTheTurn()
{
    // QCoreApplication keeps a reference to argc and the argv pointer for as long as it lives, so
    // these have to outlast the object returned to the caller. Locals on the stack would dangle.
    static int argc = 1;
    static char name[] = "amount";
    static char *argv[] = {name};
    // Qt allows one application object per process. When there is one already, the caller gets an
    // empty pointer, uses the existing object and destroys nothing at the end of its test.
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Switches the decimal sub-unit mode for one test and puts it back.
class GaikaMode {
public:
    // old_ is initialised before the body overwrites the flag, so it holds the value from before
    // the switch. Guards can therefore be nested, each going back to the mode around it.
    explicit GaikaMode(bool on) : old_(App.Gaika) { App.Gaika = on; }
    // Being a destructor, this also runs when an ASSERT leaves the test early, so a failure does
    // not hand its mode on to the next test.
    ~GaikaMode() { App.Gaika = old_; }

private:
    bool old_;
};

} // namespace

// Here a zero is blank in whole mode and ".00" in the other, and a whole part of 0 is left out, so
// 5 gives ".05". Both forms must still read back as the same integer. The plus flag puts a sign
// before positive amounts only: 1234 gives "+12.34", while 0 and -5 look as they do without it.
TEST(Amount, AddCommasInBothModesAndReadBack)
{
    struct Case {
        qint64 amount;
        bool plus;
        const char *whole;
        const char *sub;
    } cases[] = {
        {100000, false, "100,000", "1,000.00"},
        {1000, false, "1,000", "10.00"},
        {999, false, "999", "9.99"},
        {150, false, "150", "1.50"},
        {100, false, "100", "1.00"},
        {5, false, "5", ".05"},
        {0, false, "", ".00"},
        {-5, false, "-5", "-.05"},
        {-123456, false, "-123,456", "-1,234.56"},
        {1234, true, "+1,234", "+12.34"},
        {0, true, "", ".00"},
        {-5, true, "-5", "-.05"},
        {123400, false, "123,400", "1,234.00"},
        {123450, false, "123,450", "1,234.50"},
        {std::numeric_limits<qint64>::min() + 1, false, "-9,223,372,036,854,775,807", "-92,233,720,368,547,758.07"},
        {TomekariApp::KeisanHuno, false, "計算不能", "計算不能"},
    };
    for (const auto &c : cases) {
        {
            GaikaMode mode(false);
            EXPECT_EQ(App.AddCommas(c.amount, c.plus), QString::fromUtf8(c.whole)) << c.amount;
            // Only amounts below 1e15 in size are read back here, which leaves out the lowest
            // amount and KeisanHuno. The conversion to double comes before abs because the most
            // negative 64-bit integer has no positive counterpart.
            if (std::abs(double(c.amount)) < 1e15)
                EXPECT_EQ(App.DeleteCommas(App.AddCommas(c.amount, c.plus)), c.amount) << c.amount;
        }
        {
            GaikaMode mode(true);
            EXPECT_EQ(App.AddCommas(c.amount, c.plus), QString::fromUtf8(c.sub)) << c.amount;
            // The reader relies on two decimals being present: "1,234.00" without its marks is
            // 123400, the amount that was formatted.
            if (std::abs(double(c.amount)) < 1e15)
                EXPECT_EQ(App.DeleteCommas(App.AddCommas(c.amount, c.plus)), c.amount) << c.amount;
        }
    }
}

// In a sentence or a caption an amount is never blank: a zero reads 0 and
// a whole part of 0 keeps its digit; otherwise the text is AddCommas'.
TEST(Amount, AddCommasInTextSaysZero)
{
    struct Case {
        qint64 amount;
        bool plus;
        const char *whole;
        const char *sub;
    } cases[] = {
        {0, false, "0", "0.00"},
        {0, true, "0", "0.00"},
        {5, false, "5", "0.05"},
        {-5, false, "-5", "-0.05"},
        {5, true, "+5", "+0.05"},
        {100, false, "100", "1.00"},
        {-123456, false, "-123,456", "-1,234.56"},
        {std::numeric_limits<qint64>::min() + 1, false, "-9,223,372,036,854,775,807", "-92,233,720,368,547,758.07"},
        {TomekariApp::KeisanHuno, false, "計算不能", "計算不能"},
    };
    for (const auto &c : cases) {
        {
            GaikaMode mode(false);
            EXPECT_EQ(App.AddCommasInText(c.amount, c.plus), QString::fromUtf8(c.whole)) << c.amount;
        }
        {
            GaikaMode mode(true);
            EXPECT_EQ(App.AddCommasInText(c.amount, c.plus), QString::fromUtf8(c.sub)) << c.amount;
            // Unlike the test above, this reads back every row, the extremes included.
            // "-92,233,720,368,547,758.07" has to return to the exact integer, which a reader
            // going through double would round, and the words for a failed total have to return
            // KeisanHuno.
            EXPECT_EQ(App.DeleteCommas(App.AddCommasInText(c.amount, c.plus)), c.amount) << c.amount;
        }
    }
}

// In whole mode reading stops at the first character that does not fit and the fraction is cut
// towards zero, so "-1.9" gives -1 and not -2. An empty text is 0, which matches the blank that
// AddCommas writes for zero.
TEST(Amount, DeleteCommasReadsTheLeadingNumber)
{
    GaikaMode whole(false);
    EXPECT_EQ(App.DeleteCommas(""), 0);
    EXPECT_EQ(App.DeleteCommas("12abc"), 12);
    EXPECT_EQ(App.DeleteCommas("1.9"), 1);
    EXPECT_EQ(App.DeleteCommas("-1.9"), -1);
    {
        // The inner guard overrides the outer one for this block only. "12.5" becomes 125, which
        // is shown as 1.25 in this mode, so callers must supply both decimals if they mean 12.50.
        GaikaMode sub(true);
        // Only the dots are dropped: one decimal reads as tenths of hundredths.
        EXPECT_EQ(App.DeleteCommas("12.5"), 125);
    }
}

// Val takes an optional sign, digits and one point, then stops. A comma ends the number, so
// "1,000" gives 1 and grouping has to be removed beforehand. Exponents are not read either: "1e5"
// is 1. A lone sign or point counts as 0.
TEST(Amount, ValReadsANumberAtTheStart)
{
    EXPECT_EQ(TomekariApp::Val(u"12abc"), 12);
    EXPECT_EQ(TomekariApp::Val(u"1,000"), 1);
    EXPECT_EQ(TomekariApp::Val(u"abc"), 0);
    EXPECT_EQ(TomekariApp::Val(u".5"), 0.5);
    EXPECT_EQ(TomekariApp::Val(u"-.5x"), -0.5);
    EXPECT_EQ(TomekariApp::Val(u"+7"), 7);
    EXPECT_EQ(TomekariApp::Val(u"-"), 0);
    EXPECT_EQ(TomekariApp::Val(u"."), 0);
    EXPECT_EQ(TomekariApp::Val(u"3.x"), 3);
    EXPECT_EQ(TomekariApp::Val(u"1e5"), 1);
    // Digits beyond the 64-bit range stop at the largest value instead of wrapping to a negative
    // one.
    EXPECT_EQ(TomekariApp::ValInt(u"99999999999999999999999"), std::numeric_limits<qint64>::max());
}

// There is no operator precedence: "1+2*3" is (1+2)*3 = 9. The running result is cut to a whole
// number at each step while the right operand keeps its fraction, so "2*1.5" is 3 but "1.5*2" is
// 1*2 = 2, and "7/2*2" is 3*2 = 6. Dividing by zero gives 0 and the calculation goes on, so
// "10/0+5" is 5. A sign directly after an operator belongs to the next operand, and a missing
// operand counts as 0.
TEST(Amount, SisokuKeisanLeftToRightWithSignedOperands)
{
    struct Case {
        const char *text;
        qint64 result;
    } cases[] = {
        {"1+2*3", 9},   {"10-2*3", 24}, {"100/3", 33}, {"7/2*2", 6},   {"2*1.5", 3},  {"1.5*2", 2}, {"3*1.5+0.5", 4},
        {"-500", -500}, {"+5", 5},      {"100+", 100}, {"100+-5", 95}, {"5*-2", -10}, {"10/0", 0},  {"10/0+5", 5},
        {"-2*-3", 6},   {"10--3", 13},  {"+", 0},      {"*", 0},       {"5**2", 0},   {"-1.9", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TomekariApp::SisokuKeisan(QString::fromUtf8(c.text)), c.result) << c.text;
}

// Full-width digits and operators are mapped to plain ones, and commas, spaces and quotes are
// dropped, before the text is calculated. The long vowel mark counts as a minus, since Japanese
// keyboards give it easily. A k multiplies its own number by 1000 before the fraction is cut:
// "1.2345k" is 1234.5 and then 1234, and "2K+500" is 2000+500.
TEST(Amount, ToHankakuMapsFullWidthAndEvaluates)
{
    struct Case {
        const char *text;
        qint64 result;
    } cases[] = {
        {"1,000+500", 1500},
        {"１０００＋５００", 1500},
        {"2k", 2000},
        {"2K+500", 2500},
        {"10ー3", 7},
        {"ー５００", -500},
        {"－５００", -500}, // full-width hyphen-minus
        {"−５００", -500},  // minus sign
        {"１２、３４５", 12345},
        {"１２，３４５", 12345}, // full-width comma
        {"１２．７", 12},        // full-width point
        {"12 345", 12345},
        {"１２　３４５", 12345},
        {"\"1,000\"", 1000},
        {"'1000'", 1000},
        {"３×４", 12},
        {"３＊４", 12},
        {"１２÷４", 3},
        {"１２／４", 3},
        {"1.5k", 1500},
        {"1.2345k", 1234},
        {".5k", 500},
        {"１ｋ", 1000},
        {"k", 0},
        {"1.9", 1},
        {"-1.9", -1},
        {"", 0},
        {"abc", 0},
        {"5*ー2", -10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TomekariApp::ToHankaku(QString::fromUtf8(c.text)), c.result) << c.text;
}

// The one reader of every amount field: a number is taken as typed or
// refused with why, whichever mark the keyboard gives for its point.
TEST(Amount, ReadKingakuTakesEveryPointAsTheDecimalPoint)
{
    // The three refusals are fetched from the reader itself, so their wording can change without
    // touching the table. They cover a fraction in whole mode, one in the main field and one in
    // the sub field.
    const QString wholeOnly = TypedKingaku::ReadKingaku(QStringLiteral("0.5"), QString(), false).refusal;
    const QString mainField = TypedKingaku::ReadKingaku(QStringLiteral("0.5"), QString(), true).refusal;
    const QString subField = TypedKingaku::ReadKingaku(QStringLiteral("1"), QStringLiteral("0.5"), true).refusal;
    // An empty refusal means the input was taken, so without these checks the comparisons below
    // could match on an empty text.
    ASSERT_FALSE(wholeOnly.isEmpty());
    ASSERT_FALSE(mainField.isEmpty());
    ASSERT_FALSE(subField.isEmpty());
    // What counts is the calculated result, not whether a point was typed: "100*0。57" is 57 and
    // "1234。00" is 1234, both taken, while "100+0。5" is 100.5 and refused. In decimal mode the
    // main field holds whole units and the stored amount is in hundredths, so "1。5k" is 1500
    // units, stored as 150000.
    struct Case {
        bool gaika;
        const char *main;
        const char *sub;
        qint64 amount;       // in the stored unit, where taken
        // Points at one of the three texts above, which must outlive the table. Where it is set,
        // the amount column is only a filler and is not compared.
        const QString *said; // the refusal; nullptr where taken
    } cases[] = {
        {false, "1234.56", "", 0, &wholeOnly},        {false, "1234．56", "", 0, &wholeOnly},
        {false, "1234。56", "", 0, &wholeOnly},       {false, "1234｡56", "", 0, &wholeOnly},
        {false, "１２３４。５６", "", 0, &wholeOnly}, {false, "0。5", "", 0, &wholeOnly},
        {false, "100+0。5", "", 0, &wholeOnly},       {false, "100*0。57", "", 57, nullptr},
        {false, "1。5k", "", 1500, nullptr},          {false, "1234。00", "", 1234, nullptr},
        {false, "1234。", "", 1234, nullptr},         {false, "1、234", "", 1234, nullptr},
        {true, "1234.56", "", 0, &mainField},         {true, "1234。56", "", 0, &mainField},
        {true, "1234｡56", "78", 0, &mainField},       {true, "1234", "5。5", 0, &subField},
        {true, "1234。", "56", 123456, nullptr},      {true, "1234", "56。", 123456, nullptr},
        {true, "1。5k", "", 150000, nullptr},         {true, "ー1234", "５６", -123456, nullptr},
    };
    for (const Case &c : cases) {
        const TypedKingaku::Read r =
            TypedKingaku::ReadKingaku(QString::fromUtf8(c.main), QString::fromUtf8(c.sub), c.gaika);
        const std::string at = std::string(c.gaika ? "decimal: " : "whole: ") + c.main + " . " + c.sub;
        // Exactly one side of the result is filled: a refusal comes without an amount, and an
        // amount comes with an empty refusal.
        if (c.said) {
            EXPECT_FALSE(r.amount.has_value()) << at;
            EXPECT_EQ(r.refusal, *c.said) << at;
        } else {
            EXPECT_EQ(r.amount, std::optional<qint64>(c.amount)) << at;
            EXPECT_TRUE(r.refusal.isEmpty()) << at;
        }
    }
    // Switched on with a field typed with 「。」: the same hundredths, as with
    // 「.」.
    EXPECT_EQ(TypedKingaku::ForMode(QStringLiteral("1234。56"), QString(), true),
              std::pair(QStringLiteral("1234"), QStringLiteral("56")));
}

// A single digit in the sub field counts tens, as after a decimal point: "12" and "5" give 1250,
// "12" and "05" give 1205. Larger values carry, so "100" adds a whole unit and gives 1300. A minus
// on the main field covers both parts, so "-1" and "50" give -150. It is taken from the text,
// because "-0" with "05" must give -5 although the number 0 has no sign.
TEST(Amount, GakuAndHojoJoinAndSplit)
{
    struct Case {
        const char *main;
        const char *sub;
        qint64 result;
    } cases[] = {
        {"12", "5", 1250},       {"12", "05", 1205}, {"12", "０５", 1205},   {"12", "50", 1250},
        {"12", "", 1200},        {"", "5", 50},      {"12", "100", 1300},    {"12", "150", 1350},
        {"12", " 5", 1250},      {"12", "0", 1200},  {"12", "-5", 1150},     {"-1", "50", -150},
        {"-1", "5", -150},       {"-0", "05", -5},   {"ー３", "２５", -325}, {"-123", "45", -12345},
        {"1,234", "56", 123456},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TomekariApp::GetGakuAndHojo(QString::fromUtf8(c.main), QString::fromUtf8(c.sub)), c.result)
            << c.main << " / " << c.sub;

    // Splitting writes two digits for the sub part and keeps "-0" for amounts between -99 and -1.
    // Without that sign -5 would come back as 5.
    struct Split {
        qint64 amount;
        const char *main;
        const char *sub;
    } splits[] = {
        {-12345, "-123", "45"}, {-5, "-0", "05"}, {-100, "-1", "00"},     {0, "0", "00"},
        {5, "0", "05"},         {50, "0", "50"},  {123456, "1234", "56"},
    };
    for (const auto &s : splits) {
        const auto [m, h] = TomekariApp::SplitGakuHojo(s.amount);
        EXPECT_EQ(m, QString::fromUtf8(s.main)) << s.amount;
        EXPECT_EQ(h, QString::fromUtf8(s.sub)) << s.amount;
        EXPECT_EQ(TomekariApp::GetGakuAndHojo(m, h), s.amount) << s.amount;
    }
    // Covers the sign change and the carries at each hundred. ASSERT stops at the first mismatch,
    // so a broken rule does not print up to 2001 failures.
    for (qint64 v = -1000; v <= 1000; ++v) {
        const auto [m, h] = TomekariApp::SplitGakuHojo(v);
        ASSERT_EQ(TomekariApp::GetGakuAndHojo(m, h), v);
    }
}

// The zero-filled widths are minimums: longer numbers are kept whole, so 12345 stays "12345" where
// four digits are asked for.
TEST(Amount, FixedWidthTextsAndMonthEnd)
{
    EXPECT_EQ(TomekariApp::zeroSet(7), "07");
    EXPECT_EQ(TomekariApp::zeroSet(123), "123");
    EXPECT_EQ(TomekariApp::zerozeroSet(7), "007");
    EXPECT_EQ(TomekariApp::zerozeroSet(42), "042");
    EXPECT_EQ(TomekariApp::zerozeroSet(1234), "1234");
    EXPECT_EQ(TomekariApp::zerozerozeroSet(7), "0007");
    EXPECT_EQ(TomekariApp::zerozerozeroSet(123), "0123");
    EXPECT_EQ(TomekariApp::zerozerozeroSet(12345), "12345");
    // Two spaces go before 7 and also before -3, so the results differ in length. It is a prefix
    // for short numbers rather than padding to a width.
    EXPECT_EQ(TomekariApp::spaceSet(7), "  7");
    EXPECT_EQ(TomekariApp::spaceSet(-3), "  -3");
    EXPECT_EQ(TomekariApp::spaceSet(12), "12");
    // The number is added to 1100000000, or subtracted from it for the reverse order. That keeps
    // ten digits, so comparing texts sorts like comparing numbers, negatives included: -99999999
    // becomes 1000000001 and 99999999 becomes 1199999999.
    EXPECT_EQ(TomekariApp::ConvNumForDecSort(5, true), "1100000005");
    EXPECT_EQ(TomekariApp::ConvNumForDecSort(5, false), "1099999995");
    EXPECT_LT(TomekariApp::ConvNumForDecSort(-99999999, true), TomekariApp::ConvNumForDecSort(99999999, true));

    struct Case {
        qint64 y, m, last;
    } cases[] = {{2024, 2, 29}, {2023, 2, 28}, {2100, 2, 28}, {2000, 2, 29}, {2024, 12, 31}, {2024, 4, 30}};
    for (const auto &c : cases)
        EXPECT_EQ(TomekariApp::GetDayOfMonthEnd(c.y, c.m), c.last) << c.y << "-" << c.m;
}

TEST(Amount, TotalsBeyondTheRangeFailInsteadOfWrappingOrHolding)
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    constexpr qint64 fail = TomekariApp::KeisanHuno;
    // The failed value sits one below -top, so -top - 1 counts as failed although it fits in 64
    // bits. The limits themselves are still amounts: top - 1 plus 1 gives top. A failed operand
    // makes the result failed, even when the other one is 0.
    const struct {
        qint64 a, b, sum, difference;
    } cases[] = {
        {1, 2, 3, -1},
        {-5, 3, -2, -8},
        {top, 1, fail, top - 1},
        {top - 1, 1, top, top - 2},
        {-top, -1, fail, 1 - top},
        {-top, 1, 1 - top, fail},
        {top, -1, top - 1, fail},
        {fail, 0, fail, fail},
        {0, fail, fail, fail},
        {top, -top, 0, fail},
    };
    Platform::recordedMessages().clear();
    for (const auto &c : cases) {
        EXPECT_EQ(TomekariApp::KingakuWa(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(TomekariApp::KingakuWa(c.b, c.a), c.sum) << c.b << " + " << c.a;
        EXPECT_EQ(TomekariApp::KingakuSa(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    // The first product still fits. With 10'000 it would be about 9.99e18, above the limit of
    // about 9.22e18. A failed amount times 0 stays failed and does not turn into a plain 0.
    EXPECT_EQ(TomekariApp::KingakuSeki(999'999'999'999'999, 12), 11'999'999'999'999'988);
    EXPECT_EQ(TomekariApp::KingakuSeki(999'999'999'999'999, 10'000), fail);
    EXPECT_EQ(TomekariApp::KingakuSeki(fail, 0), fail);

    // A failed total reads as words, in a cell and in a sentence, and reads back failed.
    App.Gaika = false;
    EXPECT_EQ(App.AddCommas(fail), "計算不能");
    EXPECT_EQ(App.AddCommasInText(fail, true), "計算不能");
    EXPECT_EQ(App.DeleteCommas(App.AddCommas(fail)), fail);
    // With the currency unit, a failed total is no amount of it.
    const QString unit = std::exchange(App.TukaTanni, QStringLiteral("円"));
    EXPECT_EQ(App.AddCommasInTextWithTanni(fail), "計算不能");
    EXPECT_EQ(App.AddCommasInTextWithTanni(0), "0円");
    App.TukaTanni = unit;
    App.Gaika = true;
    EXPECT_EQ(App.AddCommas(fail), "計算不能");
    App.Gaika = false;

    // However many totals failed, the user is told once for this turn of the event loop.
    const std::unique_ptr<QCoreApplication> app = applicationForTheTurn();
    Platform::recordedMessages().clear();
    // Only the side effect matters here. Three failures, plus a box whose longer text contains the
    // same message, must merge into one notice, and it shows the bare message without the prefix.
    for (int i = 0; i < 3; ++i)
        TomekariApp::KingakuWa(top, top);
    HanyoMessageModule::MsgHanyoBox(QStringLiteral("Error: ") + HanyoMessageModule::TotalOutOfRangeMessage());
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
    QCoreApplication::processEvents();
    // An ASSERT, because first() on the next line needs an element.
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_EQ(Platform::recordedMessages().first().message, HanyoMessageModule::TotalOutOfRangeMessage());
    // Once the notice was shown, a later failure is reported again. The list is not cleared in
    // between, so the expected size is 2.
    TomekariApp::KingakuWa(top, top);
    QCoreApplication::processEvents();
    EXPECT_EQ(Platform::recordedMessages().size(), 2);
    Platform::recordedMessages().clear();
}

// What the database gives for an amount or a sum is a whole number or a failed
// total: SQLite's arithmetic turns a result beyond 64 bits into an inexact
// real, which is never read as an amount, and -2^63 stands for a failed total.
TEST(Amount, SumsFromTheDatabaseAreWholeOrFailed)
{
    const std::unique_ptr<QCoreApplication> app = applicationForTheTurn();
    constexpr qint64 fail = TomekariApp::KeisanHuno;
    // NULL, which SQLite's SUM gives for no rows, counts as 0. The product 3 * 3074457345618258603
    // is only 2 above the limit and already fails, and so does 1.5, since a real is refused
    // whatever its size. Text is taken if it is a whole number.
    const struct {
        const char *sql;
        qint64 expected;
    } cases[] = {
        {"SELECT NULL", 0},
        {"SELECT 999999999999999", 999'999'999'999'999},
        {"SELECT 9223372036854775807", std::numeric_limits<qint64>::max()},
        {"SELECT -9223372036854775807", -std::numeric_limits<qint64>::max()},
        {"SELECT 9223372036854775807 + 1", fail},
        {"SELECT 9223372036854775000 + 999", fail},
        {"SELECT -9223372036854775807 - 1", fail},
        {"SELECT -(-9223372036854775807 - 1)", fail},
        {"SELECT 3 * 3074457345618258603", fail},
        {"SELECT '12'", 12},
        {"SELECT 'abc'", fail},
        {"SELECT 1.5", fail},
    };
    {
        // The connection and its queries live in this inner block because Qt wants no copy of them
        // left when removeDatabase is called after it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("amount-sums"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        for (const auto &c : cases) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QString::fromLatin1(c.sql)) && q.next()) << c.sql;
            // Emptied for each row, so the count below belongs to this conversion alone: one
            // message for a failed total and none for an amount.
            Platform::recordedMessages().clear();
            EXPECT_EQ(TomekariApp::KingakuOfSql(q.value(0)), c.expected) << c.sql;
            QCoreApplication::processEvents();
            EXPECT_EQ(Platform::recordedMessages().size(), c.expected == fail ? 1 : 0) << c.sql;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("amount-sums"));
}

// The text layer of the CSV files: line and field splitting, decoding and
// the exact amounts of the decimal sub-unit mode.
#include <QStringEncoder>
#include <gtest/gtest.h>

#include "io/csv/CsvText.h"
#include "support/PrintQString.h"

namespace {

// A line and the fields it must split into.
struct SplitCase {
    const char *line;
    QStringList fields;
};

// A quote opens a quoted field only at the field's start: a"b keeps its quote. Inside, a doubled
// quote stands for one, and text after the closing quote is joined on, so "a"b gives ab. An
// unclosed quote runs to the end of the line.
TEST(CsvSplitLine, QuotesCommasAndEmptyFields)
{
    // An empty line is one empty field, not none, and two commas make three fields.
    const SplitCase cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"", {""}},
        {",,", {"", "", ""}},
        {"\"1,234\",x", {"1,234", "x"}},
        {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
        {"\"\",\"\"", {"", ""}},
        {"\"open, never closed", {"open, never closed"}},
        {"a\"b,c", {"a\"b", "c"}},
        {"1,234", {"1", "234"}},
        {"\"a\"b,c", {"ab", "c"}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(CsvText::SplitLine(QString::fromUtf8(c.line)), c.fields) << c.line;
}

TEST(CsvSplitLines, EveryLineEnding)
{
    // CRLF counts as one line end, and a lone CR as one too.
    EXPECT_EQ(CsvText::SplitLines(QStringLiteral("a\nb\r\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    // A line end closes its line and opens no further one, so there is no empty line after the
    // last.
    EXPECT_EQ(CsvText::SplitLines(QStringLiteral("a\n")), QStringList{"a"});
    EXPECT_EQ(CsvText::SplitLines(QStringLiteral("a\n\nb")), (QStringList{"a", "", "b"}));
    // A lone CR followed by CRLF: two line ends, hence two empty lines.
    EXPECT_EQ(CsvText::SplitLines(QStringLiteral("\r\r\n")), (QStringList{"", ""}));
    EXPECT_TRUE(CsvText::SplitLines(QString()).isEmpty());
    // A quoted field never spans lines.
    EXPECT_EQ(CsvText::SplitLines(QStringLiteral("\"x\ny\"")), (QStringList{"\"x", "y\""}));
}

TEST(CsvDecode, Cp932AndBrokenBytes)
{
    QStringEncoder enc("windows-31j");
    // The encoder depends on the codecs Qt has at hand; without this one the comparison below
    // would say nothing about Decode.
    ASSERT_TRUE(enc.isValid());
    const QString text = QStringLiteral("2024/1/5,スーパー①,1000,食費");
    const QByteArray bytes = enc.encode(text);
    EXPECT_EQ(CsvText::Decode(bytes, true), text);
    // Broken bytes and NULs never stop the decoding.
    const QByteArray broken("\xff\xfe\x81\x00"
                            "abc"
                            "\xe3\x81",
                            9);
    // The readable letters must survive the broken bytes and the NUL before them.
    EXPECT_TRUE(CsvText::Decode(broken, false).contains(QStringLiteral("abc")));
    EXPECT_FALSE(CsvText::Decode(broken, true).isEmpty());
    // A UTF-8 byte order mark is dropped; left in, it would become part of the first field.
    EXPECT_EQ(CsvText::Decode(QByteArray("\xef\xbb\xbfx"), false), QStringLiteral("x"));
}

// Amounts become whole hundredths without passing through rounding. 0.29 must be 29, where binary
// floating point times 100 and cut off would give 28.
TEST(CsvAmounts, ConvTxtToGaikaIsExactOrRefused)
{
    // An empty or unreadable text is 0 and still ok, unlike the refusals below. Only the result
    // must fit: 0.5*0.5 is 0.25, so 25.
    const std::pair<const char *, qint64> cases[] = {
        {"12.34", 1234},
        {"12.3", 1230},
        {"12", 1200},
        {"-5", -500},
        {"", 0},
        {"abc", 0},
        {"\"1,234.5\"", 123450},
        {"－１２．３４", -1234},
        {"0.29", 29},
        {"-0.05", -5},
        {"1.5k", 150000},
        {"2*3", 600},
        {"10/4", 250},
        {"1+0.01", 101},
        {"12.340", 1234},
        {"１２。３４", 1234},
        {"12｡34", 1234},
        {"0.5*0.5", 25},
        {"1.2345k", 123450},
    };
    for (const auto &[text, want] : cases) {
        // Starts at the opposite of what is expected, here and below, so that a call that never
        // sets the flag is caught.
        bool ok = false;
        EXPECT_EQ(CsvText::ConvTxtToGaika(QString::fromUtf8(text), &ok), want) << text;
        EXPECT_TRUE(ok) << text;
    }
    // Beyond the range, or finer than a hundredth: no amount at all.
    for (const char *text : {"99999999999999999999999", "1.234", "0.005", "12.345", "10/3", "0.05*0.5", "1.234567k"}) {
        bool ok = true;
        EXPECT_EQ(CsvText::ConvTxtToGaika(QString::fromUtf8(text), &ok), 0) << text;
        EXPECT_FALSE(ok) << text;
    }
}

// The text is built from the integer, and trailing zeros go: 12340 gives 123.4 and 1500 gives 15.
// For -5 the whole part is 0, so the sign has to be put there separately.
TEST(CsvAmounts, HundredthsTextFromTheInteger)
{
    const std::pair<qint64, const char *> cases[] = {
        {12345, "123.45"}, {150000, "1500"}, {1500, "15"}, {12340, "123.4"}, {-5, "-0.05"}, {0, "0"}, {7, "0.07"},
    };
    for (const auto &[v, want] : cases)
        EXPECT_EQ(CsvText::HundredthsText(v), QString::fromUtf8(want)) << v;
}

} // namespace

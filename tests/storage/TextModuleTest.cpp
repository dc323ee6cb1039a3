/*
 * Pins the text helpers by exact values: indenting with ideographic spaces, the two marker
 * strings, and the reading of a whole number from the front of stored text.
 */
#include <gtest/gtest.h>

#include "storage/App.h"
#include "storage/TextModule.h"

namespace {

TEST(TextModuleTest, IdtStrIndentsWithIdeographicSpaces)
{
    EXPECT_EQ(TextModule::idtStr(QStringLiteral("食費"), 2), QStringLiteral("　　食費"));
    EXPECT_EQ(TextModule::idtStr(QStringLiteral("食費"), 0), QStringLiteral("食費"));
    EXPECT_EQ(TextModule::idtStr(QString(), 1), QStringLiteral("　"));
}

TEST(TextModuleTest, MenuMarkersStartAsTheOpenEventExpects)
{
    EXPECT_EQ(TextModule::AtariMoji, QStringLiteral("・"));
    EXPECT_TRUE(TextModule::AtariJanaiMoji.isEmpty());
}

TEST(TextModuleTest, ValIntTruncatesTowardZeroExactlyOverTheWholeRange)
{
    // The last four rows pin both ends of the range: 99999999999999999999 is held at the largest
    // qint64, not wrapped or read as 0.
    const std::pair<const char *, qint64> cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"12.9", 12},
        {"-12.9", -12},
        {"+7", 7},
        {"  42xyz", 42},
        {"-", 0},
        {"0300000019", 300000019},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"99999999999999999999", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"-99999999999999999999", std::numeric_limits<qint64>::min()},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(TomekariApp::ValInt(QString::fromLatin1(text)), value) << text;
    EXPECT_EQ(TomekariApp::ValInt(u"１２"), 0); // full-width digits are no stored number
    // Beyond 2^53 a double would round the last digits away.
    EXPECT_EQ(TomekariApp::ValInt(u"9007199254740993"), Q_INT64_C(9007199254740993));
    // As a double this text would round to 1, so 0 comes out only if the fraction is dropped
    // before any rounding.
    EXPECT_EQ(TomekariApp::ValInt(u"0.99999999999999999999"), 0);
}

} // namespace

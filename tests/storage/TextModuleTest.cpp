#include <gtest/gtest.h>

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

TEST(TextModuleTest, LeadingIntegerTruncatesTowardZero)
{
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
        EXPECT_EQ(TextModule::LeadingInteger(QString::fromLatin1(text)), value) << text;
    EXPECT_EQ(TextModule::LeadingInteger(QStringLiteral("１２")), 0); // full-width digits are no stored number
}

} // namespace

/*
 * Checks that the main title is built from App's current book name at each call, keeping its
 * prefix when the name is empty.
 */
#include <gtest/gtest.h>

#include "storage/App.h"
#include "storage/MainModule.h"

namespace {

TEST(MainModuleTest, MainTitleNamesTheOpenBook)
{
    const QString saved = App.KakeiboName;
    App.KakeiboName = QStringLiteral("家計簿");
    EXPECT_EQ(MainModule::StrMainTitle(), QStringLiteral("vavir : 家計簿"));
    App.KakeiboName.clear();
    EXPECT_EQ(MainModule::StrMainTitle(), QStringLiteral("vavir : "));
    App.KakeiboName = saved;
}

} // namespace

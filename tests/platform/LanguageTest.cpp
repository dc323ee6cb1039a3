// The interface language whatever the system locale.
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

#include "platform/Language.h"

TEST(Language, JapaneseTranslationsAndDateFormats)
{
    // The rest needs the translations in place, so a failed install stops the test here.
    ASSERT_TRUE(Platform::installJapanese());
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), QLocale::ShortFormat), QStringLiteral("2026/12/17"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("保存"));
    Platform::removeJapanese();
    // With the translator gone, translate gives back its source text, so the English word shows
    // that the removal worked.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

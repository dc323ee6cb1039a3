// The previous version's per-user folder locators on a temporary old tree:
// the paths they name, which folders they create and which they leave alone.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "migration/LegacyLocators.h"
#include "migration/LegacyPaths.h"
#include "support/PrintQString.h"
#include "support/TempDataFolder.h"

namespace {

// Points the LegacyPaths locators at an old tree under the temporary root and compares both the
// paths they return and what is on disk afterwards. Some locators only name a folder, some make
// their top folder on any call, and some make year and month folders when told to create; checking
// the disk after a call tells these apart. The override and the user name are global state, set
// before each test and cleared after it so that they do not reach other tests. The deletion test
// fills the tree with touch first.
class LegacyLocatorsTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        old_ = root() + QStringLiteral("/old");
        LegacyPaths::setOverride(old_, root() + QStringLiteral("/prefs"));
        LegacyPaths::UserName_old = QStringLiteral("U");
    }
    void TearDown() override
    {
        // Both settings outlive the test object, so they are cleared here, ahead of the base's own
        // tear-down.
        LegacyPaths::UserName_old.clear();
        LegacyPaths::setOverride(QString(), QString());
        TempDataFolderTest::TearDown();
    }
    // The folder U must match the user name given in SetUp, or the expected paths and the
    // locators' paths part ways.
    QString u(const QString &rel) const { return old_ + QStringLiteral("/U/") + rel; }
    bool isDir(const QString &rel) const { return QFileInfo(u(rel)).isDir(); }
    // Opening a file does not make its folders, so they come first. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    void touch(const QString &rel)
    {
        QDir().mkpath(QFileInfo(u(rel)).path());
        QFile f(u(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString old_;
};

TEST_F(LegacyLocatorsTest, NameTheUserFoldersAndCreateNothing)
{
    using namespace LegacyPaths;
    // All the calls run while this array is built, so the one look at the disk after the loop
    // covers them all. Months are written with two digits, and a user name of ".." or with a slash
    // gives no path, as it would name a place other than that user's folder.
    const struct {
        QString got, want;
    } cases[] = {
        {GetMemoFile(QStringLiteral("U")), u(QStringLiteral("prefs/Memo"))},
        {GetOldMonthlyFolder(), u(QStringLiteral("monthly"))},
        {GetOldDailyFolder(), u(QStringLiteral("daily"))},
        {GetDailyFolder(), u(QStringLiteral("kakeidata"))},
        {GetidouFolder(), u(QStringLiteral("idoudata"))},
        {GetDayMonthFolder(DateValue(2009, 3, 7)), u(QStringLiteral("kakeidata/2009/03"))},
        {GetDayMonthFolder(DateValue(2010, 10, 31)), u(QStringLiteral("kakeidata/2010/10"))},
        {GetMonthlyFolder(false), u(QStringLiteral("cmonth"))},
        {GetDayFile(DateValue(2009, 3, 7), true), QString()},
        {GetDayFile(DateValue(2009, 3, 7), false), QString()},
        {GetMemoFile(QString()), QString()},
        {GetMemoFile(QStringLiteral("..")), QString()},
        {GetMemoFile(QStringLiteral("a/b")), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want);
    // Even the root of the old tree is absent, so none of the calls above made a folder,
    // GetDayFile with true included.
    EXPECT_FALSE(QFileInfo::exists(old_));

    // With no user name the answer is empty, not a path one level up, and asking GetidouDayFile to
    // create makes no difference.
    UserName_old.clear();
    EXPECT_EQ(GetDailyFolder(), QString());
    EXPECT_EQ(GetDayMonthFolder(DateValue(2009, 3, 7)), QString());
    EXPECT_EQ(GetidouDayFile(DateValue(2009, 3, 7), true), QString());
    EXPECT_FALSE(QFileInfo::exists(old_));

    EXPECT_EQ(WhatIndexOfItem_bk(QStringLiteral("食費")), 0);
    EXPECT_EQ(intItem_bk(QStringLiteral("食費")), 0);
    EXPECT_FALSE(IsItem_bk(QStringLiteral("食費")));
    EXPECT_FALSE(IsOutlay_bk(QStringLiteral("食費"), 100));
    EXPECT_FALSE(IsOutlay_gaku_bk(QStringLiteral("食費"), 100));
}

TEST_F(LegacyLocatorsTest, TransferDayFileCreatesItsFoldersOnlyWhenAsked)
{
    const DateValue d(2009, 3, 7);
    // Without create: idoudata appears, the missing year gives nothing.
    EXPECT_EQ(LegacyPaths::GetidouDayFile(d, false), QString());
    // An empty answer does not mean an untouched disk: this call has just made the top folder, in
    // spite of create being false.
    EXPECT_TRUE(isDir(QStringLiteral("idoudata")));
    EXPECT_FALSE(isDir(QStringLiteral("idoudata/2009")));
    // The year present but not the month: still nothing, nothing created.
    QDir().mkpath(u(QStringLiteral("idoudata/2009")));
    EXPECT_EQ(LegacyPaths::GetidouDayFile(d, false), QString());
    EXPECT_FALSE(isDir(QStringLiteral("idoudata/2009/03")));
    // With create: year and month made, the day file never.
    EXPECT_EQ(LegacyPaths::GetidouDayFile(d, true), u(QStringLiteral("idoudata/2009/03/07")));
    EXPECT_TRUE(isDir(QStringLiteral("idoudata/2009/03")));
    // The path returned is only a name. Whoever wants the file has to write it.
    EXPECT_FALSE(QFileInfo::exists(u(QStringLiteral("idoudata/2009/03/07"))));
    // Once they exist, create false finds them.
    EXPECT_EQ(LegacyPaths::GetidouDayFile(DateValue(2009, 3, 1), false), u(QStringLiteral("idoudata/2009/03/01")));
}

TEST_F(LegacyLocatorsTest, MonthFileAlwaysMakesCmonthAndTheYearOnlyWhenAsked)
{
    const DateValue nov(2009, 11, 5);
    // The year folder is missing, so no path comes back, though cmonth is made on the way.
    EXPECT_EQ(LegacyPaths::GetMonthFile(nov, false), QString());
    EXPECT_TRUE(isDir(QStringLiteral("cmonth")));
    EXPECT_FALSE(isDir(QStringLiteral("cmonth/2009")));

    EXPECT_EQ(LegacyPaths::GetMonthFile(nov, true), u(QStringLiteral("cmonth/2009/11")));
    EXPECT_TRUE(isDir(QStringLiteral("cmonth/2009")));
    EXPECT_FALSE(QFileInfo::exists(u(QStringLiteral("cmonth/2009/11"))));
    // The year made by the call before is enough for another month to be named, and the day, here
    // 31, plays no part.
    EXPECT_EQ(LegacyPaths::GetMonthFile(DateValue(2009, 1, 31), false), u(QStringLiteral("cmonth/2009/01")));

    // GetMonthlyFolder makes cmonth only with create.
    QDir(u(QStringLiteral("cmonth"))).removeRecursively();
    // The cmonth left by the earlier calls has just been removed, so what is found after each call
    // is that call's own doing.
    LegacyPaths::GetMonthlyFolder(false);
    EXPECT_FALSE(isDir(QStringLiteral("cmonth")));
    LegacyPaths::GetMonthlyFolder(true);
    EXPECT_TRUE(isDir(QStringLiteral("cmonth")));
}

TEST_F(LegacyLocatorsTest, DeletingTheMonthCacheEmptiesYearFoldersAndKeepsThem)
{
    LegacyPaths::DeleteCMonthFolder(); // no cmonth: nothing happens
    EXPECT_FALSE(isDir(QStringLiteral("cmonth")));

    // Month files in two years, a file two levels below a year, and a loose file directly in
    // cmonth, which belongs to no year.
    for (const char *rel : {"cmonth/2008/11", "cmonth/2008/12", "cmonth/2009/01", "cmonth/2009/x/y", "cmonth/loose"})
        touch(QString::fromLatin1(rel));
    // A year that is empty from the start has to survive as well.
    QDir().mkpath(u(QStringLiteral("cmonth/2010")));
    touch(QStringLiteral("kakeidata/2009/01/05"));

    LegacyPaths::DeleteCMonthFolder();
    for (const char *year : {"cmonth/2008", "cmonth/2009", "cmonth/2010"}) {
        EXPECT_TRUE(isDir(QString::fromLatin1(year))) << year;
        // isEmpty counts subfolders too, so a leftover 2009/x would fail here even with its file y
        // gone.
        EXPECT_TRUE(QDir(u(QString::fromLatin1(year))).isEmpty()) << year;
    }
    // Only what lies inside the year folders goes; a file beside them stays, and so do the day
    // files outside cmonth.
    EXPECT_TRUE(QFileInfo::exists(u(QStringLiteral("cmonth/loose"))));
    EXPECT_TRUE(QFileInfo::exists(u(QStringLiteral("kakeidata/2009/01/05"))));

    // The no-op relatives leave the tree alone.
    touch(QStringLiteral("cmonth/2009/03"));
    // This is the very month whose file was just made, so a call that deleted anything would be
    // noticed.
    LegacyPaths::DeleteMonthFile(DateValue(2009, 3, 1));
    LegacyPaths::ikouBCtoC();
    EXPECT_TRUE(QFileInfo::exists(u(QStringLiteral("cmonth/2009/03"))));
}

} // namespace

// The settings load of a login with its one-time purge of nameless hidden
// accounts.
#include <gtest/gtest.h>

#include "storage/MainModuleGlobals.h"
#include "support/BookFixture.h"

namespace {

// Runs the settings load on a book that holds nameless hidden accounts, one in Hiyo and one in
// Sisan, and counts what is left. The stored setting intKamokuSeiri decides whether the load
// purges, and a purge sets it to 1. The book and App are shared by all steps, so each load sees
// the flag left by the one before.
class PrefLoadPurgeTest : public BookTest {
protected:
    // The loaded settings stay out of the other tests.
    void TearDown() override
    {
        App.Init_();
        BookTest::TearDown();
    }
    static qint64 namelessHidden()
    {
        return bookValue("SELECT (SELECT COUNT(*) FROM Hiyo WHERE Kamoku = '' AND Sakujo = 1) + "
                         "(SELECT COUNT(*) FROM Sisan WHERE Kamoku = '' AND Sakujo = 1)")
            .toLongLong();
    }
    static void addNamelessHidden()
    {
        execBook("INSERT INTO Hiyo (Kamoku, GroupID, Yosan, Junban, Sakujo) VALUES ('', 0, 0, 99, 1)");
        execBook("INSERT INTO Sisan (Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, Sakujo) "
                 "VALUES ('', 0, 1, '00000000', 0, 99, 1)");
    }
    static QString flag() { return App.LookupPrefKobetu(QStringLiteral("intKamokuSeiri")).value; }
};

TEST_F(PrefLoadPurgeTest, PurgesOncePerBook)
{
    addNamelessHidden();
    App.LoadPrefFile();
    EXPECT_EQ(namelessHidden(), 0);
    EXPECT_EQ(flag(), "1");

    addNamelessHidden();
    App.LoadPrefFile();
    EXPECT_EQ(namelessHidden(), 2) << "the flag stops a second purge";
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
}

TEST_F(PrefLoadPurgeTest, FlagBelowOneStillPurges)
{
    for (const char *stored : {"0", "0.5", "abc"}) {
        // The previous round left the flag at 1, which would stop this purge.
        execBook("DELETE FROM Prefs WHERE PrefKey = 'intKamokuSeiri'");
        App.SavePrefKobetu(QStringLiteral("intKamokuSeiri"), QString::fromLatin1(stored));
        addNamelessHidden();
        App.LoadPrefFile();
        // "0.5" is not rounded up, and "abc", which is no number, counts as below one.
        EXPECT_EQ(namelessHidden(), 0) << stored;
        EXPECT_EQ(flag(), "1") << stored;
    }
    App.SavePrefKobetu(QStringLiteral("intKamokuSeiri"), QStringLiteral("2"));
    addNamelessHidden();
    App.LoadPrefFile();
    EXPECT_EQ(namelessHidden(), 2);
    // A flag above one also stops the purge and is not reset to 1.
    EXPECT_EQ(flag(), "2");
}

} // namespace

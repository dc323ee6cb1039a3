// Single-key access to the book's Prefs and the application's AppPrefs.
#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "support/TempDataFolder.h"
#include "support/TriggerRefusal.h"
#include "SettingsFixture.h"

namespace {

// Each test gets its own open book and an empty message list, so a test can compare the whole list
// with what it expects.
class PrefKobetuTest : public TempDataFolderTest {
protected:
    void SetUp() override
    {
        TempDataFolderTest::SetUp();
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        // Cleared after the open, so that nothing recorded by an earlier test or by opening the
        // book counts in a test's expectations.
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the book is closed before the base class tears down.
        operationDB::CloseKakeiboDB();
        TempDataFolderTest::TearDown();
    }

    // The settings tests' statement and reading of a key's rows.
    static void exec(const QString &sql) { SettingsTest::exec(sql); }
    static QStringList rowsOf(const QString &key) { return SettingsTest::rowsOf(key); }
    // Copies only the message texts, in the order recorded. A test that needs a title, an
    // explanation or a size reads Platform::recordedMessages() itself.
    static QStringList messages()
    {
        QStringList list;
        for (const auto &m : Platform::recordedMessages())
            list << m.message;
        return list;
    }
};

TEST_F(PrefKobetuTest, StoresOneRowPerKeyAndReadsValuesBackUnchanged)
{
    // QString() compares equal to an empty text, so this shows that a missing key reads as empty,
    // not that the value is null.
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("NeverWritten")).value, QString());

    App.SavePrefKobetu(QStringLiteral("Memo"), QStringLiteral("first"));
    // The quotes, the line break and the SQL come back unchanged only if the value reaches the
    // database as data and not as part of the statement.
    App.SavePrefKobetu(QStringLiteral("Memo"), QStringLiteral("it's \"quoted\"\nsecond line; DROP TABLE Prefs;--"));
    EXPECT_EQ(rowsOf(QStringLiteral("Memo")),
              QStringList{QStringLiteral("it's \"quoted\"\nsecond line; DROP TABLE Prefs;--")});
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("Memo")).value,
              QStringLiteral("it's \"quoted\"\nsecond line; DROP TABLE Prefs;--"));

    // Keys are case-sensitive.
    App.SavePrefKobetu(QStringLiteral("memo"), QStringLiteral("lower"));
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("memo")).value, QStringLiteral("lower"));
    EXPECT_EQ(rowsOf(QStringLiteral("Memo")).size(), 1);

    // The empty text is stored as a value and reads like a missing key.
    App.SavePrefKobetu(QStringLiteral("memo"), QString());
    // A list holding one empty text means that the row exists; a key without a row would give an
    // empty list.
    EXPECT_EQ(rowsOf(QStringLiteral("memo")), QStringList{QString("")});
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("memo")).value, QString());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
}

TEST_F(PrefKobetuTest, DuplicateRowsReadAsTheLastAndAreAllWritten)
{
    // Inserted directly, because a save keeps a single row per key, as the test above shows. The
    // rows are 'a' and then 'b', so the lookup gives 'b'.
    exec(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('Dup', 'a'), ('Dup', 'b')"));
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("Dup")).value, QStringLiteral("b"));
    App.SavePrefKobetu(QStringLiteral("Dup"), QStringLiteral("c"));
    // The save changed both rows and added no third, so the key reads as 'c' whichever row is
    // taken.
    EXPECT_EQ(rowsOf(QStringLiteral("Dup")), (QStringList{QStringLiteral("c"), QStringLiteral("c")}));
}

TEST_F(PrefKobetuTest, FailedWritesAreReportedAndKeepTheStoredValue)
{
    // Stored before the triggers exist, so that the next save of this key has a row to update.
    App.SavePrefKobetu(QStringLiteral("ASM"), QStringLiteral("12345"));
    // The two triggers refuse with different words, so each message shows which statement the save
    // ran: UPDATE for the stored key ASM, INSERT for NewKey.
    exec(QStringLiteral("CREATE TRIGGER noUpdate BEFORE UPDATE ON Prefs BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
    exec(QStringLiteral("CREATE TRIGGER noInsert BEFORE INSERT ON Prefs BEGIN SELECT RAISE(ABORT, 'full'); END"));

    App.SavePrefKobetu(QStringLiteral("ASM"), QStringLiteral("999"));
    App.SavePrefKobetu(QStringLiteral("NewKey"), QStringLiteral("x"));

    // One message per failed save, in the order of the calls, each carrying the words of the
    // trigger that refused it.
    EXPECT_EQ(
        messages(),
        (QStringList{QStringLiteral("家計簿の設定を保存できませんでした。") + TriggerRefused(QStringLiteral("frozen")),
                     QStringLiteral("家計簿の設定を保存できませんでした。") + TriggerRefused(QStringLiteral("full"))}));
    EXPECT_EQ(rowsOf(QStringLiteral("ASM")), QStringList{QStringLiteral("12345")});
    EXPECT_TRUE(rowsOf(QStringLiteral("NewKey")).isEmpty());
    const auto &m = Platform::recordedMessages().first();
    EXPECT_TRUE(m.title.isEmpty() && m.explanation.isEmpty());
    EXPECT_EQ(m.width, 440);
    EXPECT_EQ(m.height, 204);
}

// With the table gone, a lookup hands the failure to its caller in the result, while a save
// reports it in a message itself.
TEST_F(PrefKobetuTest, LookupFailuresAreFailedAndWriteNothing)
{
    exec(QStringLiteral("DROP TABLE Prefs"));
    // The checked read says nothing: it tells the failure apart, with the
    // database's words, for its caller to say.
    const TomekariApp::AppLookup l = App.LookupPrefKobetu(QStringLiteral("Key"));
    EXPECT_TRUE(l.failed());
    EXPECT_TRUE(l.reason.contains(QStringLiteral("Prefs"))) << l.reason.toStdString();
    App.SavePrefKobetu(QStringLiteral("Key"), QStringLiteral("v"));
    const QStringList got = messages();
    // Exactly one message: the save's own, as the failed lookup before it added none. ASSERT stops
    // the test here, since got[0] on an empty list would be out of range.
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0], QStringLiteral("家計簿の設定を保存できませんでした。データのファイルに必要な表または列がありませ"
                                     "ん（表「Prefs」がありません）"));
}

TEST_F(PrefKobetuTest, ApplicationKeysLiveInAppPrefs)
{
    // The fixture opens only the book, so this test opens the application's database and closes it
    // again itself.
    operationDB::OpenAppDB();
    App.SaveAppPrefKobetu(QStringLiteral("AppKidouji"), QStringLiteral("1"));
    App.SaveAppPrefKobetu(QStringLiteral("AppKidouji"), QStringLiteral("0"));
    EXPECT_EQ(App.LookupAppPrefKobetu(QStringLiteral("AppKidouji")).value, QStringLiteral("0"));
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("AppKidouji")).value, QString()) << "not a book key";
    QSqlQuery q(operationDB::AppDB);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM AppPrefs WHERE AppPrefKey = 'AppKidouji'")) && q.next());
    // Two saves of the same key leave one row: the second replaced '1' with '0'.
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Ends the SELECT before the table is dropped; SQLite refuses to drop a table that a statement
    // is still reading.
    q.finish();

    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE AppPrefs")));
    EXPECT_TRUE(App.LookupAppPrefKobetu(QStringLiteral("AppKidouji")).failed());
    operationDB::CloseAppDB();
    EXPECT_TRUE(messages().isEmpty());
}

// A snapshot reads the whole table once and serves every key from it, the
// last row of a key as a single read gives it; a key written meanwhile is
// read from the book again. A table that cannot be read gives a snapshot
// that serves nothing and says nothing: its owner says it.
TEST_F(PrefKobetuTest, ASnapshotServesTheKeysOfOneReadAndAKeyWrittenSinceFromTheBook)
{
    exec(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('A', '1'), ('B', 'b'), ('A', '2')"));
    {
        // The snapshot is never passed to App: lookups use it for as long as the object lives, so
        // the braces set how long it applies.
        const TomekariApp::PrefSnapshot rows;
        ASSERT_TRUE(rows.ok());
        // Changed by direct SQL, which the snapshot does not notice. B still reading as 'b' below
        // proves that the lookup did not go to the table.
        exec(QStringLiteral("UPDATE Prefs SET PrefValue = 'behind' WHERE PrefKey = 'B'"));
        EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("A")).value, QStringLiteral("2"));
        EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("B")).value, QStringLiteral("b"));
        EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("a")).value, QString());
        // A save through App is noticed: A now reads as '3' from the book instead of the
        // snapshot's '2'.
        App.SavePrefKobetu(QStringLiteral("A"), QStringLiteral("3"));
        EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("A")).value, QStringLiteral("3"));
    }
    // With the snapshot destroyed, the same lookup reaches the table and finds the direct change.
    EXPECT_EQ(App.LookupPrefKobetu(QStringLiteral("B")).value, QStringLiteral("behind"));

    // Renaming makes the read of Prefs fail without losing its rows; the last line of the test
    // gives the name back.
    exec(QStringLiteral("ALTER TABLE Prefs RENAME TO PrefsAway"));
    {
        const TomekariApp::PrefSnapshot rows;
        EXPECT_FALSE(rows.ok());
        EXPECT_TRUE(rows.reason().contains(QStringLiteral("Prefs"))) << rows.reason().toStdString();
    }
    // Lets a message waiting in the event loop be recorded first, so that the empty list also
    // rules out a delayed one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    exec(QStringLiteral("ALTER TABLE PrefsAway RENAME TO Prefs"));
}

} // namespace

// The kill sweep itself, over a command that writes two small files: killed
// before each of its writes in turn, the folder left as each kill left it,
// and completed once it runs past its last.
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Folders.h"
#include "support/KillSweep.h"

namespace {

// Unbuffered sends the bytes out in write() itself, not at flush or close. Opening with WriteOnly
// already makes or empties the file, so one call is two changes on disk: an empty file, then a
// filled one. A failed ASSERT leaves this helper but not its caller.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(Platform::applicationDataFolder()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_EQ(f.write(bytes), bytes.size());
    ASSERT_TRUE(f.flush());
    f.close();
}

// "(none)" stands for a file that can't be opened and keeps it apart from one that exists but is
// empty; the expected states below rely on that difference.
QByteArray readFile(const QString &folder, const QString &name)
{
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

} // namespace

KILL_SWEEP_COMMAND(TwoFiles)
{
    // Set-up of its own, left out of the count.
    writeFile(QStringLiteral("setup.txt"), "ready");
    // From here the two calls make four counted changes, so kill 1 comes before a.txt is emptied
    // and setup.txt is already whole.
    KillSweep::StartCounting();
    writeFile(QStringLiteral("a.txt"), "first");
    writeFile(QStringLiteral("b.txt"), "second");
}

// Gives the sweep a command with no write to kill, which it must report as a failure.
KILL_SWEEP_COMMAND(Nothing) {}

// The other ways the program changes files, each of which counts.
KILL_SWEEP_COMMAND(SaveFile)
{
    // QSaveFile collects the bytes in a temporary file, and commit() puts it in place of a.txt.
    // Until then a reader of a.txt still finds the old content.
    QSaveFile f(QDir(Platform::applicationDataFolder()).filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("new");
    ASSERT_TRUE(f.commit());
}

// QFile::copy refuses to overwrite, so this needs a folder with a.txt from the prepare step and no
// c.txt left from an earlier run.
KILL_SWEEP_COMMAND(CopyFile)
{
    const QDir d(Platform::applicationDataFolder());
    ASSERT_TRUE(QFile::copy(d.filePath(QStringLiteral("a.txt")), d.filePath(QStringLiteral("c.txt"))));
}

// Three changes count: the rename, the removal and the making of sub. The mkpath of the existing
// folder succeeds without adding a fourth, which the exact count in the test's table checks.
KILL_SWEEP_COMMAND(MoveRemoveAndMake)
{
    const QDir d(Platform::applicationDataFolder());
    ASSERT_TRUE(QFile::rename(d.filePath(QStringLiteral("a.txt")), d.filePath(QStringLiteral("d.txt"))));
    ASSERT_TRUE(QFile::remove(d.filePath(QStringLiteral("d.txt"))));
    // A folder that is there is no change.
    ASSERT_TRUE(QDir().mkpath(d.path()));
    ASSERT_TRUE(QDir().mkpath(d.filePath(QStringLiteral("sub"))));
}

namespace {

// Joins the values of t with commas, such as "a,b,c", or gives "(unread)" if the database can't be
// opened or queried. Reading through SQLite also rolls back a journal that a kill left behind, so
// the result is what a user would find after a restart, not the raw bytes of the file.
QString rowsOf(const QString &file)
{
    QString rows = QStringLiteral("(unread)");
    {
        // The inner block ends the life of db and q before removeDatabase; Qt warns that the
        // connection is still in use if either outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill_sweep"));
        db.setDatabaseName(file);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT group_concat(v) FROM t")) && q.next())
            rows = q.value(0).toString();
        q.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kill_sweep"));
    return rows;
}

} // namespace

// Two rows in one transaction: SQLite's journal is written, synced and
// removed around the write of the file.
KILL_SWEEP_COMMAND(TwoRows)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill_sweep"));
        db.setDatabaseName(QDir(Platform::applicationDataFolder()).filePath(QStringLiteral("t.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // SQLite refuses to change this setting inside a transaction, so it comes before
        // transaction(). Opening and setting up also stay ahead of StartCounting.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA synchronous = FULL")));
        KillSweep::StartCounting();
        // Without the transaction each INSERT would commit by itself, and a kill between them
        // could leave "a,b", which the check after a kill rejects.
        ASSERT_TRUE(db.transaction());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES ('b')")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES ('c')")));
        ASSERT_TRUE(db.commit());
    }
}

TEST(KillSweepTest, EachWriteIsKilledInTurnFromThePreparedFolder)
{
    QList<int> kills;
    QSet<QString> states;
    bool completed = false;
    KillSweep::Command c;
    c.name = "TwoFiles";
    // Writes "old" so that a run starting from anything but a freshly prepared folder shows up in
    // the states. The folder passed in must be the one the command itself writes to.
    c.prepare = [](const QString &folder) {
        EXPECT_EQ(folder, Platform::applicationDataFolder());
        QFile f(QDir(folder).filePath(QStringLiteral("a.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    };
    // n is the number of the write that the run was killed before, so the folder holds the result
    // of the n - 1 writes ahead of it.
    c.afterKill = [&](const QString &folder, int n) {
        kills << n;
        states << readFile(folder, QStringLiteral("a.txt")) + "|" + readFile(folder, QStringLiteral("b.txt"));
        if (readFile(folder, QStringLiteral("setup.txt")) != "ready")
            return ::testing::AssertionFailure() << "killed during the set-up";
        return ::testing::AssertionSuccess();
    };
    c.afterComplete = [&](const QString &folder) {
        completed = true;
        if (readFile(folder, QStringLiteral("a.txt")) != "first" ||
            readFile(folder, QStringLiteral("b.txt")) != "second")
            return ::testing::AssertionFailure() << "not both written";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(KillSweep::Sweep(c));
    // a.txt emptied, written; b.txt made, written: four kills, each from the
    // prepared folder (never the run before's "first").
    EXPECT_EQ(kills, QList<int>({1, 2, 3, 4}));
    // In order of the kills: before 1 a.txt is still old, before 2 it is empty, before 3 it is
    // filled and b.txt is missing, before 4 b.txt exists but is empty.
    EXPECT_EQ(states, QSet<QString>({"old|(none)", "|(none)", "first|(none)", "first|"}));
    EXPECT_TRUE(completed);
}

TEST(KillSweepTest, AFailedCheckNamesItsWriteAndACommandWritingNothingFails)
{
    KillSweep::Command c;
    c.name = "TwoFiles";
    c.afterKill = [](const QString &, int n) {
        return n == 3 ? ::testing::AssertionFailure() << "three" : ::testing::AssertionSuccess();
    };
    // A failed check must come back as a failed result whose message carries both the number of
    // the write and the check's own text.
    const ::testing::AssertionResult r = KillSweep::Sweep(c);
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("killed at write 3: three"), std::string::npos) << r.message();

    // With no write there is no kill, and a pass would say nothing about the command; an unknown
    // name must fail for the same reason.
    KillSweep::Command none;
    none.name = "Nothing";
    EXPECT_FALSE(KillSweep::Sweep(none));
    none.name = "NoSuchCommand";
    EXPECT_FALSE(KillSweep::Sweep(none));
}

TEST(KillSweepTest, ADatabaseKilledAtEachWriteOfItsCommitKeepsBothRowsOrNeither)
{
    QSet<QString> seen;
    int kills = 0;
    KillSweep::Command c;
    c.name = "TwoRows";
    // The table and row "a" are committed and the connection removed before the command runs, so
    // "a" is the state that a rollback returns to.
    c.prepare = [](const QString &folder) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill_sweep"));
            db.setDatabaseName(QDir(folder).filePath(QStringLiteral("t.sqlite")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (v TEXT)")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES ('a')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kill_sweep"));
    };
    c.afterKill = [&](const QString &folder, int) {
        ++kills;
        const QString rows = rowsOf(QDir(folder).filePath(QStringLiteral("t.sqlite")));
        seen << rows;
        // Either whole state is accepted here; "a,b" would mean half a transaction survived. The
        // set compared at the end is stricter.
        if (rows != QStringLiteral("a") && rows != QStringLiteral("a,b,c"))
            return ::testing::AssertionFailure() << rows.toStdString();
        return ::testing::AssertionSuccess();
    };
    c.afterComplete = [](const QString &folder) {
        const QString rows = rowsOf(QDir(folder).filePath(QStringLiteral("t.sqlite")));
        return rows == QStringLiteral("a,b,c") ? ::testing::AssertionSuccess()
                                               : ::testing::AssertionFailure() << rows.toStdString();
    };
    EXPECT_TRUE(KillSweep::Sweep(c));
    // The journal made, written and synced, the file written and synced,
    // the journal removed: every one of them a kill, and every kill before
    // the removal (the commit itself) leaves the rows as they were.
    EXPECT_GE(kills, 5);
    // Even the last kill comes before the journal is removed, so reopening finds the journal and
    // undoes both inserts. "a,b,c" appears only after the completed run.
    EXPECT_EQ(seen, QSet<QString>({QStringLiteral("a")}));
}

TEST(KillSweepTest, EveryWayOfChangingAFileIsKilledBefore)
{
    struct Case {
        const char *command;
        int kills;                    // 0: at least one
        QList<QByteArray> afterKills; // what a.txt|c.txt|d.txt|sub may be after a kill
        QByteArray complete;
    };
    const QList<Case> cases{
        // Written aside and moved over the old file: the old or the new.
        {"SaveFile", 0, {"old|-|-|-"}, "new|-|-|-"},
        {"CopyFile", 0, {"old|-|-|-", "old||-|-", "old|old|-|-"}, "old|old|-|-"},
        {"MoveRemoveAndMake", 3, {"old|-|-|-", "-|-|old|-", "-|-|-|-"}, "-|-|-|sub"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.command);
        // Describes the folder in four parts, with "-" for what is missing and an empty part for
        // an empty file: "old||-|-" is a copy whose c.txt has been made but not yet filled.
        const auto state = [](const QString &folder) {
            const QDir d(folder);
            QByteArrayList parts;
            for (const char *name : {"a.txt", "c.txt", "d.txt"}) {
                QFile f(d.filePath(QString::fromLatin1(name)));
                parts << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("-"));
            }
            parts << (d.exists(QStringLiteral("sub")) ? QByteArray("sub") : QByteArray("-"));
            return parts.join('|');
        };
        int kills = 0;
        KillSweep::Command c;
        c.name = k.command;
        c.prepare = [](const QString &folder) {
            QFile f(QDir(folder).filePath(QStringLiteral("a.txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        };
        c.afterKill = [&](const QString &folder, int) {
            ++kills;
            const QByteArray now = state(folder);
            return k.afterKills.contains(now) ? ::testing::AssertionSuccess()
                                              : ::testing::AssertionFailure() << now.toStdString();
        };
        c.afterComplete = [&](const QString &folder) {
            const QByteArray now = state(folder);
            return now == k.complete ? ::testing::AssertionSuccess()
                                     : ::testing::AssertionFailure() << now.toStdString();
        };
        EXPECT_TRUE(KillSweep::Sweep(c));
        // An exact count is asked for only where the table gives one. Elsewhere at least one kill
        // is needed, or the check after a kill would never have run.
        if (k.kills > 0)
            EXPECT_EQ(kills, k.kills);
        else
            EXPECT_GE(kills, 1);
    }
}

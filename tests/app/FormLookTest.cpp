// The look at a file's form reads a book whatever journal mode it is in and
// writes nothing at its place: a book in WAL mode whose last entries are
// still in its log is a book, and the look reads those entries; another
// program's file in WAL mode is no book, and stays as it was.
#include "AppFixture.h"

#include <QtEndian>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "FormLookFiles.h"
#include "support/OtherProgramsFile.h"
#include "support/PrintQString.h"

namespace {

class FormLookTest : public AppTest {
protected:
    static QString file() { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")); }

    // The book put in WAL mode by another tool, a diary written into its
    // log and left there unmerged; its -shm taken away.
    static void intoWalWithADiary()
    {
        ASSERT_NO_FATAL_FAILURE(FormLookFiles::InWalMode(file(), true, [](QSqlQuery &q) {
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES "
                                              "(20240105, 'ログの中の日記', '20240105090000', '20240105090000')")));
        }));
        ASSERT_GT(QFileInfo(file() + QStringLiteral("-wal")).size(), 0);
    }
};

TEST_F(FormLookTest, ABookInWalModeIsABookAndItsLogIsRead)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    ASSERT_NO_FATAL_FAILURE(intoWalWithADiary());
    const QStringList before = FormLookFiles::Beside(file());
    // The look reads what the log holds, and writes nothing.
    QString diary;
    EXPECT_EQ(operationDB::LookAtForm(
                  file(),
                  [&diary](const QSqlDatabase &db) {
                      QSqlQuery q(db);
                      if (q.exec(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20240105")) && q.next())
                          diary = q.value(0).toString();
                  }),
              std::optional<bool>(true));
    EXPECT_EQ(diary, QStringLiteral("ログの中の日記"));
    EXPECT_EQ(FormLookFiles::Beside(file()), before);
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// A book left by a write cut short that took its settings' table out: the
// look rolls its journal back in memory and finds the book whole, and the
// file and its journal stay as they were, for the book's own open to roll
// back.
TEST_F(FormLookTest, ABookWithAHotJournalIsReadRolledBackAndStaysAsItWas)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    ASSERT_NO_FATAL_FAILURE(FormLookFiles::HotJournal(file(), QStringLiteral("DROP TABLE Prefs")));
    const QStringList before = FormLookFiles::Beside(file());
    qint64 settings = -1;
    EXPECT_EQ(operationDB::LookAtForm(file(),
                                      [&settings](const QSqlDatabase &db) {
                                          QSqlQuery q(db);
                                          if (q.exec(QStringLiteral("SELECT COUNT(*) FROM Prefs")) && q.next())
                                              settings = q.value(0).toLongLong();
                                      }),
              std::optional<bool>(true));
    EXPECT_GT(settings, 0);
    EXPECT_EQ(FormLookFiles::Beside(file()), before);
}

// The bytes SQLite's file layer reads from files whose path ends in suffix,
// for as long as it lives.
class BytesRead {
public:
    explicit BytesRead(const char *suffix)
    {
        suffix_() = suffix;
        count() = 0;
        unix_ = sqlite3_vfs_find("unix");
        previous() = reinterpret_cast<Pread>(unix_->xGetSystemCall(unix_, "pread64"));
        EXPECT_EQ(unix_->xSetSystemCall(unix_, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(&counted)), SQLITE_OK);
    }
    ~BytesRead() { unix_->xSetSystemCall(unix_, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(previous())); }
    BytesRead(const BytesRead &) = delete;
    BytesRead &operator=(const BytesRead &) = delete;
    long long bytes() const { return count(); }

private:
    using Pread = ssize_t (*)(int, void *, size_t, off_t);
    static Pread &previous()
    {
        static Pread p = nullptr;
        return p;
    }
    static long long &count()
    {
        static long long n = 0;
        return n;
    }
    static std::string &suffix_()
    {
        static std::string s;
        return s;
    }
    static ssize_t counted(int fd, void *buf, size_t n, off_t at)
    {
        const ssize_t got = previous()(fd, buf, n, at);
        char link[64], path[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t len = ::readlink(link, path, sizeof path - 1);
        const std::string p(path, len > 0 ? size_t(len) : 0);
        if (got > 0 && p.size() >= suffix_().size() &&
            p.compare(p.size() - suffix_().size(), std::string::npos, suffix_()) == 0)
            count() += got;
        return got;
    }
    sqlite3_vfs *unix_ = nullptr;
};

// A log is read whole by the first look at it alone (in one pass of its
// own): the next look at the same log starts from the index the first built, and a look after another
// program wrote into the log reads what it wrote.
TEST_F(FormLookTest, ALogIsReadWholeOnlyByTheFirstLookAtIt)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    const auto writeDays = [](int from) {
        ASSERT_NO_FATAL_FAILURE(FormLookFiles::InWalMode(file(), true, [from](QSqlQuery &q) {
            q.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                     "INSERT OR REPLACE INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                     "SELECT 20240000 + i, hex(randomblob(3000)), '20240105090000', "
                                     "'20240105090000' FROM n"));
            q.addBindValue(from);
            q.addBindValue(from + 299);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }));
    };
    ASSERT_NO_FATAL_FAILURE(writeDays(1));
    const qint64 log = QFileInfo(file() + QStringLiteral("-wal")).size();
    ASSERT_GT(log, 1000000);
    // What a look reads of the book: the last day reads a few pages of the
    // log beside what the index costs; the count reads the diary's pages.
    const auto look = [](const QString &sql) {
        qint64 n = -1;
        EXPECT_EQ(operationDB::LookAtForm(file(),
                                          [&n, &sql](const QSqlDatabase &db) {
                                              QSqlQuery q(db);
                                              if (q.exec(sql) && q.next())
                                                  n = q.value(0).toLongLong();
                                          }),
                  std::optional<bool>(true));
        return n;
    };
    const QString lastDay = QStringLiteral("SELECT MAX(Hiduke) FROM Diary");
    const QString days = QStringLiteral("SELECT COUNT(*) FROM Diary");
    const QStringList before = FormLookFiles::Beside(file());
    EXPECT_EQ(look(lastDay), 20240300);
    for (int again = 0; again < 3; ++again) {
        const BytesRead read("-wal");
        EXPECT_EQ(look(lastDay), 20240300);
        EXPECT_LT(read.bytes(), log / 10);
    }
    EXPECT_EQ(look(days), 300);
    EXPECT_EQ(FormLookFiles::Beside(file()), before);
    ASSERT_NO_FATAL_FAILURE(writeDays(301));
    EXPECT_EQ(look(lastDay), 20240600);
    EXPECT_EQ(look(days), 600);
    EXPECT_EQ(look(days), 600);
}

// Another program's days written into the book's log, one transaction of
// 300 days from `from`, some 3 kB of diary each.
void writeDays(const QString &file, int from)
{
    ASSERT_NO_FATAL_FAILURE(FormLookFiles::InWalMode(file, true, [from](QSqlQuery &q) {
        q.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT OR REPLACE INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                 "SELECT 20240000 + i, hex(randomblob(3000)), '20240105090000', "
                                 "'20240105090000' FROM n"));
        q.addBindValue(from);
        q.addBindValue(from + 299);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }));
}

// The look at file reading one number.
qint64 lookFor(const QString &file, const QString &sql)
{
    qint64 n = -1;
    EXPECT_EQ(operationDB::LookAtForm(file,
                                      [&n, &sql](const QSqlDatabase &db) {
                                          QSqlQuery q(db);
                                          if (q.exec(sql) && q.next())
                                              n = q.value(0).toLongLong();
                                      }),
              std::optional<bool>(true));
    return n;
}

const QString kDays = QStringLiteral("SELECT COUNT(*) FROM Diary");

// A log's frames are taken as SQLite itself takes them: up to the last
// commit whose frames all hold their salts and their running checksum, a
// log cut in the middle of a frame or a frame whose bytes changed taken up
// to the commit before it. SQLite's own open of a copy (which recovers the
// log) says what that is.
TEST_F(FormLookTest, ALogIsTakenUpToItsLastWholeCommitAsSQLiteTakesIt)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    for (int from : {1, 301, 601})
        ASSERT_NO_FATAL_FAILURE(writeDays(file(), from));
    const QString log = file() + QStringLiteral("-wal");
    QFile wal(log);
    ASSERT_TRUE(wal.open(QIODevice::ReadOnly));
    const QByteArray bytes = wal.readAll();
    wal.close();
    ASSERT_GT(bytes.size(), 32);
    const qint64 pageSize = qFromBigEndian<quint32>(bytes.constData() + 8);
    const qint64 frameSize = 24 + pageSize;
    const qint64 frames = (bytes.size() - 32) / frameSize;
    const qint64 middle = 32 + frames / 2 * frameSize;
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
    };
    const std::vector<Case> cases = {
        {"whole", [](QByteArray &) {}},
        {"a page's byte changed", [&](QByteArray &b) { b[middle + 24 + 100] = char(b[middle + 24 + 100] ^ 0x5a); }},
        {"a frame's salt changed", [&](QByteArray &b) { b[middle + 8] = char(b[middle + 8] ^ 1); }},
        {"cut in a frame", [&](QByteArray &b) { b.truncate(int(middle + 24 + 10)); }},
        {"a frame's checksum changed", [&](QByteArray &b) { b[middle + 20] = char(b[middle + 20] ^ 1); }},
    };
    const QString copy = QDir(root()).filePath(QStringLiteral("sqlite-copy.sqlite"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = bytes;
        c.damage(damaged);
        ASSERT_TRUE(QFile::remove(log));
        QFile out(log);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(damaged) == damaged.size());
        out.close();
        for (const char *side : {"", "-wal", "-shm"})
            QFile::remove(copy + QLatin1String(side));
        ASSERT_TRUE(QFile::copy(file(), copy));
        ASSERT_TRUE(QFile::copy(log, copy + QStringLiteral("-wal")));
        qint64 bySQLite = -1;
        {
            QSqlDatabase db = FormLookFiles::OtherProgramsConnection(QStringLiteral("SQLite itself"), copy);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(kDays) && q.next());
            bySQLite = q.value(0).toLongLong();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("SQLite itself"));
        EXPECT_EQ(lookFor(file(), kDays), bySQLite);
        if (std::string(c.what) == "whole")
            EXPECT_EQ(bySQLite, 900);
        else
            EXPECT_EQ(bySQLite, 300);
    }
}

TEST_F(FormLookTest, AnotherProgramsFileInWalModeIsNoBookAndStaysAsItWas)
{
    const QString other = QDir(root()).filePath(QStringLiteral("other.sqlite"));
    for (const bool inLog : {true, false}) {
        SCOPED_TRACE(inLog ? "its log beside it" : "its log merged");
        ASSERT_NO_FATAL_FAILURE(FormLookFiles::WriteWal(other, OtherProgramsFile::Tables().at(1), inLog));
        const QStringList before = FormLookFiles::Beside(other);
        EXPECT_EQ(operationDB::LookAtForm(other), std::optional<bool>(false));
        EXPECT_EQ(FormLookFiles::Beside(other), before);
    }
}

} // namespace

// The look at a file's form reads a book whatever journal mode it is in and
// writes nothing at its place: a book in WAL mode whose last entries are
// still in its log is a book, and the look reads those entries; another
// program's file in WAL mode is no book, and stays as it was.
#include "AppFixture.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "storage/LookLogIndex.h"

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

// Another program's days written into the book's log, one transaction of
// 300 days from `from`, some 3 kB of diary each. Where `keepShm`, its -shm
// stays beside the log as that program left it.
void writeDays(const QString &file, int from, bool keepShm = false)
{
    const auto write = [from](QSqlQuery &q) {
        q.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                 "INSERT OR REPLACE INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                 "SELECT 20240000 + i, hex(randomblob(3000)), '20240105090000', "
                                 "'20240105090000' FROM n"));
        q.addBindValue(from);
        q.addBindValue(from + 299);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    };
    if (!keepShm) {
        ASSERT_NO_FATAL_FAILURE(FormLookFiles::InWalMode(file, true, write));
        return;
    }
    const QString connection = QStringLiteral("other program keeping its -shm");
    {
        QSqlDatabase db = FormLookFiles::OtherProgramsConnection(connection, file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
        q.finish();
        ASSERT_EQ(sqlite3_db_config(operationDB::Handle(db), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        ASSERT_NO_FATAL_FAILURE(write(q));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-shm")));
}

// The days SQLite itself reads of a copy of book with log beside it: its
// recovery of the log says what the log holds.
qint64 daysBySQLite(const QString &book, const QByteArray &log)
{
    const QString copy = QFileInfo(book).dir().filePath(QStringLiteral("sqlite-copy.sqlite"));
    for (const char *side : {"", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(side));
    EXPECT_TRUE(QFile::copy(book, copy));
    QFile wal(copy + QStringLiteral("-wal"));
    EXPECT_TRUE(wal.open(QIODevice::WriteOnly) && wal.write(log) == log.size());
    wal.close();
    qint64 days = -1;
    {
        QSqlDatabase db = FormLookFiles::OtherProgramsConnection(QStringLiteral("SQLite itself"), copy);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM Diary")) && q.next())
            days = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("SQLite itself"));
    for (const char *side : {"", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(side));
    return days;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

// The look at file reading one number, and the bytes the looks held in logs'
// indexes while it read.
struct Looked {
    qint64 value = -1;
    long long indexBytes = -1;
};
Looked lookFor(const QString &file, const QString &sql)
{
    Looked got;
    EXPECT_EQ(operationDB::LookAtForm(file,
                                      [&got, &sql](const QSqlDatabase &db) {
                                          QSqlQuery q(db);
                                          if (q.exec(sql) && q.next())
                                              got.value = q.value(0).toLongLong();
                                          got.indexBytes = operationDB::detail::lookIndexBytes();
                                      }),
              std::optional<bool>(true));
    return got;
}

const QString kLastDay = QStringLiteral("SELECT MAX(Hiduke) FROM Diary");
const QString kDays = QStringLiteral("SELECT COUNT(*) FROM Diary");

// Each look at a log holds its index only while it looks, and reads what the
// log holds as it stands: after another program wrote into it, what it
// wrote.
TEST_F(FormLookTest, EachLookHoldsALogsIndexOnlyWhileItLooks)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    ASSERT_NO_FATAL_FAILURE(writeDays(file(), 1));
    ASSERT_GT(QFileInfo(file() + QStringLiteral("-wal")).size(), 1000000);
    const QStringList before = FormLookFiles::Beside(file());
    ASSERT_EQ(operationDB::detail::lookIndexBytes(), 0);
    for (int again = 0; again < 3; ++again) {
        const Looked last = lookFor(file(), kLastDay);
        EXPECT_EQ(last.value, 20240300);
        EXPECT_GT(last.indexBytes, 0);
        EXPECT_EQ(operationDB::detail::lookIndexBytes(), 0);
    }
    EXPECT_EQ(lookFor(file(), kDays).value, 300);
    EXPECT_EQ(FormLookFiles::Beside(file()), before);
    ASSERT_NO_FATAL_FAILURE(writeDays(file(), 301));
    EXPECT_EQ(lookFor(file(), kLastDay).value, 20240600);
    EXPECT_EQ(lookFor(file(), kDays).value, 600);
    EXPECT_EQ(operationDB::detail::lookIndexBytes(), 0);
    // Another book's look keeps its own connection, and its index, while it
    // is open; both go with it.
    {
        const operationDB::OtherBook other(QStringLiteral("Kakeibo_0002"));
        ASSERT_TRUE(other.isOpen());
        QSqlQuery q(other.db());
        ASSERT_TRUE(q.exec(kDays) && q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 600);
        EXPECT_GT(operationDB::detail::lookIndexBytes(), 0);
    }
    EXPECT_EQ(operationDB::detail::lookIndexBytes(), 0);
}

// A log's index is kept for the next look while the log stays as it was:
// that look reads no more of the log for its index than its header and the
// frame after its last commit. A log changed in any way (another program's
// commit, a log begun anew in place at the same size with its times set
// back, the log gone) is read as it stands, and a log gone gives its kept
// index back.
TEST_F(FormLookTest, ALogsIndexIsKeptWhileTheLogStaysAsItWas)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    operationDB::CloseKakeiboDB();
    const QString log = file() + QStringLiteral("-wal");
    const QByteArray emptyBook = bytesOf(file());
    ASSERT_NO_FATAL_FAILURE(writeDays(file(), 1));
    const QByteArray threeHundred = bytesOf(log);
    // A log of another life of the book: one hundred days, its frames
    // followed by what is left of a longer log (zeros), the same size.
    ASSERT_NO_FATAL_FAILURE(putBytes(file(), emptyBook));
    QFile::remove(log);
    ASSERT_NO_FATAL_FAILURE(FormLookFiles::InWalMode(file(), true, [](QSqlQuery &q) {
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                                  "INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                  "SELECT 20240000 + i, hex(randomblob(3000)), '20240105090000', "
                                  "'20240105090000' FROM n")));
    }));
    QByteArray hundred = bytesOf(log);
    ASSERT_LT(hundred.size(), threeHundred.size());
    hundred.append(QByteArray(threeHundred.size() - hundred.size(), '\0'));

    const struct {
        const char *what;
        std::function<void()> change;
        qint64 days;
    } cases[] = {
        {"unchanged", [] {}, 300},
        {"another program's commit", [&] { ASSERT_NO_FATAL_FAILURE(writeDays(file(), 301)); }, 600},
        {"begun anew in place, the same size and times",
         [&] {
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &before), 0);
             QFile f(log);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.write(hundred) == hundred.size());
             f.close();
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(log).constData(), times, 0), 0);
         },
         100},
        {"gone", [&] { ASSERT_TRUE(QFile::remove(log)); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(putBytes(file(), emptyBook));
        ASSERT_NO_FATAL_FAILURE(putBytes(log, threeHundred));
        const long long keptBefore = operationDB::detail::keptLogIndexBytes();
        EXPECT_EQ(lookFor(file(), kDays).value, 300);
        const long long kept = operationDB::detail::keptLogIndexBytes();
        EXPECT_GT(kept, 0);
        ASSERT_NO_FATAL_FAILURE(c.change());
        const long long readBefore = operationDB::detail::lookLogBytesRead();
        EXPECT_EQ(lookFor(file(), kDays).value, c.days);
        const long long read = operationDB::detail::lookLogBytesRead() - readBefore;
        if (std::string(c.what) == "unchanged")
            EXPECT_LE(read, 32 + 24);
        else if (std::string(c.what) != "gone")
            EXPECT_GE(read, hundred.size() / 2);
        if (std::string(c.what) == "gone") {
            EXPECT_LT(operationDB::detail::keptLogIndexBytes(), kept);
            EXPECT_LE(operationDB::detail::keptLogIndexBytes(), keptBefore);
        }
        EXPECT_EQ(operationDB::detail::lookIndexBytes(), 0);
    }
}

// The kept indexes stay within their bound, the least lately looked at
// going first: of seventy logs, the latest sixty-four are kept, the first
// is read whole again.
TEST_F(FormLookTest, TheKeptIndexesAreBoundedTheLeastLatelyLookedAtGoingFirst)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    operationDB::CloseKakeiboDB();
    ASSERT_NO_FATAL_FAILURE(intoWalWithADiary());
    const QByteArray small = bytesOf(file() + QStringLiteral("-wal"));
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    std::vector<std::string> paths;
    for (int i = 0; i < 70; ++i) {
        paths.push_back(QFile::encodeName(logs.filePath(QStringLiteral("book%1-wal").arg(i))).toStdString());
        ASSERT_NO_FATAL_FAILURE(putBytes(QString::fromStdString(paths.back()), small));
    }
    const auto index = [](const std::string &path) {
        std::vector<operationDB::detail::IndexRegion> regions;
        const long long before = operationDB::detail::lookLogBytesRead();
        EXPECT_TRUE(operationDB::detail::indexLog(path, path + "-no-shm", 32768, &regions));
        EXPECT_EQ(regions.size(), 1u);
        return operationDB::detail::lookLogBytesRead() - before;
    };
    for (const std::string &path : paths)
        EXPECT_GE(index(path), small.size());
    EXPECT_EQ(operationDB::detail::keptLogIndexBytes(), 64 * 32768);
    EXPECT_LE(index(paths.back()), 32 + 24);
    EXPECT_GE(index(paths.front()), small.size());
    EXPECT_EQ(operationDB::detail::keptLogIndexBytes(), 64 * 32768);
    for (const std::string &path : paths)
        operationDB::detail::forgetLogIndex(path);
    EXPECT_EQ(operationDB::detail::keptLogIndexBytes(), 0);
}

// The index of a log of many hundred megabytes (one piece of 44 regions,
// as a -shm gives it, and 70 regions) is held in memory of its own, all
// zeros and whole to write, and given back with its look, as a small one is.
TEST_F(FormLookTest, ALargeLogsIndexIsGivenBackAsASmallOnesIs)
{
    ASSERT_EQ(operationDB::detail::lookIndexBytes(), 0);
    for (const size_t regions : {size_t(1), size_t(44), size_t(70)}) {
        SCOPED_TRACE(regions);
        const size_t size = regions * 32768;
        {
            const operationDB::detail::IndexRegion index = operationDB::detail::newIndexRegion(size);
            ASSERT_TRUE(index);
            EXPECT_GE(operationDB::detail::lookIndexBytes(), static_cast<long long>(size));
            EXPECT_EQ(std::count(index.get(), index.get() + size, '\0'), static_cast<std::ptrdiff_t>(size));
            std::memset(index.get(), 0x5a, size);
            EXPECT_EQ(index.get()[size - 1], 0x5a);
        }
        EXPECT_EQ(operationDB::detail::lookIndexBytes(), 0);
    }
}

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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = bytes;
        c.damage(damaged);
        ASSERT_NO_FATAL_FAILURE(putBytes(log, damaged));
        const qint64 bySQLite = daysBySQLite(file(), damaged);
        EXPECT_EQ(lookFor(file(), kDays).value, bySQLite);
        if (std::string(c.what) == "whole")
            EXPECT_EQ(bySQLite, 900);
        else
            EXPECT_EQ(bySQLite, 300);
    }
}

// A log whose writer left its -shm beside it is read from the last commit
// the -shm names on, where the -shm is that writer's of this log since the
// system started; else the log is read whole. Either way the look reads the
// days SQLite's own recovery of the log reads.
TEST_F(FormLookTest, ALogsShmSparesTheLookReadingTheLogUpToItsLastCommit)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    const QString log = file() + QStringLiteral("-wal");
    const QString shm = file() + QStringLiteral("-shm");
    ASSERT_NO_FATAL_FAILURE(writeDays(file(), 1, true));
    const QByteArray firstCommitsShm = bytesOf(shm);
    ASSERT_NO_FATAL_FAILURE(writeDays(file(), 301, true));
    ASSERT_NO_FATAL_FAILURE(writeDays(file(), 601, true));
    const QByteArray wal = bytesOf(log);
    const QByteArray lastShm = bytesOf(shm);
    ASSERT_GT(wal.size(), 3000000);
    const qint64 pageSize = qFromBigEndian<quint32>(wal.constData() + 8);
    const qint64 frameSize = 24 + pageSize;
    const qint64 lastFrame = (wal.size() - 32) / frameSize - 1;
    QByteArray damagedAtTheEnd = wal;
    damagedAtTheEnd[32 + lastFrame * frameSize + 24 + 100] ^= 0x5a;
    QByteArray headerChanged = lastShm;
    headerChanged[16] = char(headerChanged[16] + 1); // the last frame the header names
    enum class Read { Tail, Whole, After };
    struct Case {
        const char *what;
        QByteArray log, shm;
        bool before; // the -shm last written before the system started
        Read read;
    };
    const std::vector<Case> cases = {
        {"the -shm as its writer left it", wal, lastShm, false, Read::Tail},
        {"the -shm of the first commit (its writer ended before it told the later)", wal, firstCommitsShm, false,
         Read::After},
        {"the -shm of the first commit, the last frame changed", damagedAtTheEnd, firstCommitsShm, false, Read::After},
        {"the -shm last written before the system started", wal, lastShm, true, Read::Whole},
        {"the -shm's header changed", wal, headerChanged, false, Read::Whole},
        {"the -shm of the last commit, the last frame changed", damagedAtTheEnd, lastShm, false, Read::Whole},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(putBytes(log, c.log));
        ASSERT_NO_FATAL_FAILURE(putBytes(shm, c.shm));
        if (c.before) {
            QFile f(shm);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
        }
        const QStringList before = FormLookFiles::Beside(file());
        // What the look at the last day reads of the log and its -shm,
        // through SQLite and for the index.
        // The days are those from the first on, as SQLite reads them.
        const qint64 days = daysBySQLite(file(), c.log);
        long long read = 0;
        {
            const BytesRead bySQLite("-wal");
            const long long readBefore = operationDB::detail::lookLogBytesRead();
            EXPECT_EQ(lookFor(file(), kLastDay).value, 20240000 + days);
            read = bySQLite.bytes() + operationDB::detail::lookLogBytesRead() - readBefore;
        }
        EXPECT_EQ(lookFor(file(), kDays).value, days);
        EXPECT_EQ(FormLookFiles::Beside(file()), before);
        EXPECT_EQ(bytesOf(shm), c.shm);
        switch (c.read) {
        case Read::Tail:
            EXPECT_LT(read, wal.size() / 10);
            break;
        case Read::After:
            EXPECT_GT(read, wal.size() / 2);
            EXPECT_LT(read, wal.size() * 9 / 10);
            break;
        case Read::Whole:
            EXPECT_GE(read, wal.size());
            break;
        }
        EXPECT_EQ(operationDB::detail::lookIndexBytes(), 0);
    }
}

// A look beside another program that holds the book open in WAL mode and
// writes into it reads each of its commits from the -shm that program keeps,
// not the whole log, and leaves the -shm as it was.
TEST_F(FormLookTest, ALookBesideAWriterInWalModeReadsItsCommitsFromItsShm)
{
    addBook(1, QStringLiteral("前の本"), 1);
    addBook(2, QStringLiteral("本"), 2);
    const QString connection = QStringLiteral("other program holding the book");
    {
        QSqlDatabase db = FormLookFiles::OtherProgramsConnection(connection, file());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        for (int from : {1, 301, 601}) {
            q.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                     "INSERT OR REPLACE INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                     "SELECT 20240000 + i, hex(randomblob(3000)), '20240105090000', "
                                     "'20240105090000' FROM n"));
            q.addBindValue(from);
            q.addBindValue(from + 299);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            const QString shm = file() + QStringLiteral("-shm");
            const QByteArray shmBefore = bytesOf(shm);
            const qint64 log = QFileInfo(file() + QStringLiteral("-wal")).size();
            const BytesRead bySQLite("-wal");
            const long long readBefore = operationDB::detail::lookLogBytesRead();
            EXPECT_EQ(lookFor(file(), kLastDay).value, 20240000 + from + 299);
            EXPECT_LT(bySQLite.bytes() + operationDB::detail::lookLogBytesRead() - readBefore, log / 10);
            EXPECT_EQ(bytesOf(shm), shmBefore);
            EXPECT_EQ(operationDB::detail::lookIndexBytes(), 0);
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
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

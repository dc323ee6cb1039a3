// Timing of the looks at a book file's form: 一覧を作り直す over twenty
// books, each with a log (-wal) of some 40 MB beside it that another tool
// left unmerged or without one, and 家計簿管理's commands on a book in WAL
// mode with such a log beside it or on the same book without one (the
// window opened, the book's row hidden and shown again, the start book set
// and unset, the row moved down and up). The logs stay beside the books
// from one round to the next, as a user's would. The first look of a process
// is timed apart, each in a process of its own: 一覧を作り直す beside the
// twenty logs, and 家計簿管理's first command on a book with a log of
// TOMEKARI_BENCH_LOG_MB megabytes (745 unless set) beside it, each with
// the memory the look leaves behind it. Each log is there both as that
// tool leaves it, with its -shm, and with the -shm taken away.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BookGenerator.h"
#include "app/KakeiboKanriWindow.h"
#include "core/KanjoKamokuModule.h"
#include "platform/Folders.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "storage/operationDB.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/WindowRegistry.h"

namespace {

const int kYear = 2024;
const int kBooks = 20;

// The book at file put in WAL mode by another tool, a diary written into its
// log and left there unmerged: one day's, or some 40 MB of days' where
// `large` (times `times` where asked).
// Its -shm taken away unless `keepShm`, as that tool leaves it.
void intoWal(const QString &file, bool large = false, int times = 1, bool keepShm = false)
{
    const QString connection = QStringLiteral("another tool");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?vfs=unix"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open())
            qFatal("look bench: cannot open %s", qPrintable(file));
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        q.finish();
        sqlite3_db_config(operationDB::Handle(db), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (!q.exec(QStringLiteral("INSERT OR REPLACE INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES "
                                   "(20240105, 'ログの中の日記', '20240105090000', '20240105090000')")))
            qFatal("look bench: cannot write into the log of %s", qPrintable(file));
        // One transaction, so that no merge at a commit takes the log back
        // to its start.
        if (large && !q.exec(QStringLiteral("BEGIN")))
            qFatal("look bench: cannot begin the large log of %s", qPrintable(file));
        for (int t = 0; large && t < times; ++t) {
            q.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                                     "INSERT OR REPLACE INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                     "SELECT 20000000 + ? + i, hex(randomblob(8000)), '20240105090000', "
                                     "'20240105090000' FROM n"));
            q.addBindValue(t * 2500);
            if (!q.exec())
                qFatal("look bench: cannot write the large log of %s", qPrintable(file));
        }
        if (large && !q.exec(QStringLiteral("COMMIT")))
            qFatal("look bench: cannot commit the large log of %s", qPrintable(file));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!keepShm)
        QFile::remove(file + QStringLiteral("-shm"));
}

void copyBook(const QString &from, const QString &to, bool withShm = false)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    for (const char *side : {"", "-wal", "-shm", "-journal"})
        QFile::remove(to + QLatin1String(side));
    for (const char *side : {"", "-wal", "-shm"})
        if (std::strcmp(side, "-shm") != 0 || withShm)
            if (QFileInfo::exists(from + QLatin1String(side)) &&
                !QFile::copy(from + QLatin1String(side), to + QLatin1String(side)))
                qFatal("look bench: cannot copy %s", qPrintable(from));
}

// The folder roots of the remake: twenty books without a log (0), the same
// with one beside each (1), with one and its -shm beside each (2), and with
// the large log and its -shm (3) or the large log alone (4) beside the
// first of them.
QTemporaryDir *plain;
QTemporaryDir *logged;
QTemporaryDir *loggedWithShm;
QTemporaryDir *largeLogWithShm;
QTemporaryDir *largeLog;

QTemporaryDir *rootFor(benchmark::State &state)
{
    switch (state.range(0)) {
    case 0:
        return plain;
    case 1:
        return logged;
    case 2:
        return loggedWithShm;
    case 3:
        return largeLogWithShm;
    default:
        return largeLog;
    }
}

// A book of a few megabytes (thirty thousand transactions) in a data folder
// below root: its file.
QString makeMediumBook(const QString &root)
{
    const QString previous = Platform::folderRoot();
    Platform::setFolderRoot(root);
    operationDB::OpenAppDB();
    operationDB::CloseAppDB();
    if (!operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")))
        qFatal("look bench: cannot make the medium book");
    KanjoKamokuModule::SetDefaultKamoku();
    App.ShokikaProperties();
    App.SavePrefFile();
    GraphColorModule::SaveGraphColors();
    if (!BenchBook::insertBatch(30000, kYear, 7))
        qFatal("look bench: cannot fill the medium book");
    operationDB::CloseKakeiboDB();
    const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    Platform::setFolderRoot(previous);
    return file;
}

void prepare()
{
    const QString previous = Platform::folderRoot();
    operationDB::CloseKakeiboDB();
    // Gone with the benchmark, as the books' are.
    static QTemporaryDir work, plainRoot, loggedRoot, shmRoot, largeShmRoot, largeRoot;
    plain = &plainRoot;
    logged = &loggedRoot;
    loggedWithShm = &shmRoot;
    largeLogWithShm = &largeShmRoot;
    largeLog = &largeRoot;
    const QString medium = makeMediumBook(QDir(work.path()).filePath(QStringLiteral("made")));
    for (QTemporaryDir *root : {plain, logged, loggedWithShm}) {
        Platform::setFolderRoot(root->path());
        operationDB::OpenAppDB();
        operationDB::CloseAppDB();
        for (int i = 1; i <= kBooks; ++i) {
            const QString name = QStringLiteral("Kakeibo_%1").arg(i, 4, 10, QLatin1Char('0'));
            copyBook(medium, operationDB::KakeiboDBFile(name));
            if (root != plain)
                intoWal(operationDB::KakeiboDBFile(name), true, 1, root == loggedWithShm);
        }
    }
    // 家計簿管理 on the large book's data folder: a second book in WAL mode
    // with its log, and a third, the same book without one, listed beside
    // it.
    Platform::setFolderRoot(previous);
    BenchBook::listBook(1, QStringLiteral("Kakeibo_0001"), QStringLiteral("大きな本"));
    BenchBook::listBook(2, QStringLiteral("Kakeibo_0002"), QStringLiteral("ログのある本"));
    BenchBook::listBook(3, QStringLiteral("Kakeibo_0003"), QStringLiteral("ログのない本"));
    copyBook(medium, operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")));
    intoWal(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")), true);
    copyBook(medium, operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0003")));
    // A fourth with a log of many hundred megabytes (some 40 MB to each
    // 2,500 days), and a fifth with the same log and its -shm; a sixth with
    // the second's log and its -shm.
    const int logMb = qEnvironmentVariableIsSet("TOMEKARI_BENCH_LOG_MB")
                          ? qEnvironmentVariableIntValue("TOMEKARI_BENCH_LOG_MB")
                          : 745;
    BenchBook::listBook(4, QStringLiteral("Kakeibo_0004"), QStringLiteral("大きなログのある本"));
    BenchBook::listBook(5, QStringLiteral("Kakeibo_0005"), QStringLiteral("大きなログと索引のある本"));
    BenchBook::listBook(6, QStringLiteral("Kakeibo_0006"), QStringLiteral("ログと索引のある本"));
    for (const char *book : {"Kakeibo_0004", "Kakeibo_0005"}) {
        copyBook(medium, operationDB::KakeiboDBFile(QLatin1String(book)));
        intoWal(operationDB::KakeiboDBFile(QLatin1String(book)), true, std::max(1, (logMb + 20) / 41),
                QLatin1String(book) == QLatin1String("Kakeibo_0005"));
    }
    copyBook(medium, operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0006")));
    intoWal(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0006")), true, 1, true);
    // The remake's roots with the large log beside their first book.
    for (QTemporaryDir *root : {largeLogWithShm, largeLog}) {
        Platform::setFolderRoot(root->path());
        operationDB::OpenAppDB();
        operationDB::CloseAppDB();
        const QString first = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
        Platform::setFolderRoot(previous);
        copyBook(operationDB::KakeiboDBFile(root == largeLog ? QStringLiteral("Kakeibo_0004")
                                                             : QStringLiteral("Kakeibo_0005")),
                 first, root == largeLogWithShm);
        Platform::setFolderRoot(root->path());
        for (int i = 2; i <= kBooks; ++i)
            copyBook(medium, operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_%1").arg(i, 4, 10, QLatin1Char('0'))));
    }
    Platform::setFolderRoot(previous);
    std::fprintf(stderr, "look bench: the large log is %lld MB\n",
                 QFileInfo(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0004")) + QStringLiteral("-wal")).size() /
                     1000000);
    Kit::windows();
    App.UserName = QStringLiteral("Kakeibo_0001");
    if (!App.LogIn())
        qFatal("look bench: cannot log in");
}

// The list's file damaged, as 一覧を作り直す finds it.
void damageTheList(const QString &appFile)
{
    const QDir data(TomekariApp::GetTomekariFolder());
    for (const QString &f : data.entryList({QStringLiteral("TomekariPrefs.sqlite*")}, QDir::Files))
        QFile::remove(data.filePath(f));
    QFile damaged(appFile);
    damaged.open(QIODevice::WriteOnly);
    damaged.write(QByteArray("no database here ").repeated(100));
    damaged.close();
}

// The anonymous memory the process holds, in kB (RssAnon).
long anonymousKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    return -1;
}

// What a process of its own reports of its first look.
struct FirstLook {
    double ms = 0;
    long keptKb = 0;
    bool done = false;
};

// `work` timed in a process of its own forked from this one, which has
// looked at none of the books, so that the time is that of the first look
// of a process; the memory it holds after beside what it held before;
// `after` run there untimed.
FirstLook inProcessOfItsOwn(const std::function<bool()> &work, const std::function<void()> &after)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        FirstLook r;
        const long before = anonymousKb();
        const auto from = std::chrono::steady_clock::now();
        r.done = work();
        r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        r.keptKb = anonymousKb() - before;
        if (after)
            after();
        (void)!::write(pipe[1], &r, sizeof r);
        ::_exit(0);
    }
    ::close(pipe[1]);
    FirstLook r;
    if (child < 0 || ::read(pipe[0], &r, sizeof r) != ssize_t(sizeof r))
        r = FirstLook{};
    ::close(pipe[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return r;
}

void reportFirstLooks(benchmark::State &state, const std::function<bool()> &work,
                      const std::function<void()> &after = {})
{
    double kept = 0;
    for (auto _ : state) {
        const FirstLook r = inProcessOfItsOwn(work, after);
        if (!r.done) {
            state.SkipWithError("the first look did not happen");
            break;
        }
        state.SetIterationTime(r.ms / 1000);
        kept += double(r.keptKb);
    }
    state.counters["kept_kB"] = benchmark::Counter(kept, benchmark::Counter::kAvgIterations);
}

// The first 一覧を作り直す of a process over the twenty books, each with its
// log beside it (1), with its log and its -shm (2), or without (0), or the
// first beside the large log with its -shm (3) or without (4). These run
// before any other look of this process.
void BM_FirstRemakeOfAProcess(benchmark::State &state)
{
    const QString previous = Platform::folderRoot();
    Platform::setFolderRoot(rootFor(state)->path());
    const QString appFile = TomekariApp::GetAppPrefs();
    reportFirstLooks(state, [&appFile] {
        damageTheList(appFile);
        const bool made = !operationDB::RemakeAppDB().isEmpty();
        operationDB::CloseAppDB();
        return made;
    });
    Platform::setFolderRoot(previous);
}
BENCHMARK(BM_FirstRemakeOfAProcess)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int rowOf(KakeiboKanriWindow &w, const QString &file);

// 家計簿管理's first command of a process, its window opened with its list
// and the book's row hidden, on the book with the large log beside it (1),
// with the large log and its -shm (2), or on the same book without one (0);
// the row is shown again after, untimed.
void BM_FirstBookManagementCommandOfAProcess(benchmark::State &state)
{
    const QString book = state.range(0) == 0   ? QStringLiteral("Kakeibo_0003")
                         : state.range(0) == 1 ? QStringLiteral("Kakeibo_0004")
                                               : QStringLiteral("Kakeibo_0005");
    reportFirstLooks(
        state,
        [&book] {
            KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
            w.MakeList(true);
            const bool listed = rowOf(w, book) >= 0;
            w.SelectListBox->setListIndex(rowOf(w, book));
            w.deleteBtn_Action();
            return listed;
        },
        [&book] {
            KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
            w.SelectListBox->setListIndex(rowOf(w, book));
            w.hukugenBtn_Action();
        });
}
BENCHMARK(BM_FirstBookManagementCommandOfAProcess)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// 一覧を作り直す over the twenty books, each with its log beside it (1), with
// its log and its -shm (2), or without (0), or the first beside the large
// log with its -shm (3) or without (4), the damaged list put back before
// each.
void BM_RemakeListOfTwentyBooks(benchmark::State &state)
{
    const QString previous = Platform::folderRoot();
    Platform::setFolderRoot(rootFor(state)->path());
    const QString appFile = TomekariApp::GetAppPrefs();
    for (auto _ : state) {
        state.PauseTiming();
        damageTheList(appFile);
        state.ResumeTiming();
        if (operationDB::RemakeAppDB().isEmpty()) {
            state.SkipWithError("the list was not made anew");
            break;
        }
        operationDB::CloseAppDB();
    }
    Platform::setFolderRoot(previous);
}
BENCHMARK(BM_RemakeListOfTwentyBooks)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

int rowOf(KakeiboKanriWindow &w, const QString &file)
{
    for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
        if (w.SelectListBox->Cell(r, 2) == file)
            return r;
    return -1;
}

// 家計簿管理's commands on the book in WAL mode with its log beside it (1),
// with its log and its -shm (2), or on the same book without one (0): the
// window opened with its list, the
// row hidden and shown again, the start book set and unset, the row moved
// down and up.
void BM_BookManagementCommands(benchmark::State &state)
{
    const QString book = state.range(0) == 0   ? QStringLiteral("Kakeibo_0003")
                         : state.range(0) == 1 ? QStringLiteral("Kakeibo_0002")
                                               : QStringLiteral("Kakeibo_0006");
    for (auto _ : state) {
        KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
        w.MakeList(true);
        const auto select = [&w, &book] { w.SelectListBox->setListIndex(rowOf(w, book)); };
        select();
        w.deleteBtn_Action();
        select();
        w.hukugenBtn_Action();
        select();
        w.KidouSetteiBtn_Action();
        select();
        w.KidouSetteiBtn_Action();
        select();
        w.BtnUp_Action();
        select();
        w.BtnDown_Action();
        delete &w;
    }
}
BENCHMARK(BM_BookManagementCommands)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, prepare);
}

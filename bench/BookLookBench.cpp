// Timing of the looks at a book file's form: 一覧を作り直す over twenty
// books, each with a log (-wal) of some 40 MB beside it that another tool
// left unmerged or without one, and 家計簿管理's commands on a book in WAL
// mode with such a log beside it or on the same book without one (the
// window opened, the book's row hidden and shown again, the start book set
// and unset, the row moved down and up). The logs stay beside the books
// from one round to the next, as a user's would.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
// `large`.
void intoWal(const QString &file, bool large = false)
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
        if (large &&
            !q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                                   "INSERT OR REPLACE INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                   "SELECT 20000000 + i, hex(randomblob(8000)), '20240105090000', "
                                   "'20240105090000' FROM n")))
            qFatal("look bench: cannot write the large log of %s", qPrintable(file));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QFile::remove(file + QStringLiteral("-shm"));
}

void copyBook(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    for (const char *side : {"", "-wal", "-shm", "-journal"})
        QFile::remove(to + QLatin1String(side));
    for (const char *side : {"", "-wal"})
        if (QFileInfo::exists(from + QLatin1String(side)) &&
            !QFile::copy(from + QLatin1String(side), to + QLatin1String(side)))
            qFatal("look bench: cannot copy %s", qPrintable(from));
}

// The folder roots of the remake: twenty books without a log, and the same
// with one beside each.
QTemporaryDir *plain;
QTemporaryDir *logged;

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
    static QTemporaryDir work, plainRoot, loggedRoot;
    plain = &plainRoot;
    logged = &loggedRoot;
    const QString medium = makeMediumBook(QDir(work.path()).filePath(QStringLiteral("made")));
    for (QTemporaryDir *root : {plain, logged}) {
        Platform::setFolderRoot(root->path());
        operationDB::OpenAppDB();
        operationDB::CloseAppDB();
        for (int i = 1; i <= kBooks; ++i) {
            const QString name = QStringLiteral("Kakeibo_%1").arg(i, 4, 10, QLatin1Char('0'));
            copyBook(medium, operationDB::KakeiboDBFile(name));
            if (root == logged)
                intoWal(operationDB::KakeiboDBFile(name), true);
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
    Kit::windows();
    App.UserName = QStringLiteral("Kakeibo_0001");
    if (!App.LogIn())
        qFatal("look bench: cannot log in");
}

// 一覧を作り直す over the twenty books, each with its log beside it (1) or
// without (0), the damaged list put back before each.
void BM_RemakeListOfTwentyBooks(benchmark::State &state)
{
    const QString previous = Platform::folderRoot();
    Platform::setFolderRoot((state.range(0) ? logged : plain)->path());
    const QString appFile = TomekariApp::GetAppPrefs();
    for (auto _ : state) {
        state.PauseTiming();
        const QDir data(TomekariApp::GetTomekariFolder());
        for (const QString &f : data.entryList({QStringLiteral("TomekariPrefs.sqlite*")}, QDir::Files))
            QFile::remove(data.filePath(f));
        QFile damaged(appFile);
        damaged.open(QIODevice::WriteOnly);
        damaged.write(QByteArray("no database here ").repeated(100));
        damaged.close();
        state.ResumeTiming();
        if (operationDB::RemakeAppDB().isEmpty()) {
            state.SkipWithError("the list was not made anew");
            break;
        }
        operationDB::CloseAppDB();
    }
    Platform::setFolderRoot(previous);
}
BENCHMARK(BM_RemakeListOfTwentyBooks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int rowOf(KakeiboKanriWindow &w, const QString &file)
{
    for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
        if (w.SelectListBox->Cell(r, 2) == file)
            return r;
    return -1;
}

// 家計簿管理's commands on the book in WAL mode with its log beside it (1)
// or on the same book without one (0): the window opened with its list, the
// row hidden and shown again, the start book set and unset, the row moved
// down and up.
void BM_BookManagementCommands(benchmark::State &state)
{
    const QString book = state.range(0) ? QStringLiteral("Kakeibo_0002") : QStringLiteral("Kakeibo_0003");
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
BENCHMARK(BM_BookManagementCommands)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, prepare);
}

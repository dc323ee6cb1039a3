// What a backup of the open book costs: its time and the memory it takes on
// top of what the program held before it (the peak of the resident set
// during the backup less the resident set at its start), for the synthetic
// book of twenty years and, when TOMEKARI_BENCH_BACKUP_TIMES=<k> asks for it,
// for a book holding its transactions k times over (made once beside the
// book, and kept with it in TOMEKARI_BENCH_DIR).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "BookGenerator.h"
#include "app/BackUpModule.h"
#include "storage/operationDB.h"

namespace {

const int kYear = 2024;
const QString kLarger = QStringLiteral("LargerBook");

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Sets the peak of the resident set back to the resident set now.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

QSqlDatabase openedLarger(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kLarger);
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("backup bench: cannot open the larger book");
    return db;
}

// The larger book beside the open one: its file a copy of the open book's
// with the transactions added times - 1 times again under new IDs (made
// when it is not there yet), opened under kLarger.
QSqlDatabase largerBook(int times)
{
    const QString book = operationDB::VededDB.databaseName();
    const QString path = QFileInfo(book).dir().filePath(QStringLiteral("larger-x%1.sqlite").arg(times));
    if (!QFileInfo::exists(path)) {
        const QString making = path + QStringLiteral(".making");
        QFile::remove(making);
        if (!QFile::copy(book, making))
            qFatal("backup bench: cannot copy the book");
        {
            QSqlDatabase db = openedLarger(making);
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT max(VededDataID) FROM VededData")) || !q.next())
                qFatal("backup bench: cannot read the larger book");
            const qint64 last = q.value(0).toLongLong();
            q.finish();
            QElapsedTimer t;
            t.start();
            db.transaction();
            for (int k = 1; k < times; ++k) {
                q.prepare(QStringLiteral(
                    "INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                    "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, TuikaNitiji, SyuseiNitiji, "
                    "Junban, Memo1, Memo2) SELECT VededDataID + ?, Hiduke, KarikataKanjo, KarikataKamokuID, "
                    "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, TuikaNitiji, "
                    "SyuseiNitiji, Junban, Memo1, Memo2 FROM VededData WHERE VededDataID <= ?"));
                q.addBindValue(last * k);
                q.addBindValue(last);
                if (!q.exec())
                    qFatal("backup bench: %s", qPrintable(q.lastError().text()));
            }
            if (!db.commit())
                qFatal("backup bench: cannot commit the larger book");
            std::printf("larger book (%d times the transactions) made in %.1f s\n", times, t.elapsed() / 1000.0);
            db.close();
        }
        QSqlDatabase::removeDatabase(kLarger);
        if (!QFile::rename(making, path))
            qFatal("backup bench: cannot put the larger book in place");
    }
    return openedLarger(path);
}

// Backs book up into a folder of its own, timed, with the memory it took.
void backUp(benchmark::State &state, const QSqlDatabase &book)
{
    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("bench.tomekaribk"));
    double peakMb = 0, seconds = 0;
    for (auto _ : state) {
        QFile::remove(target);
        if (!resetPeak()) {
            state.SkipWithError("cannot reset the peak of the resident set");
            break;
        }
        const long long before = statusKb("VmRSS");
        QElapsedTimer t;
        t.start();
        QString why;
        const BackUpModule::Written w = BackUpModule::WriteBackup(book, target, &why);
        seconds = t.nsecsElapsed() / 1e9;
        peakMb = std::max(peakMb, (statusKb("VmHWM") - before) / 1024.0);
        if (w != BackUpModule::Written::Done) {
            state.SkipWithError(qPrintable(why));
            break;
        }
        state.SetIterationTime(seconds);
    }
    const double bookMb = QFileInfo(book.databaseName()).size() / (1024.0 * 1024.0);
    state.counters["book_MB"] = bookMb;
    state.counters["peak_MB"] = peakMb;
    std::printf("backup of a book of %.1f MB: %.2f s, %.1f MB above the resident set before it\n", bookMb, seconds,
                peakMb);
    std::fflush(stdout);
}

void BM_BackupOfTheBook(benchmark::State &state)
{
    backUp(state, operationDB::VededDB);
}
BENCHMARK(BM_BackupOfTheBook)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BackupOfTheLargerBook(benchmark::State &state)
{
    const int times = qEnvironmentVariableIntValue("TOMEKARI_BENCH_BACKUP_TIMES");
    if (times < 2) {
        state.SkipWithError("TOMEKARI_BENCH_BACKUP_TIMES=<k> (2 or more) makes and backs up the larger book");
        for (auto _ : state) {
        }
        return;
    }
    {
        const QSqlDatabase book = largerBook(times);
        backUp(state, book);
    }
    QSqlDatabase::removeDatabase(kLarger);
}
BENCHMARK(BM_BackupOfTheLargerBook)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, false);
}

// Timings of the CSV import and export on the synthetic book of twenty years:
// reading a household file of 10,000 lines into preview rows and committing
// 10,000 checked rows (each under 1 s), exporting the whole book (under 2 s)
// and the export dialog's count pass (under 1 s).
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "io/csv/CsvCommit.h"
#include "io/csv/CsvExport.h"
#include "io/csv/CsvImport.h"
#include "storage/operationDB.h"

namespace {

const int kLines = 10000;
QString g_folder;

QStringList names(const QString &table)
{
    QStringList out;
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT Kamoku FROM %1 WHERE Sakujo IS NOT 1 ORDER BY Junban").arg(table));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A household file of kLines lines over the book's own accounts and items,
// in the layout the export writes (header included).
QString householdText()
{
    const QStringList hiyo = names(QStringLiteral("Hiyo"));
    const QStringList sisan = names(QStringLiteral("Sisan"));
    QString text =
        QStringLiteral("日付,借方勘定,借方科目,借方金額,貸方勘定,貸方科目,貸方金額,摘要（内容）,追加日時,修正日時\n");
    for (int i = 0; i < kLines; ++i) {
        const QString amount = QString::number(100 + i % 5000);
        text += QStringLiteral("2024/%1/%2,費用,%3,%4,資産,%5,%4,\"店 %6, 支店\",20240101000000,20240101000000\n")
                    .arg(1 + i % 12)
                    .arg(1 + i % 28)
                    .arg(hiyo.at(i % hiyo.size()), amount, sisan.at(i % sisan.size()))
                    .arg(i % 700);
    }
    return text;
}

void BM_ReadHouseholdCsv10k(benchmark::State &state)
{
    const QString text = householdText();
    for (auto _ : state) {
        const CsvImport::Result r = CsvImport::ReadHyojun(text, QStringLiteral("bench"), false);
        if (r.valid != kLines)
            state.SkipWithError("rows were refused");
        benchmark::DoNotOptimize(r.rows.size());
    }
}
BENCHMARK(BM_ReadHouseholdCsv10k)->Unit(benchmark::kMillisecond);

void BM_Commit10kRows(benchmark::State &state)
{
    const CsvImport::Result read = CsvImport::ReadHyojun(householdText(), QStringLiteral("csv-bench"), false);
    QList<CsvCommit::PostRow> rows;
    // The rows as the preview hands them on: with the names the read
    // resolved, which the commit checks against the book.
    for (const CsvImport::Row &r : read.rows)
        if (r.readable())
            rows.append({r.hiduke8, r.kariKanjo, r.kariID, r.kariGaku, r.kasiKanjo, r.kasiID, r.kasiGaku, r.naiyo,
                         r.stamp, r.kariMei, r.kasiMei});
    if (rows.size() != kLines)
        state.SkipWithError("rows were refused");
    for (auto _ : state) {
        const CsvCommit::PostResult r = CsvCommit::Post(rows);
        if (!r.ok || r.posted != kLines)
            state.SkipWithError("the commit failed");
        state.PauseTiming();
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("DELETE FROM VededData WHERE Memo2 = 'csv-bench'"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Commit10kRows)->Unit(benchmark::kMillisecond);

void BM_ExportWholeBook(benchmark::State &state)
{
    const QString path = g_folder + QStringLiteral("/export.csv");
    CsvExport::Options o;
    o.dblQuote = true;
    for (auto _ : state) {
        const CsvExport::WriteResult r = CsvExport::KakidasiCSV(path, CsvExport::WholeBook(), true, o);
        if (r.outcome != CsvExport::WriteResult::Outcome::Written)
            state.SkipWithError("the export failed");
        benchmark::DoNotOptimize(r.written);
    }
}
BENCHMARK(BM_ExportWholeBook)->Unit(benchmark::kMillisecond);

void BM_ExportCountPass(benchmark::State &state)
{
    for (auto _ : state) {
        const CsvExport::Counts c = CsvExport::KensuuCheck(CsvExport::WholeBook());
        benchmark::DoNotOptimize(c.total);
    }
}
BENCHMARK(BM_ExportCountPass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    g_folder = dir.path();
    return BenchBook::runBenchmarks(argc, argv, 2024, false, [] { DateModule::initDates(); });
}

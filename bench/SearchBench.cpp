// Timings of the search on the synthetic book of twenty years: a partial
// description search over the whole book, the monthly all-entries view of
// one month and a balance history at its row limit, each from the request
// to the filled list rows (data only, nothing painted).
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "core/FindHistory.h"
#include "core/FindMakeWhere.h"
#include "core/FindRows.h"
#include "storage/App.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"

namespace {

const int kYear = 2024;

// "返金" stands in the description of about one entry in two hundred; every
// row must be read to find them.
void BM_PartialDescriptionSearch(benchmark::State &state)
{
    qint64 hits = 0;
    for (auto _ : state) {
        FindModule::ResetFindProperties();
        FindModule::BoolFindContent = true;
        FindModule::BoolNaiyoAllSame = false;
        FindModule::strFindContent = QStringLiteral("返金");
        FindModule::MakeWhere(true);
        QList<FindRows::Hit> found;
        FindRows::ReadHits(FindModule::SearchQuery(), found);
        const FindRows::ResultLists lists = FindRows::BuildResultLists(found, false);
        hits = found.size();
        benchmark::DoNotOptimize(lists.syusi.size());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_PartialDescriptionSearch)->Unit(benchmark::kMillisecond);

// Every entry of one accounting month.
void BM_MonthlyDetail(benchmark::State &state)
{
    qint64 hits = 0;
    for (auto _ : state) {
        FindModule::ResetFindProperties();
        FindModule::BoolGekkan = true;
        FindModule::BoolFindKikanKaisi = true;
        FindModule::BoolFindKikanSyuryo = true;
        FindModule::strFindKikanKaisi = DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(kYear, 10));
        FindModule::strFindKikanSyuryo = DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(kYear, 10));
        FindModule::MakeWhere(true);
        QList<FindRows::Hit> found;
        FindRows::ReadHits(FindModule::SearchQuery(), found);
        const FindRows::ResultLists lists = FindRows::BuildResultLists(found, false);
        hits = found.size();
        benchmark::DoNotOptimize(lists.idou.size());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_MonthlyDetail)->Unit(benchmark::kMillisecond);

// The purse, the account with the most entries, cut at 1,500 rows: the cut,
// the opening sum, the query and the rows with their balance steps.
void BM_BalanceHistoryAtLimit(benchmark::State &state)
{
    qint64 hits = 0;
    for (auto _ : state) {
        const qint64 opening = FindModule::PrepareZandakaRireki(1, 1, QStringLiteral("20241231"), 1500);
        FindModule::MakeWhere(true);
        QList<FindRows::Hit> found;
        FindRows::ReadHits(FindModule::SearchQuery(), found);
        FindRows::DetailRun run;
        run.layout = FindRows::Layout::BalanceHistory;
        run.opening = opening;
        run.rowsBefore = 1;
        run.historyKanjo = 1;
        run.historyKamoku = 1;
        run.bsKanjo = 1;
        const QList<QStringList> rows = FindRows::BuildDetailRows(found, run);
        hits = found.size();
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_BalanceHistoryAtLimit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const BenchBook::Built b = BenchBook::buildForBenchmark(kYear, dir.path());
    App.TukaTanni = QStringLiteral("円");
    std::printf("search bench: %lld transactions\n", static_cast<long long>(b.transactions));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    operationDB::CloseKakeiboDB();
    return 0;
}

// Timings of the report windows on the synthetic book of twenty years: the
// weekly table of one week (target below 50 ms) and the normal page of the
// monthly report of one accounting month with its description table and
// example items (target below 100 ms), each as data and as the window's
// rebuild.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/reports/GekkeiData.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/SyuKeiData.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

const int kYear = 2024;

// The opening balance of the week alone (the posting core's net worth at a
// day), most of the weekly table's time.
void BM_AllZandaka(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(App.GetAllZandaka(DateValue(kYear, 11, 9), false));
}
BENCHMARK(BM_AllZandaka)->Unit(benchmark::kMillisecond);

void BM_WeekTable(benchmark::State &state)
{
    for (auto _ : state) {
        const SyuKeiData::Table t = SyuKeiData::BuildWeek(DateValue(kYear, 11, 10));
        benchmark::DoNotOptimize(t.rows.size());
    }
}
BENCHMARK(BM_WeekTable)->Unit(benchmark::kMillisecond);

// The weekly window moved a week forward and back: two rebuilds.
void BM_WeeklyWindowNextAndPrevious(benchmark::State &state)
{
    DateModule::NowPagedate = DateValue(kYear, 11, 12);
    SyuKeiWindow *w = SyuKeiWindow::Open();
    for (auto _ : state) {
        w->_MNext_Action();
        w->_MPrev_Action();
    }
    w->close();
}
BENCHMARK(BM_WeeklyWindowNextAndPrevious)->Unit(benchmark::kMillisecond);

void BM_MonthPageOne(benchmark::State &state)
{
    for (auto _ : state) {
        const GekkeiData::PageOne p = GekkeiData::Build(kYear, 10);
        benchmark::DoNotOptimize(p.contents.size());
    }
}
BENCHMARK(BM_MonthPageOne)->Unit(benchmark::kMillisecond);

// The monthly window moved a month forward and back: two page builds.
void BM_MonthlyWindowNextAndPrevious(benchmark::State &state)
{
    DateModule::NowPagedate = DateValue(kYear, 10, 12);
    GekkeiWindow *w = GekkeiWindow::Open(0);
    for (auto _ : state) {
        w->_MNext_Action();
        w->_MPrev_Action();
    }
    w->close();
}
BENCHMARK(BM_MonthlyWindowNextAndPrevious)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    Kit::Script::begin(); // no question may wait for an answer
    BenchBook::buildForBenchmark(kYear, dir.path());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    operationDB::CloseKakeiboDB();
    return 0;
}

// Timings of the yearly report and the budget views on the synthetic book of
// twenty years: the yearly table of one accounting year and the yearly
// budget page (each target below 100 ms), the comparison and the budget
// view of one month (each below 100 ms), as data and as the window's
// rebuild.
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "storage/App.h"
#include "ui/reports/GekkeiViewsData.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

const int kYear = 2024;

void BM_YearTable(benchmark::State &state)
{
    for (auto _ : state) {
        NenkeiData::YearTable t;
        NenkeiData::BuildYear(kYear, t);
        benchmark::DoNotOptimize(t.rows.size());
    }
}
BENCHMARK(BM_YearTable)->Unit(benchmark::kMillisecond);

// The yearly window moved a year forward and back: two table builds.
void BM_YearlyWindowNextAndPrevious(benchmark::State &state)
{
    NenkeiWindow *w = NenkeiWindow::OpenNenkei(kYear);
    for (auto _ : state) {
        w->_MNext_Action();
        w->_MPrev_Action();
    }
    w->close();
}
BENCHMARK(BM_YearlyWindowNextAndPrevious)->Unit(benchmark::kMillisecond);

void BM_YearlyBudgetPage(benchmark::State &state)
{
    NenkeiWindow *w = NenkeiWindow::OpenYosan(kYear);
    for (auto _ : state)
        w->CreateYosanList(kYear);
    w->close();
}
BENCHMARK(BM_YearlyBudgetPage)->Unit(benchmark::kMillisecond);

void BM_ComparisonRows(benchmark::State &state)
{
    for (auto _ : state) {
        QList<QStringList> rows;
        GekkeiViewsData::BuildHikaku(kYear, 10, kYear - 1, 10, rows);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_ComparisonRows)->Unit(benchmark::kMillisecond);

void BM_ComparisonView(benchmark::State &state)
{
    DateModule::NowPagedate = DateValue(kYear, 10, 12);
    GekkeiWindow *w = GekkeiWindow::Open(1);
    for (auto _ : state)
        w->GekkeiHikaku();
    w->close();
}
BENCHMARK(BM_ComparisonView)->Unit(benchmark::kMillisecond);

void BM_BudgetView(benchmark::State &state)
{
    DateModule::NowPagedate = DateValue(kYear, 10, 12);
    GekkeiWindow *w = GekkeiWindow::Open(2);
    for (auto _ : state)
        w->GekkeiYosan();
    w->close();
}
BENCHMARK(BM_BudgetView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, [] {
        GekkeiWindow::installViews();
        // A few individual budgets in the measured year.
        for (qint64 id = 1; id <= 10; ++id)
            for (qint64 m = 1; m <= 12; ++m)
                YosanModule::SetYosan(kYear, m, id, 1000 * id + m);
    });
}

// Timing of the chart-of-accounts window on the synthetic book of twenty
// years: opened afresh with all four lists loaded, the first-use date of
// every account and item included (the budget is 200 ms).
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "storage/operationDB.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"

namespace {

void BM_OpenAccountSettings(benchmark::State &state)
{
    SettingKanjoKamokuWindow::OpenRequest r;
    r.showHidden = true;
    r.purgeButton = true;
    for (auto _ : state) {
        SettingKanjoKamokuWindow &w = SettingKanjoKamokuWindow::Open(r);
        benchmark::DoNotOptimize(&w);
        QApplication::processEvents();
    }
    if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current())
        w->close();
}
BENCHMARK(BM_OpenAccountSettings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, 2024, true);
}

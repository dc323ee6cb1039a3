// Timings of the balance trend on the synthetic book of twenty years: the
// daily balances of one account over a year through the series function, of
// all accounts likewise, a 60-period daily trend window built, and the
// hidden balance lists of the rings.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "storage/operationDB.h"
#include "ui/graphs/BalanceSeries.h"
#include "ui/graphs/BalanceSheet.h"
#include "ui/graphs/BalanceTrend.h"
#include "ui/graphs/GraphWindow.h"
#include "ui/kit/ModalAnswers.h"

namespace {

const int kYear = 2024;

QList<qint64> daysOfYear()
{
    QList<qint64> ends;
    DateValue d(kYear, 1, 1);
    for (int i = 0; i < 365; ++i) {
        ends.append(d.Year() * 10000 + d.Month() * 100 + d.Day());
        d.addDays(1);
    }
    return ends;
}

void BM_DailyBalancesOfOneAccountOverAYear(benchmark::State &state)
{
    const QList<qint64> ends = daysOfYear();
    for (auto _ : state) {
        const auto b = BalanceSeries::seriesBalances(1, 1, ends, true);
        benchmark::DoNotOptimize(b->size());
    }
}
BENCHMARK(BM_DailyBalancesOfOneAccountOverAYear)->Unit(benchmark::kMillisecond);

void BM_DailyNetWorthOverAYear(benchmark::State &state)
{
    const QList<qint64> ends = daysOfYear();
    for (auto _ : state) {
        const auto b = BalanceSeries::seriesBalances(-3, -1, ends, true);
        benchmark::DoNotOptimize(b->size());
    }
}
BENCHMARK(BM_DailyNetWorthOverAYear)->Unit(benchmark::kMillisecond);

void BM_SixtyDayTrendWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto *w = new GraphWindow();
        BalanceTrend::MakeGraphZandakaSuii_1koumoku(*w, DateValue(kYear, 9, 1), DateValue(kYear, 9, 1), 60, 1, -3, -1,
                                                    1, true, false, 0);
        delete w;
    }
}
BENCHMARK(BM_SixtyDayTrendWindow)->Unit(benchmark::kMillisecond);

// The hidden balance lists of the rings and the balance sheet.
void BM_RingHiddenLists(benchmark::State &state)
{
    auto *w = new GraphWindow();
    for (auto _ : state)
        BalanceSheet::MakeKakusiZandakaList(*w, DateValue(kYear, 11, 15), 14, -1, -1, -1, -1);
    delete w;
}
BENCHMARK(BM_RingHiddenLists)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    Kit::Script::begin();
    BenchBook::buildForBenchmark(kYear, dir.path());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    operationDB::CloseKakeiboDB();
    return 0;
}

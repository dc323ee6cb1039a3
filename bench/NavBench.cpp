// Timings of the day page on the synthetic book of twenty years: the
// balance panel's aggregate, and a move to the next day or month with the
// page and the balance panel redrawn.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/BookShownAnew.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/main/BalancePanel.h"
#include "ui/main/MainWindow.h"

namespace {

const int kYear = 2024;

// The balances of every shown account with their first-entry days.
void BM_BalancePanelRead(benchmark::State &state)
{
    for (auto _ : state) {
        const BalancePanel::Balances b = BalancePanel::read(QStringLiteral("20241115"));
        benchmark::DoNotOptimize(b.assets.size());
    }
}
BENCHMARK(BM_BalancePanelRead)->Unit(benchmark::kMillisecond);

// One step forward and back by the menu commands: the diary stored, the day
// loaded, sorted and shown, the balance panel rebuilt; two moves per
// iteration.
void BM_NextAndPreviousDay(benchmark::State &state)
{
    MainWindow &w = MainWindow::instance();
    DateModule::NowPagedate = DateValue(kYear, 11, 15);
    w.LoadDayFile();
    for (auto _ : state) {
        w._MNext_Action();
        w._MPrev_Action();
    }
}
BENCHMARK(BM_NextAndPreviousDay)->Unit(benchmark::kMillisecond);

void BM_NextAndPreviousMonth(benchmark::State &state)
{
    MainWindow &w = MainWindow::instance();
    DateModule::NowPagedate = DateValue(kYear, 10, 15);
    w.LoadDayFile();
    App.SelInterval = 3;
    for (auto _ : state) {
        w._MNiniNext_Action();
        w._MNiniPrev_Action();
    }
}
BENCHMARK(BM_NextAndPreviousMonth)->Unit(benchmark::kMillisecond);

// The same day moves, each after the look at whether another connection
// wrote the book that precedes every press and key of the user's: the
// book's settings read as a login reads them, so the look runs in full.
void BM_NextAndPreviousDayLookedAt(benchmark::State &state)
{
    MainWindow &w = MainWindow::instance();
    if (!Settings::TextsLoaded() && !Settings::LoadBookSettings([] {})) {
        state.SkipWithError("the book's settings could not be read");
        return;
    }
    BookAnew::BookRead();
    DateModule::NowPagedate = DateValue(kYear, 11, 15);
    w.LoadDayFile();
    for (auto _ : state) {
        BookAnew::LookAtBook();
        w._MNext_Action();
        BookAnew::LookAtBook();
        w._MPrev_Action();
    }
}
BENCHMARK(BM_NextAndPreviousDayLookedAt)->Unit(benchmark::kMillisecond);

// The same day moves, on the settings as read above, with no look: the
// pair to compare the looked-at moves with.
void BM_NextAndPreviousDayAsRead(benchmark::State &state)
{
    MainWindow &w = MainWindow::instance();
    if (!Settings::TextsLoaded() && !Settings::LoadBookSettings([] {})) {
        state.SkipWithError("the book's settings could not be read");
        return;
    }
    DateModule::NowPagedate = DateValue(kYear, 11, 15);
    w.LoadDayFile();
    for (auto _ : state) {
        w._MNext_Action();
        w._MPrev_Action();
    }
}
BENCHMARK(BM_NextAndPreviousDayAsRead)->Unit(benchmark::kMillisecond);

// The look alone, on a book nobody else wrote.
void BM_LookAtBook(benchmark::State &state)
{
    if (!Settings::TextsLoaded() && !Settings::LoadBookSettings([] {})) {
        state.SkipWithError("the book's settings could not be read");
        return;
    }
    BookAnew::BookRead();
    for (auto _ : state)
        benchmark::DoNotOptimize(BookAnew::LookAtBook());
}
BENCHMARK(BM_LookAtBook)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true);
}

// Timings of the calendar on the synthetic book of twenty years: one month
// drawn in calendar mode (every day's totals, diary and holiday), and a step
// to the next month with its drawing; the holiday test and the business-day
// shift over a year.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/calendar/CalendarWindow.h"
#include "ui/kit/ModalAnswers.h"

namespace {

const int kYear = 2024;

CalendarWindow &calendar()
{
    CalendarWindow &c = CalendarWindow::instance();
    c.BoolSetSize = true;
    c.setFrame(0, 0, 1016, 720);
    c.ReForm();
    return c;
}

// October 2024: 31 days, with holidays.
void BM_CalendarMonthDraw(benchmark::State &state)
{
    CalendarWindow &c = calendar();
    for (auto _ : state) {
        c.Ctoday = DateValue(kYear, 10, 1);
        c.CLhyoji();
    }
}
BENCHMARK(BM_CalendarMonthDraw)->Unit(benchmark::kMillisecond);

// One step forward by the menu command, within the book's last year.
void BM_CalendarNextMonth(benchmark::State &state)
{
    CalendarWindow &c = calendar();
    c.Ctoday = DateValue(kYear, 1, 1);
    c.CLhyoji();
    for (auto _ : state) {
        if (c.Ctoday.Month() == 12) {
            state.PauseTiming();
            c.Ctoday = DateValue(kYear, 1, 1);
            c.CLhyoji();
            state.ResumeTiming();
        }
        c._MNext_Action();
    }
}
BENCHMARK(BM_CalendarNextMonth)->Unit(benchmark::kMillisecond);

// Every day of a year judged with substitutes, as the holiday list of a year
// judges it, and shifted to the next business day, as the payment and
// recurring dates are.
void BM_HolidayYear(benchmark::State &state)
{
    for (auto _ : state) {
        qint64 n = 0;
        for (DateValue d(kYear, 1, 1); d.Year() == kYear; d.addDays(1)) {
            n += DateModule::intSyukujitu(d, true);
            n += DateModule::GetEigyoBi(d, 2).Day();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_HolidayYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true,
                                    [] { DateModule::NowPagedate = DateValue(kYear, 10, 15); });
}

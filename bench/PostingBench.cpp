// Timings of the posting core on a synthetic book of twenty years (about
// 290,000 transactions), built once per run in a temporary data folder.
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "core/GaikaSwitch.h"
#include "core/PostingSums.h"
#include "core/SiharaiModule.h"
#include "storage/App.h"
#include "storage/operationDB.h"

namespace {

// The last year of the book; the page date of the balance panel lies in it.
const int kYear = 2024;
const QString kDate = QStringLiteral("20241115");

// The balance of every shown asset and liability account as of a date, as
// the balance panel shows it: one grouped query.
void BM_AllBalancesAsOfDate(benchmark::State &state)
{
    for (auto _ : state) {
        const auto rows = PostingSums::GetKamokuBetuZandaka(kDate, false);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_AllBalancesAsOfDate)->Unit(benchmark::kMillisecond);

// The same balances one account at a time through App.GetKanjoKamokuSyukei,
// the way a caller that loops over its accounts gets them.
void BM_AllBalancesPerAccount(benchmark::State &state)
{
    QVector<std::pair<qint64, qint64>> accounts;
    for (const auto &z : PostingSums::GetKamokuBetuZandaka(kDate, false))
        accounts.append({z.kanjo, z.kamokuID});
    for (auto _ : state) {
        qint64 total = 0;
        for (const auto &[kanjo, id] : accounts)
            total += App.GetKanjoKamokuSyukei(kanjo, id, QStringLiteral("00000000"), kDate);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AllBalancesPerAccount)->Unit(benchmark::kMillisecond);

void BM_NetWorthAsOfDate(benchmark::State &state)
{
    const DateValue d(kYear, 11, 15);
    for (auto _ : state)
        benchmark::DoNotOptimize(App.GetAllZandaka(d, false));
}
BENCHMARK(BM_NetWorthAsOfDate)->Unit(benchmark::kMillisecond);

// One account (the wallet, the busiest one) over a month and over a year.
void BM_AccountSumMonth(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            App.GetKanjoKamokuSyukei(1, 1, QStringLiteral("20241101"), QStringLiteral("20241130")));
}
BENCHMARK(BM_AccountSumMonth)->Unit(benchmark::kMicrosecond);

void BM_AccountSumYear(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            App.GetKanjoKamokuSyukei(1, 1, QStringLiteral("20240101"), QStringLiteral("20241231")));
}
BENCHMARK(BM_AccountSumYear)->Unit(benchmark::kMicrosecond);

// The item totals of one accounting month and of one accounting year, as the
// monthly and yearly reports ask them: every expense and income item.
void itemTotals(benchmark::State &state, const QString &from, const QString &to)
{
    QVector<qint64> items;
    {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT HiyoID FROM Hiyo WHERE Sakujo <> 1 ORDER BY Junban"));
        while (q.next())
            items.append(q.value(0).toLongLong());
    }
    for (auto _ : state) {
        qint64 total = 0;
        for (const qint64 id : items)
            total += App.GetKanjoKamokuSyukei(4, id, from, to);
        total += App.GetKanjoKamokuSyukei(3, -1, from, to);
        benchmark::DoNotOptimize(total);
    }
}

void BM_ItemTotalsAccountingMonth(benchmark::State &state)
{
    itemTotals(state, DateModule::Get8KetaFromDate(DateModule::GetStartGatudo(kYear, 11)),
               DateModule::Get8KetaFromDate(DateModule::GetFinishGatudo(kYear, 11)));
}
BENCHMARK(BM_ItemTotalsAccountingMonth)->Unit(benchmark::kMillisecond);

void BM_ItemTotalsAccountingYear(benchmark::State &state)
{
    itemTotals(state, DateModule::Get8KetaFromDate(DateModule::GetStartNendo(kYear - 1)),
               DateModule::Get8KetaFromDate(DateModule::GetFinishNendo(kYear - 1)));
}
BENCHMARK(BM_ItemTotalsAccountingYear)->Unit(benchmark::kMillisecond);

void BM_ItemTotalsAccountingYearGrouped(benchmark::State &state)
{
    const QString from = DateModule::Get8KetaFromDate(DateModule::GetStartNendo(kYear - 1));
    const QString to = DateModule::Get8KetaFromDate(DateModule::GetFinishNendo(kYear - 1));
    for (auto _ : state) {
        const auto expense = PostingSums::GetKamokuBetuSyukei(4, from, to);
        const auto income = PostingSums::GetKamokuBetuSyukei(3, from, to);
        benchmark::DoNotOptimize(expense.size() + income.size());
    }
}
BENCHMARK(BM_ItemTotalsAccountingYearGrouped)->Unit(benchmark::kMillisecond);

// The payment date of a card purchase with both dates moved off weekends and
// holidays, over the days of a year: what every card purchase of a batch asks.
void BM_PaymentDateOfCardPurchase(benchmark::State &state)
{
    SiharaiModule::PaymentRule rule;
    rule.kessaiKouzaID = 1;
    rule.simeBi = 5;
    rule.simeDoniti = 1;
    rule.kessaiBi = 27;
    rule.kessaiDoniti = 2;
    DateValue day(kYear, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SiharaiModule::GetSiharaiBi(day, rule).DayNumber());
        day.addDays(day.Month() == 12 && day.Day() == 31 ? -365 : 1);
    }
}
BENCHMARK(BM_PaymentDateOfCardPurchase)->Unit(benchmark::kMicrosecond);

void BM_DueCheck(benchmark::State &state)
{
    const DateValue today(kYear, 12, 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(SiharaiModule::CheckSiharai(today));
}
BENCHMARK(BM_DueCheck)->Unit(benchmark::kMicrosecond);

// 10,000 transactions of the usual mix in one database transaction, card
// purchases with their outstanding payments; removed again untimed.
void BM_Insert10000InOneBatch(benchmark::State &state)
{
    quint64 seed = 1;
    for (auto _ : state) {
        const qint64 before = [] {
            QSqlQuery q(operationDB::VededDB);
            q.exec(QStringLiteral("SELECT MAX(VededDataID) FROM VededData"));
            return q.next() ? q.value(0).toLongLong() : 0;
        }();
        if (!BenchBook::insertBatch(10000, kYear + 1, seed++))
            state.SkipWithError("a transaction could not be booked");
        state.PauseTiming();
        QSqlQuery q(operationDB::VededDB);
        q.prepare(QStringLiteral("DELETE FROM SiharaiMisai WHERE VededDataID > ?"));
        q.addBindValue(before);
        q.exec();
        q.prepare(QStringLiteral("DELETE FROM VededData WHERE VededDataID > ?"));
        q.addBindValue(before);
        q.exec();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Insert10000InOneBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The decimal sub-unit switch of the whole book, on and then off again (each
// direction rewrites every amount in one transaction).
void BM_SubUnitSwitchBothWays(benchmark::State &state)
{
    for (auto _ : state) {
        const bool on = GaikaSwitch::Rescale().result == GaikaSwitch::Result::Done;
        const bool off = GaikaSwitch::Rescale().result == GaikaSwitch::Result::Done;
        if (!on || !off)
            state.SkipWithError("the switch failed");
    }
}
BENCHMARK(BM_SubUnitSwitchBothWays)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, false);
}

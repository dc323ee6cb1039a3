// Timings of the outstanding-payments window on the synthetic book of twenty
// years: the refresh of the all-unpaid view, and loading the detail of the
// largest group. Each should stay well under 100 ms.
#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/payments/SiharaiMisaiWindow.h"

namespace {

const int kYear = 2024;

SiharaiMisaiWindow &allUnpaidView()
{
    SiharaiModule::WindowRequest r;
    r.intTourai = 2;
    r.StrHiduke = DateModule::Get8KetaFromDate(DateValue());
    r.title = QStringLiteral("支払未済一覧：全未済分");
    SiharaiMisaiWindow::Open(r);
    return *SiharaiMisaiWindow::current();
}

void BM_AllUnpaidRefresh(benchmark::State &state)
{
    SiharaiMisaiWindow &w = allUnpaidView();
    for (auto _ : state)
        w.GamenKousin();
    state.counters["groups"] = w.LBMisaiSummary->ListCount();
    state.counters["rows"] = w.LBMisaiItiran->ListCount();
}
BENCHMARK(BM_AllUnpaidRefresh)->Unit(benchmark::kMillisecond);

void BM_LargestGroupDetail(benchmark::State &state)
{
    SiharaiMisaiWindow &w = allUnpaidView();
    QSqlQuery q(operationDB::VededDB);
    q.exec(QStringLiteral("SELECT SiharaiHiduke, HensaiHusaiID, SiharaiSisanID FROM SiharaiMisai "
                          "WHERE SiharaiSumi <> 1 GROUP BY 1, 2, 3 ORDER BY COUNT(*) DESC LIMIT 1"));
    if (!q.next()) {
        state.SkipWithError("no unpaid payments");
        return;
    }
    const QString date = q.value(0).toString();
    const qint64 husai = q.value(1).toLongLong(), sisan = q.value(2).toLongLong();
    q.finish();
    for (auto _ : state)
        w.LoadMeisai(0, 3, date, husai, sisan);
    state.counters["rows"] = w.LBMisaiMeisai->ListCount();
}
BENCHMARK(BM_LargestGroupDetail)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, [] { AppearanceModule::MainSize = 12; });
}

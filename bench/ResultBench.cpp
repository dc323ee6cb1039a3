// Timings of the result windows on the synthetic book: the per-item detail of
// the busiest expense item over one accounting year, and a bulk replacement
// of 1,000 income and expense hits (one transaction, rows re-read after).
#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "core/FindRun.h"
#include "storage/App.h"
#include "storage/operationDB.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/search/FindEngine.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"
#include "ui/search/TikanRequest.h"
#include "ui/search/TikanRun.h"

namespace {

const int kYear = 2024;

// The year detail built into the same window each time (list, labels,
// budget).
void BM_PerItemYear(benchmark::State &state)
{
    KamokuTukiWindow w;
    w.KTKanjo = 4;
    w.KTKamoku = BenchBook::largestExpenseItem(kYear);
    w.KTNen = kYear;
    w.KTTuki = 13;
    for (auto _ : state) {
        w.SakuseiNentuki();
        benchmark::DoNotOptimize(w.LBMeisai->ListCount());
    }
    state.counters["rows"] = w.LBMeisai->ListCount();
}
BENCHMARK(BM_PerItemYear)->Unit(benchmark::kMillisecond);

// 1,000 expense hits of one month get a new description: the run, the
// re-read of every row and the rewrite of the list.
void BM_BulkReplace1000(benchmark::State &state)
{
    QList<qint64> ids;
    {
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT VededDataID FROM VededData WHERE KarikataKanjo = 4 AND Hiduke >= 20240101 "
                              "ORDER BY Hiduke LIMIT 1000"));
        while (q.next())
            ids.append(q.value(0).toLongLong());
    }
    FindResultWindow w;
    w.FRSyusiLB->setColumnCount(19);
    FindRows::Names names;
    for (qint64 id : ids) {
        TikanRun::Stored s;
        TikanRun::readStored(id, s);
        w.FRSyusiLB->AddRow(TikanRun::syusiCells(s, names));
    }
    w.FRSyusiLB->AddRow(QStringLiteral("-1"));
    int round = 0;
    for (auto _ : state) {
        FindModule::ResetTikanProperties();
        FindModule::BoolTikanNaiyo = true;
        FindModule::strTikanNaiyo = QStringLiteral("置換%1").arg(++round);
        w.DoTikanSyusi();
    }
    state.counters["rows"] = ids.size();
    // The hits the last round replaced: every row, where each round took
    // every hit as the round before left it.
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Naiyo = ?"));
    q.addBindValue(FindModule::strTikanNaiyo);
    state.counters["replaced"] = q.exec() && q.next() ? q.value(0).toDouble() : -1;
}
BENCHMARK(BM_BulkReplace1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, [] { FindModule::DoFindHook = FindModule::DoFindRun; });
}

// Timings of the outstanding-payments window on the synthetic book of twenty
// years: the refresh of the all-unpaid view, loading the detail of the
// largest group (each should stay well under 100 ms), and a payment run of
// 1,500 outstanding payments with its listing.
#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "core/DateModule.h"
#include "storage/AppearanceModule.h"
#include "storage/operationDB.h"
#include "ui/kit/ListBox.h"
#include "platform/Messages.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/payments/SiharaiMisaiWindow.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/SearchInstall.h"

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

// One group of 1,500 outstanding payments of the book's first card
// purchases, on a pay date no other payment has, paid as one run from the
// first asset account: the reads and writes of the run, its commit, the
// window's refresh and the listing of the transfer. Between runs the group
// is set up again and the transfer taken out, so the kept book stays as it
// was.
void BM_PaymentRun(benchmark::State &state)
{
    SearchInstall::install();
    const QString payDate = QStringLiteral("20001231");
    const auto exec = [](const QString &sql) {
        QSqlQuery q(operationDB::VededDB);
        return q.exec(sql);
    };
    const auto cleanUp = [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        exec(QStringLiteral("DELETE FROM VededData WHERE Memo2 LIKE '支払実行 %' AND Hiduke = ") + payDate);
        exec(QStringLiteral("DELETE FROM SiharaiMisai WHERE SiharaiHiduke = ") + payDate);
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    };
    cleanUp();
    SiharaiMisaiWindow &w = allUnpaidView();
    qint64 paid = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cleanUp();
        exec(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) SELECT VededDataID, ") +
             payDate +
             QStringLiteral(", 1, 1, KasikataKingaku, 0 FROM VededData WHERE KasikataKanjo = 2 AND "
                            "KasikataKamokuID = 1 ORDER BY VededDataID LIMIT 1500"));
        w.GamenKousin();
        w.LoadMeisai(0, 3, payDate, 1, 1);
        Platform::scriptedQuestionAnswers() << 1;
        state.ResumeTiming();
        w.PBJikkou_Action();
        state.PauseTiming();
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai WHERE SiharaiSumi = 1 AND SiharaiHiduke = ") +
               payDate);
        paid = q.next() ? q.value(0).toLongLong() : -1;
        q.finish();
        state.ResumeTiming();
    }
    cleanUp();
    w.GamenKousin();
    state.counters["paid"] = double(paid);
}
BENCHMARK(BM_PaymentRun)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, [] { AppearanceModule::MainSize = 12; });
}

// What the lists' kept-whole amount columns cost: the search results of a
// description search with about a quarter of a million hits, the per-item
// detail of a year and the all-accounts balance history of a year, each timed
// with the columns kept whole and with them switched off, in turns within one
// run, and the ratios printed.
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

#include "BookGenerator.h"
#include "core/FindRun.h"
#include "storage/App.h"
#include "storage/FindModuleGlobals.h"
#include "storage/operationDB.h"
#include "ui/kit/ListBox.h"
#include "ui/search/FindEngine.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/KamokuTukiWindow.h"

namespace {

const int kYear = 2024;
// Runs of each kind, on and off taking turns; the least time counts.
const int kRounds = 3;

double elapsedMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Lets the window system deliver what the windows asked for: show, resize,
// paint.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

void closeAndDelete(QWidget *w)
{
    if (!w)
        return;
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The timings of one kind of run with the columns kept whole (on) and not.
struct Pair {
    const char *what;
    double on = 1e300;
    double off = 1e300;
    double limit;
};

void report(benchmark::State &state, const QList<Pair> &pairs)
{
    bool met = true;
    for (const Pair &p : pairs) {
        const double ratio = p.on / p.off;
        met = met && ratio <= p.limit;
        state.counters[std::string(p.what) + "_on_ms"] = p.on;
        state.counters[std::string(p.what) + "_off_ms"] = p.off;
        state.counters[std::string(p.what) + "_ratio"] = ratio;
        std::printf("%-22s kept whole %10.1f ms   off %10.1f ms   ratio %5.2f (target %.1f)\n", p.what, p.on, p.off,
                    ratio, p.limit);
    }
    std::printf("%s\n", met ? "every ratio within its target" : "A RATIO IS OVER ITS TARGET");
    std::fflush(stdout);
}

// "買い物" is the description of nearly nine entries in ten.
qint64 searchShopping()
{
    FindModule::ResetFindProperties();
    FindModule::BoolFindContent = true;
    FindModule::BoolNaiyoAllSame = false;
    FindModule::strFindContent = QStringLiteral("買い物");
    return FindModule::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
}

FindResultWindow *openResultWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<FindResultWindow *>(w); r && r->isVisible())
            return r;
    return nullptr;
}

// The results filled and shown in a new window, one resize of the window by
// a point, and the same search again into the window left open.
void BM_ResultsQuarterMillion(benchmark::State &state)
{
    QList<Pair> pairs{
        {"fill_and_show", 1e300, 1e300, 1.2}, {"resize", 1e300, 1e300, 2.0}, {"search_again", 1e300, 1e300, 1.2}};
    qint64 hits = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round)
            for (const bool on : {false, true}) {
                Kit::ListBox::setKeepingWholeOff(!on);
                double times[3];
                times[0] = elapsedMs([&] {
                    hits = searchShopping();
                    settle();
                });
                FindResultWindow *w = openResultWindow();
                if (!w) {
                    state.SkipWithError("no result window");
                    return;
                }
                times[1] = elapsedMs([&] {
                    w->resize(w->width() + 1, w->height());
                    settle();
                });
                times[2] = elapsedMs([&] {
                    FindModule::ResetFindProperties();
                    FindModule::BoolFindContent = true;
                    FindModule::BoolNaiyoAllSame = false;
                    FindModule::strFindContent = QStringLiteral("買い物");
                    FindModule::WinFindResult = w;
                    FindModule::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
                    settle();
                });
                closeAndDelete(w);
                for (int i = 0; i < 3; ++i)
                    (on ? pairs[i].on : pairs[i].off) = std::min(on ? pairs[i].on : pairs[i].off, times[i]);
            }
    }
    Kit::ListBox::setKeepingWholeOff(false);
    state.counters["hits"] = double(hits);
    report(state, pairs);
}
BENCHMARK(BM_ResultsQuarterMillion)->Unit(benchmark::kSecond)->Iterations(1);

qint64 entriesOfTheYear()
{
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Hiduke BETWEEN ? AND ?"));
    q.addBindValue(kYear * 10000 + 101);
    q.addBindValue(kYear * 10000 + 1231);
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

// The per-item detail of the busiest expense item over the accounting year,
// and the balance history of all accounts cut at the entries of that year,
// each built into a new window and shown.
void BM_DetailAndHistoryOfAYear(benchmark::State &state)
{
    QList<Pair> pairs{{"per_item_year", 1e300, 1e300, 1.2}, {"history_all_year", 1e300, 1e300, 1.2}};
    const qint64 item = BenchBook::largestExpenseItem(kYear);
    const qint64 yearRows = entriesOfTheYear();
    int rows[2] = {0, 0};
    for (auto _ : state) {
        for (int round = 0; round < 3 * kRounds; ++round)
            for (const bool on : {false, true}) {
                Kit::ListBox::setKeepingWholeOff(!on);
                double times[2];
                KamokuTukiWindow *detail = nullptr;
                times[0] = elapsedMs([&] {
                    detail = new KamokuTukiWindow();
                    detail->KTKanjo = 4;
                    detail->KTKamoku = item;
                    detail->KTNen = kYear;
                    detail->KTTuki = 13;
                    detail->SakuseiNentuki();
                    detail->show();
                    settle();
                });
                rows[0] = detail->LBMeisai->ListCount();
                closeAndDelete(detail);
                times[1] = elapsedMs([&] {
                    FindModule::DoFindZandakaRireki(0, 0, QString::number(kYear * 10000 + 1231), yearRows);
                    settle();
                });
                KamokuTukiWindow *history = FindModule::WinKamoTuki;
                if (!history) {
                    state.SkipWithError("no balance history");
                    return;
                }
                rows[1] = history->LBMeisai->ListCount();
                closeAndDelete(history);
                for (int i = 0; i < 2; ++i)
                    (on ? pairs[i].on : pairs[i].off) = std::min(on ? pairs[i].on : pairs[i].off, times[i]);
            }
    }
    Kit::ListBox::setKeepingWholeOff(false);
    state.counters["detail_rows"] = rows[0];
    state.counters["history_rows"] = rows[1];
    report(state, pairs);
}
BENCHMARK(BM_DetailAndHistoryOfAYear)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, [] {
        FindModule::DoFindHook = FindModule::DoFindRun;
        App.TukaTanni = QStringLiteral("円");
    });
}

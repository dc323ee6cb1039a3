// Timing of the book switch from the File menu's list of books: from the
// synthetic book of twenty years to a small book and back, each leaving book
// stored (its diary, memo and settings) and logged out, the other logged in
// with its day page and balances shown.
#include <QApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <benchmark/benchmark.h>

#include "BookGenerator.h"
#include "app/AppMenu.h"
#include "core/KanjoKamokuModule.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "storage/operationDB.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"

namespace {

const int kYear = 2024;

// The large book given its settings and listed, a small book with the
// default chart beside it, and the large one logged in.
void prepare()
{
    App.ShokikaProperties();
    App.SavePrefFile();
    GraphColorModule::SaveGraphColors();
    operationDB::CloseKakeiboDB();
    BenchBook::listBook(1, QStringLiteral("Kakeibo_0001"), QStringLiteral("大きな本"));
    BenchBook::listBook(2, QStringLiteral("Kakeibo_0002"), QStringLiteral("小さな本"));
    // A small book kept from an earlier run (TOMEKARI_BENCH_DIR) is used as
    // it is.
    const bool made = QFileInfo::exists(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")));
    if (!operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0002")))
        qFatal("switch bench: cannot make the small book");
    if (!made) {
        KanjoKamokuModule::SetDefaultKamoku();
        App.ShokikaProperties();
        App.SavePrefFile();
        GraphColorModule::SaveGraphColors();
    }
    operationDB::CloseKakeiboDB();
    Kit::windows();
    AppMenu::Install();
    App.UserName = QStringLiteral("Kakeibo_0001");
    if (!App.LogIn())
        qFatal("switch bench: cannot log in");
}

// To the small book and back: two switches per iteration.
void BM_SwitchBookAndBack(benchmark::State &state)
{
    for (auto _ : state) {
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0001"));
        if (App.UserName != QStringLiteral("Kakeibo_0001")) {
            state.SkipWithError("the switch did not come back");
            break;
        }
    }
}
BENCHMARK(BM_SwitchBookAndBack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, prepare);
}

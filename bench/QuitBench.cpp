// Timing of 終了 on the synthetic book of twenty years: the quit's store of
// the settings before its question, then the program's end (the logout and
// the start settings), with nothing changed, a setting changed, and a
// setting changed with the day page moved. The syncs of every file the quit
// writes are counted per quit. Beside it, what the look at the settings
// while the event loop waits costs the user's small steps: pointer moves
// over the main window and key presses in the entry window, each delivered
// through the event loop as the window system delivers it.
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <functional>

#include "BookGenerator.h"
#include "app/AppMenu.h"
#include "storage/App.h"
#include "storage/GraphColorModule.h"
#include "storage/SettingsKeys.h"
#include "storage/operationDB.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TypedText.h"

namespace {

const int kYear = 2024;
long long syncs = 0;

} // namespace

// SQLite's syncs and the program's own, counted on their way to the C
// library (the executable exports both, so the shared libraries call these).
extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++syncs;
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    ++syncs;
    return real(fd);
}

namespace {

void logIn()
{
    App.QuitRequested = false;
    App.UserName = QStringLiteral("Kakeibo_0001");
    if (!App.LogIn())
        qFatal("quit bench: cannot log in");
}

// The large book given its settings and listed, the start settings stored,
// and the book logged in and out once: its settings are as a logout leaves
// them.
void prepare()
{
    App.ShokikaProperties();
    App.SavePrefFile();
    GraphColorModule::SaveGraphColors();
    operationDB::CloseKakeiboDB();
    operationDB::OpenAppDB();
    QSqlQuery q(operationDB::AppDB);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, "
                             "KakeiboJunban, KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                             "VALUES (1, 'Kakeibo_0001', '大きな本', 1, '20240101090000', 0, '')"));
    if (!q.exec())
        qFatal("quit bench: cannot list the book");
    q.finish();
    operationDB::CloseAppDB();
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    Kit::windows();
    AppMenu::Install();
    logIn();
    App.LogOut();
}

enum class Change { None, Setting, SettingAndWindow };

// One quit per iteration, the login before it untimed: nothing changed, a
// setting changed, or a setting changed and the day page moved (its frame
// is among the settings the program's end used to store again).
void quit(benchmark::State &state, Change change)
{
    long long synced = 0;
    bool right = false;
    for (auto _ : state) {
        state.PauseTiming();
        logIn();
        if (change != Change::None)
            App.MisaiCheckNisuu = App.MisaiCheckNisuu == 9 ? 8 : 9;
        if (change == Change::SettingAndWindow) {
            MainWindow &mw = *MainWindow::current();
            right = !right;
            mw.move(mw.x() + (right ? 10 : -10), mw.y());
        }
        const long long before = syncs;
        state.ResumeTiming();
        const bool goOn = TypedText::QuitKeptOrDiscarded();
        App.Event_Close();
        state.PauseTiming();
        synced += syncs - before;
        if (!goOn || !App.UserName.isEmpty()) {
            state.SkipWithError("the quit did not end the book");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["syncs"] = benchmark::Counter(double(synced), benchmark::Counter::kAvgIterations);
}

// The look at the settings in memory that runs each time the event loop is
// about to wait (what the user set in this run, for the quit's store).
void BM_LookAtSettingsWhileWaiting(benchmark::State &state)
{
    logIn();
    for (auto _ : state)
        Settings::NoteSetInRun();
    App.LogOut();
}
BENCHMARK(BM_LookAtSettingsWhileWaiting)->Unit(benchmark::kMicrosecond);

// Runs `step` count times, each from the event loop after it has waited
// (a zero timer per step), then leaves the loop.
void throughTheLoop(int count, const std::function<void(int)> &step)
{
    QEventLoop loop;
    int done = 0;
    std::function<void()> next = [&] {
        if (done == count) {
            loop.quit();
            return;
        }
        step(done++);
        QTimer::singleShot(0, next);
    };
    QTimer::singleShot(0, next);
    loop.exec();
}

// 2,000 pointer moves over the main window, back and forth across it on
// rows a few points apart, so that they pass over its lists, labels and
// buttons.
void BM_PointerMovesOverTheMainWindow(benchmark::State &state)
{
    logIn();
    MainWindow &mw = *MainWindow::current();
    QCoreApplication::processEvents();
    QWindow *window = mw.windowHandle();
    const int w = mw.width(), h = mw.height();
    for (auto _ : state)
        throughTheLoop(2000, [&](int i) {
            const int x = (i * 7) % w;
            const int y = ((i / 40) * 11) % h;
            QTest::mouseMove(window, QPoint(x, y));
        });
    App.LogOut();
}
BENCHMARK(BM_PointerMovesOverTheMainWindow)->Unit(benchmark::kMillisecond);

// 1,000 key presses in the entry window's amount: a digit, then the
// backspace that takes it away again.
void BM_KeyPressesInTheEntryWindow(benchmark::State &state)
{
    logIn();
    InputWindow &input = InputWindow::instance();
    QCoreApplication::processEvents();
    QLineEdit *amount = input.KingakuEditField;
    amount->setFocus();
    for (auto _ : state)
        throughTheLoop(1000, [&](int i) {
            if (i % 2 == 0)
                QTest::keyClick(amount, Qt::Key(Qt::Key_1 + (i / 2) % 9), Qt::NoModifier);
            else
                QTest::keyClick(amount, Qt::Key_Backspace);
        });
    input.closeWindow();
    QCoreApplication::processEvents();
    App.LogOut();
}
BENCHMARK(BM_KeyPressesInTheEntryWindow)->Unit(benchmark::kMillisecond);

void BM_QuitUntouched(benchmark::State &state)
{
    quit(state, Change::None);
}
BENCHMARK(BM_QuitUntouched)->Unit(benchmark::kMillisecond);

void BM_QuitAfterASetting(benchmark::State &state)
{
    quit(state, Change::Setting);
}
BENCHMARK(BM_QuitAfterASetting)->Unit(benchmark::kMillisecond);

void BM_QuitAfterASettingAndTheWindowMoved(benchmark::State &state)
{
    quit(state, Change::SettingAndWindow);
}
BENCHMARK(BM_QuitAfterASettingAndTheWindowMoved)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchBook::runBenchmarks(argc, argv, kYear, true, prepare);
}

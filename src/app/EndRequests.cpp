// The ends asked for from outside the program (a signal, the session
// manager), handed to the event loop and given as the program's 終了.
#include "app/EndRequests.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <utility>

#include "app/AppCommands.h"
#include "app/BackUpModule.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "ui/kit/Menus.h"
#include "ui/main/MainWindow.h"

namespace EndRequests {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe from the handler to the loop: [0] read by the loop, [1] written
// by the handler. Both ends never block.
int pipeEnds[2] = {-1, -1};

void handOn(int signal)
{
    // Only what is safe in a handler: one byte into the pipe, errno kept for
    // the code the signal broke into. A full pipe has an end waiting already.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

// An end of the program that runs just now (its 終了 and its question).
bool &ending()
{
    static bool e = false;
    return e;
}

// The 終了 the menu gives the front window (家計簿管理, the switch's chooser,
// the day page), or the start's end where no book is open yet, as the
// start's chooser gives it.
void giveQuit()
{
    if (!MainWindow::current()) {
        App.BooAtAppStart = true;
        App.RequestQuit();
        return;
    }
    // Not offered where the front window is (a dialog over the book): the
    // application's own 終了. Given, it has ended the program or the user
    // went back from its question.
    if (!Kit::menus().choose(QStringLiteral("FileQuit")) && !App.QuitRequested)
        AppCommands::QuitLeaving();
}

// Ends every event loop running now: a modal dialog's at the start as well,
// which the application's quit does not reach while its own loop has not
// started yet. A dialog the start's steps open after it returns at once.
void endLoops()
{
    if (App.QuitRequested && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

struct State {
    bool installed = false;
    // The program's end after its loop, for an end the display's lost
    // connection runs without returning to the loop.
    std::function<void()> afterLoop;
    bool displayLost = false;
    QtMessageHandler messagesBefore = nullptr;
    std::array<struct sigaction, kSignals.size()> before{};
    // Whether our handler is installed for each signal: not for one the
    // program was started with ignored (nohup, a background job of a shell
    // without job control), which the starter chose to outlive.
    std::array<bool, kSignals.size()> taken{};
    std::unique_ptr<QSocketNotifier> notifier;
    QMetaObject::Connection session;
};

State &state()
{
    static State s;
    return s;
}

// Qt's display connection says in these words, in a warning, that the
// connection broke; it ends the process (exit) as the warning returns.
bool lostDisplayWords(QtMsgType type, const QString &text)
{
    return type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke"));
}

// The end of a display whose connection was lost: the end nobody answers
// and the rest of the program's end, once. Nothing of it may wait for the
// loop: Qt ends the process as soon as this returns, its statics (the
// widgets' and the database's) still whole till then. The windows' closes
// talk to no display any more.
void endOnLostDisplay()
{
    State &s = state();
    if (!s.installed || std::exchange(s.displayLost, true))
        return;
    EndUnattended();
    if (s.afterLoop)
        s.afterLoop();
}

void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (const QtMessageHandler before = state().messagesBefore)
        before(type, context, text);
    if (lostDisplayWords(type, text))
        endOnLostDisplay();
}

} // namespace

void EndUnattended()
{
    // Before anything is given up: the end's automatic backup holds what
    // the quit's store would write of a book the program alone holds.
    BackUpModule::KeepTypedForEnd();
    Platform::setUnattended(true);
    if (ending() || App.QuitRequested) {
        // The end under way goes on without its user: a question it has up
        // closes unanswered, and its boxes from here on are written out.
        App.RequestQuit();
        endLoops();
        return;
    }
    {
        const QScopedValueRollback<bool> running(ending(), true);
        giveQuit();
    }
    // The quit's question goes on unattended, so the program ends.
    if (!App.QuitRequested)
        App.RequestQuit();
    endLoops();
}

bool EndIfAsked()
{
    if (pipeEnds[0] >= 0 && !App.QuitRequested) {
        pollfd p{pipeEnds[0], POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            unsigned char bytes[16];
            while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
            }
            EndUnattended();
        }
    }
    return App.QuitRequested;
}

bool AnswerSession(const std::function<bool()> &allowInteraction)
{
    if (ending() || App.QuitRequested)
        return true;
    if (!allowInteraction()) {
        EndUnattended();
        return true;
    }
    {
        const QScopedValueRollback<bool> running(ending(), true);
        giveQuit();
    }
    endLoops();
    return App.QuitRequested;
}

Installed::Installed(QGuiApplication &app, std::function<void()> afterLoop)
{
    State &s = state();
    s.installed = true;
    s.displayLost = false;
    s.afterLoop = std::move(afterLoop);
    s.messagesBefore = qInstallMessageHandler(watchMessages);
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe a signal ends the program as it always would.
        std::perror("トメカリ: シグナルを受け取る準備ができませんでした");
        pipeEnds[0] = pipeEnds[1] = -1;
    } else {
        s.notifier = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
        QObject::connect(s.notifier.get(), &QSocketNotifier::activated, [] {
            unsigned char bytes[16];
            bool any = false;
            while (::read(pipeEnds[0], bytes, sizeof bytes) > 0)
                any = true;
            if (any)
                EndUnattended();
        });
        struct sigaction a {};
        a.sa_handler = handOn;
        sigemptyset(&a.sa_mask);
        a.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            s.taken[i] = false;
            if (::sigaction(kSignals[i], nullptr, &s.before[i]) != 0)
                continue;
            if (!(s.before[i].sa_flags & SA_SIGINFO) && s.before[i].sa_handler == SIG_IGN)
                continue;
            s.taken[i] = ::sigaction(kSignals[i], &a, nullptr) == 0;
        }
    }
    s.session = QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &app,
        [](QSessionManager &manager) {
            bool allowed = false;
            if (!AnswerSession([&manager, &allowed] { return allowed = manager.allowsInteraction(); }))
                manager.cancel();
            if (allowed)
                manager.release();
        },
        Qt::DirectConnection);
}

Installed::~Installed()
{
    State &s = state();
    qInstallMessageHandler(s.messagesBefore);
    s.messagesBefore = nullptr;
    s.afterLoop = nullptr;
    s.installed = false;
    QObject::disconnect(s.session);
    if (pipeEnds[0] >= 0) {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            if (std::exchange(s.taken[i], false))
                ::sigaction(kSignals[i], &s.before[i], nullptr);
        s.notifier.reset();
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        pipeEnds[0] = pipeEnds[1] = -1;
    }
    Platform::setUnattended(false);
    ending() = false;
}

} // namespace EndRequests

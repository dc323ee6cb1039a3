#pragma once
// The book A, the one the next start opens, with the program's windows and
// menus installed as its run installs them before its start. After a test
// the book it opened is closed, whatever was scripted left, and the menus
// and openers taken away.
#include "AppFixture.h"

#include <QFile>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/AppMenu.h"
#include "app/Startup.h"
#include "app/WindowInstall.h"
#include "support/Watchdog.h"
#include "ui/kit/Menus.h"
#include "ui/main/MainOpeners.h"

class InstalledAppTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = 1;
        App.SaveAppPrefs();
        resetApp();
        WindowInstall::installAll();
        AppMenu::Install();
    }
    void TearDown() override
    {
        Kit::Script::end();
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
        if (!App.BooAtAppStart && !App.UserName.isEmpty())
            App.Event_Close();
        AppTest::TearDown();
        Kit::menus().clear();
        MainOpeners::resetOpeners();
    }
};

// The program run as main runs it, `inLoop` given to its event loop once the
// day page is shown; the boxes and questions are recorded from then on.
inline int runAsMain(const std::function<void()> &inLoop)
{
    QTimer::singleShot(0, [&inLoop] {
        Platform::setMessageService(nullptr);
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        inLoop();
    });
    const int rc = Startup::run(*qApp);
    Platform::setMessageService(nullptr);
    return rc;
}

// A run of the program that makes no progress for the time started (its
// process next to idle, as one waiting for a question nobody answers) is
// ended: the test fails and its event loops are ended (Watchdog::Deadline);
// hung() says whether it came to that. A run that works, however slowly a
// loaded machine lets it, is never ended.
class RunWatchdog {
public:
    RunWatchdog() = default;
    RunWatchdog(const RunWatchdog &) = delete;
    RunWatchdog &operator=(const RunWatchdog &) = delete;
    void start(int msec)
    {
        deadline_ = std::make_unique<Watchdog::Deadline>(std::chrono::milliseconds(msec), "the program's run");
    }
    void stop()
    {
        hung_ = hung();
        deadline_.reset();
    }
    bool hung() const { return hung_ || (deadline_ && deadline_->passed()); }

private:
    std::unique_ptr<Watchdog::Deadline> deadline_;
    bool hung_ = false;
};

// The program run as main runs it, inLoop given to its loop; a run that
// inLoop did not end is ended after it (unless it waits for an end from the
// loop, a signal's), and one that does not end at all is ended by the
// watchdog, and fails.
inline int runGuarded(const std::function<void()> &inLoop, bool awaitEnd = false)
{
    RunWatchdog watchdog;
    const int rc = runAsMain([&] {
        watchdog.start(10000);
        inLoop();
        if (!App.QuitRequested && !awaitEnd)
            QTimer::singleShot(0, [] { App.RequestQuit(); });
    });
    watchdog.stop();
    EXPECT_FALSE(watchdog.hung()) << "the run did not end";
    return rc;
}

// A copy of `from` renamed over `path`, as a sync tool puts a file in
// place: copied beside the path first.
inline void renameOver(const QString &from, const QString &path)
{
    const QString beside = path + QStringLiteral(".put");
    QFile::remove(beside);
    ASSERT_TRUE(QFile::copy(from, beside));
    ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
}

// The same, with A opened by the program's own start: its day page shown.
class StartedAppTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
    }
};

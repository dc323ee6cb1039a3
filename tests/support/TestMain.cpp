// Shared main of every test executable: a QApplication on the offscreen
// platform, and all special folders redirected below one temporary folder so
// that no test ever touches the user's real folders. After every test the
// state it may leave for the next is put back (see TestIsolation.h), so that
// the suites pass in any order and every test passes alone.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "platform/Appearance.h"
#include "platform/Beep.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/Keyboard.h"
#include "platform/Language.h"
#include "platform/Messages.h"
#include "platform/Screens.h"
#include "platform/Trash.h"
#include "support/KillSweep.h"
#include "support/TestIsolation.h"
#include "support/Watchdog.h"

namespace TestIsolation {

namespace {
std::vector<Check> &checks()
{
    static std::vector<Check> list;
    return list;
}
} // namespace

void addCheck(Check check)
{
    checks().push_back(std::move(check));
}

} // namespace TestIsolation

namespace {

class Isolation : public ::testing::EmptyTestEventListener {
public:
    explicit Isolation(QString root) : root_(std::move(root)) {}

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QStringList left;
        // Whatever opens from here on is recorded, never shown.
        Platform::setMessageService(nullptr);
        Platform::recordedMessages().clear();
        for (const TestIsolation::Check &check : TestIsolation::checks())
            left += check();

        // The boxes said once per turn that the test left queued for the
        // event loop would open in the next test.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            left << QStringLiteral("a box waiting for the event loop: ") + m.message;
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();

        if (!Platform::scriptedQuestionAnswers().isEmpty())
            left << QStringLiteral("%1 scripted answers to questions").arg(Platform::scriptedQuestionAnswers().size());
        Platform::scriptedQuestionAnswers().clear();

        if (Platform::folderRoot() != root_)
            left << QStringLiteral("the special folders below ") + Platform::folderRoot();
        Platform::setFolderRoot(root_);

        // Services a test replaced and the records they keep.
        Platform::setModalRunner(nullptr);
        Platform::setFileDialogService(nullptr);
        Platform::setFolderMemory({});
        Platform::fileRequests().clear();
        Platform::setClock(nullptr);
        Platform::setKeyStateService(nullptr);
        // The keys Qt counts as held down: a press sets them and only a later
        // press lets go of them (a shortcut's click leaves Control held), so
        // a test's Shift would turn the next test's commands into their Shift
        // variants. A press of no key lets go of them all.
        if (QGuiApplication::keyboardModifiers() != Qt::NoModifier) {
            QWidget nobody;
            QKeyEvent none(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
            QCoreApplication::sendEvent(&nobody, &none);
        }
        Platform::setScreenService(nullptr);
        Platform::setDarkAppearanceOverride(nullptr);
        Platform::setBeepService(nullptr);
        Platform::resetBeepCount();
        Platform::setBrowserService(nullptr);
        Platform::openedUrls().clear();
        Platform::setTrashService(nullptr);
        Platform::trashedPaths().clear();
        Platform::removeJapanese();

        for (const QString &what : left)
            ADD_FAILURE() << "left behind for the next test: " << what.toStdString();
    }

private:
    QString root_;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A child of a kill sweep runs its command in the folders it is given and
    // ends here, before it makes a folder of its own that it would leave.
    KillSweep::Detail::runChildIfAsked();
    QTemporaryDir root;
    Platform::setFolderRoot(root.path());
    // Appended after the result printer: a failure found here is printed
    // with the test that left it.
    ::testing::UnitTest::GetInstance()->listeners().Append(new Isolation(root.path()));
    // A test that hangs fails with its name (see Watchdog.h).
    Watchdog::Detail::install();
    return RUN_ALL_TESTS();
}

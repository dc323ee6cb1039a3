// The commands that write a file where the user chose, given where the user
// gives them on a started book: the diary's text, the book's CSV, the
// monthly report's CSV, the search results' CSV and the manual backup. Each
// is killed before each of its writes in turn (nothing half-made under the
// chosen name, nothing left beside it), and has each write of the chosen
// file failing in turn, as a disk error and as a full disk (the file it
// would replace stays as it was, nothing is left beside it, and one box
// says the command did not happen), and on a disk that stays full from each
// of its writes on.
#include "ExportCommands.h"
#include "InstalledAppFixture.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <functional>

#include "app/AppMenu.h"
#include "app/Startup.h"
#include "app/WindowInstall.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "support/KillSweep.h"
#include "support/KillSweepCalls.h"
#include "support/ShownBoxes.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainOpeners.h"

using namespace ExportCommands;

namespace {

// The fixture's helpers for the child, which runs outside any test.
struct Helpers : InstalledAppTest {
    using AppTest::addBook;
    using AppTest::closeAllWindows;
    using AppTest::resetApp;
    void TestBody() override {}
};

const QByteArray kOld = "the file the user keeps under this name\n";

QString chosenFolder()
{
    return QDir(Platform::folderRoot()).filePath(QStringLiteral("chosen"));
}

// Book A opened by the start, with an entry and a diary on today's page, and
// an earlier file under each name the commands are given.
void prepare()
{
    Helpers::resetApp();
    Helpers::addBook(1, QStringLiteral("A"), 1);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    operationDB::CloseAppDB();
    addEntryAndDiary();
    QDir().mkpath(chosenFolder());
    for (const Writer &w : writers()) {
        QFile f(QDir(chosenFolder()).filePath(w.file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOld);
    }
}

// The program started on the folder as the user starts it, its windows and
// menus installed, and every file dialog answered with target.
bool startApp(const QString &target)
{
    Helpers::resetApp();
    WindowInstall::installAll();
    AppMenu::Install();
    Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target}));
    Kit::Script::begin();
    if (Startup::start() != Startup::Status::Running)
        return false;
    QCoreApplication::processEvents();
    return MainWindow::current() != nullptr;
}

void runInChild(const char *name)
{
    const Writer *w = writer(name);
    ASSERT_TRUE(w);
    ASSERT_TRUE(startApp(QDir(chosenFolder()).filePath(w->file)));
    ASSERT_TRUE(w->reach());
    KillSweep::StartCounting();
    w->give();
    QCoreApplication::processEvents();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What lies in the chosen folder besides the files prepared there.
QStringList strays()
{
    QStringList names =
        QDir(chosenFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const Writer &w : writers())
        names.removeOne(w.file);
    return names;
}

// The same command given again on what a kill left: a copy the kill left
// beside the file goes with it, and the file is written.
::testing::AssertionResult nextRunClears(const Writer &w)
{
    const QString target = QDir(chosenFolder()).filePath(w.file);
    const bool started = startApp(target);
    const bool reached = started && w.reach();
    if (reached)
        w.give();
    QCoreApplication::processEvents();
    const QStringList said = ShownBoxes::thisTurn();
    if (started)
        App.Event_Close();
    Helpers::closeAllWindows();
    Kit::Script::end();
    Kit::menus().clear();
    MainOpeners::resetOpeners();
    operationDB::CloseKakeiboDB();
    operationDB::CloseAppDB();
    Platform::setFileDialogService(nullptr);
    if (!reached)
        return ::testing::AssertionFailure() << "the command could not be given again";
    if (const QStringList left = strays(); !left.isEmpty())
        return ::testing::AssertionFailure() << "left after the next run: " << left.join(u' ').toStdString();
    if (said.size() != 1)
        return ::testing::AssertionFailure() << "the next run said: " << said.join(u'|').toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

KILL_SWEEP_COMMAND(ExportDiary)
{
    runInChild("MFSaveDiary");
}
KILL_SWEEP_COMMAND(ExportBook)
{
    runInChild("MFSaveVededT");
}
KILL_SWEEP_COMMAND(ExportMonth)
{
    runInChild("MFSaveSyukei");
}
KILL_SWEEP_COMMAND(ExportSearch)
{
    runInChild("MFSaveKensaku");
}

namespace {

class ExportWriteSweepTest : public AppTest {
protected:
    void TearDown() override
    {
        KillSweep::Calls::stop();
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

// Killed at each write: under the chosen name the file it replaces or the
// whole new one (the one the run that is not killed leaves), and beside it
// nothing but the copy not yet put in place, which the same command given
// again takes away.
TEST_F(ExportWriteSweepTest, EachExportKilledAtEachWriteLeavesTheOldFileOrTheWholeNewOne)
{
    const struct {
        const char *command;
        const char *kill;
    } cases[] = {
        {"MFSaveDiary", "ExportDiary"},
        {"MFSaveVededT", "ExportBook"},
        {"MFSaveSyukei", "ExportMonth"},
        {"MFSaveKensaku", "ExportSearch"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.command);
        const Writer *w = writer(k.command);
        ASSERT_TRUE(w);
        // What each kill left under the name, held against the whole file.
        auto seen = std::make_shared<QList<std::pair<int, QByteArray>>>();
        KillSweep::Command c;
        c.name = k.kill;
        c.prepare = [](const QString &) { prepare(); };
        c.afterKill = [w, seen](const QString &, int n) -> ::testing::AssertionResult {
            const QByteArray now = bytesOf(QDir(chosenFolder()).filePath(w->file));
            if (now != kOld)
                seen->append({n, now});
            // The copy a save keeps under its own hidden name until it is
            // in place may stay; the next run into the folder takes it.
            const QStringList left = strays();
            for (const QString &name : left)
                if (!name.startsWith(QLatin1String(".tomekari-save-")))
                    return ::testing::AssertionFailure() << "left beside the file: " << left.join(u' ').toStdString();
            if (!left.isEmpty())
                return nextRunClears(*w);
            return ::testing::AssertionSuccess();
        };
        c.afterComplete = [w, seen](const QString &) -> ::testing::AssertionResult {
            const QByteArray whole = bytesOf(QDir(chosenFolder()).filePath(w->file));
            if (whole == kOld || whole.isEmpty())
                return ::testing::AssertionFailure() << "the command wrote no file";
            for (const auto &[n, bytes] : *seen)
                if (bytes != whole)
                    return ::testing::AssertionFailure()
                           << "killed at write " << n << ": a file that is neither the old one nor the whole new one ("
                           << bytes.size() << " of " << whole.size() << " bytes)";
            if (const QStringList left = strays(); !left.isEmpty())
                return ::testing::AssertionFailure() << "left beside the file: " << left.join(u' ').toStdString();
            return ::testing::AssertionSuccess();
        };
        EXPECT_TRUE(KillSweep::Sweep(c));
    }
}

// Each write of the chosen file failing in turn (the making of its
// temporary file, each write, its sync and its putting in place), as a disk
// error and as a full disk: nothing is left beside it, one box is said, and
// the file under the name is the one it would replace, said not written, or
// the whole new one; never a part of it.
TEST_F(ExportWriteSweepTest, EachWriteOfEachExportFailingLeavesTheOldFileAndSaysOneBox)
{
    prepare();
    if (HasFatalFailure())
        return;
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        const QString target = QDir(chosenFolder()).filePath(w.file);
        ASSERT_TRUE(startApp(target));
        const std::vector<std::string> folders{QFileInfo(chosenFolder()).canonicalFilePath().toStdString()};
        const auto give = [&](long long failAt, int error) {
            auto files = std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target});
            Platform::setFileDialogService(std::move(files));
            Platform::recordedMessages().clear();
            EXPECT_TRUE(w.reach());
            KillSweep::Calls::startFailing(failAt, error, folders);
            w.give();
            QCoreApplication::processEvents();
            const long long writes = KillSweep::Calls::counted();
            KillSweep::Calls::stop();
            return writes;
        };
        // The intact run: its writes counted, the file written whole.
        const long long writes = give(0, 0);
        const QStringList intact = ShownBoxes::thisTurn();
        const QByteArray whole = bytesOf(target);
        ASSERT_GT(writes, 0);
        EXPECT_NE(whole, kOld);
        ASSERT_EQ(intact.size(), 1) << intact.join(u'|').toStdString();
        if (!w.doneWords.isEmpty())
            EXPECT_TRUE(intact[0].contains(w.doneWords)) << intact[0].toStdString();
        for (long long n = 1; n <= writes; ++n) {
            for (const int error : {EIO, ENOSPC}) {
                SCOPED_TRACE(QStringLiteral("write %1 failing with %2").arg(n).arg(error).toStdString());
                {
                    QFile f(target);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    f.write(kOld);
                }
                give(n, error);
                const QStringList said = ShownBoxes::thisTurn();
                EXPECT_EQ(strays(), QStringList());
                EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
                // Under the name the old file, said not written, or the
                // whole new one: one the system refused and the writer made
                // again, said done, or one in place whose folder's sync
                // failed, said so.
                const QByteArray now = bytesOf(target);
                EXPECT_TRUE(now == kOld || now == whole) << now.size() << " bytes";
                if (now == kOld)
                    EXPECT_NE(said.value(0), intact[0]);
                for (const QString &s : strays())
                    QFile::remove(QDir(chosenFolder()).filePath(s));
            }
        }
        App.Event_Close();
        Helpers::closeAllWindows();
        Kit::Script::end();
        Kit::Script::begin();
        Kit::menus().clear();
        MainOpeners::resetOpeners();
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(kOld);
        }
    }
}

// The chosen folder on a disk that stays full: every write of data from the
// Nth on refused, for each N up to the export's last write, the sync, the
// links and the renames that need no room made. A write the system refused
// once and took the next time proves nothing about the file's end: here no
// later write is taken, so a file put in place without its bytes shows. The
// file under the name stays the one it would replace, nothing is left beside
// it, and one box says the export did not happen, never its done words.
TEST_F(ExportWriteSweepTest, EachExportOnADiskThatStaysFullLeavesTheOldFileAndSaysOneBox)
{
    prepare();
    if (HasFatalFailure())
        return;
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        const QString target = QDir(chosenFolder()).filePath(w.file);
        ASSERT_TRUE(startApp(target));
        const std::vector<std::string> folders{QFileInfo(chosenFolder()).canonicalFilePath().toStdString()};
        const auto give = [&](long long fullFrom) {
            Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target}));
            Platform::recordedMessages().clear();
            {
                QFile f(target);
                EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(kOld);
            }
            EXPECT_TRUE(w.reach());
            KillSweep::Calls::startFull(fullFrom, folders);
            w.give();
            QCoreApplication::processEvents();
            const long long writes = KillSweep::Calls::counted();
            KillSweep::Calls::stop();
            return writes;
        };
        // The intact run: its writes of data counted, the file written whole.
        const long long writes = give(0);
        const QStringList intact = ShownBoxes::thisTurn();
        const QByteArray whole = bytesOf(target);
        ASSERT_GT(writes, 0);
        ASSERT_NE(whole, kOld);
        ASSERT_EQ(intact.size(), 1) << intact.join(u'|').toStdString();
        for (long long n = 1; n <= writes; ++n) {
            SCOPED_TRACE(testing::Message() << "writes from " << n << " of " << writes << " refused");
            give(n);
            const QStringList said = ShownBoxes::thisTurn();
            EXPECT_EQ(strays(), QStringList());
            EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            const bool there = QFileInfo::exists(target);
            const QByteArray now = bytesOf(target);
            EXPECT_TRUE(!there || now == kOld) << now.size() << " bytes under the name";
            EXPECT_NE(said.value(0).toStdString(), intact[0].toStdString());
            EXPECT_FALSE(said.value(0).contains(QStringLiteral("書き出しました"))) << said.value(0).toStdString();
            if (!w.doneWords.isEmpty())
                EXPECT_FALSE(said.value(0).contains(w.doneWords)) << said.value(0).toStdString();
            for (const QString &left : strays())
                QFile::remove(QDir(chosenFolder()).filePath(left));
        }
        // Room again past the last write: the file is written whole.
        give(writes + 1);
        EXPECT_EQ(bytesOf(target), whole);
        const QStringList done = ShownBoxes::thisTurn();
        EXPECT_EQ(done.size(), 1) << done.join(u'|').toStdString();
        if (!w.doneWords.isEmpty())
            EXPECT_TRUE(done.value(0).contains(w.doneWords)) << done.value(0).toStdString();
        App.Event_Close();
        Helpers::closeAllWindows();
        Kit::Script::end();
        Kit::Script::begin();
        Kit::menus().clear();
        MainOpeners::resetOpeners();
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(kOld);
        }
    }
}

} // namespace

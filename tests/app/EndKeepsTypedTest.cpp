// The ends nobody answers (SIGTERM, SIGHUP, the display's lost connection)
// where the book's file is no longer the one the program holds, run as the
// program runs (a child copy of the test executable): with the automatic
// backup off or failing, the diary and the memo typed and the setting
// changed are in a file of the data folder that the standard error names,
// and the next start names that file in one box, and the start after it no
// more.
#include "InstalledAppFixture.h"
#include "KeptTypedFile.h"

#include <QDirIterator>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "app/KeptTyped.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "storage/BookWriterLock.h"
#include "support/FailingWrites.h"
#include "support/KillSweep.h"
#include "ui/kit/Menus.h"
#include "ui/main/MemoWindow.h"

namespace {

const char *const StateVar = "TOMEKARI_GONE_STATE";
const char *const RunVar = "TOMEKARI_GONE_RUN";
// "display": the display's lost connection as Qt's display connection meets
// it (its warning, then exit(1) from the loop).
const char *const EndVar = "TOMEKARI_GONE_END";
// The automatic backup on, its first write into its folder failing with
// this fault; unset, the backup is off.
const char *const FaultVar = "TOMEKARI_GONE_FAULT";
// "reopened": the memo window closed and opened again after the state was
// made, and typed into then.
const char *const MemoVar = "TOMEKARI_GONE_MEMO";

QString diaryOf(int n)
{
    return QStringLiteral("消えた家計簿に書いていた日記%1").arg(n);
}

QString memoOf(int n)
{
    return QStringLiteral("消えた家計簿のメモ\n%1行目").arg(n);
}

qint64 nisuuOf(int n)
{
    return 100 + n;
}

// Beside the data folder: the older copy of A, and where the states put what
// they take away.
QString outside()
{
    return QDir(Platform::folderRoot()).filePath(QStringLiteral("outside"));
}

QByteArray enc(const QString &path)
{
    return QFile::encodeName(path);
}

// The states in which A's path no longer leads to the file the program
// holds, made in the running program; the last, emptied in place, cuts the
// very file.
struct State {
    const char *name;
    void (*put)(const QString &file);
};

void putOver(const QString &from, const QString &file)
{
    const QString beside = file + QStringLiteral(".put");
    EXPECT_TRUE(QFile::copy(from, beside));
    EXPECT_EQ(::rename(enc(beside), enc(file)), 0);
}

void linkOver(const QString &target, const QString &file)
{
    const QString link = file + QStringLiteral(".link");
    EXPECT_EQ(::symlink(enc(target), enc(link)), 0);
    EXPECT_EQ(::rename(enc(link), enc(file)), 0);
}

const State kStates[] = {
    {"deleted", [](const QString &f) { EXPECT_EQ(::unlink(enc(f)), 0); }},
    {"moved", [](const QString &f) { EXPECT_EQ(::rename(enc(f), enc(outside() + QStringLiteral("/moved"))), 0); }},
    {"its folder moved",
     [](const QString &f) {
         EXPECT_EQ(::rename(enc(QFileInfo(f).absolutePath()), enc(outside() + QStringLiteral("/folder"))), 0);
     }},
    {"an older copy renamed over", [](const QString &f) { putOver(outside() + QStringLiteral("/older"), f); }},
    {"another book renamed over",
     [](const QString &f) { putOver(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")), f); }},
    {"a link",
     [](const QString &f) {
         EXPECT_TRUE(QFile::copy(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")),
                                 outside() + QStringLiteral("/linked")));
         linkOver(outside() + QStringLiteral("/linked"), f);
     }},
    {"a dangling link", [](const QString &f) { linkOver(outside() + QStringLiteral("/nothing"), f); }},
    {"a folder",
     [](const QString &f) {
         EXPECT_EQ(::unlink(enc(f)), 0);
         EXPECT_EQ(::mkdir(enc(f), 0755), 0);
     }},
    {"an empty file",
     [](const QString &f) {
         const QString empty = f + QStringLiteral(".empty");
         const int fd = ::open(enc(empty), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
         EXPECT_GE(fd, 0);
         ::close(fd);
         EXPECT_EQ(::rename(enc(empty), enc(f)), 0);
     }},
    {"hard-linked elsewhere then removed",
     [](const QString &f) {
         EXPECT_EQ(::link(enc(f), enc(outside() + QStringLiteral("/hard"))), 0);
         EXPECT_EQ(::unlink(enc(f)), 0);
     }},
    {"emptied in place", [](const QString &f) { EXPECT_EQ(::truncate(enc(f), 0), 0); }},
};

void sayReady()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

} // namespace

// The program as main runs it on A: a diary typed on the day page, a memo
// typed, a setting changed, the automatic backup off or failing, then A's
// file put in the state asked for; the test then ends it from outside.
KILL_SWEEP_COMMAND(EndWithTheBookGone)
{
    const int state = qgetenv(StateVar).toInt();
    const int n = qgetenv(RunVar).toInt();
    QTimer::singleShot(0, [state, n] {
        MainWindow *mw = MainWindow::current();
        EXPECT_TRUE(mw);
        if (!mw)
            return;
        // The memo window open, then the file put: what is typed after it
        // no store takes.
        MemoWindow::Open();
        kStates[state].put(operationDB::KakeiboDBFile(App.UserName));
        App.MisaiCheckNisuu = nisuuOf(n);
        BackUpModule::intAutoBackUp = 0;
        if (const QByteArray fault = qgetenv(FaultVar); !fault.isEmpty()) {
            const QString folder = outside() + QStringLiteral("/auto");
            EXPECT_TRUE(QDir().mkpath(folder));
            BackUpModule::intAutoBackUp = 1;
            BackUpModule::FolderBackUp = folder;
            EXPECT_TRUE(FailingWrites::ArmFolder(folder, 1, FailingWrites::Fault(fault.toInt())));
        }
        EXPECT_TRUE(MemoWindow::current());
        if (qgetenv(MemoVar) == "reopened") {
            // Closed and opened again on the file as it is now, the memo
            // typed into it key by key: what the window shows at the end is
            // what the end must keep.
            if (MemoWindow *memo = MemoWindow::current())
                memo->close();
            QCoreApplication::processEvents();
            MemoWindow::Open();
            if (MemoWindow *memo = MemoWindow::current()) {
                memo->memoEditField->setFocus();
                QTest::keyClicks(memo->memoEditField, QStringLiteral("memo typed after"));
            }
        } else if (MemoWindow *memo = MemoWindow::current()) {
            memo->memoEditField->setPlainText(memoOf(n));
        }
        const QString shown = MemoWindow::current() ? MemoWindow::current()->memoEditField->toPlainText() : QString();
        Kit::windows().bringToFront(mw);
        mw->NikkiField->setFocus();
        mw->NikkiField->selectAll();
        mw->NikkiField->insertPlainText(diaryOf(n));
        QCoreApplication::processEvents();
        std::printf("memo %s\n", shown.toUtf8().toBase64().constData());
        if (MemoWindow::current() && !MemoWindow::current()->memoLoaded())
            std::printf("memo unread\n");
        sayReady();
        if (qgetenv(EndVar) == "display")
            QTimer::singleShot(200, [] {
                qWarning("The X11 connection broke (error 1). Did the X11 server die?");
                std::exit(1);
            });
    });
    const int rc = Startup::run(*qApp);
    std::printf("ended %d\n", rc);
    std::fflush(stdout);
}

// The program's start on the folder, as main starts it, its boxes recorded
// (each on a line of its own), then its end.
KILL_SWEEP_COMMAND(StartAfterTheEnd)
{
    WindowInstall::installAll();
    AppMenu::Install();
    const Startup::Status s = Startup::start();
    for (const Platform::MessageRecord &m : Platform::recordedMessages())
        std::printf("box %s\n", m.message.toUtf8().toBase64().constData());
    std::printf("started %d\n", int(s));
    std::fflush(stdout);
    if (s == Startup::Status::Running)
        App.Event_Close();
}

// Three copies of the program on A at one second (one holds it for writing,
// two open it read-only), each with its own diary and memo typed, the
// automatic backup off; the test ends them together.
KILL_SWEEP_COMMAND(EndTogetherOnOneBook)
{
    const int n = qgetenv(RunVar).toInt();
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2027, 1, 1), QTime(20, 47, 30))));
    QTimer::singleShot(0, [n] {
        MainWindow *mw = MainWindow::current();
        EXPECT_TRUE(mw);
        if (!mw)
            return;
        BackUpModule::intAutoBackUp = 0;
        MemoWindow::Open();
        EXPECT_TRUE(MemoWindow::current());
        if (MemoWindow *memo = MemoWindow::current())
            memo->memoEditField->setPlainText(memoOf(n));
        Kit::windows().bringToFront(mw);
        mw->NikkiField->setFocus();
        mw->NikkiField->selectAll();
        mw->NikkiField->insertPlainText(diaryOf(n));
        QCoreApplication::processEvents();
        std::printf(BookWriterLock::HeldElsewhere() ? "ready reader\n" : "ready writer\n");
        std::fflush(stdout);
    });
    const int rc = Startup::run(*qApp);
    std::printf("ended %d\n", rc);
    std::fflush(stdout);
}

namespace {

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink())
            QDir().mkpath(target);
        else if (it.fileInfo().isFile())
            QFile::copy(path, target);
    }
}

// Paths below another root, as the program run there finds them.
struct UnderRoot {
    explicit UnderRoot(const QString &root) : before(Platform::folderRoot()) { Platform::setFolderRoot(root); }
    ~UnderRoot() { Platform::setFolderRoot(before); }
    QString before;
};

class EndKeepsTypedTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addBook(2, QStringLiteral("B"), 2);
        ASSERT_TRUE(QDir().mkpath(outside()));
        ASSERT_TRUE(QFile::copy(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                                outside() + QStringLiteral("/older")));
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        ASSERT_NO_FATAL_FAILURE(addEntries(7));
        operationDB::CloseKakeiboDB();
        resetApp();
    }

    struct Run {
        QString name, root;
        int n = 0;
        std::unique_ptr<QProcess> child;
        QString out, err;
    };

    // Starts a child copy of the program on a root of its own, a copy of
    // this test's.
    Run &start(const QString &name, int state, int n, const QStringList &env)
    {
        Run &r = *runs_.emplace_back(std::make_unique<Run>());
        r.name = name;
        r.n = n;
        r.root = QDir(cases_.path()).filePath(QString::number(n));
        copyTree(root(), r.root);
        r.child = std::make_unique<QProcess>();
        EXPECT_TRUE(KillSweep::StartChild(*r.child, "EndWithTheBookGone", r.root,
                                          QStringList{QString::fromLatin1(StateVar) + u'=' + QString::number(state),
                                                      QString::fromLatin1(RunVar) + u'=' + QString::number(n)} +
                                              env));
        return r;
    }

    // The boxes of the start on r's root, with A's folder back as it was
    // before the run.
    static QStringList boxesOfTheNextStart(const Run &r)
    {
        QProcess child;
        EXPECT_TRUE(KillSweep::StartChild(child, "StartAfterTheEnd", r.root));
        EXPECT_TRUE(child.waitForFinished(60000));
        QStringList boxes;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("box "))
                boxes << QString::fromUtf8(QByteArray::fromBase64(line.mid(4)));
        return boxes;
    }

    void putBack(const Run &r) const
    {
        const QString folder = QFileInfo(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"))).absolutePath();
        const QString there = QDir(r.root).filePath(QDir(root()).relativeFilePath(folder));
        QDir(there).removeRecursively();
        QFile::remove(there);
        copyTree(folder, there);
    }

    QTemporaryDir cases_;
    std::vector<std::unique_ptr<Run>> runs_;
};

// Each state × SIGTERM, SIGHUP and the display's lost connection × the
// backup off, failing with a disk I/O error and with a full disk: the
// program ends unasked; the standard error names the file, claims nothing
// lost that it kept, and the file holds the diary, the memo and the
// setting; the next start names the file in one box, the start after it
// says nothing of it.
TEST_F(EndKeepsTypedTest, EveryEndInEveryStateKeepsWhatWasTypedInAFileTheNextStartNames)
{
    ASSERT_TRUE(cases_.isValid());
    Watchdog::Allow(std::chrono::seconds(600));
    const struct {
        const char *name;
        int signal; // 0: the display's lost connection
    } ends[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"the display's lost connection", 0}};
    const struct {
        const char *name;
        QString fault; // empty: the backup off
    } backups[] = {
        {"the backup off", QString()},
        {"the backup failing (EIO)", QString::number(int(FailingWrites::Fault::IoError))},
        {"the backup failing (ENOSPC)", QString::number(int(FailingWrites::Fault::DiskFull))},
    };
    int n = 0;
    // One batch of children per end and backup, every state at once.
    for (const auto &e : ends) {
        for (const auto &b : backups) {
            runs_.clear();
            for (int s = 0; s < int(std::size(kStates)); ++s) {
                QStringList env;
                if (!e.signal)
                    env << QString::fromLatin1(EndVar) + QStringLiteral("=display");
                if (!b.fault.isEmpty())
                    env << QString::fromLatin1(FaultVar) + u'=' + b.fault;
                start(
                    QStringLiteral("%1, %2, %3")
                        .arg(QString::fromUtf8(kStates[s].name), QString::fromUtf8(e.name), QString::fromUtf8(b.name)),
                    s, ++n, env);
            }
            for (auto &r : runs_) {
                QByteArray out;
                while (!out.contains("ready") && r->child->waitForReadyRead(60000))
                    out += r->child->readAllStandardOutput();
                EXPECT_TRUE(out.contains("ready"))
                    << r->name.toStdString() << r->child->readAllStandardError().toStdString();
                if (e.signal)
                    ::kill(pid_t(r->child->processId()), e.signal);
            }
            for (auto &r : runs_) {
                SCOPED_TRACE(r->name.toStdString());
                EXPECT_TRUE(r->child->waitForFinished(60000));
                r->err = QString::fromUtf8(r->child->readAllStandardError());
                EXPECT_EQ(r->child->exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(r->child->exitCode(), e.signal ? 0 : 1) << r->err.toStdString();
                const QString kept = keptFileNamed(r->err);
                ASSERT_FALSE(kept.isEmpty()) << r->err.toStdString();
                {
                    const UnderRoot under(QFileInfo(r->root).canonicalFilePath());
                    EXPECT_EQ(QFileInfo(kept).absolutePath(), KeptTyped::Folder());
                }
                const QString text = textOf(kept);
                EXPECT_TRUE(text.contains(u'\n' + diaryOf(r->n) + u'\n')) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("――メモ――\n") + memoOf(r->n) + u'\n')) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("\nMisaiCheckNisuu＝%1\n").arg(nisuuOf(r->n))))
                    << text.toStdString();
                EXPECT_FALSE(r->err.contains(QStringLiteral("保存されていません"))) << r->err.toStdString();
                // Why no backup holds them, the book's own file first.
                EXPECT_TRUE(r->err.contains(r->name.startsWith(QStringLiteral("emptied"))
                                                ? QStringLiteral("家計簿のファイルが空にされていて、")
                                                : QStringLiteral("家計簿のファイルがなく、")))
                    << r->err.toStdString();
                // Named at the end, after what the end gave up.
                EXPECT_GT(r->err.lastIndexOf(kept), r->err.indexOf(QStringLiteral("トメカリ: ")))
                    << r->err.toStdString();
                ASSERT_NO_FATAL_FAILURE(putBack(*r));
                const QStringList first = boxesOfTheNextStart(*r);
                EXPECT_EQ(first.filter(QDir::toNativeSeparators(kept)).size(), 1)
                    << kept.toStdString() << " / " << first.join(u'|').toStdString();
                const QStringList second = boxesOfTheNextStart(*r);
                EXPECT_TRUE(second.filter(QDir::toNativeSeparators(kept)).isEmpty()) << second.join(u'|').toStdString();
                // The file stays, and is no book the start lists.
                EXPECT_TRUE(QFileInfo(kept).isFile());
            }
        }
    }
}

// Where the data folder takes no file for them (a file stands where their
// folder would be), the standard error writes the diary and the memo out
// themselves, with why.
TEST_F(EndKeepsTypedTest, WhereNoFileCanBeMadeTheStandardErrorWritesTheTextsOut)
{
    ASSERT_TRUE(cases_.isValid());
    QFile blocker(KeptTyped::Folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Run &r = start(QStringLiteral("deleted, SIGTERM"), 0, 1, {});
    QByteArray out;
    while (!out.contains("ready") && r.child->waitForReadyRead(60000))
        out += r.child->readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready")) << r.child->readAllStandardError().toStdString();
    ::kill(pid_t(r.child->processId()), SIGTERM);
    ASSERT_TRUE(r.child->waitForFinished(60000));
    const QString err = QString::fromUtf8(r.child->readAllStandardError());
    EXPECT_EQ(r.child->exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("データフォルダにも書き出せなかったため"))) << err.toStdString();
    EXPECT_TRUE(err.contains(u'\n' + diaryOf(1) + u'\n')) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("――メモ――\n") + memoOf(1) + u'\n')) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("入力した内容は、ファイル「"))) << err.toStdString();
}

// Three copies on one book ended by one SIGTERM in the same second: each
// read-only copy names a file of its own that holds its own diary and memo,
// and the next start names both.
TEST_F(EndKeepsTypedTest, CopiesEndedTogetherEachKeepTheirTextsInAFileOfTheirOwn)
{
    Watchdog::Allow(std::chrono::seconds(300));
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<QProcess> children[3];
        for (int i = 0; i < 3; ++i) {
            children[i] = std::make_unique<QProcess>();
            ASSERT_TRUE(KillSweep::StartChild(*children[i], "EndTogetherOnOneBook", root(),
                                              {QString::fromLatin1(RunVar) + u'=' + QString::number(10 * round + i)}));
        }
        bool reads[3] = {false, false, false};
        for (int i = 0; i < 3; ++i) {
            QByteArray out;
            while (!out.contains("ready") && children[i]->waitForReadyRead(60000))
                out += children[i]->readAllStandardOutput();
            ASSERT_TRUE(out.contains("ready")) << children[i]->readAllStandardError().toStdString();
            reads[i] = out.contains("ready reader");
        }
        ASSERT_EQ(int(reads[0]) + int(reads[1]) + int(reads[2]), 2);
        for (auto &c : children)
            ::kill(pid_t(c->processId()), SIGTERM);
        QStringList named;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(children[i]->waitForFinished(60000));
            const QString err = QString::fromUtf8(children[i]->readAllStandardError());
            EXPECT_EQ(children[i]->exitCode(), 0) << err.toStdString();
            const QString kept = keptFileNamed(err);
            if (!reads[i]) {
                EXPECT_TRUE(kept.isEmpty()) << err.toStdString();
                continue;
            }
            ASSERT_FALSE(kept.isEmpty()) << err.toStdString();
            EXPECT_FALSE(named.contains(kept)) << kept.toStdString();
            named << kept;
            const QString text = textOf(kept);
            const int n = 10 * round + i;
            EXPECT_TRUE(text.contains(u'\n' + diaryOf(n) + u'\n')) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("――メモ――\n") + memoOf(n) + u'\n')) << text.toStdString();
        }
        Platform::recordedMessages().clear();
        KeptTyped::SayUnsaid();
        ASSERT_EQ(Platform::recordedMessages().size(), 1);
        for (const QString &kept : std::as_const(named))
            EXPECT_TRUE(Platform::recordedMessages()[0].message.contains(QDir::toNativeSeparators(kept)));
        Platform::recordedMessages().clear();
    }
}

// The memo window opened again on the emptied file, typed into key by key,
// then SIGTERM: whatever the window showed is in the kept file with the
// diary (the window could not read the memo and takes no typing, as the
// unread diary does).
TEST_F(EndKeepsTypedTest, TheMemoWindowOpenedAgainOnTheEmptiedBookLosesNothingTypedAtTheEnd)
{
    ASSERT_TRUE(cases_.isValid());
    const int emptied = int(std::size(kStates)) - 1;
    ASSERT_STREQ(kStates[emptied].name, "emptied in place");
    Run &r = start(QStringLiteral("emptied, reopened"), emptied, 1,
                   {QString::fromLatin1(MemoVar) + QStringLiteral("=reopened")});
    QByteArray out;
    while (!out.contains("ready") && r.child->waitForReadyRead(60000))
        out += r.child->readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready")) << r.child->readAllStandardError().toStdString();
    const qsizetype at = out.indexOf("memo ") + 5;
    const QString shown = QString::fromUtf8(QByteArray::fromBase64(out.mid(at, out.indexOf('\n', at) - at)));
    ::kill(pid_t(r.child->processId()), SIGTERM);
    ASSERT_TRUE(r.child->waitForFinished(60000));
    const QString err = QString::fromUtf8(r.child->readAllStandardError());
    // Opened on the emptied file, the window could not read the memo.
    EXPECT_TRUE(out.contains("memo unread")) << out.toStdString();
    const QString text = textOf(keptFileNamed(err));
    EXPECT_TRUE(text.contains(u'\n' + diaryOf(1) + u'\n')) << text.toStdString();
    if (!shown.isEmpty())
        EXPECT_TRUE(text.contains(QStringLiteral("――メモ――\n") + shown + u'\n'))
            << shown.toStdString() << " / " << text.toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
}

} // namespace

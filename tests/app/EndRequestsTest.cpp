// The ends asked for from outside the program: SIGTERM, SIGINT and SIGHUP
// sent to the running program (a child copy of the test executable run as
// main runs it), and the session manager's request to save. Each is the
// program's 終了 with its one store, read back by the next start; where
// nobody can be asked, no question is, and what could not be stored is said
// once on the standard error with its reason.
#include "InstalledAppFixture.h"
#include "KeptTypedFile.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "app/EndRequests.h"
#include "app/KeptTyped.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "support/FailingWrites.h"
#include "support/ImmutableFolder.h"
#include "support/KillSweep.h"
#include "support/UnwritableBook.h"
#include "support/Watchdog.h"
#include "ui/kit/Menus.h"
#include "ui/main/MemoWindow.h"
#include "ui/search/FindInputWindow.h"

namespace {

const char *const WhereVar = "TOMEKARI_END_WHERE";
const char *const RunVar = "TOMEKARI_END_RUN";
// The folder of the automatic backup, switched on, where set.
const char *const BackupVar = "TOMEKARI_END_BACKUP";
// The backup's first write into its folder failing, by the fault's number.
const char *const BackupFaultVar = "TOMEKARI_END_BACKUP_FAULT";
// "said": the display's lost connection as Qt's display connection meets
// it, its warning and exit(1), without a display server.
const char *const DisplayVar = "TOMEKARI_END_DISPLAY";

// The diary typed and the setting given in the nth run.
QString typedDiary(int n)
{
    return QStringLiteral("終わる前に書いていた日記") + QString::number(n);
}

QString typedMemo(int n)
{
    return QStringLiteral("終わる前のメモ\n") + QString::number(n);
}

qint64 nisuu(int n)
{
    return 30 + n;
}

void sayReady(const QString &words = QString())
{
    std::printf("ready %s\n", qUtf8Printable(words));
    std::fflush(stdout);
}

// In the running program: the search window opened and moved, a setting
// changed and a diary typed on the day page, still in its field. The search
// window's place, as "left top".
QString changeAndType(int n, const QByteArray &where)
{
    const bool readOnly = where == "readonly";
    Kit::menus().choose(QStringLiteral("MFind"));
    FindInputWindow *f = FindInputWindow::current();
    MainWindow *mw = MainWindow::current();
    EXPECT_TRUE(f && mw);
    if (!f || !mw)
        return QString();
    f->move(f->x() + 111, f->y() + 17);
    App.MisaiCheckNisuu = nisuu(n);
    Kit::windows().bringToFront(mw);
    mw->NikkiField->setFocus();
    mw->NikkiField->selectAll();
    mw->NikkiField->insertPlainText(typedDiary(n));
    if (const QByteArray folder = qgetenv(BackupVar); !folder.isEmpty()) {
        BackUpModule::intAutoBackUp = 1;
        BackUpModule::FolderBackUp = QString::fromUtf8(folder);
        // The memo typed too, its window then behind the day page.
        MemoWindow::Open();
        EXPECT_TRUE(MemoWindow::current());
        if (MemoWindow *memo = MemoWindow::current())
            memo->memoEditField->setPlainText(typedMemo(n));
        Kit::windows().bringToFront(mw);
        if (const QByteArray fault = qgetenv(BackupFaultVar); !fault.isEmpty())
            EXPECT_TRUE(FailingWrites::ArmFolder(QString::fromUtf8(folder), 1, FailingWrites::Fault(fault.toInt())));
    }
    if (readOnly)
        EXPECT_TRUE(UnwritableBook::MakeReadOnly());
    // The book's folder made immutable: no journal can be made there.
    if (where == "immutable")
        EXPECT_TRUE(Immutable::set(QFileInfo(operationDB::KakeiboDBFile(App.UserName)).absolutePath(), true));
    QCoreApplication::processEvents();
    return QStringLiteral("%1 %2").arg(f->x()).arg(f->y());
}

// The next modal dialog runs for real, its loop running until something
// ends it; ready is said once it runs.
void runModally(const QString &words)
{
    Kit::Script::begin();
    Kit::Script::push([words](QDialog &d) {
        QTimer::singleShot(0, [words] { sayReady(words); });
        return d.exec();
    });
}

} // namespace

// The program as main runs it, with its book open ("page", "modal" with a
// dialog's loop running over it, "readonly" on a book it cannot write) or at
// at the start's first dialog ("start"), ended from outside.
KILL_SWEEP_COMMAND(EndedFromOutside)
{
    const QByteArray where = qgetenv(WhereVar);
    const int n = qgetenv(RunVar).toInt();
    if (where == "start")
        runModally(QString());
    if (where == "kanri") {
        // 家計簿設定 over the day page, the hiding of B given, and B's
        // password asked, its dialog's loop running.
        Kit::Script::begin();
        Kit::Script::push([](QDialog &d) {
            QTimer::singleShot(0, &d, [&d] {
                EXPECT_TRUE(Kit::Script::chooseRow(d, 1));
                EXPECT_TRUE(Kit::Script::pressButton(d, QStringLiteral("deleteBtn")));
            });
            return d.exec();
        });
        Kit::Script::push([](QDialog &d) {
            QTimer::singleShot(0, [] { sayReady(); });
            return d.exec();
        });
        QTimer::singleShot(0, [] { Kit::menus().choose(QStringLiteral("MKakeiboKanri")); });
    }
    QTimer::singleShot(0, [where, n] {
        if (where == "start" || where == "kanri")
            return;
        const QString at = changeAndType(n, where);
        // The book's file deleted while it is open.
        if (where == "gone")
            ::unlink(QFile::encodeName(operationDB::KakeiboDBFile(App.UserName)).constData());
        if (where != "modal") {
            sayReady(at);
            // As Qt's display connection ends the program once its
            // connection broke: its warning, then exit(1) from the loop.
            if (qgetenv(DisplayVar) == "said")
                QTimer::singleShot(200, [] {
                    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
                    std::exit(1);
                });
            return;
        }
        runModally(at);
        QDialog d;
        d.setWindowTitle(QStringLiteral("確認"));
        Kit::execModal(d);
    });
    const int rc = Startup::run(*qApp);
    std::printf("ended %d\n", rc);
    std::fflush(stdout);
}

namespace {

class EndRequestsTest : public InstalledAppTest {
protected:
    void TearDown() override
    {
        endChild(child_);
        InstalledAppTest::TearDown();
    }

    // The program started in a child on the data folder, till it says it is
    // ready: the words after "ready".
    QStringList startChild(const char *where, int n = 0, const QStringList &env = {})
    {
        // A signal the starter chose to ignore (nohup, a background job of a
        // shell without job control), ignored in the program as exec leaves
        // it.
        const int ignored = ignoredAtStart_;
        child_.setChildProcessModifier([ignored] {
            if (ignored)
                ::signal(ignored, SIG_IGN);
        });
        EXPECT_TRUE(KillSweep::StartChild(child_, "EndedFromOutside", root(),
                                          QStringList{QString::fromLatin1(WhereVar) + u'=' + QString::fromLatin1(where),
                                                      QString::fromLatin1(RunVar) + u'=' + QString::number(n)} +
                                              env));
        QByteArray out;
        while (!out.contains("ready") && child_.waitForReadyRead(60000))
            out += child_.readAllStandardOutput();
        const qsizetype at = out.indexOf("ready");
        EXPECT_GE(at, 0) << out.toStdString() << child_.readAllStandardError().toStdString();
        return QString::fromUtf8(out.mid(at, out.indexOf('\n', at) - at)).split(u' ').mid(1);
    }

    // Sends the signals, and waits for the child's end: its exit code, or
    // -1 where it did not end of itself.
    int endWith(const QList<int> &sent)
    {
        for (int s : sent)
            ::kill(pid_t(child_.processId()), s);
        if (!child_.waitForFinished(60000))
            return -1;
        stderr_ = QString::fromUtf8(child_.readAllStandardError());
        stdout_ = QString::fromUtf8(child_.readAllStandardOutput());
        return child_.exitStatus() == QProcess::NormalExit ? child_.exitCode() : -1;
    }

    // The lines the program wrote on the standard error in its own name.
    QStringList said() const
    {
        QStringList lines;
        for (const QString &l : stderr_.split(u'\n'))
            if (l.startsWith(QStringLiteral("トメカリ: ")))
                lines << l;
        return lines;
    }

    static void startAgain()
    {
        closeAllWindows();
        resetApp();
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
    }

    // The diary of the page's day as the open book holds it.
    static QString storedDiary()
    {
        QSqlQuery q(operationDB::VededDB);
        q.prepare(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = ?"));
        q.addBindValue(DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong());
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("(none)");
    }

    // The nth run ended as 終了 ends, nothing said on the standard error:
    // the next start reads back its setting, the search window's place `at`
    // and the diary it was typing; that start is ended again.
    void expectStoredAsTheQuit(int n, const QStringList &at) const
    {
        EXPECT_TRUE(said().isEmpty()) << said().join(u'\n').toStdString();
        startAgain();
        EXPECT_EQ(App.MisaiCheckNisuu, nisuu(n));
        EXPECT_EQ(App.FWinLeft, at[0].toInt());
        EXPECT_EQ(App.FWinTop, at[1].toInt());
        EXPECT_EQ(storedDiary(), typedDiary(n));
        App.Event_Close();
        closeAllWindows();
        resetApp();
    }

    // The book A writable again, as a program that made it read-only left it.
    static void writableAgain()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("end_requests"));
            db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
            EXPECT_TRUE(UnwritableBook::MakeWritable(db));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("end_requests"));
    }

    QProcess child_;
    QString stderr_, stdout_;
    int ignoredAtStart_ = 0;
};

// Each signal, on the day page and with a modal dialog's loop running, and
// one sent twice: the program stores as 終了 does and ends with 0; the next
// start reads back the setting, the window's frame and the diary being
// typed, and nothing was said.
TEST_F(EndRequestsTest, EachSignalStoresAsTheQuitDoes)
{
    const struct {
        const char *name;
        const char *where;
        QList<int> sent;
    } cases[] = {
        {"SIGTERM", "page", {SIGTERM}},
        {"SIGINT", "page", {SIGINT}},
        {"SIGHUP", "page", {SIGHUP}},
        {"SIGTERM during a modal dialog", "modal", {SIGTERM}},
        {"SIGTERM and then SIGINT at once", "page", {SIGTERM, SIGINT}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList at = startChild(c.where, ++n);
        ASSERT_EQ(at.size(), 2);
        EXPECT_EQ(endWith(c.sent), 0) << stdout_.right(2000).toStdString() << stderr_.right(2000).toStdString();
        expectStoredAsTheQuit(n, at);
    }
}

// Started with SIGHUP or SIGINT ignored (nohup, a background job): that
// signal sent, the program goes on; it ends later as asked, storing as
// 終了 does.
TEST_F(EndRequestsTest, ASignalTheProgramWasStartedWithIgnoredStaysIgnored)
{
    const struct {
        const char *name;
        int signal;
    } cases[] = {{"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ignoredAtStart_ = c.signal;
        const QStringList at = startChild("page", ++n);
        ASSERT_EQ(at.size(), 2);
        ::kill(pid_t(child_.processId()), c.signal);
        EXPECT_FALSE(child_.waitForFinished(2000)) << child_.readAllStandardError().toStdString();
        ASSERT_EQ(child_.state(), QProcess::Running);
        EXPECT_EQ(endWith({SIGTERM}), 0) << stdout_.right(2000).toStdString() << stderr_.right(2000).toStdString();
        expectStoredAsTheQuit(n, at);
    }
}

// SIGTERM while 家計簿設定 asks a protected book's password for its hiding:
// the program ends with 0, no password was given and none is said wrong,
// and the book stays shown in the list.
TEST_F(EndRequestsTest, ASignalWhileTheManagementWindowAsksAPasswordSaysNoWrongPassword)
{
    addBook(2, QStringLiteral("B"), 2);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0002")));
    ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("pw")));
    operationDB::CloseKakeiboDB();
    startChild("kanri");
    EXPECT_EQ(endWith({SIGTERM}), 0) << stdout_.right(2000).toStdString() << stderr_.right(3000).toStdString();
    EXPECT_FALSE(stderr_.contains(QStringLiteral("パスワードが違います"))) << stderr_.toStdString();
    EXPECT_TRUE(said().isEmpty()) << said().join(u'\n').toStdString();
    EXPECT_TRUE(stdout_.contains(QStringLiteral("ended 0"))) << stdout_.right(2000).toStdString();
    operationDB::OpenAppDB();
    QSqlQuery q(operationDB::AppDB);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT KakeiboSakujoFrag FROM KakeiboList WHERE KakeiboID = 2")) && q.next());
    EXPECT_NE(q.value(0).toString(), QStringLiteral("1"));
    q.finish();
    operationDB::CloseAppDB();
}

// A signal on a book that cannot be written: no question keeps the program
// (it ends with 0), and the standard error says once what was not stored
// (the diary typed, the book's settings) with the reason.
TEST_F(EndRequestsTest, WhatASignalsEndCouldNotStoreIsSaidOnTheStandardError)
{
    startChild("readonly");
    EXPECT_EQ(endWith({SIGTERM}), 0) << stdout_.right(2000).toStdString();
    const QStringList lines = said();
    ASSERT_EQ(lines.size(), 2) << stderr_.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("入力した日記"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("家計簿の設定を保存できませんでした。"))) << lines[0].toStdString();
    EXPECT_TRUE(stderr_.contains(QStringLiteral("readonly")) || stderr_.contains(QStringLiteral("読み取り")))
        << stderr_.toStdString();
    EXPECT_TRUE(stderr_.contains(QStringLiteral("「破棄する」"))) << stderr_.toStdString();
    // With no backup to hold it, where the diary went: a file of its own in
    // the data folder, which holds it.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("トメカリ: 保存できなかった日記（"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("自動バックアップが切になっているため"))) << lines[1].toStdString();
    const QString kept = keptFileNamed(stderr_);
    EXPECT_TRUE(kept.startsWith(KeptTyped::Folder())) << stderr_.toStdString();
    EXPECT_TRUE(textOf(kept).contains(u'\n' + typedDiary(0) + u'\n')) << textOf(kept).toStdString();
}

// A signal after the book's file was deleted while it was open: nobody can
// be asked, so the end goes on, and the standard error says that the file is
// gone and that the end gave up every entry the program held, in words true
// once the program has ended (no button to press).
TEST_F(EndRequestsTest, ASignalsEndWithTheBookFileGoneSaysWhatItGivesUp)
{
    startChild("gone");
    EXPECT_EQ(endWith({SIGTERM}), 0) << stdout_.right(2000).toStdString();
    EXPECT_TRUE(stderr_.contains(HanyoMessageModule::TakenAwayFileWords())) << stderr_.toStdString();
    EXPECT_TRUE(stderr_.contains(QStringLiteral("家計簿「A」の内容は、保存する場所がないまま失われました")))
        << stderr_.toStdString();
    EXPECT_FALSE(stderr_.contains(QStringLiteral("「バックアップ…」で"))) << stderr_.toStdString();
}

// A signal while the start asks, before any book is open (its chooser, the
// start book's password): the dialog's loop ends with the program, which
// ends with 0 and says nothing (no wrong password).
TEST_F(EndRequestsTest, ASignalWhileTheStartAsksEndsTheProgram)
{
    const struct {
        const char *name;
        std::function<void()> prepare;
    } cases[] = {
        {"the chooser",
         [] {
             App.AppKidouji = 0;
             App.SaveAppPrefs();
         }},
        {"the password",
         [] {
             App.AppKidouji = 1;
             App.AppKidouKakeiboID = 1;
             App.SaveAppPrefs();
             ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
             ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("pw")));
             operationDB::CloseKakeiboDB();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        startChild("start");
        EXPECT_EQ(endWith({SIGTERM}), 0) << stdout_.right(2000).toStdString() << stderr_.right(3000).toStdString();
        EXPECT_TRUE(said().isEmpty()) << said().join(u'\n').toStdString();
        EXPECT_TRUE(stdout_.contains(QStringLiteral("ended 0"))) << stdout_.right(2000).toStdString();
    }
}

// The session manager's request, through the function its handler calls
// (Qt gives no way to make a QSessionManager outside its own session): where
// the session allows no question, the program ends unasked on a book it
// cannot write, saying on the standard error what was not stored; where it
// allows one, the quit's question is asked, and 戻る keeps the program
// running (the session's end cancelled); a writable book is stored and the
// next start reads it back.
TEST_F(EndRequestsTest, TheSessionsRequestIsTheQuitAskingOnlyWhereTheSessionAllows)
{
    // Each run ends within seconds of its request: a request that waits on
    // a question fails here, not at the suite's time limit.
    const auto run = [](const std::function<void()> &inLoop) {
        QTimer::singleShot(0, [&inLoop] {
            Platform::setMessageService(nullptr);
            Platform::recordedQuestions().clear();
            inLoop();
        });
        const Watchdog::Deadline ended(std::chrono::seconds(10), "the program's end on the session's request");
        return Startup::run(*qApp);
    };
    int asked = 0;
    const auto allow = [&asked](bool allowed) {
        return [&asked, allowed] {
            ++asked;
            return allowed;
        };
    };

    // No question allowed: the end goes on without one.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run([&] {
                  App.MisaiCheckNisuu = 41;
                  ASSERT_TRUE(UnwritableBook::MakeReadOnly());
                  EXPECT_TRUE(EndRequests::AnswerSession(allow(false)));
              }),
              0);
    const QString unasked = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty()) << Platform::recordedQuestions()[0].message.toStdString();
    EXPECT_TRUE(unasked.contains(QStringLiteral("トメカリ: 家計簿の設定を保存できませんでした。")))
        << unasked.toStdString();
    EXPECT_TRUE(App.QuitRequested);
    EXPECT_FALSE(Platform::unattended());
    writableAgain();

    // A question allowed: asked, and the user goes back; then stored.
    closeAllWindows();
    resetApp();
    asked = 0;
    EXPECT_EQ(run([&] {
                  App.MisaiCheckNisuu = 42;
                  ASSERT_TRUE(UnwritableBook::MakeReadOnly());
                  Platform::scriptedQuestionAnswers() = {1}; // 戻る
                  EXPECT_FALSE(EndRequests::AnswerSession(allow(true)));
                  EXPECT_FALSE(App.QuitRequested);
                  ASSERT_EQ(Platform::recordedQuestions().size(), 1);
                  EXPECT_EQ(Platform::recordedQuestions()[0].message,
                            QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？"));
                  ASSERT_TRUE(UnwritableBook::MakeWritable());
                  EXPECT_TRUE(EndRequests::AnswerSession(allow(true)));
              }),
              0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Platform::recordedQuestions().size(), 1);
    startAgain();
    EXPECT_EQ(App.MisaiCheckNisuu, 42);
}

// A book that cannot be written (its folder made immutable: no journal can
// be made beside it), the automatic backup on, a diary and a memo typed and
// a setting changed: SIGTERM, SIGHUP and the display's lost connection end
// the program unasked, and the end's backup holds the typed diary, the memo
// and the setting; the standard error says that they went there.
TEST_F(EndRequestsTest, TheEndOfABookThatCannotBeWrittenKeepsWhatWasTypedInItsBackup)
{
    const QString bookFolder = QFileInfo(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"))).absolutePath();
    if (!Immutable::set(bookFolder, true))
        GTEST_SKIP() << "the file system keeps no immutable flag";
    Immutable::set(bookFolder, false);
    const struct {
        const char *name;
        QList<int> sent; // none: the display's connection lost
        int rc;
    } cases[] = {
        {"SIGTERM", {SIGTERM}, 0},
        {"SIGHUP", {SIGHUP}, 0},
        {"the display's connection lost", {}, 1},
    };
    int n = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString folder = QDir(root()).filePath(QStringLiteral("auto%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList env{QString::fromLatin1(BackupVar) + u'=' + folder};
        if (c.sent.isEmpty())
            env << QString::fromLatin1(DisplayVar) + QStringLiteral("=said");
        startChild("immutable", n, env);
        const int rc = endWith(c.sent);
        Immutable::set(bookFolder, false);
        EXPECT_EQ(rc, c.rc) << stdout_.right(2000).toStdString() << stderr_.right(3000).toStdString();
        const QStringList made = QDir(folder).entryList(QDir::Files);
        ASSERT_EQ(made.size(), 1) << stderr_.toStdString();
        const QString backup = QDir(folder).filePath(made[0]);
        EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT COUNT(*) FROM Diary WHERE Nikki = '%1'").arg(typedDiary(n))),
                  QStringLiteral("1"));
        EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")),
                  typedMemo(n));
        EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
                  QString::number(nisuu(n)));
        EXPECT_TRUE(stderr_.contains(QStringLiteral("保存できなかった日記（")) &&
                    stderr_.contains(QStringLiteral("）とメモと家計簿の設定は、終了時の自動バックアップ「") +
                                     QDir::toNativeSeparators(backup) + QStringLiteral("」に含めました。")))
            << stderr_.toStdString();
        // The book itself kept what it held.
        EXPECT_EQ(valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                          QStringLiteral("SELECT COUNT(*) FROM Diary WHERE Nikki = '%1'").arg(typedDiary(n))),
                  QStringLiteral("0"));
    }
}

// The display's connection lost on a book that can be written, as Qt's
// display connection meets it (its warning, then exit from inside the
// loop): the end stores as 終了 does, and the next start reads back the
// setting, the window's frame and the diary typed.
TEST_F(EndRequestsTest, TheDisplaysLostConnectionStoresAsTheQuitDoes)
{
    const QStringList at = startChild("page", 21, {QString::fromLatin1(DisplayVar) + QStringLiteral("=said")});
    ASSERT_EQ(at.size(), 2);
    EXPECT_EQ(endWith({}), 1) << stdout_.right(2000).toStdString() << stderr_.right(2000).toStdString();
    EXPECT_TRUE(stderr_.contains(QStringLiteral("The X11 connection broke"))) << stderr_.toStdString();
    expectStoredAsTheQuit(21, at);
}

// The same with a display server of its own ended under the program (where
// the test machine has Xvfb): the program on the X11 display, its server
// killed; the end stores as 終了 does.
TEST_F(EndRequestsTest, AnXServerEndedUnderTheProgramStoresAsTheQuitDoes)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb on this machine";
    QProcess server;
    int display = 0;
    for (int d = 90 + int(::getpid() % 50); d < 200 && server.state() != QProcess::Running; ++d) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(d)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(d)))
            continue;
        server.start(xvfb, {QStringLiteral(":%1").arg(d), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24")});
        ASSERT_TRUE(server.waitForStarted(10000));
        for (int i = 0; i < 100 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(d)) &&
                        server.state() == QProcess::Running;
             ++i)
            QThread::msleep(50);
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(d)))
            display = d;
        else
            server.kill(), server.waitForFinished(5000);
    }
    ASSERT_NE(display, 0) << "Xvfb did not start";
    const QStringList at =
        startChild("page", 22, {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:%1").arg(display)});
    ASSERT_EQ(at.size(), 2) << stderr_.toStdString();
    server.kill();
    server.waitForFinished(10000);
    EXPECT_EQ(endWith({}), 1) << stdout_.right(2000).toStdString() << stderr_.right(2000).toStdString();
    EXPECT_TRUE(stderr_.contains(QStringLiteral("The X11 connection broke"))) << stderr_.toStdString();
    expectStoredAsTheQuit(22, at);
}

// The end's backup of a book that cannot be written (its folder immutable)
// failing at its first write into its folder (a disk I/O error, a full disk): the standard error
// says the backup failed with the disk's reason in the program's words, and
// writes out the diary and the memo typed, which nothing else holds.
TEST_F(EndRequestsTest, TheEndsFailedBackupSaysWhyAndWritesOutWhatWasTyped)
{
    const struct {
        const char *name;
        FailingWrites::Fault fault;
        QString words;
    } cases[] = {
        {"a disk I/O error", FailingWrites::Fault::IoError, QStringLiteral("ディスクの読み書きでエラーが起きました")},
        {"a full disk", FailingWrites::Fault::DiskFull, QStringLiteral("ディスクの空きがなくなったため書き込めません")},
    };
    const QString bookFolder = QFileInfo(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"))).absolutePath();
    if (!Immutable::set(bookFolder, true))
        GTEST_SKIP() << "the file system keeps no immutable flag";
    Immutable::set(bookFolder, false);
    int n = 30;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString folder = QDir(root()).filePath(QStringLiteral("auto%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(folder));
        startChild("immutable", n,
                   {QString::fromLatin1(BackupVar) + u'=' + folder,
                    QString::fromLatin1(BackupFaultVar) + u'=' + QString::number(int(c.fault))});
        const int rc = endWith({SIGTERM});
        Immutable::set(bookFolder, false);
        EXPECT_EQ(rc, 0) << stdout_.right(2000).toStdString() << stderr_.right(3000).toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(stderr_.contains(QStringLiteral("トメカリ: 自動バックアップに失敗しました。\n\nバックアップファイル"
                                                    "を書き込めませんでした。\n") +
                                     c.words))
            << stderr_.toStdString();
        EXPECT_TRUE(stderr_.contains(QStringLiteral("は、自動バックアップに失敗したため、バックアップにも残せません"
                                                    "でした。入力した内容は、ファイル「")))
            << stderr_.toStdString();
        const QString kept = textOf(keptFileNamed(stderr_));
        EXPECT_TRUE(kept.contains(u'\n' + typedDiary(n) + u'\n')) << kept.toStdString();
        EXPECT_TRUE(kept.contains(QStringLiteral("――メモ――\n") + typedMemo(n) + u'\n')) << kept.toStdString();
    }
}

} // namespace

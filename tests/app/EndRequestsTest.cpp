// The ends asked for from outside the program: SIGTERM, SIGINT and SIGHUP
// sent to the running program (a child copy of the test executable run as
// main runs it), and the session manager's request to save. Each is the
// program's 終了 with its one store, read back by the next start; where
// nobody can be asked, no question is, and what could not be stored is said
// once on the standard error with its reason.
#include "InstalledAppFixture.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "app/EndRequests.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "support/KillSweep.h"
#include "support/UnwritableBook.h"
#include "support/Watchdog.h"
#include "ui/kit/Menus.h"
#include "ui/search/FindInputWindow.h"

namespace {

const char *const WhereVar = "TOMEKARI_END_WHERE";
const char *const RunVar = "TOMEKARI_END_RUN";

// The diary typed and the setting given in the nth run.
QString typedDiary(int n)
{
    return QStringLiteral("終わる前に書いていた日記") + QString::number(n);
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
QString changeAndType(int n, bool readOnly)
{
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
    if (readOnly)
        EXPECT_TRUE(UnwritableBook::MakeReadOnly());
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
        const QString at = changeAndType(n, where == "readonly");
        // The book's file deleted while it is open.
        if (where == "gone")
            ::unlink(QFile::encodeName(operationDB::KakeiboDBFile(App.UserName)).constData());
        if (where != "modal") {
            sayReady(at);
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
    QStringList startChild(const char *where, int n = 0)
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
                                          {QString::fromLatin1(WhereVar) + u'=' + QString::fromLatin1(where),
                                           QString::fromLatin1(RunVar) + u'=' + QString::number(n)}));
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
    ASSERT_EQ(lines.size(), 1) << stderr_.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("入力した日記"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("家計簿の設定を保存できませんでした。"))) << lines[0].toStdString();
    EXPECT_TRUE(stderr_.contains(QStringLiteral("readonly")) || stderr_.contains(QStringLiteral("読み取り")))
        << stderr_.toStdString();
    EXPECT_TRUE(stderr_.contains(QStringLiteral("「破棄する」"))) << stderr_.toStdString();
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

} // namespace

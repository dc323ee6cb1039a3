// SIGTERM at each box of the start (the tidy's note, a book that cannot be
// opened, the list that could not be read for the start book, the chooser,
// the start book's password, the first book's name, the migration's
// question), sent to the program run as main runs it in a child
// copy of the test executable: the start ends there, with 0, opening no book
// and writing nothing into the list of books.
#include "AppFixture.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSqlQuery>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>

#include "app/PasswordModule.h"
#include "app/Startup.h"
#include "storage/MainModule.h"
#include "storage/UnfinishedBook.h"
#include "support/FailingReads.h"
#include "support/KillSweep.h"
#include "ui/main/MainWindow.h"

namespace {

// What fails in the child before its start: "startBookRead", the first read
// of the list of books by the look-up of the start book's row.
constexpr const char *FailingVar = "SIGNAL_AT_START_FAILING";

// Run by SQLite as each connection opens: the list opened for the start
// book's row (the start's step 4010, set just before that open) has its next
// read fail, once; the opens before it and after it read as a sound disk does.
int failTheStartBooksLookup(sqlite3 *, const char **, const void *)
{
    static bool armed = false;
    if (!armed && MainModule::errpoint == 4010) {
        armed = true;
        EXPECT_TRUE(FailingReads::ArmFile(TomekariApp::GetAppPrefs(), 1));
    }
    return SQLITE_OK;
}

// The start's first dialog runs for real, its loop running till something
// ends it; "ready" is said once it runs, with its title and its words.
KILL_SWEEP_COMMAND(StartEndedAtItsFirstBox)
{
    bool windowShown = false;
    const bool failing = qgetenv(FailingVar) == "startBookRead";
    static long long readsAtTheBox = -1;
    if (failing) {
        // The failing layer in place, nothing failing yet.
        EXPECT_TRUE(FailingReads::ArmFile(TomekariApp::GetAppPrefs(), 0));
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&failTheStartBooksLookup));
    }
    Kit::Script::begin();
    Kit::Script::push([](QDialog &d) {
        QTimer::singleShot(0, [&d] {
            readsAtTheBox = FailingReads::Reads();
            QStringList words;
            for (const QLabel *l : d.findChildren<QLabel *>())
                words << l->text();
            std::printf("ready %s %s\n", qUtf8Printable(d.metaObject()->className()), qUtf8Printable(words.join(u' ')));
            std::fflush(stdout);
        });
        return d.exec();
    });
    // A day page shown at any moment of the run is a book opened.
    QTimer::singleShot(0, [&windowShown] { windowShown = MainWindow::current() != nullptr; });
    const int rc = Startup::run(*qApp);
    // The start ended at the box: the chooser that follows it never read
    // the list (a chooser turned down by the end leaves nothing else seen).
    if (failing) {
        EXPECT_EQ(FailingReads::Failed(), 1);
        EXPECT_EQ(FailingReads::Reads(), readsAtTheBox) << "the list was read after the box";
    }
    std::printf("ended %d %s\n", rc, windowShown || MainWindow::current() ? "opened" : "none");
    std::fflush(stdout);
}

class SignalAtStartTest : public AppTest {
protected:
    void TearDown() override
    {
        endChild(child_);
        AppTest::TearDown();
    }

    static void startWith(qint64 book)
    {
        App.AppKidouji = book > 0 ? 1 : 0;
        App.AppKidouKakeiboID = book;
        App.SaveAppPrefs();
        resetApp();
    }

    // Every book's last-opened time, as the list holds it.
    static QStringList lastOpened()
    {
        QStringList times;
        if (!QFileInfo::exists(TomekariApp::GetAppPrefs()))
            return times;
        operationDB::OpenAppDB();
        {
            QSqlQuery q(operationDB::AppDB);
            EXPECT_TRUE(q.exec(QStringLiteral(
                "SELECT KakeiboFileName, IFNULL(KakeiboLastOpenNitiji, '') FROM KakeiboList ORDER BY KakeiboID")));
            while (q.next())
                times << q.value(0).toString() + u'=' + q.value(1).toString();
        }
        operationDB::CloseAppDB();
        return times;
    }

    // Every file below the special folders with its bytes.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            out.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unread)"));
        }
        return out;
    }

    QProcess child_;
};

// Each box of the start, set up to be the start's first dialog: SIGTERM
// while it is up ends the program with 0; no book was opened, no file
// changed from the moment the box came up (the list of books byte for byte),
// and no book's last-opened time is written.
TEST_F(SignalAtStartTest, ASignalAtEachBoxOfTheStartEndsTheStartThere)
{
    const struct {
        const char *name;
        std::function<void()> prepare;
        QStringList env = {};
        QString box = {}; // words the box must hold, when given
    } cases[] = {
        {"the tidy's note",
         [] {
             addBook(1, QStringLiteral("A"), 1);
             addBook(2, QStringLiteral("B"), 2);
             QFile f(operationDB::UnfinishedMarkPath(QStringLiteral("Kakeibo_0002")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QStringLiteral("B").toUtf8());
             f.close();
             startWith(1);
         }},
        {"a start book that is no book",
         [] {
             addBook(1, QStringLiteral("A"), 1);
             addBook(2, QStringLiteral("B"), 2);
             QFile f(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray("random bytes, no database ").repeated(300));
             f.close();
             startWith(1);
         }},
        {"the list that could not be read for the start book",
         [] {
             addBook(1, QStringLiteral("A"), 1);
             addBook(2, QStringLiteral("B"), 2);
             startWith(1);
         },
         {QString::fromLatin1(FailingVar) + QStringLiteral("=startBookRead")},
         QStringLiteral("起動時に開く家計簿を確かめられませんでした。")},
        {"the chooser",
         [] {
             addBook(1, QStringLiteral("A"), 1);
             startWith(0);
         }},
        {"the start book's password",
         [] {
             addBook(1, QStringLiteral("A"), 1);
             ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
             ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("pw")));
             operationDB::CloseKakeiboDB();
             startWith(1);
         }},
        {"the first book's name", [] {}},
        {"the migration's question",
         [] {
             const QString old = QDir(TomekariApp::GetTomekari2Folder()).filePath(QStringLiteral("A/prefs/Items"));
             QDir().mkpath(QFileInfo(old).absolutePath());
             QFile f(old);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray("\x00\x00\x01"
                                "a",
                                4));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        ASSERT_NO_FATAL_FAILURE(c.prepare());

        ASSERT_TRUE(KillSweep::StartChild(child_, "StartEndedAtItsFirstBox", root(), c.env));
        QByteArray out;
        while (!out.contains("ready") && child_.waitForReadyRead(60000))
            out += child_.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready")) << out.toStdString() << child_.readAllStandardError().toStdString();
        const QMap<QString, QByteArray> atTheBox = files();
        const QStringList openedAtTheBox = lastOpened();

        ::kill(pid_t(child_.processId()), SIGTERM);
        ASSERT_TRUE(child_.waitForFinished(60000));
        out += child_.readAllStandardOutput();
        const QString err = QString::fromUtf8(child_.readAllStandardError());
        EXPECT_EQ(child_.exitStatus(), QProcess::NormalExit);
        // 87: an expectation of the child's failed.
        EXPECT_EQ(child_.exitCode(), 0) << out.toStdString() << err.toStdString();
        if (!c.box.isEmpty())
            EXPECT_TRUE(QString::fromUtf8(out).contains(c.box)) << out.toStdString();
        EXPECT_TRUE(out.contains("ended 0 none")) << out.toStdString() << err.toStdString();
        EXPECT_EQ(files(), atTheBox) << err.toStdString();
        EXPECT_EQ(lastOpened(), openedAtTheBox);
        EXPECT_FALSE(err.contains(QStringLiteral("トメカリ: "))) << err.toStdString();
    }
}

} // namespace

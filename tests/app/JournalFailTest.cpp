// A journal the system refuses to make as a command begins to write (a disk
// error, a full disk): the command's one box says what failed in the words
// of that failure, not that the folder cannot be written, and the command
// did not happen.
#include "AppFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "app/KakeiboKanriWindow.h"
#include "app/NewBook.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "storage/UnfinishedBook.h"
#include "support/BrokenRead.h"
#include "support/FailingJournal.h"
#include "support/KillSweep.h"
#include "support/ShownBoxes.h"
#include "ui/kit/ListBox.h"

namespace {

const QString kFolderWords = QStringLiteral("フォルダに書き込めない");

struct Failure {
    const char *name;
    int error;
    QString words;
};

const Failure kFailures[] = {
    {"a disk error", EIO, QStringLiteral("ディスクの読み書きでエラーが起きました")},
    {"a full disk", ENOSPC, QStringLiteral("ディスクの空きがなくなったため書き込めません")},
};

const char *const ErrorVar = "TOMEKARI_JOURNAL_ERROR";

} // namespace

// The program as main runs it on its start book, a setting changed, and the
// next journal under the data folder refused with the error its environment
// names; then ended from outside. After its end, the journals it refused.
KILL_SWEEP_COMMAND(EndedWithAJournalRefused)
{
    const int error = qgetenv(ErrorVar).toInt();
    QTimer::singleShot(0, [error] {
        App.MisaiCheckNisuu = 77;
        EXPECT_TRUE(FailingJournal::Arm(TomekariApp::GetTomekariFolder(), error));
        std::printf("ready\n");
        std::fflush(stdout);
    });
    const int rc = Startup::run(*qApp);
    std::printf("ended %d refused %lld\n", rc, FailingJournal::Refused());
    std::fflush(stdout);
}

namespace {

class JournalFailTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Kit::windows();
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, QStringLiteral("B"), 2);
        addBook(3, QStringLiteral("C"), 3, 1);
    }
    void TearDown() override
    {
        FailingJournal::Disarm();
        if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
            w->CancelBtn->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        AppTest::TearDown();
    }

    // The boxes shown since the last look, each its text and its reason.
    static QStringList boxes() { return ShownBoxes::thisTurnWithReasons(u'\n'); }
};

// 非表示 and 完全に削除 in 家計簿管理 write the list of books: its journal
// refused, the book is neither hidden nor deleted, said once as the disk's
// failure.
TEST_F(JournalFailTest, HideAndDeleteInTheManagementWindowSayWhatFailed)
{
    App.UserName = QStringLiteral("Kakeibo_0001");
    ASSERT_TRUE(App.LogIn());
    const QStringList rows = bookRows();
    const struct {
        const char *name;
        QString file;
        QPushButton *KakeiboKanriWindow::*button;
        QString notDone;
    } commands[] = {
        {"非表示", QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn,
         QStringLiteral("家計簿「B」を非表示にできませんでした。")},
        {"完全に削除", QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::delPermBtn,
         QStringLiteral("家計簿「C」を削除できませんでした。")},
    };
    for (const auto &c : commands) {
        for (const Failure &f : kFailures) {
            SCOPED_TRACE(std::string(c.name) + ", " + f.name);
            Platform::recordedMessages().clear();
            Platform::trashedPaths().clear();
            KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
            w.MakeList(true);
            for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
                if (w.SelectListBox->Cell(r, 2) == c.file)
                    w.SelectListBox->setListIndex(r);
            ASSERT_EQ(w.SelectListBox->Cell(w.SelectListBox->ListIndex(), 2), c.file);
            Platform::scriptedQuestionAnswers() = {1};
            boxes();
            {
                FailingJournal::Guard sound;
                ASSERT_TRUE(FailingJournal::Arm(TomekariApp::GetTomekariFolder(), f.error));
                (w.*c.button)->click();
                QCoreApplication::processEvents();
                EXPECT_EQ(FailingJournal::Refused(), 1);
            }
            const QStringList said = boxes();
            ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
            EXPECT_TRUE(said[0].startsWith(c.notDone + u'\n' + f.words)) << said[0].toStdString();
            EXPECT_FALSE(said[0].contains(kFolderWords)) << said[0].toStdString();
            // Nothing happened: the list as before, every book's folder there.
            EXPECT_EQ(bookRows(), rows);
            EXPECT_TRUE(Platform::trashedPaths().isEmpty());
            EXPECT_TRUE(QFileInfo(dataPath(c.file)).isDir());
            EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
            EXPECT_TRUE(operationDB::VededDB.isOpen());
            w.CancelBtn->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The start's tidy takes a book cut short out of the list: its journal
// refused, the book stays marked and out of reach, said once with the
// disk's failure, and the start goes on into the start book.
TEST_F(JournalFailTest, TheStartsTidySaysWhatFailed)
{
    const QString marked = QStringLiteral("Kakeibo_0002");
    for (const Failure &f : kFailures) {
        SCOPED_TRACE(f.name);
        {
            QFile mark(operationDB::UnfinishedMarkPath(marked));
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
            const QHash<QString, QString> making = NewBook::MakingRecord();
            mark.write(operationDB::UnfinishedMarkBytes(QStringLiteral("B"), &making));
        }
        const QStringList rows = bookRows();
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = 1;
        App.SaveAppPrefs();
        resetApp();
        boxes();
        Kit::Script::begin();
        Startup::Status status;
        {
            FailingJournal::Guard sound;
            ASSERT_TRUE(FailingJournal::Arm(TomekariApp::GetTomekariFolder(), f.error));
            status = Startup::start();
            QCoreApplication::processEvents();
            EXPECT_EQ(FailingJournal::Refused(), 1);
        }
        EXPECT_EQ(status, Startup::Status::Running);
        const QStringList said = boxes();
        ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("作成の途中で終わった家計簿を片付けられませんでした。")))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(u'\n' + f.words)) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(kFolderWords)) << said[0].toStdString();
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
        endSession();
        // Not tidied: the book cut short is as it was, still marked.
        EXPECT_EQ(bookRows(), rows);
        EXPECT_TRUE(QFileInfo(dataPath(marked)).isDir());
        EXPECT_TRUE(operationDB::IsUnfinishedBook(marked));
    }
}

// 一覧を作り直す in the start's chooser builds the new list in a work
// folder: the new file's journal refused, the list stays as it was, said
// once with the disk's failure.
TEST_F(JournalFailTest, TheChoosersRemakeOfTheListSaysWhatFailed)
{
    // A list with a damaged page the chooser cannot read to its end.
    operationDB::OpenAppDB();
    {
        QSqlQuery q(operationDB::AppDB);
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                  "INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                                  "KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                                  "SELECT i, printf('Kakeibo_%04d', i), '本' || i, i, '20240101090000', 1, "
                                  "printf('%.100c', 'm') FROM n")));
        ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::AppDB, QStringLiteral("KakeiboList")));
    }
    operationDB::CloseAppDB();
    const QString listFile = dataPath(QStringLiteral("TomekariPrefs.sqlite"));
    const QByteArray list = fileBytes(listFile);
    for (const Failure &f : kFailures) {
        SCOPED_TRACE(f.name);
        resetApp();
        Platform::recordedMessages().clear();
        QStringList said;
        bool offersWayBack = false;
        Kit::Script::begin();
        Kit::Script::push([&](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w)
                return d.result();
            boxes();
            {
                FailingJournal::Guard sound;
                EXPECT_TRUE(FailingJournal::Arm(TomekariApp::GetTomekariFolder(), f.error));
                w->RemakeBtn->click();
                QCoreApplication::processEvents();
                EXPECT_EQ(FailingJournal::Refused(), 1);
            }
            said = boxes();
            offersWayBack = w->RemakeBtn->isVisibleTo(w);
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Quit);
        said += boxes();
        ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(u'\n' + f.words)) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(kFolderWords)) << said[0].toStdString();
        // Not made anew: the damaged list as it was, its way back offered.
        EXPECT_TRUE(offersWayBack);
        EXPECT_EQ(fileBytes(listFile), list);
        EXPECT_TRUE(QDir(dataPath(QString()))
                        .entryList({QStringLiteral("TomekariPrefs.sqlite.damaged-*")}, QDir::Files)
                        .isEmpty());
        App.Event_Close();
    }
}

// SIGTERM with a setting of the book changed: the end's store of it meets
// the refused journal, and the standard error says once what failed in the
// disk's words.
TEST_F(JournalFailTest, ASignalsEndSaysWhatFailedOnTheStandardError)
{
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    resetApp();
    for (const Failure &f : kFailures) {
        SCOPED_TRACE(f.name);
        QProcess child;
        ASSERT_TRUE(KillSweep::StartChild(child, "EndedWithAJournalRefused", root(),
                                          {QString::fromLatin1(ErrorVar) + u'=' + QString::number(f.error)}));
        QByteArray out;
        while (!out.contains("ready") && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        if (!out.contains("ready"))
            endChild(child);
        ASSERT_TRUE(out.contains("ready")) << out.toStdString() << child.readAllStandardError().toStdString();
        ::kill(pid_t(child.processId()), SIGTERM);
        if (!child.waitForFinished(20000))
            endChild(child);
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        out += child.readAllStandardOutput();
        const QString err = QString::fromUtf8(child.readAllStandardError());
        EXPECT_TRUE(out.contains("ended 0 refused 1")) << out.toStdString() << err.toStdString();
        // One box said in the program's name, its lines up to a blank one.
        ASSERT_EQ(err.count(QStringLiteral("トメカリ: ")), 1) << err.toStdString();
        const qsizetype at = err.indexOf(QStringLiteral("トメカリ: "));
        const QString box = err.mid(at, err.indexOf(QStringLiteral("\n\n"), at) - at);
        EXPECT_TRUE(box.startsWith(QStringLiteral("トメカリ: 家計簿の設定を保存できませんでした。")))
            << err.toStdString();
        EXPECT_TRUE(box.contains(u'\n' + f.words)) << err.toStdString();
        EXPECT_FALSE(box.contains(kFolderWords)) << err.toStdString();
    }
}

} // namespace

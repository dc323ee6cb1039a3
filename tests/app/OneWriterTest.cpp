// One running copy writes a book at a time: another process of the program
// that opened book A first (as a start opens it) holds it, so that this copy
// opens A read-only, says so once, refuses every command that would write in
// one box naming the other copy, and writes again once opened anew after the
// other has left (ended, or killed). Two copies opening A at the same instant:
// one writes.
#include "InstalledAppFixture.h"
#include "BookManagementPress.h"
#include "EntryMade.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <memory>

#include "app/InstanceLock.h"
#include "app/KakeiboKanriWindow.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "core/SiharaiModule.h"
#include "storage/BookWriterLock.h"
#include "support/KillSweep.h"
#include "support/Watchdog.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/payments/SiharaiMisaiWindow.h"
#include "ui/main/MainOpeners.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/settings/SettingWindow.h"

namespace {

const char *const QuitVar = "TOMEKARI_ONE_WRITER_QUIT";
const char *const GoVar = "TOMEKARI_ONE_WRITER_GO";

} // namespace

// The program as main runs it on A, started once the go file is there (at
// once without one): it says whether it writes A, then quits (終了) the
// moment the quit file is there.
KILL_SWEEP_COMMAND(OneWriterCopy)
{
    const QString go = QString::fromLocal8Bit(qgetenv(GoVar));
    const QString quit = QString::fromLocal8Bit(qgetenv(QuitVar));
    while (!go.isEmpty() && !QFileInfo::exists(go))
        QThread::usleep(200);
    QTimer poll;
    QTimer::singleShot(0, [&] {
        Platform::setMessageService(nullptr);
        Platform::scriptedQuestionAnswers() = {2, 2, 2};
        std::printf(BookWriterLock::HeldElsewhere() ? "ready reader\n" : "ready writer\n");
        std::fflush(stdout);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!QFileInfo::exists(quit))
                return;
            poll.stop();
            Kit::menus().choose(QStringLiteral("FileQuit"));
        });
        poll.start(2);
    });
    Startup::run(*qApp);
}

namespace {

// Another copy of the program on A, in a process of its own.
class OtherProgram {
public:
    OtherProgram(const QString &root, const QString &name, const QString &go = QString())
        : quit_(QDir(root).filePath(QStringLiteral("quit-") + name))
    {
        QFile::remove(quit_);
        started_ = KillSweep::StartChild(
            child_, "OneWriterCopy", root,
            {QString::fromLatin1(QuitVar) + u'=' + quit_, QString::fromLatin1(GoVar) + u'=' + go});
    }
    ~OtherProgram()
    {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished();
        }
    }
    bool started() const { return started_; }
    // "writer" or "reader" once it has A open; empty where it ended first.
    QString role()
    {
        while (!out_.contains('\n') && child_.state() != QProcess::NotRunning && Watchdog::StillWorking()) {
            child_.waitForReadyRead(50);
            out_ += child_.readAllStandardOutput();
        }
        out_ += child_.readAllStandardOutput();
        const int at = out_.indexOf("ready ");
        return at < 0 ? QString() : QString::fromUtf8(out_.mid(at + 6)).section(u'\n', 0, 0);
    }
    // 終了, and its end awaited: whether it ended as a quit ends.
    bool quit()
    {
        QFile(quit_).open(QIODevice::WriteOnly);
        while (child_.state() != QProcess::NotRunning && !child_.waitForFinished(100) && Watchdog::StillWorking()) {
        }
        return child_.state() == QProcess::NotRunning && child_.exitStatus() == QProcess::NormalExit &&
               child_.exitCode() == 0;
    }
    void killHard()
    {
        ::kill(pid_t(child_.processId()), SIGKILL);
        child_.waitForFinished();
    }
    QString errors() { return QString::fromUtf8(child_.readAllStandardError()); }

private:
    QProcess child_;
    QString quit_;
    QByteArray out_;
    bool started_ = false;
};

class OneWriterTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addBook(2, QStringLiteral("B"), 2);
        addBook(3, QStringLiteral("C"), 3, 1);
    }
    void TearDown() override
    {
        BookWriterLock::SetLockLook(nullptr);
        InstanceLock::SetLooks(nullptr, nullptr);
        if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
            w->CancelBtn->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstalledAppTest::TearDown();
    }

    // This copy started as main starts it, on A.
    void startHere()
    {
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
    }

    // A statement run on A's file before any copy has it open.
    static void execInA(const QString &sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("put in A"));
            db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("put in A"));
    }

    static qint64 count(const QString &table)
    {
        return valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                       QStringLiteral("SELECT COUNT(*) FROM ") + table)
            .toLongLong();
    }

    static void press(const QString &file, QPushButton *KakeiboKanriWindow::*button) { PressOnBook(file, button); }

    static QString heldWords()
    {
        return QStringLiteral("家計簿「A」は、ほかに起動しているトメカリで開いているため、読み取り専用で開きました。") +
               QChar(13) +
               QStringLiteral("ここで変更したことは、そのトメカリで家計簿を閉じたあとに、「家計簿の切替」でこの"
                              "家計簿を選んで開き直すまで保存されません。");
    }
};

TEST_F(OneWriterTest, ABookAnotherCopyWritesOpensReadOnlyAndEveryWriteIsRefusedInOneBox)
{
    // A card payment still to be made, for 支払日変更.
    execInA(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                           "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                           "VALUES (20240410, 4, 1, 3000, 2, 1, 3000, '', 1)"));
    execInA(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                           "SiharaiKingaku, SiharaiSumi) VALUES (1, 20991210, 1, 2, 3000, 0)"));
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    startHere();
    EXPECT_TRUE(BookWriterLock::HeldElsewhere());
    EXPECT_TRUE(operationDB::OpenedReadOnly());
    EXPECT_EQ(shownMessages(), QStringList{heldWords()});
    EXPECT_TRUE(MainWindow::current()->windowTitle().contains(QStringLiteral("読み取り専用")));
    // No key press takes the writer's role behind the user's back.
    EXPECT_FALSE(operationDB::ReopenForWriting());
    EXPECT_TRUE(operationDB::OpenedReadOnly());

    const qint64 entries = count(QStringLiteral("VededData"));
    const QString budgets = valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                                    QStringLiteral("SELECT COUNT(*) || '/' || TOTAL(Yosangaku) FROM Yosan"));
    const QStringList rows = bookRows();
    const QString refused = QStringLiteral("ほかに起動しているトメカリで開いているため、読み取り専用です");
    const bool gaika = App.Gaika;
    const struct {
        const char *name;
        std::function<void()> command;
        bool asks; // its question comes before its write
    } commands[] = {
        {"記帳", [] { MakeEntry(QStringLiteral("1500")); }, false},
        {"↓", [] { press(QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::BtnDown); }, false},
        {"非表示", [] { press(QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn); }, false},
        {"完全に削除", [] { press(QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::delPermBtn); }, false},
        {"名前の変更", [] { App.DoChangeName(); }, false},
        {"補助単位",
         [] {
             MainOpeners::openers().openSetting();
             ASSERT_TRUE(SettingWindow::current());
             Platform::scriptedQuestionAnswers() = {1};
             SettingWindow::current()->PBSyousuuHenkou->click();
             Platform::scriptedQuestionAnswers().clear();
             delete SettingWindow::current();
         },
         true},
        {"支払日変更",
         [] {
             SiharaiModule::OpenSiharaiMisai();
             SiharaiMisaiWindow *w = SiharaiMisaiWindow::current();
             ASSERT_TRUE(w);
             w->LBMisaiSummary->setListIndex(0);
             ASSERT_EQ(w->LBMisaiMeisai->ListCount(), 1);
             w->LBMisaiMeisai->setCellCheck(0, 4, true);
             w->dateEF(0)->setText(QStringLiteral("2099"));
             w->dateEF(1)->setText(QStringLiteral("12"));
             w->dateEF(2)->setText(QStringLiteral("20"));
             w->PMHenkouSisan->setListIndex(2);
             Platform::scriptedQuestionAnswers() = {1};
             w->PBSiharaibiHenkou_Action();
             Platform::scriptedQuestionAnswers().clear();
             w->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         true},
        {"年の予算",
         [] {
             MainOpeners::openers().openNenYosan(2024);
             auto *w = qobject_cast<NenkeiWindow *>(Kit::windows().front());
             ASSERT_TRUE(w);
             // The whole year of 食費, spread over its months.
             w->NYosanLB_CellClick(1, 17);
             Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("12000"), QStringLiteral("OK")));
             w->NYosanLB_CellClick(1, 17);
             EXPECT_EQ(Kit::Script::end(), 0);
             Kit::Script::begin();
             w->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         true},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        c.command();
        ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        const Platform::MessageRecord &box = Platform::recordedMessages().value(0);
        EXPECT_TRUE((box.message + box.explanation).contains(refused))
            << (box.message + u'|' + box.explanation).toStdString();
        // Refused before anything is asked.
        if (!c.asks)
            EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        EXPECT_EQ(App.Gaika, gaika);
        EXPECT_EQ(count(QStringLiteral("VededData")), entries);
        EXPECT_EQ(valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                          QStringLiteral("SELECT COUNT(*) || '/' || TOTAL(Yosangaku) FROM Yosan")),
                  budgets);
        EXPECT_EQ(valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                          QStringLiteral("SELECT SiharaiHiduke || '/' || SiharaiSisanID FROM SiharaiMisai")),
                  QStringLiteral("20991210/2"));
        EXPECT_EQ(bookRows(), rows);
    }
    EXPECT_TRUE(QFileInfo::exists(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0003"))));
    Platform::scriptedQuestionAnswers().clear();
    EXPECT_TRUE(other.quit()) << other.errors().toStdString();
}

// A recurring entry due at the login: the copy that writes the book posts it
// (here it is not asked to), the read-only copy posts nothing and says so once.
TEST_F(OneWriterTest, TheRecurringPostingsOfAHeldBookAreLeftToItsWriter)
{
    execInA(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                           "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, JikaiNengetu, Sakujo) "
                           "VALUES (1, 0, 4, 1, 10, 1, 1, 10, 202401, 0)"));
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    startHere();
    ASSERT_TRUE(BookWriterLock::HeldElsewhere());
    ASSERT_EQ(shownMessages().size(), 2) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(shownMessages().value(0), heldWords());
    EXPECT_TRUE(shownMessages().value(1).startsWith(
        QStringLiteral("毎月の記帳で、記帳日の到来したものがありますが、記帳しませんでした。")))
        << shownMessages().value(1).toStdString();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(count(QStringLiteral("VededData")), 0);
    EXPECT_EQ(valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                      QStringLiteral("SELECT JikaiNengetu FROM Teiki")),
              QStringLiteral("202401"));
    EXPECT_TRUE(other.quit()) << other.errors().toStdString();
}

TEST_F(OneWriterTest, TheDiaryTypedOnAHeldBookIsStoredOnceOpenedAgainAfterTheOtherLeft)
{
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    startHere();
    MainWindow &mw = *MainWindow::current();
    const qint64 day = DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
    Platform::recordedMessages().clear();
    mw.NikkiField->setPlainText(QStringLiteral("留守中の日記"));
    // Page moves away from the day and back: the held state was said at
    // the open, and is not said again at each move.
    for (int move = 0; move < 2; ++move) {
        mw.SaveDiary();
        DateModule::NowPagedate.addDays(1);
        mw.LoadDayFile();
        mw.SaveDiary();
        DateModule::NowPagedate.addDays(-1);
        mw.LoadDayFile();
    }
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_EQ(count(QStringLiteral("Diary")), 0);
    EXPECT_EQ(mw.NikkiField->toPlainText(), QStringLiteral("留守中の日記"));

    ASSERT_TRUE(other.quit()) << other.errors().toStdString();
    // The switch to the very book opens it afresh: this copy writes now.
    Platform::recordedMessages().clear();
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0001"));
    ASSERT_TRUE(MainWindow::current());
    for (const auto &q : Platform::recordedQuestions())
        ADD_FAILURE() << "asked: " << q.message.toStdString();
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_FALSE(BookWriterLock::HeldElsewhere());
    EXPECT_FALSE(operationDB::OpenedReadOnly());
    EXPECT_FALSE(MainWindow::current()->windowTitle().contains(QStringLiteral("読み取り専用")));
    EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("留守中の日記"));
    EXPECT_TRUE(MainWindow::current()->SaveDiary()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                      QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day)),
              QStringLiteral("留守中の日記"));
}

TEST_F(OneWriterTest, ACopyEndedOrKilledLeavesTheBookToTheNextOpen)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed -9" : "ended");
        {
            OtherProgram other(root(), QStringLiteral("a"));
            ASSERT_TRUE(other.started());
            ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
            if (killed)
                other.killHard();
            else
                ASSERT_TRUE(other.quit()) << other.errors().toStdString();
        }
        startHere();
        EXPECT_FALSE(BookWriterLock::HeldElsewhere());
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_FALSE(shownMessages().join(u'|').contains(QStringLiteral("読み取り専用")));
        const qint64 entries = count(QStringLiteral("VededData"));
        MakeEntry(QStringLiteral("1500"));
        EXPECT_EQ(count(QStringLiteral("VededData")), entries + 1);
        endSession();
    }
}

TEST_F(OneWriterTest, TwoCopiesOpeningOneBookAtTheSameInstantMakeOneWriter)
{
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        const QString go = QDir(root()).filePath(QStringLiteral("go%1").arg(round));
        OtherProgram first(root(), QStringLiteral("first%1").arg(round), go);
        OtherProgram second(root(), QStringLiteral("second%1").arg(round), go);
        ASSERT_TRUE(first.started() && second.started());
        QFile(go).open(QIODevice::WriteOnly);
        QStringList roles = {first.role(), second.role()};
        roles.sort();
        EXPECT_EQ(roles, (QStringList{QStringLiteral("reader"), QStringLiteral("writer")}))
            << first.errors().toStdString() << second.errors().toStdString();
        EXPECT_TRUE(first.quit());
        EXPECT_TRUE(second.quit());
    }
}

int failingLook(const char *, struct stat *)
{
    errno = EIO;
    return -1;
}

std::optional<QStringList> unlistable(const QString &)
{
    errno = EIO;
    return std::nullopt;
}

TEST_F(OneWriterTest, ALockThatCannotBeLookedAtCountsAsHeldElsewhere)
{
    // The book's own lock: opened read-only, with the reason.
    BookWriterLock::SetLockLook(&failingLook);
    startHere();
    EXPECT_TRUE(BookWriterLock::HeldElsewhere());
    EXPECT_TRUE(operationDB::OpenedReadOnly());
    ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shownMessages().value(0).startsWith(
        QStringLiteral("家計簿「A」は、ほかに起動しているトメカリで開いているかどうかを確かめられなかったため（")))
        << shownMessages().value(0).toStdString();
    EXPECT_TRUE(shownMessages().value(0).contains(QStringLiteral("読み取り専用で開きました。")));
    endSession();
    BookWriterLock::SetLockLook(nullptr);

    // Another book's lock, or another instance's: the book management
    // window neither hides nor deletes it, and says why.
    startHere();
    ASSERT_FALSE(BookWriterLock::HeldElsewhere());
    const QStringList rows = bookRows();
    const struct {
        const char *name;
        InstanceLock::EntryLook entry;
        InstanceLock::FolderList list;
        bool bookLock;
    } looks[] = {
        {"the book's lock", nullptr, nullptr, true},
        {"an instance's lock", &failingLook, nullptr, false},
        {"the locks' folder", nullptr, &unlistable, false},
    };
    // An instance's lock there to be looked at.
    const QString lock = QDir(QFileInfo(TomekariApp::GetTomekariFolder()).absolutePath())
                             .filePath(QStringLiteral(".Tomekari-4242-00000000000000ab.lock"));
    QFile(lock).open(QIODevice::WriteOnly);
    for (const auto &l : looks) {
        SCOPED_TRACE(l.name);
        BookWriterLock::SetLockLook(l.bookLock ? &failingLook : nullptr);
        InstanceLock::SetLooks(l.entry, l.list);
        for (const auto &[file, button] :
             {std::pair{QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn},
              std::pair{QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::delPermBtn}}) {
            Platform::recordedMessages().clear();
            Platform::recordedQuestions().clear();
            press(file, button);
            ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
            EXPECT_TRUE(shownMessages().value(0).startsWith(
                QStringLiteral("家計簿「") + (button == &KakeiboKanriWindow::deleteBtn ? u'B' : u'C') +
                QStringLiteral("」は、ほかに起動しているトメカリで開いているかどうかを確かめられなかったため（")))
                << shownMessages().value(0).toStdString();
            EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
            EXPECT_EQ(bookRows(), rows);
            EXPECT_TRUE(QFileInfo::exists(operationDB::KakeiboDBFile(file)));
        }
    }
    BookWriterLock::SetLockLook(nullptr);
    InstanceLock::SetLooks(nullptr, nullptr);
    QFile::remove(lock);
}

} // namespace

namespace {

// A book whose file SQLite opens read-only (its header's write version above
// 2, as the tests run as the superuser): the page moves away from days whose
// diary was typed say the book's state once for its opening, not at each.
TEST_F(OneWriterTest, AReadOnlyBookSaysItsStateOnceNotAtEachPageMove)
{
    {
        QFile f(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x03", 1) == 1);
    }
    startHere();
    ASSERT_TRUE(operationDB::OpenedReadOnly());
    ASSERT_FALSE(BookWriterLock::HeldElsewhere());
    MainWindow &mw = *MainWindow::current();
    Platform::recordedMessages().clear();
    for (const QString &text : {QStringLiteral("一日目"), QStringLiteral("二日目")}) {
        mw.NikkiField->setPlainText(text);
        mw.SaveDiary();
        DateModule::NowPagedate.addDays(1);
        mw.LoadDayFile();
    }
    EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    Platform::scriptedQuestionAnswers() = {2, 2};
    endSession();
    Platform::scriptedQuestionAnswers().clear();
    QFile f(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x01", 1) == 1);
}

} // namespace

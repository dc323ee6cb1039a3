// The start with each read of the start book, or of the list of books,
// failing once in turn: the start opens the book as a sound disk does, or
// says one box and offers the chooser; a book whose opening or check failed
// is never opened, and the book menu never reads "---" for a list that could
// not be read.
#include "AppFixture.h"

#include <QPushButton>
#include <functional>
#include <limits>

#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "platform/Clock.h"
#include "storage/UnfinishedBook.h"
#include "support/BrokenRead.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "support/ShownBoxes.h"
#include "support/UnwritableBook.h"
#include "ui/kit/Menus.h"

namespace {

const QString kBook1 = QStringLiteral("Kakeibo_0001");

// The start as Startup::run runs it: the event loop turns only for a start
// that goes on. A start that ends is the program's end, and a box that would
// wait for a turn of the loop never reaches the user: such a box fails the
// test and is not counted among those shown. A start whose reads failed
// says why before it ends.
void startAsTheProgramDoes()
{
    const Startup::Status s = Startup::start();
    if (s == Startup::Status::Running) {
        QCoreApplication::processEvents();
        return;
    }
    QList<Platform::MessageRecord> &shown = Platform::recordedMessages();
    const qsizetype before = shown.size();
    QCoreApplication::processEvents();
    QStringList lost;
    for (qsizetype i = before; i < shown.size(); ++i)
        lost << shown[i].message;
    shown.resize(before);
    EXPECT_TRUE(lost.isEmpty()) << "shown only after the program ended: "
                                << lost.join(QStringLiteral("\n---\n")).toStdString();
    if (FailingReads::Failed() > 0)
        EXPECT_GT(before, 0) << "the start ended without a word";
}

class StartSweepTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, QStringLiteral("B"), 2);
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = 1;
        App.SaveAppPrefs();
        resetApp();
        appBytes_ = fileBytes(TomekariApp::GetAppPrefs());
        ASSERT_FALSE(appBytes_.isEmpty());
        Kit::windows();
        // The book the sweep puts back before every run.
        ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook1));
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        Kit::Script::begin();
        AppTest::TearDown();
    }

    // The chooser, when it comes up, is counted and quit with its "終了".
    static void quitTheChooser(int *shown)
    {
        Kit::Script::push([shown](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            if (!w) {
                d.reject();
                return d.result();
            }
            ++*shown;
            w->CancelBtn->click();
            return d.result();
        });
    }

    // What fails from the nth read on: the start book's reads, or those of
    // every database file of the data folder (the list of books and the
    // books in their folders), counted together, as a whole disk fails.
    using Arming = std::function<::testing::AssertionResult(long long n)>;
    static Arming theStartBook()
    {
        return [](long long n) { return FailingReads::ArmFile(operationDB::KakeiboDBFile(kBook1), n, true); };
    }
    static Arming theWholeDisk()
    {
        return [](long long n) { return FailingReads::ArmFolderTree(TomekariApp::GetTomekariFolder(), n, true); };
    }

    // The start book's file as it was before a run, open again.
    static void putBackTheBook(const QByteArray &bytes)
    {
        const QString book = operationDB::KakeiboDBFile(kBook1);
        operationDB::CloseKakeiboDB();
        QFile::remove(book + QStringLiteral("-journal"));
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook1));
    }

    // The reads `c` makes of what `arm` arms, on a sound disk; the book is
    // put back after it.
    static long long readsOf(ReadSweep::Command &c, const Arming &arm)
    {
        const QByteArray bytes = fileBytes(operationDB::KakeiboDBFile(kBook1));
        c.setUp();
        long long reads = 0;
        {
            FailingReads::Guard sound;
            EXPECT_TRUE(arm(std::numeric_limits<long long>::max()));
            c.run();
            reads = FailingReads::Reads();
        }
        c.tearDown();
        putBackTheBook(bytes);
        return reads;
    }

    // `c` run with the reads `arm` arms failing from each point on, up to
    // the first point past the last read of the run, which then goes as on a
    // sound disk and says nothing; every run that meets a failing read says
    // one box. `reads` is what the intact run read: the sweep goes at least
    // that far. `check` looks at each run's result. The book is put back as
    // it was after every run.
    template <typename Check>
    static void sweepReadsFromEachPointOn(ReadSweep::Command &c, long long reads, Check check,
                                          const Arming &arm = theStartBook())
    {
        const QString book = operationDB::KakeiboDBFile(kBook1);
        const QByteArray bytes = fileBytes(book);
        for (long long n = 1;; ++n) {
            c.setUp();
            Platform::recordedMessages().clear();
            long long failed = 0;
            {
                FailingReads::Guard sound;
                ASSERT_TRUE(arm(n));
                c.run();
                failed = FailingReads::Failed();
            }
            const QStringList boxes = ShownBoxes::thisTurn();
            const QString result = c.result();
            if (failed == 0) {
                EXPECT_GT(n, reads) << "no read failed from " << n << " on";
                EXPECT_TRUE(boxes.isEmpty())
                    << "past the last read, " << n << ": " << boxes.join(QStringLiteral("\n---\n")).toStdString();
            } else {
                EXPECT_EQ(boxes.size(), 1) << "reads from " << n << " on failing: " << result.toStdString() << "\n"
                                           << boxes.join(QStringLiteral("\n---\n")).toStdString();
            }
            check(n, result);
            c.tearDown();
            ASSERT_NO_FATAL_FAILURE(putBackTheBook(bytes));
            if (failed == 0)
                return;
            if (n > 2 * reads + 100) {
                ADD_FAILURE() << "reads still failing from " << n << " on, past twice the intact run's " << reads;
                return;
            }
        }
    }

    // The book in use: the day's entries and diary, a card whose payments
    // have come due, a recurring entry due this month, a template, a budget
    // and the memo opening by itself, so that every step of the login reads
    // the book.
    void putTheBookInUse()
    {
        DateValue now = DateValue::fromQDateTime(Platform::clock().now());
        const DateValue today = DateModule::JikanKirisute(now);
        const qint64 day = DateModule::Get8KetaFromDate(today).toLongLong();
        DateValue before = today;
        before.addDays(-40);
        ASSERT_TRUE(
            App.NyuryokuVededData(today, 4, 1, 800, 1, 1, 800, QStringLiteral("昼食"), 0, QString(), QString()));
        ASSERT_TRUE(
            App.NyuryokuVededData(today, 1, 1, 3000, 1, 2, 3000, QStringLiteral("引き出し"), 0, QString(), QString()));
        ASSERT_TRUE(
            App.NyuryokuVededData(before, 4, 2, 5000, 2, 1, 5000, QStringLiteral("カード"), 0, QString(), QString()));
        for (const QString &sql :
             {QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (%1, '晴れ')").arg(day),
              // The card's payment came due before today.
              QStringLiteral("UPDATE SiharaiMisai SET SiharaiHiduke = %1")
                  .arg(DateModule::Get8KetaFromDate(before).toLongLong()),
              QStringLiteral("INSERT INTO Teiki (TeikiID, KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                             "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                             "JikaiNengetu, Sakujo) VALUES (1, 1, 0, 4, 4, 7000, 1, 2, 7000, '携帯', 1, %1, 0)")
                  .arg(today.Year() * 100 + today.Month()),
              QStringLiteral("INSERT INTO Yokuaru (YokuaruID, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                             "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, Junban) "
                             "VALUES (1, 4, 1, 500, 1, 1, 500, 'コーヒー', 1)"),
              // The memo window opens by itself.
              QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'BoolNextOpenMemo'"),
              QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('BoolNextOpenMemo', '1')"),
              QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (%1, %2, 1, 30000)")
                  .arg(today.Year())
                  .arg(today.Month())}) {
            QSqlQuery q(operationDB::VededDB);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
        }
    }

    // The minus check of the book not made yet: the login counts the
    // entries it would correct.
    static void putTheMinusCheckPending()
    {
        for (const QString &sql : {
                 QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'intMinusHoseiV2'"),
                 QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('intMinusHoseiV2', '0')"),
             }) {
            QSqlQuery q(operationDB::VededDB);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
        }
    }

    // The start of the book in use, the recurring entry booked and the
    // payments due shown, as the login offers them.
    ReadSweep::Command startTheBookInUse()
    {
        ReadSweep::Command c = start();
        c.setUp = [setUp = c.setUp] {
            setUp();
            Platform::scriptedQuestionAnswers() = {1, 1};
        };
        // A failing login asks fewer.
        c.tearDown = [tearDown = c.tearDown] {
            tearDown();
            Platform::scriptedQuestionAnswers().clear();
        };
        return c;
    }

    // The start of the program from the start book's list, as the user
    // starts it, with the list of books as it was before the sweep.
    ReadSweep::Command start(std::function<QString()> failingFile = nullptr)
    {
        ReadSweep::Command c;
        c.setUp = [this] {
            operationDB::CloseKakeiboDB();
            operationDB::CloseAppDB();
            QFile f(TomekariApp::GetAppPrefs());
            QFile::remove(TomekariApp::GetAppPrefs() + QStringLiteral("-journal"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(appBytes_);
            f.close();
            resetApp();
            Kit::Script::begin();
            chooserShown_ = 0;
            quitTheChooser(&chooserShown_);
        };
        c.run = startAsTheProgramDoes;
        c.result = [this] {
            const MainWindow *mw = MainWindow::current();
            const bool shownMain = mw && mw->isVisible();
            return QStringList{App.UserName,
                               App.KakeiboName,
                               shownMain ? mw->windowTitle() : QStringLiteral("-"),
                               !App.UserName.isEmpty() && operationDB::VededDB.isOpen()
                                   ? QFileInfo(operationDB::VededDB.databaseName()).fileName()
                                   : QStringLiteral("-"),
                               App.QuitRequested ? QStringLiteral("quit") : QString(),
                               BookMenu::MSelectedKakeibo.join(u','),
                               chooserShown_ ? QStringLiteral("chooser") : QString()}
                .join(u'|');
        };
        // Nothing: no book open, the chooser offered and quit. (The failing
        // disk's arming opens the harness's book again, so an open connection
        // without a user is none.)
        c.nothing = [] { return QStringLiteral("||-|-|quit|---|chooser"); };
        c.tearDown = [] {
            if (!App.BooAtAppStart && !App.UserName.isEmpty())
                App.Event_Close();
            closeAllWindows();
            Kit::Script::begin();
            operationDB::CloseKakeiboDB();
            resetApp();
            // The sweep puts back the book it found open.
            ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook1));
        };
        c.failingFile = std::move(failingFile);
        return c;
    }

    QByteArray appBytes_;
    int chooserShown_ = 0;
};

const QString kIntact = QStringLiteral("Kakeibo_0001|A|vavir : A|Kakeibo_0001.sqlite||A,B|");

// The start book's own reads: a read that fails while the book is opened,
// its settings read or its columns checked opens nothing, says one box and
// offers the chooser. The steps after the book is open for use (a minus
// correction whose count fails, a day page, balances or account counts that
// cannot be read, a check of the due recurring entries or payments, the store
// of the login's notes in the book) are not the opening: the book stays open,
// and the step's failure is said once.
TEST_F(StartSweepTest, TheStartBookUnreadIsOneBoxAndTheChooser)
{
    ReadSweep::Command c = start();
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return result == kIntact && boxes.size() == 1 &&
               (boxes.first().startsWith(QStringLiteral("マイナス入力の補正が必要か確認できませんでした。")) ||
                boxes.first().startsWith(QStringLiteral("ページを表示できませんでした。")) ||
                boxes.first().startsWith(HanyoMessageModule::ReadBrokeOffMessage()) ||
                boxes.first().startsWith(QStringLiteral("残高を表示できませんでした。")) ||
                boxes.first().contains(
                    QStringLiteral("口座の数を読み込めなかったため、画面の配置を変えていません。")) ||
                boxes.first() == QStringLiteral("毎月の記帳を確認できませんでした。") ||
                boxes.first() == QStringLiteral("期日の到来した支払を確認できませんでした。") ||
                boxes.first().endsWith(QStringLiteral("の設定を保存できませんでした。")));
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, kIntact);
    EXPECT_GT(s.nothingRuns, 0);
}

// The list of books' reads: the start book's row, its name, the login's
// note and the book menu. One that fails before the book is open offers the
// chooser (whose own list may fail in turn, said in the same one box); one
// that fails while the book menu is made leaves the book open, says it once,
// and the menu lists the open book rather than "---".
TEST_F(StartSweepTest, TheListOfBooksUnreadIsOneBoxAndNeverDashes)
{
    ReadSweep::Command c = start([] { return TomekariApp::GetAppPrefs(); });
    // The book open and only the login's note of its opening time not
    // written: said once, the book in use.
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return (result == QStringLiteral("Kakeibo_0001|A|vavir : A|Kakeibo_0001.sqlite||A|") && boxes.size() == 1) ||
               (result == kIntact && boxes == QStringList{TomekariApp::OpeningNotRecordedMessage(false)});
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, kIntact);
    EXPECT_GT(s.nothingRuns, 0);
}

// A disk that fails every read of the start book from some point on: the
// first failure of the start is said, once; the steps after it that need
// what could not be read say nothing more, whether the book opened or the
// chooser came up in its place.
TEST_F(StartSweepTest, ReadsFailingFromSomePointOnSayOneBox)
{
    ReadSweep::Command c = start();
    ReadSweep::Summary s;
    c.alsoSound = [](const QString &, const QStringList &) { return true; };
    ASSERT_TRUE(ReadSweep::Sweep(c, &s));
    ASSERT_GT(s.reads, 10);
    sweepReadsFromEachPointOn(c, s.reads, [&c](long long n, const QString &result) {
        EXPECT_TRUE(result == kIntact || result == c.nothing()) << n << ": " << result.toStdString();
    });
}

// The same on a disk whose every read fails from some point on: the list of
// books and the book together. The first failure is said and the steps after
// it say nothing more: the book open, its book menu the book alone where the
// list could not be read for it; the chooser; or, where the list does not
// open for the chooser either, the start ended.
TEST_F(StartSweepTest, ReadsOfTheWholeDiskFailingFromSomePointOnSayOneBox)
{
    ASSERT_NO_FATAL_FAILURE(putTheMinusCheckPending());
    ReadSweep::Command c = start();
    const long long reads = readsOf(c, theWholeDisk());
    ASSERT_GT(reads, 10);
    sweepReadsFromEachPointOn(
        c, reads,
        [&c](long long n, const QString &result) {
            EXPECT_TRUE(result == kIntact || result == c.nothing() || result == QStringLiteral("||-|-|quit|---|") ||
                        result == QStringLiteral("Kakeibo_0001|A|vavir : A|Kakeibo_0001.sqlite||A|"))
                << n << ": " << result.toStdString();
        },
        theWholeDisk());
}

// The same on a book in use (putTheBookInUse): every point from which the
// reads fail says one box.
TEST_F(StartSweepTest, ReadsFailingFromSomePointOnABookInUseSayOneBox)
{
    ASSERT_NO_FATAL_FAILURE(putTheBookInUse());
    ReadSweep::Command c = startTheBookInUse();
    ReadSweep::Summary s;
    c.alsoSound = [](const QString &, const QStringList &) { return true; };
    ASSERT_TRUE(ReadSweep::Sweep(c, &s));
    ASSERT_GT(s.reads, 80);
    sweepReadsFromEachPointOn(c, s.reads, [](long long, const QString &) {});
}

// And on a whole disk failing under the book in use.
TEST_F(StartSweepTest, ReadsOfTheWholeDiskFailingFromSomePointOnABookInUseSayOneBox)
{
    ASSERT_NO_FATAL_FAILURE(putTheBookInUse());
    ASSERT_NO_FATAL_FAILURE(putTheMinusCheckPending());
    ReadSweep::Command c = startTheBookInUse();
    const long long reads = readsOf(c, theWholeDisk());
    ASSERT_GT(reads, 80);
    sweepReadsFromEachPointOn(
        c, reads, [](long long, const QString &) {}, theWholeDisk());
}

// One fault met by two steps of the login: a damaged page of the entries'
// index that the tidy of unused accounts reads for a hidden item without a
// name (said in the read box, which waits for the end of the turn, and the
// login goes on) and that the minus check's count then meets again. The
// login says the one box of its first failure, naming what could not be
// read; the check keeps quiet and stays pending for the next login.
TEST_F(StartSweepTest, AFaultTheTidyAndTheMinusCheckBothMeetIsOneBox)
{
    const QString book = operationDB::KakeiboDBFile(kBook1);
    for (const QString &sql : {
             QStringLiteral("DELETE FROM Prefs WHERE PrefKey IN ('intKamokuSeiri', 'intMinusHoseiV2')"),
             QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('intMinusHoseiV2', '0')"),
             QStringLiteral("UPDATE Hiyo SET Kamoku = '', Sakujo = 1 WHERE HiyoID = 1"),
             // Enough rows of the item for its index to span many pages.
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 800) "
                            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                            "SELECT 20200101 + i % 28, 1, 1, 100, 4, 1, 100, 'x', 1 FROM n"),
         }) {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }
    operationDB::CloseKakeiboDB();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        db.setDatabaseName(book);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(BrokenRead::DamageMiddle(db, QStringLiteral("VededData_KasikataSum")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook1));
    ReadSweep::Command c = start();
    c.setUp();
    Platform::recordedMessages().clear();
    c.run();
    QCoreApplication::processEvents();
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    const QStringList boxes = ShownBoxes::thisTurn();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(boxes[0].startsWith(HanyoMessageModule::ReadBrokeOffMessage())) << boxes[0].toStdString();
    EXPECT_TRUE(shown[0].explanation.contains(QStringLiteral("読み込めなかったもの：費目")))
        << shown[0].explanation.toStdString();
    EXPECT_EQ(c.result(), kIntact);
    EXPECT_EQ(App.intMinusHoseiV2, 0);
    c.tearDown();
}

// A start with a marked book holding nothing on a disk whose every read
// fails from some point on: the tidy is a step of the start, so the fault
// it meets and says (the book left marked, or the list not read) is the
// start's one box, and the steps after it that meet it keep quiet; the run
// past the last read says the tidy alone.
TEST_F(StartSweepTest, ATidyOnADiskFailingFromSomePointOnIsTheStartsOneBox)
{
    const QString marked = QStringLiteral("Kakeibo_0003");
    addBook(3, QStringLiteral("C"), 3);
    const QString markPath = operationDB::UnfinishedMarkPath(marked);
    const QByteArray markedBook = fileBytes(operationDB::KakeiboDBFile(marked));
    appBytes_ = fileBytes(TomekariApp::GetAppPrefs());
    ReadSweep::Command c = start();
    c.setUp = [setUp = c.setUp, marked, markPath, markedBook] {
        QDir(dataPath(QStringLiteral(".new-book-") + marked)).removeRecursively();
        QDir().mkpath(dataPath(marked));
        QFile book(operationDB::KakeiboDBFile(marked));
        EXPECT_TRUE(book.open(QIODevice::WriteOnly | QIODevice::Truncate));
        book.write(markedBook);
        book.close();
        QFile mark(markPath);
        EXPECT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mark.write(QByteArrayLiteral("C"));
        mark.close();
        setUp();
    };
    const QByteArray bytes = fileBytes(operationDB::KakeiboDBFile(kBook1));
    const QString tidied = QStringLiteral("作成の途中で終わった家計簿「C」を片付けました。");
    for (long long n = 1;; ++n) {
        SCOPED_TRACE(n);
        c.setUp();
        Platform::recordedMessages().clear();
        long long failed = 0;
        {
            FailingReads::Guard sound;
            ASSERT_TRUE(theWholeDisk()(n));
            c.run();
            failed = FailingReads::Failed();
        }
        const QStringList boxes = ShownBoxes::thisTurn();
        if (failed == 0)
            EXPECT_EQ(boxes, QStringList{tidied});
        else // the note of a tidy that went whole is said before the login, in a box of its own
            EXPECT_EQ(boxes.size() - (boxes.value(0) == tidied ? 1 : 0), 1)
                << c.result().toStdString() << "\n"
                << boxes.join(QStringLiteral("\n---\n")).toStdString();
        c.tearDown();
        ASSERT_NO_FATAL_FAILURE(putBackTheBook(bytes));
        if (failed == 0)
            break;
        ASSERT_LT(n, 2000) << "reads still failing";
    }
}

// 家計簿作成 in the chooser of a start whose only book is hidden, with each
// read of the list of books failing once in turn: the new book is listed,
// made and open under its name as on a sound disk, or nothing is listed or
// made, one box says so and the chooser stays for the quit.
class NewBookFromTheChooserTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1, 1);
        appBytes_ = fileBytes(TomekariApp::GetAppPrefs());
        Kit::windows();
        ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook1));
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        Kit::Script::begin();
        AppTest::TearDown();
    }

    ReadSweep::Command create()
    {
        ReadSweep::Command c;
        c.setUp = [this] {
            operationDB::CloseKakeiboDB();
            operationDB::CloseAppDB();
            QFile::remove(TomekariApp::GetAppPrefs() + QStringLiteral("-journal"));
            QFile f(TomekariApp::GetAppPrefs());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(appBytes_);
            f.close();
            QDir(dataPath(QStringLiteral("Kakeibo_0002"))).removeRecursively();
            resetApp();
            Kit::Script::begin();
            Kit::Script::push([](QDialog &d) {
                auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
                if (!w) {
                    d.reject();
                    return d.result();
                }
                if (w->SinkiBtn->isVisibleTo(w)) {
                    answerName(QStringLiteral("新しい本"));
                    w->SinkiBtn->click();
                }
                if (d.result() != QDialog::Accepted)
                    w->CancelBtn->click();
                return d.result();
            });
        };
        c.run = startAsTheProgramDoes;
        c.result = [] {
            const MainWindow *mw = MainWindow::current();
            const bool shownMain = mw && mw->isVisible();
            return QStringList{App.UserName,
                               App.KakeiboName,
                               shownMain ? mw->windowTitle() : QStringLiteral("-"),
                               !App.UserName.isEmpty() && operationDB::VededDB.isOpen()
                                   ? QFileInfo(operationDB::VededDB.databaseName()).fileName()
                                   : QStringLiteral("-"),
                               QFileInfo::exists(dataPath(QStringLiteral("Kakeibo_0002"))) ? QStringLiteral("made")
                                                                                           : QString(),
                               Kit::Script::unexpected().join(u',')}
                       .join(u'|') +
                   u'\n' + bookRows().join(u'\n');
        };
        c.nothing = [] { return QStringLiteral("||-|-||\nKakeibo_0001|A|1|1"); };
        c.tearDown = [] {
            if (!App.BooAtAppStart && !App.UserName.isEmpty())
                App.Event_Close();
            closeAllWindows();
            Kit::Script::begin();
            operationDB::CloseKakeiboDB();
            resetApp();
            ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook1));
        };
        c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
        c.failureWords = QStringLiteral("新しい家計簿を");
        return c;
    }

    QByteArray appBytes_;
};

TEST_F(NewBookFromTheChooserTest, AListThatCannotBeReadMakesTheBookWholeOrNotAtAll)
{
    ReadSweep::Command c = create();
    // The start's own settings unread (said, and not written over at the
    // quit), or the book menu not made, and the book made from the chooser
    // as on a sound disk; or
    // the chooser's list itself not there, said once before the button was
    // ever offered.
    const QString nothing = c.nothing();
    c.alsoSound = [nothing](const QString &result, const QStringList &boxes) {
        if (boxes.size() != 1)
            return false;
        if (result == nothing)
            return boxes.first() == QStringLiteral("家計簿の一覧を開けなかったため、終了します。") ||
                   boxes.first() == HanyoMessageModule::ReadBrokeOffMessage();
        return result.startsWith(
                   QStringLiteral("Kakeibo_0002|新しい本|vavir : 新しい本|Kakeibo_0002.sqlite|made|\n")) &&
               (boxes.first() == QStringLiteral("アプリケーションの設定を読み込めませんでした。") ||
                boxes.first().startsWith(QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」には")) ||
                boxes.first() == TomekariApp::OpeningNotRecordedMessage(true));
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_TRUE(
        s.intactResult.startsWith(QStringLiteral("Kakeibo_0002|新しい本|vavir : 新しい本|Kakeibo_0002.sqlite|made|")))
        << s.intactResult.toStdString();
    EXPECT_GT(s.nothingRuns, 0);
}

// Another program reading the list of books while the chooser's new book is
// listed: one box naming the command, nothing made, and the chooser stays
// for the quit; made whole once the list is free.
TEST_F(NewBookFromTheChooserTest, ANewBookWhoseListingIsHeldOffIsNotMade)
{
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(create(), &s));
    EXPECT_TRUE(
        s.intactResult.startsWith(QStringLiteral("Kakeibo_0002|新しい本|vavir : 新しい本|Kakeibo_0002.sqlite|made|")))
        << s.intactResult.toStdString();
}

// The chooser's new book that cannot be written once it is open (its own
// settings stored before its login): one box naming the command, no row and
// no folder left, and the chooser stays for the quit.
TEST_F(NewBookFromTheChooserTest, ANewBookThatCannotBeWrittenIsOneBoxAndNothingMade)
{
    struct Full : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<MainWindow *>(o) &&
                App.UserName == QStringLiteral("Kakeibo_0002"))
                EXPECT_TRUE(UnwritableBook::MakeReadOnly());
            return false;
        }
    } full;
    ReadSweep::Command c = create();
    c.setUp();
    Platform::recordedMessages().clear();
    qApp->installEventFilter(&full);
    c.run();
    qApp->removeEventFilter(&full);
    const QList<Platform::MessageRecord> shown = (QCoreApplication::processEvents(), Platform::recordedMessages());
    ASSERT_EQ(shown.size(), 1) << shownMessages().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(shown[0].message, QStringLiteral("新しい家計簿を作成できませんでした。"));
    EXPECT_TRUE(shown[0].explanation.contains(QStringLiteral("読み取り専用のデータベース"))) << shown[0].explanation.toStdString();
    EXPECT_EQ(c.result(), c.nothing());
    c.tearDown();
}

} // namespace

// Start-up from an empty folder, a second start, the book choice, a wrong
// password, and the failure handler.
#include "AppFixture.h"

#include <QLabel>
#include <QLockFile>
#include <QTimer>
#include <regex>
#include <stdexcept>

#include "app/PassDialog.h"
#include "app/Restore.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "platform/Folders.h"
#include "storage/MainModule.h"
#include "ui/main/MemoWindow.h"
#include "ui/kit/ListBox.h"

namespace {

// Drives the start-up code through its outcomes (running, quit, failed) and checks the status,
// App's fields, the boxes shown and what is left in the files. A test prepares the books and the
// saved preferences, calls resetApp() so that the start has to read them back from disk, and
// queues its dialog handlers before Startup::start(), because the dialogs run inside that call.
// Stored values are read back through operationDB's shared connections, so the helpers open and
// close them around a read and are used once the book has been closed. Event_Close() comes before
// resetApp(), while App still knows which book is open.
class StartupTest : public AppTest {
protected:
    static QString bookPref(const QString &file, const QString &key)
    {
        const bool wasOpen = operationDB::VededDB.isOpen();
        // The shared connection must be closed on entry: a book still open here means the logout
        // did not finish, and the close below would take that book away from the running program.
        EXPECT_FALSE(wasOpen);
        operationDB::OpenKakeiboDB(file);
        const QString v = App.LookupPrefKobetu(key).value;
        operationDB::CloseKakeiboDB();
        return v;
    }
    static qint64 bookCount(const QString &file, const QString &sql)
    {
        operationDB::OpenKakeiboDB(file);
        qint64 n = -1;
        {
            // The inner block destroys the query before the connection is closed; a live QSqlQuery
            // would still hold on to the database. A statement that fails or gives no row leaves n
            // at -1, which no COUNT(*) can return.
            QSqlQuery q(operationDB::VededDB);
            if (q.exec(sql) && q.next())
                n = q.value(0).toLongLong();
        }
        operationDB::CloseKakeiboDB();
        return n;
    }
    static QString appPref(const QString &key)
    {
        operationDB::OpenAppDB();
        const QString v = App.LookupAppPrefKobetu(key).value;
        operationDB::CloseAppDB();
        return v;
    }
    // A restart: the process state goes, the folders stay.
    static void quitAndRestart()
    {
        // The logout needs App's state and the open book, so it runs before the windows go and the
        // state is reset. The recorded messages are cleared, but the dialogs counted by
        // Kit::Script::shown() are not.
        App.Event_Close();
        closeAllWindows();
        resetApp();
        Platform::recordedMessages().clear();
    }
};

TEST_F(StartupTest, FirstRunCreatesTheFirstBookAndTheNextStartOpensIt)
{
    // Nothing may exist yet, not even the data folder: the start itself has to create it, the list
    // of books and the first book.
    ASSERT_FALSE(QFileInfo::exists(TomekariApp::GetTomekariFolder()));
    answerName(QStringLiteral("わが家"));
    ASSERT_EQ(Startup::start(), Startup::Status::Running);

    EXPECT_TRUE(QFileInfo::exists(dataPath(QStringLiteral("TomekariPrefs.sqlite"))));
    EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|わが家|1|0")});
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_EQ(App.KakeiboName, QStringLiteral("わが家"));
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_TRUE(MainWindow::current()->isVisible());
    EXPECT_EQ(MainWindow::current()->windowTitle(), QStringLiteral("vavir : わが家"));
    EXPECT_EQ(MainModule::errpoint, 5000);
    EXPECT_EQ(BookMenu::MSelectedKakeibo, QStringList{QStringLiteral("わが家")});

    // From here the checks read the files and not App: the preferences must have been stored by
    // the quit, and the book must hold its initial rows.
    quitAndRestart();
    EXPECT_FALSE(operationDB::VededDB.isOpen());
    EXPECT_EQ(appPref(QStringLiteral("AppKidouji")), QStringLiteral("1"));
    EXPECT_EQ(appPref(QStringLiteral("AppKidouKakeiboID")), QStringLiteral("1"));
    const QString file = QStringLiteral("Kakeibo_0001");
    EXPECT_EQ(bookCount(file, QStringLiteral("SELECT COUNT(*) FROM Hiyo")), 15);
    EXPECT_EQ(bookCount(file, QStringLiteral("SELECT COUNT(*) FROM TukaKanri")), 1);
    EXPECT_FALSE(bookPref(file, QStringLiteral("BarColorR0")).isEmpty());
    EXPECT_EQ(bookPref(file, QStringLiteral("lstver")), TomekariApp::GetAppVersionForPrefs());
    // Only the length of the stored value is checked, not its content.
    EXPECT_EQ(bookPref(file, QStringLiteral("KidoujiZenkaiSyuryoDate")).size(), 8);

    // The second start asks nothing, opens the book and brings back the memo
    // window that was open at the last quit.
    operationDB::OpenKakeiboDB(file);
    // Set directly in the closed program's book, so that the next start finds the flag as a quit
    // with the memo window open would have left it.
    App.SavePrefKobetu(QStringLiteral("BoolNextOpenMemo"), QStringLiteral("1"));
    operationDB::CloseKakeiboDB();
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(App.UserName, file);
    ASSERT_NE(MemoWindow::current(), nullptr);
    EXPECT_TRUE(MemoWindow::current()->isVisible());
    EXPECT_FALSE(App.BLogOut);
    // The count runs over both starts, as the restart does not clear it: one dialog in total means
    // that the second start showed none.
    EXPECT_TRUE(Kit::Script::shown().size() == 1); // only the first run's name question
    EXPECT_TRUE(shownMessages().isEmpty());
    App.Event_Close();
}

TEST_F(StartupTest, WithoutABookTheChooserCreatesOneOrEndsTheProgram)
{
    answerName(QString()); // the first run's name question cancelled
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_TRUE(App.BooAtAppStart);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("終了します。")});
    // The start-up choice is stored as 1 although no book was made, which is why the next start
    // looks for book 1 and does not find it.
    EXPECT_EQ(appPref(QStringLiteral("AppKidouji")), QStringLiteral("1"));
    App.Event_Close(); // nothing to log out

    // Next start: start-up book 1 does not exist, so the chooser opens empty.
    resetApp();
    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<SelectKakeiboWindow &>(d);
        EXPECT_FALSE(w.SelectListBox->isVisibleTo(&w));
        EXPECT_TRUE(w.SinkiBtn->isVisibleTo(&w));
        EXPECT_EQ(w.LabelKakeiboNasi->text(),
                  QStringLiteral(
                      "家計簿が存在しません。\n「家計簿作成」ボタンをクリックして、新しい家計簿を作成してください。"));
        w.CancelBtn->click(); // "終了"
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_TRUE(App.BooAtAppStart);

    resetApp();
    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<SelectKakeiboWindow &>(d);
        // The name question opens from inside the click, while this handler is still running, so
        // its answer has to be queued before the button is pressed.
        answerName(QStringLiteral("作った本"));
        w.SinkiBtn->click();
        return d.result();
    });
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    // The missing start book switches the automatic opening off in memory; the quit below then
    // stores the 0.
    EXPECT_EQ(App.AppKidouji, 0); // book 1 was missing at the start
    quitAndRestart();
    EXPECT_EQ(appPref(QStringLiteral("AppKidouji")), QStringLiteral("0"));
    EXPECT_EQ(bookCount(QStringLiteral("Kakeibo_0001"), QStringLiteral("SELECT COUNT(*) FROM Sisan")), 2);
    EXPECT_FALSE(bookPref(QStringLiteral("Kakeibo_0001"), QStringLiteral("BarColorG3")).isEmpty());
}

TEST_F(StartupTest, AHiddenStartBookLeavesTheChoiceToTheUser)
{
    // Book 1 is both the start book and hidden (the last argument), so the start must neither open
    // it nor list it: of two books the chooser shows one.
    addBook(1, QStringLiteral("隠した本"), 1, 1);
    addBook(2, QStringLiteral("見える本"), 2);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    resetApp();

    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<SelectKakeiboWindow &>(d);
        EXPECT_EQ(w.SelectListBox->ListCount(), 1);
        EXPECT_EQ(w.SelectListBox->Cell(0, 3), QStringLiteral("　見える本"));
        EXPECT_EQ(w.SelectListBox->Cell(0, 5), QStringLiteral("-"));
        // OK stays disabled until a row is selected, so a click before setListIndex() would do
        // nothing.
        EXPECT_FALSE(w.OKBtn->isEnabled());
        w.SelectListBox->setListIndex(0);
        EXPECT_TRUE(w.OKBtn->isEnabled());
        w.OKBtn->click();
        return d.result();
    });
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    App.Event_Close();
}

TEST_F(StartupTest, ADamagedStartBookIsReportedOnceAndTheChooserComesUp)
{
    addBook(1, QStringLiteral("壊れた本"), 1);
    addBook(2, QStringLiteral("無事な本"), 2);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0002")));
    operationDB::CloseKakeiboDB();
    {
        // The block closes the file, and so flushes the text to disk, before the start opens it.
        // The 26 characters repeated 300 times give 7800 bytes that do not begin with the SQLite
        // header, so SQLite refuses them as a database.
        const QString book = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
        QDir().mkpath(QFileInfo(book).path());
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("random bytes, no database ").repeated(300));
    }
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    resetApp();

    // The chooser offers both; the damaged one picked again is reported
    // again and the chooser comes back; the sound one opens.
    int shown = 0;
    // Queues the handler for one appearance of the chooser. The row is captured by value because
    // the handler runs long after pick() has returned; the counter is captured by reference and
    // outlives the start.
    const auto pick = [&shown](int row) {
        Kit::Script::push([&shown, row](QDialog &d) {
            auto &w = static_cast<SelectKakeiboWindow &>(d);
            ++shown;
            EXPECT_EQ(w.SelectListBox->ListCount(), 2);
            w.SelectListBox->setListIndex(row);
            w.OKBtn->click();
            return d.result();
        });
    };
    // The handlers are used in the order queued: the first chooser picks the damaged book in row
    // 0, the second the sound one in row 1.
    pick(0);
    pick(1);
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    const QStringList messages = shownMessages();
    // One message comes from the automatic opening of book 1 and one from picking it in the first
    // chooser, hence two messages for two choosers.
    ASSERT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
    for (const QString &m : messages)
        EXPECT_TRUE(m.startsWith(QStringLiteral("家計簿「壊れた本」のファイルは家計簿のファイルではありません。")))
            << m.toStdString();
    App.Event_Close();
}

TEST_F(StartupTest, AWrongPasswordEndsTheProgramWithoutWritingAnything)
{
    addBook(1, QStringLiteral("秘密の本"), 1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("right")));
    operationDB::CloseKakeiboDB();
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    resetApp();
    const QString book = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    const QString appDb = dataPath(QStringLiteral("TomekariPrefs.sqlite"));
    // Taken after the set-up's last write and before the start, so any later difference comes from
    // the start or from Event_Close().
    const QByteArray bookBefore = fileBytes(book), appBefore = fileBytes(appDb);

    Kit::Script::push([](QDialog &d) {
        auto &p = static_cast<PassDialog &>(d);
        // Tries up to four times, but stops as soon as the dialog has gone, so the test does not
        // depend on how many wrong attempts are allowed.
        for (int i = 0; i < 4 && PassDialog::current(); ++i) {
            p.PassField->setText(QStringLiteral("wrong"));
            p.ButtonOK->click();
        }
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_TRUE(App.BooAtAppStart);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("パスワードが違います。")});
    EXPECT_EQ(MainWindow::current(), nullptr);
    EXPECT_FALSE(operationDB::VededDB.isOpen());
    App.Event_Close();
    // Compared after Event_Close() as well: a login that was refused must not leave traces through
    // the logout either.
    EXPECT_EQ(fileBytes(book), bookBefore);
    EXPECT_EQ(fileBytes(appDb), appBefore);

    // The right password opens it.
    resetApp();
    Kit::Script::push([](QDialog &d) {
        auto &p = static_cast<PassDialog &>(d);
        p.PassField->setText(QStringLiteral("right"));
        p.ButtonOK->click();
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
    App.Event_Close();
}

TEST_F(StartupTest, ClosingTheMainWindowEndsTheProgramWithALogout)
{
    answerName(QStringLiteral("本"));
    // Queued before run(), because run() returns only when the program ends. The timer fires once
    // events are processed, and closing the main window then lets run() return.
    QTimer::singleShot(0, [] {
        if (MainWindow *mw = MainWindow::current())
            mw->close();
    });
    EXPECT_EQ(Startup::run(*qApp), 0);
    Platform::setMessageService(nullptr); // run() installed the real message window
    EXPECT_FALSE(operationDB::VededDB.isOpen());
    EXPECT_TRUE(App.UserName.isEmpty());
    // bookPref() expects a closed book, so this also relies on the logout having closed the
    // connection.
    EXPECT_EQ(bookPref(QStringLiteral("Kakeibo_0001"), QStringLiteral("KidoujiZenkaiSyuryoDate")).size(), 8);
    EXPECT_EQ(appPref(QStringLiteral("AppKidouKakeiboID")), QStringLiteral("1"));
}

// A restore killed after moving its book into place: the next start removes
// what it left, unless another instance runs, whose restore may be under way.
TEST_F(StartupTest, AnUnfinishedRestoreGoesAtTheNextStartWhenNoOtherInstanceRuns)
{
    // A type of its own, not derived from std::exception, so handlers for standard exceptions let
    // it pass and EXPECT_THROW cannot mistake an ordinary error for it.
    struct Killed {};
    addBook(1, QStringLiteral("本"), 1);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    const QString backup = QDir(root()).filePath(QStringLiteral("b.tomekaribk"));
    ASSERT_TRUE(QFile::copy(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")), backup));
    answerName(QStringLiteral("復元中の本"));
    files_->push(backup);
    Platform::scriptedQuestionAnswers() = {1};
    // Stops the restore right after the Moved step, when the book is in place but the rest of the
    // restore has not run. The hook is taken out again afterwards so that it cannot fire later.
    Restore::SetStepHook([](Restore::Step s, const QString &) {
        if (s == Restore::Step::Moved)
            throw Killed{};
    });
    EXPECT_THROW(App.LoadBackUp(), Killed);
    Restore::SetStepHook(nullptr);
    const QDir data(TomekariApp::GetTomekariFolder());
    // Hidden entries are included so that a leftover with a hidden name counts too; sorting by
    // name makes two listings comparable.
    const auto entries = [&data] {
        return data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    };
    const QStringList left = entries();
    ASSERT_EQ(left.size(), 4) << left.join(u',').toStdString(); // a work folder, the moved book, book 1, the list
    resetApp();

    {
        // Holding this lock makes the test look like a second running instance. The block keeps it
        // through the start and the quit, and the QLockFile destructor releases it before the next
        // start.
        QLockFile otherInstance(QDir(Platform::applicationDataFolder()).filePath(QStringLiteral(".Tomekari-1.lock")));
        ASSERT_TRUE(otherInstance.tryLock(0));
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        EXPECT_EQ(entries(), left);
        quitAndRestart();
    }
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    // Of the four entries the work folder and the moved book are gone; book 1 and the list stay,
    // and the list has no row for the unfinished restore.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("TomekariPrefs.sqlite")}));
    EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|本|1|0")});
    App.Event_Close();
}

TEST_F(StartupTest, AFailureEndsTheStartWithItsCode)
{
    // The folder is empty, so the first dialog is the name question, and the exception leaves from
    // inside it, in the middle of the start.
    Kit::Script::push([](QDialog &) -> int { throw std::out_of_range("index"); });
    EXPECT_EQ(Startup::start(), Startup::Status::Failed);
    EXPECT_TRUE(App.BooAtAppStart);
    ASSERT_EQ(shownMessages().size(), 1);
    // The expected text is built from errpoint as the start left it, so the test checks that the
    // message carries the point reached without fixing its number; 3 is the code of
    // std::out_of_range.
    EXPECT_EQ(shownMessages().first(), Startup::FailureMessage(3, MainModule::errpoint));
}

TEST(StartupFailure, KindsMapToTheirCodes)
{
    // std::current_exception() is only set inside the handler, so the code is worked out there.
    // The -1 marks a thrower that did not throw and differs from all the codes expected below.
    const auto code = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return Startup::FailureCode(std::current_exception());
        }
        return -1;
    };
    EXPECT_EQ(code([] { throw std::bad_alloc(); }), 6);
    EXPECT_EQ(code([] { throw std::out_of_range("x"); }), 3);
    EXPECT_EQ(code([] { throw std::invalid_argument("x"); }), 1);
    EXPECT_EQ(code([] { throw std::bad_cast(); }), 10);
    // std::regex_error derives from std::runtime_error, which gives 0 below, so it has to be
    // recognised before its base class. Its own code decides between 7 for error_complexity and 8
    // for a bad pattern.
    EXPECT_EQ(code([] { throw std::regex_error(std::regex_constants::error_brack); }), 8);
    EXPECT_EQ(code([] { throw std::regex_error(std::regex_constants::error_complexity); }), 7);
    EXPECT_EQ(code([] { throw std::runtime_error("x"); }), 0);
    // Something thrown that is not a std::exception must still give a code, the same 0 as an
    // unclassified one.
    EXPECT_EQ(code([] { throw 42; }), 0);
    EXPECT_EQ(
        Startup::FailureMessage(2, 4830),
        QStringLiteral("App.Openにおいて、エラーが発生しました。以下のコードを作者までお知らせいただければ幸いです。"
                       "\r　2-4830"));
}

} // namespace

namespace {

// The exit code of a start that ends, the program run as main runs it: a
// start that ends on a failure (no book could be opened, the list of books
// could not be read, a wrong password) returns non-zero, so that a launcher
// or a script does not take it for success; the user's own end at the
// chooser returns 0. The boxes on the way are turned down; the chooser ends
// with its 終了.
TEST_F(StartupTest, AStartThatEndsOnAFailureReturnsNonZero)
{
    const auto damagedBook = [](const QString &file) {
        const QString book = operationDB::KakeiboDBFile(file);
        QDir().mkpath(QFileInfo(book).path());
        QFile f(book);
        // A failed ASSERT in a lambda returns from the lambda only; the case then goes on with
        // whatever was prepared.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("random bytes, no database ").repeated(300));
    };
    const auto startBook = [](qint64 id) {
        // An id of 0 turns the automatic opening off, so the chooser comes up at once; an id of 1
        // makes the start try book 1 first.
        App.AppKidouji = id > 0 ? 1 : 0;
        App.AppKidouKakeiboID = id;
        App.SaveAppPrefs();
    };
    const struct {
        const char *name;
        std::function<void()> prepare;
        bool failed;
    } cases[] = {
        {"the chooser ended by the user", [&] { startBook(0); }, false},
        {"the start book could not be opened, and then the chooser ended",
         [&] {
             damagedBook(QStringLiteral("Kakeibo_0001"));
             startBook(1);
         },
         true},
        {"a wrong password",
         [&] {
             ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
             ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("right")));
             operationDB::CloseKakeiboDB();
             startBook(1);
         },
         true},
        {"the list of books could not be opened",
         [&] {
             // The preferences are saved while the list is still a file. A folder of the same name
             // then takes its place, which SQLite cannot open as a database.
             startBook(1);
             const QString list = dataPath(QStringLiteral("TomekariPrefs.sqlite"));
             ASSERT_TRUE(QFile::remove(list));
             ASSERT_TRUE(QDir().mkpath(list));
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a damaged book, a password or a folder in place of the
        // list, so each case starts from an emptied data folder with one new book.
        QDir(TomekariApp::GetTomekariFolder()).removeRecursively();
        addBook(1, QStringLiteral("本"), 1);
        c.prepare();
        resetApp();
        // Eight handlers are more than a case is expected to need. Each looks at the kind of
        // dialog it gets, since the cases differ in which ones appear and in what order.
        for (int i = 0; i < 8; ++i)
            Kit::Script::push([](QDialog &d) {
                if (auto *w = qobject_cast<SelectKakeiboWindow *>(&d))
                    w->CancelBtn->click();
                else if (auto *p = qobject_cast<PassDialog *>(&d)) {
                    for (int n = 0; n < 4 && PassDialog::current(); ++n) {
                        p->PassField->setText(QStringLiteral("wrong"));
                        p->ButtonOK->click();
                    }
                } else
                    d.reject();
                return d.result();
            });
        // run() and not start(), because the exit code is what is tested. For a failure only a
        // non-zero value is required, not a particular one.
        const int rc = Startup::run(*qApp);
        Platform::setMessageService(nullptr); // run() installed the real message window
        if (c.failed)
            EXPECT_NE(rc, 0);
        else
            EXPECT_EQ(rc, 0);
        EXPECT_FALSE(operationDB::VededDB.isOpen());
        // The script is ended and begun again so that handlers left over from this case do not
        // answer the dialogs of the next.
        Kit::Script::end();
        Kit::Script::begin();
        closeAllWindows();
    }
}

} // namespace

// A book whose folder still carries the new book's mark is the making's own:
// the book menu, the chooser, the switch and the start neither offer nor
// open it, the list made anew leaves it out, and a start that cannot tidy
// (another instance runs, another program holds the list) leaves it so until
// a later start running alone takes it out, named as the user named it.
#include "AppFixture.h"

#include <QSysInfo>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

#include "app/KakeiboKanriWindow.h"
#include "app/NewBook.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "platform/Folders.h"
#include "storage/UnfinishedBook.h"
#include "support/HeldCommit.h"
#include "support/PrintQString.h"
#include "ui/kit/ListBox.h"

namespace {

const QString kOld = QStringLiteral("Kakeibo_0001");
const QString kMarked = QStringLiteral("Kakeibo_0002");
const QString kNewName = QStringLiteral("新しい本");

// The lock of a running instance of another host that shares the data
// folder, held (as its instance holds it) till the end of the scope.
class OtherInstance {
public:
    OtherInstance()
    {
        const QDir beside(Platform::applicationDataFolder());
        beside.mkpath(QStringLiteral("."));
        path_ = beside.filePath(QStringLiteral(".Tomekari-4242.lock"));
        QFile lock(path_);
        if (lock.open(QIODevice::WriteOnly))
            lock.write("4242\ntomekari\nelsewhere.example\n0123456789abcdef0123456789abcdef\n"
                       "01234567-89ab-cdef-0123-456789abcdef\n");
        lock.close();
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherInstance()
    {
        if (fd_ >= 0)
            ::close(fd_);
        QFile::remove(path_);
    }
    OtherInstance(const OtherInstance &) = delete;
    OtherInstance &operator=(const OtherInstance &) = delete;
    bool held() const { return held_; }

private:
    QString path_;
    int fd_ = -1;
    bool held_ = false;
};

class UnfinishedBookTest : public AppTest {
protected:
    // A, whole, and the new book, whole and listed but still marked: its
    // making ended after the book was whole and before its mark went.
    void SetUp() override
    {
        AppTest::SetUp();
        Kit::windows();
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, kNewName, 2);
        mark(kMarked, kNewName);
        markedBytes_ = fileBytes(operationDB::KakeiboDBFile(kMarked));
        ASSERT_FALSE(markedBytes_.isEmpty());
    }
    void TearDown() override
    {
        Kit::Script::begin();
        if (!App.UserName.isEmpty() && operationDB::VededDB.isOpen())
            App.Event_Close();
        AppTest::TearDown();
    }

    static void mark(const QString &file, const QString &name)
    {
        QFile f(operationDB::UnfinishedMarkPath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }

    // The start mode for the next start: the book of the given number, or
    // the chooser (0).
    static void startWith(qint64 book)
    {
        App.AppKidouji = book > 0 ? 1 : 0;
        App.AppKidouKakeiboID = book;
        App.SaveAppPrefs();
        resetApp();
        Platform::recordedMessages().clear();
    }

    // A start; the file names the chooser offered, should it come up (it
    // then opens the first one).
    static Startup::Status start(QStringList *offered = nullptr)
    {
        Kit::Script::begin();
        Kit::Script::push([offered](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
                if (offered)
                    *offered << w->SelectListBox->Cell(r, 2);
            w->SelectListBox->setListIndex(0);
            w->OKBtn->click();
            return d.result();
        });
        const Startup::Status s = Startup::start();
        QCoreApplication::processEvents();
        return s;
    }

    // Ends the started session as the quit does.
    static void endSession()
    {
        if (!App.UserName.isEmpty())
            App.Event_Close();
        closeAllWindows();
        Kit::Script::begin();
        Kit::Script::end();
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        resetApp();
    }

    // Nothing of the marked book was opened for use: its file is as made.
    ::testing::AssertionResult untouched() const
    {
        if (!QFileInfo::exists(dataPath(kMarked)) || !operationDB::IsUnfinishedBook(kMarked))
            return ::testing::AssertionFailure() << "the marked book is gone or unmarked";
        if (fileBytes(operationDB::KakeiboDBFile(kMarked)) != markedBytes_)
            return ::testing::AssertionFailure() << "the marked book was written into";
        return ::testing::AssertionSuccess();
    }

    static QString refusedBox() { return QStringLiteral("家計簿「新しい本」は作成が終わっていないため、開けません。"); }

    QByteArray markedBytes_;
};

// The book menu does not offer it, and a switch to it (a menu made before,
// a name looked up) does not open it: one box, and the open book stays.
TEST_F(UnfinishedBookTest, TheBookMenuAndTheSwitchNeverOpenAMarkedBook)
{
    App.UserName = kOld;
    ASSERT_TRUE(App.LogIn());
    EXPECT_EQ(BookMenu::MSelectedKakeibo, QStringList{QStringLiteral("A")});
    Platform::recordedMessages().clear();
    App.ChangeKakeibo(kMarked);
    EXPECT_EQ(App.UserName, kOld);
    EXPECT_EQ(App.KakeiboName, QStringLiteral("A"));
    EXPECT_EQ(shownMessages(), QStringList{refusedBox()});
    EXPECT_TRUE(operationDB::VededDB.isOpen());
    EXPECT_TRUE(untouched());
}

// The switch's chooser does not list it.
TEST_F(UnfinishedBookTest, TheChooserNeverOffersAMarkedBook)
{
    App.UserName = kOld;
    ASSERT_TRUE(App.LogIn());
    QStringList offered;
    Kit::Script::push([&offered](QDialog &d) {
        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
            offered << w->SelectListBox->Cell(r, 2);
        w->CancelBtn->click();
        return d.result();
    });
    App.ChangeKakeibo(QString());
    EXPECT_EQ(offered, QStringList{kOld});
    EXPECT_EQ(App.UserName, kOld);
    EXPECT_TRUE(untouched());
}

// The management window does not list it either: none of its commands (the
// rename, the password, the start-up book) may reach it.
TEST_F(UnfinishedBookTest, TheManagementWindowNeverListsAMarkedBook)
{
    App.UserName = kOld;
    ASSERT_TRUE(App.LogIn());
    KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
    for (const bool showAll : {false, true}) {
        SCOPED_TRACE(showAll);
        w.MakeList(showAll);
        QStringList listed;
        for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
            listed << w.SelectListBox->Cell(r, 2);
        EXPECT_EQ(listed, QStringList{kOld});
    }
    w.CancelBtn->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(untouched());
}

// A start that cannot take the marked book out (another instance runs, and
// may be making that very book; another program holds the list) neither
// offers nor opens it, whichever book it starts with; the next start that
// runs alone on a free list takes it out, said once under its name.
TEST_F(UnfinishedBookTest, AStartThatCannotTidyLeavesTheMarkedBookOutOfReachTillALaterStart)
{
    enum class Why { AnotherInstance, ListHeld };
    for (const Why why : {Why::AnotherInstance, Why::ListHeld}) {
        for (const qint64 startBook : {qint64(1), qint64(2), qint64(0)}) {
            SCOPED_TRACE(why == Why::AnotherInstance ? "another instance runs" : "the list is held");
            SCOPED_TRACE(startBook);
            startWith(startBook);
            QStringList offered;
            {
                std::optional<OtherInstance> other;
                std::optional<HeldCommit::ShortWait> wait;
                std::optional<HeldCommit::Reader> reader;
                if (why == Why::AnotherInstance) {
                    other.emplace();
                    ASSERT_TRUE(other->held());
                } else {
                    wait.emplace();
                    reader.emplace(TomekariApp::GetAppPrefs());
                    ASSERT_TRUE(reader->holding());
                }
                ASSERT_EQ(start(&offered), Startup::Status::Running);
                // The reader lets go before the session's own writes.
                reader.reset();
                EXPECT_EQ(App.UserName, kOld);
                EXPECT_EQ(BookMenu::MSelectedKakeibo, QStringList{QStringLiteral("A")});
                const QStringList boxes = shownMessages();
                if (startBook == 2)
                    EXPECT_TRUE(boxes.contains(refusedBox())) << boxes.join(u'|').toStdString();
                if (why == Why::ListHeld)
                    EXPECT_TRUE(boxes.contains(QStringLiteral("作成の途中で終わった家計簿を片付けられませんでした。")))
                        << boxes.join(u'|').toStdString();
            }
            EXPECT_EQ(offered, startBook == 1 ? QStringList() : QStringList{kOld});
            endSession();
            EXPECT_TRUE(untouched());
        }
    }

    startWith(1);
    ASSERT_EQ(start(), Startup::Status::Running);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("作成の途中で終わった家計簿「新しい本」を片付けました。")});
    EXPECT_EQ(App.UserName, kOld);
    endSession();
    EXPECT_FALSE(QFileInfo::exists(dataPath(kMarked)));
    EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|A|1|0")});
}

// A new book that could not be filled, whose row the list would not give up
// (said: the next start takes it out): the book that comes back does not
// offer it, nor does the switch open it.
TEST_F(UnfinishedBookTest, ANewBookTheListKeptAfterItsFailureStaysOutOfReach)
{
    QDir(dataPath(kMarked)).removeRecursively();
    operationDB::OpenAppDB();
    QSqlQuery(operationDB::AppDB).exec(QStringLiteral("DELETE FROM KakeiboList WHERE KakeiboID = 2"));
    ASSERT_TRUE(QSqlQuery(operationDB::AppDB)
                    .exec(QStringLiteral("CREATE TRIGGER kept BEFORE DELETE ON KakeiboList "
                                         "BEGIN SELECT RAISE(ABORT, 'kept here'); END")));
    operationDB::CloseAppDB();
    App.UserName = kOld;
    ASSERT_TRUE(App.LogIn());

    const QString made = QStringLiteral("Kakeibo_0002");
    struct Refusing : QObject {
        QString file;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<MainWindow *>(o) && App.UserName == file)
                EXPECT_TRUE(QSqlQuery(operationDB::VededDB)
                                .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Hiyo "
                                                     "BEGIN SELECT RAISE(ABORT, 'refused here'); END")));
            return false;
        }
    } refusing;
    refusing.file = made;
    qApp->installEventFilter(&refusing);
    answerName(kNewName);
    Platform::scriptedQuestionAnswers() = {2};
    Platform::recordedMessages().clear();
    App._MNewKakeibo_Action();
    qApp->removeEventFilter(&refusing);
    const QStringList boxes = shownMessages();
    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
    EXPECT_EQ(boxes[0], NewBook::NotMadeMessage());
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("作成できなかった家計簿を家計簿の一覧から外せませんでした。")));
    ASSERT_TRUE(operationDB::IsUnfinishedBook(made));
    EXPECT_EQ(App.UserName, kOld);
    EXPECT_EQ(BookMenu::MSelectedKakeibo, QStringList{QStringLiteral("A")});

    Platform::recordedMessages().clear();
    App.ChangeKakeibo(made);
    EXPECT_EQ(App.UserName, kOld);
    EXPECT_EQ(shownMessages(), QStringList{refusedBox()});
}

// The list made anew from the data folder does not list a marked folder
// again; the next start takes it out under the name its mark keeps.
TEST_F(UnfinishedBookTest, TheListMadeAnewLeavesAMarkedBookOut)
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kOld));
    App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), QStringLiteral("A"));
    operationDB::CloseKakeiboDB();
    operationDB::CloseAppDB();
    {
        QFile f(TomekariApp::GetAppPrefs());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("no list of books here ").repeated(100));
    }
    ASSERT_FALSE(operationDB::RemakeAppDB().isEmpty());
    operationDB::CloseAppDB();
    EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|A|1|0")});
    EXPECT_TRUE(untouched());

    startWith(1);
    ASSERT_EQ(start(), Startup::Status::Running);
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("作成の途中で終わった家計簿「新しい本」を片付けました。")});
    endSession();
    EXPECT_FALSE(QFileInfo::exists(dataPath(kMarked)));
}

// A new book cut short after its folder was made and before its row was
// written: the start's word names it by the name the user gave.
TEST_F(UnfinishedBookTest, TheTidyNamesABookCutShortBeforeItsRowByItsName)
{
    answerName(QStringLiteral("旅行の家計簿"));
    const QString file = App.DoAddUser();
    ASSERT_EQ(file, QStringLiteral("Kakeibo_0003"));
    operationDB::OpenAppDB();
    ASSERT_TRUE(QSqlQuery(operationDB::AppDB).exec(QStringLiteral("DELETE FROM KakeiboList WHERE KakeiboID = 3")));
    operationDB::CloseAppDB();
    QFile::remove(operationDB::UnfinishedMarkPath(kMarked));

    startWith(1);
    ASSERT_EQ(start(), Startup::Status::Running);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("作成の途中で終わった家計簿「旅行の家計簿」を片付けました。")});
    endSession();
    EXPECT_FALSE(QFileInfo::exists(dataPath(file)));
}

} // namespace

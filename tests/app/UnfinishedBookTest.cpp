// A book whose folder still carries the new book's mark is the making's own:
// the book menu, the chooser, the switch and the start neither offer nor
// open it, the list made anew leaves it out, and a start that cannot tidy
// (another instance runs, another program holds the list) leaves it so, said
// once, until a later start running alone takes it out, named as the user
// named it. That start looks inside first: a marked book holding what its
// user stored is kept, listed and unmarked; one it cannot read is left as it
// is.
#include "AppFixture.h"

#include <QSysInfo>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <optional>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/KakeiboKanriWindow.h"
#include "app/NewBook.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "platform/Folders.h"
#include "platform/SystemError.h"
#include "storage/UnfinishedBook.h"
#include "support/FailingReads.h"
#include "support/FailingWrites.h"
#include "support/HeldCommit.h"
#include "support/ImmutableFolder.h"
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

    // The mark as this build's making leaves it, with the record of what
    // the making writes.
    static void mark(const QString &file, const QString &name)
    {
        QFile f(operationDB::UnfinishedMarkPath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QHash<QString, QString> making = NewBook::MakingRecord();
        f.write(operationDB::UnfinishedMarkBytes(name, &making));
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

    static QString named(const QStringList &names)
    {
        return QStringLiteral("「") + names.join(QStringLiteral("」「")) + QStringLiteral("」");
    }
    // The lines of the start's one box.
    static QString keptBox(const QStringList &names)
    {
        return QStringLiteral("作成の途中の印が付いていた家計簿") + named(names) +
               QStringLiteral("には記帳などのデータがあったため、消さずにそのまま残しました。");
    }
    static QString tidiedBox(const QStringList &names)
    {
        return QStringLiteral("作成の途中で終わった家計簿") + named(names) + QStringLiteral("を片付けました。");
    }
    static QString untidiedBox(const QStringList &names)
    {
        return QStringLiteral("作成の途中で終わった家計簿を片付けられませんでした。\n家計簿") + named(names) +
               QStringLiteral("はそのまま残してあります。次の起動時にもう一度確かめます。");
    }
    static QString leftAsideBox(const QStringList &names)
    {
        return QStringLiteral("Tomekariがほかにも起動しているため、作成の途中の印が付いた家計簿") + named(names) +
               QStringLiteral("は開かずにそのままにしてあります。ほかのTomekariを終了してから起動すると、中を確かめて"
                              "片付けます。");
    }

    static QString notRemovedBox(const QStringList &names)
    {
        return QStringLiteral("作成の途中で終わった家計簿") + named(names) +
               QStringLiteral("は家計簿の一覧から外しましたが、そのフォルダを消せませんでした。");
    }
    static QString ownLockUnmadeBox(const QStringList &names)
    {
        return QStringLiteral("起動中であることを示すTomekariのファイルを作成できなかったため、作成の途中の印が付いた家"
                              "計簿") +
               named(names) + QStringLiteral("は開かずにそのままにしてあります。次の起動時にもう一度確かめます。");
    }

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
// offers nor opens it, whichever book it starts with, and says so once
// before it offers or opens any; the next start that runs alone on a free
// list takes it out, said once under its name.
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
                // One box, before any book is offered or opened, whichever
                // book the start would open; the held list also keeps the
                // login from noting the book opened, which it says after.
                const QStringList boxes = shownMessages();
                if (why == Why::AnotherInstance) {
                    EXPECT_EQ(boxes, QStringList{leftAsideBox({kNewName})});
                } else if (startBook == 1) {
                    // No chooser between: the tidy's box is the start's one
                    // box, the note of the opening kept back with it.
                    EXPECT_EQ(boxes, QStringList{untidiedBox({kNewName})});
                } else {
                    ASSERT_FALSE(boxes.isEmpty());
                    EXPECT_EQ(boxes.first(), untidiedBox({kNewName}));
                    EXPECT_FALSE(boxes.contains(refusedBox())) << boxes.join(u'|').toStdString();
                }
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
    // One box: the book not made, and its row left for the next start.
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(NewBook::NotMadeMessage() + u'\n' +
                                    QStringLiteral("作成できなかった家計簿を家計簿の一覧から外せませんでした。")))
        << boxes[0].toStdString();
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

// A book the user wrote into, whatever its mark says.
class MarkedBookHoldingDataTest : public UnfinishedBookTest {
protected:
    static constexpr int kEntries = 1200;

    void TearDown() override
    {
        FailingReads::Disarm();
        FailingWrites::Disarm();
        UnfinishedBookTest::TearDown();
    }

    // Runs the statements on the book, opened for the test alone.
    static void write(const QString &file, const QStringList &sql)
    {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(file));
        for (const QString &statement : sql) {
            QSqlQuery q(operationDB::VededDB);
            EXPECT_TRUE(q.exec(statement)) << q.lastError().text().toStdString() << " " << statement.toStdString();
        }
        operationDB::CloseKakeiboDB();
    }
    static QStringList entriesAndADiary()
    {
        return {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                               "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                               "SELECT 20240301, 4, 1, 100, 1, 1, 100, '昼食', 1, '', '' FROM n")
                    .arg(kEntries),
                QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240301, '晴れ')")};
    }
    // The entries and diary pages of the book, read apart from the program.
    static QString held(const QString &file)
    {
        QString counts = QStringLiteral("(unread)");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("held_check"));
            db.setDatabaseName(operationDB::KakeiboDBFile(file));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QSqlQuery q(db);
            if (db.open() &&
                q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM VededData) || '/' || "
                                      "(SELECT COUNT(*) FROM Diary WHERE Nikki <> '')")) &&
                q.next())
                counts = q.value(0).toString();
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("held_check"));
        return counts;
    }
    static QString whole() { return QString::number(kEntries) + QStringLiteral("/1"); }
};

// The start-up book with its entries and diary, given the mark: the start
// keeps it, listed and unmarked, opens it and says so once, alone or beside
// a marked book that holds nothing, which it still takes out (one box for
// both).
TEST_F(MarkedBookHoldingDataTest, AStartKeepsAndOpensTheMarkedBookItsUserWroteInto)
{
    write(kOld, entriesAndADiary());
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside a marked book holding nothing" : "alone");
        mark(kOld, QStringLiteral("A"));
        if (beside)
            mark(kMarked, kNewName);
        else
            QFile::remove(operationDB::UnfinishedMarkPath(kMarked));
        startWith(1);
        ASSERT_EQ(start(), Startup::Status::Running);
        EXPECT_EQ(shownMessages(), QStringList{beside ? keptBox({QStringLiteral("A")}) + u'\n' + tidiedBox({kNewName})
                                                      : keptBox({QStringLiteral("A")})});
        EXPECT_EQ(App.UserName, kOld);
        EXPECT_EQ(App.KakeiboName, QStringLiteral("A"));
        EXPECT_FALSE(operationDB::IsUnfinishedBook(kOld));
        endSession();
        EXPECT_EQ(held(kOld), whole());
        const QStringList rows =
            beside ? QStringList{QStringLiteral("Kakeibo_0001|A|1|0")}
                   : QStringList{QStringLiteral("Kakeibo_0001|A|1|0"), QStringLiteral("Kakeibo_0002|新しい本|2|0")};
        EXPECT_EQ(bookRows(), rows);
        EXPECT_EQ(QFileInfo::exists(dataPath(kMarked)), !beside);
    }
}

// With another instance running, nothing is looked into or taken out: one
// box names both marked books before the chooser offers the one left; the
// next start alone keeps the one its user wrote into and tidies the other.
TEST_F(MarkedBookHoldingDataTest, AStartBesideAnotherInstanceLeavesEveryMarkedBookAndSaysSoOnce)
{
    write(kOld, entriesAndADiary());
    mark(kOld, QStringLiteral("A"));
    addBook(3, QStringLiteral("B"), 3);
    const QByteArray oldBytes = fileBytes(operationDB::KakeiboDBFile(kOld));
    startWith(1);
    QStringList offered;
    {
        OtherInstance other;
        ASSERT_TRUE(other.held());
        ASSERT_EQ(start(&offered), Startup::Status::Running);
        EXPECT_EQ(shownMessages(), QStringList{leftAsideBox({QStringLiteral("A"), kNewName})});
        EXPECT_EQ(offered, QStringList{QStringLiteral("Kakeibo_0003")});
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0003"));
        endSession();
    }
    EXPECT_TRUE(untouched());
    EXPECT_TRUE(operationDB::IsUnfinishedBook(kOld));
    EXPECT_EQ(fileBytes(operationDB::KakeiboDBFile(kOld)), oldBytes);
    EXPECT_EQ(bookRows().size(), 3);

    startWith(1);
    ASSERT_EQ(start(), Startup::Status::Running);
    EXPECT_EQ(shownMessages(), QStringList{keptBox({QStringLiteral("A")}) + u'\n' + tidiedBox({kNewName})});
    EXPECT_EQ(App.UserName, kOld);
    endSession();
    EXPECT_EQ(held(kOld), whole());
    EXPECT_EQ(bookRows(), (QStringList{QStringLiteral("Kakeibo_0001|A|1|0"), QStringLiteral("Kakeibo_0003|B|3|0")}));
}

// A marked book the list has no row for (a folder copied in, a list made
// before it) that holds entries comes back into the list under the name it
// keeps, else the one its mark keeps (also where another book has its own),
// else its folder's, and the book menu offers it.
TEST_F(MarkedBookHoldingDataTest, AKeptBookTheListHadNoRowForComesBackUnderItsOwnName)
{
    QFile::remove(operationDB::UnfinishedMarkPath(kMarked));
    const QString file = QStringLiteral("Kakeibo_0005");
    struct Case {
        const char *own;
        const char *marked;
        QString listed;
    };
    for (const Case &c :
         {Case{"旅行", "旧い名前", QStringLiteral("旅行")}, Case{"", "旧い名前", QStringLiteral("旧い名前")},
          Case{"A", "旧い名前", QStringLiteral("旧い名前")}, Case{"", "", file}}) {
        SCOPED_TRACE(c.listed.toStdString());
        QStringList sql = entriesAndADiary();
        if (*c.own)
            sql << QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('KakeiboName', '%1')")
                       .arg(QString::fromUtf8(c.own));
        write(file, sql);
        mark(file, QString::fromUtf8(c.marked));
        startWith(1);
        ASSERT_EQ(start(), Startup::Status::Running);
        EXPECT_EQ(shownMessages(), QStringList{keptBox({c.listed})});
        EXPECT_TRUE(BookMenu::MSelectedKakeibo.contains(c.listed))
            << BookMenu::MSelectedKakeibo.join(u'|').toStdString();
        endSession();
        EXPECT_FALSE(operationDB::IsUnfinishedBook(file));
        EXPECT_EQ(held(file), whole());
        EXPECT_EQ(bookRows(),
                  (QStringList{QStringLiteral("Kakeibo_0001|A|1|0"), QStringLiteral("Kakeibo_0002|新しい本|2|0"),
                               QStringLiteral("Kakeibo_0005|") + c.listed + QStringLiteral("|3|0")}));
        operationDB::OpenAppDB();
        QSqlQuery(operationDB::AppDB).exec(QStringLiteral("DELETE FROM KakeiboList WHERE KakeiboID = 5"));
        operationDB::CloseAppDB();
        QDir(dataPath(file)).removeRecursively();
    }
}

// A kept book whose row the list would not take (a full disk) keeps its mark:
// it is neither listed half nor offered, the one box says so with the
// reason, and the next start lists it.
TEST_F(MarkedBookHoldingDataTest, AKeptBookWhoseRowCannotBeWrittenKeepsItsMark)
{
    QFile::remove(operationDB::UnfinishedMarkPath(kMarked));
    const QString file = QStringLiteral("Kakeibo_0005");
    QStringList sql = entriesAndADiary();
    sql << QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('KakeiboName', '旅行')");
    write(file, sql);
    mark(file, QStringLiteral("旅行"));
    const QStringList rows = bookRows();
    startWith(1);
    ASSERT_TRUE(FailingWrites::ArmFile(TomekariApp::GetAppPrefs(), 1, FailingWrites::Fault::DiskFull));
    ASSERT_EQ(start(), Startup::Status::Running);
    EXPECT_EQ(FailingWrites::Failed(), 1);
    FailingWrites::Disarm();
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("作成の途中の印が付いていた家計簿「旅行」には記帳などのデータ"
                                                          "があったため消さずに残しましたが、まだ開ける状態にできませ"
                                                          "んでした。次の起動時にもう一度確かめます。")});
    EXPECT_TRUE(Platform::recordedMessages().value(0).explanation.contains(
        QStringLiteral("ディスクの空きがなくなったため書き込めません")))
        << Platform::recordedMessages().value(0).explanation.toStdString();
    EXPECT_FALSE(BookMenu::MSelectedKakeibo.contains(QStringLiteral("旅行")));
    endSession();
    EXPECT_TRUE(operationDB::IsUnfinishedBook(file));
    EXPECT_EQ(bookRows(), rows);
    EXPECT_EQ(held(file), whole());

    startWith(1);
    ASSERT_EQ(start(), Startup::Status::Running);
    EXPECT_EQ(shownMessages(), QStringList{keptBox({QStringLiteral("旅行")})});
    endSession();
    EXPECT_FALSE(operationDB::IsUnfinishedBook(file));
    EXPECT_TRUE(bookRows().contains(QStringLiteral("Kakeibo_0005|旅行|3|0")));
}

// Each kind of what a user stores in a book, or sets up in it, keeps the
// marked book alone; what a making writes (the default chart with zero
// opening balances, the factory colours and settings with the book's name,
// or no chart yet) and what holds nothing (an emptied diary page or memo, a
// password removed) does not.
TEST_F(MarkedBookHoldingDataTest, EachKindOfWhatTheUserStoredKeepsAMarkedBook)
{
    PasswordModule::SetHashLimits(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    const auto sql = [](const QStringList &statements) {
        return [statements] {
            for (const QString &statement : statements) {
                QSqlQuery q(operationDB::VededDB);
                EXPECT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
            }
        };
    };
    struct Case {
        const char *what;
        std::function<void()> put;
        bool kept;
    };
    const QList<Case> cases = {
        {"an entry",
         sql({QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                             "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                             "VALUES (20240301, 4, 1, 800, 1, 1, 800, '昼食', 1)")}),
         true},
        {"a diary page", sql({QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240301, '晴れ')")}), true},
        {"the memo", sql({QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', '牛乳')")}),
         true},
        {"a template",
         sql({QStringLiteral("INSERT INTO Yokuaru (YokuaruID, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                             "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, Junban) "
                             "VALUES (1, 4, 1, 500, 1, 1, 500, 'コーヒー', 1)")}),
         true},
        {"a recurring entry",
         sql({QStringLiteral("INSERT INTO Teiki (TeikiID, KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                             "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                             "JikaiNengetu, Sakujo) VALUES (1, 1, 0, 4, 4, 7000, 1, 2, 7000, '携帯', 1, 202403, 0)")}),
         true},
        {"a monthly budget",
         sql({QStringLiteral("INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) VALUES (2024, 3, 1, 30000)")}), true},
        {"an item's standard budget", sql({QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE HiyoID = 1")}), true},
        {"an outstanding payment",
         sql({QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                             "SiharaiKingaku, SiharaiSumi) VALUES (1, 20240410, 1, 2, 800, 0)")}),
         true},
        {"a password", [] { EXPECT_TRUE(PasswordModule::SetPassWord(QStringLiteral("ひみつ"))); }, true},
        {"a protection flag without its hash", [] { PasswordModule::SetPassAriNasi(true); }, true},
        {"an asset's opening balance",
         sql({QStringLiteral("UPDATE Sisan SET KaisiZandaka = 5000, KaisiHiduke = 20240101 WHERE Kamoku = '財布'")}),
         true},
        {"a bank account's opening balance alone",
         sql({QStringLiteral("UPDATE Sisan SET KaisiZandaka = 120000 WHERE Kamoku = '○○銀行'")}), true},
        {"a loan's opening balance",
         sql({QStringLiteral("UPDATE Husai SET KaisiZandaka = 300000 WHERE Kamoku = '△△ローン'")}), true},
        {"an added account",
         [] {
             EXPECT_GT(
                 KanjoKamokuModule::TuikaSisanKamoku(QStringLiteral("○○信金"), 0, 1, 0, QStringLiteral("00000000")), 0);
         },
         true},
        {"a renamed item", sql({QStringLiteral("UPDATE Hiyo SET Kamoku = '外食費' WHERE Kamoku = '食費'")}), true},
        {"a hidden item", sql({QStringLiteral("UPDATE Hiyo SET Sakujo = 1 WHERE Kamoku = '美容費'")}), true},
        {"a card's closing day", sql({QStringLiteral("UPDATE Husai SET HyojunSimeBi = 15 WHERE Kamoku = '○○カード'")}),
         true},
        {"a changed setting", [] { App.SavePrefKobetu(QStringLiteral("SimeBi"), QStringLiteral("25")); }, true},
        {"a changed colour", [] { App.SavePrefKobetu(QStringLiteral("BarColorR0"), QStringLiteral("12")); }, true},
        // Settings without a factory value, and the making's moment.
        {"the week's first day", [] { App.SavePrefKobetu(QStringLiteral("KaisiYoubi"), QStringLiteral("2")); }, true},
        {"the automatic backup with its folder",
         [] {
             App.SavePrefKobetu(QStringLiteral("intAutoBackUp"), QStringLiteral("1"));
             App.SavePrefKobetu(QStringLiteral("BFPath"), QDir::tempPath());
         },
         true},
        {"own colours with a colour",
         [] {
             App.SavePrefKobetu(QStringLiteral("BoolSetColor"), QStringLiteral("1"));
             App.SavePrefKobetu(QStringLiteral("NenDeMojiColorV"), QStringLiteral("0.6"));
         },
         true},
        {"a graph colour past the 22nd",
         [] { App.SavePrefKobetu(QStringLiteral("BarColorG25"), QStringLiteral("200")); }, true},
        {"an appearance colour", [] { App.SavePrefKobetu(QStringLiteral("MainBackColorV"), QStringLiteral("0.9")); },
         true},
        {"a window's frame",
         [] {
             App.SavePrefKobetu(QStringLiteral("SyuWinLeft"), QStringLiteral("300"));
             App.SavePrefKobetu(QStringLiteral("SyuWinWidth"), QStringLiteral("700"));
         },
         true},
        {"a remembered date of another day than the making's",
         [] { App.SavePrefKobetu(QStringLiteral("tempKaiDate"), QStringLiteral("20200105")); }, true},
        {"an older build's version", [] { App.SavePrefKobetu(QStringLiteral("lstver"), QStringLiteral("300000012")); },
         true},
        {"a group with its memo",
         sql({QStringLiteral("INSERT INTO KamokuGroup (GroupID, Kanjo, GroupName, Memo) VALUES (1, 4, '食', '外食も')"),
              QStringLiteral("UPDATE Hiyo SET GroupID = 1 WHERE Kamoku = '食費'")}),
         true},
        {"the factory settings and the default chart alone", [] {}, false},
        {"the factory settings without a chart yet",
         sql({QStringLiteral("DELETE FROM Sisan"), QStringLiteral("DELETE FROM Husai"),
              QStringLiteral("DELETE FROM Syueki"), QStringLiteral("DELETE FROM Hiyo"),
              QStringLiteral("DELETE FROM TukaKanri")}),
         false},
        {"a new book's own settings with its name",
         sql({QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('KakeiboName', '新しい本')"),
              QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('intKamokuSeiri', '1')")}),
         false},
        {"a diary page emptied", sql({QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240301, '')")}),
         false},
        {"a memo emptied", sql({QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('VededMemo', '')")}),
         false},
        {"a password removed",
         [] {
             EXPECT_TRUE(PasswordModule::SetPassWord(QStringLiteral("ひみつ")));
             EXPECT_TRUE(PasswordModule::RemovePassWord());
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dataPath(kMarked)).removeRecursively();
        operationDB::OpenAppDB();
        QSqlQuery(operationDB::AppDB).exec(QStringLiteral("DELETE FROM KakeiboList WHERE KakeiboID = 2"));
        operationDB::CloseAppDB();
        addBook(2, kNewName, 2);
        mark(kMarked, kNewName);
        ASSERT_TRUE(operationDB::OpenKakeiboDB(kMarked));
        c.put();
        operationDB::CloseKakeiboDB();

        startWith(1);
        ASSERT_EQ(start(), Startup::Status::Running);
        EXPECT_EQ(shownMessages(), QStringList{c.kept ? keptBox({kNewName}) : tidiedBox({kNewName})});
        EXPECT_EQ(App.UserName, kOld);
        endSession();
        EXPECT_EQ(QFileInfo::exists(operationDB::KakeiboDBFile(kMarked)), c.kept);
        EXPECT_FALSE(operationDB::IsUnfinishedBook(kMarked));
        EXPECT_EQ(bookRows().contains(QStringLiteral("Kakeibo_0002|新しい本|2|0")), c.kept);
    }
    PasswordModule::SetHashLimits(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

// A look inside that fails (the disk's reads, a file that is no database, a
// lock held past the wait) proves nothing: the book is neither taken out nor
// unmarked, the box says it was not tidied and why, and the next start
// that can read it tidies it.
TEST_F(MarkedBookHoldingDataTest, AMarkedBookThatCannotBeReadIsLeftAsItIs)
{
    enum class Why { FailingReads, Locked, NoDatabase };
    for (const Why why : {Why::FailingReads, Why::Locked, Why::NoDatabase}) {
        SCOPED_TRACE(int(why));
        const QString book = operationDB::KakeiboDBFile(kMarked);
        QByteArray bytes = fileBytes(book);
        if (why == Why::NoDatabase) {
            bytes = QByteArray("no book in here ").repeated(256);
            QFile f(book);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        startWith(1);
        {
            std::optional<HeldCommit::ShortWait> wait;
            const QString locker = QStringLiteral("locker");
            if (why == Why::FailingReads) {
                ASSERT_TRUE(FailingReads::ArmFile(book, 1, true));
            } else if (why == Why::Locked) {
                wait.emplace();
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), locker);
                db.setDatabaseName(book);
                ASSERT_TRUE(db.open());
                ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            }
            ASSERT_EQ(start(), Startup::Status::Running);
            if (why == Why::Locked) {
                {
                    QSqlDatabase db = QSqlDatabase::database(locker);
                    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                    db.close();
                }
                QSqlDatabase::removeDatabase(locker);
            }
            FailingReads::Disarm();
        }
        EXPECT_EQ(shownMessages(), QStringList{untidiedBox({kNewName})});
        const QString reason = Platform::recordedMessages().value(0).explanation;
        EXPECT_TRUE(reason.contains(why == Why::FailingReads ? QStringLiteral("ディスクの読み書きでエラーが起きました")
                                    : why == Why::NoDatabase ? QStringLiteral("データの形式ではありません")
                                                             : QStringLiteral("ほかのプログラムに使われています")))
            << reason.toStdString();
        EXPECT_EQ(App.UserName, kOld);
        endSession();
        EXPECT_TRUE(operationDB::IsUnfinishedBook(kMarked));
        EXPECT_EQ(fileBytes(book), bytes);
        EXPECT_EQ(bookRows(),
                  (QStringList{QStringLiteral("Kakeibo_0001|A|1|0"), QStringLiteral("Kakeibo_0002|新しい本|2|0")}));
        if (why == Why::NoDatabase)
            continue;
        startWith(1);
        ASSERT_EQ(start(), Startup::Status::Running);
        EXPECT_EQ(shownMessages(), QStringList{tidiedBox({kNewName})});
        endSession();
        EXPECT_FALSE(QFileInfo::exists(dataPath(kMarked)));
        // The next case starts from the marked book again.
        addBook(2, kNewName, 2);
        mark(kMarked, kNewName);
    }
}

// The start's look into a marked book with each of its reads failing once in
// turn: the book it keeps or tidies when every read goes through, or the
// book left as it is, still marked, said in the one box; never a book taken
// out on a look that did not read it whole.
TEST_F(MarkedBookHoldingDataTest, TheLookWithEachReadFailingTakesOutOnlyWhatItReadWhole)
{
    const QString book = operationDB::KakeiboDBFile(kMarked);
    for (const bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "a book holding a diary" : "a book holding nothing");
        if (!QFileInfo::exists(dataPath(kMarked)))
            addBook(2, kNewName, 2);
        if (holding)
            write(kMarked, {entriesAndADiary().constLast()});
        const QByteArray bytes = fileBytes(book);
        const QString listed = QStringLiteral("Kakeibo_0002|新しい本|2|0");
        // The marked book as it was before each run.
        const auto putBack = [&] {
            if (!QFileInfo::exists(dataPath(kMarked)))
                addBook(2, kNewName, 2);
            QFile f(book);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            mark(kMarked, kNewName);
        };
        // The outcome of one start: what became of the book, and the boxes.
        const auto run = [&](long long nth, long long *reads, long long *failed) {
            putBack();
            startWith(1);
            EXPECT_TRUE(FailingReads::ArmFile(book, nth));
            EXPECT_EQ(start(), Startup::Status::Running);
            *reads = FailingReads::Reads();
            *failed = FailingReads::Failed();
            FailingReads::Disarm();
            const QStringList boxes = shownMessages();
            EXPECT_EQ(App.UserName, kOld);
            endSession();
            const QString state = !QFileInfo::exists(dataPath(kMarked))    ? QStringLiteral("taken out")
                                  : operationDB::IsUnfinishedBook(kMarked) ? QStringLiteral("left")
                                                                           : QStringLiteral("kept");
            const bool intactFile = fileBytes(book) == bytes || state == QStringLiteral("taken out");
            return QStringList{state, bookRows().contains(listed) ? QStringLiteral("listed") : QString(),
                               intactFile ? QString() : QStringLiteral("written into"), boxes.join(u'|')}
                .join(u' ');
        };
        long long reads = 0, failed = 0;
        const QString intact = run(std::numeric_limits<long long>::max(), &reads, &failed);
        EXPECT_EQ(intact, holding ? QStringLiteral("kept listed  ") + keptBox({kNewName})
                                  : QStringLiteral("taken out   ") + tidiedBox({kNewName}));
        ASSERT_GT(reads, 0);
        const QString left = QStringLiteral("left listed  ") + untidiedBox({kNewName});
        for (long long n = 1; n <= reads; ++n) {
            SCOPED_TRACE(n);
            long long ran = 0, failedNow = 0;
            const QString outcome = run(n, &ran, &failedNow);
            EXPECT_TRUE(failedNow == 0 ? outcome == intact : outcome == left || outcome == intact)
                << outcome.toStdString();
        }
    }
}

// A marked book holding nothing whose folder cannot be removed whole: the
// mark inside that cannot be removed (the folder then stays under its work
// name, with the mark), or the folder itself that cannot be moved off its
// name (with the book and the mark). It is out of the list, and the box says that its
// folder is left, why and where, never that the book was tidied; a later
// start on a sound disk finishes the tidy without a word or as a tidy.
TEST_F(UnfinishedBookTest, AMarkedFolderThatCannotBeRemovedIsSaidWithItsReason)
{
    const QString work = dataPath(QStringLiteral(".new-book-") + kMarked);
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "the folder cannot be moved" : "the mark cannot be removed");
        if (!QFileInfo::exists(dataPath(kMarked))) {
            addBook(2, kNewName, 2);
            mark(kMarked, kNewName);
        }
        startWith(1);
        const QString markAt = operationDB::UnfinishedMarkPath(kMarked);
        const bool fixed = folder ? Immutable::set(dataPath(kMarked), true) : Immutable::set(markAt, true, false);
        ASSERT_TRUE(fixed) << "no immutable flag on this file system";
        const Startup::Status status = start();
        if (folder) {
            Immutable::set(dataPath(kMarked), false);
        } else {
            Immutable::set(markAt, false, false);
            Immutable::set(QDir(work).filePath(operationDB::UnfinishedMarkName()), false, false);
        }
        ASSERT_EQ(status, Startup::Status::Running);
        EXPECT_EQ(shownMessages(), QStringList{notRemovedBox({kNewName})});
        const QString reason = Platform::recordedMessages().value(0).explanation;
        EXPECT_TRUE(reason.contains(Platform::SystemErrorText(EPERM))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QStringLiteral("残ったフォルダ：") + (folder ? dataPath(kMarked) : work)))
            << reason.toStdString();
        EXPECT_EQ(App.UserName, kOld);
        endSession();
        EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|A|1|0")});
        const QString left = folder ? dataPath(kMarked) : work;
        // What could be removed is gone; the book stays only in a folder that
        // could not be moved.
        EXPECT_EQ(QFileInfo::exists(QDir(left).filePath(kMarked + QStringLiteral(".sqlite"))), folder);
        EXPECT_TRUE(QFileInfo::exists(QDir(left).filePath(operationDB::UnfinishedMarkName())));
        EXPECT_EQ(QFileInfo::exists(dataPath(kMarked)), folder);

        startWith(1);
        ASSERT_EQ(start(), Startup::Status::Running);
        EXPECT_EQ(shownMessages(), folder ? QStringList{tidiedBox({kNewName})} : QStringList());
        endSession();
        EXPECT_FALSE(QFileInfo::exists(work));
        EXPECT_FALSE(QFileInfo::exists(dataPath(kMarked)));
    }
}

// A start that cannot make its own lock beside the data folder (the folder
// refuses it, root included) cannot tell whether another instance is making
// a marked book: it leaves every marked book as it is and says that its own
// lock could not be made, why in Japanese, never that another instance runs;
// the start book opens. A later start that makes its lock tidies.
TEST_F(UnfinishedBookTest, AStartWhoseOwnLockCannotBeMadeSaysSoAndLeavesTheMarkedBooks)
{
    startWith(1);
    {
        ImmutableFolder beside(Platform::applicationDataFolder());
        ASSERT_TRUE(beside.ok()) << "no immutable flag on this file system";
        ASSERT_EQ(start(), Startup::Status::Running);
        EXPECT_EQ(shownMessages(), QStringList{ownLockUnmadeBox({kNewName})});
        const QString reason = Platform::recordedMessages().value(0).explanation;
        EXPECT_TRUE(reason.contains(Platform::SystemErrorText(EPERM))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral("ほかにも起動"))) << reason.toStdString();
        EXPECT_EQ(App.UserName, kOld);
        endSession();
    }
    EXPECT_TRUE(untouched());
    EXPECT_EQ(bookRows(),
              (QStringList{QStringLiteral("Kakeibo_0001|A|1|0"), QStringLiteral("Kakeibo_0002|新しい本|2|0")}));

    startWith(1);
    ASSERT_EQ(start(), Startup::Status::Running);
    EXPECT_EQ(shownMessages(), QStringList{tidiedBox({kNewName})});
    endSession();
    EXPECT_FALSE(QFileInfo::exists(dataPath(kMarked)));
}

} // namespace

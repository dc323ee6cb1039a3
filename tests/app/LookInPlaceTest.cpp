// The look at a file's form reads the file where it stands and writes to no
// disk: a book with a hot journal beside it (a write cut short) opens at the
// start whatever the temporary folder is, a kill at any write of that start
// leaves nothing in the temporary folder, and what an earlier build's look
// left there is taken away at the next start; a look that fails is said as
// the look's failure, at 一覧を作り直す and at the switch, and never lists
// another program's file as a book.
#include "AppFixture.h"

#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "DamagedList.h"
#include "FormLookFiles.h"
#include "app/KakeiboKanriWindow.h"
#include "app/Startup.h"
#include "support/FailingReads.h"
#include "support/FullDisk.h"
#include "support/KillSweep.h"
#include "support/KillSweepCalls.h"
#include "support/ListedCells.h"
#include "support/OtherProgramsFile.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/kit/ListBox.h"

namespace {

using Fixture = AppTestCalls;

const QString kBook = QStringLiteral("Kakeibo_0001");

// TMPDIR pointed at a folder for as long as it lives.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString &path) : had_(qEnvironmentVariableIsSet("TMPDIR")), old_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolderAt()
    {
        if (had_)
            qputenv("TMPDIR", old_);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolderAt(const TemporaryFolderAt &) = delete;
    TemporaryFolderAt &operator=(const TemporaryFolderAt &) = delete;

private:
    bool had_;
    QByteArray old_;
};

// What a folder holds, by name.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The start book, listed and set to open at the start, left by a write cut
// short that took its settings' table out: read without its journal rolled
// back, its file holds no book.
void prepareCutShortBook(const QString &)
{
    Fixture::addBook(1, QStringLiteral("本"), 1);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    Fixture::resetApp();
    ASSERT_NO_FATAL_FAILURE(
        FormLookFiles::HotJournal(operationDB::KakeiboDBFile(kBook), QStringLiteral("DROP TABLE Prefs")));
}

// The start as main runs it opens the book, rolled back whole, saying
// nothing; the session then ends.
struct Start : AppTest {
    static ::testing::AssertionResult opensTheBook()
    {
        resetApp();
        Platform::recordedMessages().clear();
        Kit::Script::begin();
        const Startup::Status status = Startup::start();
        QCoreApplication::processEvents();
        const QStringList boxes = shownMessages();
        const QString user = App.UserName;
        endSession();
        Platform::recordedMessages().clear();
        if (status != Startup::Status::Running || user != kBook)
            return ::testing::AssertionFailure() << "the book did not open: " << boxes.join(u'|').toStdString();
        // A kill as the killed start wrote its instance's lock leaves a lock
        // that counts as held for a few seconds, said once.
        for (const QString &b : boxes)
            if (!b.startsWith(QStringLiteral("Tomekariがほかにも起動している")))
                return ::testing::AssertionFailure() << "boxes: " << boxes.join(u'|').toStdString();
        if (QFileInfo::exists(operationDB::KakeiboDBFile(kBook) + QStringLiteral("-journal")))
            return ::testing::AssertionFailure() << "the journal was not rolled back";
        return ::testing::AssertionSuccess();
    }
    void TestBody() override {}
};

::testing::AssertionResult startsWithTheBook()
{
    return Start::opensTheBook();
}

class LookInPlaceTest : public AppTest {};

TEST_F(LookInPlaceTest, ABookWithAHotJournalOpensAtTheStartWhateverTheTemporaryFolder)
{
    const QString file = operationDB::KakeiboDBFile(kBook);
    const QString pristine = QDir(root()).filePath(QStringLiteral("pristine"));
    QDir().mkpath(pristine);
    ASSERT_NO_FATAL_FAILURE(prepareCutShortBook(QString()));
    for (const char *side : {"", "-journal"})
        ASSERT_TRUE(QFile::copy(file + QLatin1String(side), QDir(pristine).filePath(QLatin1String("book") + side)));
    const QString temp = QDir(root()).filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    for (const char *where : {"a temporary folder that is not there", "a full temporary folder", "a sound one"}) {
        SCOPED_TRACE(where);
        for (const char *side : {"", "-journal"}) {
            QFile::remove(file + QLatin1String(side));
            ASSERT_TRUE(QFile::copy(QDir(pristine).filePath(QLatin1String("book") + side), file + QLatin1String(side)));
        }
        const QString w = QString::fromLatin1(where);
        std::optional<FullDisk> full;
        if (w.contains(QStringLiteral("full"))) {
            full.emplace(temp);
            if (!full->ok()) {
                std::cout << "no full disk here (no right to mount)\n";
                continue;
            }
        }
        const TemporaryFolderAt at(
            w.contains(QStringLiteral("not there")) ? QDir(root()).filePath(QStringLiteral("gone")) : temp);
        const QStringList before = entries(temp);
        EXPECT_TRUE(startsWithTheBook());
        const QString prefs = valueIn(file, QStringLiteral("SELECT COUNT(*) FROM Prefs"));
        EXPECT_GT(prefs.toInt(), 0) << prefs.toStdString();
        EXPECT_EQ(entries(temp), before);
    }
}

// The temporary folder of the sweep's child, handed down in a variable of its
// own: the sweep keeps its own copies in the parent's.
const char *const kChildTemp = "LOOK_TEST_TEMPORARY_FOLDER";

KILL_SWEEP_COMMAND(StartWithAHotJournal)
{
    qputenv("TMPDIR", qgetenv(kChildTemp));
    Kit::Script::begin();
    KillSweep::StartCounting();
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
}

// Killed at each write of the start that looks at the book and rolls its
// journal back: the temporary folder holds nothing after any kill, and the
// next start opens the book whole.
TEST_F(LookInPlaceTest, AKillAtAnyWriteOfTheLookingStartLeavesNothingInTheTemporaryFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    qputenv(kChildTemp, QFile::encodeName(temp.path()));
    KillSweep::Command c;
    c.name = "StartWithAHotJournal";
    c.prepare = prepareCutShortBook;
    c.extraFolders = {temp.path()};
    const auto nothingLeft = [&temp]() -> ::testing::AssertionResult {
        const TemporaryFolderAt at(temp.path());
        const QStringList left = entries(temp.path());
        if (!left.isEmpty())
            return ::testing::AssertionFailure() << "left in the temporary folder: " << left.join(u' ').toStdString();
        return startsWithTheBook();
    };
    c.afterKill = [&](const QString &, int) { return nothingLeft(); };
    c.afterComplete = [&](const QString &) { return nothingLeft(); };
    EXPECT_TRUE(KillSweep::Sweep(c));
    qunsetenv(kChildTemp);
}

// Sets a path's times of access and change back by an hour.
void agedAnHour(const QString &path)
{
    const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// The copies an earlier build's look left in the temporary folder (its
// folder named after the program), an hour old, are taken away at the
// start; a folder of that name holding anything else, or a copy still being
// made, stays as it is.
TEST_F(LookInPlaceTest, WhatAnEarlierBuildsLookLeftInTheTemporaryFolderIsTakenAwayAtTheStart)
{
    addBook(1, QStringLiteral("本"), 1);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    resetApp();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const TemporaryFolderAt at(temp.path());
    const QString program = QCoreApplication::applicationName();
    const auto plant = [&](const QString &folder, const QStringList &files, bool old) {
        const QString dir = QDir(temp.path()).filePath(program + u'-' + folder);
        ASSERT_TRUE(QDir().mkpath(dir));
        for (const QString &f : files) {
            QFile out(QDir(dir).filePath(f));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("SQLite format 3");
            out.close();
            if (old)
                ASSERT_NO_FATAL_FAILURE(agedAnHour(out.fileName()));
        }
        if (old)
            ASSERT_NO_FATAL_FAILURE(agedAnHour(dir));
    };
    plant(QStringLiteral("a1B2c3"), {QStringLiteral("look.sqlite"), QStringLiteral("look.sqlite-wal")}, true);
    plant(QStringLiteral("d4E5f6"), {QStringLiteral("look.sqlite"), QStringLiteral("look.sqlite-journal")}, true);
    plant(QStringLiteral("x9Y8z7"), {QStringLiteral("notes.txt")}, true);
    plant(QStringLiteral("q1W2e3"), {QStringLiteral("look.sqlite")}, false);
    EXPECT_TRUE(startsWithTheBook());
    EXPECT_EQ(entries(temp.path()),
              (QStringList{program + QStringLiteral("-q1W2e3"), program + QStringLiteral("-x9Y8z7")}));
    EXPECT_EQ(entries(QDir(temp.path()).filePath(program + QStringLiteral("-x9Y8z7"))),
              QStringList{QStringLiteral("notes.txt")});
}

// The looks at a file's form made since it was made: the connections opened
// through the look's own file layer.
class LookCount {
public:
    LookCount()
    {
        static const bool installed = sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onOpen)) == SQLITE_OK;
        EXPECT_TRUE(installed);
        count() = 0;
    }
    long long looks() const { return count(); }

private:
    static long long &count()
    {
        static long long n = 0;
        return n;
    }
    static int onOpen(sqlite3 *db, const char **, const void *)
    {
        sqlite3_vfs *vfs = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) == SQLITE_OK && vfs &&
            qstrcmp(vfs->zName, "tomekari-look") == 0)
            ++count();
        return SQLITE_OK;
    }
};

// A book in WAL mode with its log beside it is looked at once by the switch
// to it (its look, then its login), and at most once by each of 家計簿管理's
// commands that open it (非表示, then リストに表示).
TEST_F(LookInPlaceTest, EachBookIsLookedAtOncePerCommand)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("ログのある本"), 2);
    const QString wal = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
    const auto withLog = [&wal](int day) {
        ASSERT_NO_FATAL_FAILURE(FormLookFiles::InWalMode(wal, true, [day](QSqlQuery &q) {
            q.prepare(QStringLiteral("INSERT OR REPLACE INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) VALUES "
                                     "(?, 'ログの中の日記', '20240105090000', '20240105090000')"));
            q.addBindValue(20240100 + day);
            ASSERT_TRUE(q.exec());
        }));
        ASSERT_GT(QFileInfo(wal + QStringLiteral("-wal")).size(), 0);
    };
    ASSERT_NO_FATAL_FAILURE(withLog(5));
    Kit::windows();
    App.UserName = QStringLiteral("Kakeibo_0001");
    ASSERT_TRUE(App.LogIn());
    {
        const LookCount count;
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002")) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(count.looks(), 1);
    }
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0001"));
    ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    // 家計簿管理's open and each of its commands on the book with the log,
    // the log written to again before each, so that no earlier look stands
    // in for the command's own.
    int day = 6;
    const struct {
        const char *name;
        QPushButton *KakeiboKanriWindow::*button;
    } commands[] = {
        {"非表示", &KakeiboKanriWindow::deleteBtn},      {"リストに表示", &KakeiboKanriWindow::hukugenBtn},
        {"自動的に開く", &KakeiboKanriWindow::KidouSetteiBtn}, {"自動設定解除", &KakeiboKanriWindow::KidouSetteiBtn},
        {"上へ", &KakeiboKanriWindow::BtnUp},             {"下へ", &KakeiboKanriWindow::BtnDown},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(withLog(day++));
        KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
        {
            const LookCount count;
            w.MakeList(true);
            EXPECT_LE(count.looks(), 1) << "the window's open";
        }
        selectRowWith(w.SelectListBox, 2, QStringLiteral("Kakeibo_0002"));
        ASSERT_NO_FATAL_FAILURE(withLog(day++));
        const LookCount count;
        (w.*c.button)->click();
        QCoreApplication::processEvents();
        EXPECT_LE(count.looks(), 1);
        w.CancelBtn->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(bookRows(), (QStringList{QStringLiteral("Kakeibo_0001|一冊目|1|0"),
                                       QStringLiteral("Kakeibo_0002|ログのある本|2|0")}));
    Platform::recordedMessages().clear();
    App.LogOut();
}

class LookFailingTest : public AppTest {
protected:
    // Two books, the second's file then another program's in WAL mode with
    // its log beside it, and a list of books with a damaged page: the
    // list's bytes.
    QByteArray damagedListWithAnotherProgramsFile()
    {
        addBook(1, QStringLiteral("一冊目"), 1);
        addBook(2, QStringLiteral("二冊目"), 2);
        const QByteArray list = DamagedList::Damage();
        FormLookFiles::WriteWal(other(), OtherProgramsFile::Tables().first(), true);
        return list;
    }

    static QString other() { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")); }

    // 一覧を作り直す in the start's chooser with `arm` run just before the
    // click: the boxes it said and the books the chooser then lists.
    QStringList remake(const QByteArray &list, const std::function<void()> &arm, const std::function<void()> &disarm,
                       QStringList *books)
    {
        DamagedList::PutBack(list);
        resetApp();
        Platform::recordedMessages().clear();
        QStringList said;
        books->clear();
        Kit::Script::push([&](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr);
            if (!w) {
                d.reject();
                return d.result();
            }
            ShownBoxes::thisTurn();
            arm();
            w->RemakeBtn->click();
            disarm();
            said = ShownBoxes::thisTurnWithReasons(u'\n');
            if (w->SelectListBox->isVisibleTo(w))
                for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
                    *books << w->SelectListBox->Cell(r, 2);
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Quit);
        return said + ShownBoxes::thisTurnWithReasons(u'\n');
    }
};

// 一覧を作り直す beside another program's WAL-mode file with each change in
// the temporary folder refused once in turn (a full or failing disk there)
// and with each read of that file failing once in turn: a file the look read
// is never listed as a book; one whose look failed is listed under the old
// list's name (it may be the user's book, which its open then judges), said
// with the look's failure, and the list is made anew.
TEST_F(LookFailingTest, ARemakeWhoseLookFailsNeverListsAnotherProgramsFile)
{
    const QByteArray list = damagedListWithAnotherProgramsFile();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const TemporaryFolderAt at(temp.path());
    const std::vector<std::string> folders{QFileInfo(temp.path()).canonicalFilePath().toStdString()};
    const QStringList before = FormLookFiles::Beside(other());
    for (const int error : {ENOSPC, EIO}) {
        for (long long n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "change " << n << " in the temporary folder failing with " << error);
            ASSERT_LT(n, 1000);
            QStringList books;
            long long changes = 0;
            const QStringList said = remake(
                list, [&] { KillSweep::Calls::startFailing(n, error, folders); },
                [&] {
                    changes = KillSweep::Calls::counted();
                    KillSweep::Calls::stop();
                },
                &books);
            ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            EXPECT_FALSE(books.contains(QStringLiteral("Kakeibo_0002"))) << said[0].toStdString();
            EXPECT_FALSE(said[0].contains(QStringLiteral("すべて一覧に戻しました"))) << said[0].toStdString();
            if (changes < n) {
                EXPECT_EQ(books, QStringList{QStringLiteral("Kakeibo_0001")}) << said[0].toStdString();
                break;
            }
        }
    }
    EXPECT_EQ(entries(temp.path()), QStringList());
    int unlooked = 0;
    for (long long n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "read " << n << " of the other program's file failing");
        ASSERT_LT(n, 1000);
        QStringList books;
        long long reads = 0;
        const QStringList said = remake(
            list, [&] { EXPECT_TRUE(FailingReads::ArmFile(other(), n)); },
            [&] {
                reads = FailingReads::Reads();
                FailingReads::Disarm();
            },
            &books);
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        if (reads < n) {
            EXPECT_FALSE(books.contains(QStringLiteral("Kakeibo_0002"))) << said[0].toStdString();
            break;
        }
        // The look's failure, in its words, the file listed by its old name.
        EXPECT_TRUE(said[0].startsWith(HanyoMessageModule::ListRemadeWords())) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral(
            "「Kakeibo_0002」（家計簿「二冊目」）：ファイルの中身を、書き換えずに確かめることができませんでした。")))
            << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("データベースの接続に失敗しました"))) << said[0].toStdString();
        EXPECT_EQ(books, (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002")}));
        ++unlooked;
    }
    EXPECT_GT(unlooked, 0);
    EXPECT_EQ(FormLookFiles::Beside(other()), before);
    App.Event_Close();
}

// The switch to a book with a hot journal beside it, with each change in
// the temporary folder refused once in turn, and with the first read of the
// book failing: the changes never refuse the switch; the read, inside the
// look, is said as the look's failure, never as the book's connection, and
// the book left is the one open.
TEST_F(LookFailingTest, TheSwitchWhoseLookFailsSaysTheLooksFailure)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    ASSERT_NO_FATAL_FAILURE(FormLookFiles::HotJournal(other(), QStringLiteral("DROP TABLE Prefs")));
    const QString pristine = QDir(root()).filePath(QStringLiteral("pristine"));
    for (const char *side : {"", "-journal"})
        ASSERT_TRUE(QFile::copy(other() + QLatin1String(side), pristine + QLatin1String(side)));
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const TemporaryFolderAt at(temp.path());
    const std::vector<std::string> folders{QFileInfo(temp.path()).canonicalFilePath().toStdString()};
    const auto fresh = [&] {
        endSession();
        for (const char *side : {"", "-journal"}) {
            QFile::remove(other() + QLatin1String(side));
            ASSERT_TRUE(QFile::copy(pristine + QLatin1String(side), other() + QLatin1String(side)));
        }
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        Platform::recordedMessages().clear();
    };
    for (long long n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "change " << n << " in the temporary folder failing");
        ASSERT_LT(n, 1000);
        ASSERT_NO_FATAL_FAILURE(fresh());
        KillSweep::Calls::startFailing(n, ENOSPC, folders);
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
        const long long changes = KillSweep::Calls::counted();
        KillSweep::Calls::stop();
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002")) << shownMessages().join(u'|').toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        if (changes < n)
            break;
    }
    ASSERT_NO_FATAL_FAILURE(fresh());
    ASSERT_TRUE(FailingReads::ArmFile(other(), 1));
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
    FailingReads::Disarm();
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    const QStringList said = shownMessages();
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral(
        "家計簿「二冊目」のファイルが家計簿のファイルかどうかを確かめられなかったため、開けませんでした。ファイルの中身"
        "を、書き換えずに確かめることができませんでした。")))
        << said[0].toStdString();
    EXPECT_FALSE(said[0].contains(QStringLiteral("データベースの接続に失敗しました"))) << said[0].toStdString();
    EXPECT_FALSE(said[0].contains(QStringLiteral("バックアップ"))) << said[0].toStdString();
    endSession();
}

} // namespace

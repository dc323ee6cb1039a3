// The book management window beside another running instance: a book that
// instance has open, as its lock says, is neither hidden nor deleted (its
// folder and its row stay, said in one box); one it does not hold is, as
// ever. An instance's lock says the book it has open from its open on.
#include "AppFixture.h"
#include "BookManagementPress.h"

#include <QFileInfo>
#include <QSysInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/InstanceLock.h"
#include "app/KakeiboKanriWindow.h"
#include "storage/BookHolding.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/WindowRegistry.h"

namespace {

// The folder of the instances' locks, beside the data folder.
QString lockFolder()
{
    return QFileInfo(TomekariApp::GetTomekariFolder()).absolutePath();
}

// Another running instance, forked from this one: it takes its lock beside
// the data folder as a start does, records the book it opens, and runs till
// it is told to quit.
class RunningInstance {
public:
    explicit RunningInstance(const QString &book)
    {
        if (::pipe2(ready_, O_CLOEXEC) != 0 || ::pipe2(quit_, O_CLOEXEC) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready_[0]);
            ::close(quit_[1]);
            InstanceLock::onlyInstance(lockFolder());
            InstanceLock::holdBook(book);
            char c = 1;
            if (::write(ready_[1], &c, 1) != 1)
                ::_exit(1);
            while (::read(quit_[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready_[1]);
        ::close(quit_[0]);
        char c = 0;
        running_ = child_ > 0 && ::read(ready_[0], &c, 1) == 1;
        ::close(ready_[0]);
    }
    ~RunningInstance()
    {
        ::close(quit_[1]);
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }
    RunningInstance(const RunningInstance &) = delete;
    RunningInstance &operator=(const RunningInstance &) = delete;
    bool running() const { return running_; }

private:
    int ready_[2] = {-1, -1};
    int quit_[2] = {-1, -1};
    pid_t child_ = -1;
    bool running_ = false;
};

class BookOpenElsewhereTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // This process takes no lock in this folder before the other
        // instance is forked: the child's lock is its own.
        ASSERT_NE(QFileInfo(InstanceLock::ownLock()).absolutePath(), lockFolder());
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, QStringLiteral("B"), 2);
        addBook(3, QStringLiteral("C"), 3, 1);
        Kit::windows();
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
            w->CancelBtn->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        AppTest::TearDown();
    }

    static void press(const QString &file, QPushButton *KakeiboKanriWindow::*button) { PressOnBook(file, button); }
};

TEST_F(BookOpenElsewhereTest, ABookAnotherInstanceHasOpenIsNeitherHiddenNorDeleted)
{
    const struct {
        const char *name;
        QString file;
        QPushButton *KakeiboKanriWindow::*button;
        const char *said;
    } cases[] = {
        {"非表示", QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn,
         "家計簿「B」は、ほかに起動しているトメカリで開いているため、非表示にできませんでした。"
         "そのトメカリで家計簿を閉じてから、もう一度お試しください。"},
        {"完全に削除", QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::delPermBtn,
         "家計簿「C」は、ほかに起動しているトメカリで開いているため、削除できませんでした。"
         "そのトメカリで家計簿を閉じてから、もう一度お試しください。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows = bookRows();
        Platform::trashedPaths().clear();
        Platform::recordedMessages().clear();
        {
            RunningInstance other(c.file);
            ASSERT_TRUE(other.running());
            Platform::recordedQuestions().clear();
            press(c.file, c.button);
            EXPECT_EQ(shownMessages(), QStringList{QString::fromUtf8(c.said)});
            // Refused before anything is asked.
            EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
            EXPECT_EQ(bookRows(), rows);
            EXPECT_TRUE(Platform::trashedPaths().isEmpty());
            EXPECT_TRUE(QFileInfo::exists(operationDB::KakeiboDBFile(c.file)));
        }
        // The other instance gone, the command does what it says.
        Platform::recordedMessages().clear();
        press(c.file, c.button);
        EXPECT_NE(bookRows(), rows);
        EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        EXPECT_FALSE(shownMessages().value(0).contains(QStringLiteral("ほかに起動している")));
    }
}

TEST_F(BookOpenElsewhereTest, AnotherInstanceOnAnotherBookOrOnAnEarlierLockLeavesItOrRefuses)
{
    {
        // Another instance on book A (this process's own, here) takes nothing
        // from B.
        RunningInstance other(QStringLiteral("Kakeibo_0001"));
        ASSERT_TRUE(other.running());
        EXPECT_FALSE(InstanceLock::bookOpenElsewhere(lockFolder(), QStringLiteral("Kakeibo_0002")));
        const std::optional<QString> a = InstanceLock::bookOpenElsewhere(lockFolder(), QStringLiteral("kakeibo_0001"));
        ASSERT_TRUE(a);
        EXPECT_EQ(*a, QStringLiteral("Kakeibo_0001"));
    }
    // A running instance whose lock names no book (an earlier build's) may
    // have any: the book is not hidden, and the box says it may be open.
    const QString lock = QDir(lockFolder()).filePath(QStringLiteral(".Tomekari-4242-00000000000000aa.lock"));
    const int fd = ::open(QFile::encodeName(lock).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const QByteArray earlier = "4242\ntomekari\n" + QSysInfo::machineHostName().toUtf8() + '\n' +
                               QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
    ASSERT_EQ(::write(fd, earlier.constData(), size_t(earlier.size())), earlier.size());
    const QStringList rows = bookRows();
    press(QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral(
                  "家計簿「B」は、ほかに起動しているトメカリで開いているかもしれないため、"
                  "非表示にできませんでした。そのトメカリで家計簿を閉じてから、もう一度お試しください。")});
    EXPECT_EQ(bookRows(), rows);
    ::unlink(QFile::encodeName(lock).constData());
    ::close(fd);
}

// The own lock says the book the login opened, and no book once it is
// closed.
TEST_F(BookOpenElsewhereTest, TheOwnLockSaysTheBookTheInstanceHasOpen)
{
    App.LogOut();
    operationDB::SetBookHoldingHook(&InstanceLock::holdBook);
    InstanceLock::onlyInstance(lockFolder());
    const QString own = InstanceLock::ownLock();
    ASSERT_FALSE(own.isEmpty());
    EXPECT_TRUE(fileBytes(own).endsWith("\nbook:\n")) << fileBytes(own).toStdString();
    App.UserName = QStringLiteral("Kakeibo_0002");
    ASSERT_TRUE(App.LogIn());
    EXPECT_TRUE(fileBytes(own).endsWith("\nbook:Kakeibo_0002\n")) << fileBytes(own).toStdString();
    App.LogOut();
    EXPECT_TRUE(fileBytes(own).endsWith("\nbook:\n")) << fileBytes(own).toStdString();
    operationDB::SetBookHoldingHook(nullptr);
}

} // namespace

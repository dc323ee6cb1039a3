// The question of a book the program alone holds, the program run as main
// runs it: a file at the book's path with the book's inode on another disk
// is another file, asked about as any other; a backup from the question that
// was not made is named by no question after it, the one made holds every
// entry.
#include "AloneHeldFixture.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/KillSweepCalls.h"
#include "ui/kit/Menus.h"

namespace {

// The book's path as a look sees it on another disk: the file there has the
// book's inode, its device is another.
std::string &shiftedPath()
{
    static std::string path;
    return path;
}

int lookOnAnotherDisk(const char *path, struct stat *st)
{
    const int rc = ::stat(path, st);
    if (rc == 0 && path == shiftedPath())
        st->st_dev ^= 1;
    return rc;
}

class AloneHeldQuestionTest : public AloneHeldTest {
protected:
    void TearDown() override
    {
        operationDB::SetPathLook(nullptr);
        KillSweep::Calls::stop();
        AloneHeldTest::TearDown();
    }

    // The program run as main runs it, inLoop given to its loop; its quit
    // asked for after it where inLoop did not end it. The questions asked.
    QList<Platform::QuestionRecord> askedInRun(const std::function<void()> &inLoop)
    {
        QList<Platform::QuestionRecord> asked;
        EXPECT_EQ(runGuarded([&] {
                      inLoop();
                      asked = Platform::recordedQuestions();
                      shown_ = shownMessages();
                  }),
                  0);
        Platform::scriptedQuestionAnswers().clear();
        return asked;
    }

    QStringList shown_;
};

// 終了 with the file at A's path seen on another disk under A's inode: the
// question comes, as for any other file put in the book's place; 戻る keeps
// the program running, and with the file seen as it is the quit asks
// nothing.
TEST_F(AloneHeldQuestionTest, AFileWithTheBooksInodeOnAnotherDiskIsAnotherFile)
{
    const QList<Platform::QuestionRecord> asked = askedInRun([this] {
        shiftedPath() = QFile::encodeName(file_).toStdString();
        operationDB::SetPathLook(&lookOnAnotherDisk);
        EXPECT_EQ(operationDB::WhoHoldsBook(), operationDB::BookHeld::Alone);
        Platform::scriptedQuestionAnswers() = {2};
        Kit::menus().choose(QStringLiteral("FileQuit"));
        EXPECT_FALSE(App.QuitRequested);
        operationDB::SetPathLook(nullptr);
    });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asksAlone(asked[0], QStringLiteral("終了"))) << asked[0].message.toStdString();
    EXPECT_TRUE(asked[0].message.startsWith(HanyoMessageModule::ReplacedFileWords())) << asked[0].message.toStdString();
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join(u'|').toStdString();
}

// 終了 with A's file deleted, and バックアップ… three times: into a full disk,
// into a folder that takes it, into the full disk again. The question after
// a backup not made says what it said before (the book is lost), never that
// the chosen file keeps it; after the one made, it names that one, and a
// backup that fails after it leaves that one named.
TEST_F(AloneHeldQuestionTest, ABackupThatFailedIsNamedByNoQuestionAfterIt)
{
    const QString full = QDir(root()).filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    const QString failed = QDir(full).filePath(QStringLiteral("first.tomekaribk"));
    const QString made = QDir(root()).filePath(QStringLiteral("made.tomekaribk"));
    const QString failedAgain = QDir(full).filePath(QStringLiteral("again.tomekaribk"));
    const QList<Platform::QuestionRecord> asked = askedInRun([&] {
        ASSERT_EQ(::unlink(QFile::encodeName(file_).constData()), 0);
        for (const QString &target : {failed, made, failedAgain})
            files_->push(target);
        Platform::scriptedQuestionAnswers() = {1, 1, 1, 3};
        KillSweep::Calls::startFull(1, {QFile::encodeName(full).toStdString()});
        Kit::menus().choose(QStringLiteral("FileQuit"));
        KillSweep::Calls::stop();
    });
    ASSERT_EQ(asked.size(), 4);
    EXPECT_TRUE(asksAlone(asked[0], QStringLiteral("終了"))) << asked[0].message.toStdString();
    EXPECT_TRUE(asksAlone(asked[1], QStringLiteral("終了"))) << asked[1].message.toStdString();
    EXPECT_TRUE(asksKept(asked[2], QStringLiteral("終了"), made)) << asked[2].message.toStdString();
    EXPECT_TRUE(asksKept(asked[3], QStringLiteral("終了"), made)) << asked[3].message.toStdString();
    // Each backup said once whether it was made.
    ASSERT_EQ(shown_.size(), 3) << shown_.join(u'|').toStdString();
    EXPECT_TRUE(shown_[0].startsWith(QStringLiteral("バックアップの作成に失敗しました。"))) << shown_[0].toStdString();
    EXPECT_TRUE(shown_[1].startsWith(QStringLiteral("バックアップ作成完了しました。"))) << shown_[1].toStdString();
    EXPECT_TRUE(shown_[2].startsWith(QStringLiteral("バックアップの作成に失敗しました。"))) << shown_[2].toStdString();
    EXPECT_TRUE(QDir(full).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The one made holds every entry the program held.
    EXPECT_EQ(entriesIn(made), kEntries);
}

} // namespace

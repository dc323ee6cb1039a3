// The restore of a backup with each read of the backup file, and each read of
// the list of books, failing in turn: the backup becomes a listed book, or
// nothing is made and one box says the restore did not happen, with the
// read's reason. And the files that are no backup, each refused in words.
#include "BackupFixture.h"
#include "FormLookFiles.h"

#include <QSqlQuery>
#include <sys/stat.h>

#include "app/BackUpModule.h"
#include "app/Restore.h"
#include "app/SelectKakeiboWindow.h"
#include "support/PrintQString.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"

namespace {

class RestoreSweepTest : public BackupBookTest {
protected:
    void SetUp() override
    {
        BackupBookTest::SetUp();
        if (HasFatalFailure())
            return;
        backup_ = QDir(folder(QStringLiteral("in"))).filePath(QStringLiteral("x.tomekaribk"));
        ASSERT_TRUE(QFile::copy(bookFile(), backup_));
    }

    QString restored() const { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")); }

    // What the restore made: the list of books and the new book's file.
    QString made() const
    {
        return bookRows().join(u',') + QStringLiteral(" / ") +
               (QFileInfo::exists(restored())
                    ? (fileBytes(restored()).size() == fileBytes(backup_).size() ? QStringLiteral("book made")
                                                                                 : QStringLiteral("book differs"))
                    : QStringLiteral("no book")) +
               (QFileInfo::exists(dataPath(QStringLiteral("Kakeibo_0002"))) ? QStringLiteral(", folder") : QString());
    }

    // The restore as the user runs it: a name, the file, yes, and the
    // chooser that follows a restore cancelled. Every box a run says that
    // is not the restore's success must say the restore did not happen and
    // why.
    ReadSweep::Command restore()
    {
        ReadSweep::Command c;
        c.setUp = [this] {
            answerName(QStringLiteral("新しい本"));
            Kit::Script::push([](QDialog &d) {
                static_cast<SelectKakeiboWindow &>(d).CancelBtn->click();
                return d.result();
            });
            if (files_->left() == 0)
                files_->push(backup_);
            Platform::scriptedQuestionAnswers() = {1};
        };
        c.run = [this] {
            App.LoadBackUp();
            QCoreApplication::processEvents();
            boxes_ = Platform::recordedMessages();
        };
        c.result = [this] { return made(); };
        c.tearDown = [this] {
            const QString done = QStringLiteral("バックアップファイル「x.tomekaribk」を、家計簿「新しい本」として"
                                                "復元しました。");
            // After a restore that was done, the chooser that follows says
            // its own failure.
            const bool restoredIt = std::any_of(boxes_.cbegin(), boxes_.cend(), [&](const Platform::MessageRecord &m) {
                return m.message == done || m.message.startsWith(done + QChar(13));
            });
            for (const Platform::MessageRecord &m : std::as_const(boxes_)) {
                if (restoredIt)
                    break;
                const QString text = m.message + u'\n' + m.explanation;
                if (!m.message.contains(QStringLiteral("復元できませんでした")))
                    ADD_FAILURE() << "a box that names no command: " << text.toStdString();
                if (!saysReason(text))
                    ADD_FAILURE() << "a box without the read's reason: " << text.toStdString();
            }
            forgetRestoredBook();
        };
        c.failureWords = QStringLiteral("復元できませんでした。");
        return c;
    }

    QString backup_;
    QList<Platform::MessageRecord> boxes_;
    // The words of the failure's reason that every failure box holds.
    // Whether a text holds the words of one of the faults the sweep makes.
    bool saysReason(const QString &text) const
    {
        return std::any_of(reasonWords_.cbegin(), reasonWords_.cend(),
                           [&text](const QString &words) { return text.contains(words); });
    }
    QStringList reasonWords_{QStringLiteral("ディスクの読み書きでエラーが起きました")};
};

TEST_F(RestoreSweepTest, ARestoreWithEachReadOfTheBackupFailingMakesTheBookOrSaysTheReadFailed)
{
    ReadSweep::Command c = restore();
    c.failingFile = [this] { return backup_; };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("Kakeibo_0001|家計簿|1|0,Kakeibo_0002|新しい本|2|0 / book made, folder"));
    EXPECT_GT(s.failedRuns, 0);
}

// A backup another program put in WAL mode, two commits still in its log
// (no -shm beside it), with each read of it and its log failing in turn:
// the new book holds both commits, or none is made and one box says why.
TEST_F(RestoreSweepTest, ARestoreOfABackupWithCommitsInItsLogWithEachReadFailingHoldsThemOrSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(FormLookFiles::InWalMode(backup_, true, [](QSqlQuery &q) {
        for (const char *day : {"20240301", "20240302"})
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                              "VALUES (%1, 'ログの日記', '20240301090000', '20240301090000')")
                                   .arg(QLatin1String(day))));
    }));
    ASSERT_TRUE(QFileInfo::exists(backup_ + QStringLiteral("-wal")));
    ReadSweep::Command c = restore();
    c.failingFile = [this] { return backup_; };
    c.result = [this] {
        QString days = QStringLiteral("no book");
        if (QFileInfo::exists(restored())) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("restored days"));
            db.setDatabaseName(restored());
            QSqlQuery q(db);
            days = db.open() && q.exec(QStringLiteral("SELECT group_concat(Hiduke) FROM Diary")) && q.next()
                       ? q.value(0).toString()
                       : QStringLiteral("unread");
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("restored days"));
        return bookRows().join(u',') + QStringLiteral(" / ") + days;
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("Kakeibo_0001|家計簿|1|0,Kakeibo_0002|新しい本|2|0 / 20240301,20240302"));
    EXPECT_GT(s.failedRuns, 0);
}

// The list of books read for the name, the new book's number and order and
// the listing itself; a restore done whose chooser then fails says both in
// one box: done, and what could not be done, with the read's reason.
TEST_F(RestoreSweepTest, ARestoreWithEachReadOfTheListOfBooksFailingIsWholeOrSaidOnceWithTheReason)
{
    ReadSweep::Command c = restore();
    c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
    c.failureWords = QString(); // the list's failure is said by the step it meets
    QStringList followUps;
    c.alsoSound = [&](const QString &result, const QStringList &boxes) {
        const QString done =
            QStringLiteral("バックアップファイル「x.tomekaribk」を、家計簿「新しい本」として復元しました。") +
            QChar(13);
        const bool one = boxes.size() == 1 && boxes.first().startsWith(done) &&
                         !boxes.first().contains(HanyoMessageModule::ReadBrokeOffMessage()) &&
                         std::any_of(boxes_.cbegin(), boxes_.cend(),
                                     [this](const Platform::MessageRecord &m) { return saysReason(m.explanation); });
        if (one)
            followUps << boxes.first().mid(done.size());
        return result == QStringLiteral("Kakeibo_0001|家計簿|1|0,Kakeibo_0002|新しい本|2|0 / book made, folder") && one;
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    // The list unopened and the list unread after the restore, each in the
    // restore's one box.
    followUps.removeDuplicates();
    followUps.sort();
    EXPECT_EQ(followUps, QStringList({QStringLiteral("家計簿の一覧を最後まで読み込めなかったため、家計簿を切り替えられ"
                                                     "ませんでした。"),
                                      QStringLiteral("家計簿を切り替えられませんでした。")}));
    // Another program reading the list across the new book's listing.
    c.failureWords = QStringLiteral("復元できませんでした。");
    c.alsoSound = nullptr;
    // The same held off, and each of its writes failing as a disk error and
    // as a full disk.
    reasonWords_ = {QStringLiteral("データのファイルがほかのプログラムに使われています"),
                    QStringLiteral("ディスクの読み書きでエラーが起きました"),
                    QStringLiteral("ディスクの空きがなくなった")};
    EXPECT_TRUE(HeldCommit::Sweep(c));
}

// Another program writing the list of books (its lock on the file held past
// the busy timeout): one box says the restore did not happen and why.
TEST_F(RestoreSweepTest, ARestoreWhileAnotherProgramHoldsTheListSaysSoOnce)
{
    operationDB::OpenAppDB();
    operationDB::CloseAppDB();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otherWriter"));
        other.setDatabaseName(TomekariApp::GetAppPrefs());
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        {
            const HeldCommit::ShortWait wait;
            answerName(QStringLiteral("新しい本"));
            App.LoadBackUp();
        }
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otherWriter"));
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_TRUE(shown[0].message.startsWith(QStringLiteral("バックアップを復元できませんでした。")))
        << shown[0].message.toStdString();
    EXPECT_TRUE(shown[0].explanation.contains(QStringLiteral("ほかのプログラムに使われています")))
        << shown[0].explanation.toStdString();
    EXPECT_EQ(bookRows().size(), 1);
}

// What no restore reads as a book: what is no regular file (never read, so
// a pipe cannot hold the program up), and a damaged copy, said with the
// reason.
TEST_F(RestoreSweepTest, WhatIsNoBackupIsRefusedInWords)
{
    const QDir in(folder(QStringLiteral("in")));
    const QString fifo = in.filePath(QStringLiteral("pipe.tomekaribk"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), in.filePath(QStringLiteral("zero.tomekaribk"))));
    ASSERT_TRUE(QDir().mkpath(in.filePath(QStringLiteral("folder.tomekaribk"))));
    // A copy whose pages past the first are overwritten.
    QByteArray damaged = fileBytes(bookFile());
    ASSERT_GT(damaged.size(), 8192);
    for (qsizetype i = 4096; i < damaged.size(); ++i)
        damaged[i] = char(0x5A);
    touch(in.filePath(QStringLiteral("damaged.tomekaribk")), damaged);

    const QString noFile = QStringLiteral("」を復元できませんでした。\r選んだものは通常のファイルではありません"
                                          "（フォルダ、装置、パイプなど）。");
    const struct {
        const char *name;
        QString said;   // the box's start after 「name, or its whole text
        QString reason; // held in the box too
    } cases[] = {
        {"pipe.tomekaribk", QStringLiteral("バックアップファイル「pipe.tomekaribk") + noFile, {}},
        {"zero.tomekaribk", QStringLiteral("バックアップファイル「zero.tomekaribk") + noFile, {}},
        {"folder.tomekaribk", QStringLiteral("バックアップファイル「folder.tomekaribk") + noFile, {}},
        {"damaged.tomekaribk", QStringLiteral("「damaged.tomekaribk」は家計簿のバックアップファイルではありません。\n"),
         HanyoMessageModule::DamagedFileWords()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::recordedMessages().clear();
        answerName(QStringLiteral("新しい本"));
        files_->push(in.filePath(QLatin1String(c.name)));
        const bool asked = c.reason.isEmpty() ? false : true;
        if (asked)
            Platform::scriptedQuestionAnswers() = {1};
        App.LoadBackUp();
        const QStringList said = shownMessages();
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        if (c.reason.isEmpty()) {
            EXPECT_EQ(said[0], c.said);
        } else {
            EXPECT_TRUE(said[0].startsWith(c.said)) << said[0].toStdString();
            EXPECT_TRUE(said[0].contains(c.reason)) << said[0].toStdString();
        }
        EXPECT_EQ(bookRows().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("Kakeibo_0002"))));
    }
    // The check itself never reads a pipe, whatever the caller asked before.
    QString why;
    EXPECT_EQ(Restore::CheckBookFile(fifo, &why), Restore::FileCheck::NotAFile);
}

// The automatic backup at logout with each read of its copy's check failing
// in turn (the book itself is copied byte by byte): the backup is there and
// sound, or none is and the logout says once that it was not made.
TEST_F(RestoreSweepTest, TheLogoutBackupWithEachReadOfItsCheckFailingIsWholeOrSaid)
{
    const QString out = folder(QStringLiteral("auto"));
    ReadSweep::Command c;
    c.setUp = [&] {
        App.UserName = QStringLiteral("Kakeibo_0001");
        App.KakeiboName = QStringLiteral("家計簿");
        BackUpModule::intAutoBackUp = 1;
        BackUpModule::FolderBackUp = out;
    };
    c.run = [] { App.LogOut(); };
    c.result = [&] {
        QStringList files;
        for (const QString &name : QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            files << name + (Restore::IsBookFile(QDir(out).filePath(name)) ? QStringLiteral(" sound")
                                                                           : QStringLiteral(" unsound"));
        return files.isEmpty() ? QStringLiteral("no backup") : files.join(u',');
    };
    c.tearDown = [&] {
        for (const QString &name : QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QFile::remove(QDir(out).filePath(name));
        BackUpModule::intAutoBackUp = 0;
    };
    c.failingFolder = [&] { return out; };
    c.failureWords = QStringLiteral("自動バックアップに失敗しました。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("20240305070809c_家計簿.tomekaribk sound"));
    EXPECT_GT(s.nothingRuns, 0);
}

// A folder of the new book's name that came while the copy was made stays
// as it was; the restore says why it made no book.
TEST_F(RestoreSweepTest, AFolderThatCameDuringTheCopyStaysAndIsSaid)
{
    const QString inTheWay = dataPath(QStringLiteral("Kakeibo_0002"));
    Restore::SetStepHook([&](Restore::Step step, const QString &) {
        if (step == Restore::Step::Copied)
            QDir().mkpath(QDir(inTheWay).filePath(QStringLiteral("own")));
    });
    answerName(QStringLiteral("新しい本"));
    files_->push(backup_);
    Platform::scriptedQuestionAnswers() = {1};
    App.LoadBackUp();
    Restore::SetStepHook(nullptr);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("バックアップファイル「x.tomekaribk」を復元できませんでした。\r"
                                         "家計簿のフォルダを作成できませんでした。\r"
                                         "同じ名前のフォルダがすでにあります。")});
    EXPECT_EQ(QDir(inTheWay).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("own")});
    EXPECT_EQ(bookRows().size(), 1);
}

} // namespace

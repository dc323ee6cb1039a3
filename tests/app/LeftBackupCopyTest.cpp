// The start's settling of the copies backups killed before their rename left
// (BackUpModule::SettleLeftCopies), each backup run in a child that is
// killed, or held, once its copy is whole: a copy of a book still at its path
// goes; one of a book whose file is gone is put in place under the name
// chosen, or beside it where a file has that name by now; one another running
// backup is writing is left alone, whatever it holds. Each said in one box.
#include "BackupChild.h"
#include "BackupFixture.h"

#include <cerrno>
#include <poll.h>

#include "app/BackUpModule.h"
#include "app/Restore.h"
#include "support/ShownBoxes.h"

namespace {

using BackupChild::backUpInChild;
using BackupChild::killedBySignal;

class LeftBackupCopyTest : public BackupBookTest {
protected:
    // The hidden files of the backups below the test's root: the copies
    // beside their targets and the notes in the data folder.
    QStringList hidden() const
    {
        QStringList all;
        for (const QString &f : {folder(QStringLiteral("out")), TomekariApp::GetTomekariFolder()})
            all << QDir(f).entryList({QStringLiteral(".tomekari-backup-*")}, QDir::Files | QDir::Hidden);
        return all;
    }
    static QString placedWords(const QString &at)
    {
        return QStringLiteral("作成の途中で終わったバックアップを「") + at + QStringLiteral("」として保存しました。");
    }
};

TEST_F(LeftBackupCopyTest, ACopyGoesWhereTheBookIsThereAndIsPutInPlaceWhereItIsGone)
{
    const QDir out(folder(QStringLiteral("out")));
    const QString mine = out.filePath(QStringLiteral("mine.tomekaribk"));

    {
        SCOPED_TRACE("the book at its path");
        ASSERT_TRUE(killedBySignal(backUpInChild(mine, false, -1)));
        ASSERT_EQ(hidden().size(), 2) << hidden().join(u' ').toStdString();
        BackUpModule::SettleLeftCopies();
        EXPECT_EQ(ShownBoxes::thisTurn(), QStringList{QStringLiteral("作成の途中で終わったバックアップ「") + mine +
                                                      QStringLiteral("」の作りかけのファイルを片付けました。")});
        EXPECT_EQ(hidden(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(mine));
    }

    const QByteArray book = fileBytes(bookFile());
    ASSERT_TRUE(QFile::remove(bookFile()));
    {
        SCOPED_TRACE("the book's file gone, the backup still running");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t writer = backUpInChild(mine, true, ready[1]);
        // The child alone holds the write end: a child that ends before its
        // copy is whole ends the wait, which has no limit of its own (the
        // watchdog judges a hang by what the child does).
        ::close(ready[1]);
        ASSERT_GT(writer, 0);
        pollfd p{ready[0], POLLIN, 0};
        int polled;
        while ((polled = ::poll(&p, 1, -1)) < 0 && errno == EINTR) {
        }
        const bool holding = polled == 1 && (p.revents & POLLIN);
        ::close(ready[0]);
        if (!holding)
            ::kill(writer, SIGKILL);
        ASSERT_TRUE(holding) << "the backup never reached its copy";
        const QStringList written = hidden();
        BackUpModule::SettleLeftCopies();
        EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
        EXPECT_EQ(hidden(), written);
        EXPECT_FALSE(QFileInfo::exists(mine));

        SCOPED_TRACE("then killed");
        ::kill(writer, SIGKILL);
        ASSERT_TRUE(killedBySignal(writer));
        BackUpModule::SettleLeftCopies();
        const QStringList said = ShownBoxes::thisTurn();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(placedWords(mine))) << said[0].toStdString();
        EXPECT_EQ(hidden(), QStringList());
        EXPECT_EQ(fileBytes(mine), book);
    }
    {
        SCOPED_TRACE("the name taken by now");
        ASSERT_TRUE(killedBySignal(backUpInChild(mine, false, -1)));
        touch(mine, "the user's file since");
        BackUpModule::SettleLeftCopies();
        const QString beside = out.filePath(QStringLiteral("mine (2).tomekaribk"));
        const QStringList said = ShownBoxes::thisTurn();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(placedWords(beside))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("「") + mine + QStringLiteral("」にはすでにファイルがあった")))
            << said[0].toStdString();
        EXPECT_EQ(fileBytes(mine), QByteArray("the user's file since"));
        EXPECT_EQ(Restore::CheckBookFile(beside), Restore::FileCheck::Book);
        EXPECT_EQ(fileBytes(beside), book);
        EXPECT_EQ(hidden(), QStringList());
    }
}

// The backup of a book whose file is gone killed, its copy not put in place
// at the start because every name for it is taken: the copy stays, and each
// start names it in its box with the way to its entries, until a name is
// free and it is put in place there.
TEST_F(LeftBackupCopyTest, ACopyThatCannotBePutInPlaceIsNamedAtEveryStart)
{
    const QDir out(folder(QStringLiteral("out")));
    const QString mine = out.filePath(QStringLiteral("mine.tomekaribk"));
    const QByteArray book = fileBytes(bookFile());
    ASSERT_TRUE(QFile::remove(bookFile()));
    ASSERT_TRUE(killedBySignal(backUpInChild(mine, false, -1)));
    const QStringList left = hidden();
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    const QStringList copies = out.entryList({QStringLiteral(".tomekari-backup-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = out.filePath(copies[0]);
    const auto numbered = [&](int n) {
        return n == 1 ? mine : out.filePath(QStringLiteral("mine (%1).tomekaribk").arg(n));
    };
    for (int n = 1; n < 100; ++n)
        touch(numbered(n), "the user's file");

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(QStringLiteral("start %1").arg(start).toStdString());
        BackUpModule::SettleLeftCopies();
        const QStringList said = ShownBoxes::thisTurn();
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("「") + copy + QStringLiteral("」に家計簿の内容が残っています")))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("「ファイル」→「読み込み」→「バックアップ復元…」")))
            << said[0].toStdString();
        EXPECT_EQ(hidden(), left);
        EXPECT_EQ(fileBytes(copy), book);
    }

    ASSERT_TRUE(QFile::remove(numbered(50)));
    BackUpModule::SettleLeftCopies();
    const QStringList said = ShownBoxes::thisTurn();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(placedWords(numbered(50)))) << said[0].toStdString();
    EXPECT_EQ(fileBytes(numbered(50)), book);
    EXPECT_EQ(hidden(), QStringList());
}

// A backup into the folder of a killed one whose book's file is gone leaves
// that copy, unread, to the start, even one that holds no book: the start
// alone settles it.
TEST_F(LeftBackupCopyTest, ABackupLeavesTheCopyOfABookWhoseFileIsGoneToTheStart)
{
    const QDir out(folder(QStringLiteral("out")));
    const QString mine = out.filePath(QStringLiteral("mine.tomekaribk"));
    ASSERT_TRUE(QFile::remove(bookFile()));
    ASSERT_TRUE(killedBySignal(backUpInChild(mine, false, -1)));
    const QStringList left = hidden();
    const QStringList copies = out.entryList({QStringLiteral(".tomekari-backup-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(copies.size(), 1);
    {
        QFile copy(out.filePath(copies[0]));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write("no book");
    }

    QString why;
    const QString other = out.filePath(QStringLiteral("other.tomekaribk"));
    ASSERT_EQ(BackUpModule::WriteBackup(operationDB::VededDB, other, &why), BackUpModule::Written::Done)
        << why.toStdString();
    EXPECT_EQ(hidden(), left);

    BackUpModule::SettleLeftCopies();
    EXPECT_EQ(ShownBoxes::thisTurn(), QStringList{QStringLiteral("作成の途中で終わったバックアップ「") + mine +
                                                  QStringLiteral("」の作りかけのファイルを片付けました。")});
    EXPECT_EQ(hidden(), QStringList());
    EXPECT_EQ(Restore::CheckBookFile(other), Restore::FileCheck::Book);
}

} // namespace

// The start's settling of the copies backups killed before their rename left
// (BackUpModule::SettleLeftCopies), each backup run in a child that is
// killed, or held, once its copy is whole: a copy of a book still at its path
// goes; one of a book whose file is gone is put in place under the name
// chosen, or beside it where a file has that name by now; one another running
// backup is writing is left alone, whatever it holds. Each said in one box.
#include "BackupChild.h"
#include "BackupFixture.h"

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
        ASSERT_GT(writer, 0);
        pollfd p{ready[0], POLLIN, 0};
        const bool holding = ::poll(&p, 1, 60000) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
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

} // namespace

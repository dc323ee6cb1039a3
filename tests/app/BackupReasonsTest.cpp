// The backup that takes what the windows hold (the quit's, the way on for a
// book the program alone holds) with the write of its copy failing: the box
// says the disk's failure in the program's own words for it, the database's
// text behind them, and no backup is left.
#include "InstalledAppFixture.h"

#include "app/BackUpModule.h"
#include "support/FailingWrites.h"
#include "support/PrintQString.h"

namespace {

class BackupReasonsTest : public StartedAppTest {};

TEST_F(BackupReasonsTest, TheCopysFailingWriteIsSaidInTheDisksWords)
{
    const struct {
        const char *name;
        FailingWrites::Fault fault;
        QString words;
    } cases[] = {
        {"a disk I/O error", FailingWrites::Fault::IoError,
         QStringLiteral("ディスクの読み書きでエラーが起きました（disk I/O error）")},
        {"a full disk", FailingWrites::Fault::DiskFull,
         QStringLiteral("ディスクの空きがなくなったため書き込めません（database or disk is full）")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QDir(root()).filePath(QStringLiteral("out%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(QStringLiteral("typed.tomekaribk"));
        Platform::setMessageService(nullptr);
        Platform::recordedMessages().clear();
        // A setting changed: the copy takes it, written by the database.
        App.MisaiCheckNisuu = 40 + n;
        files_->push(target);
        {
            FailingWrites::Guard sound;
            ASSERT_TRUE(FailingWrites::ArmFolder(folder, 1, c.fault));
            EXPECT_TRUE(BackUpModule::DoBackupKobetu(true).isEmpty());
            EXPECT_EQ(FailingWrites::Failed(), 1);
        }
        EXPECT_EQ(
            shownMessages(),
            QStringList{QStringLiteral("バックアップの作成に失敗しました。\r\rバックアップファイルを書き込めません"
                                       "でした。\r") +
                        c.words});
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

} // namespace

// What a signal's end writes on the standard error of a book whose file was
// deleted while it was open, in the order it happens: the words that name
// the end's automatic backup come only once that backup is in its folder.
#include "InstalledAppFixture.h"

#include <QDir>
#include <QPlainTextEdit>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "support/FailingWrites.h"
#include "ui/main/MainWindow.h"

namespace {

// The standard error's lines as the program writes them, each with the
// backups the folder held at that moment; passed on to the real one.
class StandardErrorWatch {
public:
    explicit StandardErrorWatch(const QString &folder) : folder_(folder)
    {
        const cookie_io_functions_t calls{nullptr, &StandardErrorWatch::write, nullptr, nullptr};
        FILE *watched = ::fopencookie(this, "w", calls);
        if (!watched)
            return;
        before_ = stderr;
        stderr = watched;
    }
    ~StandardErrorWatch()
    {
        if (!before_)
            return;
        std::fclose(stderr);
        stderr = before_;
    }
    StandardErrorWatch(const StandardErrorWatch &) = delete;
    StandardErrorWatch &operator=(const StandardErrorWatch &) = delete;

    bool watching() const { return before_ != nullptr; }
    // The backups in the folder when the first line holding words was
    // written; -1 where none did.
    int backupsWhenSaid(const QString &words) const
    {
        for (qsizetype i = 0; i < lines_.size(); ++i)
            if (lines_[i].contains(words))
                return backups_[i];
        return -1;
    }
    QString all() const { return lines_.join(u'\n'); }

private:
    static ssize_t write(void *cookie, const char *bytes, size_t size)
    {
        auto *w = static_cast<StandardErrorWatch *>(cookie);
        w->partial_.append(bytes, qsizetype(size));
        for (qsizetype end; (end = w->partial_.indexOf('\n')) >= 0;) {
            w->lines_ << QString::fromUtf8(w->partial_.left(end));
            w->backups_ << int(QDir(w->folder_).entryList(QDir::Files).size());
            w->partial_.remove(0, end + 1);
        }
        ::write(STDERR_FILENO, bytes, size);
        return ssize_t(size);
    }

    QString folder_;
    FILE *before_ = nullptr;
    QByteArray partial_;
    QStringList lines_;
    QList<int> backups_;
};

class EndWordsOrderTest : public InstalledAppTest {
protected:
    struct Said {
        int backupsWhenSaid = -1; // when the words naming the backup came
        QString all;
        QStringList made;
    };
    // SIGTERM after A's file (7 entries) was deleted, the automatic backup
    // on; where failCopy, the backup's first write into its folder fails;
    // where typeDiary, a diary typed on the day page first.
    void endBySignal(bool failCopy, Said &out, bool typeDiary = false)
    {
        const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        ASSERT_NO_FATAL_FAILURE(addEntries(7));
        operationDB::CloseKakeiboDB();
        resetApp();
        folder_ = QDir(root()).filePath(QStringLiteral("auto"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        FailingWrites::Guard disarm;
        if (failCopy)
            ASSERT_TRUE(FailingWrites::ArmFolder(folder_, 1));
        StandardErrorWatch watch(folder_);
        ASSERT_TRUE(watch.watching());
        RunWatchdog watchdog;
        EXPECT_EQ(runAsMain([&] {
                      watchdog.start(20000);
                      if (typeDiary)
                          MainWindow::current()->NikkiField->setPlainText(QStringLiteral("日記"));
                      ASSERT_EQ(::unlink(QFile::encodeName(file).constData()), 0);
                      BackUpModule::intAutoBackUp = 1;
                      BackUpModule::FolderBackUp = folder_;
                      ::raise(SIGTERM);
                  }),
                  0);
        watchdog.stop();
        EXPECT_FALSE(watchdog.hung());
        out.backupsWhenSaid =
            watch.backupsWhenSaid(QStringLiteral("家計簿「A」の内容は、終了時の自動バックアップとして"));
        out.all = watch.all();
        out.made = QDir(folder_).entryList(QDir::Files);
    }
    QString folder_;
};

// The standard error says that A's entries went to the end's automatic
// backup in its folder once the backup is there, and the backup holds them.
TEST_F(EndWordsOrderTest, ASignalsEndSaysTheBackupWasMadeOnlyOnceItWas)
{
    Said said;
    ASSERT_NO_FATAL_FAILURE(endBySignal(false, said));
    EXPECT_EQ(said.backupsWhenSaid, 1) << said.all.toStdString();
    EXPECT_TRUE(said.all.contains(QStringLiteral("」に保存しました"))) << said.all.toStdString();
    ASSERT_EQ(said.made.size(), 1) << said.made.join(u' ').toStdString();
    EXPECT_EQ(entriesIn(QDir(folder_).filePath(said.made[0])), 7);
}

// A diary typed: the words say it is in the backup, which holds it.
TEST_F(EndWordsOrderTest, ASignalsEndSaysTheTypedDiaryIsInItsBackup)
{
    Said said;
    ASSERT_NO_FATAL_FAILURE(endBySignal(false, said, true));
    EXPECT_TRUE(said.all.contains(QStringLiteral("」に保存しました（入力した日記")) &&
                said.all.contains(QStringLiteral("も、このバックアップに含めました）")))
        << said.all.toStdString();
    EXPECT_FALSE(said.all.contains(QStringLiteral("保存されていません"))) << said.all.toStdString();
    ASSERT_EQ(said.made.size(), 1) << said.made.join(u' ').toStdString();
    EXPECT_EQ(valueIn(QDir(folder_).filePath(said.made[0]), QStringLiteral("SELECT Nikki FROM Diary")),
              QStringLiteral("日記"));
}

// The backup's copy failing: the words say that the entries could not be
// kept there, never that they were saved.
TEST_F(EndWordsOrderTest, ASignalsEndWhoseBackupFailedSaysSo)
{
    Said said;
    ASSERT_NO_FATAL_FAILURE(endBySignal(true, said));
    EXPECT_TRUE(said.made.isEmpty()) << said.made.join(u' ').toStdString();
    EXPECT_FALSE(said.all.contains(QStringLiteral("」に保存しました"))) << said.all.toStdString();
    EXPECT_TRUE(said.all.contains(QStringLiteral("」に保存できなかったため、失われました"))) << said.all.toStdString();
}

} // namespace

// What a signal's end writes on the standard error of a book whose file was
// deleted while it was open, in the order it happens: the words that name
// the end's automatic backup come only once that backup is in its folder.
#include "InstalledAppFixture.h"

#include <QDir>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "app/BackUpModule.h"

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

class EndWordsOrderTest : public InstalledAppTest {};

// SIGTERM after A's file was deleted, the automatic backup on: the standard
// error says that A's entries went to the end's automatic backup in its
// folder once the backup is there, and the backup holds them.
TEST_F(EndWordsOrderTest, ASignalsEndSaysTheBackupWasMadeOnlyOnceItWas)
{
    const QString file = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    ASSERT_NO_FATAL_FAILURE(addEntries(7));
    operationDB::CloseKakeiboDB();
    resetApp();
    const QString folder = QDir(root()).filePath(QStringLiteral("auto"));
    ASSERT_TRUE(QDir().mkpath(folder));
    int backupsWhenSaid = -1;
    QString said;
    {
        StandardErrorWatch watch(folder);
        ASSERT_TRUE(watch.watching());
        RunWatchdog watchdog;
        EXPECT_EQ(runAsMain([&] {
                      watchdog.start(20000);
                      ASSERT_EQ(::unlink(QFile::encodeName(file).constData()), 0);
                      BackUpModule::intAutoBackUp = 1;
                      BackUpModule::FolderBackUp = folder;
                      ::raise(SIGTERM);
                  }),
                  0);
        watchdog.stop();
        EXPECT_FALSE(watchdog.hung());
        backupsWhenSaid = watch.backupsWhenSaid(QStringLiteral("家計簿「A」の内容は、終了時の自動バックアップとして"));
        said = watch.all();
    }
    EXPECT_EQ(backupsWhenSaid, 1) << said.toStdString();
    const QStringList made = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1) << made.join(u' ').toStdString();
    EXPECT_EQ(entriesIn(QDir(folder).filePath(made[0])), 7);
}

} // namespace

// How a backup reaches the disk: the copies a killed backup leaves behind,
// targets that are symbolic links, and the words of a backup that fails.
#include "BackupChild.h"
#include "BackupFixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <cstdlib>
#include <malloc.h>
#include <vector>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/BackUpModule.h"
#include "app/Restore.h"
#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "platform/SystemError.h"
#include "support/ImmutableFolder.h"
#include "support/PrintQString.h"
#include "support/ReadSweep.h"
#include "ui/settings/SettingHooks.h"
#include "ui/settings/SettingWindow.h"

namespace {

const auto kAll = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The system's reason as a box says it: its Japanese words alone.
QString saidAs(int error)
{
    const QString words = Platform::SystemErrorWords(error);
    EXPECT_FALSE(words.isEmpty()) << error;
    return words;
}

// Files may grow to `bytes` and no further while it lives: a write past that
// fails as on a full disk (with EFBIG in place of ENOSPC), after the part
// that still fitted.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit old_{};
    void (*handler_)(int) = nullptr;
};

class BackupWriteTest : public BackupBookTest {
protected:
    // The manual backup to target; what it said.
    QStringList backUpByHand(const QString &target)
    {
        Platform::recordedMessages().clear();
        files_->push(target);
        App._MFSaveBackUp_Action();
        return shownMessages();
    }
    static QString done(const QString &target, const QString &reached = QString())
    {
        return QStringLiteral("バックアップ作成完了しました。\r\r保存先：") + QDir::toNativeSeparators(target) +
               (reached.isEmpty() ? QString()
                                  : QStringLiteral("（リンク先：") + QFileInfo(reached).canonicalFilePath() + u'）');
    }
    static QString failed(const QString &why) { return QStringLiteral("バックアップの作成に失敗しました。\r\r") + why; }
};

using BackupChild::backUpInChild;
using BackupChild::killedBySignal;

// Backups killed before their copy was put in place leave it under its
// hidden name, whole; the next backup into that folder, by hand or at
// logout, takes those away and leaves a copy another running backup is
// still writing.
TEST_F(BackupWriteTest, ACopyLeftByAKilledBackupGoesWithTheNextOneAndAWrittenOneStays)
{
    const QDir out(folder(QStringLiteral("out")));
    const QString mine = out.filePath(QStringLiteral("mine.tomekaribk"));
    const QString outside = QDir(folder(QStringLiteral("outside"))).filePath(QStringLiteral("keep"));
    touch(outside, "keep");
    // A link of the copies' form is no copy of ours.
    ASSERT_TRUE(QFile::link(outside, out.filePath(QStringLiteral(".tomekari-backup-Lnk123"))));
    const auto copies = [&out] {
        QStringList names = out.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        names.removeOne(QStringLiteral("mine.tomekaribk"));
        names.removeOne(QStringLiteral("20240305070809c_家計簿.tomekaribk"));
        return names;
    };

    ASSERT_TRUE(killedBySignal(backUpInChild(mine, false, -1)));
    const QStringList left = copies();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral(".tomekari-backup-"))) << left[0].toStdString();
    EXPECT_EQ(fileBytes(out.filePath(left[0])), fileBytes(bookFile()));
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_EQ(backUpByHand(mine), QStringList{done(mine)});
    EXPECT_EQ(copies(), QStringList());
    EXPECT_EQ(fileBytes(mine), fileBytes(bookFile()));

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = backUpInChild(out.filePath(QStringLiteral("other.tomekaribk")), true, ready[1]);
    ASSERT_GT(writer, 0);
    struct Reaper {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } reaper{writer};
    pollfd p{ready[0], POLLIN, 0};
    const bool holding = ::poll(&p, 1, 60000) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(holding) << "the writing backup never reached its copy";
    const QStringList written = copies();
    ASSERT_EQ(written.size(), 1);

    EXPECT_EQ(backUpByHand(mine), QStringList{done(mine)});
    EXPECT_EQ(copies(), written);

    // The writer killed, its copy is left too; the logout's backup takes it.
    ::kill(writer, SIGKILL);
    reaper.pid = 0;
    ASSERT_TRUE(killedBySignal(writer));
    BackUpModule::intAutoBackUp = 1;
    BackUpModule::FolderBackUp = out.path();
    EXPECT_EQ(BackUpModule::DoBackUpAuto(), 1);
    QStringList all = out.entryList(kAll);
    all.sort();
    EXPECT_EQ(all,
              (QStringList{QStringLiteral(".tomekari-backup-Lnk123"),
                           QStringLiteral("20240305070809c_家計簿.tomekaribk"), QStringLiteral("mine.tomekaribk")}));
    EXPECT_EQ(fileBytes(outside), QByteArray("keep"));
}

// A backup chosen to go to a symbolic link (a chain of them, or one to a
// file not yet there) is written where the chain ends; the links stay links
// and nothing is left beside them.
TEST_F(BackupWriteTest, ABackupOverALinkReplacesTheFileItLeadsTo)
{
    const QDir out(folder(QStringLiteral("out")));
    const QDir disk(folder(QStringLiteral("other-disk")));
    const QString real = disk.filePath(QStringLiteral("real.tomekaribk"));
    touch(real, "the earlier backup");
    ASSERT_TRUE(QFile::link(real, out.filePath(QStringLiteral("first"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("first"), out.filePath(QStringLiteral("chain.tomekaribk"))));
    const QString later = disk.filePath(QStringLiteral("later.tomekaribk"));
    ASSERT_TRUE(QFile::link(later, out.filePath(QStringLiteral("new.tomekaribk"))));

    const struct {
        QString link, file;
    } cases[] = {
        {out.filePath(QStringLiteral("chain.tomekaribk")), real},
        {out.filePath(QStringLiteral("new.tomekaribk")), later},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        const QStringList said = backUpByHand(c.link);
        EXPECT_EQ(said, QStringList{done(c.link, c.file)});
        EXPECT_EQ(fileBytes(c.file), fileBytes(bookFile()));
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
    }
    QStringList links = out.entryList(kAll);
    links.sort();
    EXPECT_EQ(links, (QStringList{QStringLiteral("chain.tomekaribk"), QStringLiteral("first"),
                                  QStringLiteral("new.tomekaribk")}));
    for (const QString &name : links)
        EXPECT_TRUE(QFileInfo(out.filePath(name)).isSymLink()) << name.toStdString();
    QStringList files = disk.entryList(kAll);
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("later.tomekaribk"), QStringLiteral("real.tomekaribk")}));
}

// Links are followed as the system follows them: each link's text from the
// folder the link lies in, after that folder's own links, so "../b" out of a
// folder reached through a link leads beside the real folder, not beside the
// link. A chain that loops, ends in a folder that is not there or in a folder
// is refused with the system's reason in Japanese words, and nothing is
// written anywhere.
TEST_F(BackupWriteTest, ABackupThroughLinksGoesWhereTheSystemLeadsOrIsRefused)
{
    const QDir top(folder(QStringLiteral("top")));
    const QDir real(folder(QStringLiteral("top/real/a")));
    const QString realB = folder(QStringLiteral("top/real/b"));
    folder(QStringLiteral("top/b")); // where the link's text leads when read beside the link
    touch(QDir(realB).filePath(QStringLiteral("bk")), "the earlier backup");
    ASSERT_TRUE(QFile::link(QStringLiteral("real/a"), top.filePath(QStringLiteral("backups"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("../b/bk"), real.filePath(QStringLiteral("bk"))));
    // Absolute texts: a folder link and a file link to a file not yet there.
    ASSERT_TRUE(QFile::link(real.absolutePath(), top.filePath(QStringLiteral("abs"))));
    ASSERT_TRUE(QFile::link(QDir(realB).filePath(QStringLiteral("new.tomekaribk")),
                            real.filePath(QStringLiteral("abs.tomekaribk"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("loop2"), top.filePath(QStringLiteral("loop1"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("loop1"), top.filePath(QStringLiteral("loop2"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere/x.tomekaribk"), top.filePath(QStringLiteral("dangling"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("real"), top.filePath(QStringLiteral("folder"))));

    const struct {
        QString chosen, reached; // reached empty: refused
        int error;
    } cases[] = {
        {top.filePath(QStringLiteral("backups/bk")), QDir(realB).filePath(QStringLiteral("bk")), 0},
        {top.filePath(QStringLiteral("abs/abs.tomekaribk")), QDir(realB).filePath(QStringLiteral("new.tomekaribk")), 0},
        {top.filePath(QStringLiteral("loop1")), QString(), ELOOP},
        {top.filePath(QStringLiteral("dangling")), QString(), ENOENT},
        {top.filePath(QStringLiteral("folder")), QString(), EISDIR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const QStringList said = backUpByHand(c.chosen);
        if (c.reached.isEmpty()) {
            EXPECT_EQ(said, QStringList{failed(QStringLiteral("保存先「") + QDir::toNativeSeparators(c.chosen) +
                                               QStringLiteral("」に保存できません。\r") + saidAs(c.error))});
            continue;
        }
        EXPECT_EQ(fileBytes(c.reached), fileBytes(bookFile()));
        EXPECT_EQ(said, QStringList{done(c.chosen, c.reached)});
    }
    // Nothing beside the links, and no copy left anywhere.
    EXPECT_EQ(QDir(top.filePath(QStringLiteral("b"))).entryList(kAll), QStringList());
    QStringList inB = QDir(realB).entryList(kAll);
    inB.sort();
    EXPECT_EQ(inB, (QStringList{QStringLiteral("bk"), QStringLiteral("new.tomekaribk")}));
    EXPECT_TRUE(QFileInfo(real.filePath(QStringLiteral("bk"))).isSymLink());
}

// A backup chosen onto the open book's own file, by its name, a link or a
// second name of the same file, onto the list of books or onto another book
// of the data folder is refused and writes nothing: the open book goes on
// taking entries, which a second connection reads back from its file.
TEST_F(BackupWriteTest, ABackupOntoABookOrTheListOfBooksIsRefused)
{
    const QDir out(folder(QStringLiteral("out")));
    ASSERT_TRUE(QFile::link(bookFile(), out.filePath(QStringLiteral("book-link.tomekaribk"))));
    ASSERT_EQ(::link(QFile::encodeName(bookFile()).constData(),
                     QFile::encodeName(out.filePath(QStringLiteral("second-name.tomekaribk"))).constData()),
              0);
    const QString other = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other).absolutePath()));
    touch(other, "another book");
    operationDB::OpenAppDB();
    operationDB::CloseAppDB();
    ASSERT_TRUE(QFileInfo::exists(TomekariApp::GetAppPrefs()));
    const QByteArray book = fileBytes(bookFile()), list = fileBytes(TomekariApp::GetAppPrefs());
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(bookFile()).constData(), &before), 0);

    const QString bookWhy = QStringLiteral("選んだファイルは、開いている家計簿のファイルそのものです。");
    const struct {
        QString chosen, why;
    } cases[] = {
        {bookFile(), bookWhy},
        {out.filePath(QStringLiteral("book-link.tomekaribk")), bookWhy},
        {out.filePath(QStringLiteral("second-name.tomekaribk")), bookWhy},
        {TomekariApp::GetAppPrefs(), QStringLiteral("選んだファイルは、家計簿の一覧を記録しているファイルです。")},
        {other, QStringLiteral("選んだファイルは、データフォルダにある家計簿のファイルです。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(backUpByHand(c.chosen),
                  QStringList{failed(c.why + QStringLiteral("\rバックアップは、家計簿のファイルとは別のファイル名"
                                                            "またはフォルダを選んで保存してください。"))});
    }
    EXPECT_EQ(fileBytes(bookFile()), book);
    EXPECT_EQ(fileBytes(TomekariApp::GetAppPrefs()), list);
    EXPECT_EQ(fileBytes(other), QByteArray("another book"));
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(bookFile()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    QSqlQuery entry(operationDB::VededDB);
    ASSERT_TRUE(entry.exec(QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, Naiyo) "
                                          "VALUES (1, 20240305, 'あとの記帳')")))
        << entry.lastError().text().toStdString();
    {
        QSqlDatabase second = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("second"));
        second.setDatabaseName(bookFile());
        ASSERT_TRUE(second.open());
        QSqlQuery q(second);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Naiyo FROM VededData WHERE VededDataID = 1")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("あとの記帳"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("second"));
}

// The data folder and the book's folder are the program's own: a backup by
// any name there (the book's side files, which the database deletes or keeps
// by their names, or a new name nobody looks at again), by hand, through a
// link or at logout, is refused before anything is written.
TEST_F(BackupWriteTest, ABackupIntoTheDataFolderOrTheBooksFolderIsRefused)
{
    const QDir data(TomekariApp::GetTomekariFolder());
    const QString bookFolder = QFileInfo(bookFile()).absolutePath();
    const QDir out(folder(QStringLiteral("out")));
    ASSERT_TRUE(QFile::link(data.path(), out.filePath(QStringLiteral("data-link"))));
    ASSERT_TRUE(QFile::link(bookFile() + QStringLiteral("-journal"), out.filePath(QStringLiteral("journal-link"))));
    const auto listing = [&] {
        QStringList all;
        for (const QDir &d : {data, QDir(bookFolder)})
            for (const QString &name : d.entryList(kAll))
                all << d.filePath(name) + u'/' + QString::number(QFileInfo(d.filePath(name)).size());
        return all;
    };
    const QStringList before = listing();
    const QString why =
        failed(QStringLiteral("選んだ保存先は、家計簿のデータを記録しているフォルダの中です。\r"
                              "バックアップは、データフォルダの外のフォルダを選んで保存してください。"));
    const QString chosen[] = {
        bookFile() + QStringLiteral("-journal"),
        bookFile() + QStringLiteral("-wal"),
        bookFile() + QStringLiteral("-shm"),
        QDir(bookFolder).filePath(QStringLiteral("new.tomekaribk")),
        data.filePath(QStringLiteral("new.tomekaribk")),
        out.filePath(QStringLiteral("data-link/new.tomekaribk")),
        out.filePath(QStringLiteral("journal-link")),
    };
    for (const QString &c : chosen) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_EQ(backUpByHand(c), QStringList{why});
        EXPECT_EQ(listing(), before);
    }

    // Nor is such a folder taken for the automatic backups.
    for (const QString &chosenFolder : {bookFolder, out.filePath(QStringLiteral("data-link"))}) {
        SCOPED_TRACE(chosenFolder.toStdString());
        BackUpModule::FolderBackUp = out.path();
        Platform::recordedMessages().clear();
        files_->push(chosenFolder);
        BackUpModule::SetBackupFolder();
        EXPECT_EQ(BackUpModule::FolderBackUp, out.path());
        EXPECT_EQ(shownMessages(),
                  QStringList{QStringLiteral(
                      "選んだ保存先は、家計簿のデータを記録しているフォルダの中です。\r"
                      "自動バックアップのフォルダには、データフォルダの外のフォルダを選んでください。")});
    }
    files_->push(out.path());
    BackUpModule::SetBackupFolder();
    EXPECT_EQ(BackUpModule::FolderBackUp, out.path());

    BackUpModule::intAutoBackUp = 1;
    BackUpModule::FolderBackUp = bookFolder;
    QString failure;
    EXPECT_EQ(BackUpModule::DoBackUpAuto(&failure), -1);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("選んだ保存先は、家計簿のデータを記録しているフォルダの中です。")))
        << failure.toStdString();
    EXPECT_EQ(listing(), before);
}

// A folder is the same folder by its device and inode, whatever path leads
// to it: the data folder or the book's folder reached through a bind mount
// takes no backup, by a new name or by the book's side files' names, while a
// folder beside the data folder whose name begins like it does.
TEST_F(BackupWriteTest, ABackupThroughABindMountOfTheDataFolderIsRefused)
{
    const QDir data(TomekariApp::GetTomekariFolder());
    const QString bookFolder = QFileInfo(bookFile()).absolutePath();
    const QDir out(folder(QStringLiteral("out")));
    const QString dataMount = out.filePath(QStringLiteral("data-mount"));
    const QString bookMount = out.filePath(QStringLiteral("book-mount"));
    ASSERT_TRUE(QDir().mkpath(dataMount));
    ASSERT_TRUE(QDir().mkpath(bookMount));
    if (::mount(data.path().toLocal8Bit().constData(), dataMount.toLocal8Bit().constData(), nullptr, MS_BIND,
                nullptr) != 0)
        GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    struct Unmount {
        QStringList points;
        ~Unmount()
        {
            for (const QString &p : points)
                ::umount2(p.toLocal8Bit().constData(), MNT_DETACH);
        }
    } unmount{{dataMount}};
    ASSERT_EQ(
        ::mount(bookFolder.toLocal8Bit().constData(), bookMount.toLocal8Bit().constData(), nullptr, MS_BIND, nullptr),
        0);
    unmount.points << bookMount;

    const QString bookName = QFileInfo(bookFile()).fileName();
    const QString why =
        failed(QStringLiteral("選んだ保存先は、家計簿のデータを記録しているフォルダの中です。\r"
                              "バックアップは、データフォルダの外のフォルダを選んで保存してください。"));
    const QString chosen[] = {
        QDir(dataMount).filePath(QStringLiteral("new.tomekaribk")),
        QDir(bookMount).filePath(QStringLiteral("new.tomekaribk")),
        QDir(bookMount).filePath(bookName + QStringLiteral("-journal")),
        QDir(dataMount).filePath(QFileInfo(bookFolder).fileName() + u'/' + bookName + QStringLiteral("-wal")),
    };
    for (const QString &c : chosen) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_EQ(backUpByHand(c), QStringList{why});
        EXPECT_FALSE(QFileInfo::exists(c));
    }

    // Beside the data folder, under a name that begins with its own.
    const QString beside = data.path() + QStringLiteral("2");
    ASSERT_TRUE(QDir().mkpath(beside));
    const QString mine = QDir(beside).filePath(QStringLiteral("mine.tomekaribk"));
    EXPECT_EQ(backUpByHand(mine), QStringList{done(mine)});
    EXPECT_EQ(fileBytes(mine), fileBytes(bookFile()));
    QDir(beside).removeRecursively();
}

// The manual backup with each read of the open book failing in turn: the
// backup is whole and said done, or nothing is written and said once.
TEST_F(BackupWriteTest, AManualBackupWithEachReadFailingIsWholeOrNothing)
{
    const QString target = QDir(folder(QStringLiteral("out"))).filePath(QStringLiteral("sweep.tomekaribk"));
    ReadSweep::Command c;
    c.setUp = [&] { files_->push(target); };
    c.run = [] { App._MFSaveBackUp_Action(); };
    c.result = [&] {
        return QFileInfo::exists(target) ? QString::fromLatin1(fileBytes(target).toHex().left(64)) + u'/' +
                                               QString::number(fileBytes(target) == fileBytes(bookFile()))
                                         : QStringLiteral("no file");
    };
    c.tearDown = [&] { QFile::remove(target); };
    c.failureWords = QStringLiteral("バックアップ");
    // The check of the copy, made beside the target (the book's own reads
    // are swept below).
    c.failingFolder = [&] { return QFileInfo(target).absolutePath(); };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
}

// The book itself is read through its connection: with each of its reads
// failing in turn, the backup is the intact run's or none, said once.
TEST_F(BackupWriteTest, AManualBackupWithEachReadOfTheBookFailingIsWholeOrNothing)
{
    const QString target = QDir(folder(QStringLiteral("out"))).filePath(QStringLiteral("sweep.tomekaribk"));
    ReadSweep::Command c;
    c.setUp = [&] { files_->push(target); };
    c.run = [] { App._MFSaveBackUp_Action(); };
    c.result = [&] { return QFileInfo::exists(target) ? bookContent(target) : QStringLiteral("no file"); };
    c.tearDown = [&] { QFile::remove(target); };
    c.failureWords = QStringLiteral("バックアップ");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
}

// Another book's file put at the open book's path (a sync tool's rename):
// the backup by hand and the logout's automatic one are of the book the
// program holds open, never of the file now at the path, and the restore
// takes them.
TEST_F(BackupWriteTest, ABackupAfterAnotherFileWasPutAtTheBooksPathIsOfTheOpenBook)
{
    const QString book = bookFile();
    const QString other = QDir(root()).filePath(QStringLiteral("other.sqlite"));
    const QString opened = book + QStringLiteral(".opened");
    ASSERT_TRUE(QFile::copy(book, other));
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
            "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
            "SELECT 20240301, 4, 1, 100, 1, 1, 100, '文具', 1, '', '' FROM n")));
    }
    ASSERT_EQ(::link(QFile::encodeName(book).constData(), QFile::encodeName(opened).constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(book).constData()), 0);
    const QString held = bookContent(opened);
    const QString atPath = bookContent(book);
    ASSERT_NE(held, atPath);

    const QString target = QDir(folder(QStringLiteral("out"))).filePath(QStringLiteral("held.tomekaribk"));
    EXPECT_EQ(backUpByHand(target), QStringList{done(target)});
    // The book the program alone holds as its end would leave it: the
    // settings the end's store would write are in the copy too.
    const auto withoutSettings = [](const QString &content) {
        QStringList rows = content.split(u'\n');
        rows.removeIf([](const QString &r) { return r.startsWith(QStringLiteral("Prefs|")); });
        return rows;
    };
    EXPECT_EQ(withoutSettings(bookContent(target)), withoutSettings(held));
    EXPECT_EQ(Restore::CheckBookFile(target), Restore::FileCheck::Book);

    const QDir autoOut(folder(QStringLiteral("auto")));
    BackUpModule::FolderBackUp = autoOut.path();
    BackUpModule::intAutoBackUp = 1;
    Platform::scriptedQuestionAnswers().clear();
    App.LogOut();
    Platform::scriptedQuestionAnswers().clear();
    const QStringList made = autoOut.entryList(kAll);
    ASSERT_EQ(made.size(), 1) << made.join(u' ').toStdString();
    EXPECT_EQ(bookContent(autoOut.filePath(made[0])), held);
    EXPECT_EQ(bookContent(book), atPath);
    QFile::remove(book);
    ASSERT_EQ(::rename(QFile::encodeName(opened).constData(), QFile::encodeName(book).constData()), 0);
}

// A disk that fills up while the backup is written: the system's reason for
// the failed write, and no copy is left.
TEST_F(BackupWriteTest, ABackupToAFullDiskSaysTheWriteFailedAndWhy)
{
    const QDir out(folder(QStringLiteral("out")));
    const QString target = out.filePath(QStringLiteral("full.tomekaribk"));
    QStringList said;
    {
        const FileSizeLimit full(QFileInfo(bookFile()).size() / 2);
        said = backUpByHand(target);
    }
    EXPECT_EQ(said,
              QStringList{failed(QStringLiteral("バックアップファイルを書き込めませんでした。\r") + saidAs(EFBIG))});
    EXPECT_EQ(out.entryList(kAll), QStringList());
}

// The address space of this process, in bytes.
rlim_t addressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

// The manual backup of a book far larger than a page cache, given in a child
// process whose address space may grow by no more than `room` bytes: with
// room for one page cache and less than two copies of the book it is made,
// the book byte for byte; with less room than even a piece of the copy, the
// box says that memory ran short, not that the book could not be read.
TEST_F(BackupWriteTest, ABackupInLittleMemoryIsMadeOrSaysMemoryRanShort)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' allocator takes no limit of the address space";
#endif
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
            "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
            "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
            "SELECT 20240301, 4, 1, 100, 1, 1, 100, '文具', 1, hex(randomblob(1000)), '' FROM n")))
            << q.lastError().text().toStdString();
    }
    const qint64 book = QFileInfo(bookFile()).size();
    ASSERT_GT(book, 24 << 20);
    const QDir out(folder(QStringLiteral("out")));
    const QString target = out.filePath(QStringLiteral("small.tomekaribk"));
    const struct {
        rlim_t room;
        bool made;
    } cases[] = {{rlim_t(book) * 3 / 4, true}, {512 << 10, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.room);
        int said[2];
        ASSERT_EQ(::pipe(said), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(said[0]);
            // Every large block is mapped anew, as in a process of its own.
            ::mallopt(M_MMAP_THRESHOLD, 128 << 10);
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = addressSpace() + c.room;
            const bool limited = setrlimit(RLIMIT_AS, &limit) == 0;
            // Where the room is less than a piece of the copy, the memory
            // earlier tests left free in the heap is taken too, but for a
            // little for the small allocations of the command: else the
            // piece could come from there, as the order of the tests has it.
            if (limited && !c.made) {
                std::vector<void *> taken;
                while (void *block = std::malloc(64 << 10))
                    taken.push_back(block);
                for (int i = 0; i < 4 && !taken.empty(); ++i) {
                    std::free(taken.back());
                    taken.pop_back();
                }
            }
            const QByteArray text = limited ? backUpByHand(target).join(u'|').toUtf8() : QByteArray("no limit");
            (void)!::write(said[1], text.constData(), size_t(text.size()));
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        ::close(said[1]);
        QByteArray text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(said[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        ::close(said[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const QString shown = QString::fromUtf8(text);
        if (c.made) {
            EXPECT_EQ(shown, done(target));
            EXPECT_TRUE(fileBytes(target) == fileBytes(bookFile()));
        } else {
            // Memory may run short for the copy or for the check of what was
            // written, as the heap of the process stands: either says memory.
            EXPECT_TRUE(shown.startsWith(QStringLiteral("バックアップの作成に失敗しました。\r\rメモリが足りないため")))
                << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("読み込めませんでした"))) << shown.toStdString();
            EXPECT_FALSE(QFileInfo::exists(target));
        }
        QFile::remove(target);
        EXPECT_EQ(out.entryList(kAll), QStringList());
    }
}

// The book's file fails to read (a failing disk): the backup, which reads
// the book through its connection, says it could not read the book, and
// why, and leaves nothing.
TEST_F(BackupWriteTest, ABackupOfABookThatCannotBeReadSaysSo)
{
    const QDir out(folder(QStringLiteral("out")));
    QStringList said;
    {
        const FailingReads::Guard disarm;
        ASSERT_TRUE(FailingReads::Arm(1, true));
        said = backUpByHand(out.filePath(QStringLiteral("x.tomekaribk")));
    }
    EXPECT_EQ(said, QStringList{failed(QStringLiteral("家計簿のファイルを読み込めませんでした。\r") +
                                       QStringLiteral("ディスクの読み書きでエラーが起きました（disk I/O error）"))});
    EXPECT_EQ(out.entryList(kAll), QStringList());
}

// At logout, an automatic-backup folder in which no file can be made: the
// logout's box says what could not be done and the system's reason.
TEST_F(BackupWriteTest, ALogoutBackupIntoAFolderThatCannotBeWrittenSaysWhy)
{
    const QString out = folder(QStringLiteral("auto"));
    BackUpModule::intAutoBackUp = 1;
    BackUpModule::FolderBackUp = out;
    QList<Platform::MessageRecord> shown;
    {
        const ImmutableFolder locked(out);
        if (!locked.ok())
            GTEST_SKIP() << "this file system has no immutable folders";
        App.LogOut();
        shown = Platform::recordedMessages();
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].message, QStringLiteral("自動バックアップに失敗しました。\r\rバックアップファイルを「") +
                                    QDir::toNativeSeparators(out) + QStringLiteral("」に作成できませんでした。\r") +
                                    saidAs(EPERM));
    EXPECT_EQ(shown[0].title, QStringLiteral("トメカリ：家計簿"));
    EXPECT_EQ(QDir(out).entryList(kAll), QStringList());
}

// A restore into a data folder in which nothing can be made says so with the
// system's reason in Japanese words, and lists no book.
TEST_F(BackupWriteTest, ARestoreIntoAFolderThatCannotBeWrittenSaysWhy)
{
    const QString backup = QDir(folder(QStringLiteral("in"))).filePath(QStringLiteral("x.tomekaribk"));
    ASSERT_TRUE(QFile::copy(bookFile(), backup));
    answerName(QStringLiteral("新しい本"));
    files_->push(backup);
    Platform::scriptedQuestionAnswers() = {1};
    QStringList said;
    {
        const ImmutableFolder locked(TomekariApp::GetTomekariFolder());
        if (!locked.ok())
            GTEST_SKIP() << "this file system has no immutable folders";
        App.LoadBackUp();
        said = shownMessages();
    }
    EXPECT_EQ(said, QStringList{QStringLiteral("バックアップファイル「x.tomekaribk」を復元できませんでした。\r") +
                                saidAs(EPERM)});
    EXPECT_EQ(bookRows().size(), 1);
}

// The copy that the restore makes says the same: the first real error of
// the side that failed, never the text of the clean-up after it.
TEST_F(BackupWriteTest, TheCheckedCopySaysWhichSideFailedAndWhy)
{
    const QString target = QDir(folder(QStringLiteral("out"))).filePath(QStringLiteral("copy.sqlite"));
    QString error;
    EXPECT_FALSE(BackUpModule::CopyChecked(QStringLiteral("/proc/self/mem"), target, &error));
    EXPECT_EQ(error, QStringLiteral("「mem」を読み込めませんでした。\r") + saidAs(EIO));
    EXPECT_FALSE(QFileInfo::exists(target));
    {
        const FileSizeLimit full(QFileInfo(bookFile()).size() / 2);
        EXPECT_FALSE(BackUpModule::CopyChecked(bookFile(), target, &error));
    }
    EXPECT_EQ(error, QStringLiteral("「copy.sqlite」に書き込めませんでした。\r") + saidAs(EFBIG));
    EXPECT_EQ(QDir(folder(QStringLiteral("out"))).entryList(kAll), QStringList());
}

} // namespace

// 一般設定's backup folder button reads nothing of the open book or of the
// list of books: with every read of either failing from the first on, the
// chosen folder is taken (kept until the logout stores it) and nothing is
// said.
TEST_F(BackupWriteTest, TheBackupFolderButtonReadsNothingOfTheBooks)
{
    SettingHooks::SetBackupFolder = [] { BackUpModule::SetBackupFolder(); };
    SettingWindow *w = SettingWindow::Open();
    ASSERT_TRUE(w);
    const struct {
        const char *name;
        QString file;
        QString chosen;
    } cases[] = {
        {"the open book", bookFile(), folder(QStringLiteral("auto1"))},
        {"the list of books", TomekariApp::GetAppPrefs(), folder(QStringLiteral("auto2"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::recordedMessages().clear();
        files_->push(c.chosen);
        {
            FailingReads::Guard sound;
            ASSERT_TRUE(FailingReads::ArmFile(c.file, 1, true));
            w->BtnBackupFolder->click();
            EXPECT_EQ(FailingReads::Reads(), 0);
        }
        EXPECT_EQ(BackUpModule::FolderBackUp, QDir::toNativeSeparators(c.chosen));
        EXPECT_EQ(w->LblBUFolder->text(), QDir::toNativeSeparators(c.chosen));
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    }
    w->close();
    SettingHooks::SetBackupFolder = nullptr;
}

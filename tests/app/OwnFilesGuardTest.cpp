// No file the user chooses to write lands on the program's own files: every
// export and the backup, given through its menu on a started book with the
// file dialog answered, refuses the open book's file, the list of books,
// another book's file, any other file or new name in the data folder, the
// same through a link or a bind mount, the running instance's lock file, and
// whatever the guard cannot look at, with one box that says what the chosen
// file is; nothing in the data folder changes, the book goes on, and no
// refused target becomes the folder the next file dialog opens in.
#include "ExportCommands.h"
#include "InstalledAppFixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSaveFile>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AppMenu.h"
#include "app/BackUpModule.h"
#include "app/InstanceLock.h"
#include "app/Startup.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/Keyboard.h"
#include "platform/SaveFile.h"
#include "platform/SystemError.h"
#include "storage/AppFolders.h"
#include "storage/OwnFiles.h"
#include "storage/operationDB.h"
#include "support/FailingLooks.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/settings/SettingWindow.h"

using namespace ExportCommands;

namespace {

const QString kOpenBook = QStringLiteral("選んだファイルは、開いている家計簿のファイルそのものです。");
const QString kBookList = QStringLiteral("選んだファイルは、家計簿の一覧を記録しているファイルです。");
const QString kOtherBook = QStringLiteral("選んだファイルは、データフォルダにある家計簿のファイルです。");
const QString kDataFile = QStringLiteral("選んだファイルは、データフォルダにあるファイルです。");
const QString kInside = QStringLiteral("選んだ保存先は、家計簿のデータを記録しているフォルダの中です。");
const QString kLock = QStringLiteral("選んだファイルは、起動しているこのアプリのロックファイルです。");
const QString kUnseen =
    QStringLiteral("選んだ保存先が家計簿のデータのファイルやフォルダでないことを確かめられませんでした。");

// Every command that writes where the user chose, the settlement CSV (the
// export dialog's 書き出し pressed with Shift) and the yearly table's own CSV
// among them.
QList<Writer> commands()
{
    QList<Writer> all = writers();
    all.append({"MFSaveVededT (立替分)", QStringLiteral("settlement.csv"), QString(),
                [] {
                    Kit::windows().bringToFront(MainWindow::current());
                    return true;
                },
                [] {
                    Kit::Script::push([](QDialog &d) {
                        const Platform::HeldKeys shift(Qt::ShiftModifier);
                        return Kit::Script::press(QStringLiteral("PBKakidasi"))(d);
                    });
                    Kit::menus().choose(QStringLiteral("MFSaveVededT"));
                }});
    all.append({"MFSaveSyukei (年間集計)", QStringLiteral("year.csv"), QString(),
                [] {
                    if (!toFront("NenkeiWindow")) {
                        Kit::windows().bringToFront(MainWindow::current());
                        Kit::menus().choose(QStringLiteral("MNen"));
                    }
                    return toFront("NenkeiWindow");
                },
                [] { Kit::menus().choose(QStringLiteral("MFSaveSyukei")); }});
    return all;
}

// What lies in a folder and below it, links as links: each path with its
// bytes' digest, or with the link's text.
QStringList contentsOf(const QString &folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString what;
        if (info.isSymLink()) {
            what = QStringLiteral("-> ") + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile f(path);
            what = f.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())
                       : QStringLiteral("unreadable");
        }
        all << path + u' ' + what;
    }
    all.sort();
    return all;
}

// The program's own file dialog, shown as the program shows it, keeping its
// folder as it does, and answered with path as it comes up.
class AnsweredFileDialogs : public Platform::QtFileDialogs {
public:
    explicit AnsweredFileDialogs(QString path) : path_(std::move(path)) {}
    QString choose(QWidget *parent, const Platform::FileRequest &request) override
    {
        Kit::Script::push(Kit::Script::file(path_));
        return QtFileDialogs::choose(parent, request);
    }

private:
    QString path_;
};

class OwnFilesGuardTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addEntryAndDiary();
        addBook(2, QStringLiteral("B"), 2);
        QFile notes(dataPath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("the user's own notes\n");
        notes.close();
        ASSERT_TRUE(QDir().mkpath(outside()));
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
        ShownBoxes::thisTurn();
    }
    void TearDown() override
    {
        FailingLooks::Disarm();
        Platform::setFolderMemory({});
        Platform::SetChosenFileCheck(nullptr);
        InstalledAppTest::TearDown();
    }

    static QString outside() { return QDir(Platform::folderRoot()).filePath(QStringLiteral("outside")); }
    static QString bookFile() { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")); }

    // The folder the running instances keep their lock files in, which
    // holds the data folder.
    static QString lockFolder() { return QFileInfo(TomekariApp::GetTomekariFolder()).absolutePath(); }

    // The command given with target chosen, which it refuses: one box,
    // never the done words, and nothing changed beside the data folder, in
    // it or in the folder the links lie in. The box's text.
    QString refusedOnce(const Writer &w, const QString &target)
    {
        if (!w.reach()) {
            ADD_FAILURE() << "the command's window could not be reached";
            return QString();
        }
        const QStringList data = contentsOf(lockFolder());
        const QStringList links = contentsOf(outside());
        w.give();
        QCoreApplication::processEvents();
        const QStringList said = ShownBoxes::thisTurn();
        EXPECT_EQ(contentsOf(lockFolder()), data);
        EXPECT_EQ(contentsOf(outside()), links);
        if (said.size() != 1) {
            ADD_FAILURE() << said.join(u'|').toStdString();
            return QString();
        }
        EXPECT_FALSE(said[0].contains(QStringLiteral("書き出しました"))) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("書き出し処理が終了しました"))) << said[0].toStdString();
        if (!w.doneWords.isEmpty())
            EXPECT_FALSE(said[0].contains(w.doneWords)) << said[0].toStdString();
        return said[0];
    }

    // The command given with target chosen, which it writes: one box, never
    // the refusal's words, its done words where it has them, and the file
    // there with bytes in it.
    static void doneOnce(const Writer &w, const QString &target)
    {
        Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target}));
        ASSERT_TRUE(w.reach());
        w.give();
        QCoreApplication::processEvents();
        const QStringList said = ShownBoxes::thisTurn();
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("選んだ"))) << said[0].toStdString();
        if (!w.doneWords.isEmpty())
            EXPECT_TRUE(said[0].contains(w.doneWords)) << said[0].toStdString();
        EXPECT_GT(QFileInfo(target).size(), 0);
    }

    // Each command given with each chosen file refused with the box that
    // names what the file is.
    void expectEachRefused(const QList<std::pair<QString, QString>> &chosen)
    {
        for (const Writer &w : commands()) {
            SCOPED_TRACE(w.name);
            for (const auto &[target, why] : chosen) {
                SCOPED_TRACE(target.toStdString());
                Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target}));
                const QString said = refusedOnce(w, target);
                EXPECT_TRUE(said.contains(why)) << said.toStdString();
            }
        }
        expectBookGoesOn();
    }

    // The open book still takes an entry and reads it back, and after the
    // quit the next start opens it with everything it held.
    void expectBookGoesOn()
    {
        {
            QSqlQuery q(operationDB::VededDB);
            EXPECT_TRUE(
                q.exec(QStringLiteral("INSERT INTO VededData (Hiduke, Naiyo) VALUES (20240305, 'あとの記帳')")));
        }
        App.Event_Close();
        closeAllWindows();
        Kit::menus().clear();
        MainOpeners::resetOpeners();
        resetApp();
        WindowInstall::installAll();
        AppMenu::Install();
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
        EXPECT_EQ(operationDB::VededDB.databaseName(), bookFile());
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM VededData), (SELECT COUNT(*) FROM Diary)")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
        EXPECT_EQ(q.value(1).toInt(), 1);
    }
};

TEST_F(OwnFilesGuardTest, EachWriteOntoTheProgramsOwnFilesOrThroughALinkToThemIsRefused)
{
    const QDir out(outside());
    ASSERT_TRUE(QFile::link(bookFile(), out.filePath(QStringLiteral("book-link.csv"))));
    ASSERT_TRUE(QFile::link(TomekariApp::GetAppPrefs(), out.filePath(QStringLiteral("list-link.csv"))));
    ASSERT_TRUE(QFile::link(TomekariApp::GetTomekariFolder(), out.filePath(QStringLiteral("data-link"))));
    // A link to a name not yet there: a write through it would make the
    // file inside the data folder.
    ASSERT_TRUE(QFile::link(dataPath(QStringLiteral("made-through-link.csv")),
                            out.filePath(QStringLiteral("dangling-link.csv"))));
    expectEachRefused({
        {bookFile(), kOpenBook},
        {TomekariApp::GetAppPrefs(), kBookList},
        {operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")), kOtherBook},
        {dataPath(QStringLiteral("notes.txt")), kDataFile},
        {dataPath(QStringLiteral("new.csv")), kInside},
        {dataPath(QStringLiteral("Kakeibo_0002/new.csv")), kInside},
        {out.filePath(QStringLiteral("book-link.csv")), kOpenBook},
        {out.filePath(QStringLiteral("list-link.csv")), kBookList},
        {out.filePath(QStringLiteral("data-link/Kakeibo_0002/Kakeibo_0002.sqlite")), kOtherBook},
        {out.filePath(QStringLiteral("data-link/new.csv")), kInside},
        {out.filePath(QStringLiteral("dangling-link.csv")), kInside},
    });
}

// A folder is the same folder by its device and inode: the data folder
// reached through a bind mount is still the data folder.
TEST_F(OwnFilesGuardTest, EachWriteThroughABindMountOfTheDataFolderIsRefused)
{
    const QString mount = QDir(outside()).filePath(QStringLiteral("data-mount"));
    ASSERT_TRUE(QDir().mkpath(mount));
    if (::mount(QFile::encodeName(TomekariApp::GetTomekariFolder()).constData(), QFile::encodeName(mount).constData(),
                nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    struct Unmount {
        QString point;
        ~Unmount() { ::umount2(QFile::encodeName(point).constData(), MNT_DETACH); }
    } unmount{mount};
    const QDir m(mount);
    expectEachRefused({
        {m.filePath(QStringLiteral("Kakeibo_0001/Kakeibo_0001.sqlite")), kOpenBook},
        {m.filePath(QStringLiteral("TomekariPrefs.sqlite")), kBookList},
        {m.filePath(QStringLiteral("Kakeibo_0002/Kakeibo_0002.sqlite")), kOtherBook},
        {m.filePath(QStringLiteral("new.csv")), kInside},
    });
}

// The running instance's lock file beside the data folder is the program's
// own too: by its name there, and by its device and inode through a link, a
// second name of it or a link to its folder; another instance's lock and a
// new name of a lock's form there as well. The lock stays as it was.
TEST_F(OwnFilesGuardTest, EachWriteOntoAnInstancesLockFileIsRefused)
{
    const QString lock = InstanceLock::ownLock();
    ASSERT_FALSE(lock.isEmpty());
    const QDir locks(QFileInfo(lock).absolutePath());
    ASSERT_EQ(locks.absolutePath(), QDir(lockFolder()).absolutePath());
    const QDir out(outside());
    ASSERT_TRUE(QFile::link(lock, out.filePath(QStringLiteral("lock-link.csv"))));
    ASSERT_EQ(::link(QFile::encodeName(lock).constData(),
                     QFile::encodeName(out.filePath(QStringLiteral("lock-name.csv"))).constData()),
              0)
        << std::strerror(errno);
    ASSERT_TRUE(QFile::link(locks.absolutePath(), out.filePath(QStringLiteral("lock-folder"))));
    // Another machine's instance, seen by the lines it wrote.
    const QString another = locks.filePath(QStringLiteral(".Tomekari-4242-00000000000000ab.lock"));
    {
        QFile f(another);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("4242\nTomekari\nanother-host\n\n\n");
    }
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &before), 0);
    const QByteArray lines = fileBytes(lock);
    expectEachRefused({
        {lock, kLock},
        {out.filePath(QStringLiteral("lock-link.csv")), kLock},
        {out.filePath(QStringLiteral("lock-name.csv")), kLock},
        {out.filePath(QStringLiteral("lock-folder/")) + QFileInfo(lock).fileName(), kLock},
        {another, kLock},
        {locks.filePath(QStringLiteral(".Tomekari-1-0000000000000001.lock")), kLock},
    });
    EXPECT_EQ(InstanceLock::ownLock(), lock);
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fileBytes(lock), lines);
}

// With the guard's look failing from its first look on, from its second and
// so on to past its last, a write aimed at the open book's file or into the
// data folder is refused: by what the guard saw before the failure, or
// because it could not look, with the system's reason; never taken for the
// user's.
TEST_F(OwnFilesGuardTest, EachWriteWhoseLookFailsFromAnyLookOnIsRefused)
{
    const QString ioError = QStringLiteral("ディスクの読み書きでエラーが起きました");
    for (const char *name : {"MFSaveDiary", "MFSaveVededT", "MFSaveBackUp"}) {
        SCOPED_TRACE(name);
        const Writer *w = writer(name);
        ASSERT_TRUE(w);
        for (const auto &[target, why] : QList<std::pair<QString, QString>>{
                 {bookFile(), kOpenBook}, {dataPath(QStringLiteral("new.csv")), kInside}}) {
            SCOPED_TRACE(target.toStdString());
            long long n = 1;
            for (;; ++n) {
                SCOPED_TRACE(n);
                Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target}));
                FailingLooks::Arm(n);
                const QString said = refusedOnce(*w, target);
                FailingLooks::Disarm();
                if (FailingLooks::Failed() == 0) {
                    EXPECT_TRUE(said.contains(why)) << said.toStdString();
                    break;
                }
                EXPECT_TRUE(said.contains(why) || (said.contains(kUnseen) && said.contains(ioError)))
                    << said.toStdString();
                ASSERT_LT(n, 10000);
            }
            EXPECT_GT(n, 1) << "the guard took no look";
        }
    }
    expectBookGoesOn();
}

// A file dialog opens in the folder last used for its kind, and a target
// refused as the program's own is never that folder: the folder kept before
// stays. One in the user's folder becomes it, for every command and for the
// automatic backups' folder.
TEST_F(OwnFilesGuardTest, ARefusedTargetIsNeverTheNextDialogsFolder)
{
    AppFolders::install();
    const QDir out(outside());
    const QString kept = out.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(out.mkpath(QStringLiteral("kept")));
    ASSERT_TRUE(QFile::link(TomekariApp::GetTomekariFolder(), out.filePath(QStringLiteral("data-link"))));
    for (const Writer &w : commands()) {
        SCOPED_TRACE(w.name);
        const QString kind = QFileInfo(w.file).suffix();
        AppFolders::save(kind, kept);
        for (const QString &target : {dataPath(w.file), out.filePath(QStringLiteral("data-link/")) + w.file, bookFile(),
                                      InstanceLock::ownLock()}) {
            SCOPED_TRACE(target.toStdString());
            Platform::setFileDialogService(std::make_unique<AnsweredFileDialogs>(target));
            refusedOnce(w, target);
            EXPECT_EQ(AppFolders::load(kind), kept);
        }
        Platform::setFileDialogService(std::make_unique<AnsweredFileDialogs>(out.filePath(w.file)));
        ASSERT_TRUE(w.reach());
        w.give();
        QCoreApplication::processEvents();
        EXPECT_EQ(ShownBoxes::thisTurn().size(), 1);
        EXPECT_EQ(AppFolders::load(kind), out.absolutePath());
    }

    SettingWindow *settings = SettingWindow::Open();
    ASSERT_TRUE(settings);
    AppFolders::save(QStringLiteral("folder"), kept);
    for (const QString &chosen :
         {dataPath(QStringLiteral("Kakeibo_0001")), out.filePath(QStringLiteral("data-link"))}) {
        SCOPED_TRACE(chosen.toStdString());
        Platform::setFileDialogService(std::make_unique<AnsweredFileDialogs>(chosen));
        settings->BtnBackupFolder->click();
        QCoreApplication::processEvents();
        const QStringList said = ShownBoxes::thisTurn();
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_TRUE(said[0].startsWith(kInside)) << said[0].toStdString();
        EXPECT_EQ(AppFolders::load(QStringLiteral("folder")), kept);
    }
    Platform::setFileDialogService(std::make_unique<AnsweredFileDialogs>(out.absolutePath()));
    settings->BtnBackupFolder->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(AppFolders::load(QStringLiteral("folder")), out.absolutePath());
    settings->close();
}

// The same commands aimed at a folder of the user's write their files, each
// said done in its one box.
TEST_F(OwnFilesGuardTest, EachWriteIntoAFolderOfTheUsersIsDone)
{
    for (const Writer &w : commands()) {
        SCOPED_TRACE(w.name);
        ASSERT_NO_FATAL_FAILURE(doneOnce(w, QDir(outside()).filePath(w.file)));
    }
}

// What the guard cannot look at in the data folder refuses only a target
// that could be it or lie under it. Each case puts one such entry there; each
// command then writes a new file in a folder of the user's, and a file over
// an earlier one there unless the entry may be a link to it; it refuses a
// file there that is another name of a file inside what it cannot look at,
// with the box naming that and the reason.
TEST_F(OwnFilesGuardTest, WhatTheGuardCannotSeeRefusesOnlyTargetsThatCouldBeIt)
{
    const QDir out(outside());
    const QString shut = dataPath(QStringLiteral("Kakeibo_0009"));
    // A folder of the data folder holding a book's file that is also a file
    // of the user's under another name outside.
    const auto shutFolder = [&] {
        EXPECT_TRUE(QDir().mkpath(shut));
        for (const Writer &w : commands()) {
            const QString linked = out.filePath(QStringLiteral("linked-") + w.file);
            QFile f(linked);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("the user's file, and a book's\n");
            f.close();
            EXPECT_EQ(::link(QFile::encodeName(linked).constData(),
                             QFile::encodeName(QDir(shut).filePath(w.file)).constData()),
                      0)
                << std::strerror(errno);
        }
    };
    // The folder put in place with the disk's looks failing by arm at it
    // (inside it, or its own look), and taken away again.
    const auto shutWithLooksFailing = [&](void (*arm)(const std::string &, int)) {
        return [&, arm] {
            shutFolder();
            arm(QFile::encodeName(shut).toStdString(), EIO);
            return true;
        };
    };
    const auto unshutLooks = [&] {
        FailingLooks::Disarm();
        QDir(shut).removeRecursively();
    };
    struct Case {
        const char *name;
        // Puts the entry in place; false where this run cannot.
        std::function<bool()> make;
        std::function<void()> undo;
        QString unseen; // what a refusal names; empty: nothing could be it
        int error = 0;
        bool anyFile = false; // whether it may be a link to any file
    };
    const QList<Case> cases{
        {"a book folder that is a loop of links", [&] { return QFile::link(QStringLiteral("Kakeibo_0009"), shut); },
         [&] { QFile::remove(shut); }},
        // The book's file moved away and a loop of links left at its path:
        // the path leads to no file, so nothing chosen can be the book
        // there.
        {"a loop of links at the open book's own path",
         [&] {
             return QFile::rename(bookFile(), dataPath(QStringLiteral("Kakeibo_0001/moved-away.sqlite"))) &&
                    QFile::link(QFileInfo(bookFile()).fileName(), bookFile());
         },
         [&] {
             QFile::remove(bookFile());
             QFile::rename(dataPath(QStringLiteral("Kakeibo_0001/moved-away.sqlite")), bookFile());
         }},
        {"a loop of links in the open book's folder",
         [&] { return QFile::link(QStringLiteral("loop"), dataPath(QStringLiteral("Kakeibo_0001/loop"))); },
         [&] { QFile::remove(dataPath(QStringLiteral("Kakeibo_0001/loop"))); }},
        {"a folder whose inside cannot be looked at (the disk's looks failing)",
         shutWithLooksFailing(&FailingLooks::ArmInside), unshutLooks, shut, EIO},
        {"a book folder whose own look fails (the disk's looks failing)", shutWithLooksFailing(&FailingLooks::ArmAt),
         unshutLooks, shut, EIO, true},
        {"a folder without permissions",
         [&] {
             // The superuser reads any folder whatever its permissions.
             if (::geteuid() == 0)
                 return false;
             shutFolder();
             return ::chmod(QFile::encodeName(shut).constData(), 0) == 0;
         },
         [&] {
             ::chmod(QFile::encodeName(shut).constData(), 0700);
             QDir(shut).removeRecursively();
         },
         shut, EACCES},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make()) {
            std::cout << "[  SKIPPED ] " << c.name << ": not in this run\n";
            c.undo();
            continue;
        }
        for (const Writer &w : commands()) {
            SCOPED_TRACE(w.name);
            const QString fresh = out.filePath(QStringLiteral("new-") + w.file);
            const QString earlier = out.filePath(QStringLiteral("earlier-") + w.file);
            QFile::remove(fresh);
            {
                QFile f(earlier);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("an earlier file\n");
            }
            const auto refusedNamingIt = [&](const QString &target) {
                Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target}));
                const QString said = refusedOnce(w, target);
                EXPECT_TRUE(said.contains(kUnseen)) << said.toStdString();
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(c.unseen))) << said.toStdString();
                EXPECT_TRUE(said.contains(Platform::SystemErrorWords(c.error))) << said.toStdString();
            };
            for (const QString &target : {fresh, earlier}) {
                SCOPED_TRACE(target.toStdString());
                if (target == earlier && c.anyFile) {
                    refusedNamingIt(target);
                    continue;
                }
                ASSERT_NO_FATAL_FAILURE(doneOnce(w, target));
                EXPECT_NE(fileBytes(target), QByteArray("an earlier file\n"));
            }
            if (!c.unseen.isEmpty()) {
                SCOPED_TRACE("another name of a file inside");
                refusedNamingIt(out.filePath(QStringLiteral("linked-") + w.file));
            }
        }
        c.undo();
    }
    expectBookGoesOn();
}

// A link that passed the look at the open and is turned to the open book's
// file before the write is put in place: the commit looks again, and the
// book stays as it was, the link a link.
TEST_F(OwnFilesGuardTest, ALinkTurnedToTheBookBeforeTheCommitIsRefusedThere)
{
    const QDir out(outside());
    const QString mine = out.filePath(QStringLiteral("mine.txt"));
    const QString link = out.filePath(QStringLiteral("export.txt"));
    {
        QFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's file\n");
    }
    ASSERT_TRUE(QFile::link(mine, link));
    const QStringList data = contentsOf(TomekariApp::GetTomekariFolder());
    QSaveFile file(link);
    QString reason;
    ASSERT_TRUE(Platform::OpenChosen(file, &reason)) << reason.toStdString();
    ASSERT_EQ(file.write("written over\n"), 13);
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(bookFile(), link));
    EXPECT_FALSE(Platform::CommitWhole(file, &reason));
    EXPECT_TRUE(reason.startsWith(kOpenBook)) << reason.toStdString();
    EXPECT_EQ(contentsOf(TomekariApp::GetTomekariFolder()), data);
    EXPECT_EQ(fileBytes(mine), QByteArray("the user's file\n"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), bookFile());
}

// The backup looks again at the rename too: a folder on the way turned into
// a link to the data folder while the copy was made takes no backup.
TEST_F(OwnFilesGuardTest, AFolderTurnedToTheDataFolderBeforeTheBackupsRenameIsRefusedThere)
{
    const QDir out(outside());
    ASSERT_TRUE(out.mkpath(QStringLiteral("backups")));
    const QStringList data = contentsOf(TomekariApp::GetTomekariFolder());
    QString why;
    const BackUpModule::Written written = BackUpModule::WriteBackup(
        operationDB::VededDB, out.filePath(QStringLiteral("backups/new.tomekaribk")), &why, [&out](const QString &) {
            ASSERT_TRUE(QDir(out).rename(QStringLiteral("backups"), QStringLiteral("backups-before")));
            ASSERT_TRUE(QFile::link(TomekariApp::GetTomekariFolder(), out.filePath(QStringLiteral("backups"))));
        });
    EXPECT_EQ(written, BackUpModule::Written::Failed);
    EXPECT_TRUE(why.startsWith(kInside)) << why.toStdString();
    EXPECT_EQ(contentsOf(TomekariApp::GetTomekariFolder()), data);
}

} // namespace

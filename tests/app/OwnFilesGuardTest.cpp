// No file the user chooses to write lands on the program's own files: every
// export and the backup, given through its menu on a started book with the
// file dialog answered, refuses the open book's file, the list of books,
// another book's file, any other file or new name in the data folder, the
// same through a link or a bind mount, with one box that says what the
// chosen file is; nothing in the data folder changes and the book goes on.
#include "ExportCommands.h"
#include "InstalledAppFixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSaveFile>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

#include "app/AppMenu.h"
#include "app/BackUpModule.h"
#include "app/Startup.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "storage/OwnFiles.h"
#include "storage/operationDB.h"
#include "support/ShownBoxes.h"

using namespace ExportCommands;

namespace {

const QString kOpenBook = QStringLiteral("選んだファイルは、開いている家計簿のファイルそのものです。");
const QString kBookList = QStringLiteral("選んだファイルは、家計簿の一覧を記録しているファイルです。");
const QString kOtherBook = QStringLiteral("選んだファイルは、データフォルダにある家計簿のファイルです。");
const QString kDataFile = QStringLiteral("選んだファイルは、データフォルダにあるファイルです。");
const QString kInside = QStringLiteral("選んだ保存先は、家計簿のデータを記録しているフォルダの中です。");

// Every command that writes where the user chose, the yearly table's own
// CSV among them.
QList<Writer> commands()
{
    QList<Writer> all = writers();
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
        Platform::SetChosenFileCheck(nullptr);
        InstalledAppTest::TearDown();
    }

    static QString outside() { return QDir(Platform::folderRoot()).filePath(QStringLiteral("outside")); }
    static QString bookFile() { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")); }

    // Each command given with each chosen file refused: one box naming what
    // the file is, never the done words, and nothing changed in the data
    // folder or in the folder the links lie in.
    void expectEachRefused(const QList<std::pair<QString, QString>> &chosen)
    {
        for (const Writer &w : commands()) {
            SCOPED_TRACE(w.name);
            for (const auto &[target, why] : chosen) {
                SCOPED_TRACE(target.toStdString());
                Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target}));
                ASSERT_TRUE(w.reach());
                const QStringList data = contentsOf(TomekariApp::GetTomekariFolder());
                const QStringList links = contentsOf(outside());
                w.give();
                QCoreApplication::processEvents();
                const QStringList said = ShownBoxes::thisTurn();
                ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
                EXPECT_TRUE(said[0].contains(why)) << said[0].toStdString();
                EXPECT_FALSE(said[0].contains(QStringLiteral("書き出しました"))) << said[0].toStdString();
                EXPECT_FALSE(said[0].contains(QStringLiteral("書き出し処理が終了しました"))) << said[0].toStdString();
                if (!w.doneWords.isEmpty())
                    EXPECT_FALSE(said[0].contains(w.doneWords)) << said[0].toStdString();
                EXPECT_EQ(contentsOf(TomekariApp::GetTomekariFolder()), data);
                EXPECT_EQ(contentsOf(outside()), links);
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

// The same commands aimed at a folder of the user's write their files, each
// said done in its one box.
TEST_F(OwnFilesGuardTest, EachWriteIntoAFolderOfTheUsersIsDone)
{
    for (const Writer &w : commands()) {
        SCOPED_TRACE(w.name);
        const QString target = QDir(outside()).filePath(w.file);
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

// The start's settling of the copies backups killed before their rename left
// (BackUpModule::SettleLeftCopies), each backup run in a child that is
// killed, or held, once its copy is whole: a copy of a book still at its path
// goes; one of a book whose file is gone is put in place under the name
// chosen, or beside it where a file has that name by now; one another running
// backup is writing is left alone, whatever it holds. Each said in one box.
#include "BackupChild.h"
#include "BackupFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <cerrno>
#include <poll.h>
#include <sys/stat.h>

#include "app/BackUpModule.h"
#include "app/Restore.h"
#include "NextStart.h"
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

// A note of a backup's form that names what no backup made (put in the data
// folder by a sync tool, a restored folder or another user): a photo and a
// letter outside the data folder, another book's own file, a hidden file of
// the copy's name that is not the file the note recorded. The start, as main
// runs it, takes nothing away and moves nothing: every file is where it was,
// byte for byte, and each note is named in its one box and left.
TEST_F(LeftBackupCopyTest, ANoteNamingWhatNoBackupMadeLeavesItWhereItIs)
{
    addBook(2, QStringLiteral("旅行"), 2);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0002")));
    operationDB::CloseKakeiboDB();
    const QString otherBook = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
    const QDir out(folder(QStringLiteral("out")));
    const QDir pictures(folder(QStringLiteral("pictures")));
    const QString photo = pictures.filePath(QStringLiteral("photo.jpg"));
    const QString letter = pictures.filePath(QStringLiteral("letter.txt"));
    const QString hiddenOther = out.filePath(QStringLiteral(".tomekari-backup-abc123"));
    touch(photo, QByteArray("\xFF\xD8\xFF\xE0 a photo", 13));
    touch(letter, "Dear friend,");
    touch(hiddenOther, "another file under a copy's name");
    const QString gone = out.filePath(QStringLiteral("gone.sqlite"));
    const auto idOf = [](const QString &path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return std::pair{QString::number(quint64(st.st_dev)), QString::number(quint64(st.st_ino))};
    };
    struct Case {
        QString copy;
        QString target;
        QString book; // a book at its path (its id noted), else one gone
        std::pair<QString, QString> copyId;
    };
    const QList<Case> cases{
        {photo, pictures.filePath(QStringLiteral("photo.tomekaribk")), bookFile(), idOf(photo)},
        {letter, pictures.filePath(QStringLiteral("letter.tomekaribk")), gone, idOf(letter)},
        {otherBook, out.filePath(QStringLiteral("moved.tomekaribk")), gone, idOf(otherBook)},
        {hiddenOther,
         out.filePath(QStringLiteral("hidden.tomekaribk")),
         gone,
         {QStringLiteral("1"), QStringLiteral("1")}},
    };
    QMap<QString, QByteArray> before;
    QStringList notes;
    for (const Case &c : cases) {
        before.insert(c.copy, fileBytes(c.copy));
        QTemporaryFile note(
            QDir(TomekariApp::GetTomekariFolder()).filePath(QStringLiteral(".tomekari-backup-note-XXXXXX")));
        note.setAutoRemove(false);
        ASSERT_TRUE(note.open());
        QJsonObject first{{QStringLiteral("target"), c.target}, {QStringLiteral("book"), c.book}};
        first.insert(QStringLiteral("alone"), false);
        const auto [dev, ino] = c.book == gone ? std::pair{QStringLiteral("1"), QStringLiteral("1")} : idOf(c.book);
        first.insert(QStringLiteral("dev"), dev);
        first.insert(QStringLiteral("ino"), ino);
        const QJsonObject second{{QStringLiteral("copy"), c.copy},
                                 {QStringLiteral("dev"), c.copyId.first},
                                 {QStringLiteral("ino"), c.copyId.second}};
        note.write(QJsonDocument(first).toJson(QJsonDocument::Compact) + '\n' +
                   QJsonDocument(second).toJson(QJsonDocument::Compact) + '\n');
        notes << note.fileName();
    }
    operationDB::CloseKakeiboDB();
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    operationDB::CloseAppDB();

    const QStringList boxes = NextStart::StartAndEnd(QStringLiteral("Kakeibo_0001"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.copy.toStdString());
        EXPECT_EQ(fileBytes(c.copy), before.value(c.copy));
        EXPECT_FALSE(QFileInfo::exists(c.target));
    }
    for (const QString &note : notes)
        EXPECT_TRUE(QFileInfo::exists(note)) << note.toStdString();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("バックアップの記録「") + notes[i] +
                                      QStringLiteral("」は、バックアップの作りかけのファイルと確かめられない「") +
                                      cases[i].copy +
                                      QStringLiteral("」を指しているため、どちらにも手を付けずに残しました。")))
            << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains(QStringLiteral("片付けました"))) << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains(QStringLiteral("として保存しました"))) << boxes[0].toStdString();
    for (const QString &note : notes)
        QFile::remove(note);
}

} // namespace

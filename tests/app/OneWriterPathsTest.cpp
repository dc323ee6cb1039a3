// One writer by every path to the book: another process of the program that
// reaches the book's file by a second path (the data folder through a link,
// XDG_DATA_HOME naming a folder with such a link, a bind mount, the file
// linked under another listed number) finds it held; a file renamed or
// replaced under its writer gives the next copy the new file to write and the
// old writer nothing; what lies at the name of an earlier build's lock holds
// nothing; a folder beside the data folder that takes no file changes
// nothing.
#include "InstalledAppFixture.h"
#include "EntryMade.h"
#include "OneWriterCopy.h"

#include <QFileInfo>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "app/Startup.h"
#include "storage/BookWriterLock.h"
#include "support/ImmutableFolder.h"
#include "support/PrintQString.h"

namespace {

using OneWriter::OtherProgram;

class OneWriterPathsTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addBook(2, QStringLiteral("B"), 2);
        ASSERT_TRUE(second_.isValid());
    }

    void startHere()
    {
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
    }

    // The book the next start opens.
    static void startOn(qint64 id)
    {
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = id;
        App.SaveAppPrefs();
        operationDB::CloseAppDB();
        resetApp();
    }

    static QString bookFile(int id) { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_000%1").arg(id)); }
    static qint64 entriesIn(const QString &file)
    {
        return valueIn(file, QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong();
    }

    // This copy, started alone, holds book A for writes without a box, and
    // its entry goes in.
    void aLoneCopyWrites()
    {
        startHere();
        EXPECT_FALSE(BookWriterLock::HeldElsewhere());
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_EQ(shownMessages(), QStringList());
        const qint64 before = entriesIn(bookFile(1));
        MakeEntry(QStringLiteral("1500"));
        EXPECT_EQ(entriesIn(bookFile(1)), before + 1);
        endSession();
    }

    // This copy, started after `other`, holds the book read-only with the
    // one box of a book held elsewhere, and its entry is refused; the other
    // copy's entry goes in, the book's file then holding it alone.
    void oneWriterWith(OtherProgram &other, const QString &book, const QString &file)
    {
        Platform::recordedMessages().clear();
        startHere();
        EXPECT_TRUE(BookWriterLock::HeldElsewhere());
        EXPECT_TRUE(operationDB::OpenedReadOnly());
        EXPECT_EQ(shownMessages(),
                  QStringList{QStringLiteral("家計簿「") + book +
                              QStringLiteral("」は、ほかに起動しているトメカリで開いているため、読み取り専用で"
                                             "開きました。") +
                              QChar(13) +
                              QStringLiteral("ここで変更したことは、そのトメカリで家計簿を閉じたあとに、「家計簿の"
                                             "切替」でこの家計簿を選んで開き直すまで保存されません。")});
        const qint64 before = entriesIn(file);
        Platform::recordedMessages().clear();
        MakeEntry(QStringLiteral("1500"));
        EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(entriesIn(file), before);
        EXPECT_EQ(other.write(), QString());
        EXPECT_EQ(entriesIn(file), before + 1);
        EXPECT_TRUE(other.quit()) << other.errors().toStdString();
        endSession();
    }

    void oneWriterBesideNoFile();

    QString data() const { return TomekariApp::GetTomekariFolder(); }
    // A second home for the other copy.
    QString second() const { return second_.path(); }

    QTemporaryDir second_;
};

TEST_F(OneWriterPathsTest, ADataFolderReachedByASecondPathHasOneWriter)
{
    const struct {
        const char *name;
        bool xdg; // reached through XDG_DATA_HOME rather than the test's own folders
    } paths[] = {
        {"the data folder through a link", false},
        {"XDG_DATA_HOME naming a folder that holds a link to the data folder", true},
    };
    for (const auto &p : paths) {
        SCOPED_TRACE(p.name);
        const QString share =
            QDir(second()).filePath(p.xdg ? QStringLiteral("xdg") : QStringLiteral("ApplicationData"));
        ASSERT_TRUE(QDir().mkpath(share));
        const QString link = QDir(share).filePath(QStringLiteral("Tomekari"));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(data(), link));
        // The rest of a user's folders in the second home too, whatever the
        // tests' own environment names.
        const QString home = QDir(second()).filePath(QStringLiteral("home"));
        QStringList env;
        if (p.xdg)
            env << QStringLiteral("TOMEKARI_KILL_ROOT=")
                << QString::fromLatin1(OneWriter::XdgVar) + QStringLiteral("=1")
                << QStringLiteral("XDG_DATA_HOME=") + share << QStringLiteral("HOME=") + home
                << QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/.config")
                << QStringLiteral("XDG_CACHE_HOME=") + home + QStringLiteral("/.cache")
                << QStringLiteral("XDG_STATE_HOME=") + home + QStringLiteral("/.local/state");
        OtherProgram other(second(), QStringLiteral("path"), QString(), env);
        ASSERT_TRUE(other.started());
        ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
        ASSERT_NO_FATAL_FAILURE(oneWriterWith(other, QStringLiteral("A"), bookFile(1)));
        QFile::remove(link);
    }
}

TEST_F(OneWriterPathsTest, ADataFolderReachedThroughABindMountHasOneWriter)
{
    const QString place = QDir(second()).filePath(QStringLiteral("ApplicationData/Tomekari"));
    ASSERT_TRUE(QDir().mkpath(place));
    OtherProgram other(second(), QStringLiteral("bound"), QString(),
                       {QString::fromLatin1(OneWriter::BindVar) + u'=' + data() + u'\n' + place});
    ASSERT_TRUE(other.started());
    const QString role = other.role();
    if (role.isEmpty()) {
        const QString why = other.unbound();
        if (!why.isEmpty())
            GTEST_SKIP() << "no bind mount may be made here: " << why.toStdString();
    }
    ASSERT_EQ(role, QStringLiteral("writer")) << other.errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(oneWriterWith(other, QStringLiteral("A"), bookFile(1)));
}

// Book B's file a link of A's, or a second name of it: the copy that opens
// B finds A's writer.
TEST_F(OneWriterPathsTest, ABookFileLinkedUnderAnotherListedNumberHasOneWriter)
{
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
        const QString b = bookFile(2);
        const QString kept = b + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::rename(b, kept));
        if (hard)
            ASSERT_EQ(::link(QFile::encodeName(bookFile(1)).constData(), QFile::encodeName(b).constData()), 0);
        else
            ASSERT_TRUE(QFile::link(bookFile(1), b));
        startOn(1);
        OtherProgram other(root(), QStringLiteral("a"));
        ASSERT_TRUE(other.started());
        ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
        startOn(2);
        ASSERT_NO_FATAL_FAILURE(oneWriterWith(other, QStringLiteral("B"), bookFile(1)));
        ASSERT_TRUE(QFile::remove(b));
        ASSERT_TRUE(QFile::rename(kept, b));
    }
}

// A's file moved away or replaced under its writer: the next copy writes the
// file now at A's path, and the writer writes neither, saying so.
TEST_F(OneWriterPathsTest, ABookFileReplacedUnderItsWriterHasOneWriter)
{
    for (const bool renamedOver : {false, true}) {
        SCOPED_TRACE(renamedOver ? "a copy renamed over it" : "moved away, a copy put in its place");
        const QString a = bookFile(1);
        const QString moved = a + QStringLiteral(".moved");
        OtherProgram other(root(), QStringLiteral("a"));
        ASSERT_TRUE(other.started());
        ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
        if (renamedOver) {
            ASSERT_TRUE(QFile::copy(a, moved));
            ASSERT_NO_FATAL_FAILURE(renameOver(moved, a));
        } else {
            ASSERT_TRUE(QFile::rename(a, moved));
            ASSERT_TRUE(QFile::copy(moved, a));
        }
        const qint64 before = entriesIn(a);
        startHere();
        EXPECT_FALSE(BookWriterLock::HeldElsewhere());
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_EQ(shownMessages(), QStringList());
        const QString refused = other.write();
        EXPECT_TRUE(refused.contains(QStringLiteral("置き換えられています"))) << refused.toStdString();
        EXPECT_EQ(entriesIn(a), before);
        EXPECT_EQ(entriesIn(moved), before);
        MakeEntry(QStringLiteral("1500"));
        EXPECT_EQ(entriesIn(a), before + 1);
        // Its end asks about the book only it holds now: not this test's.
        other.killHard();
        endSession();
        ASSERT_TRUE(QFile::remove(moved));
    }
}

// Whatever an earlier build's lock beside the data folder left: the next
// start writes, and takes away what it can (a link itself, never what it
// points to; a folder only where it is empty).
TEST_F(OneWriterPathsTest, WhatLiesAtAnEarlierBuildsLockNameHoldsNothing)
{
    const QString beside = QFileInfo(data()).absolutePath();
    const QString old = QDir(beside).filePath(QStringLiteral(".Tomekari-Kakeibo_0001.writer"));
    const QString target = QDir(root()).filePath(QStringLiteral("target"));
    const struct {
        const char *name;
        std::function<bool()> make;
        bool stays;
    } leftovers[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(old).constData(), 0644) == 0; }, false},
        {"an empty folder", [&] { return QDir().mkdir(old); }, false},
        {"a folder holding a file",
         [&] { return QDir().mkdir(old) && QFile(QDir(old).filePath(QStringLiteral("x"))).open(QIODevice::WriteOnly); },
         true},
        {"a link", [&] { return QFile(target).open(QIODevice::WriteOnly) && QFile::link(target, old); }, false},
        // Left by an earlier run an hour ago: one written in the last
        // seconds may be a starting instance's.
        {"another user's file",
         [&] {
             const QByteArray path = QFile::encodeName(old);
             const struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
             return QFile(old).open(QIODevice::WriteOnly) && ::chown(path.constData(), 65534, 65534) == 0 &&
                    ::chmod(path.constData(), 0600) == 0 && ::utimes(path.constData(), hourAgo) == 0;
         },
         false},
    };
    for (const auto &l : leftovers) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(l.make());
        aLoneCopyWrites();
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(old).constData(), &st) == 0, l.stays);
        if (QFileInfo::exists(target))
            EXPECT_TRUE(QFile::remove(target)) << "what the link led to stays";
        QDir(old).removeRecursively();
        QFile::remove(old);
    }
}

// The folder beside the data folder full, no byte nor file entry left: a
// memory file system mounted over it, the data folder (moved aside, on the
// tests' own disk) bound back into it.
class FullBeside {
public:
    FullBeside(const QString &data, const QString &aside)
        : data_(data), beside_(QFileInfo(data).absolutePath()), aside_(QDir(aside).filePath(QStringLiteral("data")))
    {
        if (!QFile::rename(data_, aside_))
            return;
        moved_ = true;
        // Its root, the data folder's place and the filler: no entry more.
        if (::mount("tmpfs", QFile::encodeName(beside_).constData(), "tmpfs", 0, "size=64k,nr_inodes=3") != 0)
            return;
        mounted_ = true;
        if (!QDir().mkdir(data_) || ::mount(QFile::encodeName(aside_).constData(), QFile::encodeName(data_).constData(),
                                            nullptr, MS_BIND, nullptr) != 0)
            return;
        bound_ = true;
        QFile filler(QDir(beside_).filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        ok_ = !QFile(QDir(beside_).filePath(QStringLiteral(".more"))).open(QIODevice::WriteOnly);
    }
    ~FullBeside()
    {
        if (bound_)
            ::umount2(QFile::encodeName(data_).constData(), MNT_DETACH);
        if (mounted_)
            ::umount2(QFile::encodeName(beside_).constData(), MNT_DETACH);
        if (moved_)
            QFile::rename(aside_, data_);
    }
    FullBeside(const FullBeside &) = delete;
    FullBeside &operator=(const FullBeside &) = delete;
    bool ok() const { return ok_; }

private:
    QString data_, beside_, aside_;
    bool moved_ = false, mounted_ = false, bound_ = false, ok_ = false;
};

// The folder beside the data folder (where the instances' locks lie) taking
// no file, read-only or full: a lone copy writes, and of two copies one
// writes.
void OneWriterPathsTest::oneWriterBesideNoFile()
{
    aLoneCopyWrites();

    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(oneWriterWith(other, QStringLiteral("A"), bookFile(1)));
}

TEST_F(OneWriterPathsTest, AReadOnlyFolderBesideTheDataFolderKeepsOneWriter)
{
    ImmutableFolder beside(QFileInfo(data()).absolutePath());
    if (!beside.ok())
        GTEST_SKIP() << "the file system here has no immutable flag";
    oneWriterBesideNoFile();
}

TEST_F(OneWriterPathsTest, AFullFolderBesideTheDataFolderKeepsOneWriter)
{
    FullBeside beside(data(), second());
    if (!beside.ok())
        GTEST_SKIP() << "no memory file system may be mounted here";
    oneWriterBesideNoFile();
}

// A book's file this copy may not open for writing (immutable): read-only for
// that reason, no other copy named; once it can be written, the next key
// press takes the lock and the book is written.
TEST_F(OneWriterPathsTest, ABookFileThatCannotBeOpenedForWritingOpensReadOnlyForThatAlone)
{
    const QString a = bookFile(1);
    if (!Immutable::set(a, true, false))
        GTEST_SKIP() << "the file system here has no immutable flag";
    Platform::recordedMessages().clear();
    startHere();
    const bool cleared = Immutable::set(a, false, false);
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(BookWriterLock::HeldElsewhere());
    EXPECT_TRUE(operationDB::OpenedReadOnly());
    EXPECT_FALSE(shownMessages().join(u'|').contains(QStringLiteral("ほかに起動している")))
        << shownMessages().join(u'|').toStdString();
    EXPECT_LE(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();

    // Shift pressed and let go, as from the keyboard: no key held after.
    QTest::keyClick(MainWindow::current(), Qt::Key_Shift);
    EXPECT_FALSE(operationDB::OpenedReadOnly());
    EXPECT_TRUE(BookWriterLock::HoldsFor(a));
    const qint64 before = entriesIn(a);
    MakeEntry(QStringLiteral("1500"));
    EXPECT_EQ(entriesIn(a), before + 1);
}

} // namespace

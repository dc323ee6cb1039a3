// The way back to the book given up, run as main runs it: a switch whose
// other book's password is not given, and a new book that is not made, go
// back only to the very file the book had open; whatever stands at its path
// instead (a link to another book's file, an older copy) is neither logged
// into as the book nor written, the user is told so, and the chooser comes
// up. A book whose folder is a file is said as that at the chooser's open.
#include "WayBackFixture.h"

#include <QCryptographicHash>
#include <QTimer>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/BookMenu.h"
#include "app/PassDialog.h"
#include "app/PasswordModule.h"
#include "support/FailingWrites.h"
#include "support/PrintQString.h"
#include "ui/kit/Menus.h"

namespace {

using WayBackJudgedTest = WayBackTest;

// The switch to C, its password not given: with A's own file at its path, A
// comes back; with a link to B's file or an older copy of A renamed over it
// (before the switch, answered 切り替える, or while the password is asked),
// nothing at A's path is opened as A or written, the user is told, and the
// chooser comes up.
TEST_F(WayBackJudgedTest, TheSwitchsWayBackGoesOnlyToTheFileTheBookHadOpen)
{
    const struct {
        const char *name;
        std::function<void()> before, whileAsked;
        QString atPath; // what stands at A's path; none: A's own file
    } cases[] = {
        {"A's own file", {}, {}, QString()},
        {"a link to B's file", [this] { linkToBOver(); }, {}, fileB_},
        {"an older copy", [this] { olderOver(); }, {}, older_},
        {"an older copy while the password is asked", {}, [this] { olderOver(); }, older_},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bBefore = hashOf(fileB_);
        const QByteArray olderBefore = hashOf(older_);
        bool chooser = false;
        QString name;
        QStringList shown;
        // The chooser's 終了 after a book that did not open ends on a failure.
        const int rc = runGuarded([&] {
            if (c.before)
                c.before();
            // The question of the book the program alone holds.
            Platform::scriptedQuestionAnswers() = {3};
            Kit::Script::push([&c](QDialog &d) {
                if (c.whileAsked)
                    c.whileAsked();
                d.reject();
                return d.result();
            });
            if (!c.atPath.isEmpty())
                chooserEnds(&chooser);
            Kit::menus().choose(QStringLiteral("MSelectedKakeibo"),
                                int(BookMenu::MSelectedKakeibo.indexOf(QStringLiteral("C"))));
            name = App.KakeiboName;
            shown = shownMessages();
        });
        Platform::scriptedQuestionAnswers().clear();
        Kit::Script::begin();
        EXPECT_EQ(rc, c.atPath.isEmpty() ? 0 : 1);
        if (c.atPath.isEmpty()) {
            EXPECT_EQ(name, QStringLiteral("A"));
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
            continue;
        }
        EXPECT_TRUE(chooser);
        EXPECT_TRUE(App.QuitRequested);
        EXPECT_NE(name, QStringLiteral("A"));
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(notBackWords())) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(HanyoMessageModule::ReplacedFileWords())) << shown[0].toStdString();
        // Nothing written into B's file, or into the copy at A's path.
        EXPECT_EQ(hashOf(fileB_), bBefore);
        EXPECT_EQ(hashOf(c.atPath), c.atPath == fileB_ ? bBefore : olderBefore);
        EXPECT_NE(valueIn(c.atPath, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'KakeiboName'")),
                  QStringLiteral("A"));
        ASSERT_NO_FATAL_FAILURE(putBack());
    }
}

// 新しい家計簿 from A whose file an older copy was renamed over, 作成する at
// the question, the new book not made: the way back opens nothing at A's
// path, says so, and the chooser comes up.
TEST_F(WayBackJudgedTest, TheNewBooksWayBackGoesOnlyToTheFileTheBookHadOpen)
{
    const QString newFile = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0004"));
    const QByteArray olderBefore = hashOf(older_);
    bool chooser = false;
    QString name;
    QStringList shown;
    EXPECT_EQ(runGuarded([&] {
                  ASSERT_NO_FATAL_FAILURE(olderOver());
                  answerName(QStringLiteral("新しい本"));
                  // The question of the book the program alone holds, then
                  // the chart not carried.
                  Platform::scriptedQuestionAnswers() = {3, 2};
                  // The new book's first write fails: it is not made.
                  ASSERT_TRUE(QDir().mkpath(QFileInfo(newFile).path()));
                  ASSERT_TRUE(FailingWrites::ArmFile(newFile, 1));
                  ASSERT_TRUE(QDir().rmdir(QFileInfo(newFile).path()));
                  chooserEnds(&chooser);
                  Kit::menus().choose(QStringLiteral("MNewKakeibo"));
                  FailingWrites::Disarm();
                  name = App.KakeiboName;
                  shown = shownMessages();
              }),
              1);
    Platform::scriptedQuestionAnswers().clear();
    EXPECT_TRUE(chooser);
    EXPECT_TRUE(App.QuitRequested);
    EXPECT_NE(name, QStringLiteral("A"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.filter(notBackWords()).size(), 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(hashOf(file_), olderBefore);
    EXPECT_FALSE(QFileInfo::exists(newFile));
}

// A's file taken away once its connection closed and an older copy written
// at its path, which the file system gives A's freed device and inode (as
// ext4 may): the look at A's path reports them from then on.
struct SameInodeOver {
    static inline QByteArray path, older;
    static inline struct stat was {
    };
    static inline bool swapped = false;

    static int look(const char *at, struct stat *st)
    {
        if (path != at)
            return ::stat(at, st);
        const QSqlDatabase &db = operationDB::VededDB;
        if (!swapped && (!db.isOpen() || QFile::encodeName(db.databaseName()) != path)) {
            swapped = true;
            EXPECT_EQ(::unlink(path.constData()), 0);
            EXPECT_TRUE(QFile::copy(QFile::decodeName(older), QFile::decodeName(path)));
        }
        const int rc = ::stat(at, st);
        if (rc == 0 && swapped) {
            st->st_dev = was.st_dev;
            st->st_ino = was.st_ino;
        }
        return rc;
    }
    SameInodeOver(const QString &file, const QString &olderCopy)
    {
        path = QFile::encodeName(file);
        older = QFile::encodeName(olderCopy);
        swapped = false;
        EXPECT_EQ(::stat(path.constData(), &was), 0);
        operationDB::SetPathLook(&look);
    }
    ~SameInodeOver() { operationDB::SetPathLook(nullptr); }
};

// The switch to C, its password not given, and 新しい家計簿 not made, with
// A's file replaced by an older copy of its device and inode once A's
// connection closed: nothing is logged into, the older copy is not written,
// the words of a way back refused are said once, and the chooser comes up.
TEST_F(WayBackJudgedTest, TheWayBackGoesToNoFileThatTookTheBooksInode)
{
    const QString newFile = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0004"));
    const struct {
        const char *name;
        std::function<void()> answers, step;
    } steps[] = {
        {"the switch to C",
         [] {
             Platform::scriptedQuestionAnswers() = {3};
             Kit::Script::push([](QDialog &d) {
                 d.reject();
                 return d.result();
             });
         },
         [] {
             Kit::menus().choose(QStringLiteral("MSelectedKakeibo"),
                                 int(BookMenu::MSelectedKakeibo.indexOf(QStringLiteral("C"))));
         }},
        {"新しい家計簿",
         [] {
             answerName(QStringLiteral("新しい本"));
             Platform::scriptedQuestionAnswers() = {3, 2};
         },
         [&newFile] {
             // The new book's first write fails: it is not made.
             ASSERT_TRUE(QDir().mkpath(QFileInfo(newFile).path()));
             ASSERT_TRUE(FailingWrites::ArmFile(newFile, 1));
             ASSERT_TRUE(QDir().rmdir(QFileInfo(newFile).path()));
             Kit::menus().choose(QStringLiteral("MNewKakeibo"));
             FailingWrites::Disarm();
         }},
    };
    for (const auto &c : steps) {
        SCOPED_TRACE(c.name);
        const QByteArray olderBefore = hashOf(older_);
        bool chooser = false;
        QString name;
        QStringList shown;
        const int rc = runGuarded([&] {
            const SameInodeOver over(file_, older_);
            c.answers();
            chooserEnds(&chooser);
            c.step();
            EXPECT_TRUE(SameInodeOver::swapped);
            name = App.KakeiboName;
            shown = shownMessages();
        });
        Platform::scriptedQuestionAnswers().clear();
        Kit::Script::begin();
        EXPECT_EQ(rc, 1);
        EXPECT_TRUE(chooser);
        EXPECT_NE(name, QStringLiteral("A"));
        EXPECT_EQ(shown.filter(notBackWords()).size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.filter(notBackWords()).value(0).contains(HanyoMessageModule::ReplacedFileWords()))
            << shown.join(u'|').toStdString();
        EXPECT_EQ(hashOf(file_), olderBefore);
        EXPECT_FALSE(QFileInfo::exists(newFile));
        ASSERT_NO_FATAL_FAILURE(putBack());
    }
}

// B's folder replaced by a file of its name (a sync tool's conflict copy):
// each open of B, from the book menu and from the switch's chooser, says
// what stands in the folder's place, as a list made anew says it, with a way
// on that can be followed; A stays open.
TEST_F(WayBackJudgedTest, ABookWhoseFolderIsAFileIsSaidAsThatAtEveryOpen)
{
    const QString folder = QFileInfo(fileB_).path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile f(folder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conflict copy");
    }
    const struct {
        const char *name;
        std::function<void()> open;
    } opens[] = {
        {"the book menu",
         [] {
             Kit::menus().choose(QStringLiteral("MSelectedKakeibo"),
                                 int(BookMenu::MSelectedKakeibo.indexOf(QStringLiteral("B"))));
         }},
        {"the switch's chooser",
         [] {
             chooseBook(QStringLiteral("Kakeibo_0002"));
             // The chooser comes back after the book that did not open.
             Kit::Script::push([](QDialog &d) {
                 d.reject();
                 return d.result();
             });
             Kit::menus().choose(QStringLiteral("MUserC"));
         }},
    };
    for (const auto &o : opens) {
        SCOPED_TRACE(o.name);
        QStringList shown;
        QString name;
        EXPECT_EQ(runGuarded([&] {
                      o.open();
                      name = App.KakeiboName;
                      shown = shownMessages();
                  }),
                  0);
        Kit::Script::begin();
        EXPECT_EQ(name, QStringLiteral("A"));
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(
            shown[0].contains(QStringLiteral("家計簿のフォルダの場所にあるのは、フォルダではなくファイルです。")))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QStringLiteral("にあるものを別の場所に移して"))) << shown[0].toStdString();
        EXPECT_FALSE(shown[0].contains(QStringLiteral("見つかりません"))) << shown[0].toStdString();
        closeAllWindows();
        resetApp();
    }
}

} // namespace

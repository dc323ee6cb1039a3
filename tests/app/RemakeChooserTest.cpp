// 一覧を作り直す in the start's chooser over a list of books with a damaged
// page: with each write of the new list failing once in turn the list is
// made anew whole or stays as it was, said in one box each time; a remake
// done before the damaged list's read box was shown leaves that box unsaid;
// a book folder holding no book it can list is named in its box, with why,
// and left as it is.
#include "AppFixture.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "DamagedList.h"
#include "FormLookFiles.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "platform/Screens.h"
#include "ui/common/HanyoMessage.h"
#include "support/BrokenRead.h"
#include "support/FailingReads.h"
#include "support/FailingWrites.h"
#include "support/KillSweepCalls.h"
#include "support/OtherProgramsFile.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/kit/ListBox.h"

namespace {

class RemakeChooserTest : public AppTest {
protected:
    // Two books, and a list of books with a damaged page that the start's
    // chooser cannot read to its end (the file itself opens): its bytes.
    QByteArray damagedList()
    {
        addBook(1, QStringLiteral("一冊目"), 1);
        addBook(2, QStringLiteral("二冊目"), 2);
        return DamagedList::Damage();
    }

    static void putBack(const QByteArray &list) { DamagedList::PutBack(list); }

    // The chooser the start shows; any other dialog is refused, and fails.
    static SelectKakeiboWindow *chooser(QDialog &d)
    {
        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
        EXPECT_NE(w, nullptr) << d.metaObject()->className();
        if (!w)
            d.reject();
        return w;
    }

    static QStringList listed(SelectKakeiboWindow *w)
    {
        QStringList files;
        for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
            files << w->SelectListBox->Cell(r, 2);
        return files;
    }
};

TEST_F(RemakeChooserTest, ARemakeWithAWriteFailingIsWholeOrTheDamagedListStaysSaidOnce)
{
    const QByteArray list = damagedList();
    const QStringList both{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002")};
    FailingWrites::Guard sound;
    for (const FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
        bool reached = false;
        int refused = 0;
        for (int n = 1; n <= 200 && !reached; ++n) {
            SCOPED_TRACE(testing::Message()
                         << (fault == FailingWrites::Fault::DiskFull ? "full disk" : "I/O error") << ", write " << n);
            putBack(list);
            resetApp();
            Platform::recordedMessages().clear();
            bool whole = false;
            Kit::Script::push([&](QDialog &d) {
                auto *w = chooser(d);
                if (!w)
                    return d.result();
                // The read box of the damaged list, as the chooser comes up.
                const QStringList before = ShownBoxes::thisTurn();
                EXPECT_EQ(before, QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
                EXPECT_TRUE(w->RemakeBtn->isVisibleTo(w));
                EXPECT_TRUE(FailingWrites::ArmFolderTree(TomekariApp::GetTomekariFolder(), n, fault));
                w->RemakeBtn->click();
                reached = FailingWrites::Failed() == 0;
                FailingWrites::Disarm();
                const QStringList said = ShownBoxes::thisTurn();
                EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
                whole = !w->RemakeBtn->isVisibleTo(w);
                if (whole) {
                    EXPECT_TRUE(
                        said.value(0).startsWith(QStringLiteral("家計簿の一覧を作り直しました。データフォルダに"
                                                                "ある家計簿は、すべて一覧に戻しました（2冊）。")))
                        << said.value(0).toStdString();
                    EXPECT_TRUE(w->SelectListBox->isVisibleTo(w));
                    EXPECT_EQ(listed(w), both);
                } else {
                    // As it was: nothing offered from the damaged list, the
                    // way back still there.
                    EXPECT_TRUE(said.value(0).startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                        << said.value(0).toStdString();
                    EXPECT_FALSE(w->SelectListBox->isVisibleTo(w));
                    EXPECT_FALSE(w->SinkiBtn->isVisibleTo(w));
                    EXPECT_TRUE(w->LabelKakeiboNasi->isVisibleTo(w));
                }
                // The window goes away unanswered: the start's chooser quits.
                return d.result();
            });
            EXPECT_EQ(Startup::start(), Startup::Status::Quit);
            const QStringList after = ShownBoxes::thisTurn();
            EXPECT_TRUE(after.isEmpty()) << after.join(u'|').toStdString();
            if (reached)
                EXPECT_TRUE(whole);
            if (whole) {
                EXPECT_EQ(bookRows(), (QStringList{QStringLiteral("Kakeibo_0001|一冊目|1|0"),
                                                   QStringLiteral("Kakeibo_0002|二冊目|2|0")}));
            } else {
                ++refused;
                EXPECT_EQ(fileBytes(dataPath(QStringLiteral("TomekariPrefs.sqlite"))), list);
                EXPECT_TRUE(QDir(dataPath(QString()))
                                .entryList({QStringLiteral("TomekariPrefs.sqlite.damaged-*")}, QDir::Files)
                                .isEmpty());
            }
            Platform::recordedMessages().clear();
        }
        EXPECT_TRUE(reached) << "the remake's last write was not reached";
        EXPECT_GT(refused, 0);
    }
    App.Event_Close();
}

// The remake given before the damaged list's read box had its turn: the box
// about the list read before is not shown after the list made anew.
TEST_F(RemakeChooserTest, ARemakeDoneWholeLeavesNoBoxAboutTheListReadBefore)
{
    damagedList();
    Kit::Script::push([](QDialog &d) {
        auto *w = chooser(d);
        if (!w)
            return d.result();
        w->RemakeBtn->click();
        EXPECT_EQ(listed(w), (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002")}));
        w->CancelBtn->click();
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    const QStringList shown = ShownBoxes::thisTurn();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(HanyoMessageModule::ListRemadeWords())) << shown[0].toStdString();
    App.Event_Close();
}

// 一覧を作り直す in the start's chooser with each change the remake makes on
// the data folder (a write, a sync, a rename, a link, an unlink, a folder
// made, a file created) refused once in turn, as an I/O error and as a full
// disk, and with each of its reads failing once in turn: one box each time,
// the remake's, and none about the list after it.
TEST_F(RemakeChooserTest, ARemakeWithEachCallFailingIsOneBox)
{
    const QByteArray list = damagedList();
    const std::vector<std::string> folders{QFileInfo(dataPath(QString())).canonicalFilePath().toStdString()};
    // The remake with its failAt-th change refused (none for 0): the boxes
    // its click said, and the changes it made.
    const auto remake = [&](long long failAt, int error, QStringList *said) {
        putBack(list);
        resetApp();
        Platform::recordedMessages().clear();
        long long changes = 0;
        Kit::Script::push([&](QDialog &d) {
            auto *w = chooser(d);
            if (!w)
                return d.result();
            ShownBoxes::thisTurn();
            if (error == 0 && failAt > 0) {
                // A read failing, counted on its own.
                EXPECT_TRUE(FailingReads::ArmFolderTree(dataPath(QString()), failAt));
                w->RemakeBtn->click();
                changes = FailingReads::Reads();
                FailingReads::Disarm();
            } else {
                KillSweep::Calls::startFailing(failAt, error, folders);
                w->RemakeBtn->click();
                changes = KillSweep::Calls::counted();
                KillSweep::Calls::stop();
            }
            *said = ShownBoxes::thisTurn();
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Quit);
        *said += ShownBoxes::thisTurn();
        return changes;
    };
    QStringList said;
    const long long changes = remake(0, 0, &said);
    ASSERT_GT(changes, 0);
    ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    for (long long n = 1; n <= changes; ++n) {
        for (const int error : {EIO, ENOSPC}) {
            SCOPED_TRACE(testing::Message() << "change " << n << " failing with " << error);
            remake(n, error, &said);
            EXPECT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
        }
    }
    for (long long n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "read " << n << " failing");
        const long long reads = remake(n, 0, &said);
        EXPECT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
        if (reads < n)
            break;
        ASSERT_LT(n, 1000);
    }
    App.Event_Close();
}

// 一覧を作り直す with the disk's reads failing from each read on: where the
// new list went in place (the damaged one kept aside), its one box says it
// was made anew, and a read after it that failed as that read; the chooser
// offers nothing it could not read, and no way back for a list made anew.
// Where it did not go in place, the damaged list stays as it was.
TEST_F(RemakeChooserTest, ARemakeWithItsReadsFailingFromEachReadOnIsSaidAsWhatHappened)
{
    const QByteArray list = damagedList();
    int remade = 0, readAfter = 0;
    for (long long n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "reads failing from read " << n << " on");
        ASSERT_LT(n, 1000);
        putBack(list);
        resetApp();
        Platform::recordedMessages().clear();
        QStringList said;
        long long reads = 0;
        bool offersWayBack = true, offersBooks = true;
        Kit::Script::push([&](QDialog &d) {
            auto *w = chooser(d);
            if (!w)
                return d.result();
            ShownBoxes::thisTurn();
            EXPECT_TRUE(FailingReads::ArmFolderTree(dataPath(QString()), n, true));
            w->RemakeBtn->click();
            reads = FailingReads::Reads();
            FailingReads::Disarm();
            said = ShownBoxes::thisTurn();
            offersWayBack = w->RemakeBtn->isVisibleTo(w);
            offersBooks = w->SelectListBox->isVisibleTo(w);
            if (offersBooks)
                EXPECT_EQ(listed(w), (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002")}));
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Quit);
        said += ShownBoxes::thisTurn();
        ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral("\n---\n")).toStdString();
        const bool inPlace = !QDir(dataPath(QString()))
                                  .entryList({QStringLiteral("TomekariPrefs.sqlite.damaged-*")}, QDir::Files)
                                  .isEmpty();
        if (inPlace) {
            ++remade;
            EXPECT_TRUE(said[0].startsWith(HanyoMessageModule::ListRemadeWords() + QStringLiteral("。")))
                << said[0].toStdString();
            EXPECT_FALSE(said[0].contains(QStringLiteral("作り直せませんでした"))) << said[0].toStdString();
            EXPECT_FALSE(offersWayBack);
            if (!offersBooks) {
                ++readAfter;
                EXPECT_TRUE(said[0].contains(HanyoMessageModule::ReadBrokeOffMessage())) << said[0].toStdString();
            }
        } else {
            EXPECT_TRUE(said[0].startsWith(QStringLiteral("家計簿の一覧を作り直せませんでした。")))
                << said[0].toStdString();
            EXPECT_EQ(fileBytes(dataPath(QStringLiteral("TomekariPrefs.sqlite"))), list);
        }
        if (reads < n)
            break;
    }
    EXPECT_GT(remade, 0);
    EXPECT_GT(readAfter, 0);
    App.Event_Close();
}

// 一覧を作り直す with fifty book folders it cannot list (a sync tool's
// conflict copies in the folders' places) on a screen 800 points high: its
// one box names every one of them, by the old list's name where it had one,
// and stays within the screen, the names in a page that scrolls, its OK
// button on the screen.
TEST_F(RemakeChooserTest, ARemakeNamingFiftyFoldersFitsTheScreenTheNamesScrolling)
{
    const QByteArray list = damagedList();
    const QDir data(dataPath(QString()));
    for (int i = 3; i < 53; ++i) {
        QFile f(data.filePath(QStringLiteral("Kakeibo_%1").arg(i, 4, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conflict copy");
    }
    putBack(list);
    resetApp();
    Platform::setScreenService(std::make_unique<Platform::FixedScreens>(
        QList<Platform::ScreenInfo>{{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)}}));
    HanyoMessageModule::InstallMessageWindow();
    QString said;
    int boxes = 0;
    const auto box = [&](QDialog &d) {
        auto *w = qobject_cast<HanyoMsgWindow *>(&d);
        EXPECT_NE(w, nullptr) << d.metaObject()->className();
        if (!w) {
            d.reject();
            return d.result();
        }
        ++boxes;
        said = w->Message->text();
        if (said.startsWith(HanyoMessageModule::ListRemadeWords())) {
            EXPECT_LE(w->height(), 775);
            EXPECT_EQ(w->ActionButton->y(), w->height() - 40);
            EXPECT_NE(w->TextScroll, nullptr);
            if (w->TextScroll)
                EXPECT_GT(w->TextScroll->verticalScrollBar()->maximum(), 0);
        }
        w->ActionButton->click();
        return d.result();
    };
    // The remake given before the damaged list's read box had its turn:
    // the remake's box alone.
    Kit::Script::push([&](QDialog &d) {
        auto *w = chooser(d);
        if (!w)
            return d.result();
        Kit::Script::push(box);
        w->RemakeBtn->click();
        EXPECT_EQ(listed(w), (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002")}));
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    Platform::setMessageService(nullptr);
    Platform::setScreenService(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(said.startsWith(HanyoMessageModule::ListRemadeWords())) << said.toStdString();
    for (int i = 3; i < 53; ++i) {
        const QString folder = QStringLiteral("「Kakeibo_%1」").arg(i, 4, 10, QLatin1Char('0'));
        EXPECT_TRUE(
            said.contains(folder + QStringLiteral("（家計簿「本") + QString::number(i) +
                          QStringLiteral("」）：家計簿のフォルダの場所にあるのは、フォルダではなくファイルです。")) ||
            said.contains(folder +
                          QStringLiteral("：家計簿のフォルダの場所にあるのは、フォルダではなくファイルです。")))
            << folder.toStdString();
    }
    App.Event_Close();
}

// What stands at a path, by the path itself (a link is not followed): its
// kind, size, time of change, and a file's bytes or a link's target.
QString standing(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        return QStringLiteral("nothing");
    QString out = QString::number(st.st_mode, 8) + u'|' + QString::number(st.st_size) + u'|' +
                  QString::number(st.st_mtim.tv_sec) + u'.' + QString::number(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(p.constData(), target, sizeof target);
        out += u'|' + QString::fromLocal8Bit(target, n < 0 ? 0 : n);
    } else if (S_ISREG(st.st_mode)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out += u'|' + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
    }
    return out;
}

// Gives a reader waiting on the named pipe at a path (if one is there) its
// writer after a while: a remake that waits on the pipe then goes on, and
// the test says it waited rather than hang.
class PipeWatch {
public:
    explicit PipeWatch(const QString &path)
        : thread_([this, p = QFile::encodeName(path)] {
              for (int i = 0; i < 100 && !done_; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              struct stat st {};
              while (!done_ && ::lstat(p.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
                  const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      waited_ = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          })
    {
    }
    ~PipeWatch() { stop(); }
    PipeWatch(const PipeWatch &) = delete;
    PipeWatch &operator=(const PipeWatch &) = delete;
    // Whether something waited on the pipe.
    bool stop()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return waited_;
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> waited_{false};
    std::thread thread_;
};

// A book folder whose book cannot be listed: a named pipe at the book's
// path, a link to nothing there or in the folder's place (a drive not
// mounted), a loop of links, the file removed, another program's file. The
// remake never waits on it, lists the other book, names the folder with why
// in its one box, and leaves what stands there as it was.
TEST_F(RemakeChooserTest, ABookFolderWhoseBookCannotBeListedIsNamedWithWhyAndLeftAsItIs)
{
    const QByteArray list = damagedList();
    const QString book = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
    const QString folder = QFileInfo(book).absolutePath();
    const QString pristine = QDir(root()).filePath(QStringLiteral("pristine.sqlite"));
    QFile::remove(pristine);
    ASSERT_TRUE(QFile::copy(book, pristine));
    const QString nowhere = QDir(root()).filePath(QStringLiteral("not-mounted/Kakeibo_0002"));
    const auto replaceBook = [&book] { ASSERT_TRUE(QFile::remove(book)); };
    const struct {
        const char *name;
        QString why;
        std::function<void()> spoil;
    } cases[] = {
        {"a named pipe", QStringLiteral("家計簿のファイルの場所にあるのは、ファイルではなく名前付きパイプです。"),
         [&] {
             replaceBook();
             ASSERT_EQ(::mkfifo(QFile::encodeName(book).constData(), 0600), 0);
         }},
        {"a link to no file",
         QStringLiteral("家計簿のファイルへのリンクの先がありません（ドライブがつながっていないなど）。"),
         [&] {
             replaceBook();
             ASSERT_TRUE(QFile::link(nowhere, book));
         }},
        {"the folder a link to nothing",
         QStringLiteral("フォルダへのリンクの先がありません（ドライブがつながっていないなど）。"),
         [&] {
             ASSERT_TRUE(QDir(folder).removeRecursively());
             ASSERT_TRUE(QFile::link(nowhere, folder));
         }},
        {"a loop of links", QStringLiteral("家計簿のファイルへのリンクが循環していて、たどれません。"),
         [&] {
             replaceBook();
             ASSERT_EQ(::symlink(QFile::encodeName(book).constData(), QFile::encodeName(book).constData()), 0);
         }},
        {"the file removed", QStringLiteral("家計簿のファイルがありません。"), replaceBook},
        {"another program's file", QStringLiteral("家計簿のファイルではありません。"),
         [&] { OtherProgramsFile::Write(book, OtherProgramsFile::Tables().first()); }},
        {"another program's WAL-mode file with its -wal", QStringLiteral("家計簿のファイルではありません。"),
         [&] { FormLookFiles::WriteWal(book, OtherProgramsFile::Tables().first(), true); }},
        // A sync tool's conflict copy in the folder's place.
        {"a file in the folder's place",
         QStringLiteral("家計簿のフォルダの場所にあるのは、フォルダではなくファイルです。"),
         [&] {
             ASSERT_TRUE(QDir(folder).removeRecursively());
             QFile f(folder);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("conflict copy");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The book whole again, then spoiled.
        ASSERT_TRUE(QFile::remove(folder) || QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(pristine, book));
        c.spoil();
        const QString before = standing(folder) + u'/' + standing(book) + u'/' + FormLookFiles::Beside(book).join(u'/');
        putBack(list);
        resetApp();
        Platform::recordedMessages().clear();
        QStringList said;
        QStringList books;
        bool waited = false;
        Kit::Script::push([&](QDialog &d) {
            auto *w = chooser(d);
            if (!w)
                return d.result();
            ShownBoxes::thisTurn();
            PipeWatch watch(book);
            w->RemakeBtn->click();
            waited = watch.stop();
            said = ShownBoxes::thisTurn();
            books = listed(w);
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Quit);
        EXPECT_FALSE(waited);
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_TRUE(said[0].startsWith(
            QStringLiteral(
                "家計簿の一覧を作り直しました。データフォルダにある家計簿を一覧に戻しました（1冊）。次のフォルダの家計"
                "簿は一"
                "覧に戻せませんでした。フォルダはそのまま残してあります。\n「Kakeibo_0002」（家計簿「二冊目」）：") +
            c.why + u'\n'))
            << said[0].toStdString();
        EXPECT_EQ(books, QStringList{QStringLiteral("Kakeibo_0001")});
        EXPECT_EQ(standing(folder) + u'/' + standing(book) + u'/' + FormLookFiles::Beside(book).join(u'/'), before);
    }
    App.Event_Close();
}

} // namespace

// The two makings of a book at the start, on a disk that fills up, run as
// main runs the program: the chooser's 家計簿作成 and the first start's book.
// With every write of the data folder's files refused from the Nth on, for
// each N until the making meets no refusal, the making says one box, never
// that it made the book and then that it did not; either the new book is
// whole and open, or it is not made and the user is where they were (the
// chooser with its books, or the first start's end said once), and the next
// start lists no half-made book.
#include "AppFixture.h"
#include "InstalledAppFixture.h"
#include "NextStart.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include "app/NewBook.h"
#include "storage/UnfinishedBook.h"
#include "support/FailingWrites.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/common/HanyoMessage.h"
#include "ui/kit/ListBox.h"
#include "ui/main/MainOpeners.h"

namespace {

const QString kNewName = QStringLiteral("新しい本");

// The names a chooser lists, and whether it offers its create button.
QString chooserState(const SelectKakeiboWindow &w)
{
    QStringList names;
    if (w.SelectListBox->isVisibleTo(&w))
        for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
            names << w.SelectListBox->Cell(r, 3).trimmed();
    return names.join(u',') + (w.SinkiBtn->isVisibleTo(&w) ? QStringLiteral("|作成") : QString());
}

class NewBookFullDiskStartTest : public AppTest {
protected:
    void TearDown() override
    {
        FailingWrites::Disarm();
        Kit::Script::end();
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
        AppTest::TearDown();
        Kit::menus().clear();
        MainOpeners::resetOpeners();
    }

    // What one run of the program left.
    struct Run {
        int rc = 0;
        long long failed = 0;
        long long writes = 0;
        // The boxes said from the making on, each its message and reason.
        QStringList boxes;
        // In the program's loop, should it come to one.
        bool loop = false;
        QString user, name, menu;
        bool dayPage = false;
        // The chooser after the making that did not open its book.
        QString chooserBefore, chooserAfter;
        bool chooserStayed = false;
    };

    // Arms the refusal from nth on (none where nth is 0).
    static void arm(long long nth)
    {
        EXPECT_TRUE(FailingWrites::ArmFolderTree(TomekariApp::GetTomekariFolder(), nth ? nth : 1LL << 40,
                                                 FailingWrites::Fault::DiskFull, true));
    }

    // The program run as main runs it, with the dialogs scripted before;
    // the disk takes writes again once the start is over (in the loop's
    // first turn, or after a start that ended).
    static void runAsMainFromTheStart(Run &r)
    {
        RunWatchdog watchdog;
        watchdog.start(20000);
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&r, &poll] {
            if (QThread::currentThread()->loopLevel() != 1 || App.QuitRequested)
                return;
            poll.stop();
            r.failed = FailingWrites::Failed();
            r.writes = FailingWrites::Writes();
            FailingWrites::Disarm();
            r.loop = true;
            r.user = App.UserName;
            r.name = App.KakeiboName;
            r.dayPage = MainWindow::current() && MainWindow::current()->isVisible();
            r.menu = BookMenu::MSelectedKakeibo.join(u',');
            App.RequestQuit();
        });
        poll.start();
        r.rc = Startup::run(*qApp);
        poll.stop();
        watchdog.stop();
        EXPECT_FALSE(watchdog.hung()) << "the run did not end";
        if (!r.loop && !r.chooserStayed) {
            r.failed = FailingWrites::Failed();
            r.writes = FailingWrites::Writes();
        }
        FailingWrites::Disarm();
        QCoreApplication::processEvents();
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            r.boxes << m.message + u'\n' + m.explanation;
        Platform::setMessageService(nullptr);
        closeAllWindows();
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty()) << Kit::Script::unexpected().join(u',').toStdString();
        Kit::Script::end();
        Kit::Script::begin();
        resetApp();
    }

    // The next start on what a run left, its chooser (if it comes up) or its
    // first start's question (should it be a first start again) turned
    // down: its boxes, and the chooser's state or "asked".
    static QStringList nextStart(QString *shown)
    {
        resetApp();
        Platform::recordedMessages().clear();
        Kit::Script::begin();
        shown->clear();
        Kit::Script::push([shown](QDialog &d) {
            if (auto *w = qobject_cast<SelectKakeiboWindow *>(&d)) {
                *shown = chooserState(*w);
                w->CancelBtn->click();
            } else if (auto *a = qobject_cast<AllPurposeAnswerWindow *>(&d)) {
                *shown = QStringLiteral("asked");
                a->CancelButton->click();
            } else {
                ADD_FAILURE() << d.metaObject()->className();
                d.reject();
            }
            return d.result();
        });
        Startup::start();
        const QStringList boxes = ShownBoxes::thisTurn();
        if (!App.BooAtAppStart && !App.UserName.isEmpty())
            App.Event_Close();
        closeAllWindows();
        Kit::Script::end();
        Kit::Script::begin();
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        resetApp();
        Platform::recordedMessages().clear();
        return boxes;
    }

    // A book as the making leaves it whole: listed under its name, unmarked,
    // with no record of its making, its own name and the default chart in
    // its file.
    ::testing::AssertionResult bookWhole(const QString &fileName) const
    {
        if (!bookRows().join(u' ').contains(fileName + u'|' + kNewName + u'|'))
            return ::testing::AssertionFailure() << "not listed: " << bookRows().join(u' ').toStdString();
        if (operationDB::IsUnfinishedBook(fileName))
            return ::testing::AssertionFailure() << "still marked";
        if (QFileInfo::exists(operationDB::MakingRecordPath(fileName)))
            return ::testing::AssertionFailure() << "its making's record is left";
        const QString file = operationDB::KakeiboDBFile(fileName);
        const QString own = valueIn(file, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'KakeiboName'"));
        if (own != kNewName)
            return ::testing::AssertionFailure() << "its own name: " << own.toStdString();
        const QString chart = chartIn(file);
        if (!chart_.isEmpty() && chart != chart_)
            return ::testing::AssertionFailure() << "its chart: " << chart.toStdString() << " not "
                                                 << chart_.toStdString();
        return ::testing::AssertionSuccess();
    }

    static QString tidiedBox()
    {
        return QStringLiteral("作成の途中で終わった家計簿「") + kNewName + QStringLiteral("」を片付けました。");
    }

    QString chart_;
};

// 家計簿作成 in the chooser at the start: one whose list holds only a hidden
// book (the chooser lists none and offers the button), and one that comes
// up after the start book did not open (its file gone), listing the books
// and offering the button beside them.
class NewBookFullDiskChooserTest : public NewBookFullDiskStartTest {
protected:
    // A list with A hidden, or with A (the start book, its file gone) and B.
    void prepare(bool listed)
    {
        listed_ = listed;
        addBook(1, QStringLiteral("A"), 1, listed ? 0 : 1);
        if (listed) {
            addBook(2, QStringLiteral("B"), 2);
            App.AppKidouji = 1;
            App.AppKidouKakeiboID = 1;
            App.SaveAppPrefs();
        }
        resetApp();
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        if (listed)
            ASSERT_TRUE(QDir(dataPath(QStringLiteral("Kakeibo_0001"))).removeRecursively());
        kNew = listed ? QStringLiteral("Kakeibo_0003") : QStringLiteral("Kakeibo_0002");
        files_.clear();
        for (const QString &path : {TomekariApp::GetAppPrefs(), operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                                    operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"))})
            if (QFileInfo::exists(path) && !path.contains(kNew))
                files_ << std::pair{path, fileBytes(path)};
        rows_ = bookRows();
    }
    void putBack() const
    {
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        ASSERT_TRUE(QDir(dataPath(kNew)).removeRecursively());
        for (const auto &[path, bytes] : files_) {
            QFile::remove(path + QStringLiteral("-journal"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
    }

    Run makeWithWritesRefusedFrom(long long nth) const
    {
        Run r;
        resetApp();
        Kit::Script::begin();
        Platform::recordedMessages().clear();
        // The start book that did not open says so in a box of the start's.
        if (listed_)
            Kit::Script::push([](QDialog &d) {
                EXPECT_NE(qobject_cast<HanyoMsgWindow *>(&d), nullptr) << d.metaObject()->className();
                d.accept();
                return d.result();
            });
        Kit::Script::push([&r, nth](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w) {
                d.reject();
                return d.result();
            }
            r.chooserBefore = chooserState(*w);
            // The boxes are recorded from the making on.
            Platform::setMessageService(nullptr);
            Platform::recordedMessages().clear();
            answerName(kNewName);
            arm(nth);
            w->SinkiBtn->click();
            if (d.result() != QDialog::Accepted) {
                // Back in the chooser: the disk takes writes again before
                // its 終了.
                r.chooserStayed = true;
                QCoreApplication::processEvents();
                r.failed = FailingWrites::Failed();
                r.writes = FailingWrites::Writes();
                FailingWrites::Disarm();
                r.chooserAfter = chooserState(*w);
                w->CancelBtn->click();
            }
            return d.result();
        });
        runAsMainFromTheStart(r);
        return r;
    }

    // Every N from the first write until the making meets no refusal.
    void sweep()
    {
        ASSERT_NO_FATAL_FAILURE(putBack());
        // What the next start says and offers on the books as they were,
        // and with the new book made.
        QString chooserAsItWas;
        const QStringList boxesAsItWas = nextStart(&chooserAsItWas);
        ASSERT_NO_FATAL_FAILURE(putBack());
        const Run intact = makeWithWritesRefusedFrom(0);
        ASSERT_EQ(intact.failed, 0);
        ASSERT_TRUE(intact.loop);
        ASSERT_EQ(intact.user, kNew);
        ASSERT_TRUE(intact.boxes.isEmpty()) << intact.boxes.join(u'|').toStdString();
        ASSERT_EQ(intact.chooserBefore, listed_ ? QStringLiteral("A,B|作成") : QStringLiteral("|作成"));
        ASSERT_EQ(chooserAsItWas, intact.chooserBefore);
        chart_ = chartIn(operationDB::KakeiboDBFile(kNew));
        ASSERT_TRUE(bookWhole(kNew));
        ASSERT_GT(intact.writes, 10);
        QString chooserWithTheBook;
        const QStringList boxesWithTheBook = nextStart(&chooserWithTheBook);

        int made = 0, notMade = 0;
        for (long long n = 1;; ++n) {
            SCOPED_TRACE(n);
            ASSERT_NO_FATAL_FAILURE(putBack());
            const Run r = makeWithWritesRefusedFrom(n);
            if (r.failed == 0) {
                EXPECT_EQ(r.user, kNew);
                EXPECT_TRUE(r.boxes.isEmpty()) << r.boxes.join(u'|').toStdString();
                EXPECT_GT(n, 1);
                break;
            }
            ASSERT_LE(n, intact.writes + 40) << "refused past the intact run's writes";
            EXPECT_EQ(r.boxes.size(), 1) << r.boxes.join(u"\n||\n").toStdString();
            const QString box = r.boxes.value(0);
            QString next;
            if (r.user == kNew) {
                ++made;
                EXPECT_TRUE(r.dayPage);
                EXPECT_EQ(r.name, kNewName);
                EXPECT_TRUE(r.menu.endsWith(kNewName)) << r.menu.toStdString();
                EXPECT_FALSE(box.contains(NewBook::NotMadeMessage())) << box.toStdString();
                EXPECT_TRUE(bookWhole(kNew));
                EXPECT_EQ(nextStart(&next), boxesWithTheBook);
                EXPECT_EQ(next, chooserWithTheBook);
                EXPECT_TRUE(bookWhole(kNew));
            } else {
                ++notMade;
                // Back in the chooser as it was, whose 終了 ends the program.
                EXPECT_FALSE(r.loop);
                EXPECT_TRUE(r.chooserStayed);
                EXPECT_EQ(r.chooserAfter, r.chooserBefore);
                EXPECT_TRUE(box.startsWith(NewBook::NotMadeMessage()) ||
                            box.startsWith(QStringLiteral("新しい家計簿を家計簿の一覧に登録できませんでした。")))
                    << box.toStdString();
                EXPECT_FALSE(box.contains(QStringLiteral("作成しました"))) << box.toStdString();
                // What is left of it is the next start's to tidy, said
                // there (opening the start's first box, where it says one).
                QStringList boxes = nextStart(&next);
                if (!boxes.isEmpty() && boxes[0].startsWith(tidiedBox())) {
                    boxes[0].remove(0, tidiedBox().size());
                    while (boxes[0].startsWith(u'\r') || boxes[0].startsWith(u'\n'))
                        boxes[0].remove(0, 1);
                    if (boxes[0].isEmpty())
                        boxes.removeFirst();
                }
                EXPECT_EQ(boxes, boxesAsItWas);
                EXPECT_EQ(next, chooserAsItWas);
                EXPECT_FALSE(QFileInfo::exists(dataPath(kNew)));
                EXPECT_EQ(bookRows(), rows_);
            }
        }
        EXPECT_GT(notMade, 0);
        std::printf("%s: %d made, %d not made, %lld writes\n", listed_ ? "books listed" : "none listed", made,
                    notMade, intact.writes);
    }

    bool listed_ = false;
    QString kNew;
    QList<std::pair<QString, QByteArray>> files_;
    QStringList rows_;
};

TEST_F(NewBookFullDiskChooserTest, EachWriteOnARefusedDiskMakesTheBookWholeOrLeavesTheChooserSaidOnce)
{
    ASSERT_NO_FATAL_FAILURE(prepare(false));
    sweep();
}

TEST_F(NewBookFullDiskChooserTest, AfterABookThatDidNotOpenEachWriteRefusedMakesTheBookOrLeavesTheBooksListed)
{
    ASSERT_NO_FATAL_FAILURE(prepare(true));
    sweep();
}

// The first start: no data folder, the new book's name asked.
class NewBookFullDiskFirstStartTest : public NewBookFullDiskStartTest {
protected:
    void putBack() const
    {
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        ASSERT_TRUE(QDir(TomekariApp::GetTomekariFolder()).removeRecursively());
    }

    static Run makeWithWritesRefusedFrom(long long nth)
    {
        Run r;
        resetApp();
        Kit::Script::begin();
        Platform::recordedMessages().clear();
        Kit::Script::push([nth](QDialog &d) {
            auto *a = qobject_cast<AllPurposeAnswerWindow *>(&d);
            EXPECT_NE(a, nullptr) << d.metaObject()->className();
            if (!a) {
                d.reject();
                return d.result();
            }
            Platform::setMessageService(nullptr);
            Platform::recordedMessages().clear();
            arm(nth);
            a->AnswerEditField->setText(kNewName);
            a->OKButton->click();
            return d.result();
        });
        runAsMainFromTheStart(r);
        return r;
    }

    const QString kNew = QStringLiteral("Kakeibo_0001");
};

TEST_F(NewBookFullDiskFirstStartTest, EachWriteOnARefusedDiskMakesTheFirstBookWholeOrEndsSaidOnce)
{
    ASSERT_NO_FATAL_FAILURE(putBack());
    const Run intact = makeWithWritesRefusedFrom(0);
    ASSERT_EQ(intact.failed, 0);
    ASSERT_TRUE(intact.loop);
    ASSERT_EQ(intact.user, kNew);
    ASSERT_TRUE(intact.boxes.isEmpty()) << intact.boxes.join(u'|').toStdString();
    chart_ = chartIn(operationDB::KakeiboDBFile(kNew));
    ASSERT_TRUE(bookWhole(kNew));
    ASSERT_GT(intact.writes, 10);

    int made = 0, notMade = 0, askedAgain = 0, offeredAgain = 0;
    for (long long n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NO_FATAL_FAILURE(putBack());
        const Run r = makeWithWritesRefusedFrom(n);
        if (r.failed == 0) {
            EXPECT_EQ(r.user, kNew);
            EXPECT_TRUE(r.boxes.isEmpty()) << r.boxes.join(u'|').toStdString();
            EXPECT_GT(n, 1);
            break;
        }
        ASSERT_LE(n, intact.writes + 40) << "refused past the intact run's writes";
        EXPECT_EQ(r.boxes.size(), 1) << r.boxes.join(u"\n||\n").toStdString();
        const QString box = r.boxes.value(0);
        if (r.user == kNew) {
            ++made;
            EXPECT_TRUE(r.dayPage);
            EXPECT_EQ(r.name, kNewName);
            EXPECT_TRUE(r.menu.endsWith(kNewName)) << r.menu.toStdString();
            EXPECT_FALSE(box.contains(NewBook::NotMadeMessage())) << box.toStdString();
            EXPECT_TRUE(bookWhole(kNew));
            EXPECT_EQ(NextStart::StartAndEnd(kNew), QStringList());
            EXPECT_TRUE(bookWhole(kNew));
        } else {
            ++notMade;
            // The start ends, said once in the making's box.
            EXPECT_FALSE(r.loop);
            EXPECT_NE(r.rc, 0);
            EXPECT_TRUE(box.startsWith(NewBook::NotMadeMessage()) ||
                        box.startsWith(QStringLiteral("新しい家計簿を家計簿の一覧に登録できませんでした。")))
                << box.toStdString();
            EXPECT_TRUE(box.contains(QStringLiteral("終了します。"))) << box.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("作成しました"))) << box.toStdString();
            // The next start lists no book: it asks for the first one again,
            // or its chooser offers to make one.
            QString next;
            const QStringList boxes = nextStart(&next);
            EXPECT_TRUE(next == QStringLiteral("asked") || next == QStringLiteral("|作成")) << next.toStdString();
            ++(next == QStringLiteral("asked") ? askedAgain : offeredAgain);
            EXPECT_TRUE(boxes.isEmpty() || boxes == QStringList{tidiedBox()} ||
                        (next == QStringLiteral("asked") && boxes == QStringList{QStringLiteral("終了します。")}))
                << boxes.join(u'|').toStdString();
            EXPECT_FALSE(QFileInfo::exists(dataPath(kNew)));
            if (QFileInfo::exists(TomekariApp::GetAppPrefs()))
                EXPECT_EQ(bookRows(), QStringList());
        }
    }
    EXPECT_GT(notMade, 0);
    std::printf("first start: %d made, %d not made (then asked again %d, the chooser's button %d), %lld writes\n", made,
                notMade, askedAgain, offeredAgain, intact.writes);
}

} // namespace

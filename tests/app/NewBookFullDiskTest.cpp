// 新しい家計簿 on a disk that fills up, run as main runs it: with every write
// of the data folder's files refused from the Nth on, for each N until the
// command meets no refusal, the command says one box, never that it made the
// book and then that it did not; either the new book is whole and open, or it
// is not made (nothing of it left but what the next start tidies) and the book
// the user was in is open again with its entries. Nothing the user stored is
// lost.
#include "InstalledAppFixture.h"
#include "NextStart.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "app/BookMenu.h"
#include "app/NewBook.h"
#include "storage/UnfinishedBook.h"
#include "support/FailingWrites.h"
#include "support/ImmutableFolder.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/kit/Menus.h"

namespace {

const QString kOld = QStringLiteral("Kakeibo_0001");
const QString kNew = QStringLiteral("Kakeibo_0003");
const QString kNewName = QStringLiteral("新しい本");
constexpr int kEntries = 17;

QString tidiedBox()
{
    return QStringLiteral("作成の途中で終わった家計簿「") + kNewName + QStringLiteral("」を片付けました。");
}

class NewBookFullDiskTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addBook(2, QStringLiteral("B"), 2);
        ASSERT_TRUE(operationDB::OpenKakeiboDB(kOld));
        ASSERT_NO_FATAL_FAILURE(addEntries(kEntries));
        operationDB::CloseKakeiboDB();
        resetApp();
        for (const QString &path : kept())
            bytes_ << fileBytes(path);
        rows_ = bookRows();
    }
    void TearDown() override
    {
        FailingWrites::Disarm();
        InstalledAppTest::TearDown();
    }

    // The files a run may change, put back before the next.
    static QStringList kept()
    {
        return {TomekariApp::GetAppPrefs(), operationDB::KakeiboDBFile(kOld),
                operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"))};
    }
    void putBack() const
    {
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        ASSERT_TRUE(QDir(dataPath(kNew)).removeRecursively());
        const QStringList paths = kept();
        for (qsizetype i = 0; i < paths.size(); ++i) {
            QFile::remove(paths[i] + QStringLiteral("-journal"));
            QFile f(paths[i]);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes_[i]), bytes_[i].size());
        }
    }

    // What one run of the command left: the boxes it said, with their
    // reasons, and the book open after it.
    struct Run {
        long long failed = 0;
        long long writes = 0;
        QStringList boxes;
        QString user, name;
        bool dayPage = false;
        qint64 entries = -1;
        QString menu;
        bool quit = false;
        // The chooser came up (the book left could not be opened again),
        // and the boxes said before it.
        bool chooser = false;
        QStringList boxesBeforeChooser;
        // A's journal left by a commit the disk refused, which no open can
        // roll back while the disk refuses every write.
        bool journalLeft = false;
    };

    // The program started as main starts it, A open on its day page, and
    // 新しい家計簿 chosen from the File menu with the data folder's writes
    // refused from the nth on (none refused where nth is 0); the program's
    // end after it runs on a disk that takes writes again.
    static Run makeWithWritesRefusedFrom(long long nth, bool carry)
    {
        Run r;
        resetApp();
        Kit::Script::begin();
        runGuarded([&] {
            if (!MainWindow::current() || App.UserName != kOld) {
                ADD_FAILURE() << "A is not open";
                return;
            }
            answerName(kNewName);
            Platform::scriptedQuestionAnswers() = {carry ? 1 : 2};
            // Should the way back not open A, the chooser comes up: its
            // 終了 ends the run.
            Kit::Script::push([&r](QDialog &d) {
                auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
                EXPECT_NE(w, nullptr) << d.metaObject()->className();
                r.chooser = true;
                r.boxesBeforeChooser = ShownBoxes::messages();
                r.journalLeft = QFileInfo(operationDB::KakeiboDBFile(kOld) + QStringLiteral("-journal")).size() > 0;
                if (w)
                    w->CancelBtn->click();
                else
                    d.reject();
                return d.result();
            });
            EXPECT_TRUE(FailingWrites::ArmFolderTree(TomekariApp::GetTomekariFolder(), nth ? nth : 1LL << 40,
                                                     FailingWrites::Fault::DiskFull, true));
            Kit::menus().choose(QStringLiteral("MNewKakeibo"));
            r.boxes = ShownBoxes::thisTurnWithReasons(u'\n');
            r.failed = FailingWrites::Failed();
            r.writes = FailingWrites::Writes();
            FailingWrites::Disarm();
            r.quit = App.QuitRequested;
            r.user = App.UserName;
            r.name = App.KakeiboName;
            r.dayPage = MainWindow::current() && MainWindow::current()->isVisible();
            if (operationDB::VededDB.isOpen()) {
                QSqlQuery q(operationDB::VededDB);
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM VededData")) && q.next())
                    r.entries = q.value(0).toLongLong();
            }
            r.menu = BookMenu::MSelectedKakeibo.join(u',');
        });
        Platform::scriptedQuestionAnswers().clear();
        Kit::Script::begin();
        return r;
    }

    // The new book as the making leaves it whole: listed under its name,
    // unmarked, no record of its making left, its own name and chart (the
    // intact run's, once there was one) in its file.
    ::testing::AssertionResult newBookWhole() const
    {
        if (!bookRows().contains(QStringLiteral("Kakeibo_0003|新しい本|3|0")))
            return ::testing::AssertionFailure() << "not listed: " << bookRows().join(u' ').toStdString();
        if (operationDB::IsUnfinishedBook(kNew))
            return ::testing::AssertionFailure() << "still marked";
        if (QFileInfo::exists(operationDB::MakingRecordPath(kNew)))
            return ::testing::AssertionFailure() << "its making's record is left";
        const QString file = operationDB::KakeiboDBFile(kNew);
        const QString own = valueIn(file, QStringLiteral("SELECT group_concat(PrefKey || '=' || PrefValue, ';') FROM "
                                                         "(SELECT * FROM Prefs WHERE PrefKey IN ('KakeiboName', "
                                                         "'intKamokuSeiri') ORDER BY PrefKey)"));
        if (own != QStringLiteral("KakeiboName=新しい本;intKamokuSeiri=1"))
            return ::testing::AssertionFailure() << "its own settings: " << own.toStdString();
        const QString chart = chartIn(file);
        if (!chart_.isEmpty() && chart != chart_)
            return ::testing::AssertionFailure() << "its chart: " << chart.toStdString() << " not "
                                                 << chart_.toStdString();
        return ::testing::AssertionSuccess();
    }

    QList<QByteArray> bytes_;
    QStringList rows_;
    QString chart_;
};

// Every N from the first write until the command meets no refusal, the
// chart carried and not.
TEST_F(NewBookFullDiskTest, EachWriteOnARefusedDiskMakesTheBookWholeOrGoesBackSaidOnce)
{
    for (const bool carry : {false, true}) {
        SCOPED_TRACE(carry ? "the chart carried" : "the default chart");
        ASSERT_NO_FATAL_FAILURE(putBack());
        const Run intact = makeWithWritesRefusedFrom(0, carry);
        ASSERT_EQ(intact.failed, 0);
        ASSERT_EQ(intact.user, kNew);
        ASSERT_TRUE(intact.boxes.isEmpty()) << intact.boxes.join(u'|').toStdString();
        chart_ = chartIn(operationDB::KakeiboDBFile(kNew));
        ASSERT_TRUE(newBookWhole());
        ASSERT_GT(intact.writes, 20);

        int made = 0, notMade = 0, chooser = 0;
        for (long long n = 1;; ++n) {
            SCOPED_TRACE(n);
            ASSERT_NO_FATAL_FAILURE(putBack());
            const Run r = makeWithWritesRefusedFrom(n, carry);
            if (r.failed == 0) {
                // Past the command's last write: the intact run.
                EXPECT_EQ(r.user, kNew);
                EXPECT_TRUE(r.boxes.isEmpty()) << r.boxes.join(u'|').toStdString();
                EXPECT_GT(n, 1);
                break;
            }
            ASSERT_LE(n, intact.writes + 40) << "refused past the intact run's writes";
            if (r.chooser) {
                // A cannot be read while the disk refuses the writes that
                // roll its journal back: the one box says that the book was
                // not made and that A did not open again, before the
                // chooser, whose 終了 ends the program.
                ++chooser;
                EXPECT_TRUE(r.journalLeft);
                ASSERT_EQ(r.boxesBeforeChooser.size(), 1) << r.boxesBeforeChooser.join(u"\n||\n").toStdString();
                EXPECT_TRUE(r.boxesBeforeChooser[0].startsWith(NewBook::NotMadeMessage()))
                    << r.boxesBeforeChooser[0].toStdString();
                EXPECT_TRUE(r.boxesBeforeChooser[0].contains(QStringLiteral("家計簿「A」に戻れませんでした。")))
                    << r.boxesBeforeChooser[0].toStdString();
                EXPECT_EQ(r.boxes.size(), 1) << r.boxes.join(u"\n||\n").toStdString();
                const QStringList next = NextStart::StartAndEnd(kOld);
                EXPECT_TRUE(next.isEmpty() || next == QStringList{tidiedBox()}) << next.join(u'|').toStdString();
                EXPECT_FALSE(QFileInfo::exists(dataPath(kNew)));
                EXPECT_EQ(bookRows(), rows_);
                EXPECT_EQ(entriesIn(operationDB::KakeiboDBFile(kOld)), kEntries);
                continue;
            }
            EXPECT_EQ(r.boxes.size(), 1) << r.boxes.join(u"\n||\n").toStdString();
            EXPECT_FALSE(r.quit);
            EXPECT_TRUE(r.dayPage);
            if (r.user == kNew) {
                ++made;
                EXPECT_EQ(r.name, kNewName);
                EXPECT_TRUE(r.menu.endsWith(kNewName)) << r.menu.toStdString();
                const QString box = r.boxes.value(0);
                EXPECT_FALSE(box.contains(NewBook::NotMadeMessage())) << box.toStdString();
                EXPECT_TRUE(newBookWhole());
                EXPECT_EQ(NextStart::StartAndEnd(kOld), QStringList());
                EXPECT_TRUE(newBookWhole());
            } else {
                ++notMade;
                EXPECT_EQ(r.user, kOld);
                EXPECT_EQ(r.name, QStringLiteral("A"));
                EXPECT_EQ(r.entries, kEntries);
                EXPECT_EQ(r.menu, QStringLiteral("A,B"));
                const QString box = r.boxes.value(0);
                EXPECT_TRUE(box.startsWith(NewBook::NotMadeMessage()) ||
                            box.startsWith(QStringLiteral("新しい家計簿を家計簿の一覧に登録できませんでした。")))
                    << box.toStdString();
                EXPECT_FALSE(box.contains(QStringLiteral("作成しました"))) << box.toStdString();
                // What is left of it is the next start's to tidy, said there.
                const QStringList next = NextStart::StartAndEnd(kOld);
                EXPECT_TRUE(next.isEmpty() || next == QStringList{tidiedBox()}) << next.join(u'|').toStdString();
                EXPECT_FALSE(QFileInfo::exists(dataPath(kNew)));
                EXPECT_EQ(bookRows(), rows_);
            }
            EXPECT_EQ(entriesIn(operationDB::KakeiboDBFile(kOld)), kEntries);
        }
        EXPECT_GT(notMade, 0);
        std::printf("%s: %d made, %d not made, %d not back, %lld writes\n", carry ? "carried" : "default", made,
                    notMade, chooser, intact.writes);
    }
}

// The making's record beside the new book's mark that cannot be removed
// once the book is whole (the file made immutable as the new book's day
// page opens): the book is made and open, one box says that the record was
// left, where and why, and the next start takes it away without a word.
TEST_F(NewBookFullDiskTest, AMakingsRecordThatCannotBeRemovedIsSaidAndTakenAwayAtTheNextStart)
{
    const QString record = operationDB::MakingRecordPath(kNew);
    struct Freezing : QObject {
        QString record;
        bool frozen = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (!frozen && e->type() == QEvent::Show && qobject_cast<MainWindow *>(o) && App.UserName == kNew &&
                QFileInfo::exists(record))
                frozen = Immutable::set(record, true, false);
            return false;
        }
    } freezing;
    freezing.record = record;
    QStringList boxes;
    QString opened;
    runGuarded([&] {
        answerName(kNewName);
        Platform::scriptedQuestionAnswers() = {2};
        qApp->installEventFilter(&freezing);
        Kit::menus().choose(QStringLiteral("MNewKakeibo"));
        qApp->removeEventFilter(&freezing);
        boxes = ShownBoxes::thisTurnWithReasons(u'\n');
        opened = App.UserName;
    });
    if (!freezing.frozen)
        GTEST_SKIP() << "the file system has no immutable flag";
    EXPECT_TRUE(QFileInfo::exists(record));
    ASSERT_TRUE(Immutable::set(record, false, false));
    EXPECT_EQ(opened, kNew);
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u"\n||\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("新しい家計簿を作成しましたが、作成の途中の記録のファイルを消せません"
                                                   "でした。")))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QDir::toNativeSeparators(record))) << boxes[0].toStdString();
    EXPECT_FALSE(operationDB::IsUnfinishedBook(kNew));

    EXPECT_EQ(NextStart::StartAndEnd(kOld), QStringList());
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_TRUE(newBookWhole());
}

} // namespace

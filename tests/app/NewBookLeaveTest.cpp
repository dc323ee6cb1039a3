// 新しい家計簿… leaving the open book as the switch leaves it: its changed
// settings stored first, or, where they cannot be, one question naming it;
// 戻る keeps the book open with its change and makes nothing, 破棄する makes
// the book.
#include "NewBookFixture.h"

#include <QFileInfo>

#include "app/AppMenu.h"
#include "support/FailingWrites.h"
#include "support/HeldCommit.h"
#include "support/PrintQString.h"
#include "support/UnwritableBook.h"
#include "ui/kit/Menus.h"

namespace {

const QString kNewName = QStringLiteral("新しい本");

class NewBookLeaveTest : public NewBookTest {
protected:
    void SetUp() override
    {
        NewBookTest::SetUp();
        if (HasFatalFailure())
            return;
        AppMenu::Install();
        // The menu of A's login, with the bar's items.
        App.MakeSelectKakeiboMenu();
        storedDays_ = stored();
        ASSERT_NE(storedDays_, QStringLiteral("9"));
    }
    void TearDown() override
    {
        if (App.UserName == kOld && operationDB::VededDB.isOpen())
            UnwritableBook::MakeWritable();
        NewBookTest::TearDown();
    }

    // The days ahead of the payments check as A's file holds them.
    static QString stored()
    {
        QString value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leave_look"));
            db.setDatabaseName(operationDB::KakeiboDBFile(kOld));
            QSqlQuery q(db);
            if (db.open() && q.exec(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")) &&
                q.next())
                value = q.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("leave_look"));
        return value;
    }

    // A open again with its file as the set-up left it, and no new book.
    void backToA()
    {
        FailingWrites::Disarm();
        App.QuitRequested = false;
        if (App.UserName != kOld) {
            if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
                App.LogOut();
            App.UserName = kOld;
            ASSERT_TRUE(App.LogIn());
        } else {
            ASSERT_TRUE(UnwritableBook::MakeWritable());
        }
        ASSERT_NO_FATAL_FAILURE(putBackList());
        App.MakeSelectKakeiboMenu();
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    }

    // The questions asked but the carry-over's.
    static QStringList questions()
    {
        QStringList texts;
        for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
            if (!q.message.contains(QStringLiteral("引き継ぎますか")))
                texts << q.message;
        return texts;
    }

    static QString asked()
    {
        return QStringLiteral("家計簿「A」の設定を保存できませんでした。破棄して新しい家計簿を作成しますか？");
    }

    QString storedDays_;
};

// A's change (the days ahead of the payments check) that its file cannot
// take: one question naming A, after the name; 戻る keeps A open with the
// change and makes nothing, 破棄する makes the book and A keeps what it held.
TEST_F(NewBookLeaveTest, AChangedSettingThatCannotBeStoredIsAskedAboutOnce)
{
    const QStringList rowsBefore = bookRows();
    for (const qint64 answer : {qint64(1), qint64(-1), qint64(2)}) {
        SCOPED_TRACE(answer);
        App.MisaiCheckNisuu = 9;
        ASSERT_TRUE(UnwritableBook::MakeReadOnly());
        answerName(kNewName);
        Platform::scriptedQuestionAnswers() = {answer, 2};
        EXPECT_TRUE(App._MNewKakeibo_Action());
        EXPECT_EQ(questions().value(0), asked());
        EXPECT_TRUE(Platform::recordedQuestions().value(0).explanation.contains(QStringLiteral("読み取り専用のデータベース")))
            << Platform::recordedQuestions().value(0).explanation.toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(stored(), storedDays_);
        if (answer != 2) {
            EXPECT_EQ(questions().size(), 1);
            EXPECT_EQ(App.UserName, kOld);
            EXPECT_EQ(App.MisaiCheckNisuu, 9);
            ASSERT_TRUE(MainWindow::current());
            EXPECT_EQ(MainWindow::current()->windowTitle(), QStringLiteral("vavir : A"));
            EXPECT_EQ(bookRows(), rowsBefore);
            EXPECT_FALSE(QFileInfo::exists(dataPath(kNewFile)));
            EXPECT_EQ(bookMenu(), QStringLiteral("A*,B"));
            EXPECT_TRUE(Platform::scriptedQuestionAnswers().isEmpty() ||
                        Platform::scriptedQuestionAnswers() == QList<qint64>{2});
            Platform::scriptedQuestionAnswers().clear();
            ASSERT_NO_FATAL_FAILURE(backToA());
        } else {
            EXPECT_EQ(App.UserName, kNewFile);
            EXPECT_EQ(App.KakeiboName, kNewName);
            EXPECT_EQ(bookMenu(), QStringLiteral("A,B,新しい本*"));
        }
    }
}

// The same with A's file taking writes, each of its writes during the
// command failing in turn, as a disk error and as a full disk: every run
// asks once, naming A and the reason; 戻る keeps A with its change and
// makes nothing, 破棄する makes the book, and A keeps what it held.
TEST_F(NewBookLeaveTest, EachWriteOfTheOpenBooksStoreFailingIsAskedAboutOnce)
{
    const QString fileA = operationDB::KakeiboDBFile(kOld);
    const QStringList rowsBefore = bookRows();
    // A holds what its logout notes (its frame, its page): the change below
    // is the only one of every run.
    App.LogOut();
    App.UserName = kOld;
    ASSERT_TRUE(App.LogIn());
    App.MisaiCheckNisuu = 9;
    ASSERT_TRUE(FailingWrites::ArmFile(fileA, 1LL << 40));
    answerName(kNewName);
    Platform::scriptedQuestionAnswers() = {2};
    App._MNewKakeibo_Action();
    const long long writes = FailingWrites::Writes();
    FailingWrites::Disarm();
    ASSERT_EQ(App.UserName, kNewFile);
    ASSERT_TRUE(questions().isEmpty()) << questions().join(u'|').toStdString();
    ASSERT_EQ(stored(), QStringLiteral("9"));
    ASSERT_GT(writes, 0);
    // A's file as it was, and the setting changed again in memory.
    App.LogOut();
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kOld));
    App.SavePrefKobetu(QStringLiteral("MisaiCheckNisuu"), storedDays_);
    operationDB::CloseKakeiboDB();
    ASSERT_NO_FATAL_FAILURE(backToA());

    for (const FailingWrites::Fault fault : {FailingWrites::Fault::IoError, FailingWrites::Fault::DiskFull}) {
        const bool full = fault == FailingWrites::Fault::DiskFull;
        SCOPED_TRACE(full ? "a full disk" : "a disk error");
        for (long long n = 1; n <= writes; ++n) {
            for (const qint64 answer : {qint64(1), qint64(2)}) {
                SCOPED_TRACE(testing::Message() << "write " << n << " of " << writes << ", answered " << answer);
                App.MisaiCheckNisuu = 9;
                ASSERT_TRUE(FailingWrites::ArmFile(fileA, n, fault));
                answerName(kNewName);
                Platform::scriptedQuestionAnswers() = {answer, 2};
                App._MNewKakeibo_Action();
                const long long failed = FailingWrites::Failed();
                FailingWrites::Disarm();
                EXPECT_EQ(failed, 1);
                EXPECT_EQ(questions(), QStringList{asked()});
                const QString reason = Platform::recordedQuestions().value(0).explanation; // asked first
                EXPECT_TRUE(full ? reason.contains(QStringLiteral("ディスクの空きがなくなった")) : !reason.isEmpty())
                    << reason.toStdString();
                EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
                EXPECT_TRUE(Platform::scriptedQuestionAnswers().isEmpty() == (answer == 2));
                Platform::scriptedQuestionAnswers().clear();
                EXPECT_TRUE(HeldCommit::openTransactions().isEmpty()) << HeldCommit::openTransactions().toStdString();
                EXPECT_EQ(stored(), storedDays_);
                if (answer == 1) {
                    EXPECT_EQ(App.UserName, kOld);
                    EXPECT_EQ(App.MisaiCheckNisuu, 9);
                    EXPECT_EQ(bookRows(), rowsBefore);
                    EXPECT_FALSE(QFileInfo::exists(dataPath(kNewFile)));
                    EXPECT_EQ(bookMenu(), QStringLiteral("A*,B"));
                } else {
                    EXPECT_EQ(App.UserName, kNewFile);
                    EXPECT_EQ(bookMenu(), QStringLiteral("A,B,新しい本*"));
                }
                ASSERT_NO_FATAL_FAILURE(backToA());
            }
        }
    }
}

} // namespace

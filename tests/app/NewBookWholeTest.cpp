// A new book from the File menu made whole or not at all: its chart read
// from the open book, its listing, its login and its first content. A new
// book that cannot be made is said in one box naming the command, leaves no
// row in the list and no folder, and the open book comes back.
#include "NewBookFixture.h"

#include <QFileInfo>

#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "support/UnwritableBook.h"
#include "ui/kit/WindowRegistry.h"

namespace {

class NewBookWholeTest : public NewBookTest {
protected:
    // The open book, the list of books and the new book's folder and chart.
    static QString state()
    {
        const MainWindow *mw = MainWindow::current();
        QString chart;
        if (App.UserName == kNewFile && operationDB::VededDB.isOpen()) {
            QSqlQuery q(operationDB::VededDB);
            if (q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Sisan) || '/' || (SELECT COUNT(*) FROM Hiyo) || "
                                      "'/' || (SELECT COUNT(*) FROM Prefs)")) &&
                q.next())
                chart = q.value(0).toString();
        }
        return QStringList{App.UserName,
                           App.KakeiboName,
                           mw && mw->isVisible() ? mw->windowTitle() : QString(),
                           QFileInfo::exists(dataPath(kNewFile)) ? QStringLiteral("folder") : QString(),
                           chart,
                           App.QuitRequested ? QStringLiteral("quit") : QString()}
                   .join(u'|') +
               u'\n' + bookRows().join(u'\n');
    }

    // The command with its answers: the name, and the carry-over question.
    ReadSweep::Command newBook(bool carry)
    {
        ReadSweep::Command c;
        c.setUp = [this, carry] {
            ASSERT_NO_FATAL_FAILURE(putBackList());
            answerName(QStringLiteral("新しい本"));
            Platform::scriptedQuestionAnswers() = {carry ? 1 : 2};
            Platform::recordedQuestions().clear();
        };
        c.run = [] { App._MNewKakeibo_Action(); };
        c.result = [] { return state(); };
        c.nothing = [] {
            return QStringLiteral("Kakeibo_0001|A|vavir : A|||\nKakeibo_0001|A|1|0\nKakeibo_0002|B|2|0");
        };
        c.tearDown = [] {
            Kit::Script::begin();
            Platform::scriptedQuestionAnswers().clear();
            App.QuitRequested = false;
            if (App.UserName != QStringLiteral("Kakeibo_0001")) {
                if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
                    App.LogOut();
                App.UserName = QStringLiteral("Kakeibo_0001");
                App.LogIn();
            }
        };
        c.failureWords = QStringLiteral("新しい家計簿を");
        return c;
    }
};

// A new book that cannot be written once it is open: one box for the
// command, not one for every account and colour; nothing is listed or left
// on the disk, and the open book comes back.
TEST_F(NewBookWholeTest, ANewBookThatCannotBeWrittenIsOneBoxAndNothingMade)
{
    // The new book's main window comes up once its login has opened it (its
    // own settings stored before): from then on it takes no write.
    struct Full : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<MainWindow *>(o) && App.UserName == kNewFile)
                EXPECT_TRUE(UnwritableBook::MakeReadOnly());
            return false;
        }
    } full;
    qApp->installEventFilter(&full);
    for (const bool carry : {false, true}) {
        SCOPED_TRACE(carry ? "carried chart" : "default chart");
        ReadSweep::Command c = newBook(carry);
        c.setUp();
        Platform::recordedMessages().clear();
        c.run();
        const QList<Platform::MessageRecord> shown = (QCoreApplication::processEvents(), Platform::recordedMessages());
        ASSERT_EQ(shown.size(), 1) << shownMessages().join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_EQ(shown[0].message, QStringLiteral("新しい家計簿を作成できませんでした。"));
        EXPECT_TRUE(shown[0].explanation.contains(QStringLiteral("読み取り専用のデータベース"))) << shown[0].explanation.toStdString();
        EXPECT_EQ(state(), c.nothing());
        c.tearDown();
        Platform::recordedMessages().clear();
    }
    qApp->removeEventFilter(&full);
}

// A carried chart whose currency (or another row) the new book refuses: the
// first refused add ends the carry and is the reason of the command's one
// box, with nothing made; no add runs on after it outside the transaction.
TEST_F(NewBookWholeTest, ACarriedRowTheNewBookRefusesIsTheCommandsOneBox)
{
    for (const char *table : {"TukaKanri", "Sisan", "Hiyo"}) {
        SCOPED_TRACE(table);
        struct Refusing : QObject {
            QString table;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show && qobject_cast<MainWindow *>(o) && App.UserName == kNewFile) {
                    QSqlQuery q(operationDB::VededDB);
                    EXPECT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused here'); END")
                                           .arg(table)))
                        << q.lastError().text().toStdString();
                }
                return false;
            }
        } refusing;
        refusing.table = QString::fromLatin1(table);
        qApp->installEventFilter(&refusing);
        ReadSweep::Command c = newBook(true);
        c.setUp();
        Platform::recordedMessages().clear();
        c.run();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&refusing);
        const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
        ASSERT_EQ(shown.size(), 1) << shownMessages().join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_EQ(shown[0].message, QStringLiteral("新しい家計簿を作成できませんでした。"));
        EXPECT_TRUE(shown[0].explanation.contains(QStringLiteral("refused here")))
            << shown[0].explanation.toStdString();
        EXPECT_EQ(state(), c.nothing());
        c.tearDown();
        Platform::recordedMessages().clear();
    }
}

// The open book's chart carried over, with each read of the open book, or
// of the list of books, failing once in turn: the new book is made with the
// whole chart, or no book is made and one box names the command.
TEST_F(NewBookWholeTest, ANewBookWithReadsFailingIsMadeWholeOrNotAtAll)
{
    const QString intact = QStringLiteral("Kakeibo_0003|新しい本|vavir : 新しい本|folder|");
    for (const bool appDb : {false, true}) {
        SCOPED_TRACE(appDb ? "the list of books" : "the open book");
        ReadSweep::Command c = newBook(true);
        if (appDb)
            c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
        // The book made whole, and only a step around it said: the open
        // book's settings not stored at its logout (what its windows'
        // closes changed after the question's store), the book menu not made
        // anew once the book was made, or the login's note of its opening
        // time not written into the list. Or the open book's changed
        // settings not stored before anything was closed: the one question
        // naming it, answered 戻る by the carry-over's answer, and nothing
        // made.
        const QString nothing = c.nothing();
        c.alsoSound = [intact, nothing](const QString &result, const QStringList &boxes) {
            if (result == nothing && boxes.isEmpty()) {
                const QList<Platform::QuestionRecord> &asked = Platform::recordedQuestions();
                return asked.size() == 1 &&
                       asked[0].message ==
                           QStringLiteral(
                               "家計簿「A」の設定を保存できませんでした。破棄して新しい家計簿を作成しますか？") &&
                       !asked[0].explanation.isEmpty();
            }
            return result.startsWith(intact) && boxes.size() == 1 &&
                   (boxes.first() == QStringLiteral("家計簿「A」の設定を保存できませんでした。") ||
                    boxes.first().startsWith(
                        QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」の")) ||
                    boxes.first() == TomekariApp::OpeningNotRecordedMessage(true));
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_TRUE(s.intactResult.startsWith(intact)) << s.intactResult.toStdString();
        EXPECT_GT(s.nothingRuns, 0);
    }
}

// Another program reading the list of books while the new book is listed:
// one box naming the command, nothing made, and the same command made whole
// once the list is free.
TEST_F(NewBookWholeTest, ANewBookWhoseListingIsHeldOffIsNotMade)
{
    for (const bool carry : {false, true}) {
        SCOPED_TRACE(carry ? "carried chart" : "default chart");
        ReadSweep::Command c = newBook(carry);
        c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
        HeldCommit::Summary s;
        EXPECT_TRUE(HeldCommit::Sweep(c, &s));
        EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("Kakeibo_0003|新しい本|vavir : 新しい本|folder|")))
            << s.intactResult.toStdString();
    }
}

} // namespace

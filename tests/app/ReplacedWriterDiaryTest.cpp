// A diary typed on a book whose file a sync tool replaced under its writer
// (an older copy renamed over its path), the program run as main runs it:
// the page moves, the text is kept with its day and shown there again, one
// box says so and names the way on (the backup); 終了's question names the
// typed diary, and once a backup was made, by whichever command made it, says
// that the backup holds the book and the texts it took.
#include "AloneHeldFixture.h"
#include "TypedMoves.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <csignal>
#include <functional>
#include <string>

#include "app/BackUpModule.h"
#include "app/BookMenu.h"
#include "core/DateModule.h"
#include "storage/DateModuleGlobals.h"
#include "platform/DateValue.h"
#include "support/PrintQString.h"
#include "ui/kit/Menus.h"

namespace {

using TypedMoves::pageDay;

class ReplacedWriterDiaryTest : public AloneHeldTest {
protected:
    static void showDay(qint64 day)
    {
        MainWindow &mw = *MainWindow::current();
        DateModule::NowPagedate = DateValue(int(day / 10000), int(day / 100 % 100), int(day % 100));
        mw.LoadDayFile();
        mw.OpenBrauz();
    }

    // An older copy of A renamed over its path, as a sync tool does.
    void replace() const { ::renameOver(older_, file_); }

    // A's file replaced under the running writer (or put otherwise), then a
    // diary typed before each of four page moves (back to a day typed on
    // among them): each moves the page, and the day arrived at shows the
    // text kept for it. What was typed, by day.
    QMap<qint64, QString> replaceAndTypeAndMove(const std::function<void()> &put = nullptr) const
    {
        MainWindow &mw = *MainWindow::current();
        showDay(20240514);
        if (put)
            put();
        else
            replace();
        EXPECT_EQ(operationDB::WhoHoldsBook(), operationDB::BookHeld::Alone);
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        const auto menu = [](const char *command) {
            return [command] { Kit::menus().choose(QString::fromLatin1(command)); };
        };
        const QMap<qint64, QString> typed = TypedMoves::typeBeforeEach(
            mw,
            {{"次日", menu("MNext")}, {"次日 again", menu("MNext")}, {"前日", menu("MPrev")}, {"今日", menu("MNow")}},
            QStringLiteral("置き換えのあとの日記："));
        EXPECT_EQ(mw.unsavedDiaryDays(), typed.keys());
        return typed;
    }

    // The file at A's path holds none of the texts.
    void noneInThePathsFile(const QMap<qint64, QString> &typed) const
    {
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            EXPECT_NE(valueIn(file_, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(it.key())),
                      it.value())
                << it.key();
    }

    // The backup holds every entry and each day's text.
    static void holdsEach(const QString &backup, const QMap<qint64, QString> &typed)
    {
        EXPECT_EQ(entriesIn(backup), kEntries);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            EXPECT_EQ(valueIn(backup, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(it.key())),
                      it.value())
                << it.key();
    }
};

// A's file replaced under its writer, or taken from its path: the moves say
// once, in one box, that the diary was not stored, that it is kept with its
// day, and the way on (the backup); each text is on its day again; 終了 asks
// about the book and the typed diary (戻る keeps them); an end nobody
// answers then writes every kept day into its automatic backup.
TEST_F(ReplacedWriterDiaryTest, ThePageMovesAndTheDiaryIsKeptWithItsDayUntilTheBackupTakesIt)
{
    const QString moved = QDir(root()).filePath(QStringLiteral("moved.sqlite"));
    const struct {
        const char *name;
        std::function<void()> put;
        QString words, wayOn;
    } puts[] = {
        {"an older copy renamed over", [this] { replace(); }, HanyoMessageModule::ReplacedFileWords(),
         HanyoMessageModule::ReplacedWayOn()},
        {"the file taken away", [&] { ASSERT_TRUE(QFile::rename(file_, moved)); },
         HanyoMessageModule::TakenAwayFileWords(), HanyoMessageModule::TakenAwayWayOn()},
    };
    const QString folder = QDir(root()).filePath(QStringLiteral("auto"));
    for (const auto &p : puts) {
        SCOPED_TRACE(p.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        QMap<qint64, QString> typed;
        QList<Platform::MessageRecord> said;
        QList<Platform::QuestionRecord> asked;
        testing::internal::CaptureStderr();
        const int rc = runGuarded(
            [&] {
                typed = replaceAndTypeAndMove(p.put);
                said = Platform::recordedMessages();
                MainWindow &mw = *MainWindow::current();
                for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
                    showDay(it.key());
                    EXPECT_EQ(mw.NikkiField->toPlainText(), it.value()) << it.key();
                }
                Platform::scriptedQuestionAnswers() = {2};
                Kit::menus().choose(QStringLiteral("FileQuit"));
                EXPECT_FALSE(App.QuitRequested);
                asked = Platform::recordedQuestions();
                EXPECT_EQ(mw.unsavedDiaryDays(), typed.keys());
                BackUpModule::intAutoBackUp = 1;
                BackUpModule::FolderBackUp = folder;
                ::raise(SIGTERM);
            },
            true);
        const QString err = QString::fromUtf8(testing::internal::GetCapturedStderr());
        EXPECT_EQ(rc, 0);
        ASSERT_EQ(typed.size(), 3);
        ASSERT_EQ(said.size(), 1);
        const Platform::MessageRecord &box = said[0];
        EXPECT_TRUE(box.message.startsWith(QStringLiteral("日記を保存できませんでした。") + p.words))
            << box.message.toStdString();
        EXPECT_TRUE(box.message.contains(QStringLiteral("入力した日記は日付ごとに残してあり")))
            << box.message.toStdString();
        EXPECT_TRUE(box.message.contains(QStringLiteral("「バックアップ...」で作るバックアップに含めます")))
            << box.message.toStdString();
        EXPECT_EQ(box.wayBack, p.wayOn);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asksAlone(asked[0], QStringLiteral("終了"))) << asked[0].message.toStdString();
        EXPECT_TRUE(asked[0].message.contains(QStringLiteral("（入力した日記も失われます）")))
            << asked[0].message.toStdString();
        if (QFileInfo::exists(file_))
            noneInThePathsFile(typed);
        const QStringList made = QDir(folder).entryList(QDir::Files);
        ASSERT_EQ(made.size(), 1) << err.toStdString();
        holdsEach(QDir(folder).filePath(made[0]), typed);
        QFile::remove(moved);
        ASSERT_NO_FATAL_FAILURE(putBack());
    }
}

// The backup made, by each command that offers it, after the diary was kept
// with its days: 終了's question then says that the book's content and the
// typed diary are kept in that backup, not that they are lost; a diary
// typed after the backup is named as what the backup does not hold.
TEST_F(ReplacedWriterDiaryTest, AfterTheBackupTheQuitsQuestionSaysTheBackupHoldsTheBook)
{
    const struct {
        const char *name;
        std::function<void()> make; // the backup's file is scripted
        bool typedAfter = false;
    } ways[] = {
        {"the menu's バックアップ...", [] { Kit::menus().choose(QStringLiteral("MFSaveBackUp")); }},
        {"終了's question, then 戻る",
         [] {
             Platform::scriptedQuestionAnswers() = {1, 2};
             Kit::menus().choose(QStringLiteral("FileQuit"));
         }},
        {"the switch's question, then 戻る",
         [] {
             Platform::scriptedQuestionAnswers() = {1, 2};
             Kit::menus().choose(QStringLiteral("MSelectedKakeibo"),
                                 int(BookMenu::MSelectedKakeibo.indexOf(QStringLiteral("B"))));
             EXPECT_EQ(App.KakeiboName, QStringLiteral("A"));
         }},
        {"the menu's バックアップ..., a diary typed after it",
         [] { Kit::menus().choose(QStringLiteral("MFSaveBackUp")); }, true},
    };
    int n = 0;
    for (const auto &w : ways) {
        SCOPED_TRACE(w.name);
        const QString backup = QDir(root()).filePath(QStringLiteral("kept%1.tomekaribk").arg(++n));
        QMap<qint64, QString> typed;
        QList<Platform::QuestionRecord> asked;
        QStringList shown;
        EXPECT_EQ(runGuarded([&] {
                      typed = replaceAndTypeAndMove();
                      files_->push(backup);
                      w.make();
                      if (w.typedAfter) {
                          MainWindow::current()->NikkiField->setPlainText(QStringLiteral("バックアップのあとの日記"));
                          Kit::menus().choose(QStringLiteral("MNext"));
                      }
                      Platform::recordedQuestions().clear();
                      Platform::recordedMessages().clear();
                      Platform::scriptedQuestionAnswers() = {3};
                      Kit::menus().choose(QStringLiteral("FileQuit"));
                      asked = Platform::recordedQuestions();
                      shown = shownMessages();
                  }),
                  0);
        EXPECT_TRUE(App.QuitRequested);
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        ASSERT_EQ(asked.size(), 1);
        const Platform::QuestionRecord &q = asked[0];
        EXPECT_TRUE(asksKept(q, QStringLiteral("終了"), backup)) << q.message.toStdString();
        EXPECT_TRUE(q.message.contains(QStringLiteral("（入力した日記を含めて）"))) << q.message.toStdString();
        EXPECT_EQ(
            q.message.contains(QStringLiteral("そのあとに入力した日記は、そのバックアップに含まれていないため失われ"
                                              "ます。")),
            w.typedAfter)
            << q.message.toStdString();
        EXPECT_EQ(q.explanation.contains(QStringLiteral("「バックアップ…」でもう一度バックアップを作ると")),
                  w.typedAfter)
            << q.explanation.toStdString();
        holdsEach(backup, typed);
        noneInThePathsFile(typed);
        ASSERT_NO_FATAL_FAILURE(putBack());
    }
}

} // namespace

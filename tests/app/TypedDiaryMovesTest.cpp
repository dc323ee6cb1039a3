// A diary typed on a book that takes no writes (another running copy holds
// it, or its file may only be read) never pins the page: each way of moving
// the page moves it, the text is kept with its day and shown again there,
// one box for the opening says so, and every kept day is stored once the
// book takes writes again (opened anew after the other copy left, or its
// file writable again).
#include "InstalledAppFixture.h"
#include "KeptTypedFile.h"
#include "OneWriterCopy.h"
#include "TypedMoves.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <csignal>
#include <functional>

#include "app/BackUpModule.h"
#include "core/DateModule.h"
#include "storage/BookWriterLock.h"
#include "support/KillSweep.h"
#include "support/UnwritableBook.h"
#include "support/Watchdog.h"
#include "ui/calendar/CalendarWindow.h"
#include "ui/kit/Menus.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavSteps.h"
#include "ui/main/TypedText.h"

namespace {

using OneWriter::OtherProgram;

using TypedMoves::pageDay;

class TypedDiaryMovesTest : public InstalledAppTest {
protected:
    void TearDown() override
    {
        if (CalendarWindow *c = CalendarWindow::current())
            c->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstalledAppTest::TearDown();
    }

    static QString diaryInA(qint64 day)
    {
        return valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                       QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day));
    }

    void startHere()
    {
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
        MainWindow &mw = *MainWindow::current();
        DateModule::NowPagedate = DateValue(2024, 5, 14);
        mw.LoadDayFile();
        mw.OpenBrauz();
    }

    // A diary typed before each of five page moves, as the menus and the
    // calendar move the page: each moves it, the text typed leaves the field
    // with its day and comes back when that day is shown again. What was
    // typed, by day.
    static QMap<qint64, QString> typeAndMove()
    {
        MainWindow &mw = *MainWindow::current();
        QMap<qint64, QString> typed =
            TypedMoves::typeBeforeEach(mw,
                                       {
                                           {"次日", [] { Kit::menus().choose(QStringLiteral("MNext")); }},
                                           {"次ページ (a week)",
                                            [&mw] {
                                                mw.SetSelInterval(Nav::Week);
                                                Kit::menus().choose(QStringLiteral("MNiniNext"));
                                            }},
                                           {"前日", [] { Kit::menus().choose(QStringLiteral("MPrev")); }},
                                           {"the calendar's 25th",
                                            [] {
                                                Kit::menus().choose(QStringLiteral("MCalendar"));
                                                CalendarWindow *c = CalendarWindow::current();
                                                ASSERT_TRUE(c);
                                                for (int i = 0; i < CalendarWindow::kCells; ++i)
                                                    if (c->CBtn(i)->text() == QStringLiteral("25")) {
                                                        c->DayRect_MouseDown(i);
                                                        break;
                                                    }
                                                // The day page in front again for the menu's next command.
                                                c->close();
                                                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                                            }},
                                           {"今日", [] { Kit::menus().choose(QStringLiteral("MNow")); }},
                                       },
                                       QStringLiteral("日記："));
        EXPECT_EQ(typed.size(), 5);
        EXPECT_EQ(mw.unsavedDiaryDays(), typed.keys());
        // Each comes back on its day, as another window shows the day.
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            DateModule::NowPagedate = DateValue(int(it.key() / 10000), int(it.key() / 100 % 100), int(it.key() % 100));
            mw.LoadDayFile();
            mw.OpenBrauz();
            EXPECT_EQ(mw.NikkiField->toPlainText(), it.value()) << it.key();
        }
        return typed;
    }

    // The moves of typeAndMove say once that the diary was not stored and
    // that the typed text is kept day by day; `said` is that one box.
    static void typeAndMoveToldOnce(QMap<qint64, QString> &typed, QString &said)
    {
        Platform::recordedMessages().clear();
        typed = typeAndMove();
        const QStringList boxes = shownMessages();
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
        said = boxes[0];
        EXPECT_TRUE(said.startsWith(QStringLiteral("日記を保存できませんでした。"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("入力した日記は日付ごとに残してあり"))) << said.toStdString();
    }

    // The quit's question names every kept day; 戻る keeps them all.
    static void quitAsksAboutEach(const QMap<qint64, QString> &typed)
    {
        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers() = {1}; // 戻る
        EXPECT_FALSE(TypedText::QuitKeptOrDiscarded());
        Platform::scriptedQuestionAnswers().clear();
        ASSERT_EQ(Platform::recordedQuestions().size(), 1);
        const QString asked = Platform::recordedQuestions()[0].message;
        for (const qint64 day : typed.keys())
            EXPECT_TRUE(asked.contains(TypedText::DayCaption(day))) << asked.toStdString();
        EXPECT_EQ(MainWindow::current()->unsavedDiaryDays(), typed.keys());
    }

    // Once the book takes writes, the next page move stores every kept day.
    static void storedAtTheNextMove(const QMap<qint64, QString> &typed)
    {
        Platform::recordedMessages().clear();
        Kit::menus().choose(QStringLiteral("MNext"));
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages(), QStringList());
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            EXPECT_EQ(diaryInA(it.key()), it.value()) << it.key();
        EXPECT_TRUE(MainWindow::current()->unsavedDiaryDays().isEmpty());
    }
};

// A read-only copy (another process of the program holds A): the moves say
// the text kept once, naming the way on; the quit asks about every kept day
// (戻る keeps them); 家計簿の切替 to A once the other has left stores every
// day.
TEST_F(TypedDiaryMovesTest, OnABookAnotherCopyHoldsTheDiaryIsKeptWithItsDayAndStoredOnceOpenedAgain)
{
    OtherProgram other(root(), QStringLiteral("typed-diary"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(startHere());
    ASSERT_TRUE(BookWriterLock::HeldElsewhere());
    QMap<qint64, QString> typed;
    QString said;
    ASSERT_NO_FATAL_FAILURE(typeAndMoveToldOnce(typed, said));
    EXPECT_TRUE(said.contains(QStringLiteral("「家計簿の切替」"))) << said.toStdString();
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        EXPECT_NE(diaryInA(it.key()), it.value()) << it.key();
    ASSERT_NO_FATAL_FAILURE(quitAsksAboutEach(typed));

    ASSERT_TRUE(other.quit()) << other.errors().toStdString();
    Platform::recordedMessages().clear();
    Platform::recordedQuestions().clear();
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0001"));
    ASSERT_TRUE(MainWindow::current());
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_FALSE(BookWriterLock::HeldElsewhere());
    EXPECT_FALSE(operationDB::OpenedReadOnly());
    EXPECT_EQ(MainWindow::current()->unsavedDiaryDays(), typed.keys());
    storedAtTheNextMove(typed);
}

// A lone copy whose book's file may only be read: the moves say the text
// kept once with the reason; the quit asks about every kept day (戻る keeps
// them); once the file takes writes the next move stores them.
TEST_F(TypedDiaryMovesTest, OnABookWhoseFileCannotBeWrittenTheDiaryIsKeptWithItsDayAndStoredOnceItCanBe)
{
    ASSERT_NO_FATAL_FAILURE(startHere());
    ASSERT_TRUE(UnwritableBook::MakeReadOnly());
    QMap<qint64, QString> typed;
    QString said;
    ASSERT_NO_FATAL_FAILURE(typeAndMoveToldOnce(typed, said));
    EXPECT_TRUE(said.contains(QStringLiteral("書き込めるようになると"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("読み取り専用"))) << said.toStdString();

    ASSERT_NO_FATAL_FAILURE(quitAsksAboutEach(typed));
    ASSERT_TRUE(UnwritableBook::MakeWritable());
    storedAtTheNextMove(typed);
}

} // namespace

// The program as main runs it on A, whose file may only be read, the
// automatic backup off: a diary typed on 2024-05-14 and on the 15th, the
// page moved on by 次日 after each; the test then ends it from outside.
KILL_SWEEP_COMMAND(TypedDiaryMovesThenEnd)
{
    QTimer::singleShot(0, [] {
        MainWindow *mw = MainWindow::current();
        EXPECT_TRUE(mw);
        if (!mw)
            return;
        BackUpModule::intAutoBackUp = 0;
        DateModule::NowPagedate = DateValue(2024, 5, 14);
        mw->LoadDayFile();
        mw->OpenBrauz();
        for (const char *text : {"十四日の日記", "十五日の日記"}) {
            mw->NikkiField->setPlainText(QString::fromUtf8(text));
            Kit::menus().choose(QStringLiteral("MNext"));
        }
        std::printf(mw->unsavedDiaryDays() == QList<qint64>{20240514, 20240515} ? "ready\n" : "not kept\n");
        std::fflush(stdout);
    });
    Startup::run(*qApp);
}

namespace {

// An end nobody answers keeps the days' texts the page moves kept, as it
// keeps every typed text: in the file the standard error names.
TEST_F(TypedDiaryMovesTest, AnEndNobodyAnswersKeepsEveryKeptDayInTheFileItNames)
{
    const QString a = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x03", 1) == 1);
    }
    QProcess child;
    ASSERT_TRUE(KillSweep::StartChild(child, "TypedDiaryMovesThenEnd", root()));
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready")) << out.toStdString() << child.readAllStandardError().toStdString();
    ::kill(pid_t(child.processId()), SIGTERM);
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    const QString kept = keptFileNamed(err);
    ASSERT_FALSE(kept.isEmpty()) << err.toStdString();
    const QString text = textOf(kept);
    EXPECT_TRUE(text.contains(QStringLiteral("――2024年5月14日の日記――\n十四日の日記\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("――2024年5月15日の日記――\n十五日の日記\n"))) << text.toStdString();
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x01", 1) == 1);
}

} // namespace

// The read-only copy's way on, the book's own item in 家計簿の切替, keeps the
// user where they were: while another process of the program still holds
// the book it says so in one box and changes nothing (page, typed texts,
// windows, the book's file); once that copy has left, the book opened again
// for writing shows the day the user was on with its typed diary, stored on
// that day at the next move, and this copy's windows keep their own frames
// whatever the other copy stored.
#include "InstalledAppFixture.h"
#include "OneWriterCopy.h"
#include "TypedMoves.h"

#include <QCryptographicHash>
#include <QPlainTextEdit>
#include <cerrno>
#include <fcntl.h>
#include <memory>

#include "app/AppMenu.h"
#include "core/DateModule.h"
#include "platform/Clock.h"
#include "storage/BookWriterLock.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MemoWindow.h"

namespace {

using OneWriter::OtherProgram;

// How this process's look at the writer's lock goes: as the system makes it,
// failing as a file system without locks fails it, or finding the lock free
// while the other copy holds it (a copy that takes the book back between the
// look and the reopen's open). Taking the lock is always the system's.
enum class Look { System, Fails, FindsFree };
Look lookMode = Look::System;

int lockCall(int fd, int command, struct flock *lock)
{
    if (command == F_OFD_GETLK && lookMode == Look::Fails) {
        errno = ENOLCK;
        return -1;
    }
    if (command == F_OFD_GETLK && lookMode == Look::FindsFree) {
        lock->l_type = F_UNLCK;
        return 0;
    }
    return ::fcntl(fd, command, lock);
}

const QString kA = QStringLiteral("Kakeibo_0001");

using TypedMoves::pageDay;

class WayOnInPlaceTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addBook(2, QStringLiteral("B"), 2);
        // Two days back from here is the last day of the year before.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2028, 1, 2), QTime(10, 0))));
    }
    void TearDown() override
    {
        BookWriterLock::SetLockCall(nullptr);
        lookMode = Look::System;
        if (MemoWindow *m = MemoWindow::current())
            m->memoEditField->clear();
        if (MainWindow *mw = MainWindow::current())
            mw->NikkiField->clear();
        InstalledAppTest::TearDown();
        Platform::setClock(nullptr);
    }

    // The other copy writes A; this one starts as main starts it, read-only,
    // and goes two days back by 前日, where the diary is typed.
    void startBesideWriter(OtherProgram &other)
    {
        ASSERT_TRUE(other.started());
        ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
        ASSERT_TRUE(BookWriterLock::HeldElsewhere());
        ASSERT_EQ(pageDay(), 20280102);
        Kit::menus().choose(QStringLiteral("MPrev"));
        Kit::menus().choose(QStringLiteral("MPrev"));
        ASSERT_EQ(pageDay(), 20271231);
        MainWindow::current()->NikkiField->setPlainText(QStringLiteral("大晦日の日記"));
        MemoWindow::Open();
        ASSERT_TRUE(MemoWindow::current());
        MemoWindow::current()->memoEditField->setPlainText(QStringLiteral("留守中のメモ"));
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    }

    // The open book's item in 家計簿の切替, chosen as the menu offers it.
    static void chooseOwnItem()
    {
        AppMenu::Event_EnableMenuItems();
        for (Kit::MenuItem *it : Kit::menus().arrayItems(QStringLiteral("MSelectedKakeibo")))
            if (it->text() == App.KakeiboName) {
                ASSERT_TRUE(it->enabled());
                ASSERT_TRUE(Kit::menus().choose(it));
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "no item of the open book";
    }

    static QByteArray bookBytes()
    {
        QFile f(operationDB::KakeiboDBFile(kA));
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }

    static QString inA(const QString &sql) { return valueIn(operationDB::KakeiboDBFile(kA), sql); }

    static QString prefOfA(const QString &key)
    {
        return inA(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = '%1'").arg(key));
    }

    // A statement run on A's file beside this copy's connection.
    static void execInA(const QString &sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("beside"));
            db.setDatabaseName(operationDB::KakeiboDBFile(kA));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("beside"));
    }

    // Frames stored in A as another copy stores its own.
    static void storeFramesInA(const QRect &main, const QRect &memo)
    {
        const QList<std::pair<const char *, int>> rows = {
            {"MainWinLeft", main.x()},        {"MainWinTop", main.y()},         {"MainWinWidth", main.width()},
            {"MainWinHeight", main.height()}, {"MemoWinLeft", memo.x()},        {"MemoWinTop", memo.y()},
            {"MemoWinWidth", memo.width()},   {"MemoWinHeight", memo.height()},
        };
        for (const auto &[key, value] : rows) {
            execInA(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = '%1'").arg(QLatin1String(key)));
            execInA(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('%1', '%2')")
                        .arg(QLatin1String(key))
                        .arg(value));
        }
    }

    static QRect memoFrame(const MemoWindow &m) { return QRect(m.x(), m.y(), m.width(), m.height()); }
};

// The other copy still holds A (or the look at its lock fails): the own item
// says so in one box, never the open's words, and the page, the diary and
// the memo typed, the windows and A's file stay as they were. A copy that
// takes A back between the look and the reopen: the reopen opens it
// read-only again, saying the same one box, the page and the typed texts
// kept.
TEST_F(WayOnInPlaceTest, TheOwnItemWhileTheBookIsStillHeldSaysSoOnceAndChangesNothing)
{
    const QString stillHeld =
        QStringLiteral("家計簿「A」は、ほかに起動しているトメカリでまだ開いているため、書き込めるように開き直せません"
                       "でした。") +
        QChar(13) +
        QStringLiteral("ここで入力したことや変更した設定は、そのまま残してあります。そのトメカリで家計簿を閉じた"
                       "あとに、もう一度「家計簿の切替」でこの家計簿を選んでください。");
    const struct {
        const char *name;
        Look look;
        bool windowsStay; // no reopen at all: the very windows stay
    } cases[] = {
        {"held by the other copy", Look::System, true},
        {"its lock cannot be looked at", Look::Fails, true},
        {"taken back between the look and the reopen", Look::FindsFree, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OtherProgram other(root(), QStringLiteral("held"));
        ASSERT_NO_FATAL_FAILURE(startBesideWriter(other));
        const QString openWords = BookWriterLock::HeldWords(App.KakeiboName);
        Kit::menus().choose(QStringLiteral("MCalendar"));
        QCoreApplication::processEvents();
        MainWindow *mw = MainWindow::current();
        const QList<QWidget *> windows = Kit::windows().windows();
        ASSERT_GE(windows.size(), 3);
        const QRect frame = mw->frameValues();
        const QRect memo = memoFrame(*MemoWindow::current());
        const QByteArray bytes = bookBytes();
        ASSERT_FALSE(bytes.isEmpty());
        Platform::recordedMessages().clear();

        BookWriterLock::SetLockCall(&lockCall);
        lookMode = c.look;
        ASSERT_NO_FATAL_FAILURE(chooseOwnItem());
        lookMode = Look::System;
        BookWriterLock::SetLockCall(nullptr);

        const QList<Platform::MessageRecord> boxes = Platform::recordedMessages();
        ASSERT_EQ(boxes.size(), 1) << shownMessages().join(u'|').toStdString();
        EXPECT_NE(boxes[0].message, openWords);
        if (c.look == Look::Fails) {
            EXPECT_EQ(boxes[0].message, QStringLiteral("家計簿「A」を書き込めるように開き直せませんでした。"));
            EXPECT_EQ(boxes[0].explanation, BookWriterLock::RefusedWords());
        } else {
            EXPECT_EQ(boxes[0].message, stillHeld);
        }
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        EXPECT_TRUE(BookWriterLock::HeldElsewhere());
        ASSERT_TRUE(MainWindow::current());
        EXPECT_EQ(pageDay(), 20271231);
        EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("大晦日の日記"));
        ASSERT_TRUE(MemoWindow::current());
        EXPECT_EQ(MemoWindow::current()->memoEditField->toPlainText(), QStringLiteral("留守中のメモ"));
        EXPECT_EQ(MainWindow::current()->frameValues(), frame);
        EXPECT_EQ(memoFrame(*MemoWindow::current()), memo);
        if (c.windowsStay) {
            EXPECT_EQ(MainWindow::current(), mw);
            EXPECT_EQ(Kit::windows().windows(), windows);
        }
        EXPECT_EQ(bookBytes(), bytes);
        EXPECT_TRUE(other.quit()) << other.errors().toStdString();
        MainWindow::current()->NikkiField->clear();
        MemoWindow::current()->memoEditField->clear();
        endSession();
    }
}

// The other copy has left, having stored frames of its own: the own item
// opens A for writing on 12/31, the day the user was on, its diary shown and
// stored there at the next move; the day page and the memo keep this copy's
// frames, moved here or not, and the end stores them. A switch to another
// book opens that book on its own start's day.
TEST_F(WayOnInPlaceTest, TheOwnItemOnceTheWriterLeftKeepsThePageItsDiaryAndThisCopysFrames)
{
    for (const bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "this copy's windows moved" : "this copy's windows as they opened");
        // Nothing of the round before in A.
        execInA(QStringLiteral("DELETE FROM Diary"));
        execInA(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'VededMemo'"));
        OtherProgram other(root(), QStringLiteral("left"));
        ASSERT_NO_FATAL_FAILURE(startBesideWriter(other));
        MainWindow *mw = MainWindow::current();
        MemoWindow *memo = MemoWindow::current();
        if (moved) {
            mw->move(35, 75);
            mw->resize(mw->width() + 30, mw->height() + 20);
            memo->move(210, 130);
            memo->resize(250, 220);
        }
        const QRect frame = mw->frameValues();
        const QRect memoAt = memoFrame(*memo);
        ASSERT_TRUE(other.quit()) << other.errors().toStdString();
        const QRect othersMain = frame.translated(40, 25).adjusted(0, 0, 60, 30);
        const QRect othersMemo = memoAt.translated(90, 70).adjusted(0, 0, 40, 30);
        ASSERT_NO_FATAL_FAILURE(storeFramesInA(othersMain, othersMemo));

        ASSERT_NO_FATAL_FAILURE(chooseOwnItem());
        EXPECT_EQ(shownMessages(), QStringList());
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        ASSERT_TRUE(MainWindow::current());
        EXPECT_FALSE(BookWriterLock::HeldElsewhere());
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_EQ(pageDay(), 20271231);
        EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("大晦日の日記"));
        EXPECT_EQ(MainWindow::current()->frameValues(), frame);
        ASSERT_TRUE(MemoWindow::current());
        EXPECT_EQ(memoFrame(*MemoWindow::current()), memoAt);

        // The day page in front again (the memo came back over it), 次日.
        Kit::windows().bringToFront(MainWindow::current());
        Kit::menus().choose(QStringLiteral("MNext"));
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages(), QStringList());
        EXPECT_EQ(pageDay(), 20280101);
        EXPECT_EQ(inA(QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = 20271231")),
                  QStringLiteral("大晦日の日記"));
        EXPECT_EQ(inA(QStringLiteral("SELECT COUNT(*) FROM Diary")), QStringLiteral("1"));

        // An ordinary switch is a login of its own, on the other book's
        // start's day.
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
        ASSERT_TRUE(MainWindow::current());
        EXPECT_EQ(App.KakeiboName, QStringLiteral("B"));
        EXPECT_EQ(pageDay(), 20280102);
        endSession();
        EXPECT_EQ(prefOfA(QStringLiteral("MainWinLeft")), QString::number(frame.x()));
        EXPECT_EQ(prefOfA(QStringLiteral("MainWinTop")), QString::number(frame.y()));
        EXPECT_EQ(prefOfA(QStringLiteral("MainWinWidth")), QString::number(frame.width()));
        EXPECT_EQ(prefOfA(QStringLiteral("MainWinHeight")), QString::number(frame.height()));
        EXPECT_EQ(prefOfA(QStringLiteral("MemoWinLeft")), QString::number(memoAt.x()));
        EXPECT_EQ(prefOfA(QStringLiteral("MemoWinHeight")), QString::number(memoAt.height()));
    }
}

} // namespace

// A journal left by a kill while it was being written, before SQLite synced
// it (its header still zero, as SQLite writes it first), holds nothing SQLite
// would roll back: the next start opens the book for writing, and SQLite
// clears the journal at the book's next write. A journal SQLite would roll
// back is left to SQLite's open as before.
#include "InstalledAppFixture.h"

#include <QPlainTextEdit>

#include "storage/DateModuleGlobals.h"
#include "support/KillSweep.h"
#include "support/ShownBoxes.h"

namespace {

class ZeroedJournalTest : public InstalledAppTest {
protected:
    static QString book() { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")); }
    static QString journal() { return book() + QStringLiteral("-journal"); }
};

// The journal as a kill leaves it between SQLite's first writes of it and
// its sync: the header's sector zero, the book's first page after it as its
// record.
TEST_F(ZeroedJournalTest, TheNextStartOpensTheBookForWritingAndTheJournalIsCleared)
{
    operationDB::CloseKakeiboDB();
    QByteArray page = fileBytes(book()).left(4096);
    ASSERT_EQ(page.size(), 4096);
    {
        QFile f(journal());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(512, '\0'));
        f.write(QByteArray::fromHex("00000001") + page + QByteArray(4, '\0'));
    }
    const QByteArray before = fileBytes(book());
    Platform::recordedMessages().clear();
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    MainWindow *mw = MainWindow::current();
    ASSERT_NE(mw, nullptr);
    EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
    EXPECT_FALSE(operationDB::OpenedReadOnly());
    mw->NikkiField->setPlainText(QStringLiteral("今日の日記"));
    EXPECT_TRUE(mw->SaveDiary());
    EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
    EXPECT_FALSE(QFile::exists(journal()));
    const QString day = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
    EXPECT_EQ(valueIn(book(), QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = ") + day),
              QStringLiteral("今日の日記"));
}

// The book A, the start-up book, with entries to write over.
void prepareBook(const QString &)
{
    AppTestCalls::addBook(1, QStringLiteral("A"), 1);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
    ASSERT_TRUE(
        QSqlQuery(operationDB::VededDB)
            .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                 "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, "
                                 "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, "
                                 "TukaID, Memo1, Memo2) SELECT 20240301, 4, 1, 100, 1, 1, 100, '昼食', 1, '', "
                                 "'' FROM n")));
    operationDB::CloseKakeiboDB();
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    AppTestCalls::resetApp();
}

// A write of many pages of the book, killed at each of its writes: a kill
// before SQLite synced its journal leaves one whose header is zero, a kill
// after it one that SQLite rolls back at the next open.
KILL_SWEEP_COMMAND(ManyPagesWritten)
{
    Kit::Script::begin();
    WindowInstall::installAll();
    AppMenu::Install();
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
    KillSweep::StartCounting();
    EXPECT_TRUE(QSqlQuery(operationDB::VededDB).exec(QStringLiteral("UPDATE VededData SET Naiyo = '夕食'")));
    MainWindow::current()->NikkiField->setPlainText(QStringLiteral("今日の日記"));
    EXPECT_TRUE(MainWindow::current()->SaveDiary());
}

// The program's start on what the kill left opens the book for writing,
// without a box.
::testing::AssertionResult startsWriting(int n)
{
    const QString book = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    QByteArray head;
    if (QFile j(book + QStringLiteral("-journal")); j.open(QIODevice::ReadOnly))
        head = j.read(8);
    AppTestCalls::resetApp();
    Platform::recordedMessages().clear();
    Kit::Script::begin();
    const Startup::Status status = Startup::start();
    QCoreApplication::processEvents();
    const QStringList boxes = AppTestCalls::shownMessages();
    const bool readOnly = operationDB::OpenedReadOnly();
    App.Event_Close();
    AppTestCalls::closeAllWindows();
    Kit::Script::begin();
    Kit::Script::end();
    AppTestCalls::resetApp();
    if (status != Startup::Status::Running || readOnly || !boxes.isEmpty())
        return ::testing::AssertionFailure() << n << ": journal " << head.toHex().toStdString() << " read-only "
                                             << readOnly << " boxes " << boxes.join(u'|').toStdString();
    return ::testing::AssertionSuccess();
}

class ZeroedJournalKillTest : public AppTest {};

TEST_F(ZeroedJournalKillTest, AStartAfterAKilledWriteOfTheBookWrites)
{
    KillSweep::Command c;
    c.name = "ManyPagesWritten";
    c.prepare = prepareBook;
    c.afterKill = [](const QString &, int n) { return startsWriting(n); };
    c.afterComplete = [](const QString &) { return startsWriting(0); };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

} // namespace

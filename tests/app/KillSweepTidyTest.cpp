// The start's tidy of the books still marked, killed at each of its writes:
// a marked book its user wrote into (listed, or with no row in the list) and
// one that holds nothing. After every kill the program's own start runs on
// what was left: the books written into are there whole, listed under their
// names and unmarked, the other one is gone, and the only box is the tidy's.
#include "AppFixture.h"

#include <QSqlDatabase>

#include "app/Startup.h"
#include "platform/Folders.h"
#include "storage/UnfinishedBook.h"
#include "support/KillSweep.h"

namespace {

using Fixture = AppTestCalls;

const QString kListed = QStringLiteral("Kakeibo_0002");
const QString kUnlisted = QStringLiteral("Kakeibo_0003");
const QString kEmpty = QStringLiteral("Kakeibo_0004");

void markFolder(const QString &file, const QString &name)
{
    QFile f(operationDB::UnfinishedMarkPath(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(name.toUtf8());
}

void writeEntries(const QString &file)
{
    ASSERT_TRUE(operationDB::OpenKakeiboDB(file));
    for (const QString &sql :
         {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                         "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                         "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                         "SELECT 20240301, 4, 1, 100, 1, 1, 100, '昼食', 1, '', '' FROM n"),
          QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240301, '晴れ')")}) {
        QSqlQuery q(operationDB::VededDB);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    operationDB::CloseKakeiboDB();
}

// A, the start-up book; B, listed, written into and marked; a book written
// into whose folder came back marked without its row (it keeps its name,
// 旅行); and C, listed and marked, that holds only what a making writes.
void prepareMarkedBooks(const QString &)
{
    Fixture::addBook(1, QStringLiteral("A"), 1);
    Fixture::addBook(2, QStringLiteral("B"), 2);
    writeEntries(kListed);
    markFolder(kListed, QStringLiteral("B"));
    writeEntries(kUnlisted);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kUnlisted));
    App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), QStringLiteral("旅行"));
    operationDB::CloseKakeiboDB();
    markFolder(kUnlisted, QStringLiteral("旧い名前"));
    Fixture::addBook(4, QStringLiteral("C"), 3);
    markFolder(kEmpty, QStringLiteral("C"));
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    Fixture::resetApp();
}

KILL_SWEEP_COMMAND(TidyKeepingTheBooksWrittenInto)
{
    Kit::Script::begin();
    KillSweep::StartCounting();
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
}

// The entries and diary pages of the book, read apart from the program.
QString held(const QString &file)
{
    QString counts = QStringLiteral("(unread)");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tidy_check"));
        db.setDatabaseName(operationDB::KakeiboDBFile(file));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (db.open() &&
            q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM VededData) || '/' || (SELECT COUNT(*) FROM Diary)")) &&
            q.next())
            counts = q.value(0).toString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tidy_check"));
    return counts;
}

// The program's start on what was left: A opens, and the books written into
// are listed, unmarked and whole, C is gone; one box at most, the tidy's. A
// kill as the killed start wrote its instance's lock leaves a lock that
// counts as held for a few seconds: the start then leaves every marked book
// as it is, said once, and the one after it, once that lock is seen as no
// one's, tidies.
::testing::AssertionResult startsWithTheBooksKept(bool again = true)
{
    Fixture::resetApp();
    Platform::recordedMessages().clear();
    Kit::Script::begin();
    const Startup::Status status = Startup::start();
    QCoreApplication::processEvents();
    const QStringList boxes = Fixture::shownMessages();
    const QString user = App.UserName;
    App.Event_Close();
    Fixture::closeAllWindows();
    Kit::Script::begin();
    Kit::Script::end();
    Fixture::resetApp();
    Platform::recordedMessages().clear();

    if (status != Startup::Status::Running || user != QStringLiteral("Kakeibo_0001"))
        return ::testing::AssertionFailure() << "the start did not open A: " << boxes.join(u'|').toStdString();
    if (boxes.size() > 1 || (boxes.size() == 1 && !boxes[0].startsWith(QStringLiteral("作成の途中")) &&
                             !boxes[0].startsWith(QStringLiteral("Tomekariがほかにも起動している"))))
        return ::testing::AssertionFailure() << "boxes: " << boxes.join(u'|').toStdString();
    if (boxes.size() == 1 && boxes[0].startsWith(QStringLiteral("Tomekariがほかにも起動している"))) {
        for (const QString &file : {kListed, kUnlisted, kEmpty})
            if (!operationDB::IsUnfinishedBook(file))
                return ::testing::AssertionFailure() << "not alone, yet " << file.toStdString() << " was tidied";
        if (!again)
            return ::testing::AssertionFailure() << "not alone twice";
        const QDir locks(Platform::applicationDataFolder());
        const QString own = QStringLiteral(".Tomekari-%1-").arg(QCoreApplication::applicationPid());
        for (const QString &lock : locks.entryList({QStringLiteral(".Tomekari-*.lock")}, QDir::Files | QDir::Hidden))
            if (!lock.startsWith(own))
                QFile::remove(locks.filePath(lock));
        return startsWithTheBooksKept(false);
    }
    const QStringList rows = Fixture::bookRows();
    const QStringList expected = {QStringLiteral("Kakeibo_0001|A|1|0"), QStringLiteral("Kakeibo_0002|B|2|0"),
                                  QStringLiteral("Kakeibo_0003|旅行|3|0")};
    if (rows != expected)
        return ::testing::AssertionFailure() << "rows: " << rows.join(u' ').toStdString();
    for (const QString &file : {kListed, kUnlisted}) {
        if (operationDB::IsUnfinishedBook(file))
            return ::testing::AssertionFailure() << file.toStdString() << " is still marked";
        if (held(file) != QStringLiteral("50/1"))
            return ::testing::AssertionFailure() << file.toStdString() << " holds " << held(file).toStdString();
    }
    const QStringList folders =
        QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    if (folders != QStringList{QStringLiteral("Kakeibo_0001"), kListed, kUnlisted})
        return ::testing::AssertionFailure() << "folders: " << folders.join(u' ').toStdString();
    return ::testing::AssertionSuccess();
}

class KillSweepTidyTest : public AppTest {};

TEST_F(KillSweepTidyTest, TheTidyNeverTakesOutABookItsUserWroteInto)
{
    KillSweep::Command c;
    c.name = "TidyKeepingTheBooksWrittenInto";
    c.prepare = prepareMarkedBooks;
    c.afterKill = [](const QString &, int) { return startsWithTheBooksKept(); };
    c.afterComplete = [](const QString &) { return startsWithTheBooksKept(); };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

} // namespace

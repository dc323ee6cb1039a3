// The restore of a backup killed before each of its writes in turn: the next
// start on what the kill left lists every book whole and opens without a box,
// or tidies what the kill left; the run that ends makes the restored book
// whole, under the name it was given.
#include "BackupFixture.h"
#include "FormLookFiles.h"

#include <QDirIterator>

#include "app/Restore.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "platform/Folders.h"
#include "support/BrokenRead.h"
#include "support/KillSweep.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"

namespace {

// The fixture's helpers for the child, which runs outside any test.
struct Helpers : BackupBookTest {
    using AppTest::addBook;
    using AppTest::answerName;
    using AppTest::bookRows;
    using AppTest::closeAllWindows;
    using AppTest::resetApp;
    using BackupBookTest::bookContent;
    using BackupBookTest::storedName;
    void TestBody() override {}
};

const QString kName = QStringLiteral("本の復元");

QString backupIn(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("../in/b.tomekaribk"));
}

// The book 本 opened at the start, and a backup of it beside the data folder;
// where `logged`, another program put the backup in WAL mode and left two
// commits in its log (and its -shm).
void prepareBookAndBackup(const QString &folder, bool logged = false)
{
    Helpers::resetApp();
    Helpers::addBook(1, QStringLiteral("本"), 1);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    QDir().mkpath(QFileInfo(backupIn(folder)).absolutePath());
    ASSERT_TRUE(QFile::copy(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")), backupIn(folder)));
    operationDB::CloseAppDB();
    if (!logged)
        return;
    const QString connection = QStringLiteral("another program");
    {
        QSqlDatabase db = FormLookFiles::OtherProgramsConnection(connection, backupIn(folder));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next());
        q.finish();
        ASSERT_EQ(sqlite3_db_config(operationDB::Handle(db), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        for (const char *day : {"20240301", "20240302"})
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki, TuikaNitiji, SyuseiNitiji) "
                                              "VALUES (%1, 'ログの日記', '20240301090000', '20240301090000')")
                                   .arg(QLatin1String(day))));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    ASSERT_TRUE(QFileInfo::exists(backupIn(folder) + QStringLiteral("-wal")));
}

// The program's own start on the folder as it was left: it must open the
// start's book; what it says is at most the one box of its tidy. Then every
// listed book is a whole book, the restored one the backup's content under
// its own name, and no work folder or unlisted book folder is left.
::testing::AssertionResult startsWhole(const QString &folder, bool restored)
{
    Helpers::resetApp();
    Platform::recordedMessages().clear();
    Kit::Script::begin();
    const Startup::Status status = Startup::start();
    const QStringList said = ShownBoxes::thisTurn();
    const QStringList unexpected = Kit::Script::unexpected();
    Kit::Script::end();
    const QString opened = App.UserName;
    App.Event_Close();
    Helpers::closeAllWindows();
    operationDB::CloseKakeiboDB();
    if (status != Startup::Status::Running || opened != QLatin1String("Kakeibo_0001") || !unexpected.isEmpty())
        return ::testing::AssertionFailure()
               << "the start did not open the book: " << unexpected.join(u',').toStdString() << " "
               << said.join(u'|').toStdString();
    if (said.size() > 1)
        return ::testing::AssertionFailure() << "the start said: " << said.join(u'|').toStdString();
    const QStringList rows = Helpers::bookRows();
    const QString content = Helpers::bookContent(backupIn(folder));
    QStringList listed;
    for (const QString &row : rows) {
        const QString file = row.section(u'|', 0, 0);
        listed << file;
        const QString db = operationDB::KakeiboDBFile(file);
        if (Restore::CheckBookFile(db) != Restore::FileCheck::Book)
            return ::testing::AssertionFailure() << "a listed book that is not whole: " << row.toStdString();
        if (row.section(u'|', 1, 1) == kName &&
            (Helpers::bookContent(db) != content || Helpers::storedName(db) != kName))
            return ::testing::AssertionFailure() << "the restored book differs from the backup: " << row.toStdString();
    }
    const bool hasRestored = listed.contains(QStringLiteral("Kakeibo_0002"));
    if (rows.size() != (hasRestored ? 2 : 1) || (restored && !hasRestored))
        return ::testing::AssertionFailure() << "listed: " << rows.join(u',').toStdString();
    const QDir data(TomekariApp::GetTomekariFolder());
    for (const QString &name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!listed.contains(name))
            return ::testing::AssertionFailure() << "left in the data folder: " << name.toStdString();
    if (!said.isEmpty() && hasRestored)
        return ::testing::AssertionFailure() << "a box beside a whole restore: " << said.join(u'|').toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

KILL_SWEEP_COMMAND(RestoreFromTheMenu)
{
    Helpers::resetApp();
    auto files = std::make_unique<Platform::ScriptedFileDialogs>();
    files->push(backupIn(TomekariApp::GetTomekariFolder()));
    Platform::setFileDialogService(std::move(files));
    Kit::Script::begin();
    Helpers::answerName(kName);
    Kit::Script::push([](QDialog &d) {
        static_cast<SelectKakeiboWindow &>(d).CancelBtn->click();
        return d.result();
    });
    Platform::scriptedQuestionAnswers() = {1};
    App.UserName = QStringLiteral("Kakeibo_0001");
    App.KakeiboName = QStringLiteral("本");
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
    KillSweep::StartCounting();
    App.LoadBackUp();
}

namespace {

class KillSweepRestoreTest : public AppTest {};

TEST_F(KillSweepRestoreTest, ARestoreKilledAtEachWriteLeavesWholeBooksAfterTheNextStart)
{
    KillSweep::Command c;
    c.name = "RestoreFromTheMenu";
    c.prepare = [](const QString &) { prepareBookAndBackup(TomekariApp::GetTomekariFolder()); };
    c.afterKill = [](const QString &, int) { return startsWhole(TomekariApp::GetTomekariFolder(), false); };
    c.afterComplete = [](const QString &) { return startsWhole(TomekariApp::GetTomekariFolder(), true); };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

// The same for a backup with two commits in its log: the restored book, as
// the start finds it, holds them.
TEST_F(KillSweepRestoreTest, ARestoreOfABackupWithCommitsInItsLogKilledAtEachWriteLeavesWholeBooks)
{
    KillSweep::Command c;
    c.name = "RestoreFromTheMenu";
    c.prepare = [](const QString &) { prepareBookAndBackup(TomekariApp::GetTomekariFolder(), true); };
    c.afterKill = [](const QString &, int) { return startsWhole(TomekariApp::GetTomekariFolder(), false); };
    c.afterComplete = [](const QString &) {
        const ::testing::AssertionResult whole = startsWhole(TomekariApp::GetTomekariFolder(), true);
        if (!whole)
            return whole;
        if (!Helpers::bookContent(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")))
                 .contains(QStringLiteral("Diary|20240302|ログの日記")))
            return ::testing::AssertionFailure() << "the restored book lacks the log's commits";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

} // namespace

namespace {

// Two books that keep their names in their own files, the start opening the
// first, and a list of books damaged part-way through its rows (hidden rows
// of books long gone fill it), so that the chooser offers its remake.
void prepareDamagedList()
{
    Helpers::resetApp();
    for (const auto &[id, name] : {std::pair{1, QStringLiteral("本")}, std::pair{2, kName}}) {
        Helpers::addBook(id, name, id);
        const QString file = QStringLiteral("Kakeibo_000") + QString::number(id);
        ASSERT_TRUE(operationDB::OpenKakeiboDB(file));
        App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), name);
        operationDB::CloseKakeiboDB();
    }
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    operationDB::OpenAppDB();
    QSqlQuery(operationDB::AppDB)
        .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                             "INSERT INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, KakeiboJunban, "
                             "KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) "
                             "SELECT i, printf('Kakeibo_%04d', i), '本' || i, i, '20240101090000', 1, "
                             "printf('%.100c', 'm') FROM n"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::AppDB, QStringLiteral("KakeiboList")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::AppDB, QStringLiteral("KakeiboList")));
    operationDB::CloseAppDB();
}

// The rows of a whole list as "file:name", or empty when it breaks off.
QString wholeList()
{
    QString rows;
    operationDB::OpenAppDB(&rows);
    QSqlQuery q(operationDB::AppDB);
    QStringList out;
    if (q.exec(QStringLiteral("SELECT KakeiboFileName, KakeiboName FROM KakeiboList ORDER BY KakeiboID")))
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString();
    const bool whole = q.lastError().type() == QSqlError::NoError;
    q = QSqlQuery();
    operationDB::CloseAppDB();
    return whole ? out.join(u',') : QString();
}

// After a kill the damaged list is there as it was (the remake did not
// happen; the chooser offers it again) or the new list lists both books
// under their names and the start opens its book without a box; the start
// leaves no work folder, and nothing but the kept damaged file beside.
::testing::AssertionResult listWholeOrAsBefore(const QByteArray &damaged, bool done)
{
    const QString listFile = TomekariApp::GetTomekariFolder() + QStringLiteral("/TomekariPrefs.sqlite");
    QFile f(listFile);
    const bool asBefore = f.open(QIODevice::ReadOnly) && f.readAll() == damaged;
    f.close();
    if (!asBefore && wholeList() != QStringLiteral("Kakeibo_0001:本,Kakeibo_0002:") + kName)
        return ::testing::AssertionFailure()
               << "the list is neither as before nor whole: " << wholeList().toStdString();
    if (done && asBefore)
        return ::testing::AssertionFailure() << "the remake ran to its end and left the damaged list";
    Helpers::resetApp();
    Platform::recordedMessages().clear();
    Kit::Script::begin();
    // The damaged list shows the chooser with its remake; it is left.
    if (asBefore)
        Kit::Script::push([](QDialog &d) {
            d.reject();
            return d.result();
        });
    const Startup::Status status = Startup::start();
    const QStringList said = ShownBoxes::thisTurn();
    Kit::Script::end();
    const QString opened = App.UserName;
    App.Event_Close();
    Helpers::closeAllWindows();
    operationDB::CloseKakeiboDB();
    operationDB::CloseAppDB();
    if (!asBefore && (status != Startup::Status::Running || opened != QLatin1String("Kakeibo_0001") || !said.isEmpty()))
        return ::testing::AssertionFailure() << "the start on the new list: " << said.join(u'|').toStdString();
    const QDir data(TomekariApp::GetTomekariFolder());
    for (const QString &name : data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!name.startsWith(QLatin1String("Kakeibo_000")) && name != QLatin1String("TomekariPrefs.sqlite") &&
            !name.startsWith(QLatin1String("TomekariPrefs.sqlite.damaged-")))
            return ::testing::AssertionFailure() << "left in the data folder: " << name.toStdString();
    return ::testing::AssertionSuccess();
}

QByteArray &preparedList()
{
    static QByteArray bytes;
    return bytes;
}

} // namespace

KILL_SWEEP_COMMAND(RemakeTheListFromTheChooser)
{
    Helpers::resetApp();
    Kit::Script::begin();
    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<SelectKakeiboWindow &>(d);
        EXPECT_TRUE(w.RemakeBtn->isVisibleTo(&w));
        KillSweep::StartCounting();
        w.RemakeBtn->click();
        w.CancelBtn->click();
        return d.result();
    });
    operationDB::OpenAppDB();
    SelectKakeiboWindow::instance().MakeListAndSelect(false);
    operationDB::CloseAppDB();
}

namespace {

TEST_F(KillSweepRestoreTest, AListMadeAnewKilledAtEachWriteIsTheDamagedListOrTheWholeNewOne)
{
    KillSweep::Command c;
    c.name = "RemakeTheListFromTheChooser";
    c.prepare = [](const QString &) {
        prepareDamagedList();
        QFile f(TomekariApp::GetAppPrefs());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        preparedList() = f.readAll();
    };
    c.afterKill = [](const QString &, int) { return listWholeOrAsBefore(preparedList(), false); };
    c.afterComplete = [](const QString &) { return listWholeOrAsBefore(preparedList(), true); };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

} // namespace

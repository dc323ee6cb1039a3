// The backups killed before each of their writes in turn: the manual backup
// to the file the user chose and the logout's automatic one to its folder.
// A kill leaves nothing half-made under the backup's name (no file, or the
// whole copy); a copy left under its hidden name beside it goes with the
// next backup into that folder, which is then whole and said done. The
// logout's backup has each of its writes failing in turn too.
#include "BackupFixture.h"

#include <QDirIterator>
#include <cerrno>

#include "app/BackUpModule.h"
#include "app/Restore.h"
#include "app/Startup.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "NextStart.h"
#include "support/KillSweep.h"
#include "support/KillSweepCalls.h"
#include "support/ShownBoxes.h"

namespace {

// The fixture's helpers for the child, which runs outside any test.
struct Helpers : BackupBookTest {
    using AppTest::addBook;
    using AppTest::closeAllWindows;
    using AppTest::resetApp;
    void TestBody() override {}
};

const QString kBook = QStringLiteral("Kakeibo_0001");

QString bookFile()
{
    return operationDB::KakeiboDBFile(kBook);
}

// The chosen folders, beside the data folder below the sweep's root.
QString outFolder()
{
    return QDir(Platform::folderRoot()).filePath(QStringLiteral("out"));
}
QString manualTarget()
{
    return QDir(outFolder()).filePath(QStringLiteral("mine.tomekaribk"));
}
QString autoFolder()
{
    return QDir(Platform::folderRoot()).filePath(QStringLiteral("auto"));
}
// The logout's backup is named by the clock and the book.
QString autoTarget()
{
    return QDir(autoFolder()).filePath(QStringLiteral("20240305070809c_家計簿.tomekaribk"));
}

void useFixedClock()
{
    Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))));
}

void prepareBook()
{
    Helpers::resetApp();
    useFixedClock();
    Helpers::addBook(1, QStringLiteral("家計簿"), 1);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    operationDB::CloseAppDB();
    QDir().mkpath(outFolder());
    QDir().mkpath(autoFolder());
}

void openBook()
{
    Helpers::resetApp();
    useFixedClock();
    App.UserName = kBook;
    App.KakeiboName = QStringLiteral("家計簿");
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
}

// The book open, with its logout backing it up into the automatic folder.
void openBookBackedUpAtLogout()
{
    openBook();
    BackUpModule::intAutoBackUp = 1;
    BackUpModule::FolderBackUp = autoFolder();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What lies in folder besides the backup named target.
QStringList besides(const QString &folder, const QString &target)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeOne(QFileInfo(target).fileName());
    return names;
}

// Under the backup's name nothing or a whole book (the book byte for byte,
// where nothing wrote the book after the backup was taken); beside it at
// most the copies a killed backup leaves under their hidden name.
::testing::AssertionResult nothingHalfMade(const QString &target, bool sameBytes)
{
    if (QFileInfo::exists(target) && (sameBytes ? bytesOf(target) != bytesOf(bookFile())
                                                : Restore::CheckBookFile(target) != Restore::FileCheck::Book))
        return ::testing::AssertionFailure() << "a backup that is not a whole book: " << target.toStdString();
    for (const QString &name : besides(QFileInfo(target).absolutePath(), target))
        if (!name.startsWith(QLatin1String(".tomekari-backup-")))
            return ::testing::AssertionFailure() << "left beside the backup: " << name.toStdString();
    return ::testing::AssertionSuccess();
}

// The same backup given again on what the kill left: it is whole, said done
// once, and nothing is left beside it.
::testing::AssertionResult nextBackupClears(const QString &target, const std::function<QStringList()> &backUp)
{
    openBook();
    const QStringList said = backUp();
    operationDB::CloseKakeiboDB();
    Platform::setClock(nullptr);
    if (said.size() != 1 || !said[0].contains(QStringLiteral("完了")))
        return ::testing::AssertionFailure() << "the next backup said: " << said.join(u'|').toStdString();
    if (bytesOf(target) != bytesOf(bookFile()))
        return ::testing::AssertionFailure() << "the next backup is not the whole book";
    const QStringList left = besides(QFileInfo(target).absolutePath(), target);
    if (!left.isEmpty())
        return ::testing::AssertionFailure() << "left after the next backup: " << left.join(u' ').toStdString();
    return ::testing::AssertionSuccess();
}

QStringList backUpByHand()
{
    Platform::recordedMessages().clear();
    auto files = std::make_unique<Platform::ScriptedFileDialogs>();
    files->push(manualTarget());
    Platform::setFileDialogService(std::move(files));
    App._MFSaveBackUp_Action();
    Platform::setFileDialogService(nullptr);
    return ShownBoxes::thisTurn();
}

QStringList backUpAtLogout()
{
    Platform::recordedMessages().clear();
    BackUpModule::intAutoBackUp = 1;
    BackUpModule::FolderBackUp = autoFolder();
    QString why;
    const qint64 made = BackUpModule::DoBackUpAuto(&why);
    BackUpModule::intAutoBackUp = 0;
    BackUpModule::FolderBackUp.clear();
    // The logout says nothing of a backup made; it is said done here for the
    // check's sake.
    return made == 1 ? QStringList{QStringLiteral("完了")} : QStringList{why};
}

} // namespace

KILL_SWEEP_COMMAND(ManualBackup)
{
    openBook();
    KillSweep::StartCounting();
    backUpByHand();
}

KILL_SWEEP_COMMAND(LogoutBackup)
{
    openBookBackedUpAtLogout();
    KillSweep::StartCounting();
    App.LogOut();
}

namespace {

// The book backed up whose file was taken away while it was open: its copy
// is the only one of its entries.
const QString kGoneBook = QStringLiteral("Kakeibo_0002");

// The start book, and the book to be backed up with an entry.
void prepareABookToBeTakenAway()
{
    prepareBook();
    Helpers::addBook(2, QStringLiteral("旅行"), 2);
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kGoneBook));
    QSqlQuery q(operationDB::VededDB);
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO VededData (Hiduke, Naiyo) VALUES (20240301, '宿代')")));
    operationDB::CloseKakeiboDB();
    operationDB::CloseAppDB();
}

// The entries of the book at path, read apart from the program.
QString entriesOf(const QString &path)
{
    QString entries;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("placed_check"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT group_concat(Naiyo) FROM VededData")) && q.next())
            entries = q.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("placed_check"));
    return entries;
}

// The hidden files of the backups in folder: their copies and notes.
QStringList hiddenIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".tomekari-backup-*")},
                                  QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

KILL_SWEEP_COMMAND(BackupOfABookWhoseFileIsGone)
{
    Helpers::resetApp();
    useFixedClock();
    App.UserName = kGoneBook;
    App.KakeiboName = QStringLiteral("旅行");
    ASSERT_TRUE(operationDB::OpenKakeiboDB(App.UserName));
    ASSERT_TRUE(QFile::remove(operationDB::KakeiboDBFile(kGoneBook)));
    KillSweep::StartCounting();
    backUpByHand();
}

namespace {

class KillSweepBackupTest : public AppTest {};

// The backup of a book whose file is gone, killed at each of its writes,
// then the next start: nothing is left hidden, in the chosen folder or the
// data folder. A copy the kill left whole is put in place under the name
// chosen, holding the book's entries, said so; a copy not whole goes, said
// so too. Both happen in the sweep.
TEST_F(KillSweepBackupTest, ABackupKilledBeforeItsRenameIsPutInPlaceOrTakenAwayByTheNextStart)
{
    int placed = 0, takenAway = 0;
    KillSweep::Command c;
    c.name = "BackupOfABookWhoseFileIsGone";
    c.prepare = [](const QString &) { prepareABookToBeTakenAway(); };
    c.afterKill = [&](const QString &, int) -> ::testing::AssertionResult {
        const QString placedBox = QStringLiteral("作成の途中で終わったバックアップを「") + manualTarget() +
                                  QStringLiteral("」として保存しました。元の家計簿のファイルが元の場所にないため、その"
                                                 "内容はこのバックアップに残っています。");
        const QString takenAwayBox = QStringLiteral("作成の途中で終わったバックアップ「") + manualTarget() +
                                     QStringLiteral("」の作りかけのファイルを片付けました。");
        const bool made = QFileInfo::exists(manualTarget());
        const QStringList boxes = NextStart::StartAndEnd(kBook);
        if (const QStringList left = hiddenIn(outFolder()) + hiddenIn(TomekariApp::GetTomekariFolder());
            !left.isEmpty())
            return ::testing::AssertionFailure() << "left hidden: " << left.join(u' ').toStdString();
        if (QFileInfo::exists(manualTarget()) && entriesOf(manualTarget()) != QStringLiteral("宿代"))
            return ::testing::AssertionFailure() << "the backup does not hold the book's entries";
        const QString said = boxes.join(u'|');
        if (boxes.isEmpty())
            return ::testing::AssertionSuccess();
        if (boxes.size() == 1 && !made && QFileInfo::exists(manualTarget()) && said.startsWith(placedBox) &&
            said.contains(QStringLiteral("バックアップ復元"))) {
            ++placed;
            return ::testing::AssertionSuccess();
        }
        if (boxes.size() == 1 && !QFileInfo::exists(manualTarget()) && said == takenAwayBox) {
            ++takenAway;
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the start said: " << said.toStdString();
    };
    c.afterComplete = [](const QString &) -> ::testing::AssertionResult {
        if (entriesOf(manualTarget()) != QStringLiteral("宿代"))
            return ::testing::AssertionFailure() << "the backup does not hold the book's entries";
        if (const QStringList left = hiddenIn(outFolder()) + hiddenIn(TomekariApp::GetTomekariFolder());
            !left.isEmpty())
            return ::testing::AssertionFailure() << "left hidden: " << left.join(u' ').toStdString();
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(KillSweep::Sweep(c));
    EXPECT_GT(placed, 0);
    EXPECT_GT(takenAway, 0);
}

// The backup named target killed at each write: nothing half-made (see
// nothingHalfMade) and cleared by the next backUp; not killed, a whole book
// with nothing beside it.
KillSweep::Command backupSweep(const char *name, QString (*target)(), bool sameBytes, QStringList (*backUp)())
{
    KillSweep::Command c;
    c.name = name;
    c.prepare = [](const QString &) { prepareBook(); };
    c.afterKill = [=](const QString &, int) -> ::testing::AssertionResult {
        if (auto ok = nothingHalfMade(target(), sameBytes); !ok)
            return ok;
        return nextBackupClears(target(), backUp);
    };
    c.afterComplete = [=](const QString &) -> ::testing::AssertionResult {
        if (sameBytes ? bytesOf(target()) != bytesOf(bookFile())
                      : Restore::CheckBookFile(target()) != Restore::FileCheck::Book)
            return ::testing::AssertionFailure() << "the backup is not a whole book: " << target().toStdString();
        const QStringList left = besides(QFileInfo(target()).absolutePath(), target());
        if (!left.isEmpty())
            return ::testing::AssertionFailure() << "left beside it: " << left.join(u' ').toStdString();
        return ::testing::AssertionSuccess();
    };
    return c;
}

// バックアップ作成… (the file menu's item) killed at each write.
TEST_F(KillSweepBackupTest, AManualBackupKilledAtEachWriteLeavesNothingHalfMadeAndTheNextOneClearsIt)
{
    EXPECT_TRUE(KillSweep::Sweep(backupSweep("ManualBackup", manualTarget, true, backUpByHand)));
}

// The logout with its automatic backup killed at each write (its stores of
// the settings too): the backup is whole or not there, and the next
// automatic backup into the folder is whole with nothing beside it.
TEST_F(KillSweepBackupTest, TheLogoutsBackupKilledAtEachWriteLeavesNothingHalfMadeAndTheNextOneClearsIt)
{
    EXPECT_TRUE(KillSweep::Sweep(backupSweep("LogoutBackup", autoTarget, false, backUpAtLogout)));
}

// The logout with each write of its automatic backup failing in turn (the
// copy's making, its writes, its sync, its putting in place and the folder's
// sync), as a disk error and as a full disk: under the backup's name nothing
// or a whole book, nothing beside it, and where no backup was made one box
// says so.
TEST_F(KillSweepBackupTest, TheLogoutsBackupWithEachWriteFailingIsWholeOrNotThereAndSaidOnce)
{
    prepareBook();
    const std::vector<std::string> folders{QFileInfo(autoFolder()).canonicalFilePath().toStdString()};
    const auto logOut = [&](long long failAt, int error) {
        openBookBackedUpAtLogout();
        Platform::recordedMessages().clear();
        KillSweep::Calls::startFailing(failAt, error, folders);
        App.LogOut();
        const long long writes = KillSweep::Calls::counted();
        KillSweep::Calls::stop();
        BackUpModule::intAutoBackUp = 0;
        BackUpModule::FolderBackUp.clear();
        return writes;
    };
    const long long writes = logOut(0, 0);
    ASSERT_GT(writes, 0);
    EXPECT_EQ(Restore::CheckBookFile(autoTarget()), Restore::FileCheck::Book);
    EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
    for (long long n = 1; n <= writes; ++n)
        for (const int error : {EIO, ENOSPC}) {
            SCOPED_TRACE(QStringLiteral("write %1 failing with %2").arg(n).arg(error).toStdString());
            QDir(autoFolder()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(autoFolder()));
            logOut(n, error);
            const QStringList said = ShownBoxes::thisTurn();
            EXPECT_TRUE(nothingHalfMade(autoTarget(), false));
            EXPECT_EQ(besides(autoFolder(), autoTarget()), QStringList());
            if (!QFileInfo::exists(autoTarget()))
                EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
            EXPECT_LE(said.size(), 1) << said.join(u'|').toStdString();
        }
    Platform::setClock(nullptr);
}

} // namespace

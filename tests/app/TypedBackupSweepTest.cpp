// The backup that holds what was typed (BackUpModule::DoBackupKobetu(true)),
// made from the question of a quit whose store the book did not take, with
// a diary typed, the program run as main runs it: killed at each of its
// writes, the next start leaves nothing hidden and the backup, where it is
// there, holds the diary; with each read of the book failing in turn, the
// backup holds the diary or none is made, said once.
#include "InstalledAppFixture.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <memory>

#include "app/Startup.h"
#include "core/DateModule.h"
#include "platform/Folders.h"
#include "storage/DateModuleGlobals.h"
#include "support/ImmutableFolder.h"
#include "NextStart.h"
#include "support/KillSweep.h"
#include "support/ReadSweep.h"
#include "support/ShownBoxes.h"
#include "support/UnwritableBook.h"
#include "ui/kit/Menus.h"

namespace {

// The fixture's helpers for the child and the checks, which run outside any
// test.
struct Helpers : AppTest {
    using AppTest::addBook;
    using AppTest::addEntries;
    using AppTest::closeAllWindows;
    using AppTest::entriesIn;
    using AppTest::resetApp;
    using AppTest::valueIn;
    void TestBody() override {}
};

const QString kBook = QStringLiteral("Kakeibo_0001");
constexpr int kEntries = 17;

// Long enough to need pages of its own: a book that may grow no further
// cannot store it.
QString diary()
{
    return QStringLiteral("書き込めない本に書いた日記。").repeated(400);
}

QString bookFile()
{
    return operationDB::KakeiboDBFile(kBook);
}

// The folder chosen for the backup, beside the data folder below the
// sweep's root.
QString outFolder()
{
    return QDir(Platform::folderRoot()).filePath(QStringLiteral("out"));
}
QString target()
{
    return QDir(outFolder()).filePath(QStringLiteral("typed.tomekaribk"));
}

// The hidden files of the backups: their copies beside the target and their
// notes in the data folder.
QStringList hidden()
{
    QStringList left;
    for (const QString &folder : {outFolder(), TomekariApp::GetTomekariFolder()})
        left << QDir(folder).entryList({QStringLiteral(".tomekari-backup-*")},
                                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return left;
}

// A backup at path holding A's entries and the diary typed.
::testing::AssertionResult holdsTheDiary(const QString &path)
{
    const qint64 entries = Helpers::entriesIn(path);
    const QString kept =
        Helpers::valueIn(path, QStringLiteral("SELECT group_concat(Nikki) FROM Diary WHERE Nikki <> ''"));
    if (entries != kEntries || kept != diary())
        return ::testing::AssertionFailure() << QFileInfo(path).fileName().toStdString() << " holds " << entries
                                             << " entries and the diary " << kept.left(20).toStdString() << "…";
    return ::testing::AssertionSuccess();
}

// The copy of A before its entries, beside the data folder, which a sync
// tool puts back at A's path.
QString olderCopy()
{
    return QDir(Platform::folderRoot()).filePath(QStringLiteral("older.sqlite"));
}

// The backup a run not killed made: whole, with the diary, nothing hidden
// left.
::testing::AssertionResult madeWhole()
{
    if (auto kept = holdsTheDiary(target()); !kept)
        return kept;
    if (const QStringList left = hidden(); !left.isEmpty())
        return ::testing::AssertionFailure() << "left hidden: " << left.join(u' ').toStdString();
    return ::testing::AssertionSuccess();
}

// The book A of entries, opened at the start, its older copy beside.
void prepareBook()
{
    Helpers::resetApp();
    Helpers::addBook(1, QStringLiteral("A"), 1);
    ASSERT_TRUE(QFile::copy(bookFile(), olderCopy()));
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    ASSERT_NO_FATAL_FAILURE(Helpers::addEntries(kEntries));
    operationDB::CloseKakeiboDB();
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    operationDB::CloseAppDB();
    ASSERT_TRUE(QDir().mkpath(outFolder()));
    Helpers::resetApp();
}

// The program as main runs it, the diary typed on its day page of a book
// that may grow no further (a limit of its connection: a folder's immutable
// flag would outlive the kill), then 終了: the question of what could not be
// stored, answered バックアップ… and then 破棄する.
void quitWithTheDiaryTyped()
{
    QTimer::singleShot(0, [] {
        MainWindow *mw = MainWindow::current();
        EXPECT_TRUE(mw) << "no day page";
        if (mw) {
            mw->NikkiField->setPlainText(diary());
            EXPECT_TRUE(UnwritableBook::MakeFull());
            Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target()}));
            Platform::setMessageService(nullptr);
            Platform::recordedQuestions().clear();
            Platform::scriptedQuestionAnswers() = {3, 2};
            KillSweep::StartCounting();
            Kit::menus().choose(QStringLiteral("FileQuit"));
            const QList<Platform::QuestionRecord> asked = Platform::recordedQuestions();
            EXPECT_EQ(asked.size(), 2);
            for (const Platform::QuestionRecord &q : asked)
                EXPECT_TRUE(q.message.startsWith(QStringLiteral("入力した日記")) &&
                            q.alternateCaption == QStringLiteral("バックアップ…"))
                    << q.message.toStdString();
        }
        if (!App.QuitRequested)
            App.RequestQuit();
    });
    Startup::run(*qApp);
}

// The same on a book the program alone holds (its older copy put back at
// its path): the question of the book held alone, answered バックアップ…
// and then 終了.
void quitHoldingTheBookAlone()
{
    QTimer::singleShot(0, [] {
        MainWindow *mw = MainWindow::current();
        EXPECT_TRUE(mw) << "no day page";
        if (mw) {
            mw->NikkiField->setPlainText(diary());
            renameOver(olderCopy(), bookFile());
            Platform::setFileDialogService(std::make_unique<Platform::ScriptedFileDialogs>(QList<QString>{target()}));
            Platform::setMessageService(nullptr);
            Platform::scriptedQuestionAnswers() = {1, 3};
            KillSweep::StartCounting();
            Kit::menus().choose(QStringLiteral("FileQuit"));
        }
        if (!App.QuitRequested)
            App.RequestQuit();
    });
    Startup::run(*qApp);
}

} // namespace

KILL_SWEEP_COMMAND(TypedBackupAtTheQuit)
{
    quitWithTheDiaryTyped();
}

KILL_SWEEP_COMMAND(TypedBackupOfABookHeldAlone)
{
    quitHoldingTheBookAlone();
}

namespace {

class TypedBackupSweepTest : public InstalledAppTest {};

// The backup of what was typed, killed at each write, then the next start:
// nothing is left hidden; the backup, where it is there, holds the entries
// and the diary; a copy the start takes away is said so. The book is at its
// path, so no copy goes in place.
TEST_F(TypedBackupSweepTest, TheTypedBackupKilledAtEachWriteLeavesNothingHiddenAndHoldsTheDiary)
{
    int takenAway = 0;
    KillSweep::Command c;
    c.name = "TypedBackupAtTheQuit";
    c.prepare = [](const QString &) { prepareBook(); };
    c.afterKill = [&](const QString &, int) -> ::testing::AssertionResult {
        const QStringList boxes = NextStart::StartAndEnd(kBook);
        if (const QStringList left = hidden(); !left.isEmpty())
            return ::testing::AssertionFailure() << "left hidden: " << left.join(u' ').toStdString();
        if (QFileInfo::exists(target()))
            if (auto kept = holdsTheDiary(target()); !kept)
                return kept;
        if (boxes.isEmpty())
            return ::testing::AssertionSuccess();
        if (boxes.size() == 1 && !QFileInfo::exists(target()) &&
            boxes[0] == QStringLiteral("作成の途中で終わったバックアップ「") + target() +
                            QStringLiteral("」の作りかけのファイルを片付けました。")) {
            ++takenAway;
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the start said: " << boxes.join(u'|').toStdString();
    };
    c.afterComplete = [](const QString &) { return madeWhole(); };
    EXPECT_TRUE(KillSweep::Sweep(c));
    EXPECT_GT(takenAway, 0);
}

// As above on a book the program alone holds: a whole copy the kill left is
// the only copy of the entries and goes in place at the next start, said;
// it holds the diary, or the start's box says the typed texts may not be in
// it (the kill came while they were being written into it).
TEST_F(TypedBackupSweepTest, TheTypedBackupOfABookHeldAloneKilledAtEachWriteIsPutInPlaceSayingWhatItHolds)
{
    const QString mayLack =
        QStringLiteral("入力中の日記・メモ・設定は、このバックアップに含まれていないことがあります。");
    int placed = 0, placedWithoutTyped = 0;
    KillSweep::Command c;
    c.name = "TypedBackupOfABookHeldAlone";
    c.prepare = [](const QString &) { prepareBook(); };
    c.afterKill = [&](const QString &, int) -> ::testing::AssertionResult {
        const bool made = QFileInfo::exists(target());
        const QStringList boxes = NextStart::StartAndEnd(kBook);
        if (const QStringList left = hidden(); !left.isEmpty())
            return ::testing::AssertionFailure() << "left hidden: " << left.join(u' ').toStdString();
        const QString said = boxes.join(u'|');
        const QString placedWords = QStringLiteral("作成の途中で終わったバックアップを「") + target() +
                                    QStringLiteral("」として保存しました。");
        const bool placedNow = !made && QFileInfo::exists(target());
        if (placedNow && (boxes.size() != 1 || !said.startsWith(placedWords)))
            return ::testing::AssertionFailure() << "put in place, said: " << said.toStdString();
        if (QFileInfo::exists(target())) {
            if (Helpers::entriesIn(target()) != kEntries)
                return ::testing::AssertionFailure() << "the backup lacks entries";
            const bool lacking = placedNow && said.contains(mayLack);
            if (auto kept = holdsTheDiary(target()); !kept && !lacking)
                return kept << (made ? " (made by the backup)" : " (put in place by the start, said as whole)");
            placed += placedNow ? 1 : 0;
            placedWithoutTyped += lacking ? 1 : 0;
        }
        if (!placedNow && !boxes.isEmpty() &&
            (boxes.size() != 1 || !said.endsWith(QStringLiteral("」の作りかけのファイルを片付けました。"))))
            return ::testing::AssertionFailure() << "the start said: " << said.toStdString();
        return ::testing::AssertionSuccess();
    };
    c.afterComplete = [](const QString &) { return madeWhole(); };
    EXPECT_TRUE(KillSweep::Sweep(c));
    EXPECT_GT(placed, 0);
    EXPECT_GT(placedWithoutTyped, 0) << "no kill came while the typed texts were written";
}

// 終了 with a diary typed on a book whose folder cannot be written (the
// failing disk opens the book anew, which no limit of a connection would
// outlive), its question answered バックアップ… and then 戻る, each read of
// the book failing in turn: the backup holds the entries and the diary, or
// no backup is made, said in one box that names the backup.
TEST_F(TypedBackupSweepTest, TheTypedBackupWithEachReadFailingHoldsTheDiaryOrIsNotMadeSaidOnce)
{
    const QString backup = QDir(root()).filePath(QStringLiteral("typed.tomekaribk"));
    const QString folder = QFileInfo(bookFile()).path();
    if (!ImmutableFolder(folder).ok())
        GTEST_SKIP() << "this file system has no immutable folders";
    ASSERT_TRUE(operationDB::OpenKakeiboDB(kBook));
    ASSERT_NO_FATAL_FAILURE(addEntries(kEntries));
    operationDB::CloseKakeiboDB();
    EXPECT_EQ(runGuarded([&] {
                  MainWindow *mw = MainWindow::current();
                  ASSERT_TRUE(mw);
                  const qint64 day = DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
                  std::unique_ptr<ImmutableFolder> immutable;
                  ReadSweep::Command c;
                  c.setUp = [&] {
                      mw->NikkiField->setPlainText(diary());
                      immutable = std::make_unique<ImmutableFolder>(folder);
                      EXPECT_TRUE(immutable->ok());
                      files_->push(backup);
                      Platform::scriptedQuestionAnswers() = {3, 1};
                  };
                  c.run = [] { Kit::menus().choose(QStringLiteral("FileQuit")); };
                  c.result = [&] {
                      if (!QFileInfo::exists(backup))
                          return QStringLiteral("no backup");
                      return QString::number(entriesIn(backup)) + u' ' +
                             valueIn(backup, QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day));
                  };
                  c.tearDown = [&] {
                      immutable.reset();
                      QFile::remove(backup);
                      Platform::scriptedQuestionAnswers().clear();
                      mw->discardTypedDiaries();
                  };
                  c.failureWords = QStringLiteral("バックアップ");
                  ReadSweep::Summary s;
                  EXPECT_TRUE(ReadSweep::Sweep(c, &s));
                  EXPECT_GT(s.nothingRuns, 0);
                  EXPECT_EQ(s.intactResult, QString::number(kEntries) + u' ' + diary());
                  EXPECT_FALSE(App.QuitRequested) << "戻る keeps the program";
              }),
              0);
}

} // namespace

// New books killed at each of their writes: from the File menu (with the open
// book's chart carried or the default one), from the chooser's create button
// and at the first start. After every kill the program's own start runs on
// what was left: every book it lists is whole and opens without a box, or the
// start takes out the book left half-made and says so once.
#include "AppFixture.h"

#include <QSqlDatabase>

#include "app/KakeiboKanriWindow.h"
#include "app/NewBook.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "app/WindowInstall.h"
#include "io/BinaryReader.h"
#include "support/KillSweep.h"
#include "ui/kit/ListBox.h"
#include "ui/settings/SettingWindow.h"

namespace {

const QString kOld = QStringLiteral("Kakeibo_0001");
const QString kNewName = QStringLiteral("新しい本");

using Fixture = AppTestCalls;

// Answers whatever the start asks: the chooser opens its first book, or
// makes one where it lists none, and the new book's name is given.
void answerTheStart()
{
    for (int i = 0; i < 3; ++i)
        Kit::Script::push([](QDialog &d) {
            if (auto *w = qobject_cast<SelectKakeiboWindow *>(&d)) {
                if (w->SelectListBox->ListCount() > 0) {
                    w->SelectListBox->setListIndex(0);
                    w->OKBtn->click();
                } else {
                    Fixture::answerName(kNewName);
                    w->SinkiBtn->click();
                }
            } else if (auto *a = qobject_cast<AllPurposeAnswerWindow *>(&d)) {
                a->AnswerEditField->setText(kNewName);
                a->OKButton->click();
            }
            return d.result();
        });
}

// Whether the books checked carry at least the factory chart (a migrated
// book carries what its old data held).
bool factoryChart = true;

// What a whole book holds, read apart from the program: every table, the
// factory chart (or more) and its settings.
::testing::AssertionResult bookIsWhole(const QString &fileName)
{
    if (NewBook::IsUnfinished(fileName))
        return ::testing::AssertionFailure() << fileName.toStdString() << " is still marked unfinished";
    QString counts = QStringLiteral("(unread)");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill_check"));
        db.setDatabaseName(operationDB::KakeiboDBFile(fileName));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (db.open() &&
            q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table') "
                                  "|| '/' || (SELECT COUNT(*) >= 15 FROM Hiyo) || '/' || "
                                  "(SELECT COUNT(*) >= 2 FROM Sisan) || '/' || "
                                  "(SELECT COUNT(*) >= 1 FROM TukaKanri) || '/' || "
                                  "(SELECT COUNT(*) > 100 FROM Prefs)")) &&
            q.next())
            counts = q.value(0).toString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kill_check"));
    if (factoryChart ? counts != QStringLiteral("13/1/1/1/1")
                     : !counts.startsWith(QStringLiteral("13/")) || !counts.endsWith(QStringLiteral("/1")))
        return ::testing::AssertionFailure() << fileName.toStdString() << " not whole: " << counts.toStdString();
    return ::testing::AssertionSuccess();
}

// The program's start on what was left: it comes up on a book, every listed
// book is whole, no folder is left that no row lists (but unlisted), and the
// only box is the start's word on the half-made book it took out. withNew:
// the new book must be there (the run completed). more: what else must hold
// while the started book is open.
::testing::AssertionResult startsWhole(bool withNew, const std::function<::testing::AssertionResult()> &more = {},
                                       const QStringList &unlisted = {})
{
    Fixture::resetApp();
    Platform::recordedMessages().clear();
    Kit::Script::begin();
    answerTheStart();
    const Startup::Status status = Startup::start();
    QCoreApplication::processEvents();
    const QStringList boxes = Fixture::shownMessages();
    const QStringList rows = Fixture::bookRows();
    const QString user = App.UserName;
    const ::testing::AssertionResult held =
        more && status == Startup::Status::Running ? more() : ::testing::AssertionSuccess();
    App.Event_Close();
    Fixture::closeAllWindows();
    Kit::Script::begin();
    Kit::Script::end();
    Fixture::resetApp();
    Platform::recordedMessages().clear();
    Platform::scriptedQuestionAnswers().clear();

    if (status != Startup::Status::Running)
        return ::testing::AssertionFailure() << "the start did not come up: " << boxes.join(u'|').toStdString();
    if (boxes.size() > 1 || (boxes.size() == 1 && !boxes[0].startsWith(QStringLiteral("作成の途中で終わった家計簿「"))))
        return ::testing::AssertionFailure() << "boxes: " << boxes.join(u'|').toStdString();
    QStringList listed;
    for (const QString &row : rows) {
        const QString file = row.section(u'|', 0, 0);
        listed << file;
        if (::testing::AssertionResult whole = bookIsWhole(file); !whole)
            return whole;
    }
    const QStringList folders =
        QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &f : folders)
        if (!listed.contains(f) && !unlisted.contains(f))
            return ::testing::AssertionFailure() << "a folder no row lists: " << f.toStdString();
    if (withNew && (boxes.size() != 0 || !rows.join(u'\n').contains(u'|' + kNewName + u'|')))
        return ::testing::AssertionFailure() << "the new book is not there: " << rows.join(u' ').toStdString();
    if (user.isEmpty())
        return ::testing::AssertionFailure() << "no book opened";
    return held;
}

// A list with one whole book that the start opens directly.
void prepareOneBook(const QString &)
{
    Fixture::addBook(1, QStringLiteral("A"), 1);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    Fixture::resetApp();
}

void newBookFromTheMenu(bool carry)
{
    // The book's own settings and the login's notes are its set-up.
    App.UserName = kOld;
    ASSERT_TRUE(App.LogIn());
    Kit::Script::begin();
    Fixture::answerName(kNewName);
    Platform::scriptedQuestionAnswers() = {carry ? 1 : 2};
    KillSweep::StartCounting();
    EXPECT_TRUE(App._MNewKakeibo_Action());
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    EXPECT_TRUE(Fixture::shownMessages().isEmpty()) << Fixture::shownMessages().join(u'|').toStdString();
}

} // namespace

// The carried chart: its writes are the default chart's and more; the
// default chart alone is the chooser's below.
KILL_SWEEP_COMMAND(NewBookCarryingTheChart)
{
    newBookFromTheMenu(true);
}

// A list with two whole books, the second one hidden (a book is deleted for
// good from the hidden ones); the start opens the first directly.
void prepareTwoBooks(const QString &folder)
{
    prepareOneBook(folder);
    Fixture::addBook(2, QStringLiteral("B"), 2, 1);
    Fixture::resetApp();
}

void logInFirst()
{
    App.UserName = kOld;
    ASSERT_TRUE(App.LogIn());
    Kit::Script::begin();
}

KILL_SWEEP_COMMAND(RenameTheOpenBook)
{
    logInFirst();
    WindowInstall::installAll();
    ASSERT_NE(SettingWindow::Open(), nullptr);
    Fixture::answerName(QStringLiteral("新しい名前"));
    KillSweep::StartCounting();
    SettingWindow::current()->PBNamaeHenkou->click();
    EXPECT_EQ(App.KakeiboName, QStringLiteral("新しい名前"));
}

KILL_SWEEP_COMMAND(DeleteABookForGood)
{
    logInFirst();
    KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
    w.MakeList(true);
    for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
        if (w.SelectListBox->Cell(r, 2) == QStringLiteral("Kakeibo_0002"))
            w.SelectListBox->setListIndex(r);
    ASSERT_GE(w.SelectListBox->ListIndex(), 0);
    Platform::scriptedQuestionAnswers() = {1};
    KillSweep::StartCounting();
    w.delPermBtn->click();
    EXPECT_TRUE(Platform::scriptedQuestionAnswers().isEmpty());
    EXPECT_EQ(Fixture::shownMessages(), QStringList{QStringLiteral("「B」を削除しました。")});
}

// The previous version's data of one user, B, with one entry (one user keeps
// the sweep short; the books are made one by one alike).
void prepareOldData(const QString &)
{
    const auto put = [](const QString &rel, const QByteArray &bytes) {
        const QString path = QDir(TomekariApp::GetTomekari2Folder()).filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QByteArray lunch = QByteArray::fromHex("ffff");
    IoFiles::appendPString(lunch, QStringLiteral("昼"));
    IoFiles::appendPString(lunch, QStringLiteral("食費"));
    lunch += QByteArray::fromHex("fffffce0");
    put(QStringLiteral("B/prefs/Memo"), IoFiles::encodeCp932(QStringLiteral("メモ")));
    put(QStringLiteral("B/kakeidata/2009/03/07"), lunch);
}

KILL_SWEEP_COMMAND(Migration)
{
    Kit::Script::begin();
    Platform::scriptedQuestionAnswers() = {1};
    answerTheStart();
    KillSweep::StartCounting();
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
}

KILL_SWEEP_COMMAND(NewBookFromTheChooser)
{
    App.AppKidouji = 0;
    Kit::Script::begin();
    answerTheStart();
    KillSweep::StartCounting();
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_TRUE(SelectKakeiboWindow::NewBookOpened());
}

KILL_SWEEP_COMMAND(FirstStart)
{
    Kit::Script::begin();
    answerTheStart();
    KillSweep::StartCounting();
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
}

namespace {

class KillSweepNewBookTest : public AppTest {
protected:
    static KillSweep::Command sweep(const char *name, std::function<void(const QString &)> prepare)
    {
        KillSweep::Command c;
        c.name = name;
        c.prepare = std::move(prepare);
        c.afterKill = [](const QString &, int) { return startsWhole(false); };
        c.afterComplete = [](const QString &) { return startsWhole(true); };
        return c;
    }
};

TEST_F(KillSweepNewBookTest, ANewBookFromTheMenuIsListedOnlyWhole)
{
    EXPECT_TRUE(KillSweep::Sweep(sweep("NewBookCarryingTheChart", prepareOneBook)));
}

TEST_F(KillSweepNewBookTest, ANewBookFromTheChooserIsListedOnlyWhole)
{
    // A list without a book: the chooser comes up and offers its create
    // button.
    EXPECT_TRUE(KillSweep::Sweep(sweep("NewBookFromTheChooser", [](const QString &) {
        QDir().mkpath(TomekariApp::GetTomekariFolder());
        App.SaveAppPrefs();
        Fixture::resetApp();
    })));
}

// The open book's name is in its own settings and in the list: after any
// kill the start opens it under one name that both hold, the old one or the
// new one.
TEST_F(KillSweepNewBookTest, TheRenameLeavesOneNameInTheBookAndTheList)
{
    const auto named = [](const QStringList &names) {
        return [names] {
            const TomekariApp::AppLookup own =
                App.LookupPrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey));
            const QString listed = Fixture::bookRows().value(0).section(u'|', 1, 1);
            if (!names.contains(App.KakeiboName) || own.value != App.KakeiboName || listed != App.KakeiboName)
                return ::testing::AssertionFailure() << "in use " << App.KakeiboName.toStdString() << ", own "
                                                     << own.value.toStdString() << ", listed " << listed.toStdString();
            return ::testing::AssertionSuccess();
        };
    };
    KillSweep::Command c = sweep("RenameTheOpenBook", prepareOneBook);
    c.afterKill = [named](const QString &, int) {
        return startsWhole(false, named({QStringLiteral("A"), QStringLiteral("新しい名前")}));
    };
    c.afterComplete = [named](const QString &) { return startsWhole(false, named({QStringLiteral("新しい名前")})); };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

// A book deleted for good goes from the list first and from the disk after:
// a kill in between leaves its folder whole but unlisted, never a listed
// book without its file.
TEST_F(KillSweepNewBookTest, ABookDeletedForGoodIsNeverListedWithoutItsFile)
{
    KillSweep::Command c = sweep("DeleteABookForGood", prepareTwoBooks);
    c.afterKill = [](const QString &, int) { return startsWhole(false, {}, {QStringLiteral("Kakeibo_0002")}); };
    c.afterComplete = [](const QString &) {
        ::testing::AssertionResult whole = startsWhole(false);
        if (whole && Fixture::bookRows() != QStringList{QStringLiteral("Kakeibo_0001|A|1|0")})
            return ::testing::AssertionFailure() << Fixture::bookRows().join(u' ').toStdString();
        return whole;
    };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

// The migration builds the data folder aside and puts it in place whole: a
// kill leaves the previous version's data to migrate again at the next
// start, or every book migrated and listed.
TEST_F(KillSweepNewBookTest, TheMigrationPutsItsBooksInPlaceWholeOrNotAtAll)
{
    factoryChart = false;
    const auto startMigrating = [](bool complete) {
        Platform::scriptedQuestionAnswers() = {1};
        ::testing::AssertionResult whole = startsWhole(false);
        const QStringList rows = Fixture::bookRows();
        if (whole && rows != QStringList{QStringLiteral("Kakeibo_0001|B|1|0")})
            return ::testing::AssertionFailure()
                   << (complete ? "after the run: " : "") << rows.join(u' ').toStdString();
        return whole;
    };
    KillSweep::Command c = sweep("Migration", prepareOldData);
    c.afterKill = [startMigrating](const QString &, int) { return startMigrating(false); };
    c.afterComplete = [startMigrating](const QString &) { return startMigrating(true); };
    EXPECT_TRUE(KillSweep::Sweep(c));
    factoryChart = true;
}

TEST_F(KillSweepNewBookTest, TheFirstStartsBookIsListedOnlyWhole)
{
    EXPECT_TRUE(KillSweep::Sweep(sweep("FirstStart", [](const QString &) {})));
}

} // namespace

// New books killed at each of their writes: from the File menu (with the open
// book's chart carried or the default one), from the chooser's create button
// and at the first start. After every kill the program's own start runs on
// what was left: every book it lists is whole and opens without a box, or the
// start takes out the book left half-made and says so once.
#include "AppFixture.h"

#include <QSqlDatabase>

#include "app/NewBook.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "support/KillSweep.h"

namespace {

const QString kOld = QStringLiteral("Kakeibo_0001");
const QString kNewName = QStringLiteral("新しい本");

struct Fixture : AppTest {
    using AppTest::addBook;
    using AppTest::answerName;
    using AppTest::bookRows;
    using AppTest::closeAllWindows;
    using AppTest::resetApp;
    using AppTest::shownMessages;
};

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
    if (counts != QStringLiteral("13/1/1/1/1"))
        return ::testing::AssertionFailure() << fileName.toStdString() << " not whole: " << counts.toStdString();
    return ::testing::AssertionSuccess();
}

// The program's start on what was left: it comes up on a book, every listed
// book is whole, no folder is left that no row lists, and the only box is the
// start's word on the half-made book it took out. withNew: the new book must
// be there (the run completed).
::testing::AssertionResult startsWhole(bool withNew)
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
        if (!listed.contains(f))
            return ::testing::AssertionFailure() << "a folder no row lists: " << f.toStdString();
    if (withNew && (boxes.size() != 0 || !rows.join(u'\n').contains(u'|' + kNewName + u'|')))
        return ::testing::AssertionFailure() << "the new book is not there: " << rows.join(u' ').toStdString();
    if (user.isEmpty())
        return ::testing::AssertionFailure() << "no book opened";
    return ::testing::AssertionSuccess();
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

TEST_F(KillSweepNewBookTest, TheFirstStartsBookIsListedOnlyWhole)
{
    EXPECT_TRUE(KillSweep::Sweep(sweep("FirstStart", [](const QString &) {})));
}

} // namespace

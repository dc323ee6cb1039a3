// The start's tidy judges a marked book by what its own making wrote, as the
// mark records it: a making cut short is tidied whatever the open book
// carried into it (a backup folder) and in whichever appearance it ran; a
// book whose mark keeps no record (an earlier build's making) is kept with
// words that say so, not as a book holding data; and a change of any one
// setting the making writes keeps the book.
#include "AppFixture.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include "app/BookHoldings.h"
#include "app/LeaveBook.h"
#include "app/NewBook.h"
#include "app/Startup.h"
#include "storage/SettingsKeys.h"
#include "storage/UnfinishedBook.h"
#include "support/KillSweep.h"
#include "support/LookSwitch.h"
#include "support/PrintQString.h"

namespace {

const QString kOld = QStringLiteral("Kakeibo_0001");
const QString kNew = QStringLiteral("Kakeibo_0002");
const QString kNewName = QStringLiteral("新しい本");

using Fixture = AppTestCalls;

QString named(const QString &name)
{
    return QStringLiteral("「") + name + QStringLiteral("」");
}
QString tidiedBox(const QString &name)
{
    return QStringLiteral("作成の途中で終わった家計簿") + named(name) + QStringLiteral("を片付けました。");
}
QString keptBox(const QString &name)
{
    return QStringLiteral("作成の途中の印が付いていた家計簿") + named(name) +
           QStringLiteral("には記帳などのデータがあったため、消さずにそのまま残しました。");
}
QString unjudgedBox(const QString &name)
{
    return QStringLiteral("作成の途中の印が付いていた家計簿") + named(name) +
           QStringLiteral("は以前のバージョンのTomekariで作成が始まったもので、設定が作成したときのままかどうかを確か"
                          "められないため、消さずにそのまま残しました。");
}

// A, the start-up book, whose settings hold a backup folder (the automatic
// backup off) where folder is given.
void prepareA(const QString &folder)
{
    Fixture::addBook(1, QStringLiteral("A"), 1);
    if (!folder.isEmpty()) {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(kOld));
        App.SavePrefKobetu(QStringLiteral("BFPath"), folder);
        App.SavePrefKobetu(QStringLiteral("intAutoBackUp"), QStringLiteral("0"));
        operationDB::CloseKakeiboDB();
    }
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    Fixture::resetApp();
}

// A start of the program as main runs it, and its end: the boxes it showed
// and the book it opened.
QStringList startAndEnd(QString *opened = nullptr)
{
    Fixture::resetApp();
    Platform::recordedMessages().clear();
    Kit::Script::begin();
    const Startup::Status status = Startup::start();
    QCoreApplication::processEvents();
    EXPECT_EQ(status, Startup::Status::Running);
    const QStringList boxes = Fixture::shownMessages();
    if (opened)
        *opened = App.UserName;
    if (!App.UserName.isEmpty())
        App.Event_Close();
    Fixture::closeAllWindows();
    Kit::Script::begin();
    Kit::Script::end();
    operationDB::CloseKakeiboDB();
    operationDB::CloseAppDB();
    Fixture::resetApp();
    Platform::recordedMessages().clear();
    return boxes;
}

// The backup folder A keeps: a folder outside the data folder.
QString backupFolder()
{
    return QDir::tempPath();
}

class TidyMakingRecordTest : public AppTest {
protected:
    void TearDown() override
    {
        Kit::Script::begin();
        if (!App.UserName.isEmpty() && operationDB::VededDB.isOpen())
            App.Event_Close();
        AppTest::TearDown();
    }

    // The new book's making from A's day page as the File menu's command
    // runs it, cut short (as a kill would) once its settings are stored and
    // it is logged in, before its chart: the book holds what the making
    // wrote and nothing else, and is still marked.
    static void makingCutShort(bool dark)
    {
        std::optional<LookSwitch> look;
        if (dark)
            look.emplace(true);
        App.UserName = kOld;
        ASSERT_TRUE(App.LogIn());
        Kit::Script::begin();
        answerName(kNewName);
        bool failed = false;
        const QString fileName = App.DoAddUser(&failed);
        ASSERT_EQ(fileName, kNew);
        LeaveBook::Left left;
        ASSERT_TRUE(LeaveBook::Ready(QStringLiteral("新しい家計簿を作成しますか？"), App.KakeiboName, &left));
        LeaveBook::LogOut(&left);
        App.UserName = fileName;
        {
            const NewBook::MakingBook making;
            ASSERT_TRUE(NewBook::StoreFirstSettings());
            ASSERT_TRUE(App.LogIn());
        }
        ASSERT_TRUE(operationDB::IsUnfinishedBook(kNew));
        // As a kill leaves them: the windows' close would store more.
        const QString book = operationDB::KakeiboDBFile(kNew);
        const QString mark = operationDB::UnfinishedMarkPath(kNew);
        const QByteArray bookBytes = fileBytes(book);
        const QByteArray markBytes = fileBytes(mark);
        EXPECT_FALSE(QFileInfo::exists(book + QStringLiteral("-journal")));
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        closeAllWindows();
        operationDB::CloseKakeiboDB();
        operationDB::CloseAppDB();
        Kit::Script::begin();
        Kit::Script::end();
        for (const auto &[path, bytes] : {std::pair{book, bookBytes}, std::pair{mark, markBytes}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        resetApp();
    }
};

// Whatever the open book carried into the making (its backup folder, with
// the automatic backup off) and whichever appearance it ran in, the next
// start, in the light one, takes the book cut short out.
TEST_F(TidyMakingRecordTest, AMakingCutShortIsTidiedWhateverItCarried)
{
    struct Case {
        const char *what;
        bool folder;
        bool dark;
    };
    for (const Case &c : {Case{"a backup folder carried", true, false}, Case{"in the dark appearance", false, true},
                          Case{"both", true, true}}) {
        SCOPED_TRACE(c.what);
        QDir(dataPath(kNew)).removeRecursively();
        QDir(dataPath(kOld)).removeRecursively();
        QFile::remove(TomekariApp::GetAppPrefs());
        prepareA(c.folder ? backupFolder() : QString());
        makingCutShort(c.dark);
        // The start opens A, whatever the making noted of the book to open.
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = 1;
        App.SaveAppPrefs();
        QString opened;
        EXPECT_EQ(startAndEnd(&opened), QStringList{tidiedBox(kNewName)});
        EXPECT_EQ(opened, kOld);
        EXPECT_FALSE(QFileInfo::exists(dataPath(kNew)));
        EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|A|1|0")});
    }
}

// The mark as the build before the making's record read it, the name its
// tidy box says: the mark's first bytes as text, the file name where it
// holds none.
QString nameAsTheBuildBeforeReadsIt(const QString &fileName)
{
    QFile mark(operationDB::UnfinishedMarkPath(fileName));
    const QString name =
        mark.open(QIODevice::ReadOnly) ? QString::fromUtf8(mark.read(4 * TomekariApp::kLongestKakeiboName)) : QString();
    return name.isEmpty() ? fileName : name;
}

// A making cut short by this build, carrying a backup folder: the build
// before names the book by its name alone, and this one judges it by the
// record its making kept, and takes it out.
TEST_F(TidyMakingRecordTest, AMarkThisBuildMadeNamesTheBookAloneToTheBuildBefore)
{
    prepareA(backupFolder());
    makingCutShort(false);
    EXPECT_EQ(nameAsTheBuildBeforeReadsIt(kNew), kNewName);
    EXPECT_EQ(BookHoldings::LookInside(kNew).held, BookHoldings::Held::Nothing);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 1;
    App.SaveAppPrefs();
    EXPECT_EQ(startAndEnd(), QStringList{tidiedBox(kNewName)});
    EXPECT_FALSE(QFileInfo::exists(dataPath(kNew)));
}

// A book made by an earlier build: its settings are that build's making's
// (another version stamp), its mark the name alone. Nothing says it holds
// data, nor that it holds nothing: it is kept, listed and unmarked, with
// words that say why. With a record of that making in its mark it is judged
// by it and tidied; with an entry it holds data.
TEST_F(TidyMakingRecordTest, AnEarlierBuildsMakingIsJudgedByItsRecordOrKeptSaidAsUnjudged)
{
    const QString earlier = QStringLiteral("0300000012");
    enum class Mark { NameAlone, Recorded, NameAloneWithAnEntry };
    for (const Mark m : {Mark::NameAlone, Mark::Recorded, Mark::NameAloneWithAnEntry}) {
        SCOPED_TRACE(int(m));
        QDir(dataPath(kNew)).removeRecursively();
        QDir(dataPath(kOld)).removeRecursively();
        QFile::remove(TomekariApp::GetAppPrefs());
        prepareA(QString());
        addBook(2, kNewName, 2);
        ASSERT_TRUE(operationDB::OpenKakeiboDB(kNew));
        App.SavePrefKobetu(QStringLiteral("lstver"), earlier);
        if (m == Mark::NameAloneWithAnEntry) {
            QSqlQuery q(operationDB::VededDB);
            EXPECT_TRUE(q.exec(QStringLiteral(
                "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) VALUES (20240301, 4, 1, 800, 1, 1, 800, '昼食', "
                "1)")));
        }
        operationDB::CloseKakeiboDB();
        QHash<QString, QString> making = NewBook::MakingRecord();
        making.insert(QStringLiteral("lstver"), earlier);
        QFile f(operationDB::UnfinishedMarkPath(kNew));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(operationDB::UnfinishedMarkBytes(kNewName, m == Mark::Recorded ? &making : nullptr));
        f.close();
        resetApp();

        const QStringList boxes = startAndEnd();
        const bool kept = m != Mark::Recorded;
        EXPECT_EQ(boxes, QStringList{m == Mark::Recorded    ? tidiedBox(kNewName)
                                     : m == Mark::NameAlone ? unjudgedBox(kNewName)
                                                            : keptBox(kNewName)});
        EXPECT_EQ(QFileInfo::exists(operationDB::KakeiboDBFile(kNew)), kept);
        EXPECT_FALSE(operationDB::IsUnfinishedBook(kNew));
        EXPECT_EQ(bookRows().contains(QStringLiteral("Kakeibo_0002|新しい本|2|0")), kept);
    }
}

// Each setting the making writes, changed alone in a marked book that holds
// what the making wrote, keeps it: judged by the mark's record, it holds the
// user's set-up; by this build's making (a mark without a record), it cannot
// be judged. Unchanged, it holds nothing. The start keeps it with its words.
TEST_F(TidyMakingRecordTest, EverySettingTheMakingWritesChangedAloneKeepsTheBook)
{
    prepareA(QString());
    addBook(2, kNewName, 2);
    const QHash<QString, QString> making = NewBook::MakingRecord();
    const auto markWith = [](const QHash<QString, QString> *record) {
        QFile f(operationDB::UnfinishedMarkPath(kNew));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(operationDB::UnfinishedMarkBytes(kNewName, record));
    };
    QStringList keys = making.keys();
    keys.sort();
    ASSERT_GT(keys.size(), 100);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("every_key"));
        db.setDatabaseName(operationDB::KakeiboDBFile(kNew));
        ASSERT_TRUE(db.open());
        const auto set = [&db](const QString &key, const QString &value) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE Prefs SET PrefValue = ? WHERE PrefKey = ?"));
            q.addBindValue(value);
            q.addBindValue(key);
            return q.exec() && q.numRowsAffected() == 1;
        };
        for (const bool recorded : {true, false}) {
            SCOPED_TRACE(recorded ? "judged by the mark's record" : "a mark without a record");
            markWith(recorded ? &making : nullptr);
            EXPECT_EQ(BookHoldings::LookInside(kNew).held, BookHoldings::Held::Nothing);
            const BookHoldings::Held changed = recorded ? BookHoldings::Held::Stored : BookHoldings::Held::Unjudged;
            for (const QString &key : std::as_const(keys)) {
                SCOPED_TRACE(key.toStdString());
                ASSERT_TRUE(set(key, making.value(key) + QStringLiteral("9")));
                EXPECT_EQ(BookHoldings::LookInside(kNew).held, changed);
                ASSERT_TRUE(set(key, making.value(key)));
            }
            EXPECT_EQ(BookHoldings::LookInside(kNew).held, BookHoldings::Held::Nothing);
        }
        // One of them through the start.
        markWith(&making);
        ASSERT_TRUE(set(QStringLiteral("intDblClick"), making.value(QStringLiteral("intDblClick")) + u'9'));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("every_key"));
    EXPECT_EQ(startAndEnd(), QStringList{keptBox(kNewName)});
    EXPECT_FALSE(operationDB::IsUnfinishedBook(kNew));
    EXPECT_TRUE(bookRows().contains(QStringLiteral("Kakeibo_0002|新しい本|2|0")));
}

// A book made whole whose folder still holds its making's record, and the
// record's next copy, its mark gone, as a kill between the two removals
// leaves them: the start takes them away and touches nothing else (the
// book's file byte for byte as it was, a file of the user's beside it), and
// the book opens.
TEST_F(TidyMakingRecordTest, AFinishedBooksLeftoverRecordIsTakenAwayAtTheStart)
{
    prepareA(QString());
    addBook(2, kNewName, 2);
    const QString folder = dataPath(kNew);
    {
        // A file the user put beside the book.
        QFile f(QDir(folder).filePath(QStringLiteral("memo.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("memo");
    }
    const auto listing = [&folder] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u'|');
    };
    const QString entries = listing();
    const QString mark = operationDB::UnfinishedMarkPath(kNew);
    const QString record = operationDB::MakingRecordPath(kNew);
    const QString next = record + QStringLiteral(".next");
    {
        QFile f(mark);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(operationDB::UnfinishedMarkBytes(kNewName, nullptr));
    }
    QString reason;
    ASSERT_TRUE(operationDB::RecordMaking(kNew, NewBook::MakingRecord(), &reason)) << reason.toStdString();
    ASSERT_TRUE(QFile::copy(record, next));
    ASSERT_TRUE(QFile::remove(mark));
    const QString book = operationDB::KakeiboDBFile(kNew);
    const QByteArray bookBytes = fileBytes(book);
    const QStringList rows = bookRows();

    EXPECT_EQ(startAndEnd(), QStringList());
    EXPECT_EQ(listing(), entries);
    EXPECT_EQ(fileBytes(book), bookBytes);
    EXPECT_EQ(bookRows(), rows);
    App.AppKidouji = 1;
    App.AppKidouKakeiboID = 2;
    App.SaveAppPrefs();
    QString opened;
    EXPECT_EQ(startAndEnd(&opened), QStringList());
    EXPECT_EQ(opened, kNew);
}

// The making from the File menu, from A with its backup folder, in the dark
// appearance, killed at each of its writes: the next start, in the light
// appearance, opens A, and says at most that it took the book cut short
// out; never that it kept one.
void prepareAWithABackupFolder(const QString &)
{
    prepareA(backupFolder());
}

KILL_SWEEP_COMMAND(NewBookInTheDarkCarryingABackupFolder)
{
    const LookSwitch dark(true);
    App.UserName = kOld;
    ASSERT_TRUE(App.LogIn());
    Kit::Script::begin();
    Fixture::answerName(kNewName);
    Platform::scriptedQuestionAnswers() = {2};
    KillSweep::StartCounting();
    EXPECT_TRUE(App._MNewKakeibo_Action());
    EXPECT_EQ(App.UserName, kNew);
}

::testing::AssertionResult startsTidied(bool complete)
{
    QString opened;
    const QStringList boxes = startAndEnd(&opened);
    if (opened != kOld)
        return ::testing::AssertionFailure() << "opened " << opened.toStdString();
    const QStringList allowed = complete ? QStringList() : QStringList{tidiedBox(kNewName)};
    if (!boxes.isEmpty() && boxes != allowed)
        return ::testing::AssertionFailure() << "boxes: " << boxes.join(u'|').toStdString();
    if (operationDB::IsUnfinishedBook(kNew))
        return ::testing::AssertionFailure() << "the new book is still marked";
    if (complete && !Fixture::bookRows().contains(QStringLiteral("Kakeibo_0002|新しい本|2|0")))
        return ::testing::AssertionFailure() << "the new book is not listed";
    return ::testing::AssertionSuccess();
}

TEST_F(TidyMakingRecordTest, ANewBookFromTheMenuKilledAnywhereIsTidiedWhateverItCarried)
{
    KillSweep::Command c;
    c.name = "NewBookInTheDarkCarryingABackupFolder";
    c.prepare = prepareAWithABackupFolder;
    c.afterKill = [](const QString &, int) { return startsTidied(false); };
    c.afterComplete = [](const QString &) { return startsTidied(true); };
    EXPECT_TRUE(KillSweep::Sweep(c));
}

} // namespace

// A listed book whose file was taken away, emptied or replaced by a file that
// holds no book: the start, the switch and the book management window say so
// once, naming the book, with the way on; nothing is made at its path or in
// its folder, the book stays listed, and the chooser or the book open before
// is still there. A book of which nothing is left leaves the list, or hides,
// as the user asks in the book management window.
#include "AppFixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlDatabase>
#include <functional>

#include "app/KakeiboKanriWindow.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "FormLookFiles.h"
#include "support/ListedCells.h"
#include "support/OtherProgramsFile.h"
#include "support/PrintQString.h"
#include "support/StepAtOpen.h"
#include "ui/kit/ListBox.h"

namespace {

const QString kBook = QStringLiteral("Kakeibo_0002");
const QString kOther = QStringLiteral("Kakeibo_0001");

// The way on every such box gives.
const QString kRestore =
    QStringLiteral("家計簿のウインドウの「ファイル」→「読み込み」→「バックアップ復元…」で最後のバックアップから新しい家"
                   "計簿を作り、続いて"
                   "出る家計簿の選択画面でその家計簿を開いてください（家計簿のウインドウがないときは、先に家計簿の選択"
                   "画面でほかの家計簿を開くか、ほかに家計簿がなければ「家計簿作成」で作って開いてください）。");

// What is put at the book's path in place of its book.
struct Spoil {
    std::string name;
    // The first line of the box.
    QString said;
    std::function<void(const QString &file)> apply;
    // Nothing of the book is left at its place: no password to ask.
    bool gone = false;
};

void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Statements run on the file as it is.
void runOn(const QString &file, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spoil"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const QString &sql : statements)
            ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("spoil"));
}

const std::vector<Spoil> &spoils()
{
    static const std::vector<Spoil> list = [] {
        const QString notABook = QStringLiteral("家計簿「本」のファイルは家計簿のファイルではありません。");
        std::vector<Spoil> out{
            {"file removed", QStringLiteral("家計簿「本」のファイルが見つかりません。"),
             [](const QString &file) { ASSERT_TRUE(QFile::remove(file)); }, true},
            {"folder removed", QStringLiteral("家計簿「本」のファイルが見つかりません。"),
             [](const QString &file) { ASSERT_TRUE(QFileInfo(file).dir().removeRecursively()); }, true},
            {"file of 0 bytes", QStringLiteral("家計簿「本」のファイルは中身が空で、家計簿のファイルではありません。"),
             [](const QString &file) { writeFile(file, QByteArray()); }},
            {"file of random bytes", notABook,
             [](const QString &file) {
                 QByteArray bytes(8192, '\0');
                 for (int i = 0; i < bytes.size(); ++i)
                     bytes[i] = char((i * 131 + 17) % 251);
                 writeFile(file, bytes);
             }},
            {"SQLite file of another kind", notABook,
             [](const QString &file) {
                 OtherProgramsFile::Write(file, QStringLiteral("CREATE TABLE Photos (ID INTEGER, Name TEXT)"));
             }},
            // Every table a book holds, but the diary is another program's.
            {"book tables with a diary of other columns", notABook,
             [](const QString &file) {
                 runOn(file, {QStringLiteral("DROP TABLE Diary"),
                              QStringLiteral("CREATE TABLE Diary (id INTEGER PRIMARY KEY, body TEXT)")});
             }},
            // A book's settings table alone, with a book's columns: no book.
            {"a book's settings table alone", notABook,
             [](const QString &file) {
                 QFile::remove(file);
                 runOn(file, {QStringLiteral("CREATE TABLE Prefs (ID INTEGER, PrefKey TEXT, PrefValue TEXT, "
                                             "PRIMARY KEY(ID))"),
                              QStringLiteral("INSERT INTO Prefs VALUES (1, 'KakeiboName', 'その人のデータ')")});
             }},
            // A book's table under its name in other letters, or a view
            // under a book table's name: no book either.
            {"book tables with the diary named in small letters", notABook,
             [](const QString &file) {
                 runOn(file, {QStringLiteral("ALTER TABLE Diary RENAME TO DiaryOld"),
                              QStringLiteral("ALTER TABLE DiaryOld RENAME TO diary")});
             }},
            {"book tables with a view named Diary", notABook,
             [](const QString &file) {
                 runOn(file, {QStringLiteral("DROP TABLE Diary"),
                              QStringLiteral("CREATE VIEW Diary AS SELECT Hiduke, Nikki, TuikaNitiji, SyuseiNitiji "
                                             "FROM (SELECT 1 AS Hiduke, '' AS Nikki, '' AS TuikaNitiji, '' AS "
                                             "SyuseiNitiji)")});
             }},
            // Another program's file in WAL mode, its last changes still in
            // its log beside it, or merged.
            {"another program's WAL-mode file with its -wal", notABook,
             [](const QString &file) { FormLookFiles::WriteWal(file, OtherProgramsFile::Tables().at(2), true); }},
            {"another program's WAL-mode file, its log merged", notABook,
             [](const QString &file) { FormLookFiles::WriteWal(file, OtherProgramsFile::Tables().at(2), false); }},
        };
        // Another program's file with one table named as one of a book's.
        for (const QString &table : OtherProgramsFile::Tables())
            out.push_back({"another program's " + table.section(u' ', 2, 2).toStdString(), notABook,
                           [table](const QString &file) { OtherProgramsFile::Write(file, table); }});
        return out;
    }();
    return list;
}

class MissingBookFileTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("前の本"), 1);
        addBook(2, QStringLiteral("本"), 2);
        ASSERT_TRUE(QFile::copy(file(), pristine()));
        Kit::windows();
    }
    void TearDown() override
    {
        if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
            w->CancelBtn->click();
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        AppTest::TearDown();
    }

    static QString file() { return operationDB::KakeiboDBFile(kBook); }
    QString pristine() const { return QDir(root()).filePath(QStringLiteral("pristine.sqlite")); }

    // The book whole again, then spoiled so; what the data folder holds then.
    QStringList spoiled(const Spoil &s) const
    {
        if (const QString folder = QFileInfo(file()).absolutePath(); QFileInfo(folder).isSymLink())
            QFile::remove(folder);
        QDir().mkpath(QFileInfo(file()).absolutePath());
        for (const char *side : {"", "-wal", "-shm", "-journal"})
            QFile::remove(file() + QLatin1String(side));
        EXPECT_TRUE(QFile::copy(pristine(), file()));
        s.apply(file());
        return entries();
    }

    // The box said for the spoil.
    static QString said(const Spoil &s)
    {
        return s.said + QStringLiteral("\n家計簿のファイルを元の場所（") + QDir::toNativeSeparators(file()) +
               QStringLiteral("）に戻してから開き直すか、バックアップから復元してください。\n") + kRestore;
    }

    // A file's bytes, as their digest.
    static QString contentOf(const QFileInfo &info)
    {
        QFile f(info.filePath());
        if (!info.isFile() || !f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    }

    // Every entry of the data folder but the list of books (which the start
    // writes its opening to), with its kind, size and time of change: what
    // an open would make, change or write beside the book shows here.
    static QStringList entries()
    {
        QStringList found;
        const QDir data(TomekariApp::GetTomekariFolder());
        QDirIterator it(data.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString path = data.relativeFilePath(info.filePath());
            if (path.startsWith(QLatin1String("TomekariPrefs")) || path.startsWith(QLatin1String("Kakeibo_0001")))
                continue;
            found << path + u'|' + (info.isDir() ? QStringLiteral("dir") : QString::number(info.size())) + u'|' +
                         QString::number(info.lastModified().toMSecsSinceEpoch()) + u'|' + contentOf(info);
        }
        found.sort();
        return found;
    }

    // The boxes shown, as "message|explanation|way back", the record cleared.
    static QStringList boxes()
    {
        QCoreApplication::processEvents();
        QStringList shown;
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            shown << m.message + u'|' + m.explanation + u'|' + m.wayBack;
        Platform::recordedMessages().clear();
        return shown;
    }

    // The book stays in the list as it was.
    static void stillListed(int hidden = 0)
    {
        EXPECT_EQ(bookRows(), (QStringList{QStringLiteral("Kakeibo_0001|前の本|1|0"),
                                           QStringLiteral("Kakeibo_0002|本|2|") + QString::number(hidden)}));
    }
    // The book's row again, after it was deleted.
    static void relist()
    {
        operationDB::OpenAppDB();
        QSqlQuery q(operationDB::AppDB);
        EXPECT_TRUE(
            q.exec(QStringLiteral("INSERT OR IGNORE INTO KakeiboList (KakeiboID, KakeiboFileName, KakeiboName, "
                                  "KakeiboJunban, KakeiboTuikaNitiji, KakeiboSakujoFrag, KakeiboMemo) VALUES (2, "
                                  "'Kakeibo_0002', '本', 2, '20240101090000', 0, '')")));
        q.finish();
        operationDB::CloseAppDB();
    }
    static void hide(int hidden)
    {
        operationDB::OpenAppDB();
        QSqlQuery q(operationDB::AppDB);
        q.prepare(QStringLiteral("UPDATE KakeiboList SET KakeiboSakujoFrag = ? WHERE KakeiboFileName = ?"));
        q.addBindValue(hidden);
        q.addBindValue(kBook);
        EXPECT_TRUE(q.exec());
        q.finish();
        operationDB::CloseAppDB();
    }
};

// At the start the book is said once and the chooser comes up, listing it
// still; the other book chosen there opens.
TEST_F(MissingBookFileTest, AtTheStartTheBookIsSaidOnceAndTheChooserComesUp)
{
    for (const Spoil &s : spoils()) {
        SCOPED_TRACE(s.name);
        const QStringList before = spoiled(s);
        App.AppKidouji = 1;
        App.AppKidouKakeiboID = 2;
        App.SaveAppPrefs();
        resetApp();
        Platform::recordedMessages().clear();

        int chooserShown = 0;
        Kit::Script::push([&chooserShown](QDialog &d) {
            auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (!w) {
                d.reject();
                return d.result();
            }
            ++chooserShown;
            // The book is still offered.
            EXPECT_EQ(w->SelectListBox->ListCount(), 2);
            selectRowWith(w->SelectListBox, 2, kOther);
            w->OKBtn->click();
            return d.result();
        });
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        EXPECT_EQ(boxes(), QStringList{said(s) + QStringLiteral("||")});
        EXPECT_EQ(chooserShown, 1);
        EXPECT_EQ(App.UserName, kOther);
        EXPECT_NE(MainWindow::current(), nullptr);
        App.Event_Close();
        closeAllWindows();
        EXPECT_EQ(entries(), before);
        stillListed();
        resetApp();
        Platform::recordedMessages().clear();
    }
}

// At a switch, from the book menu or the chooser, the book is said once
// and the book open before stays open on its window.
TEST_F(MissingBookFileTest, AtASwitchTheBookIsSaidOnceAndTheBookOpenBeforeStays)
{
    App.UserName = kOther;
    ASSERT_TRUE(App.LogIn());
    Platform::recordedMessages().clear();
    for (const Spoil &s : spoils()) {
        for (const bool fromChooser : {false, true}) {
            SCOPED_TRACE(s.name + (fromChooser ? ", from the chooser" : ", from the menu"));
            const QStringList before = spoiled(s);
            int chooserShown = 0;
            if (fromChooser) {
                // The book chosen, then (said) the chooser again, left.
                Kit::Script::push([&chooserShown](QDialog &d) {
                    auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
                    EXPECT_NE(w, nullptr);
                    ++chooserShown;
                    selectRowWith(w ? w->SelectListBox : nullptr, 2, kBook);
                    if (w)
                        w->OKBtn->click();
                    return d.result();
                });
                Kit::Script::push([&chooserShown](QDialog &d) {
                    auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
                    EXPECT_NE(w, nullptr);
                    ++chooserShown;
                    if (w)
                        w->CancelBtn->click();
                    return d.result();
                });
                App.ChangeKakeibo(QString());
                EXPECT_EQ(chooserShown, 2);
            } else {
                App.ChangeKakeibo(kBook);
            }
            EXPECT_EQ(boxes(), QStringList{said(s) + QStringLiteral("||")});
            EXPECT_EQ(App.UserName, kOther);
            EXPECT_EQ(App.KakeiboName, QStringLiteral("前の本"));
            EXPECT_TRUE(operationDB::VededDB.isOpen());
            EXPECT_EQ(operationDB::VededDB.databaseName(), operationDB::KakeiboDBFile(kOther));
            ASSERT_NE(MainWindow::current(), nullptr);
            EXPECT_TRUE(MainWindow::current()->isVisible());
            EXPECT_EQ(entries(), before);
            stillListed();
        }
    }
}

// The book management window's commands on the book: 非表示, リストに表示
// and 完全に削除, with the flag each is offered at and the answer to the
// delete's question.
struct ManagementCommand {
    const char *name;
    QPushButton *KakeiboKanriWindow::*button;
    int hidden;
    QList<qint64> answers;
};
const ManagementCommand kManagementCommands[] = {
    {"非表示", &KakeiboKanriWindow::deleteBtn, 0, {}},
    {"リストに表示", &KakeiboKanriWindow::hukugenBtn, 1, {}},
    {"完全に削除", &KakeiboKanriWindow::delPermBtn, 1, {1}},
};

// The command given on the book's row in the book management window.
void giveInManagement(const ManagementCommand &c)
{
    Platform::scriptedQuestionAnswers() = c.answers;
    Platform::trashedPaths().clear();
    const auto button = c.button;
    Kit::Script::push([button](QDialog &d) {
        auto *w = qobject_cast<KakeiboKanriWindow *>(&d);
        EXPECT_NE(w, nullptr) << d.metaObject()->className();
        if (!w) {
            d.reject();
            return d.result();
        }
        selectRowWith(w->SelectListBox, 2, kBook);
        (w->*button)->click();
        QCoreApplication::processEvents();
        w->CancelBtn->click();
        return d.result();
    });
    App._MKakeiboKanri_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// In the book management window, hiding, showing again or deleting a book
// of which something is left at its place (whose password is checked first,
// and cannot be) is said once and does not happen: the book stays listed as
// it was, nothing goes to the trash, nothing is made at its path. A folder
// that is a link leading nowhere (a drive not mounted) is such a book.
TEST_F(MissingBookFileTest, InTheBookManagementWindowTheBookIsSaidOnceAndNothingHappens)
{
    App.UserName = kOther;
    ASSERT_TRUE(App.LogIn());
    Platform::recordedMessages().clear();
    std::vector<Spoil> left;
    for (const Spoil &s : spoils())
        if (!s.gone)
            left.push_back(s);
    left.push_back(Spoil{"folder a link that leads nowhere", QStringLiteral("家計簿「本」のファイルが見つかりません。"),
                         [](const QString &file) {
                             const QString folder = QFileInfo(file).absolutePath();
                             ASSERT_TRUE(QDir(folder).removeRecursively());
                             ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent-drive/Kakeibo_0002"), folder));
                         }});
    for (const Spoil &s : left) {
        for (const ManagementCommand &c : kManagementCommands) {
            SCOPED_TRACE(s.name + ", " + c.name);
            hide(c.hidden);
            const QStringList before = spoiled(s);
            giveInManagement(c);
            EXPECT_EQ(boxes(), QStringList{said(s) + QStringLiteral("||")});
            EXPECT_TRUE(Platform::scriptedQuestionAnswers().isEmpty());
            Platform::scriptedQuestionAnswers().clear();
            EXPECT_TRUE(Platform::trashedPaths().isEmpty());
            EXPECT_EQ(entries(), before);
            stillListed(c.hidden);
            EXPECT_EQ(App.UserName, kOther);
            EXPECT_TRUE(operationDB::VededDB.isOpen());
            EXPECT_EQ(operationDB::VededDB.databaseName(), operationDB::KakeiboDBFile(kOther));
        }
    }
}

// A book whose file or whole folder the user deleted has no password left
// to ask: 非表示 and リストに表示 do what they say, and 完全に削除 takes the
// row out and nothing but what the book held (an empty folder; another file
// left in the folder stays, said). The open book stays open throughout.
TEST_F(MissingBookFileTest, InTheBookManagementWindowABookOfWhichNothingIsLeftGoesAsAsked)
{
    App.UserName = kOther;
    ASSERT_TRUE(App.LogIn());
    Platform::recordedMessages().clear();
    const QString kept = QStringLiteral("Kakeibo_0002/メモ.txt");
    std::vector<Spoil> gone;
    for (const Spoil &s : spoils())
        if (s.gone)
            gone.push_back(s);
    gone.push_back(Spoil{"file removed, another file left in its folder", QString(),
                         [](const QString &file) {
                             ASSERT_TRUE(QFile::remove(file));
                             writeFile(QFileInfo(file).dir().filePath(QStringLiteral("メモ.txt")), "memo");
                         },
                         true});
    for (size_t i = 0; i < gone.size(); ++i) {
        const Spoil &s = gone[i];
        const bool keepsAFile = i == gone.size() - 1;
        for (const ManagementCommand &c : kManagementCommands) {
            SCOPED_TRACE(std::string(s.name) + ", " + c.name);
            const bool deleting = c.answers == QList<qint64>{1};
            hide(c.hidden);
            const QStringList before = spoiled(s);
            giveInManagement(c);
            QStringList said;
            if (c.hidden == 0)
                said << QStringLiteral("家計簿「本」は、家計簿リストに表示されなくなりました。||");
            else if (deleting && keepsAFile)
                said << QStringLiteral(
                    "家計簿「本」を家計簿リストから削除しました。家計簿のファイルがないため、フォルダ「"
                    "Kakeibo_0002」にあるほかのファイルはそのまま残しました。||");
            else if (deleting)
                said << QStringLiteral("「本」を削除しました。||");
            EXPECT_EQ(boxes(), said);
            EXPECT_TRUE(Platform::scriptedQuestionAnswers().isEmpty());
            Platform::scriptedQuestionAnswers().clear();
            EXPECT_TRUE(Platform::trashedPaths().isEmpty());
            if (!deleting) {
                EXPECT_EQ(entries(), before);
                stillListed(1 - c.hidden);
            } else {
                QStringList left;
                for (const QString &e : entries())
                    left << e.section(u'|', 0, 0);
                left.sort();
                const QStringList stays =
                    keepsAFile ? QStringList{QStringLiteral("Kakeibo_0002"), kept} : QStringList{};
                EXPECT_EQ(left, stays);
                EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|前の本|1|0")});
                relist();
            }
            EXPECT_EQ(App.UserName, kOther);
            EXPECT_TRUE(operationDB::VededDB.isOpen());
            EXPECT_EQ(operationDB::VededDB.databaseName(), operationDB::KakeiboDBFile(kOther));
        }
    }
}

// The book's file taken away between the look at its path and the open of
// its password's look: nothing is made there, the book is said once as not
// found, and the command does not happen.
TEST_F(MissingBookFileTest, ABookTakenAwayAtTheOpenOfItsLookIsNeverMadeThere)
{
    App.UserName = kOther;
    ASSERT_TRUE(App.LogIn());
    Platform::recordedMessages().clear();
    for (const ManagementCommand &c : kManagementCommands) {
        SCOPED_TRACE(c.name);
        hide(c.hidden);
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile::remove(file());
        ASSERT_TRUE(QFile::copy(pristine(), file()));
        const QString away = QDir(root()).filePath(QStringLiteral("away.sqlite"));
        QFile::remove(away);
        {
            StepAtOpen between(file(), [away] { ASSERT_TRUE(QFile::rename(file(), away)); });
            giveInManagement(c);
            EXPECT_TRUE(StepAtOpen::stepped());
        }
        EXPECT_EQ(boxes(), QStringList{said(spoils()[0]) + QStringLiteral("||")});
        Platform::scriptedQuestionAnswers().clear();
        EXPECT_FALSE(QFileInfo::exists(file()));
        EXPECT_TRUE(Platform::trashedPaths().isEmpty());
        stillListed(c.hidden);
        EXPECT_EQ(operationDB::VededDB.databaseName(), operationDB::KakeiboDBFile(kOther));
    }
}

} // namespace

// A listed book whose file was taken away, emptied or replaced by a file that
// holds no book: the start, the switch and the book management window say so
// once, naming the book, with the way on; nothing is made at its path or in
// its folder, the book stays listed, and the chooser or the book open before
// is still there.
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
#include "support/ListedCells.h"
#include "support/OtherProgramsFile.h"
#include "support/PrintQString.h"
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
             [](const QString &file) { ASSERT_TRUE(QFile::remove(file)); }},
            {"folder removed", QStringLiteral("家計簿「本」のファイルが見つかりません。"),
             [](const QString &file) { ASSERT_TRUE(QFileInfo(file).dir().removeRecursively()); }},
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
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile::remove(file());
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

// In the book management window, hiding, showing again or deleting the book
// (whose password is checked first) is said once and does not happen: the
// book stays listed as it was, nothing goes to the trash, nothing is made at
// its path.
TEST_F(MissingBookFileTest, InTheBookManagementWindowTheBookIsSaidOnceAndNothingHappens)
{
    App.UserName = kOther;
    ASSERT_TRUE(App.LogIn());
    Platform::recordedMessages().clear();
    const struct {
        const char *name;
        QPushButton *KakeiboKanriWindow::*button;
        int hidden;
        QList<qint64> answers;
    } commands[] = {
        {"非表示", &KakeiboKanriWindow::deleteBtn, 0, {}},
        {"リストに表示", &KakeiboKanriWindow::hukugenBtn, 1, {}},
        {"完全に削除", &KakeiboKanriWindow::delPermBtn, 1, {1}},
    };
    for (const Spoil &s : spoils()) {
        for (const auto &c : commands) {
            SCOPED_TRACE(s.name + ", " + c.name);
            hide(c.hidden);
            const QStringList before = spoiled(s);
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

} // namespace

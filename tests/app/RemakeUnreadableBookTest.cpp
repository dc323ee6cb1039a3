// A list of books made anew while one book's file cannot be read (the system
// refuses the look at it: no permission, an I/O error; or its reads fail):
// 一覧を作り直す in the chooser, and the start that finds its list damaged,
// list every book, the unreadable one under the old list's name, and say in
// their one box why that file could not be read and what the user can do;
// every book stays reachable.
#include "AppFixture.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "DamagedList.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "platform/SystemError.h"
#include "support/FailingReads.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "ui/kit/ListBox.h"

namespace {

// The look at a book's path, refusing the one path with an error as the
// system does for a file in a folder this user may not enter, or on a disk
// that fails.
struct Refused {
    std::string path;
    int error = 0;
};

Refused &refused()
{
    static Refused r;
    return r;
}

int lookRefusing(const char *path, struct stat *st)
{
    if (refused().path == path) {
        errno = refused().error;
        return -1;
    }
    return ::stat(path, st);
}

class RemakeUnreadableBookTest : public AppTest {
protected:
    void TearDown() override
    {
        disarm();
        AppTest::TearDown();
    }

    static QString second() { return operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")); }

    // How the second book's file cannot be read.
    enum class Fault { NoPermission, IoError, ReadsFail };
    static void arm(Fault fault)
    {
        if (fault == Fault::ReadsFail) {
            EXPECT_TRUE(FailingReads::ArmFile(second(), 1, true));
            return;
        }
        refused() = Refused{QFile::encodeName(second()).toStdString(), fault == Fault::IoError ? EIO : EACCES};
        operationDB::SetPathLook(&lookRefusing);
    }
    static void disarm()
    {
        FailingReads::Disarm();
        operationDB::SetPathLook(nullptr);
        refused() = Refused{};
    }
    static QString reasonOf(Fault fault)
    {
        switch (fault) {
        case Fault::NoPermission:
            return Platform::SystemErrorText(EACCES);
        case Fault::IoError:
            return Platform::SystemErrorText(EIO);
        case Fault::ReadsFail:
            break;
        }
        return QStringLiteral("ファイルの中身を、書き換えずに確かめることができませんでした。");
    }

    // The one box of a list made anew with the second book unreadable.
    static void expectSaid(const QStringList &said, Fault fault)
    {
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        const QString &box = said[0];
        EXPECT_TRUE(box.contains(HanyoMessageModule::ListRemadeWords() +
                                 QStringLiteral("。データフォルダにある家計簿は、すべて一覧に戻しました（2冊）。")))
            << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("次の家計簿は、ファイルを読めなかったため、元の一覧にあった名前")))
            << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("ファイルの読み取りの許可を戻す"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("\n「Kakeibo_0002」（家計簿「二冊目」）：") + reasonOf(fault)))
            << box.toStdString();
        // No advice that cannot help, no open's failure without its reason.
        EXPECT_FALSE(box.contains(QStringLiteral("ディスクの空き"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("作り直せませんでした"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("データベースのファイルを開けませんでした"))) << box.toStdString();
    }

    static QStringList listedNames(SelectKakeiboWindow *w)
    {
        QStringList out;
        for (int r = 0; w->SelectListBox->isVisibleTo(w) && r < w->SelectListBox->ListCount(); ++r)
            out << w->SelectListBox->Cell(r, 2) + u':' + w->SelectListBox->Cell(r, 3).trimmed();
        return out;
    }

    static SelectKakeiboWindow *chooser(QDialog &d)
    {
        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
        EXPECT_NE(w, nullptr) << d.metaObject()->className();
        if (!w)
            d.reject();
        return w;
    }

    static inline const QStringList kBoth{QStringLiteral("Kakeibo_0001:一冊目"), QStringLiteral("Kakeibo_0002:二冊目")};
    static inline const Fault kFaults[] = {Fault::NoPermission, Fault::IoError, Fault::ReadsFail};
};

// 一覧を作り直す in the start's chooser over a damaged list, the second
// book's file unreadable: both books listed, the second under the old list's
// name, the box saying why; once its file can be read again, it opens.
TEST_F(RemakeUnreadableBookTest, ARemakeListsABookItCannotReadUnderItsNameSayingWhy)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    const QByteArray list = DamagedList::Damage();
    for (const Fault fault : kFaults) {
        SCOPED_TRACE(reasonOf(fault).toStdString());
        DamagedList::PutBack(list);
        resetApp();
        Kit::Script::begin();
        ShownBoxes::thisTurn();
        QStringList said, books;
        Kit::Script::push([&](QDialog &d) {
            auto *w = chooser(d);
            if (!w)
                return d.result();
            ShownBoxes::thisTurn();
            arm(fault);
            w->RemakeBtn->click();
            disarm();
            said = ShownBoxes::thisTurn();
            books = listedNames(w);
            selectRowWith(w->SelectListBox, 2, QStringLiteral("Kakeibo_0002"));
            w->OKBtn->click();
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Running);
        ASSERT_NO_FATAL_FAILURE(expectSaid(said, fault));
        EXPECT_EQ(books, kBoth);
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
        EXPECT_TRUE(ShownBoxes::thisTurn().isEmpty());
        endSession();
    }
}

// A start whose list is no database any more makes it anew by itself, the
// second book's file unreadable all the while: the start goes on to the
// chooser, which offers both books, and the first opens.
TEST_F(RemakeUnreadableBookTest, AStartWithADamagedListReachesTheChooserAndItsBooks)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    // Each book keeps its name in its own settings too.
    for (const auto &[file, name] : {std::pair{QStringLiteral("Kakeibo_0001"), QStringLiteral("一冊目")},
                                     std::pair{QStringLiteral("Kakeibo_0002"), QStringLiteral("二冊目")}}) {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(file));
        App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), name);
        operationDB::CloseKakeiboDB();
    }
    for (const Fault fault : kFaults) {
        SCOPED_TRACE(reasonOf(fault).toStdString());
        // No row of the list can be read: the first book is named by its own
        // settings, the second, whose file cannot be read, by its folder.
        {
            const QDir data(dataPath(QString()));
            for (const QString &f : data.entryList({QStringLiteral("TomekariPrefs.sqlite*")}, QDir::Files))
                ASSERT_TRUE(QFile::remove(data.filePath(f)));
            QFile f(TomekariApp::GetAppPrefs());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("this is no list of books, just bytes ").repeated(100));
        }
        resetApp();
        Kit::Script::begin();
        ShownBoxes::thisTurn();
        arm(fault);
        QStringList books;
        Kit::Script::push([&](QDialog &d) {
            auto *w = chooser(d);
            if (!w)
                return d.result();
            books = listedNames(w);
            selectRowWith(w->SelectListBox, 2, QStringLiteral("Kakeibo_0001"));
            w->OKBtn->click();
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Running);
        disarm();
        const QStringList said = ShownBoxes::thisTurn();
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("終了します"))) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("\n「Kakeibo_0002」：") + reasonOf(fault)))
            << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("ディスクの空き"))) << said[0].toStdString();
        EXPECT_EQ(books,
                  (QStringList{QStringLiteral("Kakeibo_0001:一冊目"), QStringLiteral("Kakeibo_0002:Kakeibo_0002")}));
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
        endSession();
    }
}

// The junk of a list that is no database any more: a start makes it anew
// by itself, without a row of the old list to name a book.
void breakList()
{
    const QDir data(TomekariApp::GetTomekariFolder());
    for (const QString &f : data.entryList({QStringLiteral("TomekariPrefs.sqlite*")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(data.filePath(f)));
    QFile f(TomekariApp::GetAppPrefs());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("this is no list of books, just bytes ").repeated(100));
}

// The name a start's list made anew gives a book it could not read (its
// folder's) is the list's, never the book's: the book opened from the
// chooser once it can be read keeps its own name, and the next list made
// anew gives that name back, as the box of the first said.
TEST_F(RemakeUnreadableBookTest, ABookListedUnderItsFolderKeepsItsOwnNameOnceOpened)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    for (const auto &[file, name] : {std::pair{QStringLiteral("Kakeibo_0001"), QStringLiteral("一冊目")},
                                     std::pair{QStringLiteral("Kakeibo_0002"), QStringLiteral("二冊目")}}) {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(file));
        App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), name);
        operationDB::CloseKakeiboDB();
    }
    const QString named = QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'KakeiboName'");
    ASSERT_NO_FATAL_FAILURE(breakList());
    resetApp();
    Kit::Script::begin();
    arm(Fault::NoPermission);
    QStringList books;
    // The user makes the file readable and opens the book from the chooser.
    Kit::Script::push([&](QDialog &d) {
        auto *w = chooser(d);
        if (!w)
            return d.result();
        disarm();
        books = listedNames(w);
        selectRowWith(w->SelectListBox, 2, QStringLiteral("Kakeibo_0002"));
        w->OKBtn->click();
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
    disarm();
    EXPECT_EQ(books, (QStringList{QStringLiteral("Kakeibo_0001:一冊目"), QStringLiteral("Kakeibo_0002:Kakeibo_0002")}));
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    endSession();
    EXPECT_EQ(valueIn(second(), named), QStringLiteral("二冊目"));

    ASSERT_NO_FATAL_FAILURE(breakList());
    resetApp();
    Kit::Script::begin();
    ShownBoxes::thisTurn();
    books.clear();
    Kit::Script::push([&](QDialog &d) {
        auto *w = chooser(d);
        if (!w)
            return d.result();
        books = listedNames(w);
        selectRowWith(w->SelectListBox, 2, QStringLiteral("Kakeibo_0001"));
        w->OKBtn->click();
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(books, kBoth);
    endSession();
    EXPECT_EQ(valueIn(second(), named), QStringLiteral("二冊目"));
}

// 一覧を作り直す with the unreadable book first, or between two that can be
// read: the remake goes on past it, every book listed and counted.
TEST_F(RemakeUnreadableBookTest, ARemakeGoesOnPastAnUnreadableBookWhereverItIs)
{
    addBook(1, QStringLiteral("一冊目"), 1);
    addBook(2, QStringLiteral("二冊目"), 2);
    addBook(401, QStringLiteral("三冊目"), 3); // after the rows the damage adds
    for (const auto &[file, name] : {std::pair{QStringLiteral("Kakeibo_0001"), QStringLiteral("一冊目")},
                                     std::pair{QStringLiteral("Kakeibo_0002"), QStringLiteral("二冊目")},
                                     std::pair{QStringLiteral("Kakeibo_0401"), QStringLiteral("三冊目")}}) {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(file));
        App.SavePrefKobetu(QString::fromLatin1(operationDB::KakeiboNamePrefKey), name);
        operationDB::CloseKakeiboDB();
    }
    const QByteArray list = DamagedList::Damage();
    const QStringList all{QStringLiteral("Kakeibo_0001:一冊目"), QStringLiteral("Kakeibo_0002:二冊目"),
                          QStringLiteral("Kakeibo_0401:三冊目")};
    for (const QString folder : {QStringLiteral("Kakeibo_0001"), QStringLiteral("Kakeibo_0002")}) {
        SCOPED_TRACE(folder.toStdString());
        DamagedList::PutBack(list);
        resetApp();
        Kit::Script::begin();
        ShownBoxes::thisTurn();
        QStringList said, books;
        Kit::Script::push([&](QDialog &d) {
            auto *w = chooser(d);
            if (!w)
                return d.result();
            ShownBoxes::thisTurn();
            refused() = Refused{QFile::encodeName(operationDB::KakeiboDBFile(folder)).toStdString(), EACCES};
            operationDB::SetPathLook(&lookRefusing);
            w->RemakeBtn->click();
            disarm();
            said = ShownBoxes::thisTurn();
            books = listedNames(w);
            selectRowWith(w->SelectListBox, 2, QStringLiteral("Kakeibo_0401"));
            w->OKBtn->click();
            return d.result();
        });
        EXPECT_EQ(Startup::start(), Startup::Status::Running);
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("データフォルダにある家計簿は、すべて一覧に戻しました（3冊）。")))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("\n「") + folder + QStringLiteral("」（家計簿「")))
            << said[0].toStdString();
        EXPECT_EQ(books, all);
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0401"));
        endSession();
    }
}

} // namespace

// A first start beside the previous version's data folder: the confirmation,
// the migrated books in the book list, a failed run that leaves nothing
// behind, and a migrated password that opens its book.
#include <QDirIterator>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/PassDialog.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "io/BinaryReader.h"
#include "migration/Migration.h"
#include "platform/Folders.h"
#include "support/PrintQString.h"
#include "ui/kit/ListBox.h"

namespace {

QByteArray text(const QString &s)
{
    QByteArray out;
    IoFiles::appendPString(out, s);
    return out;
}

class MigrationStartTest : public AppTest {
protected:
    static QString oldData() { return TomekariApp::GetTomekari2Folder(); }
    static void put(const QString &rel, const QByteArray &bytes)
    {
        const QString path = QDir(oldData()).filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every file of the old tree with its bytes.
    static QMap<QString, QByteArray> snapshot()
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(oldData(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out.insert(path, f.readAll());
        }
        return out;
    }
    static QStringList besideTheDataFolder()
    {
        return QDir(Platform::applicationDataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // The book chooser opens after the migration; pick the row of name.
    static void choose(const QString &name)
    {
        Kit::Script::push([name](QDialog &d) {
            auto &w = static_cast<SelectKakeiboWindow &>(d);
            for (qint64 r = 0; r < w.SelectListBox->ListCount(); ++r)
                if (w.SelectListBox->Cell(r, 3).trimmed() == QStringLiteral("　") + name ||
                    w.SelectListBox->Cell(r, 3).endsWith(name))
                    w.SelectListBox->setListIndex(r);
            EXPECT_TRUE(w.OKBtn->isEnabled());
            w.OKBtn->click();
            return d.result();
        });
    }
    static QString appPrefAfter(const QString &key)
    {
        operationDB::OpenAppDB();
        const QString v = App.LookupAppPrefKobetu(key).value;
        operationDB::CloseAppDB();
        return v;
    }
    static QString bookRowsWithStamp()
    {
        operationDB::OpenAppDB();
        QStringList rows;
        {
            QSqlQuery q(operationDB::AppDB);
            q.exec(QStringLiteral("SELECT KakeiboTuikaNitiji FROM KakeiboList ORDER BY KakeiboID"));
            while (q.next())
                rows << q.value(0).toString();
        }
        operationDB::CloseAppDB();
        return rows.join(u',');
    }
};

TEST_F(MigrationStartTest, RefusingCreatesNothingAndEndsTheProgram)
{
    put(QStringLiteral("A/prefs/Items"), QByteArray("\x00\x00\x01"
                                                    "a",
                                                    4));
    const auto before = snapshot();
    Platform::scriptedQuestionAnswers() << 2;
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_TRUE(App.BooAtAppStart);
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    EXPECT_EQ(Platform::recordedQuestions().first().type, 2);
    EXPECT_TRUE(Platform::recordedQuestions().first().message.startsWith(QStringLiteral("移行処理を実施します。")));
    EXPECT_TRUE(besideTheDataFolder().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MigrationStartTest, EveryOldUserFolderBecomesARegisteredBook)
{
    // Folders are taken by name, ignoring case; a file among them counts.
    put(QStringLiteral("0.txt"), QByteArray("not a user"));
    put(QStringLiteral("A/prefs/Memo"), IoFiles::encodeCp932(QStringLiteral("メモ")));
    put(QStringLiteral("B/kakeidata/2009/03/07"), QByteArray::fromHex("ffff") + text(QStringLiteral("昼")) +
                                                      text(QStringLiteral("食費")) + QByteArray::fromHex("fffffce0"));
    // The old start-up choice names a book that no migrated book can be.
    QDir().mkpath(Platform::preferencesFolder());
    {
        QFile f(QDir(Platform::preferencesFolder()).filePath(QStringLiteral("Tomekari Preferences")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text(QStringLiteral("x")) + QByteArray("\x01", 1) + text(QStringLiteral("Kakeibo_0001")) +
                QByteArray("\x00", 1));
    }
    const auto before = snapshot();
    Platform::scriptedQuestionAnswers() << 1;
    choose(QStringLiteral("B"));
    ASSERT_EQ(Startup::start(), Startup::Status::Running);

    EXPECT_EQ(bookRows(), (QStringList{QStringLiteral("Kakeibo_0001|A|2|0"), QStringLiteral("Kakeibo_0002|B|3|0")}));
    const QStringList stamps = bookRowsWithStamp().split(u',');
    ASSERT_EQ(stamps.size(), 2);
    EXPECT_EQ(stamps[0].size(), 14);
    EXPECT_EQ(stamps[0], stamps[1]);
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    EXPECT_EQ(App.KakeiboName, QStringLiteral("B"));
    ASSERT_NE(MainWindow::current(), nullptr);
    EXPECT_EQ(appPrefAfter(QStringLiteral("AppKidouKakeiboID")), QStringLiteral("-1"));
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'\n').toStdString();
    EXPECT_EQ(besideTheDataFolder(), QStringList{QStringLiteral("Tomekari")});
    EXPECT_EQ(snapshot(), before);
    App.Event_Close();
}

TEST_F(MigrationStartTest, AnEmptyOldFolderGivesOnlyTheApplicationDatabase)
{
    QDir().mkpath(oldData());
    Platform::scriptedQuestionAnswers() << 1;
    Kit::Script::push([](QDialog &d) {
        auto &w = static_cast<SelectKakeiboWindow &>(d);
        w.CancelBtn->click();
        return d.result();
    });
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_EQ(QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("TomekariPrefs.sqlite")});
    EXPECT_TRUE(bookRows().isEmpty());
}

TEST_F(MigrationStartTest, AFailedRunLeavesNothingAndTheNextStartOffersItAgain)
{
    put(QStringLiteral("A/idoudata/2009/03/07"), QByteArray::fromHex("ffff0000000003e8"));
    put(QStringLiteral("A/diary/2009/3/5"), IoFiles::encodeCp932(QStringLiteral("日記")));
    const auto before = snapshot();
    // Something that is no folder stands where the data folder goes, so the
    // finished run cannot be put in place.
    {
        QFile blocker(TomekariApp::GetTomekariFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Platform::scriptedQuestionAnswers() << 1;
    EXPECT_EQ(Startup::start(), Startup::Status::Quit);
    EXPECT_TRUE(App.BooAtAppStart);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages().first().startsWith(QStringLiteral("以前のバージョンのデータを移行できませんでした。")));
    EXPECT_EQ(besideTheDataFolder(), QStringList{QStringLiteral("Tomekari")});
    EXPECT_EQ(snapshot(), before);

    QFile::remove(TomekariApp::GetTomekariFolder());
    resetApp();
    Platform::recordedMessages().clear();
    Platform::scriptedQuestionAnswers() << 1;
    choose(QStringLiteral("A"));
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(Platform::recordedQuestions().size(), 2);
    EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|A|1|0")});
    EXPECT_EQ(snapshot(), before);
    App.Event_Close();
}

// A run that was killed leaves its work folder beside the data folder. The
// next start removes every such folder, unless another instance runs, whose
// migration may be filling one.
TEST_F(MigrationStartTest, LeftoverWorkFoldersGoAtTheNextStartWhenNoOtherInstanceRuns)
{
    put(QStringLiteral("A/prefs/Memo"), IoFiles::encodeCp932(QStringLiteral("メモ")));
    const QDir beside(Platform::applicationDataFolder());
    const QString leftover = QStringLiteral("Tomekari-migration-Ab12Cd");
    ASSERT_TRUE(beside.mkpath(leftover + QStringLiteral("/Kakeibo_0001")));
    ASSERT_TRUE(beside.mkpath(leftover + QStringLiteral("/.old-names")));
    ASSERT_TRUE(QFile::link(QDir(oldData()).filePath(QStringLiteral("A")),
                            beside.filePath(leftover + QStringLiteral("/.old-names/1"))));
    ASSERT_TRUE(beside.mkpath(QStringLiteral("Tomekari-migration-zz99ZZ")));
    // Names outside the pattern stay.
    const QStringList others{QStringLiteral("My-Tomekari-migration-Ab12Cd"),
                             QStringLiteral("Tomekari-migration-Ab12Cd7"), QStringLiteral("Tomekari-migration-File00"),
                             QStringLiteral("Tomekari-migration-keep")};
    for (const QString &name : others)
        if (name.endsWith(QStringLiteral("File00"))) {
            QFile f(beside.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(beside.mkpath(name));
        }
    const auto before = snapshot();

    {
        QLockFile otherInstance(beside.filePath(QStringLiteral(".Tomekari-1.lock")));
        ASSERT_TRUE(otherInstance.tryLock(0));
        Platform::scriptedQuestionAnswers() << 2;
        EXPECT_EQ(Startup::start(), Startup::Status::Quit);
        EXPECT_TRUE(beside.exists(leftover));
        EXPECT_TRUE(beside.exists(QStringLiteral("Tomekari-migration-zz99ZZ")));
    }

    // The lock of an instance that died (no such process) does not count.
    {
        QFile stale(beside.filePath(QStringLiteral(".Tomekari-2.lock")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("999999\ntomekari\n" + QSysInfo::machineHostName().toLocal8Bit() + '\n' +
                    QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n');
    }

    resetApp();
    Platform::scriptedQuestionAnswers() << 1;
    choose(QStringLiteral("A"));
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_FALSE(beside.exists(QStringLiteral(".Tomekari-2.lock")));
    QStringList kept = others + QStringList{QStringLiteral("Tomekari")};
    kept.sort();
    EXPECT_EQ(besideTheDataFolder(), kept);
    EXPECT_EQ(snapshot(), before) << "a link in a work folder leads into the old data, which stays";
    App.Event_Close();
}

// Two instances started at the same moment both migrate; the one whose run
// ends second finds the other's data folder in place. It says so, keeps
// nothing of its own run and goes on with the other's books.
TEST_F(MigrationStartTest, ARunThatAnotherInstanceFinishedFirstGoesOnWithItsBooks)
{
    put(QStringLiteral("A/prefs/Memo"), IoFiles::encodeCp932(QStringLiteral("メモ")));
    const auto before = snapshot();
    Migration::SetBeforePlacingHook([] { addBook(1, QStringLiteral("A"), 1); });
    Platform::scriptedQuestionAnswers() << 1;
    choose(QStringLiteral("A"));
    const Startup::Status status = Startup::start();
    Migration::SetBeforePlacingHook(nullptr);
    ASSERT_EQ(status, Startup::Status::Running);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("以前のバージョンのデータは、同時に起動した別のトメカリが移行しました。\r"
                                         "そちらで移行された家計簿を使います。")});
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_EQ(bookRows(), QStringList{QStringLiteral("Kakeibo_0001|A|1|0")});
    EXPECT_EQ(besideTheDataFolder(), QStringList{QStringLiteral("Tomekari")});
    EXPECT_EQ(QDir(TomekariApp::GetTomekariFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Kakeibo_0001"), QStringLiteral("TomekariPrefs.sqlite")}));
    EXPECT_EQ(snapshot(), before);
    App.Event_Close();
}

TEST_F(MigrationStartTest, AMigratedPasswordOpensItsBook)
{
    put(QStringLiteral("P/Password"), QByteArray("\x05"
                                                 "hi\xe3\x81\r\n",
                                                 8)
                                              .left(1) +
                                          "pass5\r\n");
    Platform::scriptedQuestionAnswers() << 1;
    choose(QStringLiteral("P"));
    Kit::Script::push([](QDialog &d) {
        auto &p = static_cast<PassDialog &>(d);
        p.PassField->setText(QStringLiteral("pass5"));
        p.ButtonOK->click();
        return d.result();
    });
    ASSERT_EQ(Startup::start(), Startup::Status::Running);
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    App.Event_Close();
}

// An old password file that holds no password, or one cut short ("pw9" of
// "pw9372"): a book guarded by the empty password could never be opened (the
// password dialog needs a character), one guarded by the cut prefix would
// refuse the user's own password. The book opens without one and the summary
// says so.
TEST_F(MigrationStartTest, AnOldPasswordOfNoCharactersOrCutShortLeavesTheBookOpenAndSaysSo)
{
    const struct {
        const char *name;
        QByteArray bytes;
        QString words;
    } cases[] = {
        {"empty", QByteArray("\x00\r\n", 3),
         QStringLiteral("Password：パスワードが空のため、この家計簿はパスワードなしで移行しました。")},
        {"cut short", QByteArray("\x06pw9"),
         QStringLiteral("Password：パスワードを一部読み取れなかったため、この家計簿はパスワードなしで移行しました。"
                        "「一般設定」の「基本」でパスワードを設定してください。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(oldData()).removeRecursively();
        QDir(TomekariApp::GetTomekariFolder()).removeRecursively();
        Platform::recordedMessages().clear();
        put(QStringLiteral("E/Password"), c.bytes);
        Platform::scriptedQuestionAnswers() << 1;
        choose(QStringLiteral("E"));
        // No password dialog is scripted: one asked would fail the start.
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
        ASSERT_TRUE(operationDB::VededDB.isOpen());
        EXPECT_NE(PasswordModule::ReadPassAriNasi(), 1) << "the book asks for no password";
        ASSERT_EQ(shownMessages().size(), 1);
        EXPECT_TRUE(shownMessages().first().contains(c.words)) << shownMessages().first().toStdString();
        App.Event_Close();
    }
}

} // namespace

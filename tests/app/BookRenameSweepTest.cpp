// The open book's rename from the settings window, with each read of the
// book and of the list of books failing in turn and with another program
// holding off either's commit: the name is in the book, in the list and in
// use, or in none of them, said once.
#include "BackupFixture.h"

#include <QPushButton>
#include <QSqlQuery>

#include "app/WindowInstall.h"
#include "support/HeldCommit.h"
#include "support/PrintQString.h"
#include "support/ReadSweep.h"
#include "ui/settings/SettingWindow.h"

namespace {

class BookRenameSweepTest : public BackupBookTest {
protected:
    void SetUp() override
    {
        BackupBookTest::SetUp();
        WindowInstall::installAll();
    }
    void TearDown() override
    {
        delete SettingWindow::current();
        BackupBookTest::TearDown();
    }
};

TEST_F(BookRenameSweepTest, TheRenameIsInTheBookTheListAndInUseOrInNone)
{
    ReadSweep::Command c;
    c.setUp = [] {
        App.KakeiboName = QStringLiteral("家計簿");
        SettingWindow::Open();
        answerName(QStringLiteral("新しい名前"));
    };
    c.run = [] { SettingWindow::current()->PBNamaeHenkou->click(); };
    c.result = [] {
        QStringList stored;
        QSqlQuery q(operationDB::VededDB);
        q.prepare(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = ?"));
        q.addBindValue(QString::fromLatin1(operationDB::KakeiboNamePrefKey));
        q.exec();
        while (q.next())
            stored << q.value(0).toString();
        const SettingWindow *w = SettingWindow::current();
        return QStringLiteral("in use ") + App.KakeiboName + QStringLiteral(", book ") + stored.join(u'+') +
               QStringLiteral(", list ") + bookRows().join(u',') + QStringLiteral(", ") +
               (w ? w->lblKakeiboMei->text() : QStringLiteral("no window"));
    };
    c.tearDown = [] {
        delete SettingWindow::current();
        Kit::Script::end();
        Kit::Script::begin();
        operationDB::OpenAppDB();
        QSqlQuery(operationDB::AppDB).exec(QStringLiteral("UPDATE KakeiboList SET KakeiboName = '家計簿'"));
        operationDB::CloseAppDB();
    };
    c.failureWords = QStringLiteral("家計簿の名前を変更できませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s)) << "the book's reads";
    EXPECT_EQ(s.intactResult, QStringLiteral("in use 新しい名前, book 新しい名前, list Kakeibo_0001|新しい名前|1|0, "
                                             "家計簿名称　　：新しい名前"));
    EXPECT_TRUE(HeldCommit::Sweep(c)) << "the book's commit";
    c.failingFile = [] { return TomekariApp::GetAppPrefs(); };
    // Renamed whole, and only the book menu's rebuild after it could not read
    // the list: said once.
    const QString renamed = s.intactResult;
    c.alsoSound = [renamed](const QString &result, const QStringList &boxes) {
        return result == renamed && boxes.size() == 1 &&
               boxes.first().startsWith(QStringLiteral("家計簿の一覧を読み込めなかったため、「家計簿の切替」の"));
    };
    EXPECT_TRUE(ReadSweep::Sweep(c)) << "the list's reads";
    EXPECT_TRUE(HeldCommit::Sweep(c)) << "the list's write";
}

} // namespace

// The open book's file taken from its path while the book is open (moved
// away by a user tidying folders, or deleted): the next write says the file
// was taken away, not replaced, with the way on that keeps what the program
// still holds; and that way, followed through the menus to its end (a backup
// made of the open book, restored as a new book and opened), keeps every
// entry and never makes an empty book at the path.
#include "AppFixture.h"
#include "EntryMade.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <functional>
#include <unistd.h>

#include "app/AppMenu.h"
#include "app/MenuTable.h"
#include "app/SelectKakeiboWindow.h"
#include "support/ListedCells.h"
#include "support/PrintQString.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"

namespace {

class TakenAwayBookFileTest : public AppTest {
protected:
    static constexpr int kEntries = 300;

    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("本"), 1);
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0001")));
        ASSERT_NO_FATAL_FAILURE(addEntries(kEntries));
        operationDB::CloseKakeiboDB();
        Kit::windows();
        AppMenu::Install();
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        ASSERT_NE(MainWindow::current(), nullptr);
        file_ = operationDB::KakeiboDBFile(App.UserName);
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    }
    void TearDown() override
    {
        Platform::scriptedQuestionAnswers().clear();
        if (!App.UserName.isEmpty())
            App.LogOut();
        Platform::recordedQuestions().clear();
        AppTest::TearDown();
    }

    // Every box's text as the user reads it.
    static QStringList boxes()
    {
        QStringList texts;
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            texts << QStringList{m.message, m.explanation, m.wayBack}.join(u'\n');
        return texts;
    }
    // The menu path of an item as a way on writes it:
    // 「ファイル」→「書き出し」→「バックアップ...」.
    static QString menuPath(const QString &name)
    {
        QStringList steps;
        for (QString at = name; !at.isEmpty();) {
            const MenuTable::Item *hit = nullptr;
            for (const MenuTable::Item &i : MenuTable::items())
                if (i.name == at)
                    hit = &i;
            if (!hit)
                return QString();
            steps.prepend(QStringLiteral("「") + hit->caption + QStringLiteral("」"));
            at = hit->isTopMenu() ? QString() : hit->parent;
        }
        return steps.join(QStringLiteral("→"));
    }

    QString file_;
};

TEST_F(TakenAwayBookFileTest, AFileTakenAwayIsSaidSoAndItsWayOnKeepsEveryEntryInARestoredBook)
{
    const QString moved = QDir(root()).filePath(QStringLiteral("moved.sqlite"));
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "moved away");
        if (deleted) {
            // The first round ended in the restored book; this one starts
            // again on a book of entries opened as the start opens it.
            ASSERT_TRUE(QFile::rename(moved, file_));
            Platform::scriptedQuestionAnswers().clear();
            App.LogOut();
            resetApp();
            App.UserName = QStringLiteral("Kakeibo_0001");
            ASSERT_TRUE(App.LogIn());
            ASSERT_NE(MainWindow::current(), nullptr);
            Platform::recordedMessages().clear();
            Platform::recordedQuestions().clear();
        }
        ASSERT_EQ(entriesIn(file_), kEntries);
        if (deleted)
            ASSERT_EQ(::unlink(QFile::encodeName(file_).constData()), 0);
        else
            ASSERT_TRUE(QFile::rename(file_, moved));

        // The diary's store keeps its text and says nothing: the one
        // question of every end covers it.
        MainWindow &mw = *MainWindow::current();
        mw.NikkiField->setPlainText(QStringLiteral("移動のあとの日記"));
        EXPECT_FALSE(mw.SaveDiary());
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'|').toStdString();
        // The next entry: one box, taken away, with the way on.
        ASSERT_NO_FATAL_FAILURE(MakeEntry(QStringLiteral("450")));
        ASSERT_EQ(boxes().size(), 1) << boxes().join(u'|').toStdString();
        const QString box = boxes()[0];
        EXPECT_TRUE(box.contains(HanyoMessageModule::TakenAwayFileWords())) << box.toStdString();
        EXPECT_TRUE(box.contains(HanyoMessageModule::TakenAwayWayOn())) << box.toStdString();
        EXPECT_FALSE(box.contains(HanyoMessageModule::ReplacedFileWords())) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("書き込めない状態です"))) << box.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file_));
        mw.NikkiField->setPlainText(QString());

        // The way on names the menus as they are.
        const QString wayOn = HanyoMessageModule::TakenAwayWayOn();
        EXPECT_TRUE(wayOn.contains(menuPath(QStringLiteral("MFSaveBackUp")))) << menuPath("MFSaveBackUp").toStdString();
        EXPECT_TRUE(wayOn.contains(menuPath(QStringLiteral("MFLoadBackUp")))) << menuPath("MFLoadBackUp").toStdString();

        // Followed: バックアップ... to a file outside the data folder.
        const QString backup =
            QDir(root()).filePath(deleted ? QStringLiteral("deleted.tomekaribk") : QStringLiteral("moved.tomekaribk"));
        Platform::recordedMessages().clear();
        files_->push(backup);
        Kit::menus().choose(QStringLiteral("MFSaveBackUp"));
        ASSERT_EQ(boxes().size(), 1) << boxes().join(u'|').toStdString();
        EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("バックアップ作成完了しました。")))
            << boxes()[0].toStdString();
        EXPECT_EQ(entriesIn(backup), kEntries);
        EXPECT_FALSE(QFileInfo::exists(file_));

        // Then バックアップ復元… into a new book, opened from the chooser
        // that follows.
        const QString made = deleted ? QStringLiteral("Kakeibo_0003") : QStringLiteral("Kakeibo_0002");
        Platform::recordedMessages().clear();
        answerName(deleted ? QStringLiteral("消えた本") : QStringLiteral("戻した本"));
        files_->push(backup);
        // The restore's question, OK; then the switch to the restored book
        // gives up the book the program alone holds (切り替える), asked
        // nothing more.
        Platform::scriptedQuestionAnswers() = {1, 3};
        chooseBook(made);
        Kit::menus().choose(QStringLiteral("MFLoadBackUp"));
        EXPECT_EQ(App.UserName, made) << boxes().join(u'|').toStdString();
        EXPECT_EQ(entriesIn(operationDB::KakeiboDBFile(made)), kEntries);
        {
            QSqlQuery q(operationDB::VededDB);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM VededData")) && q.next());
            EXPECT_EQ(q.value(0).toLongLong(), kEntries);
        }
        // No step made an empty book at the taken file's path, and the
        // book stays listed.
        EXPECT_FALSE(QFileInfo::exists(file_));
        EXPECT_TRUE(bookRows().contains(QStringLiteral("Kakeibo_0001|本|1|0"))) << bookRows().join(u' ').toStdString();
        Platform::scriptedQuestionAnswers().clear();
        QFile::remove(backup);
    }
}

// What stands at the book's path after the book opened its file is said as
// what it is, in Japanese alone (SQLite's word that the file may only be read
// is no reason), with the way on that keeps what the program holds: the
// backup first, also where another file replaced it.
TEST_F(TakenAwayBookFileTest, WhatStandsAtThePathIsSaidAsWhatItIsWithTheBackupAsTheWayOn)
{
    const QString kept = file_ + QStringLiteral(".opened");
    const struct {
        const char *name;
        std::function<bool()> put;
        QString words, wayOn;
    } cases[] = {
        {"nothing", [] { return true; }, HanyoMessageModule::TakenAwayFileWords(),
         HanyoMessageModule::TakenAwayWayOn()},
        {"a folder", [this] { return QDir().mkdir(file_); }, HanyoMessageModule::FolderInPlaceWords(),
         HanyoMessageModule::TakenAwayWayOn()},
        {"an empty file", [this] { return QFile(file_).open(QIODevice::WriteOnly); },
         HanyoMessageModule::EmptiedFileWords(), HanyoMessageModule::TakenAwayWayOn()},
        {"another file", [this, kept] { return QFile::copy(kept, file_); }, HanyoMessageModule::ReplacedFileWords(),
         HanyoMessageModule::ReplacedWayOn()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::rename(QFile::encodeName(file_).constData(), QFile::encodeName(kept).constData()), 0);
        ASSERT_TRUE(c.put());
        Platform::recordedMessages().clear();
        ASSERT_NO_FATAL_FAILURE(MakeEntry(QStringLiteral("450")));
        ASSERT_EQ(boxes().size(), 1) << boxes().join(u'|').toStdString();
        const QString box = boxes()[0];
        EXPECT_TRUE(box.contains(c.words)) << box.toStdString();
        EXPECT_EQ(box.contains(HanyoMessageModule::ReplacedFileWords()),
                  c.words == HanyoMessageModule::ReplacedFileWords())
            << box.toStdString();
        EXPECT_TRUE(box.contains(c.wayOn)) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("attempt to write"))) << box.toStdString();
        EXPECT_TRUE(c.wayOn.contains(menuPath(QStringLiteral("MFSaveBackUp"))));
        EXPECT_TRUE(c.wayOn.contains(menuPath(QStringLiteral("MFLoadBackUp"))));
        // The book's own file back at its path.
        QDir().rmdir(file_);
        QFile::remove(file_);
        ASSERT_EQ(::rename(QFile::encodeName(kept).constData(), QFile::encodeName(file_).constData()), 0);
    }
    Platform::recordedMessages().clear();
}

} // namespace

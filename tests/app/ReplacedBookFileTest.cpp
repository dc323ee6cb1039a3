// The open book's file replaced at its path by another file (a sync tool
// renaming a copy over it): the book stays on the file it opened, whoever
// opens it again (the book management window's password check of another
// book, a reconnect of a closed connection), nothing is ever written into
// the other file, and a write the file's move refuses is said as that, with
// the way on.
#include "AppFixture.h"
#include "EntryMade.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AppMenu.h"
#include "app/KakeiboKanriWindow.h"
#include "core/DateModule.h"
#include "core/KanjoKamokuModuleInternal.h"
#include "core/PostingDb.h"
#include "storage/SettingsKeys.h"
#include "support/PrintQString.h"
#include "support/StepAtOpen.h"
#include "ui/common/HanyoSentakuWindow.h"
#include "ui/entry/EntryCommon.h"
#include "ui/entry/EntryWindows.h"
#include "ui/entry/InputWindow.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/PopupMenu.h"
#include "ui/main/NavDb.h"
#include "ui/reports/budgets/YosanModule.h"
#include "ui/settings/SettingWindow.h"

namespace {

class ReplacedBookFileTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, QStringLiteral("B"), 2);
        Kit::windows();
        AppMenu::Install();
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        ASSERT_TRUE(MainWindow::current());
        file_ = operationDB::KakeiboDBFile(App.UserName);
        kept_ = file_ + QStringLiteral(".opened");
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    }
    void TearDown() override
    {
        if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
            w->CancelBtn->click();
        if (InputWindow *w = InputWindow::current())
            w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The book's own file back at its path, so that the logout stores
        // what it stores there and leaves nothing open.
        if (QFileInfo::exists(kept_))
            ::rename(QFile::encodeName(kept_).constData(), QFile::encodeName(file_).constData());
        Platform::scriptedQuestionAnswers().clear();
        if (!App.UserName.isEmpty())
            App.LogOut();
        Platform::recordedQuestions().clear();
        AppTest::TearDown();
    }

    // The header of a book's file made one SQLite opens read-only (its
    // write version above 2), as a book opened while it could not be
    // written is, or back.
    static bool setHeaderReadOnly(const QString &path, bool on)
    {
        QFile f(path);
        return f.open(QIODevice::ReadWrite) && f.seek(18) && f.write(on ? "\x03" : "\x01", 1) == 1;
    }
    // The book open read-only, as opened while it could not be written.
    void openReadOnly()
    {
        operationDB::VededDB.close();
        ASSERT_TRUE(setHeaderReadOnly(file_, true));
        ASSERT_TRUE(operationDB::VededDB.open());
        // SQLite learns it may only read at its first read of the header.
        ASSERT_TRUE(QSqlQuery(operationDB::VededDB).exec(QStringLiteral("SELECT COUNT(*) FROM Prefs")));
        ASSERT_TRUE(readOnly());
    }
    // Another file put at the book's path as a sync tool does (a copy
    // renamed over it); the file the book opened stays reachable as kept_.
    void replaceFile(bool writableCopy = true)
    {
        const QString copy = file_ + QStringLiteral(".copy");
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(file_, copy));
        if (writableCopy)
            ASSERT_TRUE(setHeaderReadOnly(copy, false));
        QFile::remove(kept_);
        ASSERT_EQ(::link(QFile::encodeName(file_).constData(), QFile::encodeName(kept_).constData()), 0);
        ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file_).constData()), 0);
    }
    static QString diaries(const QString &path)
    {
        return valueIn(path, QStringLiteral("SELECT COUNT(*) || ':' || IFNULL(GROUP_CONCAT(Nikki, '|'), '') FROM "
                                            "(SELECT Nikki FROM Diary ORDER BY Hiduke)"));
    }
    static QString entries(const QString &path)
    {
        return valueIn(path, QStringLiteral("SELECT COUNT(*) FROM VededData"));
    }
    static bool readOnly() { return sqlite3_db_readonly(operationDB::Handle(operationDB::VededDB), "main") == 1; }
    static void press(QWidget *w)
    {
        const QPointF at(5, 5);
        QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        QApplication::sendEvent(w, &up);
        QCoreApplication::processEvents();
    }
    // Every box's text as the user reads it: its message, its explanation
    // and the way on under them.
    static QStringList boxes()
    {
        QStringList texts;
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            texts << QStringList{m.message, m.explanation, m.wayBack}.join(u'\n');
        return texts;
    }
    static qsizetype replacedBoxes()
    {
        qsizetype n = 0;
        for (const QString &b : boxes())
            n += b.contains(HanyoMessageModule::ReplacedFileWords()) ? 1 : 0;
        return n;
    }

    QString file_;
    QString kept_;
};

// After the key press's reopen found the book's file replaced and said so,
// 家計簿管理's 非表示 of another book checks that book's password without
// closing the open one: the book stays on its own file, read-only, and the
// diary typed after it goes into neither file; the reopen says the
// replaced file once, and the diary's refused store keeps its text quietly.
TEST_F(ReplacedBookFileTest, HidingAnotherBookAfterTheReplacedBoxKeepsTheBookOnItsOwnFile)
{
    MainWindow &mw = *MainWindow::current();
    ASSERT_NO_FATAL_FAILURE(openReadOnly());
    replaceFile();
    const QString otherDiaries = diaries(file_);
    const QString ownDiaries = diaries(kept_);
    ASSERT_NE(otherDiaries, QStringLiteral("(unread)"));

    press(&mw);
    ASSERT_EQ(replacedBoxes(), 1) << boxes().join(u'|').toStdString();
    sqlite3 *connection = operationDB::Handle(operationDB::VededDB);
    ASSERT_NE(connection, nullptr);

    KakeiboKanriWindow &w = KakeiboKanriWindow::instance();
    w.MakeList(true);
    for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
        if (w.SelectListBox->Cell(r, 2) == QStringLiteral("Kakeibo_0002"))
            w.SelectListBox->setListIndex(r);
    w.deleteBtn->click();
    EXPECT_TRUE(bookRows().contains(QStringLiteral("Kakeibo_0002|B|2|1"))) << bookRows().join(u' ').toStdString();
    w.CancelBtn->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The same connection, on the file it opened, read-only.
    EXPECT_EQ(operationDB::Handle(operationDB::VededDB), connection);
    EXPECT_EQ(operationDB::VededDB.databaseName(), file_);
    EXPECT_TRUE(readOnly());

    mw.NikkiField->setPlainText(QStringLiteral("置き換えのあとの日記"));
    mw.SaveDiary();
    press(&mw);
    EXPECT_EQ(diaries(file_), otherDiaries);
    EXPECT_EQ(diaries(kept_), ownDiaries);
    EXPECT_EQ(mw.NikkiField->toPlainText(), QStringLiteral("置き換えのあとの日記"));
    // The reopen said the replacement once; the diary's refused store keeps
    // its text for the one question of the end, and says nothing more.
    EXPECT_EQ(replacedBoxes(), 1) << boxes().join(u'|').toStdString();
    mw.NikkiField->setPlainText(QString());
}

// A book open for writing whose file another program renamed a copy over:
// SQLite refuses every write, and the entry's box says the
// file was replaced and how to go on, never that the file or its folder
// cannot be written; nothing lands in either file.
TEST_F(ReplacedBookFileTest, AWriteToABookWhoseFileWasRenamedOverSaysReplacedWithTheWayOn)
{
    MainWindow &mw = *MainWindow::current();
    const auto enter = [](const QString &amount) { MakeEntry(amount); };
    enter(QStringLiteral("300"));
    ASSERT_TRUE(boxes().isEmpty()) << boxes().join(u'|').toStdString();
    ASSERT_FALSE(readOnly());
    replaceFile(false);
    const QString otherEntries = entries(file_);
    const QString otherDiaries = diaries(file_);
    ASSERT_EQ(otherEntries, QStringLiteral("1"));

    const auto saysReplaced = [](const QString &box) {
        return box.contains(HanyoMessageModule::ReplacedFileWords()) &&
               box.contains(HanyoMessageModule::ReplacedWayOn()) && !box.contains(QStringLiteral("書き込めない"));
    };
    enter(QStringLiteral("450"));
    ASSERT_EQ(boxes().size(), 1) << boxes().join(u'|').toStdString();
    EXPECT_TRUE(saysReplaced(boxes()[0])) << boxes()[0].toStdString();

    // The diary's refused store keeps its text for the end's one question.
    Platform::recordedMessages().clear();
    mw.NikkiField->setPlainText(QStringLiteral("置き換えのあとの日記"));
    mw.SaveDiary();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'|').toStdString();

    // 終了 asks about the diary and the settings it could not store, for the
    // same reason.
    Platform::recordedMessages().clear();
    Platform::scriptedQuestionAnswers() = {1};
    Kit::menus().choose(QStringLiteral("FileQuit"));
    EXPECT_FALSE(App.QuitRequested);
    ASSERT_FALSE(Platform::recordedQuestions().isEmpty());
    const Platform::QuestionRecord &q = Platform::recordedQuestions().last();
    EXPECT_TRUE((q.message + q.explanation).contains(HanyoMessageModule::ReplacedFileWords()))
        << (q.message + q.explanation).toStdString();

    EXPECT_EQ(entries(file_), otherEntries);
    EXPECT_EQ(diaries(file_), otherDiaries);
    EXPECT_EQ(entries(kept_), QStringLiteral("1"));
    EXPECT_EQ(diaries(kept_), otherDiaries);
    mw.NikkiField->setPlainText(QString());
}

// Every reconnect of the book's connection, closed, while its path holds
// another file or none: it does not come up (no file is made at an empty
// path), the other file is as it was, and what the command says is the
// replaced file, or the file taken away.
TEST_F(ReplacedBookFileTest, NoReconnectComesUpOnAnotherFileAtTheBooksPath)
{
    MainWindow &mw = *MainWindow::current();
    const struct {
        const char *name;
        std::function<void()> run;
    } paths[] = {
        {"PostingDb::connectBook", [] { EXPECT_FALSE(PostingDb::connectBook()); }},
        {"EntryWindows::BookConnected", [] { EXPECT_FALSE(EntryWindows::BookConnected()); }},
        {"NavDb::bookConnected", [] { EXPECT_FALSE(NavDb::bookConnected()); }},
        {"KanjoKamokuModule", [] { EXPECT_FALSE(KanjoKamokuModule::Detail::connectBook()); }},
        {"the previous page", [] { EXPECT_TRUE(DateModule::LookupPrevNextPage8keta("20240515", true).failed()); }},
        {"the day page", [&mw] { mw.LoadDayFile(); }},
        {"the diary",
         [&mw] {
             mw.NikkiField->setPlainText(QStringLiteral("閉じたあとの日記"));
             EXPECT_FALSE(mw.SaveDiary());
             mw.NikkiField->setPlainText(QString());
         }},
        {"the settings' store", [] { App.SavePrefFile(); }},
        {"the settings' load",
         [] {
             EXPECT_FALSE(App.LoadPrefFile());
             Settings::SetBookUnread(false);
         }},
        {"the choice of an account",
         [] {
             HanyoSentakuWindow &w = HanyoSentakuWindow::instance();
             QString failure;
             w.MakeKamokuList(4, false, false, &failure);
             w.close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        {"the currency unit",
         [] {
             Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("ドル"), QStringLiteral("OK")));
             SettingWindow::current()->PBTukaHenkou->click();
         }},
    };
    // Opened while the book is open; its command meets the closed one.
    SettingWindow::Open();
    ASSERT_NE(SettingWindow::current(), nullptr);
    for (const bool taken : {false, true}) {
        for (const auto &p : paths) {
            SCOPED_TRACE(std::string(p.name) + (taken ? " / the file taken away" : " / another file"));
            operationDB::VededDB.close();
            if (taken) {
                ASSERT_EQ(::rename(QFile::encodeName(file_).constData(), QFile::encodeName(kept_).constData()), 0);
            } else {
                replaceFile();
            }
            const QByteArray other = fileBytes(file_);
            Platform::recordedMessages().clear();
            p.run();
            EXPECT_FALSE(operationDB::VededDB.isOpen());
            EXPECT_EQ(QFileInfo::exists(file_), !taken);
            EXPECT_EQ(fileBytes(file_), other);
            // A file taken away is said as that, with the way on that
            // keeps what the program holds; another file as replaced.
            const QString words =
                taken ? HanyoMessageModule::TakenAwayFileWords() : HanyoMessageModule::ReplacedFileWords();
            const QString wayOn = taken ? HanyoMessageModule::TakenAwayWayOn() : HanyoMessageModule::ReplacedWayOn();
            EXPECT_TRUE(operationDB::ErrorText(operationDB::VededDB.lastError()).startsWith(words))
                << operationDB::ErrorText(operationDB::VededDB.lastError()).toStdString();
            for (const QString &b : boxes())
                EXPECT_TRUE(b.contains(words) && b.contains(wayOn)) << b.toStdString();
            // The book's own file back at its path: the connection comes up
            // on it again.
            QFile::remove(file_);
            ASSERT_EQ(::rename(QFile::encodeName(kept_).constData(), QFile::encodeName(file_).constData()), 0);
            EXPECT_TRUE(operationDB::ConnectOpenBook());
        }
    }
    SettingWindow::current()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(App.TukaTanni, QStringLiteral("円"));
    Platform::recordedMessages().clear();
}

// A book left read-only whose file was replaced: the press that meets the
// replacement says it in one box and gives no command; the page move and
// the budget given after it say one box each with the way on, never the
// bare 「書き込めない状態です」: the page moves, the diary typed kept with its
// day for the backup, the budget not set because of the replaced file;
// nothing is written into the other file.
TEST_F(ReplacedBookFileTest, ThePageMoveAndTheBudgetOfAReadOnlyReplacedBookSayOneBoxEach)
{
    MainWindow &mw = *MainWindow::current();
    ASSERT_NO_FATAL_FAILURE(openReadOnly());
    qint64 item = 0;
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT MIN(HiyoID) FROM Hiyo")) && q.next());
        item = q.value(0).toLongLong();
    }
    replaceFile();
    const QByteArray other = fileBytes(file_);
    const auto saysReplaced = [](const QString &box) {
        return box.contains(HanyoMessageModule::ReplacedFileWords()) &&
               box.contains(HanyoMessageModule::ReplacedWayOn()) && !box.contains(QStringLiteral("書き込めない"));
    };

    // The diary typed on the page goes with the page move.
    mw.NikkiField->setPlainText(QStringLiteral("移動の前の日記"));
    const QString page = mw.DateFieldNiti->text();
    press(mw.LeftArrowBtn);
    ASSERT_EQ(boxes().size(), 1) << boxes().join(u'|').toStdString();
    EXPECT_TRUE(saysReplaced(boxes()[0])) << boxes()[0].toStdString();
    EXPECT_EQ(mw.DateFieldNiti->text(), page);

    Platform::recordedMessages().clear();
    const qint64 day = DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
    press(mw.LeftArrowBtn);
    ASSERT_EQ(boxes().size(), 1) << boxes().join(u'|').toStdString();
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("日記を保存できませんでした。"))) << boxes()[0].toStdString();
    EXPECT_TRUE(saysReplaced(boxes()[0])) << boxes()[0].toStdString();
    EXPECT_NE(mw.DateFieldNiti->text(), page);
    EXPECT_EQ(mw.typedDiaries(), (QMap<qint64, QString>{{day, QStringLiteral("移動の前の日記")}}));
    mw.discardTypedDiaries();

    Platform::recordedMessages().clear();
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("2400"), QStringLiteral("OK")));
    EXPECT_EQ(YosanModule::HensyuYosan(2024, 3, item), 0);
    ASSERT_EQ(boxes().size(), 1) << boxes().join(u'|').toStdString();
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("予算を設定できませんでした。"))) << boxes()[0].toStdString();
    EXPECT_TRUE(saysReplaced(boxes()[0])) << boxes()[0].toStdString();
    EXPECT_EQ(fileBytes(file_), other);
}

// The book's file replaced by a copy renamed over its path, or moved away,
// while its connection comes up again, after the look at the path and before
// the open: on a reconnect of the closed connection, and on the reopen for
// writing that a press gives a book left read-only. The connection does not
// come up on the copy, no file is made at a path the file was moved from,
// and the refusal says which it met; with the book's own file back, it comes
// up.
TEST_F(ReplacedBookFileTest, AFileReplacedOrMovedAwayWhileTheConnectionOpensIsNeitherTakenNorMadeAnew)
{
    MainWindow &mw = *MainWindow::current();
    for (const bool reopenForWriting : {false, true}) {
        for (const bool taken : {false, true}) {
            SCOPED_TRACE(std::string(reopenForWriting ? "the press's reopen" : "the reconnect") +
                         (taken ? ", moved away" : ", replaced"));
            if (reopenForWriting) {
                ASSERT_NO_FATAL_FAILURE(openReadOnly());
                // Each case is an opening of its own: its box is said anew.
                operationDB::NoteOpenedFile(operationDB::VededDB);
            } else {
                operationDB::VededDB.close();
            }
            Platform::recordedMessages().clear();
            QByteArray other;
            {
                StepAtOpen between(file_, [&] {
                    if (taken) {
                        ASSERT_EQ(::rename(QFile::encodeName(file_).constData(), QFile::encodeName(kept_).constData()),
                                  0);
                    } else {
                        replaceFile();
                        other = fileBytes(file_);
                    }
                });
                if (reopenForWriting)
                    press(&mw);
                else
                    EXPECT_FALSE(operationDB::ConnectOpenBook());
                ASSERT_TRUE(StepAtOpen::stepped());
            }
            EXPECT_FALSE(operationDB::VededDB.isOpen());
            const QString words =
                taken ? HanyoMessageModule::TakenAwayFileWords() : HanyoMessageModule::ReplacedFileWords();
            EXPECT_TRUE(operationDB::ErrorText(operationDB::VededDB.lastError()).startsWith(words))
                << operationDB::ErrorText(operationDB::VededDB.lastError()).toStdString();
            // The press says it once; the reconnect leaves it to the command
            // that needed the connection.
            EXPECT_EQ(boxes().size(), reopenForWriting ? 1 : 0) << boxes().join(u'|').toStdString();
            for (const QString &b : boxes())
                EXPECT_TRUE(b.contains(words)) << b.toStdString();
            struct stat st {};
            if (taken)
                EXPECT_NE(::lstat(QFile::encodeName(file_).constData(), &st), 0) << "a file was made at the path";
            else
                EXPECT_EQ(fileBytes(file_), other);
            QFile::remove(file_);
            ASSERT_EQ(::rename(QFile::encodeName(kept_).constData(), QFile::encodeName(file_).constData()), 0);
            ASSERT_TRUE(setHeaderReadOnly(file_, false));
            EXPECT_TRUE(operationDB::ConnectOpenBook());
        }
    }
}

// A budget edit on a book left read-only whose path then holds a link to
// another file, a folder or an empty file, the book's word on it met while
// the amount is typed: one box, the edit's, saying what stands at the path
// with the way on.
TEST_F(ReplacedBookFileTest, ABudgetEditOnAReadOnlyBookWhosePathChangedSaysOneBox)
{
    ASSERT_NO_FATAL_FAILURE(openReadOnly());
    qint64 item = 0;
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT MIN(HiyoID) FROM Hiyo")) && q.next());
        item = q.value(0).toLongLong();
    }
    const QString copy = file_ + QStringLiteral(".other");
    ASSERT_TRUE(QFile::copy(file_, copy));
    const struct {
        const char *name;
        std::function<bool()> put;
        QString words, wayOn;
    } cases[] = {
        {"a link to another file",
         [&] { return ::symlink(QFile::encodeName(copy).constData(), QFile::encodeName(file_).constData()) == 0; },
         HanyoMessageModule::ReplacedFileWords(), HanyoMessageModule::ReplacedWayOn()},
        {"a folder", [this] { return QDir().mkdir(file_); }, HanyoMessageModule::FolderInPlaceWords(),
         HanyoMessageModule::TakenAwayWayOn()},
        {"an empty file", [this] { return QFile(file_).open(QIODevice::WriteOnly); },
         HanyoMessageModule::EmptiedFileWords(), HanyoMessageModule::TakenAwayWayOn()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew on its file: the word on a changed path is said again.
        operationDB::NoteOpenedFile(operationDB::VededDB);
        ASSERT_EQ(::rename(QFile::encodeName(file_).constData(), QFile::encodeName(kept_).constData()), 0);
        ASSERT_TRUE(c.put());
        Platform::recordedMessages().clear();
        Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("2400"), QStringLiteral("OK")));
        EXPECT_EQ(YosanModule::HensyuYosan(2024, 3, item), 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes().size(), 1) << boxes().join(u'|').toStdString();
        EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("予算を設定できませんでした。"))) << boxes()[0].toStdString();
        EXPECT_TRUE(boxes()[0].contains(c.words) && boxes()[0].contains(c.wayOn)) << boxes()[0].toStdString();
        QDir().rmdir(file_);
        QFile::remove(file_);
        ASSERT_EQ(::rename(QFile::encodeName(kept_).constData(), QFile::encodeName(file_).constData()), 0);
    }
}

} // namespace

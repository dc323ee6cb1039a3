// What was typed into the diary and the memo, and the open book's settings,
// when the book no longer takes writes: the quit, the close of the day page,
// the switch and the memo's closes keep them and stay undone, or give them up
// and go on, as the user answers one question.
#include "AppFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <functional>

#include "app/AppCommands.h"
#include "app/AppMenu.h"
#include "app/PassDialog.h"
#include "app/PasswordModule.h"
#include "app/SelectKakeiboWindow.h"
#include "core/DateModule.h"
#include "storage/SettingsKeys.h"
#include "support/FailingWrites.h"
#include "support/HeldCommit.h"
#include "support/PrintQString.h"
#include "support/QuestionsAsBoxes.h"
#include "support/ReadSweep.h"
#include "ui/kit/Menus.h"
#include "ui/main/DiaryExport.h"
#include "ui/main/MemoWindow.h"

namespace {

class TypedTextTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        addBook(1, QStringLiteral("A"), 1);
        addBook(2, QStringLiteral("B"), 2);
        Kit::windows();
        AppMenu::Install();
        logIn();
    }
    void TearDown() override
    {
        setReadOnly(false);
        if (MemoWindow *m = MemoWindow::current())
            m->discardMemo();
        if (operationDB::VededDB.isOpen() && !App.UserName.isEmpty())
            App.LogOut();
        AppTest::TearDown();
    }
    static void logIn()
    {
        App.QuitRequested = false;
        App.UserName = QStringLiteral("Kakeibo_0001");
        ASSERT_TRUE(App.LogIn());
        ASSERT_TRUE(MainWindow::current());
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
    }
    // Book A's file made one that SQLite opens read-only (header byte 18
    // above 2), as a folder turned read-only leaves it, or back; an open
    // connection on it is opened again.
    static void setReadOnly(bool on, const QString &book = QStringLiteral("Kakeibo_0001"))
    {
        const QString file = operationDB::KakeiboDBFile(book);
        QSqlDatabase &db = operationDB::VededDB;
        const bool reopen = db.isOpen() && db.databaseName() == file;
        if (reopen)
            db.close();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write(on ? "\x03" : "\x01", 1) == 1);
        f.close();
        if (reopen)
            ASSERT_TRUE(db.open());
    }
    // B protected by a password, and C a book whose login must add a column
    // it cannot write (read-only, its budget column dropped): the two ways a
    // switch to another book does not happen after all. A is logged in again.
    void protectBAndAddBrokenC()
    {
        App.LogOut();
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0002")));
        ASSERT_TRUE(PasswordModule::SetPassWord(QStringLiteral("pw")));
        operationDB::CloseKakeiboDB();
        addBook(3, QStringLiteral("C"), 3);
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0003")));
        ASSERT_TRUE(QSqlQuery(operationDB::VededDB).exec(QStringLiteral("ALTER TABLE Hiyo DROP COLUMN Yosan")));
        operationDB::CloseKakeiboDB();
        setReadOnly(true, QStringLiteral("Kakeibo_0003"));
        logIn();
    }
    // A's rows, read through a connection of their own.
    static QString bookA(const QString &sql)
    {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("typed_look"));
            db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
            QSqlQuery q(db);
            if (db.open() && q.exec(sql))
                while (q.next())
                    out << q.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("typed_look"));
        return out.join(u'|');
    }
    static QString diaries() { return bookA(QStringLiteral("SELECT Hiduke || ':' || Nikki FROM Diary ORDER BY 1")); }
    static QString memo() { return bookA(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'")); }
    static MemoWindow &openMemo(const QString &text)
    {
        MemoWindow::Open();
        MemoWindow &m = *MemoWindow::current();
        m.memoEditField->setPlainText(text);
        return m;
    }
    static QString caption(const DateValue &d)
    {
        return QStringLiteral("%1年%2月%3日").arg(d.Year()).arg(d.Month()).arg(d.Day());
    }
    static QString today() { return caption(DateModule::NowPagedate); }
    static QStringList questions()
    {
        QStringList texts;
        for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
            texts << q.message;
        return texts;
    }
};

// 終了 and the close of the day page with text typed on a book that cannot be
// written: asked once; 戻る keeps the program, the windows and the text, 破棄する
// goes on and stores nothing.
TEST_F(TypedTextTest, TheQuitAndTheCloseOfTheDayPageKeepTypedTextUnlessGivenUp)
{
    enum class How { Menu, CloseDayPage };
    const struct {
        const char *name;
        How how;
        bool diary, memo;
        QString what;
    } cases[] = {
        {"終了, the diary", How::Menu, true, false, QStringLiteral("日記（%1）")},
        {"the day page closed, the memo", How::CloseDayPage, false, true, QStringLiteral("メモ")},
        {"終了, both", How::Menu, true, true, QStringLiteral("日記（%1）とメモ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setReadOnly(true);
        MainWindow *mw = MainWindow::current();
        if (c.diary)
            mw->NikkiField->setPlainText(QStringLiteral("今日の日記"));
        if (c.memo)
            openMemo(QStringLiteral("買うもの"));
        // No setting changed: only the text is asked for.
        const QString asked = QStringLiteral("入力した") + (c.diary ? c.what.arg(today()) : c.what) +
                              QStringLiteral("を保存できませんでした。破棄して終了しますか？");
        const auto quit = [&] {
            if (c.how == How::Menu)
                Kit::menus().choose(QStringLiteral("FileQuit"));
            else
                mw->close();
        };
        for (const qint64 answer : {qint64(1), qint64(-1)}) {
            Platform::scriptedQuestionAnswers() = {answer};
            quit();
            EXPECT_FALSE(App.QuitRequested);
            EXPECT_EQ(MainWindow::current(), mw);
            EXPECT_TRUE(mw->isVisible());
            EXPECT_EQ(questions(), QStringList{asked});
            EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
            if (c.diary)
                EXPECT_EQ(mw->NikkiField->toPlainText(), QStringLiteral("今日の日記"));
            if (c.memo) {
                ASSERT_TRUE(MemoWindow::current());
                EXPECT_EQ(MemoWindow::current()->memoEditField->toPlainText(), QStringLiteral("買うもの"));
            }
            Platform::recordedQuestions().clear();
        }
        Platform::scriptedQuestionAnswers() = {2};
        quit();
        EXPECT_EQ(questions(), QStringList{asked});
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        if (c.how == How::Menu)
            EXPECT_TRUE(App.QuitRequested);
        else
            EXPECT_FALSE(MainWindow::current());
        EXPECT_EQ(diaries(), QString());
        EXPECT_EQ(memo(), QString());
        // The program's end, and a fresh start for the next case.
        App.LogOut();
        closeAllWindows();
        setReadOnly(false);
        logIn();
    }
}

// Texts kept on several days are all asked for at the quit, and all stored
// by it once the book takes writes again.
TEST_F(TypedTextTest, EveryDaysTextKeptIsStoredOrAskedForAtTheQuit)
{
    MainWindow &mw = *MainWindow::current();
    const DateValue first = DateModule::NowPagedate;
    DateValue second = first;
    second.addDays(1);
    const QString firstCode = DateModule::Get8KetaFromDate(first);
    const QString secondCode = DateModule::Get8KetaFromDate(second);
    setReadOnly(true);
    // The page left by a window's jump (the calendar's day click): the store
    // fails and the text is kept for its day.
    mw.NikkiField->setPlainText(QStringLiteral("一日目"));
    mw.SaveDiary();
    DateModule::NowPagedate = second;
    mw.LoadDayFile();
    mw.NikkiField->setPlainText(QStringLiteral("二日目"));
    Platform::recordedMessages().clear();
    Platform::scriptedQuestionAnswers() = {1};
    Kit::menus().choose(QStringLiteral("FileQuit"));
    EXPECT_FALSE(App.QuitRequested);
    EXPECT_EQ(questions(),
              QStringList{QStringLiteral("入力した日記（") + caption(first) + QStringLiteral("、") + caption(second) +
                          QStringLiteral("）を保存できませんでした。破棄して終了しますか？")});
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(mw.unsavedDiaryDays(), (QList<qint64>{firstCode.toLongLong(), secondCode.toLongLong()}));

    setReadOnly(false);
    Platform::recordedMessages().clear();
    Platform::recordedQuestions().clear();
    Kit::menus().choose(QStringLiteral("FileQuit"));
    EXPECT_TRUE(App.QuitRequested);
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(diaries(), firstCode + QStringLiteral(":一日目|") + secondCode + QStringLiteral(":二日目"));
}

// ファイル → 書き出し → 日記... right after a diary was typed on the page, still
// in its field: the file holds the diary as it is on screen, typed on an
// empty page, over a stored one, or on a book that cannot be written, beside
// another day's stored diary; the book is left as it was.
TEST_F(TypedTextTest, TheDiaryExportWritesTheDiaryOnScreen)
{
    const struct {
        const char *name;
        QString stored; // the page's diary in the book before
        bool readOnly;
    } cases[] = {
        {"typed on an empty page", QString(), false},
        {"typed over the stored diary", QStringLiteral("前に書いた日記"), false},
        {"typed on a book that cannot be written", QString(), true},
    };
    MainWindow &mw = *MainWindow::current();
    const QString page = DateModule::Get8KetaFromDate(DateModule::NowPagedate);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM Diary")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20000101, '昔の日記')")));
        if (!c.stored.isEmpty()) {
            ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (?, ?)")));
            q.addBindValue(page.toLongLong());
            q.addBindValue(c.stored);
            ASSERT_TRUE(q.exec());
        }
        q.finish();
        ASSERT_TRUE(mw.LoadDayFile());
        const QString before = diaries();
        setReadOnly(c.readOnly);
        mw.NikkiField->setFocus();
        mw.NikkiField->selectAll();
        mw.NikkiField->insertPlainText(QStringLiteral("いま書いた日記"));
        const QString file = QDir(root()).filePath(QStringLiteral("diary%1.txt").arg(++n));
        files_->push(file);
        Platform::recordedMessages().clear();
        Kit::menus().choose(QStringLiteral("MFSaveDiary"));
        EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("2件の日記データを書き出しました。")});
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Date: 2000/01/01\rText: 昔の日記\r\rDate: ") +
                                                      DiaryModule::DiaryExportDate(page) +
                                                      QStringLiteral("\rText: いま書いた日記\r\r"));
        EXPECT_EQ(diaries(), before);
        mw.discardTypedDiaries();
        setReadOnly(false);
    }
}

// The switch on a book that cannot be written: the typed diary and the
// book's settings are asked for once; 戻る keeps the open book with both, to
// be stored later; 破棄する switches, without a box.
TEST_F(TypedTextTest, TheSwitchKeepsWhatTheOpenBookCannotStoreUnlessGivenUp)
{
    const struct {
        const char *name;
        bool diary;
        QString asked;
    } cases[] = {
        {"nothing typed", false,
         QStringLiteral("家計簿の設定を保存できませんでした。破棄して家計簿を切り替えますか？")},
        {"the diary typed", true,
         QStringLiteral("入力した日記（%1）と家計簿の設定を保存できませんでした。破棄して家計簿を切り替えますか？")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.MisaiCheckNisuu = 9;
        setReadOnly(true);
        if (c.diary)
            MainWindow::current()->NikkiField->setPlainText(QStringLiteral("切り替え前"));
        const QString asked = c.asked.contains(u'%') ? c.asked.arg(today()) : c.asked;
        Platform::scriptedQuestionAnswers() = {1};
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
        EXPECT_EQ(questions(), QStringList{asked});
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        ASSERT_TRUE(MainWindow::current());
        if (c.diary)
            EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("切り替え前"));
        EXPECT_EQ(App.MisaiCheckNisuu, 9);

        Platform::recordedQuestions().clear();
        Platform::scriptedQuestionAnswers() = {2};
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
        EXPECT_EQ(questions(), QStringList{asked});
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(diaries(), QString());
        EXPECT_NE(bookA(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
                  QStringLiteral("9"));
        setReadOnly(false);
        App.LogOut();
        logIn();
    }
    // Kept and stored once the book takes writes: the switch goes on.
    App.MisaiCheckNisuu = 9;
    MainWindow::current()->NikkiField->setPlainText(QStringLiteral("切り替え前"));
    App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0002"));
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(diaries(), DateModule::Get8KetaFromDate(DateModule::NowPagedate) + QStringLiteral(":切り替え前"));
    EXPECT_EQ(bookA(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
              QStringLiteral("9"));
}

// 新規作成 with the diary and the memo typed and a setting changed on a book
// that cannot be written: asked once, after the name, naming the open book;
// 戻る keeps the open book with both texts and its setting and makes no
// book, 破棄する makes it and stores none of them.
TEST_F(TypedTextTest, TheNewBookKeepsTypedTextUnlessGivenUp)
{
    const QStringList rowsBefore = bookRows();
    setReadOnly(true);
    App.MisaiCheckNisuu = 9;
    MainWindow::current()->NikkiField->setPlainText(QStringLiteral("作成前"));
    openMemo(QStringLiteral("買うもの"));
    const QString asked =
        QStringLiteral("入力した日記（") + today() +
        QStringLiteral("）とメモと家計簿「A」の設定を保存できませんでした。破棄して新しい家計簿を作成しますか？");
    answerName(QStringLiteral("新しい本"));
    Platform::scriptedQuestionAnswers() = {1};
    EXPECT_TRUE(App._MNewKakeibo_Action());
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
    EXPECT_EQ(questions(), QStringList{asked});
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(bookRows(), rowsBefore);
    EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("Kakeibo_0003"))));
    ASSERT_TRUE(MainWindow::current());
    EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("作成前"));
    ASSERT_TRUE(MemoWindow::current());
    EXPECT_EQ(MemoWindow::current()->memoEditField->toPlainText(), QStringLiteral("買うもの"));
    EXPECT_EQ(App.MisaiCheckNisuu, 9);

    Platform::recordedQuestions().clear();
    answerName(QStringLiteral("新しい本"));
    Platform::scriptedQuestionAnswers() = {2, 2};
    EXPECT_TRUE(App._MNewKakeibo_Action());
    EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0003"));
    EXPECT_EQ(questions().value(0), asked);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(diaries(), QString());
    EXPECT_EQ(memo(), QString());
    EXPECT_NE(bookA(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'")),
              QStringLiteral("9"));
}

// ウインドウを閉じる and すべてのウインドウを閉じる on a memo that cannot be
// stored: asked; 戻る keeps the window and its text, 破棄する closes it.
TEST_F(TypedTextTest, TheMemosClosesKeepItsTextUnlessGivenUp)
{
    const struct {
        const char *name;
        bool (*close)();
    } cases[] = {
        {"ウインドウを閉じる", AppCommands::_MClose_Action},
        {"すべてのウインドウを閉じる", AppCommands::_MCloseAll_Action},
    };
    const QString asked = QStringLiteral("入力したメモを保存できませんでした。破棄して閉じますか？");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoWindow &m = openMemo(QStringLiteral("牛乳"));
        setReadOnly(true);
        Platform::scriptedQuestionAnswers() = {1};
        c.close();
        EXPECT_EQ(MemoWindow::current(), &m);
        EXPECT_EQ(m.memoEditField->toPlainText(), QStringLiteral("牛乳"));
        EXPECT_EQ(questions(), QStringList{asked});
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        Platform::scriptedQuestionAnswers() = {2};
        Kit::windows().bringToFront(&m);
        c.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(MemoWindow::current());
        EXPECT_EQ(memo(), QString());
        EXPECT_TRUE(MainWindow::current());
        setReadOnly(false);
        Platform::recordedQuestions().clear();
    }
}

// ウインドウを閉じる and すべてのウインドウを閉じる on the memo typed, with each
// read of the book failing in turn and with the store held off by another
// reader: the new memo stored and the window gone, or the old memo kept and
// the window open with the text typed, asked once.
TEST_F(TypedTextTest, TheMemoClosedByTheMenuIsStoredWholeOrKeptOpen)
{
    const QuestionsAsBoxes goBack(1);
    const struct {
        const char *name;
        bool (*close)();
    } cases[] = {
        {"ウインドウを閉じる", AppCommands::_MClose_Action},
        {"すべてのウインドウを閉じる", AppCommands::_MCloseAll_Action},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [] { Kit::windows().bringToFront(&openMemo(QStringLiteral("パン"))); };
        c.run = [&k] {
            k.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        c.result = [] {
            const MemoWindow *m = MemoWindow::current();
            return memo() + QStringLiteral(" / ") + (m ? m->memoEditField->toPlainText() : QStringLiteral("closed"));
        };
        c.tearDown = [] {
            if (MemoWindow *m = MemoWindow::current()) {
                m->discardMemo();
                m->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        c.failureWords = QStringLiteral("メモを保存できませんでした。");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult, QStringLiteral("パン / closed"));
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
}

// The switch, from the File menu's list of books and through the chooser,
// with the open book held by another reader: its settings cannot be stored,
// asked once before the chooser, and the open book stays with them; the
// switch once the reader is gone stores them and goes to the other book.
TEST_F(TypedTextTest, TheSwitchHeldOffAsksOnceAndStaysOrStoresTheSettings)
{
    const QuestionsAsBoxes goBack(1);
    const struct {
        const char *name;
        void (*run)();
    } cases[] = {
        {"MSelectedKakeibo", [] { App.ChangeKakeibo(QStringLiteral("Kakeibo_0002")); }},
        {"MUserC",
         [] {
             Kit::Script::push([](QDialog &d) {
                 auto &w = static_cast<SelectKakeiboWindow &>(d);
                 w.SelectListBox->setListIndex(1); // B
                 w.OKBtn->click();
                 return d.result();
             });
             App._MUserC_Action();
         }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        // The change made to the book as loaded from the file the sweep put
        // back.
        c.setUp = [] {
            ASSERT_TRUE(Settings::LoadBookSettings({}));
            App.MisaiCheckNisuu = 9;
        };
        c.run = k.run;
        c.result = [] {
            return App.UserName + u' ' +
                   bookA(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'MisaiCheckNisuu'"));
        };
        // Back on the first book, whose file the sweep puts back; the
        // chooser's answer is left unused where the switch stayed undone.
        c.tearDown = [] {
            Kit::Script::end();
            Kit::Script::begin();
            if (App.UserName != QStringLiteral("Kakeibo_0001")) {
                App.LogOut();
                logIn();
            }
        };
        c.failureWords = QStringLiteral("家計簿の設定を保存できませんでした。");
        HeldCommit::Summary h;
        EXPECT_TRUE(HeldCommit::Sweep(c, &h));
        EXPECT_EQ(h.intactResult, QStringLiteral("Kakeibo_0002 9"));
    }
}

// A memo shown and not typed into, on a book that cannot be written, opened
// from the Window menu or by itself at the login: its close asks nothing and
// says nothing, and 終了 asks only about what it cannot store (a setting
// changed).
TEST_F(TypedTextTest, AMemoOnlyShownIsNeitherStoredNorAskedAbout)
{
    App.SavePrefKobetu(QStringLiteral("VededMemo"), QStringLiteral("いつものメモ"));
    const struct {
        const char *name;
        bool byLogin;
    } cases[] = {{"opened from the menu", false}, {"opened by the login", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.byLogin) {
            App.BoolNextOpenMemo = true;
            App.LogOut();
            logIn();
        } else {
            MemoWindow::Open();
        }
        MemoWindow *m = MemoWindow::current();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->memoEditField->toPlainText(), QStringLiteral("いつものメモ"));
        setReadOnly(true);
        App.MisaiCheckNisuu = App.MisaiCheckNisuu == 9 ? 8 : 9;
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(m, &deactivate);
        Platform::scriptedQuestionAnswers() = {1};
        Kit::menus().choose(QStringLiteral("FileQuit"));
        EXPECT_FALSE(App.QuitRequested);
        EXPECT_EQ(questions(),
                  QStringList{QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？")});
        Platform::recordedQuestions().clear();
        Kit::windows().bringToFront(m);
        AppCommands::_MClose_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(MemoWindow::current());
        EXPECT_TRUE(questions().isEmpty()) << questions().join(u'|').toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        setReadOnly(false);
        EXPECT_EQ(memo(), QStringLiteral("いつものメモ"));
        App.BoolNextOpenMemo = false;
    }
}

// A switch or a new book that does not happen (the chooser cancelled, the
// open book chosen again, the new book's name not given) on a book that
// cannot be written, with the diary and the memo typed: nothing is asked,
// both stay as typed, and they are stored once the book takes writes.
TEST_F(TypedTextTest, ASwitchThatDoesNotHappenGivesUpNothing)
{
    const struct {
        const char *name;
        void (*run)();
    } cases[] = {
        {"the chooser cancelled",
         [] {
             Kit::Script::push([](QDialog &d) {
                 static_cast<SelectKakeiboWindow &>(d).CancelBtn->click();
                 return d.result();
             });
             App._MUserC_Action();
         }},
        {"the open book chosen",
         [] {
             Kit::Script::push([](QDialog &d) {
                 auto &w = static_cast<SelectKakeiboWindow &>(d);
                 w.SelectListBox->setListIndex(0); // A
                 w.OKBtn->click();
                 return d.result();
             });
             App._MUserC_Action();
         }},
        {"the new book's name not given",
         [] {
             answerName(QString());
             App._MNewKakeibo_Action();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow &mw = *MainWindow::current();
        MemoWindow &m = openMemo(QStringLiteral("切り替えない"));
        setReadOnly(true);
        mw.NikkiField->setPlainText(QStringLiteral("切り替えない日"));
        // 破棄する, should anything be asked.
        Platform::scriptedQuestionAnswers() = {2, 2};
        c.run();
        EXPECT_EQ(Kit::Script::end(), 0);
        Kit::Script::begin();
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
        EXPECT_TRUE(questions().isEmpty()) << questions().join(u'|').toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        ASSERT_EQ(MainWindow::current(), &mw);
        EXPECT_EQ(mw.NikkiField->toPlainText(), QStringLiteral("切り替えない日"));
        ASSERT_EQ(MemoWindow::current(), &m);
        EXPECT_EQ(m.memoEditField->toPlainText(), QStringLiteral("切り替えない"));

        setReadOnly(false);
        Platform::scriptedQuestionAnswers().clear();
        m.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(MemoWindow::current());
        EXPECT_TRUE(mw.SaveDiary());
        EXPECT_EQ(memo(), QStringLiteral("切り替えない"));
        EXPECT_EQ(diaries(), DateModule::Get8KetaFromDate(DateModule::NowPagedate) + QStringLiteral(":切り替えない日"));
        EXPECT_TRUE(questions().isEmpty()) << questions().join(u'|').toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        // Each case from an empty diary and memo.
        mw.NikkiField->clear();
        EXPECT_TRUE(mw.SaveDiary());
        App.SavePrefKobetu(QStringLiteral("VededMemo"), QString());
    }
}

// The switch and the new book after 破棄する, then not happening after all:
// the other book's password not given, its login failing, the new book not
// made (after the open book was left, or before, its chart unread). The open book comes back with the diary and the
// memo as typed, not stored, and stores them once it takes writes; nothing more is asked.
TEST_F(TypedTextTest, AStepThatFailsAfterTheTextWasGivenUpBringsItBack)
{
    protectBAndAddBrokenC();
    if (HasFatalFailure())
        return;

    const auto password = [](const QStringList &tries) {
        Kit::Script::push([tries](QDialog &d) {
            auto &p = static_cast<PassDialog &>(d);
            for (const QString &typed : tries) {
                p.PassField->setText(typed);
                p.ButtonOK->click();
            }
            if (PassDialog::current() == &p)
                p.reject();
            return d.result();
        });
    };
    const QString newFile = QStringLiteral("Kakeibo_0004");
    const struct {
        const char *name;
        std::function<void()> run;
        QList<qint64> answers;
        QString box; // the one box of the step that did not happen
    } cases[] = {
        {"the password cancelled",
         [&] {
             password({});
             App.ChangeKakeibo(QStringLiteral("Kakeibo_0002"));
         },
         {2}},
        {"the password given wrong",
         [&] {
             password({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
             App._MSelectedKakeibo_Action(1); // B
         },
         {2}},
        {"the other book's login failing",
         [] { App.ChangeKakeibo(QStringLiteral("Kakeibo_0003")); },
         {2},
         QStringLiteral("家計簿を切り替えられませんでした。")},
        {"the new book not made",
         [&] {
             answerName(QStringLiteral("新しい本"));
             // Its first write fails; its folder is made for the arming only.
             EXPECT_TRUE(QDir().mkpath(dataPath(newFile)));
             EXPECT_TRUE(FailingWrites::ArmFile(operationDB::KakeiboDBFile(newFile), 1));
             EXPECT_TRUE(QDir().rmdir(dataPath(newFile)));
             App._MNewKakeibo_Action();
             FailingWrites::Disarm();
             EXPECT_FALSE(QFileInfo::exists(dataPath(newFile)));
         },
         {2, 2},
         QStringLiteral("新しい家計簿を作成できませんでした。")},
        {"the new book not made, its chart carried unread",
         [&] {
             const auto husai = [](const char *from, const char *to) {
                 setReadOnly(false);
                 EXPECT_TRUE(QSqlQuery(operationDB::VededDB)
                                 .exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                           .arg(QLatin1String(from), QLatin1String(to))));
                 setReadOnly(true);
             };
             husai("Husai", "HusaiAway");
             answerName(QStringLiteral("新しい本"));
             App._MNewKakeibo_Action();
             husai("HusaiAway", "Husai");
             EXPECT_FALSE(QFileInfo::exists(dataPath(newFile)));
         },
         {2, 1},
         QStringLiteral("新しい家計簿を作成できませんでした。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openMemo(QStringLiteral("切り替わらない"));
        setReadOnly(true);
        MainWindow::current()->NikkiField->setPlainText(QStringLiteral("切り替わらない日"));
        Platform::scriptedQuestionAnswers() = c.answers;
        c.run();
        EXPECT_EQ(Kit::Script::end(), 0);
        Kit::Script::begin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
        EXPECT_FALSE(App.QuitRequested);
        // No setting changed since the book was opened: the texts alone
        // are asked about, and what giving them up goes on to.
        const QString then = QString::fromUtf8(c.name).startsWith(QStringLiteral("the new book"))
                                 ? QStringLiteral("新しい家計簿を作成しますか？")
                                 : QStringLiteral("家計簿を切り替えますか？");
        EXPECT_EQ(questions().value(0).toStdString(),
                  (QStringLiteral("入力した日記（") + today() +
                   QStringLiteral("）とメモを保存できませんでした。破棄して") + then)
                      .toStdString());
        const QStringList shown = shownMessages();
        EXPECT_EQ(shown.size(), c.box.isEmpty() ? 0 : 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.value(0).startsWith(c.box)) << shown.join(u'|').toStdString();
        ASSERT_TRUE(MainWindow::current());
        MainWindow &mw = *MainWindow::current();
        EXPECT_EQ(mw.NikkiField->toPlainText(), QStringLiteral("切り替わらない日"));
        MemoWindow *m = MemoWindow::current();
        EXPECT_TRUE(m);
        EXPECT_EQ(m ? m->memoEditField->toPlainText() : QString(), QStringLiteral("切り替わらない"));
        EXPECT_FALSE(memo().contains(QStringLiteral("切り替わらない")));
        EXPECT_FALSE(diaries().contains(QStringLiteral("切り替わらない")));

        // Stored once the book takes writes, without a word.
        setReadOnly(false);
        Platform::recordedQuestions().clear();
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers().clear();
        if (m)
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(MemoWindow::current());
        EXPECT_TRUE(mw.SaveDiary());
        EXPECT_EQ(memo(), QStringLiteral("切り替わらない"));
        EXPECT_EQ(diaries(),
                  DateModule::Get8KetaFromDate(DateModule::NowPagedate) + QStringLiteral(":切り替わらない日"));
        EXPECT_TRUE(questions().isEmpty()) << questions().join(u'|').toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        // Each case from an empty diary and memo.
        mw.NikkiField->clear();
        EXPECT_TRUE(mw.SaveDiary());
        App.SavePrefKobetu(QStringLiteral("VededMemo"), QString());
        Platform::recordedQuestions().clear();
        Platform::recordedMessages().clear();
    }
}

// The settings changed in memory on a book that cannot be written, given up
// for a switch that then does not happen: back with the book as they were in
// memory, not as its file holds them, and stored once the book takes writes.
TEST_F(TypedTextTest, ASwitchThatDoesNotHappenBringsTheGivenUpSettingsBack)
{
    protectBAndAddBrokenC();
    if (HasFatalFailure())
        return;
    const auto stored = [](const char *key) {
        return bookA(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = '%1'").arg(QLatin1String(key)));
    };
    const struct {
        const char *name;
        QString other;
        qsizetype boxes; // the step's own word that it did not happen
    } cases[] = {
        {"the password cancelled", QStringLiteral("Kakeibo_0002"), 0},
        {"the other book's login failing", QStringLiteral("Kakeibo_0003"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setReadOnly(true);
        const qint64 simeBi = App.SimeBi % 28 + 1;
        const bool husaiPlus = !App.BoolGraphHusaiPlus;
        App.SimeBi = simeBi;
        App.BoolGraphHusaiPlus = husaiPlus;
        MainWindow::current()->NikkiField->setPlainText(QStringLiteral("切り替わらない日"));
        Platform::scriptedQuestionAnswers() = {2};
        Kit::Script::push([](QDialog &d) {
            d.reject();
            return d.result();
        });
        App.ChangeKakeibo(c.other);
        Kit::Script::end();
        Kit::Script::begin();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
        EXPECT_TRUE(questions().value(0).contains(QStringLiteral("家計簿の設定")))
            << questions().join(u'|').toStdString();
        EXPECT_EQ(App.SimeBi, simeBi);
        EXPECT_EQ(App.BoolGraphHusaiPlus, husaiPlus);
        EXPECT_NE(stored("SimeBi"), QString::number(simeBi));
        EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("切り替わらない日"));
        EXPECT_EQ(shownMessages().size(), c.boxes) << shownMessages().join(u'|').toStdString();

        // Stored by the logout once the book takes writes (the diary taken
        // back, for the next case to start from none).
        setReadOnly(false);
        Platform::recordedQuestions().clear();
        Platform::recordedMessages().clear();
        Platform::scriptedQuestionAnswers().clear();
        MainWindow::current()->NikkiField->clear();
        App.LogOut();
        EXPECT_EQ(stored("SimeBi"), QString::number(simeBi));
        EXPECT_EQ(stored("BoolGraphHusaiPlus"), husaiPlus ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        logIn();
        EXPECT_EQ(App.SimeBi, simeBi);
    }
}

} // namespace

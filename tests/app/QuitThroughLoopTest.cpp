// The program's end as its run meets it, the event loop running and the
// user's windows open: whichever way it ends (終了, the day page's ×, the
// window system's quit or session end, 終了 given in 家計簿管理 or the
// chooser, by its menu item or Ctrl+Q), the one store holds what every open
// window notes, read back by the next start, and only the open book; and a
// 終了 the user went back from settles nothing.
#include "InstalledAppFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>

#include "app/BookMenu.h"
#include "app/KakeiboKanriWindow.h"
#include "app/PassDialog.h"
#include "app/PasswordModule.h"
#include "app/SelectKakeiboWindow.h"
#include "app/Startup.h"
#include "storage/FindModuleGlobals.h"
#include "support/UnwritableBook.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/search/FindInputWindow.h"

namespace {

// The books A (the one the start opens) and B; each run installs the
// windows and menus again as main's does.
class QuitThroughLoopTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addBook(2, QStringLiteral("B"), 2);
        resetApp();
    }
    void TearDown() override
    {
        Platform::setMessageService(nullptr);
        InstalledAppTest::TearDown();
    }

    // The program run as main runs it, `inLoop` given to its event loop once
    // the day page is shown; the boxes and questions are recorded.
    static int run(const std::function<void()> &inLoop) { return runAsMain(inLoop); }

    // The state of a fresh process in the same data folder: what a start
    // reads then is what the last run stored.
    static void freshProcess()
    {
        closeAllWindows();
        resetApp();
        FindModule::strFwinContent.clear();
    }
    static void startAgain()
    {
        freshProcess();
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
    }

    static GekkeiWindow *month()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *g = qobject_cast<GekkeiWindow *>(w); g && g->isVisible())
                return g;
        return nullptr;
    }

    // The search window and the monthly window opened from their menus and
    // moved, and a description typed as the search's condition.
    struct Left {
        int findX = 0, findY = 0, monthX = 0, monthY = 0;
    };
    static Left openAndMove(const QString &typed)
    {
        Left left;
        Kit::menus().choose(QStringLiteral("MFind"));
        Kit::menus().choose(QStringLiteral("MTuki"));
        FindInputWindow *f = FindInputWindow::current();
        GekkeiWindow *g = month();
        EXPECT_TRUE(f && g);
        if (!f || !g)
            return left;
        f->move(f->x() + 111, f->y() + 17);
        g->move(g->x() + 37, g->y() + 29);
        f->ContentCB->setChecked(true);
        f->ContentEditField->setText(typed);
        QCoreApplication::processEvents();
        left = {f->x(), f->y(), g->x(), g->y()};
        return left;
    }

    // Ctrl+Q pressed in the dialog, shown and in front as the user has it.
    static void pressCtrlQ(QDialog &d)
    {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_Q, Qt::ControlModifier);
    }

    // Selects the row of the book with that ID.
    static void selectBook(Kit::ListBox *list, const QString &id)
    {
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Cell(r, 0) == id)
                list->setListIndex(r);
    }

    // B given the password "pw", in its own file.
    static void protectB()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("protect_b"));
            db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'XoDiary'")));
            ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('XoDiary', ?)")));
            q.addBindValue(PasswordModule::getHash(QStringLiteral("pw")));
            ASSERT_TRUE(q.exec());
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("protect_b"));
    }

    // B's file, as its bytes say.
    static QByteArray bytesOfB()
    {
        QFile f(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // A setting of the book's, as A's file holds it.
    static QString storedInA(const QString &key)
    {
        QString value = QStringLiteral("(none)");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("quit_loop_look"));
            db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
            QSqlQuery q(db);
            if (db.open() &&
                q.prepare(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = ? ORDER BY rowid"))) {
                q.addBindValue(key);
                if (q.exec())
                    while (q.next())
                        value = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("quit_loop_look"));
        return value;
    }
};

// Every way the program ends, with the search window and the monthly window
// open and moved and a condition typed: the next start reads their frames
// and the condition back, and nothing is asked or said.
TEST_F(QuitThroughLoopTest, EveryEndStoresWhatTheOpenWindowsNote)
{
    const struct {
        const char *name;
        std::function<void()> end;
    } cases[] = {
        {"終了", [] { Kit::menus().choose(QStringLiteral("FileQuit")); }},
        {"the day page's ×", [] { MainWindow::current()->close(); }},
        {"the window system's quit", [] { QCoreApplication::quit(); }},
        {"a session's end closing every window", [] { QApplication::closeAllWindows(); }},
        {"the loop ended without a close", [] { QCoreApplication::exit(0); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString typed = QStringLiteral("旅行") + QString::number(++n);
        Left left;
        EXPECT_EQ(run([&] {
                      left = openAndMove(typed);
                      c.end();
                  }),
                  0);
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
            << Platform::recordedQuestions().value(0).message.toStdString();
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        startAgain();
        EXPECT_EQ(App.FWinLeft, left.findX);
        EXPECT_EQ(App.FWinTop, left.findY);
        EXPECT_EQ(FindModule::strFwinContent, typed);
        EXPECT_EQ(App.TukiWinLeft, left.monthX);
        EXPECT_EQ(App.TukiWinTop, left.monthY);
        App.Event_Close();
        freshProcess();
    }
}

// 終了 given while a window over the open book is in front, after a setting
// of the book changed and the search window moved: 家計簿管理, where B is
// chosen as the start book first, and the switch's chooser. Each is the
// program's 終了, its one store holding what changed; the next start opens
// the start book.
TEST_F(QuitThroughLoopTest, QuitInAWindowOverTheBookStoresLikeAnyOther)
{
    const struct {
        const char *name;
        const char *opener;
        std::function<void(QDialog &)> inWindow;
        QStringList said;
        qint64 startBook;
        QString startName;
    } cases[] = {
        // First: B is the start book after the next case.
        {"the switch's chooser",
         "MUserC",
         [](QDialog &d) {
             EXPECT_NE(qobject_cast<SelectKakeiboWindow *>(&d), nullptr) << d.metaObject()->className();
             Kit::menus().choose(QStringLiteral("FileQuit"));
         },
         {},
         1,
         QStringLiteral("A")},
        {"家計簿管理",
         "MKakeiboKanri",
         [](QDialog &d) {
             auto *w = qobject_cast<KakeiboKanriWindow *>(&d);
             ASSERT_NE(w, nullptr) << d.metaObject()->className();
             for (int r = 0; r < w->SelectListBox->ListCount(); ++r)
                 if (w->SelectListBox->Cell(r, 0) == QLatin1String("2"))
                     w->SelectListBox->setListIndex(r);
             w->KidouSetteiBtn->click();
             Kit::menus().choose(QStringLiteral("FileQuit"));
         },
         {QStringLiteral("トメカリ起動時には、家計簿「B」を自動的に開くようにしました。")},
         2,
         QStringLiteral("B")},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 nisuu = 20 + ++n;
        Left left;
        EXPECT_EQ(run([&] {
                      left = openAndMove(QStringLiteral("管理") + QString::number(n));
                      App.MisaiCheckNisuu = nisuu;
                      Kit::Script::push([&c](QDialog &d) {
                          c.inWindow(d);
                          return int(QDialog::Rejected);
                      });
                      Kit::menus().choose(QString::fromLatin1(c.opener));
                  }),
                  0);
        EXPECT_TRUE(App.QuitRequested);
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
            << Platform::recordedQuestions().value(0).message.toStdString();
        EXPECT_EQ(shownMessages(), c.said);
        EXPECT_FALSE(operationDB::VededDB.isOpen());
        EXPECT_EQ(storedInA(QStringLiteral("MisaiCheckNisuu")), QString::number(nisuu));
        EXPECT_EQ(storedInA(QStringLiteral("FWinLeft")), QString::number(left.findX));
        EXPECT_EQ(storedInA(QStringLiteral("TukiWinLeft")), QString::number(left.monthX));
        startAgain();
        EXPECT_EQ(App.AppKidouji, 1);
        EXPECT_EQ(App.AppKidouKakeiboID, c.startBook);
        EXPECT_EQ(App.KakeiboName, c.startName);
        App.Event_Close();
        freshProcess();
    }
}

// Another instance stores B as the start book while this one runs; here the
// user takes A's mark off in 家計簿管理 and sets A again, and is told so:
// the 終了 stores A, though it is the start book this run loaded, and the
// next start opens A.
TEST_F(QuitThroughLoopTest, AStartBookSetAgainIsStoredOverAnotherInstances)
{
    const auto listHolds = [](const QString &key, const QString &value) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_instance"));
            db.setDatabaseName(TomekariApp::GetAppPrefs());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE AppPrefs SET AppPrefValue = ? WHERE AppPrefKey = ?"));
            q.addBindValue(value);
            q.addBindValue(key);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            EXPECT_EQ(q.numRowsAffected(), 1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_instance"));
    };
    const auto clickOnA = [](KakeiboKanriWindow &w) {
        for (int r = 0; r < w.SelectListBox->ListCount(); ++r)
            if (w.SelectListBox->Cell(r, 0) == QLatin1String("1"))
                w.SelectListBox->setListIndex(r);
        w.KidouSetteiBtn->click();
    };
    EXPECT_EQ(run([&] {
                  listHolds(QStringLiteral("AppKidouKakeiboID"), QStringLiteral("2"));
                  Kit::Script::push([&clickOnA](QDialog &d) {
                      auto *w = qobject_cast<KakeiboKanriWindow *>(&d);
                      EXPECT_NE(w, nullptr) << d.metaObject()->className();
                      if (w) {
                          clickOnA(*w);
                          clickOnA(*w);
                      }
                      Kit::menus().choose(QStringLiteral("FileQuit"));
                      return int(QDialog::Rejected);
                  });
                  Kit::menus().choose(QStringLiteral("MKakeiboKanri"));
              }),
              0);
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty())
        << Platform::recordedQuestions().value(0).message.toStdString();
    EXPECT_EQ(shownMessages(),
              (QStringList{QStringLiteral("トメカリ起動時に、自動的に開く家計簿の設定を解除しました。"
                                          "トメカリ起動時には家計簿選択リストが開きます。"),
                           QStringLiteral("トメカリ起動時には、家計簿「A」を自動的に開くようにしました。")}));
    startAgain();
    EXPECT_EQ(App.AppKidouKakeiboID, 1);
    EXPECT_EQ(App.KakeiboName, QStringLiteral("A"));
    App.Event_Close();
    freshProcess();
}

// 終了 on a book that cannot be written, the user going back at its
// question: nothing is settled. The book writable again and the program
// ended by the window system, what changed (a setting, the search window's
// frame and condition) is stored then.
TEST_F(QuitThroughLoopTest, AQuitTheUserWentBackFromSettlesNothing)
{
    const struct {
        const char *name;
        std::function<void()> end;
    } cases[] = {
        {"the window system's quit", [] { QCoreApplication::quit(); }},
        {"the loop ended without a close", [] { QCoreApplication::exit(0); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString typed = QStringLiteral("戻った") + QString::number(++n);
        const qint64 nisuu = 10 + n;
        Left left;
        EXPECT_EQ(run([&] {
                      left = openAndMove(typed);
                      App.MisaiCheckNisuu = nisuu;
                      ASSERT_TRUE(UnwritableBook::MakeReadOnly());
                      Platform::scriptedQuestionAnswers() = {1}; // 戻る
                      Kit::menus().choose(QStringLiteral("FileQuit"));
                      EXPECT_FALSE(App.QuitRequested);
                      ASSERT_EQ(Platform::recordedQuestions().size(), 1);
                      EXPECT_EQ(Platform::recordedQuestions()[0].message,
                                QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？"));
                      ASSERT_TRUE(UnwritableBook::MakeWritable());
                      c.end();
                  }),
                  0);
        EXPECT_EQ(Platform::recordedQuestions().size(), 1);
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(storedInA(QStringLiteral("MisaiCheckNisuu")), QString::number(nisuu));
        EXPECT_EQ(storedInA(QStringLiteral("FWinLeft")), QString::number(left.findX));
        EXPECT_EQ(storedInA(QStringLiteral("strFwinContent")), typed);
        freshProcess();
    }
}

// 終了 given by Ctrl+Q in 家計簿管理 and in the switch's chooser, on a book
// that cannot be written and with a setting changed: the one store asks
// while the window is still up, and going back there keeps the window and
// the program. The book writable again, Ctrl+Q there ends the program with
// the change stored.
TEST_F(QuitThroughLoopTest, CtrlQInAWindowOverTheBookAsksThereThenStoresAndEnds)
{
    const struct {
        const char *name;
        const char *opener;
    } cases[] = {
        {"家計簿管理", "MKakeiboKanri"},
        {"the switch's chooser", "MUserC"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 nisuu = 30 + ++n;
        bool stayed = false;
        EXPECT_EQ(run([&] {
                      App.MisaiCheckNisuu = nisuu;
                      Kit::Script::push([&](QDialog &d) {
                          EXPECT_TRUE(qobject_cast<KakeiboKanriWindow *>(&d) || qobject_cast<SelectKakeiboWindow *>(&d))
                              << d.metaObject()->className();
                          const QPointer<QDialog> window(&d);
                          EXPECT_TRUE(UnwritableBook::MakeReadOnly());
                          Platform::scriptedQuestionAnswers() = {1}; // 戻る
                          pressCtrlQ(d);
                          EXPECT_EQ(Platform::recordedQuestions().size(), 1);
                          stayed = window && d.isVisible() && !App.QuitRequested;
                          EXPECT_TRUE(UnwritableBook::MakeWritable());
                          if (stayed)
                              pressCtrlQ(d);
                          // A Ctrl+Q that did not end the program fails here
                          // rather than leaving the run waiting.
                          if (!App.QuitRequested)
                              QCoreApplication::exit(1);
                          return int(QDialog::Rejected);
                      });
                      Kit::menus().choose(QString::fromLatin1(c.opener));
                  }),
                  0);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(App.QuitRequested);
        ASSERT_EQ(Platform::recordedQuestions().size(), 1);
        EXPECT_EQ(Platform::recordedQuestions()[0].message,
                  QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？"));
        EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
        EXPECT_FALSE(operationDB::VededDB.isOpen());
        EXPECT_EQ(storedInA(QStringLiteral("MisaiCheckNisuu")), QString::number(nisuu));
        freshProcess();
    }
}

// Ctrl+Q in the chooser of a start that opens no book by itself ends the
// start there, the chooser closed by it, and no book is opened.
TEST_F(QuitThroughLoopTest, CtrlQInTheStartsChooserEndsTheProgram)
{
    App.AppKidouji = 0;
    App.SaveAppPrefs();
    resetApp();
    bool ended = false;
    Kit::Script::push([&ended](QDialog &d) {
        EXPECT_NE(qobject_cast<SelectKakeiboWindow *>(&d), nullptr) << d.metaObject()->className();
        pressCtrlQ(d);
        ended = !d.isVisible() && App.QuitRequested;
        return d.result();
    });
    Startup::run(*qApp);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(App.BooAtAppStart);
    EXPECT_EQ(MainWindow::current(), nullptr);
    EXPECT_FALSE(operationDB::VededDB.isOpen());
}

// The program ended while the password dialog of another book is up (its
// 非表示 in 家計簿管理): the open book's change is stored in the open book,
// and the other book is neither written nor hidden.
TEST_F(QuitThroughLoopTest, AnEndWhileAnotherBooksPasswordIsAskedStoresTheOpenBook)
{
    ASSERT_NO_FATAL_FAILURE(protectB());
    const QByteArray b = bytesOfB();
    const struct {
        const char *name;
        void (*end)();
    } cases[] = {
        {"the window system's quit", [] { QCoreApplication::quit(); }},
        {"a session's end closing every window", [] { QApplication::closeAllWindows(); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 nisuu = 40 + ++n;
        bool asked = false;
        EXPECT_EQ(run([&] {
                      App.MisaiCheckNisuu = nisuu;
                      Kit::Script::push([](QDialog &d) {
                          auto *w = qobject_cast<KakeiboKanriWindow *>(&d);
                          EXPECT_NE(w, nullptr) << d.metaObject()->className();
                          if (!w)
                              return int(QDialog::Rejected);
                          selectBook(w->SelectListBox, QStringLiteral("2"));
                          w->deleteBtn->click();
                          return int(QDialog::Rejected);
                      });
                      // The password dialog up, the end comes from the event loop.
                      Kit::Script::push([&](QDialog &d) {
                          asked = qobject_cast<PassDialog *>(&d) != nullptr;
                          EXPECT_TRUE(asked) << d.metaObject()->className();
                          const QPointer<QDialog> dialog(&d);
                          QEventLoop shown;
                          QObject::connect(&d, &QDialog::finished, &shown, &QEventLoop::quit);
                          QTimer::singleShot(5000, &shown, &QEventLoop::quit);
                          d.show();
                          QTimer::singleShot(0, c.end);
                          shown.exec();
                          EXPECT_TRUE(!dialog || !dialog->isVisible());
                          return int(QDialog::Rejected);
                      });
                      Kit::menus().choose(QStringLiteral("MKakeiboKanri"));
                  }),
                  0);
        EXPECT_TRUE(asked);
        EXPECT_EQ(storedInA(QStringLiteral("MisaiCheckNisuu")), QString::number(nisuu));
        EXPECT_EQ(bytesOfB(), b);
        EXPECT_EQ(bookRows().value(1), QStringLiteral("Kakeibo_0002|B|2|0"));
        freshProcess();
    }
}

// The program ended while the switch to B asks B's password (B chosen from
// the book menu or from the switch's chooser), by the window system, a
// session's end or SIGTERM: the program ends, A as the switch left it is
// what the next start opens, and B is not written.
TEST_F(QuitThroughLoopTest, AnEndWhileTheSwitchAsksThePasswordEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(protectB());
    const QByteArray b = bytesOfB();
    const struct {
        const char *name;
        void (*end)();
    } ends[] = {
        {"the window system's quit", [] { QCoreApplication::quit(); }},
        {"a session's end closing every window", [] { QApplication::closeAllWindows(); }},
        {"SIGTERM", [] { ::raise(SIGTERM); }},
    };
    const struct {
        const char *name;
        bool fromChooser;
    } switches[] = {{"the book menu", false}, {"the chooser", true}};
    int n = 0;
    for (const auto &e : ends) {
        for (const auto &sw : switches) {
            SCOPED_TRACE(std::string(e.name) + " from " + sw.name);
            const qint64 nisuu = 50 + ++n;
            bool asked = false;
            // A program that does not end is ended here, and fails.
            RunWatchdog watchdog;
            const int rc = run([&] {
                App.MisaiCheckNisuu = nisuu;
                if (sw.fromChooser)
                    Kit::Script::push([](QDialog &d) {
                        auto *w = qobject_cast<SelectKakeiboWindow *>(&d);
                        EXPECT_NE(w, nullptr) << d.metaObject()->className();
                        if (!w)
                            return int(QDialog::Rejected);
                        selectBook(w->SelectListBox, QStringLiteral("2"));
                        w->OKBtn->click();
                        return d.result();
                    });
                // The password dialog up for real, the end comes from the event loop.
                Kit::Script::push([&](QDialog &d) {
                    asked = qobject_cast<PassDialog *>(&d) != nullptr;
                    EXPECT_TRUE(asked) << d.metaObject()->className();
                    QTimer::singleShot(0, e.end);
                    return d.exec();
                });
                watchdog.start(5000);
                const qsizetype atB = BookMenu::MSelectedKakeibo.indexOf(QStringLiteral("B"));
                if (sw.fromChooser)
                    Kit::menus().choose(QStringLiteral("MUserC"));
                else
                    Kit::menus().choose(QStringLiteral("MSelectedKakeibo"), int(atB));
            });
            watchdog.stop();
            EXPECT_EQ(Kit::Script::end(), 0);
            Kit::Script::begin();
            EXPECT_FALSE(watchdog.hung());
            EXPECT_EQ(rc, 0);
            EXPECT_TRUE(asked);
            EXPECT_EQ(storedInA(QStringLiteral("MisaiCheckNisuu")), QString::number(nisuu));
            EXPECT_EQ(bytesOfB(), b);
            EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
            ASSERT_NO_FATAL_FAILURE(startAgain());
            EXPECT_EQ(App.UserName, QStringLiteral("Kakeibo_0001"));
            EXPECT_EQ(App.MisaiCheckNisuu, nisuu);
            EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
            App.Event_Close();
            freshProcess();
        }
    }
}

} // namespace

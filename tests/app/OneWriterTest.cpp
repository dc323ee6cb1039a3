// One running copy writes a book at a time: another process of the program
// that opened book A first (as a start opens it) holds it, so that this copy
// opens A read-only, says so once, refuses every command that would write in
// one box naming the other copy before it asks anything, and writes again
// once opened anew after the other has left (ended, or killed), the diary and
// memo typed meanwhile then stored. Two copies opening A at the same
// instant: one writes.
#include "InstalledAppFixture.h"
#include "BookManagementPress.h"
#include "EntryMade.h"
#include "OneWriterCopy.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include "app/AppMenu.h"
#include "app/InstanceLock.h"
#include "app/PassDialog.h"
#include "app/PasswordModule.h"
#include "app/KakeiboKanriWindow.h"
#include "app/LeaveBook.h"
#include "app/Startup.h"
#include "core/DateModule.h"
#include "core/FindRun.h"
#include "core/SiharaiModule.h"
#include "platform/SystemError.h"
#include "storage/BookWriterLock.h"
#include "storage/FindModuleGlobals.h"
#include "support/HeldCommit.h"
#include "support/KillSweep.h"
#include "support/Watchdog.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/entry/TeikiWindow.h"
#include "ui/entry/YokuaruWindow.h"
#include "ui/payments/SiharaiMisaiWindow.h"
#include "ui/main/MainOpeners.h"
#include "ui/main/MemoWindow.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/TikanRequest.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"
#include "ui/settings/SettingWindow.h"

// The program as main runs it on the book its start opens, started once
// the go file is there (at once without one), in a mount of its own where
// asked (OneWriterBind): it says whether it writes the book, makes an entry
// the moment the write file is there, saying the boxes it met, and quits
// (終了) the moment the quit file is there.
KILL_SWEEP_COMMAND(OneWriterCopy)
{
    const QString go = QString::fromLocal8Bit(qgetenv(OneWriter::GoVar));
    const QString quit = QString::fromLocal8Bit(qgetenv(OneWriter::QuitVar));
    const QString write = QString::fromLocal8Bit(qgetenv(OneWriter::WriteVar));
    if (const QString unbound = OneWriter::BindAsAsked(); !unbound.isEmpty()) {
        std::printf("unbound %s\n", qPrintable(unbound));
        std::fflush(stdout);
        return;
    }
    if (qEnvironmentVariableIsSet(OneWriter::XdgVar))
        QStandardPaths::setTestModeEnabled(false);
    while (!go.isEmpty() && !QFileInfo::exists(go))
        QThread::usleep(200);
    QTimer poll;
    bool wrote = false;
    QTimer::singleShot(0, [&] {
        Platform::setMessageService(nullptr);
        Platform::scriptedQuestionAnswers() = {2, 2, 2};
        std::printf(BookWriterLock::HeldElsewhere() ? "ready reader\n" : "ready writer\n");
        std::fflush(stdout);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!wrote && !write.isEmpty() && QFileInfo::exists(write)) {
                wrote = true;
                Platform::recordedMessages().clear();
                MakeEntry(QStringLiteral("700"));
                QStringList boxes;
                for (const Platform::MessageRecord &m : Platform::recordedMessages())
                    boxes << (m.message + u'/' + m.explanation).simplified();
                std::printf("wrote %s\n", qPrintable(boxes.join(u'|')));
                std::fflush(stdout);
            }
            if (!QFileInfo::exists(quit))
                return;
            poll.stop();
            Kit::menus().choose(QStringLiteral("FileQuit"));
        });
        poll.start(2);
    });
    Startup::run(*qApp);
}

namespace {

using OneWriter::OtherProgram;

class OneWriterTest : public InstalledAppTest {
protected:
    void SetUp() override
    {
        InstalledAppTest::SetUp();
        addBook(2, QStringLiteral("B"), 2);
        addBook(3, QStringLiteral("C"), 3, 1);
    }
    void TearDown() override
    {
        BookWriterLock::SetLockCall(nullptr);
        InstanceLock::SetLooks(nullptr, nullptr);
        if (KakeiboKanriWindow *w = KakeiboKanriWindow::current())
            w->CancelBtn->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstalledAppTest::TearDown();
    }

    // This copy started as main starts it, on A.
    void startHere()
    {
        ASSERT_EQ(Startup::start(), Startup::Status::Running);
        QCoreApplication::processEvents();
        ASSERT_TRUE(MainWindow::current());
    }

    // A statement run on A's file before any copy has it open.
    static void execInA(const QString &sql)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("put in A"));
            db.setDatabaseName(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("put in A"));
    }

    static qint64 count(const QString &table)
    {
        return valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                       QStringLiteral("SELECT COUNT(*) FROM ") + table)
            .toLongLong();
    }

    static void press(const QString &file, QPushButton *KakeiboKanriWindow::*button) { PressOnBook(file, button); }

    // The other copy quits, and the switch to the very book opens it
    // afresh: this copy writes now, asked and told nothing.
    static void switchBackAfter(OtherProgram &other)
    {
        ASSERT_TRUE(other.quit()) << other.errors().toStdString();
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        App.ChangeKakeibo(QStringLiteral("Kakeibo_0001"));
        ASSERT_TRUE(MainWindow::current());
        for (const auto &q : Platform::recordedQuestions())
            ADD_FAILURE() << "asked: " << q.message.toStdString();
        EXPECT_EQ(shownMessages(), QStringList());
        EXPECT_FALSE(BookWriterLock::HeldElsewhere());
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_FALSE(MainWindow::current()->windowTitle().contains(QStringLiteral("読み取り専用")));
    }

    static QString heldWords()
    {
        return QStringLiteral("家計簿「A」は、ほかに起動しているトメカリで開いているため、読み取り専用で開きました。") +
               QChar(13) +
               QStringLiteral("ここで変更したことは、そのトメカリで家計簿を閉じたあとに、「家計簿の切替」でこの"
                              "家計簿を選んで開き直すまで保存されません。");
    }
};

TEST_F(OneWriterTest, ABookAnotherCopyWritesOpensReadOnlyAndEveryWriteIsRefusedInOneBox)
{
    // A card payment still to be made, for the payments window; a template
    // and a recurring entry not yet due, for their deletes.
    execInA(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                           "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                           "VALUES (20240410, 4, 1, 3000, 2, 1, 3000, '', 1)"));
    execInA(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                           "SiharaiKingaku, SiharaiSumi) VALUES (1, 20991210, 1, 2, 3000, 0)"));
    execInA(QStringLiteral("INSERT INTO Yokuaru (KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                           "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Junban) "
                           "VALUES (4, 1, 1500, 1, 1, 1500, '昼食', 1, 1)"));
    execInA(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                           "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, JikaiNengetu, Sakujo) "
                           "VALUES (1, 0, 4, 1, 10, 1, 1, 10, 209901, 0)"));
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    startHere();
    EXPECT_TRUE(BookWriterLock::HeldElsewhere());
    EXPECT_TRUE(operationDB::OpenedReadOnly());
    EXPECT_EQ(shownMessages(), QStringList{heldWords()});
    EXPECT_TRUE(MainWindow::current()->windowTitle().contains(QStringLiteral("読み取り専用")));
    // No key press takes the writer's role behind the user's back.
    EXPECT_FALSE(operationDB::ReopenForWriting());
    EXPECT_TRUE(operationDB::OpenedReadOnly());

    const QString a = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    // Every row the commands below could change, and the book's settings.
    const auto book = [a] {
        QStringList all;
        for (const QString &sql :
             {QStringLiteral("SELECT COUNT(*) || '/' || TOTAL(KarikataKingaku) FROM VededData"),
              QStringLiteral("SELECT COUNT(*) || '/' || TOTAL(Yosangaku) FROM Yosan"),
              QStringLiteral("SELECT GROUP_CONCAT(SiharaiHiduke || '/' || SiharaiSisanID || '/' || SiharaiSumi) "
                             "FROM SiharaiMisai"),
              QStringLiteral("SELECT COUNT(*) || '/' || TOTAL(KarikataKingaku) FROM Yokuaru"),
              QStringLiteral("SELECT COUNT(*) || '/' || TOTAL(Sakujo) FROM Teiki"),
              QStringLiteral("SELECT COUNT(*) FROM Sisan"), QStringLiteral("SELECT COUNT(*) FROM Husai"),
              QStringLiteral("SELECT COUNT(*) FROM Hiyo"),
              QStringLiteral("SELECT GROUP_CONCAT(PrefKey || '=' || IFNULL(PrefValue, ''), '|') FROM Prefs")})
            all << valueIn(a, sql);
        return all;
    };
    const QStringList before = book();
    const QStringList rows = bookRows();
    const QString refused = QStringLiteral("ほかに起動しているトメカリで開いているため、読み取り専用です");
    const bool gaika = App.Gaika;
    const QString tuka = App.TukaTanni;
    const auto settings = [](const std::function<void(SettingWindow &)> &press) {
        MainOpeners::openers().openSetting();
        ASSERT_TRUE(SettingWindow::current());
        press(*SettingWindow::current());
        delete SettingWindow::current();
    };
    const auto accounts = [](const std::function<void(SettingKanjoKamokuWindow &)> &press) {
        MainOpeners::openers().openAccountSettings(true, false, 1, true, 0, 0, false);
        QCoreApplication::processEvents();
        SettingKanjoKamokuWindow &w = SettingKanjoKamokuWindow::instance();
        ASSERT_TRUE(w.isVisible());
        press(w);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The payments window on the card's group, its record ticked.
    const auto payments = [](const std::function<void(SiharaiMisaiWindow &)> &press) {
        SiharaiModule::OpenSiharaiMisai();
        SiharaiMisaiWindow *w = SiharaiMisaiWindow::current();
        ASSERT_TRUE(w);
        w->LBMisaiSummary->setListIndex(0);
        ASSERT_EQ(w->LBMisaiMeisai->ListCount(), 1);
        w->LBMisaiMeisai->setCellCheck(0, 4, true);
        press(*w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The yearly budget page of 2024, a cell of the row of `kind` (4 an item,
    // 6 the total) clicked twice, as the user chooses it and then acts on it.
    const auto budget = [](const QString &kind, int column) {
        MainOpeners::openers().openNenYosan(2024);
        auto *w = qobject_cast<NenkeiWindow *>(Kit::windows().front());
        ASSERT_TRUE(w);
        int row = -1;
        for (int r = 0; r < w->NYosanLB->ListCount() && row < 0; ++r)
            if (w->NYosanLB->Cell(r, 1) == kind &&
                (kind != QStringLiteral("4") || w->NYosanLB->Cell(r, 2).toLongLong() > 0))
                row = r;
        ASSERT_GE(row, 0);
        w->NYosanLB_CellClick(row, column);
        w->NYosanLB_CellClick(row, column);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto monthBudget = [](const std::function<void(GekkeiWindow &)> &press) {
        auto *w = new GekkeiWindow();
        w->NowMonth = DateValue(2024, 4, 1);
        w->HikakuMonth = w->NowMonth;
        w->GekkeiYosan();
        w->show();
        press(*w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The one row of a list window chosen and deleted through the Edit menu.
    const auto deleteFirstRow = []<class W>(W &w, Kit::ListBox *W::*list, qint64 focus) {
        ASSERT_EQ((w.*list)->ListCount(), 1);
        (w.*list)->setListIndex(0);
        App.whfocus = focus;
        w._EditClear_Action();
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const struct {
        const char *name;
        std::function<void()> command;
    } commands[] = {
        {"記帳", [] { MakeEntry(QStringLiteral("1500")); }},
        {"↓", [] { press(QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::BtnDown); }},
        {"非表示", [] { press(QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn); }},
        {"完全に削除", [] { press(QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::delPermBtn); }},
        {"名前の変更", [] { App.DoChangeName(); }},
        {"補助単位", [&] { settings([](SettingWindow &w) { w.PBSyousuuHenkou->click(); }); }},
        {"通貨の変更", [&] { settings([](SettingWindow &w) { w.PBTukaHenkou->click(); }); }},
        {"パスワード", [&] { settings([](SettingWindow &w) { w.PBPWSettei->click(); }); }},
        {"支払処理", [&] { payments([](SiharaiMisaiWindow &w) { w.PBJikkou_Action(); }); }},
        {"支払日変更",
         [&] {
             payments([](SiharaiMisaiWindow &w) {
                 w.dateEF(0)->setText(QStringLiteral("2099"));
                 w.dateEF(1)->setText(QStringLiteral("12"));
                 w.dateEF(2)->setText(QStringLiteral("20"));
                 w.PMHenkouSisan->setListIndex(2);
                 w.PBSiharaibiHenkou_Action();
             });
         }},
        {"支払未済の削除", [&] { payments([](SiharaiMisaiWindow &w) { w.PBSakujo_Action(); }); }},
        {"年の予算", [&] { budget(QStringLiteral("4"), 17); }},
        {"月の予算", [&] { budget(QStringLiteral("4"), 5); }},
        {"予算の配分", [&] { budget(QStringLiteral("6"), 5); }},
        {"個別設定の削除",
         [] {
             MainOpeners::openers().openNenYosan(2024);
             auto *w = qobject_cast<NenkeiWindow *>(Kit::windows().front());
             ASSERT_TRUE(w);
             w->PBDelYosan_Action();
             w->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        // The monthly budget view of April 2024: its total spread over the
        // items, and the month's individual budgets deleted.
        {"月間予算の配分",
         [&] {
             monthBudget([](GekkeiWindow &w) {
                 int row = -1;
                 for (int r = 0; r < w.YosanLB->ListCount() && row < 0; ++r)
                     if (w.YosanLB->Cell(r, 0) == QStringLiteral("6"))
                         row = r;
                 ASSERT_GE(row, 0);
                 w.YosanLB_CellClick(row, 5);
                 w.YosanLB_CellClick(row, 5);
             });
         }},
        {"月間予算の個別設定の削除", [&] { monthBudget([](GekkeiWindow &w) { w.PBDelYosan_Action(); }); }},
        {"記帳の削除",
         [] {
             MainWindow &mw = *MainWindow::current();
             DateModule::NowPagedate = DateValue(2024, 4, 10);
             mw.LoadDayFile();
             ASSERT_GE(mw.BrauzListBox->ListCount(), 1);
             mw.BrauzListBox->setListIndex(0);
             App.whfocus = 1;
             mw.DeleteButton_MouseDown(mw.DeleteButton, Kit::Press{});
         }},
        {"いつもの記帳の削除",
         [&] {
             YokuaruWindow::Open();
             deleteFirstRow(*YokuaruWindow::current(), &YokuaruWindow::LBYokuaruSyusi, 57);
         }},
        {"毎月の記帳の削除",
         [&] {
             TeikiWindow::Open();
             deleteFirstRow(*TeikiWindow::current(), &TeikiWindow::RegularListBox, 58);
         }},
        {"置換",
         [] {
             FindModule::ResetFindProperties();
             FindModule::ResetTikanProperties();
             FindModule::BoolOnlySyusi = true;
             FindModule::DoFind(QStringLiteral("家計検索結果"), true, true, 0, true);
             FindResultWindow *found = nullptr;
             for (QWidget *w : QApplication::topLevelWidgets())
                 if (auto *x = qobject_cast<FindResultWindow *>(w); x && x->isVisible())
                     found = x;
             ASSERT_TRUE(found);
             found->PBTikanSyusi->click();
             found->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        {"CSV読込", [] { MainOpeners::openers().loadCSVFile(); }},
        {"不使用口座費目整理", [&] { accounts([](SettingKanjoKamokuWindow &w) { w.BtnSeiriKouza->click(); }); }},
        {"支払未済の一括登録",
         [&] { accounts([](SettingKanjoKamokuWindow &w) { w.BtnSiharaiMisaiIkkatu->click(); }); }},
        {"グラフ色",
         [&] {
             accounts([](SettingKanjoKamokuWindow &w) {
                 w.LBHiyo->setListIndex(0);
                 w.BtnGColorHenkou->click();
             });
         }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        // Any question, amount, password, colour or file dialog would be
        // answered OK, so that a refusal after it would show as a change.
        Platform::scriptedQuestionAnswers() = {1, 1, 1};
        Kit::Script::end();
        Kit::Script::begin();
        c.command();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Kit::Script::shown().isEmpty()) << Kit::Script::shown().join(u'|').toStdString();
        Kit::Script::end();
        Kit::Script::begin();
        Platform::scriptedQuestionAnswers().clear();
        ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        const Platform::MessageRecord &box = Platform::recordedMessages().value(0);
        EXPECT_TRUE((box.message + box.explanation).contains(refused))
            << (box.message + u'|' + box.explanation).toStdString();
        // Refused before anything is asked.
        for (const auto &q : Platform::recordedQuestions())
            ADD_FAILURE() << "asked: " << q.message.toStdString();
        EXPECT_EQ(App.Gaika, gaika);
        EXPECT_EQ(App.TukaTanni, tuka);
        EXPECT_EQ(book(), before);
        EXPECT_EQ(bookRows(), rows);
    }
    EXPECT_TRUE(QFileInfo::exists(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0003"))));
    Platform::scriptedQuestionAnswers().clear();
    EXPECT_TRUE(other.quit()) << other.errors().toStdString();
}

// A recurring entry due at the login: the copy that writes the book posts it
// (here it is not asked to), the read-only copy posts nothing and says so in
// the open's one box.
TEST_F(OneWriterTest, TheRecurringPostingsOfAHeldBookAreLeftToItsWriter)
{
    execInA(QStringLiteral("INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                           "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, JikaiNengetu, Sakujo) "
                           "VALUES (1, 0, 4, 1, 10, 1, 1, 10, 202401, 0)"));
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    startHere();
    ASSERT_TRUE(BookWriterLock::HeldElsewhere());
    // One box for the login: the open's words with the postings left.
    ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(shownMessages().value(0),
              heldWords() + QChar(13) +
                  QStringLiteral("毎月の記帳で、記帳日の到来したものがありますが、記帳しませんでした。"));
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(count(QStringLiteral("VededData")), 0);
    EXPECT_EQ(valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                      QStringLiteral("SELECT JikaiNengetu FROM Teiki")),
              QStringLiteral("202401"));
    EXPECT_TRUE(other.quit()) << other.errors().toStdString();
}

TEST_F(OneWriterTest, TheDiaryTypedOnAHeldBookIsStoredOnceOpenedAgainAfterTheOtherLeft)
{
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    startHere();
    MainWindow &mw = *MainWindow::current();
    const qint64 day = DateModule::Get8KetaFromDate(DateModule::NowPagedate).toLongLong();
    Platform::recordedMessages().clear();
    mw.NikkiField->setPlainText(QStringLiteral("留守中の日記"));
    // Page moves away from the day and back: the held state was said at
    // the open, and is not said again at each move.
    for (int move = 0; move < 2; ++move) {
        mw.SaveDiary();
        DateModule::NowPagedate.addDays(1);
        mw.LoadDayFile();
        mw.SaveDiary();
        DateModule::NowPagedate.addDays(-1);
        mw.LoadDayFile();
    }
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_EQ(count(QStringLiteral("Diary")), 0);
    EXPECT_EQ(mw.NikkiField->toPlainText(), QStringLiteral("留守中の日記"));

    ASSERT_NO_FATAL_FAILURE(switchBackAfter(other));
    EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("留守中の日記"));
    EXPECT_TRUE(MainWindow::current()->SaveDiary()) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                      QStringLiteral("SELECT Nikki FROM Diary WHERE Hiduke = %1").arg(day)),
              QStringLiteral("留守中の日記"));
}

// The memo typed on a held book: kept through the window's deactivations,
// stored once the other copy has left and the book is opened again.
TEST_F(OneWriterTest, TheMemoTypedOnAHeldBookIsStoredOnceOpenedAgainAfterTheOtherLeft)
{
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    startHere();
    const QString a = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    const QString memo = QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'VededMemo'");
    const QString stored = valueIn(a, memo);
    MemoWindow::Open();
    ASSERT_TRUE(MemoWindow::current());
    MemoWindow::current()->memoEditField->setPlainText(QStringLiteral("留守中のメモ"));
    // Its deactivation stores it: on the held book it is kept, and nothing is
    // said beyond the open's box.
    Platform::recordedMessages().clear();
    MemoWindow::current()->SaveMemo();
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_EQ(valueIn(a, memo), stored);
    EXPECT_EQ(MemoWindow::current()->memoEditField->toPlainText(), QStringLiteral("留守中のメモ"));

    ASSERT_NO_FATAL_FAILURE(switchBackAfter(other));
    // The memo typed meanwhile is still there, and its next store (the
    // window's deactivation) writes it.
    ASSERT_TRUE(MemoWindow::current());
    EXPECT_EQ(MemoWindow::current()->memoEditField->toPlainText(), QStringLiteral("留守中のメモ"));
    MemoWindow::current()->SaveMemo();
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_EQ(valueIn(a, memo), QStringLiteral("留守中のメモ"));
    if (MemoWindow *m = MemoWindow::current())
        m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OneWriterTest, ACopyEndedOrKilledLeavesTheBookToTheNextOpen)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed -9" : "ended");
        {
            OtherProgram other(root(), QStringLiteral("a"));
            ASSERT_TRUE(other.started());
            ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
            if (killed)
                other.killHard();
            else
                ASSERT_TRUE(other.quit()) << other.errors().toStdString();
        }
        startHere();
        EXPECT_FALSE(BookWriterLock::HeldElsewhere());
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_FALSE(shownMessages().join(u'|').contains(QStringLiteral("読み取り専用")));
        const qint64 entries = count(QStringLiteral("VededData"));
        MakeEntry(QStringLiteral("1500"));
        EXPECT_EQ(count(QStringLiteral("VededData")), entries + 1);
        endSession();
    }
}

TEST_F(OneWriterTest, TwoCopiesOpeningOneBookAtTheSameInstantMakeOneWriter)
{
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        const QString go = QDir(root()).filePath(QStringLiteral("go%1").arg(round));
        OtherProgram first(root(), QStringLiteral("first%1").arg(round), go);
        OtherProgram second(root(), QStringLiteral("second%1").arg(round), go);
        ASSERT_TRUE(first.started() && second.started());
        QFile(go).open(QIODevice::WriteOnly);
        QStringList roles = {first.role(), second.role()};
        roles.sort();
        EXPECT_EQ(roles, (QStringList{QStringLiteral("reader"), QStringLiteral("writer")}))
            << first.errors().toStdString() << second.errors().toStdString();
        EXPECT_TRUE(first.quit());
        EXPECT_TRUE(second.quit());
    }
}

int failingLook(const char *, struct stat *)
{
    errno = EIO;
    return -1;
}

// The lock's calls of the system: the next `lockCallsToFail` fail with
// `lockCallError` (ENOLCK: as a file system without locks fails them), the
// rest are the system's.
int lockCallsToFail = 0;
int lockCallError = ENOLCK;
int lockCallFailing(int fd, int command, struct flock *lock)
{
    if (lockCallsToFail > 0) {
        --lockCallsToFail;
        errno = lockCallError;
        return -1;
    }
    return ::fcntl(fd, command, lock);
}

std::optional<QStringList> unlistable(const QString &)
{
    errno = EIO;
    return std::nullopt;
}

TEST_F(OneWriterTest, ALockThatCannotBeLookedAtCountsAsHeldElsewhere)
{
    const auto restore = qScopeGuard([] {
        lockCallsToFail = 0;
        lockCallError = ENOLCK;
    });
    // The book's own lock failing through one start: opened read-only, in
    // one box in Japanese with the reason and the way on that can work for
    // it (where the book's disk takes no locks, no reopen here writes it: the
    // data folder must be on a disk that does; another failure may pass), and
    // each command that would write says the same way on. The store of the
    // book's name (due here: the book calls itself otherwise) is left to a
    // copy that writes it, not said as a second box of a failed store. A call
    // broken off by a signal is made again.
    execInA(QStringLiteral("DELETE FROM Prefs WHERE PrefKey IN ('KakeiboName', 'intKamokuSeiri')"));
    execInA(QStringLiteral(
        "INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('KakeiboName', '旧名'), ('intKamokuSeiri', '1')"));
    const QString folder = QDir::toNativeSeparators(TomekariApp::GetTomekariFolder());
    const QString noLocks =
        QStringLiteral("家計簿のファイルがあるディスクではファイルのロックが使えないため、ここで変更"
                       "したことは保存されません。この家計簿に書き込むには、トメカリを終了してから、"
                       "データフォルダ「") +
        folder +
        QStringLiteral("」をファイルのロックが使えるディスク（このコンピュータのディスクなど）に置き、"
                       "起動し直してください。");
    const QString refusedNoLocks =
        QStringLiteral(
            "家計簿「A」は、家計簿のファイルがあるディスクでファイルのロックが使えないため、読み取り専用です。"
            "ここでの変更は保存されません。書き込むには、トメカリを終了してから、データフォルダ「") +
        folder + QStringLiteral("」をファイルのロックが使えるディスクに置き、起動し直してください");
    const QString reopen = QStringLiteral(
        "ここで変更したことは、「家計簿の切替」でこの家計簿を開き直して書き込めるようになるまで保存されません。");
    const QString refusedReopen =
        QStringLiteral("家計簿「A」は、ほかに起動しているトメカリで開いているかどうかを確かめられなかったため、"
                       "読み取り専用です。開き直して書き込めるようになるまで、ここでの変更は保存されません");
    // Japanese throughout, but for the book's name and the folder's path.
    const auto latin = [&folder](QString text) {
        text.remove(folder).remove(QStringLiteral("「A」"));
        for (const QChar c : std::as_const(text))
            if (c.isLetter() && c.unicode() < 0x80)
                return true;
        return false;
    };
    enum class Way { Disk, Reopen, Writes };
    const struct {
        int error;
        Way way;
    } failures[] = {
        {ENOLCK, Way::Disk},   {EOPNOTSUPP, Way::Disk}, {EINVAL, Way::Disk},  {ENOSYS, Way::Disk},
        {EIO, Way::Reopen},    {ENOMEM, Way::Reopen},   {EBADF, Way::Reopen}, {EDEADLK, Way::Reopen},
        {ESTALE, Way::Reopen}, {EINTR, Way::Writes},
    };
    const qint64 entries = count(QStringLiteral("VededData"));
    BookWriterLock::SetLockCall(&lockCallFailing);
    for (const auto &f : failures) {
        SCOPED_TRACE(std::strerror(f.error));
        lockCallError = f.error;
        lockCallsToFail = f.way == Way::Writes ? 3 : 1000;
        Platform::recordedMessages().clear();
        startHere();
        if (f.way == Way::Writes) {
            EXPECT_EQ(lockCallsToFail, 0);
            EXPECT_FALSE(BookWriterLock::HeldElsewhere());
            EXPECT_FALSE(operationDB::OpenedReadOnly());
            EXPECT_EQ(shownMessages(), QStringList());
            endSession();
            continue;
        }
        EXPECT_TRUE(BookWriterLock::HeldElsewhere());
        EXPECT_TRUE(operationDB::OpenedReadOnly());
        ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        const QString opened = shownMessages().value(0);
        EXPECT_EQ(opened, QStringLiteral("家計簿「A」は、ほかに起動しているトメカリで開いているかどうかを確かめられな"
                                         "かったため（") +
                              Platform::SystemErrorText(f.error) + QStringLiteral("）、読み取り専用で開きました。") +
                              QChar(13) + (f.way == Way::Disk ? noLocks : reopen));
        EXPECT_FALSE(latin(opened)) << opened.toStdString();
        EXPECT_EQ(valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                          QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'KakeiboName'")),
                  QStringLiteral("旧名"));

        Platform::recordedMessages().clear();
        MakeEntry(QStringLiteral("1500"));
        ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        const Platform::MessageRecord &box = Platform::recordedMessages().value(0);
        EXPECT_TRUE(box.explanation.startsWith(f.way == Way::Disk ? refusedNoLocks : refusedReopen))
            << box.explanation.toStdString();
        EXPECT_FALSE(latin(box.message + box.explanation)) << (box.message + u'|' + box.explanation).toStdString();
        EXPECT_EQ(count(QStringLiteral("VededData")), entries);

        // A diary typed there moves with the page, kept with its day, and its
        // one box names the same way on, never a reopen that cannot write.
        Platform::recordedMessages().clear();
        MainWindow &mw = *MainWindow::current();
        mw.NikkiField->setPlainText(QStringLiteral("錠のない日の日記"));
        Kit::menus().choose(QStringLiteral("MNext"));
        QCoreApplication::processEvents();
        ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        const QString kept = shownMessages().value(0);
        EXPECT_TRUE(kept.contains(f.way == Way::Disk ? refusedNoLocks : refusedReopen)) << kept.toStdString();
        EXPECT_EQ(kept.contains(QStringLiteral("家計簿の切替")), f.way != Way::Disk) << kept.toStdString();
        lockCallsToFail = 0;
        endSession();
    }
    lockCallError = ENOLCK;

    // Another book's lock, or another instance's: the book management
    // window neither hides nor deletes it, and says why.
    startHere();
    ASSERT_FALSE(BookWriterLock::HeldElsewhere());
    const QStringList rows = bookRows();
    const struct {
        const char *name;
        InstanceLock::EntryLook entry;
        InstanceLock::FolderList list;
        bool bookLock;
    } looks[] = {
        {"the book's lock", nullptr, nullptr, true},
        {"an instance's lock", &failingLook, nullptr, false},
        {"the locks' folder", nullptr, &unlistable, false},
    };
    // An instance's lock there to be looked at.
    const QString lock = QDir(QFileInfo(TomekariApp::GetTomekariFolder()).absolutePath())
                             .filePath(QStringLiteral(".Tomekari-4242-00000000000000ab.lock"));
    QFile(lock).open(QIODevice::WriteOnly);
    for (const auto &l : looks) {
        SCOPED_TRACE(l.name);
        BookWriterLock::SetLockCall(l.bookLock ? &lockCallFailing : nullptr);
        lockCallsToFail = l.bookLock ? 1000 : 0;
        InstanceLock::SetLooks(l.entry, l.list);
        for (const auto &[file, button] :
             {std::pair{QStringLiteral("Kakeibo_0002"), &KakeiboKanriWindow::deleteBtn},
              std::pair{QStringLiteral("Kakeibo_0003"), &KakeiboKanriWindow::delPermBtn}}) {
            Platform::recordedMessages().clear();
            Platform::recordedQuestions().clear();
            press(file, button);
            ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
            EXPECT_TRUE(shownMessages().value(0).startsWith(
                QStringLiteral("家計簿「") + (button == &KakeiboKanriWindow::deleteBtn ? u'B' : u'C') +
                QStringLiteral("」は、ほかに起動しているトメカリで開いているかどうかを確かめられなかったため（")))
                << shownMessages().value(0).toStdString();
            // The book's lock failing as on a disk without locks names the
            // way on that can work there, never another try.
            EXPECT_TRUE(shownMessages().value(0).endsWith(
                l.bookLock ? BookWriterLock::NoLocksWayOn() + QStringLiteral("。")
                           : QStringLiteral("そのトメカリで家計簿を閉じてから、もう一度お試しください。")))
                << shownMessages().value(0).toStdString();
            EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
            EXPECT_EQ(bookRows(), rows);
            EXPECT_TRUE(QFileInfo::exists(operationDB::KakeiboDBFile(file)));
        }
    }
    BookWriterLock::SetLockCall(nullptr);
    lockCallsToFail = 0;
    InstanceLock::SetLooks(nullptr, nullptr);
    QFile::remove(lock);
}

} // namespace

namespace {

// A book whose file SQLite opens read-only (its header's write version above
// 2, as the tests run as the superuser): the page moves away from days whose
// diary was typed say the book's state once for its opening, not at each.
TEST_F(OneWriterTest, AReadOnlyBookSaysItsStateOnceNotAtEachPageMove)
{
    {
        QFile f(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x03", 1) == 1);
    }
    startHere();
    ASSERT_TRUE(operationDB::OpenedReadOnly());
    ASSERT_FALSE(BookWriterLock::HeldElsewhere());
    MainWindow &mw = *MainWindow::current();
    Platform::recordedMessages().clear();
    for (const QString &text : {QStringLiteral("一日目"), QStringLiteral("二日目")}) {
        mw.NikkiField->setPlainText(text);
        mw.SaveDiary();
        DateModule::NowPagedate.addDays(1);
        mw.LoadDayFile();
    }
    EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    Platform::scriptedQuestionAnswers() = {2, 2};
    endSession();
    Platform::scriptedQuestionAnswers().clear();
    QFile f(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write("\x01", 1) == 1);
}

} // namespace

namespace {

// The read-only copy's way on, as the open's box names it: the book's own
// item in 家計簿の切替 opens it again, and what was set there meanwhile is
// stored then; its 終了 asks only about what the user typed or set.
class ReadOnlyWayOnTest : public OneWriterTest {
protected:
    // The open book's item in 家計簿の切替, its state as the menu shows it.
    static Kit::MenuItem *ownItem()
    {
        AppMenu::Event_EnableMenuItems();
        for (Kit::MenuItem *it : Kit::menus().arrayItems(QStringLiteral("MSelectedKakeibo")))
            if (it->text() == App.KakeiboName)
                return it;
        return nullptr;
    }

    // A given the password "pw" behind the back of the copy that writes it,
    // as that copy would store it: the rows a password's setting makes, taken
    // from B's.
    static void protectA()
    {
        ASSERT_TRUE(operationDB::OpenKakeiboDB(QStringLiteral("Kakeibo_0002")));
        PasswordModule::SetPassWord(QStringLiteral("pw"));
        operationDB::CloseKakeiboDB();
        const QString b = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0002"));
        for (const QString key : {QStringLiteral("XoDiary"), QStringLiteral("ASM")}) {
            const QString text =
                valueIn(b, QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = '%1'").arg(key));
            ASSERT_FALSE(text.isEmpty());
            execInA(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = '%1'").arg(key));
            execInA(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('%1', '%2')").arg(key, text));
        }
        resetApp();
    }

    // The next password asked is given.
    static void givePassword(int *asked)
    {
        Kit::Script::push([asked](QDialog &d) {
            auto *p = dynamic_cast<PassDialog *>(&d);
            EXPECT_NE(p, nullptr) << d.metaObject()->className();
            if (!p)
                return int(QDialog::Rejected);
            ++*asked;
            p->PassField->setText(QStringLiteral("pw"));
            p->ButtonOK->click();
            return d.result();
        });
    }

    static QString prefOfA(const QString &key)
    {
        return valueIn(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")),
                       QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = '%1'").arg(key));
    }

    // A closing its weeks on 土, before any copy opens it.
    void SetUp() override
    {
        OneWriterTest::SetUp();
        execInA(QStringLiteral("DELETE FROM Prefs WHERE PrefKey = 'KaisiYoubi'"));
        execInA(QStringLiteral("INSERT INTO Prefs (PrefKey, PrefValue) VALUES ('KaisiYoubi', '1')"));
    }

    // 締め曜日 set from 土 to 金 in 一般設定, as the user chooses it.
    static void closeOnFriday()
    {
        MainOpeners::openers().openSetting();
        ASSERT_TRUE(SettingWindow::current());
        SettingWindow::current()->PMKaisiYoubi->setListIndex(5);
        SettingWindow::current()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

TEST_F(ReadOnlyWayOnTest, TheBooksOwnItemOpensItAgainOnceTheWriterLeft)
{
    for (const bool password : {false, true}) {
        SCOPED_TRACE(password ? "password-protected" : "plain");
        OtherProgram other(root(), password ? QStringLiteral("p") : QStringLiteral("a"));
        ASSERT_TRUE(other.started());
        ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
        if (password)
            ASSERT_NO_FATAL_FAILURE(protectA());
        int asked = 0;
        Kit::Script::begin();
        if (password)
            givePassword(&asked);
        startHere();
        ASSERT_TRUE(BookWriterLock::HeldElsewhere());
        Kit::MenuItem *item = ownItem();
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->checked());
        EXPECT_TRUE(item->enabled());
        MainWindow *mw = MainWindow::current();
        mw->NikkiField->setPlainText(QStringLiteral("留守中の日記"));

        // Still held: the way on's one box, and the book stays as it is.
        Platform::recordedMessages().clear();
        EXPECT_TRUE(Kit::menus().choose(item));
        EXPECT_EQ(shownMessages(), QStringList{LeaveBook::StillHeldWords(QStringLiteral("A"))});
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        EXPECT_EQ(MainWindow::current(), mw);
        EXPECT_EQ(mw->NikkiField->toPlainText(), QStringLiteral("留守中の日記"));
        EXPECT_TRUE(BookWriterLock::HeldElsewhere());

        // Left: opened again, this copy writes, the diary typed still there.
        ASSERT_TRUE(other.quit()) << other.errors().toStdString();
        Platform::recordedMessages().clear();
        if (password)
            givePassword(&asked);
        ASSERT_TRUE(item = ownItem());
        EXPECT_TRUE(Kit::menus().choose(item));
        ASSERT_TRUE(MainWindow::current());
        EXPECT_EQ(shownMessages(), QStringList());
        EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
        EXPECT_EQ(asked, password ? 2 : 0);
        EXPECT_FALSE(BookWriterLock::HeldElsewhere());
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("留守中の日記"));
        // Now the book's own item is the open book's alone again.
        ASSERT_TRUE(item = ownItem());
        EXPECT_TRUE(item->checked());
        EXPECT_FALSE(item->enabled());
        EXPECT_TRUE(Kit::Script::unexpected().isEmpty()) << Kit::Script::unexpected().join(u',').toStdString();
        MainWindow::current()->NikkiField->clear();
        endSession();
    }
}

// The book's item chosen the moment the writer's 終了 begins, its lock let go
// of only at the end of its store and backup: this copy writes at once, or
// says once that the book is still held and stays as it is with the diary
// typed; chosen again once the writer has ended, it writes.
TEST_F(ReadOnlyWayOnTest, TheItemChosenAsTheWriterEndsWritesOrLeavesTheBookAsItIs)
{
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const QString name = QStringLiteral("r%1").arg(round);
        OtherProgram other(root(), name);
        ASSERT_TRUE(other.started());
        ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
        startHere();
        ASSERT_TRUE(BookWriterLock::HeldElsewhere());
        MainWindow::current()->NikkiField->setPlainText(QStringLiteral("留守中の日記"));
        QFile(QDir(root()).filePath(QStringLiteral("quit-") + name)).open(QIODevice::WriteOnly);
        for (int choice = 0; choice < 2 && BookWriterLock::HeldElsewhere(); ++choice) {
            if (choice == 1)
                ASSERT_TRUE(other.quit()) << other.errors().toStdString();
            Platform::recordedMessages().clear();
            ASSERT_TRUE(Kit::menus().choose(ownItem()));
            ASSERT_TRUE(MainWindow::current());
            EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
            EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("留守中の日記"));
            if (BookWriterLock::HeldElsewhere())
                EXPECT_EQ(shownMessages(), QStringList{LeaveBook::StillHeldWords(QStringLiteral("A"))});
            else
                EXPECT_EQ(shownMessages(), QStringList());
        }
        EXPECT_FALSE(BookWriterLock::HeldElsewhere());
        EXPECT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_TRUE(other.quit()) << other.errors().toStdString();
        MainWindow::current()->NikkiField->clear();
        endSession();
    }
}

// 締め曜日 set to 金 on the read-only copy: stored as the book is opened
// again; where the writer stored its own (日) meanwhile, the writer's stays
// and the way on says so in its one box.
TEST_F(ReadOnlyWayOnTest, ASettingChangedReadOnlyIsStoredAtTheWayOnOrSaid)
{
    for (const bool writerChangedIt : {false, true}) {
        SCOPED_TRACE(writerChangedIt ? "the writer stored its own" : "the writer left it");
        execInA(QStringLiteral("UPDATE Prefs SET PrefValue = '1' WHERE PrefKey = 'KaisiYoubi'"));
        OtherProgram other(root(), writerChangedIt ? QStringLiteral("w") : QStringLiteral("a"));
        ASSERT_TRUE(other.started());
        ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
        startHere();
        ASSERT_TRUE(BookWriterLock::HeldElsewhere());
        const QString before = prefOfA(QStringLiteral("KaisiYoubi"));
        ASSERT_NO_FATAL_FAILURE(closeOnFriday());
        const QString friday = QString::number(App.KaisiYoubi);
        ASSERT_NE(friday, before);
        if (writerChangedIt)
            execInA(QStringLiteral("UPDATE Prefs SET PrefValue = '2' WHERE PrefKey = 'KaisiYoubi'"));
        EXPECT_EQ(prefOfA(QStringLiteral("KaisiYoubi")), writerChangedIt ? QStringLiteral("2") : before);

        ASSERT_TRUE(other.quit()) << other.errors().toStdString();
        Platform::recordedMessages().clear();
        ASSERT_TRUE(Kit::menus().choose(ownItem()));
        ASSERT_FALSE(operationDB::OpenedReadOnly());
        if (writerChangedIt) {
            EXPECT_EQ(shownMessages(),
                      QStringList{QStringLiteral("家計簿「A」を開き直しました。") + QChar(13) +
                                  QStringLiteral("ここで変更した設定のうち、締め曜日は、ほかのトメカリで変更されていた"
                                                 "ため、そちらの設定のままにしました。")});
            EXPECT_EQ(App.KaisiYoubi, 2);
            EXPECT_EQ(prefOfA(QStringLiteral("KaisiYoubi")), QStringLiteral("2"));
        } else {
            EXPECT_EQ(shownMessages(), QStringList());
            EXPECT_EQ(QString::number(App.KaisiYoubi), friday);
            // Stored at the way on, not left for the end.
            EXPECT_EQ(prefOfA(QStringLiteral("KaisiYoubi")), friday);
        }
        endSession();
    }
}

// The store of what was set read-only, held off at the way on by another
// program reading the book: said once, the setting kept in memory, and
// stored by the end.
TEST_F(ReadOnlyWayOnTest, ASettingWhoseStoreAtTheWayOnIsHeldOffIsStoredByTheEnd)
{
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    startHere();
    ASSERT_NO_FATAL_FAILURE(closeOnFriday());
    const QString friday = QString::number(App.KaisiYoubi);
    ASSERT_TRUE(other.quit()) << other.errors().toStdString();
    {
        const HeldCommit::ShortWait shortWait;
        HeldCommit::Reader reader(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
        ASSERT_TRUE(reader.holding());
        Platform::recordedMessages().clear();
        ASSERT_TRUE(Kit::menus().choose(ownItem()));
        ASSERT_TRUE(MainWindow::current());
        ASSERT_FALSE(operationDB::OpenedReadOnly());
        EXPECT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
        EXPECT_TRUE(shownMessages().value(0).startsWith(
            QStringLiteral("家計簿「A」を開き直しましたが、ここで変更した設定（締め曜日）を保存できませんでした。"
                           "変更した設定は残してあり、終了するときなどにもう一度保存します。")))
            << shownMessages().join(u'|').toStdString();
        EXPECT_EQ(QString::number(App.KaisiYoubi), friday);
        EXPECT_EQ(prefOfA(QStringLiteral("KaisiYoubi")), QStringLiteral("1"));
        EXPECT_EQ(HeldCommit::openTransactions(), QString());
    }
    Platform::recordedMessages().clear();
    endSession();
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_EQ(prefOfA(QStringLiteral("KaisiYoubi")), friday);
}

// 終了 on the read-only copy after a window was only opened, moved and
// closed asks nothing (its frame and what it noted of itself are no
// setting of the user's); after a setting was changed, its question names it.
TEST_F(ReadOnlyWayOnTest, TheQuitAsksOnlyAboutWhatWasSetAndNamesIt)
{
    OtherProgram other(root(), QStringLiteral("a"));
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.role(), QStringLiteral("writer")) << other.errors().toStdString();
    const QString prefs =
        QStringLiteral("SELECT GROUP_CONCAT(PrefKey || '=' || IFNULL(PrefValue, ''), '|') FROM Prefs");
    const QString a = operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001"));
    const QString stored = valueIn(a, prefs);
    const struct {
        const char *command; // 口座・費目, 年の予算, 収入・支出の記帳, いつもの記帳, 年間集計, 検索
    } windows[] = {{"MsetItem"}, {"MYosanNenkan"}, {"MInput"}, {"MOpenYokuaru"}, {"MNen"}, {"MFind"}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.command);
        startHere();
        ASSERT_TRUE(BookWriterLock::HeldElsewhere());
        QWidget *main = MainWindow::current();
        Kit::menus().choose(QString::fromLatin1(w.command));
        QCoreApplication::processEvents();
        QWidget *shown = Kit::windows().front();
        ASSERT_TRUE(shown && shown != main);
        shown->move(shown->pos() + QPoint(23, 17));
        Kit::closeWindow(shown);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        Kit::menus().choose(QStringLiteral("FileQuit"));
        for (const auto &q : Platform::recordedQuestions())
            ADD_FAILURE() << "asked: " << q.message.toStdString();
        EXPECT_EQ(shownMessages(), QStringList());
        EXPECT_TRUE(App.QuitRequested);
        endSession();
        EXPECT_EQ(valueIn(a, prefs), stored);
    }

    // A setting the user changed: the question names it, with the reason.
    startHere();
    ASSERT_NO_FATAL_FAILURE(closeOnFriday());
    Platform::recordedQuestions().clear();
    Platform::scriptedQuestionAnswers() = {1};
    Kit::menus().choose(QStringLiteral("FileQuit"));
    ASSERT_EQ(Platform::recordedQuestions().size(), 1);
    const auto &q = Platform::recordedQuestions().first();
    EXPECT_EQ(q.message, QStringLiteral("家計簿の設定を保存できませんでした。破棄して終了しますか？"));
    EXPECT_TRUE(q.explanation.startsWith(QStringLiteral("保存できなかった設定：締め曜日") + QChar(10)))
        << q.explanation.toStdString();
    EXPECT_TRUE(q.explanation.contains(QStringLiteral("読み取り専用"))) << q.explanation.toStdString();
    EXPECT_FALSE(App.QuitRequested);
    Platform::scriptedQuestionAnswers() = {2};
    endSession();
    Platform::scriptedQuestionAnswers().clear();
    EXPECT_EQ(valueIn(a, prefs), stored);
    EXPECT_TRUE(other.quit()) << other.errors().toStdString();
}

} // namespace
namespace {

// A lone copy on a book whose file SQLite opens read-only (its header's write
// version above 2): the book's item opens it again; once the file can be
// written, this copy writes, the diary typed kept.
TEST_F(ReadOnlyWayOnTest, ABookWhoseFileWasReadOnlyOpensAgainFromItsItem)
{
    const auto writeVersion = [](char version) {
        QFile f(operationDB::KakeiboDBFile(QStringLiteral("Kakeibo_0001")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18) && f.write(&version, 1) == 1);
    };
    ASSERT_NO_FATAL_FAILURE(writeVersion('\x03'));
    startHere();
    ASSERT_TRUE(operationDB::OpenedReadOnly());
    ASSERT_FALSE(BookWriterLock::HeldElsewhere());
    Kit::MenuItem *item = ownItem();
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->checked());
    EXPECT_TRUE(item->enabled());
    MainWindow::current()->NikkiField->setPlainText(QStringLiteral("読めるだけの日の日記"));
    ASSERT_NO_FATAL_FAILURE(writeVersion('\x01'));
    Platform::recordedMessages().clear();
    EXPECT_TRUE(Kit::menus().choose(item));
    ASSERT_TRUE(MainWindow::current());
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_FALSE(operationDB::OpenedReadOnly());
    EXPECT_EQ(MainWindow::current()->NikkiField->toPlainText(), QStringLiteral("読めるだけの日の日記"));
    ASSERT_TRUE(item = ownItem());
    EXPECT_FALSE(item->enabled());
    MainWindow::current()->NikkiField->clear();
    endSession();
}

} // namespace

// The settings window's commands that reach the book, each with its reads
// failing in turn, and those that keep their setting in memory until the
// logout, which read nothing of the book.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/App.h"
#include "storage/BackUpModuleGlobals.h"
#include "storage/FindModuleGlobals.h"
#include "support/BookFixture.h"
#include "support/FailingReads.h"
#include "support/PrintQString.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/kit/PopupMenu.h"
#include "ui/main/MainOpeners.h"
#include "ui/settings/SettingWindow.h"
#include "ui/settings/SettingsInstall.h"

namespace {

// Drives the settings window on a book while reads, writes or the commit are made to fail, and
// checks that each command ends whole or not at all. Two tests describe their command as setUp,
// run, result and tearDown closures and hand the same set first to ReadSweep::Sweep, then to
// HeldCommit::Sweep, so the closures must work again after any outcome of the run before. The
// other tests use triggers that refuse a write, or arm FailingReads around one control to show
// that it reads nothing. The settings, the clock, the openers and the dialog script are shared by
// the whole process, so SetUp fixes them and TearDown ends or resets what would reach the next
// test.
class SettingSweepTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // Pinned so that texts naming this year or next come out the same on whatever day the
        // tests run.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(10, 0))));
        App.TukaTanni = QStringLiteral("円");
        // Day 0 means the month's last day, and with month 12 the periods are the plain calendar
        // ones. The period test must move both values to show that its rows were stored.
        App.SimeBi = 0;
        App.SimeTuki = 12;
        App.SimeDoniti = 0;
        MainOpeners::resetOpeners();
        SettingsInstall::install();
        Kit::Script::begin();
    }
    void TearDown() override
    {
        // The window goes first, while the clock, the openers and the book it was opened on are
        // still there. This call leaves a script begun, which the next line ends.
        closeWindow();
        Kit::Script::end();
        MainOpeners::resetOpeners();
        Platform::setClock(nullptr);
        BookTest::TearDown();
    }
    // Also ends and begins the dialog script: a run whose read failed before the dialog opened
    // leaves its answer untaken, and the next run must not receive it. With no window open the
    // delete acts on null and does nothing.
    static void closeWindow()
    {
        delete SettingWindow::current();
        // deleteLater just posts an event, and no event loop runs between two runs, so the posted
        // deletions are carried out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Kit::Script::end();
        Kit::Script::begin();
    }
    // The unit as the book's file holds it (on a connection of its own), in
    // memory and on the page.
    static QString currency()
    {
        // Every row of the key is gathered, in ID order, so a duplicate shows as "円+ドル" instead of
        // hiding behind the first row. No row gives an empty text.
        QStringList stored;
        {
            // A second connection sees what was committed, whereas the program's own would also
            // see its uncommitted changes. The braces end the life of db and q before
            // removeDatabase, which Qt requires.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("currency"));
            db.setDatabaseName(operationDB::VededDB.databaseName());
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'TukaTanni' ORDER BY ID"));
                while (q.next())
                    stored << q.value(0).toString();
            }
            db.close();
        }
        // Frees the name, so that the next call can add the connection again.
        QSqlDatabase::removeDatabase(QStringLiteral("currency"));
        const SettingWindow *w = SettingWindow::current();
        // The three places go into one text, so that comparing it as a whole catches a mix such as
        // ドル stored while 円 is in use.
        return QStringLiteral("stored ") + stored.join(u'+') + QStringLiteral(", in use ") + App.TukaTanni +
               QStringLiteral(", ") + (w ? w->lblTuka->text() : QStringLiteral("no window"));
    }
};

TEST_F(SettingSweepTest, TheCurrencyWithEachReadFailingIsStoredAndInUseOrNeither)
{
    ReadSweep::Command c;
    c.setUp = [] {
        SettingWindow::Open();
        // Queued before the click, because the click does not return until its modal dialog has
        // been answered.
        Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("ドル"), QStringLiteral("OK")));
    };
    c.run = [] { SettingWindow::current()->PBTukaHenkou->click(); };
    c.result = [] { return currency(); };
    c.tearDown = [] {
        closeWindow();
        // The unit in memory is a global outside the book's file, so it is put back by hand.
        App.TukaTanni = QStringLiteral("円");
    };
    c.failureWords = QStringLiteral("通貨の単位を変更できませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    // A single ドル with no plus sign: the stored unit was replaced, not added beside the old one.
    EXPECT_EQ(s.intactResult, QStringLiteral("stored ドル, in use ドル, 通貨単位：ドル"));
    // Another program reading the book across the store.
    EXPECT_TRUE(HeldCommit::Sweep(c));
}

// The sub-unit switch from its button, confirmed: every amount and the
// stored mode are switched, with the page, or none is and one box says the
// switch did not happen; also with another program holding off its commit.
TEST_F(SettingSweepTest, TheSubUnitSwitchWithEachReadFailingOrItsCommitHeldOffIsWholeOrNothing)
{
    App.Gaika = false;
    execBook(QStringLiteral("INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku) "
                            "VALUES (1, 20240105, 4, 1, 1980, 1, 1, 1980)"));
    ReadSweep::Command c;
    c.setUp = [] {
        // A run that succeeded leaves the mode on. Starting from off makes each run multiply the
        // amounts, where starting from on would ask for the opposite switch.
        App.Gaika = false;
        SettingWindow::Open();
        // Answer 1 confirms the switch. Assigning the whole list also drops an answer left from an
        // earlier run.
        Platform::scriptedQuestionAnswers() = {1};
    };
    c.run = [] { SettingWindow::current()->PBSyousuuHenkou->click(); };
    c.result = [] {
        const SettingWindow *w = SettingWindow::current();
        // Both amounts, the stored mode, the mode in memory and the label make one text, so a
        // switch that reached some of them and not the others differs from the done and the undone
        // state alike.
        return bookValue(QStringLiteral("SELECT KarikataKingaku || '/' || KasikataKingaku FROM VededData")).toString() +
               u'#' + bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'Gaika'")).toString() +
               (App.Gaika ? QStringLiteral("#on#") : QStringLiteral("#off#")) +
               (w ? w->lblSyosuu->text() : QStringLiteral("no window"));
    };
    c.tearDown = [] {
        closeWindow();
        Platform::scriptedQuestionAnswers().clear();
        App.Gaika = false;
    };
    c.failureWords = QStringLiteral("補助単位の切り替えができませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    // 1980 in hundredths is 1980 × 100 = 198000, on both sides of the entry.
    EXPECT_TRUE(s.intactResult.startsWith(QStringLiteral("198000/198000#"))) << s.intactResult.toStdString();
    EXPECT_TRUE(s.intactResult.endsWith(QStringLiteral("#on#補助単位：有"))) << s.intactResult.toStdString();
    EXPECT_TRUE(HeldCommit::Sweep(c));
}

// A unit the book refuses to store stays out of use, said once in words.
TEST_F(SettingSweepTest, ACurrencyThatCannotBeStoredIsNotUsed)
{
    // Refusing the insert and the update alike makes the test independent of which one the store
    // uses for an existing key.
    execBook(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Prefs WHEN NEW.PrefKey = 'TukaTanni' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    execBook(QStringLiteral("CREATE TRIGGER RefuseUpdate BEFORE UPDATE ON Prefs WHEN NEW.PrefKey = 'TukaTanni' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    SettingWindow::Open();
    // Taken after the window opened, so that the page's label is part of the comparison.
    const QString before = currency();
    Platform::recordedMessages().clear();
    Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("ドル"), QStringLiteral("OK")));
    SettingWindow::current()->PBTukaHenkou->click();
    EXPECT_EQ(currency(), before);
    EXPECT_EQ(App.TukaTanni, QStringLiteral("円"));
    const QList<Platform::MessageRecord> shown = Platform::recordedMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].message, QStringLiteral("通貨の単位を変更できませんでした。"));
    // The trigger's own text has to travel through the database error into the box, so the user
    // sees the cause beside the plain sentence.
    EXPECT_TRUE(shown[0].explanation.contains(QStringLiteral("refused"))) << shown[0].explanation.toStdString();
}

// The closing day, the closing month, the holiday rule and the week's first
// day are kept in memory until the logout stores every setting: choosing
// them reads nothing of the book (so no read of it can fail them).
TEST_F(SettingSweepTest, ThePeriodSettingsReadNothingOfTheBook)
{
    SettingWindow &w = *SettingWindow::Open();
    const struct {
        const char *what;
        Kit::PopupMenu *popup;
        int row;
    } cases[] = {
        {"closing day", w.shimebiPopupMenu, 24},
        {"closing month", w.shimeTukiPopupMenu, 2},
        {"holiday rule", w.PMSelDoniti, 1},
        {"week's first day", w.PMKaisiYoubi, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A failing ASSERT leaves the test at once and skips the Disarm call below, so an object
        // in this scope has to end the arming on that path.
        FailingReads::Guard disarm;
        ASSERT_TRUE(FailingReads::Arm(1, true));
        c.popup->setListIndex(c.row);
        EXPECT_EQ(FailingReads::Reads(), 0);
        FailingReads::Disarm();
        EXPECT_EQ(c.popup->ListIndex(), c.row);
    }
    // The rows count from 0: row 24 is day 25 and row 2 is month 3. The holiday rule stores its
    // row as it is, and row 0 of the weekdays stores 2.
    EXPECT_EQ(App.SimeBi, 25);
    EXPECT_EQ(App.SimeTuki, 3);
    EXPECT_EQ(App.SimeDoniti, 1);
    EXPECT_EQ(App.KaisiYoubi, 2);
    // Closing on the 25th starts the next period on the 26th, so the text also shows that the page
    // was brought up to date without the book.
    EXPECT_TRUE(w.KaisiBiSt->text().contains(QStringLiteral("当月26日〜翌月25日")))
        << w.KaisiBiSt->text().toStdString();
    EXPECT_TRUE(Platform::recordedMessages().isEmpty());
}

// The controls that only set a setting in memory (stored at logout), each
// used once with every read of the book failing: none reads the book, and
// each changes its setting.
TEST_F(SettingSweepTest, TheControlsThatKeepTheirSettingInMemoryReadNothingOfTheBook)
{
    SettingWindow &w = *SettingWindow::Open();
    // With a folder named, ticking the backup box has no reason to ask for one. The check for no
    // messages at the end depends on this.
    BackUpModule::FolderBackUp = QDir(root()).filePath(QStringLiteral("bk"));
    // Each use moves away from the present value, for example a list at row 1 goes to row 2 and
    // one at another row goes to row 1. The check that the setting changed therefore holds from
    // any starting state.
    const struct {
        const char *what;
        std::function<void()> use;
        std::function<QString()> setting;
    } cases[] = {
        {"CBOpenMemo", [&] { w.CBOpenMemo->click(); }, [] { return QString::number(App.BoolNextOpenMemo); }},
        {"PMOpenDate", [&] { w.PMOpenDate->setListIndex(w.PMOpenDate->ListIndex() == 1 ? 2 : 1); },
         [] { return QString::number(App.KidoujiOpenDate); }},
        {"helpCheckBox", [&] { w.helpCheckBox->click(); }, [] { return QString::number(App.OnHelp); }},
        {"TFRirekiJougen", [&] { w.TFRirekiJougen->setText(QStringLiteral("2500")); },
         [] { return QString::number(FindModule::intKouzaZandakaRirekiJougen); }},
        {"CBAoutBackup", [&] { w.CBAoutBackup->click(); }, [] { return QString::number(BackUpModule::intAutoBackUp); }},
        {"CBNyuryokujun", [&] { w.CBNyuryokujun->click(); }, [] { return QString::number(App.intNyuryokuJunban); }},
        {"openBtnPopupMenu",
         [&] { w.openBtnPopupMenu[0]->setListIndex(w.openBtnPopupMenu[0]->ListIndex() == 1 ? 2 : 1); },
         [] { return QString::number(App.intOpenBtn[0]); }},
        {"PMZandakaKaisuu", [&] { w.PMZandakaKaisuu[1]->setListIndex(w.PMZandakaKaisuu[1]->ListIndex() == 1 ? 2 : 1); },
         [] { return QString::number(App.ZanGraphKaisu[1]); }},
        {"CBGraphHusaiPlus", [&] { w.CBGraphHusaiPlus->click(); },
         [] { return QString::number(App.BoolGraphHusaiPlus); }},
        {"PMOpenZanSuii", [&] { w.PMOpenZanSuii->setListIndex(w.PMOpenZanSuii->ListIndex() == 1 ? 2 : 1); },
         [] { return QString::number(App.ZandakaOresenGraphKankaku); }},
        {"CBGraphZeroMimanSita", [&] { w.CBGraphZeroMimanSita->setChecked(!w.CBGraphZeroMimanSita->isChecked()); },
         [] { return QString::number(App.BoolGraphZeroSita); }},
        {"ToolItem4", [&] { w.ToolItems[3]->trigger(); }, [] { return QString::number(App.intSelSetTab); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = c.setting();
        FailingReads::Guard disarm;
        ASSERT_TRUE(FailingReads::Arm(1, true));
        c.use();
        EXPECT_EQ(FailingReads::Reads(), 0);
        FailingReads::Disarm();
        EXPECT_NE(c.setting(), before);
    }
    EXPECT_TRUE(Platform::recordedMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    // This fixture's SetUp and TearDown do not touch the backup globals, so they are cleared here
    // before another test meets them.
    BackUpModule::intAutoBackUp = 0;
    BackUpModule::FolderBackUp.clear();
}

} // namespace

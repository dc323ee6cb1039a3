// What the start upgrades on a book stamped by an earlier build (the graph
// colours it did not store, the day page's column widths that do not fit the
// list) stays upgraded: a change the user makes after it is what the next
// start shows. A book that can only be read is upgraded in memory alone, and
// nothing is said or asked for it. The program runs as main runs it, 終了
// chosen from the File menu.
#include "AppFixture.h"

#include <QColorDialog>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/Startup.h"
#include "storage/GraphColorModule.h"
#include "storage/MainModuleGlobals.h"
#include "support/PressedLabel.h"
#include "support/PrintQString.h"
#include "support/ShownBoxes.h"
#include "support/FailingWrites.h"
#include "support/UnwritableBook.h"
#include "ui/common/CommonText.h"
#include "ui/common/HanyoMessage.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/Menus.h"
#include "ui/settings/SettingKanjoKamokuWindow.h"

namespace {

const QString kBook = QStringLiteral("Kakeibo_0001");

class UpgradeByStampTest : public AppTest {
protected:
    // One run of the program: `during` once the book is open, then 終了.
    // Returns the boxes shown and the questions asked, in order.
    // The first run makes the book "本", opened at every start.
    // Where anyEnd, the run may end otherwise than by 終了 (a start that
    // could not open the book).
    QStringList runThenQuit(const std::function<void()> &during, bool making = false, bool anyEnd = false)
    {
        QStringList said;
        // The boxes of the start, shown as the program shows them: their
        // words recorded and the box closed.
        Kit::Script::end();
        Kit::Script::begin();
        if (making)
            answerName(QStringLiteral("本"));
        for (int i = 0; i < 4; ++i)
            Kit::Script::push([&said](QDialog &d) {
                if (auto *box = qobject_cast<HanyoMsgWindow *>(&d))
                    said << box->Message->text() + u'|' + box->Explanation->text();
                else
                    said << QString::fromLatin1(d.metaObject()->className());
                d.reject();
                return d.result();
            });
        QTimer::singleShot(0, [&] {
            Kit::Script::end();
            Kit::Script::begin();
            said << ShownBoxes::messages();
            Platform::setMessageService(nullptr);
            Platform::recordedMessages().clear();
            Platform::recordedQuestions().clear();
            during();
            // 破棄する for a question that was not to come, so that the
            // program still ends.
            Platform::scriptedQuestionAnswers() = {2};
            Kit::menus().choose(QStringLiteral("FileQuit"));
        });
        const int rc = Startup::run(*qApp);
        if (!anyEnd)
            EXPECT_EQ(rc, 0);
        Platform::setMessageService(nullptr);
        QCoreApplication::processEvents();
        said << ShownBoxes::messages();
        for (const Platform::QuestionRecord &q : Platform::recordedQuestions())
            said << q.message;
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedMessages().clear();
        Platform::recordedQuestions().clear();
        closeAllWindows();
        resetApp();
        return said;
    }

    static std::string text(const QStringList &said) { return said.join(u'\n').toStdString(); }

    // Statements run on the book's file through a connection of the test's
    // own, as another program would; the file then read-only if asked.
    static void onTheFile(const QStringList &sql, bool readOnly = false)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
            db.setDatabaseName(operationDB::KakeiboDBFile(kBook));
            ASSERT_TRUE(db.open());
            for (const QString &statement : sql)
                EXPECT_TRUE(QSqlQuery(db).exec(statement)) << statement.toStdString();
            if (readOnly)
                EXPECT_TRUE(UnwritableBook::MakeReadOnly(db));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    }

    static QString stamped(const char *stamp)
    {
        return QStringLiteral("UPDATE Prefs SET PrefValue = '%1' WHERE PrefKey = 'lstver'")
            .arg(QString::fromLatin1(stamp));
    }

    // A change the user makes after the upgrade of a book of the stamp, and
    // whether the settings in memory hold it.
    struct Change {
        const char *name;
        const char *stamp;
        std::function<void()> change;
        std::function<bool()> kept;
    };
    static std::vector<Change> changes()
    {
        static const QColor picked(0xc8, 0x1e, 0x28);
        // The colour picked for the swatch, kept where `shown` holds it.
        const auto colourPicked = [](const char *name, const char *stamp,
                                     Kit::LabelButton *SettingKanjoKamokuWindow::*swatch, const QColor *shown) {
            return Change{name, stamp, [swatch] { pick(swatch, picked); }, [shown] { return *shown == picked; }};
        };
        // The widths the user gave the day page's list: its first column wider.
        static QString widths;
        return {
            colourPicked("the budget colour of a book before the budget's", "0300000013",
                         &SettingKanjoKamokuWindow::Label7, &GraphColorModule::BarYosanColor),
            colourPicked("the budget colour of a book before the highlight's", "0300000012",
                         &SettingKanjoKamokuWindow::Label7, &GraphColorModule::BarYosanColor),
            colourPicked("the highlight colour of a book before the highlight's", "0300000010",
                         &SettingKanjoKamokuWindow::Label5, &GraphColorModule::BarKyouchouColor),
            colourPicked("the no-data colour of a book before the list's widths", "0300000008",
                         &SettingKanjoKamokuWindow::Label6, &GraphColorModule::BarNodataColor),
            {"the list's widths of a book before them", "0300000008",
             [] {
                 Kit::ListBox *list = MainWindow::current()->BrauzHyojiListBox;
                 QStringList w;
                 for (int c = 0; c < list->ColumnCount(); ++c)
                     w << QString::number(40 + c);
                 widths = w.join(u',');
                 list->setColumnWidths(widths);
             },
             [] { return MainModule::CLWMainBrauzLB == widths; }},
        };
    }

    // The user picks `colour` for the swatch of the chart-of-accounts window
    // named by `swatch`, the picker answered.
    static void pick(Kit::LabelButton *SettingKanjoKamokuWindow::*swatch, const QColor &colour)
    {
        Kit::menus().choose(QStringLiteral("MsetItem"));
        QCoreApplication::processEvents();
        SettingKanjoKamokuWindow *w = &SettingKanjoKamokuWindow::instance();
        ASSERT_TRUE(w->isVisible());
        Kit::Script::push([colour](QDialog &d) {
            static_cast<QColorDialog &>(d).setCurrentColor(colour);
            return int(QDialog::Accepted);
        });
        pressLabel(w->*swatch);
        QCoreApplication::processEvents();
        EXPECT_EQ(Kit::Script::end(), 0) << "the picker did not come";
        Kit::Script::begin();
        w->close();
        QCoreApplication::processEvents();
    }
};

// A book of each stamp the start upgrades, changed by the user after the
// upgrade, then 終了: the next start shows the change, and so does the one
// after it. So too where the upgrade's own save failed at the start (a
// disk that refused a write): the change the user made afterwards, stored
// at 終了 with the upgrade, is not written over by it.
TEST_F(UpgradeByStampTest, AChangeMadeAfterTheUpgradeIsKeptAtTheNextStart)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    for (const bool saveFails : {false, true})
        for (const Change &c : changes()) {
            SCOPED_TRACE(std::string(c.name) + (saveFails ? ", the upgrade's save failed" : ""));
            onTheFile({stamped(c.stamp)});
            if (saveFails)
                ASSERT_TRUE(FailingWrites::ArmFile(operationDB::KakeiboDBFile(kBook), 1));
            EXPECT_EQ(text(runThenQuit([&] {
                          if (saveFails)
                              EXPECT_EQ(FailingWrites::Failed(), 1) << "the save did not fail";
                          c.change();
                      })),
                      "");
            FailingReads::Disarm();
            for (int start = 0; start < 2; ++start) {
                bool kept = false;
                EXPECT_EQ(text(runThenQuit([&] { kept = c.kept(); })), "");
                EXPECT_TRUE(kept) << "start " << start;
            }
        }
}

// A book of each stamp whose upgrade could not be stored at the start, left
// untouched, and whose store at 終了 meets a refused write as well: nothing
// is said or asked, and the next start makes the upgrade again.
TEST_F(UpgradeByStampTest, AnUntouchedBookWhoseUpgradeCannotBeStoredQuitsWithoutAQuestion)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    for (const char *stamp : {"0300000013", "0300000012", "0300000010", "0300000008"}) {
        SCOPED_TRACE(stamp);
        onTheFile({stamped(stamp), prefSetSql("BarYosanColorR", "7"), prefSetSql("BarYosanColorG", "7"),
                   prefSetSql("BarYosanColorB", "7")});
        ASSERT_TRUE(FailingWrites::ArmFile(operationDB::KakeiboDBFile(kBook), 1));
        EXPECT_EQ(text(runThenQuit([] {
                      EXPECT_EQ(FailingWrites::Failed(), 1) << "the upgrade's save did not fail";
                      // The quit's store meets a refused write too.
                      ASSERT_TRUE(FailingWrites::Arm(1));
                  })),
                  "");
        EXPECT_EQ(FailingWrites::Failed(), 1) << "the quit wrote nothing";
        FailingReads::Disarm();
        QColor yosan;
        EXPECT_EQ(text(runThenQuit([&] { yosan = GraphColorModule::BarYosanColor; })), "");
        EXPECT_EQ(yosan, QColor(0xf8, 0xb5, 0x00));
    }
}

// A book of an earlier stamp, untouched, whose run meets one failing read,
// each read of the start and the quit in turn: the upgrade's store that the
// read cut short is said nowhere (the next start makes it again), nor is the
// quit's store of a book nobody set anything in; a failure of the start
// itself is said as that, never as a failed store of the book's settings.
TEST_F(UpgradeByStampTest, AReadFailingInAnUntouchedRunNeverSaysAStoreOfTheSettings)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    const QString notStored = QStringLiteral("の設定を保存できませんでした");
    long long reads = 0;
    for (long long nth = 1;; ++nth) {
        SCOPED_TRACE("read " + std::to_string(nth));
        onTheFile({stamped("0300000008")});
        ASSERT_TRUE(FailingReads::ArmFile(operationDB::KakeiboDBFile(kBook), nth));
        const QStringList said = runThenQuit([] {}, false, true);
        const long long failed = FailingReads::Failed();
        reads = std::max(reads, FailingReads::Reads());
        FailingReads::Disarm();
        for (const QString &s : said)
            EXPECT_FALSE(s.contains(notStored)) << text(said);
        if (failed == 0)
            break;
        ASSERT_LT(nth, 400) << "the sweep does not end";
    }
    EXPECT_GT(reads, 5) << "the start read too little to sweep";
}

// A book whose upgrade could not be stored at the start, the upgraded
// setting then changed by the user (the day list's widths), and each read
// of the quit failing in turn: the change is stored, or its store is said
// as failed; it is never given up without a word.
TEST_F(UpgradeByStampTest, AChangeOfAnUpgradedSettingIsStoredOrSaidWhateverReadFails)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    const Change widths = changes().back();
    const QString notStored = QStringLiteral("の設定を保存できませんでした");
    for (long long nth = 1;; ++nth) {
        SCOPED_TRACE("read " + std::to_string(nth) + " of the quit");
        onTheFile({stamped(widths.stamp)});
        ASSERT_TRUE(FailingWrites::ArmFile(operationDB::KakeiboDBFile(kBook), 1));
        long long failed = 0;
        const QStringList said = runThenQuit(
            [&] {
                widths.change();
                ASSERT_TRUE(FailingReads::ArmFile(operationDB::KakeiboDBFile(kBook), nth));
            },
            false, true);
        failed = FailingReads::Failed();
        FailingReads::Disarm();
        bool kept = false;
        EXPECT_EQ(text(runThenQuit([&] { kept = widths.kept(); })), "");
        const bool saidNotStored =
            std::any_of(said.cbegin(), said.cend(), [&](const QString &s) { return s.contains(notStored); });
        EXPECT_TRUE(kept || saidNotStored) << text(said);
        if (failed == 0)
            break;
        ASSERT_LT(nth, 200) << "the sweep does not end";
    }
}

// A book stamped 0300000008 whose upgrade could not be stored at the start;
// meanwhile another instance stores the new stamp and its user's widths for
// the day list. This user picks a colour (its own save) or does nothing,
// then 終了: the waiting upgrade writes only over the widths it upgrades, so
// the other instance's stay, and the colour picked is kept.
TEST_F(UpgradeByStampTest, AWaitingUpgradeWritesOnlyOverTheTextItUpgrades)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    const QString theirs = QStringLiteral("40,41,42,43,44");
    static const QColor picked(0xc8, 0x1e, 0x28);
    const struct {
        const char *name;
        std::function<void()> then;
    } cases[] = {
        {"a colour picked", [] { pick(&SettingKanjoKamokuWindow::Label6, picked); }},
        {"nothing set", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        onTheFile({stamped("0300000008"), prefSetSql("CLWMainBrauzLB", "10,20,30,40,50")});
        ASSERT_TRUE(FailingWrites::ArmFile(operationDB::KakeiboDBFile(kBook), 1));
        EXPECT_EQ(
            text(runThenQuit([&] {
                EXPECT_EQ(FailingWrites::Failed(), 1) << "the upgrade's save did not fail";
                FailingWrites::Disarm();
                // The other instance, of this build, upgraded the book and
                // its user set the widths.
                onTheFile(
                    {QStringLiteral("UPDATE Prefs SET PrefValue = '%1' WHERE PrefKey = 'lstver'")
                         .arg(TomekariApp::GetAppVersionForPrefs()),
                     QStringLiteral("UPDATE Prefs SET PrefValue = '%1' WHERE PrefKey = 'CLWMainBrauzLB'").arg(theirs)});
                if (c.then)
                    c.then();
            })),
            "");
        QString widths;
        QColor nodata;
        EXPECT_EQ(text(runThenQuit([&] {
                      widths = MainModule::CLWMainBrauzLB;
                      nodata = GraphColorModule::BarNodataColor;
                  })),
                  "");
        EXPECT_EQ(widths, theirs);
        if (c.then)
            EXPECT_EQ(nodata, picked);
    }
}

// A read-only book of an earlier build whose file can be written again in
// the run: its upgrade goes with its first store, whether that is the
// store of 終了 (the day page's widths) or a colour's own save.
TEST_F(UpgradeByStampTest, AReadOnlyBookMadeWritableStoresItsUpgradeWithItsFirstStore)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    const QString file = operationDB::KakeiboDBFile(kBook);
    const QByteArray asLeft = fileBytes(file);
    // The highlight colour's pick and the day page's widths.
    const std::vector<Change> all = changes();
    for (const Change &c : {all[2], all[4]}) {
        SCOPED_TRACE(c.name);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(asLeft) == asLeft.size());
        }
        onTheFile({QStringLiteral("UPDATE Prefs SET PrefValue = '0300000012' WHERE PrefKey = 'lstver'"),
                   prefSetSql("BarYosanColorR", "7"), prefSetSql("BarYosanColorG", "7"),
                   prefSetSql("BarYosanColorB", "7")},
                  true);
        EXPECT_EQ(text(runThenQuit([&] {
                      ASSERT_TRUE(operationDB::OpenedReadOnly());
                      ASSERT_TRUE(UnwritableBook::MakeWritable());
                      c.change();
                  })),
                  "");
        for (int start = 0; start < 2; ++start) {
            bool kept = false;
            QColor yosan;
            EXPECT_EQ(text(runThenQuit([&] {
                          kept = c.kept();
                          yosan = GraphColorModule::BarYosanColor;
                      })),
                      "");
            EXPECT_TRUE(kept) << "start " << start;
            EXPECT_EQ(yosan, QColor(0xf8, 0xb5, 0x00)) << "start " << start;
        }
    }
}

// The upgrade's own save fails at the start (a disk that refuses one
// write): the colour the user picks afterwards is stored with the stamp and
// the upgrade, so the next start shows the pick, not the built-in colour.
TEST_F(UpgradeByStampTest, AnUpgradeWhoseSaveFailedGoesWithTheNextSave)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    const QColor picked(0xc8, 0x1e, 0x28);
    onTheFile({stamped("0300000012")});
    ASSERT_TRUE(FailingWrites::ArmFile(operationDB::KakeiboDBFile(kBook), 1));
    EXPECT_EQ(text(runThenQuit([&] {
                  EXPECT_EQ(FailingWrites::Failed(), 1) << "the upgrade's save did not fail";
                  pick(&SettingKanjoKamokuWindow::Label7, picked);
              })),
              "");
    FailingReads::Disarm();
    for (int start = 0; start < 2; ++start) {
        QColor yosan, kyouchou;
        EXPECT_EQ(text(runThenQuit([&] {
                      yosan = GraphColorModule::BarYosanColor;
                      kyouchou = GraphColorModule::BarKyouchouColor;
                  })),
                  "");
        EXPECT_EQ(yosan, picked) << "start " << start;
        EXPECT_EQ(kyouchou, QColor(0x30, 0x4a, 0x76)) << "start " << start;
    }
}

// A read-only book of an earlier build: its colours are the built-in ones
// in this run, nothing is written, no box comes and 終了 asks nothing.
TEST_F(UpgradeByStampTest, AReadOnlyBookIsUpgradedInMemoryAloneAndNothingIsSaid)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    const QString file = operationDB::KakeiboDBFile(kBook);
    const QByteArray asLeft = fileBytes(file);
    for (const char *stamp : {"0300000013", "0300000012", "0300000008"}) {
        SCOPED_TRACE(stamp);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(asLeft) == asLeft.size());
        }
        onTheFile({stamped(stamp), QStringLiteral("UPDATE Prefs SET PrefValue = '7' WHERE PrefKey = 'BarYosanColorR'")},
                  true);
        const QByteArray bytes = fileBytes(file);
        QColor yosan;
        EXPECT_EQ(text(runThenQuit([&] {
                      EXPECT_TRUE(operationDB::OpenedReadOnly());
                      yosan = GraphColorModule::BarYosanColor;
                  })),
                  "");
        EXPECT_EQ(yosan, QColor(0xf8, 0xb5, 0x00));
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

// A read-only book whose start has its own notes to store (the book's name
// for a list made anew, the one-time tidy of unused accounts): the one box
// names the book and says in Japanese why nothing could be stored; nothing
// is written.
TEST_F(UpgradeByStampTest, AReadOnlyBooksStartBoxNamesTheBookAndSaysWhy)
{
    ASSERT_EQ(text(runThenQuit([] {}, true)), "");
    const QString file = operationDB::KakeiboDBFile(kBook);
    const QByteArray asLeft = fileBytes(file);
    const struct {
        const char *name;
        QString sql;
        QString said;
    } cases[] = {
        {"the name", prefSetSql("KakeiboName", "前の名前"),
         QStringLiteral(
             "家計簿「本」の設定を保存できませんでした。|家計簿のファイルが読み込み専用のため、書き込めません。"
             "家計簿は開きますが、変更は記録できません。")},
        {"the tidy", prefSetSql("intKamokuSeiri", "0"),
         QStringLiteral(
             "家計簿「本」は読み込み専用のため、使われていない勘定科目を整理できませんでした。\n"
             "家計簿は開きますが、変更は記録できません。|データのファイルまたはフォルダに書き込めない状態です（"
             "読み取り専用のデータベースに書き込もうとしました）")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(asLeft) == asLeft.size());
        }
        onTheFile({c.sql}, true);
        const QByteArray bytes = fileBytes(file);
        const QStringList said = runThenQuit([] { EXPECT_TRUE(operationDB::OpenedReadOnly()); });
        ASSERT_EQ(said.size(), 1) << text(said);
        EXPECT_EQ(said.first().toStdString(), c.said.toStdString());
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

} // namespace

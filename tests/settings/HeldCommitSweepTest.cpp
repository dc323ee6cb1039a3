// The account, card and item editors opened from the chart window, saved
// with a new name or adding a new row, and the sub-unit switch of the
// preferences window, with another program reading the book across their
// commit: nothing is stored, one box names the command, and the same command
// run again is stored and still there after the book is reopened. The switch
// from its window is swept with each read failing in turn as well.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

#include "SettingsWindowFixture.h"
#include "main/MainWindowFixture.h"
#include "support/HeldCommit.h"
#include "ui/entry/EditKouzaWindow.h"
#include "ui/settings/SettingWindow.h"

namespace {

// Every column of one row, as one text.
QString rowText(const QString &table, const QString &idColumn, qint64 id)
{
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, idColumn));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return QStringLiteral("(no row)");
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i)
        cells << q.record().fieldName(i) + u'=' + q.value(i).toString();
    return cells.join(u'|');
}

// The row an add stored under the new name.
QString addedText(const QString &table, const QString &idColumn)
{
    QSqlQuery q(operationDB::VededDB);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Kamoku = ?").arg(idColumn, table));
    q.addBindValue(QStringLiteral("新しい名前"));
    if (!q.exec() || !q.next())
        return QStringLiteral("(no row)");
    return rowText(table, idColumn, q.value(0).toLongLong());
}

class HeldCommitEditorSweep : public SettingsWindowTest {};

} // namespace

TEST_F(HeldCommitEditorSweep, TheEditorsStoreWholeOrNothing)
{
    // The card pays from ○○銀行 on the 10th of the month after next, closing
    // on the 15th: a rule the editor must read to store it again.
    execBook(QStringLiteral("UPDATE Husai SET KessaiKouzaID = 1, HyojunSimeBi = 15, HyojunSimeDoniti = 0, "
                            "HyojunKessaiBi = 110, HyojunKessaiDoniti = 0 WHERE HusaiID = 1"));
    struct Case {
        const char *name;
        QString table, idColumn;
        qint64 kanjo;
        // What the one failure box names, whether the opening of the editor
        // or its save met the failure ("負債口座修正の画面を開けませんでした。",
        // "負債口座を修正できませんでした。").
        QString kind;
        bool add;
    };
    const QList<Case> cases{
        {"card", "Husai", "HusaiID", 2, "負債口座", false},
        {"asset account", "Sisan", "SisanID", 1, "資産口座", false},
        {"expense item", "Hiyo", "HiyoID", 4, "支出費目", false},
        {"income item", "Syueki", "SyuekiID", 3, "収入費目", false},
        {"card, add", "Husai", "HusaiID", 2, "負債口座", true},
        {"asset account, add", "Sisan", "SisanID", 1, "資産口座", true},
        {"expense item, add", "Hiyo", "HiyoID", 4, "支出費目", true},
        {"income item, add", "Syueki", "SyuekiID", 3, "収入費目", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [this, k] {
            SettingKanjoKamokuWindow &w = openAll();
            Kit::ListBox *list = k.kanjo == 1   ? w.LBSisan
                                 : k.kanjo == 2 ? w.LBHusai
                                 : k.kanjo == 3 ? w.LBSyueki
                                                : w.LBHiyo;
            list->setListIndex(k.add ? -1 : rowOf(list, 1));
            Kit::Script::begin();
            Kit::Script::push([k](QDialog &d) {
                QLineEdit *name = k.kanjo <= 2 ? static_cast<EditKouzaWindow &>(d).TFKouzamei
                                               : static_cast<EditKamokuWindow &>(d).TFKouzamei;
                QPushButton *ok =
                    k.kanjo <= 2 ? static_cast<EditKouzaWindow &>(d).PBOK : static_cast<EditKamokuWindow &>(d).PBOK;
                name->setText(QStringLiteral("新しい名前"));
                ok->click();
                return int(QDialog::Accepted);
            });
        };
        c.run = [k] {
            SettingKanjoKamokuWindow &w = *SettingKanjoKamokuWindow::current();
            if (k.add)
                (k.kanjo == 1   ? w.BtnSisanTuika
                 : k.kanjo == 2 ? w.BtnHusaiTuika
                 : k.kanjo == 3 ? w.BtnSyuekiTuika
                                : w.BtnHiyoTuika)
                    ->click();
            else
                (k.kanjo == 1   ? w.BtnSisanSyusei
                 : k.kanjo == 2 ? w.BtnHusaiSyusei
                 : k.kanjo == 3 ? w.BtnSyuekiSyusei
                                : w.BtnHiyoSyusei)
                    ->click();
        };
        c.result = [k] { return k.add ? addedText(k.table, k.idColumn) : rowText(k.table, k.idColumn, 1); };
        c.tearDown = [] {
            Kit::Script::end();
            if (EditKamokuWindow *e = EditKamokuWindow::current())
                e->PBCancel_Action();
            closeEntryWindows();
            if (SettingKanjoKamokuWindow *w = SettingKanjoKamokuWindow::current())
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        c.failureWords = k.kind;
        HeldCommit::Summary s;
        EXPECT_TRUE(HeldCommit::Sweep(c, &s));
        EXPECT_TRUE(s.intactResult.contains(QStringLiteral("Kamoku=新しい名前"))) << s.intactResult.toStdString();
    }
}

namespace {

class HeldCommitSubUnitSweep : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.Gaika = false;
        SettingsInstall::install();
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
        execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 30000 WHERE HiyoID = 1"));
        addEntry(QStringLiteral("20240515"), 4, 1, 1980, 1, 1, QStringLiteral("食料品"));
    }
    void TearDown() override
    {
        delete SettingWindow::current();
        MainWindowTest::TearDown();
        App.Gaika = false;
    }
    static ReadSweep::Command switchCommand(MainWindow &w);
};

} // namespace

// The switch from the preferences window with the day page open, run from
// whole amounts to hundredths.
ReadSweep::Command HeldCommitSubUnitSweep::switchCommand(MainWindow &w)
{
    ReadSweep::Command c;
    c.setUp = [&w] {
        App.Gaika = false;
        w.LoadDayFile();
        MainOpeners::openers().openSetting();
        Platform::scriptedQuestionAnswers() = {1};
    };
    c.run = [] { SettingWindow::current()->PBSyousuuHenkou->click(); };
    c.result = [] {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(KarikataKingaku || '/' || KasikataKingaku) FROM "
                                        "VededData"))
                   .toString() +
               u'#' + bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toString() + u'#' +
               bookValue(QStringLiteral("SELECT Yosan FROM Hiyo WHERE HiyoID = 1")).toString() + u'#' +
               bookValue(QStringLiteral("SELECT PrefValue FROM Prefs WHERE PrefKey = 'Gaika'")).toString() +
               (App.Gaika ? QStringLiteral("#on") : QStringLiteral("#off"));
    };
    c.tearDown = [] {
        delete SettingWindow::current();
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedQuestions().clear();
        App.Gaika = false;
    };
    c.failureWords = QStringLiteral("補助単位の切り替えができませんでした。");
    return c;
}

const QString kSwitched = QStringLiteral("198000/198000#1000000#3000000#1#on");

TEST_F(HeldCommitSubUnitSweep, TheSwitchRewritesEveryAmountOrNone)
{
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(switchCommand(openMain()), &s));
    EXPECT_EQ(s.intactResult, kSwitched);
}

// With each read failing once, the page's reload after the switch included:
// the switch whole and said done, or nothing switched, said once; a page that
// cannot be shown again in the new unit is said in the done box.
TEST_F(HeldCommitSubUnitSweep, TheSwitchWithEachReadFailingIsWholeOrNothingSaidOnce)
{
    ReadSweep::Command c = switchCommand(openMain());
    c.alsoSound = [](const QString &result, const QStringList &boxes) {
        return result == kSwitched && boxes.size() == 1 &&
               boxes.first().startsWith(QStringLiteral("補助単位を使用するための切り替え処理が完了しました。")) &&
               boxes.first().contains(QStringLiteral("ただし、切り替え後の記帳ページと残高を表示できませんでした。"));
    };
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_EQ(s.intactResult, kSwitched);
}

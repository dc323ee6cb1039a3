// The payments window's ticks, filters and group choices with each of their
// reads failing once in turn: the window shows the intact run's lists and
// totals, or said once, lists nothing more than before or leaves a total it
// could not read blank; a click on a payment row turns the day page to its
// transaction, the typed diary stored first, or keeps the page and the text.
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

#include "PaymentsFixture.h"
#include "main/MainWindowFixture.h"
#include "support/HeldCommit.h"
#include "support/FailingReads.h"
#include "support/ReadSweep.h"
#include "support/ShownBoxes.h"
#include "ui/kit/ModalAnswers.h"

namespace {

using W = SiharaiMisaiWindow;

QString cellsOf(const Kit::ListBox *lb)
{
    QStringList rows;
    for (int r = 0; r < lb->ListCount(); ++r) {
        QStringList c;
        for (int k = 0; k < lb->ColumnCount(); ++k)
            c << (lb->CellCheck(r, k) ? QStringLiteral("[x]") : QString()) + lb->Cell(r, k);
        rows << c.join(u'|');
    }
    return rows.join(u'\n');
}

// What the window shows: its groups, the chosen group's rows with their
// ticks, the heading's totals and whether its buttons can be pressed, and
// the working list the filters choose (which the next refresh shows).
QString shownWindow()
{
    W *w = W::current();
    if (!w || !w->isVisible())
        return QStringLiteral("(no window)");
    return cellsOf(w->LBMisaiSummary) + QStringLiteral("\n/\n") + cellsOf(w->LBMisaiSyukeiHusai) +
           QStringLiteral("\n/\n") + cellsOf(w->LBMisaiSyukeiSisan) + QStringLiteral("\n/\n") +
           cellsOf(w->LBMisaiMeisai) + QStringLiteral("\n/\n") + cellsOf(w->LBMeisaiMidasi) + QStringLiteral("\n/") +
           QString::number(w->PBJikkou->isEnabled()) + QString::number(w->PBSakujo->isEnabled()) +
           QStringLiteral("\n/\n") + cellsOf(w->LBMisaiItiran);
}

class SiharaiMisaiMoveSweepTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        addPayment("20240510", 1, 2, 5000, "20240401", QStringLiteral("本"));
        addPayment("20240510", 1, 2, -2000, "20240402", QStringLiteral("返品"));
        addPayment("20240610", 2, 1, 900, "20240403", QStringLiteral("靴"));
        addPayment("20240610", 1, 1, 700, "20240404", QStringLiteral("傘"));
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        PaymentsTest::TearDown();
    }
    static void closeWindow()
    {
        if (W *w = W::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(SiharaiMisaiMoveSweepTest, TicksFiltersAndGroupsShowTheIntactListsOrNothingMoreSaidOnce)
{
    const struct {
        const char *name;
        std::function<void(W &)> prepare; // before the command, not swept
        std::function<void(W &)> act;
    } cases[] = {
        {"a row's tick", [](W &w) { w.LBMisaiSummary->setListIndex(0); },
         [](W &w) {
             w.LBMisaiMeisai->setCellCheck(0, 4, false);
             w.LBMisaiMeisai_CellAction(0, 4);
         }},
        {"the tick of every row", [](W &w) { w.LBMisaiSummary->setListIndex(0); },
         [](W &w) {
             w.CBCheckAll_MouseDown();
             w.CBCheckAll->setCheckState(Qt::Unchecked);
             w.CBCheckAll_Action();
         }},
        {"a group", [](W &) {}, [](W &w) { w.LBMisaiSummary->setListIndex(1); }},
        {"a card's total", [](W &) {}, [](W &w) { w.LBMisaiSyukeiHusai->setListIndex(0); }},
        {"an account's total", [](W &) {}, [](W &w) { w.LBMisaiSyukeiSisan->setListIndex(0); }},
        // (the payment date chooses among the due payments)
        {"the filter of payment dates", [](W &w) { w.intTourai = 1; }, [](W &w) { w.PMHiduke->setListIndex(2); }},
        {"the filter of cards", [](W &) {}, [](W &w) { w.PMHusai->setListIndex(2); }},
        {"the filter of accounts", [](W &) {}, [](W &w) { w.PMSisan->setListIndex(2); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        cmd.setUp = [&c] { c.prepare(openAll()); };
        cmd.run = [&c] {
            W *w = W::current();
            ASSERT_TRUE(w);
            c.act(*w);
        };
        auto intact = std::make_shared<QString>(), before = std::make_shared<QString>();
        cmd.nothing = [before] { return *before = shownWindow(); };
        cmd.result = [intact] {
            const QString r = shownWindow();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
        cmd.tearDown = [] { closeWindow(); };
        // Said once: a list that could not be read is emptied, a total that
        // could not be read left blank; every other cell is the intact run's
        // or the one shown before.
        cmd.alsoSound = [intact, before](const QString &r, const QStringList &boxes) {
            if (boxes.size() != 1)
                return false;
            const QStringList got = r.split(QStringLiteral("\n/")), want = intact->split(QStringLiteral("\n/")),
                              was = before->split(QStringLiteral("\n/"));
            if (got.size() != want.size())
                return false;
            for (qsizetype i = 0; i < got.size(); ++i) {
                if (got[i] == want[i] || got[i] == was.value(i) || got[i].trimmed().isEmpty())
                    continue;
                // The buttons: a group whose total could not be shown offers
                // no payment run; the drop stays as in the intact run.
                if (got[i].size() == 2 && want[i].size() == 2 && got[i][0] == u'0' && got[i][1] == want[i][1])
                    continue;
                // The heading's totals: each cell the intact one or blank.
                const QStringList gl = got[i].split(u'\n'), xl = want[i].split(u'\n');
                if (gl.size() != xl.size())
                    return false;
                for (qsizetype l = 0; l < gl.size(); ++l) {
                    const QStringList g = gl[l].split(u'|'), x = xl[l].split(u'|');
                    if (g.size() != x.size())
                        return false;
                    for (qsizetype k = 0; k < g.size(); ++k)
                        if (g[k] != x[k] && !g[k].isEmpty())
                            return false;
                }
            }
            return true;
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.failedRuns, 0);
    }
}

namespace {

class SiharaiMisaiPageSweepTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.TukaTanni = QStringLiteral("円");
        App.MisaiWinWidth = 770;
        App.MisaiWinHeight = 480;
        PaymentsInstall::install();
    }
    void TearDown() override
    {
        FailingReads::Disarm();
        if (W *w = W::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }
};

} // namespace

// A click on a payment row, with a diary typed on the page of the 15th: the
// diary stored and the page of the purchase's day shown, or the page kept
// with the text typed, said once.
TEST_F(SiharaiMisaiPageSweepTest, AClickOnAPaymentRowTurnsTheDayPageWholeOrKeepsIt)
{
    MainWindow &mw = openMain();
    addEntry("20240503", 4, 1, 1200, 2, 1, QStringLiteral("夕食"));
    execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) SELECT MAX(VededDataID), 20240610, 1, 2, 1200, 0 "
                            "FROM VededData"));
    ReadSweep::Command cmd;
    cmd.setUp = [&] {
        mw.NikkiField->setPlainText(mw.inhon);
        showPage(mw, DateValue(2024, 5, 15));
        SiharaiModule::OpenSiharaiMisai();
        ASSERT_TRUE(W::current());
        W::current()->LBMisaiSummary->setListIndex(0);
        mw.NikkiField->setPlainText(QStringLiteral("書いた日記"));
    };
    cmd.run = [] {
        W *w = W::current();
        ASSERT_TRUE(w);
        w->LBMisaiMeisai->setListIndex(0);
    };
    auto intact = std::make_shared<QString>();
    cmd.nothing = [&] { return storedDiaries() + QStringLiteral("/page:") + pageText(mw); };
    cmd.result = [&, intact] {
        const QString r = storedDiaries() + QStringLiteral("/page:") + pageText(mw);
        if (intact->isEmpty())
            *intact = r;
        return r;
    };
    cmd.tearDown = [] {
        if (W *w = W::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QString stored = QStringLiteral("20240515:書いた日記/page:");
    cmd.alsoSound = [stored, intact](const QString &r, const QStringList &boxes) {
        return boxes.size() == 1 &&
               (r == stored + QStringLiteral("15||書いた日記") ||
                (r == *intact && boxes.first().startsWith(QStringLiteral("残高を表示できませんでした。"))));
    };
    cmd.failureWords = QStringLiteral("ページを移動できませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_TRUE(s.intactResult.startsWith(stored + QStringLiteral("3|夕食"))) << s.intactResult.toStdString();
    EXPECT_TRUE(HeldCommit::Sweep(cmd));
}

// The chosen card's name shows its rules and the heading's paying account
// its balance, each with each of its reads failing once in turn: the intact
// run's rules or balance, or, said once, none.
TEST_F(SiharaiMisaiMoveSweepTest, TheCardsRulesAndTheAccountsBalanceAreShownOrNoneSaidOnce)
{
    auto shown = std::make_shared<QString>();
    const struct {
        const char *name;
        std::function<void(W &)> choose;
        std::function<void(W &)> act;
    } cases[] = {
        {"the card's rules", [](W &w) { w.LBMisaiSyukeiHusai->setListIndex(0); },
         [shown](W &w) {
             Kit::Script::push([shown](QDialog &d) {
                 const auto &box = static_cast<QMessageBox &>(d);
                 *shown = box.text() + u'\n' + box.informativeText();
                 return int(QDialog::Rejected);
             });
             w.Label5_MouseDown();
         }},
        {"the paying account's balance", [](W &w) { w.LBMisaiSyukeiSisan->setListIndex(0); },
         [](W &w) { w.LBMeisaiMidasi_CellClick(2, 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReadSweep::Command cmd;
        // The first card's or the first account's payments, heading shown.
        cmd.setUp = [shown, &c] {
            shown->clear();
            c.choose(openAll());
        };
        // What the window told: the rules box it opened, the balance it said.
        cmd.run = [&c, shown] {
            W *w = W::current();
            ASSERT_TRUE(w);
            c.act(*w);
            QCoreApplication::processEvents();
            for (const QString &m : ShownBoxes::messages())
                if (m.startsWith(u'【'))
                    *shown += m;
        };
        cmd.result = [shown] { return *shown; };
        cmd.nothing = [] { return QString(); };
        cmd.tearDown = [] {
            closeWindow();
            Kit::Script::end();
            Kit::Script::begin();
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(cmd, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactResult.startsWith(u'【')) << s.intactResult.toStdString();
    }
}

// The payments window's lists and its payment run with each of their reads
// failing once in turn, and its writes with their commit held off by another
// program reading the book: the lists the intact run shows or nothing, and a
// run kept whole or not at all, each failure said once.
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "core/FindRun.h"
#include "support/HeldCommit.h"
#include "support/ReadSweep.h"

namespace {

class SiharaiMisaiSweepTest : public PaymentsTest {
protected:
    static QString cells(const Kit::ListBox *lb)
    {
        QString text;
        for (int r = 0; r < lb->ListCount(); ++r)
            text += row(lb, r).join(u'|') + u'\n';
        return text;
    }
    // Runs a command; a prepare that met the failed read says that read's
    // reason, never the parameters it did not come to know.
    static void runSaying(const std::function<void()> &command)
    {
        command();
        QCoreApplication::processEvents();
        for (const Platform::MessageRecord &m : Platform::recordedMessages())
            EXPECT_FALSE(m.message.contains(QStringLiteral("Parameter count"))) << m.message.toStdString();
    }
    static void closeWindow()
    {
        if (SiharaiMisaiWindow *w = SiharaiMisaiWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(SiharaiMisaiSweepTest, TheWindowListsEveryGroupOrNothingSaidOnce)
{
    addPayment("20240510", 1, 2, 5000, "20240401", QStringLiteral("本"));
    addPayment("20240510", 1, 2, -2000, "20240402", QStringLiteral("返品"));
    addPayment("20240610", 2, 2, 900, "20240403");
    ReadSweep::Command c;
    c.run = [] { runSaying([] { openAll(); }); };
    c.result = [] {
        SiharaiMisaiWindow *w = SiharaiMisaiWindow::current();
        return w && w->isVisible() ? cells(w->LBMisaiSummary) + u'/' + cells(w->LBMisaiMeisai) : QString();
    };
    c.tearDown = [] { closeWindow(); };
    // The window opened with both lists empty lists nothing.
    c.nothing = [] { return QStringLiteral("/"); };
    // The popup of accounts to move a payment to is a read of its own: left
    // empty and said once beside the groups listed whole, it is sound too.
    QString intact;
    c.alsoSound = [&](const QString &result, const QStringList &boxes) {
        return result == intact && boxes.size() == 1 && boxes.first().contains(QStringLiteral("支払口座"));
    };
    openAll();
    intact = c.result();
    closeWindow();
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
}

TEST_F(SiharaiMisaiSweepTest, ARunIsKeptWholeOrNotAtAllSaidOnce)
{
    addPayment("20240510", 1, 2, 5000, "20240401");
    addPayment("20240510", 1, 2, -2000, "20240402");
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    ReadSweep::Command c;
    c.setUp = [] {
        openAll().LBMisaiSummary->setListIndex(0);
        Platform::scriptedQuestionAnswers() << 1;
    };
    c.run = [] { runSaying([] { SiharaiMisaiWindow::current()->PBJikkou_Action(); }); };
    c.result = [] {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(SiharaiSumi) FROM SiharaiMisai")).toString() + u'#' +
               bookValue(QStringLiteral("SELECT GROUP_CONCAT(KarikataKingaku || ',' || Memo2) FROM VededData "
                                        "WHERE KarikataKanjo = 2 AND KasikataKanjo = 1"))
                   .toString()
                   .section(u',', 0, 0);
    };
    c.tearDown = [] {
        closeWindow();
        Platform::scriptedQuestionAnswers().clear();
        Platform::recordedQuestions().clear();
    };
    // A run kept whose window could not be shown again afterwards, said so
    // with what was kept.
    QString intact;
    c.alsoSound = [&](const QString &result, const QStringList &boxes) {
        return result == intact && boxes.size() == 1 &&
               boxes.first().contains(QStringLiteral("支払処理を実行しました"));
    };
    intact = QStringLiteral("1,1#3000");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, intact);
    EXPECT_GT(s.nothingRuns, 0);
    c.failureWords = QStringLiteral("支払処理を実行できませんでした。");
    EXPECT_TRUE(HeldCommit::Sweep(c));
    FindModule::DoFindHook = nullptr;
}

// Dropping and re-dating the ticked rows of a group, with each read failing
// once: every ticked row changed or none, said once; a change kept whose
// window could not be listed again says in its one box what it did and that
// the list could not be shown.
TEST_F(SiharaiMisaiSweepTest, DroppingAndRedatingChangeEveryTickedRowOrNoneSaidOnce)
{
    const qint64 a = addPayment("20240510", 1, 2, 5000, "20240401");
    const qint64 b = addPayment("20240510", 1, 2, -2000, "20240402");
    const qint64 other = addPayment("20240610", 1, 2, 900, "20240403");
    const QString kept = QStringLiteral("%1/20240610/2").arg(other);
    const struct {
        const char *name;
        std::function<void(SiharaiMisaiWindow &)> prepare;
        std::function<void(SiharaiMisaiWindow &)> press;
        const char *notDone;
        QString done;
        const char *saidDone; // the one box of a change kept whose list was not shown again
    } cases[] = {
        {"drop", [](SiharaiMisaiWindow &) {}, [](SiharaiMisaiWindow &w) { w.PBSakujo_Action(); },
         "支払未済データを削除できませんでした", kept,
         "　支払未済データを削除しました（2件）。ただし、一覧を表示し直せませんでした。\n"},
        {"redate",
         [](SiharaiMisaiWindow &w) {
             w.dateEF(0)->setText(QStringLiteral("2025"));
             w.dateEF(1)->setText(QStringLiteral("3"));
             w.dateEF(2)->setText(QStringLiteral("2"));
             w.PMHenkouSisan->setListIndex(2);
         },
         [](SiharaiMisaiWindow &w) { w.PBSiharaibiHenkou_Action(); }, "支払日及び支払口座を変更できませんでした",
         QStringLiteral("%1/20250302/1,%2/20250302/1,").arg(a).arg(b) + kept,
         "　支払日及び支払口座を変更しました（2件）。ただし、一覧を表示し直せませんでした。\n"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ReadSweep::Command c;
        c.setUp = [&] {
            SiharaiMisaiWindow &w = openAll();
            w.LBMisaiSummary->setListIndex(0);
            k.prepare(w);
            Platform::scriptedQuestionAnswers() << 1;
        };
        c.run = [&] { runSaying([&] { k.press(*SiharaiMisaiWindow::current()); }); };
        c.result = [] {
            return bookValue(QStringLiteral("SELECT GROUP_CONCAT(SiharaiMisaiID || '/' || SiharaiHiduke || '/' || "
                                            "SiharaiSisanID) FROM SiharaiMisai"))
                .toString();
        };
        c.tearDown = [] {
            closeWindow();
            Platform::scriptedQuestionAnswers().clear();
            Platform::recordedQuestions().clear();
        };
        c.failureWords = QString::fromUtf8(k.notDone);
        c.alsoSound = [&](const QString &result, const QStringList &boxes) {
            return result == k.done && boxes.size() == 1 && boxes.first().startsWith(QString::fromUtf8(k.saidDone));
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_EQ(s.intactResult, k.done);
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
}

} // namespace

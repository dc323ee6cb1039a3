// The payment run on a disk that fails from one of its reads on, for every
// read of the run: nothing or the whole run is kept, and the run says one
// box, whichever read is the first to fail.
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "core/FindRun.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "support/FailingReads.h"
#include "support/ShownBoxes.h"

namespace {

using SiharaiMisaiRunFailingDiskTest = PaymentsTest;

TEST_F(SiharaiMisaiRunFailingDiskTest, ARunOnAFailingDiskSaysOneBox)
{
    addPayment("20240510", 1, 2, 5000, "20240401");
    addPayment("20240510", 1, 2, -2000, "20240402");
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    const auto run = [](long long n) {
        openAll().LBMisaiSummary->setListIndex(0);
        Platform::scriptedQuestionAnswers() << 1;
        ShownBoxes::thisTurn();
        {
            FailingReads::Guard sound;
            EXPECT_TRUE(FailingReads::Arm(n, true));
            SiharaiMisaiWindow::current()->PBJikkou_Action();
            QCoreApplication::processEvents();
        }
        const long long reads = FailingReads::Reads();
        if (SiharaiMisaiWindow *w = SiharaiMisaiWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Platform::scriptedQuestionAnswers().clear();
        return reads;
    };
    const long long reads = run(std::numeric_limits<long long>::max());
    ASSERT_GT(reads, 0);
    ShownBoxes::thisTurn();
    execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 0"));
    execBook(QStringLiteral("DELETE FROM VededData WHERE KarikataKanjo = 2 AND KasikataKanjo = 1"));
    for (long long n = 1; n <= reads; ++n) {
        run(n);
        const QStringList boxes = ShownBoxes::thisTurn();
        EXPECT_EQ(boxes.size(), 1) << "reads failing from " << n << " on: " << boxes.join(u'|').toStdString();
        // The box is the run's: what it did or that it did not happen.
        EXPECT_TRUE(boxes.value(0).contains(QStringLiteral("支払処理を実行")))
            << n << ": " << boxes.value(0).toStdString();
        const QString paid = bookValue(QStringLiteral("SELECT GROUP_CONCAT(SiharaiSumi) FROM SiharaiMisai")).toString();
        EXPECT_TRUE(paid == QStringLiteral("0,0") || paid == QStringLiteral("1,1")) << n << ": " << paid.toStdString();
        execBook(QStringLiteral("UPDATE SiharaiMisai SET SiharaiSumi = 0"));
        execBook(QStringLiteral("DELETE FROM VededData WHERE KarikataKanjo = 2 AND KasikataKanjo = 1"));
    }
    FindModule::DoFindHook = nullptr;
}

} // namespace

namespace {

// The group's total meets a damaged page: the run says that it did not
// happen, with the total's reason, in one box, and pays nothing.
TEST_F(SiharaiMisaiRunFailingDiskTest, ARunWhoseTotalCannotBeReadSaysItOnce)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                            "INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) SELECT 0, 20240510, 1, 2, 1000, 0 FROM n"));
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_GT(w.LBMisaiMeisai->ListCount(), 0);
    ShownBoxes::thisTurn();
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("SiharaiMisai")));
    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    const QStringList boxes = ShownBoxes::thisTurn();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("　支払処理を実行できませんでした。何も変更していません。\n")))
        << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().contains(HanyoMessageModule::DamagedFileWords())) << boxes.first().toStdString();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(transferCount(), 0);
}

} // namespace

namespace {

// The disk fails from a read of the group's selection on, so that its total
// cannot be shown: that is said once, and the run, which pays that total,
// is not offered; nothing is paid.
TEST_F(SiharaiMisaiRunFailingDiskTest, AGroupWhoseTotalCannotBeShownOffersNoRun)
{
    addPayment("20240510", 1, 2, 5000, "20240401");
    addPayment("20240510", 1, 2, -2000, "20240402");
    bool met = false;
    for (long long n = 1; n < 200 && !met; ++n) {
        ShownBoxes::thisTurn();
        long long reads = 0;
        {
            FailingReads::Guard sound;
            ASSERT_TRUE(FailingReads::Arm(n, true));
            SiharaiMisaiWindow &w = openAll();
            ShownBoxes::thisTurn();
            w.LBMisaiSummary->setListIndex(0);
            const QStringList selected = ShownBoxes::thisTurn();
            met = selected.size() == 1 &&
                  selected.first().startsWith(QStringLiteral("　支払金額の合計を表示できませんでした。"));
            if (met) {
                EXPECT_FALSE(w.PBJikkou->isEnabled());
                w.PBJikkou->click();
                EXPECT_EQ(ShownBoxes::thisTurn(), QStringList());
                EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
            }
            reads = FailingReads::Reads();
        }
        if (SiharaiMisaiWindow *w = SiharaiMisaiWindow::current())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (reads < n)
            break;
    }
    EXPECT_TRUE(met) << "no read of the selection failed the total alone";
    EXPECT_EQ(bookValue(QStringLiteral("SELECT GROUP_CONCAT(SiharaiSumi) FROM SiharaiMisai")).toString(),
              QStringLiteral("0,0"));
    EXPECT_EQ(transferCount(), 0);
}

} // namespace

namespace {

// The accounts lie partly on a damaged page: the window says once what it
// could not show, and the run, whose accounts can still be read, says once
// what it did and that the list after it could not be shown.
TEST_F(SiharaiMisaiRunFailingDiskTest, ARunOnDamagedAccountsSaysOneBoxPerAction)
{
    addPayment("20240510", 1, 2, 5000, "20240401");
    ASSERT_TRUE(DamagedChart::AddMany(1, 600, 101, QString(60, u'a')));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    ShownBoxes::thisTurn();
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    const QStringList opened = ShownBoxes::thisTurn();
    ASSERT_EQ(opened.size(), 1) << opened.join(u'|').toStdString();
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("　変更先の支払口座の一覧を表示できませんでした。\n") +
                                          HanyoMessageModule::DamagedFileWords()))
        << opened.first().toStdString();
    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou->click();
    const QStringList ran = ShownBoxes::thisTurn();
    ASSERT_EQ(ran.size(), 1) << ran.join(u'|').toStdString();
    EXPECT_TRUE(ran.first().startsWith(QStringLiteral("　支払処理を実行しました（1件を支払済にし、")))
        << ran.first().toStdString();
    EXPECT_EQ(transferCount(), 1);
    FindModule::DoFindHook = nullptr;
}

} // namespace

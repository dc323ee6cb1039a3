// The payments window left open across this copy's own switch of the
// sub-unit mode shows every amount as the book now holds it, keeps the group
// chosen and its ticks, and its 支払 pays what the book holds.
#include <QPushButton>
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "core/FindRun.h"
#include "core/GaikaSwitch.h"
#include "storage/FindModuleGlobals.h"

namespace {

// Sub-unit mode lives in the global App.Gaika, which the switch leaves true. It is put back to
// false here, or later tests in the same process would start in that mode.
class PaySubUnitSwitchTest : public PaymentsTest {
protected:
    void TearDown() override
    {
        PaymentsTest::TearDown();
        App.Gaika = false;
    }
};

TEST_F(PaySubUnitSwitchTest, TheOpenWindowShowsTheSwitchedAmountsAndPaysThem)
{
    // Both payments share day, card and account, so they form one group of two rows, 2,300 in
    // total.
    const qint64 lunch = addPayment("20240510", 1, 2, 1500, "20240401", QStringLiteral("昼食"));
    const qint64 train = addPayment("20240510", 1, 2, 800, "20240402", QStringLiteral("電車"));
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 2);
    // Only 昼食 is to be paid now, and to another day.
    w.LBMisaiMeisai->setCellCheck(1, 4, false);
    // The tick was set from code, so the window's buttons and heading total are brought up to date
    // by hand.
    w.CheckHenkouEnable();
    w.HyojiSiharaiKingaku();
    w.dateEF(2)->setText(QStringLiteral("12"));
    // The window is not reopened: w stays the same object, so every check below reads what the
    // switch itself refreshed.
    ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
    ASSERT_TRUE(App.Gaika);
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    ASSERT_EQ(w.LBMisaiSummary->ListIndex(), 0) << "the group chosen stays chosen";
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 2);
    EXPECT_EQ(w.LBMisaiMeisai->Cell(0, 11), QStringLiteral("1,500.00"));
    EXPECT_EQ(w.LBMisaiMeisai->Cell(1, 11), QStringLiteral("800.00"));
    EXPECT_TRUE(w.Ticked(0));
    EXPECT_FALSE(w.Ticked(1)) << "the tick the user took off stays off";
    EXPECT_EQ(w.dateEF(2)->text(), QStringLiteral("12"));
    EXPECT_TRUE(w.LBMeisaiMidasi->Cell(1, 1).contains(QStringLiteral("1,500.00")))
        << w.LBMeisaiMidasi->Cell(1, 1).toStdString();
    // The day typed above was never stored; the group's own day is put back before paying.
    w.dateEF(2)->setText(QStringLiteral("10"));
    // The answer must be queued before the click, because the question is asked while the click is
    // handled.
    Platform::scriptedQuestionAnswers() << 1;
    FindModule::DoFindHook = [](const QString &, bool, bool, qint64, bool) { return qint64(1); };
    w.PBJikkou->click();
    FindModule::DoFindHook = nullptr;
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join(u'|').toStdString();
    ASSERT_FALSE(Platform::recordedQuestions().isEmpty());
    EXPECT_TRUE(Platform::recordedQuestions().last().message.contains(QStringLiteral("支払額：1,500.00")))
        << Platform::recordedQuestions().last().message.toStdString();
    // Stored amounts now count hundredths: 1,500.00 is 150000. Paying the unticked row too would
    // add 80000, and a second transfer would show as a comma in the joined text.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT GROUP_CONCAT(KarikataKingaku) FROM VededData "
                                       "WHERE KarikataKanjo = 2 AND KasikataKanjo = 1"))
                  .toString(),
              QStringLiteral("150000"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT SiharaiSumi FROM SiharaiMisai WHERE SiharaiMisaiID = ?"), {lunch})
                  .toLongLong(),
              1);
    // The unticked payment must remain outstanding.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT SiharaiSumi FROM SiharaiMisai WHERE SiharaiMisaiID = ?"), {train})
                  .toLongLong(),
              0);
}

} // namespace

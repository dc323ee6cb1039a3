// Paying from the outstanding-payments window when the read of the payments
// breaks off part-way: the group is not listed, and nothing of it is paid.
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "support/BrokenRead.h"

namespace {

using SiharaiMisaiBrokenReadTest = PaymentsTest;

} // namespace

TEST_F(SiharaiMisaiBrokenReadTest, AGroupReadInPartIsNeitherListedNorPaid)
{
    // One group of many due payments (pay date before today), spanning
    // several pages of the table.
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                            "INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                            "SiharaiKingaku, SiharaiSumi) SELECT 0, 20240510, 1, 2, 1000, 0 FROM n"));
    SiharaiMisaiWindow &w = openAll();
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    Platform::recordedMessages().clear();

    // The disk fails after the window came up; choosing the group reads it
    // again.
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("SiharaiMisai")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("SiharaiMisai")));
    w.LBMisaiSummary->setListIndex(0);
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 0);
    // The group's sum meets the same damaged page: one box says it.
    EXPECT_EQ(shownThisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});

    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    EXPECT_EQ(transferCount(), 0);
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData")).toLongLong(), 0);
}

// The group's detail whose statement fails: said in the window's words
// first, the database's reason after them, and nothing listed.
TEST_F(SiharaiMisaiBrokenReadTest, ADetailThatCannotBeReadIsSaidInWords)
{
    addPayment("20240510", 1, 2, 5000, "20240401");
    SiharaiMisaiWindow &w = openAll();
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    execBook(QStringLiteral("ALTER TABLE VededData RENAME TO VededDataGone"));
    Platform::recordedMessages().clear();
    w.LBMisaiSummary->setListIndex(0);
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 0);
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("　支払の明細を表示できませんでした。\n")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("VededData"))) << shown.first().toStdString();
}

// The outstanding-payments window on a book whose accounts or items cannot be
// read: a name that cannot be read is no name that is not set. The window
// shows nothing that needs it and says so once, as the failure of what the
// user asked for.
#include <gtest/gtest.h>

#include "PaymentsFixture.h"
#include "support/BrokenRead.h"

namespace {

class SiharaiMisaiNamesTest : public PaymentsTest {
protected:
    // 600 more rows of the table (Sisan, Husai or Hiyo), so that it spans
    // several pages; the middle one is then damaged. Returns an ID whose row
    // lies on the damaged page.
    static qint64 damageAccounts(const QString &table)
    {
        const QString columns = table == QStringLiteral("Hiyo")
                                    ? QStringLiteral("HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) SELECT 100 + i, "
                                                     "printf('%.100c', 'x'), 0, 0, 100 + i, 0")
                                    : table + QStringLiteral("ID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, "
                                                             "Junban, Sakujo) SELECT 100 + i, printf('%.100c', 'x'), "
                                                             "0, 1, 0, 0, 100 + i, 0");
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                                "INSERT INTO ") +
                 table + QStringLiteral(" (") + columns + QStringLiteral(" FROM n"));
        EXPECT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, table));
        for (qint64 id = 101; id <= 700; ++id)
            if (!bookValue(QStringLiteral("SELECT Kamoku FROM ") + table + QStringLiteral(" WHERE ") + table +
                               QStringLiteral("ID = ?"),
                           {id})
                     .isValid())
                return id;
        ADD_FAILURE() << "no row of " << table.toStdString() << " on the damaged page";
        return 0;
    }
    // 1,500 card purchases of 1,000 (expense item `hiyo`) with their
    // payments, due on 10 May: one group of 1,500,000.
    static void purchases(qint64 husai, qint64 sisan, qint64 hiyo = 1)
    {
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                                "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                                "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo2) "
                                "SELECT 20240410, 4, ?, 1000, 2, ?, 1000, '', 1, '' FROM n"),
                 {hiyo, husai});
        execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                                "SiharaiKingaku, SiharaiSumi) SELECT VededDataID, 20240510, ?, ?, 1000, 0 "
                                "FROM VededData"),
                 {husai, sisan});
    }
    static void expectNothingNamed(const SiharaiMisaiWindow &w)
    {
        for (const Kit::ListBox *lb : {w.LBMisaiItiran, w.LBMisaiSummary, w.LBMisaiSyukeiSisan, w.LBMisaiSyukeiHusai})
            EXPECT_EQ(lb->ListCount(), 0) << lb->objectName().toStdString();
    }
    // Both views of the window, opened on a book whose paying account's or card's
    // row cannot be read: no list shows the group under "未設定", and one box
    // says that the list could not be shown, with the database's reason.
    static void openingCase(const QString &table)
    {
        const qint64 lost = damageAccounts(table);
        ASSERT_GT(lost, 0);
        purchases(table == QStringLiteral("Husai") ? lost : 1, table == QStringLiteral("Sisan") ? lost : 2);
        Platform::recordedMessages().clear();

        SiharaiMisaiWindow &w = openAll();
        expectNothingNamed(w);
        QStringList shown = ShownBoxes::thisTurn();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("　支払未済一覧を表示できませんでした。\n")))
            << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QStringLiteral("malformed"))) << shown[0].toStdString();

        // The due view, which would show the first group's detail at once.
        SiharaiModule::OpenSiharaibiTouraibun(DateValue());
        expectNothingNamed(w);
        EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 0);
        shown = ShownBoxes::thisTurn();
        EXPECT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    }
};

TEST_F(SiharaiMisaiNamesTest, AnOpeningThatCannotNameThePayingAccountShowsNoGroupAndSaysItOnce)
{
    openingCase(QStringLiteral("Sisan"));
}

TEST_F(SiharaiMisaiNamesTest, AnOpeningThatCannotNameTheCardShowsNoGroupAndSaysItOnce)
{
    openingCase(QStringLiteral("Husai"));
}

// The items of the detail cannot be named: the group's detail is not shown
// (nothing of it can be paid) and one box says so.
TEST_F(SiharaiMisaiNamesTest, ADetailThatCannotNameItsItemsIsNotShownAndSaysItOnce)
{
    const qint64 lost = damageAccounts(QStringLiteral("Hiyo"));
    ASSERT_GT(lost, 0);
    purchases(1, 2, lost);
    SiharaiMisaiWindow &w = openAll();
    ASSERT_EQ(w.LBMisaiSummary->ListCount(), 1);
    ASSERT_TRUE(shownThisTurn().isEmpty());

    w.LBMisaiSummary->setListIndex(0);
    EXPECT_EQ(w.LBMisaiMeisai->ListCount(), 0);
    EXPECT_EQ(w.TempMeisaiHusaiID, 0);
    EXPECT_FALSE(w.PBJikkou->isEnabled());
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("　支払の明細を表示できませんでした。\n")))
        << shown[0].toStdString();
}

} // namespace

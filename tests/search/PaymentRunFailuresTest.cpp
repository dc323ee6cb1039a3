// The payment run of the outstanding-payments window on a failing book, with
// the search engine that lists the run: a run whose reads fail writes
// nothing, and its failure is said once.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "payments/PaymentsFixture.h"
#include "core/FindRun.h"
#include "support/BrokenRead.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/SearchInstall.h"

namespace {

class PaymentRunFailuresTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        SearchInstall::install();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FindModule::DoFindHook = nullptr;
        PaymentsTest::TearDown();
    }
    // 1,500 card purchases of 1,000, each with its outstanding payment, due
    // on 10 May from the bank: one group in the window.
    static void purchases()
    {
        execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                                "INSERT INTO VededData (VededDataID, Hiduke, KarikataKanjo, KarikataKamokuID, "
                                "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, "
                                "Memo2) SELECT i, 20240410, 4, 1, 1000, 2, 1, 1000, printf('%.100c', 'n'), 1, '' "
                                "FROM n"));
        execBook(QStringLiteral("INSERT INTO SiharaiMisai (VededDataID, SiharaiHiduke, HensaiHusaiID, SiharaiSisanID, "
                                "SiharaiKingaku, SiharaiSumi) SELECT VededDataID, 20240510, 1, 2, 1000, 0 "
                                "FROM VededData"));
    }
    static qint64 lastEntry()
    {
        // Along the right edge of the table, clear of a damaged middle page.
        return bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
    }
};

} // namespace

// The entries' table is damaged after the window came up: the run's own read
// of the entries (the search that lists it) fails, so the 1,500,000 transfer
// is not kept, no payment is marked paid, and the failure is said once.
TEST_F(PaymentRunFailuresTest, ARunWhoseListingCannotBeReadIsTakenBack)
{
    purchases();
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 1500);
    ASSERT_TRUE(Platform::recordedMessages().isEmpty());
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("VededData")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("VededData")));

    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    EXPECT_EQ(Platform::recordedQuestions().size(), 1);
    // One box: the run was taken back, with the search's words of why.
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("支払処理を実行できませんでした。"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("malformed"))) << shown[0].toStdString();
    EXPECT_EQ(lastEntry(), 1500);
    EXPECT_EQ(unpaidCount(), 1500);
    for (QWidget *r : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<FindResultWindow *>(r) && r->isVisible()) << "no listing is shown";
}

// The asset accounts are damaged after the group was shown, the paying
// account on the damaged page: the question cannot name it, so nothing is
// asked or paid, and the run says so once.
TEST_F(PaymentRunFailuresTest, ARunWhoseAccountsCannotBeReadAsksNothingAndSaysItOnce)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                            "INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                            "Sakujo) SELECT 100 + i, printf('%.100c', 'a'), 0, 1, 0, 0, 100 + i, 0 FROM n"));
    // The first account on the leaf page that will be damaged (the middle
    // one, in key order), found before the damage so that the group can be
    // shown first.
    qint64 before = 0;
    {
        QSqlQuery q(operationDB::VededDB);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ncell FROM dbstat WHERE name = 'Sisan' AND pagetype = 'leaf' "
                                          "ORDER BY path")));
        QList<qint64> cells;
        while (q.next())
            cells << q.value(0).toLongLong();
        ASSERT_GE(cells.size(), 3);
        for (qsizetype i = 0; i < cells.size() / 2; ++i)
            before += cells[i];
    }
    const qint64 lost =
        bookValue(QStringLiteral("SELECT SisanID FROM Sisan ORDER BY SisanID LIMIT 1 OFFSET ?"), {before}).toLongLong();
    for (int i = 0; i < 5; ++i)
        addPayment("20240510", 1, lost, 1000);
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 5);
    ASSERT_EQ(w.TempMeisaiSisanID, lost);
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    ASSERT_FALSE(bookValue(QStringLiteral("SELECT Kamoku FROM Sisan WHERE SisanID = ?"), {lost}).isValid());
    shownThisTurn();

    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("　支払処理を実行できませんでした。何も変更していません。\n")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("malformed"))) << shown[0].toStdString();
    EXPECT_TRUE(Platform::recordedQuestions().isEmpty());
    EXPECT_EQ(unpaidCount(), 5);
    EXPECT_EQ(lastEntry(), bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM SiharaiMisai")).toLongLong())
        << "no transfer";
}

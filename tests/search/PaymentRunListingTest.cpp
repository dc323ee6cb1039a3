// The listing of a payment run and what the run says when the displays after
// it cannot read the book: the transfer is read once, before the run is
// kept, and a kept run says what it kept with the failure, once.
#include <QCoreApplication>
#include <QSqlDriver>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "payments/PaymentsFixture.h"
#include "core/FindRun.h"
#include "support/BrokenRead.h"
#include "ui/main/MainWindow.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/SearchInstall.h"

namespace {

class PaymentRunListingTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        SearchInstall::install();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<FindResultWindow *>(w) || qobject_cast<MainWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FindModule::DoFindHook = nullptr;
        PaymentsTest::TearDown();
    }
    static FindResultWindow *shownListing()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<FindResultWindow *>(w); r && r->isVisible())
                return r;
        return nullptr;
    }
    static bool inTransaction()
    {
        sqlite3 *db = *static_cast<sqlite3 *const *>(operationDB::VededDB.driver()->handle().constData());
        return db && sqlite3_get_autocommit(db) == 0;
    }
};

} // namespace

// The search runs once for the run, inside its transaction, and what it read
// is the listing shown.
TEST_F(PaymentRunListingTest, TheRunReadsItsListingOnceBeforeItIsKept)
{
    for (int i = 0; i < 3; ++i)
        addPayment("20240510", 1, 2, 1000);
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 3);

    struct Search {
        QString title;
        bool inTransaction;
    };
    QList<Search> searches;
    const FindModule::DoFindFunction engine = FindModule::DoFindHook;
    FindModule::DoFindHook = [&](const QString &title, bool showCount, bool showTime, qint64 placement, bool replace) {
        searches << Search{title, inTransaction()};
        return engine(title, showCount, showTime, placement, replace);
    };
    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(searches[0].title, QStringLiteral("支払実行結果"));
    EXPECT_TRUE(searches[0].inTransaction);
    EXPECT_FALSE(inTransaction());
    FindResultWindow *listing = shownListing();
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->windowTitle(), QStringLiteral("支払実行結果：1件"));
    EXPECT_EQ(unpaidCount(), 0);
    EXPECT_EQ(transferCount(), 1);
    EXPECT_TRUE(shownThisTurn().isEmpty());
}

// The asset accounts are damaged after the group was shown, clear of the
// accounts of the run: the run is kept and listed, and the displays after it
// (the window's list of accounts to change to, the main window's balances)
// cannot read the accounts. One box says what was kept and why the rest is
// not shown.
TEST_F(PaymentRunListingTest, AKeptRunWhoseDisplaysCannotReadTheAccountsSaysWhatItKeptOnce)
{
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                            "INSERT INTO Sisan (SisanID, Kamoku, GroupID, TukaID, KaisiHiduke, KaisiZandaka, Junban, "
                            "Sakujo) SELECT 100 + i, printf('%.100c', 'a'), 0, 1, 0, 0, 100 + i, 0 FROM n"));
    for (int i = 0; i < 5; ++i)
        addPayment("20240510", 1, 2, 1000);
    MainWindow::instance();
    SiharaiMisaiWindow &w = openAll();
    w.LBMisaiSummary->setListIndex(0);
    ASSERT_EQ(w.LBMisaiMeisai->ListCount(), 5);
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Sisan")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Sisan")));
    shownThisTurn();

    Platform::scriptedQuestionAnswers() << 1;
    w.PBJikkou_Action();
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("　支払処理を実行しました（5件を支払済にし、返済5,000円を記帳しま"
                                                   "した）。ただし、実行後の一覧を表示できませんでした。\n")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("malformed"))) << shown[0].toStdString();
    EXPECT_EQ(unpaidCount(), 0);
    EXPECT_EQ(transferCount(), 1);
    EXPECT_TRUE(shownListing());
}

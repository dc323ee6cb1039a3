// The diary's store and the forcing of an opening balance with another
// program reading the book across their commit: nothing is kept, one box
// names the command, the connection is out of its transaction, and the same
// command run again is stored and still there after the book is reopened.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "MainWindowFixture.h"
#include "core/PostingFixture.h"
#include "support/HeldCommit.h"
#include "ui/main/Reconcile.h"

namespace {

class HeldCommitMainSweep : public MainWindowTest {};

TEST_F(HeldCommitMainSweep, TheDiarysStoreRewritesItsRowOrNothing)
{
    execBook(QStringLiteral("INSERT INTO Diary (Hiduke, Nikki) VALUES (20240515, '晴れ')"));
    MainWindow &w = openMain();
    ReadSweep::Command c;
    c.setUp = [&] {
        w.LoadDayFile();
        w.NikkiField->setPlainText(QStringLiteral("雨"));
    };
    c.run = [&] { w.SaveDiary(); };
    c.result = [] {
        return bookValue(QStringLiteral("SELECT GROUP_CONCAT(Hiduke || ':' || Nikki) FROM Diary")).toString();
    };
    c.failureWords = QStringLiteral("日記を保存できませんでした");
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("20240515:雨"));
}

class HeldCommitReconcileSweep : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        App.Gaika = false;
        App.TukaTanni = QStringLiteral("円");
    }
};

TEST_F(HeldCommitReconcileSweep, ForcingMovesTheOpeningBalanceOrNothing)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    book(DateValue(2024, 3, 1), 1, 1, 3, 1, 15000);
    ReadSweep::Command c;
    c.run = [] { Reconcile::forceOpeningBalance(1, 1, 24000, QStringLiteral("20240305"), QStringLiteral("財布")); };
    c.result = [] { return bookValue(QStringLiteral("SELECT KaisiZandaka FROM Sisan WHERE SisanID = 1")).toString(); };
    c.failureWords = QStringLiteral("資産口座の開始残高を修正できませんでした。");
    HeldCommit::Summary s;
    EXPECT_TRUE(HeldCommit::Sweep(c, &s));
    EXPECT_EQ(s.intactResult, QStringLiteral("9000"));
}

} // namespace

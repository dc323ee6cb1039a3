// The recurring entries window when the read of its table breaks off
// part-way: it says once that the entries could not be read in full and
// never lists part of them as all of them.
#include "RecurringFixture.h"
#include "support/BrokenRead.h"

namespace {

using EntryBrokenReadTest = RecurringTest;

} // namespace

TEST_F(EntryBrokenReadTest, TheRecurringEntriesAreNeverListedFromPartOfThem)
{
    // Enough entries of some width for the table to span several pages.
    execBook(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                            "INSERT INTO Teiki (KessaiBi, KessaiDoniti, KarikataKanjo, KarikataKamokuID, "
                            "KarikataKingaku, KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, JikaiNengetu, "
                            "Sakujo) SELECT 10, 0, 4, 1, 100, 1, 1, 100, printf('%.100c', 'x'), 202404, 0 FROM n"));
    {
        TeikiWindow::Open();
        TeikiWindow *w = TeikiWindow::current();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->RegularListBox->ListCount(), 600);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shownThisTurn().isEmpty());
    }
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Teiki")));
    ASSERT_TRUE(BrokenRead::BreaksOffPartWay(operationDB::VededDB, QStringLiteral("Teiki")));
    TeikiWindow::Open();
    TeikiWindow *w = TeikiWindow::current();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->RegularListBox->ListCount(), 0);
    EXPECT_EQ(w->RegularIdouListBox->ListCount(), 0);
    EXPECT_EQ(shownThisTurn(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});
}

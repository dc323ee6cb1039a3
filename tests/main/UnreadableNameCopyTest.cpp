// Copying entries as text when the item of one of them lies on a damaged page
// of the items table: said once, and nothing is copied (nor cut) with the
// name left empty.
#include <gtest/gtest.h>

#include "core/PostingFixture.h"
#include "support/BrokenRead.h"
#include "support/DamagedChart.h"
#include "ui/main/NavCommands.h"

namespace {

class UnreadableNameCopyTest : public PostingTest {};

TEST_F(UnreadableNameCopyTest, AnItemThatCannotBeReadStopsTheCopy)
{
    const qint64 lunch = book(DateValue(2024, 3, 1), 4, 1, 1, 1, 1200, QStringLiteral("お昼"));
    ASSERT_TRUE(DamagedChart::AddMany(4, 600, 101));
    execBook(QStringLiteral("INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, "
                            "KasikataKanjo, KasikataKamokuID, KasikataKingaku, Naiyo, TukaID, Memo1, Memo2) "
                            "SELECT 20240301, 4, HiyoID, 600, 1, 1, 600, 'x', 1, '', '' FROM Hiyo WHERE HiyoID > 100"));
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Hiyo")));
    const QList<qint64> lost = DamagedChart::Unreadable(4, 101, 700);
    ASSERT_FALSE(lost.isEmpty());
    const qint64 odd =
        bookValue(QStringLiteral("SELECT VededDataID FROM VededData WHERE KarikataKamokuID = ?"), {lost.first()})
            .toLongLong();
    ASSERT_GT(odd, 0);
    Platform::recordedMessages().clear();

    EXPECT_EQ(App.DoCopyIOLB(odd), QString());
    EXPECT_EQ(shownThisTurn().size(), 1);
    QList<qint64> copied, skipped;
    EXPECT_EQ(NavCommands::copyText({lunch, odd}, &copied, &skipped), QString());
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_TRUE(skipped.isEmpty());
    const QStringList shown = shownThisTurn();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("malformed"))) << shown.first().toStdString();
    // The readable entry alone copies as before.
    EXPECT_EQ(NavCommands::copyText({lunch}), QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r"));
}

} // namespace

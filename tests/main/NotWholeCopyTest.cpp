// Copying entries as text when one of them holds an amount stored as no whole
// number: said once, and nothing is copied (nor cut) as another amount.
#include <gtest/gtest.h>

#include "core/PostingFixture.h"
#include "ui/main/NavCommands.h"

namespace {

// Books a sound entry and a second one whose debit or credit amount is then overwritten with a
// fraction or a text, and tries to copy through App.DoCopyIOLB and NavCommands::copyText. Each
// attempt must give an empty text and one message box, and leave the stored amounts as they were.
class NotWholeCopyTest : public PostingTest {};

TEST_F(NotWholeCopyTest, AnEntryStoredAsNoWholeNumberStopsTheCopy)
{
    const qint64 lunch = book(DateValue(2024, 3, 1), 4, 1, 1, 1, 1200, QStringLiteral("お昼"));
    const qint64 odd = book(DateValue(2024, 3, 1), 4, 2, 1, 1, 600, QStringLiteral("家賃"));
    const struct {
        const char *column;
        QVariant amount;
    } cases[] = {
        {"KarikataKingaku", 600.5},
        {"KasikataKingaku", 600.5},
        {"KarikataKingaku", operationDB::TextParam(QStringLiteral("abc"))},
        {"KasikataKingaku", operationDB::TextParam(QStringLiteral("abc"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.amount.toString().toStdString());
        // Both amounts go back to 600 first, so that the bad value of the previous case does not
        // linger in the other column.
        execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = 600, KasikataKingaku = 600 WHERE "
                                "VededDataID = ?"),
                 {odd});
        execBook(QStringLiteral("UPDATE VededData SET %1 = ? WHERE VededDataID = ?").arg(QLatin1String(c.column)),
                 {c.amount, odd});
        // quote() keeps the kind of value visible, so a text turned into a number would show up in
        // the comparison.
        const QString stored = QStringLiteral("SELECT group_concat(quote(KarikataKingaku) || '/' || "
                                              "quote(KasikataKingaku), ' ') FROM VededData");
        const QString before = bookValue(stored).toString();
        // Read and dropped: each reading below then counts only the boxes of its own copy.
        totalBoxes();

        EXPECT_EQ(App.DoCopyIOLB(odd), QString());
        EXPECT_EQ(totalBoxes(), 1);
        QList<qint64> copied, skipped;
        // The sound entry is held back too, and neither list may name it.
        EXPECT_EQ(NavCommands::copyText({lunch, odd}, &copied, &skipped), QString());
        EXPECT_TRUE(copied.isEmpty());
        EXPECT_TRUE(skipped.isEmpty());
        EXPECT_EQ(totalBoxes(), 1);
        EXPECT_EQ(bookValue(stored).toString(), before);
    }
    // The whole entry alone copies as before.
    EXPECT_EQ(NavCommands::copyText({lunch}), QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r"));
}

} // namespace

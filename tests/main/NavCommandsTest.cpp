// Deleting entries, the entry clipboard text with its cut and paste round
// trips, and registering entries as templates.
#include <gtest/gtest.h>

#include "core/PostingFixture.h"
#include "ui/main/NavCommands.h"

namespace {

// Runs deletion, clipboard text, pasting and template registration directly on a test book, then
// checks both the rows left in the tables and the message boxes recorded. The clipboard line ties
// several tests together: seven tab-separated fields ended by CR, written by copyText and read
// back by readEntryLine and pasteText. Refused writes come from SQLite triggers that abort one
// chosen statement, which shows whether the earlier writes of the same command are undone.
// Recorded messages pile up within a test, so they are cleared before a step whose boxes are
// counted.
class NavCommandsTest : public PostingTest {
protected:
    static qint64 entries() { return count(QStringLiteral("VededData")); }
};

TEST_F(NavCommandsTest, DeletingAnEntryTakesItsPaymentsInOneTransaction)
{
    setCardRule(1, 2, 10, 0, 27, 0);
    // Debit class 4, ID 1 against credit class 2, ID 1, for 3000. Booking it under the card rule
    // is what creates the SiharaiMisai row counted next, so the delete has a payment to take
    // along.
    const qint64 purchase = book(DateValue(2024, 3, 1), 4, 1, 2, 1, 3000);
    ASSERT_EQ(count(QStringLiteral("SiharaiMisai")), 1);

    // A payment row that cannot be deleted keeps the entry as well.
    failWritesOf(QStringLiteral("SiharaiMisai"), QStringLiteral("DELETE"));
    EXPECT_FALSE(NavCommands::DoDelete(purchase));
    // Both counts must still be 1: an entry gone while its payment stayed would leave a payment
    // row without its entry.
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 1);
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].startsWith(QStringLiteral("削除できませんでした。")))
        << shownMessages()[0].toStdString();

    // The trigger's name is built from the table and the statement given to failWritesOf. It stays
    // in the book until dropped, and the delete below could not succeed while it is there.
    execBook(QStringLiteral("DROP TRIGGER fail_SiharaiMisai_DELETE"));
    EXPECT_TRUE(NavCommands::DoDelete(purchase));
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(count(QStringLiteral("SiharaiMisai")), 0);
    EXPECT_TRUE(SiharaiModule::BoolSiharaiSyuseiAri);
    // The total row's -1 is ignored.
    EXPECT_TRUE(NavCommands::DoDelete(-1));

    // Deleted already (by another copy of the program): nothing deleted
    // here, said as not done.
    Platform::recordedMessages().clear();
    // An ID with no row behind it is a failure, unlike -1, which passed above as success. The box
    // of the refused delete was cleared first, otherwise the size below would be 2.
    EXPECT_FALSE(NavCommands::DoDelete(purchase));
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_TRUE(shownMessages()[0].startsWith(QStringLiteral("削除しませんでした。選択された行は、")))
        << shownMessages()[0].toStdString();
}

TEST_F(NavCommandsTest, ReadingEntryLines)
{
    using S = NavCommands::LineStatus;
    // What one clipboard line must give: its status and, where it was read as an entry, the debit
    // amount.
    struct Case {
        QString line;
        S status;
        qint64 amount;
    };
    // Amounts lose their fraction before the two sides are compared, so 150.9 against 150 is Ok
    // with 150, and text such as abc counts as 0 and matches 0. The second last line has only six
    // fields because its last tab is missing: an empty description still needs its tab.
    const Case cases[] = {
        {QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼"), S::Ok, 1200},
        {QStringLiteral("費用\t食費\t150.9\t資産\t財布\t150\t"), S::Ok, 150},
        {QStringLiteral("資産\t財布\t-20\t収益\t給料\t-20\t"), S::Ok, -20},
        {QStringLiteral("資産\t○○銀行\t500\t資産\t財布\t500\t引き出し"), S::Ok, 500},
        {QStringLiteral("費用\t食費\tabc\t資産\t財布\t0\t"), S::Ok, 0},
        {QStringLiteral("費用\t食費\t1200\t資産\t財布\t1000\t"), S::Unbookable, 1200}, // amounts differ
        {QStringLiteral("収益\t給料\t500\t費用\t食費\t500\t"), S::Unbookable, 500},    // a pair no list shows
        {QStringLiteral("費用\tない費目\t500\t資産\t財布\t500\t"), S::Unbookable, 500},
        {QStringLiteral("経費\t食費\t500\t資産\t財布\t500\t"), S::Unbookable, 500},
        {QStringLiteral("費用\t食費\t500\t資産\t財布\t500"), S::NotEntry, 0},
        {QString(), S::NotEntry, 0},
    };
    for (const Case &c : cases) {
        NavCommands::EntryLine e;
        EXPECT_EQ(NavCommands::readEntryLine(c.line, e), c.status) << c.line.toStdString();
        // The amount is checked for unbookable lines too, since they were split and read. For
        // NotEntry the 0 in the table is only a filler.
        if (c.status != S::NotEntry)
            EXPECT_EQ(e.kariKingaku, c.amount) << c.line.toStdString();
    }
}

TEST_F(NavCommandsTest, CopyAndPasteRoundTripOntoAnotherDay)
{
    const qint64 a = book(DateValue(2024, 3, 1), 4, 1, 1, 1, 1200, QStringLiteral("お昼"));
    const qint64 b = book(DateValue(2024, 3, 1), 1, 1, 3, 1, 250000, QString());
    QList<qint64> copied, skipped;
    // The -1 stands for the total row. It gives an empty line, which is the second of the two CRs
    // in the middle of the text, and its ID appears in neither list.
    const QString text = NavCommands::copyText({a, -1, b}, &copied, &skipped);
    EXPECT_EQ(text,
              QStringLiteral("費用\t食費\t1200\t資産\t財布\t1200\tお昼\r\r資産\t財布\t250000\t収益\t給料\t250000\t\r"));
    EXPECT_EQ(copied, QList<qint64>({a, b}));
    EXPECT_TRUE(skipped.isEmpty());

    int reloads = 0;
    // The empty line is passed over without counting as unbookable, and the callback runs once for
    // the whole paste, not once for each line booked.
    const NavCommands::PasteResult r = NavCommands::pasteText(text, DateValue(2024, 4, 2), [&reloads] { ++reloads; });
    EXPECT_EQ(r.booked, 2);
    EXPECT_EQ(r.unbookable, 0);
    EXPECT_EQ(reloads, 1);
    // The text carries no date. The day comes from the argument and is stored as the number
    // 20240402.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM VededData WHERE Hiduke = 20240402")).toLongLong(), 2);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Naiyo FROM VededData WHERE Hiduke = 20240402 AND KarikataKanjo = 4"))
                  .toString(),
              QStringLiteral("お昼"));
    // The seven fields hold no TukaID either, so a pasted entry gets 0.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT TukaID FROM VededData WHERE Hiduke = 20240402 LIMIT 1")).toLongLong(),
              0);
}

TEST_F(NavCommandsTest, LinesThatCannotReadBackAreKeptApart)
{
    const qint64 tab = book(DateValue(2024, 3, 1), 4, 1, 1, 1, 100, QStringLiteral("a\tb"));
    const qint64 cr = book(DateValue(2024, 3, 1), 4, 1, 1, 1, 100, QStringLiteral("a\rb"));
    QList<qint64> copied, skipped;
    // A tab in the description would make an eighth field and a CR would cut the line in two, so
    // neither entry could be pasted back. Such entries are reported in skipped, not in copied.
    NavCommands::copyText({tab, cr}, &copied, &skipped);
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_EQ(skipped, QList<qint64>({tab, cr}));

    // Lines separated by LF alone read as one line of too many fields.
    const NavCommands::PasteResult r = NavCommands::pasteText(
        QStringLiteral("費用\t食費\t1\t資産\t財布\t1\tx\n費用\t食費\t1\t資産\t財布\t1\ty"), DateValue(2024, 4, 2));
    // Seven fields and seven fields joined by LF make 13, because the x, the LF and the next class
    // name fall into one field. That is no entry line at all, so it does not count as unbookable.
    EXPECT_EQ(r.booked, 0);
    EXPECT_EQ(r.unbookable, 0);
}

TEST_F(NavCommandsTest, PastedAmountsBeyondTheRangeAreRefused)
{
    // The largest amount accepted is 999999999999999; one more is refused. The 20-digit amount
    // does not even fit a 64-bit integer and must still be counted as out of range, not read as 0
    // or as a wrapped number. Refused lines do not hold back the good one after them.
    const NavCommands::PasteResult r =
        NavCommands::pasteText(QStringLiteral("費用\t食費\t1000000000000000\t資産\t財布\t1000000000000000\tx\r"
                                              "費用\t食費\t99999999999999999999\t資産\t財布\t99999999999999999999\ty\r"
                                              "費用\t食費\t999999999999999\t資産\t財布\t999999999999999\tz\r"),
                               DateValue(2024, 4, 2));
    EXPECT_EQ(r.booked, 1);
    EXPECT_EQ(r.outOfRange, 2);
    EXPECT_EQ(r.unbookable, 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT GROUP_CONCAT(Naiyo) FROM VededData WHERE Hiduke = 20240402")).toString(),
              QStringLiteral("z"));
}

TEST_F(NavCommandsTest, RegisteredTemplatesSortLastInTheOrderGiven)
{
    const qint64 a = book(DateValue(2024, 3, 1), 4, 2, 1, 1, 800, QStringLiteral("電気"));
    const qint64 b = book(DateValue(2024, 3, 1), 1, 2, 1, 1, 5000, QStringLiteral("預け入れ"));
    // The total row's -1 and the unknown ID 9999 are passed over without failing the command,
    // while an ID given twice is registered twice: five IDs make three templates.
    EXPECT_EQ(NavCommands::registerTemplates({a, -1, 9999, b, a}), 3);
    EXPECT_EQ(count(QStringLiteral("Yokuaru")), 3);
    // Junban runs 1, 2, 3 with no gaps for the IDs passed over. The inner SELECT sorts the rows
    // before they are joined into one string.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT GROUP_CONCAT(Junban || ':' || Naiyo || ':' || KasikataKingaku, ',') "
                                       "FROM (SELECT * FROM Yokuaru ORDER BY Junban)"))
                  .toString(),
              QStringLiteral("1:電気:800,2:預け入れ:5000,3:電気:800"));
    EXPECT_EQ(bookValue(QStringLiteral("SELECT TukaID FROM Yokuaru LIMIT 1")).toLongLong(), 0);
}

// Registering is one command: a template the book refuses stores none of the
// others, said in one box naming the command with the database's reason.
TEST_F(NavCommandsTest, ARefusedTemplateStoresNoneSaidOnce)
{
    const qint64 a = book(DateValue(2024, 3, 1), 4, 2, 1, 1, 800, QStringLiteral("電気"));
    const qint64 b = book(DateValue(2024, 3, 1), 1, 2, 1, 1, 5000, QStringLiteral("預け入れ"));
    // The trigger refuses only the second template, so the first insert has already succeeded when
    // the command fails. A count of 0 therefore proves that it was rolled back.
    execBook(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Yokuaru WHEN NEW.Naiyo = '預け入れ' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Platform::recordedMessages().clear();
    EXPECT_EQ(NavCommands::registerTemplates({a, b}), 0);
    EXPECT_EQ(count(QStringLiteral("Yokuaru")), 0);
    ASSERT_EQ(shownMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(shownMessages()[0], QStringLiteral("いつもの記帳に登録できませんでした。"));
    // shownMessages gives only the main text; the database's reason is in the explanation of the
    // recorded message.
    ASSERT_EQ(Platform::recordedMessages().size(), 1);
    EXPECT_TRUE(Platform::recordedMessages()[0].explanation.contains(QStringLiteral("refused")));
}

// A paste whose booking the book refuses books none of its lines and says
// so once, as the paste's failure with the database's reason.
TEST_F(NavCommandsTest, ARefusedPasteBooksNothingSaidOnce)
{
    // Only the second line is refused, after the first has been booked, so no entries at the end
    // means the whole paste was undone.
    execBook(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON VededData WHEN NEW.Naiyo = 'y' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Platform::recordedMessages().clear();
    const NavCommands::PasteResult r = NavCommands::pasteText(
        QStringLiteral("費用\t食費\t1\t資産\t財布\t1\tx\r費用\t食費\t2\t資産\t財布\t2\ty\r"), DateValue(2024, 4, 2));
    // sayPaste runs after a paste that has already failed. Between them the two calls may show one
    // box, not one each.
    NavCommands::sayPaste(r);
    EXPECT_EQ(r.booked, 0);
    EXPECT_EQ(entries(), 0);
    ASSERT_EQ(Platform::recordedMessages().size(), 1) << shownMessages().join(u'|').toStdString();
    EXPECT_EQ(Platform::recordedMessages()[0].message, QStringLiteral("貼り付けできませんでした。"));
    EXPECT_TRUE(Platform::recordedMessages()[0].explanation.contains(QStringLiteral("refused")));
}

TEST_F(NavCommandsTest, AnEntryWhoseAmountIsNoWholeNumberMakesNoTemplate)
{
    // The UPDATE below writes these values straight into the row, past the checks of normal
    // booking. SQLite stores a fraction or a text in a number column unless the table is strict,
    // so a book can really hold them.
    for (const QVariant &stored : {QVariant(600.5), QVariant(QStringLiteral("abc"))}) {
        SCOPED_TRACE(stored.toString().toStdString());
        const qint64 id = book(DateValue(2024, 3, 1), 4, 2, 1, 1, 800, QStringLiteral("電気"));
        execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = ?, KasikataKingaku = ? WHERE VededDataID = ?"),
                 {stored, stored, id});
        // The amount is neither rounded to 600 nor read as 0: the entry gives no template.
        EXPECT_EQ(NavCommands::registerTemplates({id}), 0);
        EXPECT_EQ(count(QStringLiteral("Yokuaru")), 0);
        EXPECT_EQ(totalBoxes(), 1);
    }
}

} // namespace

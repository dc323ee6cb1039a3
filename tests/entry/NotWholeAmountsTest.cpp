// Entries, templates and recurring entries whose amount is stored as no whole
// number: listed as 計算不能 (without a sign), said once, and never opened for
// editing or booked as another amount; the stored values stay as they were.
#include "RecurringFixture.h"
#include "ui/entry/EntryWindows.h"

namespace {

// One value has a fraction and the other is no number at all, so a column with integer affinity
// could turn neither into a whole number. The tests run once with each.
const QVariant kAmounts[] = {600.5, operationDB::TextParam(QStringLiteral("abc"))};

// Both amount columns of a table's rows, each with its type.
QString amounts(const QString &table)
{
    // typeof is read beside quote so that a change of storage type shows as well as a change of
    // value: a row holding 600.5 gives real:600.5/real:600.5, one holding abc gives
    // text:'abc'/text:'abc'. The rows come without ORDER BY, which does no harm here because
    // storeAmount gives them all the same amounts.
    return BookTest::bookValue(QStringLiteral("SELECT group_concat(typeof(KarikataKingaku) || ':' || "
                                              "quote(KarikataKingaku) || '/' || typeof(KasikataKingaku) || ':' || "
                                              "quote(KasikataKingaku), ' ') FROM ") +
                               table)
        .toString();
}

void storeAmount(const QString &table, const QVariant &amount)
{
    // There is no WHERE, so all rows of the table get the amount, on both sides alike. The table
    // name is joined into the text because SQL placeholders stand for values only.
    BookTest::execBook(QStringLiteral("UPDATE ") + table +
                           QStringLiteral(" SET KarikataKingaku = ?, KasikataKingaku = ?"),
                       {amount, amount});
}

} // namespace

TEST_F(RecurringTest, AStoredEntryWhoseAmountIsNoWholeNumberOpensNoEditor)
{
    for (const bool transfer : {false, true}) {
        for (const QVariant &amount : kAmounts) {
            SCOPED_TRACE((transfer ? "transfer " : "income/expense ") + amount.toString().toStdString());
            execBook(QStringLiteral("DELETE FROM VededData"));
            // The entry is first booked with a whole 1500, and storeAmount then overwrites that in
            // the book.
            const qint64 id = transfer ? addVeded(QStringLiteral("20240301"), 1, 2, 1, 1, 1500)
                                       : addVeded(QStringLiteral("20240301"), 4, 1, 1, 1, 1500);
            storeAmount(QStringLiteral("VededData"), amount);
            const QString before = amounts(QStringLiteral("VededData"));
            // The result is dropped on purpose: the call restarts the count, so the check below
            // sees only the boxes of this pass.
            totalBoxes();
            if (transfer) {
                selectListRow(main->idou, id);
                main->setBoolSyuseiIdou(true);
                EntryWindows::OpenYobarai();
                EXPECT_EQ(InPutYobaraiWindow::current(), nullptr);
                // The refusal must also take back the modify flag set before opening, not just
                // leave the window closed.
                EXPECT_FALSE(main->BoolSyuseiIdou());
            } else {
                selectListRow(main->brauz, id);
                main->setBoolSyuseiSyusi(true);
                EntryWindows::OpenInput(-1, -1, -1, -1, -1, false);
                EXPECT_EQ(InputWindow::current(), nullptr);
                EXPECT_FALSE(main->BoolSyuseiSyusi());
            }
            EXPECT_EQ(totalBoxes(), 1);
            // No event loop runs here, so objects left to deleteLater go only when their events
            // are sent by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(amounts(QStringLiteral("VededData")), before);
        }
    }
}

TEST_F(RecurringTest, TemplatesWhoseAmountIsNoWholeNumberListAsFailedAndBookNothing)
{
    YokuaruWindow::TourokuYokuaru(4, 1, 1500, 1, 1, 1500, QStringLiteral("昼食"), 0); // expense
    YokuaruWindow::TourokuYokuaru(3, 1, -2000, 1, 2, -2000, QString(), 0);            // income on the debit side
    YokuaruWindow::TourokuYokuaru(3, 1, 10, 4, 2, 10, QString(), 0);                  // items on both sides
    YokuaruWindow::TourokuYokuaru(1, 1, 3000, 1, 2, 3000, QString(), 0);              // transfer
    YokuaruWindow::Open();
    YokuaruWindow &w = *YokuaruWindow::current();
    const QString failed = TomekariApp::KeisanHunoText();
    for (const QVariant &amount : kAmounts) {
        SCOPED_TRACE(amount.toString().toStdString());
        storeAmount(QStringLiteral("Yokuaru"), amount);
        const QString before = amounts(QStringLiteral("Yokuaru"));
        totalBoxes();
        // The window was opened while the amounts were still whole, so the lists must be read
        // again after each storeAmount.
        w.LoadYokuaru();
        // The four templates split into three rows here and one transfer. These are ASSERTs
        // because the cells read next need those rows.
        ASSERT_EQ(w.LBYokuaruSyusi->ListCount(), 3);
        ASSERT_EQ(w.LBYokuaruIdou->ListCount(), 1);
        EXPECT_EQ(w.LBYokuaruSyusi->Cell(0, 6), failed);
        EXPECT_EQ(w.LBYokuaruSyusi->Cell(1, 5), failed);
        EXPECT_EQ(w.LBYokuaruSyusi->Cell(2, 5), failed);
        EXPECT_EQ(w.LBYokuaruIdou->Cell(0, 6), failed);
        // One box stands for all four failed rows.
        EXPECT_EQ(totalBoxes(), 1);

        // Booking every template, and one by a double click, books nothing.
        for (int r = 0; r < 3; ++r)
            w.LBYokuaruSyusi->setSelected(r, true);
        w.LBYokuaruIdou->setSelected(0, true);
        App.whfocus = 59;
        w.PaseteButton_MouseDown();
        w.LBYokuaruIdou->setListIndex(0);
        w.LBYokuaruIdou_DoubleClick();
        // whfocus outlives the pass, so it is put back before the next one reloads the lists.
        App.whfocus = -1;
        EXPECT_TRUE(vededRows().isEmpty());
        // The count spans the button and the double click, so both together may show just one box.
        EXPECT_EQ(totalBoxes(), 1);
        EXPECT_EQ(amounts(QStringLiteral("Yokuaru")), before);
    }
}

TEST_F(RecurringTest, RecurringEntriesWhoseAmountIsNoWholeNumberListAsFailedAndOpenNoEditor)
{
    addTeiki(27, 0, 4, 1, 1, 1, 1500, QStringLiteral("車")); // expense from 財布
    addTeiki(15, 0, 3, 1, 1, 2, -2000);                      // income on the debit side
    addTeiki(10, 0, 2, 1, 1, 2, 3000);                       // ○○銀行 to ○○カード
    const QString failed = TomekariApp::KeisanHunoText();
    for (const QVariant &amount : kAmounts) {
        SCOPED_TRACE(amount.toString().toStdString());
        storeAmount(QStringLiteral("Teiki"), amount);
        const QString before = amounts(QStringLiteral("Teiki"));
        totalBoxes();
        TeikiWindow::Open();
        TeikiWindow &w = *TeikiWindow::current();
        ASSERT_EQ(w.RegularListBox->ListCount(), 2);
        ASSERT_EQ(w.RegularIdouListBox->ListCount(), 1);
        EXPECT_EQ(w.RegularListBox->Cell(0, 14), failed);
        EXPECT_EQ(w.RegularListBox->Cell(1, 13), failed);
        EXPECT_EQ(w.RegularIdouListBox->Cell(0, 13), failed);
        EXPECT_EQ(totalBoxes(), 1);

        // Modifying any of them says so once and opens no editor.
        Kit::Script::begin();
        for (int r = 0; r < 2; ++r) {
            w.RegularListBox->setListIndex(r);
            w.OpenInputButton_MouseDown();
        }
        w.RegularIdouListBox->setListIndex(0);
        w.OpenInputIdouButton_MouseDown();
        // No step was pushed to the script, so an opened editor would be named in shown(), which
        // is read before end().
        EXPECT_TRUE(Kit::Script::shown().isEmpty()) << Kit::Script::shown().join(u',').toStdString();
        Kit::Script::end();
        // Three attempts, two in the first list and one transfer, share this one box.
        EXPECT_EQ(totalBoxes(), 1);
        EXPECT_EQ(amounts(QStringLiteral("Teiki")), before);
        w.close();
        // The window is opened anew in each pass, so the closed one is destroyed first; w must not
        // be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Bulk replacement of a result window's hits on a real book: result codes,
// stamps, class switches with their outstanding payments, same-account
// refusals, titles, and a failure that leaves the book as it was.
#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/DateValue.h"
#include "platform/Messages.h"
#include "storage/AppearanceModule.h"
#include "support/BookFixture.h"
#include "support/UnwritableBook.h"
#include "ui/search/FindResultRules.h"
#include "ui/search/FindResultWindow.h"
#include "ui/search/TikanRequest.h"
#include "ui/search/TikanRun.h"

namespace {

// Books one amount on both sides through the program's own posting, so side effects such as a
// card's outstanding payments arise as in real use. The new entry is found as the highest ID. A
// refused posting is reported but does not stop the test, and the ID returned is then that of an
// earlier entry.
qint64 post(const DateValue &d, qint64 kariKanjo, qint64 kariID, qint64 kasiKanjo, qint64 kasiID, qint64 amount,
            const QString &naiyo, const QString &memo2 = QString())
{
    EXPECT_TRUE(
        App.NyuryokuVededData(d, kariKanjo, kariID, amount, kasiKanjo, kasiID, amount, naiyo, 1, QString(), memo2));
    return BookTest::bookValue(QStringLiteral("SELECT MAX(VededDataID) FROM VededData")).toLongLong();
}

// A NULL and an empty Memo2 both come back as an empty string, so comparing with QString() means
// "no stamp" in either case.
QString memo2(qint64 id)
{
    return BookTest::bookValue(QStringLiteral("SELECT Memo2 FROM VededData WHERE VededDataID = ?"), {id}).toString();
}

// A column name cannot be bound as a parameter, so it is put into the SQL text and must come from
// a literal in a test. The ID is bound. A missing entry reads as 0.
qint64 column(const char *name, qint64 id)
{
    return BookTest::bookValue(
               QStringLiteral("SELECT %1 FROM VededData WHERE VededDataID = ?").arg(QLatin1String(name)), {id})
        .toLongLong();
}

qint64 payments(qint64 id)
{
    return BookTest::bookValue(QStringLiteral("SELECT COUNT(*) FROM SiharaiMisai WHERE VededDataID = ?"), {id})
        .toLongLong();
}

class TikanReplaceTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The replacement stamps entries with the current time. Fixing the clock at 2024-03-05
        // 07:08:09 lets the tests compare the whole stamp, seconds included.
        Platform::setClock(std::make_unique<Platform::FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))));
        FindModule::ResetTikanProperties();
        w = new FindResultWindow();
        w->BoolTikanBtnHyoji = true;
    }
    void TearDown() override
    {
        // The window goes while the book is still open, and the clock is reset so that the fixed
        // time does not outlive the test.
        delete w;
        FindModule::ResetTikanProperties();
        Platform::setClock(nullptr);
        BookTest::TearDown();
    }

    // The income and expense list as a search shows these entries (an ID
    // not in the book gives an empty row), with its total row.
    void fillSyusi(const QList<qint64> &ids)
    {
        w->FRSyusiLB->setColumnCount(19);
        FindRows::Names names;
        // The names object is kept across the loop and handed to syusiCells for each row. The row
        // number equals the position in ids, which is how the tests address the cells.
        for (qint64 id : ids) {
            TikanRun::Stored s;
            QStringList cells(19);
            if (TikanRun::readStored(id, s) == TikanRun::Read::Found)
                cells = TikanRun::syusiCells(s, names);
            // The ID is written even where the entry was not found, so such a row still points at
            // an entry for the replacement to look up.
            cells[0] = QString::number(id);
            w->FRSyusiLB->AddRow(cells);
        }
        // The total row comes last, right after the entries: with four IDs it is row 4, and it is
        // told apart by its -1.
        w->FRSyusiLB->AddRow(QStringLiteral("-1"));
        w->SaisyugyoTyosei(true);
        w->FRSyusiLB->show();
    }
    // The transfer list has one column fewer, so its remark is in column 17 where the income and
    // expense list has it in 18. It gets no total row here.
    void fillIdou(const QList<qint64> &ids)
    {
        w->FRidouLB->setColumnCount(18);
        FindRows::Names names;
        for (qint64 id : ids) {
            TikanRun::Stored s;
            ASSERT_EQ(TikanRun::readStored(id, s), TikanRun::Read::Found);
            w->FRidouLB->AddRow(TikanRun::idouCells(s, names));
        }
        w->FRidouLB->show();
    }

    // Must agree with the clock set in SetUp: 2024-03-05 07:08:09 gives 20240305070809.
    const QString stamp = QStringLiteral("置換実行（20240305070809）");
    FindResultWindow *w = nullptr;
};

} // namespace

TEST_F(TikanReplaceTest, ItemReplaceSkipsRowsWithoutTheClassAndStampsTheRest)
{
    const qint64 a = post(DateValue(2024, 3, 1), 4, 1, 1, 1, 500, QStringLiteral("昼食"));
    const qint64 b = post(DateValue(2024, 3, 2), 4, 1, 1, 1, 700, QStringLiteral("夕食"), QStringLiteral("メモ"));
    const qint64 inc = post(DateValue(2024, 3, 3), 1, 2, 3, 1, 90000, QStringLiteral("給与"));
    const qint64 gone = post(DateValue(2024, 3, 4), 4, 1, 1, 1, 100, QStringLiteral("消える"));
    fillSyusi({a, b, inc, gone});
    // Deleted after the list was filled, so the row is still shown while its entry is gone. That
    // is what leads to 存在せず.
    execBook(QStringLiteral("DELETE FROM VededData WHERE VededDataID = ?"), {gone});
    w->FRidouLB->setColumnCount(18);
    // A row that exists just to be cleared: without it, the check that the transfer list ends up
    // empty would prove nothing.
    w->FRidouLB->AddRow(QStringLiteral("99"));
    w->FRidouLB->show();
    w->setWindowTitle(QStringLiteral("検索結果"));

    FindModule::BoolTikanHimoku = true;
    // Together with the flag below this means expense item 6. The two lunches and dinners with an
    // expense side can take it, the salary cannot.
    FindModule::intTikanHimoku = 6; // 交通費
    FindModule::BoolTikanSyueki = false;
    w->DoTikanSyusi();

    EXPECT_EQ(column("KarikataKamokuID", a), 6);
    EXPECT_EQ(column("KarikataKamokuID", b), 6);
    EXPECT_EQ(memo2(a), stamp);
    EXPECT_EQ(memo2(b), QStringLiteral("メモ,") + stamp);
    // The income row has no expense side: untouched, no stamp.
    EXPECT_EQ(column("KasikataKamokuID", inc), 1);
    // An empty Memo2 shows that the salary was not written at all, not merely written back with
    // the same item.
    EXPECT_EQ(memo2(inc), QString());

    Kit::ListBox &lb = *w->FRSyusiLB;
    using namespace FindResultRules;
    const QStringList expected = {QStringLiteral("置換済"), QStringLiteral("置換済"), QStringLiteral("置換せず"),
                                  QStringLiteral("存在せず")};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(lb.Cell(r, 18), expected[r]) << r;
    // The code stored with the row is checked beside the visible word, since the colour rules and
    // the title rest on more than the text.
    EXPECT_EQ(resultCode(lb, 0), Replaced);
    EXPECT_EQ(resultCode(lb, 3), Missing);
    EXPECT_EQ(lb.Cell(0, 14), QStringLiteral("交通費"));
    // Keys stay full keys: the item key is the class digit and its order.
    EXPECT_EQ(lb.Cell(0, 2), QStringLiteral("4006"));
    EXPECT_EQ(lb.Cell(0, 1), QStringLiteral("昼食"));
    EXPECT_TRUE(lb.Cell(3, 6).isEmpty());
    EXPECT_EQ(lb.Cell(4, 0), QStringLiteral("-1"));
    // The total row gets no result, so it stays out of the title's count: four entries listed, two
    // replaced, with the skipped and the missing one still part of the four.
    EXPECT_TRUE(resultCode(lb, 4) == NotRun);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("置換結果：収入・支出（4件中2件置換）"));
    // The transfer list is emptied and hidden, the button hidden.
    EXPECT_TRUE(w->FRidouLB->isHidden());
    EXPECT_EQ(w->FRidouLB->ListCount(), 0);
    EXPECT_TRUE(w->PBTikanSyusi->isHidden());
    // Item-only replace: the item and the remark are reversed, the
    // description is not.
    EXPECT_EQ(syusiBackground(lb, 0, 14, false), AppearanceModule::MainFontColor);
    EXPECT_EQ(syusiBackground(lb, 0, 18, false), AppearanceModule::MainFontColor);
    EXPECT_NE(syusiBackground(lb, 0, 13, false), AppearanceModule::MainFontColor);
    EXPECT_NE(syusiBackground(lb, 2, 18, false), AppearanceModule::MainFontColor);
}

TEST_F(TikanReplaceTest, DescriptionAndAccountSwitchKeepOutstandingPaymentsInStep)
{
    // The card is liability 1 on the credit side, so this posting creates outstanding payments.
    // The cash entry is paid from asset 1 and serves as the contrast.
    const qint64 card = post(DateValue(2024, 3, 1), 4, 1, 2, 1, 500, QStringLiteral("カード払い"));
    const qint64 cash = post(DateValue(2024, 3, 2), 4, 1, 1, 1, 800, QStringLiteral("現金払い"));
    const qint64 cardPayments = payments(card);
    // Stops here if the card posting made no payments, because the later check for 0 would then
    // pass without anything having been removed.
    ASSERT_GT(cardPayments, 0);
    fillSyusi({card, cash});

    // Everything to the wallet: the card's outstanding payment goes.
    FindModule::BoolTikanKouza = true;
    // Account 1 is the wallet here because the asset flag is on. The second half uses the same
    // number with the flag off and means the card, so the class has to be switched along with the
    // ID.
    FindModule::intTikanKouza = 1;
    FindModule::BoolTikanSisan = true;
    FindModule::BoolTikanNaiyo = true;
    // An empty text with the description switched on is a real replacement: it clears the
    // description.
    FindModule::strTikanNaiyo = QString();
    w->DoTikanSyusi();
    EXPECT_EQ(column("KasikataKanjo", card), 1);
    EXPECT_EQ(column("KasikataKamokuID", card), 1);
    EXPECT_EQ(payments(card), 0);
    EXPECT_EQ(bookValue(QStringLiteral("SELECT Naiyo FROM VededData WHERE VededDataID = ?"), {cash}).toString(),
              QString());
    EXPECT_EQ(w->FRSyusiLB->Cell(0, 17), QStringLiteral("財布"));
    // An empty description has the key "!" in the list, not an empty cell.
    EXPECT_EQ(w->FRSyusiLB->Cell(0, 1), QStringLiteral("!"));
    EXPECT_EQ(FindResultRules::keyClass(w->FRSyusiLB->Cell(0, 4)), 1);

    // And back to the card in a second window: the payment comes back as a
    // direct card posting would have it.
    delete w;
    // The new window lists the entry as the book holds it now, wallet and empty description
    // included. The variable is set again because TearDown deletes whatever it points to.
    w = new FindResultWindow();
    fillSyusi({card});
    // Switches the description off again, so the second run changes the account alone.
    FindModule::ResetTikanProperties();
    FindModule::BoolTikanKouza = true;
    FindModule::intTikanKouza = 1;
    FindModule::BoolTikanSisan = false;
    w->DoTikanSyusi();
    EXPECT_EQ(column("KasikataKanjo", card), 2);
    // The count is the same as after the original posting: the payment is neither missing nor
    // doubled after going to the wallet and back.
    EXPECT_EQ(payments(card), cardPayments);
    // The second run adds its stamp after the first one and does not overwrite it. Both carry the
    // same time because the clock stands still.
    EXPECT_EQ(memo2(card), stamp + QStringLiteral(",") + stamp);
}

TEST_F(TikanReplaceTest, TransfersRefuseTheSameAccountOnBothSides)
{
    // The first entry goes from the wallet to the bank, the second from liability 2 to the wallet.
    const qint64 t1 = post(DateValue(2024, 3, 1), 1, 2, 1, 1, 1000, QStringLiteral("預け入れ"));
    const qint64 t2 = post(DateValue(2024, 3, 2), 1, 1, 2, 2, 2000, QStringLiteral("借入"));
    fillIdou({t1, t2});
    w->setWindowTitle(QStringLiteral("検索結果2"));

    // The paying side becomes the bank: t1 would go from the bank to the bank.
    FindModule::BoolTikanSyukkinKouza = true;
    FindModule::intTikanSyukkinID = 2;
    FindModule::BoolTikanSyukkinSisan = true;
    w->DoTikanIdou();
    // The refusal concerns the single row, not the run: the first entry is skipped while the
    // second is still replaced.
    EXPECT_EQ(w->FRidouLB->Cell(0, 17), QStringLiteral("置換せず"));
    EXPECT_EQ(w->FRidouLB->Cell(1, 17), QStringLiteral("置換済"));
    EXPECT_EQ(memo2(t1), QString());
    // The paying side moves from liability 2 to asset 2. The ID is 2 both before and after, so it
    // is the class column that shows the change.
    EXPECT_EQ(column("KasikataKanjo", t2), 1);
    EXPECT_EQ(column("KasikataKamokuID", t2), 2);
    EXPECT_EQ(w->FRidouLB->Cell(1, 14), QStringLiteral("○○銀行"));
    // Asset class 1 followed by 002, the bank's place in its class.
    EXPECT_EQ(w->FRidouLB->Cell(1, 4), QStringLiteral("1002"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("置換結果：口座入出金（2件中1件置換）"));
    EXPECT_TRUE(w->PBTikanIdou->isHidden());
}

TEST_F(TikanReplaceTest, AFailedWriteLeavesTheBookAsItWas)
{
    const qint64 a = post(DateValue(2024, 3, 1), 4, 1, 1, 1, 500, QStringLiteral("一"));
    const qint64 b = post(DateValue(2024, 3, 2), 4, 1, 1, 1, 600, QStringLiteral("二"));
    const qint64 c = post(DateValue(2024, 3, 3), 4, 1, 1, 1, 700, QStringLiteral("三"));
    fillSyusi({a, b, c});
    // The trigger refuses the middle entry alone, so the first one may already have been written
    // when the failure comes. ABORT takes back the failing statement but not earlier ones in the
    // same transaction, so an unchanged first entry shows that the run as a whole was undone.
    execBook(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON VededData WHEN OLD.VededDataID = %1 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(b));
    // Cleared after the postings, so that a message found below comes from the replacement.
    Platform::recordedMessages().clear();

    FindModule::BoolTikanNaiyo = true;
    FindModule::strTikanNaiyo = QStringLiteral("新");
    w->DoTikanSyusi();

    for (qint64 id : {a, b, c}) {
        EXPECT_EQ(memo2(id), QString()) << id;
        EXPECT_NE(bookValue(QStringLiteral("SELECT Naiyo FROM VededData WHERE VededDataID = ?"), {id}).toString(),
                  QStringLiteral("新"));
    }
    for (int r = 0; r < 3; ++r)
        EXPECT_NE(w->FRSyusiLB->Cell(r, 18), QStringLiteral("置換済")) << r;
    // The list must agree with the book again: the first row still shows its old description and
    // no 置換済, even though its turn came before the failure.
    EXPECT_EQ(w->FRSyusiLB->Cell(0, 13), QStringLiteral("一"));
    EXPECT_FALSE(Platform::recordedMessages().isEmpty());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("件中0件置換）")));
}

TEST_F(TikanReplaceTest, AnAmountStoredAsNoWholeNumberIsNeverWrittenBack)
{
    // A file edited by hand holds 600.5 on both sides of the second entry.
    const qint64 a = post(DateValue(2024, 3, 1), 4, 1, 1, 1, 500, QStringLiteral("一"));
    const qint64 b = post(DateValue(2024, 3, 2), 4, 1, 1, 1, 600, QStringLiteral("二"));
    fillSyusi({a, b});
    // Written directly into the book after the list was filled, as the program's posting takes
    // whole amounts. Both sides get the same value, so they still balance.
    execBook(QStringLiteral("UPDATE VededData SET KarikataKingaku = 600.5, KasikataKingaku = 600.5 "
                            "WHERE VededDataID = ?"),
             {b});
    Platform::recordedMessages().clear();

    FindModule::BoolTikanNaiyo = true;
    FindModule::strTikanNaiyo = QStringLiteral("新");
    w->DoTikanSyusi();
    QCoreApplication::processEvents();

    // Read as text, so a value that went through a whole number on its way back would show as 600
    // or 601.
    EXPECT_EQ(bookValue(QStringLiteral("SELECT KarikataKingaku FROM VededData WHERE VededDataID = ?"), {b}).toString(),
              QStringLiteral("600.5"));
    // The first entry is sound in itself but is not replaced either: one unreadable amount stops
    // the entire run.
    for (qint64 id : {a, b}) {
        EXPECT_EQ(memo2(id), QString()) << id;
        EXPECT_NE(bookValue(QStringLiteral("SELECT Naiyo FROM VededData WHERE VededDataID = ?"), {id}).toString(),
                  QStringLiteral("新"));
    }
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::TotalOutOfRangeMessage()});
}

// A book that can no longer be written: the replacement writes nothing, and
// the write that failed says so once (not once more by the posting core's
// second tag for the same failure).
TEST_F(TikanReplaceTest, ABookThatRefusesWritesIsSaidOnce)
{
    QList<qint64> ids;
    for (int i = 1; i <= 3; ++i)
        ids << post(DateValue(2024, 3, i), 4, 1, 1, 1, 100 * i, QStringLiteral("元"));
    // Filled once for both cases. The second case can use the same list because the first must
    // leave the book unchanged.
    fillSyusi(ids);
    const struct {
        const char *book;
        // Each case brings its own way to block writing and to lift the block, so the next case
        // starts on a book that can be written again.
        std::function<::testing::AssertionResult()> refuse, allow;
        QString reason;
    } cases[] = {
        {"read-only to every connection", [] { return UnwritableBook::MakeReadOnly(); },
         [] { return UnwritableBook::MakeWritable(); }, QStringLiteral("読み取り専用のデータベースに書き込もうとしました")},
        // A description too long for the rows' pages needs pages the disk
        // has no room for.
        {"full disk", [] { return UnwritableBook::MakeFull(0); }, [] { return UnwritableBook::MakeFull(100000); },
         QStringLiteral("database or disk is full")},
    };
    FindModule::BoolTikanNaiyo = true;
    // 3000 characters of three bytes each in UTF-8 make 9000 bytes for one description.
    FindModule::strTikanNaiyo = QString(3000, u'新');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.book);
        ASSERT_TRUE(c.refuse());
        // Cleared after the book was blocked and just before the run, so that the single message
        // counted below belongs to the replacement.
        Platform::recordedMessages().clear();
        w->DoTikanSyusi();
        const QStringList shown = shownThisTurn();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].contains(c.reason)) << shown[0].toStdString();
        // Joins the description and Memo2, so "元|" stands for the old text and no stamp in one
        // comparison.
        for (qint64 id : ids)
            EXPECT_EQ(
                bookValue(QStringLiteral("SELECT Naiyo || '|' || Memo2 FROM VededData WHERE VededDataID = ?"), {id})
                    .toString(),
                QStringLiteral("元|"));
        // The rows chosen, none of them replaced: not the one row tried.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("置換結果：収入・支出（3件中0件置換）"));
        // A run hides this button. It is shown again so that the second case starts from the same
        // window state as the first.
        w->PBTikanSyusi->show();
        ASSERT_TRUE(c.allow());
    }
}

// Needs no book: the stamp is worked out from the old Memo2 and the time alone. An empty Memo2
// gets no leading comma, a filled one is kept in front. The time is written as 14 digits from year
// to second.
TEST(TikanStamp, JoinsWithAComma)
{
    const DateValue t(2024, 12, 31, 23, 59, 58);
    EXPECT_EQ(TikanRun::stampedMemo2(QString(), t), QStringLiteral("置換実行（20241231235958）"));
    EXPECT_EQ(TikanRun::stampedMemo2(QStringLiteral("a"), t), QStringLiteral("a,置換実行（20241231235958）"));
}

/*
 * Tests the preview of what a transfer does to account balances, first with plain values and then
 * through real windows on a test book. TransferEntries turns a TransferValues into before and
 * after entries in the book's sign. WriteZanRows writes those entries into balance list rows,
 * while BetugamenRows makes rows of its own for the separate window. The window tests set the
 * fields of an entry window and call CalcKariZan_betugamen or CalcKariZan_bk. App.Gaika is global
 * and changes how amounts are read and printed, so tests that depend on it set it first.
 */
#include <QLabel>
#include <QLineEdit>

#include "entry/EntryFixture.h"
#include "ui/entry/EntryWindows.h"
#include "kept/KarikichoWindow.h"
#include "kept/KeptTransferPreview.h"
#include "ui/kit/PopupMenu.h"

using namespace Kept;

namespace {

// Balances in the book's sign by (class, ID); names "A<id>" / "L<id>".
struct Book {
    // Debts are held as negative amounts. An account that was not set reads as 0, because
    // QHash::value returns a default value for a missing key.
    QHash<QPair<qint64, qint64>, qint64> b;
    BalanceFn balance() const
    {
        // The function captures this, so the Book has to outlive it; the tests keep the Book as a
        // local for as long as the function is in use.
        return [this](qint64 k, qint64 id) { return b.value({k, id}); };
    }
    static NameFn name()
    {
        return [](qint64 k, qint64 id) {
            return (k == 1 ? QStringLiteral("A") : QStringLiteral("L")) + QString::number(id);
        };
    }
};

// Popups with two assets (rows 0, 1), a separator (2) and two liabilities.
TransferValues transfer(int from, int to, qint64 amount)
{
    TransferValues v;
    // This is the row of the last asset, not the number of assets: with rows 0 and 1 as assets it
    // is 1.
    v.numsOfSisan = 1;
    // Asset rows count up from ID 1 and liability rows start again at 1 after the separator: row 1
    // gives ID 2, row 3 gives 3 - 2 = 1 and row 4 gives 2. Row 2 would give ID 0, so it must not
    // be passed as a side.
    const auto idOf = [](int row) { return qint64(row <= 1 ? row + 1 : row - 2); };
    const auto nameOf = [](int row) {
        return row <= 1 ? QStringLiteral("A%1").arg(row + 1) : QStringLiteral("L%1").arg(row - 2);
    };
    v.from = from;
    v.to = to;
    v.fromId = idOf(from);
    v.toId = idOf(to);
    v.fromName = nameOf(from);
    v.toName = nameOf(to);
    v.amount = amount;
    // The mae fields keep their defaults, which stands for a new transfer. A test that modifies an
    // old one fills them in afterwards.
    return v;
}

// Prints the amounts unformatted and in the book's sign, so a debt shows up as a negative number
// here, unlike in the window rows.
QStringList describe(const QList<PreviewEntry> &es)
{
    QStringList out;
    for (const PreviewEntry &e : es)
        out << QStringLiteral("%1:%2 %3→%4 %5").arg(e.kanjo).arg(e.name).arg(e.before).arg(e.after).arg(e.mark);
    return out;
}

// The text "x" marks a row as untouched: wherever it is still there after WriteZanRows, nothing
// was written. The row of kind 3 is a total and belongs to no account.
QList<ZanRow> zanRows()
{
    return {{QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("x")},
            {QStringLiteral("1"), QStringLiteral("A2"), QStringLiteral("x")},
            {QStringLiteral("3"), QStringLiteral("資産計"), QStringLiteral("x")},
            {QStringLiteral("2"), QStringLiteral("L1"), QStringLiteral("x")},
            {QStringLiteral("2"), QStringLiteral("L2"), QStringLiteral("x")}};
}

QStringList describe(const QList<ZanRow> &rows)
{
    QStringList out;
    for (const ZanRow &r : rows)
        out << r.kind + QLatin1Char('|') + r.name + QLatin1Char('|') + r.text;
    return out;
}

} // namespace

TEST(KeptTransferPreview, NewTransferFromAssetToDebtInTheBalanceList)
{
    // With this off, amounts are whole numbers, so 10000 prints as 10,000 without decimals.
    App.Gaika = false;
    Book book;
    book.b[{1, 1}] = 10000;
    book.b[{2, 1}] = -5000; // a debt of 5,000
    // Row 3 is L1, so this repays debt: A1 goes 10000 - 3000 = 7000 and L1 goes -5000 + 3000 =
    // -2000, which the list shows without the sign as 2,000.
    const TransferValues v = transfer(0, 3, 3000);
    EXPECT_EQ(FromLabelText(v.from, v.numsOfSisan), QStringLiteral("から出金"));
    EXPECT_EQ(ToLabelText(v.to, v.numsOfSisan), QStringLiteral("へ返済"));
    EXPECT_EQ(FromLabelText(1, 1), QStringLiteral("から出金")) << "the row at NumsOfSisan is an asset";
    EXPECT_EQ(FromLabelText(3, 1), QStringLiteral("から借入"));
    EXPECT_EQ(ToLabelText(0, 1), QStringLiteral("へ入金"));

    QList<ZanRow> rows = zanRows();
    WriteZanRows(rows, TransferEntries(v, v.maeKariKnj >= 1, book.balance(), Book::name()));
    // A written row has its kind replaced by the entry's mark, here 6 for the paying asset and 5
    // for the debt being repaid. Rows of accounts outside the transfer keep both kind and text.
    EXPECT_EQ(describe(rows), (QStringList{QStringLiteral("6|A1|10,000 → 7,000"), QStringLiteral("1|A2|x"),
                                           QStringLiteral("3|資産計|x"), QStringLiteral("5|L1|5,000 → 2,000"),
                                           QStringLiteral("2|L2|x")}));
    EXPECT_EQ(ZanHeading_bk(-1), QStringLiteral("残高：記帳前 → 記帳後"));
    EXPECT_EQ(ZanHeading_bk(1), QStringLiteral("残高：修正前 → 修正後"));
}

TEST(KeptTransferPreview, TakeBackOfTheTransferBeingModified)
{
    Book book;
    // These balances already contain the old transfer of the modified cases, so its effect has to
    // be undone before the new one is applied.
    book.b[{1, 1}] = 10000;
    book.b[{1, 2}] = 4000;
    book.b[{2, 1}] = -5000;
    book.b[{2, 2}] = -8000;
    struct Case {
        const char *what;
        TransferValues v;
        // Expected in handling order: the paying side, the receiving side, then old accounts that
        // the new transfer no longer uses.
        QStringList entries;
    };
    // Takes the old transfer with its receiving account first: kari 1, 2 and kasi 1, 1 mean that
    // A2 received the amount and A1 paid it.
    const auto modified = [](TransferValues v, qint64 kari, qint64 kariId, qint64 kasi, qint64 kasiId, qint64 g) {
        v.maeKariKnj = kari;
        v.maeKariKmk = kariId;
        v.maeKasiKnj = kasi;
        v.maeKasiKmk = kasiId;
        v.maeGaku = g;
        return v;
    };
    // Raising 3,000 to 5,000 gives A1 10000 + 3000 - 5000 = 8000 and A2 4000 - 3000 + 5000 = 6000.
    // In the swapped case the old and new effects add up: A2 goes 4000 - 3000 - 3000 = -2000 and
    // A1 goes 10000 + 3000 + 3000 = 16000.
    const QList<Case> cases = {
        {"borrowing 2,000", transfer(3, 0, 2000), {"2:L1 -5000→-7000 7", "1:A1 10000→12000 4"}},
        {"repaying 2,000", transfer(0, 3, 2000), {"1:A1 10000→8000 6", "2:L1 -5000→-3000 5"}},
        {"amount raised 3,000 → 5,000: both sides taken back, no old rows",
         modified(transfer(0, 1, 5000), 1, 2, 1, 1, 3000),
         {"1:A1 10000→8000 6", "1:A2 4000→6000 4"}},
        {"paying account changed A1 → L2: A1 gets the old amount back",
         modified(transfer(4, 1, 3000), 1, 2, 1, 1, 3000),
         {"2:L2 -8000→-11000 7", "1:A2 4000→4000 4", "1:A1 10000→13000 4"}},
        {"accounts swapped",
         modified(transfer(1, 0, 3000), 1, 2, 1, 1, 3000),
         {"1:A2 4000→-2000 6", "1:A1 10000→16000 4"}},
        {"old receiving account no longer touched",
         modified(transfer(0, 3, 1000), 1, 2, 1, 1, 3000),
         {"1:A1 10000→12000 6", "2:L1 -5000→-4000 5", "1:A2 4000→1000 6"}},
    };
    // The mark follows the step that made the entry, not the net change. In the last case A1 rises
    // from 10000 to 12000 and still has 6, because it is the paying side; where A2 stays at 4000
    // it has 4 as the receiving side.
    for (const Case &c : cases) {
        QStringList want;
        for (const QString &e : c.entries)
            want << e;
        EXPECT_EQ(describe(TransferEntries(c.v, c.v.maeKariKnj >= 1, book.balance(), Book::name())), want) << c.what;
    }
}

TEST(KeptTransferPreview, BalanceListRowsAreWrittenOnce)
{
    App.Gaika = false;
    Book book;
    book.b[{1, 1}] = 10000;
    // The same account on both sides: the paying step marks the row, so the
    // receiving step finds none.
    QList<ZanRow> rows = zanRows();
    WriteZanRows(rows, TransferEntries(transfer(0, 0, 1000), false, book.balance(), Book::name()));
    // The text is still the one from the paying step: 10000 - 1000 = 9,000.
    EXPECT_EQ(rows[0].text, QStringLiteral("10,000 → 9,000"));
    EXPECT_EQ(rows[0].kind, QStringLiteral("6"));
    // Two rows of one kind and name: only the upper one.
    rows = zanRows();
    // Rows are matched by kind and name and hold no ID, so two assets of one name cannot be told
    // apart here.
    rows[1].name = QStringLiteral("A1");
    WriteZanRows(rows, TransferEntries(transfer(0, 3, 1000), false, book.balance(), Book::name()));
    EXPECT_EQ(rows[0].kind, QStringLiteral("6"));
    EXPECT_EQ(rows[1].kind, QStringLiteral("1"));
    // A liability never matches an asset row of the same name.
    rows = zanRows();
    rows[3].name = QStringLiteral("A1");
    // A hand-made entry of class 1 with mark 4. It can land on row 0, whose kind is 1, but not on
    // row 3, whose kind is 2.
    WriteZanRows(rows, {{1, 1, QStringLiteral("A1"), 5, 6, QStringLiteral("4")}});
    EXPECT_EQ(rows[3].kind, QStringLiteral("2"));
    EXPECT_EQ(rows[0].kind, QStringLiteral("4"));
}

TEST(KeptTransferPreview, SeparateWindowRows)
{
    App.Gaika = false;
    // gaku and hojo are the raw texts of the two amount fields; hojo holds the decimal part.
    struct Shows {
        int from, to;
        const char *gaku, *hojo;
        bool gaika, shows;
    };
    // No window is wanted for the same popup row on both sides, or for an amount that is empty,
    // zero or negative. The text in hojo counts only in decimal mode, so "50" shows the window
    // there and not otherwise. Full-width digits with a comma and a sum such as 1000+500 are
    // accepted as amounts.
    for (const Shows &s :
         {Shows{0, 0, "1000", "", false, false}, Shows{0, 1, "", "", false, false}, Shows{0, 1, "0", "", false, false},
          Shows{0, 1, "-5", "", false, false}, Shows{0, 1, "", "50", false, false}, Shows{0, 1, "", "50", true, true},
          Shows{0, 1, "", "0", true, false}, Shows{0, 1, "１，０００", "", false, true},
          Shows{0, 1, "1000+500", "", false, true}})
        EXPECT_EQ(BetugamenShows(s.from, s.to, QString::fromUtf8(s.gaku), QString::fromUtf8(s.hojo), s.gaika), s.shows)
            << s.gaku << "/" << s.hojo;

    // Liability before asset in handling order; rows come asset first by ID,
    // liabilities negated; an asset and a liability with one name stay apart.
    const QList<PreviewEntry> es = {{2, 1, QStringLiteral("同名"), -30000, -29000, QString()},
                                    {1, 12, QStringLiteral("B"), 5000, 4000, QString()},
                                    {1, 1000, QStringLiteral("C"), 1, 2, QString()},
                                    {1, 3, QStringLiteral("同名"), 2000, 3000, QString()},
                                    {1, 12, QStringLiteral("B"), 5000, 3500, QString()}};
    // The key is the class followed by the ID padded to three digits: class 1 with ID 3 gives
    // 1003, and ID 1000 gives 11000. As plain numbers 2001 would come before 11000, but the
    // expected order keeps the asset ahead of the liability.
    QStringList got;
    for (const BetugamenRow &r : BetugamenRows(es))
        got << QStringList{r.key, r.name, r.before, r.after}.join(QLatin1Char('|'));
    // The two entries for B share class and ID and so become one row, which shows the 3,500 of the
    // later entry and not the 4,000 of the earlier one.
    EXPECT_EQ(got, (QStringList{QStringLiteral("1003|同名|2,000|3,000"), QStringLiteral("1012|B|5,000|3,500"),
                                QStringLiteral("11000|C|1|2"), QStringLiteral("2001|同名|30,000|29,000")}));
}

TEST(KarikichoWindowColours, BackgroundAndTextColours)
{
    App.Gaika = false;
    using AppearanceModule::BackColorHusai, AppearanceModule::BackColorHusaiSub, AppearanceModule::BackColorSisan,
        AppearanceModule::BackColorSisanSub;
    // Each colour gets a value of its own, so a mix-up between main and sub, or between the
    // classes, makes a check fail.
    AppearanceModule::MainBackColor = QColor(1, 1, 1);
    AppearanceModule::MainBackSubColor = QColor(2, 2, 2);
    BackColorSisan = QColor(10, 0, 0);
    BackColorSisanSub = QColor(11, 0, 0);
    BackColorHusai = QColor(20, 0, 0);
    BackColorHusaiSub = QColor(21, 0, 0);
    const QString asset = QStringLiteral("1001"), debt = QStringLiteral("2001");
    // The arguments are row, column, row count and key. In columns 2 and 3 the class colour
    // alternates like a chessboard: row plus column even gives the plain colour, odd gives the sub
    // colour. Columns 0 and 1 show the row stripes, sub on even rows and main on odd ones.
    EXPECT_EQ(KarikichoWindow::BackgroundColor(0, 2, 2, asset), BackColorSisan);
    EXPECT_EQ(KarikichoWindow::BackgroundColor(0, 3, 2, asset), BackColorSisanSub);
    EXPECT_EQ(KarikichoWindow::BackgroundColor(1, 2, 2, debt), BackColorHusaiSub);
    EXPECT_EQ(KarikichoWindow::BackgroundColor(1, 3, 2, debt), BackColorHusai);
    EXPECT_EQ(KarikichoWindow::BackgroundColor(1, 1, 2, debt), AppearanceModule::MainBackColor);
    EXPECT_EQ(KarikichoWindow::BackgroundColor(0, 0, 2, asset), AppearanceModule::MainBackSubColor);
    // Below the last row: stripes only.
    EXPECT_EQ(KarikichoWindow::BackgroundColor(2, 2, 2, QString()), AppearanceModule::MainBackSubColor);
    EXPECT_EQ(KarikichoWindow::BackgroundColor(3, 3, 2, QString()), AppearanceModule::MainBackColor);

    struct Text {
        int column;
        QString key;
        const char *before, *after;
        QColor want;
    };
    // Only column 3 is coloured by the change. A debt turns the meaning round: 50,000 to 30,000 is
    // an improvement and gets the colour of a growing asset. The amounts come in as displayed,
    // commas included, with debts positive.
    for (const Text &t : {Text{3, asset, "120,000", "100,000", AppearanceModule::NenDeMojiColor},
                          Text{3, asset, "120,000", "150,000", AppearanceModule::NenIriMojiColor},
                          Text{3, asset, "120,000", "120,000", AppearanceModule::NenZanMojiColor},
                          Text{3, debt, "50,000", "30,000", AppearanceModule::NenIriMojiColor},
                          Text{3, debt, "50,000", "80,000", AppearanceModule::NenDeMojiColor},
                          Text{2, asset, "120,000", "150,000", AppearanceModule::NenZanMojiColor},
                          Text{1, debt, "50,000", "80,000", AppearanceModule::NenZanMojiColor}})
        EXPECT_EQ(KarikichoWindow::TextColor(t.column, t.key, QString::fromUtf8(t.before), QString::fromUtf8(t.after)),
                  t.want)
            << t.column << " " << t.before << "→" << t.after;
}

namespace {

class KeptTransferWindowTest : public EntryTest {
protected:
    void TearDown() override
    {
        if (KarikichoWindow *k = KarikichoWindow::current())
            k->closeWindow();
        // Runs the deletions queued with deleteLater now, as no event loop does it here, so they
        // are done before the base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EntryTest::TearDown();
    }
    static InPutYobaraiWindow &openTransfer()
    {
        EntryWindows::OpenYobarai();
        // The pointer is not checked, so this relies on OpenYobarai having left a current window.
        return *InPutYobaraiWindow::current();
    }
    // Only the first columns are read, so a caller can leave out trailing ones, such as the ID
    // column of the balance list.
    static QStringList rowsOf(const Kit::ListBox &lb, int columns)
    {
        QStringList rows;
        for (int r = 0; r < lb.ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << lb.Cell(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

} // namespace

TEST_F(KeptTransferWindowTest, SeparateWindowFollowsTheTransferTyped)
{
    // Opening balances are stored in the book's sign, hence the negative amount for the card.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 5000 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 2000 WHERE SisanID = 2"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -30000 WHERE HusaiID = 1"));
    InPutYobaraiWindow &w = openTransfer();
    w.setGeometry(100, 50, 350, 400);
    w.GakuEditField->setText(QStringLiteral("1000"));

    CalcKariZan_betugamen(w, false);
    KarikichoWindow *k = KarikichoWindow::current();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(k->windowTitle(), QStringLiteral("記帳後金額"));
    // The preview sits directly below the entry window: its top is 50 + 400 = 450, at the same
    // left edge.
    EXPECT_EQ(k->geometry().topLeft(), QPoint(100, 450));
    // A width of 0 hides the first column, which carries the key.
    EXPECT_EQ(k->LBJikkougo->ColumnWidths(), QStringLiteral("0,*"));
    EXPECT_EQ(k->LBJikkougo->Heading(3), QStringLiteral("実行後"));
    EXPECT_EQ(rowsOf(*k->LBJikkougo, 4),
              (QStringList{QStringLiteral("1001|財布|5,000|4,000"), QStringLiteral("1002|○○銀行|2,000|3,000")}));
    EXPECT_TRUE(k->LBJikkougo->CellBold(0, 3));

    // Repayment into the card: its debt shrinks.
    w.SakiPopupMenu->setListIndex(3);
    // The second call refills the window that is already open, so k stays usable.
    CalcKariZan_betugamen(w, false);
    EXPECT_EQ(w.lblTo->text(), QStringLiteral("へ返済"));
    EXPECT_EQ(rowsOf(*k->LBJikkougo, 4),
              (QStringList{QStringLiteral("1001|財布|5,000|4,000"), QStringLiteral("2001|○○カード|30,000|29,000")}));

    // Modifying a transfer of 1,000 from 財布 to ○○銀行 (already booked) so
    // that it is paid from the card: 財布 gets its own row back.
    addVeded(QStringLiteral("20240305"), 1, 2, 1, 1, 1000);
    // These fields have to describe exactly the entry booked above, because they are what the
    // preview takes back.
    w.maeKariKnj = 1;
    w.maeKariKmk = 2;
    w.maeKasiKnj = 1;
    w.maeKasiKmk = 1;
    w.maeGaku = 1000;
    // After the booking 財布 stands at 4000 and ○○銀行 at 3000. The card pays, -30000 - 1000, shown as
    // 31,000; the bank goes 3000 - 1000 + 1000 and stays at 3,000; 財布 gets 1000 back and reaches
    // 5,000.
    w.MotoPopupMenu->setListIndex(3);
    w.SakiPopupMenu->setListIndex(1);
    CalcKariZan_betugamen(w, true);
    EXPECT_EQ(w.lblFrom->text(), QStringLiteral("から借入"));
    EXPECT_EQ(rowsOf(*k->LBJikkougo, 4),
              (QStringList{QStringLiteral("1001|財布|4,000|5,000"), QStringLiteral("1002|○○銀行|3,000|3,000"),
                           QStringLiteral("2001|○○カード|30,000|31,000")}));

    // Nothing to book: the window goes.
    w.SakiPopupMenu->setListIndex(3);
    CalcKariZan_betugamen(w, true);
    EXPECT_EQ(KarikichoWindow::current(), nullptr);
}

TEST_F(KeptTransferWindowTest, SeparateWindowInDecimalMode)
{
    App.Gaika = true;
    // In decimal mode the book holds hundredths: 500000 reads 5,000.00, and 50 in the second field
    // is .50, which leaves 4,999.50. Amounts below one are printed without a leading zero.
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 500000 WHERE SisanID = 1"));
    InPutYobaraiWindow &w = openTransfer();
    w.GakuEditField->setText(QString());
    w.HojoEditField->setText(QStringLiteral("50"));
    CalcKariZan_betugamen(w, false);
    ASSERT_NE(KarikichoWindow::current(), nullptr);
    EXPECT_EQ(rowsOf(*KarikichoWindow::current()->LBJikkougo, 4),
              (QStringList{QStringLiteral("1001|財布|5,000.00|4,999.50"), QStringLiteral("1002|○○銀行|.00|.50")}));
}

TEST_F(KeptTransferWindowTest, EarlierPreviewWritesTheBalanceList)
{
    execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = 10000 WHERE SisanID = 1"));
    execBook(QStringLiteral("UPDATE Husai SET KaisiZandaka = -5000 WHERE HusaiID = 1"));
    InPutYobaraiWindow &w = openTransfer();
    w.SakiPopupMenu->setListIndex(3);
    w.GakuEditField->setText(QStringLiteral("3000"));

    // The balance list as the refill leaves it.
    Kit::ListBox zan;
    zan.setColumnCount(5);
    zan.setColumnWidths(QStringLiteral("0,36,50%,*,0"));
    zan.setHeadings({QString(), QStringLiteral(" "), QStringLiteral("口座"), QStringLiteral("残高"), QString()});
    zan.AddRow({QStringLiteral("1"), QStringLiteral("資産"), QStringLiteral("財布"), QStringLiteral("10,000"),
                QStringLiteral("1")});
    zan.AddRow({QStringLiteral("1"), QString(), QStringLiteral("○○銀行"), QString(), QStringLiteral("2")});
    // A total with the same name and balance as the asset row. Its kind 3 must keep it from being
    // written.
    zan.AddRow({QStringLiteral("3"), QString(), QStringLiteral("財布"), QStringLiteral("10,000"), QString()});
    zan.AddRow({QStringLiteral("2"), QStringLiteral("負債"), QStringLiteral("○○カード"), QStringLiteral("5,000"),
                QStringLiteral("1")});
    // The hidden first column decides which rows match and then receives the mark. The expected
    // amounts are 10000 - 3000 = 7,000 and, for the debt, 5,000 - 3,000 = 2,000.
    CalcKariZan_bk(w, zan);
    EXPECT_EQ(rowsOf(zan, 4),
              (QStringList{QStringLiteral("6|資産|財布|10,000 → 7,000"), QStringLiteral("1||○○銀行|"),
                           QStringLiteral("3||財布|10,000"), QStringLiteral("5|負債|○○カード|5,000 → 2,000")}));
    EXPECT_EQ(zan.Heading(3), QStringLiteral("残高：記帳前 → 記帳後"));
    // The two columns before the balance get narrower, which leaves more room for the longer
    // "before → after" text.
    EXPECT_EQ(zan.ColumnWidths(), QStringLiteral("0,32,40%,*,0"));
    EXPECT_EQ(w.lblFrom->text(), QStringLiteral("から出金"));
    EXPECT_EQ(w.lblTo->text(), QStringLiteral("へ返済"));
}

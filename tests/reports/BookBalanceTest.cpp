// Balances of accounts that hold many amounts at the limit, read wherever the
// book's balance shows: the day page's balance panel, the reconciliation and
// the reports' balance rows. A balance beyond the 64-bit range reads 計算不能,
// said once for each action; one that fits reads exactly, never rounded.
#include <QCoreApplication>
#include <QLineEdit>
#include <functional>

#include "ReportsFixture.h"
#include "platform/Keyboard.h"
#include "platform/Messages.h"
#include "ui/common/AllPurposeKingakuWindow.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

constexpr qint64 kLimit = TomekariApp::MaxKingaku;

class BookBalanceTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        App.SimeTuki = 12;
        App.SimeBi = 0;
        App.intGenzaidakaHyoji = 0;
        App.nenkanWinWidth = 940;
        App.nenkanWinHeight = 600;
    }

    // 財布 opens at the limit and takes 9,223 incomes at the limit, then pays
    // `expenses` expenses at the limit; △△ローン is paid 1,000 with
    // ○○カード, which leaves the net worth to 財布. One statement, so one
    // transaction.
    static void purseBook(qint64 expenses)
    {
        execBook(QStringLiteral("UPDATE Sisan SET KaisiZandaka = ? WHERE SisanID = 1"), {kLimit});
        execBook(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9223 + ?) "
                     "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                     "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                     "SELECT CASE WHEN i <= 9223 THEN 20240510 ELSE 20240511 END, CASE WHEN i <= 9223 THEN 1 ELSE 4 "
                     "END, 1, ?, CASE WHEN i <= 9223 THEN 3 ELSE 1 END, 1, ?, '', 1 FROM n "
                     "UNION ALL SELECT 20240512, 2, 2, 1000, 2, 1, 1000, '', 1"),
                 {expenses, kLimit, kLimit});
    }


    // The amount the reconciliation of 財布 offers as the book's balance, or
    // "(no dialog)" when it asks nothing.
    static QString reconciledPurse(MainWindow &w, bool force)
    {
        Kit::Script::begin();
        QString preset = QStringLiteral("(no dialog)");
        Kit::Script::push([&preset](QDialog &d) {
            preset = static_cast<AllPurposeKingakuWindow &>(d).GakuEditField->text();
            Kit::Script::pressButton(d, QStringLiteral("Cancel"));
            return d.result();
        });
        w.CalkZandaka();
        w.ZanListBox->setListIndex(0);
        w.ZanListBox_CellClick(0, 3);
        if (force) {
            Platform::HeldKeys shift(Qt::ShiftModifier);
            w.ZanListBox_DoubleClick();
        } else {
            w.ZanListBox_DoubleClick();
        }
        Kit::Script::begin();
        return preset;
    }
};

TEST_F(BookBalanceTest, BalancesBeyondTheRangeFailAndBalancesThatFitReadExactly)
{
    const QString failed = TomekariApp::KeisanHunoText();
    const struct {
        const char *what;
        qint64 expenses;
        // 財布, ○○カード, the net worth, the figure the reconciliation offers.
        QString purse, card, net, reconciled;
    } books[] = {
        // 999,999,999,999,999 + 9,223 × 999,999,999,999,999 is
        // 9,223,999,999,999,990,776: beyond the range.
        {"9,223 incomes", 0, failed, QStringLiteral("1,000"), failed, QStringLiteral("(no dialog)")},
        // 1,000 expenses more: 8,223,999,999,999,991,776, which fits.
        {"and 1,000 expenses", 1000, QStringLiteral("8,223,999,999,999,991,776"), QStringLiteral("1,000"),
         QStringLiteral("8,223,999,999,999,991,776"), QStringLiteral("8223999999999991776")},
    };
    for (const auto &b : books) {
        SCOPED_TRACE(b.what);
        purseBook(b.expenses);
        const bool fails = b.purse == failed;
        MainWindow &w = openMain();
        // The page of the next year: every balance below is the one at the
        // end of 2024.
        showPage(w, DateValue(2025, 1, 15));
        totalBoxes();

        const struct {
            const char *place;
            std::function<QString()> read;
            QString want;
        } places[] = {
            {"panel 財布",
             [&w] {
                 w.CalkZandaka();
                 return cell(w.ZanListBox, 2, QStringLiteral("財布"), 3);
             },
             b.purse},
            {"panel ○○カード",
             [&w] {
                 w.CalkZandaka();
                 return cell(w.ZanListBox, 2, QStringLiteral("○○カード"), 3);
             },
             b.card},
            {"panel 合計",
             [&w] {
                 w.CalkZandaka();
                 return w.ZanListBox->Cell(w.ZanListBox->LastIndex(), 3);
             },
             b.net},
            {"panel 全資産",
             [&w] {
                 App.BoolMainZandakaRadioBtn = true;
                 w.CalkZandaka();
                 App.BoolMainZandakaRadioBtn = false;
                 const QString figure = cell(w.ZanRBListBox, 2, QStringLiteral("全資産"), 3);
                 w.CalkZandaka();
                 return figure;
             },
             b.net},
            {"reconciliation", [&w] { return reconciledPurse(w, false); }, b.reconciled},
            {"reconciliation forcing the opening balance", [&w] { return reconciledPurse(w, true); }, b.reconciled},
            {"yearly 残高 January",
             [] {
                 MainOpeners::openers().openNen();
                 NenkeiWindow *n = front<NenkeiWindow>();
                 return n ? cell(n->NListBox, 4, QStringLiteral("残高"), 5) : QStringLiteral("(no window)");
             },
             b.net},
            {"yearly 残高 of the year",
             [] {
                 MainOpeners::openers().openNen();
                 NenkeiWindow *n = front<NenkeiWindow>();
                 return n ? cell(n->NListBox, 4, QStringLiteral("残高"), 17) : QStringLiteral("(no window)");
             },
             b.net},
            {"weekly 繰り越し Sunday",
             [] {
                 MainOpeners::openers().openSyu();
                 SyuKeiWindow *s = front<SyuKeiWindow>();
                 return s ? cell(s->LBNikkei, 2, QStringLiteral("繰り越し"), 3) : QStringLiteral("(no window)");
             },
             b.net},
        };
        for (const auto &p : places) {
            EXPECT_EQ(p.read(), p.want) << p.place;
            EXPECT_EQ(totalBoxes(), fails ? 1 : 0) << p.place;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != MainWindow::current())
                    top->close();
        }
        closeMain();
        execBook(QStringLiteral("DELETE FROM VededData"));
    }
}


// Net worth summed over accounts whose running sum passes the range while
// the total does not: large assets against a large debt read exactly.
TEST_F(BookBalanceTest, NetWorthThatFitsReadsExactlyThoughTheAssetsAlonePassTheRange)
{
    // ○○銀行 takes 8,000 incomes at the limit as 財布 does, and ○○カード pays
    // 8,000 expenses: the assets alone pass the range, the net worth fits.
    execBook(QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 24000) "
                 "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                 "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                 "SELECT 20240510, CASE WHEN i <= 16000 THEN 1 ELSE 4 END, CASE WHEN i <= 8000 THEN 1 WHEN i <= "
                 "16000 THEN 2 ELSE 1 END, ?, CASE WHEN i <= 16000 THEN 3 ELSE 2 END, 1, ?, '', 1 FROM n"),
             {kLimit, kLimit});
    bool ok = false;
    // 8,000 × 999,999,999,999,999 twice, less as much owed to the card.
    EXPECT_EQ(App.GetAllZandaka(DateValue(2024, 5, 31), false, &ok), 7'999'999'999'999'992'000);
    EXPECT_TRUE(ok);
    EXPECT_EQ(totalBoxes(), 0);
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 31));
    totalBoxes();
    w.CalkZandaka();
    EXPECT_EQ(w.ZanListBox->Cell(w.ZanListBox->LastIndex(), 3), QStringLiteral("7,999,999,999,999,992,000"));
    EXPECT_EQ(totalBoxes(), 0);
    // The panel with subtotals: the assets' own subtotal passes the range and
    // says so, the net worth beside it reads.
    App.BoolMainZandakaRadioBtn = true;
    w.CalkZandaka();
    App.BoolMainZandakaRadioBtn = false;
    EXPECT_EQ(cell(w.ZanRBListBox, 2, QStringLiteral("全資産"), 3), TomekariApp::KeisanHunoText());
    EXPECT_EQ(cell(w.ZanRBListBox, 2, QStringLiteral("全負債"), 3), QStringLiteral("7,999,999,999,999,992,000"));
    EXPECT_EQ(cell(w.ZanRBListBox, 2, QStringLiteral("純資産"), 3), QStringLiteral("7,999,999,999,999,992,000"));
    EXPECT_EQ(totalBoxes(), 1);
    w.CalkZandaka();
    closeMain();
    execBook(QStringLiteral("DELETE FROM VededData"));
}


// The weekly balance row steps day by day: the day whose balance passes the
// range (9,223 incomes at the limit on 10 May) reads 計算不能, the next day,
// back in the range after 1,000 expenses, reads its balance.
TEST_F(BookBalanceTest, AWeekDayBeyondTheRangeFailsNoLaterDayThatFits)
{
    purseBook(1000);
    MainWindow &w = openMain();
    showPage(w, DateValue(2024, 5, 10));
    totalBoxes();
    MainOpeners::openers().openSyu();
    SyuKeiWindow *s = front<SyuKeiWindow>();
    ASSERT_TRUE(s);
    int row = -1;
    for (int r = 0; r < s->LBNikkei->ListCount(); ++r)
        if (s->LBNikkei->Cell(r, 2) == QStringLiteral("繰り越し"))
            row = r;
    ASSERT_GE(row, 0);
    QStringList days;
    for (int c = 3; c < 10; ++c)
        days << s->LBNikkei->Cell(row, c);
    const qsizetype failedDay = days.indexOf(TomekariApp::KeisanHunoText());
    ASSERT_GE(failedDay, 0) << days.join(u'|').toStdString();
    ASSERT_LT(failedDay, 6) << days.join(u'|').toStdString();
    EXPECT_EQ(days.at(failedDay + 1), QStringLiteral("8,223,999,999,999,991,776")) << days.join(u'|').toStdString();
    EXPECT_EQ(totalBoxes(), 1);
    s->close();
    closeMain();
    execBook(QStringLiteral("DELETE FROM VededData"));
}

} // namespace

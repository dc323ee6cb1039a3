// Totals the reports form from many amounts at the limit: a total beyond the
// 64-bit range reads 計算不能 in every cell that depends on it, a share or
// rate from it stays blank, and the user is told once for the window; a
// book whose totals fit reads them exactly.
#include <QCoreApplication>
#include <functional>

#include "ReportsFixture.h"
#include "platform/Messages.h"
#include "ui/kit/WindowRegistry.h"
#include "ui/reports/GekkeiViewsData.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/ReportText.h"
#include "ui/reports/SyuKeiWindow.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

constexpr qint64 kLimit = TomekariApp::MaxKingaku;

class ReportTotalsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        DateModule::NowPagedate = DateValue(2024, 5, 15);
        Platform::scriptedQuestionAnswers().clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(Kit::Script::end(), 0); // no dialog was opened
        Kit::Script::begin();
        ReportsTest::TearDown();
    }

    // n expenses at the limit booked in one statement over the first `days`
    // days from 12 May 2024 (a week from Sunday), spread over the first
    // `items` expense items, each item with a description of its own.
    static void addLimitExpenses(qint64 n, qint64 items = 15, qint64 days = 7)
    {
        execBook(QStringLiteral(
                     "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                     "INSERT INTO VededData (Hiduke, KarikataKanjo, KarikataKamokuID, KarikataKingaku, KasikataKanjo, "
                     "KasikataKamokuID, KasikataKingaku, Naiyo, TukaID) "
                     "SELECT 20240512 + i % ?, 4, 1 + i % ?, ?, 1, 1, ?, 'n' || (i % ?), 1 FROM k"),
                 {n, days, items, kLimit, kLimit, items});
    }
    // n shown expense items (all others gone), each budgeted at amount.
    static void budgetItems(qint64 n, qint64 amount)
    {
        execBook(QStringLiteral("DELETE FROM Hiyo"));
        execBook(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                "INSERT INTO Hiyo (HiyoID, Kamoku, GroupID, Yosan, Junban, Sakujo) "
                                "SELECT i, '費目' || i, 0, ?, i, 0 FROM k"),
                 {n, amount});
    }
};

TEST_F(ReportTotalsTest, BudgetTotalsBeyondTheRangeReadAsFailedAndOnceSaid)
{
    const QString failed = TomekariApp::KeisanHunoText();
    const QString limitYear = QStringLiteral("11,999,999,999,999,988");
    const struct Case {
        qint64 items, budget;
        bool yearly; // the yearly budget page, else the monthly budget view
        // The first item's year (its month on the monthly view), the month's
        // total and the whole total.
        QString item, month, total;
    } cases[] = {
        // Each standard budget twelve times: 800 × 11,999,999,999,999,988
        // is 9,599,999,999,999,990,400.
        {800, kLimit, true, limitYear, QStringLiteral("799,999,999,999,999,200"), failed},
        {100, kLimit, true, limitYear, QStringLiteral("99,999,999,999,999,900"),
         QStringLiteral("1,199,999,999,999,998,800")},
        // Budgets written straight into the file, beyond what can be typed:
        // the month's total and each year fail too.
        {2, 5'000'000'000'000'000'000, true, failed, failed, failed},
        // One month of 9,300 budgets: 9,299,999,999,999,990,700.
        {9300, kLimit, false, QStringLiteral("999,999,999,999,999"), failed, failed},
        {100, kLimit, false, QStringLiteral("999,999,999,999,999"), QStringLiteral("99,999,999,999,999,900"),
         QStringLiteral("99,999,999,999,999,900")},
    };
    for (const Case &c : cases) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        budgetItems(c.items, c.budget);
        Platform::recordedMessages().clear();
        // The month's total as a cell to click: the re-split of a total.
        std::function<void()> clickMonthTotal;
        if (c.yearly) {
            MainOpeners::openers().openNenYosan(2024);
            NenkeiWindow *w = front<NenkeiWindow>();
            ASSERT_TRUE(w) << c.items;
            const int total = w->NYosanLB->ListCount() - 1;
            ASSERT_EQ(w->NYosanLB->Cell(total, 4), QStringLiteral("月額計")) << c.items;
            EXPECT_EQ(w->NYosanLB->Cell(total, 5), c.month) << c.items;
            EXPECT_EQ(w->NYosanLB->Cell(total, 17), c.total) << c.items;
            EXPECT_EQ(w->NYosanLB->Cell(1, 17), c.item) << c.items;
            clickMonthTotal = [w, total] {
                w->NYosanLB_CellClick(total, 5);
                w->NYosanLB_CellClick(total, 5);
            };
        } else {
            MainOpeners::openers().openTuki(2);
            GekkeiWindow *w = front<GekkeiWindow>();
            ASSERT_TRUE(w) << c.items;
            const Kit::ListBox *lb = w->YosanLB;
            const int total = lb->ListCount() - 1;
            ASSERT_EQ(lb->Cell(total, 4), QStringLiteral("合計")) << c.items;
            EXPECT_EQ(lb->Cell(0, 5), c.item) << c.items;
            EXPECT_EQ(lb->Cell(total, 5), c.total) << c.items;
            EXPECT_EQ(lb->Cell(total, 7), c.total) << c.items; // nothing spent
            EXPECT_EQ(lb->Cell(total, 8), c.total == failed ? QString() : QStringLiteral(".0")) << c.items;
            clickMonthTotal = [w, total] {
                w->YosanLB_CellClick(total, 5);
                w->YosanLB_CellClick(total, 5);
            };
        }
        EXPECT_EQ(totalBoxes(), c.total == failed ? 1 : 0) << c.items;
        if (c.month == failed) {
            // A failed total cannot be spread over the items: said once,
            // without asking for an amount.
            clickMonthTotal();
            EXPECT_EQ(totalBoxes(), 1) << c.items;
            EXPECT_EQ(bookValue(QStringLiteral("SELECT COUNT(*) FROM Yosan")).toLongLong(), 0) << c.items;
        }
    }
}

TEST_F(ReportTotalsTest, ReportTotalsBeyondTheRangeReadAsFailedAndOnceSaid)
{
    // Income of 500 in the week, and an April expense for the comparison.
    addEntry("20240514", 1, 1, 500, 3, 1, "給料");
    addEntry("20240405", 4, 1, 1000, 1, 1, "A");
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 1000"));
    const QString failed = TomekariApp::KeisanHunoText();
    // 9,300 at the limit: 9,299,999,999,999,990,700. 100: the control.
    for (const qint64 n : {qint64(9300), qint64(100)}) {
        const bool fail = n == 9300;
        execBook(QStringLiteral("DELETE FROM VededData WHERE KarikataKingaku = ?"), {kLimit});
        addLimitExpenses(n);
        Platform::recordedMessages().clear();
        const auto fig = [&](const char *fits) { return fail ? failed : QString::fromUtf8(fits); };
        const auto share = [&](const char *fits) { return fail ? QString() : QString::fromUtf8(fits); };
        struct Check {
            const char *what;
            QString got, want;
        };
        QList<Check> checks;

        MainOpeners::openers().openSyu();
        if (SyuKeiWindow *w = front<SyuKeiWindow>()) {
            checks.append(
                {"week expense", cell(w->LBNikkei, 2, QStringLiteral("支出計"), 10), fig("99,999,999,999,999,900")});
            checks.append({"week balance change", cell(w->LBNikkei, 2, QStringLiteral("繰り越し"), 10),
                           fig("-99,999,999,999,999,400")});
        }
        EXPECT_EQ(totalBoxes(), fail ? 1 : 0) << "weekly " << n;

        MainOpeners::openers().openTuki(0);
        if (GekkeiWindow *w = front<GekkeiWindow>()) {
            checks.append(
                {"month expense", cell(w->ItemsListBox, 4, QStringLiteral("合計"), 8), fig("99,999,999,999,999,900")});
            checks.append({"month expense share", cell(w->ItemsListBox, 4, QStringLiteral("合計"), 9), share("100.0")});
            checks.append({"item share", cell(w->ItemsListBox, 4, QStringLiteral("食費"), 9), share("7.0")});
            checks.append({"month income less expense", w->keiListBox->Cell(2, 1), fig("-99,999,999,999,999,400")});
        }
        EXPECT_EQ(totalBoxes(), fail ? 1 : 0) << "monthly " << n;

        MainOpeners::openers().openTuki(1);
        if (GekkeiWindow *w = front<GekkeiWindow>()) {
            const QString expense = QStringLiteral("　支出計"), diff = QStringLiteral("　差引（収入−支出）");
            checks.append({"compared expense", cell(w->HikakuListBox, 4, expense, 5), fig("99,999,999,999,999,900")});
            checks.append(
                {"compared expense change", cell(w->HikakuListBox, 4, expense, 7), fig("+99,999,999,999,998,900")});
            checks.append({"compared expense rate", cell(w->HikakuListBox, 4, expense, 8),
                           fail ? QString() : GekkeiViewsData::Rate(99'999'999'999'999'900, 1000)});
            checks.append({"compared difference", cell(w->HikakuListBox, 4, diff, 5), fig("-99,999,999,999,999,400")});
            checks.append(
                {"compared difference change", cell(w->HikakuListBox, 4, diff, 7), fig("-99,999,999,999,998,400")});
        }
        EXPECT_EQ(totalBoxes(), fail ? 1 : 0) << "comparison " << n;

        MainOpeners::openers().openTuki(2);
        if (GekkeiWindow *w = front<GekkeiWindow>()) {
            checks.append(
                {"budget spent", cell(w->YosanLB, 4, QStringLiteral("合計"), 6), fig("99,999,999,999,999,900")});
            checks.append(
                {"budget remaining", cell(w->YosanLB, 4, QStringLiteral("合計"), 7), fig("-99,999,999,999,984,900")});
            checks.append({"budget used", cell(w->YosanLB, 4, QStringLiteral("合計"), 8),
                           fail ? QString() : ReportText::Tenth(double(99'999'999'999'999'900) / 15000.0 * 100.0)});
        }
        EXPECT_EQ(totalBoxes(), fail ? 1 : 0) << "budget " << n;

        MainOpeners::openers().openNen();
        if (NenkeiWindow *w = front<NenkeiWindow>()) {
            const Kit::ListBox *lb = w->NListBox;
            const int may = 5 + 4;
            checks.append(
                {"year expense May", cell(lb, 4, QStringLiteral("支出計"), may), fig("99,999,999,999,999,900")});
            checks.append({"year expense", cell(lb, 4, QStringLiteral("支出計"), 17), fig("100,000,000,000,000,900")});
            checks.append({"year expense share", cell(lb, 4, QStringLiteral("支出計"), 18), share("100.0")});
            checks.append({"year item share", cell(lb, 4, QStringLiteral("食費"), 18), share("7.0")});
            checks.append(
                {"year difference May", cell(lb, 4, QStringLiteral("差引"), may), fig("-99,999,999,999,999,400")});
            checks.append(
                {"year difference", cell(lb, 4, QStringLiteral("差引"), 17), fig("-100,000,000,000,000,400")});
            checks.append(
                {"year balance May", cell(lb, 4, QStringLiteral("残高"), may), fig("-100,000,000,000,000,400")});
            checks.append({"year balance", cell(lb, 4, QStringLiteral("残高"), 17), fig("-100,000,000,000,000,400")});
        }
        EXPECT_EQ(totalBoxes(), fail ? 1 : 0) << "yearly " << n;

        ASSERT_EQ(checks.size(), 22) << n; // every window opened
        for (const Check &c : checks)
            EXPECT_EQ(c.got, c.want) << c.what << " " << n;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
    }
}

TEST_F(ReportTotalsTest, IncomesSummingToTheFailedTotalReadAsFailedInEveryReport)
{
    // 9,223 incomes of -999,999,999,999,999 and one of rest on 14 May 2024:
    // rest -372,036,854,785,031 makes the credits exactly -2^63, the value
    // that stands for a failed total; one more makes them -2^63 + 1, the
    // lowest total that fits, whose income reads exactly.
    const QString failed = TomekariApp::KeisanHunoText();
    const struct {
        qint64 rest;
        QString income;
    } cases[] = {
        {-372'036'854'785'031, failed},
        {-372'036'854'785'030, QStringLiteral("-9,223,372,036,854,775,807")},
    };
    for (const auto &c : cases) {
        execBook(QStringLiteral("DELETE FROM VededData"));
        bulkEntries(9223, 20240514, 1, 1, 3, 1, -kLimit, QStringLiteral("給料"));
        addEntry("20240514", 1, 1, c.rest, 3, 1, QStringLiteral("給料"), c.rest);
        Platform::recordedMessages().clear();
        const struct {
            const char *report;
            std::function<QString()> income; // the income total of the week, month or year
        } reports[] = {
            {"weekly",
             [] {
                 MainOpeners::openers().openSyu();
                 return cell(front<SyuKeiWindow>()->LBNikkei, 2, QStringLiteral("収入計"), 10);
             }},
            {"monthly",
             [] {
                 MainOpeners::openers().openTuki(0);
                 return cell(front<GekkeiWindow>()->ItemsListBox, 4, QStringLiteral("合計"), 6);
             }},
            {"yearly",
             [] {
                 MainOpeners::openers().openNen();
                 return cell(front<NenkeiWindow>()->NListBox, 4, QStringLiteral("収入計"), 17);
             }},
        };
        for (const auto &r : reports) {
            EXPECT_EQ(r.income(), c.income) << r.report << " " << c.rest;
            EXPECT_EQ(totalBoxes(), c.income == failed ? 1 : 0) << r.report << " " << c.rest;
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
    }
}

TEST_F(ReportTotalsTest, BudgetsStoredAsNoWholeNumberReadAsFailed)
{
    // A file edited by hand: the May budget of 食費 and the standard budget
    // of 住居費 stored as reals; 水道光熱費's as whole numbers, the control.
    const QString failed = TomekariApp::KeisanHunoText();
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = CASE HiyoID WHEN 2 THEN 2000.25 WHEN 3 THEN 3000 ELSE 0 END"));
    YosanModule::SetYosan(2024, 5, 1, 0);
    execBook(QStringLiteral("UPDATE Yosan SET Yosangaku = 1000.5"));
    YosanModule::SetYosan(2024, 5, 3, 300);
    Platform::recordedMessages().clear();
    QList<QStringList> month, year;
    ASSERT_TRUE(GekkeiViewsData::BuildYosan(2024, 5, month));
    ASSERT_TRUE(NenkeiData::BuildYosan(2024, year));
    const qint64 detail = YosanModule::LookupHiyoYosan(1, 2024, 5).number;
    EXPECT_EQ(totalBoxes(), 1);
    const auto budget = [](const QList<QStringList> &rows, int idColumn, const QString &id, int column) {
        for (const QStringList &r : rows)
            if (r.value(idColumn) == id)
                return r.value(column);
        return QStringLiteral("(no row %1)").arg(id);
    };
    const int may = 5 + 4;
    EXPECT_EQ(budget(month, 1, QStringLiteral("1"), 5), failed);
    EXPECT_EQ(budget(month, 1, QStringLiteral("2"), 5), failed);
    EXPECT_EQ(budget(month, 1, QStringLiteral("3"), 5), QStringLiteral("300"));
    EXPECT_EQ(month.last()[5], failed); // the total
    EXPECT_EQ(budget(year, 2, QStringLiteral("1"), may), failed);
    EXPECT_EQ(budget(year, 2, QStringLiteral("2"), may), failed);
    EXPECT_EQ(budget(year, 2, QStringLiteral("3"), may), QStringLiteral("300"));
    EXPECT_EQ(budget(year, 2, QStringLiteral("3"), 17), QStringLiteral("33,300"));
    EXPECT_TRUE(TomekariApp::IsKeisanHuno(detail));
    EXPECT_EQ(YosanModule::LookupHiyoYosan(3, 2024, 13).number, 33'300);
}

TEST_F(ReportTotalsTest, SumsTheBookCannotFormLeaveTheirPageEmptyAndAreSaidOnce)
{
    // 9,300 expenses of one item on one day: the database cannot sum the
    // item, so no page shows a figure of it, and each window says so once.
    addLimitExpenses(9300, 1, 1);
    Platform::recordedMessages().clear();
    const struct {
        const char *view;
        std::function<void()> open;
        std::function<int()> rows;
        int left; // the yearly table keeps its heading
    } cases[] = {
        {"weekly", [] { MainOpeners::openers().openSyu(); },
         [] { return front<SyuKeiWindow>()->LBNikkei->ListCount(); }, 0},
        {"monthly", [] { MainOpeners::openers().openTuki(0); },
         [] { return front<GekkeiWindow>()->ItemsListBox->ListCount(); }, 0},
        {"comparison", [] { MainOpeners::openers().openTuki(1); },
         [] { return front<GekkeiWindow>()->HikakuListBox->ListCount(); }, 0},
        {"budget", [] { MainOpeners::openers().openTuki(2); },
         [] { return front<GekkeiWindow>()->YosanLB->ListCount(); }, 0},
        {"yearly", [] { MainOpeners::openers().openNen(); },
         [] { return front<NenkeiWindow>()->NListBox->ListCount(); }, 1},
    };
    for (const auto &c : cases) {
        c.open();
        EXPECT_EQ(c.rows(), c.left) << c.view;
        EXPECT_EQ(totalBoxes(), 1) << c.view;
    }
}

} // namespace

// Sums the database stops forming part-way through its rows (SUM's overflow
// met at a later group, a damaged page): the page behaves as when the
// statement itself fails, said once, never with the figures read before the
// break; a balance reads exactly where the accounts form it and 計算不能
// where they cannot.
#include <QCoreApplication>
#include <functional>
#include <limits>

#include "ReportsFixture.h"
#include "platform/Messages.h"
#include "support/BrokenRead.h"
#include "ui/reports/GekkeiViewsData.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiData.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"

namespace {

constexpr qint64 kLimit = TomekariApp::MaxKingaku;

class ReportSumsBrokeOffTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        DateModule::NowPagedate = DateValue(2024, 3, 1);
        Platform::recordedMessages().clear();
    }
    static void closeReports()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // n amounts at the limit, as a text.
    // Nothing where the figure passes the range (the failing book's cases
    // expect no figure).
    static QString limits(qint64 n, qint64 less = 0)
    {
        __extension__ const __int128 v = static_cast<__int128>(n) * kLimit - less;
        return v > std::numeric_limits<qint64>::max() ? QString() : App.AddCommas(qint64(v));
    }
    static NenkeiWindow *yearly(qint64 year)
    {
        NenkeiWindow::OpenNenkei(year);
        return front<NenkeiWindow>();
    }
};

TEST_F(ReportSumsBrokeOffTest, IncomesTheBookCannotSumLeaveEveryPageAsFailedAndSayItOnce)
{
    // One expense of 100 and n incomes at the limit on Friday 1 March 2024:
    // 9,224 of them are beyond what SQLite's SUM forms, and it says so only
    // when it steps to the income group, after the expense's; 9,000 fit.
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 1000"));
    const int march = 5 + 2;
    for (const qint64 n : {qint64(9224), qint64(9000)}) {
        const bool fail = n == 9224;
        execBook(QStringLiteral("DELETE FROM VededData"));
        addEntry("20240301", 4, 1, 100, 1, 1, QStringLiteral("昼"));
        bulkEntries(n, 20240301, 1, 1, 3, 1, kLimit, QStringLiteral("給料"));
        Platform::recordedMessages().clear();
        const struct {
            const char *view;
            std::function<int()> open; // the rows the page lists
            std::function<QString()> figure;
            QString fits; // the figure when the sums are formed
        } cases[] = {
            {"yearly income", [] { return yearly(2024)->NListBox->ListCount(); },
             [] { return cell(front<NenkeiWindow>()->NListBox, 4, QStringLiteral("収入計"), march); }, limits(n)},
            {"yearly balance", [] { return yearly(2024)->NListBox->ListCount(); },
             [] { return cell(front<NenkeiWindow>()->NListBox, 4, QStringLiteral("残高"), march); }, limits(n, 100)},
            {"monthly income",
             [] {
                 MainOpeners::openers().openTuki(0);
                 return front<GekkeiWindow>()->ItemsListBox->ListCount();
             },
             [] { return front<GekkeiWindow>()->keiListBox->Cell(0, 1); }, limits(n)},
            {"compared income",
             [] {
                 MainOpeners::openers().openTuki(1);
                 return front<GekkeiWindow>()->HikakuListBox->ListCount();
             },
             [] { return cell(front<GekkeiWindow>()->HikakuListBox, 4, QStringLiteral("　収入計"), 5); }, limits(n)},
            {"budget spent",
             [] {
                 MainOpeners::openers().openTuki(2);
                 return front<GekkeiWindow>()->YosanLB->ListCount();
             },
             [] { return cell(front<GekkeiWindow>()->YosanLB, 4, QStringLiteral("合計"), 6); }, QStringLiteral("100")},
            {"weekly balance",
             [] {
                 MainOpeners::openers().openSyu();
                 return front<SyuKeiWindow>()->LBNikkei->ListCount();
             },
             [] { return cell(front<SyuKeiWindow>()->LBNikkei, 2, QStringLiteral("繰り越し"), 9); }, limits(n, 100)},
        };
        for (const auto &c : cases) {
            const int rows = c.open();
            if (fail) {
                // As a statement that fails: the yearly table keeps its
                // heading, the other pages list nothing.
                EXPECT_EQ(rows, QString::fromLatin1(c.view).startsWith(QLatin1String("yearly")) ? 1 : 0) << c.view;
                if (QString::fromLatin1(c.view) == QLatin1String("monthly income"))
                    EXPECT_EQ(c.figure(), QString()) << c.view;
            } else {
                EXPECT_EQ(c.figure(), c.fits) << c.view;
            }
            EXPECT_EQ(totalBoxes(), fail ? 1 : 0) << c.view << " " << n;
            closeReports();
        }
    }
}

TEST_F(ReportSumsBrokeOffTest, BalancesReadAsTheAccountsFormThem)
{
    // 8,000 incomes at the limit each to 財布 and to ○○銀行 and 8,000 card
    // expenses at the limit in the week of 1 March 2024: the accounts hold
    // 7,999,999,999,999,992,000 between them.
    const QString failed = TomekariApp::KeisanHunoText();
    const QString balance = limits(8000);
    const int march = 5 + 2;
    const struct {
        const char *book;
        qint64 bankDay, bankItem; // the day and income item of the incomes to the bank
        bool summed;              // the database forms the month's item sums
    } books[] = {
        // One item over two days: its month is beyond SUM, which says so
        // after the expense's group. The yearly page has no sums, as when the
        // statement fails; the year after starts from the balance exactly.
        // Each day's sum fits, so the week reads exactly.
        {"one income item", 20240302, 1, false},
        // An item each on one day: the items' sums fit, the day's and the
        // month's class totals do not, while the balance does.
        {"two income items", 20240301, 2, true},
    };
    for (const auto &b : books) {
        execBook(QStringLiteral("DELETE FROM VededData"));
        bulkEntries(8000, 20240301, 1, 1, 3, 1, kLimit, QStringLiteral("給料"));
        bulkEntries(8000, b.bankDay, 1, 2, 3, b.bankItem, kLimit, QStringLiteral("給料"));
        bulkEntries(8000, 20240302, 4, 1, 2, 1, kLimit, QStringLiteral("カード"));
        bool read = false;
        ASSERT_EQ(App.AddCommas(App.GetAllZandaka(DateValue(2024, 12, 31), false, &read)), balance) << b.book;
        ASSERT_TRUE(read);
        Platform::recordedMessages().clear();

        const Kit::ListBox *lb = yearly(2024)->NListBox;
        if (b.summed) {
            EXPECT_EQ(cell(lb, 4, QStringLiteral("収入計"), march), failed) << b.book;
            EXPECT_EQ(cell(lb, 4, QStringLiteral("残高"), march), balance) << b.book;
            EXPECT_EQ(cell(lb, 4, QStringLiteral("残高"), 16), balance) << b.book;
            EXPECT_EQ(cell(lb, 4, QStringLiteral("残高"), 17), balance) << b.book;
        } else {
            EXPECT_EQ(lb->ListCount(), 1) << b.book;
        }
        EXPECT_EQ(totalBoxes(), 1) << b.book;
        closeReports();

        lb = yearly(2025)->NListBox;
        EXPECT_EQ(cell(lb, 4, QStringLiteral("残高"), 5), balance) << b.book;
        EXPECT_EQ(cell(lb, 4, QStringLiteral("残高"), 17), balance) << b.book;
        EXPECT_EQ(totalBoxes(), 0) << b.book;
        closeReports();

        MainOpeners::openers().openSyu();
        lb = front<SyuKeiWindow>()->LBNikkei;
        EXPECT_EQ(cell(lb, 2, QStringLiteral("繰り越し"), 9), balance) << b.book;
        EXPECT_EQ(cell(lb, 2, QStringLiteral("繰り越し"), 10), QStringLiteral("+") + balance) << b.book;
        // The week's income total of two incomes beyond the range fails.
        EXPECT_EQ(totalBoxes(), 1) << b.book;
        closeReports();
    }
}

TEST_F(ReportSumsBrokeOffTest, YearlyBalanceRowOfAYearWhoseOpeningCannotBeFormedReadsAsFailed)
{
    // 9,300 expenses at the limit from 財布 in December 2026: no balance
    // before 2027 can be formed, while 2027's own sums are empty.
    bulkEntries(9300, 20261215, 4, 1, 1, 1, kLimit, QStringLiteral("昼"));
    Platform::recordedMessages().clear();
    const Kit::ListBox *lb = yearly(2027)->NListBox;
    int row = -1;
    for (int r = 0; r < lb->ListCount(); ++r)
        if (lb->Cell(r, 4) == QStringLiteral("残高"))
            row = r;
    ASSERT_GE(row, 0) << "the balance row is shown";
    for (int c = 5; c <= 17; ++c)
        EXPECT_EQ(lb->Cell(row, c), TomekariApp::KeisanHunoText()) << c;
    EXPECT_EQ(totalBoxes(), 1);
    closeReports();

    // The weekly carry-over of a week of 2027 the same: every day reads
    // 計算不能 (the row was left out), the week's own change is formed.
    DateModule::NowPagedate = DateValue(2027, 1, 6);
    MainOpeners::openers().openSyu();
    const Kit::ListBox *week = front<SyuKeiWindow>()->LBNikkei;
    for (int c = 3; c <= 9; ++c)
        EXPECT_EQ(cell(week, 2, QStringLiteral("繰り越し"), c), TomekariApp::KeisanHunoText()) << c;
    EXPECT_NE(cell(week, 2, QStringLiteral("繰り越し"), 10), TomekariApp::KeisanHunoText());
    EXPECT_EQ(totalBoxes(), 1);
}

TEST_F(ReportSumsBrokeOffTest, BudgetsReadPartWayAreNotListed)
{
    // Own budgets of 1,000 for 100 items in every month of 2024, over more
    // than three pages: a page damaged in the middle breaks the read off in
    // the middle of the year.
    execBook(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < 1200) "
                            "INSERT INTO Yosan (Nen, Getu, HiyoID, Yosangaku) SELECT 2024, 1 + i / 100, 1 + i % 100, "
                            "1000 FROM k"));
    QList<QStringList> rows;
    ASSERT_TRUE(NenkeiData::BuildYosan(2024, rows));
    ASSERT_EQ(rows.value(1).value(16), QStringLiteral("1,000")); // December's own budget
    ASSERT_TRUE(BrokenRead::DamageMiddle(operationDB::VededDB, QStringLiteral("Yosan")));
    Platform::recordedMessages().clear();
    EXPECT_FALSE(NenkeiData::BuildYosan(2024, rows));
    EXPECT_EQ(rows.size(), 1); // the heading alone
    QCoreApplication::processEvents();
    EXPECT_EQ(shownMessages(), QStringList{HanyoMessageModule::ReadBrokeOffMessage()});

    // The monthly budget view: a month on the damaged page lists nothing and
    // says so once (the read box when it broke off after its first row), any
    // other month lists its own budgets whole.
    int partWay = 0;
    for (qint64 month = 1; month <= 12; ++month) {
        Platform::recordedMessages().clear();
        if (GekkeiViewsData::BuildYosan(2024, month, rows)) {
            for (const QStringList &r : rows)
                if (r[0] == QStringLiteral("4"))
                    EXPECT_EQ(r[5], QStringLiteral("1,000")) << month << " " << r[4].toStdString();
            continue;
        }
        EXPECT_TRUE(rows.isEmpty()) << month;
        QCoreApplication::processEvents();
        EXPECT_EQ(shownMessages().size(), 1) << month;
        partWay += shownMessages() == QStringList{HanyoMessageModule::ReadBrokeOffMessage()} ? 1 : 0;
    }
    EXPECT_EQ(partWay, 1);
}

} // namespace

namespace {

TEST_F(ReportSumsBrokeOffTest, AYearWhoseSumsFailedKeepsItsHeadingAtTheHeightOfAWholeTablesRow)
{
    // The heading of a table that lists nothing else used to fill the whole
    // window.
    const int whole = yearly(2025)->NListBox->DefaultRowHeight();
    closeReports();
    bulkEntries(9224, 20240301, 1, 1, 3, 1, kLimit, QStringLiteral("給料"));
    Platform::recordedMessages().clear();
    const Kit::ListBox *lb = yearly(2024)->NListBox;
    ASSERT_EQ(lb->ListCount(), 1);
    // The row of a table of every item at most, never the window's height.
    EXPECT_GT(lb->DefaultRowHeight(), 0);
    EXPECT_LE(lb->DefaultRowHeight(), whole);
    EXPECT_LE(lb->height(), whole + 4);
    EXPECT_EQ(totalBoxes(), 1);
}

} // namespace

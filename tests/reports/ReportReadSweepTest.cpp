// The reports and the budget edit with each read of the book failing once in
// turn: a page lists the intact run's cells or none, said once; the budget
// edit stores the intact run's budget or nothing, said once.
#include <QCoreApplication>
#include <QDialog>
#include <QMouseEvent>
#include <memory>

#include "ReportsFixture.h"
#include "core/GaikaSwitch.h"
#include "support/BudgetRows.h"
#include "support/HeldCommit.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

// The shown window of the kind, if any.
template <class W> W *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<W *>(w); r && r->isVisible())
            return r;
    return nullptr;
}

void closeReports()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != MainWindow::current())
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A press and release of the left button on the cell, as the mouse gives
// them to the list.
void pressCell(Kit::ListBox *lb, int row, int column)
{
    lb->scrollTo(lb->model()->index(row, column));
    const QPointF at = lb->cellRect(row, column).center();
    QWidget *port = lb->viewport();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

class ReportReadSweepTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        // A small chart keeps every page's reads in the tens.
        showItems(2, 1);
        DateModule::NowPagedate = DateValue(2024, 5, 15);
        addEntry("20240512", 4, 1, 300, 1, 1, "昼");
        addEntry("20240513", 4, 2, 1200, 2, 1, "電気");
        addEntry("20240514", 1, 1, 5000, 3, 1, "給料");
        execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 5, 1, 1500)"));
        Platform::recordedMessages().clear();
    }
    template <class W> static W *shown() { return shownWindow<W>(); }
    // A page's command. Its first result is the intact run's (the sweep
    // runs it first): a page whose balance or budget could not be read lists
    // that figure as 計算不能 and every other cell as intact, said once.
    static ReadSweep::Command page(std::function<void()> open, std::function<QString()> listed)
    {
        ReadSweep::Command c;
        auto intact = std::make_shared<QString>();
        // A prepare that met the failed read says that read's reason, never
        // the parameters it did not come to know.
        c.run = [open = std::move(open)] {
            open();
            QCoreApplication::processEvents();
            for (const Platform::MessageRecord &m : Platform::recordedMessages())
                EXPECT_FALSE(m.message.contains(QStringLiteral("Parameter count"))) << m.message.toStdString();
        };
        c.result = ReadSweep::keepingIntact(std::move(listed), intact);
        c.tearDown = closeReports;
        c.nothing = [] { return QString(); };
        c.alsoSound = [intact](const QString &result, const QStringList &boxes) {
            return boxes.size() == 1 && result != *intact && cellsOrUncounted(result, *intact);
        };
        return c;
    }
};

TEST_F(ReportReadSweepTest, EachReportListsItsCellsOrNothingSaidOnce)
{
    const struct {
        const char *report;
        ReadSweep::Command command;
    } cases[] = {
        {"weekly", page([] { MainOpeners::openers().openSyu(); },
                        [] {
                            const SyuKeiWindow *w = shown<SyuKeiWindow>();
                            return w ? listedCells(w->LBNikkei) : QString();
                        })},
        {"monthly", page([] { MainOpeners::openers().openTuki(0); },
                         [] {
                             const GekkeiWindow *w = shown<GekkeiWindow>();
                             if (!w)
                                 return QString();
                             const QString items = listedCells(w->ItemsListBox),
                                           contents = listedCells(w->ContentsListBox);
                             return contents.isEmpty() ? items : items + QStringLiteral("\n") + contents;
                         })},
        {"monthly comparison", page([] { MainOpeners::openers().openTuki(1); },
                                    [] {
                                        const GekkeiWindow *w = shown<GekkeiWindow>();
                                        return w ? listedCells(w->HikakuListBox) : QString();
                                    })},
        {"monthly budget", page([] { MainOpeners::openers().openTuki(2); },
                                [] {
                                    const GekkeiWindow *w = shown<GekkeiWindow>();
                                    return w ? listedCells(w->YosanLB) : QString();
                                })},
        {"yearly", page([] { NenkeiWindow::OpenNenkei(2024); },
                        [] {
                            const NenkeiWindow *w = shown<NenkeiWindow>();
                            return w ? listedCells(w->NListBox, 1) : QString();
                        })},
        {"yearly budget", page([] { MainOpeners::openers().openNenYosan(2024); },
                               [] {
                                   const NenkeiWindow *w = shown<NenkeiWindow>();
                                   return w ? listedCells(w->NYosanLB, 1) : QString();
                               })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c.command, &s));
        EXPECT_GT(s.nothingRuns, 0);
    }
}

// A budget cell clicked as the user clicks it: the first press picks the
// cell (and shows what a second press does), the second, the command, opens
// the amount dialog, answered with amount. Its result is the book's budgets:
// the intact run's, or nothing said once, or the intact run's with the page
// that could not be read again said after them in one box.
ReadSweep::Command budgetCell(std::function<void()> open, std::function<Kit::ListBox *()> list,
                              std::function<int(const Kit::ListBox *)> row, int column, const QString &amount,
                              const QString &failureWords, const QString &page)
{
    ReadSweep::Command c;
    auto at = std::make_shared<int>(-1);
    c.setUp = [open = std::move(open), list, row = std::move(row), column, amount, at] {
        open();
        Kit::ListBox *lb = list();
        ASSERT_NE(lb, nullptr);
        *at = row(lb);
        ASSERT_GE(*at, 0);
        pressCell(lb, *at, column);
        Kit::Script::begin();
        Kit::Script::push(Kit::Script::typeAndPress(amount, QStringLiteral("OK")));
    };
    c.run = [list, column, at] {
        Kit::ListBox *lb = list();
        ASSERT_NE(lb, nullptr);
        pressCell(lb, *at, column);
        QCoreApplication::processEvents();
    };
    auto intact = std::make_shared<QString>();
    c.nothing = budgetRows;
    c.result = ReadSweep::keepingIntact(budgetRows, intact);
    c.tearDown = [] {
        Kit::Script::end();
        closeReports();
    };
    c.failureWords = failureWords;
    c.alsoSound = [intact, page](const QString &result, const QStringList &boxes) {
        return result == *intact && boxes.size() == 1 &&
               boxes.first().contains(QStringLiteral("ただし、") + page + QStringLiteral("を表示できませんでした。"));
    };
    return c;
}

// The row of the list whose kind (column kindColumn) is kind and, for an
// item's row, whose ID (the column after it) is id.
std::function<int(const Kit::ListBox *)> rowOf(int kindColumn, const QString &kind, qint64 id = -1)
{
    return [=](const Kit::ListBox *lb) {
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, kindColumn) == kind && (id < 0 || lb->Cell(r, kindColumn + 1).toLongLong() == id))
                return r;
        return -1;
    };
}

// 食費 at 200 in each month of 2024.
QString yearOf200()
{
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << QStringLiteral("2024/%1 1: 200").arg(m);
    return months.join(u'\n');
}

Kit::ListBox *monthlyBudgets()
{
    GekkeiWindow *w = shownWindow<GekkeiWindow>();
    return w ? w->YosanLB : nullptr;
}

Kit::ListBox *yearlyBudgets()
{
    NenkeiWindow *w = shownWindow<NenkeiWindow>();
    return w ? w->NYosanLB : nullptr;
}

// The budget cells of the monthly budget view and of the yearly budget page:
// an item's month (May 2024, column 9 of the year from January) and its year
// (the yearly page's total column) set through the amount dialog store the
// intact run's budget or nothing, said once.
TEST_F(ReportReadSweepTest, TheBudgetEditStoresTheIntactBudgetOrNothingSaidOnce)
{
    const auto openMonthly = [] { MainOpeners::openers().openTuki(2); };
    const auto openYearly = [] { MainOpeners::openers().openNenYosan(2024); };
    const struct {
        const char *cell;
        ReadSweep::Command command;
        QString stored;
    } cases[] = {
        {"the monthly view's item",
         budgetCell(openMonthly, monthlyBudgets, rowOf(0, "4", 1), 5, "2400", "予算", "月間予算"), "2024/5 1: 2400"},
        {"the yearly page's month",
         budgetCell(openYearly, yearlyBudgets, rowOf(1, "4", 1), 9, "2400", "予算", "年間予算"), "2024/5 1: 2400"},
        // A year's amount is spread over its twelve months.
        {"the yearly page's year",
         budgetCell(openYearly, yearlyBudgets, rowOf(1, "4", 1), 17, "2400", "予算", "年間予算"), yearOf200()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c.command, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult, c.stored);
        EXPECT_TRUE(HeldCommit::Sweep(c.command));
    }
    Kit::Script::begin();
}

// The total row's cell of the monthly budget view and of the yearly budget
// page, each pressed to spread 4,000 over the month's budgeted items.
struct TotalCell {
    const char *cell;
    ReadSweep::Command command;
};

std::vector<TotalCell> totalCells()
{
    return {
        {"the monthly view's total", budgetCell([] { MainOpeners::openers().openTuki(2); }, monthlyBudgets,
                                                rowOf(0, "6"), 5, "4000", "予算を配分できませんでした。", "月間予算")},
        {"the yearly page's total", budgetCell([] { MainOpeners::openers().openNenYosan(2024); }, yearlyBudgets,
                                               rowOf(1, "6"), 9, "4000", "予算を配分できませんでした。", "年間予算")},
    };
}

// The re-split of a month's total over its budgeted items (the total row's
// cell of the monthly budget view and of the yearly budget page): every
// share stored or none, said once.
TEST_F(ReportReadSweepTest, TheResplitStoresEveryShareOrNoneSaidOnce)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 500 WHERE HiyoID = 2"));
    const std::vector<TotalCell> cases = totalCells();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c.command, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult, QStringLiteral("2024/5 1: 3000\n2024/5 2: 1000"));
        EXPECT_TRUE(HeldCommit::Sweep(c.command));
    }
    Kit::Script::begin();
}

} // namespace

namespace {

// The spread of a month's total with the disk giving out part-way through it
// (every read from the Nth on failing): every share stored or none, and one
// box, with the reason, however many of the reads after it fail.
TEST_F(ReportReadSweepTest, TheSpreadSaysOneBoxWhenTheDiskGivesOutPartWay)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 500 WHERE HiyoID = 2"));
    const std::vector<TotalCell> cases = totalCells();
    for (auto c : cases) {
        SCOPED_TRACE(c.cell);
        c.command.failFromThenOn = true;
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c.command, &s));
        EXPECT_GT(s.nothingRuns, 0);
    }
    Kit::Script::begin();
}

} // namespace

namespace {

// The monthly budget view and the yearly budget page left open across this
// copy's own switch of the sub-unit mode: a total spreads over the budgets
// as the book now holds them, never refused as changed elsewhere.
TEST_F(ReportReadSweepTest, TheSpreadAfterThisCopysSubUnitSwitchSpreadsTheBookAsItNowIs)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 500 WHERE HiyoID = 2"));
    const std::vector<TotalCell> cases = totalCells();
    const QString before = budgetRows();
    for (const auto &k : cases) {
        SCOPED_TRACE(k.cell);
        ReadSweep::Command c = k.command;
        c.setUp();
        ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
        ASSERT_TRUE(App.Gaika);
        Platform::recordedMessages().clear();
        c.run();
        for (const QString &m : ShownBoxes::thisTurn())
            EXPECT_FALSE(m.contains(QStringLiteral("ほかで"))) << m.toStdString();
        EXPECT_EQ(budgetRows(), QStringLiteral("2024/5 1: 300000\n2024/5 2: 100000"));
        c.tearDown();
        // The next page starts from the book as it was.
        ASSERT_EQ(GaikaSwitch::Rescale().result, GaikaSwitch::Result::Done);
        execBook(QStringLiteral("DELETE FROM Yosan"));
        execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 5, 1, 1500)"));
        ASSERT_EQ(budgetRows(), before);
    }
    Kit::Script::begin();
}

} // namespace

// The clears of the individual budgets (the yearly budget page's and the
// month's) with each of their reads failing once in turn, and with their
// commit held off by another program reading the book: the budgets and the
// list shown are the intact run's, or as they were, said in one box that
// names the clear and gives the failed read's own reason.
#include <QCoreApplication>
#include <memory>

#include "ReportsFixture.h"
#include "support/BudgetRows.h"
#include "support/HeldCommit.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"

namespace {

class BudgetClearSweepTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        reportFrames();
        showItems(2, 1);
        DateModule::NowPagedate = DateValue(2024, 5, 15);
        execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 5, 1, 1500), (2024, 5, 2, 800), "
                                "(2024, 6, 2, 700), (2025, 2, 1, 300), (2023, 5, 1, 900)"));
        Platform::recordedMessages().clear();
    }
    void TearDown() override
    {
        App.SimeTuki = 12;
        Platform::scriptedQuestionAnswers().clear();
        ReportsTest::TearDown();
    }
    static void closeReports()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class W> static W *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<W *>(w); r && r->isVisible())
                return r;
        return nullptr;
    }
    // The clear of the page that open shows: the book's budgets and the
    // page's cells are its result. A box that says a prepare's parameter
    // count instead of the read that failed is noted in *parameterBoxes.
    static ReadSweep::Command clear(std::function<void()> open, std::function<void()> press,
                                    std::function<QString()> listed, std::shared_ptr<QStringList> parameterBoxes)
    {
        ReadSweep::Command c;
        c.setUp = [open] {
            open();
            Platform::scriptedQuestionAnswers().clear();
            Platform::scriptedQuestionAnswers() << 1;
        };
        c.run = [press, parameterBoxes] {
            press();
            QCoreApplication::processEvents();
            for (const Platform::MessageRecord &m : Platform::recordedMessages())
                if (m.message.contains(QStringLiteral("Parameter count")))
                    *parameterBoxes << m.message;
        };
        c.result = [listed] { return budgetRows() + QStringLiteral("\n--\n") + listed(); };
        c.tearDown = [] {
            closeReports();
            Platform::scriptedQuestionAnswers().clear();
        };
        c.failureWords = QStringLiteral("個別設定された予算を削除できませんでした。");
        return c;
    }
};

TEST_F(BudgetClearSweepTest, EachClearIsWholeOrNothingSaidOnce)
{
    auto parameterBoxes = std::make_shared<QStringList>();
    const auto yearly = [] { return listedCells(shown<NenkeiWindow>() ? shown<NenkeiWindow>()->NYosanLB : nullptr); };
    const auto monthly = [] { return listedCells(shown<GekkeiWindow>() ? shown<GekkeiWindow>()->YosanLB : nullptr); };
    const struct {
        const char *name;
        qint64 simeTuki;
        ReadSweep::Command command;
    } cases[] = {
        // The year of January to December: one delete of the year's rows.
        {"yearly, calendar year", 12,
         clear([] { NenkeiWindow::OpenYosan(2024); }, [] { shown<NenkeiWindow>()->PBDelYosan_Action(); }, yearly,
               parameterBoxes)},
        // April to March: twelve deletes, one a month.
        {"yearly, April to March", 3,
         clear([] { NenkeiWindow::OpenYosan(2024); }, [] { shown<NenkeiWindow>()->PBDelYosan_Action(); }, yearly,
               parameterBoxes)},
        {"monthly", 12,
         clear([] { MainOpeners::openers().openTuki(2); }, [] { shown<GekkeiWindow>()->PBDelYosan_Action(); }, monthly,
               parameterBoxes)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        App.SimeTuki = c.simeTuki;
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c.command, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(s.intactBoxes.last().endsWith(QStringLiteral("件削除しました。")))
            << s.intactBoxes.join(u'|').toStdString();
        EXPECT_EQ(*parameterBoxes, QStringList());
        parameterBoxes->clear();
        EXPECT_TRUE(HeldCommit::Sweep(c.command));
    }
}

} // namespace

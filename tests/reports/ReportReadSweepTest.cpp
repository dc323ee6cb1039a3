// The reports and the budget edit with each read of the book failing once in
// turn: a page lists the intact run's cells or none, said once; the budget
// edit stores the intact run's budget or nothing, said once.
#include <QCoreApplication>
#include <QDialog>
#include <memory>

#include "ReportsFixture.h"
#include "support/HeldCommit.h"
#include "support/ListedCells.h"
#include "support/ReadSweep.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/reports/GekkeiWindow.h"
#include "ui/reports/NenkeiWindow.h"
#include "ui/reports/SyuKeiWindow.h"
#include "ui/reports/budgets/YosanModule.h"

namespace {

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
    static void closeReports()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != MainWindow::current())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The shown window of the kind, if any.
    template <class W> static W *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<W *>(w); r && r->isVisible())
                return r;
        return nullptr;
    }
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
        c.result = [listed = std::move(listed), intact] {
            const QString r = listed();
            if (intact->isEmpty())
                *intact = r;
            return r;
        };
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

TEST_F(ReportReadSweepTest, TheBudgetEditStoresTheIntactBudgetOrNothingSaidOnce)
{
    for (const qint64 month : {qint64(5), qint64(13)}) {
        SCOPED_TRACE(month);
        ReadSweep::Command c;
        c.setUp = [] {
            Kit::Script::begin();
            Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("2400"), QStringLiteral("OK")));
        };
        c.run = [month] { YosanModule::HensyuYosan(2024, month, 1); };
        c.result = [] {
            QStringList rows;
            QSqlQuery q(operationDB::VededDB);
            q.exec(QStringLiteral("SELECT Nen, Getu, HiyoID, Yosangaku FROM Yosan ORDER BY Nen, Getu, HiyoID"));
            while (q.next())
                rows << QStringLiteral("%1/%2 %3: %4")
                            .arg(q.value(0).toLongLong())
                            .arg(q.value(1).toLongLong())
                            .arg(q.value(2).toLongLong())
                            .arg(q.value(3).toLongLong());
            return rows.join(u'\n');
        };
        c.tearDown = [] { Kit::Script::end(); };
        c.failureWords = QStringLiteral("予算");
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
    Kit::Script::begin();
}

// The re-split of a month's total over its budgeted items (the total row's
// edit on the yearly budget page): every share stored or none, said once.
TEST_F(ReportReadSweepTest, TheResplitStoresEveryShareOrNoneSaidOnce)
{
    execBook(QStringLiteral("UPDATE Hiyo SET Yosan = 500 WHERE HiyoID = 2"));
    ReadSweep::Command c;
    c.run = [] { YosanModule::SetTukiAnbunYosan(2024, 5, 4000, 2000); };
    c.result = [] {
        QStringList rows;
        QSqlQuery q(operationDB::VededDB);
        q.exec(QStringLiteral("SELECT Nen, Getu, HiyoID, Yosangaku FROM Yosan ORDER BY Nen, Getu, HiyoID"));
        while (q.next())
            rows << QStringLiteral("%1/%2 %3: %4")
                        .arg(q.value(0).toLongLong())
                        .arg(q.value(1).toLongLong())
                        .arg(q.value(2).toLongLong())
                        .arg(q.value(3).toLongLong());
        return rows.join(u'\n');
    };
    c.failureWords = QStringLiteral("予算を配分できませんでした。");
    ReadSweep::Summary s;
    EXPECT_TRUE(ReadSweep::Sweep(c, &s));
    EXPECT_GT(s.nothingRuns, 0);
    EXPECT_EQ(s.intactResult, QStringLiteral("2024/5 1: 3000\n2024/5 2: 1000"));
    EXPECT_TRUE(HeldCommit::Sweep(c));
}

} // namespace

// The per-item detail's budget label pressed as the user presses it, with
// each read of the book failing once in turn and with its commit held off:
// the month's or the year's budget set through the amount dialog is stored as
// the intact run stores it, or nothing is, said once.
#include <memory>

#include "main/MainWindowFixture.h"
#include "support/BudgetRows.h"
#include "support/HeldCommit.h"
#include "support/PressedLabel.h"
#include "support/ReadSweep.h"
#include "ui/kit/LabelButton.h"
#include "ui/kit/ModalAnswers.h"
#include "ui/search/KamokuTukiWindow.h"
#include "ui/search/SearchInstall.h"

namespace {

class BudgetLabelSweepTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        App.SimeTuki = 12;
        App.SimeBi = 0;
        App.SimeDoniti = 0;
        SearchInstall::install();
        addEntry(QStringLiteral("20240502"), 4, 1, 1200, 1, 1, QStringLiteral("昼食"));
        execBook(QStringLiteral("INSERT INTO Yosan VALUES (2024, 5, 1, 1500)"));
    }
    void TearDown() override
    {
        closeDetails();
        Kit::Script::begin();
        MainWindowTest::TearDown();
    }
    static void closeDetails()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<KamokuTukiWindow *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static KamokuTukiWindow *detail()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *x = qobject_cast<KamokuTukiWindow *>(w); x && x->isVisible())
                return x;
        return nullptr;
    }
};

TEST_F(BudgetLabelSweepTest, TheBudgetLabelStoresTheIntactBudgetOrNothingSaidOnce)
{
    // A year's amount is spread over its twelve months.
    QStringList year;
    for (int m = 1; m <= 12; ++m)
        year << QStringLiteral("2024/%1 1: 200").arg(m);
    const struct {
        qint64 month;
        QString stored;
    } cases[] = {{5, QStringLiteral("2024/5 1: 2400")}, {13, year.join(u'\n')}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.month);
        ReadSweep::Command c;
        c.setUp = [month = k.month] {
            // 食費 of the month or of the year, as the monthly or yearly
            // report's item cell opens it.
            auto *w = new KamokuTukiWindow();
            w->KTKanjo = 4;
            w->KTKamoku = 1;
            w->KTNen = 2024;
            w->KTTuki = month;
            w->SakuseiNentuki();
            Kit::Script::begin();
            Kit::Script::push(Kit::Script::typeAndPress(QStringLiteral("2400"), QStringLiteral("OK")));
        };
        c.run = [] {
            KamokuTukiWindow *w = detail();
            ASSERT_NE(w, nullptr);
            pressLabel(w->LblYosan);
            QCoreApplication::processEvents();
        };
        c.nothing = budgetRows;
        auto intact = std::make_shared<QString>();
        c.result = ReadSweep::keepingIntact(budgetRows, intact);
        c.tearDown = [] {
            Kit::Script::end();
            closeDetails();
        };
        c.failureWords = QStringLiteral("予算");
        // The budget stored whose detail cannot be read again: said after
        // the budget's words.
        c.alsoSound = [intact](const QString &result, const QStringList &boxes) {
            return result == *intact && boxes.size() == 1 &&
                   boxes.first().contains(QStringLiteral("ただし、明細を表示できませんでした。"));
        };
        ReadSweep::Summary s;
        EXPECT_TRUE(ReadSweep::Sweep(c, &s));
        EXPECT_GT(s.nothingRuns, 0);
        EXPECT_EQ(s.intactResult, k.stored);
        EXPECT_TRUE(HeldCommit::Sweep(c));
    }
}

} // namespace

// The kept budget-ratio graph's axes and grid read on the window in both
// looks, measured from the drawn pixels of its view.
#include "graphs/GraphFixture.h"
#include "kept/KeptBudgetGraph.h"
#include "support/DrawnContrast.h"
#include "support/LookSwitch.h"

namespace {

QStringList budgetRow(const QString &name, qint64 budget, qint64 spent)
{
    return {QStringLiteral("4"),   QStringLiteral("1"),  QString(), QString(), name,
            App.AddCommas(budget), App.AddCommas(spent), QString(), QString()};
}

class KeptBudgetGraphLines : public GraphTest {};

} // namespace

TEST_F(KeptBudgetGraphLines, AxesAndGridReadOnTheWindowInBothLooks)
{
    for (const bool dark : {false, true}) {
        const LookSwitch look(dark);
        GraphWindow *w = newWindow();
        // One item over its budget, one under: the bars cross grid lines,
        // which read on the window around them.
        Kept::MakeBouGraphTukiYosan_bk(
            *w, 2024, 3,
            {budgetRow(QStringLiteral("食費"), 20000, 26000), budgetRow(QStringLiteral("本"), 16000, 4000)});
        const DrawnContrast::Drawn now(w);
        int drawn = 0;
        for (Kit::Element *e : DrawnContrast::shownLines(w)) {
            const double c = now.reads(e, {AppearanceModule::MainBackColor.rgb()});
            if (c < 0)
                continue;
            ++drawn;
            EXPECT_GE(c, 3.0) << e->name.toStdString() << "(" << e->index << ") " << (dark ? "dark" : "light");
        }
        EXPECT_GT(drawn, 7) << (dark ? "dark" : "light");
        w->close();
    }
}

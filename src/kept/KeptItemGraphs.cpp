// The kept item bar graphs over the live builders.
#include "kept/KeptItemGraphs.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/graphs/ItemBarGraphs.h"

namespace Kept {

// Draws the item bar graphs by handing a report source and a set of options to the ItemBarGraphs
// builders. The overloads that take a report window first turn it into a ReportGraphSource and
// then call the overload for sources. The one calculation done here is PieWholeDegrees_bk, which
// the month graph receives as a function pointer in its options.
void MakeBouGraphHikakuTuki_bk(GraphWindow &g, GekkeiWindow &source)
{
    MakeBouGraphHikakuTuki_bk(g, ReportGraphSources::fromGekkeiHikaku(source));
}

void MakeBouGraphHikakuTuki_bk(GraphWindow &g, const ReportGraphSource &source)
{
    ItemBarGraphs::MakeBouGraphHikakuTuki(g, source);
}

void MakeBouGraphTukiFromGekkei_bk(GraphWindow &g, qint64 year, qint64 month, GekkeiWindow &source)
{
    MakeBouGraphTukiFromGekkei_bk(g, year, month, ReportGraphSources::fromGekkeiItems(source));
}

void PieWholeDegrees_bk(qint64 *bp)
{
    qint64 total = 0;
    for (int t = 0; t < 22; ++t)
        total += bp[t];
    // Shares above zero with a sum not above zero have no proportion to
    // take; they stay the whole numbers they are.
    if (total <= 0) {
        bp[22] = 0;
        return;
    }
    std::array<double, 22> exact{};
    QList<double> remainders;
    qint64 whole = 0;
    for (int t = 0; t < 22; ++t) {
        if (bp[t] <= 0)
            continue;
        const double e = double(bp[t]) / double(total) * 360.0;
        bp[t] = qint64(std::trunc(e));
        exact[size_t(t)] = e - double(bp[t]);
        remainders.append(exact[size_t(t)]);
        whole += bp[t];
    }
    if (!remainders.isEmpty()) {
        bp[22] = 360 - whole;
        std::sort(remainders.begin(), remainders.end());
        // Negative shares make the total smaller, so the positive parts can exceed 360: 80, 40 and
        // -20 give 288 and 144. The leftover is then -72 and the loop does not run.
        for (qint64 k = 0; k <= bp[22] - 1 && !remainders.isEmpty(); ++k) {
            const double r = remainders.takeLast();
            for (int t = 0; t < 22; ++t) {
                // Exact comparison works because r is a copy of a value stored in this array.
                if (exact[size_t(t)] == r) {
                    ++bp[t];
                    break;
                }
            }
        }
    }
    bp[22] = 0;
}

void MakeBouGraphTukiFromGekkei_bk(GraphWindow &g, qint64 year, qint64 month, const ReportGraphSource &source)
{
    ItemBarGraphs::TukiOptions o;
    o.barTooltips = true;
    o.totalWithNegatives = true;
    o.symmetricNegativeAxis = true;
    o.centreWithUnit = true;
    o.zeroShareText = true;
    o.unitCaptionInset = true;
    o.wholeDegrees = PieWholeDegrees_bk;
    ItemBarGraphs::MakeBouGraphTukiFromGekkei(g, year, month, source, o);
}

void MakeBouGraphZenkamokuOfTheYear_bk(GraphWindow &g, const ReportGraphSource &source)
{
    ItemBarGraphs::ZenkamokuOptions o;
    o.roundHalfUp = true;
    o.sharesPerColumn = true;
    o.bandByShares = true;
    o.width = 990;
    o.bandOffset = 58;
    o.bandCaptionWidth = 0;
    ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(g, source, o);
}

void MakeBouGraphZenkamokuOfTheYear_bk(GraphWindow &g, const NenkeiWindow &source)
{
    MakeBouGraphZenkamokuOfTheYear_bk(g, ReportGraphSources::fromNenkei(source));
}

} // namespace Kept

// The kept item bar graphs over the live builders.
#include "kept/KeptItemGraphs.h"

#include "ui/graphs/ItemBarGraphs.h"

namespace Kept {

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

void MakeBouGraphTukiFromGekkei_bk(GraphWindow &g, qint64 year, qint64 month, const ReportGraphSource &source)
{
    ItemBarGraphs::TukiOptions o;
    o.barTooltips = true;
    o.totalWithNegatives = true;
    o.symmetricNegativeAxis = true;
    o.centreWithUnit = true;
    o.zeroShareText = true;
    o.unitCaptionInset = true;
    ItemBarGraphs::MakeBouGraphTukiFromGekkei(g, year, month, source, o);
}

void MakeBouGraphZenkamokuOfTheYear_bk(GraphWindow &g, const ReportGraphSource &source)
{
    ItemBarGraphs::ZenkamokuOptions o;
    o.roundHalfUp = true;
    o.sharesPerColumn = true;
    o.bandByShares = true;
    o.width = 990;
    ItemBarGraphs::MakeBouGraphZenkamokuOfTheYear(g, source, o);
}

void MakeBouGraphZenkamokuOfTheYear_bk(GraphWindow &g, const NenkeiWindow &source)
{
    MakeBouGraphZenkamokuOfTheYear_bk(g, ReportGraphSources::fromNenkei(source));
}

} // namespace Kept

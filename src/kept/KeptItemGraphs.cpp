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

} // namespace Kept

#pragma once
// The kept earlier item bar graphs of the report windows, as entry points of
// their own names over the live item-graph builders. Nothing in the
// application calls them.
#include "ui/graphs/ReportGraphSource.h"

class GekkeiWindow;
class GraphWindow;

namespace Kept {

// GraphWindow.MakeBouGraphHikakuTuki_bk: the expenses of the report's two
// accounting months item by item, with the pair of total bars. Each series
// is named by its own month and the zero line is marked only where it lies
// on a grid line, as the live comparison graph does; the palette of later
// graphs is never changed.
void MakeBouGraphHikakuTuki_bk(GraphWindow &g, GekkeiWindow &source);
void MakeBouGraphHikakuTuki_bk(GraphWindow &g, const ReportGraphSource &source);

} // namespace Kept

#pragma once
// The kept earlier item bar graphs of the report windows, as entry points of
// their own names over the live item-graph builders. Nothing in the
// application calls them.
#include "ui/graphs/ReportGraphSource.h"

class GekkeiWindow;
class GraphWindow;
class NenkeiWindow;

namespace Kept {

// GraphWindow.MakeBouGraphHikakuTuki_bk: the expenses of the report's two
// accounting months item by item, with the pair of total bars. Each series
// is named by its own month and the zero line is marked only where it lies
// on a grid line, as the live comparison graph does; the palette of later
// graphs is never changed.
void MakeBouGraphHikakuTuki_bk(GraphWindow &g, GekkeiWindow &source);
void MakeBouGraphHikakuTuki_bk(GraphWindow &g, const ReportGraphSource &source);

// GraphWindow.MakeBouGraphTukiFromGekkei_bk: the expenses of the report's
// accounting month year/month by item, drawn by the live month graph with
// the earlier differences: a tooltip on every bar, the total and shares
// counting negative amounts, a left axis symmetric about a middle zero line
// when an amount is negative, the centre "2024年3" with the total and its
// unit, ".0%" shares and the x-axis unit caption set in from the axis end.
void MakeBouGraphTukiFromGekkei_bk(GraphWindow &g, qint64 year, qint64 month, GekkeiWindow &source);
void MakeBouGraphTukiFromGekkei_bk(GraphWindow &g, qint64 year, qint64 month, const ReportGraphSource &source);

// GraphWindow.MakeBouGraphZenkamokuOfTheYear_bk: every expense item of the
// yearly report's accounting year (source as ReportGraphSources::fromNenkei
// reads the yearly report window), drawn by the live all-items graph with the
// earlier differences: segments rounded half up and each column evened out
// to its total's height, the shares of every column kept 23 entries a
// column, band heights from the per-mille shares by largest remainders with
// a tooltip per band segment, and the window 990 wide.
void MakeBouGraphZenkamokuOfTheYear_bk(GraphWindow &g, const ReportGraphSource &source);
// The same on the yearly report window (defined once that window is part of
// the program).
void MakeBouGraphZenkamokuOfTheYear_bk(GraphWindow &g, const NenkeiWindow &source);

} // namespace Kept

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
// The pie's whole degrees are its own (PieWholeDegrees_bk), not the live
// graph's.
void MakeBouGraphTukiFromGekkei_bk(GraphWindow &g, qint64 year, qint64 month, GekkeiWindow &source);
void MakeBouGraphTukiFromGekkei_bk(GraphWindow &g, qint64 year, qint64 month, const ReportGraphSource &source);
// The month graph's pie in whole degrees: barPercent 0..21 hold the items'
// rounded shares (0 none, below 0 a negative share). Each positive share
// becomes its exact part of 360 over the sum of all 22 (negatives counted),
// truncated; the degrees left over to 360 go out one by one from the largest
// remainder down, each to the first item whose remainder equals it, so two
// items with one remainder give both degrees to the lower one. Non-positive
// shares keep their values; with no positive share, or a share sum not above
// zero, nothing changes. barPercent 22 is used on the way and left 0.
void PieWholeDegrees_bk(qint64 *barPercent);

// GraphWindow.MakeBouGraphZenkamokuOfTheYear_bk: every expense item of the
// yearly report's accounting year (source as ReportGraphSources::fromNenkei
// reads the yearly report window), drawn by the live all-items graph with the
// earlier differences: segments rounded half up and each column evened out
// to its total's height, the shares of every column kept 23 entries a
// column, band heights from the per-mille shares by largest remainders with
// a tooltip per band segment, the band chart's left axis 58 pixels right of
// the bar chart's right axis with its captions at their template's width of
// 60, and the window 990 wide.
void MakeBouGraphZenkamokuOfTheYear_bk(GraphWindow &g, const ReportGraphSource &source);
// The same on the yearly report window (defined once that window is part of
// the program).
void MakeBouGraphZenkamokuOfTheYear_bk(GraphWindow &g, const NenkeiWindow &source);

} // namespace Kept

#pragma once
// The item bar graphs the report windows open: a month's (or a year's)
// expenses by item with a share pie. Each builder runs once on a graph window
// just created and reads the report through a ReportGraphSource.
#include <QtGlobal>
#include <functional>

#include "ui/graphs/ReportGraphSource.h"

class GraphWindow;

namespace ItemBarGraphs {

// How a month item graph differs from the live one: the defaults draw the
// live graph; the kept earlier graph sets the rest.
struct TukiOptions {
    bool barTooltips = false;           // each bar's tooltip "2024年 3月 食費 1,000円" instead of its hover key
    bool totalWithNegatives = false;    // the total and the shares count negative amounts too
    bool symmetricNegativeAxis = false; // negatives: the left axis from -top to top, bars halved on its middle line
    bool centreWithUnit = false;        // the pie's centre reads "2024年3" and the total with the unit
    bool zeroShareText = false;         // an item without share reads ".0%" (else "-")
    bool unitCaptionInset = false;      // the x-axis unit caption two thirds of its width left of the axis end, +20
    // Turns the pie's rounded shares (BarPercent 0..21, entry 22 free as
    // scratch) into whole degrees; empty: apportion360's largest remainders.
    std::function<void(qint64 *barPercent)> wholeDegrees;
};

// The expense items of the monthly report's list (amounts in column 8) for
// the accounting month year/month.
void MakeBouGraphTukiFromGekkei(GraphWindow &w, qint64 year, qint64 month, const ReportGraphSource &src,
                                const TukiOptions &options = {});
// The expense items of the yearly table, amounts in `column`; month 13 is the
// whole accounting year (column 17).
void MakeBouGraphTukiFromNenkei(GraphWindow &w, qint64 year, qint64 month, qint64 column, const ReportGraphSource &src);

// The expenses of two accounting months item by item: src.NowMonth left,
// src.HikakuMonth right, from the comparison list (kind column 1, name 4,
// amounts 5 and 6), with a pair of total bars on which the left month is 100.
void MakeBouGraphHikakuTuki(GraphWindow &w, const ReportGraphSource &src);
// Budget against spending of the accounting month year/month, from the
// budget list (kind column 0, ID 1, budget 5, spent 6).
void MakeBouGraphTukiYosan(GraphWindow &w, qint64 year, qint64 month, const ReportGraphSource &src);

// Every expense item of the accounting year src.NowYear from the yearly table:
// thirteen stacked columns (the months and the monthly average) and a band
// chart of each item's share of every month and of the year.
// How an all-items year graph differs from the live one: the defaults draw
// the live graph; the kept earlier graph sets the rest.
struct ZenkamokuOptions {
    bool roundHalfUp = false;     // segments rounded half up, each column then evened out to its total's height
    bool sharesPerColumn = false; // BarPercent/RealPercent of every column, 23 entries a column
    bool bandByShares = false;    // band heights from the per-mille shares by largest remainders, with tooltips
    int width = 1010;
    double bandOffset = 64;    // the band chart's left axis this far right of the bar chart's right axis
    int bandCaptionWidth = 80; // the band captions' width; 0 keeps their template's
};
void MakeBouGraphZenkamokuOfTheYear(GraphWindow &w, const ReportGraphSource &src, const ZenkamokuOptions &options = {});

// One row of the yearly table (`row` of src.rows: an item, or a total row)
// month by month, with rings and a band chart of an expense item's share of
// each month's expenses.
void MakeBouGraphHimokuSuii(GraphWindow &w, const ReportGraphSource &src, qint64 row);

// Fills the report windows' graph hooks (called from GraphsInstall::install).
void install();

} // namespace ItemBarGraphs

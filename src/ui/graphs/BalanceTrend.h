#pragma once
// The balance trend of one series drawn into a new graph window, and the
// small texts its window and handlers share.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "platform/DateValue.h"

class GraphWindow;

namespace BalanceTrend {

// How a trend differs from the live trend: the defaults draw the
// live trend; the kept earlier builders set the rest.
struct Options {
    double axisTop = 59;             // the left axis runs 320 pixels down from here
    int windowHeight = 434;          //
    std::optional<qint64> graphKind; // GraphSyurui; 2 unless given
    bool scaleFloor = true;          // false: no 10,000 for an all-zero series, which shows the no-data window
    bool zeroColumnHeight1 = true;   // false: a zero balance's column is 0 high
    bool hideBeforeFirstEntry = true;
    bool nameLabel = true;         // the series name beside the first point
    bool zanTitle = true;          // LblZanTitle shown and written
    bool seriesColours = true;     // points and segments in ColorBar1 (else the templates' colours)
    bool plotHoverColumns = false; // hover columns over the whole plot, 30 pixels beyond it each way
    QString helpText;              // the help line's text
    bool rightAxisToXAxis = true;  // false: the right axis keeps its layout foot (362), above the x axis
    bool rightCaptionZero = true;  // false: the right axis repeats only the captions 1 to 10, not the 0
    // Replaces the live title; accountName is the series' account as read
    // for the build (empty for a group series).
    std::function<QString(const QString &accountName, const DateValue &first, const DateValue &last)> title;
};

// Draws the trend of series kind/id over count periods of unit from start
// into w (a new window), keeps the call in w for the arrows and the clicks,
// titles and registers w. False when the book could not be read (w then
// shows nothing and the caller does not show it).
bool MakeGraphZandakaSuii_1koumoku(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                                   qint64 unit, qint64 kind, qint64 id, qint64 graphKind, bool excludeHidden,
                                   bool spare, qint64 minScale, const Options &options = {});

// The two-series trend: kind1/id1 and kind2/id2 over the same periods.
bool MakeGraphZandakaSuii_2koumoku(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                                   qint64 unit, qint64 kind1, qint64 kind2, qint64 id1, qint64 id2, qint64 graphKind,
                                   bool excludeHidden, bool spare, qint64 minScale, const Options &options = {});

// The key of a period of the two-series trend, with the series name.
QString periodKey(const DateValue &d, const QString &name, qint64 balance);
// The series label and window title of a two-series trend.
QString pairLabel(qint64 kind1, const QString &name1, qint64 kind2, const QString &name2);
QString pairTitle(qint64 kind1, const QString &name1, qint64 kind2, const QString &name2, qint64 unit,
                  const DateValue &first, const DateValue &last);

// The key of a period: "y<kugiri>m<kugiri>d日 時点 amount unit".
QString periodKey(const DateValue &d, qint64 balance);
// The texts below take the account's name as the build read it (an account
// series, kind 1 or 2); a group series names itself.
// A series' name in a trend's title; allName stands for every account.
QString titleSeriesName(qint64 kind, const QString &accountName, const QString &allName);
// The period part of a trend's title: "(月) 2024年1月 〜2024年6月" and the like.
QString periodRange(qint64 unit, const DateValue &first, const DateValue &last);
// The window title of a trend over the period ends first..last.
QString trendTitle(qint64 kind, const QString &accountName, qint64 unit, const DateValue &first, const DateValue &last);
// The series label above the plot.
QString seriesLabel(qint64 kind, const QString &accountName);

} // namespace BalanceTrend

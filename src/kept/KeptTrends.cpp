// The kept balance-trend entry points over the live trend engine.
#include "kept/KeptTrends.h"

#include "core/DateModule.h"
#include "storage/App.h"
#include "ui/graphs/BalanceTrend.h"

namespace Kept {

// Draws balance trends by calling the BalanceTrend engine and returning its result unchanged. The
// 1koumoku and 2koumoku entry points forward their arguments with a few of them fixed.
// MakeGraphZandakaSuii_old and MakeGraphZandakaSuii_bk also pass options built by keptOptions,
// whose title callback leads to TrendTitle_bk, and they hold a shared App setting off during the
// call.
bool MakeGraphZandakaSuii_1koumoku_bk(GraphWindow &w, const DateValue &firstShownDate, const DateValue &firstDate,
                                      qint64 periodCount, qint64 periodUnit, qint64 itemCode, qint64 accountID,
                                      qint64 /*graphKind*/, bool leaveOutHidden, bool /*spareFlag*/, qint64 rangeFloor)
{
    return BalanceTrend::MakeGraphZandakaSuii_1koumoku(w, firstShownDate, firstDate, periodCount, periodUnit, itemCode,
                                                       accountID, 2, leaveOutHidden, false, rangeFloor);
}

bool MakeGraphZandakaSuii_2koumoku_bk(GraphWindow &w, const DateValue &firstShownDate, const DateValue &firstDate,
                                      qint64 periodCount, qint64 periodUnit, qint64 kind1, qint64 kind2, qint64 id1,
                                      qint64 id2, qint64 /*graphKind*/, bool leaveOutHidden, bool /*spareFlag*/,
                                      qint64 rangeFloor)
{
    // The graph kind is fixed at 4, where the one-item form passes 2, and the flag after
    // leaveOutHidden at false; what the caller gives for either has no effect.
    return BalanceTrend::MakeGraphZandakaSuii_2koumoku(w, firstShownDate, firstDate, periodCount, periodUnit, kind1,
                                                       kind2, id1, id2, 4, leaveOutHidden, false, rangeFloor);
}

namespace {

// The kept trends never turn debts positive: the setting is off while they
// draw and back as it was afterwards.
class HusaiPlusOff {
public:
    // The old value is saved in the initialiser list, before the body clears the setting.
    HusaiPlusOff() : saved_(App.BoolGraphHusaiPlus) { App.BoolGraphHusaiPlus = false; }
    // Runs on every way out of the scope, an exception included, so the setting cannot stay off by
    // an early return.
    ~HusaiPlusOff() { App.BoolGraphHusaiPlus = saved_; }
    // A copy would write the saved value back a second time, possibly over a later change.
    HusaiPlusOff(const HusaiPlusOff &) = delete;
    HusaiPlusOff &operator=(const HusaiPlusOff &) = delete;

private:
    bool saved_;
};

BalanceTrend::Options keptOptions(qint64 kind, qint64 unit, qint64 graphKind)
{
    BalanceTrend::Options o;
    o.graphKind = graphKind;
    o.scaleFloor = false;
    o.hideBeforeFirstEntry = false;
    o.nameLabel = false;
    o.seriesColours = false;
    o.plotHoverColumns = true;
    // kind and unit are captured by value because the callback outlives this function; references
    // to its parameters would dangle.
    o.title = [kind, unit](const QString &accountName, const DateValue &first, const DateValue &last) {
        return TrendTitle_bk(kind, accountName, unit, first, last);
    };
    return o;
}

} // namespace

// The engine supplies the account name and the dates through the callback, while kind and unit are
// those captured in keptOptions.
QString TrendTitle_bk(qint64 kind, const QString &accountName, qint64 unit, const DateValue &first,
                      const DateValue &last)
{
    return QStringLiteral("グラフ：") + BalanceTrend::titleSeriesName(kind, accountName, QStringLiteral("全")) +
           QStringLiteral("残高推移") + BalanceTrend::periodRange(unit, first, last) + QStringLiteral("_bk");
}

bool MakeGraphZandakaSuii_old(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                              qint64 unit, qint64 kind, qint64 accountID, qint64 graphType)
{
    // Needs a name: an unnamed temporary would restore the setting at once, before the engine
    // draws.
    const HusaiPlusOff off;
    // The caller's graph type travels only in the options; the engine's own graph kind argument
    // stays 2.
    BalanceTrend::Options o = keptOptions(kind, unit, graphType);
    o.axisTop = 47;
    o.windowHeight = 422;
    o.zeroColumnHeight1 = false;
    o.zanTitle = false;
    // The right axis keeps its layout foot and repeats the captions 1 to 10.
    o.rightAxisToXAxis = false;
    o.rightCaptionZero = false;
    // Only the shown accounts make up the group series.
    return BalanceTrend::MakeGraphZandakaSuii_1koumoku(w, initialStart, start, count, unit, kind, accountID, 2, true,
                                                       false, 0, o);
}

// Unlike MakeGraphZandakaSuii_old, this leaves the layout fields as keptOptions returns them and
// lets the caller decide whether hidden accounts count.
bool MakeGraphZandakaSuii_bk(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                             qint64 unit, qint64 kind, qint64 accountID, qint64 graphKind, bool excludeHidden)
{
    const HusaiPlusOff off;
    BalanceTrend::Options o = keptOptions(kind, unit, graphKind);
    // The help text says that liabilities appear as negative amounts, which holds only while
    // HusaiPlusOff keeps the setting off.
    if (kind == 2 || kind == -2)
        o.helpText = QStringLiteral("負債の残高はマイナスで表示されます。");
    return BalanceTrend::MakeGraphZandakaSuii_1koumoku(w, initialStart, start, count, unit, kind, accountID, 2,
                                                       excludeHidden, false, 0, o);
}

} // namespace Kept

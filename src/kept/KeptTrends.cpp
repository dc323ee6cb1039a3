// The kept balance-trend entry points over the live trend engine.
#include "kept/KeptTrends.h"

#include "core/DateModule.h"
#include "core/KanjoKamokuModule.h"
#include "storage/App.h"
#include "ui/graphs/BalanceTrend.h"

namespace Kept {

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
    return BalanceTrend::MakeGraphZandakaSuii_2koumoku(w, firstShownDate, firstDate, periodCount, periodUnit, kind1,
                                                       kind2, id1, id2, 4, leaveOutHidden, false, rangeFloor);
}

namespace {

// The kept trends never turn debts positive: the setting is off while they
// draw and back as it was afterwards.
class HusaiPlusOff {
public:
    HusaiPlusOff() : saved_(App.BoolGraphHusaiPlus) { App.BoolGraphHusaiPlus = false; }
    ~HusaiPlusOff() { App.BoolGraphHusaiPlus = saved_; }
    HusaiPlusOff(const HusaiPlusOff &) = delete;
    HusaiPlusOff &operator=(const HusaiPlusOff &) = delete;

private:
    bool saved_;
};

BalanceTrend::Options keptOptions(qint64 kind, qint64 id, qint64 unit, qint64 graphKind)
{
    BalanceTrend::Options o;
    o.graphKind = graphKind;
    o.scaleFloor = false;
    o.hideBeforeFirstEntry = false;
    o.nameLabel = false;
    o.seriesColours = false;
    o.plotHoverColumns = true;
    o.title = [kind, id, unit](const DateValue &first, const DateValue &last) {
        return TrendTitle_bk(kind, id, unit, first, last);
    };
    return o;
}

} // namespace

QString TrendTitle_bk(qint64 kind, qint64 id, qint64 unit, const DateValue &first, const DateValue &last)
{
    QString series;
    switch (kind) {
    case 1:
        series = KanjoKamokuModule::GetSisanMei(id) + QStringLiteral("(資産)");
        break;
    case 2:
        series = KanjoKamokuModule::GetHusaiMei(id) + QStringLiteral("(負債)");
        break;
    case -1:
        series = QStringLiteral("全資産");
        break;
    case -2:
        series = QStringLiteral("全負債");
        break;
    default:
        series = QStringLiteral("全");
        break;
    }
    QString t = QStringLiteral("グラフ：") + series + QStringLiteral("残高推移");
    switch (unit) {
    case 1:
    case 2:
        t += (unit == 1 ? QStringLiteral("(日) ") : QStringLiteral("(週) ")) + DateModule::TomekariLongDate(first) +
             QStringLiteral(" 〜") + DateModule::TomekariLongDate(last);
        break;
    case 3:
        t += QStringLiteral("(月) %1年%2月 〜%3年%4月")
                 .arg(first.Year())
                 .arg(first.Month())
                 .arg(last.Year())
                 .arg(last.Month());
        break;
    case 4:
        t += QStringLiteral("(年) %1年 〜%2年").arg(first.Year()).arg(last.Year());
        break;
    default:
        break;
    }
    return t + QStringLiteral("_bk");
}

bool MakeGraphZandakaSuii_old(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                              qint64 unit, qint64 kind, qint64 accountID, qint64 graphType)
{
    const HusaiPlusOff off;
    BalanceTrend::Options o = keptOptions(kind, accountID, unit, graphType);
    o.axisTop = 47;
    o.windowHeight = 422;
    o.zeroColumnHeight1 = false;
    o.zanTitle = false;
    // Only the shown accounts make up the group series.
    return BalanceTrend::MakeGraphZandakaSuii_1koumoku(w, initialStart, start, count, unit, kind, accountID, 2, true,
                                                       false, 0, o);
}

bool MakeGraphZandakaSuii_bk(GraphWindow &w, const DateValue &initialStart, const DateValue &start, qint64 count,
                             qint64 unit, qint64 kind, qint64 accountID, qint64 graphKind, bool excludeHidden)
{
    const HusaiPlusOff off;
    BalanceTrend::Options o = keptOptions(kind, accountID, unit, graphKind);
    if (kind == 2 || kind == -2)
        o.helpText = QStringLiteral("負債の残高はマイナスで表示されます。");
    return BalanceTrend::MakeGraphZandakaSuii_1koumoku(w, initialStart, start, count, unit, kind, accountID, 2,
                                                       excludeHidden, false, 0, o);
}

} // namespace Kept

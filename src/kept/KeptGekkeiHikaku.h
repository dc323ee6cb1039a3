#pragma once
// The earlier comparison page of the monthly report window: every shown
// income and expense item with its amount in two accounting months, the
// increase and the rate of change, the two class totals and the difference.
// The table is built from plain values; the glue fills a report window.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class GekkeiWindow;

namespace Kept {

struct HikakuItem {
    qint64 id = 0;
    QString name;
    qint64 shown = 0;    // the shown month (NowMonth)
    qint64 compared = 0; // the compared month (HikakuMonth)
};

// The items of both classes with their amounts: income as credits minus
// debits, expense as debits minus credits.
struct HikakuData {
    QList<HikakuItem> income;
    QList<HikakuItem> expense;
};

// Reads the shown items of the open book in their order and their amounts
// in the two accounting months, one grouped aggregate per class and month.
HikakuData LoadHikaku_bk(qint64 shownYear, qint64 shownMonth, qint64 comparedYear, qint64 comparedMonth);

// The rate of change of shown against compared in the form "+#.00"
// ("+20.00", "-.50"), or "-" when compared is not above 0.
QString HikakuRate_bk(qint64 shown, qint64 compared);

// The nine cells of every row: item rows ("3" income, "4" expense), the
// total rows ("5", "6", only for a class with items) and the difference row
// ("7"), numbered in column 2 over all rows.
QList<QStringList> HikakuRows_bk(const HikakuData &d);

// "1年2か月前", "同年同月" for 0, empty for a negative count of months.
QString HikakuPhrase_bk(qint64 monthsBack);
// The caption naming the compared month: "2023年5月（1か月前）との比較".
QString HikakuCaption_bk(qint64 comparedYear, qint64 comparedMonth, qint64 monthsBack);
// "月間比較：2023年5月／2023年6月".
QString HikakuTitle_bk(qint64 comparedYear, qint64 comparedMonth, qint64 shownYear, qint64 shownMonth);

// GekkeiWindow.GekkeiHikaku_bk: fills w's comparison list from the book and
// shows the comparison page with its captions, title and layout.
void GekkeiHikaku_bk(GekkeiWindow &w);

} // namespace Kept

#pragma once
// The weekly summary's data half: the week start rule, week numbers, the
// title and heading texts, and the table of one week computed by grouped
// aggregates over the week's transactions. No widgets here.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

#include "platform/DateValue.h"

namespace SyuKeiData {

// The latest day on or before d that falls on App.KaisiYoubi (0 counts as
// 7, Saturday); the time of day of d stays.
DateValue GetKaisibi(const DateValue &d);
// Whether d lies in the week (by App.KaisiYoubi) that contains today.
bool BoolKonsyu(const DateValue &d);
// Week of the year counted in weeks that begin on Sunday; week 1 holds
// 1 January.
qint64 WeekOfYear(const DateValue &d);
// "2020年12月20日": the fixed form of menu captions and period texts.
QString DateText(const DateValue &d);

// The three parts of the week-number heading and the second year label.
struct Heading {
    QString nen1, nen2;     // lblNen1, lblNen2
    QString tuki0, hiniti0; // lblTuki(0), lblHiniti(0)
    QString youbi0;         // lblYoubi(0)
    int hiniti0Size = 20;   // font size of lblHiniti(0)
};
Heading WeekHeading(const DateValue &first);

// "週間集計：2020年12月20日 - 26日" and its two other middle forms.
QString WeekTitle(const DateValue &first);
// " 2020年12月20日 - 26日": the period text of the week's searches.
QString PeriodText(const DateValue &first, const DateValue &last);

// One row of the table: the hidden kind ("3", "4", "7") and ID ("-1" on the
// total rows), the caption, the seven day cells and the week cell.
struct Row {
    QString kind, id, label;
    std::array<QString, 7> days;
    QString week;
};
struct Table {
    bool connected = false;
    QList<Row> rows;
};
// The rows of the seven days from first: income total (when a shown income
// item exists), one row per shown expense item in Junban order, expense
// total (when a shown expense item exists) and the running balance. The
// class totals count hidden items as well; the balance steps by the whole
// income and expense classes of each day.
Table BuildWeek(const DateValue &first);

} // namespace SyuKeiData

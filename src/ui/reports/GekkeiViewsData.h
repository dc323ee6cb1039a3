#pragma once
// The monthly report's comparison and budget pages as data: rows of cells
// built from grouped aggregates of the two months and the month's budgets.
// No widgets.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace GekkeiViewsData {

// The short name of the comparison month n months back: "前年同月",
// "前月", "同年同月？", else "1年2か月前" / "1年2か月後".
QString HikakuCaption(qint64 n);
// The rate of a against b: "+25.0%", "-12.3%", "+.5%"; "-" unless b > 0;
// blank when either is a total that could not be formed.
QString Rate(qint64 a, qint64 b);
// A typed comparison count: App.ToHankaku of the text, used only within
// 1200 months either way; anything else gives 0 (no change).
qint64 TypedCount(const QString &text);

// The comparison rows of accounting month y/m against hy/hm. Cells 0 to 8
// as the list shows them; cells 9 to 12 the numeric keys of columns 5 to 8
// (a rate shown as "-" has a key below every rate). False when a query
// failed: said, and the message kept in *said for the page's graph.
bool BuildHikaku(qint64 y, qint64 m, qint64 hy, qint64 hm, QList<QStringList> &rows, QString *said = nullptr);

// The budget rows of accounting month y/m: kind, item ID, "", "", name,
// budget, spending, remaining, rate; the total row "合計" last. A failure as
// BuildHikaku's.
bool BuildYosan(qint64 y, qint64 m, QList<QStringList> &rows, QString *said = nullptr);

} // namespace GekkeiViewsData

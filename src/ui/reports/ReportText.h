#pragma once
// Texts shared by the report windows: amount cells and shares.
#include <QString>
#include <QtGlobal>

namespace ReportText {

// The text of a written amount cell: App.AddCommas, with a zero shown as
// "0" ("0.00" in the sub-unit mode).
QString AmountText(qint64 v, bool plus = false);
// amount / base * 100 with one decimal while base is above 0, else "-".
QString Share(qint64 amount, qint64 base);

} // namespace ReportText

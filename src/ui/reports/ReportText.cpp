// Texts shared by the report windows.
#include "ui/reports/ReportText.h"

#include "platform/DateValue.h"
#include "storage/App.h"
#include "storage/TextModule.h"

namespace ReportText {

QString AmountText(qint64 v, bool plus)
{
    // The shared display text leaves a zero empty; the reports' written
    // cells show it.
    if (v == 0)
        return App.Gaika ? QStringLiteral("0.00") : QStringLiteral("0");
    return App.AddCommas(v, plus);
}

QString Share(qint64 amount, qint64 base)
{
    if (base <= 0)
        return QStringLiteral("-");
    return QString::number(double(amount) / double(base) * 100.0, 'f', 1);
}

QString YearMonth(const DateValue &d)
{
    return QStringLiteral("%1年%2月").arg(d.Year()).arg(d.Month());
}

QString Atari()
{
    return TextModule::AtariMoji.isEmpty() ? QStringLiteral("・") : TextModule::AtariMoji;
}

QString AtariJanai()
{
    return TextModule::AtariJanaiMoji.isEmpty() ? QStringLiteral("　") : TextModule::AtariJanaiMoji;
}

} // namespace ReportText

// Texts shared by the report windows.
#include "ui/reports/ReportText.h"

#include <cmath>

#include "platform/DateValue.h"
#include "storage/App.h"
#include "storage/TextModule.h"

namespace ReportText {

QString Tenth(double v, bool plus)
{
    // Rounded first, so that the sign follows the printed figure: -0.04 becomes zero and gives
    // ".0", not "-.0".
    const double r = std::round(v * 10.0) / 10.0;
    QString s = QString::number(std::fabs(r), 'f', 1);
    // The point is part of the test: "0.5" loses its zero, "10.0" keeps both.
    if (s.startsWith(QStringLiteral("0.")))
        s.remove(0, 1);
    if (r < 0)
        s.prepend(u'-');
    else if (plus && r > 0)
        s.prepend(u'+');
    return s;
}

bool BothFormed(qint64 a, qint64 b)
{
    return !TomekariApp::IsKeisanHuno(a) && !TomekariApp::IsKeisanHuno(b);
}

QString Share(qint64 amount, qint64 base)
{
    // Tested before base, so that a total that could not be formed gives a blank and not "-" or a
    // figure.
    if (!BothFormed(amount, base))
        return QString();
    if (base <= 0)
        return QStringLiteral("-");
    // 1 of 3 gives "33.3", and -50 of 200 gives "-25.0".
    return Tenth(double(amount) / double(base) * 100.0);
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

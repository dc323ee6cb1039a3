// Texts and small rules of the outstanding-payments window.
#include "ui/payments/SiharaiMisaiText.h"

#include "core/DateModule.h"
#include "storage/App.h"

namespace SiharaiMisaiText {

namespace {
QString dayText(qint64 day)
{
    // Days 1 to 28 occur in every month and are said as numbers; anything outside, such as 0, 29
    // or 31, reads as the month's last day.
    return day >= 1 && day <= 28 ? QString::number(day) + QStringLiteral("日") : QStringLiteral("末日");
}
QString dayOfMonthText(qint64 day)
{
    return day >= 1 && day <= 28 ? QString::number(day) + QStringLiteral("日") : QStringLiteral("月末日");
}
QString holidayNote(qint64 rule)
{
    if (rule == 1)
        return QStringLiteral("（休日の場合前倒し）");
    if (rule == 2)
        return QStringLiteral("（休日の場合後倒し）");
    return QString();
}
} // namespace

QString CardRuleText(const CardRule &rule, const QString &sisanName)
{
    if (rule.kessaiKouzaID <= 0)
        return QStringLiteral("支払日、支払口座設定なし");
    QStringList lines;
    lines << QStringLiteral("　締め日　：毎月") + dayText(rule.simeBi) + holidayNote(rule.simeDoniti);
    // A value above 100 holds two facts: the second coming of the day, and the day itself once 100
    // is taken off. 110 is the second 10日, 131 leaves 31 and so reads 月末日, while a plain 10 is the
    // first 10日 after the closing day.
    if (rule.kessaiBi > 100)
        lines << QStringLiteral("　支払日　：締め日翌日以降、二番目に到来する") + dayOfMonthText(rule.kessaiBi - 100);
    else
        lines << QStringLiteral("　支払日　：締め日翌日以降、最初に到来する") + dayOfMonthText(rule.kessaiBi);
    // Tested here because holidayNote gives an empty text for other rules, which would leave a
    // line of blanks.
    if (rule.kessaiDoniti == 1 || rule.kessaiDoniti == 2)
        lines << QStringLiteral("　　　　　　") + holidayNote(rule.kessaiDoniti);
    lines << QStringLiteral("　支払口座：") + sisanName;
    return lines.join(QLatin1Char('\n'));
}

DateValue HenkouDate(const DateValue &today, qint64 account, qint64 y, qint64 m, qint64 d)
{
    DateValue date = today;
    DateModule::JikanKirisute(date);
    if (account != -1) {
        // Day 1 goes in before year and month, or today's day could carry over: on 31 January,
        // setting month 2 first would land in March.
        date.setDay(1);
        date.setYear(y);
        date.setMonth(m);
        date.setDay(d);
    }
    return date;
}

QString CountText(qint64 count, qint64 amount)
{
    return QString::number(count) + QStringLiteral("件 ") + App.AddCommasInTextWithTanni(amount);
}

QString ShortDate(const DateValue &d)
{
    return DateModule::TomekariShortDate(d, QStringLiteral("/"), true);
}

QString ShortTime(const DateValue &d)
{
    return DateModule::tomekariJihunbyo(d, QStringLiteral(":")).left(5);
}

std::optional<DateValue> PayDate(const QString &code)
{
    if (code.size() != 8 || !DateModule::CheckDate(code))
        return std::nullopt;
    return DateModule::GetDateFrom8keta(code);
}

QString HeadingDateText(const QString &payDate)
{
    if (payDate.isEmpty())
        return QStringLiteral("-");
    const std::optional<DateValue> date = PayDate(payDate);
    if (!date)
        return QStringLiteral("未設定");
    const DateValue &d = *date;
    return DateModule::TomekariShortDate(d, QStringLiteral("年月日"), true) + QStringLiteral("（") +
           DateModule::getYoubiSt(d.DayOfWeek(), 0) + QStringLiteral("）");
}

qint64 CellNumber(const QString &text)
{
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    // Only ASCII digits count, since isDigit also accepts full-width ones. The number ends at the
    // first other character, so "12,345" gives 12; a lone sign or a number beyond 64 bits gives 0.
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128)
        ++end;
    return t.left(end).toLongLong();
}

bool IsDue(const QString &code, const QString &reference)
{
    // Codes are year, month, day in eight digits, so their numbers sort as dates: 20240105 is due
    // by 20240131.
    return CellNumber(code) <= CellNumber(reference);
}

} // namespace SiharaiMisaiText

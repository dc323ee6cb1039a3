/*
 * Turns 14-digit stamps into default-locale date text, dropping the time of day.
 */
#include "app/BookListText.h"

#include <QLocale>

#include "core/DateModule.h"

namespace BookListText {

QString shortDate(const QString &stamp)
{
    return QLocale().toString(DateModule::GetDateTimeFrom14Keta(stamp).toQDate(), QLocale::ShortFormat);
}

QString shortDateOrDash(const QString &stamp)
{
    // Tested here because shortDate itself has no check for empty text.
    return stamp.isEmpty() ? QStringLiteral("-") : shortDate(stamp);
}

} // namespace BookListText

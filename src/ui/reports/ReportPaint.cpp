/*
 * Picks list colours from the AppearanceModule settings at each call, so a changed setting or
 * appearance shows at the next paint. KindPen and KindBack read the same kind cell and have to be
 * changed together, since the totals' text must stand out from their band.
 */
#include "ui/reports/ReportPaint.h"

#include "platform/Appearance.h"
#include "storage/AppearanceModule.h"

namespace ReportPaint {

QColor KindPen(const QString &kind)
{
    if (kind == QStringLiteral("3"))
        return AppearanceModule::NenIriMojiColor;
    if (kind == QStringLiteral("4"))
        return AppearanceModule::NenDeMojiColor;
    // In the light appearance a total is written in the main background colour, because KindBack
    // fills its band with the colour that the item rows use for text.
    if (kind == QStringLiteral("5") || kind == QStringLiteral("6"))
        return Platform::isDarkAppearance() ? AppearanceModule::NenZanMojiColor : AppearanceModule::MainBackColor;
    if (kind == QStringLiteral("7"))
        return AppearanceModule::NenZanMojiColor;
    return AppearanceModule::MainFontColor;
}

QColor KindBack(const QString &kind, int row)
{
    const bool dark = Platform::isDarkAppearance();
    if (kind == QStringLiteral("5"))
        return dark ? AppearanceModule::BackColorSisan : AppearanceModule::NenIriMojiColor;
    if (kind == QStringLiteral("6"))
        return dark ? AppearanceModule::BackColorHusai : AppearanceModule::NenDeMojiColor;
    // Rows 0, 2 and 4 get the sub colour, rows 1, 3 and 5 the main one.
    return row % 2 == 0 ? AppearanceModule::MainBackSubColor : AppearanceModule::MainBackColor;
}

QColor MarkPen(bool red)
{
    return red ? AppearanceModule::TxtColorKyoutyouOnMark : AppearanceModule::TxtColorOnMark;
}

} // namespace ReportPaint

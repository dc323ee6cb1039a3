/*
 * Chooses between an installed override and the lightness of the palette's window colour each time
 * it is asked, so nothing is cached.
 */
#include "platform/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace Platform {
namespace {
std::function<bool()> &overrideSlot()
{
    static std::function<bool()> f;
    return f;
}
} // namespace

bool isDarkAppearance()
{
    if (overrideSlot())
        return overrideSlot()();
    // A missing or non-GUI application object fails this cast and reads as light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

void setDarkAppearanceOverride(std::function<bool()> f)
{
    overrideSlot() = std::move(f);
}

std::function<bool()> darkAppearanceOverride()
{
    return overrideSlot();
}

} // namespace Platform

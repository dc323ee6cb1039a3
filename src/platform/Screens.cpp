#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace Platform {
namespace {
std::unique_ptr<ScreenService> &slot()
{
    static std::unique_ptr<ScreenService> s = std::make_unique<SystemScreens>();
    return s;
}
} // namespace

QList<ScreenInfo> SystemScreens::screens() const
{
    QList<ScreenInfo> out;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return out;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        out.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen *s : QGuiApplication::screens())
        if (s != primary)
            out.append({s->geometry(), s->availableGeometry()});
    return out;
}

int screenCount()
{
    return int(slot()->screens().size());
}
QRect screenGeometry(int screen)
{
    return slot()->screens().value(screen).geometry;
}
QRect availableGeometry(int screen)
{
    return slot()->screens().value(screen).available;
}
void setScreenService(std::unique_ptr<ScreenService> s)
{
    slot() = s ? std::move(s) : std::make_unique<SystemScreens>();
}

} // namespace Platform

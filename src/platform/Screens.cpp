#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/TestMode.h"

namespace Platform {
namespace {
// Under the test harness the screen is a fixed 1600 x 1000 one, whatever
// screen the test platform offers, so that windows open where the tests
// expect them.
std::unique_ptr<ScreenService> makeDefault()
{
    if (isTestMode()) {
        const QRect screen(0, 0, 1600, 1000);
        return std::make_unique<FixedScreens>(QList<ScreenInfo>{{screen, screen}});
    }
    return std::make_unique<SystemScreens>();
}

std::unique_ptr<ScreenService> &slot()
{
    static std::unique_ptr<ScreenService> s = makeDefault();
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
    slot() = s ? std::move(s) : makeDefault();
}

} // namespace Platform

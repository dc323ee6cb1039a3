/*
 * Counts every alert, then hands it to one replaceable service that is created on first use.
 */
#include "platform/Beep.h"

#include "platform/TestMode.h"

#include <QApplication>

namespace Platform {
namespace {
std::unique_ptr<BeepService> makeDefault()
{
    if (isTestMode())
        return std::make_unique<SilentBeep>();
    return std::make_unique<SystemBeep>();
}

std::unique_ptr<BeepService> &slot()
{
    // Test mode is read once, here; a later change shows only after setBeepService(nullptr) runs
    // makeDefault() again.
    static std::unique_ptr<BeepService> s = makeDefault();
    return s;
}

int &counter()
{
    static int n = 0;
    return n;
}
} // namespace

void SystemBeep::beep()
{
    QApplication::beep();
}

void beep()
{
    ++counter();
    slot()->beep();
}

int beepCount()
{
    return counter();
}
void resetBeepCount()
{
    counter() = 0;
}
void setBeepService(std::unique_ptr<BeepService> s)
{
    slot() = s ? std::move(s) : makeDefault();
}

} // namespace Platform

/*
 * Holds the program's one replaceable clock.
 */
#include "platform/Clock.h"

namespace Platform {
namespace {
std::unique_ptr<Clock> &slot()
{
    static std::unique_ptr<Clock> c = std::make_unique<SystemClock>();
    return c;
}
} // namespace

// Replacing the clock destroys the old one, so don't keep this reference across setClock().
Clock &clock() { return *slot(); }

void setClock(std::unique_ptr<Clock> c)
{
    slot() = c ? std::move(c) : std::make_unique<SystemClock>();
}

} // namespace Platform

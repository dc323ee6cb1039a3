/*
 * Asks Qt on each call, so a later switch shows at once.
 */
#include "platform/TestMode.h"

#include <QStandardPaths>

namespace Platform {

bool isTestMode()
{
    return QStandardPaths::isTestModeEnabled();
}

} // namespace Platform

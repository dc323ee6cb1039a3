/*
 * Draws a random factor and saves the flag as the remainder of its multiple.
 */
#include "storage/PasswordModuleLeast.h"

#include <QRandomGenerator>
#include <QString>

#include "storage/App.h"

namespace PasswordModule {

void SetPassAriNasi(bool present)
{
    // bounded() excludes its upper end, hence + 1.
    const qint64 r = QRandomGenerator::global()->bounded(AsmRandomLowest, AsmRandomHighest + 1);
    App.SavePrefKobetu(QStringLiteral("ASM"), QString::number(r * AsmMultiplier + (present ? 1 : 2)));
}

} // namespace PasswordModule

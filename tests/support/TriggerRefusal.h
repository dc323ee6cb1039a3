#pragma once
// The reason a box gives for a write a test's trigger refuses with
// RAISE(ABORT, message): SQLite says it as a constraint the trigger raised,
// and the box says that in words, the trigger's message behind them.
#include <QString>

inline QString TriggerRefused(const QString &message)
{
    return QStringLiteral("データのファイルの決まりに合わないため、書き込めません（") + message + QStringLiteral("）");
}

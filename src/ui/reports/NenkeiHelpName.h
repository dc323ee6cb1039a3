#pragma once
// The item name a cell's help of the yearly tables is made with.
#include <QLabel>
#include <QString>
#include <optional>

#include "core/KanjoKamokuModule.h"
#include "platform/Messages.h"

namespace NenkeiHelpName {

// The name of the income (3) or expense (4) item; nothing when it cannot be
// read: no help is made with the name blank, the help line is emptied (the
// help of another cell stays no longer) and the read failure is said once.
inline std::optional<QString> name(QLabel *help, qint64 kanjo, qint64 id)
{
    const KanjoKamokuModule::Lookup l = KanjoKamokuModule::LookupKamokuMei(kanjo, id);
    if (!l.failed())
        return l.name;
    help->clear();
    HanyoMessageModule::ReadBrokeOff(l.failureText());
    return std::nullopt;
}

} // namespace NenkeiHelpName

#pragma once
// The messages the recording service has shown, for tests at any layer:
// all since the last clear, or those shown once this turn of the event
// loop is over (the boxes said once per turn open then), the record cleared.
#include <QCoreApplication>
#include <QStringList>

#include "platform/Messages.h"

namespace ShownBoxes {

inline QStringList messages()
{
    QStringList texts;
    for (const Platform::MessageRecord &m : Platform::recordedMessages())
        texts << m.message;
    return texts;
}

inline QStringList thisTurn()
{
    QCoreApplication::processEvents();
    const QStringList texts = messages();
    Platform::recordedMessages().clear();
    return texts;
}

// The boxes shown once this turn is over, each its message and its reason
// joined by sep, the record cleared.
inline QStringList thisTurnWithReasons(QChar sep)
{
    QCoreApplication::processEvents();
    QStringList texts;
    for (const Platform::MessageRecord &m : Platform::recordedMessages())
        texts << m.message + sep + m.explanation;
    Platform::recordedMessages().clear();
    return texts;
}

} // namespace ShownBoxes
